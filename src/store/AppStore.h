#pragma once

#include "model/AppSection.h"
#include "model/AppSettings.h"
#include "model/MediaCategory.h"
#include "model/MediaItem.h"
#include "model/MultiViewLayout.h"
#include "model/PlaybackRequest.h"
#include "model/Playlist.h"
#include "model/PlaylistContent.h"
#include "model/RecentEntry.h"
#include "model/Season.h"
#include "model/VideoFit.h"
#include "model/XtreamAccountInfo.h"
#include "maintenance/SyncEntry.h"
#include "maintenance/SyncLibrary.h"
#include "sources/XtreamClient.h"
#include "store/CatalogueLoad.h"
#include "store/CatalogueFacts.h"
#include "store/GlobalSearch.h"
#include "store/LoadedCatalog.h"
#include "store/MediaListModel.h"
#include "store/PointerHider.h"
#include "foundation/StoreTimer.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class AppStoreTestAccess;
class CatalogueCacheWriter;
class CatalogueLookup;
class LatestWinsWriter;
struct PlaylistParseResult;

// The one application store: playlists, settings, catalogues, the user's library and the
// navigation state, on the main thread. Screens read its properties and call its operations;
// they keep no copy of its data. Big lists reach QML as list models.
//
// Its member functions live in several files by concern: start-up, observers and the search
// pipeline (AppStore.cpp), the small data files (AppStorePersistence.cpp), catalogue loading
// (AppStoreCatalogue.cpp), playlists and refresh (AppStorePlaylists.cpp), the visible list
// (AppStoreVisible.cpp), the user's library and playback progress (AppStoreLibrary.cpp), the
// library lists and home rows (AppStoreHomeRows.cpp) and playback (AppStorePlayback.cpp).
class AppStore : public QObject, public SyncLibrary
{
    Q_OBJECT
    Q_INTERFACES(SyncLibrary)

    Q_PROPERTY(QString section READ sectionName WRITE setSectionName NOTIFY sectionUpdated)
    Q_PROPERTY(QString group READ groupName WRITE setGroupName NOTIFY groupUpdated)
    Q_PROPERTY(QString categoryFilter READ categoryFilter WRITE setCategoryFilter NOTIFY categoryFilterChanged)
    Q_PROPERTY(QString selectedPlaylistID READ selectedPlaylistText WRITE setSelectedPlaylistText NOTIFY selectedPlaylistIDChanged)
    Q_PROPERTY(QString genreFilter READ genreFilterText WRITE setGenreFilterText NOTIFY genreFilterChanged)
    Q_PROPERTY(QString selectedCategoryID READ selectedCategoryID WRITE setSelectedCategoryID NOTIFY selectedCategoryIDChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool theater READ theater WRITE setTheater NOTIFY theaterChanged)
    Q_PROPERTY(bool autoplayNextOpen READ autoplayNextOpen WRITE setAutoplayNextOpen)
    Q_PROPERTY(bool stageExpanded READ stageExpanded WRITE setStageExpanded NOTIFY stageExpandedChanged)
    Q_PROPERTY(bool showInspector READ showInspector WRITE setShowInspector NOTIFY showInspectorChanged)
    Q_PROPERTY(bool nerdStats READ nerdStats WRITE setNerdStats NOTIFY nerdStatsChanged)
    Q_PROPERTY(QString videoFit READ videoFitName WRITE setVideoFitName NOTIFY videoFitChanged)
    Q_PROPERTY(bool showShortcuts READ showShortcuts WRITE setShowShortcuts NOTIFY showShortcutsChanged)
    Q_PROPERTY(bool showSidePanel READ showSidePanel WRITE setShowSidePanel NOTIFY showSidePanelChanged)
    Q_PROPERTY(bool parentalUnlocked READ parentalUnlocked WRITE setParentalUnlocked NOTIFY parentalUnlockedChanged)
    Q_PROPERTY(bool hasPINRequest READ hasPINRequest NOTIFY pinRequestChanged)
    Q_PROPERTY(bool chromeVisible READ chromeVisible WRITE setChromeVisible NOTIFY chromeVisibleChanged)
    Q_PROPERTY(bool isFullScreen READ isFullScreen WRITE setIsFullScreen NOTIFY isFullScreenChanged)
    Q_PROPERTY(int layout READ layoutSlotCount NOTIFY layoutChanged)
    Q_PROPERTY(int activeSlot READ activeSlot WRITE setActiveSlot NOTIFY activeSlotChanged)
    // Slots outside the layout are always empty, so only a change of the slots changes the count.
    Q_PROPERTY(int filledSlots READ filledSlots NOTIFY slotsChanged)
    Q_PROPERTY(MediaListModel *visibleItems READ visibleItemsModel CONSTANT)
    Q_PROPERTY(bool visibleTruncated READ visibleTruncated NOTIFY visibleTruncatedChanged)
    Q_PROPERTY(int totalMatching READ totalMatching NOTIFY totalMatchingChanged)
    Q_PROPERTY(MediaListModel *favoriteList READ favoriteListModel CONSTANT)
    Q_PROPERTY(MediaListModel *watchLaterList READ watchLaterListModel CONSTANT)
    Q_PROPERTY(MediaListModel *recentList READ recentListModel CONSTANT)
    Q_PROPERTY(MediaListModel *seenSeriesList READ seenSeriesListModel CONSTANT)
    Q_PROPERTY(MediaListModel *seenMoviesList READ seenMoviesListModel CONSTANT)
    Q_PROPERTY(MediaListModel *suggestedSeries READ suggestedSeriesModel CONSTANT)
    Q_PROPERTY(MediaListModel *suggestedMovies READ suggestedMoviesModel CONSTANT)
    Q_PROPERTY(MediaListModel *latestSeries READ latestSeriesModel CONSTANT)
    Q_PROPERTY(MediaListModel *latestMovies READ latestMoviesModel CONSTANT)
    Q_PROPERTY(MediaListModel *premiereMovies READ premiereMoviesModel CONSTANT)
    Q_PROPERTY(MediaListModel *premiereSeries READ premiereSeriesModel CONSTANT)
    Q_PROPERTY(bool detailOverview READ detailOverview WRITE setDetailOverview NOTIFY detailOverviewChanged)
    Q_PROPERTY(bool detailHasOverview READ detailHasOverview WRITE setDetailHasOverview)
    Q_PROPERTY(int detailBackToken READ detailBackToken WRITE setDetailBackToken NOTIFY detailBackTokenChanged)
    Q_PROPERTY(bool isPreparing READ isPreparing NOTIFY isPreparingChanged)
    Q_PROPERTY(QString errorMessage READ errorText WRITE setErrorText NOTIFY errorMessageChanged)
    Q_PROPERTY(QString statusMessage READ statusText NOTIFY statusMessageChanged)
    Q_PROPERTY(bool hasParentalPIN READ hasParentalPIN NOTIFY hasParentalPINChanged)
    // Raised by every change of the interface language: QML bindings of texts read it, so that
    // every visible text is worked out again in the new language.
    Q_PROPERTY(int languageRevision READ languageRevision NOTIFY languageRevisionChanged)

public:
    // A pending PIN prompt; the parental settings and the top bar build them, the main window
    // presents the one the store holds. Its identity is `id`.
    struct PINRequest
    {
        enum class Purpose { unlock, change, disable };

