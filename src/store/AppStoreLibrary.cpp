/*
 * Keeps per-playlist library state: favourites, watch later, watched marks and playback history,
 * all keyed by LibraryKey from playlist and item ID, plus the parental lock. Most edits change the
 * collection, emit its signal, save it, rebuild the home rows through rebuildLibraries, then
 * recompute the visible list when the current section shows it. recordProgress is the entry from
 * playback. It drops short or live titles and hands nearly finished ones to markFinished.
 * Otherwise it moves the title to the front of history, removes other episodes of its series, and
 * caps the history. History is written through a latest-wins writer after scheduling a library
 * sync.
 */
#include "store/AppStore.h"

#include "downloads/DownloadManager.h"
#include "foundation/AppPaths.h"
#include "foundation/JSONStore.h"
#include "foundation/Keychain.h"
#include "maintenance/SyncManager.h"
#include "model/PanelStreamAddress.h"
#include "foundation/LatestWinsWriter.h"
#include "model/LibraryKey.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>

namespace {

// Only titles longer than this have a history entry.
constexpr double shortestRecorded = 60;
// Past this fraction a title counts as watched to its end.
constexpr double finishedFraction = 0.95;
// Only the newest 200 history entries are kept; older ones are cut after each prepend.
constexpr qsizetype historyCap = 200;
// Library changes reach the other devices this long after the last of them.
constexpr double librarySyncDelay = 8;

// Watched keys for episodes are built from this prefix plus the episode ID.
const QString episodePrefix = QStringLiteral("episode-");

bool sameItem(const RecentEntry &entry, const QUuid &playlistID, const QString &itemID)
{
    return entry.playlistID == playlistID && entry.itemID == itemID;
}

// "Lost · T2E5" gives "lost"; a title without the marker gives nullopt.
std::optional<QString> lowerSeriesName(const QString &title)
{
    if (const std::optional<AppStore::EpisodeTitle> parsed = AppStore::parseEpisodeTitle(title))
        return parsed->name.toLower();
    return std::nullopt;
}

} // namespace

// --- Episode titles ----------------------------------------------------------------------------

std::optional<AppStore::EpisodeTitle> AppStore::parseEpisodeTitle(const QString &title)
{
    // The title must end in " · T<digits>E<digits>". Example: "Lost · T2E5" gives name "Lost",
    // season 2, episode 5.
    static const QRegularExpression marker(QStringLiteral(" \u00B7 T[0-9]+E[0-9]+$"));
    const QRegularExpressionMatch match = marker.match(title);
    if (!match.hasMatch())
        return std::nullopt;
    const QString name = title.left(match.capturedStart()).trimmed();

    QList<qint64> numbers;
    QString digits;
    const QString matched = match.captured();
    // `i` runs one past the end, so the last digit run is flushed too.
    for (qsizetype i = 0; i <= matched.size(); ++i) {
        if (i < matched.size() && matched.at(i).isDigit()) {
            digits.append(matched.at(i));
            continue;
        }
        if (digits.isEmpty())
            continue;
        bool ok = false;
        const qint64 number = digits.toLongLong(&ok);
        // A digit run too long for qint64 fails here and is skipped, which leaves fewer than two
        // numbers.
        if (ok)
            numbers.append(number);
        digits.clear();
    }
    // A title that is only the marker, such as " · T1E1", has an empty name and is rejected.
    if (numbers.size() < 2 || name.isEmpty())
        return std::nullopt;
    return EpisodeTitle { name, numbers.at(0), numbers.at(1) };
}

// --- Favourites and watch later ----------------------------------------------------------------

std::optional<QString> AppStore::selectedKey(const QString &itemID) const
{
    // With no playlist selected, the library calls below do nothing or report false.
    if (!m_selectedPlaylistID)
        return std::nullopt;
    return LibraryKey::make(*m_selectedPlaylistID, itemID);
}

bool AppStore::isFavorite(const MediaItem &item) const
{
    const std::optional<QString> key = selectedKey(item.id);
    return key && m_favorites.contains(*key);
}

void AppStore::toggleFavorite(const MediaItem &item)
{
    const std::optional<QString> key = selectedKey(item.id);
    if (!key)
        return;
    // remove returns false when the key was absent, so this toggles the key.
    if (!m_favorites.remove(*key))
        m_favorites.insert(*key);
    Q_EMIT favoritesChanged();
    saveFavorites();
    rebuildLibraries();
    if (m_section == AppSection::favorites)
        recomputeVisible();
}

