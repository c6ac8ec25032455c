// The mini player's panel without windows: its geometry as pure functions, and the open, follow, drag and
// close rules over a panel host whose screens, cursor and animations the test drives.
#include "FloatingMiniPlayer.h"
#include "MiniPlayerGeometry.h"
#include "MiniPlayerPanelHost.h"
#include "MiniPlayerPanelModel.h"

#include "playback/VLCMacVideoContainer.h"
#include "playback/VLCPuente.h"
#include "playback/VLCVideoSurface.h"

#include <QSignalSpy>
#include <QTest>
#include <QVideoSink>

namespace {

// Screens, a cursor and one panel, all numbers; an animation waits until the test finishes it.
class FakePanelHost final : public MiniPlayerPanelHost
{
public:
    // Read in parallel with available: available[i] is the usable area of screens[i]. The default
    // is a single 1440x900 screen whose usable area starts 25 points down.
    QList<QRectF> screens { QRectF(0, 0, 1440, 900) };
    QList<QRectF> available { QRectF(0, 25, 1440, 875) };
    // Where the stage's container sits on screen; none: in no window.
    std::optional<QPointF> stageOrigin = QPointF(100, 120);
    // Returned by cursorPosition. Tests set it before each arrastrar call.
    QPointF cursor;
    bool panel = false;
    QRectF frame;
    int shown = 0;
    int removed = 0;
    // Every animation target, in call order. Only the latest one can still be finished, through
    // pending.
    QList<QRectF> animations;
    // Holds only the newest animation. A later animatePanel replaces it, and removePanel drops it
    // so its finished callback never runs.
    std::function<void()> pending;
    // Records only direct setPanelFrame calls. Animations and userResizes change frame without
    // adding to it.
    QList<QRectF> frameSets;

    // The container's picture rectangle shifted by the stage origin. For example, 960x400 at (0,
    // 70) plus (100, 120) gives (100, 190, 960, 400).
    std::optional<QRectF> pictureOnScreen(VLCMacVideoContainer *container) const override
    {
        if (!stageOrigin)
            return std::nullopt;
        return container->marcoDeSuperficie().translated(*stageOrigin);
    }
    // Ignores the container and returns the first usable area. It returns none only when there are
    // no screens.
    std::optional<QRectF> availableAreaFor(VLCMacVideoContainer *) const override
    {
        return available.isEmpty() ? std::nullopt : std::optional<QRectF>(available.first());
    }
    // Uses the usable area of the first screen that contains the point and falls back to the first
    // screen. This relies on screens and available having the same length.
    std::optional<QRectF> availableAreaAt(const QPointF &point) const override
    {
        for (int i = 0; i < screens.size(); ++i) {
            if (screens[i].contains(point))
                return available[i];
        }
        return available.isEmpty() ? std::nullopt : std::optional<QRectF>(available.first());
    }
    // Always succeeds and places the panel at the given frame at once. shown counts the calls.
    bool showPanel(const QRectF &at, VLCMacVideoContainer *, VLCMacVideoContainer *, MiniPlayerPanelModel *) override
    {
        ++shown;
        panel = true;
        frame = at;
        return true;
    }
    bool hasPanel() const override { return panel; }
    QRectF panelFrame() const override { return frame; }
    void setPanelFrame(const QRectF &to) override
    {
        frameSets.append(to);
        // Signals a resize only when the size changes, so a move alone never triggers the mini
        // player's aspect handling.
        const bool resized = to.size() != frame.size();
        frame = to;
        if (resized)
            Q_EMIT panelResized();
    }
    void animatePanel(const QRectF &target, std::function<void()> finished) override
    {
        animations.append(target);
        // The frame stays where it is until finishAnimation runs this, so a test can check the
        // state mid-animation.
        pending = [this, target, finished] {
            frame = target;
            if (finished)
                finished();
        };
    }
    void removePanel() override
    {
        ++removed;
        panel = false;
        pending = {};
    }
    QPointF cursorPosition() const override { return cursor; }

