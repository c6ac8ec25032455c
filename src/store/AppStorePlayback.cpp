/*
 * Drives the player window's chrome, the multi-view slots that hold playback requests, and the
 * building of those requests from the selected playlist. Mouse activity shows the chrome and, in
 * theatre or full screen, arms a one-shot timer that later hides chrome and pointer. m_slots keeps
 * slotCount entries, but only the first multiViewLayoutRaw(m_layout) of them are shown. Each slot
 * change works on a copy that is handed to assign with slotsChanged. Requests come from an item's
 * direct URL or from the xtream client of the playlist, and the detail loaders answer with ready,
 * empty results when no xtream client is available.
 */
#include "store/AppStore.h"

#include "downloads/DownloadManager.h"
#include "foundation/WhenFinished.h"
#include "model/LibraryKey.h"

#include <QFuture>

namespace {

// Checks against slotCount, not the layout's shown count, so a hidden slot index still passes.
bool validSlot(int slot)
{
    return slot >= 0 && slot < AppStore::slotCount;
}

PlaybackRequest requestFor(const Playlist &playlist, const QString &itemID)
{
    PlaybackRequest request;
    request.itemKey = LibraryKey::make(playlist.id, itemID);
    request.playlistID = playlist.id;
    request.itemID = itemID;
    return request;
}

bool isPanel(const std::optional<Playlist> &playlist)
{
    return playlist && playlist->kind == PlaylistKind::xtream;
}

} // namespace

// --- Window chrome -----------------------------------------------------------------------------

void AppStore::noteMouseActivity()
{
    // Dropping the old timer first stops an earlier pending hide from firing after this activity;
    // chrome is shown even outside theatre and full screen, where no timer is armed.
    m_chromeHideTask.reset();
    m_pointerHider.show();
    setChromeVisible(true);
    if (!m_theater && !m_isFullScreen)
        return;
    // A new timer for every activity: the one it replaces is gone with its pending timeout.
    m_chromeHideTask = m_timers();
    connect(m_chromeHideTask.get(), &StoreTimer::timeout, this, &AppStore::hideChrome);
    // chromeIdleDelay is in seconds: a delay of 2.5 becomes 2500 ms.
    m_chromeHideTask->start(std::chrono::milliseconds(qint64(chromeIdleDelay * 1000)));
}

void AppStore::hideChrome()
{
    // The timer may fire after theatre or full screen ended; in a plain window the chrome stays
    // visible.
    if (!m_theater && !m_isFullScreen)
        return;
    setChromeVisible(false);
    m_pointerHider.hideUntilMoved();
}

void AppStore::mouseLeftStage()
{
    // Cancelled first so a pending timeout cannot hide the chrome again later.
    m_chromeHideTask.reset();
    if (m_theater || m_isFullScreen)
        hideChrome();
}

void AppStore::revealChrome()
{
    m_chromeHideTask.reset();
    m_pointerHider.show();
    setChromeVisible(true);
}

void AppStore::toggleTheater()
{
    setTheater(!m_theater);
    if (m_theater) {
        setShowInspector(false);
        setShowSidePanel(false);
        // Only shown, filled slots count, so the stage expands only when something plays in the
        // current layout.
        if (filledSlots() > 0)
            setStageExpanded(true);
        // Called after setTheater so the guard sees theatre mode and arms the hide timer.
        noteMouseActivity();
    } else {
        // The side panel and the stage size stay as theatre mode left them.
        revealChrome();
    }
}

void AppStore::closeDetail()
{
    // Leaves theatre and restores the side panel, so the next detail opens in the default
    // arrangement.
    setOpenedItem(std::nullopt);
    setDetailOverview(false);
    setDetailHasOverview(false);
    setTheater(false);
    setShowInspector(false);
    setShowSidePanel(true);
    revealChrome();
}

// --- Slots -------------------------------------------------------------------------------------

int AppStore::filledSlots() const
{
    // With a layout of 4 shown slots and slots 0 and 2 filled, this gives 2.
    const int shown = multiViewLayoutRaw(m_layout);
    return int(std::count_if(m_slots.cbegin(), m_slots.cbegin() + shown, [](const auto &slot) { return slot.has_value(); }));
}

void AppStore::open(const MediaItem &item)
{
    // Movies and series open their detail view; other kinds play in the active slot, replacing
    // what it held.
    if (item.kind == MediaKind::movie || item.kind == MediaKind::series) {
        setOpenedItem(item);
        return;
    }
    const std::optional<PlaybackRequest> request = streamRequest(item);
    if (!request)
        return;
    assign(DownloadManager::shared().offlineVersion(*request), m_activeSlot);
}

