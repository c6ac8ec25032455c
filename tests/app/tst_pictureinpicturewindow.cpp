/*
 * Exercises picture-in-picture against real playback of a locally served clip. VideoHostTest
 * checks, with no window, how a picture fit maps to a fill mode and that both QML hosts load with
 * or without a controller. PictureInPictureWindowTest builds a stage window for each test with a
 * fresh PlayerController, waits for its first frame, then toggles picture-in-picture and finds the
 * floating window by its window flags. The tests check that the floating window draws the same
 * player's frames and that it goes away when toggled off, when it is closed or when its stage is
 * destroyed. main runs the host test first and then the window test, and returns the sum of their
 * failure counts.
 */
#include "app/Application.h"
#include "app/player/FloatingPictureWindow.h"
#include "app/player/VideoHost.h"

#include "MediaFixtures.h"
#include "TestServer.h"
#include "playback/GstPlayerBackend.h"
#include "playback/PictureInPicture.h"
#include "playback/PlayerController.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

namespace {

// Counts the valid frames a sink is given.
struct FrameCount : QObject
{
    // The connection uses this object as its context, so counting stops once the FrameCount is
    // destroyed; frames only grows, by one for each valid frame.
    explicit FrameCount(QVideoSink *sink)
    {
        connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) { frames += frame.isValid() ? 1 : 0; });
    }
    int frames = 0;
};

// Returns the first visible top-level window that has both the stay-on-top and frameless flags, or
// null when there is none or it is not a QQuickWindow; the tests expect at most one such window at
// a time.
QQuickWindow *floatingWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->flags().testFlag(Qt::WindowStaysOnTopHint) && window->flags().testFlag(Qt::FramelessWindowHint))
            return qobject_cast<QQuickWindow *>(window);
    }
    return nullptr;
}

// Share of pixels that are not nearly black.
double litShare(const QImage &image)
{
    int lit = 0;
    int total = 0;
    // Samples every eighth pixel in each direction: a 320×180 grab gives 40 columns × 23 rows =
    // 920 samples.
    for (int y = 0; y < image.height(); y += 8) {
        for (int x = 0; x < image.width(); x += 8) {
            ++total;
            // A sample counts as lit when its grey level is above 40 on the 0–255 scale.
            lit += qGray(image.pixel(x, y)) > 40 ? 1 : 0;
        }
    }
    // An empty image has no samples and yields 0 instead of dividing by zero.
    return total ? double(lit) / total : 0;
}

} // namespace

// The host's own rules, without any window.
class VideoHostTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Names are matched case-sensitively, and an unknown name resets the fit to "fit" rather than
    // keeping the previous "stretch".
    void fillModeFollowsThePictureFit()
    {
        QCOMPARE(fillModeFor(VideoFit::fit), Qt::KeepAspectRatio);
        QCOMPARE(fillModeFor(VideoFit::fill), Qt::KeepAspectRatioByExpanding);
        QCOMPARE(fillModeFor(VideoFit::stretch), Qt::IgnoreAspectRatio);
        VideoHost host;
        host.setFit(QStringLiteral("stretch"));
        // fillMode is exposed as an int, so the enum is cast before comparing.
        QCOMPARE(host.fillMode(), int(Qt::IgnoreAspectRatio));
        host.setFit(QStringLiteral("Fill"));
        QCOMPARE(host.fit(), QStringLiteral("fit"));
    }

    void hostsLoadWithAndWithoutAController_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::newRow("layer host") << QByteArray("AVLayerContainer { fit: \"fill\" }");
        QTest::newRow("player host with controls") << QByteArray("AVPlayerContainer { showControls: true }");
    }

    // Both hosts start without a player; assigning the root's controller property binds the host
    // to the controller's player at once, with no event loop turn in between.
    void hostsLoadWithAndWithoutAController()
    {
        QFETCH(QByteArray, qml);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Nabrio\n" + qml, QUrl(QStringLiteral("qrc:/Host.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY(root);
        auto *host = root->findChild<VideoHost *>();
        QVERIFY(host);
        QVERIFY(!host->player());
        PlayerController controller;
        root->setProperty("controller", QVariant::fromValue<QObject *>(&controller));
        QCOMPARE(host->player(), controller.player());
        QVERIFY(!host->inPictureInPicture());
    }
};

class PictureInPictureWindowTest : public QObject
{
    Q_OBJECT

    MediaFixtures m_media;
    TestServer m_server;
    // Created once, by the first init, and kept for every later test.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<PlayerController> m_controller;
    // Owns the stage window; resetting it destroys the window and its host.
    std::unique_ptr<QObject> m_stage;