bool AppStore::isInWatchLater(const MediaItem &item) const
{
    const std::optional<QString> key = selectedKey(item.id);
    return key && m_watchLater.contains(*key);
}

void AppStore::toggleWatchLater(const MediaItem &item)
{
    const std::optional<QString> key = selectedKey(item.id);
    if (!key)
        return;
    // Adding puts the key first, so the list stays newest first.
    if (const qsizetype at = m_watchLater.indexOf(*key); at >= 0)
        m_watchLater.removeAt(at);
    else
        m_watchLater.prepend(*key);
    Q_EMIT watchLaterChanged();
    saveWatchLater();
    rebuildLibraries();
    if (m_section == AppSection::watchLater)
        recomputeVisible();
}

int AppStore::favoritesTotal() const
{
    if (!m_selectedPlaylistID)
        return 0;
    const QString prefix = LibraryKey::prefix(*m_selectedPlaylistID);
    // Counts only keys of the selected playlist.
    return int(std::count_if(m_favorites.cbegin(), m_favorites.cend(), [&](const QString &key) { return key.startsWith(prefix); }));
}

int AppStore::watchLaterTotal() const
{
    if (!m_selectedPlaylistID)
        return 0;
    const QString prefix = LibraryKey::prefix(*m_selectedPlaylistID);
    return int(std::count_if(m_watchLater.cbegin(), m_watchLater.cend(), [&](const QString &key) { return key.startsWith(prefix); }));
}

// --- History -----------------------------------------------------------------------------------

std::optional<RecentEntry> AppStore::recentEntry(const QUuid &playlistID, const QString &itemID) const
{
    for (const RecentEntry &entry : m_recents)
        if (sameItem(entry, playlistID, itemID))
            return entry;
    return std::nullopt;
}

// Walks this playlist's history, newest first. The first entry that belongs to the series by
// seriesItemID and has both numbers wins. Failing that, an entry whose title parses to the series'
// name, case-insensitively, wins.
std::optional<AppStore::PendingEpisode> AppStore::pendingEpisode(const MediaItem &series) const
{
    if (!m_selectedPlaylistID)
        return std::nullopt;
    QList<const RecentEntry *> entries;
    for (const RecentEntry &entry : m_recents)
        if (entry.playlistID == *m_selectedPlaylistID)
            entries.append(&entry);
    std::stable_sort(
        entries.begin(), entries.end(), [](const RecentEntry *a, const RecentEntry *b) { return a->watchedAt > b->watchedAt; });

    const QString seriesName = series.name.toString().toLower();
    for (const RecentEntry *entry : std::as_const(entries)) {
        if (entry->seriesItemID == series.id && entry->seasonNumber && entry->episodeNumber)
            return PendingEpisode { *entry->seasonNumber, *entry->episodeNumber };
        const std::optional<EpisodeTitle> parsed = parseEpisodeTitle(entry->title);
        if (parsed && parsed->name.toLower() == seriesName)
            return PendingEpisode { entry->seasonNumber.value_or(parsed->season), entry->episodeNumber.value_or(parsed->episode) };
    }
    return std::nullopt;
}

void AppStore::recordProgress(const PlaybackRequest &request, double position, double duration)
{
    if (!request.playlistID || !request.itemID || request.isLive)
        return;
    // Also drops a duration that is not a number.
    if (!(duration > shortestRecorded))
        return;

    DownloadManager::shared().purgePending(request);

    RecentEntry entry;
    entry.playlistID = *request.playlistID;
    entry.itemID = *request.itemID;
    entry.title = request.title;
    entry.kind = request.kind;
    entry.logo = request.logo;
    // The remote address is stored in preference to the request's url.
    entry.url = request.remoteURL.value_or(request.url);
    entry.position = position;
    entry.duration = duration;
    // Whole seconds, as the file keeps them: the entry read back at the next start is the same
    // entry, and the library sync sees no change in it.
    entry.watchedAt = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), QTimeZone::utc());
    entry.seriesItemID = request.seriesItemID;
    entry.seasonNumber = request.seasonNumber;
    entry.episodeNumber = request.episodeNumber;

    // A position past the duration clamps to 1. With a duration of 6000, position 5700 gives 0.95,
    // not above the threshold, so it is recorded; 5760 gives 0.96 and counts as finished.
    const double fraction = std::clamp(position / duration, 0.0, 1.0);
    if (fraction > finishedFraction) {
        markFinished(request);
        return;
    }

    // Read before the removal below, to tell a new title from a known one.
    const bool known = recentEntry(entry.playlistID, entry.itemID).has_value();
    const qsizetype lengthBefore = m_recents.size();
    m_recents.removeIf([&](const RecentEntry &old) { return sameItem(old, entry.playlistID, entry.itemID); });
    removeSiblings(request);
    m_recents.prepend(storedForm(entry));
    if (m_recents.size() > historyCap)
        m_recents.resize(historyCap);
    Q_EMIT recentsChanged();

    // A full rebuild runs when the title is new, when siblings or the cap changed the history's
    // length, or when reordering reports it could not cope. Otherwise only the order changed.
    if (!known || m_recents.size() != lengthBefore || !reorderContinueWatching())
        rebuildLibraries();
    persistRecents();
}

