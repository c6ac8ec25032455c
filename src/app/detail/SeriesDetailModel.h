#pragma once

#include "EpisodeFacts.h"
#include "EpisodeListModel.h"
#include "SeasonTabsModel.h"
#include "app/player/PlayerNavigation.h"
#include "metadata/TMDBRecords.h"
#include "model/MediaItem.h"
#include "model/PlaybackRequest.h"
#include "model/RecentEntry.h"
#include "model/Season.h"
#include "model/SeriesDetails.h"
#include "sources/XtreamClient.h"

#include <QFuture>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AppStore;

// The page of an opened series: its seasons and episodes as the panel delivers them, the series
// details that come with them, the episode to continue and the next one, the episode in the
// embedded player with its previous and next, and the TMDB names of the season's episodes. The
// page shows its overview while nothing plays and its player while an episode plays, and tells the
// store which of the two it shows.
class SeriesDetailModel : public QObject, public EpisodeFactsSource
{
    Q_OBJECT
    QML_ELEMENT
    // The opened item's identifier; the item itself is the store's opened item.
    Q_PROPERTY(QString itemID READ itemID WRITE setItemID NOTIFY itemChanged)
    Q_PROPERTY(QString seriesName READ seriesName NOTIFY itemChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadStateChanged)
    // The message of the last failed season load; empty: none.
    Q_PROPERTY(QString loadError READ loadErrorText NOTIFY loadStateChanged)
    Q_PROPERTY(bool hasSeasons READ hasSeasons NOTIFY seasonsChanged)
    Q_PROPERTY(QString selectedSeasonID READ selectedSeasonIDText WRITE selectSeason NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedSeasonName READ selectedSeasonName NOTIFY selectionChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY playingChanged)
    // The request in the player (a PlaybackRequest), or nothing.
    Q_PROPERTY(QVariant playing READ playingValue NOTIFY playingChanged)
    Q_PROPERTY(QString playingEpisodeID READ playingEpisodeIDText NOTIFY playingChanged)
    Q_PROPERTY(PlayerNavigation *navigation READ navigationObject CONSTANT)
    Q_PROPERTY(EpisodeListModel *episodes READ episodes CONSTANT)
    Q_PROPERTY(SeasonTabsModel *seasonTabs READ seasonTabs CONSTANT)
    // The player's own header shows outside theatre mode.
    Q_PROPERTY(bool showsHeader READ showsHeader NOTIFY chromeChanged)
    // The episode panel beside the player: side panel on, not in full screen.
    Q_PROPERTY(bool showsPanel READ showsPanel NOTIFY chromeChanged)
    // "T2 · E5 — quedan 12 min"; empty: no episode.
    Q_PROPERTY(QString textoAvance READ textoAvanceText NOTIFY derivedChanged)
    Q_PROPERTY(bool empezada READ empezada NOTIFY derivedChanged)

public:
    // What the page asks of the world; tests give their own.
    struct Services
    {
        std::function<QFuture<XtreamResult<XtreamSeriesInfo>>(const MediaItem &)> loadSeriesInfo;
        std::function<bool()> tmdbHasKey;
        std::function<QFuture<std::optional<TMDBTitle>>(const MediaItem &)> tmdbBasic;
        std::function<QFuture<QMap<qint64, TMDBEpisode>>(qint64 tvID, qint64 season)> tmdbEpisodes;
        std::function<PlaybackRequest(const PlaybackRequest &)> offlineVersion;
    };
    static Services defaultServices(AppStore *store);

    explicit SeriesDetailModel(QObject *parent = nullptr);
    SeriesDetailModel(AppStore *store, Services services, QObject *parent = nullptr);
    ~SeriesDetailModel() override;

    QString itemID() const { return m_itemID; }
    void setItemID(const QString &itemID);
    const std::optional<MediaItem> &item() const { return m_item; }
    QString seriesName() const { return m_item ? m_item->name.toString() : QString(); }

    // The page came on screen: it tells the store it has an overview and which mode it shows,
    // and loads the seasons.
    Q_INVOKABLE void appear();

    // --- State ---
    const QList<Season> &seasons() const { return m_seasons; }
    const std::optional<QString> &selectedSeasonID() const { return m_selectedSeasonID; }
    QString selectedSeasonIDText() const { return m_selectedSeasonID.value_or(QString()); }
    void selectSeason(const QString &seasonID);
    bool loading() const { return m_loading; }
    const std::optional<QString> &loadError() const { return m_loadError; }
    QString loadErrorText() const { return m_loadError.value_or(QString()); }
    const std::optional<PlaybackRequest> &playing() const { return m_playing; }
    QVariant playingValue() const { return m_playing ? QVariant::fromValue(*m_playing) : QVariant(); }
    bool isPlaying() const { return m_playing.has_value(); }
    const std::optional<QString> &playingEpisodeID() const { return m_playingEpisodeID; }
    QString playingEpisodeIDText() const { return m_playingEpisodeID.value_or(QString()); }
    const std::optional<SeriesDetails> &extra() const { return m_extra; }
    const QMap<qint64, TMDBEpisode> &tmdbEpisodes() const { return m_tmdbEpisodes; }
    const std::optional<QUrl> &tmdbBackdrop() const { return m_tmdbBackdrop; }
    bool hasSeasons() const { return !m_seasons.isEmpty(); }

