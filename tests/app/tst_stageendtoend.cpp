// The stage's chrome, centre buttons, overlays and audio-only stage over a real playback: the
// 90 s clip and the audio-only clip from the local server, played by GStreamer into a window.
// Under Xvfb (DISPLAY set) the window is a real X window, so the pictures carry the video.
#include "StageOverlayState.h"

#include "ManualTimers.h"
#include "PlaybackMedia.h"
#include "TestEnvironment.h"
#include "app/Application.h"
#include "app/Screenshots.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "playback/GstPlayerBackend.h"
#include "playback/PlayerController.h"
#include "store/AppStore.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

// A test window built around the stage parts. The controller property drives the video layer, the
// radio stage and the chrome. mode chooses which overlay is visible and compact shrinks the
// controls. The aliases let the C++ side reach the overlay state, the video layer, the centre
// buttons and the radio stage. controlsShown feeds the store's chrome flag, the overlay's awake
// state, playingState and playing into StageChromeRules.showsControls. The radio stage shows only
// when stats report audio only and playingState holds, and the centre buttons hide while it shows.
const char *sceneQml = R"(
import QtQuick
import Nabrio
Window {
    id: window
    width: 960; height: 540
    color: "black"

    property QtObject controller
    property var stats
    property string mode: "chrome"
    property bool compact: false
    property string language: "es"
    readonly property bool playing: controller ? controller.isPlaying : false
    readonly property bool playingState: controller ? controller.state === 2 : false
    readonly property bool controlsShown: StageChromeRules.showsControls(false, AppStore.chromeVisible, overlay.awake,
                                                                          playingState, playing)
    readonly property alias overlay: overlay
    readonly property alias layer: layer
    readonly property alias center: center
    readonly property alias radio: radio

    StageOverlayState { id: overlay }
    Connections {
        target: window.controller
        function onIsPlayingChanged() { overlay.playingChanged(window.controller.isPlaying) }
    }

    Item {
        id: stage
        anchors.fill: parent

        AVLayerContainer { id: layer; anchors.fill: parent; controller: window.controller }
        Rectangle {
            anchors.fill: parent
            color: "black"
            visible: radio.visible
        }
        RadioStage {
            id: radio
            anchors.fill: parent
            visible: window.stats !== undefined && window.stats.isAudioOnly && window.playingState
            title: "Radio Nabrio"
            stats: window.stats
            isPlaying: window.playing
            compact: window.compact
        }
        StageMouseTracking { anchors.fill: parent }
        HoverHandler {
            onPointChanged: if (hovered) overlay.pointerAt(point.scenePosition)
            onHoveredChanged: if (!hovered) overlay.pointerLeft()
        }
        StageScrim {
            anchors.fill: parent
            opacity: window.controlsShown ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: ChromeFade.duration; easing: ChromeFade.easing } }
        }
        ChromeReveal {
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: chrome.implicitHeight
            revealed: window.controlsShown
            edge: "top"
            StageChrome {
                id: chrome
                width: parent.width
                title: window.mode === "markup" ? "<b>Película</b> & <i>amigos</i>" : "Big Buck Test · 1280×720"
                subtitle: "Película · 2026"
                isLive: window.compact
                compact: window.compact
                showMeter: true
                quality: window.stats !== undefined ? 4 : 0
                bitrateText: "2.4 Mb/s"
                qualityLabel: "720p"
                isPlayingState: window.playingState
                position: window.controller ? window.controller.position : 0
                duration: window.controller ? window.controller.duration : 0
                notice: window.compact ? "" : "Reintentando con el otro formato"
                engineLabel: "GStreamer"
                isMuted: window.compact
                onClose: function() {}
            }
        }
        CenterControls {
            id: center
            anchors.centerIn: parent
            visible: window.mode === "chrome" && !radio.visible
            opacity: window.controlsShown ? 1 : 0
            enabled: window.controlsShown
            Behavior on opacity { NumberAnimation { duration: ChromeFade.duration; easing: ChromeFade.easing } }
            isPlaying: window.playing
            canSkip: !window.compact
            compact: window.compact
            onPlayPause: { layer.host.togglePlayback(); overlay.clicked() }
            onSkip: function(seconds) { window.controller.seek(window.controller.position + seconds); overlay.clicked() }
        }
        LoadingOverlay {
            anchors.fill: parent
            visible: window.mode === "loadingBuffer" || window.mode === "loadingPhases"
            message: window.mode === "loadingBuffer" ? "Llenando el búfer…" : "Conectando con el servidor…"
            isLive: true
            compact: window.compact
            buffered: 3.2
            target: 8
            showsBuffer: window.mode === "loadingBuffer"
            phase: 1
            phaseLabel: "Recibiendo datos"
            bitrateText: "2.4 Mb/s"
            onSwitchFormat: function() {}
            // Shown as it is 16 s into a slow live channel.
            onVisibleChanged: if (visible) Qt.callLater(function() { clock.since = Date.now() - 16000 })
        }
        BufferingBadge {
            anchors.centerIn: parent
            visible: window.mode === "badge"
            buffered: 1.4
            showsBuffer: true
        }
        NerdStatsBox {
            anchors { left: parent.left; top: parent.top; margins: 16; topMargin: 64 }
            visible: window.mode === "stats"
            lines: window.stats !== undefined ? RadioStageRules.nerdRows(window.stats, "GStreamer", false,
                                                                        window.controller.position, "") : []
        }
        NextEpisodePrompt {
            anchors { right: parent.right; bottom: parent.bottom; margins: 24 }
            visible: window.mode === "prompt"
            title: "T1 · E2 — El regreso del ingeniero de sonido"
            secondsLeft: 8.3
            window: 20
        }
        PiPPlaceholder {
            anchors.fill: parent
            visible: window.mode === "pip"
        }
    }
}
)";

