/*
 * Drives PlayerController through a FakePlayerBackend whose signals the tests emit by hand. It
 * checks the sampled statistics, format inspection, stall counting, and what follows an engine
 * failure: a hand-over, an http retry, a restart under another extension, or a diagnosed failure.
 * The controller reads time through an injected clock that tickAt moves one second per tick, so
 * quality and rate samples depend only on the ticks given. A local TestServer answers the
 * diagnosis probes with a transport stream, a login page, or a request held until released. init
 * builds a fresh fake and controller for every test, with zero inspection delay and a 10 ms
 * loading probe, and it counts needsOtherEngine emissions.
 */
#include "FakePlayerBackend.h"

#include "TestServer.h"
#include "foundation/Localized.h"
#include "playback/PlayerController.h"
#include "sources/StreamResolver.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Live requests are typed MediaKind::live, all others movie. live defaults to false, so a plain
// call describes an on-demand title.
PlaybackRequest request(const QUrl &url, bool live = false)
{
    PlaybackRequest r;
    r.url = url;
    r.isLive = live;
    r.kind = live ? MediaKind::live : MediaKind::movie;
    return r;
}

// Lets tests pass an address as text; it is parsed by QUrl and then passed to the overload above.
PlaybackRequest request(const QString &address, bool live = false)
{
    return request(QUrl(address), live);
}

// Imitates a stream error raised by the HTTP source element. networkError carries the source's own
// reason, such as a refused connection or a TLS rejection, which tests use to steer the
// controller.
PlayerErrorFacts streamFailure(const QString &networkError = {})
{
    PlayerErrorFacts facts;
    facts.domain = QStringLiteral("gst-stream-error-quark");
    facts.code = 1;
    facts.message = QStringLiteral("Internal data stream error.");
    facts.networkError = networkError;
    facts.sourceElement = QStringLiteral("souphttpsrc");
    return facts;
}

// Imitates a missing-plugin error. mediaType names the stream that has no decoder, and the tests
// pass different types to tell reports apart.
PlayerErrorFacts missingDecoder(const QString &mediaType)
{
    PlayerErrorFacts facts;
    facts.domain = QStringLiteral("gst-core-error-quark");
    facts.code = 12;
    facts.message = QStringLiteral("Your GStreamer installation is missing a plug-in.");
    facts.missingPlugin = QStringLiteral("Lossless zlib video decoder");
    facts.missingMediaType = mediaType;
    return facts;
}

// A video format gets 1280x720 at 25 fps and an audio format gets 2 channels at 44100 Hz. The
// inspection test expects exactly these numbers back in the stats.
StreamFormat format(StreamFormat::Kind kind, const QString &code)
{
    StreamFormat f;
    f.kind = kind;
    f.codecCode = code;
    if (kind == StreamFormat::Kind::video) {
        f.width = 1280;
        f.height = 720;
        f.frameRate = 25;
    } else {
        f.channels = 2;
        f.sampleRate = 44100;
    }
    return f;
}

// By default the body is 4096 identical bytes served under the given content type. Tests use it to
// give a probe either media or an HTML page.
TestResponse answer(const QByteArray &contentType, const QByteArray &body = QByteArray(4096, '\x47'))
{
    TestResponse response;
    response.contentType = contentType;
    response.body = body;
    return response;
}

} // namespace

class PlayerControllerMeasuringTest : public QObject
{
    Q_OBJECT

    TestServer server;
    // A raw pointer to the backend handed to the controller in init, kept so tests can set its
    // measurements and emit its signals.
    FakePlayerBackend *fake = nullptr;
    std::unique_ptr<PlayerController> controller;
    // A default-constructed time point, so the injected clock starts at zero milliseconds and only
    // tickAt moves it.
    PlaybackQuality::Clock::time_point now;
    int handOvers = 0;

    // A tick one second after the previous one, at the given position.
    void tickAt(double seconds)
    {
        now += 1s;
        fake->tickAt(seconds);
    }

