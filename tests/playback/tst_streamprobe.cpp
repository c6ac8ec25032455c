/*
 * Exercises StreamProbe, which sends one ranged GET to a stream address and reduces the server's
 * answer to a ProbeResult. The result holds the status, content type, server header, final address
 * and elapsed time, plus a cleaned excerpt of error bodies and a transport error code when no
 * usable answer arrives. Each test starts a local TestServer, routes a canned TestResponse to a
 * path, runs the probe through the blocking probe helper, and then checks either the result or the
 * requests the server logged. The static helpers statusText, cleanBody and transportCode are also
 * checked directly, without a server.
 */
#include "playback/StreamProbe.h"

#include "AwaitFuture.h"
#include "TestServer.h"
#include "foundation/Localized.h"

#include <QTcpServer>
#include <QTest>

// Registers TestResponse with the meta-type system so it can serve as a QTest data column, as in
// recordsSuccessfulAnswersWithoutTheirBody_data.
Q_DECLARE_METATYPE(TestResponse)

using namespace std::chrono_literals;

namespace {

// Sent with every probe and compared byte for byte with the User-Agent header the server recorded,
// including on the request that follows a redirect.
const QString userAgent = QStringLiteral("VLC/3.0.20 LibVLC/3.0.20");

// Starts the probe and blocks on its future for up to 20,000 ms. When awaitFuture reports failure,
// a default ProbeResult with every optional empty comes back, so the caller's comparisons fail
// instead of the test hanging. Leaving timeouts as {} uses StreamProbe's own defaults.
ProbeResult probe(const QUrl &url, const StreamProbe::Timeouts &timeouts = {})
{
    const QFuture<ProbeResult> future = StreamProbe::run(url, userAgent, timeouts);
    if (!awaitFuture(future, 20000))
        return {};
    return future.result();
}

// Deterministic filler: byte i holds i % 251, so byte 250 is 250 and byte 251 starts again at 0.
QByteArray bytes(qsizetype size)
{
    QByteArray data(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(i % 251);
    return data;
}

// Every canned answer carries the same Server header, which
// recordsSuccessfulAnswersWithoutTheirBody expects back in result.server.
TestResponse response(int status, const QByteArray &contentType, const QByteArray &body)
{
    TestResponse answer;
    answer.status = status;
    answer.contentType = contentType;
    answer.body = body;
    answer.headers.append(qMakePair(QByteArray("Server"), QByteArray("TestServer/1.0")));
    return answer;
}

// A port on 127.0.0.1 that nothing listens on.
quint16 closedPort()
{
    // Port 0 lets the system pick a free port; closing the server right after reading the port
    // leaves it without a listener for the refused-connection row.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

class StreamProbeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before every test; status texts such as "OK" and "Partial Content" are still
    // expected in English in the rows below.
    void initTestCase() { Localized::setCurrent(AppLanguage::spanish); }

    void sendsTheRangedRequestWithTheUserAgent()
    {
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/live/7.ts"), response(200, "video/mp2t", bytes(4096)));
        const ProbeResult result = probe(server.url(QStringLiteral("/live/7.ts")));
        QCOMPARE(result.statusCode, 200);
        const auto requests = server.requestsTo(QStringLiteral("/live/7.ts"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray("GET"));
        QCOMPARE(requests.first().header("user-agent"), userAgent.toUtf8());
        QCOMPARE(requests.first().header("accept"), QByteArray("*/*"));
        // bytes=0-2047 is an inclusive range of the first 2,048 bytes, half of the 4,096-byte body
        // routed here.
        QCOMPARE(requests.first().header("range"), QByteArray("bytes=0-2047"));
        // The probe must send no cookie header.
        QVERIFY(requests.first().header("cookie").isEmpty());
    }

    void recordsSuccessfulAnswersWithoutTheirBody_data()
    {
        QTest::addColumn<TestResponse>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<bool>("empty");
        TestResponse ranged = response(200, "video/mp4", bytes(100000));
        // With acceptRanges set, the server honours the Range header, so this answer built as 200
        // comes back as 206. The next row, without the flag, shows a server that ignores the range
        // and sends 200.
        ranged.acceptRanges = true;
        QTest::newRow("206 video") << ranged << 206 << "Partial Content"
                                   << "video/mp4" << false;
        QTest::newRow("200 ignoring the range") << response(200, "video/mp2t", bytes(100000)) << 200 << "OK"
                                                << "video/mp2t" << false;
        // A login page served with 200 still counts as a success; no excerpt is kept, because
        // bodySnippet must stay empty for every row of this test.
        QTest::newRow("html served as video") << response(200, "text/html; charset=utf-8", "<html><body>Login</body></html>") << 200 << "OK"
                                              << "text/html; charset=utf-8" << false;
        QTest::newRow("json") << response(200, "application/json", "{\"user_info\":{}}") << 200 << "OK"
                              << "application/json" << false;
        // A success without a single byte.
        QTest::newRow("empty answer") << response(200, "video/mp4", QByteArray()) << 200 << "OK"
                                      << "video/mp4" << true;
        // A live stream: the headers come, the body never ends. The probe must not wait for it.
        TestResponse live = response(200, "video/mp2t", bytes(5000000));
        // stall keeps the connection open after the headers. With both time-outs at 5 s this row
        // still expects no transport error, so the headers alone are enough for the probe to
        // finish.
        live.stall = true;
        QTest::newRow("endless live stream") << live << 200 << "OK"
                                             << "video/mp2t" << false;
    }

    void recordsSuccessfulAnswersWithoutTheirBody()
    {
        QFETCH(TestResponse, answer);
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/stream"), answer);
        const QUrl url = server.url(QStringLiteral("/stream"));
        // The first time-out limits waiting on a silent connection and the second limits the whole
        // probe, as errorBodyThatStallsReportsTheTimeOut and
        // wholeProbeIsBoundedByTheResourceTimeOut show.
        const ProbeResult result = probe(url, { 5s, 5s });
        // value_or turns a missing field into 0 or an empty string, so a result without a status
        // fails the comparison instead of reading an empty optional.
        QTEST(result.statusCode.value_or(0), "status");
        QTEST(result.statusText.value_or(QString()), "statusText");
        QTEST(result.contentType.value_or(QString()), "contentType");
        // Only the row whose body has zero bytes expects true; the stalled live row expects false.
        QTEST(result.emptyBody, "empty");
        QCOMPARE(result.server, QStringLiteral("TestServer/1.0"));
        // Without a redirect, the final address is the one requested.
        QCOMPARE(result.finalURL, url);
        QVERIFY(!result.bodySnippet);
        QVERIFY(!result.transportError);
        QVERIFY(!result.transportCode);
        // elapsed must be above zero even for an answer from the local machine.
        QVERIFY(result.elapsed > 0);
    }

    void errorAnswersKeepACleanedExcerpt_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("snippet");
        // Tags are dropped, the &nbsp; entity becomes a space and each run of whitespace collapses
        // to one space, leaving only the words of the title and the page.
        QTest::newRow("404 html page")
            << 404
            << QByteArray("<html>\n<head><title>404 Not Found</title></head>\n<body>\n<center><h1>Not&nbsp;Found</h1></center>"
                          "\n<hr><center>nginx</center>\n</body>\n</html>\n")
            << "404 Not Found Not Found nginx";
        // An empty body, and in the next row a body of markup only, both clean to nothing and must
        // give no excerpt at all rather than an empty one.
        QTest::newRow("403 empty") << 403 << QByteArray() << QString();
        QTest::newRow("401 only markup") << 401 << QByteArray("<html><body><br/></body></html>") << QString();
        // Byte 0xf3 is not valid UTF-8, so the body is read as Latin-1 and that byte becomes ó.
        QTest::newRow("500 latin-1") << 500 << QByteArray("Error del servidor: conexi\xf3n perdida")
                                     << "Error del servidor: conexión perdida";
        // Leading and trailing whitespace is trimmed, and the inner tab becomes a single space.
        QTest::newRow("503 plain text") << 503 << QByteArray("  Service\tUnavailable \r\n") << "Service Unavailable";
        // Qt reports 400 as a protocol error, not as a content error: it is still the server's answer.
        QTest::newRow("400 short body") << 400 << QByteArray("<p>bad request</p>") << "bad request";
    }

    void errorAnswersKeepACleanedExcerpt()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, snippet);
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/x.m3u8"), response(status, "text/html", body));
        const ProbeResult result = probe(server.url(QStringLiteral("/x.m3u8")));
        QCOMPARE(result.statusCode, status);
        // The expected text comes from StreamProbe::statusText for the same code, not from a fixed
        // string.
        QCOMPARE(result.statusText, StreamProbe::statusText(status));
        QCOMPARE(result.bodySnippet.value_or(QString()), snippet);
        // Tells an absent excerpt from an empty one: an excerpt is present only when the cleaned
        // text is non-empty.
        QCOMPARE(result.bodySnippet.has_value(), !snippet.isEmpty());
        QVERIFY(!result.transportError);
    }

