// The transport bar bound to a real GStreamer player: a scrub click, Space and M on the playing MP4;
// the time-shift timeline, "directo" and the live pill on the live HLS stand-in.
#include "TransportBarModel.h"

#include "LiveHls.h"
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

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// The user agent is the one PlaybackMedia fixes for its test server, read as Latin-1 and passed to
// every load.
const QString userAgent = QString::fromLatin1(PlaybackMedia::lockedUserAgent());

// The media kind follows the live flag: live streams are live, and everything else is a movie.
PlaybackRequest request(const QUrl &url, bool live)
{
    PlaybackRequest r;
    r.url = url;
    r.isLive = live;
    r.kind = live ? MediaKind::live : MediaKind::movie;
    return r;
}

} // namespace

class TransportBarEndToEndTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Manual timers are handed to the store through their factory, so the store's timers fire only
    // when the test drives them.
    ManualTimers m_timers;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QQmlEngine> m_engine;
    // The shared media server serves the MP4 clip and, once installed, the live HLS playlist as
    // well.
    PlaybackMedia &media = PlaybackMedia::shared();

    // A window holding the bar, bound to the controller as a stage binds it.
    struct Stage {
        // The window is declared before the bar, so the bar is destroyed first, before the window
        // whose content item holds it.
        std::unique_ptr<QQuickWindow> window;
        std::unique_ptr<QQuickItem> bar;
        // Counts the bar's seek signals through countSeek(). The click test expects exactly one.
        int seeks = 0;
    };

    // Builds the bar from inline QML bound to the controller. The live window shows only for a
    // live stream with more than 30 s of seekable span; for example, a span from 100 to 140 s
    // gives 40 > 30. It returns null if the QML fails to build or the window is never exposed, and
    // callers check for that.
    std::unique_ptr<Stage> makeStage(PlayerController &controller, bool live)
    {
        QQmlComponent component(m_engine.get());
        component.setData(R"(
            import QtQuick
            import Nabrio
            TransportBar {
                property var engine
                property bool edge: true
                width: 900
                isPlaying: engine.isPlaying
                position: engine.position
                duration: engine.duration
                volume: engine.volume
                muted: engine.muted
                hasLiveWindow: isLive && engine.seekableEnd - engine.seekableStart > 30
                windowLower: engine.seekableStart
                windowUpper: engine.seekableEnd
                atLiveEdge: edge
                knowsBuffer: true
                onSeek: time => engine.seek(time)
                onToggleMute: engine.toggleMute()
                onGoLive: engine.goLive()
            })",
            QUrl(QStringLiteral("qrc:/TransportBarEndToEnd.qml")));
        auto stage = std::make_unique<Stage>();
        // beginCreate() lets the controller and the live flag be set before completeCreate() runs
        // the bindings, which read engine's properties.
        QObject *made = component.beginCreate(m_engine->rootContext());
        if (!made) {
            qWarning() << component.errors();
            return nullptr;
        }
        // The controller is passed as a QObject pointer so QML can read its properties through the
        // engine property.
        made->setProperty("engine", QVariant::fromValue(static_cast<QObject *>(&controller)));
        made->setProperty("isLive", live);
        component.completeCreate();
        stage->bar.reset(qobject_cast<QQuickItem *>(made));
        stage->window = std::make_unique<QQuickWindow>();
        stage->window->resize(900, 80);
        stage->bar->setParentItem(stage->window->contentItem());
        stage->bar->setY(20);
        Stage *raw = stage.get();
        // The seek signal is declared in QML with a double argument, so it is connected by its
        // string signature. m_seekTarget tells countSeek() which stage to count.
        connect(raw->bar.get(), SIGNAL(seek(double)), this, SLOT(countSeek()));
        m_seekTarget = raw;
        // Whenever the seekable range or the position changes, the edge property is refreshed from
        // the controller. The bar is the context object, so the connection ends when the bar is
        // destroyed.
        connect(&controller, &PlayerController::seekableChanged, raw->bar.get(),
            [raw, &controller] { raw->bar->setProperty("edge", controller.atLiveEdge()); });
        connect(&controller, &PlayerController::positionChanged, raw->bar.get(),
            [raw, &controller] { raw->bar->setProperty("edge", controller.atLiveEdge()); });
        stage->window->show();
        stage->window->requestActivate();
        if (!QTest::qWaitForWindowExposed(stage->window.get()))
            return nullptr;
        return stage;
    }

    Stage *m_seekTarget = nullptr;

    static QQuickItem *child(Stage &stage, const char *name)
    {
        return stage.bar->findChild<QQuickItem *>(QString::fromLatin1(name));
    }

    // Returns a point at the given share of the item's width and half its height, in scene
    // coordinates rounded to whole pixels. For example, a share of 0.2 on a 500 px item whose left
    // edge is at scene x 100 gives x 200.
    static QPoint centreOf(QQuickItem *item, double share = 0.5)
    {
        return item->mapToScene(QPointF(item->width() * share, item->height() / 2)).toPoint();
    }