    void playLive()
    {
        // The host tv.example is what the stats later report as serverAddress. Emitting ready
        // moves the item past loading, so later buffering counts as playback.
        controller->load(request(QStringLiteral("http://tv.example:8080/live/1.m3u8"), true), QStringLiteral("UA"));
        Q_EMIT fake->ready();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(server.start());
        server.route(QStringLiteral("/live/ts"), answer("video/mp2t"));
        server.route(QStringLiteral("/live/login"), answer("text/html; charset=utf-8", "<html><body>Login</body></html>"));
        // Matches any path under /held. Each response is held until releaseHeld, which keeps a
        // diagnosis probe pending for as long as a test needs.
        server.route(QStringLiteral("/held/*"), [](const RecordedRequest &) {
            TestResponse response = answer("text/html", "<html></html>");
            response.held = true;
            return response;
        });
    }

    void init()
    {
        Localized::setCurrent(AppLanguage::spanish);
        StreamResolver::memory().clear();
        fake = new FakePlayerBackend;
        controller = std::make_unique<PlayerController>(fake);
        // Converts the test's time point to whole milliseconds, so one tickAt moves the
        // controller's clock by exactly 1000.
        controller->setClock([this] { return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count()); });
        // A zero inspection delay lets codec names appear without waiting. The 10 ms probe
        // interval makes the loading probe's buffer updates visible within QTRY's wait.
        controller->formatInspectionDelayMs = 0;
        controller->loadingProbeIntervalMs = 10;
        controller->probeTimeouts = { 3000ms, 4000ms };
        controller->resolverTimeoutSeconds = 2;
        handOvers = 0;
        QObject::connect(controller.get(), &EngineController::needsOtherEngine, this, [this] { ++handOvers; });
    }

    void cleanup() { controller.reset(); }

    void samplesWhatTheEngineMeasured()
    {
        playLive();
        fake->playing = true;
        fake->measurements.observedBitrate = 4e6;
        fake->measurements.indicatedBitrate = 3e6;
        fake->measurements.transferredBytes = 2'000'000;
        fake->measurements.droppedFrames = 3;
        fake->measurements.startupSeconds = 0.4;
        fake->measurements.frameRate = 25;
        fake->measurements.receivedUntil = 16.5;
        // Traced: bufferedSeconds = receivedUntil 16.5 − position 10 = 6.5.
        tickAt(10);
        StreamStats stats = controller->stats();
        QCOMPARE(stats.observedBitrate, 4e6);
        QCOMPARE(stats.indicatedBitrate, 3e6);
        QCOMPARE(stats.transferredBytes, 2'000'000);
        QCOMPARE(stats.droppedFrames, 3);
        QCOMPARE(stats.startupSeconds, 0.4);
        QCOMPARE(stats.frameRate, 25.0);
        QCOMPARE(stats.bufferedSeconds, 6.5);
        QCOMPARE(stats.serverAddress, QStringLiteral("tv.example"));

        // What the engine stops knowing keeps its value; the buffer is always measured again.
        fake->measurements = StreamMeasurements();
        tickAt(11);
        stats = controller->stats();
        QCOMPARE(stats.observedBitrate, 4e6);
        QCOMPARE(stats.droppedFrames, 3);
        QCOMPARE(stats.bufferedSeconds, 0.0);
    }

    void aNewItemStartsWithEmptyStatistics()
    {
        playLive();
        fake->measurements.observedBitrate = 4e6;
        tickAt(1);
        QCOMPARE(controller->stats().observedBitrate, 4e6);
        controller->load(request(QStringLiteral("http://tv.example/live/2.m3u8"), true), QStringLiteral("UA"));
        StreamStats empty;
        empty.bufferUnknown = true; // nothing received yet
        QCOMPARE(controller->stats(), empty);
    }

    void bufferIsUnknownUntilThePipelineReportsHowFarItReceived()
    {
        playLive();
        // The tick came without any receivedUntil, so the buffer is unknown and shows a dash
        // rather than zero.
        tickAt(1);
        QVERIFY(controller->stats().bufferUnknown);
        QCOMPARE(controller->stats().bufferText(), QStringLiteral("—"));
        fake->measurements.receivedUntil = 3;
        tickAt(2);
        QVERIFY(!controller->stats().bufferUnknown);
    }

    void qualityIsMeasuredFromTheThirdTick()
    {
        playLive();
        fake->playing = true;
        fake->measurements.observedBitrate = 3e6;
        fake->measurements.indicatedBitrate = 3e6;
        fake->measurements.receivedUntil = 100;
        // Observed and indicated bitrates are equal at 3e6 on each tick. Quality stays unknown
        // after two ticks and is excellent on the third.
        tickAt(1);
        tickAt(2);
        QCOMPARE(controller->stats().quality, SignalQuality::unknown);
        tickAt(3);
        QCOMPARE(controller->stats().quality, SignalQuality::excellent);
        // Four playing samples at full speed publish the fluidity.
        tickAt(4);
        // The rate stays 0 until four playing samples exist. At tick 5 the position has advanced 1
        // s per 1 s of clock, giving 1.0.
        QVERIFY(controller->stats().playbackRate == 0);
        tickAt(5);
        QCOMPARE(controller->stats().playbackRate, 1.0);
        // Half speed drags the score down.
        for (double position = 5.5; position < 14; position += 0.5)
            tickAt(position);
        QCOMPARE(controller->stats().playbackRate, 0.5);
        QCOMPARE(controller->stats().quality, SignalQuality::poor);
    }

    void aLiveStreamWithoutMeasurementsStaysUnknown()
    {
        playLive();
        // With no measurements set and playing left false, six ticks still give no quality.
        for (int second = 1; second <= 6; ++second)
            tickAt(second);
        QCOMPARE(controller->stats().quality, SignalQuality::unknown);
    }

    void stallsAreTheWaitsWhilePlaying()
    {
        controller->load(request(QStringLiteral("http://127.0.0.1/title.mp4")), QStringLiteral("UA"));
        // Waiting before the stream is ready is loading, not a stall.
        Q_EMIT fake->bufferingChanged(true);
        Q_EMIT fake->bufferingChanged(false);
        Q_EMIT fake->ready();
        Q_EMIT fake->durationChanged(100);
        QCOMPARE(controller->stats().stalls, 0);
        // After ready and a duration, a buffering wait counts as one stall.
        Q_EMIT fake->bufferingChanged(true);
        Q_EMIT fake->bufferingChanged(false);
        QCOMPARE(controller->stats().stalls, 1);
        // The wait after a long jump is the jump's, not a stall.
        fake->positionValue = 10;
        tickAt(10);
        // Jumping 50 s from position 10 makes the controller show buffering itself. The engine's
        // buffering report that follows belongs to the seek and is not counted, but the next wait
        // is.
        controller->seek(60);
        QVERIFY(controller->isBuffering());
        Q_EMIT fake->bufferingChanged(true);
        QCOMPARE(controller->stats().stalls, 1);
        Q_EMIT fake->bufferingChanged(false);
        Q_EMIT fake->bufferingChanged(true);
        QCOMPARE(controller->stats().stalls, 2);
    }

    void theLoadingProbeKeepsTheBufferCurrentUntilPlaying()
    {
        controller->load(request(QStringLiteral("http://127.0.0.1/title.mp4")), QStringLiteral("UA"));
        fake->positionValue = 0;
        fake->measurements.receivedUntil = 2.5;
        // Before ready, the loading probe polls every 10 ms and updates the buffer: receivedUntil
        // 2.5 − position 0 = 2.5.
        QTRY_COMPARE(controller->stats().bufferedSeconds, 2.5);
        Q_EMIT fake->ready();
        QTest::qWait(30);
        fake->measurements.receivedUntil = 9;
        QTest::qWait(50);
        // After ready the loading probe no longer runs. Without a tick, receivedUntil 9 is never
        // read and the buffer stays 2.5.
        QCOMPARE(controller->stats().bufferedSeconds, 2.5);
    }

    void inspectionNamesTheCodecsAfterReady()
    {
        // A 20 ms delay makes the stats checked right after ready still lack a codec, which proves
        // inspection runs later.
        controller->formatInspectionDelayMs = 20;
        controller->load(request(QStringLiteral("http://127.0.0.1/title.mp4")), QStringLiteral("UA"));
        fake->formats
            = { format(StreamFormat::Kind::video, QStringLiteral("hvc1")), format(StreamFormat::Kind::audio, QStringLiteral("ac-3")) };
        fake->streamList = { { QStringLiteral("v"), PlayerStream::Kind::video, {}, {}, {} },
            { QStringLiteral("a"), PlayerStream::Kind::audio, {}, {}, {} } };
        Q_EMIT fake->ready();
        QVERIFY(!controller->stats().videoCodec);
        // The controller maps the format's codec code (hvc1 here, ac-3 for audio) to a display
        // name.
        QTRY_COMPARE(controller->stats().videoCodec, QStringLiteral("H.265 / HEVC"));
        const StreamStats stats = controller->stats();
        QCOMPARE(stats.audioCodec, QStringLiteral("Dolby Digital (AC-3)"));
        QCOMPARE(stats.audioChannels, 2);
        QCOMPARE(stats.sampleRate, 44100.0);
        QCOMPARE(stats.frameRate, 25.0);
        QCOMPARE(stats.resolution, QSizeF(1280, 720));
        QVERIFY(!stats.isAudioOnly);
    }

    void soundWithoutPictureIsAudioOnly()
    {
        controller->load(request(QStringLiteral("http://radio.example/stream"), true), QStringLiteral("UA"));
        fake->formats = { format(StreamFormat::Kind::audio, QStringLiteral("mp3")) };
        fake->streamList = { { QStringLiteral("a"), PlayerStream::Kind::audio, {}, {}, {} } };
        Q_EMIT fake->ready();
        QTRY_VERIFY(controller->stats().isAudioOnly);
        QCOMPARE(controller->stats().audioCodec, QStringLiteral("MP3"));
    }

    // The second load lands inside the 30 ms delay, so the first item's inspection must not write
    // its codec into the new item's stats.
    void aReplacedItemIsNotInspected()
    {
        controller->formatInspectionDelayMs = 30;
        controller->load(request(QStringLiteral("http://127.0.0.1/title.mp4")), QStringLiteral("UA"));
        fake->formats = { format(StreamFormat::Kind::video, QStringLiteral("avc1")) };
        Q_EMIT fake->ready();
        controller->load(request(QStringLiteral("http://127.0.0.1/other.mp4")), QStringLiteral("UA"));
        QTest::qWait(80);
        QVERIFY(!controller->stats().videoCodec);
    }

    void aFormatErrorHandsOverOnceWithoutDiagnosis()
    {
        controller->load(request(server.url(QStringLiteral("/movie/film"))), QStringLiteral("UA"));
        server.clearRequests();
        // A missing decoder hands over at once and stops the fake, with no probe sent to the
        // server.
        Q_EMIT fake->decoderMissing(missingDecoder(QStringLiteral("video/x-zmbv")));
        QCOMPARE(handOvers, 1);
        QCOMPARE(controller->state(), PlayerController::State::failed);
        QCOMPARE(controller->notice(), QStringLiteral("Cambiando al motor VLC…"));
        QVERIFY(!fake->playing);
        // The engine reports the same stream again: nothing more happens.
        Q_EMIT fake->failed(missingDecoder(QStringLiteral("video/x-zmbv")));
        Q_EMIT fake->ready();
        QCOMPARE(handOvers, 1);
        QCOMPARE(controller->state(), PlayerController::State::failed);
        QTest::qWait(50);
        QVERIFY(!controller->failure());
        // No server requests means no diagnosis probe was made for the repeated reports.
        QVERIFY(server.requests().isEmpty());
        // A new load of the same address may hand over again.
        controller->load(request(server.url(QStringLiteral("/movie/film"))), QStringLiteral("UA"));
        Q_EMIT fake->failed(missingDecoder(QStringLiteral("audio/x-wma")));
        QCOMPARE(handOvers, 2);
    }

    void aListedExtensionHandsOverWhateverTheError()
    {
        // Nothing listens on port 1, but the .mkv extension is enough: any failure hands over and
        // no failure is published.
        controller->load(request(QStringLiteral("http://127.0.0.1:1/movie.mkv")), QStringLiteral("UA"));
        Q_EMIT fake->failed(streamFailure(QStringLiteral("Could not connect to 127.0.0.1: Connection refused")));
        QCOMPARE(handOvers, 1);
        QVERIFY(!controller->failure());
    }

    void withoutAnOwnerTheHandOverOnlyFails()
    {
        // With no listener on needsOtherEngine, the item still ends failed and still shows the
        // switching notice.
        QObject::disconnect(controller.get(), &EngineController::needsOtherEngine, nullptr, nullptr);
        controller->load(request(QStringLiteral("http://127.0.0.1:1/movie.mkv")), QStringLiteral("UA"));
        Q_EMIT fake->failed(streamFailure());
        QCOMPARE(controller->state(), PlayerController::State::failed);
        QCOMPARE(controller->notice(), QStringLiteral("Cambiando al motor VLC…"));
    }

    void aRefusedCertificateIsRetriedOnceOverHttp()
    {
        controller->allowInsecureFallback = true;
        controller->userAgent = QStringLiteral("Probe UA");
        // The https form of the plain http route, which gives the retry a real http address to
        // compare against.
        const QUrl secure = server.url(QStringLiteral("/live/ts")).toString().replace(QStringLiteral("http:"), QStringLiteral("https:"));
        controller->load(request(secure, true), QStringLiteral("UA"));
        Q_EMIT fake->failed(streamFailure(QStringLiteral("Unacceptable TLS certificate")));
        // The second open targets the http form of the address. It uses the controller's own
        // userAgent field rather than the agent passed to load, and it has autoplay on.
        QCOMPARE(fake->opened.size(), 2);
        QCOMPARE(fake->opened.last().first, server.url(QStringLiteral("/live/ts")));
        QCOMPARE(fake->opened.last().second.userAgent, QStringLiteral("Probe UA"));
        QVERIFY(fake->opened.last().second.autoplay);
        QCOMPARE(controller->state(), PlayerController::State::loading);
        QCOMPARE(controller->notice(), QStringLiteral("El certificado del servidor falló; reintentando sin cifrado (http)."));

        // The http address fails too: diagnosed, never retried again.
        Q_EMIT fake->failed(streamFailure(QStringLiteral("Unacceptable TLS certificate")));
        QCOMPARE(fake->opened.size(), 2);
        QCOMPARE(controller->state(), PlayerController::State::failed);
        // The http attempt fails too. The diagnosis probes /live/ts, which serves a transport
        // stream, so the item is handed over once.
        QTRY_COMPARE(handOvers, 1); // the server does deliver a transport stream
    }

    void theRetryNeedsTheUsersConsent()
    {
        // Without the owner passing on the user's consent there is no http retry.
        QVERIFY(!controller->allowInsecureFallback);
        QObject::disconnect(controller.get(), &EngineController::needsOtherEngine, nullptr, nullptr);
        // Nothing listens on port 1: the diagnosis's probe fails at once.
        controller->load(request(QStringLiteral("https://127.0.0.1:1/live/1.m3u8"), true), QStringLiteral("UA"));
        Q_EMIT fake->failed(streamFailure(QStringLiteral("Unacceptable TLS certificate")));
        // Without consent, a TLS rejection opens nothing more. The single entry is the original
        // https open.
        QCOMPARE(fake->opened.size(), 1);
        QCOMPARE(controller->state(), PlayerController::State::failed);
        QTRY_VERIFY_WITH_TIMEOUT(controller->failure(), 8000);
    }

    void mediaTheEngineCannotPlayGoesToLibVLCLate()
    {
        // A plain stream error on a live address does not hand over at once. The item fails and a
        // diagnosis probes the server first.
        controller->load(request(server.url(QStringLiteral("/live/ts")), true), QStringLiteral("UA"));
        Q_EMIT fake->failed(streamFailure());
        QCOMPARE(controller->state(), PlayerController::State::failed);
        QCOMPARE(handOvers, 0);
        // Further reports while the diagnosis runs are ignored.
        Q_EMIT fake->failed(streamFailure());
        // The probe finds media on /live/ts, so the late hand-over happens and no failure is
        // published.
        QTRY_COMPARE(handOvers, 1);
        QCOMPARE(controller->notice(), QStringLiteral("GStreamer no decodifica este vídeo; cambiando al motor VLC…"));
        QVERIFY(!controller->failure());
    }

    void aWebPageIsExplainedAsNotCompatible()
    {
        // The spy checks that failureChanged fires once, even though a diagnosis runs before the
        // failure is explained.
        QSignalSpy failures(controller.get(), &PlayerController::failureChanged);
        controller->load(request(server.url(QStringLiteral("/live/login")), true), QStringLiteral("UA"));
        Q_EMIT fake->failed(streamFailure());
        QTRY_VERIFY(controller->failure());
        QCOMPARE(controller->failure()->headline, QStringLiteral("El formato no es compatible"));
        QCOMPARE(controller->state(), PlayerController::State::failed);
        QCOMPARE(handOvers, 0);
        QCOMPARE(failures.count(), 1);
    }

    void aMovieFoundUnderAnotherExtensionRestarts()
    {
        // Only the .mkv sibling is routed. The diagnosis finds the title there, reopens under that
        // address and updates the current request.
        server.route(QStringLiteral("/vod/film.mkv"), answer("video/x-matroska"));
        controller->load(request(server.url(QStringLiteral("/vod/film.mp4"))), QStringLiteral("UA"));
        Q_EMIT fake->failed(streamFailure());
        QTRY_COMPARE(fake->opened.size(), 2);
        QCOMPARE(fake->opened.last().first, server.url(QStringLiteral("/vod/film.mkv")));
        QCOMPARE(controller->currentRequest()->url, server.url(QStringLiteral("/vod/film.mkv")));
        QCOMPARE(controller->state(), PlayerController::State::loading);
        QCOMPARE(controller->notice(), QStringLiteral("El proveedor cambió el formato de este archivo. Nabrio lo encontró como .mkv"));
    }

    void aLoadReplacedDuringTheDiagnosisPublishesNothingOld()
    {
        // /held/a keeps the probe unanswered. heldCount reaching 1 confirms the diagnosis has sent
        // its request.
        controller->load(request(server.url(QStringLiteral("/held/a")), true), QStringLiteral("UA"));
        Q_EMIT fake->failed(streamFailure());
        QTRY_COMPARE(server.heldCount(), 1);
        // The new load replaces the item while its diagnosis is still waiting. Releasing the old
        // response afterwards must publish nothing for it.
        controller->load(request(QStringLiteral("http://127.0.0.1/next.mp4")), QStringLiteral("UA"));
        QVERIFY(server.releaseHeld(QStringLiteral("/held/a")));
        QTest::qWait(200);
        QVERIFY(!controller->failure());
        QCOMPARE(controller->state(), PlayerController::State::loading);
        QCOMPARE(controller->currentRequest()->url, QUrl(QStringLiteral("http://127.0.0.1/next.mp4")));
        // The new item's own failure is diagnosed as usual.
        Q_EMIT fake->failed(streamFailure());
        QCOMPARE(controller->state(), PlayerController::State::failed);
    }
};

QTEST_GUILESS_MAIN(PlayerControllerMeasuringTest)
#include "tst_playercontrollermeasuring.moc"
