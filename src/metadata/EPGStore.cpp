/*
 * Keeps the programme guide of live channels from xtream playlists, keyed by playlist and stream
 * id. A key is first requested through solicitar and waits in a queue. siguienteDeLaCola starts at
 * most maxRunning loads through the host's loadEPG, and each answer stores the entries, records
 * when they arrived, frees its slot and drains the queue again. A coarse timer refreshes the guide
 * clock m_ahora, and every change bumps the revision. All readings compare programmes against
 * m_ahora, not the wall clock, so they change only on a tick. setStore must supply the host before
 * any key can be made or loaded. The QVariant overloads let QML pass keys as opaque values and
 * programmes as maps.
 */
#include "metadata/EPGStore.h"

#include "foundation/Localized.h"
#include "foundation/WhenFinished.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

// Both the playlist and the stream id take part in the hash.
size_t qHash(const EPGClave &key, size_t seed)
{
    return qHashMulti(seed, key.playlistID, key.streamID);
}

namespace {

// Live item ids begin with this; a playback request's stream id is its item id with the prefix
// removed.
const QString livePrefix = QStringLiteral("live-");

// Fills each "%d" of a localised pattern with the next number.
QString fill(QString pattern, std::initializer_list<qint64> numbers)
{
    // Each number fills the first "%d" still left. Surplus numbers are ignored: "quedan %d h %d
    // min" with {2, 5} becomes "quedan 2 h 5 min".
    for (qint64 number : numbers) {
        const qsizetype at = pattern.indexOf(QLatin1String("%d"));
        if (at < 0)
            break;
        pattern.replace(at, 2, QString::number(number));
    }
    return pattern;
}

} // namespace

EPGStore &EPGStore::shared()
{
    static EPGStore *const instance = [] {
        auto *guide = new EPGStore;
        if (QCoreApplication *application = QCoreApplication::instance()) {
            guide->moveToThread(application->thread());
            guide->setParent(application);
        }
        return guide;
    }();
    return *instance;
}

EPGStore::EPGStore(QObject *parent)
    : QObject(parent)
    , m_now([] { return QDateTime::currentDateTime(); })
{
    // Sets the guide clock at once, so readings made before the first tick have a time.
    m_ahora = m_now();
    m_reloj.setInterval(clockIntervalMs);
    m_reloj.setTimerType(Qt::CoarseTimer);
    connect(&m_reloj, &QTimer::timeout, this, &EPGStore::tick);
    m_reloj.start();
}

void EPGStore::setStore(QObject *store, Host host)
{
    m_store = store;
    m_host = std::move(host);
}

void EPGStore::setNow(Now now)
{
    // A null function restores the wall clock.
    m_now = now ? std::move(now) : Now([] { return QDateTime::currentDateTime(); });
}

void EPGStore::tick()
{
    m_ahora = m_now();
    // Bumps the revision even when no guide changed, so time-dependent readings such as the
    // current programme and the time left are re-read.
    bump();
}

void EPGStore::stopClock()
{
    m_reloj.stop();
}

void EPGStore::bump()
{
    ++m_revision;
    Q_EMIT revisionChanged();
}

// --- Keys --------------------------------------------------------------------------------------

std::optional<EPGStore::Clave> EPGStore::clave(const MediaItem &item) const
{
    // A key exists only for a live item whose id starts with "live-", when the host can report a
    // selected playlist and that playlist is of kind xtream. The key uses the selected playlist
    // and the item's streamID.
    if (item.kind != MediaKind::live || !item.id.startsWith(livePrefix) || !hasHost() || !m_host.selectedPlaylistID)
        return std::nullopt;
    const std::optional<QUuid> selected = m_host.selectedPlaylistID();
    if (!selected || m_host.playlistKind(*selected) != PlaylistKind::xtream)
        return std::nullopt;
    return Clave { *selected, item.streamID };
}

std::optional<EPGStore::Clave> EPGStore::clave(const PlaybackRequest &request) const
{
    // Here the playlist comes from the request, and the stream id is taken from the item id:
    // "live-123" gives "123".
    if (!request.isLive || request.kind != MediaKind::live || !request.itemID || !request.itemID->startsWith(livePrefix)
        || !request.playlistID || !hasHost())
        return std::nullopt;
    if (m_host.playlistKind(*request.playlistID) != PlaylistKind::xtream)
        return std::nullopt;
    return Clave { *request.playlistID, request.itemID->mid(livePrefix.size()) };
}

// --- Requests ----------------------------------------------------------------------------------

qint64 EPGStore::waitAfterAnswer(const Clave &clave) const
{
    // The seconds to wait before asking again after an answer: 1800 when the answer held no
    // entries, 60 when every entry has ended, 600 when some remain but none is on air, and 1800
    // when one is on air.
    const auto list = m_guias.constFind(clave);
    if (list == m_guias.constEnd() || list->isEmpty())
        return 1800;
    if (programas(clave).isEmpty())
        return 60;
    if (!actual(clave))
        return 600;
    return 1800;
}

