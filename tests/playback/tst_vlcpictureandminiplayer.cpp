// The libVLC engine's picture fit, its stretch ratio and its mini player, against a player and a mini player
// whose readings the test sets by hand.
#include "FakeVLCPlayer.h"

#include "playback/MiniPlayer.h"
#include "playback/VLCController.h"
#include "playback/VLCMacVideoContainer.h"
#include "playback/VLCVideoSurface.h"

#include <QPromise>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds a QFuture that is already finished and carries one result, so each service the controller
// calls hands back a ready value and no event loop is needed to resolve, probe or measure.
template <typename T> QFuture<T> finished(const T &value)
{
    QPromise<T> promise;
    promise.start();
    promise.addResult(value);
    promise.finish();
    return promise.future();
}

// A mini player without a window: it opens and closes when told, and an animated close waits for the test.
class FakeMiniPlayer final : public MiniPlayer
{
public:
    // What activa and tienePanel report; it stays true through an animated close until finish()
    // runs.
    bool open = false;
    bool closing = false;
    // What animando reports; nothing in this class changes it.
    bool animating = false;
    // Counts only the abrir calls that took effect, so a second open while already open leaves it
    // unchanged.
    int opened = 0;
    // The animado flag of each cerrar that took effect, in call order.
    QList<bool> closes;
    QList<QSizeF> sizes;
    int drags = 0;
    int dragEnds = 0;
    VLCVideoSurface *surface = nullptr;
    VLCMacVideoContainer *source = nullptr;
    // Container made around the surface in abrir; the tests expect the surface's holder to be this
    // container while the panel is open.
    std::unique_ptr<VLCMacVideoContainer> own;
    MiniPlayerControls controls;

    bool activa() const override { return open; }
    bool tienePanel() const override { return open; }
    bool animando() const override { return animating; }
    // A call while already open returns before touching anything, which is what lets the tests
    // prove a second open never happens.
    void abrir(VLCVideoSurface *superficie, VLCMacVideoContainer *desde, MiniPlayerControls controles) override
    {
        if (open)
            return;
        ++opened;
        surface = superficie;
        source = desde;
        controls = std::move(controles);
        own = std::make_unique<VLCMacVideoContainer>(superficie);
        open = true;
        // onCambio, when set, runs after open is already true, so whoever listens reads the new
        // state.
        if (onCambio)
            onCambio();
    }
    void cerrar(bool animado) override
    {
        if (!open)
            return;
        // Drag state is cleared on every effective close, animated or not.
        closes.append(animado);
        inicioArrastre.reset();
        // An animated close keeps open true, so the controller still sees an active panel until
        // finish().
        if (animado)
            closing = true;
        else
            finish();
    }
    // The end of the closing animation.
    void finish()
    {
        closing = false;
        // Hands the surface back to its home container before the temporary one is destroyed, so
        // it is never left without a holder.
        source->addSurface();
        own.reset();
        open = false;
        if (onCambio)
            onCambio();
    }
    void actualizar(const QSizeF &size) override { sizes.append(size); }
    void arrastrar() override { ++drags; }
    void terminarArrastre() override { ++dragEnds; }
};

// A fixed request; the resolve service set in init passes its URL through unchanged.
PlaybackRequest movie()
{
    PlaybackRequest request;
    request.url = QUrl(QStringLiteral("http://server.test/movie/1.mkv"));
    request.title = QStringLiteral("Title");
    return request;
}

} // namespace

class VLCPictureAndMiniPlayerTest : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeVLCPlayer> m_player;
    // m_mini points into the mini player this controller owns, so it must not be used once
    // m_controller is reset.
    std::unique_ptr<VLCController> m_controller;
    FakeMiniPlayer *m_mini = nullptr;
    // The time the controller reads through setClock; only tick() moves it.
    qint64 m_clock = 0;

    VLCController &controller() { return *m_controller; }
    FakeVLCPlayer &player() { return *m_player; }
    FakeMiniPlayer &mini() { return *m_mini; }

    // Polling is off, so each step advances the clock 500 ms and runs one controller poll by hand.
    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            m_clock += 500;
            controller().tick();
        }
    }
    // Moves the fake player's position and the clock together, 500 ms per step, so the controller
    // sees playback progress.
    void play(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            player().advance(500);
            tick();
        }
    }
    // A film of 1280x720 that plays.
    void playVideo()
    {
        player().size = QSize(1280, 720);
        player().lengthMs = 600000;
        controller().load(movie());
        play(3);
        QCOMPARE(controller().state(), EngineController::State::playing);
    }
    // Sets the home container's bounds, the shape a stretch ratio is read from.
    void setSurfaceSize(const QSizeF &size) { controller().videoContainer()->setBounds(size); }