    // --- Derived ---
    MediaItem ficha() const;
    std::optional<Season> selectedSeason() const;
    QString selectedSeasonName() const;
    std::optional<Episode> pendingLookup() const;
    std::optional<QString> pendingEpisodeID() const;
    std::optional<Episode> siguiente() const;
    bool empezada() const;
    std::optional<RecentEntry> avancePendiente() const;
    std::optional<QString> textoAvance() const;
    QString textoAvanceText() const { return textoAvance().value_or(QString()); }
    std::optional<int> currentIndex() const;
    PlaybackNavigation navigation() const;
    double resumeProgress(const Episode &episode) const;
    bool isWatched(const Episode &episode) const;
    // The title shown for an episode: cleaned, or the TMDB name when the panel's is generic.
    QString displayTitle(const Episode &episode) const;

    // --- Operations ---
    void play(const Episode &episode);
    Q_INVOKABLE void goToEpisode(int offset);
    void markPrevious(const Episode &episode);
    void loadSeasons();
    void restorePending();
    void loadTMDBEpisodes();
    void nombrarEpisodioEnMarcha();

    // For QML: by episode identifier.
    Q_INVOKABLE void playEpisode(const QString &episodeID);
    Q_INVOKABLE void markPreviousOf(const QString &episodeID);
    // "Reintentar": loads again; the answer applies only while this page shows this item.
    Q_INVOKABLE void retry();
    // The series' own stream, for a playlist that delivers no seasons; none: the store builds none.
    std::optional<PlaybackRequest> seriesRequest() const;
    // Plays the series' own stream (the episode mark stays as it is).
    Q_INVOKABLE void playSeries();
    // A view that lists the season came on screen: it fetches the season's TMDB episodes again.
    Q_INVOKABLE void runEpisodeTask();
    AppStore *store() const { return m_store; }
    // Back to the overview (the shell's back action, through the store's token).
    void leavePlayer();
    // A TMDB key was set or removed.
    void tmdbKeyChanged();

    PlayerNavigation *navigationObject() const { return m_navigation; }
    EpisodeListModel *episodes() const { return m_episodes; }
    SeasonTabsModel *seasonTabs() const { return m_tabs; }
    bool showsHeader() const;
    bool showsPanel() const;

    // EpisodeFactsSource
    EpisodeFacts facts(const Episode &episode) const override;
    std::optional<PlaybackRequest> requestFor(const Episode &episode) const override;

Q_SIGNALS:
    void itemChanged();
    void loadStateChanged();
    void seasonsChanged();
    void selectionChanged();
    void playingChanged();
    void chromeChanged();
    void derivedChanged();
    void tmdbEpisodesChanged();

private:
    void findItem();
    void setPlaying(std::optional<PlaybackRequest> request);
    void setLoading(bool loading, std::optional<QString> error);
    void seasonShown();
    void libraryChanged();
    void updateNavigation();
    void tmdbKeyMaybeChanged();
    void setTmdbEpisodes(const QMap<qint64, TMDBEpisode> &episodes);
    std::optional<Episode> episodeWithID(const QString &episodeID) const;
    std::optional<TMDBEpisode> tmdbFor(const Episode &episode) const;

    QPointer<AppStore> m_store;
    Services m_services;
    QString m_itemID;
    std::optional<MediaItem> m_item;
    bool m_appeared = false;

    QList<Season> m_seasons;
    std::optional<QString> m_selectedSeasonID;
    bool m_loading = false;
    std::optional<QString> m_loadError;
    std::optional<PlaybackRequest> m_playing;
    std::optional<QString> m_playingEpisodeID;
    std::optional<SeriesDetails> m_extra;
    QMap<qint64, TMDBEpisode> m_tmdbEpisodes;
    std::optional<QUrl> m_tmdbBackdrop;

    // Loads of another item (or of this one before another load) apply nothing.
    quint64 m_itemGeneration = 0;
    quint64 m_loadGeneration = 0;
    quint64 m_tmdbGeneration = 0;
    std::optional<QString> m_tmdbKey;
    QString m_shownSeasonID;

    PlayerNavigation *m_navigation;
    EpisodeListModel *m_episodes;
    SeasonTabsModel *m_tabs;
};
