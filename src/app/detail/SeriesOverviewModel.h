#pragma once

#include "model/MediaItem.h"

#include <QColor>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppStore;
class SeriesDetailModel;

// What the series page shows around its episode lists, in both modes: the header's meta part,
// progress and action row, the state of the seasons block, the season heading's counts, the
// season picker beside the player and the episode menu. It reads the page and the store and acts
// only through them.
class SeriesOverviewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SeriesDetailModel *page READ page WRITE setPage NOTIFY pageChanged)
    // The item the header shows: the series completed with its details (a MediaItem).
    Q_PROPERTY(QVariant ficha READ ficha NOTIFY fichaChanged)
    // "loading", "error", "seasons" or "empty".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QStringList extraMeta READ extraMeta NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(bool showsPlay READ showsPlay NOTIFY changed)
    Q_PROPERTY(QString playText READ playText NOTIFY changed)
    Q_PROPERTY(QString playToolTip READ playToolTip NOTIFY changed)
    Q_PROPERTY(bool showsSeasonDownload READ showsSeasonDownload NOTIFY changed)
    // The selected season's requests (PlaybackRequest values), episodes without one left out.
    Q_PROPERTY(QVariantList seasonRequests READ seasonRequests NOTIFY changed)
    Q_PROPERTY(QString watchLaterSymbol READ watchLaterSymbol NOTIFY changed)
    Q_PROPERTY(QString watchLaterToolTip READ watchLaterToolTip NOTIFY changed)
    Q_PROPERTY(QString favoriteSymbol READ favoriteSymbol NOTIFY changed)
    Q_PROPERTY(QString favoriteToolTip READ favoriteToolTip NOTIFY changed)
    Q_PROPERTY(QColor favoriteTint READ favoriteTint NOTIFY changed)
    // Two or more seasons: tabs on the overview, a picker beside the player.
    Q_PROPERTY(bool showsSeasonChoice READ showsSeasonChoice NOTIFY changed)
    Q_PROPERTY(QString seasonName READ seasonName NOTIFY changed)
    // "10 episodios · 3 vistos".
    Q_PROPERTY(QString seasonCount READ seasonCount NOTIFY changed)
    Q_PROPERTY(bool showsPanelCount READ showsPanelCount NOTIFY changed)
    // "3 de 10 vistos".
    Q_PROPERTY(QString panelCount READ panelCount NOTIFY changed)
    Q_PROPERTY(bool panelCountComplete READ panelCountComplete NOTIFY changed)
    Q_PROPERTY(QStringList seasonNames READ seasonNames NOTIFY changed)
    Q_PROPERTY(int pickerIndex READ pickerIndex NOTIFY changed)
    // No seasons, and the store builds a request for the series itself.
    Q_PROPERTY(bool showsSeriesPlay READ showsSeriesPlay NOTIFY changed)
    // Bumped on every change, for texts read through invokables.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    explicit SeriesOverviewModel(QObject *parent = nullptr);
    explicit SeriesOverviewModel(AppStore *store, QObject *parent = nullptr);

    SeriesDetailModel *page() const { return m_page; }
    void setPage(SeriesDetailModel *page);

    QVariant ficha() const;
    QString state() const;
    QStringList extraMeta() const;
    double progress() const;
    bool showsPlay() const;
    QString playText() const;
    QString playToolTip() const;
    bool showsSeasonDownload() const;
    QVariantList seasonRequests() const;
    QString watchLaterSymbol() const;
    QString watchLaterToolTip() const;
    bool favorite() const;
    QString favoriteSymbol() const;
    QString favoriteToolTip() const;
    QColor favoriteTint() const;
    bool showsSeasonChoice() const;
    QString seasonName() const;
    QString seasonCount() const;
    bool showsPanelCount() const;
    QString panelCount() const;
    bool panelCountComplete() const;
    QStringList seasonNames() const;
    int pickerIndex() const;
    bool showsSeriesPlay() const;
    int revision() const { return m_revision; }

    // The main button: plays the next episode.
    Q_INVOKABLE void play();
    Q_INVOKABLE void toggleWatchLater();
    Q_INVOKABLE void toggleFavorite();
    // The panel's picker chose the season at this position.
    Q_INVOKABLE void pickSeason(int index);

    // The episode menu.
    Q_INVOKABLE QString watchedEntry(const QString &episodeID) const;
    Q_INVOKABLE void toggleWatched(const QString &episodeID);
    Q_INVOKABLE void markPrevious(const QString &episodeID);

Q_SIGNALS:
    void pageChanged();
    void changed();
    void fichaChanged();

private:
    void bump();
    int watched() const;
    int episodeCount() const;

    QPointer<AppStore> m_store;
    QPointer<SeriesDetailModel> m_page;
    QList<QMetaObject::Connection> m_pageConnections;
    int m_revision = 0;
    std::optional<MediaItem> m_ficha;
};
