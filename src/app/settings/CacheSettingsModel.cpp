/*
 * Backs the cache group of the settings with a store, a cache manager and a refresh timer, any of
 * them replaceable. The usage bar, the legends and the summary read the manager's usage and its
 * size limit. The limit, the interval and the cleaning actions go back to the manager, or to the
 * store for the catalogue. While active, each tick asks the manager to measure again and restarts
 * the timer for 3 s. Usage, preference and measurement signals, and language changes, all re-emit
 * changed. Byte and date texts are built here by hand, for Spanish or English.
 */
#include "CacheSettingsModel.h"

#include "app/Application.h"
#include "foundation/Localized.h"
#include "maintenance/CacheInterval.h"
#include "maintenance/CacheManager.h"
#include "store/AppStore.h"

#include <QLocale>
#include <QVariantMap>

#include <array>
#include <cmath>

namespace {

bool inSpanish()
{
    return Localized::usesSpanish(Localized::current(), Localized::systemLanguages());
}

} // namespace

StoreTimerFactory &CacheSettingsModel::timerSource()
{
    // Built once, on the first call. The reference returned lets a test replace the factory before
    // QML creates models.
    static StoreTimerFactory factory = systemTimers();
    return factory;
}

CacheSettingsModel::CacheSettingsModel(QObject *parent)
    : CacheSettingsModel(&NabrioApp::store(), &CacheManager::shared(), timerSource(), parent)
{
}

CacheSettingsModel::CacheSettingsModel(AppStore *store, CacheManager *manager, StoreTimerFactory timers, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_manager(manager)
    , m_refresh(timers())
{
    // Each timeout runs tick, which measures and re-arms the timer.
    connect(m_refresh.get(), &StoreTimer::timeout, this, &CacheSettingsModel::tick);
    if (m_manager) {
        connect(m_manager, &CacheManager::usageChanged, this, &CacheSettingsModel::changed);
        connect(m_manager, &CacheManager::preferencesChanged, this, &CacheSettingsModel::changed);
        // "Próxima" shows the current time once the next cleaning is past.
        connect(m_manager, &CacheManager::measured, this, &CacheSettingsModel::changed);
    }
    // Language changes re-read every translated text and the decimal mark.
    if (m_store)
        connect(m_store, &AppStore::languageRevisionChanged, this, &CacheSettingsModel::changed);
}

CacheSettingsModel::~CacheSettingsModel() = default;

void CacheSettingsModel::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    // Turning on measures at once instead of waiting for the first timeout.
    if (m_active)
        tick();
    else
        m_refresh->stop();
    Q_EMIT activeChanged();
}

void CacheSettingsModel::tick()
{
    // A timeout arriving after the group is hidden does not measure or restart the timer.
    if (!m_active)
        return;
    if (m_manager)
        m_manager->refresh();
    m_refresh->start(std::chrono::seconds(refreshSeconds));
}

CacheUsage CacheSettingsModel::usage() const
{
    return m_manager ? m_manager->usage() : CacheUsage {};
}

qint64 CacheSettingsModel::limitBytes() const
{
    // With no manager, the default preferences' limit stands in, so the limit texts and the bar
    // still have a value.
    return m_manager ? m_manager->preferences().limitBytes() : CachePreferences().limitBytes();
}

// --- Summary ---------------------------------------------------------------------------------------

QString CacheSettingsModel::title() const
{
    return L("Caché");
}

QString CacheSettingsModel::storedLabel() const
{
    return L("Almacenado en caché");
}

QString CacheSettingsModel::summary() const
{
    const bool spanish = inSpanish();
    // Both figures share one language choice, e.g. "1,5 MB de 500 MB" in Spanish.
    return byteText(usage().total(), spanish) + QLatin1Char(' ') + L("de") + QLatin1Char(' ') + byteText(limitBytes(), spanish);
}

bool CacheSettingsModel::overLimit() const
{
    return usage().total() > limitBytes();
}

double CacheSettingsModel::scale(qint64 limitBytes, const CacheUsage &usage)
{
    const double larger = double(qMax(limitBytes, usage.total()));
    // Floors the divisor so an empty cache with no limit divides by 1, not 0, giving shares of 0.
    return larger < 2 ? 1.0 : larger;
}

double CacheSettingsModel::share(qint64 bytes) const
{
    // A negative byte count counts as 0. For example, 250 MB of images against a 500 MB limit and
    // a 400 MB total gives 0.5.
    return double(qMax<qint64>(bytes, 0)) / scale(limitBytes(), usage());
}

double CacheSettingsModel::imagesShare() const
{
    return share(usage().images);
}

double CacheSettingsModel::catalogShare() const
{
    return share(usage().catalog);
}