        QUuid id = QUuid::createUuid();
        Purpose purpose = Purpose::unlock;
        QString title;
        QString message;
        std::function<void()> onSuccess;

        bool operator==(const PINRequest &other) const { return id == other.id; }
    };

    // The episode a series continues with.
    struct PendingEpisode
    {
        qint64 season = 0;
        qint64 episode = 0;

        bool operator==(const PendingEpisode &) const = default;
    };

    // The parts of an episode's title "<series> · T<season>E<episode>".
    struct EpisodeTitle
    {
        QString name;
        qint64 season = 0;
        qint64 episode = 0;

        bool operator==(const EpisodeTitle &) const = default;
    };

    // The premiere row of one kind and the category it comes from.
    struct Premieres
    {
        std::optional<MediaCategory> category;
        QList<MediaItem> items;

        bool operator==(const Premieres &) const = default;
    };

    static constexpr std::chrono::milliseconds searchDebounce { 180 };
    static constexpr double chromeIdleDelay = 2.5;
    static constexpr int slotCount = 4;

    // Creates the store and runs its start-up.
    explicit AppStore(QObject *parent = nullptr);
    // The same, with the store's timers (the search debounce) made by `timers`.
    explicit AppStore(StoreTimerFactory timers, QObject *parent = nullptr);
    ~AppStore() override;

    // --- State ---------------------------------------------------------------------------------

    const QList<Playlist> &playlists() const override { return m_playlists; }
    const AppSettings &settings() const { return m_settings; }
    // Every write runs the settings observer, also of an unchanged value.
    void setSettings(const AppSettings &settings);
    const QSet<QString> &favorites() const { return m_favorites; }
    const QStringList &watchLater() const { return m_watchLater; }
    const QSet<QString> &watched() const { return m_watched; }
    const QList<RecentEntry> &recents() const { return m_recents; }
    const QHash<QUuid, PlaylistContent> &content() const { return m_content; }
    const QHash<QUuid, XtreamAccountInfo> &accountInfo() const { return m_accountInfo; }
    const QHash<QUuid, QStringList> &parseWarnings() const { return m_parseWarnings; }
    const QHash<QUuid, PlaylistFormat> &detectedFormats() const { return m_detectedFormats; }

