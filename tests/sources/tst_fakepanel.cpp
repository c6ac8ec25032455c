/*
 * Runs XtreamClient against a FakePanel mounted on a local TestServer. It covers a full catalogue
 * under several JSON quirks, panels that answer [] where details are missing, and refusals from
 * disabled accounts, wrong passwords and HTML error pages. It also covers passwords with
 * URL-special characters, which must reach both the API and the stream URLs. Panel owns the fake
 * and its server and hands out clients for the fake's account. run waits on each client future
 * while the event loop lets the server answer, and get fetches a stream URL directly, with an
 * optional Range header.
 */
#include "FakePanel.h"
#include "FutureWait.h"
#include "TestServer.h"

#include "foundation/Localized.h"
#include "sources/XtreamClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A request that does not finish in time aborts the whole test process through qFatal rather than
// failing one check; otherwise the result is moved out of the optional.
template <typename T> XtreamResult<T> run(QFuture<XtreamResult<T>> future, int timeoutMs = 10000)
{
    auto result = waitFor(std::move(future), timeoutMs);
    if (!result)
        qFatal("request did not finish");
    return std::move(*result);
}

// A panel on a local server, and a client for its account.
struct Panel
{
    // Members are built in declaration order, so fake exists before the server starts, and its
    // routes are installed on the running server.
    explicit Panel(FakePanelOptions options)
        : fake(std::move(options))
    {
        server.start();
        fake.install(server);
    }

    // A null password, the default, uses the fake's own; any non-null string, even an empty one,
    // replaces it.
    XtreamClient client(const QString &password = QString()) const
    {
        return XtreamClient(
            XtreamCredentials { server.baseUrl(), fake.options().username, password.isNull() ? fake.options().password : password },
            QStringLiteral("TestAgent/1.0"));
    }

    FakePanel fake;
    TestServer server;
};

struct Fetched
{
    int status = 0;
    QByteArray body;
    QByteArray contentRange;
};

// Each call uses its own manager and waits at most 10 s. Status, body and Content-Range are read
// whether or not the reply finished, and status is 0 when there is no HTTP status.
Fetched get(const QUrl &url, const QByteArray &range = {})
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    finished.wait(10000);
    return { reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(), reply->rawHeader("Content-Range") };
}

} // namespace

class FakePanelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Localized::setCurrent(AppLanguage::spanish); }

    // Each set of options turns on one quirk of how the panel writes its JSON, and the same
    // catalogue must come out of all four.
    void servesAWholeCatalogue_data()
    {
        QTest::addColumn<FakePanelOptions>("options");
        FakePanelOptions plain;
        FakePanelOptions numbersAsText;
        numbersAsText.numbersAsText = true;
        FakePanelOptions nulls;
        nulls.nulls = true;
        FakePanelOptions emptyAsArray;
        emptyAsArray.emptyAsArray = true;
        QTest::newRow("plain") << plain;
        QTest::newRow("numbers as text") << numbersAsText;
        QTest::newRow("nulls") << nulls;
        QTest::newRow("empty objects as []") << emptyAsArray;
    }

    void servesAWholeCatalogue()
    {
        QFETCH(FakePanelOptions, options);
        const Panel panel(options);
        const XtreamClient client = panel.client();

        const auto account = run(client.accountInfo());
        QVERIFY2(account.hasValue(), qPrintable(account.errorMessage()));
        QCOMPARE(account.value().status, QStringLiteral("Active"));
        QCOMPARE(account.value().maxConnections, 2);
        // The expiry date is present unless the panel sends nulls.
        QCOMPARE(account.value().expiresAt.has_value(), !options.nulls);

        for (const MediaKind kind : { MediaKind::live, MediaKind::movie, MediaKind::series })
            QCOMPARE(run(client.categories(kind)).value().size(), options.categories);
        const QList<MediaItem> live = run(client.liveStreams()).value();
        const QList<MediaItem> movies = run(client.movies()).value();
        const QList<MediaItem> series = run(client.series()).value();
        QCOMPARE(live.size(), options.liveChannels);
        QCOMPARE(movies.size(), options.movies);
        QCOMPARE(series.size(), options.series);
        // Live item ids are "live-" followed by the panel's stream id.
        QCOMPARE(live.at(3).id, QStringLiteral("live-") + FakePanel::liveStreamID(3));
        QCOMPARE(movies.at(3).group->containerExtension, std::optional<QString>("mkv"));
        QCOMPARE(movies.at(0).logo.has_value(), !options.nulls);
        QVERIFY(series.at(1).details->backdrop);

        const auto info = run(client.seriesInfo(FakePanel::seriesID(1)));
        QVERIFY(info.hasValue());
        QCOMPARE(info.value().seasons.size(), options.seasonsPerSeries);
        QCOMPARE(info.value().seasons.at(1).episodes.size(), options.episodesPerSeason);
        // Series, season and episode indexes are zero-based here while the names count from one:
        // series index 1, season index 1, episode index 2 give "Serie 2 - S02E03".
        QCOMPARE(info.value().seasons.at(1).episodes.at(2).title, QStringLiteral("Serie 2 - S02E03"));
        QCOMPARE(info.value().seasons.at(1).episodes.at(2).episodeID, FakePanel::episodeID(1, 2, 3));

        // movieStreamID(1) is the second movie, hence "Película 2".
        const auto details = run(client.movieDetails(FakePanel::movieStreamID(1)));
        QVERIFY(details.hasValue() && details.value());
        QCOMPARE(details.value()->name, QStringLiteral("Película 2 (1981)"));
        QCOMPARE(details.value()->group->containerExtension, std::optional<QString>("mkv"));

        // Asking for three guide entries of channel index 1 returns exactly three, titled after
        // "canal 2".
        const auto guide = run(client.shortEPG(FakePanel::liveStreamID(1), 3));
        QVERIFY(guide.hasValue());
        QCOMPARE(guide.value().size(), 3);
        QCOMPARE(guide.value().at(0).title, QStringLiteral("Programa 1 del canal 2"));
        QCOMPARE(guide.value().at(0).details, QStringLiteral("Descripción del programa 1."));
    }

    // With emptyAsArray, the first series, the first movie and the first channel have [] in place
    // of details. These decode as empty or absent values, not as errors.
    void titlesWithoutDetailsComeAsEmptyArrays()
    {
        FakePanelOptions options;
        options.emptyAsArray = true;
        const Panel panel(options);
        const XtreamClient client = panel.client();

        const auto info = run(client.seriesInfo(FakePanel::seriesID(0)));
        QVERIFY(info.hasValue());
        QVERIFY(info.value().seasons.isEmpty());
        QVERIFY(!info.value().details);
        const auto details = run(client.movieDetails(FakePanel::movieStreamID(0)));
        QVERIFY(details.hasValue());
        QVERIFY(!details.value());
        QVERIFY(run(client.shortEPG(FakePanel::liveStreamID(0), 4)).value().isEmpty());
        // An episode whose "info" is [] still counts, without plot or still.
        const Episode second = run(client.seriesInfo(FakePanel::seriesID(1))).value().seasons.first().episodes.at(1);
        QVERIFY(!second.plot);
        QVERIFY(!second.still);
    }

    void refusesAsBrokenPanelsDo()
    {
        FakePanelOptions disabled;
        disabled.disabledAccount = true;
        // The temporary Panel lives until the end of this full expression, so its server stays up
        // while run waits.
        const auto refusedDisabled = run(Panel(disabled).client().accountInfo());
        QVERIFY(refusedDisabled.xtreamError());
        QCOMPARE(*refusedDisabled.xtreamError(), XtreamError::accountDisabled(QStringLiteral("Disabled")));

        FakePanelOptions wrong;
        wrong.wrongPassword = true;
        const auto refusedWrong = run(Panel(wrong).client().accountInfo());
        QVERIFY(refusedWrong.xtreamError());
        QCOMPARE(*refusedWrong.xtreamError(), XtreamError::authFailed());

        FakePanelOptions html;
        html.htmlErrorPage = true;
        const Panel broken(html);
        const auto account = run(broken.client().accountInfo());
        QVERIFY(account.xtreamError());
        // An HTML page fails account decoding, yet the movie list from the same panel comes back
        // as an empty success.
        QCOMPARE(*account.xtreamError(), XtreamError::decoding());
        const auto movies = run(broken.client().movies());
        QVERIFY(movies.hasValue());
        QVERIFY(movies.value().isEmpty());
    }

    // Passwords containing characters that carry meaning in a URL: plus, slash, question mark,
    // hash, percent, ampersand, a blank and an accent.
    void awkwardPasswordReachesThePanelAndItsStreams_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("plus") << "p+ss";
        QTest::newRow("slash, question mark and hash") << "a/b?c#d";
        QTest::newRow("percent and ampersand") << "100%&x=1";
        QTest::newRow("blank and accent") << "mi contraseña";
    }

    void awkwardPasswordReachesThePanelAndItsStreams()
    {
        QFETCH(QString, password);
        QTemporaryDir media;
        QVERIFY(media.isValid());
        QByteArray bytes;
        // 4096 bytes cycling through 0..250, written identically to each of the three files.
        for (int i = 0; i < 4096; ++i)
            bytes.append(char(i % 251));
        for (const QString name : { "clip.mp4", "clip.ts", "other.mkv" }) {
            QFile file(media.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        FakePanelOptions options;
        options.password = password;
        options.mediaFolder = media.path();
        const Panel panel(options);
        const XtreamClient client = panel.client();

        const auto account = run(client.accountInfo());
        QVERIFY2(account.hasValue(), qPrintable(account.errorMessage()));

        // With no extension given, the movie URL still serves the whole file with 200.
        const Fetched movie = get(client.movieURL(FakePanel::movieStreamID(0), std::nullopt));
        QCOMPARE(movie.status, 200);
        QCOMPARE(movie.body, bytes);
        // The Range bytes=100-199 yields 206, the 100 bytes from offset 100, and a Content-Range
        // over the 4096-byte total.
        const Fetched live = get(client.liveURL(FakePanel::liveStreamID(0), LiveFormat::ts), "bytes=100-199");
        QCOMPARE(live.status, 206);
        QCOMPARE(live.body, bytes.mid(100, 100));
        QCOMPARE(live.contentRange, QByteArray("bytes 100-199/4096"));
        QCOMPARE(get(client.episodeURL(FakePanel::episodeID(0, 1, 1), QStringLiteral("mkv"))).status, 200);

        // A client whose password has one extra character, and an empty user agent, gets 401 from
        // the same stream URL.
        const XtreamClient stranger(XtreamCredentials { panel.server.baseUrl(), options.username, password + QLatin1Char('x') }, QString());
        QCOMPARE(get(stranger.movieURL(FakePanel::movieStreamID(0), std::nullopt)).status, 401);
    }
};

QTEST_GUILESS_MAIN(FakePanelTest)
#include "tst_fakepanel.moc"
