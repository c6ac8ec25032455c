/*
 * Drives the series page. It finds the title through the store, loads its seasons through the
 * injected Services, completes its record with the series details and optional TMDB episode data,
 * and turns the selected season into episode rows, tabs and player navigation. Three generation
 * counters (item, seasons load, TMDB) let each asynchronous answer check that it still belongs to
 * the current title and season before it writes. Seasons first load on appear() and TMDB lookups
 * run only after it. Playing state lives in m_playing and m_playingEpisodeID and is cleared when
 * the store's back token moves.
 */
#include "SeriesDetailModel.h"

#include "EpisodeRowRules.h"
#include "app/Application.h"
#include "downloads/DownloadManager.h"
#include "foundation/WhenFinished.h"
#include "metadata/EpisodeTitle.h"
#include "metadata/TMDBService.h"
#include "model/LibraryKey.h"
#include "store/AppStore.h"

#include <algorithm>

namespace {

const QString episodePrefix = QStringLiteral("episode-");

// The store's watched set and history key episodes by this prefix plus episodeID, while the page's
// own comparisons use episode.id.
QString episodeItemID(const Episode &episode)
{
    return episodePrefix + episode.episodeID;
}

// Absent, empty or whitespace-only text counts as missing, so ficha can fill it from the series
// details.
bool blank(const std::optional<QString> &text)
{
    return !text || text->trimmed().isEmpty();
}

} // namespace

// Each service calls either the guarded store or a shared singleton. Once the store is gone,
// loadSeriesInfo answers with a ready result holding an empty series info instead of calling it.
SeriesDetailModel::Services SeriesDetailModel::defaultServices(AppStore *store)
{
    Services services;
    const QPointer<AppStore> guarded(store);
    services.loadSeriesInfo = [guarded](const MediaItem &series) {
        if (!guarded)
            return QtFuture::makeReadyFuture(XtreamResult<XtreamSeriesInfo>(XtreamSeriesInfo {}));
        return guarded->loadSeriesInfo(series);
    };
    services.tmdbHasKey = [] { return TMDBService::shared().hasKey(); };
    services.tmdbBasic = [](const MediaItem &item) { return TMDBService::shared().basic(item); };
    services.tmdbEpisodes = [](qint64 tvID, qint64 season) { return TMDBService::shared().episodes(tvID, season); };
    services.offlineVersion = [](const PlaybackRequest &request) { return DownloadManager::shared().offlineVersion(request); };
    return services;
}

SeriesDetailModel::SeriesDetailModel(QObject *parent)
    : SeriesDetailModel(&NabrioApp::store(), defaultServices(&NabrioApp::store()), parent)
{
    // Only this constructor listens for key changes of the shared TMDB service; the injected
    // constructor gets no such notice.
    connect(&TMDBService::shared(), &TMDBService::hasKeyChanged, this, &SeriesDetailModel::tmdbKeyChanged);
}

