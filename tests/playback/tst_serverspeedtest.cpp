/*
 * Tests ServerSpeedTest against a local TestServer. requiredMbps sends one request with the range
 * bytes=0-0 and turns the declared total size into the rate needed to fetch it in the given
 * seconds. run downloads and reports bytes, seconds and megabits per second, stopping on a time
 * limit, a stop token, the end of the body or cancellation. steppingClock makes run's timing
 * exact, and answerOf collapses a timeout or an absent result into nullopt.
 */
#include "playback/ServerSpeedTest.h"

#include "AwaitFuture.h"
#include "TestServer.h"

#include <QTcpServer>
#include <QTest>

namespace {

const QString userAgent = QStringLiteral("VLC/3.0.20 LibVLC/3.0.20");
// The tests expect run to read and time the body in units of this many bytes.
constexpr qint64 block = 65536;

// Gives nullopt both when the future is still running after 20000 ms and when it finished without
// a result, so a cancelled future and a nullopt answer look alike here.
template <typename T> std::optional<T> answerOf(const QFuture<std::optional<T>> &future)
{
    if (!awaitFuture(future, 20000) || future.resultCount() == 0)
        return std::nullopt;
    return future.result();
}

// A body of size bytes of 'v', labelled video/mp4, with status 200 unless given.
TestResponse body(qsizetype size, int status = 200)
{
    TestResponse response;
    response.status = status;
    response.contentType = "video/mp4";
    response.body = QByteArray(size, 'v');
    return response;
}

// Port 0 lets the system pick a free local port, which is closed again at once, so a later
// connection there is expected to be refused.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// A clock that moves one second each time it is read: the start, every block boundary, the end.
ServerSpeedTest::Options steppingClock()
{
    // The shared pointer makes every copy of the lambda read the same counter; post-increment
    // hands out 0, 1, 2 and so on.
    auto now = std::make_shared<double>(0);
    return { [now] { return (*now)++; } };
}

} // namespace

class ServerSpeedTestTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A one-second window is refused at once: the future is already finished with nullopt, and 50
    // ms later the server still has no request.
    void requiredRateNeedsMoreThanOneSecond()
    {
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/movie.mp4"), body(1000));
        QFuture<std::optional<double>> future = ServerSpeedTest::requiredMbps(server.url(QStringLiteral("/movie.mp4")), userAgent, 1);
        QVERIFY(future.isFinished());
        QCOMPARE(future.result(), std::nullopt);
        QTest::qWait(50);
        QVERIFY(server.requests().isEmpty());
    }

    void requiredRateComesFromTheDeclaredSize_data()
    {
        QTest::addColumn<QByteArray>("contentRange");
        QTest::addColumn<qsizetype>("bodySize");
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("expected"); // 0: no answer
        // Worked rate: 1,000,000 bytes × 8 / 8 s = 8,000,000 bit/s = 1.0 Mbps; the 2,000,000-byte
        // body over 16 s also gives 1.0.
        QTest::newRow("total in Content-Range") << QByteArray("bytes 0-0/1000000") << qsizetype(1) << 206 << 8.0 << 1.0;
        // An unknown total, a one-byte body without Content-Range, or an error status all give no
        // answer.
        QTest::newRow("unknown total, one byte") << QByteArray("bytes 0-0/*") << qsizetype(1) << 206 << 8.0 << 0.0;
        QTest::newRow("range ignored, length used") << QByteArray() << qsizetype(2000000) << 200 << 16.0 << 1.0;
        QTest::newRow("one-byte answer without range") << QByteArray() << qsizetype(1) << 200 << 8.0 << 0.0;
        QTest::newRow("error page says nothing") << QByteArray() << qsizetype(5000) << 404 << 8.0 << 0.0;
    }

    void requiredRateComesFromTheDeclaredSize()
    {
        QFETCH(QByteArray, contentRange);
        QFETCH(qsizetype, bodySize);
        QFETCH(int, status);
        QFETCH(double, seconds);
        QFETCH(double, expected);
        TestServer server;
        QVERIFY(server.start());
        TestResponse response = body(bodySize, status);
        if (!contentRange.isEmpty())
            response.headers.append(qMakePair(QByteArray("Content-Range"), contentRange));
        // The body never comes: only the headers may be needed.
        response.stall = true;
        server.route(QStringLiteral("/movie.mp4"), response);
        const auto answer = answerOf(ServerSpeedTest::requiredMbps(server.url(QStringLiteral("/movie.mp4")), userAgent, seconds));
        if (expected == 0)
            QCOMPARE(answer, std::nullopt);
        else
            QCOMPARE(answer, std::optional<double>(expected));
        // value(0) yields a default RecordedRequest if nothing was recorded, so the header checks
        // fail instead of reading out of range.
        const RecordedRequest request = server.requests().value(0);
        QCOMPARE(request.header("range"), QByteArray("bytes=0-0"));
        QCOMPARE(request.header("user-agent"), userAgent.toUtf8());
    }

    void requiredRateOfAServerThatHonoursTheRange()
    {
        TestServer server;
        QVERIFY(server.start());
        TestResponse response = body(1000000);
        // The server now answers the range itself, yet the rate still comes from the full
        // 1,000,000-byte size: 1.0 Mbps.
        response.acceptRanges = true;
        server.route(QStringLiteral("/movie.mp4"), response);
        QCOMPARE(
            answerOf(ServerSpeedTest::requiredMbps(server.url(QStringLiteral("/movie.mp4")), userAgent, 8)), std::optional<double>(1.0));
        // A refused connection gives nullopt rather than a rate.
        QCOMPARE(answerOf(ServerSpeedTest::requiredMbps(QUrl(QStringLiteral("http://127.0.0.1:%1/m.mp4").arg(closedPort())), userAgent, 8)),
            std::nullopt);
    }

    void measurementStopsAtTheFirstBlockBoundaryAfterTheLimit()
    {
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/live/1.ts"), body(20 * block));
        // Clock: start 0; boundaries 1, 2, 3 (3 s reached: stop); end 4.
        const auto result = answerOf(ServerSpeedTest::run(server.url(QStringLiteral("/live/1.ts")), userAgent, 3, {}, steppingClock()));
        QVERIFY(result);
        // Three blocks are counted over 4 s, so the rate is 196,608 × 8 / 1e6 / 4 = 0.393216 Mbps.
        QCOMPARE(result->bytes, 3 * block);
        QCOMPARE(result->seconds, 4.0);
        QCOMPARE(result->megabitsPerSecond, 3 * block * 8 / 1e6 / 4);
        const RecordedRequest request = server.requests().value(0);
        QCOMPARE(request.header("user-agent"), userAgent.toUtf8());
        QCOMPARE(request.header("accept"), QByteArray("*/*"));
        // Unlike requiredMbps, run asks for the whole body with no Range header.
        QVERIFY(request.header("range").isEmpty());
    }

    void measurementCountsWhatArrivedBeforeTheEnd_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<qint64>("cutAfter");
        QTest::addColumn<qint64>("expectedBytes"); // 0: no answer
        // cutAfter -1 leaves the body whole; the 40,000-byte file counts in full although it is
        // shorter than one block.
        QTest::newRow("whole short file") << qsizetype(40000) << qint64(-1) << qint64(40000);
        // A body broken after 100,000 bytes keeps every byte, not a block multiple, while one
        // broken at 50,000, before the first 65,536-byte block completes, gives no answer.
        QTest::newRow("broken after 100,000 bytes") << qsizetype(500000) << qint64(100000) << qint64(100000);
        QTest::newRow("broken after 50,000 bytes") << qsizetype(500000) << qint64(50000) << qint64(0);
        QTest::newRow("empty answer") << qsizetype(0) << qint64(-1) << qint64(0);
    }

    void measurementCountsWhatArrivedBeforeTheEnd()
    {
        QFETCH(qsizetype, size);
        QFETCH(qint64, cutAfter);
        QFETCH(qint64, expectedBytes);
        TestServer server;
        QVERIFY(server.start());
        TestResponse response = body(size);
        response.cutAfterBytes = cutAfter;
        server.route(QStringLiteral("/file.mp4"), response);
        // The 1000 s limit is never reached on the stepping clock, so only the end or the cut of
        // the body stops the run.
        const auto result = answerOf(ServerSpeedTest::run(server.url(QStringLiteral("/file.mp4")), userAgent, 1000, {}, steppingClock()));
        if (expectedBytes == 0) {
            QCOMPARE(result, std::nullopt);
            return;
        }
        QVERIFY(result);
        QCOMPARE(result->bytes, expectedBytes);
        // The rate must follow from the reported bytes and seconds, whatever the number of clock
        // reads.
        QCOMPARE(result->megabitsPerSecond, expectedBytes * 8 / 1e6 / result->seconds);
    }

    void unreachableServerGivesNoMeasurement()
    {
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/live/1.ts").arg(closedPort()));
        // No options are passed here, so run uses its default clock.
        QCOMPARE(answerOf(ServerSpeedTest::run(url, userAgent, 6)), std::nullopt);
    }

    void stopRequestEndsAtTheNextBlockWithAResult()
    {
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/live/1.ts"), body(40 * block));
        std::stop_source stop;
        // Stop is requested before run starts, yet one full block is still read and timed.
        stop.request_stop();
        const auto result = answerOf(ServerSpeedTest::run(server.url(QStringLiteral("/live/1.ts")), userAgent, 1000, stop.get_token()));
        QVERIFY(result);
        QCOMPARE(result->bytes, block);
        QVERIFY(result->seconds >= 0.001);
    }

    void throttledServerIsMeasuredForTheGivenTimeOnly()
    {
        TestServer server;
        QVERIFY(server.start());
        TestResponse slow = body(64 * block);
        slow.bytesPerSecond = 4 * block; // the whole answer would take 16 s
        server.route(QStringLiteral("/live/1.ts"), slow);
        // Real clock with a 0.3 s limit: at 262,144 bytes per second only part of the body can
        // arrive.
        const auto result = answerOf(ServerSpeedTest::run(server.url(QStringLiteral("/live/1.ts")), userAgent, 0.3));
        QVERIFY(result);
        // The result holds whole blocks only, less than the full body, and at least the limit in
        // time.
        QCOMPARE(result->bytes % block, 0);
        QVERIFY(result->bytes < 64 * block);
        QVERIFY(result->seconds >= 0.3);
    }

    void cancellingTheFutureEndsWithoutResult()
    {
        TestServer server;
        QVERIFY(server.start());
        TestResponse silent = body(10);
        // The server holds its answer for a minute, so only the cancel below can end the future
        // within the 5 s wait.
        silent.delayMs = 60000;
        server.route(QStringLiteral("/live/1.ts"), silent);
        QFuture<std::optional<ServerSpeedTest::Result>> future
            = ServerSpeedTest::run(server.url(QStringLiteral("/live/1.ts")), userAgent, 6);
        future.cancel();
        QVERIFY(awaitFuture(future, 5000));
        QCOMPARE(future.resultCount(), 0);
    }
};

QTEST_GUILESS_MAIN(ServerSpeedTestTest)
#include "tst_serverspeedtest.moc"
