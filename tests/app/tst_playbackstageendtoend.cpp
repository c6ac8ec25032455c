// The playback stages in QML on both engines over real playback from the local server: frames
// counted at the stage's own sink, progress reaching the history, mute and fit applied at once,
// the failure view and its retry, the hand-over of an undecodable file, libVLC's loading phases,
// a subtitle file from disk and the audio-only stage. Under Xvfb (DISPLAY set) the window is a
// real X window, so the screenshots carry the video.
#include "StageModel.h"

#include "LiveHls.h"
#include "ManualTimers.h"
#include "MediaFixtures.h"
#include "PlaybackMedia.h"
#include "TestEnvironment.h"
#include "TestServer.h"
#include "app/Application.h"
#include "app/Screenshots.h"
#include "foundation/AppPaths.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "foundation/Platform.h"
#include "playback/GstPlayerBackend.h"
#include "playback/PlayerController.h"
#include "playback/VLCController.h"
#include "playback/VLCMacVideoContainer.h"
#include "playback/VLCVideoSurface.h"
#include "store/AppStore.h"

#include <QFile>
#include <QGuiApplication>
#include <QStyleHints>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>

namespace {

// The engine property is set by open between beginCreate and completeCreate, so the stage never
// completes with the default engine; the stage alias is what stageItem reads.
const char *sceneQml = R"(
import QtQuick
import Nabrio
Window {
    id: window
    width: 960; height: 540
    color: "black"
    property string engine: "avkit"
    readonly property alias stage: stage
    PlaybackStage { id: stage; anchors.fill: parent; engine: window.engine }
}
)";

// Depth-first search that includes the item itself and returns the first match in child order, or
// null when no item has that name.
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

// A fixed playlist id, so history entries written during a test can be looked up again.
const QUuid playlistID = QUuid::fromString(QStringLiteral("{0c8f4b52-9a7e-4f1d-8c55-2b1e6d3a7f90}"));

// Builds a movie request with the given title and a fixed subtitle; callers change the kind or the
// live flag when they need to.
PlaybackRequest request(const QUrl &url, const QString &title = QStringLiteral("Big Buck Test"))
{
    PlaybackRequest r;
    r.url = url;
    r.kind = MediaKind::movie;
    r.title = title;
    r.subtitle = QStringLiteral("Película · 2026");
    return r;
}

// Returns whatever answer holds on each call and counts the calls; an empty answer means the
// choice was cancelled.
class ScriptedChooser : public PlatformServices
{
public:
    std::optional<QString> answer;
    int asked = 0;
    std::optional<QString> chooseFile(const QString &, const QStringList &) override
    {
        ++asked;
        return answer;
    }
};

} // namespace

class PlaybackStageEndToEndTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Its factory is handed to the store in initTestCase.
    ManualTimers m_timers;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    PlaybackMedia &media = PlaybackMedia::shared();
    MediaFixtures m_ownMedia;
    QTemporaryDir m_folder;
    LiveHls m_live;
    TestServer m_server;
    std::shared_ptr<ScriptedChooser> m_chooser = std::make_shared<ScriptedChooser>();
    // Valid frames seen at the current stage's sink; open resets it to zero.
    int m_frames = 0;

    void setLanguage(AppLanguage language)
    {
        AppSettings settings = m_store->settings();
        settings.language = language;
        m_store->setSettings(settings);
    }

    // Reads the window's stage alias that sceneQml declares.
    QQuickItem *stageItem() const { return m_window->property("stage").value<QQuickItem *>(); }
    StageModel *model() const { return qobject_cast<StageModel *>(stageItem()->property("model").value<QObject *>()); }
    QQuickItem *named(const char *name) const { return itemNamed(stageItem(), QString::fromLatin1(name)); }
    int frames() const { return m_frames; }

    // libVLC stages deliver frames through the stageSurface item's output object, and the other
    // engine through the stageLayer item's host; the result is null when the item is missing.
    QVideoSink *stageSink() const
    {
        if (model()->isVLC()) {
            QQuickItem *surface = named("stageSurface");
            return surface ? surface->property("output").value<QObject *>()->property("videoSink").value<QVideoSink *>() : nullptr;
        }
        QQuickItem *layer = named("stageLayer");
        return layer ? layer->property("host").value<QObject *>()->property("videoSink").value<QVideoSink *>() : nullptr;
    }

    // A window with one stage on the engine; the request starts it.
    bool open(const QString &engine, const PlaybackRequest &r, bool compact = false, QSize size = QSize(960, 540))
    {
        QQmlComponent component(m_engine.get());
        component.setData(sceneQml, QUrl(QStringLiteral("qrc:/PlaybackStageEndToEnd.qml")));
        // beginCreate leaves the object incomplete, so the engine chosen here is in place before
        // the stage finishes creating.
        QObject *made = component.beginCreate(m_engine->rootContext());
        if (!made) {
            qWarning() << component.errors();
            return false;
        }
        made->setProperty("engine", engine);
        component.completeCreate();
        // Replaces and destroys the previous test's window, if there is one.
        m_window.reset(qobject_cast<QQuickWindow *>(made));
        m_window->resize(size);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return false;
        StageConfig config;
        config.compact = compact;
        // Only the full stage shows its header.
        config.showsHeader = !compact;
        model()->setConfig(config);
        // The counter is reset and connected before setRequest, so the first decoded frame is
        // already counted; open returns false when the window is not exposed or no sink exists.
        m_frames = 0;
        QVideoSink *sink = stageSink();
        if (!sink)
            return false;
        connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) { m_frames += frame.isValid() ? 1 : 0; });
        model()->setRequest(r);
        return true;
    }

    // Does nothing unless screenshots are enabled. Otherwise it saves the window once in Spanish
    // and once in English, with "-es" and "-en" appended to the name, and then returns to Spanish,
    // the language set in initTestCase.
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

    // Two mouse moves to different points; screenshotsOfTheVideo expects the controls to be shown
    // after this.
    void wake()
    {
        QTest::mouseMove(m_window.get(), QPoint(300, 300));
        QTest::mouseMove(m_window.get(), QPoint(310, 305));
    }