public Q_SLOTS:
    void countSeek()
    {
        if (m_seekTarget)
            ++m_seekTarget->seeks;
    }

    // Flips play and pause from the controller's current state, and does nothing while no
    // controller is registered.
    void togglePlay()
    {
        if (!m_controller)
            return;
        if (m_controller->isPlaying())
            m_controller->player()->pause();
        else
            m_controller->player()->play();
    }

private Q_SLOTS:
    // Uses an in-memory keychain and silent audio output. The store is built on the manual timers
    // and registered before the engine is prepared. Spanish is set because the checks below
    // compare Spanish texts.
    void initTestCase()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
        m_store = std::make_unique<AppStore>(m_timers.factory());
        NabrioApp::useStore(m_store.get());
        m_engine = std::make_unique<QQmlEngine>();
        NabrioApp::prepareEngine(*m_engine);
        Localized::setCurrent(AppLanguage::spanish);
        QVERIFY(media.isValid());
    }

    // Tears down in the reverse order of setup: engine first, then the store is detached and
    // destroyed, then the keychain is cleared.
    void cleanupTestCase()
    {
        m_engine.reset();
        NabrioApp::useStore(nullptr);
        m_store.reset();
        Keychain::setBackend(nullptr);
    }

    void onDemandClipSeeksPausesAndMutes()
    {
        PlayerController controller;
        FrameCounter sink;
        controller.player()->addVideoSink(&sink);
        auto stage = makeStage(controller, false);
        QVERIFY(stage);
        // The bar's playPause signal drives togglePlay(), which needs m_controller to be set on
        // the next line.
        connect(stage->bar.get(), SIGNAL(playPause()), this, SLOT(togglePlay()));
        m_controller = &controller;

        controller.load(request(media.mp4(), false), userAgent);
        // Waits up to 10 s for playback to start and for the clip's duration (just over 4 s) to be
        // known.
        QTRY_VERIFY_WITH_TIMEOUT(controller.isPlaying() && controller.duration() > 4, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(child(*stage, "scrubBar") && child(*stage, "scrubBar")->isVisible(), 5000);
        // The clip must start below 1.8 s so that reaching 2.3–3.4 s after the click can only come
        // from the seek.
        QVERIFY2(controller.position() < 1.8, "the clip must still be near its start");

        // A click at half the track while it plays: one seek, to the middle of the 5 s clip.
        QQuickItem *scrub = child(*stage, "scrubBar");
        const int beforeClick = sink.frames;
        // A click at the middle of the track asks for 2.5 s of the 5 s clip, and the seek signal
        // is emitted during the click itself.
        QTest::mouseClick(stage->window.get(), Qt::LeftButton, {}, centreOf(scrub));
        QCOMPARE(stage->seeks, 1);
        // The range is wider than the 2.5 s target to allow for playback that continues after the
        // seek.
        QTRY_VERIFY_WITH_TIMEOUT(controller.position() >= 2.3 && controller.position() < 3.4, 3000);
        qInfo("after the click: %.2f s of %.2f s", controller.position(), controller.duration());
        // More than five new frames show that video keeps flowing after the seek.
        QTRY_VERIFY_WITH_TIMEOUT(sink.frames > beforeClick + 5, 3000);

        // Space pauses and the count stops; Space resumes and frames arrive again.
        QTest::keyClick(stage->window.get(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isPlaying(), 3000);
        // The 300 ms wait lets frames already on their way arrive before the paused count is
        // taken. After that, at most one more frame is allowed.
        QTest::qWait(300);
        const int paused = sink.frames;
        QTest::qWait(600);
        QVERIFY(sink.frames <= paused + 1);
        QTest::keyClick(stage->window.get(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(controller.isPlaying(), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(sink.frames > paused + 10, 3000);

        // M mutes the real player and the bar follows.
        QVERIFY(!controller.muted());
        QTest::keyClick(stage->window.get(), Qt::Key_M);
        QTRY_VERIFY(controller.muted());
        Screenshots::saveWindow(stage->window.get(), QStringLiteral("transportbar-endtoend-ondemand-spanish"));
        auto *model = stage->bar->property("model").value<TransportBarModel *>();
        QVERIFY(model);
        // Once muted, the mute button's help text offers to turn the sound back on.
        QCOMPARE(model->elementMap().value(QStringLiteral("mute")).toMap().value(QStringLiteral("help")).toString(),
            QStringLiteral("Activar el sonido"));
        controller.stop();
        // Cleared so that togglePlay() no longer reaches a controller that is about to go out of
        // scope.
        m_controller = nullptr;
    }

    void liveStandInShowsTheWindowAndGoesLive()
    {
        LiveHls live;
        QVERIFY(live.isValid());
        // Installs the live HLS playlist on the shared server, where it is served at
        // /live/index.m3u8.
        live.install(media.server());
        PlayerController controller;
        FrameCounter sink;
        controller.player()->addVideoSink(&sink);
        auto stage = makeStage(controller, true);
        QVERIFY(stage);

        controller.load(request(media.url(QStringLiteral("/live/index.m3u8")), true), userAgent);
        // Live start-up is slower, so up to 20 s are allowed for a seekable window and more than
        // ten frames.
        QTRY_VERIFY_WITH_TIMEOUT(controller.liveWindow().has_value() && sink.frames > 10, 20000);
        auto *model = stage->bar->property("model").value<TransportBarModel *>();
        QTRY_COMPARE_WITH_TIMEOUT(model->timelineName(), QStringLiteral("liveWindow"), 5000);
        QVERIFY(child(*stage, "liveScrubBar")->isVisible());
        QVERIFY(model->kinds().contains(QStringLiteral("goLive")));
        qInfo("window %.1f…%.1f s, position %.1f s", controller.seekableStart(), controller.seekableEnd(), controller.position());
        // At the live edge the delay text reads "directo" in Spanish.
        QTRY_COMPARE_WITH_TIMEOUT(model->delayText(), QStringLiteral("directo"), 10000);

        // Back into the window, then the live pill brings the position to the edge.
        QQuickItem *scrub = child(*stage, "liveScrubBar");
        // A click at 20 % of the live track seeks well back into the window. The next check waits
        // until the position is more than 12 s behind the end.
        QTest::mouseClick(stage->window.get(), Qt::LeftButton, {}, centreOf(scrub, 0.2));
        QTRY_VERIFY_WITH_TIMEOUT(controller.seekableEnd() - controller.position() > 12, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(model->delayText() != QStringLiteral("directo"), 5000);
        qInfo("delayed: %s", qPrintable(model->delayText()));
        QQuickItem *pill = child(*stage, "livePill");
        // The pill is clicked only once it is enabled, which requires the position to be away from
        // the edge.
        QTRY_VERIFY_WITH_TIMEOUT(pill->isEnabled(), 5000);
        QTest::mouseClick(stage->window.get(), Qt::LeftButton, {}, centreOf(pill));
        // Going live brings the position back within 12 s of the window's end, and the text
        // returns to "directo".
        QTRY_VERIFY_WITH_TIMEOUT(controller.seekableEnd() - controller.position() < 12, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(model->delayText(), QStringLiteral("directo"), 10000);
        Screenshots::saveWindow(stage->window.get(), QStringLiteral("transportbar-endtoend-live-spanish"));
        controller.stop();
    }

private:
    PlayerController *m_controller = nullptr;
};

QTEST_MAIN(TransportBarEndToEndTest)

#include "tst_transportbarendtoend.moc"
