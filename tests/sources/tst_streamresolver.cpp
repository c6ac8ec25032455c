/*
 * Checks StreamResolver against a local TestServer. `resolve` probes a listed address and, when it
 * is missing, the same path under other video extensions, and returns an Outcome of url, changed,
 * tried, lastStatus and note. `peek` reports the status, content type, total length or transport
 * error of one response. `memory()` is shared by all calls and keeps found extensions, per-folder
 * hints and attempted keys. `init` clears it and the recorded requests before every test so
 * earlier finds cannot reorder the probes. Every path without its own route answers 404.
 */
#include "sources/StreamResolver.h"

#include "foundation/Localized.h"

#include "TestServer.h"

#include <QFuture>
#include <QLoggingCategory>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

using StreamResolver::Outcome;
using StreamResolver::Peek;

// These declarations let these types be used as QTest columns and read back with QFETCH.
Q_DECLARE_METATYPE(TestResponse)
Q_DECLARE_METATYPE(Peek)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(AppLanguage)

namespace {

// The user agent sent by most probes. One test passes a different one to check that the caller's
// value reaches the server.
const QString userAgent = QStringLiteral("VLC/3.0.20 LibVLC/3.0.20");

// Builds a body of `size` bytes whose values cycle from 0 to 250, so lengths and ranges can be
// checked on non-empty data.
QByteArray fileBytes(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i % 251);
    return bytes;
}

// A file that answers ranged requests with 206.
TestResponse servedFile(int size = 5000)
{
    TestResponse response;
    response.body = fileBytes(size);
    response.contentType = "video/x-matroska";
    response.acceptRanges = true;
    return response;
}

// Processes events for up to 20,000 ms until the future finishes. On time-out it returns a default
// T, so a hung resolver shows up as a failed comparison rather than a blocked test.
template <typename T> T waitFor(const QFuture<T> &future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
        return T {};
    return future.result();
}

// A global, because the handler installed with qInstallMessageHandler is a plain function with no
// other place to put what it receives.
QStringList capturedMessages;

void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedMessages.append(message);
}

// Returns the paths in the order the server recorded them, which is how the tests check the order
// of probes.
QStringList requestedPaths(const TestServer &server)
{
    QStringList paths;
    for (const RecordedRequest &request : server.requests())
        paths.append(request.path);
    return paths;
}

} // namespace

class StreamResolverTest : public QObject
{
    Q_OBJECT

    TestServer m_server;

private Q_SLOTS:
    void initTestCase()
    {
        Localized::setCurrent(AppLanguage::spanish);
        QVERIFY(m_server.start());
        // Anything without a route of its own is missing.
        m_server.route(QStringLiteral("/*"), TestResponse::text("not found", 404));
    }

    // Without this clearing, an extension found or a folder hint learned in one test would change
    // the `tried` order in the next.
    void init()
    {
        StreamResolver::memory().clear();
        m_server.clearRequests();
    }

    void findsTheFileUnderAnotherExtensionAndRemembersIt()
    {
        m_server.route(QStringLiteral("/movie/user/pass/42.mkv"), servedFile());
        const QUrl listed = m_server.url(QStringLiteral("/movie/user/pass/42.mp4"));
        const QUrl served = m_server.url(QStringLiteral("/movie/user/pass/42.mkv"));

        // The last argument is the probe time-out. Elsewhere, 0.15 against a 3,000 ms delay makes
        // every probe time out.
        const Outcome outcome = waitFor(StreamResolver::resolve(listed, userAgent, 5));
        QCOMPARE(outcome.url, served);
        QVERIFY(outcome.changed);
        // The listed mp4 is probed first and answers 404, then mkv answers 206 to the ranged
        // probe, so `changed` is set. `tried` lists extensions, not whole addresses.
        QCOMPARE(outcome.tried, QStringList({ QStringLiteral("mp4"), QStringLiteral("mkv") }));
        QCOMPARE(outcome.lastStatus, std::optional<int>(206));
        QCOMPARE(outcome.note, std::nullopt);
        QCOMPARE(StreamResolver::summary(outcome),
            QStringLiteral("El proveedor cambió el formato de este archivo. Nabrio lo encontró como .mkv"));
        QCOMPARE(requestedPaths(m_server),
            QStringList({ QStringLiteral("/movie/user/pass/42.mp4"), QStringLiteral("/movie/user/pass/42.mkv") }));

        QCOMPARE(StreamResolver::knownGoodURL(listed), std::optional<QUrl>(served));
        QCOMPARE(StreamResolver::knownGoodURL(served), std::nullopt);

        // The second call answers from memory: its future is already finished, only "mkv" is
        // listed as tried, the status is recorded as 200, and no third request reaches the server.
        const QFuture<Outcome> again = StreamResolver::resolve(listed, userAgent, 5);
        QVERIFY(again.isFinished());
        QCOMPARE(again.result(), (Outcome { served, true, { QStringLiteral("mkv") }, 200, std::nullopt }));
        QCOMPARE(m_server.requests().size(), 2);
    }