private Q_SLOTS:
    // Runs once. It sets up an in-memory keychain, silent audio, a store driven by the manual
    // timers, a prepared engine in Spanish and the scripted chooser. It also serves a 404 route,
    // an mp4 route with a content type but no body, a generated radio file, the live HLS stream
    // and an undecodable Matroska file.
    void initTestCase()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
        m_store = std::make_unique<AppStore>(m_timers.factory());
        NabrioApp::useStore(m_store.get());
        m_engine = std::make_unique<QQmlEngine>();
        NabrioApp::prepareEngine(*m_engine);
        setLanguage(AppLanguage::spanish);
        Platform::setServices(m_chooser);
        QVERIFY(media.isValid());
        QVERIFY(!media.longMp4().isEmpty());
        QVERIFY(m_server.start());
        m_server.route(QStringLiteral("/missing.mp4"), TestResponse::text("not found", 404));
        TestResponse empty;
        empty.contentType = "video/mp4";
        m_server.route(QStringLiteral("/empty.mp4"), empty);
        QVERIFY(!m_ownMedia.undecodableVideoMkv().isEmpty());
        // 40 s of sound without a picture: long enough for libVLC to conclude there is none.
        const QString radio = m_folder.filePath(QStringLiteral("radio.m4a"));
        QProcess ffmpeg;
        // Needs ffmpeg on the path; it is given up to 60 s and must exit with code 0.
        ffmpeg.start(QStringLiteral("ffmpeg"), { QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                                                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                  QStringLiteral("sine=frequency=440:sample_rate=44100"), QStringLiteral("-t"),
                                                  QStringLiteral("40"), QStringLiteral("-c:a"), QStringLiteral("aac"),
                                                  QStringLiteral("-movflags"), QStringLiteral("+faststart"), radio });
        QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
        m_server.serveFile(QStringLiteral("/radio.m4a"), radio, "audio/mp4");
        QVERIFY(m_live.isValid());
        m_live.install(m_server);
        m_server.serveFile(QStringLiteral("/undecodable.mkv"), m_ownMedia.undecodableVideoMkv(), "video/x-matroska");
    }

    // Restores the store state that tests change (chrome, statistics overlay, fit) and clears the
    // chooser's answer after destroying the window.
    void cleanup()
    {
        m_window.reset();
        m_store->revealChrome();
        m_store->setNerdStats(false);
        m_store->setVideoFit(VideoFit::fit);
        m_chooser->answer.reset();
    }

    void cleanupTestCase()
    {
        // The engine is released while the store is still registered; the store is destroyed only
        // after the app stops using it.
        m_engine.reset();
        NabrioApp::useStore(nullptr);
        m_store.reset();
        Keychain::setBackend(nullptr);
        Platform::setServices(nullptr);
    }

    // Two engines × four clips × two layouts give 16 rows, named for example "vlc hls compact".
    void playsOnBothEngines_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<bool>("compact");
        for (const char *engine : { "avkit", "vlc" }) {
            for (const char *clip : { "mp4", "ts", "hls", "live" }) {
                for (bool compact : { false, true })
                    QTest::addRow("%s %s %s", engine, clip, compact ? "compact" : "full") << engine << clip << compact;
            }
        }
    }

    void playsOnBothEngines()
    {
        QFETCH(QString, engine);
        QFETCH(QString, clip);
        QFETCH(bool, compact);
        // Only the live clip comes from the local server; the other clips come from the shared
        // media.
        const bool live = clip == QLatin1String("live");
        const QUrl url = clip == QLatin1String("mp4") ? media.mp4()
            : clip == QLatin1String("ts")             ? media.ts()
            : live                                    ? m_server.url(QStringLiteral("/live/index.m3u8"))
                                                      : media.hlsVod();
        PlaybackRequest r = request(url);
        r.isLive = live;
        r.kind = live ? MediaKind::live : MediaKind::movie;
        // Compact rows use a 480×270 window and full rows a 960×540 one.
        QVERIFY(open(engine, r, compact, compact ? QSize(480, 270) : QSize(960, 540)));
        QTRY_VERIFY_WITH_TIMEOUT(model()->playingState() && model()->isPlaying(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(frames() > 25, 15000);
        // The platform engine row reports itself as GStreamer.
        QCOMPARE(model()->engineLabel(), engine == QLatin1String("vlc") ? QStringLiteral("VLC") : QStringLiteral("GStreamer"));
        QQuickItem *center = named("stageCenter");
        QVERIFY(center);
        QCOMPARE(center->isVisible(), true); // a compact stage in the single layout keeps its centre buttons
        // Skips need a known duration: never live, always for MP4 and HLS on demand (libVLC knows no
        // duration of a transport stream).
        if (live)
            QVERIFY(!model()->canSkip());
        else if (clip != QLatin1String("ts"))
            QTRY_VERIFY(model()->canSkip());
        // The loading target is 2 for live streams and 10 otherwise, compared exactly.
        QCOMPARE(model()->loadingTarget(), live ? 2.0 : 10.0);
    }

    // The long clip of a stored playlist, resumed near its end: progress reaches the history and its
    // file, and leaving reports once more, only once.
    void progressReachesTheHistory_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("platform") << "avkit";
        QTest::newRow("libVLC") << "vlc";
    }

    // The request resumes at 70 s, and its item key is the playlist id without braces, then '|'
    // and the item id. Playback must pass 70 s and the stored entry must be past 69 s and first
    // among the recents. Two calls to leave must produce a single progress report, and the written
    // recents.json must contain the item id.
    void progressReachesTheHistory()
    {
        QFETCH(QString, engine);
        PlaybackRequest r = request(media.longMp4(), QStringLiteral("Larga ") + engine);
        r.playlistID = playlistID;
        r.itemID = QStringLiteral("movie-long-") + engine;
        r.itemKey = playlistID.toString(QUuid::WithoutBraces) + QLatin1Char('|') + *r.itemID;
        r.resumeAt = 70;
        QVERIFY(open(engine, r));
        QTRY_VERIFY_WITH_TIMEOUT(model()->isPlaying() && model()->position() > 70, 20000);
        auto entry = [this, &r] { return m_store->recentEntry(playlistID, *r.itemID); };
        QTRY_VERIFY_WITH_TIMEOUT(entry().has_value(), 15000);
        QVERIFY(entry()->position > 69);
        QCOMPARE(m_store->recents().constFirst().itemID, *r.itemID);

        int reports = 0;
        connect(model()->controller(), &EngineController::progressed, this, [&reports] { ++reports; });
        model()->leave();
        model()->leave();
        QCOMPARE(reports, 1);
        // The file is read only after pending library writes have finished.
        m_store->waitForLibraryWrites();
        QFile file(AppPaths::folder() + QStringLiteral("/recents.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains(r.itemID->toUtf8()));
    }

    // A single click on the picture plays and pauses once a double click is ruled out; the two
    // clicks of a double click do not.
    void clicksOnThePicture_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("platform") << "avkit";
        QTest::newRow("libVLC") << "vlc";
    }

    // A click followed by a double click, both sent straight to the model, must neither pause
    // playback nor call onActivate once the double-click interval plus 600 ms has passed. A real
    // mouse click then pauses playback, calls onActivate once and keeps the controls shown, and a
    // second click resumes.
    void clicksOnThePicture()
    {
        QFETCH(QString, engine);
        QVERIFY(open(engine, request(media.longMp4())));
        QTRY_VERIFY_WITH_TIMEOUT(model()->isPlaying() && frames() > 5, 15000);
        int activations = 0;
        StageConfig config = model()->config();
        // Calling this with box returns a function that increments box.count, and that function
        // becomes the activation callback.
        QJSValue counter = m_engine->evaluate(QStringLiteral("(function(counter) { return function() { counter.count++ } })"));
        QJSValue box = m_engine->newObject();
        box.setProperty(QStringLiteral("count"), 0);
        config.onActivate = counter.call({ box });
        model()->setConfig(config);

        model()->pictureClicked();
        model()->pictureDoubleClicked();
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 600);
        QVERIFY(model()->isPlaying());
        activations = box.property(QStringLiteral("count")).toInt();
        QCOMPARE(activations, 0);
        // Leaves full screen, if the window is in it, so the clicks land at a fixed point of the
        // normal window.
        if (m_window->visibility() == QWindow::FullScreen)
            m_window->showNormal();

        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(120, 300));
        QTRY_VERIFY_WITH_TIMEOUT(!model()->isPlaying(), 5000);
        QCOMPARE(box.property(QStringLiteral("count")).toInt(), 1);
        QVERIFY(model()->controlsShown()); // paused: the controls stay
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(120, 300));
        QTRY_VERIFY_WITH_TIMEOUT(model()->isPlaying(), 5000);
    }

    // setConfig must change the player's mute state synchronously, in both directions, with no
    // waiting.
    void mutingReachesThePlayerAtOnce()
    {
        QVERIFY(open(QStringLiteral("avkit"), request(media.mp4())));
        QTRY_VERIFY_WITH_TIMEOUT(model()->isPlaying(), 15000);
        auto *controller = qobject_cast<PlayerController *>(model()->controller());
        QVERIFY(!controller->player()->isMuted());
        StageConfig config = model()->config();
        config.isMuted = true;
        model()->setConfig(config);
        QVERIFY(controller->player()->isMuted());
        QVERIFY(model()->muted());
        config.isMuted = false;
        model()->setConfig(config);
        QVERIFY(!controller->player()->isMuted());
    }

    void fitReachesThePictureAtOnce_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("platform") << "avkit";
        QTest::newRow("libVLC") << "vlc";
    }

    // On the platform engine the host's fill mode follows the store's fit synchronously. On libVLC
    // the test waits for a known picture size, records the fitted frame and switches to fill. It
    // then checks the container's fit and its 600×600 bounds, that the vlcOutput item's geometry
    // matches the view frame, and that the frame changed unless the container reports no video
    // size.
    void fitReachesThePictureAtOnce()
    {
        QFETCH(QString, engine);
        // A square window, so that every fit draws the 16:9 picture differently.
        QVERIFY(open(engine, request(media.mp4()), false, QSize(600, 600)));
        QTRY_VERIFY_WITH_TIMEOUT(model()->isPlaying() && frames() > 5, 15000);
        if (engine == QLatin1String("avkit")) {
            QObject *host = named("stageLayer")->property("host").value<QObject *>();
            QCOMPARE(host->property("fillMode").toInt(), int(Qt::KeepAspectRatio));
            m_store->setVideoFit(VideoFit::fill);
            QCOMPARE(host->property("fillMode").toInt(), int(Qt::KeepAspectRatioByExpanding));
            m_store->setVideoFit(VideoFit::stretch);
            QCOMPARE(host->property("fillMode").toInt(), int(Qt::IgnoreAspectRatio));
        } else {
            auto *vlc = qobject_cast<VLCController *>(model()->controller());
            QTRY_VERIFY_WITH_TIMEOUT(vlc->videoContainer()->videoSize.width() > 0 || vlc->videoView()->lastPictureSize().width() > 0, 5000);
            const QRectF fitted = vlc->videoView()->frame();
            m_store->setVideoFit(VideoFit::fill);
            QCOMPARE(vlc->videoContainer()->fit, VideoFit::fill);
            QCOMPARE(vlc->videoContainer()->bounds(), QSizeF(600, 600));
            QQuickItem *output = itemNamed(named("stageSurface"), QStringLiteral("vlcOutput"));
            QCOMPARE(QRectF(output->x(), output->y(), output->width(), output->height()), vlc->videoView()->frame());
            QVERIFY2(vlc->videoView()->frame() != fitted || vlc->videoContainer()->videoSize.isEmpty(),
                     "fill lays the surface out anew");
        }
    }

    void notFoundShowsTheFailureViewAndRetryAsksAgain_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("platform") << "avkit";
        QTest::newRow("libVLC") << "vlc";
    }

    void notFoundShowsTheFailureViewAndRetryAsksAgain()
    {
        QFETCH(QString, engine);
        // The request log is cleared so the count below covers only this test.
        m_server.clearRequests();
        int handOvers = 0;
        QVERIFY(open(engine, request(m_server.url(QStringLiteral("/missing.mp4")))));
        connect(model(), &StageModel::needsOtherEngine, this, [&handOvers] { ++handOvers; });
        // A 404 must end in a failure with a value and must never ask for the other engine.
        QTRY_VERIFY_WITH_TIMEOUT(model()->failed() && model()->failureValue().isValid(), 20000);
        QQuickItem *view = named("stageFailureView");
        QVERIFY(view && view->isVisible());
        QCOMPARE(handOvers, 0);
        wake();
        shoot(QStringLiteral("stage-%1-failure").arg(engine));

        const qsizetype asked = m_server.requestsTo(QStringLiteral("/missing.mp4")).size();
        QVERIFY(asked >= 1);
        QQuickItem *retry = itemNamed(view, QStringLiteral("retryButton"));
        QVERIFY(retry && retry->isVisible());
        // The button's centre is mapped to scene coordinates, which are the window coordinates
        // that mouseClick expects.
        const QPoint middle = retry->mapToScene(QPointF(retry->width() / 2, retry->height() / 2)).toPoint();
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, middle);
        // The retry must send a new request and end in failure again.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requestsTo(QStringLiteral("/missing.mp4")).size() > asked, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(model()->failed() && model()->failureValue().isValid(), 20000);
    }

    void emptyAnswerIsExplainedWithoutHandOver_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("platform") << "avkit";
        QTest::newRow("libVLC") << "vlc";
    }

    void emptyAnswerIsExplainedWithoutHandOver()
    {
        QFETCH(QString, engine);
        int handOvers = 0;
        QVERIFY(open(engine, request(m_server.url(QStringLiteral("/empty.mp4")))));
        connect(model(), &StageModel::needsOtherEngine, this, [&handOvers] { ++handOvers; });
        QTRY_VERIFY_WITH_TIMEOUT(model()->failed() && model()->failureValue().isValid(), 20000);
        // The headline is in Spanish because that is the active language.
        QCOMPARE(model()->failureValue().value<PlaybackFailure>().headline, QStringLiteral("El servidor respondió sin datos"));
        // Waits half a second so a late hand-over would still be counted.
        QTest::qWait(500);
        QCOMPARE(handOvers, 0);
    }

    void undecodableMatroskaGoesToTheOtherEngineOnce()
    {
        int handOvers = 0;
        QVERIFY(open(QStringLiteral("avkit"), request(m_server.url(QStringLiteral("/undecodable.mkv")))));
        connect(model(), &StageModel::needsOtherEngine, this, [&handOvers] { ++handOvers; });
        // The platform engine must ask for the other engine exactly once, and the 1.5 s wait shows
        // that no second request follows.
        QTRY_COMPARE_WITH_TIMEOUT(handOvers, 1, 20000);
        QTest::qWait(1500);
        QCOMPARE(handOvers, 1);
    }

    void libVLCLoadingPhasesShowInOrder()
    {
        QList<int> phases;
        QVERIFY(open(QStringLiteral("vlc"), request(media.hlsVod())));
        QQuickItem *overlay = named("stageLoading");
        QVERIFY(overlay);
        // Records the phase only while loading, without consecutive repeats, and checks the
        // overlay's label on each change. For example, 0, 1, 1, 2 is recorded as 0, 1, 2, which
        // passes, while 0, 2, 1 fails the sort check.
        auto note = [&] {
            if (!model()->loading())
                return;
            if (phases.isEmpty() || phases.last() != model()->loadingPhase())
                phases << model()->loadingPhase();
            QCOMPARE(overlay->property("phaseLabel").toString(), model()->loadingPhaseLabel());
        };
        note();
        connect(model(), &StageModel::changed, this, note);
        QTRY_VERIFY_WITH_TIMEOUT(model()->playingState(), 15000);
        QVERIFY(!phases.isEmpty());
        QCOMPARE(phases.constFirst(), 0);
        QVERIFY2(std::is_sorted(phases.cbegin(), phases.cend()), qPrintable(QString::number(phases.size())));
    }

    void subtitleFileIsSelectedAndListed()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("subtitulos.srt"));
        QFile srt(path);
        QVERIFY(srt.open(QIODevice::WriteOnly));
        // Two cues, 0–4 s and 4–5 s.
        srt.write("1\n00:00:00,000 --> 00:00:04,000\nHola desde el archivo\n\n2\n00:00:04,000 --> 00:00:05,000\nAdiós\n");
        srt.close();

        QVERIFY(open(QStringLiteral("vlc"), request(media.mp4())));
        QTRY_VERIFY_WITH_TIMEOUT(model()->isPlaying(), 15000);
        const int before = int(model()->subtitleTracks().size());

        // A cancelled chooser changes nothing.
        m_chooser->answer.reset();
        model()->loadSubtitleFile();
        QCOMPARE(int(model()->subtitleTracks().size()), before);

        // Nor does a file that cannot be read.
        m_chooser->answer = folder.filePath(QStringLiteral("no-existe.srt"));
        // The 1.5 s wait gives a failed load time to show itself; the track count must stay the
        // same and playback must continue.
        model()->loadSubtitleFile();
        QTest::qWait(1500);
        QCOMPARE(int(model()->subtitleTracks().size()), before);
        QVERIFY(model()->isPlaying());

        m_chooser->answer = path;
        model()->loadSubtitleFile();
        // A readable file must add a track and select it.
        QTRY_VERIFY_WITH_TIMEOUT(model()->subtitleTracks().size() > before && model()->currentSubtitle() >= 0, 8000);
        bool listed = false;
        // Passes when any listed track's "id" equals the current subtitle.
        for (const QVariant &entry : model()->subtitleTracks())
            listed = listed || entry.toMap().value(QStringLiteral("id")).toInt() == model()->currentSubtitle();
        QVERIFY(listed);
    }

    void audioOnlyShowsTheRadioStage_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("strip");
        QTest::newRow("platform") << "avkit" << true;
        QTest::newRow("libVLC") << "vlc" << false;
    }

    // Audio without a picture must show the radio stage and hide the centre buttons, and it offers
    // no picture-in-picture. The platform strip is shown only on the platform engine.
    void audioOnlyShowsTheRadioStage()
    {
        QFETCH(QString, engine);
        QFETCH(bool, strip);
        QVERIFY(open(engine, request(m_server.url(QStringLiteral("/radio.m4a")), QStringLiteral("Radio Nabrio"))));
        QTRY_VERIFY_WITH_TIMEOUT(model()->showsRadio(), 20000);
        QQuickItem *radio = named("stageRadio");
        QTRY_VERIFY(radio && radio->isVisible());
        QCOMPARE(named("stageCenter")->isVisible(), false);
        QQuickItem *bar = named("platformStrip");
        QCOMPARE(bar != nullptr && bar->isVisible(), strip);
        QVERIFY(!model()->hasPictureInPicture());
        wake();
        shoot(QStringLiteral("stage-%1-radio").arg(engine));
    }

    void screenshotsOfTheVideo_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("platform") << "avkit";
        QTest::newRow("libVLC") << "vlc";
    }

    void screenshotsOfTheVideo()
    {
        QFETCH(QString, engine);
        m_store->setNerdStats(true);
        QVERIFY(open(engine, request(media.longMp4())));
        // Waits for more than 25 frames and 1.5 s of playback so the screenshot shows moving
        // video.
        QTRY_VERIFY_WITH_TIMEOUT(model()->isPlaying() && frames() > 25 && model()->position() > 1.5, 15000);
        QQuickItem *stats = named("stageStatistics");
        QVERIFY(stats && stats->isVisible());
        wake();
        QVERIFY(model()->controlsShown());
        shoot(QStringLiteral("stage-%1-video").arg(engine));
    }
};

int main(int argc, char *argv[])
{
    // Called before the QGuiApplication exists.
    NabrioApp::prepareProcess();
    QCoreApplication::setApplicationName(QStringLiteral("NabrioIPTVPlayerTest"));
    // A real X window under Xvfb, so that the video reaches the pictures.
    if (qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    // Installed before the test creates its engine.
    NabrioApp::installPictureInPicture();
    PlaybackStageEndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_playbackstageendtoend.moc"
