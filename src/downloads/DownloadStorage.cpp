// The storage limit, the purge of watched downloads and the smart downloads of the next episodes.
#include "downloads/DownloadManager.h"

#include "foundation/ByteText.h"
#include "foundation/Localized.h"
#include "foundation/WhenFinished.h"
#include "model/LibraryKey.h"

#include <QScopeGuard>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;
using State = DownloadRecord::State;

namespace {

// Bytes that must stay free on the disk beyond the download itself, a decimal gigabyte.
constexpr qint64 freeDiskMargin = 1'000'000'000;

// Clamps instead of wrapping: the maximum value plus 1 stays at the maximum, so a sum of huge byte
// counts cannot turn negative and slip under the limit.
qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

// The space a record takes or is about to take.
qint64 countedBytes(const DownloadRecord &record)
{
    // A failed download counts as nothing, and a finished one counts its total. One still under
    // way counts the larger of total and received, so with an unknown total of 0 and 300 bytes
    // received it counts 300. Negative values count as 0.
    switch (record.state) {
    case State::failed:
        return 0;
    case State::done:
        return std::max<qint64>(record.totalBytes, 0);
    case State::queued:
    case State::preparing:
    case State::downloading:
    case State::paused:
        return std::max<qint64>({ record.totalBytes, record.receivedBytes, 0 });
    }
    return 0;
}

} // namespace

std::optional<DownloadManager::DiskSpace> DownloadManager::volumeSpace(const QString &folder)
{
    const QStorageInfo volume(folder);
    // An unmounted or unreadable volume, or one giving a negative free size or a total of zero or
    // less, gives no reading, and spaceProblem then skips its disk check.
    if (!volume.isValid() || !volume.isReady())
        return std::nullopt;
    const qint64 free = volume.bytesAvailable();
    const qint64 total = volume.bytesTotal();
    if (free < 0 || total <= 0)
        return std::nullopt;
    return DiskSpace { free, total };
}

std::optional<DownloadManager::DiskSpace> DownloadManager::diskSpace() const
{
    // A probe that has been set replaces the real volume, which lets tests fake the disk; an empty
    // probe falls back to volumeSpace.
    return m_diskSpace ? m_diskSpace(m_folder) : volumeSpace(m_folder);
}

void DownloadManager::setDiskSpaceProbe(DiskSpaceProbe probe)
{
    m_diskSpace = std::move(probe);
}

qint64 DownloadManager::usedBytes() const
{
    qint64 used = 0;
    for (const DownloadRecord &record : m_records)
        used = saturatingAdd(used, countedBytes(record));
    return used;
}

std::optional<DownloadProblem> DownloadManager::spaceProblem(qint64 adding, const QString &excluding) const
{
    // Nothing to add means no problem, even when the space is already over the limit.
    if (adding <= 0)
        return std::nullopt;
    // The limit uses decimal gigabytes: 2.5 gives 2,500,000,000 bytes.
    const qint64 limit = qint64(m_preferences.limitGB * 1e9);
    qint64 used = 0;
    for (const DownloadRecord &record : m_records) {
        // The excluded record is left out of the sum so that its own bytes are not counted again
        // on top of the amount being added.
        if (record.id != excluding)
            used = saturatingAdd(used, countedBytes(record));
    }
    // The preference limit is checked before the disk; with 1.9 GB used, adding 0.2 GB and a 2 GB
    // limit, the limit problem is the one reported.
    if (saturatingAdd(used, adding) > limit) {
        return DownloadProblem { L("Límite de espacio alcanzado"),
            L("Superaría el límite de") + u" "_s + ByteText::size(limit) + u" "_s + L("para Nabrio. Súbelo en Descargas o borra algo."),
            std::nullopt, { L("Nabrio ocupa") + u": "_s + ByteText::size(used), L("Esta descarga") + u": "_s + ByteText::size(adding) } };
    }
    const std::optional<DiskSpace> disk = diskSpace();
    // The disk must keep the margin free after the download: 3 GB free and 2.5 GB to add gives a
    // problem, because 3 GB is less than 3.5 GB.
    if (disk && disk->free < saturatingAdd(adding, freeDiskMargin)) {
        return DownloadProblem { L("Sin espacio en el disco"), L("No hay espacio suficiente en el disco."), std::nullopt,
            { L("Libre") + u": "_s + ByteText::size(disk->free), L("Esta descarga") + u": "_s + ByteText::size(adding) } };
    }
    return std::nullopt;
}

void DownloadManager::purgePending(const std::optional<PlaybackRequest> &keeping)
{
    // A request without its playlist or item spares nothing.
    QString kept;
    if (keeping && keeping->playlistID && keeping->itemID)
        kept = LibraryKey::make(*keeping->playlistID, *keeping->itemID);
    // The signal goes out before any record is removed, and it carries the empty text when no
    // request is kept.
    Q_EMIT purgeRequested(kept);

    QSet<QString> purged;
    for (const DownloadRecord &record : std::as_const(m_records)) {
        // Files are removed while iterating, but the records are dropped only afterwards with
        // removeIf, so the loop never runs over a list that is changing.
        if (record.pendingDeletion && (kept.isEmpty() || record.id != kept)) {
            removeFiles(record);
            purged.insert(record.id);
        }
    }
    // Saves only when something was purged.
    if (purged.isEmpty())
        return;
    m_records.removeIf([&purged](const DownloadRecord &record) { return purged.contains(record.id); });
    save();
}

