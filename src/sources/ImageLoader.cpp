#include "sources/ImageLoader.h"

#include "foundation/AppPaths.h"
#include "foundation/Logging.h"
#include "foundation/Redaction.h"
#include "foundation/WhenFinished.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

namespace {

qint64 monotonicNow()
{
    static const QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer.elapsed();
}

bool isHttp(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// A disk cache whose folders only their owner can enter. The cache makes its folders as the
// umask allows when it first writes; they are narrowed once it has made them.
class OwnerOnlyDiskCache final : public QNetworkDiskCache
{
public:
    using QNetworkDiskCache::QNetworkDiskCache;

    void useFolder(const QString &folder)
    {
        AppPaths::createPrivateFolder(folder);
        setCacheDirectory(folder);
        m_narrowed = false;
    }

    QIODevice *prepare(const QNetworkCacheMetaData &metaData) override
    {
        QIODevice *device = QNetworkDiskCache::prepare(metaData);
        if (!m_narrowed) {
            narrow();
            m_narrowed = true;
        }
        return device;
    }

    void clear() override
    {
        QNetworkDiskCache::clear();
        m_narrowed = false;
    }

private:
    void narrow()
    {
        QFile::setPermissions(cacheDirectory(), ownerOnly);
        QDirIterator folders(cacheDirectory(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (folders.hasNext())
            QFile::setPermissions(folders.next(), ownerOnly);
    }

    bool m_narrowed = false;
};

// Deletions of cleared folders run one at a time: two deleting one folder at once each fail on the files
// the other deleted first, and then neither removes the folder.
QMutex &clearedFolderDeletions()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

bool ImageLoader::isFetchable(const QUrl &url, const QString &downloadsFolder)
{
    if (isHttp(url))
        return !url.host().isEmpty();
    if (!url.isLocalFile() || downloadsFolder.isEmpty())
        return false;
    // Canonical paths: ".." and links cannot lead out of the folder.
    const QString folder = QFileInfo(downloadsFolder).canonicalFilePath();
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    return !folder.isEmpty() && !file.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}

ImageLoader &ImageLoader::shared()
{
    static ImageLoader *const instance = [] {
        auto *loader = new ImageLoader(AppPaths::file(QStringLiteral("ImageCache")));
        QCoreApplication *application = QCoreApplication::instance();
        if (!application)
            return loader;
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("image loader"));
        loader->moveToThread(thread);
        thread->start();
        // Gone with the application: the loader is deleted on its own thread, then the thread ends.
        QObject::connect(application, &QObject::destroyed, [loader, thread] {
            QMetaObject::invokeMethod(loader, [loader] { delete loader; }, Qt::BlockingQueuedConnection);
            thread->quit();
            thread->wait();
            delete thread;
        });
        // Measured on its thread before anybody asks; a big cache takes a while to walk.
        QMetaObject::invokeMethod(loader, [loader] { loader->noteDiskUsage(); }, Qt::QueuedConnection);
        return loader;
    }();
    return *instance;
}

template<typename Work>
auto ImageLoader::onLoaderThread(Work work) -> QFuture<decltype(work())>
{
    using Result = decltype(work());
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> future = promise->future();
    auto run = [promise, work = std::move(work)]() mutable {
        if constexpr (std::is_void_v<Result>) {
            work();
        } else {
            promise->addResult(work());
        }
        promise->finish();
    };
    if (QThread::currentThread() == thread())
        run();
    else
        QMetaObject::invokeMethod(this, std::move(run), Qt::QueuedConnection);
    return future;
}

void ImageLoader::noteDiskUsage() const
{
    m_diskUsage = m_diskCache->cacheSize();
}

ImageLoader::ImageLoader(const QString &diskCacheFolder, QObject *parent)
    : QObject(parent)
    , m_memory(memoryCountLimit, memoryCostLimit)
    , m_throttle(downloadLimit)
    , m_network(new QNetworkAccessManager(this))
    , m_diskCache(new OwnerOnlyDiskCache(this))
    , m_clock(monotonicNow)
    , m_downloadsFolder(AppPaths::file(QStringLiteral("Downloads")))
{
    static_cast<OwnerOnlyDiskCache *>(m_diskCache)->useFolder(diskCacheFolder);
    // Folders an earlier clearing had no time to delete.
    (void)QtConcurrent::run([diskCacheFolder] { removeClearedFolders(diskCacheFolder); });
    m_diskCache->setMaximumCacheSize(diskCapacityDefault);
    m_network->setCache(m_diskCache);
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

ImageLoader::~ImageLoader()
{
    const auto pending = std::exchange(m_inFlight, {});
    delete m_network;
    m_network = nullptr;
    for (const Download &download : pending) {
        download.promise->addResult(QImage());
        download.promise->finish();
    }
}

QFuture<QImage> ImageLoader::image(const QUrl &url)
{
    if (QImage hit = m_memory.find(url); !hit.isNull())
        return QtFuture::makeReadyFuture(std::move(hit));
    if (QThread::currentThread() == thread())
        return claim(url);

    // Views ask from the QML image thread; the bookkeeping and the network live here.
    auto relay = std::make_shared<QPromise<QImage>>();
    relay->start();
    QFuture<QImage> future = relay->future();
    // A watcher, not QFuture::then: a future takes one continuation only, and every asker of an
    // address being downloaded shares its future.
    QMetaObject::invokeMethod(
        this,
        [this, url, relay] {
            whenFinished(claim(url), this, [relay](const QFuture<QImage> &done) {
                relay->addResult(!done.isCanceled() && done.resultCount() > 0 ? done.result() : QImage());
                relay->finish();
            });
        },
        Qt::QueuedConnection);
    return future;
}

QImage ImageLoader::cachedImage(const QUrl &url)
{
    return m_memory.find(url);
}

QFuture<QImage> ImageLoader::claim(const QUrl &url)
{
    if (QImage hit = m_memory.find(url); !hit.isNull())
        return QtFuture::makeReadyFuture(std::move(hit));
    QString downloadsFolder;
    {
        const QMutexLocker locked(&m_mutex);
        if (const auto failed = m_failed.constFind(url); failed != m_failed.constEnd()) {
            if (failed.value() < 0 || m_clock() < failed.value())
                return QtFuture::makeReadyFuture(QImage());
            m_failed.erase(failed);
        }
        downloadsFolder = m_downloadsFolder;
    }
    if (const auto running = m_inFlight.constFind(url); running != m_inFlight.constEnd())
        return running->future;
    if (!isFetchable(url, downloadsFolder)) {
        // Only web addresses and download posters: anything else would read local files or
        // resources. It stays failed without a request.
        qCDebug(lcSources) << "image address not fetched" << Redaction::redact(url);
        const QMutexLocker locked(&m_mutex);
        m_failed.insert(url, -1);
        return QtFuture::makeReadyFuture(QImage());
    }

    Download download;
    download.promise = std::make_shared<QPromise<QImage>>();
    download.promise->start();
    download.future = download.promise->future();
    m_inFlight.insert(url, download);
    m_throttle.acquire([this, url] { fetch(url); });
    return download.future;
}

void ImageLoader::fetch(const QUrl &url)
{
    // A cached answer is used as it is, however old: artwork addresses rarely change their
    // picture, and the network's freshness rules would refetch almost every logo.
    const bool fromDisk = m_diskCache->metaData(url).isValid();
    QNetworkRequest request(url);
    request.setAttribute(
        QNetworkRequest::CacheLoadControlAttribute, fromDisk ? QNetworkRequest::AlwaysCache : QNetworkRequest::PreferNetwork);
    request.setRawHeader("User-Agent", userAgent().toUtf8());
    request.setRawHeader("Accept", "image/*,*/*");
    request.setTransferTimeout(transferTimeoutMs);
    QNetworkReply *reply = m_network->get(request);

    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(resourceTimeoutMs);
    connect(reply, &QNetworkReply::finished, this, [this, url, reply, fromDisk] { onReply(url, reply, fromDisk); });
}

void ImageLoader::onReply(const QUrl &url, QNetworkReply *reply, bool fromDisk)
{
    reply->deleteLater();
    if (fromDisk && reply->error() != QNetworkReply::NoError) {
        // An entry whose data went missing: forget it and ask the network, in the same slot.
        m_diskCache->remove(url);
        fetch(url);
        return;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        const int code = status.toInt();
        qCDebug(lcSources) << "image answered" << code << Redaction::redact(url);
        finishDownload(url, {}, code >= 500 ? Failure::transient : Failure::permanent);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        qCDebug(lcSources) << "image not reached:" << reply->error() << Redaction::redact(url);
        // Only a network that failed may work later; a local file that cannot be read stays so.
        finishDownload(url, {}, isHttp(url) ? Failure::transient : Failure::permanent);
        return;
    }
    const QByteArray body = reply->readAll();
    if (body.isEmpty()) {
        qCDebug(lcSources) << "image body empty" << Redaction::redact(url);
        m_diskCache->remove(url);
        finishDownload(url, {}, Failure::permanent);
        return;
    }
    noteDiskUsage();
    decode(url, body);
}

void ImageLoader::decode(const QUrl &url, const QByteArray &body)
{
    const qint64 cost = body.size();
    whenFinished(QtConcurrent::run([body] { return QImage::fromData(body); }), this, [this, url, cost](const QImage &image) {
        if (image.isNull()) {
            qCDebug(lcSources) << "image body undecodable" << Redaction::redact(url);
            // Kept, it would come back from the disk after the failed set is emptied.
            m_diskCache->remove(url);
            finishDownload(url, {}, Failure::permanent);
            return;
        }
        m_memory.insert(url, image, cost);
        finishDownload(url, image, Failure::none);
    });
}

void ImageLoader::finishDownload(const QUrl &url, const QImage &image, Failure failure)
{
    const Download download = m_inFlight.take(url);
    {
        const QMutexLocker locked(&m_mutex);
        if (failure == Failure::permanent)
            m_failed.insert(url, -1);
        else if (failure == Failure::transient)
            m_failed.insert(url, m_clock() + transientBackOffMs);
    }
    if (download.promise) {
        download.promise->addResult(image);
        download.promise->finish();
    }
    // The slot is given back only after every waiter has its answer.
    QMetaObject::invokeMethod(
        this, [this] { m_throttle.release(); }, Qt::QueuedConnection);
}

QString ImageLoader::userAgent() const
{
    const QMutexLocker locked(&m_mutex);
    return m_userAgent;
}

void ImageLoader::setUserAgent(const QString &userAgent)
{
    const QMutexLocker locked(&m_mutex);
    m_userAgent = userAgent;
}

void ImageLoader::clearMemory()
{
    m_memory.clear();
}

void ImageLoader::clearFailed()
{
    const QMutexLocker locked(&m_mutex);
    m_failed.clear();
}

QFuture<void> ImageLoader::clearDiskCache()
{
    return onLoaderThread([this] {
    // Deleting tens of thousands of entries one by one holds the loader's thread for seconds (a
    // minute on a disk that discards blocks): the folder is moved aside at once, an empty one
    // takes its place, and the old one is deleted in the background.
        auto *cache = static_cast<OwnerOnlyDiskCache *>(m_diskCache);
        const QString folder = QDir(cache->cacheDirectory()).absolutePath();
        const QString aside = folder + QLatin1String(clearedSuffix) + QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (QFileInfo::exists(folder) && QDir().rename(folder, aside)) {
            cache->useFolder(folder);
            (void)QtConcurrent::run([aside] {
                const QMutexLocker lock(&clearedFolderDeletions());
                QDir(aside).removeRecursively();
            });
        }
        // Empties what is left and counts the size again: nothing, once the folder was moved.
        m_diskCache->clear();
        noteDiskUsage();
    });
}

void ImageLoader::removeClearedFolders(const QString &diskCacheFolder)
{
    const QMutexLocker lock(&clearedFolderDeletions());
    const QFileInfo cache(diskCacheFolder);
    const QString prefix = cache.fileName() + QLatin1String(clearedSuffix);
    const QStringList leftovers = cache.dir().entryList({ prefix + QLatin1Char('*') }, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : leftovers)
        QDir(cache.dir().filePath(name)).removeRecursively();
}

QFuture<void> ImageLoader::clearCaches()
{
    clearMemory();
    clearFailed();
    return clearDiskCache();
}

QFuture<qint64> ImageLoader::setDiskCapacity(qint64 bytes)
{
    const qint64 capacity = qMax(bytes, diskCapacityMinimum);
    m_diskCapacity = capacity;
    return onLoaderThread([this, capacity] {
        // Setting the size trims the cache to it at once.
        m_diskCache->setMaximumCacheSize(capacity);
        noteDiskUsage();
        return m_diskUsage.load();
    });
}

qint64 ImageLoader::diskCapacity() const
{
    return m_diskCapacity;
}

qint64 ImageLoader::diskUsage() const
{
    if (QThread::currentThread() == thread())
        noteDiskUsage();
    return m_diskUsage;
}

bool ImageLoader::hasFailed(const QUrl &url) const
{
    const QMutexLocker locked(&m_mutex);
    const auto failed = m_failed.constFind(url);
    return failed != m_failed.constEnd() && (failed.value() < 0 || m_clock() < failed.value());
}

void ImageLoader::setDownloadsFolder(const QString &folder)
{
    const QMutexLocker locked(&m_mutex);
    m_downloadsFolder = folder;
}

void ImageLoader::setClock(Clock clock)
{
    const QMutexLocker locked(&m_mutex);
    m_clock = clock ? std::move(clock) : Clock(monotonicNow);
}
