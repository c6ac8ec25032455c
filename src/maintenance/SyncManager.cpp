/*
 * Runs the library sync. schedule arms a single timer; when it fires, one exchange posts the
 * selected playlist's changes to the service and merges the answer. m_running and m_again
 * serialise exchanges, so a timer firing during an exchange only queues one more run after it, and
 * m_generation lets a later schedule call void an exchange already under way. After each merge the
 * store's resulting library becomes the snapshot under the playlist's sync key and is written to
 * disk later, so the next diff starts from what the service agreed with.
 */
#include "maintenance/SyncManager.h"

#include "foundation/AppPaths.h"
#include "foundation/JSONStore.h"
#include "foundation/Keychain.h"
#include "foundation/LatestWinsWriter.h"
#include "foundation/Logging.h"
#include "maintenance/ServiceAddress.h"
#include "maintenance/SyncDiff.h"
#include "maintenance/SyncKey.h"
#include "maintenance/SyncLibrary.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;

namespace {

// A request whose transfer stalls this long fails without an HTTP status and merges nothing.
constexpr int requestTimeoutMs = 20000;
constexpr auto deviceIDSetting = "nabrio.sync.deviceID"_L1;

QJsonObject entriesToJson(const SyncEntries &entries)
{
    QJsonObject object;
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry)
        object.insert(entry.key(), entry.value().toJson());
    return object;
}

// One unreadable entry refuses the whole object, so a snapshot or an answer is used whole or not
// at all.
std::optional<SyncEntries> entriesFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    SyncEntries entries;
    for (auto entry = object.constBegin(); entry != object.constEnd(); ++entry) {
        std::optional<SyncEntry> read = SyncEntry::fromJson(entry.value());
        if (!read)
            return std::nullopt;
        entries.insert(entry.key(), *read);
    }
    return entries;
}

} // namespace

SyncManager &SyncManager::shared()
{
    static SyncManager *const instance = [] {
        // The service address is read once, at the first call.
        auto *client = new SyncManager(Options { ServiceAddress::base(), AppPaths::file(u"sync.json"_s), systemTimers() });
        if (QCoreApplication *application = QCoreApplication::instance()) {
            // Moved to the application's thread and parented to the application, so it lives there
            // and goes with it, whichever thread made the first call.
            client->moveToThread(application->thread());
            client->setParent(application);
        }
        return client;
    }();
    return *instance;
}