void DownloadManager::handleFinished(const PlaybackRequest &request)
{
    Q_EMIT titleFinished(request);
    // The titleFinished signal is sent in every case. The marking for deletion and the smart
    // top-up both need smart downloads on and a request that names its playlist and item.
    if (!m_preferences.smartEnabled || !request.playlistID || !request.itemID)
        return;
    const QString id = LibraryKey::make(*request.playlistID, *request.itemID);
    const std::optional<qsizetype> at = index(id);
    // A record is marked only once and only when it is done, so a transfer still running is never
    // queued for deletion.
    if (m_preferences.deleteWatched && at && m_records.at(*at).state == State::done && !m_records.at(*at).pendingDeletion) {
        m_records[*at].pendingDeletion = true;
        save();
    }
    const std::optional<DownloadRecord> record = at ? std::optional(m_records.at(*at)) : std::nullopt;
    // The request's series and episode numbers win, and the stored record fills in whatever the
    // request lacks.
    const std::optional<QString> seriesID = request.seriesItemID ? request.seriesItemID : (record ? record->seriesItemID : std::nullopt);
    const std::optional<qint64> season = request.seasonNumber ? request.seasonNumber : (record ? record->seasonNumber : std::nullopt);
    const std::optional<qint64> episode = request.episodeNumber ? request.episodeNumber : (record ? record->episodeNumber : std::nullopt);
    if (!seriesID || !season || !episode)
        return;
    const QUuid playlistID = *request.playlistID;
    // Only a series that already has a download in this playlist, other than a failed one, is
    // topped up.
    const bool hasDownload = std::any_of(m_records.cbegin(), m_records.cend(), [&](const DownloadRecord &r) {
        return r.playlistID == playlistID && r.seriesItemID == seriesID && r.state != State::failed;
    });
    if (!hasDownload)
        return;
    const QString key = uuidText(playlistID) + QLatin1Char('|') + *seriesID + QLatin1Char('|') + QString::number(*season)
        + QLatin1Char('|') + QString::number(*episode);
    // The key holds the series and the episode, so a second finish of the same episode while its
    // seasons still load is ignored. The completion callback given to topUp removes the key again.
    if (m_smartInFlight.contains(key))
        return;
    m_smartInFlight.insert(key);
    topUp(*seriesID, playlistID, *season, *episode, [this, key] { m_smartInFlight.remove(key); });
}

void DownloadManager::topUp(const QString &seriesID, const QUuid &playlistID, qint64 season, qint64 episode, std::function<void()> done)
{
    // Every early return calls done, so the in-flight key is always released. A link that is gone,
    // or a different selected playlist, stops the top-up because the link answers only for the
    // selected playlist.
    if (!link() || link()->selectedPlaylistID() != playlistID) {
        done();
        return;
    }
    const std::optional<MediaItem> series = link()->currentSeriesItem(seriesID);
    if (!series) {
        done();
        return;
    }
    whenFinished(link()->loadSeasons(*series), this,
        [this, series = *series, playlistID, season, episode, done](const QFuture<XtreamResult<QList<Season>>> &loaded) {
            // The key goes whatever happens below.
            const auto release = qScopeGuard(done);
            if (loaded.isCanceled() || loaded.resultCount() == 0)
                return;
            const XtreamResult<QList<Season>> seasons = loaded.result();
            if (!seasons)
                return;
            // The user may have switched playlists while the seasons loaded: the requests would be
            // built for the other one.
            if (!link() || link()->selectedPlaylistID() != playlistID)
                return;
            QList<Episode> episodes;
            for (const Season &each : seasons.value())
                episodes.append(each.episodes);
            // Orders by season, then episode. The stable sort keeps the panel's order for equal
            // numbers, so the first of any duplicates is the one found as watched.
            std::stable_sort(episodes.begin(), episodes.end(), [](const Episode &a, const Episode &b) {
                return a.seasonNumber != b.seasonNumber ? a.seasonNumber < b.seasonNumber : a.episodeNumber < b.episodeNumber;
            });
            const auto watched = std::find_if(episodes.cbegin(), episodes.cend(),
                [&](const Episode &e) { return e.seasonNumber == season && e.episodeNumber == episode; });
            if (watched == episodes.cend())
                return;
            const qsizetype first = (watched - episodes.cbegin()) + 1;
            // For example, watched at index 3 with 2 ahead and 10 episodes gives indices 4 and 5.
            // Near the end the range is cut at the list size, and with 0 or fewer ahead nothing is
            // queued.
            const qsizetype last = std::min<qsizetype>(episodes.size(), first + m_preferences.episodesAhead);
            for (qsizetype i = first; i < last; ++i) {
                const std::optional<PlaybackRequest> request = link()->streamRequest(episodes.at(i), series);
                if (request)
                    download(offlineVersion(*request), true);
            }
        });
}