    void probesAreRangedRequestsForTheFirstKilobyte()
    {
        m_server.route(QStringLiteral("/vod/film.mp4"), servedFile());
        const Outcome outcome
            = waitFor(StreamResolver::resolve(m_server.url(QStringLiteral("/vod/film.mp4")), QStringLiteral("Test Agent/2"), 5));
        QVERIFY(!outcome.changed);
        QCOMPARE(outcome.lastStatus, std::optional<int>(206));
        const RecordedRequest probe = m_server.requests().value(0);
        QCOMPARE(probe.method, QByteArray("GET"));
        // Each probe is a GET for the first 1,024 bytes with identity encoding, carrying the
        // caller's user agent.
        QCOMPARE(probe.header("range"), QByteArray("bytes=0-1023"));
        QCOMPARE(probe.header("accept-encoding"), QByteArray("identity"));
        QCOMPARE(probe.header("user-agent"), QByteArray("Test Agent/2"));
        // Found under its own extension: remembered, but nothing to replace.
        QCOMPARE(StreamResolver::knownGoodURL(m_server.url(QStringLiteral("/vod/film.mp4"))), std::nullopt);
    }

    void folderHintPutsTheLastWorkingExtensionFirst()
    {
        m_server.route(QStringLiteral("/series/u/p/1.avi"), servedFile());
        // With mkv listed, the default order is mkv, mp4, avi, ts, and the search stops at the
        // first hit, here avi on the third probe.
        const Outcome found = waitFor(StreamResolver::resolve(m_server.url(QStringLiteral("/series/u/p/1.mkv")), userAgent, 5));
        QCOMPARE(found.tried, QStringList({ QStringLiteral("mkv"), QStringLiteral("mp4"), QStringLiteral("avi") }));
        QVERIFY(found.changed);

        m_server.clearRequests();
        const Outcome sibling = waitFor(StreamResolver::resolve(m_server.url(QStringLiteral("/series/u/p/2.mkv")), userAgent, 5));
        // In the same folder with the same listed extension, the remembered avi moves to second
        // place. Here nothing is routed, so all four probes get 404, and the outcome keeps the
        // listed URL with `changed` false.
        QCOMPARE(sibling.tried, QStringList({ QStringLiteral("mkv"), QStringLiteral("avi"), QStringLiteral("mp4"), QStringLiteral("ts") }));
        QCOMPARE(requestedPaths(m_server),
            QStringList({ QStringLiteral("/series/u/p/2.mkv"), QStringLiteral("/series/u/p/2.avi"), QStringLiteral("/series/u/p/2.mp4"),
                QStringLiteral("/series/u/p/2.ts") }));
        QCOMPARE(sibling.url, m_server.url(QStringLiteral("/series/u/p/2.mkv")));
        QVERIFY(!sibling.changed);

        // The hint belongs to the folder and to the listed extension.
        const Outcome otherFolder = waitFor(StreamResolver::resolve(m_server.url(QStringLiteral("/series/u/q/3.mkv")), userAgent, 5));
        // A different folder, or a different listed extension in the same folder, falls back to
        // the default order, listed extension first.
        QCOMPARE(
            otherFolder.tried, QStringList({ QStringLiteral("mkv"), QStringLiteral("mp4"), QStringLiteral("avi"), QStringLiteral("ts") }));
        const Outcome otherExtension = waitFor(StreamResolver::resolve(m_server.url(QStringLiteral("/series/u/p/4.mp4")), userAgent, 5));
        QCOMPARE(otherExtension.tried,
            QStringList({ QStringLiteral("mp4"), QStringLiteral("mkv"), QStringLiteral("avi"), QStringLiteral("ts") }));
    }

