// Cache maintenance against a full cache: 20,000 artwork entries and 100 catalogue files. Measures
// what the main thread waits for: the artwork cache's first size (a walk of its folder), emptying
// it, and one maintenance pass that trims it to its budget (longest main-thread stall and total).
#include "foundation/StoreTimer.h"
#include "maintenance/CacheManager.h"
#include "sources/ImageLoader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkCacheMetaData>
#include <QNetworkDiskCache>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QThreadPool>
#include <QUuid>

#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int imageCount = 20'000;
constexpr qint64 imageBytes = 6'000;
constexpr int catalogueCount = 100;

class IdleTimer final : public StoreTimer
{
public:
    void start(std::chrono::milliseconds) override { m_active = true; }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

private:
    bool m_active = false;
};

void fillImages(const QString &folder)
{
    QNetworkDiskCache filler;
    filler.setCacheDirectory(folder);
    filler.setMaximumCacheSize(qint64(imageCount) * imageBytes * 4);
    const QByteArray body(imageBytes, 'x');
    for (int i = 0; i < imageCount; ++i) {
        QNetworkCacheMetaData meta;
        meta.setUrl(QUrl(QStringLiteral("http://images.test/poster/%1.jpg").arg(i)));
        meta.setSaveToDisk(true);
        meta.setRawHeaders({ { "Content-Type", "image/jpeg" } });
        QIODevice *device = filler.prepare(meta);
        device->write(body);
        filler.insert(device);
    }
}

void fillCatalogues(const QString &folder)
{
    for (int i = 0; i < catalogueCount; ++i) {
        QFile file(folder + QStringLiteral("/cache-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
            + QStringLiteral(".json"));
        file.open(QIODevice::WriteOnly);
        // 900 KB each: 90 MB of catalogue, which leaves the artwork its 20 MB floor of a 100 MB limit.
        file.resize(900'000);
    }
}

// The longest gap between turns of the main event loop while `work` runs to its end.
struct Stall
{
    qint64 longestMs = 0;
    qint64 totalMs = 0;
};

template <typename Start, typename Done> Stall watchMainThread(Start start, Done done)
{
    QElapsedTimer total;
    QElapsedTimer sinceTurn;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = qMax(longest, sinceTurn.restart());
    });
    total.start();
    sinceTurn.start();
    ticker.start();
    start();
    // The synchronous part counts as a stall too.
    longest = qMax(longest, sinceTurn.restart());
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ticker.stop();
    return { longest, total.elapsed() };
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("NABRIO_DATA_DIR", dir.path().toUtf8());
    const QString imageFolder = dir.path() + QStringLiteral("/ImageCache");
    std::printf("filling %d artwork entries and %d catalogue files...\n", imageCount, catalogueCount);
    fillImages(imageFolder);
    fillCatalogues(dir.path());
    // On disk, as an old cache is: deleting files still only in memory costs next to nothing.
    ::sync();

    {
        ImageLoader images(imageFolder);
        QElapsedTimer timer;
        timer.start();
        const qint64 size = images.diskUsage();
        std::printf("first cacheSize(): %lld ms (%lld bytes)\n", static_cast<long long>(timer.elapsed()), static_cast<long long>(size));
        timer.restart();
        images.diskUsage();
        std::printf("second cacheSize(): %lld ms\n", static_cast<long long>(timer.elapsed()));
    }

    {
        // As in the program: the loader works on a thread of its own.
        QThread loaderThread;
        auto *loader = new ImageLoader(imageFolder);
        loader->moveToThread(&loaderThread);
        loaderThread.start();
        const auto stop = qScopeGuard([&] {
            QMetaObject::invokeMethod(loader, [loader] { delete loader; }, Qt::BlockingQueuedConnection);
            loaderThread.quit();
            loaderThread.wait();
        });
        ImageLoader &images = *loader;
        CacheManager::Options options;
        options.folder = dir.path();
        options.images = &images;
        options.timers = [] { return std::unique_ptr<StoreTimer>(new IdleTimer); };
        options.clearTitleData = [] {};
        QFile settings(dir.path() + QStringLiteral("/storage-settings.json"));
        settings.open(QIODevice::WriteOnly);
        settings.write(R"({"limitMB": 100, "interval": "never"})");
        settings.close();
        CacheManager manager(options);

        bool finished = false;
        QObject::connect(&manager, &CacheManager::maintenanceFinished, [&] { finished = true; });
        const Stall pass = watchMainThread([&] { manager.start(); }, [&] { return finished; });
        std::printf("maintenance pass (start, trim to %lld bytes): longest main-thread stall %lld ms, total %lld ms; artwork now %lld bytes\n",
            static_cast<long long>(manager.imageBudget()), static_cast<long long>(pass.longestMs),
            static_cast<long long>(pass.totalMs), static_cast<long long>(images.diskUsage()));

        finished = false;
        const Stall again = watchMainThread([&] { manager.runMaintenance(); }, [&] { return finished; });
        std::printf("maintenance pass (nothing to trim): longest main-thread stall %lld ms, total %lld ms\n",
            static_cast<long long>(again.longestMs), static_cast<long long>(again.totalMs));
    }

    fillImages(imageFolder);
    ::sync();
    {
        ImageLoader images(imageFolder);
        images.diskUsage();
        QElapsedTimer timer;
        timer.start();
        (void)images.clearDiskCache();
        std::printf("clear() of %d entries: %lld ms on the main thread\n", imageCount, static_cast<long long>(timer.elapsed()));
        timer.restart();
        QThreadPool::globalInstance()->waitForDone();
        std::printf("  then deleted in the background in %lld ms\n", static_cast<long long>(timer.elapsed()));
    }
    return 0;
}
