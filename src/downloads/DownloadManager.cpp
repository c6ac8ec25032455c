/*
 * Keeps the list of download records. The constructor reads it and the download settings from the
 * data folder, and save announces each change at once while the disk write is batched to one per
 * event-loop turn. Records are found by id through a linear search, and the index is looked up
 * again on each call rather than kept. Transfers report through attachTransfer, updateProgress,
 * editRecord and the speed calls, which fill the per-id task and speed maps read by the time
 * estimates and the total speed. Sorted lists, badge counts and offline playback addresses are
 * worked out from the records on demand.
 */
#include "downloads/DownloadManager.h"
#include "downloads/DownloadTransfers.h"

#include "downloads/DownloadTexts.h"
#include "downloads/DownloadsFile.h"
#include "foundation/AppPaths.h"
#include "foundation/DataFiles.h"
#include "foundation/Localized.h"
#include "foundation/Logging.h"
#include "model/LibraryKey.h"
#include "model/PanelStreamAddress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Both file names are relative to the data folder given to the constructor.
const QString recordsFile = u"downloads.json"_s;
const QString preferencesFile = u"download-settings.json"_s;

} // namespace

DownloadManager &DownloadManager::shared()
{
    // Built on the first call only, and C++ static initialisation makes concurrent first calls
    // wait for that one construction.
    static DownloadManager *const instance = [] {
        auto *manager = new DownloadManager(
            AppPaths::folder(), [] { return QDateTime::currentDateTimeUtc(); }, nullptr, std::make_shared<DownloadTransfers>());
        if (QCoreApplication *application = QCoreApplication::instance()) {
            // The manager is moved to the application's thread before parenting, since Qt's
            // setParent expects parent and child to live in one thread.
            manager->moveToThread(application->thread());
            manager->setParent(application);
        }
        manager->setMetadata(DownloadMetadata::tmdb());
        // No transfer outlives the process here: every record left running goes back to the queue,
        // continuing from its partial file when it can.
        DownloadTransfers::recover(*manager);
        manager->reconcile({});
        return manager;
    }();
    return *instance;
}

DownloadManager::DownloadManager(const QString &dataFolder, Clock clock, std::shared_ptr<DownloadStoreLink> link,
    std::shared_ptr<TransferStarter> starter, QObject *parent)
    : QObject(parent)
    , m_dataFolder(dataFolder)
    , m_folder(dataFolder + u"/Downloads"_s)
    , m_clock(std::move(clock))
    , m_link(std::move(link))
    , m_starter(std::move(starter))
    , m_recordsFile(std::make_unique<DownloadsFile>(dataFolder + QLatin1Char('/') + recordsFile))
{
    // A null clock falls back to the current UTC time. Downloaded files go into the Downloads
    // subfolder of dataFolder.
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTimeUtc(); };
    // A folder that cannot be created is only logged, and construction goes on.
    if (!QFileInfo::exists(m_folder) && !QDir().mkpath(m_folder))
        qCWarning(lcDownloads) << "could not create the downloads folder";
    readRecords();
    // The start-up assignment starts nothing: the reconciliation that follows starts the queue once.
    readPreferences();
    // The published counts start from the loaded records, so publishCounts signals only real
    // changes after that.
    m_publishedBadgeCount = badgeCount();
    m_publishedFailedCount = failedCount();
    // A quit pauses the running transfers so that the next start continues them.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &DownloadManager::stopForQuit);
}

DownloadManager::~DownloadManager()
{
    flush();
}

void DownloadManager::setStore(QObject *store, std::shared_ptr<DownloadStoreLink> link)
{
    // The store object is always replaced, while a null link keeps the link already set.
    m_store = store;
    if (link)
        m_link = std::move(link);
}

// --- Files -------------------------------------------------------------------------------------

void DownloadManager::readRecords()
{
    const QString path = m_dataFolder + QLatin1Char('/') + recordsFile;
    QJsonValue json;
    // A missing file leaves the list empty. An unreadable file, or JSON that is not an array, is
    // moved aside and the list starts empty.
    switch (DataFiles::readJson(path, &json)) {
    case DataFiles::ReadOutcome::missing:
        return;
    case DataFiles::ReadOutcome::unusable:
        DataFiles::moveAside(path);
        return;
    case DataFiles::ReadOutcome::read:
        break;
    }
    if (!json.isArray()) {
        DataFiles::moveAside(path);
        return;
    }
    // One bad element must not cost the others: the next save would orphan every finished file.
    int dropped = 0;
    QSet<QString> ids;
    for (const QJsonValue &element : json.toArray()) {
        std::optional<DownloadRecord> record = DownloadRecord::fromJson(element);
        // For duplicate ids the first record is kept, and the later ones count as dropped.
        if (!record || ids.contains(record->id)) {
            ++dropped;
            continue;
        }
        ids.insert(record->id);
        m_records.append(*record);
    }
    if (dropped > 0) {
        qCWarning(lcDownloads) << "dropped" << dropped << "unreadable downloads of" << (m_records.size() + dropped);
        // The original stays beside it for whoever wants to look; the readable part is kept now, so
        // that a quit before the next change does not lose it.
        if (DataFiles::moveAside(path))
            m_recordsFile->write(m_records);
    }
}