    void finishAnimation()
    {
        // Clears pending before calling it, so a finished callback that starts a new animation
        // keeps that new one. A second call does nothing.
        if (std::function<void()> done = std::exchange(pending, {}))
            done();
    }
    // The user drags the panel's corner: the width and height change together.
    void userResizes(const QSizeF &size)
    {
        // Changes the size without going through setPanelFrame, so frameSets is untouched. The
        // resize signal lets the mini player correct the height.
        frame.setSize(size);
        Q_EMIT panelResized();
    }
};

} // namespace

class MiniPlayerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLCPuente> m_puente;
    std::unique_ptr<VLCVideoSurface> m_surface;
    std::unique_ptr<VLCMacVideoContainer> m_stage;
    std::unique_ptr<FloatingMiniPlayer> m_mini;
    // Points into the host owned by m_mini after the move in init. It is valid only until m_mini
    // is reset.
    FakePanelHost *m_host = nullptr;
    // Counts calls to onCambio. A full open and close adds 2.
    int m_changes = 0;

    FakePanelHost &host() { return *m_host; }
    FloatingMiniPlayer &mini() { return *m_mini; }

    void open()
    {
        // The empty third argument passes no extra options to abrir.
        mini().abrir(m_surface.get(), m_stage.get(), {});
    }