double CacheSettingsModel::metadataShare() const
{
    return share(usage().metadata);
}

QStringList CacheSettingsModel::legends() const
{
    const bool spanish = inSpanish();
    const CacheUsage figures = usage();
    const QString dot = QStringLiteral(" · ");
    return {
        L("Carátulas") + dot + byteText(figures.images, spanish),
        L("Catálogo") + dot + byteText(figures.catalog, spanish),
        L("Datos de títulos") + dot + byteText(figures.metadata, spanish),
    };
}

// --- Limit -----------------------------------------------------------------------------------------

QString CacheSettingsModel::limitTitle() const
{
    return L("Límite de caché");
}

QString CacheSettingsModel::limitDetail() const
{
    return L("Máximo que pueden ocupar las carátulas y los datos de títulos. Al pasarse, se borran primero las carátulas más "
             "antiguas. El catálogo no se recorta solo.");
}

QString CacheSettingsModel::limitText() const
{
    return byteText(limitBytes(), inSpanish());
}

int CacheSettingsModel::limitMB() const
{
    // Whole megabytes by integer division, clamped to the stepper's range so a stored value
    // outside it still shows at an end.
    return int(qBound(CachePreferences::limitMinimumMB, limitBytes() / CachePreferences::bytesPerMB, CachePreferences::limitMaximumMB));
}

void CacheSettingsModel::setLimitMB(int limitMB)
{
    if (m_manager)
        m_manager->setLimitMB(limitMB);
}

int CacheSettingsModel::limitMinimumMB() const
{
    return int(CachePreferences::limitMinimumMB);
}

int CacheSettingsModel::limitMaximumMB() const
{
    return int(CachePreferences::limitMaximumMB);
}

int CacheSettingsModel::limitStepMB() const
{
    return int(CachePreferences::limitStepMB);
}

void CacheSettingsModel::stepLimit(int direction)
{
    if (direction == 0)
        return;
    // Only the sign of direction matters: 5 moves one step, just as 1 does.
    setLimitMB(limitMB() + (direction > 0 ? 1 : -1) * limitStepMB());
}

// --- Automatic cleaning ----------------------------------------------------------------------------

QString CacheSettingsModel::automaticTitle() const
{
    return L("Liberar automáticamente");
}

QString CacheSettingsModel::automaticDetail() const
{
    // With no manager there is no next cleaning, so the text reads that the cache is never cleared
    // by itself.
    if (!m_manager)
        return automaticDetail(std::nullopt, std::nullopt, QDateTime::currentDateTimeUtc(), inSpanish());
    return automaticDetail(m_manager->nextCleaning(), m_manager->preferences().lastCleaned, m_manager->now(), inSpanish());
}

QString CacheSettingsModel::automaticDetail(const std::optional<QDateTime> &nextCleaning,
    const std::optional<QDateTime> &lastCleaned, const QDateTime &now, bool spanish)
{
    if (!nextCleaning)
        return L("No se borra sola: solo cuando tú lo pidas.");
    QString text = L("Borra carátulas y datos de títulos. El catálogo y las descargas no se tocan.");
    if (lastCleaned)
        text += QLatin1Char(' ') + L("Última vez") + QStringLiteral(": ") + dateText(*lastCleaned, spanish) + QLatin1Char('.');
    // A cleaning already overdue shows as now instead of a past date; the measured signal keeps
    // that time current.
    const QDateTime next = *nextCleaning < now ? now : *nextCleaning;
    text += QLatin1Char(' ') + L("Próxima") + QStringLiteral(": ") + dateText(next, spanish) + QLatin1Char('.');
    return text;
}

QStringList CacheSettingsModel::intervalTitles() const
{
    QStringList titles;
    for (CacheInterval interval : CacheIntervals::all())
        titles.append(CacheIntervals::title(interval));
    return titles;
}

int CacheSettingsModel::intervalIndex() const
{
    const CacheInterval interval = m_manager ? m_manager->preferences().interval : CachePreferences().interval;
    // Gives -1 when the stored interval is not among CacheIntervals::all().
    return int(CacheIntervals::all().indexOf(interval));
}

void CacheSettingsModel::setIntervalIndex(int index)
{
    // Out-of-range indices are ignored.
    if (m_manager && index >= 0 && index < CacheIntervals::all().size())
        m_manager->setInterval(CacheIntervals::all().at(index));
}

// --- Clearing --------------------------------------------------------------------------------------

QString CacheSettingsModel::cleanTitle() const
{
    return L("Limpiar ahora");
}

