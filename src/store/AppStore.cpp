/*
 * Builds the app's central state object: the constructor creates the list models and the library
 * writer, then runs one start-up sequence that reads saved playlists, settings and library, picks
 * a first playlist and section, and hands the store to the download, guide and sync singletons.
 * Most setters store a value through assign and then run an observer that derives further state,
 * so one change can cascade: a section change may switch the group, and a group change may pick
 * that group's first section. Search text passes through a restartable timer, so the visible list
 * is recomputed only after typing settles.
 */
#include "store/AppStore.h"

#include "downloads/DownloadManager.h"
#include "foundation/AppPaths.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "maintenance/CacheManager.h"
#include "maintenance/SyncManager.h"
#include "metadata/EPGStore.h"
#include "model/Palette.h"
#include "model/UUIDText.h"
#include "sources/ImageLoader.h"
#include "store/AppStoreDownloadLink.h"
#include "foundation/DataFiles.h"
#include "foundation/LatestWinsWriter.h"
#include "foundation/SearchText.h"

#include <QMetaObject>

// Delegates to the timer-taking constructor with the system timers; the other constructor lets a
// caller supply its own timer factory.
AppStore::AppStore(QObject *parent)
    : AppStore(systemTimers(), parent)
{ }

// Every list model is parented to the store, so Qt deletes them with it; the library writer is
// held by unique_ptr and writes through DataFiles::writeBytes.
AppStore::AppStore(StoreTimerFactory timers, QObject *parent)
    : QObject(parent)
    , m_timers(std::move(timers))
    , m_visibleItems(new MediaListModel(this))
    , m_favoriteList(new MediaListModel(this))
    , m_watchLaterList(new MediaListModel(this))
    , m_recentList(new MediaListModel(this))
    , m_seenSeriesList(new MediaListModel(this))
    , m_seenMoviesList(new MediaListModel(this))
    , m_suggestedSeries(new MediaListModel(this))
    , m_suggestedMovies(new MediaListModel(this))
    , m_latestSeries(new MediaListModel(this))
    , m_latestMovies(new MediaListModel(this))
    , m_premiereMovies(new MediaListModel(this))
    , m_premiereSeries(new MediaListModel(this))
    , m_libraryWriter(std::make_unique<LatestWinsWriter>(&DataFiles::writeBytes))
{
    // Start-up runs inside the constructor, so every member initialised above must already exist.
    startUp();
}

AppStore::~AppStore() = default;

void AppStore::startUp()
{
    // The private folder is secured before any read or write below.
    DataFiles::securePrivateFolder();
    // Before this process writes anything, so that none of them is a write still under way.
    DataFiles::removeInterruptedWrites(AppPaths::folder());

    // Playlists are read first because the selected playlist and the opening section below depend
    // on whether any exist.
    readPlaylists();

    readSettings();
    // The observer runs against the built-in defaults: the file is written back complete, and
    // whatever differs from the defaults is applied.
    observeSettings(AppSettings {});

    readLibrary();

    // The store keeps only whether a parental PIN exists in the keychain, not the PIN itself.
    const bool hasPIN = Keychain::get(QString::fromLatin1(Keychain::parentalPinAccount)).has_value();
    assign(m_hasParentalPIN, hasPIN, &AppStore::hasParentalPINChanged);

    // The first saved playlist becomes the selection; with none, the selection is empty.
    setSelectedPlaylistID(m_playlists.isEmpty() ? std::nullopt : std::optional<QUuid>(m_playlists.constFirst().id));

    // With no playlists the playlists section opens, otherwise home.
    setSection(m_playlists.isEmpty() ? AppSection::playlists : AppSection::home);
    // The group is set here as well because sectionChanged returns early without touching the
    // group when the section already held this value.
    setGroup(appSectionGroup(m_section));

    // The search timer is created only here; earlier calls to setSearchText, such as the one from
    // setSelectedPlaylistID above, are ignored by feedSearchPipeline because no timer exists yet.
    startSearchPipeline();

    // These push the loaded settings to the singletons even where observeSettings skipped them for
    // matching the defaults.
    ImageLoader::shared().setUserAgent(m_settings.userAgent);
    Localized::setCurrent(m_settings.language);
    Palette::setDark(m_settings.darkPalette);
    applyAppearance();

    DownloadManager::shared().setStore(this, std::make_shared<AppStoreDownloadLink>(this));
    // The guide store reaches back into this store through these three callbacks: loading guide
    // entries, looking up a playlist's kind (nothing when the ID is unknown), and reading the
    // current selection.
    EPGStore::shared().setStore(this,
        EPGStore::Host {
            [this](const QUuid &playlistID, const QString &streamID, int limit) { return loadEPG(playlistID, streamID, limit); },
            [this](const QUuid &playlistID) -> std::optional<PlaylistKind> {
                const std::optional<Playlist> found = playlist(playlistID);
                return found ? std::optional<PlaylistKind>(found->kind) : std::nullopt;
            },
            [this] { return m_selectedPlaylistID; },
        });
    SyncManager::shared().setStore(this);

    // Cache maintenance and the first sync start only after every singleton has been given the
    // store.
    CacheManager::shared().start();
    SyncManager::shared().schedule(2);
}