SeriesDetailModel::SeriesDetailModel(AppStore *store, Services services, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_services(std::move(services))
    , m_navigation(new PlayerNavigation(this))
    , m_episodes(new EpisodeListModel(this, this))
    , m_tabs(new SeasonTabsModel(this))
{
    // Without a store no signal is wired and the model stays inert.
    if (!m_store)
        return;
    connect(m_store, &AppStore::watchedChanged, this, &SeriesDetailModel::libraryChanged);
    connect(m_store, &AppStore::recentsChanged, this, &SeriesDetailModel::libraryChanged);
    connect(m_store, &AppStore::selectedPlaylistIDChanged, this, &SeriesDetailModel::libraryChanged);
    // Episode titles and navigation labels follow the language, so both are rebuilt.
    connect(m_store, &AppStore::languageRevisionChanged, this, [this] {
        m_episodes->refresh();
        updateNavigation();
    });
    connect(m_store, &AppStore::detailBackTokenChanged, this, &SeriesDetailModel::leavePlayer);
    connect(m_store, &AppStore::theaterChanged, this, &SeriesDetailModel::chromeChanged);
    connect(m_store, &AppStore::showSidePanelChanged, this, &SeriesDetailModel::chromeChanged);
    connect(m_store, &AppStore::isFullScreenChanged, this, &SeriesDetailModel::chromeChanged);
    // Covers an ID set before the store knew the item: the lookup is retried only while no item
    // was found, and seasons load only if the page has already appeared.
    connect(m_store, &AppStore::openedItemChanged, this, [this] {
        if (!m_item && !m_itemID.isEmpty()) {
            findItem();
            if (m_item && m_appeared)
                loadSeasons();
        }
    });
}

SeriesDetailModel::~SeriesDetailModel() = default;

// --- The item ------------------------------------------------------------------------------------

void SeriesDetailModel::setItemID(const QString &itemID)
{
    if (itemID == m_itemID)
        return;
    m_itemID = itemID;
    // All three generations move, so any seasons, TMDB basic or TMDB episodes reply still running
    // for the previous title is dropped.
    ++m_itemGeneration;
    ++m_loadGeneration;
    ++m_tmdbGeneration;
    // Another title: the page starts over.
    m_seasons.clear();
    m_selectedSeasonID.reset();
    m_extra.reset();
    m_tmdbEpisodes.clear();
    m_tmdbBackdrop.reset();
    m_tmdbKey.reset();
    m_playingEpisodeID.reset();
    setLoading(false, std::nullopt);
    // Clearing playing also switches the store back to the overview when the page had appeared and
    // was playing.
    setPlaying(std::nullopt);
    findItem();
    Q_EMIT itemChanged();
    Q_EMIT seasonsChanged();
    // Pushes the now empty season list to tabs and rows and re-checks the TMDB key, which clears
    // the TMDB episodes once the page has appeared.
    seasonShown();
    if (m_appeared)
        loadSeasons();
}

void SeriesDetailModel::findItem()
{
    m_item.reset();
    if (!m_store || m_itemID.isEmpty())
        return;
    // The store's opened item wins when its id matches. Otherwise the selected playlist's
    // catalogue is searched; with no selected playlist m_item stays empty.
    if (m_store->openedItem() && m_store->openedItem()->id == m_itemID) {
        m_item = m_store->openedItem();
        return;
    }
    if (const std::optional<QUuid> playlistID = m_store->selectedPlaylistID())
        m_item = m_store->catalogItem(*playlistID, m_itemID);
}

void SeriesDetailModel::appear()
{
    if (!m_store)
        return;
    // Sent on every appearance so the store's overview flag matches whether something plays now;
    // loading runs only on the first appearance.
    m_store->setDetailHasOverview(true);
    m_store->setDetailOverview(!m_playing);
    if (m_appeared)
        return;
    m_appeared = true;
    loadSeasons();
    tmdbKeyMaybeChanged();
}

// --- Derived -------------------------------------------------------------------------------------

MediaItem SeriesDetailModel::ficha() const
{
    // Starts from the found item or a default record. Fields the item already has win; the series
    // details fill only blank texts, a missing or non-positive rating, a missing backdrop, and a
    // missing logo from the cover.
    MediaItem completed = m_item.value_or(MediaItem());
    if (!m_extra)
        return completed;
    const SeriesDetails &extra = *m_extra;
    if (blank(completed.details->plot))
        completed.details.set(&MediaDetails::plot, extra.plot);
    if (blank(completed.details->cast))
        completed.details.set(&MediaDetails::cast, extra.cast);
    if (blank(completed.details->director))
        completed.details.set(&MediaDetails::director, extra.director);
    if (blank(completed.details->genre))
        completed.details.set(&MediaDetails::genre, extra.genre);
    if (blank(completed.details->year))
        completed.details.set(&MediaDetails::year, extra.year);
    // A rating of 0 counts as missing, e.g. 0 from the catalogue is replaced by the details' 7.5.
    if (!completed.rating || *completed.rating <= 0)
        completed.rating = extra.rating;
    if (!completed.details->backdrop && extra.backdrop)
        completed.details.set(&MediaDetails::backdrop, AddressText::of(*extra.backdrop));
    if (!completed.logo && extra.cover)
        completed.logo = AddressText::of(*extra.cover);
    return completed;
}

std::optional<Season> SeriesDetailModel::selectedSeason() const
{
    if (m_seasons.isEmpty())
        return std::nullopt;
    // A selection naming no loaded season falls back to the first season, so a page with seasons
    // always shows one.
    if (m_selectedSeasonID) {
        for (const Season &season : m_seasons)
            if (season.id == *m_selectedSeasonID)
                return season;
    }
    return m_seasons.constFirst();
}

QString SeriesDetailModel::selectedSeasonName() const
{
    const std::optional<Season> season = selectedSeason();
    return season ? season->name : QString();
}

std::optional<Episode> SeriesDetailModel::pendingLookup() const
{
    if (!m_store || !m_item)
        return std::nullopt;
    // The store gives the pending episode by numbers; it maps to an Episode only when a loaded
    // season has that season number and holds that episode number, e.g. season 2 episode 5 needs
    // season 2 loaded with an episode 5.
    const std::optional<AppStore::PendingEpisode> pending = m_store->pendingEpisode(*m_item);
    if (!pending)
        return std::nullopt;
    const auto season = std::find_if(
        m_seasons.cbegin(), m_seasons.cend(), [&](const Season &candidate) { return candidate.number == pending->season; });
    if (season == m_seasons.cend())
        return std::nullopt;
    for (const Episode &episode : season->episodes)
        if (episode.episodeNumber == pending->episode)
            return episode;
    return std::nullopt;
}

std::optional<QString> SeriesDetailModel::pendingEpisodeID() const
{
    const std::optional<Episode> pending = pendingLookup();
    // A pending episode that is already playing is not reported as pending.
    if (!pending || pending->id == m_playingEpisodeID)
        return std::nullopt;
    return pending->id;
}

bool SeriesDetailModel::isWatched(const Episode &episode) const
{
    if (!m_store)
        return false;
    const std::optional<QUuid> playlistID = m_store->selectedPlaylistID();
    // Watched is kept per playlist, so with no selected playlist nothing counts as watched.
    return playlistID && m_store->watched().contains(LibraryKey::make(*playlistID, episodeItemID(episode)));
}

std::optional<Episode> SeriesDetailModel::siguiente() const
{
    // The pending episode comes first. Otherwise the first unwatched episode in season order; with
    // no playlist, the very first episode; when all are watched, the first one again; with no
    // episodes, none.
    if (const std::optional<Episode> pending = pendingLookup())
        return pending;
    const Episode *first = nullptr;
    const bool hasPlaylist = m_store && m_store->selectedPlaylistID();
    for (const Season &season : m_seasons) {
        for (const Episode &episode : season.episodes) {
            if (!first)
                first = &episode;
            if (!hasPlaylist)
                return episode;
            if (!isWatched(episode))
                return episode;
        }
    }
    if (first)
        return *first;
    return std::nullopt;
}

bool SeriesDetailModel::empezada() const
{
    if (!m_store || !m_item)
        return false;
    // Started means the store has a pending episode for this title, or any episode of any loaded
    // season is watched in the selected playlist.
    if (m_store->pendingEpisode(*m_item))
        return true;
    if (!m_store->selectedPlaylistID())
        return false;
    for (const Season &season : m_seasons)
        for (const Episode &episode : season.episodes)
            if (isWatched(episode))
                return true;
    return false;
}

std::optional<RecentEntry> SeriesDetailModel::avancePendiente() const
{
    const std::optional<Episode> next = siguiente();
    if (!next || !m_store || !m_store->selectedPlaylistID())
        return std::nullopt;
    return m_store->recentEntry(*m_store->selectedPlaylistID(), episodeItemID(*next));
}

std::optional<QString> SeriesDetailModel::textoAvance() const
{
    const std::optional<Episode> next = siguiente();
    if (!next)
        return std::nullopt;
    // E.g. next is season 2 episode 3: "T2 · E3", followed by the history entry's remaining text
    // when there is one.
    QString text = QStringLiteral("T%1 · E%2").arg(next->seasonNumber).arg(next->episodeNumber);
    if (const std::optional<RecentEntry> entry = avancePendiente())
        if (const std::optional<QString> remaining = entry->remainingText())
            text += QStringLiteral(" — ") + *remaining;
    return text;
}

double SeriesDetailModel::resumeProgress(const Episode &episode) const
{
    if (!m_store || !m_store->selectedPlaylistID())
        return 0;
    const std::optional<RecentEntry> entry = m_store->recentEntry(*m_store->selectedPlaylistID(), episodeItemID(episode));
    // Durations of 1 s or less, and NaN, give 0, so no division by zero. The fraction is clamped,
    // e.g. 1800 of 3600 s gives 0.5.
    if (!entry || !(entry->duration > 1))
        return 0;
    return std::clamp(entry->position / entry->duration, 0.0, 1.0);
}

// Looks only in the selected season, so while another season is selected there is no index and
// navigation offers no neighbours.
std::optional<int> SeriesDetailModel::currentIndex() const
{
    if (!m_playingEpisodeID)
        return std::nullopt;
    const std::optional<Season> season = selectedSeason();
    if (!season)
        return std::nullopt;
    for (int i = 0; i < season->episodes.size(); ++i)
        if (season->episodes.at(i).id == *m_playingEpisodeID)
            return i;
    return std::nullopt;
}

std::optional<TMDBEpisode> SeriesDetailModel::tmdbFor(const Episode &episode) const
{
    // Keyed by episode number, as the map is loaded for the selected season only.
    const auto found = m_tmdbEpisodes.constFind(episode.episodeNumber);
    if (found == m_tmdbEpisodes.cend())
        return std::nullopt;
    return found.value();
}

QString SeriesDetailModel::displayTitle(const Episode &episode) const
{
    return EpisodeTitle::display(episode, seriesName(), tmdbFor(episode));
}

PlaybackNavigation SeriesDetailModel::navigation() const
{
    PlaybackNavigation result;
    // The callbacks hold a QPointer, so one kept after this model is destroyed does nothing.
    const QPointer<SeriesDetailModel> self(const_cast<SeriesDetailModel *>(this));
    result.onPrevious = [self] {
        if (self)
            self->goToEpisode(-1);
    };
    result.onNext = [self] {
        if (self)
            self->goToEpisode(1);
    };
    result.autoPlayNext = true;
    const std::optional<int> index = currentIndex();
    // Nothing plays from the selected season: only the callbacks and autoPlayNext are set.
    if (!index)
        return result;
    const QList<Episode> episodes = selectedSeason()->episodes;
    const int i = *index;
    // E.g. playing index 0 of 10 episodes: no previous, next is index 1; at index 9 there is no
    // next.
    result.canPrevious = i > 0;
    result.canNext = i + 1 < episodes.size();
    if (result.canPrevious)
        result.previousTitle = QStringLiteral("Anterior: ") + displayTitle(episodes.at(i - 1));
    if (result.canNext) {
        result.nextPlainTitle = displayTitle(episodes.at(i + 1));
        result.nextTitle = QStringLiteral("Siguiente: ") + *result.nextPlainTitle;
    }
    return result;
}

bool SeriesDetailModel::showsHeader() const
{
    // Theater mode hides the header; with no store it always shows.
    return !m_store || !m_store->theater();
}

bool SeriesDetailModel::showsPanel() const
{
    // The panel needs a store, the store's side panel setting and no full screen.
    return m_store && m_store->showSidePanel() && !m_store->isFullScreen();
}

// --- Rows ----------------------------------------------------------------------------------------

EpisodeFacts SeriesDetailModel::facts(const Episode &episode) const
{
    EpisodeFacts facts;
    const std::optional<TMDBEpisode> tmdb = tmdbFor(episode);
    facts.episode = episode;
    facts.enriched = EpisodeTitle::enriched(episode, tmdb);
    facts.title = EpisodeTitle::display(episode, seriesName(), tmdb);
    const MediaItem completed = ficha();
    // Artwork in priority order: the TMDB still, the episode's own still, the completed backdrop,
    // the TMDB series backdrop, then the item's logo. The first present one is used.
    const std::optional<QUrl> candidates[] = {
        tmdb ? tmdb->still : std::nullopt,
        episode.still,
        urlOf(completed.details->backdrop),
        m_tmdbBackdrop,
        m_item ? urlOf(m_item->logo) : std::nullopt,
    };
    for (const std::optional<QUrl> &candidate : candidates) {
        if (candidate) {
            facts.art = EpisodeRowRules::webAddress(candidate);
            break;
        }
    }
    facts.isWatched = isWatched(episode);
    // Recomputed for each row, as is ficha above; nothing is cached between rows.
    facts.isPending = pendingEpisodeID() == episode.id;
    facts.isPlaying = m_playingEpisodeID == episode.id;
    facts.progress = resumeProgress(episode);
    if (m_store && m_store->selectedPlaylistID())
        if (const std::optional<RecentEntry> entry = m_store->recentEntry(*m_store->selectedPlaylistID(), episodeItemID(episode)))
            facts.remaining = entry->remainingText();
    return facts;
}

std::optional<PlaybackRequest> SeriesDetailModel::requestFor(const Episode &episode) const
{
    if (!m_store || !m_item)
        return std::nullopt;
    const std::optional<PlaybackRequest> request = m_store->streamRequest(episode, *m_item);
    if (!request)
        return std::nullopt;
    // When set, offlineVersion (the download manager's by default) gets the request; without it
    // the stream request is returned as it is.
    return m_services.offlineVersion ? m_services.offlineVersion(*request) : *request;
}

// --- Operations ----------------------------------------------------------------------------------

void SeriesDetailModel::play(const Episode &episode)
{
    std::optional<PlaybackRequest> request = requestFor(episode);
    // The name goes only on a request that exists, yet the episode is marked playing even without
    // one.
    if (request)
        request->episodeName = EpisodeTitle::realName(episode, seriesName(), tmdbFor(episode));
    m_playingEpisodeID = episode.id;
    setPlaying(std::move(request));
    Q_EMIT derivedChanged();
}

void SeriesDetailModel::goToEpisode(int offset)
{
    const std::optional<int> index = currentIndex();
    const std::optional<Season> season = selectedSeason();
    if (!index || !season)
        return;
    // Widened before adding the offset. An out-of-range target, e.g. next from the last episode,
    // does nothing.
    const qsizetype target = qsizetype(*index) + offset;
    if (target < 0 || target >= season->episodes.size())
        return;
    play(season->episodes.at(target));
}

void SeriesDetailModel::markPrevious(const Episode &episode)
{
    if (!m_store || !m_item)
        return;
    const std::optional<QUuid> playlistID = m_store->selectedPlaylistID();
    const std::optional<Season> season = selectedSeason();
    if (!playlistID || !season)
        return;
    QStringList itemIDs;
    // Marks every episode of the selected season numbered up to the chosen one, e.g. choosing
    // episode 4 marks 1 to 4; other seasons are untouched.
    for (const Episode &candidate : season->episodes)
        if (candidate.episodeNumber <= episode.episodeNumber)
            itemIDs.append(episodeItemID(candidate));
    // The series too, which takes it out of watch later.
    itemIDs.append(m_item->id);
    m_store->setWatched(true, *playlistID, itemIDs);
    m_store->rebuildLibraries();
}

void SeriesDetailModel::loadSeasons()
{
    if (!m_store || !m_item)
        return;
    const std::optional<Playlist> playlist = m_store->selectedPlaylist();
    // Seasons come only from an xtream playlist. Any other playlist, or none, clears loaded
    // seasons and emits only when there were some.
    if (!playlist || playlist->kind != PlaylistKind::xtream) {
        if (!m_seasons.isEmpty()) {
            m_seasons.clear();
            Q_EMIT seasonsChanged();
            seasonShown();
        }
        return;
    }
    // The new generation voids any earlier load still running: its callback returns at the check
    // below.
    const quint64 generation = ++m_loadGeneration;
    setLoading(true, std::nullopt);
    using Answer = XtreamResult<XtreamSeriesInfo>;
    whenFinished(m_services.loadSeriesInfo(*m_item), this, [this, generation](const QFuture<Answer> &done) {
        // A newer load, or another item, has taken over.
        if (generation != m_loadGeneration)
            return;
        // A cancelled or empty future becomes a cancelled-operation transport error, so it ends
        // loading with a message like any other failure.
        Answer answer = !done.isCanceled() && done.resultCount() > 0
            ? done.result()
            : Answer(TransportError { QNetworkReply::OperationCanceledError, transportErrorMessage(QNetworkReply::OperationCanceledError) });
        // On failure the seasons loaded before stay; only the loading state and error change.
        if (!answer) {
            setLoading(false, answer.errorMessage());
            return;
        }
        m_seasons = answer.value().seasons;
        m_extra = answer.value().details;
        // Each successful load selects the first season; restorePending may then move the
        // selection to the season of the pending or next episode.
        m_selectedSeasonID = m_seasons.isEmpty() ? std::nullopt : std::optional<QString>(m_seasons.constFirst().id);
        Q_EMIT seasonsChanged();
        seasonShown();
        // Runs after m_seasons is set, because it looks up the pending and next episodes there.
        restorePending();
        setLoading(false, std::nullopt);
        Q_EMIT derivedChanged();
    });
}

void SeriesDetailModel::retry()
{
    loadSeasons();
}

void SeriesDetailModel::restorePending()
{
    if (!m_store)
        return;
    // The flag is read and cleared at once, so it can start playback on only one season load.
    const bool autoplay = m_store->autoplayNextOpen();
    m_store->setAutoplayNextOpen(false);

    const auto seasonHolding = [this](const Episode &episode) -> std::optional<QString> {
        for (const Season &season : std::as_const(m_seasons))
            for (const Episode &candidate : season.episodes)
                if (candidate.id == episode.id)
                    return season.id;
        return std::nullopt;
    };

    if (const std::optional<Episode> pending = pendingLookup()) {
        if (const std::optional<QString> seasonID = seasonHolding(*pending)) {
            m_selectedSeasonID = seasonID;
            seasonShown();
        }
        // The pending episode plays at once when the section is recents or the flag asked for it,
        // unless something already plays.
        if ((m_store->section() == AppSection::recents || autoplay) && !m_playing)
            play(*pending);
        return;
    }
    const std::optional<Episode> next = siguiente();
    if (!next)
        return;
    if (const std::optional<QString> seasonID = seasonHolding(*next)) {
        m_selectedSeasonID = seasonID;
        seasonShown();
    }
    // With no pending episode, only the flag starts the next episode.
    if (autoplay && !m_playing)
        play(*next);
}

void SeriesDetailModel::loadTMDBEpisodes()
{
    const std::optional<Season> season = selectedSeason();
    // Bumped before the early exit, so a TMDB reply still running is dropped even when the list is
    // only cleared.
    const quint64 generation = ++m_tmdbGeneration;
    if (!season || !m_item || !m_services.tmdbHasKey || !m_services.tmdbHasKey()) {
        setTmdbEpisodes({});
        return;
    }
    const qint64 number = season->number;
    // The basic lookup is tied to the title through the item generation; the episode lookup is
    // tied to its request through the TMDB generation and the season number.
    const quint64 item = m_itemGeneration;
    whenFinished(m_services.tmdbBasic(*m_item), this, [this, generation, number, item](const std::optional<TMDBTitle> &title) {
        if (item != m_itemGeneration || !title || !title->isSeries)
            return;
        // The TMDB backdrop is a fallback for row art, so rows refresh only when it differs.
        if (m_tmdbBackdrop != title->backdrop) {
            m_tmdbBackdrop = title->backdrop;
            m_episodes->refresh();
        }
        whenFinished(m_services.tmdbEpisodes(title->id, number), this, [this, generation, number](const QMap<qint64, TMDBEpisode> &episodes) {
            const std::optional<Season> now = selectedSeason();
            // Cancelled (another season or key since), or another season shows.
            if (generation != m_tmdbGeneration || !now || now->number != number)
                return;
            setTmdbEpisodes(episodes);
        });
    });
}

void SeriesDetailModel::nombrarEpisodioEnMarcha()
{
    if (!m_playing || !m_playingEpisodeID)
        return;
    const std::optional<Episode> episode = episodeWithID(*m_playingEpisodeID);
    if (!episode)
        return;
    const std::optional<TMDBEpisode> tmdb = tmdbFor(*episode);
    const std::optional<QString> name = EpisodeTitle::realName(*episode, seriesName(), tmdb);
    // Nothing changes when the name is the same, or when there is neither a real name nor TMDB
    // data.
    if (name == m_playing->episodeName || (!name && !tmdb))
        return;
    PlaybackRequest named = *m_playing;
    named.episodeName = name;
    // Swaps in the named copy; setPlaying sees no start or stop, so the store's overview flag
    // stays.
    setPlaying(named);
}

std::optional<PlaybackRequest> SeriesDetailModel::seriesRequest() const
{
    if (!m_store || !m_item)
        return std::nullopt;
    const std::optional<PlaybackRequest> request = m_store->streamRequest(*m_item);
    if (!request)
        return std::nullopt;
    return m_services.offlineVersion ? m_services.offlineVersion(*request) : *request;
}

void SeriesDetailModel::playSeries()
{
    // Plays the series item itself, not an episode; m_playingEpisodeID is left as it was.
    if (std::optional<PlaybackRequest> request = seriesRequest())
        setPlaying(std::move(request));
}

void SeriesDetailModel::runEpisodeTask()
{
    // Forgetting the last key makes the next check load TMDB episodes again even with the same
    // season and key.
    m_tmdbKey.reset();
    tmdbKeyMaybeChanged();
}

void SeriesDetailModel::playEpisode(const QString &episodeID)
{
    if (const std::optional<Episode> episode = episodeWithID(episodeID))
        play(*episode);
}

void SeriesDetailModel::markPreviousOf(const QString &episodeID)
{
    if (const std::optional<Episode> episode = episodeWithID(episodeID))
        markPrevious(*episode);
}

void SeriesDetailModel::leavePlayer()
{
    // Runs when the back token moves; does nothing when nothing plays.
    if (!m_playing && !m_playingEpisodeID)
        return;
    m_playingEpisodeID.reset();
    setPlaying(std::nullopt);
    Q_EMIT derivedChanged();
}

void SeriesDetailModel::selectSeason(const QString &seasonID)
{
    // An empty ID clears the choice, which shows the first season again.
    const std::optional<QString> chosen = seasonID.isEmpty() ? std::nullopt : std::optional<QString>(seasonID);
    if (chosen == m_selectedSeasonID)
        return;
    m_selectedSeasonID = chosen;
    seasonShown();
}

void SeriesDetailModel::tmdbKeyChanged()
{
    tmdbKeyMaybeChanged();
}

// --- Internals -----------------------------------------------------------------------------------

std::optional<Episode> SeriesDetailModel::episodeWithID(const QString &episodeID) const
{
    // Searches only the selected season, so an ID from another season is not found.
    const std::optional<Season> season = selectedSeason();
    if (!season)
        return std::nullopt;
    for (const Episode &episode : season->episodes)
        if (episode.id == episodeID)
            return episode;
    return std::nullopt;
}

void SeriesDetailModel::setPlaying(std::optional<PlaybackRequest> request)
{
    const bool was = m_playing.has_value();
    // An equal request skips playingChanged and the overview update but still refreshes rows and
    // navigation.
    if (request == m_playing && was == request.has_value()) {
        m_episodes->refresh();
        updateNavigation();
        return;
    }
    m_playing = std::move(request);
    const bool now = m_playing.has_value();
    // The overview flag flips only when playing starts or stops, and only after the page has
    // appeared.
    if (m_appeared && m_store && was != now)
        m_store->setDetailOverview(!now);
    m_episodes->refresh();
    updateNavigation();
    Q_EMIT playingChanged();
}

void SeriesDetailModel::setLoading(bool loading, std::optional<QString> error)
{
    if (loading == m_loading && error == m_loadError)
        return;
    m_loading = loading;
    m_loadError = std::move(error);
    Q_EMIT loadStateChanged();
}

void SeriesDetailModel::seasonShown()
{
    const std::optional<Season> season = selectedSeason();
    // The tabs mark the season shown: the first one while nothing is chosen.
    m_tabs->setSeasons(m_seasons, season ? std::optional<QString>(season->id) : m_selectedSeasonID);
    const QList<Episode> episodes = season ? season->episodes : QList<Episode>();
    // Rows are reset only when the episode list differs; otherwise they refresh in place.
    if (episodes != m_episodes->episodes())
        m_episodes->reset(episodes);
    else
        m_episodes->refresh();
    updateNavigation();
    Q_EMIT selectionChanged();
    Q_EMIT derivedChanged();
    // A season switch changes the TMDB key, which loads that season's episode data.
    tmdbKeyMaybeChanged();
}

void SeriesDetailModel::libraryChanged()
{
    m_episodes->refresh();
    Q_EMIT derivedChanged();
}

void SeriesDetailModel::updateNavigation()
{
    m_navigation->setValue(navigation());
}

void SeriesDetailModel::tmdbKeyMaybeChanged()
{
    // Before the first appearance nothing is fetched from TMDB.
    if (!m_appeared)
        return;
    const std::optional<Season> season = selectedSeason();
    const bool hasKey = m_services.tmdbHasKey && m_services.tmdbHasKey();
    // Key of season number and key presence, e.g. "2|true", or "-1|false" with no season; an equal
    // key skips the reload.
    const QString key = QString::number(season ? season->number : -1) + QLatin1Char('|')
        + (hasKey ? QStringLiteral("true") : QStringLiteral("false"));
    if (key == m_tmdbKey)
        return;
    m_tmdbKey = key;
    loadTMDBEpisodes();
}

void SeriesDetailModel::setTmdbEpisodes(const QMap<qint64, TMDBEpisode> &episodes)
{
    if (episodes == m_tmdbEpisodes)
        return;
    m_tmdbEpisodes = episodes;
    m_episodes->refresh();
    updateNavigation();
    Q_EMIT tmdbEpisodesChanged();
    // Once TMDB names arrive, the playing request is renamed through nombrarEpisodioEnMarcha.
    nombrarEpisodioEnMarcha();
}