// With the owning playlist known, its own rule strips the address; otherwise the panel-style
// stripping below is used.
RecentEntry AppStore::storedForm(const RecentEntry &entry) const
{
    if (const std::optional<Playlist> owner = playlist(entry.playlistID))
        return entry.withStrippedAddress(*owner);
    // The playlist is gone, so its kind is unknown: a panel-shaped address loses its account
    // rather than keep it on disk.
    RecentEntry stored = entry;
    stored.url = PanelStreamAddress::stripped(entry.url);
    return stored;
}

void AppStore::removeSiblings(const PlaybackRequest &request)
{
    // Only series playback, or a request carrying a series ID, has siblings.
    if (!request.playlistID || (request.kind != MediaKind::series && !request.seriesItemID))
        return;
    const std::optional<QString> seriesName = lowerSeriesName(request.title);
    m_recents.removeIf([&](const RecentEntry &entry) {
        if (entry.playlistID != *request.playlistID)
            return false;
        // The request's own entry is kept; only other episodes of the series go.
        if (request.itemID && entry.itemID == *request.itemID)
            return false;
        if (request.seriesItemID && entry.seriesItemID == request.seriesItemID)
            return true;
        // Without a shared series ID, entries whose parsed series name matches case-insensitively
        // also count as siblings.
        return seriesName && lowerSeriesName(entry.title) == seriesName;
    });
}

void AppStore::markFinished(const PlaybackRequest &request)
{
    if (!request.playlistID || !request.itemID)
        return;
    DownloadManager::shared().handleFinished(request);
    setWatched(true, *request.playlistID, *request.itemID);
    // The series itself is marked watched along with the episode.
    if (request.seriesItemID)
        setWatched(true, *request.playlistID, *request.seriesItemID);

    const qsizetype lengthBefore = m_recents.size();
    m_recents.removeIf([&](const RecentEntry &entry) { return sameItem(entry, *request.playlistID, *request.itemID); });
    removeSiblings(request);
    // Unchanged history skips the rebuild and write.
    if (m_recents.size() == lengthBefore)
        return;
    historyEdited();
}

void AppStore::forgetFromHistory(const MediaItem &item)
{
    if (!m_selectedPlaylistID)
        return;
    const QString name = item.name.toString().toLower();
    const qsizetype lengthBefore = m_recents.size();
    // Matches the item's id, its series id, or a title equal to the item's name either whole or as
    // a parsed series name, compared case-insensitively.
    m_recents.removeIf([&](const RecentEntry &entry) {
        if (entry.playlistID != *m_selectedPlaylistID)
            return false;
        return entry.itemID == item.id || entry.seriesItemID == item.id || lowerSeriesName(entry.title) == name
            || entry.title.toLower() == name;
    });
    if (m_recents.size() == lengthBefore)
        return;
    historyEdited();
}

void AppStore::clearRecents()
{
    if (!m_selectedPlaylistID)
        return;
    // removeIf returns the count, so the signal fires only if something went. The save and rebuild
    // always run.
    if (m_recents.removeIf([&](const RecentEntry &entry) { return entry.playlistID == *m_selectedPlaylistID; }) > 0)
        Q_EMIT recentsChanged();
    saveRecents();
    rebuildLibraries();
    if (m_section == AppSection::recents)
        recomputeVisible();
}

void AppStore::persistRecents()
{
    SyncManager::shared().schedule(librarySyncDelay);
    // The lambda captures a copy of the history as it is now, so later edits do not change this
    // write.
    m_libraryWriter->writeLater(AppPaths::file(QStringLiteral("recents.json")),
        [entries = m_recents] { return JSONStore::encode(RecentEntry::listToJson(entries)); });
}

void AppStore::waitForLibraryWrites()
{
    m_libraryWriter->waitForDone();
}

// --- Watched marks -----------------------------------------------------------------------------

bool AppStore::isWatchedEpisode(const QString &episodeID) const
{
    const std::optional<QString> key = selectedKey(episodePrefix + episodeID);
    return key && m_watched.contains(*key);
}