// Searches depth-first, checking the item before its children. It returns the first item in that
// order whose objectName matches, or null when none in the subtree does.
QQuickItem *itemNamed(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *hit = itemNamed(child, name))
            return hit;
    }
    return nullptr;
}

// Builds the movie request that play() hands to the controller. Only the address changes between
// tests.
PlaybackRequest request(const QUrl &url)
{
    PlaybackRequest r;
    r.url = url;
    r.kind = MediaKind::movie;
    r.title = QStringLiteral("Big Buck Test");
    return r;
}

} // namespace

// Drives the scene over real GStreamer playback. For each test, init builds a fresh window and
// counts the valid frames reaching its video sink, play() makes a fresh controller, and cleanup
// stops and drops both. One AppStore and one QML engine serve the whole run. They are built in
// initTestCase and torn down in reverse in cleanupTestCase.
class StageEndToEndTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // This timer factory is handed to the store, so the store's timers fire only when the test
    // drives them.
    ManualTimers m_timers;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<PlayerController> m_controller;
    // The shared fixture that serves the long clip and the audio-only clip.
    PlaybackMedia &media = PlaybackMedia::shared();
    // Counts the valid frames the window's video sink has received since init. Tests compare it
    // before and after a wait to tell a moving picture from a still one.
    int m_frames = 0;

    StageOverlayState *overlay() const { return m_window->property("overlay").value<StageOverlayState *>(); }

    // Changes the language through the store: copy the settings, edit the language, write them
    // back.
    void setLanguage(AppLanguage language)
    {
        AppSettings settings = m_store->settings();
        settings.language = language;
        m_store->setSettings(settings);
    }

    // Each call replaces the controller, so a second call starts the clip again with a new one.
    // Stats reach the window on every statsChanged. The window is the connection's context, so the
    // connection ends when the window is destroyed.
    void play(const QUrl &url)
    {
        m_controller = std::make_unique<PlayerController>();
        connect(m_controller.get(), &PlayerController::statsChanged, m_window.get(),
                [this] { m_window->setProperty("stats", QVariant::fromValue(m_controller->stats())); });
        m_window->setProperty("controller", QVariant::fromValue<QObject *>(m_controller.get()));
        // Loads with the user agent the fixture's server expects.
        m_controller->load(request(url), QString::fromLatin1(PlaybackMedia::lockedUserAgent()));
    }

    int frames() const { return m_frames; }

    // What a failed wait on the playback says about it.
    QString playbackState() const
    {
        // Puts the controller's isPlaying next to the engine's own, so a mismatch between them
        // shows in the failure message.
        return QStringLiteral("state %1, playing %2 (engine %3), buffering %4, at %5 of %6 s")
            .arg(int(m_controller->state()))
            .arg(m_controller->isPlaying())
            .arg(m_controller->player()->isPlaying())
            .arg(m_controller->isBuffering())
            .arg(m_controller->position())
            .arg(m_controller->duration());
    }

    // Does nothing unless screenshots are enabled. Otherwise it saves one picture per language,
    // with the data tag or name plus "-es" or "-en". It then goes back to Spanish, so later steps
    // see the language initTestCase chose.
    void shoot(const QString &name)
    {
        if (!Screenshots::enabled())
            return;
        for (AppLanguage language : { AppLanguage::spanish, AppLanguage::english }) {
            setLanguage(language);
            QTest::qWait(400); // the fades and a fresh frame
            Screenshots::saveWindow(m_window.get(), name + (language == AppLanguage::spanish ? "-es" : "-en"));
        }
        setLanguage(AppLanguage::spanish);
    }