void DownloadManager::readPreferences()
{
    const QString path = m_dataFolder + QLatin1Char('/') + preferencesFile;
    const std::optional<DownloadPreferences> read = DataFiles::read<DownloadPreferences>(path, &DownloadPreferences::fromJson);
    // A missing or unreadable settings file gives the defaults, and the result passes through
    // clamped.
    m_preferences = read.value_or(DownloadPreferences {}).clamped();
    // The file is rewritten when the settings differ from the defaults or clamping changed what
    // was read. A missing file with default settings writes nothing.
    if (m_preferences != DownloadPreferences {} || (read && *read != m_preferences))
        writePreferences();
}

void DownloadManager::writePreferences() const
{
    if (!DataFiles::write(m_dataFolder + QLatin1Char('/') + preferencesFile, m_preferences.toJson()))
        qCWarning(lcDownloads) << "could not write the download settings";
}

void DownloadManager::save()
{
    // Listeners and counts update at once; only the disk write waits.
    Q_EMIT recordsChanged();
    publishCounts();
    // The list with its logs runs to megabytes: the saves of one turn of the event loop make one
    // write, at the end of that turn.
    if (m_writePending)
        return;
    m_writePending = true;
    // Queued, so flush runs once after the current handlers return. The destructor's flush covers
    // a write still pending.
    QMetaObject::invokeMethod(this, &DownloadManager::flush, Qt::QueuedConnection);
}

void DownloadManager::flush()
{
    if (!m_writePending)
        return;
    // The flag is cleared before writing, so a failed write is only tried again by a later save.
    m_writePending = false;
    if (!m_recordsFile->write(m_records))
        qCWarning(lcDownloads) << "could not write the downloads list";
}

QString DownloadManager::pathInFolder(const QString &name) const
{
    // Names that DownloadFileNames::isBareName rejects give an empty path, which the callers in
    // these files treat as no file.
    if (!DownloadFileNames::isBareName(name))
        return {};
    return m_folder + QLatin1Char('/') + name;
}