// Unwatching removes only the mark. Watching a non-episode also removes it from watch later; when
// that happens, watch later is saved and the home rows are rebuilt. saveWatched runs even when the
// mark did not change.
void AppStore::setWatched(bool watched, const QUuid &playlistID, const QString &itemID)
{
    const QString key = LibraryKey::make(playlistID, itemID);
    if (!watched) {
        if (m_watched.remove(key))
            Q_EMIT watchedChanged();
        saveWatched();
        return;
    }
    if (!m_watched.contains(key)) {
        m_watched.insert(key);
        Q_EMIT watchedChanged();
    }
    saveWatched();
    if (itemID.startsWith(episodePrefix) || m_watchLater.removeAll(key) == 0)
        return;
    Q_EMIT watchLaterChanged();
    saveWatchLater();
    rebuildLibraries();
    if (m_section == AppSection::watchLater)
        recomputeVisible();
}

void AppStore::setWatched(bool watched, const QUuid &playlistID, const QStringList &itemIDs)
{
    bool marksChanged = false;
    bool watchLaterChanged = false;
    for (const QString &itemID : itemIDs) {
        const QString key = LibraryKey::make(playlistID, itemID);
        if (!watched) {
            // remove is evaluated first, so the short-circuit never skips it.
            marksChanged = m_watched.remove(key) || marksChanged;
            continue;
        }
        if (!m_watched.contains(key)) {
            m_watched.insert(key);
            marksChanged = true;
        }
        if (!itemID.startsWith(episodePrefix))
            watchLaterChanged = m_watchLater.removeAll(key) > 0 || watchLaterChanged;
    }
    if (marksChanged)
        Q_EMIT watchedChanged();
    saveWatched();
    // Unlike the single-item overload, this one does not call rebuildLibraries.
    if (!watchLaterChanged)
        return;
    // `this->` is needed because the local bool shadows the signal's name.
    Q_EMIT this->watchLaterChanged();
    saveWatchLater();
    if (m_section == AppSection::watchLater)
        recomputeVisible();
}

void AppStore::toggleWatchedEpisode(const QString &episodeID)
{
    if (!m_selectedPlaylistID)
        return;
    const QString itemID = episodePrefix + episodeID;
    setWatched(!m_watched.contains(LibraryKey::make(*m_selectedPlaylistID, itemID)), *m_selectedPlaylistID, itemID);
    rebuildLibraries();
    if (m_section == AppSection::seenSeries || m_section == AppSection::seenMovies)
        recomputeVisible();
}

int AppStore::watchedCount(const QList<Episode> &episodes) const
{
    if (!m_selectedPlaylistID)
        return 0;
    // Episode marks are keyed by playlist prefix plus episode prefix plus episode ID.
    const QString prefix = LibraryKey::prefix(*m_selectedPlaylistID) + episodePrefix;
    return int(std::count_if(
        episodes.cbegin(), episodes.cend(), [&](const Episode &episode) { return m_watched.contains(prefix + episode.episodeID); }));
}

// --- Parental lock -----------------------------------------------------------------------------

void AppStore::setHasParentalPIN(bool has)
{
    // parentalChanged runs only when assign returns true.
    if (assign(m_hasParentalPIN, has, &AppStore::hasParentalPINChanged))
        parentalChanged();
}

void AppStore::parentalChanged()
{
    // The home rows leave out what parental control hides, and are cut to their length after
    // that; they are worked out again with the block set, whoever changed the lock or its settings.
    rebuildLibraries();
    recomputeVisible();
}

void AppStore::removeParentalPIN()
{
    // A failed deletion still counts: the user asked for the PIN to go.
    Keychain::remove(QString::fromLatin1(Keychain::parentalPinAccount));
    setHasParentalPIN(false);
    AppSettings settings = m_settings;
    settings.parental.enabled = false;
    setSettings(settings);
    setParentalUnlocked(false);
    rebuildBlocked();
    recomputeVisible();
}

void AppStore::lockParental()
{
    // Playlists and settings are left for home once the lock is back on.
    setParentalUnlocked(false);
    if (m_section == AppSection::playlists || m_section == AppSection::settings)
        setSection(AppSection::home);
    recomputeVisible();
}

// Shared ending for history edits: signal, row rebuild, deferred write, and a refresh when history
// is on screen.
void AppStore::historyEdited()
{
    Q_EMIT recentsChanged();
    rebuildLibraries();
    persistRecents();
    if (m_section == AppSection::recents)
        recomputeVisible();
}