// --- Observers ---------------------------------------------------------------------------------

void AppStore::setSettings(const AppSettings &settings)
{
    // The old settings are copied before assign so observeSettings can compare each field against
    // them.
    const AppSettings previous = m_settings;
    assign(m_settings, settings, &AppStore::settingsChanged);
    observeSettings(previous);
}

void AppStore::observeSettings(const AppSettings &previous)
{
    // Settings are saved on every call, even when nothing differs from the previous ones.
    saveSettings();
    if (m_settings.appearance != previous.appearance)
        applyAppearance();
    // The palette is set unconditionally; only the appearanceChanged signal is gated on a change
    // of appearance or palette.
    Palette::setDark(m_settings.darkPalette);
    if (m_settings.appearance != previous.appearance || m_settings.darkPalette != previous.darkPalette)
        Q_EMIT appearanceChanged();
    if (m_settings.language != previous.language) {
        Localized::setCurrent(m_settings.language);
        // The revision counter only increases, giving bindings a changing value to re-read
        // localized texts on.
        ++m_languageRevision;
        Q_EMIT languageRevisionChanged();
        // The continue-watching cards carry texts of the store's own making ("Vas por T2E5").
        rebuildLibraries();
    }
    if (m_settings.parental != previous.parental)
        parentalChanged();
}

void AppStore::applyAppearance()
{
    // System clears the override by passing nullopt, while light and dark force one appearance.
    switch (m_settings.appearance) {
    case AppearanceMode::system:
        SystemColor::setApplicationAppearance(std::nullopt);
        break;
    case AppearanceMode::light:
        SystemColor::setApplicationAppearance(SystemColor::Appearance::light);
        break;
    case AppearanceMode::dark:
        SystemColor::setApplicationAppearance(SystemColor::Appearance::dark);
        break;
    }
}

void AppStore::setSection(AppSection section)
{
    const AppSection previous = m_section;
    assign(m_section, section, &AppStore::sectionUpdated);
    // sectionChanged runs even when assign changed nothing; it returns early itself when the
    // section is unchanged.
    sectionChanged(previous);
}

void AppStore::sectionChanged(AppSection previous)
{
    if (m_section == previous)
        return;
    // Moving to a section outside the current group switches the group; groupChanged then finds
    // the section already in that group and does not change the section again, which ends the
    // recursion.
    if (const SectionGroup owner = appSectionGroup(m_section); owner != m_group)
        setGroup(owner);
    // Leaving a section resets the filters, search, opened item and stage and panel flags, then
    // rebuilds the visible list once more at the end for the case where none of the filter setters
    // recomputed it.
    setCategoryFilter(QString());
    setGenreFilter(std::nullopt);
    setSelectedCategoryID(PlaylistContent::allCategoriesID);
    setSearchText(QString());
    // The folded query is cleared directly because setSearchText only restarts the timer; without
    // this the previous section's query would remain until the timer fires.
    m_debouncedSearch.clear();
    setOpenedItem(std::nullopt);
    setTheater(false);
    setStageExpanded(false);
    setShowInspector(false);
    setShowSidePanel(true);
    recomputeVisible();
}

void AppStore::setGroup(SectionGroup group)
{
    const SectionGroup previous = m_group;
    assign(m_group, group, &AppStore::groupUpdated);
    groupChanged(previous);
}

void AppStore::groupChanged(SectionGroup previous)
{
    // Nothing happens when the current section already lies in the new group; an empty group
    // leaves the section as it is.
    if (m_group == previous || appSectionGroup(m_section) == m_group)
        return;
    const QList<AppSection> sections = sectionsIn(m_group);
    if (sections.isEmpty())
        return;
    setSection(sections.constFirst());
}