private Q_SLOTS:
    void init()
    {
        m_puente = std::make_unique<VLCPuente>();
        m_surface = std::make_unique<VLCVideoSurface>(m_puente.get());
        m_stage = std::make_unique<VLCMacVideoContainer>(m_surface.get());
        // The stage is 960x540, so a 1920x800 video fits as 960x400 with 70 points above and
        // below.
        m_stage->setBounds(QSizeF(960, 540));
        auto host = std::make_unique<FakePanelHost>();
        m_host = host.get();
        m_mini = std::make_unique<FloatingMiniPlayer>(std::move(host));
        m_changes = 0;
        mini().onCambio = [this] { ++m_changes; };
    }

    void cleanup()
    {
        // Destroyed in reverse order of creation, so each object goes before the ones it was built
        // from.
        m_mini.reset();
        m_stage.reset();
        m_surface.reset();
        m_puente.reset();
    }

    // ---- geometry

    void panelWidthFollowsTheScreen_data()
    {
        QTest::addColumn<double>("availableWidth");
        QTest::addColumn<double>("width");
        // 1440 gives 374.4, 1000 gives 320 and 2560 gives 520.
        QTest::newRow("1440") << 1440.0 << 374.4;
        QTest::newRow("1000") << 1000.0 << 320.0;
        QTest::newRow("2560") << 2560.0 << 520.0;
    }

    void panelWidthFollowsTheScreen()
    {
        QFETCH(double, availableWidth);
        QFETCH(double, width);
        QCOMPARE(MiniPlayerGeometry::panelWidth(availableWidth), width);
    }

    void openedFrameSitsInTheTopRightCorner_data()
    {
        QTest::addColumn<QRectF>("available");
        QTest::addColumn<QSizeF>("video");
        QTest::addColumn<QRectF>("expected");
        // The frame is inset 16 points from the right and top of the usable area, and its height
        // is width times the video's aspect. For 1440: x = 1440 − 16 − 374.4 = 1049.6, y = 25 + 16
        // = 41, height = 374.4 × 800 / 1920 = 156.
        QTest::newRow("1440, 1920x800") << QRectF(0, 25, 1440, 875) << QSizeF(1920, 800)
                                        << QRectF(1440 - 16 - 374.4, 25 + 16, 374.4, 374.4 * 800 / 1920);
        // An unknown or zero-sided video size falls back to 16:9. For example, 320 × 9 / 16 = 180.
        QTest::newRow("1440, unknown size") << QRectF(0, 25, 1440, 875) << QSizeF() << QRectF(1440 - 16 - 374.4, 41, 374.4, 374.4 * 9 / 16);
        QTest::newRow("1000, zero size") << QRectF(0, 0, 1000, 700) << QSizeF(0, 720) << QRectF(1000 - 16 - 320, 16, 320, 180);
        QTest::newRow("second screen, 2560") << QRectF(1440, 0, 2560, 1400) << QSizeF(1280, 720)
                                             << QRectF(1440 + 2560 - 16 - 520, 16, 520, 292.5);
    }

    void openedFrameSitsInTheTopRightCorner()
    {
        QFETCH(QRectF, available);
        QFETCH(QSizeF, video);
        QFETCH(QRectF, expected);
        const QRectF frame = MiniPlayerGeometry::openedFrame(available, video);
        QCOMPARE(frame, expected);
        QCOMPARE(available.right() - frame.right(), 16.0);
        QCOMPARE(frame.top() - available.top(), 16.0);
    }

    // ---- the panel over a host without windows

    void opensOverTheStageAndGrowsIntoTheCorner()
    {
        m_stage->videoSize = QSizeF(1920, 800);
        m_stage->recolocar();
        open();
        QVERIFY(mini().activa());
        QCOMPARE(m_changes, 1);
        QVERIFY(mini().animando());
        // It starts on the stage's picture: 960x400 at (0, 70) inside the container, the container at (100, 120).
        QCOMPARE(host().frame, QRectF(100, 190, 960, 400));
        // While open, the surface is held by the mini player's own container, set to fit with the
        // stage's video size.
        QCOMPARE(m_surface->holder(), mini().marcoMini());
        QCOMPARE(mini().marcoMini()->fit, VideoFit::fit);
        QCOMPARE(mini().marcoMini()->videoSize, QSizeF(1920, 800));
        QCOMPARE(host().animations, QList<QRectF> { QRectF(1440 - 16 - 374.4, 41, 374.4, 374.4 * 800 / 1920) });
        host().finishAnimation();
        QVERIFY(!mini().animando());
        QCOMPARE(host().frame, host().animations.last());
    }

    void opensOnceAndClosingWhenClosedDoesNothing()
    {
        // Closing while closed neither counts a change nor removes a panel, with or without
        // animation.
        mini().cerrar(true);
        mini().cerrar(false);
        QCOMPARE(m_changes, 0);
        QCOMPARE(host().removed, 0);
        open();
        open();
        // A second abrir while already open shows no second panel and reports no change.
        QCOMPARE(host().shown, 1);
        QCOMPARE(m_changes, 1);
    }

    void opensNothingWithoutAWindowOrAScreen_data()
    {
        QTest::addColumn<bool>("inWindow");
        QTest::addColumn<bool>("screen");
        QTest::newRow("stage in no window") << false << true;
        QTest::newRow("no screen") << true << false;
    }

    void opensNothingWithoutAWindowOrAScreen()
    {
        QFETCH(bool, inWindow);
        QFETCH(bool, screen);
        if (!inWindow)
            host().stageOrigin.reset();
        if (!screen) {
            host().screens.clear();
            host().available.clear();
        }
        open();
        QVERIFY(!mini().activa());
        QCOMPARE(host().shown, 0);
        QCOMPARE(m_changes, 0);
        // When opening fails, the surface stays on the stage container.
        QCOMPARE(m_surface->holder(), m_stage.get());
    }

    void aSizeDuringTheOpeningUpdatesOnlyTheContainer()
    {
        open();
        QVERIFY(mini().animando());
        // During the opening animation, a new video size reaches the container only. The panel
        // keeps 16:9 and its frame is not set.
        mini().actualizar(QSizeF(1920, 800));
        QCOMPARE(mini().marcoMini()->videoSize, QSizeF(1920, 800));
        QCOMPARE(mini().panelAspect(), 16.0 / 9.0);
        QVERIFY(host().frameSets.isEmpty());
        host().finishAnimation();
        const QRectF opened = host().frame;

        mini().actualizar(QSizeF(1920, 800));
        QCOMPARE(mini().panelAspect(), 1920.0 / 800.0);
        // Once open, the same size sets the aspect to 2.4 and keeps the top-left corner and width,
        // giving a height of 374.4 / 2.4 = 156.
        QCOMPARE(host().frame, QRectF(opened.topLeft(), QSizeF(opened.width(), opened.width() * 800 / 1920)));

        // Sizes with a side of zero or less are not sizes.
        mini().actualizar(QSizeF(0, 720));
        mini().actualizar(QSizeF(1280, -1));
        QCOMPARE(mini().marcoMini()->videoSize, QSizeF(1920, 800));
    }

    void aUserResizeKeepsTheVideosRatio()
    {
        open();
        host().finishAnimation();
        // The panel is still 16:9, so a width of 480 gives 480 × 9 / 16 = 270, whatever height the
        // user dragged to.
        host().userResizes(QSizeF(480, 400));
        QCOMPARE(host().frame.size(), QSizeF(480, 270));
    }

    void aDragFollowsTheCursorFromWhereItBegan()
    {
        open();
        host().finishAnimation();
        const QPointF origin = host().frame.topLeft();
        host().cursor = QPointF(1200, 100);
        // The first call only records where the cursor started and does not move the panel.
        mini().arrastrar();
        QCOMPARE(host().frame.topLeft(), origin);
        host().cursor = QPointF(1150, 160);
        mini().arrastrar();
        // Later calls move the panel by the cursor's offset from that start: (1150, 160) − (1200,
        // 100) = (−50, 60).
        QCOMPARE(host().frame.topLeft(), origin + QPointF(-50, 60));
        QVERIFY(mini().inicioArrastre);
        QCOMPARE(mini().inicioArrastre->raton, QPointF(1200, 100));
    }

    void aDragDuringAnAnimationDoesNothing()
    {
        open();
        const QRectF start = host().frame;
        host().cursor = QPointF(500, 500);
        // While animating, arrastrar neither moves the panel nor records a drag start.
        mini().arrastrar();
        host().cursor = QPointF(700, 600);
        mini().arrastrar();
        QCOMPARE(host().frame, start);
        QVERIFY(!mini().inicioArrastre);
    }

    void aDragEndKeepsThePanelOnItsScreen_data()
    {
        QTest::addColumn<QPointF>("dropAt");
        QTest::addColumn<QPointF>("expected");
        QTest::addColumn<bool>("animates");
        // The panel is 374.4 x 210.6 on a screen whose available area is (0, 25, 1440, 875).
        QTest::newRow("half off the right") << QPointF(1250, 300) << QPointF(1440 - 4 - 374.4, 300) << true;
        QTest::newRow("half off the top") << QPointF(600, -80) << QPointF(600, 29) << true;
        QTest::newRow("off the bottom left") << QPointF(-150, 800) << QPointF(4, 900 - 4 - 210.6) << true;
        QTest::newRow("fully inside") << QPointF(600, 300) << QPointF(600, 300) << false;
        QTest::newRow("touching the inset") << QPointF(4, 29) << QPointF(4, 29) << false;
    }

    void aDragEndKeepsThePanelOnItsScreen()
    {
        QFETCH(QPointF, dropAt);
        QFETCH(QPointF, expected);
        QFETCH(bool, animates);
        open();
        host().finishAnimation();
        host().animations.clear();
        host().cursor = host().frame.topLeft();
        mini().arrastrar();
        host().cursor = dropAt;
        mini().arrastrar();
        // While dragging, the panel follows the cursor exactly, even off screen. Only
        // terminarArrastre pulls it back.
        QCOMPARE(host().frame.topLeft(), dropAt);
        mini().terminarArrastre();
        QVERIFY(!mini().inicioArrastre);
        // An animation is started only when the drop position is outside the inset area.
        QCOMPARE(host().animations.size(), animates ? 1 : 0);
        host().finishAnimation();
        QVERIFY(qAbs(host().frame.x() - expected.x()) < 1e-9);
        QVERIFY(qAbs(host().frame.y() - expected.y()) < 1e-9);
    }

    void aDragEndOnAnotherScreenStaysThere()
    {
        host().screens.append(QRectF(1440, 0, 1920, 1080));
        host().available.append(QRectF(1440, 0, 1920, 1040));
        open();
        host().finishAnimation();
        host().animations.clear();
        host().cursor = host().frame.topLeft();
        mini().arrastrar();
        // Its centre on the second screen, its bottom below that screen's available area.
        host().cursor = QPointF(2000, 900);
        mini().arrastrar();
        mini().terminarArrastre();
        QCOMPARE(host().animations.size(), 1);
        // The centre, about (2187, 1005), lies on the second screen, so that screen's area
        // applies. x stays at 2000 and y becomes 1040 − 4 − 210.6 = 825.4.
        QCOMPARE(host().animations.first().topLeft(), QPointF(2000, 1040 - 4 - 210.6));
    }

    void closingAnimatesBackOntoTheStageAndGivesTheSurfaceBack()
    {
        m_stage->videoSize = QSizeF(1280, 720);
        m_stage->recolocar();
        open();
        host().finishAnimation();
        QVideoSink panelSink;
        m_surface->setVideoSink(&panelSink);
        mini().cerrar(true);
        // Closing with animation leaves the player active until the shrink finishes.
        QVERIFY(mini().activa());
        // The target is the stage picture on screen: the whole 960x540 container at origin (100,
        // 120), since 1280x720 is also 16:9.
        QCOMPARE(host().animations.last(), QRectF(100, 120, 960, 540));
        // While it shrinks, it opens nothing new.
        open();
        QCOMPARE(host().shown, 1);
        host().finishAnimation();
        QVERIFY(!mini().activa());
        QCOMPARE(m_changes, 2);
        QCOMPARE(host().removed, 1);
        QCOMPARE(m_surface->holder(), m_stage.get());
        QCOMPARE(m_surface->frame(), QRectF(0, 0, 960, 540));
        // After the shrink, the surface is back on the stage with its full frame, and the sink set
        // while in the panel is cleared.
        QCOMPARE(m_surface->videoSink(), nullptr);
    }

    void closingAfterTheStageWindowIsGoneFinishesAtOnce()
    {
        open();
        host().finishAnimation();
        host().animations.clear();
        host().stageOrigin.reset();
        // With the stage in no window there is nowhere to shrink to, so the panel is removed at
        // once without an animation.
        mini().cerrar(true);
        QVERIFY(host().animations.isEmpty());
        QVERIFY(!mini().activa());
        QCOMPARE(host().removed, 1);
        QCOMPARE(m_surface->holder(), m_stage.get());
    }

    void closingWithoutAnimationDuringTheOpeningFinishesAtOnce()
    {
        open();
        QVERIFY(mini().animando());
        // Sets a drag start by hand to check that closing clears it.
        mini().inicioArrastre = MiniPlayer::Arrastre {};
        mini().cerrar(false);
        QVERIFY(!mini().activa());
        QVERIFY(!mini().animando());
        QVERIFY(!mini().inicioArrastre);
        // The opening animation's end, should it still come, changes nothing.
        host().finishAnimation();
        QVERIFY(!mini().activa());
        QCOMPARE(m_changes, 2);
    }

    void aStageContainerGoneIsSkippedAndThePanelStillCloses()
    {
        open();
        host().finishAnimation();
        // The stage container is destroyed while the panel is open. Closing must still remove the
        // panel.
        m_stage.reset();
        mini().cerrar(true);
        QVERIFY(!mini().activa());
        QCOMPARE(host().removed, 1);
        // The panel's own container goes after the panel, and with it the last holder.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_surface->holder(), nullptr);
    }

    void skipsShowOnlyForOnDemandTitlesOfKnownDuration_data()
    {
        QTest::addColumn<bool>("hasRequest");
        QTest::addColumn<bool>("live");
        QTest::addColumn<double>("duration");
        QTest::addColumn<bool>("skips");
        QTest::newRow("film") << true << false << 5400.0 << true;
        QTest::newRow("live") << true << true << 5400.0 << false;
        QTest::newRow("duration of 1 s") << true << false << 1.0 << false;
        QTest::newRow("duration unknown") << true << false << 0.0 << false;
        QTest::newRow("nothing playing") << false << false << 5400.0 << false;
    }

    // Skipping is allowed only with a request that is not live and a duration above 1 s. Both 1 s
    // and 0 count as unknown.
    void skipsShowOnlyForOnDemandTitlesOfKnownDuration()
    {
        QFETCH(bool, hasRequest);
        QFETCH(bool, live);
        QFETCH(double, duration);
        QFETCH(bool, skips);
        std::optional<PlaybackRequest> request;
        if (hasRequest) {
            request = PlaybackRequest();
            request->isLive = live;
        }
        QCOMPARE(MiniPlayerPanelModel::puedeSaltar(request, duration), skips);
    }
};

QTEST_MAIN(MiniPlayerTest)
#include "tst_miniplayer.moc"
