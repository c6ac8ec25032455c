#pragma once

#include "sources/DownloadThrottle.h"
#include "sources/ImageMemoryCache.h"

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;

// Loads the catalogue's artwork (logos, posters, backdrops, stills, cast photos). Decoded
// images stay in memory, raw answers in a disk cache inside the data folder; six downloads
// run at once and the rest wait in the order asked; everybody asking for one address at
// the same time shares one download; addresses that gave no image are remembered.
class ImageLoader : public QObject
{
    Q_OBJECT
public:
    static constexpr int memoryCountLimit = 600;
    static constexpr qint64 memoryCostLimit = 120 * 1024 * 1024;
    static constexpr qint64 diskCapacityDefault = 300 * 1024 * 1024;
    static constexpr qint64 diskCapacityMinimum = 10 * 1024 * 1024;
    static constexpr int downloadLimit = 6;
    static constexpr int transferTimeoutMs = 15000;
    static constexpr int resourceTimeoutMs = 25000;
    // A server that is down or unreachable is asked again after this long; a 4xx answer or a
    // body that is no image is not asked again until the caches are cleared.
    static constexpr qint64 transientBackOffMs = 2 * 60 * 1000;

    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    // The one loader of the process, created on first use with its disk cache in
    // "ImageCache" inside the data folder. It works on a thread of its own, so walking or
    // trimming a big disk cache never holds the window; it lives until the application
    // object goes.
    static ImageLoader &shared();

    explicit ImageLoader(const QString &diskCacheFolder, QObject *parent = nullptr);
    ~ImageLoader() override;

    // The image of the address, or a null image when it cannot be had. Callable from any
    // thread; the result is delivered from the loader's thread. An image in memory comes
    // back as a finished future.
    QFuture<QImage> image(const QUrl &url);

    // A look-up in memory only, without waiting; null when the image is not there.
    QImage cachedImage(const QUrl &url);

    QString userAgent() const;
    void setUserAgent(const QString &userAgent);

    // For cache maintenance and the user's cache clearing; callable from any thread. The disk
    // work runs on the loader's thread: the futures finish once it is done.
    void clearMemory();
    void clearFailed();
    // The old entries are deleted in the background.
    QFuture<void> clearDiskCache();
    QFuture<void> clearCaches();
    // Never below diskCapacityMinimum. Trims the disk cache to the new capacity; the future
    // gives the disk usage after it.
    QFuture<qint64> setDiskCapacity(qint64 bytes);
    qint64 diskCapacity() const;
    // On the loader's thread the disk usage now; on any other thread the last one measured
    // there (after every stored answer, trimming and clearing), without waiting.
    qint64 diskUsage() const;

    // True while the address is answered with nothing without asking the network.
    bool hasFailed(const QUrl &url) const;
    void setClock(Clock clock);
    // The folder whose files may be loaded (the download posters); by default "Downloads" in
    // the data folder.
    void setDownloadsFolder(const QString &folder);

    // Only http(s) addresses with a host, and files inside the downloads folder once links
    // and ".." are resolved, are ever requested.
    static bool isFetchable(const QUrl &url, const QString &downloadsFolder);

    // Deletes what clearings left beside the disk cache folder ("<folder>.cleared-…"). Any thread.
    static void removeClearedFolders(const QString &diskCacheFolder);

private:
    static constexpr const char *clearedSuffix = ".cleared-";

    struct Download
    {
        std::shared_ptr<QPromise<QImage>> promise;
        QFuture<QImage> future;
    };
    enum class Failure { none, permanent, transient };

    QFuture<QImage> claim(const QUrl &url);
    void fetch(const QUrl &url);
    void onReply(const QUrl &url, QNetworkReply *reply, bool fromDisk);
    void decode(const QUrl &url, const QByteArray &body);
    void finishDownload(const QUrl &url, const QImage &image, Failure failure);
    void noteDiskUsage() const;
    // Runs the work on the loader's thread, at once when called there.
    template<typename Work>
    auto onLoaderThread(Work work) -> QFuture<decltype(work())>;

    ImageMemoryCache m_memory;
    DownloadThrottle m_throttle;
    QNetworkAccessManager *m_network = nullptr;
    QNetworkDiskCache *m_diskCache = nullptr;
    // Guards the failed set, the user agent and the clock, which other threads read and set.
    mutable QMutex m_mutex;
    // Address -> clock time from which it may be asked again; -1 for never.
    QHash<QUrl, qint64> m_failed;
    QHash<QUrl, Download> m_inFlight;
    QString m_userAgent = QStringLiteral("VLC/3.0.20 LibVLC/3.0.20");
    Clock m_clock;
    QString m_downloadsFolder;
    mutable std::atomic<qint64> m_diskUsage { 0 };
    std::atomic<qint64> m_diskCapacity { diskCapacityDefault };
};
