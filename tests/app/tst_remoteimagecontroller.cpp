/*
 * Checks how RemoteImageController chooses among Picture, Spinner, FallbackText and
 * FallbackSymbol, using a real ImageLoader over a fresh temporary cache for each test and a local
 * TestServer. The poster lookup is replaced through setPosterLookupForTesting by a key flag and a
 * function that counts its calls and hands out a promise the test completes by hand, so every test
 * decides when and how a lookup ends. init installs the loader and the lookup, and cleanup removes
 * both before the loader is destroyed. A held route keeps a download pending until the test
 * releases it, which lets tests change the address while a download is in flight.
 */
#include "components/RemoteImageController.h"

#include "TestEnvironment.h"
#include "TestServer.h"
#include "sources/ImageLoader.h"

#include <QBuffer>
#include <QImage>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Mode = RemoteImageController::Mode;

// Builds an 8 by 6 PNG of one colour; each route uses a different colour, so each serves a
// distinct picture.
TestResponse png(QColor color = Qt::red)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(color);
    TestResponse response;
    QBuffer buffer(&response.body);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    response.contentType = "image/png";
    return response;
}

// A movie item: for this kind a failed address leads to a poster lookup, as the tests below
// expect.
MediaItem movie()
{
    MediaItem item;
    item.id = QStringLiteral("movie-1");
    item.name = QStringLiteral("Canal del Sur");
    item.kind = MediaKind::movie;
    return item;
}

} // namespace

class RemoteImageControllerTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    TestServer m_server;
    std::unique_ptr<QTemporaryDir> m_cache;
    std::unique_ptr<ImageLoader> m_loader;
    // Returned by the lookup's first function; when false, the tests expect the lookup function
    // never to be called.
    bool m_hasKey = true;
    int m_lookups = 0;
    // The promise of the most recent lookup, replaced on every call; tests finish it to end the
    // lookup.
    std::shared_ptr<QPromise<std::optional<TMDBTitle>>> m_lookup;

    // The setters run between classBegin and componentComplete, as when QML creates the element,
    // so the controller decides once with every property already set and its mode can be checked
    // right after make returns.
    std::unique_ptr<RemoteImageController> make(const QUrl &url, std::optional<MediaItem> poster = std::nullopt, QString text = {})
    {
        auto controller = std::make_unique<RemoteImageController>();
        controller->classBegin();
        controller->setUrl(url);
        controller->setPosterFallback(poster);
        controller->setFallbackText(text);
        controller->componentComplete();
        return controller;
    }

    // Fetches the 404 route through the loader and waits, so the loader has recorded the failure
    // before any controller is given the address.
    QUrl failedAddress()
    {
        const QUrl url = m_server.url(QStringLiteral("/missing.png"));
        const QFuture<QImage> failing = m_loader->image(url);
        QTest::qWaitFor([&] { return failing.isFinished(); }, 5000);
        return url;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.route(QStringLiteral("/logo.png"), png());
        m_server.route(QStringLiteral("/poster.png"), png(Qt::blue));
        m_server.route(QStringLiteral("/missing.png"), TestResponse::text("no", 404));
        TestResponse held = png(Qt::green);
        // The server keeps this request open until releaseHeld is called for its path.
        held.held = true;
        m_server.route(QStringLiteral("/slow.png"), held);
    }

    void init()
    {
        // A new cache per test keeps memory and disk hits from one test out of the next.
        m_cache = std::make_unique<QTemporaryDir>();
        m_loader = std::make_unique<ImageLoader>(m_cache->path());
        RemoteImageController::setLoaderForTesting(m_loader.get());
        m_hasKey = true;
        m_lookups = 0;
        m_lookup.reset();
        RemoteImageController::setPosterLookupForTesting(RemoteImageController::PosterLookup {
            [this] { return m_hasKey; },
            [this](const MediaItem &) {
                ++m_lookups;
                m_lookup = std::make_shared<QPromise<std::optional<TMDBTitle>>>();
                m_lookup->start();
                return m_lookup->future();
            },
        });
        m_server.clearRequests();
    }

    void cleanup()
    {
        // The static hooks are cleared before the loader is destroyed, so the controller class is
        // left with no pointer to it.
        RemoteImageController::setLoaderForTesting(nullptr);
        RemoteImageController::setPosterLookupForTesting(std::nullopt);
        m_loader.reset();
    }

    // An empty string counts as no text, just like a null one. With a movie the lookup starts
    // once, yet the mode is already the fallback while it runs.
    void noAddressNeverSpins_data()
    {
        QTest::addColumn<bool>("withPoster");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Mode>("mode");
        QTest::newRow("symbol") << false << QString() << Mode::FallbackSymbol;
        QTest::newRow("two letters") << false << QStringLiteral("CD") << Mode::FallbackText;
        QTest::newRow("empty text is the symbol") << false << QString("") << Mode::FallbackSymbol;
        QTest::newRow("during a poster lookup") << true << QStringLiteral("CD") << Mode::FallbackText;
    }

    void noAddressNeverSpins()
    {
        QFETCH(bool, withPoster);
        QFETCH(QString, text);
        QFETCH(Mode, mode);
        auto controller = make({}, withPoster ? std::optional(movie()) : std::nullopt, text);
        QCOMPARE(controller->mode(), mode);
        // Exactly one lookup when a movie is given, none otherwise.
        QCOMPARE(m_lookups, withPoster ? 1 : 0);
        QVERIFY(m_server.requests().isEmpty());
    }

    // The picture is loaded through the loader first, so the controller finds it in memory. At
    // componentComplete it must show it at once, signalling a single change straight to Picture,
    // with no Spinner between and no new request.
    void memoryHitShowsAtOnceWithoutRequest()
    {
        const QUrl url = m_server.url(QStringLiteral("/logo.png"));
        const QFuture<QImage> first = m_loader->image(url);
        QVERIFY(QTest::qWaitFor([&] { return first.isFinished(); }, 5000));
        m_server.clearRequests();
        QList<Mode> seen;
        auto controller = std::make_unique<RemoteImageController>();
        // Connected before classBegin so every change of what is shown is recorded.
        connect(controller.get(), &RemoteImageController::shownChanged, this, [&] { seen.append(controller->mode()); });
        controller->classBegin();
        controller->setUrl(url);
        controller->componentComplete();
        QCOMPARE(controller->mode(), Mode::Picture);
        QCOMPARE(seen, QList<Mode>({ Mode::Picture }));
        QCOMPARE(controller->shownAddress(), url);
        QVERIFY(controller->source().toString().startsWith(QStringLiteral("image://remote/")));
        QVERIFY(m_server.requests().isEmpty());
    }

    void failedAddressOnMovieTriesThePoster_data()
    {
        QTest::addColumn<QString>("posterPath");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<Mode>("mode");
        QTest::newRow("poster") << "/poster.png" << "CD" << Mode::Picture;
        QTest::newRow("poster that fails") << "/missing-poster.png" << "CD" << Mode::FallbackText;
        QTest::newRow("no title, initials") << QString() << "CD" << Mode::FallbackText;
        QTest::newRow("no title, no initials") << QString() << QString() << Mode::FallbackSymbol;
    }

    // A failed address on a movie shows the Spinner while the lookup is pending and does not fetch
    // the address again. Each row sets the outcome: a poster that loads gives Picture, while a
    // poster that fails or no title gives the initials, or the symbol when there are none.
    void failedAddressOnMovieTriesThePoster()
    {
        QFETCH(QString, posterPath);
        QFETCH(QString, initials);
        QFETCH(Mode, mode);
        const QUrl failed = failedAddress();
        m_server.clearRequests();
        auto controller = make(failed, movie(), initials);
        QCOMPARE(controller->mode(), Mode::Spinner);
        QCOMPARE(m_lookups, 1);
        QVERIFY(m_server.requests().isEmpty());
        TMDBTitle title;
        if (!posterPath.isEmpty())
            title.poster = m_server.url(posterPath);
        // An empty poster path stands for a lookup that found no title.
        m_lookup->addResult(posterPath.isEmpty() ? std::nullopt : std::optional(title));
        m_lookup->finish();
        QVERIFY(QTest::qWaitFor([&] { return controller->finished(); }, 5000));
        QCOMPARE(controller->mode(), mode);
        QVERIFY(m_server.requestsTo(QStringLiteral("/missing.png")).isEmpty());
    }

    // Without a key there is no lookup, so the fallback is shown immediately and nothing is
    // requested.
    void failedAddressWithoutLookupGoesStraightToFallback()
    {
        m_hasKey = false;
        const QUrl failed = failedAddress();
        m_server.clearRequests();
        auto controller = make(failed, movie(), QStringLiteral("CD"));
        QCOMPARE(controller->mode(), Mode::FallbackText);
        QCOMPARE(m_lookups, 0);
        QVERIFY(m_server.requests().isEmpty());
    }

    void keyChangeMidDownloadDiscardsTheFirst()
    {
        auto controller = make(m_server.url(QStringLiteral("/slow.png")));
        QCOMPARE(controller->mode(), Mode::Spinner);
        // Waits until the server holds the request, so the first download is really in flight
        // before the address changes.
        QVERIFY(QTest::qWaitFor([&] { return m_server.heldCount() == 1; }, 5000));
        const QUrl second = m_server.url(QStringLiteral("/logo.png"));
        controller->setUrl(second);
        QVERIFY(QTest::qWaitFor([&] { return controller->finished(); }, 5000));
        QCOMPARE(controller->shownAddress(), second);
        QVERIFY(m_server.releaseHeld(QStringLiteral("/slow.png")));
        // Gives the released first download time to arrive; it must not replace the second
        // picture.
        QTest::qWait(200);
        QCOMPARE(controller->shownAddress(), second);
        QCOMPARE(controller->mode(), Mode::Picture);
    }

    // The picture on screen survives a failed address while the poster lookup runs and is cleared
    // only when the lookup ends without a poster. A memory hit brings a picture back at once,
    // while a download that has to wait clears the shown picture straight away and shows the
    // Spinner.
    void oldPictureStaysUntilReplacedOrCleared()
    {
        const QUrl logo = m_server.url(QStringLiteral("/logo.png"));
        auto controller = make(logo, movie());
        QVERIFY(QTest::qWaitFor([&] { return controller->mode() == Mode::Picture; }, 5000));
        // A failed address: the poster lookup keeps the picture until it ends.
        controller->setUrl(failedAddress());
        QCOMPARE(controller->shownAddress(), logo);
        QCOMPARE(controller->mode(), Mode::Picture);
        m_lookup->addResult(std::nullopt);
        m_lookup->finish();
        QVERIFY(QTest::qWaitFor([&] { return controller->finished(); }, 5000));
        QVERIFY(controller->shownAddress().isEmpty());
        // Back to the picture in memory, then a new download clears it at once.
        controller->setUrl(logo);
        QCOMPARE(controller->mode(), Mode::Picture);
        controller->setUrl(m_server.url(QStringLiteral("/slow.png")));
        QVERIFY(controller->shownAddress().isEmpty());
        QCOMPARE(controller->mode(), Mode::Spinner);
        QVERIFY(QTest::qWaitFor([&] { return m_server.heldCount() == 1; }, 5000));
        QVERIFY(m_server.releaseHeld(QStringLiteral("/slow.png")));
        QVERIFY(QTest::qWaitFor([&] { return controller->mode() == Mode::Picture; }, 5000));
    }

    // A file: address must end in the fallback text, not leave the Spinner on screen.
    void unsafeAddressGivesFallbackWithoutSpinnerForever()
    {
        auto controller = make(QUrl(QStringLiteral("file:///etc/passwd")), std::nullopt, QStringLiteral("BH"));
        QVERIFY(QTest::qWaitFor([&] { return controller->finished(); }, 5000));
        QCOMPARE(controller->mode(), Mode::FallbackText);
    }
};

QTEST_MAIN(RemoteImageControllerTest)
#include "tst_remoteimagecontroller.moc"
