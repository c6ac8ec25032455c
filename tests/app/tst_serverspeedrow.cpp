/*
 * Exercises the row that measures how fast a server delivers a video and compares that with what
 * the video needs. A local TestServer serves a throttled file, and rowFor builds each row the way
 * QML would: setters first, then classBegin, the address, and componentComplete. The tests follow
 * the row through idle, measuring, noAnswer and measured, check the verdict thresholds directly,
 * and check that a changed address or a destroyed row leaves no late answer behind.
 */
#include "ServerSpeedRowModel.h"

#include "TestServer.h"
#include "foundation/Localized.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <memory>

namespace {

// Every row measures with this header value.
const QString userAgent = QStringLiteral("VLC/3.0.20 LibVLC/3.0.20");

// 2 MB at 400 kB/s: a measurement of half a second reads well over 65,536 bytes and never ends the file.
TestResponse throttled()
{
    // At 400,000 bytes per second the expected rate is 400,000 × 8 = 3.2 Mb/s, which sits inside
    // the 1.5 to 6 Mb/s window checked after a successful measurement.
    TestResponse response;
    response.contentType = "video/mp4";
    response.body = QByteArray(2'000'000, 'v');
    response.bytesPerSecond = 400'000;
    response.acceptRanges = true;
    return response;
}

// Port 0 lets the system pick a free port. Closing the server right away leaves a port where, most
// likely, nothing listens, so a connection to it is refused.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// Half a second keeps each measurement short. The address is set between classBegin and
// componentComplete, as in QML construction. The tests on duration show that a long enough
// duration makes the row ask the server for its size without any call to measure.
std::unique_ptr<ServerSpeedRowModel> rowFor(const QUrl &url, double requiredMbps, double durationSeconds)
{
    auto row = std::make_unique<ServerSpeedRowModel>();
    row->setMeasureSeconds(0.5);
    row->setUserAgent(userAgent);
    row->setRequiredMbps(requiredMbps);
    row->setDurationSeconds(durationSeconds);
    row->classBegin();
    row->setUrl(url);
    row->componentComplete();
    return row;
}

} // namespace

class ServerSpeedRowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Some tests switch to English, so each test starts again in Spanish.
    void init() { Localized::setCurrent(AppLanguage::spanish); }
    void cleanupTestCase() { Localized::setCurrent(AppLanguage::spanish); }

    void verdictByRatio_data()
    {
        QTest::addColumn<double>("measured");
        QTest::addColumn<double>("required"); // 0: not known
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tone");
        // These rows pin the ratio of measured to required rate: 1.5 gives green, 1.1 orange and
        // 1.09 red.
        QTest::newRow("15 for 10") << 15.0 << 10.0 << "El servidor va sobrado: los tirones no vienen de él." << "green";
        QTest::newRow("11 for 10") << 11.0 << 10.0 << "Justo por encima de lo necesario. Sube la precarga en Ajustes." << "orange";
        QTest::newRow("10.9 for 10") << 10.9 << 10.0
                                     << "El servidor entrega menos de lo que pide el vídeo. Ningún búfer arregla esto." << "red";
        QTest::newRow("nothing required known") << 50.0 << 0.0
                                                << "No se pudo saber cuánto pide este vídeo: el servidor no declara su tamaño."
                                                << "secondary";
    }

    void verdictByRatio()
    {
        QFETCH(double, measured);
        QFETCH(double, required);
        // A required rate of 0 in the table stands for an unknown need and is passed as no value
        // at all.
        const auto verdict = ServerSpeedRowModel::verdictFor(measured, required > 0 ? std::optional<double>(required) : std::nullopt);
        QTEST(verdict.text, "text");
        QTEST(verdict.tone, "tone");
    }

    void measuresAThrottledRouteThroughTheFourStates()
    {
        TestServer server;
        QVERIFY(server.start());
        int answers = 0;
        server.route(QStringLiteral("/movie.mp4"), [&answers](const RecordedRequest &) {
            // The first measurement breaks off early: no answer. The second one succeeds.
            TestResponse response = throttled();
            // Only the first request is cut after 100 bytes, which must count as no answer. The
            // second request receives the whole throttled body.
            if (++answers == 1)
                response.cutAfterBytes = 100;
            return response;
        });
        // Duration 0 means the server is never asked for the size, so the required rate shown is
        // the stage value of 1 Mb/s.
        auto row = rowFor(server.url(QStringLiteral("/movie.mp4")), 1, 0);
        QCOMPARE(row->state(), QStringLiteral("idle"));
        QVERIFY(row->showsRequiredRow());
        QCOMPARE(row->requiredText(), QStringLiteral("1.00 Mb/s"));

        row->measure();
        QCOMPARE(row->state(), QStringLiteral("measuring"));
        QCOMPARE(row->buttonText(), QStringLiteral("Midiendo…"));
        // The required row is hidden while a measurement runs and after a result. It shows again
        // in idle and in noAnswer.
        QVERIFY(!row->showsRequiredRow());
        QTRY_COMPARE_WITH_TIMEOUT(row->state(), QStringLiteral("noAnswer"), 10000);
        QVERIFY(row->showsRequiredRow());

        row->measure();
        QVERIFY(!row->failed());
        QTRY_COMPARE_WITH_TIMEOUT(row->state(), QStringLiteral("measured"), 10000);
        QVERIFY(!row->failed());
        QVERIFY(row->result()->megabitsPerSecond > 1.5);
        QVERIFY(row->result()->megabitsPerSecond < 6);
        // 3.2 Mb/s against 1 Mb/s is a ratio well above 1.5, hence green.
        QCOMPARE(row->verdictTone(), QStringLiteral("green"));
        QVERIFY(!row->showsRequiredRow());
        QCOMPARE(row->buttonText(), QStringLiteral("Medir el servidor"));
    }

    void measuringLabelIsTheSameInEveryLanguage()
    {
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/movie.mp4"), throttled());
        auto row = rowFor(server.url(QStringLiteral("/movie.mp4")), 0, 0);
        Localized::setCurrent(AppLanguage::english);
        // A new language revision makes the row read its texts again in English. The measuring
        // label is then expected to stay in Spanish.
        row->setLanguageRevision(1);
        QCOMPARE(row->buttonText(), QStringLiteral("Measure the server"));
        row->measure();
        QCOMPARE(row->buttonText(), QStringLiteral("Midiendo…"));
        QTRY_VERIFY_WITH_TIMEOUT(row->hasResult(), 10000);
        // With no required rate and no duration, the required text is a dash and the verdict falls
        // back to the secondary tone.
        QCOMPARE(row->requiredText(), QStringLiteral("—"));
        QCOMPARE(row->verdictTone(), QStringLiteral("secondary"));
        QCOMPARE(row->verdictText(), QStringLiteral("Couldn't tell how much this video needs: the server doesn't declare its size."));
    }

    void requiredRateFromTheServerWinsOverTheStage()
    {
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/movie.mp4"), throttled());
        // 2,000,000 bytes over 8 s: 2 Mb/s.
        auto row = rowFor(server.url(QStringLiteral("/movie.mp4")), 9, 8);
        // The size lookup runs without a call to measure. The rate it finds replaces the stage
        // value of 9.
        QTRY_VERIFY_WITH_TIMEOUT(row->measuredRequired().has_value(), 10000);
        QCOMPARE(row->requiredText(), QStringLiteral("2.00 Mb/s"));
    }

    void shortDurationNeverAsksTheServer_data()
    {
        QTest::addColumn<double>("duration");
        QTest::newRow("unknown") << 0.0;
        QTest::newRow("one second") << 1.0;
    }

    void shortDurationNeverAsksTheServer()
    {
        QFETCH(double, duration);
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/movie.mp4"), throttled());
        auto row = rowFor(server.url(QStringLiteral("/movie.mp4")), 0, duration);
        // Durations of 0 and 1 second must not trigger a request within 200 ms, whereas the
        // 8-second cases do contact the server.
        QTest::qWait(200);
        QVERIFY(server.requests().isEmpty());
        QVERIFY(!row->showsRequiredRow());
    }

    void refusedPortGivesNoAnswer_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("spanish") << AppLanguage::spanish << "El servidor no respondió a la prueba.";
        QTest::newRow("english") << AppLanguage::english << "The server didn't respond to the test.";
    }

    void refusedPortGivesNoAnswer()
    {
        QFETCH(AppLanguage, language);
        QFETCH(QString, text);
        Localized::setCurrent(language);
        // A refused connection must end in noAnswer, with the message in the current language.
        auto row = rowFor(QUrl(QStringLiteral("http://127.0.0.1:%1/movie.mp4").arg(closedPort())), 0, 0);
        row->measure();
        QTRY_COMPARE_WITH_TIMEOUT(row->state(), QStringLiteral("noAnswer"), 10000);
        QCOMPARE(row->noAnswerText(), text);
    }

    void newAddressStopsTheMeasurementAndDropsTheLookup()
    {
        TestServer server;
        QVERIFY(server.start());
        TestResponse slow = throttled();
        // The 400 ms delay holds back both the size lookup and the measurement, so they are still
        // pending when the address changes.
        slow.delayMs = 400;
        server.route(QStringLiteral("/a.mp4"), slow);
        server.route(QStringLiteral("/b.mp4"), TestResponse::text("x", 404));
        auto row = rowFor(server.url(QStringLiteral("/a.mp4")), 0, 8);
        // A five-second measurement cannot finish on its own before the address changes.
        row->setMeasureSeconds(5);
        row->measure();
        // Changing the address must stop the measurement at once and return the row to idle.
        row->setUrl(server.url(QStringLiteral("/b.mp4")));
        QVERIFY(!row->measuring());
        QCOMPARE(row->state(), QStringLiteral("idle"));
        // 800 ms is longer than the 400 ms delay, so any reply for the old address would have come
        // back by now.
        QTest::qWait(800);
        // Neither the old lookup nor the old measurement wrote into the row for the new address.
        QCOMPARE(row->state(), QStringLiteral("idle"));
        QVERIFY(!row->measuredRequired().has_value() || !(*row->measuredRequired() > 0));
    }

    void lateAnswerForAGoneRowIsDropped()
    {
        TestServer server;
        QVERIFY(server.start());
        TestResponse slow = throttled();
        slow.delayMs = 300;
        server.route(QStringLiteral("/movie.mp4"), slow);
        auto row = rowFor(server.url(QStringLiteral("/movie.mp4")), 0, 8);
        row->measure();
        // The row is destroyed while its requests are still waiting on the 300 ms delay. The 900
        // ms wait lets the replies arrive with no row left to receive them.
        row.reset();
        QTest::qWait(900); // nothing crashes when the answers come back
    }
};

QTEST_MAIN(ServerSpeedRowTest)

#include "tst_serverspeedrow.moc"