    SectionGroup group() const { return m_group; }
    void setGroup(SectionGroup group);
    AppSection section() const { return m_section; }
    void setSection(AppSection section);
    QString categoryFilter() const { return m_categoryFilter; }
    void setCategoryFilter(const QString &filter);
    std::optional<QUuid> selectedPlaylistID() const override { return m_selectedPlaylistID; }
    // Every write runs the playlist-change handler, also of an unchanged value.
    void setSelectedPlaylistID(const std::optional<QUuid> &id);
    std::optional<QString> genreFilter() const { return m_genreFilter; }
    void setGenreFilter(const std::optional<QString> &genre);
    QString selectedCategoryID() const { return m_selectedCategoryID; }
    void setSelectedCategoryID(const QString &categoryID);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    const std::optional<MediaItem> &openedItem() const { return m_openedItem; }
    void setOpenedItem(const std::optional<MediaItem> &item);
    bool theater() const { return m_theater; }
    void setTheater(bool on);
    bool autoplayNextOpen() const { return m_autoplayNextOpen; }
    void setAutoplayNextOpen(bool on) { m_autoplayNextOpen = on; }
    bool stageExpanded() const { return m_stageExpanded; }
    void setStageExpanded(bool on);
    bool showInspector() const { return m_showInspector; }
    void setShowInspector(bool on);
    bool nerdStats() const { return m_nerdStats; }
    void setNerdStats(bool on);
    VideoFit videoFit() const { return m_videoFit; }
    void setVideoFit(VideoFit fit);
    bool showShortcuts() const { return m_showShortcuts; }
    void setShowShortcuts(bool on);
    bool showSidePanel() const { return m_showSidePanel; }
    void setShowSidePanel(bool on);
    bool parentalUnlocked() const { return m_parentalUnlocked; }
    void setParentalUnlocked(bool on);
    const std::optional<PINRequest> &pinRequest() const { return m_pinRequest; }
    void setPinRequest(const std::optional<PINRequest> &request);
    bool hasPINRequest() const { return m_pinRequest.has_value(); }
    bool chromeVisible() const { return m_chromeVisible; }
    void setChromeVisible(bool on);
    bool isFullScreen() const { return m_isFullScreen; }
    void setIsFullScreen(bool on);
    MultiViewLayout layout() const { return m_layout; }
    const QList<std::optional<PlaybackRequest>> &playerSlots() const { return m_slots; }
    int activeSlot() const { return m_activeSlot; }
    void setActiveSlot(int slot);

    const QList<MediaItem> &visibleItems() const { return m_visibleItems->items(); }
    MediaListModel *visibleItemsModel() const { return m_visibleItems; }
    bool visibleTruncated() const { return m_visibleTruncated; }
    int totalMatching() const { return m_totalMatching; }
    MediaListModel *favoriteListModel() const { return m_favoriteList; }
    MediaListModel *watchLaterListModel() const { return m_watchLaterList; }
    MediaListModel *recentListModel() const { return m_recentList; }
    MediaListModel *seenSeriesListModel() const { return m_seenSeriesList; }
    MediaListModel *seenMoviesListModel() const { return m_seenMoviesList; }
    MediaListModel *suggestedSeriesModel() const { return m_suggestedSeries; }
    MediaListModel *suggestedMoviesModel() const { return m_suggestedMovies; }
    MediaListModel *latestSeriesModel() const { return m_latestSeries; }
    MediaListModel *latestMoviesModel() const { return m_latestMovies; }
    MediaListModel *premiereMoviesModel() const { return m_premiereMovies; }
    MediaListModel *premiereSeriesModel() const { return m_premiereSeries; }
    const std::optional<MediaCategory> &premiereMoviesCategory() const { return m_premiereMoviesCategory; }
    const std::optional<MediaCategory> &premiereSeriesCategory() const { return m_premiereSeriesCategory; }

    bool detailOverview() const { return m_detailOverview; }
    void setDetailOverview(bool on);
    bool detailHasOverview() const { return m_detailHasOverview; }
    void setDetailHasOverview(bool on) { m_detailHasOverview = on; }
    int detailBackToken() const { return m_detailBackToken; }
    void setDetailBackToken(int token);

    const QSet<QUuid> &loadingPlaylistIDs() const { return m_loadingPlaylistIDs; }
    bool isPreparing() const { return m_isPreparing; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const std::optional<QString> &message);
    const std::optional<QString> &statusMessage() const { return m_statusMessage; }

    // The search index of the selected playlist.
    const FoldedIndex &foldedIndex() const { return m_foldedIndex; }
    // The search text after the debounce, trimmed and folded.
    QString debouncedSearch() const { return m_debouncedSearch; }
    bool hasParentalPIN() const { return m_hasParentalPIN; }
    const QSet<QString> &blockedItemIDs() const { return m_blockedItemIDs; }
    const std::function<void()> &pendingPINAction() const { return m_pendingPINAction; }
    void setPendingPINAction(std::function<void()> action) { m_pendingPINAction = std::move(action); }