bool DownloadManager::fileExists(const QString &name) const
{
    const QString path = pathInFolder(name);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// --- Preferences and published state -----------------------------------------------------------

void DownloadManager::setPreferences(const DownloadPreferences &preferences)
{
    // Clamped before comparing, so settings that clamp to the current values change nothing and
    // write nothing.
    const DownloadPreferences next = preferences.clamped();
    if (next == m_preferences)
        return;
    m_preferences = next;
    Q_EMIT preferencesChanged();
    writePreferences();
    pump();
}

void DownloadManager::setTab(Tab tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    Q_EMIT tabChanged();
}

QString DownloadManager::tabName() const
{
    return m_tab == Tab::failed ? u"failed"_s : u"library"_s;
}

void DownloadManager::setTabName(const QString &name)
{
    // Names other than failed and library are ignored.
    if (name == "failed"_L1)
        setTab(Tab::failed);
    else if (name == "library"_L1)
        setTab(Tab::library);
}

void DownloadManager::clearAlert()
{
    setAlert(std::nullopt);
}

void DownloadManager::setAlert(std::optional<DownloadAlert> alert)
{
    // An equal alert raises no signal; markFailed gives each failure a new UUID, so repeated
    // failures still signal.
    if (alert == m_alert)
        return;
    m_alert = std::move(alert);
    Q_EMIT alertChanged();
}

void DownloadManager::publishCounts()
{
    // Each count signals only when it differs from the last published value.
    const int badge = badgeCount();
    if (badge != m_publishedBadgeCount) {
        m_publishedBadgeCount = badge;
        Q_EMIT badgeCountChanged();
    }
    const int failures = failedCount();
    if (failures != m_publishedFailedCount) {
        m_publishedFailedCount = failures;
        Q_EMIT failedCountChanged();
    }
}

// --- Lookups, lists and figures ----------------------------------------------------------------

std::optional<qsizetype> DownloadManager::index(const QString &id) const
{
    // The first record with that id is returned.
    for (qsizetype i = 0; i < m_records.size(); ++i) {
        if (m_records.at(i).id == id)
            return i;
    }
    return std::nullopt;
}

std::optional<DownloadRecord> DownloadManager::record(const QString &id) const
{
    const std::optional<qsizetype> at = index(id);
    return at ? std::optional(m_records.at(*at)) : std::nullopt;
}

QList<DownloadRecord> DownloadManager::ready() const
{
    QList<DownloadRecord> result;
    for (const DownloadRecord &record : m_records) {
        if (record.state == DownloadRecord::State::done && !record.pendingDeletion)
            result.append(record);
    }
    // Sorted by series name, or title, compared case-sensitively, then by season, then by episode,
    // with a missing number counting as 0. A film and season 1 of a series with the same name put
    // the film first.
    std::stable_sort(result.begin(), result.end(), [](const DownloadRecord &a, const DownloadRecord &b) {
        const int byName = QString::compare(a.seriesName.value_or(a.title), b.seriesName.value_or(b.title), Qt::CaseSensitive);
        if (byName != 0)
            return byName < 0;
        const qint64 seasonA = a.seasonNumber.value_or(0);
        const qint64 seasonB = b.seasonNumber.value_or(0);
        if (seasonA != seasonB)
            return seasonA < seasonB;
        return a.episodeNumber.value_or(0) < b.episodeNumber.value_or(0);
    });
    return result;
}

QList<DownloadRecord> DownloadManager::unfinished() const
{
    QList<DownloadRecord> result;
    for (const DownloadRecord &record : m_records) {
        if (record.state != DownloadRecord::State::done && record.state != DownloadRecord::State::failed)
            result.append(record);
    }
    // Oldest added first here, while failed() lists the newest first.
    std::stable_sort(result.begin(), result.end(), [](const DownloadRecord &a, const DownloadRecord &b) { return a.addedAt < b.addedAt; });
    return result;
}

QList<DownloadRecord> DownloadManager::failed() const
{
    QList<DownloadRecord> result;
    for (const DownloadRecord &record : m_records) {
        if (record.state == DownloadRecord::State::failed)
            result.append(record);
    }
    std::stable_sort(result.begin(), result.end(), [](const DownloadRecord &a, const DownloadRecord &b) { return a.addedAt > b.addedAt; });
    return result;
}

int DownloadManager::failedCount() const
{
    return int(std::count_if(m_records.cbegin(), m_records.cend(), [](const DownloadRecord &record) {
        return record.state == DownloadRecord::State::failed;
    }));
}

int DownloadManager::badgeCount() const
{
    return int(std::count_if(m_records.cbegin(), m_records.cend(), [](const DownloadRecord &record) {
        // Every record that is neither failed nor waiting for deletion counts, whether queued,
        // running or finished: 3 done, 1 downloading and 1 failed give 4.
        return record.state != DownloadRecord::State::failed && !record.pendingDeletion;
    }));
}

double DownloadManager::totalSpeed() const
{
    double total = 0;
    // Sum of the per-transfer speeds set by setSpeed and not yet dropped.
    for (double speed : m_speeds)
        total += speed;
    return total;
}

std::optional<double> DownloadManager::eta(const DownloadRecord &record) const
{
    if (record.state != DownloadRecord::State::downloading)
        return std::nullopt;
    const auto speed = m_speeds.constFind(record.id);
    // There is no estimate without a reported speed above 1000 bytes per second, and the negated
    // test also rejects NaN.
    if (speed == m_speeds.cend() || !(*speed > 1000))
        return std::nullopt;
    if (record.receivedBytes >= record.totalBytes)
        return std::nullopt;
    // Remaining bytes over speed: 50,000,000 total and 20,000,000 received at 2,000,000 per second
    // give 15 seconds.
    return double(record.totalBytes - record.receivedBytes) / *speed;
}

// --- Files and playback ------------------------------------------------------------------------

std::optional<QUrl> DownloadManager::posterURL(const DownloadRecord &record) const
{
    // Only a poster file that exists in the downloads folder gives an address.
    if (!record.posterFile || !fileExists(*record.posterFile))
        return std::nullopt;
    return QUrl::fromLocalFile(pathInFolder(*record.posterFile));
}

QUrl DownloadManager::playableRemoteURL(const DownloadRecord &record) const
{
    // The stored address is returned unchanged unless a store link exists, the address holds the
    // panel placeholder and its playlist is of the xtream kind. In that case it is rebuilt with
    // the playlist's username and the link's password.
    if (!link() || !PanelStreamAddress::holdsPlaceholder(record.remoteURL))
        return record.remoteURL;
    const std::optional<Playlist> playlist = link()->playlist(record.playlistID);
    if (!playlist || playlist->kind != PlaylistKind::xtream)
        return record.remoteURL;
    return PanelStreamAddress::rebuilt(record.remoteURL, playlist->username, link()->password(*playlist));
}

MediaItem DownloadManager::mediaItem(const DownloadRecord &record) const
{
    MediaItem item;
    item.id = record.itemID;
    item.streamID = record.itemID;
    item.name = record.title;
    // The item is always of the movie kind, and episodes are told apart only by the group title.
    item.kind = MediaKind::movie;
    if (record.logo)
        item.logo = AddressText::of(*record.logo);
    item.group.set(&MediaGroup::groupTitle, record.seriesName ? L("Episodio") : L("Película"));
    item.directURL = AddressText::of(playableRemoteURL(record));
    item.details.set(&MediaDetails::durationSeconds, record.durationSeconds);
    return item;
}

PlaybackRequest DownloadManager::offlineVersion(const PlaybackRequest &request) const
{
    // Live streams, local files and requests without both playlist and item ids play as requested.
    if (request.isLive || request.url.isLocalFile() || !request.playlistID || !request.itemID)
        return request;
    // The download is found by the library key built from the playlist and item ids.
    const std::optional<qsizetype> at = index(LibraryKey::make(*request.playlistID, *request.itemID));
    if (!at)
        return request;
    const DownloadRecord &record = m_records.at(*at);
    // Only a finished download whose file is still present replaces the address, and the remote
    // address is kept in remoteURL.
    if (record.state != DownloadRecord::State::done || !fileExists(record.fileName))
        return request;
    PlaybackRequest offline = request;
    offline.remoteURL = request.url;
    offline.url = QUrl::fromLocalFile(pathInFolder(record.fileName));
    return offline;
}

QString DownloadManager::transferDescription(const DownloadRecord &record)
{
    // For example, id abc with file x.mp4 gives abc#x.mp4.
    return record.id + QLatin1Char('#') + record.fileName;
}

std::optional<QString> DownloadManager::seriesName(const QString &title, bool isEpisode)
{
    return DownloadTexts::seriesName(title, isEpisode);
}

// --- What the transfers report -----------------------------------------------------------------

bool DownloadManager::attachTransfer(const QString &id, std::shared_ptr<DownloadTransfer> transfer)
{
    const std::optional<qsizetype> at = index(id);
    // A transfer is cancelled here and false returned when the id is unknown, the record is not
    // preparing, or it already has a task.
    if (!at || m_records.at(*at).state != DownloadRecord::State::preparing || m_tasks.contains(id)) {
        transfer->cancel();
        return false;
    }
    m_tasks.insert(id, std::move(transfer));
    m_records[*at].state = DownloadRecord::State::downloading;
    save();
    return true;
}

void DownloadManager::updateProgress(const QString &id, qint64 receivedBytes, qint64 totalBytes)
{
    const std::optional<qsizetype> at = index(id);
    if (!at)
        return;
    // Byte counts change in memory with only recordUpdated raised, and they reach the disk with
    // the next save.
    m_records[*at].receivedBytes = receivedBytes;
    m_records[*at].totalBytes = totalBytes;
    Q_EMIT recordUpdated(id);
}

bool DownloadManager::editRecord(const QString &id, const std::function<void(DownloadRecord &)> &edit)
{
    const std::optional<qsizetype> at = index(id);
    if (!at)
        return false;
    // The edit neither saves nor signals; that is left to the caller.
    edit(m_records[*at]);
    return true;
}

QString DownloadManager::userAgent() const
{
    const QString agent = m_link ? m_link->userAgent() : QString();
    // An empty agent from the link, or no link at all, gives a fixed default agent string.
    return agent.isEmpty() ? u"VLC/3.0.20 LibVLC/3.0.20"_s : agent;
}

void DownloadManager::setSpeed(const QString &id, double bytesPerSecond)
{
    // The signal is raised on every report, even an unchanged speed, while dropSpeed signals only
    // when an entry was there.
    m_speeds.insert(id, bytesPerSecond);
    Q_EMIT totalSpeedChanged();
}

void DownloadManager::dropSpeed(const QString &id)
{
    if (m_speeds.remove(id) > 0)
        Q_EMIT totalSpeedChanged();
}