    // Null when no stage exists, for example after a test has reset it.
    VideoHost *stageHost() const { return m_stage ? m_stage->findChild<VideoHost *>() : nullptr; }

private Q_SLOTS:
    // Runs before each test. The server, the silent audio output and the engine are set up only on
    // the first run. The controller and the stage are rebuilt every time, and the stage receives
    // the controller as an initial property so the layer is bound from the start.
    void init()
    {
        NabrioApp::installPictureInPicture();
        // Without a windowing platform the whole test is skipped rather than failed.
        if (!PictureInPicture::shared().isSupported())
            QSKIP("picture-in-picture needs a windowing platform (run under Xvfb)");
        if (!m_server.isListening()) {
            QVERIFY(!m_media.mp4().isEmpty());
            QVERIFY(m_server.start());
            m_server.serveFile(QStringLiteral("/clip.mp4"), m_media.mp4(), "video/mp4");
            GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
            m_engine = std::make_unique<QQmlEngine>();
            m_engine->addImportPath(QStringLiteral("qrc:/"));
        }
        m_controller = std::make_unique<PlayerController>();
        QQmlComponent component(m_engine.get());
        component.setData("import QtQuick\nimport QtQuick.Window\nimport Nabrio\n"
                          "Window { width: 320; height: 180; visible: true\n"
                          "  property alias controller: layer.controller\n"
                          "  AVLayerContainer { id: layer; anchors.fill: parent } }",
            QUrl(QStringLiteral("qrc:/Stage.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        m_stage.reset(component.createWithInitialProperties(
            { { QStringLiteral("controller"), QVariant::fromValue<QObject *>(m_controller.get()) } }));
        QVERIFY2(m_stage, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QWindow *>(m_stage.get())));
        QVERIFY(stageHost());
        // Creating the stage must register the controller's player with the shared
        // picture-in-picture object.
        QVERIFY(PictureInPicture::shared().hasController(m_controller->player()));

        PlaybackRequest request;
        request.url = m_server.url(QStringLiteral("/clip.mp4"));
        m_controller->load(request, QStringLiteral("VLC/3.0.20 LibVLC/3.0.20"));
        // Declared after load, so it only counts frames that reach the sink once its connection
        // exists; waits up to 8 s for the first one.
        FrameCount stageFrames(stageHost()->videoSink());
        QTRY_VERIFY_WITH_TIMEOUT(stageFrames.frames > 0, 8000);
    }

    // The stage is destroyed before the controller is stopped and freed, and the floating window
    // must be gone before the next init.
    void cleanup()
    {
        m_stage.reset();
        if (m_controller)
            m_controller->stop();
        m_controller.reset();
        QTRY_VERIFY(!floatingWindow());
    }

    // Toggling sets the active player synchronously; the window is then found, must show at least
    // three frames from the same player and must have more than 30% lit samples. Toggling again
    // clears the active player at once, while the window may close later.
    void opensTheFloatingWindowWithTheSameFramesAndClosesIt()
    {
        VideoHost *host = stageHost();
        QVERIFY(!host->inPictureInPicture());
        host->togglePictureInPicture();
        QCOMPARE(PictureInPicture::shared().activePlayer(), m_controller->player());
        QVERIFY(host->inPictureInPicture());

        QQuickWindow *floating = floatingWindow();
        QVERIFY(floating);
        QVERIFY(QTest::qWaitForWindowExposed(floating));
        auto *floatingHost = floating->findChild<VideoHost *>();
        QVERIFY(floatingHost);
        QCOMPARE(floatingHost->player(), m_controller->player());
        FrameCount frames(floatingHost->videoSink());
        QTRY_VERIFY_WITH_TIMEOUT(frames.frames >= 3, 5000);
        // The test picture's colour bars are drawn, not a black window.
        QTRY_VERIFY_WITH_TIMEOUT(litShare(floating->grabWindow()) > 0.3, 5000);

        host->togglePictureInPicture();
        QCOMPARE(PictureInPicture::shared().activePlayer(), nullptr);
        QTRY_VERIFY(!floatingWindow());
    }

    // Closing the window clears the active player and the host's state synchronously, and toggling
    // afterwards opens a new window.
    void closingTheWindowEndsPictureInPicture()
    {
        stageHost()->togglePictureInPicture();
        QQuickWindow *floating = floatingWindow();
        QVERIFY(floating);
        floating->close();
        QCOMPARE(PictureInPicture::shared().activePlayer(), nullptr);
        QVERIFY(!stageHost()->inPictureInPicture());
        // And it opens again.
        stageHost()->togglePictureInPicture();
        QTRY_VERIFY(floatingWindow());
    }

    // The player pointer is taken before the stage goes, so the test can check that destroying the
    // stage also unregisters that player and closes its window.
    void aStageThatGoesAwayTakesItsWindowWithIt()
    {
        stageHost()->togglePictureInPicture();
        QVERIFY(floatingWindow());
        QObject *player = m_controller->player();
        m_stage.reset();
        QCOMPARE(PictureInPicture::shared().activePlayer(), nullptr);
        QVERIFY(!PictureInPicture::shared().hasController(player));
        QTRY_VERIFY(!floatingWindow());
    }
};

int main(int argc, char *argv[])
{
    // Called before the QGuiApplication exists.
    NabrioApp::prepareProcess();
    QCoreApplication::setApplicationName(QStringLiteral("NabrioIPTVPlayerTest"));
    // The floating window needs a real window system: Xvfb in the test run.
    if (qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    // Before any engine reads the module: it takes no new types afterwards.
    NabrioApp::installPictureInPicture();
    VideoHostTest hostTest;
    PictureInPictureWindowTest windowTest;
    // The window test runs even when the host test fails, and the exit code is the total number of
    // failures.
    const int hostFailures = QTest::qExec(&hostTest, argc, argv);
    return hostFailures + QTest::qExec(&windowTest, argc, argv);
}
#include "tst_pictureinpicturewindow.moc"
