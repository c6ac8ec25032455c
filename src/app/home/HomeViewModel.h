#pragma once

#include "HomeFeature.h"
#include "HomeRowModel.h"
#include "downloads/DownloadRecord.h"
#include "model/AppSection.h"
#include "model/MediaCategory.h"
#include "model/MediaItem.h"
#include "model/MediaKind.h"
#include "model/RecentEntry.h"

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AppStore;
class HomeDownloads;

// Everything the home screen is made from: the store's lists and lookups and the finished downloads.
struct HomeInputs
{
    bool hasPlaylists = false;
    bool hasContent = false;
    QString searchText;
    std::optional<QUuid> playlistID;
    QList<MediaItem> recentList;
    QList<MediaItem> favoriteList;
    QList<MediaItem> suggestedSeries;
    QList<MediaItem> suggestedMovies;
    QList<MediaItem> latestSeries;
    QList<MediaItem> latestMovies;
    QList<MediaItem> premiereMovies;
    QList<MediaItem> premiereSeries;
    std::optional<MediaCategory> premiereMoviesCategory;
    std::optional<MediaCategory> premiereSeriesCategory;
    // The user has watched something (seen series or seen movies).
    bool historial = false;
    QList<RecentEntry> recents;
    // The history entry of an item of the selected playlist.
    std::function<std::optional<RecentEntry>(const QString &itemID)> recentEntry;
    // The first items of a kind of the catalogue.
    std::function<QList<MediaItem>(MediaKind kind, int limit)> highlights;
    // The catalogue's series and movies; null without a catalogue.
    const QList<MediaItem> *catalogueSeries = nullptr;
    const QList<MediaItem> *catalogueMovies = nullptr;
    QList<DownloadRecord> ready;
    qint64 usedBytes = 0;
    std::function<std::optional<QUrl>(const DownloadRecord &)> posterURL;
    std::function<MediaItem(const DownloadRecord &)> mediaItem;
};

// What the home screen shows for its inputs and the kind the user chose for the premieres.
struct HomeContent
{
    enum class Body { empty, loading, content };

    Body body = Body::empty;
    bool showsResults = false;
    QList<HomeFeature> slides;
    std::optional<HomeFeature> destacado;

    QList<HomeCard> continuar;
    QString continuarDetail;
    QList<HomeCard> descargas;
    QString descargasDetail;
    QList<HomeCard> estrenos;
    MediaKind tipoEstrenosVisible = MediaKind::movie;
    bool premiereMoviesEnabled = false;
    bool premiereSeriesEnabled = false;
    QString estrenosToolTip;
    QList<HomeCard> latestSeries;
    QList<HomeCard> latestMovies;
    QList<HomeCard> suggestedSeries;
    QString suggestedSeriesDetail;
    QList<HomeCard> suggestedMovies;
    QString suggestedMoviesDetail;
    QList<HomeCard> canales;
    QString canalesDetail;

    static HomeContent make(const HomeInputs &inputs, MediaKind tipoEstrenos);
    // "Añadida el" date: the day and the short month in the interface language.
    static QString addedDate(double secondsSince1970);
};