    int languageRevision() const { return m_languageRevision; }

    // --- Operations ----------------------------------------------------------------------------

    // Applies the appearance setting to the whole application.
    void applyAppearance();

    std::optional<Playlist> selectedPlaylist() const;
    std::optional<Playlist> playlist(const QUuid &id) const;

    // The panel password of a playlist, from memory or else from the keyring (the empty text when
    // none is stored). It stays in memory only and is masked in every log.
    QString password(const Playlist &playlist) override;
    // The panel client of a playlist, with its user name, its password and the settings' user
    // agent; fails with badServerURL when the playlist's server address cannot be read.
    XtreamResult<XtreamClient> client(const Playlist &playlist);

    // Loads the playlist's catalogue from its source unless a load of it is running, or, without
    // `force`, its catalogue in memory is fresh. The result is kept under the playlist, shown when
    // the playlist is selected, and written to its catalogue cache. The future finishes when the
    // load has ended (loaded or failed), at once when nothing was started.
    QFuture<void> refresh(const QUuid &playlistID, bool force);

    // --- Playlists (AppStorePlaylists.cpp) -----------------------------------------------------

    // Adds the playlist, keeps its panel password in the keyring, selects it and loads it; the
    // home section shows once that load has ended.
    void addPlaylist(const Playlist &playlist, const std::optional<QString> &password);
    // Replaces the playlist with the same identifier and loads it again; an absent or empty
    // password keeps the stored one. A load of it still running gives way to the new one.
    void updatePlaylist(const Playlist &playlist, const std::optional<QString> &password);
    // A new name, trimmed; an empty one changes nothing.
    void rename(const QUuid &playlistID, const QString &name);
    // Removes the playlist with its copied list file, its catalogue (in memory and cached), its
    // password and its favourites, watch-later entries and history; its watched marks stay.
    void removePlaylist(const QUuid &id);
    void refreshSelected(bool force);
    // Loads every playlist again, side by side.
    void refreshAll();
    // A catalogue is being read from its cache file, or the selected playlist is loading.
    bool isBusy() const;
    // A catalogue with no entries, or older than the catalogue lifetime (at least 5 minutes).
    static bool isStale(const PlaylistContent &content, qint64 cacheMinutes, const QDateTime &now);

    // --- Catalogue loading ---------------------------------------------------------------------

    // A panel playlist's catalogue: account first (kept in accountInfo at once, also when a list
    // fails afterwards), then the three category lists and the three item lists at the same time.
    QFuture<CatalogueLoad> loadXtream(const Playlist &playlist);
    // A remote list's or a copied local file's catalogue, through the list readers.
    QFuture<CatalogueLoad> loadFile(const Playlist &playlist);
    // The copied list file of a local playlist inside the data folder; nothing without a stored
    // name, or when the stored name is not a bare file name.
    static std::optional<QString> localFilePath(const Playlist &playlist);
    // What the user is told when a list is read but yields no entry: its reader's first warning,
    // else that no channel was found.
    static QString emptyListMessage(const QStringList &warnings);

    // Pure, for any thread: a panel's lists as one catalogue, live channels that look like radio
    // moved to radio; a list's text as one catalogue; the radio rule.
    static LoadedCatalog assembleXtream(const QList<MediaCategory> &liveCategories, const QList<MediaItem> &live,
        const QList<MediaCategory> &movieCategories, const QList<MediaItem> &movies, const QList<MediaCategory> &seriesCategories,
        const QList<MediaItem> &series);
    static LoadedCatalog assembleFile(const QString &text, PlaylistFormat format);
    // The same from a list's bytes (UTF-8, else Latin-1), which an M3U list is read from as they are.
    static LoadedCatalog assembleFile(const QByteArray &bytes, PlaylistFormat format);
    static LoadedCatalog assembleParsed(PlaylistParseResult parsed);
    static bool looksLikeRadio(const QString &name, const QString &category);

    // The catalogue grid's list, from the selected playlist's catalogue and the filters.
    void recomputeVisible();

    // --- Visible catalogue, categories and search (AppStoreVisible.cpp) ------------------------

