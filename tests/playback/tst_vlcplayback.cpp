/*
 * Exercises libVLC playback end to end on clips that MediaFixtures provides and TestServer serves
 * over HTTP. The first test wires VLCPuente, VLCPiPSurface and LibVLCPlayer together by hand and
 * counts the frames that reach a QVideoSink. The remaining tests drive VLCController and check its
 * state sequence, duration, end reporting, failure headlines, extension fallback, track menus and
 * rapid load/stop churn. initTestCase runs first: it checks the fixtures, starts the server and
 * maps /media, and every media() URL depends on that mapping. Tests that compare Spanish text
 * switch Localized to Spanish and set it back to the system language at the end.
 */
#include "MediaFixtures.h"
#include "TestServer.h"

#include "foundation/Localized.h"
#include "playback/LibVLCPlayer.h"
#include "playback/VLCController.h"
#include "playback/VLCFrameExchange.h"
#include "playback/VLCMacVideoContainer.h"
#include "playback/VLCPuente.h"
#include "playback/VLCVideoSurface.h"

#include <QTcpServer>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

// Real playback through libVLC of clips made by ffmpeg and served by the local test server with Range.
class VLCPlaybackTest : public QObject
{
    Q_OBJECT

    MediaFixtures m_media;
    TestServer m_server;

    // Roots a fixture path under the /media route, so "clip.mp4" becomes the server URL with path
    // /media/clip.mp4.
    QUrl media(const QString &path) const { return m_server.url(QStringLiteral("/media/") + path); }

