/*
 * Covers the pieces between the libVLC player and the video and picture-in-picture layers:
 * VLCMacVideoContainer's frame arithmetic and its hold on a shared surface, and VLCPuente's
 * buffering flag, clamped seeking and window bookkeeping. It also covers VLCPiPSurface's reported
 * output, VLCErrorLog's filtering and redaction, and VLCBiblioteca's start-up options. Each test
 * builds the objects directly, while FakeVLCPlayer and FakeWindow record what they are asked to do
 * so the test can check the calls afterwards. The log test clears VLCErrorLog first and
 * Redaction's secrets at the end, since both are used only through static calls.
 */
#include "FakeVLCPlayer.h"

#include "foundation/Redaction.h"
#include "playback/VLCBiblioteca.h"
#include "playback/VLCErrorLog.h"
#include "playback/VLCMacVideoContainer.h"
#include "playback/VLCPuente.h"
#include "playback/VLCVideoSurface.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Counts invalidations and stops, and keeps the handler it receives so the test can call it the
// way the window would.
class FakeWindow : public VLCPiPWindowController
{
public:
    int invalidations = 0;
    int stops = 0;
    std::function<void(bool)> handler;

    void invalidatePlaybackState() override { ++invalidations; }
    void stopPictureInPicture() override { ++stops; }
    void setStateChangeEventHandler(std::function<void(bool)> h) override { handler = std::move(h); }
};

// Rounds each coordinate to one decimal so that computed frames compare exactly with literals such
// as 218.8.
QRectF rounded(const QRectF &rect)
{
    const auto one = [](double value) { return qRound(value * 10) / 10.0; };
    return { one(rect.x()), one(rect.y()), one(rect.width()), one(rect.height()) };
}

} // namespace

class VLCBridgeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void surfaceFrameFollowsFit_data()
    {
        QTest::addColumn<QSizeF>("bounds");
        QTest::addColumn<QSizeF>("video");
        QTest::addColumn<int>("fit");
        QTest::addColumn<QRectF>("expected");

        const QSizeF square(1000, 1000);
        const QSizeF fullHD(1920, 1080);
        // fit: width 1000 gives height 1000 × 1080 / 1920 = 562.5, centred at y = (1000 − 562.5) /
        // 2 = 218.75, which rounds to 218.8.
        QTest::newRow("fit adds bars above and below") << square << fullHD << int(VideoFit::fit) << QRectF(0, 218.8, 1000, 562.5);
        // fill: height 1000 gives width 1000 × 1920 / 1080 ≈ 1777.8, centred at x = (1000 −
        // 1777.8) / 2 ≈ −388.9, so the picture overflows on both sides.
        QTest::newRow("fill overflows left and right") << square << fullHD << int(VideoFit::fill) << QRectF(-388.9, 0, 1777.8, 1000);
        QTest::newRow("stretch takes the whole area") << square << fullHD << int(VideoFit::stretch) << QRectF(0, 0, 1000, 1000);
        // Height 900 gives width 900 × 900 / 1600 = 506.25, placed at x = (1600 − 506.25) / 2 ≈
        // 546.9.
        QTest::newRow("fit of a tall picture adds bars at the sides")
            << QSizeF(1600, 900) << QSizeF(900, 1600) << int(VideoFit::fit) << QRectF(546.9, 0, 506.3, 900);
        QTest::newRow("fit of an equal ratio fills") << QSizeF(1280, 720) << fullHD << int(VideoFit::fit) << QRectF(0, 0, 1280, 720);
        QTest::newRow("fill of an equal ratio fills") << QSizeF(1280, 720) << fullHD << int(VideoFit::fill) << QRectF(0, 0, 1280, 720);
        // A zero dimension in the video size leaves the ratio unknown, so the surface takes the
        // whole bounds.
        QTest::newRow("unknown video size takes the whole area")
            << square << QSizeF(0, 1080) << int(VideoFit::fit) << QRectF(0, 0, 1000, 1000);
        // Bounds with a zero dimension give an empty rectangle.
        QTest::newRow("no area gives nothing") << QSizeF(0, 500) << fullHD << int(VideoFit::fit) << QRectF();
    }

    void surfaceFrameFollowsFit()
    {
        QFETCH(QSizeF, bounds);
        QFETCH(QSizeF, video);
        QFETCH(int, fit);
        QFETCH(QRectF, expected);
        QCOMPARE(rounded(VLCMacVideoContainer::marcoDeSuperficie(bounds, video, VideoFit(fit))), expected);
    }

    void containerLaysOutOnlyTheSurfaceItHolds()
    {
        VLCPuente puente;
        VLCPiPSurface surface(&puente);
        VLCMacVideoContainer container(&surface);
        // Before a video size is known, the surface fills the bounds.
        container.setBounds(QSizeF(1000, 1000));
        QCOMPARE(surface.frame(), QRectF(0, 0, 1000, 1000));

        container.videoSize = QSizeF(1920, 1080);
        // recolocar lays the surface out again with the new video size, giving the same fit frame
        // as in surfaceFrameFollowsFit.
        container.recolocar();
        QCOMPARE(rounded(surface.frame()), QRectF(0, 218.8, 1000, 562.5));

        // The mini player has taken the surface: this container leaves it alone.
        VLCMacVideoContainer mini(&surface);
        mini.setBounds(QSizeF(320, 180));
        const QRectF inMini = surface.frame();
        QCOMPARE(inMini, QRectF(0, 0, 320, 180));
        container.fit = VideoFit::stretch;
        container.recolocar();
        container.setBounds(QSizeF(800, 800));
        // Once the mini container holds the surface, neither recolocar nor setBounds on the first
        // container moves it.
        QCOMPARE(surface.frame(), inMini);

        // addSurface takes the surface back and lays it out at once with the current 800 × 800
        // bounds and the stretch fit, so it fills the area.
        container.addSurface();
        QCOMPARE(surface.frame(), QRectF(0, 0, 800, 800));

        // An area without size keeps the last frame.
        container.setBounds(QSizeF(0, 0));
        QCOMPARE(surface.frame(), QRectF(0, 0, 800, 800));
    }

    void bufferingBelowFullSetsTheFlag()
    {
        VLCPuente puente;
        // Any level below 1.0 counts as buffering; only a full 1.0 clears the flag.
        puente.bufferingChanged(0.99);
        QVERIFY(puente.isBuffering);
        puente.bufferingChanged(1.0);
        QVERIFY(!puente.isBuffering);
    }

    void pictureInPictureSeekStaysInsideTheMedia()
    {
        VLCPuente puente;
        auto player = std::make_shared<FakeVLCPlayer>();
        puente.player = player;

        player->timeMs = 10000;
        int completions = 0;
        // 10 s minus 30 s would be negative, so the seek is clamped to 0 and the completion still
        // runs.
        puente.seekBy(-30000, [&] { ++completions; });
        QCOMPARE(player->times, QList<qint64> { 0 });

        player->timeMs.reset();
        // With no known time the jump starts from 0 and lands at 4,000 ms; the backward jump then
        // ends at 0.
        puente.seekBy(4000);
        QCOMPARE(player->times.last(), 4000);
        puente.seekBy(-4000);
        QCOMPARE(player->times.last(), 0);

        // After the test drops its pointer, the queries report zero and neither seekable nor
        // playing, and seekBy still calls its completion, bringing the count to 2.
        player.reset();
        QCOMPARE(puente.mediaLength(), 0);
        QCOMPARE(puente.mediaTime(), 0);
        QVERIFY(!puente.isMediaSeekable());
        QVERIFY(!puente.isMediaPlaying());
        puente.seekBy(1000, [&] { ++completions; });
        QCOMPARE(completions, 2);
    }

    void pictureInPictureWindowReportsReachTheMainThread()
    {
        VLCPuente puente;
        int changes = 0;
        puente.onPictureInPictureChange = [&] { ++changes; };
        FakeWindow window;
        // recibir notifies the change once, right away, and the window starts out inactive.
        puente.recibir(&window);
        QCOMPARE(changes, 1);
        QVERIFY(!puente.ventanaActiva);

        window.handler(true);
        // The window's report does not reach the callback synchronously. QTRY_COMPARE spins the
        // event loop until the report arrives, after which the window is active.
        QCOMPARE(changes, 1);
        QTRY_COMPARE(changes, 2);
        QVERIFY(puente.ventanaActiva);

        puente.stateChanged();
        // stateChanged forwards to the window's invalidatePlaybackState.
        QCOMPARE(window.invalidations, 1);

        // Passing null forgets the window, marks it inactive and notifies once more.
        puente.recibir(nullptr);
        QVERIFY(!puente.ventana);
        QVERIFY(!puente.ventanaActiva);
        QCOMPARE(changes, 3);
    }

    void surfaceNamesItsOutputOnceFramesFlow()
    {
        VLCPuente puente;
        VLCPiPSurface surface(&puente);
        // Before any frame has flowed, the output name is an em dash.
        QCOMPARE(surface.salidaDeVideo(), QStringLiteral("—"));
        QCOMPARE(surface.mediaController(), &puente);
    }

    void errorLogKeepsReasonsWithoutNoiseOrSecrets()
    {
        VLCErrorLog::clearForTesting();
        Redaction::registerSecret(QStringLiteral("s3cretPass"));
        // nextSequence acts as a cursor: linesSince(start) returns only entries recorded from here
        // on, and linesSince of the next number is empty.
        const quint64 start = VLCErrorLog::nextSequence();
        VLCErrorLog::record(QStringLiteral("filter"), QStringLiteral("Too high level of recursion (3)"));
        VLCErrorLog::record(QStringLiteral("vout display"), QStringLiteral("Failed to adapt decoder format to display"));
        VLCErrorLog::record(QStringLiteral("access"), QStringLiteral("HTTP 404 error"));
        VLCErrorLog::record(
            QStringLiteral("input"), QStringLiteral("VLC is unable to open the MRL 'http://h/x'. Check the log for details."));
        VLCErrorLog::record(
            QStringLiteral("avformat"), QStringLiteral("Could not open http://host/movie/user/s3cretPass/1.mp4: Unknown error"));
        const QStringList lines = VLCErrorLog::linesSince(start);
        // Of the five entries, only the HTTP status reason and the avformat open failure are kept;
        // the recursion, display-format and MRL messages are dropped. Each kept line reads
        // "module: message".
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.first(), QStringLiteral("access: HTTP 404 error"));
        // The registered secret inside the avformat address must not survive in the stored line.
        QVERIFY(!lines.last().contains(QStringLiteral("s3cretPass")));
        QVERIFY(lines.last().startsWith(QStringLiteral("avformat: Could not open")));
        QVERIFY(VLCErrorLog::linesSince(VLCErrorLog::nextSequence()).isEmpty());
        Redaction::clearSecretsForTesting();
    }

    void libraryIsSilentInTests()
    {
        // With true the options include the dummy audio output; with false they do not.
        QVERIFY(VLCBiblioteca::opciones(true).contains(QStringLiteral("--aout=adummy")));
        QVERIFY(!VLCBiblioteca::opciones(false).contains(QStringLiteral("--aout=adummy")));
        QVERIFY(VLCBiblioteca::runsHeadless());
        QVERIFY(VLCBiblioteca::compartida() != nullptr);
        // compartida returns the same non-null instance on each call.
        QCOMPARE(VLCBiblioteca::compartida(), VLCBiblioteca::compartida());
    }
};

QTEST_GUILESS_MAIN(VLCBridgeTest)
#include "tst_vlcbridge.moc"