    // The selected playlist's catalogue in memory; null without one.
    const PlaylistContent *currentContent() const;
    // The kind of entry the current section shows (live for the sections without one).
    MediaKind currentKind() const;
    // The categories of the current section, without those parental control hides.
    QList<MediaCategory> currentCategories() const;
    // currentCategories() narrowed by the sidebar's filter text.
    QList<MediaCategory> filteredCategories() const;
    bool showsCategorySidebar() const;
    // The number of entries of the current kind in a category, for the sidebar.
    qint64 count(const QString &categoryID) const;
    // The movie or series with that identifier in the selected playlist's catalogue.
    std::optional<MediaItem> catalogItem(const QUuid &playlistID, const QString &id) const;
    // Shows the movie or series catalogue of one genre.
    void browseGenre(const QString &genre, MediaKind kind);
    // Poster cards rather than logo cards in the catalogue grid.
    bool gridUsesPosters() const;
    // The scored search of the selected playlist's movies and series.
    GlobalSearchResult globalSearch(const QString &query, int limit) const;
    // The library lists and home rows of the selected playlist.
    void rebuildLibraries();
    // The main window tells the store of each frame it has shown. From then on, the work that the
    // first screen of a catalogue read at start does not need (its search index and facts) waits for
    // the window's next frame, so that it does not compete with drawing the first rows; a window that
    // shows no frame holds it back for at most a second.
    void followWindowFrames();
    void windowFrameShown();
    // Empties every player slot.
    void closeAllSlots();
    // Parental control is on, has a PIN and was not opened for this run.
    bool parentalActive() const;
    // The items parental control hides in the selected playlist's catalogue.
    void rebuildBlocked();

    // --- The user's library (AppStoreLibrary.cpp) ---------------------------------------------
    // Items are keyed within the selected playlist; without one, nothing changes and every
    // question answers false, 0 or nothing.

    bool isFavorite(const MediaItem &item) const;
    void toggleFavorite(const MediaItem &item);
    bool isInWatchLater(const MediaItem &item) const;
    void toggleWatchLater(const MediaItem &item);
    int favoritesTotal() const;
    int watchLaterTotal() const;

    // The history entry of an item (panel addresses in their stored form, without the account).
    std::optional<RecentEntry> recentEntry(const QUuid &playlistID, const QString &itemID) const;
    std::optional<PendingEpisode> pendingEpisode(const MediaItem &series) const;
    // A player's progress report: titles over 60 s move to the front of the history; past 95 %
    // they count as finished.
    void recordProgress(const PlaybackRequest &request, double position, double duration);
    // The title was watched to its end: marked watched (an episode's series too) and out of the history.
    void markFinished(const PlaybackRequest &request);
    void forgetFromHistory(const MediaItem &item);
    Q_INVOKABLE void clearRecents();

    Q_INVOKABLE bool isWatchedEpisode(const QString &episodeID) const;
    void setWatched(bool watched, const QUuid &playlistID, const QString &itemID);
    // The same for many items at once: one write of the watched marks (and of watch later when it
    // changes). The library lists are not rebuilt: the caller rebuilds them once.
    void setWatched(bool watched, const QUuid &playlistID, const QStringList &itemIDs);
    Q_INVOKABLE void toggleWatchedEpisode(const QString &episodeID);
    int watchedCount(const QList<Episode> &episodes) const;

    void setHasParentalPIN(bool has);
    Q_INVOKABLE void removeParentalPIN();
    Q_INVOKABLE void lockParental();

    // Blocks until the library files handed to the background are written.
    void waitForLibraryWrites();

    static std::optional<EpisodeTitle> parseEpisodeTitle(const QString &title);

    // --- Library lists and home rows (AppStoreHomeRows.cpp) -----------------------------------

    static QStringList splitGenres(const std::optional<QString> &genre);
    static QHash<QString, int> genreWeights(const QList<MediaItem> &items);
    static QList<MediaItem> suggestions(
        const QList<MediaItem> &items, const QHash<QString, int> &likedGenres, const QSet<QString> &excluding, int limit);
    static QList<MediaItem> newest(const QList<MediaItem> &items, int count);
    // The premieres of `currentYear`, else of the year before.
    static Premieres premieres(const PlaylistContent &content, MediaKind kind, int currentYear);

    // The search index of a catalogue. Pure; runs on any thread.
    static FoldedIndex makeFolded(const PlaylistContent &content);

    // --- Playback and the stage (AppStorePlayback.cpp) -----------------------------------------

    // Mouse activity over the stage or the main window: the chrome shows, and in theatre mode or
    // full screen hides again after chromeIdleDelay without activity.
    Q_INVOKABLE void noteMouseActivity();
    Q_INVOKABLE void mouseLeftStage();
    Q_INVOKABLE void revealChrome();
    Q_INVOKABLE void toggleTheater();
    Q_INVOKABLE void closeDetail();

    // Filled slots among those the layout shows.
    int filledSlots() const;
    // A movie or a series opens its detail screen; a channel or a station plays in the active slot.
    void open(const MediaItem &item);
    // Plays in the first empty slot the layout shows, else in the active slot.
    void playNext(const MediaItem &item);
    // Puts the request into the slot (0-3) and makes it the active one.
    void assign(const PlaybackRequest &request, int slot);
    Q_INVOKABLE void closeSlot(int slot);
    void setLayout(MultiViewLayout layout);
    // Only the active slot has sound, unless a single slot is shown.
    Q_INVOKABLE bool isMuted(int slot) const;