void EPGStore::solicitar(const std::optional<Clave> &clave, bool urgente)
{
    // A key that is already loading is never queued a second time.
    if (!clave || m_cargando.contains(*clave))
        return;
    // A key that was never answered has no time recorded, so it goes straight to the queue.
    if (const auto asked = m_pedidaEn.constFind(*clave); asked != m_pedidaEn.constEnd()) {
        // The guide clock against the real time of the answer: right after an answer the clock
        // is behind, and no wait is over until it ticks.
        const qint64 passed = asked->msecsTo(m_ahora);
        // If every entry of the last answer has ended, the wait is 60 s: a request 30 s after the
        // answer is dropped, and one 61 s after is queued.
        if (passed < waitAfterAnswer(*clave) * 1000)
            return;
    }
    // The queue holds no duplicates. An urgent request moves an already queued key to the front; a
    // non-urgent one leaves it where it is.
    const qsizetype queued = m_cola.indexOf(*clave);
    if (queued < 0) {
        if (urgente)
            m_cola.prepend(*clave);
        else
            m_cola.append(*clave);
    } else if (urgente && queued > 0) {
        m_cola.move(queued, 0);
    }
    siguienteDeLaCola();
}

void EPGStore::abandonar(const std::optional<Clave> &clave)
{
    // Affects only the queue; a load already under way still completes and is answered.
    if (clave)
        m_cola.removeAll(*clave);
}

void EPGStore::siguienteDeLaCola()
{
    // Without a host, taken keys are dropped.
    while (m_enCurso < maxRunning && !m_cola.isEmpty()) {
        const Clave clave = m_cola.takeFirst();
        if (!hasHost())
            continue;
        const std::optional<QUuid> selected = m_host.selectedPlaylistID ? m_host.selectedPlaylistID() : std::nullopt;
        // A key starts only if its playlist is the selected one or the host still reports a kind
        // for it.
        if (selected == clave.playlistID || m_host.playlistKind(clave.playlistID).has_value())
            start(clave);
        // Otherwise the playlist went away: dropped without an answer.
    }
}

void EPGStore::start(const Clave &clave)
{
    // The key is marked as loading and the revision bumped before the load begins, so views show
    // Cargando until the answer.
    ++m_enCurso;
    m_cargando.insert(clave);
    bump();
    const QFuture<QList<EPGEntry>> future = m_host.loadEPG(clave.playlistID, clave.streamID, entryLimit);
    whenFinished(future, this, [this, clave](const QFuture<QList<EPGEntry>> &done) {
        QList<EPGEntry> entries;
        // A cancelled or empty future gives no entries, and result() rethrows a stored exception,
        // which is caught here.
        try {
            if (!done.isCanceled() && done.resultCount() > 0)
                entries = done.result();
        } catch (...) {
            // A loader that failed after all: the channel counts as having no guide.
        }
        // Every finished load reaches answer, so its slot is freed whatever the outcome.
        answer(clave, entries);
    });
}

void EPGStore::answer(const Clave &clave, const QList<EPGEntry> &entries)
{
    // Replaces the key's whole guide, even with an empty list. The time recorded comes from
    // m_now(), not the guide clock.
    m_guias.insert(clave, entries);
    m_pedidaEn.insert(clave, m_now());
    m_cargando.remove(clave);
    --m_enCurso;
    bump();
    siguienteDeLaCola();
}

// --- Reading -----------------------------------------------------------------------------------

std::optional<EPGEntry> EPGStore::actual(const std::optional<Clave> &clave) const
{
    if (!clave)
        return std::nullopt;
    // Returns the first entry in list order that covers the clock, with start inclusive and end
    // exclusive.
    for (const EPGEntry &entry : m_guias.value(*clave)) {
        if (entry.start <= m_ahora && m_ahora < entry.end)
            return entry;
    }
    return std::nullopt;
}

std::optional<EPGEntry> EPGStore::siguiente(const std::optional<Clave> &clave) const
{
    if (!clave)
        return std::nullopt;
    for (const EPGEntry &entry : m_guias.value(*clave)) {
        // An entry starting exactly at the clock counts as both current and next.
        if (entry.start >= m_ahora)
            return entry;
    }
    return std::nullopt;
}

QList<EPGEntry> EPGStore::programas(const std::optional<Clave> &clave) const
{
    QList<EPGEntry> left;
    if (!clave)
        return left;
    for (const EPGEntry &entry : m_guias.value(*clave)) {
        // Keeps every entry that has not ended, the current one included.
        if (entry.end > m_ahora)
            left.append(entry);
    }
    return left;
}

bool EPGStore::sinGuia(const std::optional<Clave> &clave) const
{
    // No key means no guide. A key never answered, or one still loading, is not yet judged to have
    // none.
    if (!clave)
        return true;
    if (!m_pedidaEn.contains(*clave) || m_cargando.contains(*clave))
        return false;
    return programas(clave).isEmpty();
}