    void addressWithoutExtensionTriesTheFixedOrderAndItsHint()
    {
        m_server.route(QStringLiteral("/play/77.ts"), servedFile());
        const Outcome found = waitFor(StreamResolver::resolve(m_server.url(QStringLiteral("/play/77")), userAgent, 5));
        // An address without an extension is not probed as it stands: all four extensions are
        // tried, and ts is found on the fourth.
        QCOMPARE(found.tried, QStringList({ QStringLiteral("mkv"), QStringLiteral("mp4"), QStringLiteral("avi"), QStringLiteral("ts") }));
        QCOMPARE(found.url, m_server.url(QStringLiteral("/play/77.ts")));
        QVERIFY(found.changed);

        const Outcome sibling = waitFor(StreamResolver::resolve(m_server.url(QStringLiteral("/play/78")), userAgent, 5));
        // The sibling in /play/ tries the remembered ts first, then the rest in default order.
        QCOMPARE(sibling.tried, QStringList({ QStringLiteral("ts"), QStringLiteral("mkv"), QStringLiteral("mp4"), QStringLiteral("avi") }));
    }

    void upperCaseExtensionIsTreatedAsLowerCase()
    {
        m_server.route(QStringLiteral("/movie/u/p/9.mp4"), servedFile());
        const QUrl listed = m_server.url(QStringLiteral("/movie/u/p/9.MP4"));
        const Outcome outcome = waitFor(StreamResolver::resolve(listed, userAgent, 5));
        // The upper-case MP4 is tried as mp4 alone, counts as its own extension, and so leaves
        // nothing to replace.
        QCOMPARE(outcome.tried, QStringList({ QStringLiteral("mp4") }));
        QVERIFY(!outcome.changed);
        QCOMPARE(StreamResolver::knownGoodURL(listed), std::nullopt);
    }