    // A request with a fixed title; the failure and stall tests pass isLive as true.
    static PlaybackRequest request(const QUrl &url, bool isLive = false)
    {
        PlaybackRequest request;
        request.url = url;
        request.title = QStringLiteral("Clip");
        request.isLive = isLive;
        return request;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_media.isValid());
        QVERIFY(!m_media.mp4().isEmpty());
        QVERIFY(!m_media.ts().isEmpty());
        QVERIFY(!m_media.hlsVod().isEmpty());
        QVERIFY(!m_media.multiTrack().isEmpty());
        // The server is started, then /media is mapped onto the fixture folder; a failed start
        // aborts the whole case here.
        QVERIFY(m_server.start());
        m_server.serveDirectory(QStringLiteral("/media"), m_media.folder());
    }

    // Three containers, progressive MP4, MPEG-TS and an HLS VOD playlist, all expected to decode
    // to the same 640x360 picture.
    void framesReachTheVideoSink_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("mp4") << QStringLiteral("clip.mp4");
        QTest::newRow("ts") << QStringLiteral("clip.ts");
        QTest::newRow("hls") << QStringLiteral("hls/index.m3u8");
    }

    void framesReachTheVideoSink()
    {
        QFETCH(QString, path);
        VLCPuente puente;
        // The surface is built on the same puente as the player, and its frames() exchange is what
        // the player writes into.
        VLCPiPSurface surface(&puente);
        QVideoSink sink;
        int frames = 0;
        QSize frameSize;
        // Only valid frames are counted, and the size of the last one is kept; the lambda captures
        // these locals by reference.
        connect(&sink, &QVideoSink::videoFrameChanged, this, [&](const QVideoFrame &frame) {
            if (frame.isValid()) {
                ++frames;
                frameSize = frame.size();
            }
        });
        // The sink is attached before open(), so frames from the first picture on reach the
        // counter.
        surface.setVideoSink(&sink);
        auto player = std::make_shared<LibVLCPlayer>(&puente, surface.frames());
        QVERIFY(player->isValid());
        QVERIFY(player->open(media(path), VLCController::mediaOptions(false, QStringLiteral("Test")), true));

        // QTRY keeps processing events while it polls, for up to 10 s, until ten valid frames have
        // arrived.
        QTRY_VERIFY_WITH_TIMEOUT(frames >= 10, 10000);
        // Only a lower bound on width: the frame itself may be wider than the 640-pixel picture.
        QVERIFY(frameSize.width() >= 640);
        // The surface has to report its output as exactly "memoria" once frames have flowed.
        QCOMPARE(surface.salidaDeVideo(), QStringLiteral("memoria"));
        // The picture's own size, whatever padding the decoder's buffer had.
        QTRY_COMPARE_WITH_TIMEOUT(player->videoSize().value_or(QSize()), QSize(640, 360), 5000);
        player->stop();
    }

    void controllerPlaysAndCountsFrames()
    {
        VLCController controller;
        QVideoSink sink;
        int frames = 0;
        connect(&sink, &QVideoSink::videoFrameChanged, this, [&](const QVideoFrame &frame) { frames += frame.isValid() ? 1 : 0; });
        controller.videoView()->setVideoSink(&sink);
        QList<VLCController::State> states;
        connect(&controller, &VLCController::stateChanged, this, [&] { states.append(controller.state()); });

        controller.load(request(media(QStringLiteral("clip.mp4"))));
        QTRY_COMPARE_WITH_TIMEOUT(controller.state(), VLCController::State::playing, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(frames >= 10, 10000);
        QCOMPARE(states, (QList<VLCController::State> { VLCController::State::loading, VLCController::State::playing }));
        // Duration is in seconds, and the fixture clip lasts 5 s; it may become known after
        // playing starts, so it is polled.
        QTRY_COMPARE_WITH_TIMEOUT(controller.duration(), 5.0, 5000);
        QVERIFY(controller.stats().startupSeconds > 0);
        // The container keeps its size as a QSizeF, compared against the same 640x360.
        QCOMPARE(controller.videoContainer()->videoSize, QSizeF(640, 360));
        QVERIFY(controller.canSeek());
        controller.stop();
        // stop() takes effect at once: idle is checked without polling.
        QCOMPARE(controller.state(), VLCController::State::idle);
    }

    void titlePlayedToItsEndIsReportedOnce()
    {
        VLCController controller;
        int ended = 0;
        QObject::connect(&controller, &EngineController::ended, [&] { ++ended; });
        controller.load(request(media(QStringLiteral("clip.mp4"))));
        QTRY_COMPARE_WITH_TIMEOUT(controller.state(), VLCController::State::playing, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(controller.duration(), 5.0, 5000);
        // Seeking to 3.5 s of the 5 s clip leaves about 1.5 s before the end, well within the 15 s
        // wait.
        controller.seek(3.5);
        QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 15000);
        // The poll goes on; the end is not reported again, and it is no failure.
        QTest::qWait(1200);
        QCOMPARE(ended, 1);
        QVERIFY(!controller.failure());
        // After the end, the state stays playing rather than turning idle or failed.
        QCOMPARE(controller.state(), VLCController::State::playing);
        controller.stop();
    }

    // Each row gives a failure kind, the Spanish headline expected, and a fragment that libVLC's
    // logged detail must contain; the HTML row gives no fragment.
    void unplayableStreamsFail_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("reason");
        QTest::newRow("404") << QStringLiteral("missing") << QStringLiteral("El servidor no tiene ese contenido") << QStringLiteral("404");
        QTest::newRow("refused") << QStringLiteral("refused") << QStringLiteral("No se pudo contactar al servidor")
                                 << QStringLiteral("refused");
        QTest::newRow("html served as video") << QStringLiteral("html") << QStringLiteral("VLC no pudo abrir la emisión") << QString();
    }

    void unplayableStreamsFail()
    {
        QFETCH(QString, what);
        QFETCH(QString, headline);
        QFETCH(QString, reason);
        Localized::setCurrent(AppLanguage::spanish);
        // The route answers 200 with an HTML body labelled text/html under a .mp4 path, so the
        // address looks like a video but the content is not one.
        m_server.route(QStringLiteral("/page.mp4"),
            TestResponse { 200, "<html><head><title>Portal</title></head><body>Login</body></html>", "text/html" });
        // The default, the "404" row: nothing.mp4 is not in the fixture folder, so the server
        // answers 404.
        QUrl url = media(QStringLiteral("nothing.mp4"));
        if (what == QLatin1String("refused")) {
            // The socket listens only to reserve a free local port. closed is destroyed at the end
            // of this block, so nothing listens there when the controller connects.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            url = QUrl(QStringLiteral("http://127.0.0.1:%1/clip.mp4").arg(closed.serverPort()));
        } else if (what == QLatin1String("html")) {
            url = m_server.url(QStringLiteral("/page.mp4"));
        }
        VLCController controller;
        int ended = 0;
        QObject::connect(&controller, &EngineController::ended, [&] { ++ended; });
        controller.load(request(url, true));
        QTRY_COMPARE_WITH_TIMEOUT(controller.state(), VLCController::State::failed, 10000);
        // The failure detail can arrive after the state turns failed, hence a separate and longer
        // wait.
        QTRY_VERIFY_WITH_TIMEOUT(controller.failure(), 15000);
        QCOMPARE(controller.failure()->headline, headline);
        // All three rows expect the failure to offer a format switch.
        QVERIFY(controller.failure()->canSwitchFormat);
        // libVLC's own reason, from its log.
        const QString detail = controller.failure()->technical.value(QStringLiteral("8. Detalle del reproductor"));
        QVERIFY2(detail.contains(reason, Qt::CaseInsensitive), qPrintable(detail));
        // A failed load must never emit ended.
        QCOMPARE(ended, 0);
        controller.stop();
        // setCurrent is static, so without this the Spanish setting would carry into later tests.
        Localized::setCurrent(AppLanguage::system);
    }

    void missingFileIsFoundUnderAnotherExtension()
    {
        Localized::setCurrent(AppLanguage::spanish);
        // The resolver's memory is cleared before and after, so no resolution remembered elsewhere
        // helps this load or leaks out of it.
        StreamResolver::memory().clear();
        VLCController controller;
        // Listed as .mkv, served under another extension.
        controller.load(request(m_server.url(QStringLiteral("/media/clip.mkv"))));
        QTRY_COMPARE_WITH_TIMEOUT(controller.state(), VLCController::State::playing, 15000);
        // The request actually playing ends in another extension, and the switch is reported as a
        // notice, not a failure.
        QVERIFY(!controller.currentRequest()->url.path().endsWith(QStringLiteral(".mkv")));
        QVERIFY(controller.notice());
        QVERIFY(!controller.failure());
        StreamResolver::memory().clear();
        Localized::setCurrent(AppLanguage::system);
    }

    void tracksOfTwoAudiosAndASubtitle()
    {
        Localized::setCurrent(AppLanguage::spanish);
        VLCController controller;
        controller.load(request(media(QStringLiteral("multitrack.mp4"))));
        // The menu is read only once both audio tracks have appeared.
        QTRY_COMPARE_WITH_TIMEOUT(controller.tracks().audio.size(), 2, 10000);
        const TrackMenu menu = controller.tracks();
        QCOMPARE(menu.currentAudio, 0);
        QVERIFY2(menu.audio.at(0).name.contains(QStringLiteral("English")), qPrintable(menu.audio.at(0).name));
        QVERIFY2(menu.audio.at(1).name.contains(QStringLiteral("German")), qPrintable(menu.audio.at(1).name));
        // Two subtitle entries with the off entry first, so selectSubtitle(0) below picks the off
        // entry.
        QCOMPARE(menu.subtitles.size(), 2);
        QCOMPARE(menu.subtitles.first(), MediaTrack::subtitlesOff());

        controller.selectAudio(1);
        QTRY_COMPARE_WITH_TIMEOUT(controller.tracks().currentAudio, 1, 5000);
        controller.selectSubtitle(0);
        QTRY_COMPARE_WITH_TIMEOUT(controller.tracks().currentSubtitle, 0, 5000);

        // An external .srt adds a third subtitle entry.
        controller.addSubtitleFile(QUrl::fromLocalFile(m_media.folder() + QStringLiteral("/sub.srt")));
        QTRY_COMPARE_WITH_TIMEOUT(controller.tracks().subtitles.size(), 3, 5000);
        controller.stop();
        Localized::setCurrent(AppLanguage::system);
    }

    void quickLoadsAndStopsNeverBlock()
    {
        // A stream whose server sends headers and then nothing: libVLC waits on it until stopped.
        TestResponse stalled;
        stalled.stall = true;
        stalled.contentType = "video/mp2t";
        m_server.route(QStringLiteral("/stalled.ts"), stalled);

        VLCController controller;
        QVideoSink sink;
        int frames = 0;
        connect(&sink, &QVideoSink::videoFrameChanged, this, [&](const QVideoFrame &frame) { frames += frame.isValid() ? 1 : 0; });
        controller.videoView()->setVideoSink(&sink);
        // Ten rounds of: start the stalled live stream, run events once, replace it with a real
        // clip (MP4 on even rounds, TS on odd), then stop at once. None of these calls may wait on
        // the stalled read.
        for (int i = 0; i < 10; ++i) {
            // The query makes each stalled URL differ from the previous round's.
            controller.load(request(m_server.url(QStringLiteral("/stalled.ts?n=%1").arg(i)), true));
            QCoreApplication::processEvents();
            controller.load(request(media(i % 2 ? QStringLiteral("clip.ts") : QStringLiteral("clip.mp4"))));
            controller.stop();
        }
        // After the churn, one last load must still deliver frames and reach playing; no stop()
        // follows, so the controller's destructor ends playback.
        controller.load(request(media(QStringLiteral("clip.mp4"))));
        QTRY_VERIFY_WITH_TIMEOUT(frames >= 5, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(controller.state(), VLCController::State::playing, 5000);
    }
};

QTEST_GUILESS_MAIN(VLCPlaybackTest)
#include "tst_vlcplayback.moc"
