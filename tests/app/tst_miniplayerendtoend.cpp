// The libVLC stage's mini player in the real QML under Xvfb, over the 90 s clips from the local server: the
// stage's button lifts the picture into the floating panel at the top right, frames keep arriving there, the
// stage shows its placeholder, a drag moves the panel and its end keeps it on screen, and closing brings the
// frames back to the stage, all on one player that never reloads.
#include "StageModel.h"

#include "ManualTimers.h"
#include "PlaybackMedia.h"
#include "QuickItemSearch.h"
#include "TestEnvironment.h"
#include "app/Application.h"
#include "app/Screenshots.h"
#include "app/player/FloatingPictureWindow.h"
#include "foundation/Keychain.h"
#include "playback/GstPlayerBackend.h"
#include "playback/MiniPlayer.h"
#include "playback/VLCController.h"
#include "playback/VLCMacVideoContainer.h"
#include "playback/VLCVideoSurface.h"
#include "store/AppStore.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

// A bare window, 960 by 540, holds one PlaybackStage on the vlc engine; the read-only alias lets
// the test reach the stage through the window's "stage" property.
const char *sceneQml = R"(
import QtQuick
import Nabrio
Window {
    id: window
    width: 960; height: 540
    color: "black"
    readonly property alias stage: stage
    PlaybackStage { id: stage; anchors.fill: parent; engine: "vlc" }
}
)";

// Builds a movie request for one clip; only the URL differs between the rows that use it.
PlaybackRequest request(const QUrl &url)
{
    PlaybackRequest r;
    r.url = url;
    r.kind = MediaKind::movie;
    r.title = QStringLiteral("Big Buck Test");
    r.subtitle = QStringLiteral("Película · 2026");
    return r;
}

// A panel that exists but is hidden counts as absent, so the tests' waits on nullptr mean the
// panel has closed.
QQuickWindow *miniPanel()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == QLatin1String("miniPlayerPanel") && window->isVisible())
            return qobject_cast<QQuickWindow *>(window);
    }
    return nullptr;
}

// Gives the item's centre in scene coordinates, rounded to whole pixels, which is what the QTest
// mouse helpers take for a window.
QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

