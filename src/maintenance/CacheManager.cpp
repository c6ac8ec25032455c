#include "maintenance/CacheManager.h"

#include "foundation/AppPaths.h"
#include "foundation/Logging.h"
#include "foundation/WhenFinished.h"
#include "metadata/TMDBService.h"
#include "model/UUIDText.h"
#include "sources/ImageLoader.h"
#include "sources/StreamResolver.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString catalogPrefix = QStringLiteral("cache-");
const QString catalogSuffix = QStringLiteral(".json");
const QString metadataFileName = QStringLiteral("tmdb-cache.json");

bool isCatalogueFileName(const QString &name)
{
    if (!name.startsWith(catalogPrefix) || !name.endsWith(catalogSuffix))
        return false;
    const QString middle = name.mid(catalogPrefix.size(), name.size() - catalogPrefix.size() - catalogSuffix.size());
    return uuidFromText(middle).has_value();
}

} // namespace

CacheManager &CacheManager::shared()
{
    static CacheManager *const instance = [] {
        auto *manager = new CacheManager;
        if (QCoreApplication *application = QCoreApplication::instance()) {
            manager->moveToThread(application->thread());
            manager->setParent(application);
        }
        return manager;
    }();
    return *instance;
}

CacheManager::CacheManager(QObject *parent)
    : CacheManager(Options {}, parent)
{
}