    // What a player needs for an item of the selected playlist; nothing for a series, an item
    // without an address of a list playlist, or without a selected playlist.
    std::optional<PlaybackRequest> streamRequest(const MediaItem &item);
    std::optional<PlaybackRequest> streamRequest(const Episode &episode, const MediaItem &series);
    // Switches the live format of panel channels between MPEG-TS and HLS.
    Q_INVOKABLE void toggleLiveFormat();

    // Detail loaders. They finish on the main thread. Without a panel playlist selected (or one
    // whose client cannot be made) the series loaders give nothing and no error; panel errors are
    // passed on. The movie and guide loaders swallow errors.
    QFuture<XtreamResult<XtreamSeriesInfo>> loadSeriesInfo(const MediaItem &series);
    QFuture<XtreamResult<QList<Season>>> loadSeasons(const MediaItem &series);
    QFuture<std::optional<MediaItem>> loadMovieDetails(const MediaItem &movie);
    // The playlist is looked up by identifier, not taken from the selection.
    QFuture<QList<EPGEntry>> loadEPG(const QUuid &playlistID, const QString &streamID, int limit);

    // The first `limit` items of the kind in the selected playlist's catalogue, unfiltered.
    QList<MediaItem> highlights(MediaKind kind, int limit) const;

    // --- Cache clearing (AppStoreCache.cpp) -----------------------------------------------------

    // Clears by hand: the catalogue caches (files and memory; the selected playlist reloads from
    // its source), the artwork caches and the title data. Downloads are never touched.
    Q_INVOKABLE void clearCache(bool catalog, bool images, bool metadata);

    // --- Library sync (AppStoreSync.cpp) -------------------------------------------------------

    // The library of one playlist as the sync client sends it, by entry key.
    SyncEntries syncPhoto(const QUuid &playlistID) const override;
    // Merges an answer of the sync service into the playlist's library.
    void applySync(const QUuid &playlistID, const SyncEntries &entries) override;

    // For QML: the enumerations as their raw texts, optional values as empty texts.
    QString sectionName() const;
    void setSectionName(const QString &raw);
    QString groupName() const;
    void setGroupName(const QString &raw);
    QString selectedPlaylistText() const;
    void setSelectedPlaylistText(const QString &text);
    QString genreFilterText() const { return m_genreFilter.value_or(QString()); }
    void setGenreFilterText(const QString &genre);
    QString videoFitName() const;
    void setVideoFitName(const QString &raw);
    int layoutSlotCount() const;
    QString errorText() const { return m_errorMessage.value_or(QString()); }
    void setErrorText(const QString &text);
    QString statusText() const { return m_statusMessage.value_or(QString()); }

Q_SIGNALS:
    void playlistsChanged();
    void settingsChanged();
    // The appearance or the dark palette in force changed; colours read now are the new ones.
    void appearanceChanged();
    void favoritesChanged();
    void watchLaterChanged();
    void watchedChanged();
    void recentsChanged();
    void contentChanged();
    void accountInfoChanged();
    void parseWarningsChanged();
    void detectedFormatsChanged();
    void groupUpdated();
    void sectionUpdated();
    void categoryFilterChanged();
    void selectedPlaylistIDChanged();
    void genreFilterChanged();
    void selectedCategoryIDChanged();
    void searchTextChanged();
    void openedItemChanged();
    void theaterChanged();
    void stageExpandedChanged();
    void showInspectorChanged();
    void nerdStatsChanged();
    void videoFitChanged();
    void showShortcutsChanged();
    void showSidePanelChanged();
    void parentalUnlockedChanged();
    void pinRequestChanged();
    void chromeVisibleChanged();
    void isFullScreenChanged();
    void layoutChanged();
    void slotsChanged();
    void activeSlotChanged();
    void visibleTruncatedChanged();
    void totalMatchingChanged();
    void premiereCategoriesChanged();
    void detailOverviewChanged();
    void detailBackTokenChanged();
    void loadingPlaylistIDsChanged();
    void isPreparingChanged();
    void errorMessageChanged();
    void statusMessageChanged();
    void hasParentalPINChanged();
    void blockedItemIDsChanged();
    void languageRevisionChanged();
    // After every computation of the visible list, whether or not it changed.
    void visibleRecomputed();
    // A library file ("watched.json"…) was written on the main thread; at every rebuild of the
    // library lists. Tests and benchmarks count them.
    void libraryFileWritten(const QString &name);
    void librariesRebuilt();

private:
    friend class AppStoreTestAccess;

    void startUp();