// Members are destroyed in reverse order, so the window goes before the QML engine that created
// it, and the engine goes before the store.
class MiniPlayerEndToEndTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // The store is built from this factory's timers.
    ManualTimers m_timers;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    PlaybackMedia &media = PlaybackMedia::shared();
    // Counts only valid frames, so an empty frame sent while the sink is cleared does not count.
    int m_stageFrames = 0;
    int m_panelFrames = 0;

    QQuickItem *stageItem() const { return m_window->property("stage").value<QQuickItem *>(); }
    // A null pointer comes back if the stage's "model" property holds an object of another type.
    StageModel *model() const { return qobject_cast<StageModel *>(stageItem()->property("model").value<QObject *>()); }
    VLCController *engine() const { return qobject_cast<VLCController *>(model()->controller()); }
    // Looks up an item by name anywhere under the stage, whether or not it is visible.
    QQuickItem *named(const char *name) const { return findItem(stageItem(), QString::fromLatin1(name)); }

    // A null surface gives a null sink; otherwise the sink is read through the surface's "output"
    // object.
    static QVideoSink *sinkOf(QQuickItem *surface)
    {
        return surface ? surface->property("output").value<QObject *>()->property("videoSink").value<QVideoSink *>() : nullptr;
    }

    // The settings are copied, changed and written back whole, so the other fields keep their
    // values.
    void setLanguage(AppLanguage language)
    {
        AppSettings settings = m_store->settings();
        settings.language = language;
        m_store->setSettings(settings);
    }

    // Returns false if the QML fails to build (after printing its errors), if the window is never
    // exposed, or if the stage surface has no sink; each call makes a new window and so a new
    // sink.
    bool open(const PlaybackRequest &r)
    {
        QQmlComponent component(m_engine.get());
        // The qrc URL gives the inline QML a base URL that its errors can be reported against.
        component.setData(sceneQml, QUrl(QStringLiteral("qrc:/MiniPlayerEndToEnd.qml")));
        m_window.reset(qobject_cast<QQuickWindow *>(component.create(m_engine->rootContext())));
        if (!m_window) {
            qWarning() << component.errors();
            return false;
        }
        m_window->setPosition(40, 60);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return false;
        QVideoSink *sink = sinkOf(named("stageSurface"));
        if (!sink)
            return false;
        // The counter is reset and the listener connected before the request is set, so the first
        // frames the stage receives are counted.
        m_stageFrames = 0;
        connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) { m_stageFrames += frame.isValid() ? 1 : 0; });
        model()->setRequest(r);
        return true;
    }

    // Two moves to different points, so the stage sees real pointer movement; the tests call this
    // before clicking to bring the transport bar back.
    void wake()
    {
        QTest::mouseMove(m_window.get(), QPoint(300, 300));
        QTest::mouseMove(m_window.get(), QPoint(310, 305));
    }

    // Clicks the transport bar's button once the bar has slid into the window.
    void clickPictureInPictureButton()
    {
        // The button only counts as reachable when its centre lies inside the window, which rules
        // out a bar that is still sliding in.
        const QRect inside(QPoint(0, 0), m_window->size());
        QQuickItem *button = nullptr;
        // The lambda writes the button it finds into the outer variable, so the click below lands
        // on the item from the last successful check.
        const auto reachable = [&] {
            button = findVisibleItem(stageItem(), QStringLiteral("pictureInPicture"));
            return model()->controlsShown() && button && inside.contains(centreOf(button));
        };
        wake();
        // The comma expression wakes the stage on every failed check and still yields false, so
        // the controls are kept shown for up to 15 s.
        QTRY_VERIFY_WITH_TIMEOUT(reachable() || (wake(), false), 15000);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(button));
    }

    QString pictureInPictureSymbol() const
    {
        QQuickItem *button = findItem(stageItem(), QStringLiteral("pictureInPicture"));
        // Returns an empty string when there is no button or its spec map has no symbol.
        return button ? button->property("spec").toMap().value(QStringLiteral("symbol")).toString() : QString();
    }

    // Shows the panel's controls, as the pointer entering it does.
    static void hover(QQuickWindow *panel)
    {
        QTest::mouseMove(panel, QPoint(panel->width() / 2, panel->height() / 2));
        QTest::mouseMove(panel, QPoint(panel->width() / 2 + 3, panel->height() / 2 + 2));
    }

    // Does nothing unless screenshots are enabled; it takes a Spanish shot and then an English
    // one, and sets Spanish back because the rest of the test expects it.
    void shootBoth(QQuickWindow *window, const QString &name)
    {
        if (!Screenshots::enabled())
            return;
        for (AppLanguage language : { AppLanguage::spanish, AppLanguage::english }) {
            setLanguage(language);
            QTest::qWait(400); // the fades and a fresh frame
            Screenshots::saveWindow(window, name + (language == AppLanguage::spanish ? "-es" : "-en"));
        }
        setLanguage(AppLanguage::spanish);
    }

