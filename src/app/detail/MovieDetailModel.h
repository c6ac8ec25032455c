#pragma once

#include "model/MediaItem.h"
#include "model/PlaybackRequest.h"
#include "model/RecentEntry.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AppStore;

// The page of an opened movie: which item it shows (the store's opened item with that
// identifier), the panel's details completed from the catalogue entry, the overview's action row
// and progress, the side panel's facts, and the playback request, fixed while the movie plays.
// It tells the store whether the page has an overview and shows it, consumes the store's
// play-at-once flag when it comes on screen, and returns to its overview when the shell's back
// token moves.
class MovieDetailModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString itemID READ itemID WRITE setItemID NOTIFY itemChanged)
    Q_PROPERTY(bool hasItem READ hasItem NOTIFY itemChanged)
    Q_PROPERTY(bool isDirect READ isDirect NOTIFY itemChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool showsPlayer READ showsPlayer NOTIFY playingChanged)
    // A PlaybackRequest, or undefined; it changes only when the request really changes.
    Q_PROPERTY(QVariant request READ requestValue NOTIFY requestChanged)
    Q_PROPERTY(bool hasRequest READ hasRequest NOTIFY requestChanged)
    // The record the header shows (a MediaItem).
    Q_PROPERTY(QVariant ficha READ fichaValue NOTIFY fichaChanged)
    Q_PROPERTY(QStringList extraMeta READ extraMeta NOTIFY fichaChanged)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY changed)
    Q_PROPERTY(QString playText READ playText NOTIFY changed)
    Q_PROPERTY(QString playToolTip READ playToolTip NOTIFY changed)
    Q_PROPERTY(QString watchLaterSymbol READ watchLaterSymbol NOTIFY changed)
    Q_PROPERTY(QString watchLaterToolTip READ watchLaterToolTip NOTIFY changed)
    Q_PROPERTY(bool favorite READ favorite NOTIFY changed)
    Q_PROPERTY(QString favoriteSymbol READ favoriteSymbol NOTIFY changed)
    Q_PROPERTY(QString favoriteToolTip READ favoriteToolTip NOTIFY changed)
    Q_PROPERTY(QColor favoriteTint READ favoriteTint NOTIFY changed)
    Q_PROPERTY(bool showsHeader READ showsHeader NOTIFY changed)
    Q_PROPERTY(bool showsSidePanel READ showsSidePanel NOTIFY changed)
    Q_PROPERTY(QUrl panelArtwork READ panelArtwork NOTIFY fichaChanged)
    Q_PROPERTY(QString panelTitle READ panelTitle NOTIFY itemChanged)
    Q_PROPERTY(bool panelDownload READ panelDownload NOTIFY itemChanged)
    // One map per fact: "text", "symbol".
    Q_PROPERTY(QVariantList panelFacts READ panelFacts NOTIFY fichaChanged)
    Q_PROPERTY(QString panelPlot READ panelPlot NOTIFY fichaChanged)
    Q_PROPERTY(QString panelCast READ panelCast NOTIFY fichaChanged)
    Q_PROPERTY(QString panelDirector READ panelDirector NOTIFY fichaChanged)

public:
    struct Fact
    {
        QString text;
        QString symbol;
        bool operator==(const Fact &) const = default;
    };
    // The loaded details completed from the catalogue entry.
    static MediaItem ficha(const std::optional<MediaItem> &details, const MediaItem &item);
    // Watched fraction of a history entry: 0 without one or for a duration of 1 s or less.
    static double progressOf(const std::optional<RecentEntry> &entrada);
    // The side panel's facts of a record: year, rating, duration, genre, when present.
    static QList<Fact> factsOf(const MediaItem &record);
    // The side panel's artwork: the details' logo, else the catalogue entry's.
    static QUrl panelArtworkOf(const std::optional<MediaItem> &details, const MediaItem &item);

    // The stand-in of the downloads engine's offline version (tests); by default the shared engine.
    using Offline = std::function<PlaybackRequest(const PlaybackRequest &)>;

    explicit MovieDetailModel(QObject *parent = nullptr);
    MovieDetailModel(AppStore *store, Offline offline, QObject *parent = nullptr);

    QString itemID() const { return m_itemID; }
    void setItemID(const QString &itemID);
    bool hasItem() const { return m_item.has_value(); }
    std::optional<MediaItem> item() const { return m_item; }
    bool isDirect() const { return m_item && m_item->directURL.has_value(); }
    bool playing() const { return m_playing; }
    bool showsPlayer() const { return m_playing || isDirect(); }
    std::optional<PlaybackRequest> request() const { return m_shownRequest; }
    QVariant requestValue() const;
    bool hasRequest() const { return m_shownRequest.has_value(); }
    std::optional<MediaItem> details() const { return m_details; }
    MediaItem currentFicha() const;
    QVariant fichaValue() const;
    QStringList extraMeta() const;
    std::optional<RecentEntry> entrada() const;
    double progress() const { return progressOf(entrada()); }
    QString progressLabel() const;
    QString playText() const;
    QString playToolTip() const;
    QString watchLaterSymbol() const;
    QString watchLaterToolTip() const;
    bool favorite() const;
    QString favoriteSymbol() const;
    QString favoriteToolTip() const;
    QColor favoriteTint() const;
    // The tint of a favourite's heart.
    static QColor pink();
    bool showsHeader() const;
    bool showsSidePanel() const;
    QUrl panelArtwork() const;
    QString panelTitle() const { return m_item ? m_item->name.toString() : QString(); }
    bool panelDownload() const { return m_item && m_item->kind == MediaKind::movie; }
    QVariantList panelFacts() const;
    QString panelPlot() const;
    QString panelCast() const;
    QString panelDirector() const;

    // The page came on screen: consumes the play-at-once flag, tells the store about its
    // overview, fixes the request and starts loading the details.
    Q_INVOKABLE void appear();
    // The play button: fixes the request again and shows the player.
    Q_INVOKABLE void play();
    Q_INVOKABLE void toggleWatchLater();
    Q_INVOKABLE void toggleFavorite();
    // Fixes the current request (with the history's position at this moment).
    void freeze();

Q_SIGNALS:
    void itemChanged();
    void playingChanged();
    void requestChanged();
    void fichaChanged();
    void changed();

private:
    struct Frozen
    {
        QString itemID;
        PlaybackRequest request;
    };
    std::optional<PlaybackRequest> liveRequest() const;
    void setPlaying(bool playing);
    void tellOverview();
    void loadDetails();
    void updateRequest();

    QPointer<AppStore> m_store;
    Offline m_offline;
    QString m_itemID;
    std::optional<MediaItem> m_item;
    std::optional<MediaItem> m_details;
    std::optional<Frozen> m_frozen;
    std::optional<PlaybackRequest> m_shownRequest;
    bool m_playing = false;
    bool m_appeared = false;
    quint64 m_generation = 0;
};