void AppStore::playNext(const MediaItem &item)
{
    const std::optional<PlaybackRequest> request = streamRequest(item);
    if (!request)
        return;
    const int shown = multiViewLayoutRaw(m_layout);
    int target = m_activeSlot;
    // Takes the first empty shown slot; with a layout of 4 and slots 0 and 1 filled, the target is
    // 2. If every shown slot is filled, the active slot is replaced.
    for (int slot = 0; slot < shown; ++slot) {
        if (!m_slots.at(slot)) {
            target = slot;
            break;
        }
    }
    assign(DownloadManager::shared().offlineVersion(*request), target);
}

void AppStore::assign(const PlaybackRequest &request, int slot)
{
    if (!validSlot(slot))
        return;
    // Changed on a copy and assigned whole, then the slot becomes active.
    QList<std::optional<PlaybackRequest>> filled = m_slots;
    filled[slot] = request;
    assign(m_slots, std::move(filled), &AppStore::slotsChanged);
    setActiveSlot(slot);
}

void AppStore::closeSlot(int slot)
{
    if (!validSlot(slot))
        return;
    QList<std::optional<PlaybackRequest>> remaining = m_slots;
    remaining[slot].reset();
    assign(m_slots, std::move(remaining), &AppStore::slotsChanged);
    // Closing another slot keeps the active one; closing the active one moves activity to the
    // first filled shown slot, and if none is filled it stays on the now empty slot.
    if (slot != m_activeSlot)
        return;
    const int shown = multiViewLayoutRaw(m_layout);
    for (int candidate = 0; candidate < shown; ++candidate) {
        if (m_slots.at(candidate)) {
            setActiveSlot(candidate);
            return;
        }
    }
}

void AppStore::closeAllSlots()
{
    // slotCount empty entries, keeping the list's fixed size.
    assign(m_slots, QList<std::optional<PlaybackRequest>>(slotCount), &AppStore::slotsChanged);
    setActiveSlot(0);
}

void AppStore::setLayout(MultiViewLayout layout)
{
    assign(m_layout, layout, &AppStore::layoutChanged);
    const int shown = multiViewLayoutRaw(layout);
    QList<std::optional<PlaybackRequest>> kept = m_slots;
    // Shrinking the layout empties the slots it no longer shows, so nothing keeps a hidden
    // request.
    for (int slot = shown; slot < slotCount; ++slot)
        kept[slot].reset();
    assign(m_slots, std::move(kept), &AppStore::slotsChanged);
    if (m_activeSlot >= shown)
        setActiveSlot(0);
}

bool AppStore::isMuted(int slot) const
{
    // A single layout is never muted; in multi-view only the active slot has sound.
    return m_layout != MultiViewLayout::one && slot != m_activeSlot;
}

// --- Stream requests ---------------------------------------------------------------------------

std::optional<PlaybackRequest> AppStore::streamRequest(const MediaItem &item)
{
    const std::optional<Playlist> playlist = selectedPlaylist();
    if (!playlist)
        return std::nullopt;
    // The resume position comes from the recents entry for this playlist and item.
    const std::optional<RecentEntry> history = recentEntry(playlist->id, item.id);
    const std::optional<double> resume = history ? std::optional<double>(history->position) : std::nullopt;

    PlaybackRequest request = requestFor(*playlist, item.id);
    request.title = item.name;
    request.logo = urlOf(item.logo);
    request.kind = item.kind;

    // Items with their own address play it directly; live kinds never resume.
    if (item.directURL) {
        request.url = item.directURL->url();
        request.subtitle = item.group->groupTitle;
        request.isLive = isLiveStream(item.kind);
        if (!request.isLive)
            request.resumeAt = resume;
        return request;
    }

    // Without a usable client no request is made.
    const XtreamResult<XtreamClient> panel = client(*playlist);
    if (!panel)
        return std::nullopt;
    switch (item.kind) {
    case MediaKind::live:
    case MediaKind::radio:
        // Live and radio use the format chosen in settings, which toggleLiveFormat switches.
        request.url = panel.value().liveURL(item.streamID, m_settings.liveFormat);
        request.subtitle = item.group->groupTitle;
        request.isLive = true;
        return request;
    case MediaKind::movie:
        request.url = panel.value().movieURL(item.streamID, item.group->containerExtension);
        request.subtitle = item.details->year;
        request.resumeAt = resume;
        return request;
    case MediaKind::series:
        // A series plays episode by episode.
        return std::nullopt;
    }
    // Reached only for a kind outside the cases above.
    return std::nullopt;
}