    // Observers.
    void observeSettings(const AppSettings &previous);
    void sectionChanged(AppSection previous);
    void groupChanged(SectionGroup previous);
    void playlistChanged();
    // Parental control was switched, opened, locked or given other settings or a PIN.
    void parentalChanged();

    // The search pipeline.
    void startSearchPipeline();
    void feedSearchPipeline(const QString &text);
    void searchSettled();

    // Reading at start-up and the writers (AppStorePersistence.cpp).
    void readPlaylists();
    void readSettings();
    void readLibrary();
    void savePlaylists();
    void saveSettings();
    void saveFavorites();
    void saveWatched();
    void saveWatchLater();
    void saveRecents();
    void saveKeySet(const QSet<QString> &keys, const QString &fileName);

    // Catalogues (AppStorePlaylists.cpp).
    void bootstrap(const QUuid &playlistID);
    bool needsRefresh(const PlaylistContent &content) const;
    void storeContent(const QUuid &playlistID, PlaylistContent content);
    // Builds the playlist's search index off the main thread; it replaces foldedIndex when the
    // playlist is still selected and its catalogue unchanged.
    void buildFoldedIndex(const QUuid &playlistID);
    // Runs `work` once the window has shown its next frame, or at once when no window reports frames.
    void afterNextFrame(std::function<void()> work);

    // Drops a playlist's catalogue in memory with everything loaded with it; a load of it still
    // running is superseded and its result dropped (removal, cache clearing).
    void forgetCatalogue(const QUuid &playlistID);
    // Starts loading the playlist from its source; a load of it still running is superseded.
    QFuture<void> startLoad(const Playlist &playlist);
    // The load of the playlist is over: it leaves the loading set and whoever waits for it goes on.
    void endLoad(const QUuid &playlistID);
    CatalogueCacheWriter &cacheWriter();
    // Keeps a panel password in the keyring and in memory; false when the keyring refused it.
    bool keepPassword(const Playlist &playlist, const std::optional<QString> &password);

    void setIsPreparing(bool on);
    void setStatusMessage(const std::optional<QString> &message);
    void setVisibleResult(QList<MediaItem> items, bool truncated, int total);

    // The user's library (AppStoreLibrary.cpp, AppStoreHomeRows.cpp).
    void writeLibraryFile(const QString &name, const QJsonValue &value);
    std::optional<QString> selectedKey(const QString &itemID) const;
    RecentEntry storedForm(const RecentEntry &entry) const;
    void removeSiblings(const PlaybackRequest &request);
    void persistRecents();
    // After entries were taken out of the history: announce, rebuild the rows, write, refresh the grid.
    void historyEdited();
    MediaItem historyItem(const RecentEntry &entry);
    // The "Continuar viendo" cards of the playlist's history, newest first, one per title.
    QList<MediaItem> continueWatchingCards(const QUuid &playlistID, const CatalogueLookup &lookup);
    // After a progress report that only moved a title within the history: the rows that follow the
    // history's order are put in the order a whole rebuild gives. False when more than the order
    // changed, and the whole rebuild is needed.
    bool reorderContinueWatching();
    struct SeenRows
    {
        QList<MediaItem> series;
        QList<MediaItem> movies;
        // The titles the suggestions leave out: the watched ones and those of the history.
        QSet<QString> excluded;
    };
    SeenRows seenRows(const QUuid &playlistID, const CatalogueLookup &lookup) const;
    void rebuildSeen(const QUuid &playlistID, const CatalogueLookup &lookup, const PlaylistContent &loaded);
    // What was worked out once for the selected playlist's catalogue (AppStoreVisible.cpp).
    const CatalogueFacts *currentFacts() const;
    bool hiddenByParental(const MediaCategory &category) const;
    // Works out the facts of the playlist's catalogue off the main thread; they are kept while the
    // playlist is selected and its catalogue unchanged.
    void buildCatalogueFacts(const QUuid &playlistID);

    template <typename T> bool assign(T &field, T value, void (AppStore::*notify)());

    void hideChrome();
    // The playable address of a history entry received from another device.
    std::optional<QUrl> syncURL(const Playlist &playlist, const QString &itemID, const std::optional<QString> &ext);

    StoreTimerFactory m_timers;

