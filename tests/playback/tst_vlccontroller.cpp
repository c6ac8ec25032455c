/*
 * Tests VLCController, which drives a libVLC player through a poll. Each tick reads the player,
 * advances the load through its phases, settles on loading, playing, buffering, ended or failed,
 * reports progress and fills StreamStats. On a failure it runs a diagnosis through
 * VLCControllerServices: a remembered good address, a resolver that may find another address, a
 * probe of the server, and a file bit-rate query. The fixture turns the controller's timer off and
 * drives tick() and a fake clock by hand. FakeServices answers every service and records each
 * call, so each test steps time and player readings deterministically. init builds a fresh player,
 * controller and services for every test, and cleanup destroys them.
 */
#include "FakeVLCPlayer.h"

#include "foundation/Localized.h"
#include "playback/VLCController.h"
#include "playback/VLCMacVideoContainer.h"
#include "playback/VLCPuente.h"

#include <QPromise>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds a future that has already finished with value, so a service answers without any network
// wait.
template <typename T> QFuture<T> finished(const T &value)
{
    QPromise<T> promise;
    promise.start();
    promise.addResult(value);
    promise.finish();
    return promise.future();
}

// The network services, answered by the test.
struct FakeServices
{
    // Maps a requested address to the one to play instead; an address missing from the map means
    // nothing is remembered for it.
    QHash<QUrl, QUrl> knownGood;
    // insertAttempted returns true only the first time a key arrives;
    // onDemandErrorAsksTheResolverOncePerAddress relies on this across retries.
    QSet<QString> attempted;
    // Addresses passed to the resolver, in call order; probed does the same for the probe.
    QList<QUrl> resolved;
    // When changed is false, the answer's url is replaced with the address asked about, so an
    // unchanged outcome points back at that same address.
    StreamResolver::Outcome outcome;
    QList<QUrl> probed;
    ProbeResult probe;
    // When set, the probe returns this promise's unfinished future, and the test decides when it
    // completes.
    std::shared_ptr<QPromise<ProbeResult>> heldProbe;
    int bitrateQuestions = 0;
    // Empty by default, so the bit-rate query finishes with no value.
    std::optional<double> requiredMbps;

    // The callbacks capture this and read the fields only when called, so later changes to the
    // fields still show in their answers.
    VLCControllerServices services()
    {
        VLCControllerServices services;
        services.knownGoodURL = [this](const QUrl &url) -> std::optional<QUrl> {
            return knownGood.contains(url) ? std::optional<QUrl>(knownGood.value(url)) : std::nullopt;
        };
        services.insertAttempted = [this](const QString &key) {
            const bool fresh = !attempted.contains(key);
            attempted.insert(key);
            return fresh;
        };
        services.resolve = [this](const QUrl &url, const QString &, double) {
            resolved.append(url);
            StreamResolver::Outcome answer = outcome;
            if (!answer.changed)
                answer.url = url;
            return finished(answer);
        };
        services.probe = [this](const QUrl &url, const QString &) {
            probed.append(url);
            if (heldProbe)
                return heldProbe->future();
            return finished(probe);
        };
        services.requiredMbps = [this](const QUrl &, const QString &, double) {
            ++bitrateQuestions;
            return finished(requiredMbps);
        };
        return services;
    }
};

} // namespace

// The half-second poll of the libVLC engine, driven tick by tick against a player whose readings the test sets.
class VLCControllerTest : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeVLCPlayer> m_player;
    // Rebuilt in init, so each test starts with a new controller.
    std::unique_ptr<VLCController> m_controller;
    // Milliseconds returned by the controller's clock; init starts it at 1,000 and each tick adds
    // 500.
    qint64 m_clock = 0;
    FakeServices m_services;

    VLCController &controller() { return *m_controller; }
    FakeVLCPlayer &player() { return *m_player; }

    // The default is an on-demand movie at a fixed test address.
    static PlaybackRequest request(const QString &url = QStringLiteral("http://server.test/movie/1.mkv"), bool isLive = false)
    {
        PlaybackRequest request;
        request.url = QUrl(url);
        request.title = QStringLiteral("Title");
        request.isLive = isLive;
        return request;
    }

    // One poll, half a second after the previous one.
    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            m_clock += 500;
            controller().tick();
            // What the event loop does between two polls.
            QCoreApplication::processEvents();
        }
    }

    // Plays on for `count` ticks: the clock moves with real time.
    void play(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            // advance moves the player's time by 500 ms before the poll reads it, so each play
            // tick is half a second of media.
            player().advance(500);
            tick();
        }
    }

    // The player reports an error for what it plays.
    void failPlayback()
    {
        // The error arrives before the player reads ended, and the single tick lets the poll see
        // both.
        controller().puente()->errorEncountered();
        player().playerState = VLCPlayerState::ended;
        player().playing = false;
        tick();
    }