// The home screen's state: the body, the carousel's slides or the featured title, the rows and
// the premieres block, rebuilt once per turn of the event loop after the store or the downloads
// engine change; and what its buttons do.
class HomeViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // "empty", "loading" or "content".
    Q_PROPERTY(QString body READ bodyName NOTIFY changed)
    Q_PROPERTY(bool showsResults READ showsResults NOTIFY changed)
    // HomeFeature values.
    Q_PROPERTY(QVariantList slides READ slidesValue NOTIFY changed)
    Q_PROPERTY(QVariant destacado READ destacadoValue NOTIFY changed)
    Q_PROPERTY(bool showsCarousel READ showsCarousel NOTIFY changed)
    Q_PROPERTY(bool showsHero READ showsHero NOTIFY changed)
    Q_PROPERTY(HomeRowModel *continuar READ continuar CONSTANT)
    Q_PROPERTY(HomeRowModel *descargas READ descargas CONSTANT)
    Q_PROPERTY(HomeRowModel *estrenos READ estrenos CONSTANT)
    Q_PROPERTY(HomeRowModel *latestSeries READ latestSeries CONSTANT)
    Q_PROPERTY(HomeRowModel *latestMovies READ latestMovies CONSTANT)
    Q_PROPERTY(HomeRowModel *suggestedSeries READ suggestedSeries CONSTANT)
    Q_PROPERTY(HomeRowModel *suggestedMovies READ suggestedMovies CONSTANT)
    Q_PROPERTY(HomeRowModel *canales READ canales CONSTANT)
    // The premieres block: the kind the user chose ("movie" or "series") and the one shown.
    Q_PROPERTY(QString tipoEstrenos READ tipoEstrenosName WRITE setTipoEstrenosName NOTIFY tipoEstrenosChanged)
    Q_PROPERTY(QString tipoEstrenosVisible READ tipoEstrenosVisibleName NOTIFY changed)
    Q_PROPERTY(bool premiereMoviesEnabled READ premiereMoviesEnabled NOTIFY changed)
    Q_PROPERTY(bool premiereSeriesEnabled READ premiereSeriesEnabled NOTIFY changed)
    Q_PROPERTY(QString estrenosToolTip READ estrenosToolTip NOTIFY changed)

public:
    // On the shared store and downloads engine.
    explicit HomeViewModel(QObject *parent = nullptr);
    HomeViewModel(AppStore *store, HomeDownloads *downloads, QObject *parent = nullptr);

    static HomeInputs inputs(const AppStore &store, const HomeDownloads *downloads);

    const HomeContent &content() const { return m_content; }
    // Rebuilds now (the coalesced rebuild runs this).
    void rebuild();

    QString bodyName() const;
    bool showsResults() const { return m_content.showsResults; }
    QVariantList slidesValue() const;
    QVariant destacadoValue() const;
    bool showsCarousel() const { return !m_content.slides.isEmpty(); }
    bool showsHero() const { return m_content.slides.isEmpty() && m_content.destacado.has_value(); }
    HomeRowModel *continuar() const { return m_continuar; }
    HomeRowModel *descargas() const { return m_descargas; }
    HomeRowModel *estrenos() const { return m_estrenos; }
    HomeRowModel *latestSeries() const { return m_latestSeries; }
    HomeRowModel *latestMovies() const { return m_latestMovies; }
    HomeRowModel *suggestedSeries() const { return m_suggestedSeries; }
    HomeRowModel *suggestedMovies() const { return m_suggestedMovies; }
    HomeRowModel *canales() const { return m_canales; }
    MediaKind tipoEstrenos() const { return m_tipoEstrenos; }
    void setTipoEstrenos(MediaKind kind);
    QString tipoEstrenosName() const;
    void setTipoEstrenosName(const QString &name);
    QString tipoEstrenosVisibleName() const;
    bool premiereMoviesEnabled() const { return m_content.premiereMoviesEnabled; }
    bool premiereSeriesEnabled() const { return m_content.premiereSeriesEnabled; }
    QString estrenosToolTip() const { return m_content.estrenosToolTip; }

    // A banner's play button: opens its title asking it to start playing.
    Q_INVOKABLE void play(const QVariant &feature);
    // A banner's information button: opens its title's page.
    Q_INVOKABLE void info(const QVariant &feature);
    // The premieres block's "Ver todo".
    Q_INVOKABLE void seeAllPremieres();
    // A download card on screen: the engine completes its artwork once.
    Q_INVOKABLE void completeArtwork(const QString &recordID);

Q_SIGNALS:
    void changed();
    void tipoEstrenosChanged();

private:
    void connectSources();
    void scheduleRebuild();
    void goTo(AppSection section);
    void openCard(const HomeCard &card);

    QPointer<AppStore> m_store;
    QPointer<HomeDownloads> m_downloads;
    HomeContent m_content;
    MediaKind m_tipoEstrenos = MediaKind::movie;
    bool m_pending = false;
    HomeRowModel *m_continuar;
    HomeRowModel *m_descargas;
    HomeRowModel *m_estrenos;
    HomeRowModel *m_latestSeries;
    HomeRowModel *m_latestMovies;
    HomeRowModel *m_suggestedSeries;
    HomeRowModel *m_suggestedMovies;
    HomeRowModel *m_canales;
};