    QList<Playlist> m_playlists;
    AppSettings m_settings;
    QSet<QString> m_favorites;
    QStringList m_watchLater;
    QSet<QString> m_watched;
    QList<RecentEntry> m_recents;
    QHash<QUuid, PlaylistContent> m_content;
    QHash<QUuid, XtreamAccountInfo> m_accountInfo;
    QHash<QUuid, QStringList> m_parseWarnings;
    QHash<QUuid, PlaylistFormat> m_detectedFormats;
    SectionGroup m_group = SectionGroup::browse;
    AppSection m_section = AppSection::home;
    QString m_categoryFilter;
    std::optional<QUuid> m_selectedPlaylistID;
    std::optional<QString> m_genreFilter;
    QString m_selectedCategoryID = PlaylistContent::allCategoriesID;
    QString m_searchText;
    std::optional<MediaItem> m_openedItem;
    bool m_theater = false;
    bool m_autoplayNextOpen = false;
    bool m_stageExpanded = false;
    bool m_showInspector = false;
    bool m_nerdStats = false;
    VideoFit m_videoFit = VideoFit::fit;
    bool m_showShortcuts = false;
    bool m_showSidePanel = true;
    bool m_parentalUnlocked = false;
    std::optional<PINRequest> m_pinRequest;
    bool m_chromeVisible = true;
    bool m_isFullScreen = false;
    // The pending automatic hiding of the chrome; none while nothing is pending.
    std::unique_ptr<StoreTimer> m_chromeHideTask;
    PointerHider m_pointerHider;
    MultiViewLayout m_layout = MultiViewLayout::one;
    QList<std::optional<PlaybackRequest>> m_slots = QList<std::optional<PlaybackRequest>>(slotCount);
    int m_activeSlot = 0;
    MediaListModel *m_visibleItems = nullptr;
    bool m_visibleTruncated = false;
    int m_totalMatching = 0;
    MediaListModel *m_favoriteList = nullptr;
    MediaListModel *m_watchLaterList = nullptr;
    MediaListModel *m_recentList = nullptr;
    MediaListModel *m_seenSeriesList = nullptr;
    MediaListModel *m_seenMoviesList = nullptr;
    MediaListModel *m_suggestedSeries = nullptr;
    MediaListModel *m_suggestedMovies = nullptr;
    MediaListModel *m_latestSeries = nullptr;
    MediaListModel *m_latestMovies = nullptr;
    MediaListModel *m_premiereMovies = nullptr;
    MediaListModel *m_premiereSeries = nullptr;
    std::optional<MediaCategory> m_premiereMoviesCategory;
    std::optional<MediaCategory> m_premiereSeriesCategory;
    bool m_detailOverview = false;
    bool m_detailHasOverview = false;
    int m_detailBackToken = 0;
    QSet<QUuid> m_loadingPlaylistIDs;
    bool m_isPreparing = false;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_statusMessage;
    FoldedIndex m_foldedIndex;
    QString m_debouncedSearch;
    // The search pipeline: the last value it let through its duplicate check, and its debounce.
    QString m_searchPipelineValue;
    std::unique_ptr<StoreTimer> m_searchCancellable;
    QHash<QUuid, QString> m_passwordCache;
    bool m_hasParentalPIN = false;
    QSet<QString> m_blockedItemIDs;
    // The catalogue's items and the parental settings the block set was worked out from.
    struct BlockedInputs
    {
        QHash<QString, QList<MediaItem>> items;
        ParentalSettings parental;
    };
    std::optional<BlockedInputs> m_blockedInputs;
    std::function<void()> m_pendingPINAction;
    int m_languageRevision = 0;

    // Every write of the library files goes through it, so the newest copy is the one on disk.
    std::unique_ptr<LatestWinsWriter> m_libraryWriter;
    // The selected catalogue's items by identifier, kept while that catalogue stays the same.
    std::shared_ptr<const CatalogueLookup> m_catalogueLookup;
    // Work waiting for the window's next frame, and whether a window reports its frames.
    QList<std::function<void()>> m_afterNextFrame;
    bool m_followsWindowFrames = false;

    // Raised whenever a playlist's catalogue in memory is replaced or dropped, so that work
    // started on an older catalogue (a search index) is recognised as stale when it finishes.
    QHash<QUuid, quint64> m_contentGeneration;
    // Raised by every load of a playlist that starts and when its catalogue is dropped: a load
    // finishing under another number is superseded.
    QHash<QUuid, quint64> m_loadGeneration;

    // Those waiting for the running load of each playlist.
    QHash<QUuid, std::shared_ptr<QPromise<void>>> m_loadWaiters;
    // Catalogue cache files are written and removed through it, one at a time.
    std::shared_ptr<CatalogueCacheWriter> m_cacheWriter;
    // Cache files being read; isPreparing holds while any is.
    int m_preparing = 0;

    // The facts of the selected playlist's catalogue, and the catalogue (playlist and generation)
    // they were worked out for.
    CatalogueFacts m_catalogueFacts;
    std::optional<std::pair<QUuid, quint64>> m_catalogueFactsOf;
    // Genre names of the metadata service as the genre filter compares them, by name.
    QHash<QString, QString> m_foldedGenreNames;
};

template <typename T> bool AppStore::assign(T &field, T value, void (AppStore::*notify)())
{
    if (field == value)
        return false;
    field = std::move(value);
    Q_EMIT(this->*notify)();
    return true;
}