void AppStore::setSelectedPlaylistID(const std::optional<QUuid> &id)
{
    // playlistChanged runs even when the same ID is set again, so re-selecting a playlist still
    // resets search, category, opened item and slots.
    assign(m_selectedPlaylistID, id, &AppStore::selectedPlaylistIDChanged);
    playlistChanged();
}

void AppStore::playlistChanged()
{
    setSearchText(QString());
    m_debouncedSearch.clear();
    setSelectedCategoryID(PlaylistContent::allCategoriesID);
    setOpenedItem(std::nullopt);
    m_foldedIndex.clear();
    // The count and the cut of the list go with it: they belonged to the other playlist's list.
    setVisibleResult({}, false, 0);
    closeAllSlots();
    // With no selection everything is reset and nothing is loaded.
    if (!m_selectedPlaylistID)
        return;
    SyncManager::shared().schedule(1);

    const QUuid id = *m_selectedPlaylistID;
    const auto cached = m_content.constFind(id);
    // A playlist with no content in memory is bootstrapped; the call is queued so it runs on a
    // later event loop turn, not inside this setter.
    if (cached == m_content.cend()) {
        QMetaObject::invokeMethod(
            this, [this, id] { bootstrap(id); }, Qt::QueuedConnection);
        return;
    }
    // For cached content the index and libraries are rebuilt on a later turn, and a refresh is
    // queued as well only when needsRefresh returns true.
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            buildFoldedIndex(id);
            rebuildLibraries();
        },
        Qt::QueuedConnection);
    if (needsRefresh(cached.value()))
        QMetaObject::invokeMethod(
            this, [this, id] { refresh(id, false); }, Qt::QueuedConnection);
}

void AppStore::setGenreFilter(const std::optional<QString> &genre)
{
    // The visible list is recomputed only when assign reports a change.
    if (assign(m_genreFilter, genre, &AppStore::genreFilterChanged))
        recomputeVisible();
}

void AppStore::setSelectedCategoryID(const QString &categoryID)
{
    if (assign(m_selectedCategoryID, categoryID, &AppStore::selectedCategoryIDChanged))
        recomputeVisible();
}

// --- Search pipeline ---------------------------------------------------------------------------

void AppStore::setSearchText(const QString &text)
{
    // The raw text is published at once; filtering of the list waits for the pipeline.
    assign(m_searchText, text, &AppStore::searchTextChanged);
    feedSearchPipeline(text);
}

void AppStore::startSearchPipeline()
{
    // m_timers is a factory; this call produces the one timer the pipeline uses.
    m_searchCancellable = m_timers();
    // Seeding with the current text means feeding that same text again does not start the timer.
    m_searchPipelineValue = m_searchText;
    // The timer belongs to the store: once the store is gone nothing is delivered.
    connect(m_searchCancellable.get(), &StoreTimer::timeout, this, &AppStore::searchSettled);
}

void AppStore::feedSearchPipeline(const QString &text)
{
    // Text equal to the last fed value does not restart the timer, so the pending deadline stays.
    if (!m_searchCancellable || text == m_searchPipelineValue)
        return;
    m_searchPipelineValue = text;
    // Each new text restarts the timer, so in a burst of keystrokes closer together than
    // searchDebounce only the last one reaches searchSettled.
    m_searchCancellable->start(searchDebounce);
}

void AppStore::searchSettled()
{
    // Texts that fold to the same form as the current query skip the recompute.
    const QString folded = SearchText::foldTyped(m_searchPipelineValue);
    if (folded == m_debouncedSearch)
        return;
    m_debouncedSearch = folded;
    recomputeVisible();
}

// --- Plain published fields --------------------------------------------------------------------

void AppStore::setCategoryFilter(const QString &filter)
{
    assign(m_categoryFilter, filter, &AppStore::categoryFilterChanged);
}

void AppStore::setOpenedItem(const std::optional<MediaItem> &item)
{
    // A flag left by a page that never consumed it (a failed load, a series of a list playlist)
    // must not start the next title the user opens.
    if (!item)
        m_autoplayNextOpen = false;
    assign(m_openedItem, item, &AppStore::openedItemChanged);
}

void AppStore::setTheater(bool on)
{
    assign(m_theater, on, &AppStore::theaterChanged);
}

void AppStore::setStageExpanded(bool on)
{
    assign(m_stageExpanded, on, &AppStore::stageExpandedChanged);
}