    void longErrorBodyIsCutBeforeCleaning()
    {
        // 1,190 bytes of "a", then a tag that would only close beyond the first 1,200 bytes.
        const QByteArray body = QByteArray(1190, 'a') + "<b " + QByteArray(3000, 'b') + ">tail";
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/big"), response(404, "text/html", body));
        const ProbeResult result = probe(server.url(QStringLiteral("/big")));
        // The first 1,200 bytes are 1,190 'a', then "<b " and seven 'b'. The tag still open at the
        // cut is discarded and the excerpt is capped at 220 characters, so only 'a' remains.
        QCOMPARE(result.bodySnippet, QString(220, QLatin1Char('a')));

        // Cleaning the cut 1,200 bytes directly gives the same 220 characters as the probe's
        // excerpt above.
        QCOMPARE(StreamProbe::cleanBody(body.left(1200)), QString(220, QLatin1Char('a')));
        // 1,198 spaces plus the two-byte UTF-8 ñ make exactly 1,200 bytes; the spaces are trimmed,
        // and the character that ends at the limit still decodes as UTF-8.
        QCOMPARE(StreamProbe::cleanBody(QByteArray(1198, ' ') + "\xc3\xb1"), QStringLiteral("ñ"));
        // A character cut in two at the end of the excerpt does not turn the text into Latin-1.
        QCOMPARE(StreamProbe::cleanBody("conexi\xc3\xb3n \xc3"), QStringLiteral("conexión"));
    }