private Q_SLOTS:
    void init()
    {
        // The clock starts at 1000, not zero.
        m_clock = 1000;
        m_player = std::make_shared<FakeVLCPlayer>();
        m_controller = std::make_unique<VLCController>(m_player);
        controller().setPollingEnabled(false);
        controller().setClock([this] { return m_clock; });
        // Every service answers at once: no known good URL, no insert attempted, the same URL back
        // from resolve, an empty probe and no required bitrate.
        VLCControllerServices services;
        services.knownGoodURL = [](const QUrl &) { return std::optional<QUrl>(); };
        services.insertAttempted = [](const QString &) { return false; };
        services.resolve = [](const QUrl &url, const QString &, double) {
            StreamResolver::Outcome outcome;
            outcome.url = url;
            return finished(outcome);
        };
        services.probe = [](const QUrl &, const QString &) { return finished(ProbeResult()); };
        services.requiredMbps = [](const QUrl &, const QString &, double) { return finished(std::optional<double>()); };
        controller().setServices(services);
        // The raw pointer is taken before ownership moves into the controller.
        auto made = std::make_unique<FakeMiniPlayer>();
        m_mini = made.get();
        controller().setMiniPlayer(std::move(made));
    }

    void cleanup()
    {
        // The controller goes before the test drops its own reference to the player.
        m_controller.reset();
        m_player.reset();
    }

    void ratioTextRoundsHalvesAwayFromZero_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QString>("expected");
        // 1280.5 rounds up to 1281 and 720.4 down to 720.
        QTest::newRow("fractions") << QSizeF(1280.5, 720.4) << "1281:720";
        QTest::newRow("whole") << QSizeF(960, 540) << "960:540";
        // 99.49 rounds down to 99 while 0.5 rounds up to 1, halves going away from zero.
        QTest::newRow("just below a half") << QSizeF(99.49, 0.5) << "99:1";
        // A side of zero or below yields no text, read here as an empty string through value_or.
        QTest::newRow("no width") << QSizeF(0, 540) << "";
        QTest::newRow("no height") << QSizeF(960, -1) << "";
    }

    void ratioTextRoundsHalvesAwayFromZero()
    {
        QFETCH(QSizeF, size);
        QFETCH(QString, expected);
        // ratioText is called on the class, needing no controller state.
        QCOMPARE(VLCController::ratioText(size).value_or(QString()), expected);
    }

    void stretchSendsTheSurfaceShapeOnlyWhenItChanges()
    {
        setSurfaceSize(QSizeF(1280.5, 720.4));
        controller().applyFit(VideoFit::stretch);
        QCOMPARE(player().fitModes, QList<int> { 1 });
        QCOMPARE(controller().stretchRatio(), std::optional<QString>(QStringLiteral("1281:720")));
        QCOMPARE(player().aspectRatios, (QList<std::optional<QString>> { QStringLiteral("1281:720") }));

        // The poll follows the surface: nothing when unchanged, the new shape once when it changes.
        controller().updateStretch();
        // Neither an explicit update nor a poll resends a ratio while the surface shape is
        // unchanged.
        controller().syncPictureInPicture();
        QCOMPARE(player().aspectRatios.size(), 1);
        setSurfaceSize(QSizeF(800, 600));
        controller().syncPictureInPicture();
        // Two polls after the change still add exactly one ratio, 800:600.
        controller().syncPictureInPicture();
        QCOMPARE(player().aspectRatios, (QList<std::optional<QString>> { QStringLiteral("1281:720"), QStringLiteral("800:600") }));
    }

    void leavingStretchClearsTheRatioAndComingBackTakesTheCurrentShape()
    {
        // A 1920x800 picture is wider than the 960x540 surface, so fit is limited by width.
        player().size = QSize(1920, 800);
        controller().load(movie());
        play(2);
        setSurfaceSize(QSizeF(960, 540));
        controller().applyFit(VideoFit::stretch);
        // Under stretch the view fills the whole surface.
        QCOMPARE(controller().videoView()->frame(), QRectF(0, 0, 960, 540));

        // Leaving stretch sends an empty ratio; the scale 960/1920 = 0.5 gives a height of 400 and
        // a top of (540 - 400) / 2 = 70.
        controller().applyFit(VideoFit::fit);
        QVERIFY(!controller().stretchRatio());
        QCOMPARE(player().aspectRatios.last(), std::nullopt);
        QCOMPARE(controller().videoContainer()->fit, VideoFit::fit);
        // Laid out at the video's ratio: 960 wide, 400 high, centred.
        QCOMPARE(controller().videoView()->frame(), QRectF(0, 70, 960, 400));

        setSurfaceSize(QSizeF(1000, 700));
        // Coming back to stretch reads the surface as it is now, not the ratio used before.
        controller().applyFit(VideoFit::stretch);
        QCOMPARE(controller().stretchRatio(), std::optional<QString>(QStringLiteral("1000:700")));
        QCOMPARE(player().aspectRatios.last(), std::optional<QString>(QStringLiteral("1000:700")));
    }

    void flagsFollowTheMiniPlayerAndWhatPlays_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("playing");
        // video, playing and open describe the situation; available and active are what the
        // controller should report.
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("active");
        QTest::newRow("closed, video playing") << true << true << false << true << false;
        QTest::newRow("closed, audio only") << false << true << false << false << false;
        QTest::newRow("closed, not playing yet") << true << false << false << false << false;
        QTest::newRow("open") << true << true << true << true << true;
        // Once open, the panel stays available and active even after playback turns audio only.
        QTest::newRow("open, then audio only") << false << true << true << true << true;
    }

    void flagsFollowTheMiniPlayerAndWhatPlays()
    {
        QFETCH(bool, video);
        QFETCH(bool, playing);
        QFETCH(bool, open);
        QFETCH(bool, available);
        QFETCH(bool, active);
        player().size = QSize(1280, 720);
        player().lengthMs = 600000;
        controller().load(movie());
        if (playing) {
            play(3);
            if (open) {
                controller().togglePictureInPicture();
                QVERIFY(mini().open);
            }
            if (!video) {
                // No picture for more than 4.5 s of playing: audio only.
                player().size.reset();
                // Ten steps of 500 ms make 5 s without a picture, past the 4.5 s limit.
                play(10);
                QVERIFY(controller().stats().isAudioOnly);
            }
        } else {
            // Only the clock moves here; the player's position never advances, so nothing counts
            // as playing.
            tick(3);
        }
        QCOMPARE(controller().pipAvailable(), available);
        QCOMPARE(controller().pipActive(), active);
    }

    void togglingOpensThenClosesAndNeverOpensTwice()
    {
        playVideo();
        // Stop calls before the toggles, to show that opening and closing the panel never stops
        // playback.
        const int stops = player().stopCalls;
        QSignalSpy active(&controller(), &VLCController::pipActiveChanged);
        controller().togglePictureInPicture();
        QCOMPARE(mini().opened, 1);
        QCOMPARE(mini().surface, controller().videoView());
        QCOMPARE(mini().source, controller().videoContainer());
        QVERIFY(controller().pipActive());
        QCOMPARE(active.count(), 1);
        // While open, the surface is held by the mini player's own container.
        QCOMPARE(controller().videoView()->holder(), mini().own.get());

        controller().togglePictureInPicture();
        QCOMPARE(mini().opened, 1);
        // A close asked for by toggling is animated.
        QCOMPARE(mini().closes, QList<bool> { true });
        // The closing animation runs: the panel is still there and nothing opens a second one.
        controller().togglePictureInPicture();
        QCOMPARE(mini().opened, 1);
        QVERIFY(controller().pipActive());

        mini().finish();
        QVERIFY(!controller().pipActive());
        QCOMPARE(active.count(), 2);
        QCOMPARE(controller().videoView()->holder(), controller().videoContainer());
        QCOMPARE(player().stopCalls, stops);
        // One open on the player means toggling never reloaded the film.
        QCOMPARE(player().opened.size(), 1);
    }

    void openingUnderStretchClearsTheRatioAndClosingRestoresIt()
    {
        playVideo();
        setSurfaceSize(QSizeF(960, 540));
        // Stretch is set on the home surface before opening so the test can see it given up and
        // then taken back.
        controller().applyFit(VideoFit::stretch);
        QCOMPARE(player().aspectRatios.last(), std::optional<QString>(QStringLiteral("960:540")));

        controller().togglePictureInPicture();
        QVERIFY(!controller().stretchRatio());
        QCOMPARE(player().aspectRatios.last(), std::nullopt);
        // While the panel shows the picture the poll forces nothing, whatever the surface's shape there.
        mini().own->setBounds(QSizeF(374, 210));
        const int sent = player().aspectRatios.size();
        play(2);
        QCOMPARE(player().aspectRatios.size(), sent);
        QVERIFY(!controller().stretchRatio());

        mini().cerrar(true);
        // An animated close finished by hand, as the real animation would end.
        mini().finish();
        // The chosen fit survives the panel; only the ratio was dropped.
        QCOMPARE(controller().fit(), VideoFit::stretch);
        QCOMPARE(controller().stretchRatio(), std::optional<QString>(QStringLiteral("960:540")));
        QCOMPARE(player().aspectRatios.last(), std::optional<QString>(QStringLiteral("960:540")));
        // Back home, the view again fills the 960x540 surface as stretch asks.
        QCOMPARE(controller().videoView()->frame(), QRectF(0, 0, 960, 540));
    }

    void theOpenMiniPlayerHearsTheVideoSize()
    {
        playVideo();
        controller().togglePictureInPicture();
        // Sizes sent on open are cleared so only the change from 1920x800 is looked at.
        mini().sizes.clear();
        player().size = QSize(1920, 800);
        // The poll tells the mini player the size it read on the tick before.
        play(2);
        QVERIFY(!mini().sizes.isEmpty());
        QCOMPARE(mini().sizes.last(), QSizeF(1920, 800));

        // An unanimated close ends at once, so the later polls find no open panel to update.
        mini().cerrar(false);
        mini().sizes.clear();
        play(2);
        QVERIFY(mini().sizes.isEmpty());
    }

    void stopClosesTheMiniPlayerAtOnce()
    {
        playVideo();
        controller().togglePictureInPicture();
        // A drag in progress, set by hand so the test can see stop clear it.
        mini().inicioArrastre = MiniPlayer::Arrastre { QPointF(10, 10), QPointF(100, 100) };
        controller().stop();
        // Stop closes without animation, so the surface is home again as soon as stop returns.
        QCOMPARE(mini().closes, QList<bool> { false });
        QVERIFY(!mini().open);
        QVERIFY(!mini().inicioArrastre);
        QCOMPARE(controller().videoView()->holder(), controller().videoContainer());
        QVERIFY(!controller().pipActive());
        // Once stopped nothing plays, so the panel is no longer available either.
        QVERIFY(!controller().pipAvailable());
    }

    void theControlsActOnTheMiniPlayerAndHoldTheEngineWeakly()
    {
        playVideo();
        const int stops = player().stopCalls;
        controller().togglePictureInPicture();
        const MiniPlayerControls controls = mini().controls;
        // The controls carry a reference back to this controller.
        QCOMPARE(controls.controller.data(), &controller());
        controls.onDrag();
        controls.onDrag();
        controls.onDragEnd();
        QCOMPARE(mini().drags, 2);
        QCOMPARE(mini().dragEnds, 1);
        // Return closes with animation, and finish() must then run before the panel can open
        // again.
        controls.onReturn();
        QCOMPARE(mini().closes, QList<bool> { true });
        mini().finish();
        controller().togglePictureInPicture();
        // Close also animates, and neither action stops the player, as the stop count checks.
        mini().controls.onClose();
        QCOMPARE(mini().closes, (QList<bool> { true, true }));
        QCOMPARE(player().stopCalls, stops);

        // The engine goes (closing its panel at once); the actions left behind do nothing.
        const MiniPlayerControls orphan = mini().controls;
        m_controller.reset();
        // The reference in the controls is null once the controller is destroyed, and each action
        // then does nothing.
        QVERIFY(!orphan.controller);
        orphan.onClose();
        orphan.onDrag();
        orphan.onDragEnd();
    }

    void destroyingTheEngineGivesTheSurfaceBackFirst()
    {
        playVideo();
        controller().togglePictureInPicture();
        QVERIFY(mini().open);
        // A guarded pointer, so the test can see whether the surface outlives the controller.
        QPointer<VLCVideoSurface> surface = controller().videoView();
        VLCMacVideoContainer *home = controller().videoContainer();
        bool wasHome = false;
        // Records, at each holder change, whether the surface has gone back to its home container.
        connect(surface.data(), &VLCVideoSurface::holderChanged, this, [&] { wasHome = surface->holder() == home; });
        m_controller.reset();
        // During destruction the surface went home before the mini player's container could go
        // away.
        QVERIFY(wasHome);
        // The surface itself is destroyed along with the controller.
        QVERIFY(!surface);
    }
};

// Runs the tests with a core application and no GUI application.
QTEST_GUILESS_MAIN(VLCPictureAndMiniPlayerTest)
#include "tst_vlcpictureandminiplayer.moc"