EPGStore::Vista EPGStore::vista(const std::optional<Clave> &clave) const
{
    // Without a key the view is SinGuia; a key that is loading or was never answered shows
    // Cargando.
    if (!programas(clave).isEmpty())
        return Vista::Programas;
    if (clave && (m_cargando.contains(*clave) || !sinGuia(clave)))
        return Vista::Cargando;
    return Vista::SinGuia;
}

QString EPGStore::quedan(const EPGEntry &entry) const
{
    // Minutes are rounded to the nearest whole number, with at least 1. For example, 150 s gives
    // "quedan 3 min", and 3599 s rounds to 60 min, which gives "quedan 1 h".
    const double seconds = m_ahora.msecsTo(entry.end) / 1000.0;
    const qint64 minutes = std::max<qint64>(1, qint64(std::round(seconds / 60.0)));
    if (minutes < 60)
        return fill(L("quedan %d min"), { minutes });
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (rest == 0)
        return fill(L("quedan %d h"), { hours });
    return fill(L("quedan %d h %d min"), { hours, rest });
}

QString EPGStore::hora(const QDateTime &date)
{
    const bool spanish = Localized::usesSpanish(Localized::current(), Localized::systemLanguages());
    const QLocale locale(spanish ? QStringLiteral("es_ES") : QStringLiteral("en_US"));
    // Always shown in 24-hour local time.
    return locale.toString(date.toLocalTime(), QStringLiteral("HH:mm"));
}

double EPGStore::progreso(const EPGEntry &entry, const QDateTime &ahora)
{
    // A zero or negative length gives 0. Otherwise the fraction is clamped to 0–1: for 20:00–21:00
    // at 20:15 it is 0.25.
    const qint64 duration = entry.start.msecsTo(entry.end);
    if (duration <= 0)
        return 0;
    return std::clamp(double(entry.start.msecsTo(ahora)) / double(duration), 0.0, 1.0);
}

// --- QML ---------------------------------------------------------------------------------------

std::optional<EPGStore::Clave> EPGStore::keyFrom(const QVariant &value)
{
    // Only a QVariant holding a Clave counts; anything else gives no key, which the readings treat
    // as no guide.
    if (!value.isValid() || value.metaType() != QMetaType::fromType<Clave>())
        return std::nullopt;
    return value.value<Clave>();
}

QVariant EPGStore::keyValue(const std::optional<Clave> &clave)
{
    return clave ? QVariant::fromValue(*clave) : QVariant();
}

QVariantMap EPGStore::entryMap(const std::optional<EPGEntry> &entry)
{
    // No entry gives an empty map, which entryFrom reads back as no entry.
    if (!entry)
        return {};
    return {
        { QStringLiteral("id"), entry->id },
        { QStringLiteral("title"), entry->title },
        { QStringLiteral("details"), entry->details },
        { QStringLiteral("start"), entry->start },
        { QStringLiteral("end"), entry->end },
    };
}

std::optional<EPGEntry> EPGStore::entryFrom(const QVariantMap &map)
{
    // Missing fields become empty strings or invalid date-times.
    if (map.isEmpty())
        return std::nullopt;
    EPGEntry entry;
    entry.id = map.value(QStringLiteral("id")).toString();
    entry.title = map.value(QStringLiteral("title")).toString();
    entry.details = map.value(QStringLiteral("details")).toString();
    entry.start = map.value(QStringLiteral("start")).toDateTime();
    entry.end = map.value(QStringLiteral("end")).toDateTime();
    return entry;
}

void EPGStore::solicitar(const QVariant &clave, bool urgente)
{
    solicitar(keyFrom(clave), urgente);
}

void EPGStore::abandonar(const QVariant &clave)
{
    abandonar(keyFrom(clave));
}

QVariant EPGStore::actual(const QVariant &clave) const
{
    return entryMap(actual(keyFrom(clave)));
}

QVariant EPGStore::siguiente(const QVariant &clave) const
{
    return entryMap(siguiente(keyFrom(clave)));
}

QVariantList EPGStore::programas(const QVariant &clave) const
{
    QVariantList rows;
    for (const EPGEntry &entry : programas(keyFrom(clave)))
        rows.append(entryMap(entry));
    return rows;
}

bool EPGStore::sinGuia(const QVariant &clave) const
{
    return sinGuia(keyFrom(clave));
}

bool EPGStore::estaCargando(const QVariant &clave) const
{
    const std::optional<Clave> key = keyFrom(clave);
    return key && m_cargando.contains(*key);
}

// Takes a programme map from QML; an empty map gives empty text.
QString EPGStore::quedan(const QVariantMap &programme) const
{
    const std::optional<EPGEntry> entry = entryFrom(programme);
    return entry ? quedan(*entry) : QString();
}

double EPGStore::progreso(const QVariantMap &programme) const
{
    const std::optional<EPGEntry> entry = entryFrom(programme);
    // Measured against the guide clock, not the wall clock.
    return entry ? progreso(*entry, m_ahora) : 0.0;
}
