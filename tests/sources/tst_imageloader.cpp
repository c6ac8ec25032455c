/*
 * Runs ImageLoader against a local TestServer to check several behaviours: shared downloads for
 * one address, a cap of six downloads at once with queued starts in asking order, lasting and
 * timed failure records, memory and disk caches, request headers, use from other threads, the disk
 * capacity floor, which addresses may be fetched, and cache folder permissions. init gives each
 * test a fresh temporary cache folder and a loader whose clock reads m_now, so tests move past or
 * stay within the back-off by adding to it instead of sleeping. Futures are awaited with finishes,
 * which keeps the event loop running so network replies can reach the loader.
 */
#include "sources/ImageLoader.h"

#include "foundation/AppPaths.h"

#include "TestEnvironment.h"
#include "TestServer.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFuture>
#include <QImage>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/stat.h>

namespace {

// Encodes a solid image as PNG in memory; the default 8x6 size is what the tests later compare
// decoded results against.
QByteArray pngBytes(QColor color, QSize size = QSize(8, 6))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The body is an 8x6 PNG labelled image/png, so a good download decodes to an image of that size.
TestResponse pngResponse(QColor color = Qt::red)
{
    TestResponse response;
    response.body = pngBytes(color);
    response.contentType = "image/png";
    return response;
}

// qWaitFor runs the event loop while polling, which the loader's replies need; after 10000 ms it
// returns false, so a stuck download fails the check instead of hanging the run.
bool finishes(const QFuture<QImage> &future)
{
    return QTest::qWaitFor([&] { return future.isFinished(); }, 10000);
}

} // namespace

class ImageLoaderTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Held by pointer so that cleanup can choose the order of destruction.
    std::unique_ptr<QTemporaryDir> m_cacheFolder;
    std::unique_ptr<ImageLoader> m_loader;
    // Milliseconds reported by the loader's injected clock; set to 1000 in init and advanced by
    // hand in the back-off tests.
    qint64 m_now = 0;