SyncManager::SyncManager(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_pending(m_options.timers().release())
    , m_network(new QNetworkAccessManager(this))
    , m_writer(std::make_unique<LatestWinsWriter>(&JSONStore::writeBytes))
    , m_photos(readPhotos(m_options.photosPath))
{
    // A child, so that it moves to the thread the client moves to.
    m_pending->setParent(this);
    connect(m_pending, &StoreTimer::timeout, this, &SyncManager::pendingElapsed);
    // A redirect may only stay on the service's own scheme, host and port.
    m_network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

SyncManager::~SyncManager()
{
    // Pending snapshot writes finish before the manager goes, so the last merge reaches the disk.
    m_writer->waitForDone();
}

QString SyncManager::accountCode()
{
    // Read from the keyring once and cached; setAccountCode replaces the cached code without
    // touching the keyring.
    if (!m_accountCode)
        m_accountCode = Keychain::get(QString::fromLatin1(accountCodeItem)).value_or(QString()).trimmed();
    return *m_accountCode;
}

void SyncManager::setAccountCode(const QString &code)
{
    m_accountCode = code;
}

QString SyncManager::deviceID()
{
    if (!m_deviceID.isEmpty())
        return m_deviceID;
    QSettings settings;
    // A missing or unreadable setting gives a null UUID, so a new identifier is made and stored,
    // once per settings store.
    const QUuid stored = QUuid::fromString(settings.value(deviceIDSetting).toString());
    if (!stored.isNull()) {
        m_deviceID = stored.toString(QUuid::WithoutBraces);
    } else {
        m_deviceID = QUuid::createUuid().toString(QUuid::WithoutBraces);
        settings.setValue(deviceIDSetting, m_deviceID);
    }
    return m_deviceID;
}

SyncLibrary *SyncManager::library() const
{
    // Null when no store is set or it does not implement SyncLibrary; startExchange then sends
    // nothing.
    return qobject_cast<SyncLibrary *>(m_store.data());
}

void SyncManager::schedule(double seconds)
{
    // The signal goes out even when nothing is scheduled here.
    Q_EMIT scheduleRequested(seconds);
    // The store's saves during a merge ask again; the merge itself is what they would send.
    if (m_applying)
        return;
    if (!m_options.service || accountCode().isEmpty())
        return;
    // Whatever waits or runs now was asked for before this request: its answer no longer counts.
    ++m_generation;
    // Restarting the timer replaces any earlier deadline; a negative delay runs at once, and 1.5 s
    // gives 1500 ms.
    m_pending->start(std::chrono::milliseconds(qint64(std::max(0.0, seconds) * 1000)));
}

void SyncManager::pendingElapsed()
{
    // An exchange is in flight: one more run is remembered, and runEnded starts it when that
    // exchange finishes.
    if (m_running) {
        m_again = true;
        return;
    }
    m_running = true;
    m_again = false;
    // Nothing to send (no store, account code, selection or key): the run ends at once.
    if (!startExchange())
        runEnded();
}

void SyncManager::runEnded()
{
    // Loops so that a queued run that cannot start does not leave m_running set.
    while (m_again) {
        m_again = false;
        if (startExchange())
            return;
    }
    m_running = false;
}

bool SyncManager::startExchange()
{
    SyncLibrary *store = library();
    if (!store || !m_options.service)
        return false;
    const QString code = accountCode();
    if (code.isEmpty())
        return false;
    const std::optional<QUuid> selected = store->selectedPlaylistID();
    if (!selected)
        return false;
    const QList<Playlist> &playlists = store->playlists();
    const auto playlist = std::find_if(playlists.cbegin(), playlists.cend(), [&](const Playlist &p) { return p.id == *selected; });
    if (playlist == playlists.cend())
        return false;
    const std::optional<QString> key = SyncKey::key(*playlist, store->password(*playlist));
    if (!key)
        return false;

    const SyncEntries current = store->syncPhoto(*selected);
    // The diff runs against the snapshot stored under this key; with none, every entry goes as at
    // a first sync.
    const auto last = m_photos.constFind(*key);
    const SyncEntries changes = SyncDiff::changes(
        current, last == m_photos.cend() ? std::nullopt : std::optional<SyncEntries>(last.value()), QDateTime::currentMSecsSinceEpoch());

    QNetworkRequest request(ServiceAddress::endpoint(*m_options.service, u"v1/sync"_s));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(requestTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply *reply = m_network->post(request, body(*key, code, deviceID(), changes));
    // The exchange keeps the generation, playlist and key of the moment it was sent, so the answer
    // is checked against that state.
    const Exchange exchange { m_generation, *selected, *key };
    connect(reply, &QNetworkReply::finished, this, [this, reply, exchange] { finishExchange(reply, exchange); });
    return true;
}

void SyncManager::finishExchange(QNetworkReply *reply, const Exchange &exchange)
{
    // deleteLater, as this runs from the reply's own finished signal.
    reply->deleteLater();
    bool merged = false;
    SyncLibrary *store = library();
    // A request to schedule made since this exchange began cancelled it.
    if (exchange.generation == m_generation && store) {
        std::optional<SyncEntries> entries;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // No HTTP status means no answer arrived, from a network error or the timeout.
        if (status.isValid())
            entries = answerEntries(status.toInt(), reply->readAll());
        else
            qCInfo(lcMaintenance) << "library sync: no answer from the service:" << reply->error();
        // If the user selected another playlist meanwhile, the answer is dropped.
        if (entries && store->selectedPlaylistID() == exchange.playlistID) {
            m_applying = true;
            store->applySync(exchange.playlistID, *entries);
            m_applying = false;
            // The snapshot is what the store holds after the merge, not the raw answer, so the
            // next diff compares against the library as merged.
            m_photos.insert(exchange.key, store->syncPhoto(exchange.playlistID));
            writePhotos();
            merged = true;
        }
    }
    // Emitted for every finished reply, with false when it was voided, failed or not merged.
    Q_EMIT exchanged(merged);
    runEnded();
}

void SyncManager::writePhotos()
{
    if (m_options.photosPath.isEmpty())
        return;
    // The lambda copies the snapshots now and is encoded later in the writer, so changes made
    // after this call stay out of this write.
    m_writer->writeLater(m_options.photosPath, [photos = m_photos] {
        QJsonObject object;
        for (auto photo = photos.cbegin(); photo != photos.cend(); ++photo)
            object.insert(photo.key(), entriesToJson(photo.value()));
        return JSONStore::encode(object);
    });
}

void SyncManager::waitForWrites()
{
    m_writer->waitForDone();
}

QByteArray SyncManager::body(const QString &key, const QString &code, const QString &device, const SyncEntries &entries)
{
    const QJsonObject object {
        { u"key"_s, key },
        { u"code"_s, code },
        { u"device"_s, device },
        { u"entries"_s, entriesToJson(entries) },
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<SyncEntries> SyncManager::answerEntries(int status, const QByteArray &body)
{
    // Any status outside 2xx counts as no answer.
    if (status < 200 || status > 299)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject answer = document.object();
    if (!answer.contains(u"entries"_s))
        return std::nullopt;
    std::optional<SyncEntries> entries = entriesFromJson(answer.value(u"entries"_s));
    // An empty or missing set of entries is refused, so a merge never empties the library.
    if (!entries || entries->isEmpty())
        return std::nullopt;
    return entries;
}

QHash<QString, SyncEntries> SyncManager::readPhotos(const QString &path)
{
    QHash<QString, SyncEntries> photos;
    if (path.isEmpty())
        return photos;
    const std::optional<QJsonValue> file = JSONStore::read(path);
    if (!file || !file->isObject())
        return photos;
    const QJsonObject object = file->toObject();
    for (auto photo = object.constBegin(); photo != object.constEnd(); ++photo) {
        std::optional<SyncEntries> entries = entriesFromJson(photo.value());
        // One unreadable snapshot drops them all, so every playlist starts again with a first
        // sync.
        if (!entries)
            return {};
        photos.insert(photo.key(), *entries);
    }
    return photos;
}