private Q_SLOTS:
    // Installs the in-memory keychain and silent audio output, builds the store and registers it
    // with the app, then prepares the engine. The whole case fails early if the fixture or the
    // long clip is missing.
    void initTestCase()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
        m_store = std::make_unique<AppStore>(m_timers.factory());
        NabrioApp::useStore(m_store.get());
        m_engine = std::make_unique<QQmlEngine>();
        NabrioApp::prepareEngine(*m_engine);
        setLanguage(AppLanguage::spanish);
        QVERIFY(media.isValid());
        QVERIFY(!media.longMp4().isEmpty());
    }

    void init()
    {
        QQmlComponent component(m_engine.get());
        // The scene compiles from the string above. The qrc URL only gives the component a base
        // address.
        component.setData(sceneQml, QUrl(QStringLiteral("qrc:/StageEndToEnd.qml")));
        // create() returns null on a QML error, and the cast also gives null if the root is not a
        // window. Either way the check below fails with the component's error text.
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(m_window, qPrintable(component.errorString()));
        m_window->show();
        // Waits until the window is exposed, so frames can render once playback starts.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_frames = 0;
        // Follows the layer alias to its host and then to the host's video sink. Each valid frame
        // that reaches the sink adds one to m_frames; invalid frames add nothing.
        auto *sink = m_window->property("layer").value<QObject *>()->property("host").value<QObject *>()->property("videoSink").value<QVideoSink *>();
        QVERIFY(sink);
        connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) { m_frames += frame.isValid() ? 1 : 0; });
    }

    void cleanup()
    {
        // Playback stops before the window goes. The window is then dropped before the controller
        // its property points at. Revealing the chrome means a test that left it hidden does not
        // change the next one's controlsShown.
        if (m_controller)
            m_controller->stop();
        m_window.reset();
        m_controller.reset();
        m_store->revealChrome();
    }

    void cleanupTestCase()
    {
        // Reverse order of initTestCase: the engine goes before the store it was prepared with,
        // and the keychain backend last.
        m_engine.reset();
        NabrioApp::useStore(nullptr);
        m_store.reset();
        Keychain::setBackend(nullptr);
    }

    void chromeWakesAndSleepsOverThePlayingClip()
    {
        play(media.longMp4());
        // Up to 15 s to start, and more than ten frames, so the picture is known to be flowing
        // before the pointer is tested.
        QTRY_VERIFY_WITH_TIMEOUT(m_controller->isPlaying() && frames() > 10, 15000);
        StageOverlayState *state = overlay();

        // Still: asleep 2.5 s after playback started, pointer hidden over the stage.
        QTest::mouseMove(m_window.get(), QPoint(300, 300));
        // The second move, to a new point, makes a real pointer change even if the pointer already
        // sat at 300,300.
        QTest::mouseMove(m_window.get(), QPoint(310, 300));
        QElapsedTimer sinceMove;
        sinceMove.start();
        QVERIFY(state->awake());
        QVERIFY(m_window->property("controlsShown").toBool());
        // Still awake well before 2.5 s (the repeated hover reports of a still pointer do not
        // count), asleep soon after. A loaded machine may wake this thread late: the check
        // only means something while the wait really ended before the deadline.
        QTest::qWait(1500);
        if (sinceMove.elapsed() < 2300)
            QVERIFY(state->awake());
        QTRY_VERIFY_WITH_TIMEOUT(!state->awake(), 3000);
        QVERIFY(!m_window->property("controlsShown").toBool());
        // Asleep means the controls are hidden and a blank override cursor hides the pointer.
        QVERIFY(QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BlankCursor);
        const int before = frames();
        QTRY_VERIFY_WITH_TIMEOUT(frames() > before + 10, 5000); // the picture keeps going

        // One move: awake, the pointer back.
        QTest::mouseMove(m_window.get(), QPoint(400, 320));
        // A single move wakes the stage at once and removes the override cursor.
        QVERIFY(state->awake());
        QVERIFY(!QGuiApplication::overrideCursor());
        // It falls asleep again after the idle delay, and the next move wakes it a second time.
        QTRY_VERIFY_WITH_TIMEOUT(!state->awake(), 5000);
        QTest::mouseMove(m_window.get(), QPoint(410, 320));
        QVERIFY(state->awake());
    }

    void centrePlayPausePausesTheController()
    {
        play(media.longMp4());
        QTRY_VERIFY_WITH_TIMEOUT(m_controller->isPlaying() && frames() > 10, 15000);
        // The move wakes the chrome, so the centre controls are shown and enabled, which they must
        // be to take the click.
        QTest::mouseMove(m_window.get(), QPoint(200, 200));
        auto *center = m_window->property("center").value<QQuickItem *>();
        QQuickItem *button = itemNamed(center, QStringLiteral("center_playPause"));
        QVERIFY(button);
        // The middle is mapped to scene coordinates, which for the window's root match the window
        // coordinates that mouseClick takes.
        const QPointF middle = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, middle.toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(!m_controller->isPlaying(), 5000);
        // Half a second lets frames already on their way arrive before the count is taken. After
        // that at most one more frame may come in three seconds.
        QTest::qWait(500);
        const int paused = frames();
        QTest::qWait(3000);
        QVERIFY2(frames() <= paused + 1, qPrintable(QStringLiteral("%1 → %2").arg(paused).arg(frames())));
        // While paused, the chrome stays awake and the controls stay shown.
        QVERIFY(overlay()->awake());
        QVERIFY(m_window->property("controlsShown").toBool());
        // And again: it plays, frames rise.
        button = itemNamed(center, QStringLiteral("center_playPause"));
        // The second click uses the same point as the first, so it hits the same button.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, middle.toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(m_controller->isPlaying() && frames() > paused + 10, 5000);
    }

    // Each row's data tag becomes the screenshot name. Its mode makes one overlay of the scene
    // visible, and compact rows use the small layout.
    void screenshotsOverTheVideo_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("compact");
        QTest::newRow("stage-chrome-regular") << "chrome" << false;
        QTest::newRow("stage-chrome-compact") << "chrome" << true;
        QTest::newRow("stage-loading-buffer") << "loadingBuffer" << false;
        QTest::newRow("stage-loading-phases") << "loadingPhases" << false;
        QTest::newRow("stage-buffering-badge") << "badge" << false;
        QTest::newRow("stage-statistics") << "stats" << false;
        QTest::newRow("stage-next-episode") << "prompt" << false;
        QTest::newRow("stage-pip-placeholder") << "pip" << false;
    }

    void screenshotsOverTheVideo()
    {
        QFETCH(QString, mode);
        QFETCH(bool, compact);
        m_window->setProperty("mode", mode);
        m_window->setProperty("compact", compact);
        // Compact rows shrink the window to a quarter of its area, from 960×540 to 480×270.
        if (compact)
            m_window->resize(480, 270);
        play(media.longMp4());
        // More than 25 frames and a position past 1.5 s, so the pictures show a clip that is
        // really playing, with the transport bar moved on.
        QTRY_VERIFY_WITH_TIMEOUT(m_controller->isPlaying() && frames() > 25 && m_controller->position() > 1.5, 15000);
        // Two positions, so the pointer really moves whatever the previous row left it on.
        QTest::mouseMove(m_window.get(), QPoint(compact ? 90 : 290, compact ? 170 : 390));
        // Both points are scaled for the compact window, so they stay inside it.
        QTest::mouseMove(m_window.get(), QPoint(compact ? 100 : 300, compact ? 180 : 400));
        QVERIFY(overlay()->awake());
        shoot(QString::fromLatin1(QTest::currentDataTag()));
        // Frames were still arriving through the shots, so the pictures were taken over live
        // video.
        QVERIFY(frames() > 25);
    }

    void audioOnlyShowsTheRadioStage()
    {
        // The radio stage needs stats that report audio only while the controller is in its
        // playing state.
        play(media.audioOnly());
        auto *radio = m_window->property("radio").value<QQuickItem *>();
        // Both at once: the stage shows while the sound plays, however late the machine gets there.
        const auto started = [&] { return radio->isVisible() && m_controller->isPlaying(); };
        // On a loaded machine GStreamer now and then leaves the short clip prerolled at 0 s and never
        // playing. The stage is what this test is about, so the clip gets one more start.
        if (!QTest::qWaitFor(started, 15000)) {
            qWarning("the clip did not start (%s); starting it again", qPrintable(playbackState()));
            play(media.audioOnly());
        }
        QTRY_VERIFY2_WITH_TIMEOUT(started(), qPrintable(playbackState()), 20000);
        QObject *clock = radio->property("equalizerClock").value<QObject *>();
        // t advancing by more than 0.3 within 3 s shows that the equalizer is animating.
        const double t0 = clock->property("t").toDouble();
        QTRY_VERIFY_WITH_TIMEOUT(clock->property("t").toDouble() > t0 + 0.3, 3000);
        QTest::mouseMove(m_window.get(), QPoint(300, 300));
        shoot(QStringLiteral("stage-radio"));

        // Pauses the engine directly rather than through the scene's buttons.
        m_controller->player()->pause();
        QTRY_VERIFY_WITH_TIMEOUT(!m_controller->isPlaying(), 5000);
        // When paused the clock stops ticking, and t stays the same across half a second.
        QVERIFY(!clock->property("ticking").toBool());
        const double paused = clock->property("t").toDouble();
        QTest::qWait(500);
        QCOMPARE(clock->property("t").toDouble(), paused);
        QQuickItem *bars = radio->findChild<QQuickItem *>(QStringLiteral("equalizer"));
        const auto children = bars->childItems();
        int drawn = 0;
        for (QQuickItem *bar : children) {
            if (bar->width() == 0)
                continue; // the repeater
            ++drawn;
            // At rest, every drawn bar is 6 high.
            QCOMPARE(bar->height(), 6.0);
        }
        // Thirteen bars, counting only the children that have a width.
        QCOMPARE(drawn, 13);
    }
};

int main(int argc, char *argv[])
{
    // Process preparation and the application name come before the QGuiApplication is constructed.
    NabrioApp::prepareProcess();
    QCoreApplication::setApplicationName(QStringLiteral("NabrioIPTVPlayerTest"));
    // A real X window under Xvfb, so that the video reaches the pictures.
    if (qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    // Before any engine reads the module: it takes no new types afterwards.
    NabrioApp::installPictureInPicture();
    // The test object is built after the application and after picture-in-picture is installed, so
    // its engine sees that module's types.
    StageEndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stageendtoend.moc"