    // A 404 whose body stalls: the 200 ms silence limit fires after the headers have arrived, so
    // the result keeps the status and also carries the time-out code, with no excerpt.
    void errorBodyThatStallsReportsTheTimeOut()
    {
        TestServer server;
        QVERIFY(server.start());
        TestResponse stalled = response(404, "text/html", "<h1>gone</h1>");
        stalled.stall = true;
        server.route(QStringLiteral("/stall"), stalled);
        const ProbeResult result = probe(server.url(QStringLiteral("/stall")), { 200ms, 5s });
        QCOMPARE(result.statusCode, 404);
        QCOMPARE(result.transportCode, -1001);
        QVERIFY(result.transportError);
        QVERIFY(!result.bodySnippet);
    }

    void transportFailuresCarryTheirCode_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("code");
        // Each kind picks a server setup in transportFailuresCarryTheirCode, and code is what the
        // result must report.
        QTest::newRow("refused") << "refused" << -1004;
        QTest::newRow("server never answers") << "silent" << -1001;
        QTest::newRow("self-signed certificate") << "tls" << -1200;
        QTest::newRow("redirect loop") << "loop" << -1007;
    }

    void transportFailuresCarryTheirCode()
    {
        QFETCH(QString, kind);
        QFETCH(int, code);
        TestServer server;
        QUrl url;
        if (kind == QLatin1String("refused")) {
            // No server is started on this path; the URL points at a port nothing listens on.
            url = QUrl(QStringLiteral("http://127.0.0.1:%1/live/1.ts").arg(closedPort()));
        } else {
            // The "tls" row starts the server with TLS, whose self-signed certificate must give
            // the handshake failure code.
            QVERIFY(kind == QLatin1String("tls") ? server.startTls() : server.start());
            TestResponse answer = response(200, "video/mp2t", bytes(10));
            // A 60 s delay far exceeds the 300 ms silence limit passed below.
            if (kind == QLatin1String("silent"))
                answer.delayMs = 60000;
            if (kind == QLatin1String("loop")) {
                // A 302 that points back at its own path repeats until the probe gives up with the
                // redirect-loop code.
                answer.status = 302;
                answer.headers.append(qMakePair(QByteArray("Location"), QByteArray("/live/1.ts")));
            }
            server.route(QStringLiteral("/live/1.ts"), answer);
            url = server.url(QStringLiteral("/live/1.ts"));
        }
        const ProbeResult result = probe(url, { 300ms, 5s });
        QCOMPARE(result.transportCode, code);
        QVERIFY(result.transportError && !result.transportError->isEmpty());
        // Unlike a stalled body, none of these failures yields a status code.
        QVERIFY(!result.statusCode);
        QVERIFY(!result.bodySnippet);
        QVERIFY(result.elapsed > 0);
    }

    void wholeProbeIsBoundedByTheResourceTimeOut()
    {
        TestServer server;
        QVERIFY(server.start());
        TestResponse trickle = response(404, "text/plain", QByteArray(100000, 'x'));
        trickle.bytesPerSecond = 100; // never reaches 1,200 bytes in time, but never falls silent either
        server.route(QStringLiteral("/slow"), trickle);
        // At 100 bytes per second the 2 s silence limit never fires, so the 300 ms limit on the
        // whole probe ends it. The 404 status is kept, together with the time-out code, and no
        // excerpt.
        const ProbeResult result = probe(server.url(QStringLiteral("/slow")), { 2s, 300ms });
        QCOMPARE(result.statusCode, 404);
        QCOMPARE(result.transportCode, -1001);
        QVERIFY(!result.bodySnippet);
    }

    void followsRedirectsToTheFinalAddress()
    {
        TestServer origin;
        TestServer other;
        QVERIFY(origin.start());
        QVERIFY(other.start());
        other.route(QStringLiteral("/real/7.ts"), response(200, "video/mp2t", bytes(100)));
        TestResponse redirect = response(302, "text/html", "moved");
        // The Location header holds the second server's absolute, encoded address.
        redirect.headers.append(qMakePair(QByteArray("Location"), other.url(QStringLiteral("/real/7.ts")).toEncoded()));
        origin.route(QStringLiteral("/live/7.ts"), redirect);
        const ProbeResult result = probe(origin.url(QStringLiteral("/live/7.ts")));
        QCOMPARE(result.statusCode, 200);
        QCOMPARE(result.finalURL, other.url(QStringLiteral("/real/7.ts")));
        // value(0) yields a default request when the second server logged none, so the check fails
        // instead of reading past the end of the list.
        QCOMPARE(other.requestsTo(QStringLiteral("/real/7.ts")).value(0).header("user-agent"), userAgent.toUtf8());
    }

    // The server would stay silent for 60 s. Cancelling right after the start must end the future
    // within 5 s, marked as canceled and without any result.
    void cancellingEndsWithoutResult()
    {
        TestServer server;
        QVERIFY(server.start());
        TestResponse silent = response(200, "video/mp2t", bytes(10));
        silent.delayMs = 60000;
        server.route(QStringLiteral("/silent"), silent);
        QFuture<ProbeResult> future = StreamProbe::run(server.url(QStringLiteral("/silent")), userAgent);
        future.cancel();
        QVERIFY(awaitFuture(future, 5000));
        QVERIFY(future.isCanceled());
        QCOMPARE(future.resultCount(), 0);
    }

    void networkErrorsMapToLoadingCodes_data()
    {
        QTest::addColumn<QNetworkReply::NetworkError>("error");
        QTest::addColumn<int>("code");
        // Qt network errors paired with the codes the probe reports. Session failure and temporary
        // failure share -1009, and an error not listed here, such as ProtocolFailure, maps to -1.
        QTest::newRow("timeout") << QNetworkReply::TimeoutError << -1001;
        QTest::newRow("host not found") << QNetworkReply::HostNotFoundError << -1003;
        QTest::newRow("refused") << QNetworkReply::ConnectionRefusedError << -1004;
        QTest::newRow("closed") << QNetworkReply::RemoteHostClosedError << -1005;
        QTest::newRow("redirects") << QNetworkReply::TooManyRedirectsError << -1007;
        QTest::newRow("no network") << QNetworkReply::NetworkSessionFailedError << -1009;
        QTest::newRow("temporary failure") << QNetworkReply::TemporaryNetworkFailureError << -1009;
        QTest::newRow("tls") << QNetworkReply::SslHandshakeFailedError << -1200;
        QTest::newRow("other") << QNetworkReply::ProtocolFailure << -1;
    }

    void networkErrorsMapToLoadingCodes()
    {
        QFETCH(QNetworkReply::NetworkError, error);
        QFETCH(int, code);
        QCOMPARE(StreamProbe::transportCode(error), code);
    }
};

// A QCoreApplication is enough, since these tests need an event loop and networking but no
// widgets.
QTEST_GUILESS_MAIN(StreamProbeTest)
#include "tst_streamprobe.moc"