private Q_SLOTS:
    // The case is skipped when floating windows are unsupported; the keychain, the silent audio
    // and the store are set before the engine is prepared, and all of them last for the whole
    // case.
    void initTestCase()
    {
        if (!FloatingPictureWindow::isSupported())
            QSKIP("the mini player needs windows: run under Xvfb");
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
        m_store = std::make_unique<AppStore>(m_timers.factory());
        NabrioApp::useStore(m_store.get());
        m_engine = std::make_unique<QQmlEngine>();
        NabrioApp::prepareEngine(*m_engine);
        setLanguage(AppLanguage::spanish);
        // Every test opens one of the two long clips, so a missing clip fails here and not later
        // inside a timeout.
        QVERIFY(media.isValid());
        QVERIFY(!media.longMp4().isEmpty());
        QVERIFY(!media.longTs().isEmpty());
    }

    // Destroying the window must also take the panel away; the chrome is revealed again so the
    // next test starts from the same state.
    void cleanup()
    {
        m_window.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!miniPanel(), 10000);
        m_store->revealChrome();
    }

    // Undoes initTestCase in reverse order: the engine goes first, then the store it used, then
    // the keychain.
    void cleanupTestCase()
    {
        m_engine.reset();
        NabrioApp::useStore(nullptr);
        m_store.reset();
        Keychain::setBackend(nullptr);
    }

    // Two containers and three ways of returning to the stage; the screenshot block below keys on
    // the first row's tag.
    void thePictureFloatsAndComesBack_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("closeWith");
        QTest::newRow("mp4, back with the return button") << "mp4" << "miniPlayerReturn";
        QTest::newRow("ts, back with the close button") << "ts" << "miniPlayerClose";
        QTest::newRow("mp4, back with the stage's button") << "mp4" << "stage";
    }

    void thePictureFloatsAndComesBack()
    {
        QFETCH(QString, clip);
        QFETCH(QString, closeWith);
        QVERIFY(open(request(clip == QLatin1String("mp4") ? media.longMp4() : media.longTs())));
        // Waits until the stage plays, has shown more than 10 frames and is past the first second,
        // so a frozen picture can't pass.
        QTRY_VERIFY_WITH_TIMEOUT(model()->isPlaying() && m_stageFrames > 10 && model()->position() > 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(model()->hasPictureInPicture(), 10000);
        QCOMPARE(pictureInPictureSymbol(), QStringLiteral("pip.enter"));

        VLCController *c = engine();
        // The spy and the state list check afterwards that the round trip never changed the
        // request and never reloaded.
        QSignalSpy requests(c, &EngineController::currentRequestChanged);
        QList<EngineController::State> states;
        // The lambda captures locals by reference; using this object as the context ends the
        // connection when the function returns.
        QObject listening;
        connect(c, &EngineController::stateChanged, &listening, [&states, c] { states.append(c->state()); });
        const double startedAt = model()->position();

        clickPictureInPictureButton();
        QTRY_VERIFY_WITH_TIMEOUT(miniPanel() != nullptr, 10000);
        QQuickWindow *panel = miniPanel();
        QVERIFY(c->pipActive());
        const QRect area = panel->screen()->availableGeometry();
        // The panel grows into the top-right corner: 0.26 of the width (at least 320), at the video's ratio.
        const double width = std::min(520.0, std::max(320.0, 0.26 * area.width()));
        // The right edge sits 16 px in from the area's right edge and the top sits 16 px below its
        // top, with 1 px of tolerance.
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(panel->x() + panel->width() - (area.x() + area.width() - 16)) <= 1
                && std::abs(panel->y() - (area.y() + 16)) <= 1 && std::abs(panel->width() - width) <= 1,
            10000);
        // The clip is 1280 by 720: a 499 px panel should be about 280.7 px tall; the wider
        // tolerance allows for whole-pixel sizes.
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(panel->height() - panel->width() * 720.0 / 1280.0) <= 1.5, 10000);

        // Frames arrive at the panel's sink now, the stage's sink has none.
        QQuickItem *panelSurface = findItem(panel->contentItem(), QStringLiteral("miniPlayerSurface"));
        QVERIFY(panelSurface);
        QVideoSink *panelSink = sinkOf(panelSurface);
        // The controller's single video view now feeds the panel's sink, which is how one player
        // serves both places.
        QCOMPARE(c->videoView()->videoSink(), panelSink);
        m_panelFrames = 0;
        // Counting starts from zero after the move, so only frames that reach the panel count.
        connect(panelSink, &QVideoSink::videoFrameChanged, &listening, [this](const QVideoFrame &frame) { m_panelFrames += frame.isValid() ? 1 : 0; });
        QTRY_VERIFY_WITH_TIMEOUT(m_panelFrames > 10, 20000);

        // The stage: the placeholder, no centre controls, the button marked active.
        QQuickItem *placeholder = named("stagePiPPlaceholder");
        QVERIFY(placeholder && placeholder->isVisible());
        QVERIFY(!model()->showsCenterControls());
        QVERIFY(!named("stageCenter")->isVisible());
        QVERIFY(model()->pictureInPictureActive());
        QCOMPARE(pictureInPictureSymbol(), QStringLiteral("pip.exit"));

        // Screenshots are taken for one row only, while the panel's controls are shown.
        if (QTest::currentDataTag() == QByteArray("mp4, back with the return button")) {
            hover(panel);
            QTRY_VERIFY_WITH_TIMEOUT(findVisibleItem(panel->contentItem(), QStringLiteral("miniPlayerPlayPause")) != nullptr, 10000);
            QVERIFY(findVisibleItem(panel->contentItem(), QStringLiteral("miniPlayerBack")));
            shootBoth(panel, QStringLiteral("miniplayer-panel"));
            // Wakes the stage so its transport bar is visible in the placeholder shot.
            wake();
            shootBoth(m_window.get(), QStringLiteral("miniplayer-stage-placeholder"));
        }

        // A baseline, so the check after the return counts only new stage frames.
        const int stageFramesBefore = m_stageFrames;
        if (closeWith == QLatin1String("stage")) {
            clickPictureInPictureButton();
        } else {
            hover(panel);
            QQuickItem *button = nullptr;
            // The assignment inside the condition keeps the button that was found for the click
            // below.
            QTRY_VERIFY_WITH_TIMEOUT((button = findVisibleItem(panel->contentItem(), closeWith)) != nullptr, 10000);
            // Waits for the controls' fade to reach full opacity before clicking the button.
            QTRY_COMPARE_WITH_TIMEOUT(button->parentItem()->opacity(), 1.0, 10000);
            QTest::mouseClick(panel, Qt::LeftButton, {}, centreOf(button));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!miniPanel(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!c->pipActive(), 10000);
        // After the return, the view is held by the controller's container again and feeds the
        // stage surface's sink.
        QCOMPARE(c->videoView()->holder(), c->videoContainer());
        QCOMPARE(c->videoView()->videoSink(), sinkOf(named("stageSurface")));
        // More than 10 new frames prove that the picture really moved back to the stage.
        QTRY_VERIFY_WITH_TIMEOUT(m_stageFrames > stageFramesBefore + 10, 20000);
        QVERIFY(!named("stagePiPPlaceholder")->isVisible());

        // One player, one load, for the whole round.
        QCOMPARE(requests.count(), 0);
        QVERIFY2(!states.contains(EngineController::State::loading), "the stream was loaded again");
        QVERIFY(c->isPlaying());
        // Playback carried on through the round trip instead of starting over.
        QVERIFY(model()->position() > startedAt);
    }

    void aDragMovesThePanelAndItsEndKeepsItOnScreen()
    {
        QVERIFY(open(request(media.longMp4())));
        QTRY_VERIFY_WITH_TIMEOUT(model()->isPlaying() && m_stageFrames > 5, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(model()->hasPictureInPicture(), 10000);
        clickPictureInPictureButton();
        QTRY_VERIFY_WITH_TIMEOUT(miniPanel() != nullptr, 10000);
        QQuickWindow *panel = miniPanel();
        const QRect area = panel->screen()->availableGeometry();
        // The drag starts only once the panel has settled at the top and its entry animation has
        // finished.
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(panel->y() - (area.y() + 16)) <= 1 && !engine()->miniPlayer().animando(), 10000);

        // The drag follows the pointer on the screen.
        // Between the two top buttons: the backdrop, which carries the drag. Near the top, so that the pointer
        // stays on the screen when the panel goes half below it.
        const QPoint grab(panel->width() / 2, 8);
        const QPoint start = panel->position();
        // The real cursor is moved and the test waits until it reports the new spot, because the
        // panel follows the global pointer, not the offsets in the events.
        QCursor::setPos(panel->mapToGlobal(grab));
        QTRY_COMPARE_WITH_TIMEOUT(QCursor::pos(), panel->mapToGlobal(grab), 5000);
        QTest::mousePress(panel, Qt::LeftButton, {}, grab);
        // The drag's first movement remembers where the pointer and the panel were.
        QTest::mouseMove(panel, grab + QPoint(2, 2));
        // The first movement only records the drag's start; the panel has not moved yet.
        QVERIFY(engine()->miniPlayer().inicioArrastre);
        QCOMPARE(panel->position(), start);
        QCursor::setPos(QCursor::pos() + QPoint(-200, 150));
        QTRY_VERIFY_WITH_TIMEOUT(QCursor::pos() != panel->mapToGlobal(grab), 5000);
        QTest::mouseMove(panel, grab + QPoint(5, 5));
        // The panel moves by the cursor's offset (-200, 150), not by the 3 px between the two
        // events.
        QTRY_COMPARE_WITH_TIMEOUT(panel->position(), start + QPoint(-200, 150), 5000);

        // Dropped half off the bottom: pulled back 4 px inside, with the animation.
        const QPoint dropped = start + QPoint(-200, area.y() + area.height() - start.y() - panel->height() / 2);
        // The cursor moves by the same offset as the panel, so the grab point stays under the
        // pointer.
        QCursor::setPos(panel->mapToGlobal(grab) + (dropped - panel->position()));
        QTRY_VERIFY_WITH_TIMEOUT(QCursor::pos().y() > area.y() + area.height() - panel->height(), 5000);
        QTest::mouseMove(panel, grab + QPoint(9, 9));
        QTRY_COMPARE_WITH_TIMEOUT(panel->position(), dropped, 5000);
        QTest::mouseRelease(panel, Qt::LeftButton, {}, grab + QPoint(9, 9));
        // The release starts the pull-back animation at once.
        QVERIFY(engine()->miniPlayer().animando());
        QTRY_VERIFY_WITH_TIMEOUT(!engine()->miniPlayer().animando(), 10000);
        // In the 1080 px example the bottom ends at 1076, so y settles at 795; x is left as it was
        // dropped.
        QVERIFY(std::abs(panel->y() + panel->height() - (area.y() + area.height() - 4)) <= 1);
        QCOMPARE(panel->x(), dropped.x());
        // The drag state is cleared on release, so the next press starts a new drag.
        QVERIFY(!engine()->miniPlayer().inicioArrastre);
        QVERIFY(engine()->isPlaying());
    }

    void closingTheStageClosesThePanelAtOnce()
    {
        QVERIFY(open(request(media.longTs())));
        QTRY_VERIFY_WITH_TIMEOUT(model()->isPlaying() && m_stageFrames > 5, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(model()->hasPictureInPicture(), 10000);
        clickPictureInPictureButton();
        QTRY_VERIFY_WITH_TIMEOUT(miniPanel() != nullptr, 10000);
        // A guarded pointer, so that the surface's deletion can be seen.
        QPointer<VLCVideoSurface> surface = engine()->videoView();
        // Destroying the stage's window must close the panel and delete the video surface right
        // away, with no wait in between.
        m_window.reset();
        QVERIFY(!miniPanel());
        QVERIFY(!surface);
    }
};

int main(int argc, char *argv[])
{
    // Process setup runs before the QGuiApplication exists, and picture-in-picture is installed
    // after it exists.
    NabrioApp::prepareProcess();
    QCoreApplication::setApplicationName(QStringLiteral("NabrioIPTVPlayerTest"));
    // Real X windows under Xvfb: the panel is a window of its own.
    if (qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    NabrioApp::installPictureInPicture();
    MiniPlayerEndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_miniplayerendtoend.moc"