    void refusedAccountEndsTheSearch_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("403") << 403;
    }

    void refusedAccountEndsTheSearch()
    {
        QFETCH(int, status);
        m_server.route(QStringLiteral("/movie/u/p/5.mp4"), TestResponse::text("no", status));
        const QUrl listed = m_server.url(QStringLiteral("/movie/u/p/5.mp4"));
        const Outcome outcome = waitFor(StreamResolver::resolve(listed, userAgent, 5));
        // A 401 or 403 on the first probe stops the search. The outcome keeps the listed URL and
        // adds a note saying the account was refused.
        QCOMPARE(outcome,
            (Outcome { listed, false, { QStringLiteral("mp4") }, status,
                QStringLiteral("El servidor rechazó la cuenta, así que no es cosa del formato.") }));
        QCOMPARE(m_server.requests().size(), 1);
    }

    void nothingFoundNamesEveryExtensionTried()
    {
        const QUrl listed = m_server.url(QStringLiteral("/movie/u/p/6.mp4"));
        const Outcome outcome = waitFor(StreamResolver::resolve(listed, userAgent, 5));
        QCOMPARE(outcome,
            (Outcome { listed, false, { QStringLiteral("mp4"), QStringLiteral("mkv"), QStringLiteral("avi"), QStringLiteral("ts") }, 404,
                std::nullopt }));
        // The summary lists every tried extension, from the `tried` list, in order.
        QCOMPARE(StreamResolver::summary(outcome),
            QStringLiteral("Se probó también con .mp4, .mkv, .avi, .ts y el servidor no reconoce ninguna."));
        QCOMPARE(StreamResolver::knownGoodURL(listed), std::nullopt);
    }

    void timeOutsGiveNoStatus_data()
    {
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<std::optional<int>>("lastStatus");
        QTest::newRow("every probe times out") << 0 << std::optional<int>();
        QTest::newRow("500, then time-outs") << 500 << std::optional<int>(500);
    }

    void timeOutsGiveNoStatus()
    {
        QFETCH(int, firstStatus);
        QFETCH(std::optional<int>, lastStatus);
        // Every route in this row's folder delays its reply by 3,000 ms, far beyond the 0.15
        // time-out. The status is part of the folder name so each row has its own routes.
        TestResponse slow = servedFile();
        slow.delayMs = 3000;
        const QString folder = QStringLiteral("/slow%1/").arg(firstStatus);
        m_server.route(folder + QLatin1Char('*'), slow);
        if (firstStatus > 0)
            m_server.route(folder + QStringLiteral("7.mp4"), TestResponse::text("broken", firstStatus));

        const Outcome outcome = waitFor(StreamResolver::resolve(m_server.url(folder + QStringLiteral("7.mp4")), userAgent, 0.15));
        QCOMPARE(outcome.tried, QStringList({ QStringLiteral("mp4"), QStringLiteral("mkv"), QStringLiteral("avi"), QStringLiteral("ts") }));
        // Time-outs leave no status. In the row where the first probe gets a 500 and the rest time
        // out, lastStatus stays 500.
        QCOMPARE(outcome.lastStatus, lastStatus);
        QVERIFY(!outcome.changed);
    }

    void summaryIsInTheUsersLanguage_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("found, Spanish") << AppLanguage::spanish << true
                                        << QStringLiteral("El proveedor cambió el formato de este archivo. Nabrio lo encontró como .avi");
        QTest::newRow("found, English") << AppLanguage::english << true
                                        << QStringLiteral("The provider changed this file's format. Nabrio found it as .avi");
        QTest::newRow("not found, English") << AppLanguage::english << false
                                            << QStringLiteral("Also tried .mp4, .avi and the server recognizes none of them.");
    }

    void summaryIsInTheUsersLanguage()
    {
        QFETCH(AppLanguage, language);
        QFETCH(bool, changed);
        QFETCH(QString, expected);
        Localized::setCurrent(language);
        // `summary` reads only the outcome. When changed, it names the extension of the final URL
        // (.avi). Otherwise it joins the tried extensions, with "and" before the last in English.
        const Outcome outcome { QUrl(QStringLiteral("http://panel.example/movie/u/p/1.avi")), changed,
            { QStringLiteral("mp4"), QStringLiteral("avi") }, 206, std::nullopt };
        const QString text = StreamResolver::summary(outcome);
        // Spanish is restored before comparing so a failure cannot leave another language in
        // force.
        Localized::setCurrent(AppLanguage::spanish);
        QCOMPARE(text, expected);
    }

    void fileAddressReturnsAtOnce()
    {
        const QUrl local = QUrl::fromLocalFile(QStringLiteral("/tmp/Downloads/film.mp4"));
        // A local file address finishes at once with no probes, an empty `tried` list and no
        // status, and its summary is empty.
        const QFuture<Outcome> future = StreamResolver::resolve(local, userAgent, 5);
        QVERIFY(future.isFinished());
        QCOMPARE(future.result(), (Outcome { local, false, {}, std::nullopt, std::nullopt }));
        QCOMPARE(StreamResolver::summary(future.result()), QString());
    }

    void cancellingStopsBeforeTheNextProbe()
    {
        // The server holds this 404 reply until `releaseHeld`. Cancelling while the first probe
        // waits, then releasing it, must end the future without sending a second probe. The extra
        // 100 ms wait gives a stray probe time to arrive.
        TestResponse held = TestResponse::text("missing", 404);
        held.held = true;
        m_server.route(QStringLiteral("/held/8.mp4"), held);
        QFuture<Outcome> future = StreamResolver::resolve(m_server.url(QStringLiteral("/held/8.mp4")), userAgent, 5);
        QTRY_COMPARE(m_server.heldCount(), 1);
        future.cancel();
        QVERIFY(m_server.releaseHeld(QStringLiteral("/held/8.mp4")));
        QTRY_VERIFY(future.isFinished());
        QTest::qWait(100);
        QCOMPARE(m_server.requests().size(), 1);
    }

    void attemptedAddressesAreRecordedOnceUntilCleared()
    {
        auto &memory = StreamResolver::memory();
        // The key drops only the extension and keeps the scheme, host, port and path.
        const QString key = StreamResolver::addressKey(QUrl(QStringLiteral("http://panel.example:8080/movie/u/p/10.mp4")));
        QCOMPARE(key, QStringLiteral("http://panel.example:8080/movie/u/p/10"));
        QVERIFY(!memory.wasAttempted(key));
        // `insertAttempted` returns true only the first time a key is added, until `clear` empties
        // the memory.
        QVERIFY(memory.insertAttempted(key));
        QVERIFY(!memory.insertAttempted(key));
        QVERIFY(memory.wasAttempted(key));
        memory.clear();
        QVERIFY(!memory.wasAttempted(key));
        QVERIFY(memory.insertAttempted(key));
    }

    void clearingForgetsFoundExtensionsAndHints()
    {
        m_server.route(QStringLiteral("/clear/1.mkv"), servedFile());
        const QUrl listed = m_server.url(QStringLiteral("/clear/1.mp4"));
        QVERIFY(waitFor(StreamResolver::resolve(listed, userAgent, 5)).changed);
        QVERIFY(StreamResolver::knownGoodURL(listed));

        // After clearing, the listed address has no replacement. The sibling in the same folder
        // uses the default order, so the folder hint is gone too.
        StreamResolver::memory().clear();
        QCOMPARE(StreamResolver::knownGoodURL(listed), std::nullopt);
        const Outcome sibling = waitFor(StreamResolver::resolve(m_server.url(QStringLiteral("/clear/2.mp4")), userAgent, 5));
        QCOMPARE(sibling.tried, QStringList({ QStringLiteral("mp4"), QStringLiteral("mkv"), QStringLiteral("avi"), QStringLiteral("ts") }));
    }

    void peekReportsTheFileLength_data()
    {
        QTest::addColumn<TestResponse>("response");
        QTest::addColumn<Peek>("expected");

        // A Peek holds the status, content type, total length and transport error. A ranged 206
        // takes the total after the slash in Content-Range, here 5,000. A `*` total gives none,
        // and a 200 for the whole file gives the body length, 3,000.
        QTest::newRow("content range total") << servedFile(5000) << Peek { 206, QStringLiteral("video/x-matroska"), 5000, std::nullopt };

        TestResponse unknownTotal = TestResponse::text("x", 206);
        unknownTotal.contentType = "video/mp2t";
        unknownTotal.headers.append(qMakePair(QByteArray("Content-Range"), QByteArray("bytes 0-1023/*")));
        QTest::newRow("content range without total")
            << unknownTotal << Peek { 206, QStringLiteral("video/mp2t"), std::nullopt, std::nullopt };

        TestResponse whole = servedFile(3000);
        whole.acceptRanges = false;
        QTest::newRow("whole file") << whole << Peek { 200, QStringLiteral("video/x-matroska"), 3000, std::nullopt };

        QTest::newRow("missing") << TestResponse::text("gone", 404)
                                 << Peek { 404, QStringLiteral("text/plain; charset=utf-8"), std::nullopt, std::nullopt };
    }

    void peekReportsTheFileLength()
    {
        QFETCH(TestResponse, response);
        QFETCH(Peek, expected);
        // The route comes from the row's data tag, with blanks turned into hyphens, so each row
        // has its own path.
        const QString path
            = QStringLiteral("/peek/") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        m_server.route(path, response);
        QCOMPARE(waitFor(StreamResolver::peek(m_server.url(path), userAgent, 5)), expected);
    }

    void peekReadsOnlyTheHeaders()
    {
        // A server that ignores Range and then sends nothing more: the answer must not
        // wait for the body.
        TestResponse stalled = servedFile(4 * 1024 * 1024);
        stalled.acceptRanges = false;
        stalled.stall = true;
        m_server.route(QStringLiteral("/peek/stalled.mkv"), stalled);
        // The 4,194,304 bytes are read from the length header of a 200 reply that never sends its
        // body, so the answer comes from the headers alone.
        const Peek answer = waitFor(StreamResolver::peek(m_server.url(QStringLiteral("/peek/stalled.mkv")), userAgent, 10));
        QCOMPARE(answer.status, std::optional<int>(200));
        QCOMPARE(answer.totalLength, std::optional<qint64>(4 * 1024 * 1024));
    }

    void peekTellsTransportFailures()
    {
        // A port where a server was started and then closed refuses connections. Both the refused
        // connection and the time-out below give no status and a non-empty transport error.
        TestServer closed;
        QVERIFY(closed.start());
        const QUrl refusedUrl = closed.url(QStringLiteral("/film.mp4"));
        closed.close();
        const Peek refused = waitFor(StreamResolver::peek(refusedUrl, userAgent, 5));
        QCOMPARE(refused.status, std::nullopt);
        QVERIFY(refused.transportError && !refused.transportError->isEmpty());

        TestResponse slow = servedFile();
        slow.delayMs = 3000;
        m_server.route(QStringLiteral("/peek/slow.mp4"), slow);
        const Peek timedOut = waitFor(StreamResolver::peek(m_server.url(QStringLiteral("/peek/slow.mp4")), userAgent, 0.15));
        QCOMPARE(timedOut.status, std::nullopt);
        QVERIFY(timedOut.transportError && !timedOut.transportError->isEmpty());
    }

    void logsNoCredentials()
    {
        // Turns on the debug category so messages are logged, then captures them while one resolve
        // puts the user name and password in the path and one peek puts them in the query. The
        // previous handler is restored before the checks run.
        QLoggingCategory::setFilterRules(QStringLiteral("nabrio.sources.debug=true"));
        capturedMessages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
        m_server.route(QStringLiteral("/movie/jdoe/s3cr3tpw/14.avi"), servedFile());
        const Outcome outcome = waitFor(StreamResolver::resolve(m_server.url(QStringLiteral("/movie/jdoe/s3cr3tpw/14.mp4")), userAgent, 5));
        waitFor(StreamResolver::peek(m_server.url(QStringLiteral("/get.php?username=jdoe&password=s3cr3tpw")), userAgent, 5));
        qInstallMessageHandler(previous);
        QVERIFY(outcome.changed);
        QVERIFY(!capturedMessages.isEmpty());
        for (const QString &message : std::as_const(capturedMessages)) {
            QVERIFY2(!message.contains(QLatin1String("s3cr3tpw")), qPrintable(message));
            QVERIFY2(!message.contains(QLatin1String("jdoe")), qPrintable(message));
        }
    }

    void answersCallersOnOtherThreads()
    {
        m_server.route(QStringLiteral("/thread/15.mkv"), servedFile());
        const QUrl listed = m_server.url(QStringLiteral("/thread/15.mp4"));
        // `resolve` and `peek` are called on a pool thread. The inner `.result()` only takes the
        // returned future, which is then waited on here. Peeking at the listed mp4 gets the
        // catch-all 404.
        const QFuture<Outcome> future = QtConcurrent::run([listed] { return StreamResolver::resolve(listed, userAgent, 5); }).result();
        QCOMPARE(waitFor(future).url, m_server.url(QStringLiteral("/thread/15.mkv")));
        const QFuture<Peek> peeked = QtConcurrent::run([listed] { return StreamResolver::peek(listed, userAgent, 5); }).result();
        QCOMPARE(waitFor(peeked).status, std::optional<int>(404));
    }

    void followsRedirectsToTheFile()
    {
        // A 302 to /cdn/13.mkv is followed to the file, which answers 206. The redirect does not
        // count as another extension, so `tried` holds mkv alone.
        TestResponse moved = TestResponse::text("moved", 302);
        moved.headers.append(qMakePair(QByteArray("Location"), m_server.url(QStringLiteral("/cdn/13.mkv")).toEncoded()));
        m_server.route(QStringLiteral("/movie/u/p/13.mkv"), moved);
        m_server.route(QStringLiteral("/cdn/13.mkv"), servedFile());
        const Outcome outcome = waitFor(StreamResolver::resolve(m_server.url(QStringLiteral("/movie/u/p/13.mkv")), userAgent, 5));
        QCOMPARE(outcome.lastStatus, std::optional<int>(206));
        QCOMPARE(outcome.tried, QStringList({ QStringLiteral("mkv") }));
    }
};

QTEST_GUILESS_MAIN(StreamResolverTest)
#include "tst_streamresolver.moc"
