/*
 * Exercises TestServer over real sockets through one QNetworkAccessManager. Each slot starts its
 * own server on a free port, scripts routes, and fetches through the blocking fetch helper. The
 * slots then check the status, body, Content-Range, errors and elapsed time against what each
 * TestResponse option promises. The request record is checked too, including header lookup and
 * query encoding. The held case drives the event loop itself, because the reply must stay
 * unfinished until the test releases it.
 */
#include "TestServer.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

namespace {

// The parts of a finished or aborted reply that the tests compare. elapsedMs covers the time from
// sending to the end of waiting.
struct Fetched {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QByteArray contentRange;
    qint64 elapsedMs = 0;
};

// Blocks by spinning the event loop inside QSignalSpy::wait. If the reply does not finish within
// timeoutMs, abort() finishes it with OperationCanceledError, so the result is always read from a
// finished reply.
Fetched fetch(QNetworkAccessManager &manager, QNetworkRequest request, int timeoutMs = 10000, const QSslCertificate &trusted = {})
{
    QElapsedTimer timer;
    timer.start();
    QNetworkReply *reply = manager.get(request);
    // Only the self-signed error for this exact certificate is ignored. It is set before waiting
    // starts, so it is in place before the handshake runs.
    if (!trusted.isNull())
        reply->ignoreSslErrors({QSslError(QSslError::SelfSignedCertificate, trusted)});
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!finished.wait(timeoutMs))
        reply->abort();
    Fetched result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    result.body = reply->readAll();
    result.contentRange = reply->rawHeader("Content-Range");
    result.elapsedMs = timer.elapsed();
    reply->deleteLater();
    return result;
}

// 10000 bytes cycling through 'a' to 'z', so a wrong offset shows up as a wrong letter. For
// example, byte 9000 is 'a' + 9000 % 26 = 'e'.
QByteArray payload()
{
    QByteArray bytes;
    for (int i = 0; i < 10000; ++i)
        bytes.append(char('a' + i % 26));
    return bytes;
}

} // namespace

class TestServerTest : public QObject
{
    Q_OBJECT

    QNetworkAccessManager m_manager;

private Q_SLOTS:
    void answersScriptedRoutesAndRecordsRequests()
    {
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/api"), TestResponse::json("{\"ok\":true}"));
        server.route(QStringLiteral("/teapot"), TestResponse::text("short and stout", 418));
        QNetworkRequest request(server.url(QStringLiteral("/api?x=1&y=%2B")));
        request.setRawHeader("User-Agent", "VLC/3.0.20 LibVLC/3.0.20");
        const Fetched ok = fetch(m_manager, request);
        QCOMPARE(ok.status, 200);
        QCOMPARE(ok.body, QByteArray("{\"ok\":true}"));
        QCOMPARE(fetch(m_manager, QNetworkRequest(server.url(QStringLiteral("/teapot")))).status, 418);
        // Unrouted paths get 404 but are still recorded, which is why three requests are counted
        // below.
        QCOMPARE(fetch(m_manager, QNetworkRequest(server.url(QStringLiteral("/nothing")))).status, 404);