QString CacheSettingsModel::cleanDetail() const
{
    return L("Las carátulas y los datos de títulos se vuelven a bajar solos. El catálogo se vuelve a pedir al servidor. Tus "
             "descargas no se tocan.");
}

QString CacheSettingsModel::cleanLabel() const
{
    return L("Limpiar…");
}

QVariantList CacheSettingsModel::cleanItems() const
{
    const auto item = [](const QString &title, const char *symbol, bool destructive) {
        return QVariantMap {
            { QStringLiteral("title"), title },
            { QStringLiteral("symbol"), QString::fromLatin1(symbol) },
            { QStringLiteral("destructive"), destructive },
        };
    };
    return {
        item(L("Carátulas"), "photo", false),
        item(L("Catálogo"), "list.bullet.rectangle", true),
        item(L("Todo"), "trash", true),
    };
}

void CacheSettingsModel::clean(int index)
{
    // The index follows the order of cleanItems: 0 artwork, 1 catalogue, 2 everything. Anything
    // else is ignored.
    if (index >= 0 && index <= int(Clean::everything))
        clean(Clean(index));
}

void CacheSettingsModel::clean(Clean what)
{
    switch (what) {
    case Clean::images:
        if (m_manager)
            m_manager->purgeImages();
        break;
    case Clean::catalog:
        // The catalogue is cleared through the store, not through the cache manager.
        if (m_store)
            m_store->clearCache(true, false, false);
        break;
    case Clean::everything:
        if (m_store)
            m_store->clearCache(true, true, true);
        break;
    }
}

// --- Texts -----------------------------------------------------------------------------------------

QString CacheSettingsModel::byteText(qint64 bytes, bool spanish)
{
    struct Unit
    {
        const char *name;
        double size;
        int decimals;
    };
    // Decimal units with 0, 1 and 2 decimals. There is no unit below KB, so anything under 1000
    // bytes is shown in KB.
    static constexpr std::array<Unit, 3> units { { { "KB", 1e3, 0 }, { "MB", 1e6, 1 }, { "GB", 1e9, 2 } } };
    const double count = double(qMax<qint64>(bytes, 0));
    std::size_t chosen = 0;
    // Keeps the last unit whose quotient reaches 1. For example, 1,500,000 bytes gives 1500 KB and
    // 1.5 MB, so MB is kept.
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (count / units[i].size >= 1)
            chosen = i;
    }
    double value = count / units[chosen].size;
    double factor = std::pow(10.0, units[chosen].decimals);
    double rounded = std::round(value * factor) / factor;
    // 999,999 bytes round to 1,000 KB: that is 1 MB.
    if (rounded >= 1000 && chosen + 1 < units.size()) {
        ++chosen;
        value = count / units[chosen].size;
        factor = std::pow(10.0, units[chosen].decimals);
        rounded = std::round(value * factor) / factor;
    }
    QString number = QString::number(rounded, 'f', units[chosen].decimals);
    // Zeros are chopped only after a decimal point, so "100 KB" keeps its zeros. For example,
    // "1.50" becomes "1.5" and "2.00" becomes "2".
    if (number.contains(QLatin1Char('.'))) {
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(QLatin1Char('.')))
            number.chop(1);
    }
    // Only the mark changes, e.g. "1,5 MB". Format 'f' adds no thousands separators, so no other
    // dot is replaced.
    if (spanish)
        number.replace(QLatin1Char('.'), QLatin1Char(','));
    return number + QLatin1Char(' ') + QLatin1String(units[chosen].name);
}

QString CacheSettingsModel::dateText(const QDateTime &date, bool spanish)
{
    static const std::array<const char *, 12> spanishMonths { "ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sept",
        "oct", "nov", "dic" };
    static const std::array<const char *, 12> englishMonths { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep",
        "Oct", "Nov", "Dec" };
    // The date is shown in local time, whatever time zone it was stored in.
    const QDateTime local = date.toLocalTime();
    const QDate day = local.date();
    const QTime time = local.time();
    // An invalid date's month is 0; clamping keeps the array index in range.
    const int month = qBound(1, day.month(), 12) - 1;
    if (spanish) {
        return QStringLiteral("%1 %2 %3, %4:%5")
            .arg(day.day())
            .arg(QLatin1String(spanishMonths[month]))
            .arg(day.year())
            .arg(time.hour(), 2, 10, QLatin1Char('0'))
            .arg(time.minute(), 2, 10, QLatin1Char('0'));
    }
    // A 12-hour clock: 0 shows as 12 AM and 13 as 1 PM. The minutes keep two digits, but the hour
    // does not.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1 %2, %3, %4:%5 %6")
        .arg(QLatin1String(englishMonths[month]))
        .arg(day.day())
        .arg(day.year())
        .arg(hour)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}