std::optional<PlaybackRequest> AppStore::streamRequest(const Episode &episode, const MediaItem &series)
{
    const std::optional<Playlist> playlist = selectedPlaylist();
    if (!playlist)
        return std::nullopt;
    const XtreamResult<XtreamClient> panel = client(*playlist);
    if (!panel)
        return std::nullopt;

    // The prefix keeps an episode's recents and library keys apart from other item IDs of the
    // playlist.
    const QString itemID = QStringLiteral("episode-") + episode.episodeID;
    PlaybackRequest request = requestFor(*playlist, itemID);
    request.url = panel.value().episodeURL(episode.episodeID, episode.containerExtension);
    // Series "Show", season 2, episode 5 gives "Show · T2E5".
    request.title = series.name + QStringLiteral(" · T") + QString::number(episode.seasonNumber) + QLatin1Char('E')
        + QString::number(episode.episodeNumber);
    request.subtitle = episode.title;
    if (const std::optional<RecentEntry> history = recentEntry(playlist->id, itemID))
        request.resumeAt = history->position;
    // The episode's still is preferred; the series logo is the fallback.
    request.logo = episode.still ? episode.still : urlOf(series.logo);
    request.kind = MediaKind::series;
    request.seriesItemID = series.id;
    request.seasonNumber = episode.seasonNumber;
    request.episodeNumber = episode.episodeNumber;
    return request;
}

void AppStore::toggleLiveFormat()
{
    AppSettings settings = m_settings;
    settings.liveFormat = settings.liveFormat == LiveFormat::hls ? LiveFormat::ts : LiveFormat::hls;
    setSettings(settings);
}

// --- Detail loaders ----------------------------------------------------------------------------

QFuture<XtreamResult<XtreamSeriesInfo>> AppStore::loadSeriesInfo(const MediaItem &series)
{
    const std::optional<Playlist> playlist = selectedPlaylist();
    // A missing or non-xtream playlist becomes a badServerURL failure, and callers then get a
    // successful, empty XtreamSeriesInfo rather than an error.
    const XtreamResult<XtreamClient> panel = isPanel(playlist) ? client(*playlist) : XtreamError::badServerURL();
    if (!panel)
        return QtFuture::makeReadyFuture(XtreamResult<XtreamSeriesInfo>(XtreamSeriesInfo {}));
    return panel.value().seriesInfo(series.streamID);
}

QFuture<XtreamResult<QList<Season>>> AppStore::loadSeasons(const MediaItem &series)
{
    // Runs in this object's context; a failure is passed on unchanged.
    return thenWithin(loadSeriesInfo(series), this, [](XtreamResult<XtreamSeriesInfo> info) -> XtreamResult<QList<Season>> {
        if (!info)
            return info.failure();
        return info.value().seasons;
    });
}

QFuture<std::optional<MediaItem>> AppStore::loadMovieDetails(const MediaItem &movie)
{
    const std::optional<Playlist> playlist = selectedPlaylist();
    const XtreamResult<XtreamClient> panel = isPanel(playlist) ? client(*playlist) : XtreamError::badServerURL();
    if (!panel)
        return QtFuture::makeReadyFuture(std::optional<MediaItem>());
    // A failed lookup turns into no details, so callers cannot tell failure from absence.
    return thenWithin(panel.value().movieDetails(movie.streamID), this,
        [](XtreamResult<std::optional<MediaItem>> details) { return details ? details.value() : std::nullopt; });
}

// Uses the given playlist, not the selected one.
QFuture<QList<EPGEntry>> AppStore::loadEPG(const QUuid &playlistID, const QString &streamID, int limit)
{
    const std::optional<Playlist> owner = playlist(playlistID);
    const XtreamResult<XtreamClient> panel = isPanel(owner) ? client(*owner) : XtreamError::badServerURL();
    if (!panel)
        return QtFuture::makeReadyFuture(QList<EPGEntry>());
    // A failed guide request yields an empty list.
    return thenWithin(panel.value().shortEPG(streamID, limit), this,
        [](XtreamResult<QList<EPGEntry>> guide) { return guide ? guide.value() : QList<EPGEntry>(); });
}

QList<MediaItem> AppStore::highlights(MediaKind kind, int limit) const
{
    // No selected playlist, no loaded content or a limit of zero or less gives an empty list;
    // otherwise the first limit items of the kind.
    const auto found = m_selectedPlaylistID ? m_content.constFind(*m_selectedPlaylistID) : m_content.cend();
    if (found == m_content.cend() || limit <= 0)
        return {};
    return found->items(kind).mid(0, limit);
}