private Q_SLOTS:
    void init()
    {
        // Failure headlines and track names below are compared in Spanish.
        Localized::setCurrent(AppLanguage::spanish);
        m_clock = 1000;
        m_player = std::make_shared<FakeVLCPlayer>();
        m_controller = std::make_unique<VLCController>(m_player);
        // Turns off the controller's own timer so that only tick() drives it.
        controller().setPollingEnabled(false);
        controller().setClock([this] { return m_clock; });
        m_services = FakeServices();
        // The default probe answer is 404 Not Found, which the live diagnosis turns into "El
        // servidor no tiene ese contenido".
        m_services.probe.statusCode = 404;
        m_services.probe.statusText = QStringLiteral("Not Found");
        controller().setServices(m_services.services());
    }

    void cleanup()
    {
        // The controller is destroyed first, while the player it was given still exists.
        m_controller.reset();
        m_player.reset();
        Localized::setCurrent(AppLanguage::system);
    }

    void mediaOptionsFollowTheRequest_data()
    {
        QTest::addColumn<bool>("isLive");
        QTest::addColumn<QString>("userAgent");
        QTest::addColumn<QStringList>("expected");
        // Live gets short network caching and clock options; on demand gets longer caching and
        // prefetch sizes. Both ask for HTTP reconnection.
        QTest::newRow("live") << true << QStringLiteral("VLC/3.0.20 LibVLC/3.0.20")
                              << QStringList { ":http-user-agent=VLC/3.0.20 LibVLC/3.0.20", ":network-caching=600", ":http-reconnect",
                                     ":clock-jitter=0", ":clock-synchro=0", ":adaptive-logic=rate" };
        QTest::newRow("on demand") << false << QStringLiteral("Agent")
                                   << QStringList { ":http-user-agent=Agent", ":network-caching=2500", ":http-reconnect",
                                          ":prefetch-buffer-size=32768", ":prefetch-read-size=262144" };
        // An agent of whitespace only produces no user-agent option at all; any other agent is
        // trimmed.
        QTest::newRow("blank agent sends none")
            << true << QStringLiteral(" \t\n ")
            << QStringList { ":network-caching=600", ":http-reconnect", ":clock-jitter=0", ":clock-synchro=0", ":adaptive-logic=rate" };
        QTest::newRow("agent is trimmed") << false << QStringLiteral("  Agent 1.0\n")
                                          << QStringList { ":http-user-agent=Agent 1.0", ":network-caching=2500", ":http-reconnect",
                                                 ":prefetch-buffer-size=32768", ":prefetch-read-size=262144" };
    }

    void mediaOptionsFollowTheRequest()
    {
        QFETCH(bool, isLive);
        QFETCH(QString, userAgent);
        QFETCH(QStringList, expected);
        controller().userAgent = userAgent;
        controller().load(request(QStringLiteral("http://server.test/live/1.ts"), isLive));
        // load opens and plays at once, before any tick, and the server address is the URL's host.
        QCOMPARE(player().opened.size(), 1);
        QCOMPARE(player().opened.first().second, expected);
        QCOMPARE(player().playCalls, 1);
        QCOMPARE(controller().state(), VLCController::State::loading);
        QCOMPARE(controller().stats().serverAddress, std::optional<QString>(QStringLiteral("server.test")));
    }

    void loadingTheSameAddressWhileActiveDoesNothing()
    {
        controller().load(request());
        // The same address is ignored while active. After stop the controller is idle and forgets
        // the request, so the next load opens again, and retry reopens even the same address.
        controller().load(request());
        QCOMPARE(player().opened.size(), 1);
        controller().stop();
        QCOMPARE(controller().state(), VLCController::State::idle);
        QVERIFY(!controller().currentRequest());
        controller().load(request());
        QCOMPARE(player().opened.size(), 2);
        controller().retry();
        QCOMPARE(player().opened.size(), 3);
        QVERIFY(player().stopCalls >= 3);
    }

    void addressWithoutMediaFailsAtOnce()
    {
        player().acceptsMedia = false;
        controller().load(request());
        // A player that cannot build the media makes load fail at once, without any tick, and the
        // failure offers no format switch.
        QCOMPARE(controller().state(), VLCController::State::failed);
        QVERIFY(controller().failure());
        QCOMPARE(controller().failure()->headline, QStringLiteral("Dirección no válida"));
        QCOMPARE(controller().failure()->summary, QStringLiteral("VLC no pudo construir el medio para esta dirección."));
        QVERIFY(!controller().failure()->canSwitchFormat);
    }

    void loadGoesThroughItsPhasesToPlaying()
    {
        QSignalSpy states(&controller(), &VLCController::stateChanged);
        controller().load(request());
        tick();
        QCOMPARE(controller().state(), VLCController::State::loading);
        // After the first tick with no buffering reported, the phase is connecting.
        QCOMPARE(controller().loadPhase(), VLCController::LoadPhase::connecting);

        // libVLC buffers: data is arriving.
        player().playerState = VLCPlayerState::buffering;
        controller().puente()->bufferingChanged(0.4);
        tick();
        // A buffering level below full, with the player buffering, moves the phase to receiving.
        QCOMPARE(controller().loadPhase(), VLCController::LoadPhase::receiving);

        controller().puente()->bufferingChanged(1.0);
        play();
        QCOMPARE(controller().state(), VLCController::State::playing);
        // Startup runs from the load at clock 1,000 to the tick that saw playing at 2,500: three
        // ticks of 500 ms, 1.5 s.
        QCOMPARE(controller().stats().startupSeconds, 1.5);
        QVERIFY(controller().isPlaying());
        // Two state changes: into loading and into playing.
        QCOMPARE(states.size(), 2);
    }

    void loadPhaseNeverGoesBack()
    {
        controller().load(request());
        player().playerState = VLCPlayerState::buffering;
        player().playing = true;
        player().timeMs = 0;
        controller().puente()->bufferingChanged(0.2);
        tick();
        QCOMPARE(controller().loadPhase(), VLCController::LoadPhase::receiving);
        player().playing = false;
        controller().puente()->bufferingChanged(1.0);
        tick();
        // Once receiving, the phase stays there even when buffering completes and the player stops
        // reporting playing.
        QCOMPARE(controller().loadPhase(), VLCController::LoadPhase::receiving);
    }

    void clockOfHalfASecondCountsAsStuck()
    {
        controller().load(request());
        controller().puente()->bufferingChanged(0.5);
        player().playerState = VLCPlayerState::playing;
        player().playing = true;
        player().timeMs = 500;
        tick();
        // 500 ms on the player clock still counts as not started; one more millisecond moves the
        // state to playing.
        QCOMPARE(controller().state(), VLCController::State::loading);
        player().timeMs = 501;
        tick();
        QCOMPARE(controller().state(), VLCController::State::playing);
    }

    void stallShowsBufferingFromTheSecondTick()
    {
        controller().load(request());
        play(3);
        QCOMPARE(controller().state(), VLCController::State::playing);
        controller().puente()->bufferingChanged(0.3);
        tick();
        // One tick of low buffering is not enough. The second consecutive tick shows buffering,
        // while the state stays playing.
        QVERIFY(!controller().isBuffering());
        tick();
        QVERIFY(controller().isBuffering());
        QCOMPARE(controller().state(), VLCController::State::playing);
        controller().puente()->bufferingChanged(1.0);
        play();
        QVERIFY(!controller().isBuffering());
    }

    void pauseIsNotTheEnd()
    {
        int ended = 0;
        QObject::connect(&controller(), &EngineController::ended, this, [&] { ++ended; });
        controller().load(request());
        play(4);
        player().playerState = VLCPlayerState::paused;
        player().playing = false;
        // Twenty paused ticks, 10 s, neither end the title nor show buffering.
        tick(20);
        QCOMPARE(ended, 0);
        QCOMPARE(controller().state(), VLCController::State::playing);
        QVERIFY(!controller().isBuffering());
        QVERIFY(!controller().isPlaying());
    }

    void endOfATitleIsReportedOnce()
    {
        int ended = 0;
        QObject::connect(&controller(), &EngineController::ended, this, [&] { ++ended; });
        controller().load(request());
        play(4);
        player().playerState = VLCPlayerState::ended;
        player().playing = false;
        // An end seen over twelve ticks is reported once, and the state stays playing with no
        // failure.
        tick(12);
        QCOMPARE(ended, 1);
        QCOMPARE(controller().state(), VLCController::State::playing);
        QVERIFY(!controller().failure());

        // A new load may end again.
        controller().load(request(QStringLiteral("http://server.test/movie/2.mkv")));
        player().timeMs = 0;
        play(3);
        player().playerState = VLCPlayerState::ended;
        tick(3);
        // After the new load, the end can be reported again, so three ended ticks give a second
        // report.
        QCOMPARE(ended, 2);
    }

    void endWithoutPlaybackIsAFailure_data()
    {
        QTest::addColumn<bool>("errorReported");
        QTest::addColumn<bool>("playedBefore");
        // In every row, an end that follows a reported error, or one reached before the clock ever
        // moved, must count as a failure and not as an end.
        QTest::newRow("ended at once: not media") << false << false;
        QTest::newRow("error, then ended") << true << false;
        QTest::newRow("error after playing") << true << true;
    }

    void endWithoutPlaybackIsAFailure()
    {
        QFETCH(bool, errorReported);
        QFETCH(bool, playedBefore);
        int ended = 0;
        QObject::connect(&controller(), &EngineController::ended, this, [&] { ++ended; });
        controller().load(request());
        if (playedBefore)
            play(3);
        // libVLC reports "playing" for a moment, but the clock never moves.
        player().playerState = VLCPlayerState::playing;
        player().playing = true;
        tick();
        if (errorReported)
            controller().puente()->errorEncountered();
        player().playerState = VLCPlayerState::ended;
        player().playing = false;
        tick(3);
        QCOMPARE(ended, 0);
        QCOMPARE(controller().state(), VLCController::State::failed);
    }

    void resumeWaitsForTheDuration_data()
    {
        QTest::addColumn<double>("resumeAt");
        QTest::addColumn<bool>("applied");
        // The resume point is applied only once the length is known and, in these rows, only when
        // it is above 10 s.
        QTest::newRow("10 s is not applied") << 10.0 << false;
        QTest::newRow("10.5 s is applied") << 10.5 << true;
    }

    void resumeWaitsForTheDuration()
    {
        QFETCH(double, resumeAt);
        QFETCH(bool, applied);
        PlaybackRequest movie = request();
        movie.resumeAt = resumeAt;
        controller().load(movie);
        play(3);
        QVERIFY(player().positions.isEmpty());
        player().lengthMs = 600000;
        play(5);
        // The position is sent as a fraction of the length: 10.5 s of 600 s is 0.0175.
        if (applied)
            QCOMPARE(player().positions, QList<double> { 10.5 / 600 });
        else
            QVERIFY(player().positions.isEmpty());
    }

    void progressIsReportedForLongTitlesOnly_data()
    {
        QTest::addColumn<qint64>("lengthMs");
        QTest::addColumn<bool>("isLive");
        QTest::addColumn<int>("reports");
        // A 61 s title reports progress, while a 60 s title or a live stream never does.
        QTest::newRow("61 s reports every 5 s") << qint64(61000) << false << 2;
        QTest::newRow("60 s never") << qint64(60000) << false << 0;
        QTest::newRow("live never") << qint64(600000) << true << 0;
    }

    void progressIsReportedForLongTitlesOnly()
    {
        QFETCH(qint64, lengthMs);
        QFETCH(bool, isLive);
        QFETCH(int, reports);
        QList<double> positions;
        QObject::connect(&controller(), &EngineController::progressed, this, [&](const PlaybackRequest &, double position, double) { positions.append(position); });
        controller().load(request(QStringLiteral("http://server.test/movie/1.mkv"), isLive));
        player().lengthMs = lengthMs;
        // The first report, at 5 s, is not yet past 5 s.
        play(30);
        // Thirty ticks play 15 s. Reports come at 10 s and 15 s, giving two, the first at 10.0.
        QCOMPARE(positions.size(), reports);
        if (reports)
            QCOMPARE(positions.first(), 10.0);
    }

    void stopReportsTheLastPosition()
    {
        QList<double> positions;
        QObject::connect(&controller(), &EngineController::progressed, this, [&](const PlaybackRequest &, double position, double) { positions.append(position); });
        controller().load(request());
        player().lengthMs = 3600000;
        play(24);
        controller().stop();
        // Twenty-four ticks reach 12 s. The poll reported 10.0, and stop adds the last position,
        // 12.0, before going idle.
        QCOMPARE(positions, (QList<double> { 10.0, 12.0 }));
        QCOMPARE(controller().state(), VLCController::State::idle);
    }

    void seekStaysInsideTheTitle()
    {
        controller().load(request());
        controller().seek(100);
        // Without a known length, a seek is ignored.
        QVERIFY(player().positions.isEmpty());

        player().lengthMs = 600000;
        play(4);
        controller().seek(1000);
        // 1,000 s is clamped to 599, one second before the 600 s end, and sent as 599/600.
        QCOMPARE(controller().position(), 599.0);
        QCOMPARE(player().positions.last(), 599.0 / 600);
        // A jump of more than 3 s shows buffering until the poll sees progress again.
        QVERIFY(controller().isBuffering());
        play();
        QVERIFY(!controller().isBuffering());

        // Negative targets clamp to 0.
        controller().seek(-5);
        QCOMPARE(controller().position(), 0.0);
        QCOMPARE(player().positions.last(), 0.0);
    }

    void shortSeekDoesNotShowBuffering()
    {
        controller().load(request());
        player().lengthMs = 600000;
        play(4);
        controller().seek(controller().position() + 2);
        // A 2 s jump stays under the 3 s that shows buffering.
        QVERIFY(!controller().isBuffering());
    }

    void volumeIsClampedAndMuteSendsZero()
    {
        controller().load(request());
        controller().setMuted(true);
        controller().setVolume(1.7);
        // The value is clamped to 1.0, a volume above zero clears mute, and the player receives
        // percent, 100.
        QCOMPARE(controller().volume(), 1.0);
        QVERIFY(!controller().muted());
        QCOMPARE(player().volumes.last(), 100);

        controller().setMuted(true);
        controller().setVolume(0);
        // A zero volume keeps mute set and sends 0.
        QVERIFY(controller().muted());
        QCOMPARE(player().volumes.last(), 0);

        controller().setMuted(false);
        controller().setVolume(0.45);
        // 0.45 is sent as 45.
        QCOMPARE(player().volumes.last(), 45);

        player().hasAudioOutput = false;
        controller().applyVolume();
        // Without an audio output, applyVolume sends nothing, leaving the three values sent
        // before.
        QCOMPARE(player().volumes.size(), 3);
    }

    void liveWindowAndEdge()
    {
        controller().load(request(QStringLiteral("http://server.test/live/1.m3u8"), true));
        // Before any window is known, a live load counts as at the edge.
        QVERIFY(controller().atLiveEdge());
        QVERIFY(!controller().liveWindow());
        player().lengthMs = 120000;
        player().seekable = true;
        play(4);
        // With a length of 120 s and seeking allowed, the window is 0 to 120; after 2 s played,
        // the position is far from the edge.
        QCOMPARE(controller().liveWindow(), std::make_optional(std::make_pair(0.0, 120.0)));
        QVERIFY(!controller().atLiveEdge());
        controller().goLive();
        // goLive jumps to 118, 2 s before the window's end, which counts as the edge.
        QCOMPARE(controller().position(), 118.0);
        QVERIFY(controller().atLiveEdge());
    }

    void videoSizeLaysOutTheSurface()
    {
        controller().load(request());
        player().size = QSize(1920, 1080);
        controller().videoContainer()->setBounds(QSizeF(1000, 1000));
        play();
        // The poll reads the picture size and hands it to both the container and the statistics.
        QCOMPARE(controller().videoContainer()->videoSize, QSizeF(1920, 1080));
        QCOMPARE(controller().stats().resolution, std::make_optional(QSizeF(1920, 1080)));
        QVERIFY(!controller().stats().isAudioOnly);
    }

    void noPictureAfterFourSecondsIsAudioOnly()
    {
        controller().load(request());
        play(8);
        QVERIFY(!controller().stats().isAudioOnly);
        play();
        // Eight ticks without a picture, 4 s, are not yet audio only; the ninth, at 4.5 s, is.
        QVERIFY(controller().stats().isAudioOnly);
    }

    void trackMenuNamesAndSelections()
    {
        controller().load(request());
        player().audio = { { 257, QString() }, { 258, QStringLiteral("  Deutsch\t") } };
        player().audioId = 257;
        player().texts = { { 3, QStringLiteral("English") } };
        controller().refreshTracks(false);
        const TrackMenu menu = controller().tracks();
        // Player ids become menu indices in order. An unnamed track gets "Pista" with its 1-based
        // number, and names are trimmed.
        QCOMPARE(menu.audio, (QList<MediaTrack> { { 0, QStringLiteral("Pista 1") }, { 1, QStringLiteral("Deutsch") } }));
        // Subtitles start with an entry for none at -1, and currentAudio maps the selected player
        // id 257 to index 0.
        QCOMPARE(menu.subtitles, (QList<MediaTrack> { { -1, QStringLiteral("Sin subtítulos") }, { 0, QStringLiteral("English") } }));
        QCOMPARE(menu.currentAudio, 0);
        QCOMPARE(menu.currentSubtitle, -1);

        // A renamed track alone is not picked up until a forced refresh.
        player().audio[1].name = QStringLiteral("German");
        controller().refreshTracks(false);
        QCOMPARE(controller().tracks().audio.at(1).name, QStringLiteral("Deutsch"));

        controller().selectAudio(5);
        // An out-of-range audio index sends nothing and leaves the menu as it was.
        QVERIFY(player().audioSelections.isEmpty());
        QCOMPARE(controller().tracks().audio.at(1).name, QStringLiteral("Deutsch"));

        controller().selectSubtitle(5);
        QVERIFY(player().textSelections.isEmpty());
        // An out-of-range subtitle index sends nothing either, yet the menu is read again and
        // picks up the renamed track.
        QCOMPARE(controller().tracks().audio.at(1).name, QStringLiteral("German"));

        controller().selectAudio(1);
        // Index 1 is sent as the player's id, 258; subtitle index 0 is sent as id 3 and -1 as -1.
        QCOMPARE(player().audioSelections, QList<int> { 258 });
        QCOMPARE(controller().tracks().currentAudio, 1);
        controller().selectSubtitle(0);
        QCOMPARE(controller().tracks().currentSubtitle, 0);
        controller().selectSubtitle(-1);
        QCOMPARE(player().textSelections, (QList<int> { 3, -1 }));
        QCOMPARE(controller().tracks().currentSubtitle, -1);

        player().texts.clear();
        controller().refreshTracks(false);
        // With no text tracks at all, the menu has no subtitle entries, not even the entry for
        // none.
        QVERIFY(controller().tracks().subtitles.isEmpty());
    }

    void pollRefreshesTheTrackMenuEveryTwoSeconds()
    {
        controller().load(request());
        player().audio = { { 1, QStringLiteral("English") } };
        play(3);
        // Three ticks, 1.5 s, leave the menu unread; the fourth tick, at 2 s, fills it.
        QVERIFY(controller().tracks().audio.isEmpty());
        play();
        QCOMPARE(controller().tracks().audio.size(), 1);
    }

    void subtitleFileIsAddedToWhatPlays()
    {
        controller().load(request());
        const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/film.srt"));
        player().texts = { { 4, QStringLiteral("film.srt") } };
        controller().addSubtitleFile(file);
        // The file goes to the player and the menu is refreshed: the entry for none plus the
        // file's track.
        QCOMPARE(player().subtitleFiles, QList<QUrl> { file });
        QCOMPARE(controller().tracks().subtitles.size(), 2);
    }

    void observedBitrateIsSmoothed()
    {
        controller().load(request(QStringLiteral("http://server.test/live/1.ts"), true));
        player().readBytes = 875000;
        play();
        player().readBytes = 1000000;
        play(2);
        // The rate is measured over one second: 1,000,000 − 875,000 = 125,000 bytes, × 8 =
        // 1,000,000 bits per second. transferredBytes is the running total.
        QCOMPARE(controller().stats().observedBitrate, 1000000.0);
        QCOMPARE(controller().stats().transferredBytes, 1000000);
        // Half a second later the rate is not measured again.
        player().readBytes = 1100000;
        play();
        QCOMPARE(controller().stats().observedBitrate, 1000000.0);
        player().readBytes = 1250000;
        play();
        // The last second read 250,000 bytes, which is 2,000,000 bits per second; the smoothed
        // 1,300,000 lies between that and the previous 1,000,000.
        QCOMPARE(controller().stats().observedBitrate, 1300000.0);
        // With no file bit rate known, nothing counts as buffered.
        QCOMPARE(controller().stats().bufferedSeconds, 0.0);
    }

    void readCounterKeepsCountingPastItsThirtyTwoBits()
    {
        // The read counter arrives as a signed 32-bit value, and update keeps a 64-bit total
        // across its wraps.
        VLCReadBytesTotal total;
        QCOMPARE(total.update(2147483000), 2147483000);
        // -2,147,483,000 read as unsigned 32-bit is 2^32 − 2,147,483,000 = 2,147,484,296.
        QCOMPARE(total.update(qint32(-2147483000)), 2147484296);
        // -1,000 read the same way is 2^32 − 1,000.
        QCOMPARE(total.update(qint32(-1000)), qint64(4294966296));
        // 5,000 after that lies past a wrap: 2^32 + 5,000.
        QCOMPARE(total.update(5000), qint64(4294972296));
        // A new input starts counting again.
        QCOMPARE(total.update(1000), 1000);
    }

    void smoothnessCountsStallsAndGradesTheSignal()
    {
        controller().load(request());
        play(10);
        // Ten smooth ticks, 5 s, grade excellent with no stall.
        QCOMPARE(controller().stats().quality, SignalQuality::excellent);
        QCOMPARE(controller().stats().playbackRate, 1.0);
        QCOMPARE(controller().stats().stalls, 0);

        // The picture stops while the player still says it plays.
        player().playing = true;
        tick();
        // A tick where the player still says it is playing but the time does not move counts one
        // stall and lowers the grade.
        QCOMPARE(controller().stats().stalls, 1);
        QCOMPARE(controller().stats().quality, SignalQuality::good);
        tick();
        // Further stuck ticks belong to the same stall and keep lowering the grade, which reaches
        // poor after ten stuck ticks.
        QCOMPARE(controller().stats().stalls, 1);
        QCOMPARE(controller().stats().quality, SignalQuality::fair);
        tick(8);
        QCOMPARE(controller().stats().quality, SignalQuality::poor);
    }

    void fewRateSamplesLeaveTheGradeUnknown()
    {
        controller().load(request());
        play(3);
        // Three samples are too few: the grade stays unknown and the rate stays 0.
        QCOMPARE(controller().stats().quality, SignalQuality::unknown);
        QCOMPARE(controller().stats().playbackRate, 0.0);
    }

    void liveErrorGoesStraightToTheProbe()
    {
        controller().currentLiveFormat = LiveFormat::hls;
        controller().load(request(QStringLiteral("http://server.test/live/u/p/1.m3u8"), true));
        // A live failure skips the resolver and probes once. The 404 answer gives the headline,
        // and with an HLS live format the failure offers a format switch.
        failPlayback();
        QCOMPARE(controller().state(), VLCController::State::failed);
        QTRY_VERIFY(controller().failure());
        QVERIFY(m_services.resolved.isEmpty());
        QCOMPARE(m_services.probed.size(), 1);
        QCOMPARE(controller().failure()->headline, QStringLiteral("El servidor no tiene ese contenido"));
        QVERIFY(controller().failure()->canSwitchFormat);
        QCOMPARE(controller().failure()->technical.value(QStringLiteral("12. Motor")), QStringLiteral("VLC"));
        // No further diagnosis while the error stays.
        tick(4);
        QCOMPARE(m_services.probed.size(), 1);
        QCOMPARE(controller().state(), VLCController::State::failed);
    }

    void onDemandErrorAsksTheResolverOncePerAddress()
    {
        controller().load(request(QStringLiteral("http://server.test/movie/u/p/7.mp4")));
        failPlayback();
        QTRY_VERIFY(controller().failure());
        // On demand, the first failure asks the resolver once and probes once, and no format
        // switch is offered.
        QCOMPARE(m_services.resolved.size(), 1);
        QCOMPARE(m_services.probed.size(), 1);
        QVERIFY(!controller().failure()->canSwitchFormat);

        controller().retry();
        // retry clears the failure. A second failure of the same address probes again, but the
        // resolver is not asked again.
        QVERIFY(!controller().failure());
        failPlayback();
        QTRY_VERIFY(controller().failure());
        QCOMPARE(m_services.resolved.size(), 1);
        QCOMPARE(m_services.probed.size(), 2);
    }

    void resolverFindingAnotherExtensionPlaysIt()
    {
        m_services.outcome = { QUrl(QStringLiteral("http://server.test/movie/u/p/7.mkv")), true,
            { QStringLiteral("mp4"), QStringLiteral("mkv") }, 206, {} };
        controller().setServices(m_services.services());
        controller().load(request(QStringLiteral("http://server.test/movie/u/p/7.mp4")));
        failPlayback();
        // The resolver's changed outcome reopens the new address without any probe and makes it
        // the current request, still loading.
        QTRY_COMPARE(player().opened.size(), 2);
        QCOMPARE(player().opened.last().first, QUrl(QStringLiteral("http://server.test/movie/u/p/7.mkv")));
        QCOMPARE(controller().currentRequest()->url, QUrl(QStringLiteral("http://server.test/movie/u/p/7.mkv")));
        QCOMPARE(controller().state(), VLCController::State::loading);
        QVERIFY(!controller().failure());
        QVERIFY(m_services.probed.isEmpty());
        QVERIFY(controller().notice());
        // The notice ends with the new extension after a space.
        QVERIFY(controller().notice()->endsWith(QStringLiteral(" .mkv")));
    }

    void rememberedAddressIsPlayedInstead()
    {
        const QUrl given(QStringLiteral("http://server.test/movie/u/p/7.mp4"));
        const QUrl found(QStringLiteral("http://server.test/movie/u/p/7.mkv"));
        m_services.knownGood.insert(given, found);
        controller().load(request(given.toString()));
        // A remembered address is played directly from load and becomes the current request.
        QCOMPARE(player().opened.last().first, found);
        QCOMPARE(controller().currentRequest()->url, found);
    }

    void diagnosisEndingAfterANewerLoadIsDropped()
    {
        // The probe stays pending until the test finishes it.
        m_services.heldProbe = std::make_shared<QPromise<ProbeResult>>();
        m_services.heldProbe->start();
        controller().load(request(QStringLiteral("http://server.test/live/1.ts"), true));
        failPlayback();
        QCOMPARE(m_services.probed.size(), 1);
        controller().load(request(QStringLiteral("http://server.test/live/2.ts"), true));
        // The probe completes only after a second load. qWait lets its result arrive, and the
        // controller must drop it, staying loading with no failure.
        m_services.heldProbe->addResult(m_services.probe);
        m_services.heldProbe->finish();
        QTest::qWait(20);
        QVERIFY(!controller().failure());
        QCOMPARE(controller().state(), VLCController::State::loading);
    }

    void fileBitrateGivesTheBufferedSeconds()
    {
        m_services.requiredMbps = 8.0;
        controller().setServices(m_services.services());
        controller().vodBufferSeconds = 30;
        controller().load(request());
        player().lengthMs = 600000;
        player().timeMs = 9500;
        play();
        // 8 Mbps becomes 8,000,000 bits per second; QTRY waits until the answer shows in the
        // statistics.
        QTRY_COMPARE(controller().stats().indicatedBitrate, 8000000.0);
        QCOMPARE(m_services.bitrateQuestions, 1);

        player().readBytes = 2000000;
        play(); // position 10.5: the baseline
        player().readBytes = 12000000;
        player().timeMs = 15000;
        player().advance(500);
        m_clock += 4500;
        tick(); // position 15.5, 5 s later
        // The 10,000,000 bytes read since the baseline are 80,000,000 bits, 10 s of the file at 8
        // Mbps. 5 s were played, so 5 s are buffered.
        QCOMPARE(controller().stats().bufferedSeconds, 5.0);

        player().readBytes = 100000000;
        play();
        // 98,000,000 more bytes would be 98 s of the file, yet the estimate is 35 with
        // vodBufferSeconds at 30, so the estimate is bounded.
        QCOMPARE(controller().stats().bufferedSeconds, 35.0);

        // A seek starts the estimate again.
        controller().seek(100);
        play();
        // After the seek one tick gives no new estimate, so 35 stays, and the bit rate is not
        // asked again.
        QCOMPARE(controller().stats().bufferedSeconds, 35.0);
        QCOMPARE(m_services.bitrateQuestions, 1);
    }

    void jumpOfTheResumeStartsTheBufferEstimateAgain()
    {
        m_services.requiredMbps = 8.0;
        controller().setServices(m_services.services());
        PlaybackRequest movie = request();
        movie.resumeAt = 600;
        controller().load(movie);
        // The length is known while opening, so the file's bit rate is known before playback starts.
        player().lengthMs = 3600000;
        tick();
        // The bit rate arrives after the first tick, since the length is already known.
        QTRY_COMPARE(controller().stats().indicatedBitrate, 8000000.0);
        player().readBytes = 1000000;
        play(); // position 0.5: the baseline, then the jump to the resume position
        QCOMPARE(player().positions, QList<double> { 600.0 / 3600 });
        player().timeMs = 600000;
        player().readBytes = 2000000;
        play(); // libVLC reports the jump
        player().readBytes = 3000000;
        play(); // position 601: the new baseline
        player().readBytes = 6000000;
        play(); // 0.5 s played, 3,000,000 bytes read since
        // 6,000,000 − 3,000,000 = 3,000,000 bytes, which is 24,000,000 bits or 3 s of the file.
        // Only 0.5 s was played since the baseline at 601, so 2.5 s are buffered; bytes read
        // across the jump do not count.
        QCOMPARE(controller().stats().bufferedSeconds, 2.5);
    }

    void fileBitrateIsAskedAtMostTwicePerLoad()
    {
        controller().load(request());
        player().lengthMs = 600000;
        play(20);
        // With no answer, the query is made twice for this load and not again over twenty ticks,
        // and nothing is buffered without a rate.
        QCOMPARE(m_services.bitrateQuestions, 2);
        QCOMPARE(controller().stats().bufferedSeconds, 0.0);

        controller().load(request(QStringLiteral("http://server.test/live/1.ts"), true));
        play(10);
        // A live load never asks.
        QCOMPARE(m_services.bitrateQuestions, 2);
    }

    void trackInformationFillsTheStatistics()
    {
        controller().load(request());
        VLCTrackInfo video;
        video.type = VLCTrackInfo::Type::video;
        video.codec = 0x34363268; // "h264", first character in the lowest byte
        video.hasVideoDetails = true;
        video.width = 1280;
        video.height = 720;
        video.frameRateNum = 50;
        video.frameRateDen = 2;
        video.bitrate = 3000000;
        VLCTrackInfo audio;
        audio.type = VLCTrackInfo::Type::audio;
        audio.codec = 0x6134706d; // "mp4a"
        audio.hasAudioDetails = true;
        audio.channels = 2;
        audio.rate = 48000;
        player().infos = { video, audio };
        play(5);
        // Five ticks, 2.5 s, leave the track information unread; the sixth, at 3 s, reads it.
        QVERIFY(!controller().stats().videoCodec);
        play();
        const StreamStats stats = controller().stats();
        QCOMPARE(stats.videoCodec, std::optional<QString>(QStringLiteral("H.264 / AVC")));
        QCOMPARE(stats.audioCodec, std::optional<QString>(QStringLiteral("AAC")));
        QCOMPARE(stats.audioChannels, 2);
        QCOMPARE(stats.sampleRate, 48000.0);
        // 50 / 2 gives 25 frames per second, and the track's bit rate fills both the indicated and
        // the observed values.
        QCOMPARE(stats.frameRate, 25.0);
        QCOMPARE(stats.resolution, std::make_optional(QSizeF(1280, 720)));
        QCOMPARE(stats.indicatedBitrate, 3000000.0);
        QCOMPARE(stats.observedBitrate, 3000000.0);
    }

    void seekEmptiesTheRateWindow()
    {
        controller().load(request());
        player().lengthMs = 600000;
        play(5);
        // The time jumps from 2.5 s to 300 s between two ticks, as a seek would.
        player().timeMs = 300000;
        play();
        play(2);
        // Only two samples since the jump: the grade stays as it was, the stall count too.
        QCOMPARE(controller().stats().quality, SignalQuality::excellent);
        QCOMPARE(controller().stats().stalls, 0);
    }
};

// A QCoreApplication is enough, since the tests need an event loop and no widgets.
QTEST_GUILESS_MAIN(VLCControllerTest)
#include "tst_vlccontroller.moc"