void AppStore::setShowInspector(bool on)
{
    assign(m_showInspector, on, &AppStore::showInspectorChanged);
}

void AppStore::setNerdStats(bool on)
{
    assign(m_nerdStats, on, &AppStore::nerdStatsChanged);
}

void AppStore::setVideoFit(VideoFit fit)
{
    assign(m_videoFit, fit, &AppStore::videoFitChanged);
}

void AppStore::setShowShortcuts(bool on)
{
    assign(m_showShortcuts, on, &AppStore::showShortcutsChanged);
}

void AppStore::setShowSidePanel(bool on)
{
    assign(m_showSidePanel, on, &AppStore::showSidePanelChanged);
}

// Parental state is re-derived only when the unlocked flag actually changes.
void AppStore::setParentalUnlocked(bool on)
{
    if (assign(m_parentalUnlocked, on, &AppStore::parentalUnlockedChanged))
        parentalChanged();
}

void AppStore::setPinRequest(const std::optional<PINRequest> &request)
{
    assign(m_pinRequest, request, &AppStore::pinRequestChanged);
}

void AppStore::setChromeVisible(bool on)
{
    assign(m_chromeVisible, on, &AppStore::chromeVisibleChanged);
}

void AppStore::setIsFullScreen(bool on)
{
    assign(m_isFullScreen, on, &AppStore::isFullScreenChanged);
}

void AppStore::setActiveSlot(int slot)
{
    assign(m_activeSlot, slot, &AppStore::activeSlotChanged);
}

void AppStore::setDetailOverview(bool on)
{
    assign(m_detailOverview, on, &AppStore::detailOverviewChanged);
}

void AppStore::setDetailBackToken(int token)
{
    assign(m_detailBackToken, token, &AppStore::detailBackTokenChanged);
}

void AppStore::setIsPreparing(bool on)
{
    assign(m_isPreparing, on, &AppStore::isPreparingChanged);
}

void AppStore::setErrorMessage(const std::optional<QString> &message)
{
    assign(m_errorMessage, message, &AppStore::errorMessageChanged);
}

void AppStore::setStatusMessage(const std::optional<QString> &message)
{
    assign(m_statusMessage, message, &AppStore::statusMessageChanged);
}

void AppStore::setVisibleResult(QList<MediaItem> items, bool truncated, int total)
{
    // The items are moved into the visible model; the truncated flag and total are published
    // through their own signals.
    m_visibleItems->setItems(std::move(items));
    assign(m_visibleTruncated, truncated, &AppStore::visibleTruncatedChanged);
    assign(m_totalMatching, total, &AppStore::totalMatchingChanged);
}

// --- QML forms ---------------------------------------------------------------------------------

QString AppStore::sectionName() const
{
    return appSectionRaw(m_section);
}

void AppStore::setSectionName(const QString &raw)
{
    // Unknown raw names from QML are ignored and leave the section as it is.
    if (const std::optional<AppSection> section = appSectionFromRaw(raw))
        setSection(*section);
}

QString AppStore::groupName() const
{
    return sectionGroupRaw(m_group);
}

void AppStore::setGroupName(const QString &raw)
{
    if (const std::optional<SectionGroup> group = sectionGroupFromRaw(raw))
        setGroup(*group);
}

QString AppStore::selectedPlaylistText() const
{
    // No selection shows as empty text.
    return m_selectedPlaylistID ? uuidText(*m_selectedPlaylistID) : QString();
}

void AppStore::setSelectedPlaylistText(const QString &text)
{
    // Empty text clears the selection, while text that is not a valid UUID changes nothing.
    if (text.isEmpty()) {
        setSelectedPlaylistID(std::nullopt);
        return;
    }
    if (const std::optional<QUuid> id = uuidFromText(text))
        setSelectedPlaylistID(*id);
}

void AppStore::setGenreFilterText(const QString &genre)
{
    // Empty text means no genre filter.
    setGenreFilter(genre.isEmpty() ? std::nullopt : std::optional<QString>(genre));
}

QString AppStore::videoFitName() const
{
    return videoFitRaw(m_videoFit);
}

void AppStore::setVideoFitName(const QString &raw)
{
    if (const std::optional<VideoFit> fit = videoFitFromRaw(raw))
        setVideoFit(*fit);
}

int AppStore::layoutSlotCount() const
{
    return multiViewLayoutRaw(m_layout);
}

void AppStore::setErrorText(const QString &text)
{
    // Empty text clears the error message.
    setErrorMessage(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
}