CacheManager::CacheManager(Options options, QObject *parent)
    : QObject(parent)
    , m_folder(options.folder.isEmpty() ? AppPaths::folder() : options.folder)
    , m_images(options.images)
    , m_now(options.now ? std::move(options.now) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
    , m_timers(options.timers ? std::move(options.timers) : systemTimers())
    , m_clearTitleData(std::move(options.clearTitleData))
    , m_titleDataSettled(std::move(options.titleDataSettled))
{
    if (!m_clearTitleData) {
        m_clearTitleData = [] {
            StreamResolver::memory().clear();
            TMDBService::shared().clearCache();
        };
        // The service removes its file through its background writer.
        if (!m_titleDataSettled)
            m_titleDataSettled = [] { TMDBService::shared().waitForWrites(); };
    }
    const CachePreferences::Loaded loaded = CachePreferences::load(preferencesPath(), now());
    m_preferences = loaded.preferences;
    if (loaded.needsWrite && !m_preferences.save(preferencesPath()))
        qCWarning(lcMaintenance) << "the cache settings could not be written";
}

CacheManager::~CacheManager() = default;

QString CacheManager::preferencesPath() const
{
    return m_folder + QStringLiteral("/storage-settings.json");
}

QDateTime CacheManager::now() const
{
    return m_now();
}

ImageLoader &CacheManager::images() const
{
    return m_images ? *m_images : ImageLoader::shared();
}

void CacheManager::setPreferences(const CachePreferences &preferences)
{
    if (preferences == m_preferences)
        return;
    m_preferences = preferences;
    if (!m_preferences.save(preferencesPath()))
        qCWarning(lcMaintenance) << "the cache settings could not be written";
    applyImageBudget();
    Q_EMIT preferencesChanged();
}

void CacheManager::setLimitMB(qint64 limitMB)
{
    CachePreferences changed = m_preferences;
    changed.limitMB = qBound(CachePreferences::limitMinimumMB, limitMB, CachePreferences::limitMaximumMB);
    setPreferences(changed);
}

void CacheManager::setInterval(CacheInterval interval)
{
    CachePreferences changed = m_preferences;
    changed.interval = interval;
    setPreferences(changed);
}

void CacheManager::start()
{
    if (m_loop)
        return;
    m_loop = m_timers();
    connect(m_loop.get(), &StoreTimer::timeout, this, [this] {
        runMaintenance();
        m_loop->start(std::chrono::seconds(maintenanceIntervalSeconds));
    });
    applyImageBudget();
    runMaintenance();
    m_loop->start(std::chrono::seconds(maintenanceIntervalSeconds));
}

void CacheManager::runMaintenance()
{
    if (const std::optional<qint64> period = CacheIntervals::periodSeconds(m_preferences.interval)) {
        const QDateTime reference = m_preferences.lastCleaned.value_or(m_preferences.since);
        if (reference.secsTo(now()) >= *period) {
            qCInfo(lcMaintenance) << "cleaning the artwork and the title data";
            clearImages();
            clearTitleData();
            noteCleaned();
        }
    }

    measure([this](const FileTotals &first, quint64) {
        const qint64 claimed = CacheUsage::add(first.catalog, first.metadata);
        if (first.metadata > 0 && m_preferences.limitBytes() < CacheUsage::add(claimed, imageFloorBytes)) {
            // The catalogue and the title data leave the artwork less than its floor: the title
            // data goes, the catalogue is never trimmed by itself.
            qCInfo(lcMaintenance) << "title data dropped to keep the cache within its limit";
            clearTitleData();
        }
        measure([this](const FileTotals &second, quint64 number) {
            publish(second, number);
            // The artwork is trimmed on the image loader's thread; a big folder takes a while.
            whenFinished(applyImageBudget(), this, [this](qint64 images) {
                CacheUsage trimmed = m_usage;
                trimmed.images = images;
                setUsage(trimmed);
                Q_EMIT maintenanceFinished();
            });
        });
    });
}

void CacheManager::refresh()
{
    measure([this](const FileTotals &totals, quint64 number) { publish(totals, number); });
}

void CacheManager::noteCleaned()
{
    CachePreferences changed = m_preferences;
    changed.lastCleaned = now();
    setPreferences(changed);
}

void CacheManager::purgeImages()
{
    // Measured once the artwork is gone, so the figures show it.
    whenFinished(images().clearCaches(), this, [this] { refresh(); });
}

void CacheManager::clearImages()
{
    images().clearCaches();
}

void CacheManager::clearTitleData()
{
    m_clearTitleData();
    m_titleDataCleared = true;
}

std::optional<QDateTime> CacheManager::nextCleaning() const
{
    const std::optional<qint64> period = CacheIntervals::periodSeconds(m_preferences.interval);
    if (!period)
        return std::nullopt;
    return m_preferences.lastCleaned.value_or(m_preferences.since).addSecs(*period);
}

qint64 CacheManager::imageBudget() const
{
    const qint64 claimed = CacheUsage::add(m_usage.catalog, m_usage.metadata);
    const qint64 limit = m_preferences.limitBytes();
    return claimed >= limit ? imageFloorBytes : qMax(limit - claimed, imageFloorBytes);
}

QFuture<qint64> CacheManager::applyImageBudget()
{
    return images().setDiskCapacity(imageBudget());
}

CacheManager::FileTotals CacheManager::measureFiles(const QString &folder)
{
    FileTotals totals;
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        const QString name = info.fileName();
        const qint64 size = qMax<qint64>(info.size(), 0);
        if (isCatalogueFileName(name))
            totals.catalog = CacheUsage::add(totals.catalog, size);
        else if (name == metadataFileName)
            totals.metadata = CacheUsage::add(totals.metadata, size);
    }
    return totals;
}

void CacheManager::measure(std::function<void(const FileTotals &, quint64)> done)
{
    const quint64 number = ++m_measuringsStarted;
    const QString folder = m_folder;
    const std::function<void()> settled = m_titleDataCleared ? m_titleDataSettled : std::function<void()>();
    whenFinished(QtConcurrent::run([folder, settled] {
        if (settled)
            settled();
        return measureFiles(folder);
    }),
        this,
        [number, done = std::move(done)](const FileTotals &totals) { done(totals, number); });
}

void CacheManager::publish(const FileTotals &totals, quint64 number)
{
    // A measuring that a later one overtook would publish older figures.
    if (number < m_measuringPublished)
        return;
    m_measuringPublished = number;
    setUsage(CacheUsage { totals.catalog, images().diskUsage(), totals.metadata });
    Q_EMIT measured();
}

void CacheManager::setUsage(const CacheUsage &usage)
{
    if (usage == m_usage)
        return;
    m_usage = usage;
    Q_EMIT usageChanged();
}