private Q_SLOTS:
    void init()
    {
        m_cacheFolder = std::make_unique<QTemporaryDir>();
        m_loader = std::make_unique<ImageLoader>(m_cacheFolder->path());
        m_now = 1000;
        // The lambda reads m_now on every call, so later changes to m_now are seen by the loader
        // at once.
        m_loader->setClock([this] { return m_now; });
    }

    void cleanup()
    {
        // The loader is destroyed while its cache folder still exists; the folder is removed after
        // it.
        m_loader.reset();
        m_cacheFolder.reset();
    }

    void twentyAsksForOneAddressMakeOneRequest()
    {
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/logo.png"), pngResponse());
        const QUrl url = server.url(QStringLiteral("/logo.png"));

        QList<QFuture<QImage>> asks;
        // All twenty calls happen before any event loop runs, so each arrives while the first
        // download is still pending and must join it.
        for (int i = 0; i < 20; ++i)
            asks.append(m_loader->image(url));
        for (const auto &ask : std::as_const(asks))
            QVERIFY(finishes(ask));

        const QImage first = asks.first().result();
        QCOMPARE(first.size(), QSize(8, 6));
        for (const auto &ask : std::as_const(asks))
            QCOMPARE(ask.result(), first);
        // One request for twenty asks shows the download was shared, and every future got an equal
        // image.
        QCOMPARE(server.requestsTo(QStringLiteral("/logo.png")).size(), 1);
    }

    // Two servers, so the network layer's own limit of six connections per host cannot
    // be what holds the seventh download back.
    void sixDownloadsRunAtOnceAndTheRestStartInTheOrderAsked()
    {
        TestServer first;
        TestServer second;
        QVERIFY(first.start());
        QVERIFY(second.start());
        QStringList arrivals;
        // Each request is recorded in arrival order and its reply is held open until releaseHeld,
        // so the download keeps its slot.
        const auto held = [&arrivals](const RecordedRequest &request) {
            arrivals.append(request.path);
            TestResponse response = pngResponse();
            response.held = true;
            return response;
        };
        first.route(QStringLiteral("/*"), held);
        second.route(QStringLiteral("/*"), held);
        // Even indexes go to the first server and odd ones to the second, so neither server sees
        // more than five requests.
        const auto serverOf = [&](int i) -> TestServer & { return i % 2 == 0 ? first : second; };
        const auto pathOf = [](int i) { return QStringLiteral("/image%1.png").arg(i); };

        QList<QFuture<QImage>> asks;
        for (int i = 0; i < 10; ++i)
            asks.append(m_loader->image(serverOf(i).url(pathOf(i))));

        // Once six have arrived, the 200 ms wait checks that no seventh starts while all six are
        // held.
        QTRY_COMPARE(arrivals.size(), 6);
        QTest::qWait(200);
        QCOMPARE(arrivals.size(), 6);
        QStringList running = arrivals;
        // The first six can arrive in any order across two servers, so they are sorted before
        // comparing; single-digit names sort correctly as text.
        running.sort();
        QCOMPARE(running, QStringList({ pathOf(0), pathOf(1), pathOf(2), pathOf(3), pathOf(4), pathOf(5) }));

        // Releasing one download frees one slot, and the next queued address must start: releasing
        // /image0.png must bring /image6.png as the seventh arrival, with six held again.
        for (int i = 0; i < 4; ++i) {
            QVERIFY(serverOf(i).releaseHeld(pathOf(i)));
            QTRY_COMPARE(arrivals.size(), 7 + i);
            QCOMPARE(arrivals.last(), pathOf(6 + i));
            QCOMPARE(first.heldCount() + second.heldCount(), 6);
        }
        // Downloads 4 to 9 are still held at this point; releasing them lets every future finish.
        for (int i = 4; i < 10; ++i)
            QVERIFY(serverOf(i).releaseHeld(pathOf(i)));
        for (const auto &ask : std::as_const(asks)) {
            QVERIFY(finishes(ask));
            QVERIFY(!ask.result().isNull());
        }
        QCOMPARE(arrivals.size(), 10);
    }

    // A 404 is a lasting failure: it is not retried when time passes, only after clearFailed.
    void notFoundIsAnsweredFromTheFailedSetUntilItIsCleared()
    {
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/missing.png"), TestResponse::text("no such image", 404));
        const QUrl url = server.url(QStringLiteral("/missing.png"));

        const QFuture<QImage> ask = m_loader->image(url);
        QVERIFY(finishes(ask));
        QVERIFY(ask.result().isNull());
        QVERIFY(m_loader->hasFailed(url));

        // Ten back-off periods later the address is still failed, so a 404 does not expire on the
        // transient timer.
        m_now += ImageLoader::transientBackOffMs * 10;
        const QFuture<QImage> again = m_loader->image(url);
        // The answer is finished without waiting, so it came from the failed set and no request
        // was made.
        QVERIFY(again.isFinished());
        QVERIFY(again.result().isNull());
        QCOMPARE(server.requestsTo(QStringLiteral("/missing.png")).size(), 1);

        m_loader->clearFailed();
        QVERIFY(finishes(m_loader->image(url)));
        QCOMPARE(server.requestsTo(QStringLiteral("/missing.png")).size(), 2);
    }

    // One row gets a 503 from a running server; the other closes the server first, so the
    // connection is refused.
    void transientFailureIsRetriedAfterTheBackOff_data()
    {
        QTest::addColumn<bool>("serverRunning");
        QTest::newRow("service unavailable") << true;
        QTest::newRow("connection refused") << false;
    }

    void transientFailureIsRetriedAfterTheBackOff()
    {
        QFETCH(bool, serverRunning);
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/busy.png"), TestResponse::text("try later", 503));
        const QUrl url = server.url(QStringLiteral("/busy.png"));
        // The url was taken before closing, so it now names a port where nothing answers.
        if (!serverRunning)
            server.close();
        const auto requestCount = [&] { return server.requestsTo(QStringLiteral("/busy.png")).size(); };

        QVERIFY(finishes(m_loader->image(url)));
        QVERIFY(m_loader->hasFailed(url));

        // One millisecond before the back-off ends, the address still counts as failed and is
        // answered at once without a request.
        m_now += ImageLoader::transientBackOffMs - 1;
        const QFuture<QImage> withinBackOff = m_loader->image(url);
        QVERIFY(withinBackOff.isFinished());
        QVERIFY(withinBackOff.result().isNull());
        if (serverRunning)
            QCOMPARE(requestCount(), 1);

        // At exactly transientBackOffMs after the failure the record has expired: with the failure
        // at 1000, hasFailed is false at 1000 + transientBackOffMs.
        m_now += 1;
        QVERIFY(!m_loader->hasFailed(url));
        const QFuture<QImage> afterBackOff = m_loader->image(url);
        // Not finished on return, so a new download really started rather than a stored answer.
        QVERIFY(!afterBackOff.isFinished());
        QVERIFY(finishes(afterBackOff));
        QVERIFY(afterBackOff.result().isNull());
        if (serverRunning)
            QCOMPARE(requestCount(), 2);
        // The retry fails again and is recorded again.
        QVERIFY(m_loader->hasFailed(url));
    }

    // Every row is served as image/png, and the test expects each one to fail decoding and be kept
    // failed like a 404.
    void bodyThatIsNoImageGivesNothingForGood_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("html") << QByteArray("<html><body>Not found</body></html>");
        QTest::newRow("png header only") << pngBytes(Qt::blue).left(16);
    }

    void bodyThatIsNoImageGivesNothingForGood()
    {
        QFETCH(QByteArray, body);
        TestServer server;
        QVERIFY(server.start());
        TestResponse response;
        response.body = body;
        response.contentType = "image/png";
        server.route(QStringLiteral("/broken.png"), response);
        const QUrl url = server.url(QStringLiteral("/broken.png"));

        const QFuture<QImage> ask = m_loader->image(url);
        QVERIFY(finishes(ask));
        QVERIFY(ask.result().isNull());

        // Ten back-off periods on, the failure has not expired, so a body that cannot be decoded
        // is not treated as transient.
        m_now += ImageLoader::transientBackOffMs * 10;
        QVERIFY(m_loader->hasFailed(url));
        QVERIFY(m_loader->image(url).isFinished());
        QCOMPARE(server.requestsTo(QStringLiteral("/broken.png")).size(), 1);

        m_loader->clearFailed();
        QVERIFY(finishes(m_loader->image(url)));
        QCOMPARE(server.requestsTo(QStringLiteral("/broken.png")).size(), 2);
    }

    // cachedImage answers from memory only; it is null before the first download.
    void imageInMemoryIsReturnedWithoutARequest()
    {
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/poster.png"), pngResponse(Qt::green));
        const QUrl url = server.url(QStringLiteral("/poster.png"));
        QVERIFY(m_loader->cachedImage(url).isNull());

        const QFuture<QImage> ask = m_loader->image(url);
        QVERIFY(finishes(ask));
        const QFuture<QImage> again = m_loader->image(url);
        QVERIFY(again.isFinished());
        QCOMPARE(again.result(), ask.result());
        QCOMPARE(m_loader->cachedImage(url), ask.result());
        // requests() counts every path, so exactly one request was made in total.
        QCOMPARE(server.requests().size(), 1);
    }

    void diskCacheAnswersWhenMemoryIsEmpty()
    {
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/backdrop.png"), pngResponse(Qt::yellow));
        const QUrl url = server.url(QStringLiteral("/backdrop.png"));
        const QFuture<QImage> ask = m_loader->image(url);
        QVERIFY(finishes(ask));
        // A positive disk usage shows the downloaded bytes were written to the cache folder.
        QVERIFY(m_loader->diskUsage() > 0);

        // Only memory is emptied, so the next ask must be answered from disk.
        m_loader->clearMemory();
        QVERIFY(m_loader->cachedImage(url).isNull());
        const QFuture<QImage> fromDisk = m_loader->image(url);
        QVERIFY(finishes(fromDisk));
        QCOMPARE(fromDisk.result(), ask.result());

        // The next run of the program finds the same folder.
        ImageLoader nextRun(m_cacheFolder->path());
        // A second loader on the same folder still makes no request, so the disk cache is read
        // back from files.
        const QFuture<QImage> nextRunAsk = nextRun.image(url);
        QVERIFY(finishes(nextRunAsk));
        QCOMPARE(nextRunAsk.result(), ask.result());
        QCOMPARE(server.requests().size(), 1);
    }

    void clearingCachesForgetsImagesAndFailures()
    {
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/ok.png"), pngResponse());
        server.route(QStringLiteral("/gone.png"), TestResponse::text("gone", 404));
        const QUrl ok = server.url(QStringLiteral("/ok.png"));
        const QUrl gone = server.url(QStringLiteral("/gone.png"));
        QVERIFY(finishes(m_loader->image(ok)));
        QVERIFY(finishes(m_loader->image(gone)));

        // clearCaches drops memory, disk and the failed set together; afterwards both addresses
        // are requested a second time.
        m_loader->clearCaches();
        QVERIFY(m_loader->cachedImage(ok).isNull());
        QVERIFY(!m_loader->hasFailed(gone));
        QCOMPARE(m_loader->diskUsage(), 0);

        const QFuture<QImage> okAgain = m_loader->image(ok);
        QVERIFY(finishes(okAgain));
        QVERIFY(!okAgain.result().isNull());
        QVERIFY(finishes(m_loader->image(gone)));
        QCOMPARE(server.requestsTo(QStringLiteral("/ok.png")).size(), 2);
        QCOMPARE(server.requestsTo(QStringLiteral("/gone.png")).size(), 2);
    }

    void sendsTheUserAgentAndAcceptsAnyImage()
    {
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/logo.png"), pngResponse());
        // Checks the default agent first, then that a changed agent and the accept header reach
        // the server on a GET.
        QCOMPARE(m_loader->userAgent(), QStringLiteral("VLC/3.0.20 LibVLC/3.0.20"));
        m_loader->setUserAgent(QStringLiteral("Nabrio Test/1.0"));
        QVERIFY(finishes(m_loader->image(server.url(QStringLiteral("/logo.png")))));
        const RecordedRequest request = server.requests().value(0);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.header("user-agent"), QByteArray("Nabrio Test/1.0"));
        QCOMPARE(request.header("accept"), QByteArray("image/*,*/*"));
    }

    void answersAskersOnOtherThreads()
    {
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/logo.png"), pngResponse());
        const QUrl url = server.url(QStringLiteral("/logo.png"));
        ImageLoader *loader = m_loader.get();
        // image() runs on a pool thread; the outer result() blocks until it returns the inner
        // future, which is then awaited here while this thread's event loop serves the loader.
        QFuture<QImage> ask = QtConcurrent::run([loader, url] { return loader->image(url); }).result();
        QVERIFY(finishes(ask));
        QCOMPARE(ask.result().size(), QSize(8, 6));
    }

    void loaderOnItsOwnThreadAnswersAndReportsItsDisk()
    {
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/logo.png"), pngResponse());
        server.route(QStringLiteral("/gone.png"), TestResponse::text("gone", 404));
        QThread thread;
        // A separate subfolder, so this loader does not share files with m_loader.
        auto *loader = new ImageLoader(m_cacheFolder->path() + QStringLiteral("/threaded"));
        loader->moveToThread(&thread);
        thread.start();
        const auto stop = qScopeGuard([&] {
            // The loader is deleted by a blocking queued call so its destruction runs on its own
            // thread and ends before the thread is asked to quit.
            QMetaObject::invokeMethod(loader, [loader] { delete loader; }, Qt::BlockingQueuedConnection);
            thread.quit();
            thread.wait();
        });

        loader->setUserAgent(QStringLiteral("Nabrio Test/1.0"));
        // Two askers of one address while it downloads share the download; both get the picture.
        const QFuture<QImage> ask = loader->image(server.url(QStringLiteral("/logo.png")));
        const QFuture<QImage> second = loader->image(server.url(QStringLiteral("/logo.png")));
        QVERIFY(finishes(ask) && finishes(second));
        QCOMPARE(ask.result().size(), QSize(8, 6));
        QCOMPARE(second.result().size(), QSize(8, 6));
        // Two asks while the first download was pending produced one request.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().value(0).header("user-agent"), QByteArray("Nabrio Test/1.0"));
        // The usage measured on the loader's thread reaches this one without waiting for it.
        QTRY_VERIFY(loader->diskUsage() > 0);
        QVERIFY(finishes(loader->image(server.url(QStringLiteral("/gone.png")))));
        QVERIFY(loader->hasFailed(server.url(QStringLiteral("/gone.png"))));

        // diskCapacity reads back the new value at once, before the returned future finishes.
        const QFuture<qint64> trimmed = loader->setDiskCapacity(20 * 1024 * 1024);
        QCOMPARE(loader->diskCapacity(), 20 * 1024 * 1024);
        QVERIFY(QTest::qWaitFor([&] { return trimmed.isFinished(); }, 10000));
        QVERIFY(trimmed.result() > 0);

        // The failed set is emptied at once, checked before waiting, while disk usage reaches zero
        // only once the returned future finishes.
        const QFuture<void> cleared = loader->clearCaches();
        QVERIFY(!loader->hasFailed(server.url(QStringLiteral("/gone.png"))));
        QVERIFY(QTest::qWaitFor([&] { return cleared.isFinished(); }, 10000));
        QCOMPARE(loader->diskUsage(), 0);
    }

    void diskCapacityNeverGoesBelowTenMebibytes()
    {
        QCOMPARE(m_loader->diskCapacity(), ImageLoader::diskCapacityDefault);
        // 1024 bytes is below the floor, so the capacity becomes 10 MiB; 50 MiB is above it and is
        // kept as given.
        m_loader->setDiskCapacity(1024);
        QCOMPARE(m_loader->diskCapacity(), 10 * 1024 * 1024);
        m_loader->setDiskCapacity(50 * 1024 * 1024);
        QCOMPARE(m_loader->diskCapacity(), 50 * 1024 * 1024);
    }

    void sharedLoaderKeepsItsDiskCacheInTheDataFolder()
    {
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/logo.png"), pngResponse());
        QVERIFY(finishes(ImageLoader::shared().image(server.url(QStringLiteral("/logo.png")))));
        // The shared loader's folder is the ImageCache entry under the data folder given by
        // m_data.
        QCOMPARE(AppPaths::file(QStringLiteral("ImageCache")), m_data.path() + QStringLiteral("/ImageCache"));
        QVERIFY(ImageLoader::shared().diskUsage() > 0);
        QVERIFY(!QDir(AppPaths::file(QStringLiteral("ImageCache"))).isEmpty());
    }

    // Only http addresses and files that really lie inside the downloads folder may load; the test
    // swaps the placeholders for real paths before asking.
    void onlyWebAddressesAndDownloadPostersAreFetched_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("loads");
        // "{downloads}" and "{outside}" stand for the folders the test makes.
        QTest::newRow("http") << "{server}/logo.png" << true;
        QTest::newRow("poster inside Downloads") << "file://{downloads}/Movie.poster" << true;
        QTest::newRow("file outside Downloads") << "file://{outside}/secret.png" << false;
        // The path text begins inside Downloads, but the .. step leads out of it.
        QTest::newRow("escape with ..") << "file://{downloads}/../outside/secret.png" << false;
        // This name lies inside Downloads, but the symbolic link made in the test points outside.
        QTest::newRow("link out of Downloads") << "file://{downloads}/link.poster" << false;
        QTest::newRow("qrc") << "qrc:/symbols/film.fill.svg" << false;
        QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=" << false;
        QTest::newRow("relative") << "logo.png" << false;
    }

    void onlyWebAddressesAndDownloadPostersAreFetched()
    {
        QFETCH(QString, address);
        QFETCH(bool, loads);
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/logo.png"), pngResponse());
        QTemporaryDir root;
        const QString downloads = root.filePath(QStringLiteral("Downloads"));
        const QString outside = root.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(downloads) && QDir().mkpath(outside));
        auto write = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(pngBytes(Qt::blue)) > 0;
        };
        QVERIFY(write(downloads + QStringLiteral("/Movie.poster")));
        QVERIFY(write(outside + QStringLiteral("/secret.png")));
        // The link sits inside Downloads and points at the outside file; since the row expects a
        // refusal, the link's target decides, not its name.
        QVERIFY(QFile::link(outside + QStringLiteral("/secret.png"), downloads + QStringLiteral("/link.poster")));
        m_loader->setDownloadsFolder(downloads);

        // The whole {server}/logo.png token is replaced by the server's full address.
        address.replace(QStringLiteral("{server}/logo.png"), server.url(QStringLiteral("/logo.png")).toString());
        address.replace(QStringLiteral("{downloads}"), downloads);
        address.replace(QStringLiteral("{outside}"), outside);
        const QUrl url(address);
        // Only requests from this row's ask are counted.
        server.clearRequests();
        const QFuture<QImage> image = m_loader->image(url);
        QVERIFY(finishes(image));
        QCOMPARE(!image.result().isNull(), loads);
        // A refused address is recorded as failed, and no request reaches the server.
        QCOMPARE(m_loader->hasFailed(url), !loads);
        if (!loads) {
            QVERIFY(server.requests().isEmpty());
            // Asked again, it stays failed without a request.
            QVERIFY(m_loader->image(url).result().isNull());
        }
    }

    void diskCacheFoldersAreOwnerOnly()
    {
        // With umask 0 the process mask cannot hide a missing restriction, so any group or other
        // bit comes from the loader itself; the mask is restored once the loader is gone.
        const mode_t previous = umask(0);
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/logo.png"), pngResponse());
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("ImageCache"));
        {
            ImageLoader loader(folder);
            QVERIFY(finishes(loader.image(server.url(QStringLiteral("/logo.png")))));
            QVERIFY(loader.diskUsage() > 0);
        }
        umask(previous);
        const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        QDirIterator folders(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        QStringList all { folder };
        while (folders.hasNext())
            all.append(folders.next());
        // Besides the root, at least one subfolder must exist, or the permission loop would check
        // only the folder the test names.
        QVERIFY(all.size() > 1);
        for (const QString &path : all) {
            const QFileDevice::Permissions others = QFileInfo(path).permissions()
                & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                    | QFileDevice::WriteOther | QFileDevice::ExeOther);
            QVERIFY2(others == 0, qPrintable(path));
            QVERIFY((QFileInfo(path).permissions() & ownerOnly) == ownerOnly);
        }
    }
};

// Runs the tests under a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(ImageLoaderTest)
#include "tst_imageloader.moc"