        const auto recorded = server.requestsTo(QStringLiteral("/api"));
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded.first().header("user-agent"), QByteArray("VLC/3.0.20 LibVLC/3.0.20"));
        // The client sent "%2B". Reading it back fully encoded shows the server kept it as an
        // escaped plus and did not decode it.
        QCOMPARE(recorded.first().query.queryItemValue(QStringLiteral("y"), QUrl::FullyEncoded), QStringLiteral("%2B"));
        QCOMPARE(server.requests().size(), 3);
    }

    void answersRangesWithPartialContent()
    {
        TestServer server;
        QVERIFY(server.start());
        TestResponse response;
        response.body = payload();
        response.acceptRanges = true;
        server.route(QStringLiteral("/file.mp4"), response);
        QNetworkRequest request(server.url(QStringLiteral("/file.mp4")));
        request.setRawHeader("Range", "bytes=0-1023");
        const Fetched first = fetch(m_manager, request);
        QCOMPARE(first.status, 206);
        QCOMPARE(first.body, payload().left(1024));
        // The total after the slash is the full body size, not the range length.
        QCOMPARE(first.contentRange, QByteArray("bytes 0-1023/10000"));

        request.setRawHeader("Range", "bytes=9000-");
        const Fetched tail = fetch(m_manager, request);
        QCOMPARE(tail.status, 206);
        QCOMPARE(tail.body, payload().mid(9000));

        request.setRawHeader("Range", "bytes=20000-");
        // A start past the 10000-byte body cannot be satisfied.
        QCOMPARE(fetch(m_manager, request).status, 416);
    }

    void cutsTheConnectionAfterSomeBytes()
    {
        TestServer server;
        QVERIFY(server.start());
        TestResponse response;
        response.body = payload();
        response.cutAfterBytes = 100;
        server.route(QStringLiteral("/cut"), response);
        const Fetched cut = fetch(m_manager, QNetworkRequest(server.url(QStringLiteral("/cut"))));
        // A Content-Length of 10000 was promised but the connection closed after 100 body bytes,
        // so the client reports an error.
        QVERIFY(cut.error != QNetworkReply::NoError);
        QVERIFY(cut.body.size() <= 100);
    }

    void stallsAndDelays()
    {
        TestServer server;
        QVERIFY(server.start());
        TestResponse stall;
        stall.body = payload();
        stall.stall = true;
        server.route(QStringLiteral("/stall"), stall);
        QNetworkRequest request(server.url(QStringLiteral("/stall")));
        // A stalled connection sends nothing more, so the 300 ms transfer timeout cancels the
        // reply.
        request.setTransferTimeout(300);
        const Fetched stalled = fetch(m_manager, request);
        QCOMPARE(stalled.error, QNetworkReply::OperationCanceledError);

        TestResponse slow = TestResponse::text("late");
        slow.delayMs = 300;
        server.route(QStringLiteral("/slow"), slow);
        const Fetched late = fetch(m_manager, QNetworkRequest(server.url(QStringLiteral("/slow"))));
        QCOMPARE(late.body, QByteArray("late"));
        // 280 rather than 300 leaves room for timer slack.
        QVERIFY2(late.elapsedMs >= 280, qPrintable(QString::number(late.elapsedMs)));
    }

    void holdsAnAnswerUntilTheTestReleasesIt()
    {
        TestServer server;
        QVERIFY(server.start());
        TestResponse held = TestResponse::text("released");
        held.held = true;
        server.route(QStringLiteral("/held"), held);
        QNetworkReply *reply = m_manager.get(QNetworkRequest(server.url(QStringLiteral("/held"))));
        // Polls while running the event loop until the request has reached the server and been
        // parked.
        QTRY_COMPARE(server.heldCount(), 1);
        QVERIFY(!reply->isFinished());
        QVERIFY(!server.releaseHeld(QStringLiteral("/other")));
        QVERIFY(server.releaseHeld(QStringLiteral("/held")));
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->readAll(), QByteArray("released"));
        QCOMPARE(server.heldCount(), 0);
        // The reply was created directly rather than through fetch, so it is freed here.
        reply->deleteLater();
    }

    void throttlesToAFixedRate()
    {
        TestServer server;
        QVERIFY(server.start());
        TestResponse throttled;
        throttled.body = payload();
        throttled.bytesPerSecond = 20000; // 10,000 bytes take about half a second
        server.route(QStringLiteral("/throttled"), throttled);
        const Fetched result = fetch(m_manager, QNetworkRequest(server.url(QStringLiteral("/throttled"))));
        QCOMPARE(result.body, payload());
        // 10000 bytes at 20000 bytes per second is about 500 ms; 400 leaves slack.
        QVERIFY2(result.elapsedMs >= 400, qPrintable(QString::number(result.elapsedMs)));
    }

    void servesHttpsWithACertificateMadeNow()
    {
        TestServer server;
        QVERIFY(server.startTls());
        QCOMPARE(server.baseUrl().scheme(), QStringLiteral("https"));
        server.route(QStringLiteral("/secure"), TestResponse::text("secret"));

        // Untrusted by default: the client refuses the certificate.
        const Fetched refused = fetch(m_manager, QNetworkRequest(server.url(QStringLiteral("/secure"))));
        // With no ignored errors, the self-signed certificate fails the handshake.
        QCOMPARE(refused.error, QNetworkReply::SslHandshakeFailedError);

        // Accepted when the client is told to expect exactly this certificate.
        const Fetched ok = fetch(m_manager, QNetworkRequest(server.url(QStringLiteral("/secure"))), 10000, server.certificate());
        QCOMPARE(ok.error, QNetworkReply::NoError);
        QCOMPARE(ok.status, 200);
        QCOMPARE(ok.body, QByteArray("secret"));
    }
};

QTEST_GUILESS_MAIN(TestServerTest)
#include "tst_testserver.moc"
