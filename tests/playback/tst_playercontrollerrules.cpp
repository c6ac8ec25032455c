/*
 * Checks PlayerController's playback rules against a FakePlayerBackend: resume seeks, progress
 * reports, end detection, seek clamping, the live window and edge, volume and mute, HLS variant
 * caps, track menus and selection, buffering display, and error context. init creates a fresh fake
 * and controller for every test and collects each progressed report and each ended signal.
 * playOnDemand loads one fixed address, signals ready and then reports the duration, so each test
 * starts from a playing item of known length. The fake records every open, seek, stream selection
 * and bitrate cap, so tests assert on what the controller asked the engine to do.
 */
#include "FakePlayerBackend.h"

#include "foundation/Localized.h"
#include "playback/PlayerController.h"
#include "playback/PlayerTracks.h"
#include "sources/StreamResolver.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// resumeAt is optional; nullopt means the title starts from the beginning. live picks both the
// flag and MediaKind::live.
PlaybackRequest request(const QString &address, bool live = false, std::optional<double> resumeAt = std::nullopt)
{
    PlaybackRequest r;
    r.url = QUrl(address);
    r.isLive = live;
    r.resumeAt = resumeAt;
    r.kind = live ? MediaKind::live : MediaKind::movie;
    return r;
}

// One progressed report: the position and duration the controller published.
struct Progress {
    double position;
    double duration;
};

// One video stream, two audio streams and three text streams. s/t-x has no language and s/t-c has
// a title, so the menu must fall back to a track number for one and use the title for the other.
const QList<PlayerStream> multiTrackStreams = {
    {QStringLiteral("s/v"), PlayerStream::Kind::video, {}, {}, QStringLiteral("H.264")},
    {QStringLiteral("s/a-en"), PlayerStream::Kind::audio, QStringLiteral("en"), {}, QStringLiteral("AAC")},
    {QStringLiteral("s/a-de"), PlayerStream::Kind::audio, QStringLiteral("deu"), {}, QStringLiteral("AAC")},
    {QStringLiteral("s/t-en"), PlayerStream::Kind::text, QStringLiteral("en"), {}, {}},
    {QStringLiteral("s/t-x"), PlayerStream::Kind::text, {}, {}, {}},
    {QStringLiteral("s/t-c"), PlayerStream::Kind::text, QStringLiteral("es"), QStringLiteral("Comentarios"), {}},
};

} // namespace

class PlayerControllerRulesTest : public QObject
{
    Q_OBJECT

    FakePlayerBackend *fake = nullptr;
    std::unique_ptr<PlayerController> controller;
    QList<Progress> reports;
    int ends = 0;

    // The live flag lets the window and seek tests reuse this helper for live items. A duration of
    // 0 is passed for those.
    void playOnDemand(double duration, std::optional<double> resumeAt = std::nullopt, bool live = false)
    {
        controller->load(request(QStringLiteral("http://127.0.0.1/title.mp4"), live, resumeAt), QStringLiteral("UA"));
        Q_EMIT fake->ready();
        Q_EMIT fake->durationChanged(duration);
    }

private Q_SLOTS:
    void init()
    {
        Localized::setCurrent(AppLanguage::spanish);
        fake = new FakePlayerBackend;
        controller = std::make_unique<PlayerController>(fake);
        reports.clear();
        ends = 0;
        // Only position and duration are kept; the request passed with each report is ignored.
        QObject::connect(controller.get(), &EngineController::progressed, this, [this](const PlaybackRequest &, double position, double duration) { reports.append({position, duration}); });
        QObject::connect(controller.get(), &EngineController::ended, this, [this] { ++ends; });
    }

    void resumesOnlyPastTenSeconds_data()
    {
        QTest::addColumn<std::optional<double>>("resumeAt");
        QTest::addColumn<std::optional<double>>("expectedSeek");
        // Resume positions of 10 s or less give no seek. 10.5 rounds to 11 and 95.2 to 95, so the
        // seek uses whole seconds.
        QTest::newRow("no resume position") << std::optional<double>() << std::optional<double>();
        QTest::newRow("10 s") << std::optional<double>(10) << std::optional<double>();
        QTest::newRow("10.5 s") << std::optional<double>(10.5) << std::optional<double>(11);
        QTest::newRow("95.2 s") << std::optional<double>(95.2) << std::optional<double>(95);
    }
    void resumesOnlyPastTenSeconds()
    {
        QFETCH(std::optional<double>, resumeAt);
        QFETCH(std::optional<double>, expectedSeek);
        playOnDemand(120, resumeAt);
        // A second ready must not seek again: the resume position is applied once per load.
        Q_EMIT fake->ready();
        QCOMPARE(fake->seeks.size(), expectedSeek ? 1 : 0);
        if (expectedSeek) {
            QCOMPARE(fake->seeks.first().seconds, *expectedSeek);
            QCOMPARE(fake->seeks.first().mode, PlayerBackend::SeekMode::atOrAfter);
        }
    }

    void retryAppliesTheResumePositionAgain()
    {
        playOnDemand(120, 42.0);
        controller->retry(QStringLiteral("UA"));
        Q_EMIT fake->ready();
        // retry counts as a new load, so its ready applies the resume position again: one seek
        // from each load.
        QCOMPARE(fake->seeks.size(), 2);
    }

    void reportsProgressEveryFifthTickOfLongTitles_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<bool>("live");
        QTest::addColumn<QList<double>>("expected");
        // Tick n comes at n + 0.5 s of playback; the stop after tick 16 adds one report.
        QTest::newRow("61 s title") << 61.0 << false << QList<double>{5.5, 10.5, 15.5, 16.5};
        // Exactly 60 s is too short, so only titles longer than 60 s report progress.
        QTest::newRow("60 s title") << 60.0 << false << QList<double>{};
        // Live items never report, even when the engine gives them a duration.
        QTest::newRow("live") << 0.0 << true << QList<double>{};
        QTest::newRow("live that reports a duration") << 3600.0 << true << QList<double>{};
    }
    void reportsProgressEveryFifthTickOfLongTitles()
    {
        QFETCH(double, duration);
        QFETCH(bool, live);
        QFETCH(QList<double>, expected);
        playOnDemand(duration, std::nullopt, live);
        for (int tick = 1; tick <= 16; ++tick)
            fake->tickAt(tick + 0.5);
        controller->stop();
        QList<double> positions;
        for (const Progress &report : std::as_const(reports)) {
            positions.append(report.position);
            // Every report carries the duration the title was loaded with.
            QCOMPARE(report.duration, duration);
        }
        QCOMPARE(positions, expected);
    }

    void reportsNothingAtStopInTheFirstFiveSeconds()
    {
        playOnDemand(300);
        // A stop at 4 s is inside the first five seconds, so it adds no report.
        fake->tickAt(4);
        controller->stop();
        QVERIFY(reports.isEmpty());
    }

    void skipsTicksWithoutAUsableTime()
    {
        playOnDemand(61);
        fake->tickAt(3);
        // Negative, NaN and infinite positions are ignored, and the last good position of 3 stays.
        for (double bad : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
            fake->tickAt(bad);
        QCOMPARE(controller->position(), 3.0);
        // With no media in the fake, even a valid tick leaves the position alone.
        fake->media = false;
        fake->tickAt(4);
        QCOMPARE(controller->position(), 3.0);
    }

    void endsOnceWhetherTheEngineSaysSoOrThePositionReachesTheEnd()
    {
        playOnDemand(61);
        // 60.5 of 61 is not the end, and reaching 61 is. A later endOfStream and a repeated tick
        // at the end signal nothing more, and the state stays playing.
        fake->tickAt(60.5);
        QCOMPARE(ends, 0);
        fake->tickAt(61);
        QCOMPARE(ends, 1);
        Q_EMIT fake->endOfStream();
        fake->tickAt(61);
        QCOMPARE(ends, 1);
        QCOMPARE(controller->state(), PlayerController::State::playing);
    }

    void endsAgainAfterSeekingBack()
    {
        playOnDemand(61);
        Q_EMIT fake->endOfStream();
        // Seeking back re-arms the end, so the next endOfStream counts as a second end.
        controller->seek(10);
        Q_EMIT fake->endOfStream();
        QCOMPARE(ends, 2);
    }

    void flagsAudioOnlyFromTheThirdTick()
    {
        playOnDemand(30);
        // A zero presentation size marks the item audio-only only from the third tick. A real size
        // reported afterwards clears the flag at once and sets the resolution.
        fake->size = QSize(0, 0);
        fake->tickAt(1);
        fake->tickAt(2);
        QVERIFY(!controller->stats().isAudioOnly);
        fake->tickAt(3);
        QVERIFY(controller->stats().isAudioOnly);
        Q_EMIT fake->presentationSizeChanged(QSize(640, 360));
        QVERIFY(!controller->stats().isAudioOnly);
        QCOMPARE(controller->stats().resolution, QSizeF(640, 360));
    }

    void sendsTheTrimmedUserAgentAndTheBuffer()
    {
        controller->vodBufferSeconds = 12;
        // The agent is trimmed of surrounding spaces and the newline. An agent of only whitespace
        // becomes empty.
        controller->load(request(QStringLiteral("http://127.0.0.1/a.mp4")), QStringLiteral("  Agent/1 \n"), false);
        controller->load(request(QStringLiteral("http://127.0.0.1/live.m3u8"), true), QStringLiteral(" \t "));
        QCOMPARE(fake->opened.size(), 2);
        // The on-demand open carries vodBufferSeconds (12). The live open carries 2, with its
        // flags set the other way.
        QCOMPARE(fake->opened.at(0).second, (PlayerOpenOptions{QStringLiteral("Agent/1"), false, 12, false}));
        QCOMPARE(fake->opened.at(1).second, (PlayerOpenOptions{QString(), true, 2, true}));
    }

    void loadingTheSameAddressAgainChangesNothing()
    {
        controller->load(request(QStringLiteral("http://127.0.0.1/a.mp4")), QStringLiteral("UA"));
        Q_EMIT fake->ready();
        QSignalSpy state(controller.get(), &PlayerController::stateChanged);
        QSignalSpy current(controller.get(), &PlayerController::currentRequestChanged);
        // Reloading the current address opens nothing and emits no state or request change. After
        // stop, the same address opens again.
        controller->load(request(QStringLiteral("http://127.0.0.1/a.mp4")), QStringLiteral("UA"));
        QCOMPARE(fake->opened.size(), 1);
        QCOMPARE(state.size(), 0);
        QCOMPARE(current.size(), 0);

        controller->stop();
        controller->load(request(QStringLiteral("http://127.0.0.1/a.mp4")), QStringLiteral("UA"));
        QCOMPARE(fake->opened.size(), 2);
    }

    void opensTheAddressRememberedAsWorking()
    {
        const QUrl listed(QStringLiteral("http://127.0.0.1/movie/u/p/42.mp4"));
        const QUrl served(QStringLiteral("http://127.0.0.1/movie/u/p/42.mkv"));
        // The memory says this title's mp4 address is served as mkv, so the load opens the mkv
        // address directly. The repeated load then matches it and opens nothing.
        StreamResolver::memory().remember(StreamResolver::addressKey(listed), StreamResolver::folderKey(listed, QStringLiteral("mp4")),
                                          QStringLiteral("mkv"));
        controller->load(request(listed.toString()), QStringLiteral("UA"));
        QCOMPARE(fake->opened.last().first, served);
        QCOMPARE(controller->currentRequest()->url, served);
        controller->load(request(listed.toString()), QStringLiteral("UA"));
        QCOMPARE(fake->opened.size(), 1);
        StreamResolver::memory().clear();
    }

    void publishesTheFailureWithItsFacts()
    {
        controller->load(request(QStringLiteral("http://127.0.0.1/a.mp4")), QStringLiteral("UA"));
        PlayerErrorFacts facts;
        facts.domain = QStringLiteral("gst-resource-error-quark");
        facts.code = 3;
        facts.message = QStringLiteral("Not Found");
        facts.detail = QStringLiteral("Not Found (404)");
        facts.httpStatus = 404;
        facts.sourceElement = QStringLiteral("souphttpsrc");
        // The facts of a 404 from the HTTP source. Each field should reappear in the error context
        // under its own name.
        Q_EMIT fake->failed(facts);
        QCOMPARE(controller->state(), PlayerController::State::failed);
        QVERIFY(!fake->playing);
        const PlaybackErrorContext context = controller->errorContext().value();
        QCOMPARE(context.errorDescription, QStringLiteral("Not Found"));
        QCOMPARE(context.errorDomain, QStringLiteral("gst-resource-error-quark"));
        QCOMPARE(context.errorCode, 3);
        QCOMPARE(context.logStatusCode, 404);
        QCOMPARE(context.logComment, QStringLiteral("Not Found (404)"));
        QCOMPARE(context.logDomain, QStringLiteral("souphttpsrc"));
        QVERIFY(!context.underlying);

        // A ready after failure is ignored. Only a new load clears the state and the error
        // context.
        Q_EMIT fake->ready();
        QCOMPARE(controller->state(), PlayerController::State::failed);
        controller->load(request(QStringLiteral("http://127.0.0.1/a.mp4")), QStringLiteral("UA"));
        QCOMPARE(controller->state(), PlayerController::State::loading);
        QVERIFY(!controller->errorContext());
    }

    void keepsTheSourcesOwnReasonAndTheMissingDecoder()
    {
        PlayerErrorFacts refused;
        refused.message = QStringLiteral("Internal data stream error.");
        refused.detail = QStringLiteral("streaming stopped, reason error (-5)");
        refused.networkError = QStringLiteral("Unacceptable TLS certificate");
        // The source's networkError wins over detail as the log comment, and it is what marks the
        // context as a TLS problem.
        QCOMPARE(errorContextFrom(refused).logComment, QStringLiteral("Unacceptable TLS certificate"));
        QVERIFY(errorContextFrom(refused).isTLSProblem());

        PlayerErrorFacts codec;
        codec.missingPlugin = QStringLiteral("Dirac decoder");
        codec.missingMediaType = QStringLiteral("video/x-dirac");
        // A missing decoder is described as plugin name followed by its media type in parentheses.
        QCOMPARE(errorContextFrom(codec).underlying, QStringLiteral("Dirac decoder (video/x-dirac)"));
    }

    void retryPublishesNoRequestThenTheRequestAndPlays()
    {
        controller->load(request(QStringLiteral("http://127.0.0.1/a.mp4")), QStringLiteral("UA"), false);
        QList<std::optional<PlaybackRequest>> published;
        connect(controller.get(), &PlayerController::currentRequestChanged, this, [&] { published.append(controller->currentRequest()); });
        // retry publishes no request first and then the same request again. The reopen has
        // autoplay on even though the original load passed false.
        controller->retry(QStringLiteral("UA"));
        QCOMPARE(published.size(), 2);
        QVERIFY(!published.at(0));
        QCOMPARE(published.at(1)->url, QUrl(QStringLiteral("http://127.0.0.1/a.mp4")));
        QVERIFY(fake->opened.last().second.autoplay);
    }

    void stopForgetsTheRequestButKeepsTheLastValues()
    {
        playOnDemand(61);
        fake->tickAt(30);
        // stop forgets the request and the media but keeps the last position and duration. retry
        // then has nothing to reopen.
        controller->stop();
        QCOMPARE(controller->state(), PlayerController::State::idle);
        QVERIFY(!controller->currentRequest());
        QCOMPARE(controller->position(), 30.0);
        QCOMPARE(controller->duration(), 61.0);
        QVERIFY(!fake->media);
        controller->retry(QStringLiteral("UA"));
        QCOMPARE(fake->opened.size(), 1);
    }

    void seeksInsideTheAllowedRange_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("rangeStart");
        QTest::addColumn<double>("rangeEnd");
        QTest::addColumn<double>("target");
        QTest::addColumn<std::optional<double>>("expected");
        // Traced: 150 on a 100 s title clamps to 99, one second before the end, and −5 clamps to
        // 0. A live window of 1000–1030 clamps 2000 to 1029 and 10 to 1000. A 1 s title and a live
        // item with no range allow no seek.
        QTest::newRow("past the end of a 100 s title") << 100.0 << 0.0 << 0.0 << 150.0 << std::optional<double>(99);
        QTest::newRow("before the start") << 100.0 << 0.0 << 0.0 << -5.0 << std::optional<double>(0);
        QTest::newRow("inside") << 100.0 << 0.0 << 0.0 << 42.5 << std::optional<double>(42.5);
        QTest::newRow("a 1 s title") << 1.0 << 0.0 << 0.0 << 0.5 << std::optional<double>();
        QTest::newRow("live window end") << 0.0 << 1000.0 << 1030.0 << 2000.0 << std::optional<double>(1029);
        QTest::newRow("live window start") << 0.0 << 1000.0 << 1030.0 << 10.0 << std::optional<double>(1000);
        QTest::newRow("nothing seekable yet") << 0.0 << 0.0 << 0.0 << 10.0 << std::optional<double>();
    }
    void seeksInsideTheAllowedRange()
    {
        QFETCH(double, duration);
        QFETCH(double, rangeStart);
        QFETCH(double, rangeEnd);
        QFETCH(double, target);
        QFETCH(std::optional<double>, expected);
        // A zero duration makes the item live, so the live rows run with no duration.
        playOnDemand(duration, std::nullopt, duration == 0);
        // Only rows with a positive range end give the fake a seekable range. The others leave it
        // unset.
        if (rangeEnd > 0)
            fake->range = std::make_pair(rangeStart, rangeEnd);
        fake->tickAt(rangeStart);
        controller->seek(target);
        QCOMPARE(fake->seeks.size(), expected ? 1 : 0);
        if (expected) {
            QCOMPARE(fake->seeks.first().seconds, *expected);
            // User seeks are exact, and the controller's position takes the target before the
            // engine confirms it.
            QCOMPARE(fake->seeks.first().mode, PlayerBackend::SeekMode::exact);
            QCOMPARE(controller->position(), *expected);
        }
    }

    void showsBufferingOnlyForLongJumpsUntilTheSeekEnds()
    {
        playOnDemand(100);
        fake->tickAt(10);
        // A 2 s jump from 10 shows no buffering, but the following jump to 16 does.
        controller->seek(12);
        QVERIFY(!controller->isBuffering());
        controller->seek(16);
        QVERIFY(controller->isBuffering());
        fake->keepsUp = false;
        // With keepsUp false the finished seek leaves buffering shown. Only the engine's end of
        // buffering clears it.
        Q_EMIT fake->seekFinished();
        QVERIFY(controller->isBuffering());
        Q_EMIT fake->bufferingChanged(false);
        QVERIFY(!controller->isBuffering());
    }

    void knowsTheLiveWindowAndEdge_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("position");
        QTest::addColumn<bool>("hasWindow");
        QTest::addColumn<bool>("atEdge");
        // Traced: a 30 s range is no window, while a 31 s range is. 1018.5 is 11.5 s behind the
        // end at 1030 and counts as the edge; 1018 is 12 s behind and does not. With no range the
        // item is at the edge.
        QTest::newRow("30 s window") << 1000.0 << 1030.0 << 1018.5 << false << true;
        QTest::newRow("12 s behind") << 1000.0 << 1030.0 << 1018.0 << false << false;
        QTest::newRow("31 s window") << 1000.0 << 1031.0 << 1000.0 << true << false;
        QTest::newRow("no range") << 0.0 << 0.0 << 5.0 << false << true;
    }
    void knowsTheLiveWindowAndEdge()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, position);
        QFETCH(bool, hasWindow);
        QFETCH(bool, atEdge);
        playOnDemand(0, std::nullopt, true);
        if (end > 0)
            fake->range = std::make_pair(start, end);
        fake->tickAt(position);
        QCOMPARE(controller->liveWindow().has_value(), hasWindow);
        if (hasWindow)
            QCOMPARE(*controller->liveWindow(), std::make_pair(start, end));
        QCOMPARE(controller->atLiveEdge(), atEdge);
    }

    void goesLiveTwoSecondsBeforeTheEnd()
    {
        playOnDemand(0, std::nullopt, true);
        // Without a range, goLive does nothing. With range 0–500 it seeks to 498, 2 s before the
        // end, and resumes playing.
        fake->tickAt(100);
        controller->goLive();
        QVERIFY(fake->seeks.isEmpty());
        fake->range = std::make_pair(0.0, 500.0);
        fake->tickAt(100);
        fake->playing = false;
        controller->goLive();
        QCOMPARE(fake->seeks.size(), 1);
        QCOMPARE(fake->seeks.first().seconds, 498.0);
        QVERIFY(fake->playing);
    }

    void clampsTheVolumeAndUnmutesAboveZero()
    {
        // Volume is clamped to 0–1 in both the controller and the engine. Setting 0 keeps the
        // mute, any volume above zero unmutes, and two toggles restore the state.
        controller->setVolume(1.5);
        QCOMPARE(controller->volume(), 1.0);
        QCOMPARE(fake->volumeValue, 1.0);
        controller->toggleMute();
        QVERIFY(controller->muted());
        QVERIFY(fake->mutedValue);
        controller->setVolume(-0.2);
        QCOMPARE(controller->volume(), 0.0);
        QVERIFY(controller->muted());
        controller->setVolume(0.3);
        QCOMPARE(controller->volume(), 0.3);
        QVERIFY(!controller->muted());
        QVERIFY(!fake->mutedValue);
        controller->toggleMute();
        controller->toggleMute();
        QVERIFY(!controller->muted());
    }

    void capsTheBitRateAtTheChosenVariant()
    {
        // Before any master playlist is known, the label is the single-variant text.
        QCOMPARE(controller->variantLabel(), QStringLiteral("única"));
        playOnDemand(100);
        Q_EMIT fake->masterPlaylistLoaded(QStringLiteral("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=3000000,RESOLUTION=1280x720\n"
                                                         "a.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=640x360\nb.m3u8\n"));
        QCOMPARE(controller->variants().size(), 2);
        QCOMPARE(controller->variantLabel(), QStringLiteral("automática"));
        controller->selectVariant(controller->variants().first());
        // Traced: a 3,000,000 b/s variant gives a cap of 3,150,000, which is 5 % above its
        // bandwidth. Choosing automatic sends 0 to lift the cap.
        QCOMPARE(fake->maxBitrates, QList<quint64>{3150000});
        QCOMPARE(controller->variantLabel(), QStringLiteral("720p · 3.0 Mb/s"));
        controller->selectVariant(std::nullopt);
        QCOMPARE(fake->maxBitrates, (QList<quint64>{3150000, 0}));

        // A new load drops the variants and the chosen one.
        controller->load(request(QStringLiteral("http://127.0.0.1/other.mp4")), QStringLiteral("UA"));
        QVERIFY(controller->variants().isEmpty());
        QVERIFY(!controller->chosenVariant());
    }

    void buildsTheTrackMenuFromTheStreams()
    {
        playOnDemand(100);
        fake->streamList = multiTrackStreams;
        fake->selected = {QStringLiteral("s/v"), QStringLiteral("s/a-de"), QStringLiteral("s/t-c")};
        Q_EMIT fake->streamsChanged();
        const TrackMenu menu = controller->tracks();
        // Audio entries are numbered by position among audio streams and named from their language
        // codes.
        QCOMPARE(menu.audio, (QList<MediaTrack>{{0, QStringLiteral("Inglés")}, {1, QStringLiteral("Alemán")}}));
        // Subtitles start with −1 for none. The unlabelled stream at index 1 becomes track 2, and
        // the titled stream shows its title instead of its language.
        QCOMPARE(menu.subtitles, (QList<MediaTrack>{{-1, QStringLiteral("Sin subtítulos")},
                                                    {0, QStringLiteral("Inglés")},
                                                    {1, QStringLiteral("Pista 2")},
                                                    {2, QStringLiteral("Comentarios")}}));
        // The current indices come from the engine's selection: s/a-de is audio 1 and s/t-c is
        // subtitle 2.
        QCOMPARE(menu.currentAudio, 1);
        QCOMPARE(menu.currentSubtitle, 2);

        fake->selected = {QStringLiteral("s/v"), QStringLiteral("s/a-en")};
        Q_EMIT fake->streamsChanged();
        QCOMPARE(controller->tracks().currentAudio, 0);
        // With no text stream selected, the current subtitle is −1.
        QCOMPARE(controller->tracks().currentSubtitle, -1);

        controller->load(request(QStringLiteral("http://127.0.0.1/next.mp4")), QStringLiteral("UA"));
        // A new load empties the menu until the new item's streams arrive.
        QCOMPARE(controller->tracks(), TrackMenu());
    }

    void namesTracksInTheInterfaceLanguage()
    {
        Localized::setCurrent(AppLanguage::english);
        // A three-letter code is named in the interface language, an undetermined code falls back
        // to the track number (index 2 gives 3), and a two-letter code is also named.
        QCOMPARE(PlayerTracks::displayName({QStringLiteral("a"), PlayerStream::Kind::audio, QStringLiteral("ger"), {}, {}}, 0),
                 QStringLiteral("German"));
        QCOMPARE(PlayerTracks::displayName({QStringLiteral("a"), PlayerStream::Kind::audio, QStringLiteral("und"), {}, {}}, 2),
                 QStringLiteral("Track 3"));
        QCOMPARE(PlayerTracks::displayName({QStringLiteral("a"), PlayerStream::Kind::audio, QStringLiteral("fi"), {}, {}}, 0),
                 QStringLiteral("Finnish"));
    }

    void selectsTracksByListingTheWholeSelection()
    {
        playOnDemand(100);
        fake->streamList = multiTrackStreams;
        fake->selected = {QStringLiteral("s/v"), QStringLiteral("s/a-en"), QStringLiteral("s/t-en")};
        // A selection always lists the full set: video and subtitle are kept, and the new audio
        // stream is appended last.
        controller->selectAudio(1);
        QCOMPARE(fake->selections.last(), (QStringList{QStringLiteral("s/v"), QStringLiteral("s/t-en"), QStringLiteral("s/a-de")}));
        fake->selected = {QStringLiteral("s/v"), QStringLiteral("s/a-en"), QStringLiteral("s/t-en")};
        const qsizetype before = fake->selections.size();
        // −1 turns subtitles off through the subtitles flag without a new selection. Choosing the
        // already selected stream only turns them back on, while index 2 replaces the text stream
        // in a full selection.
        controller->selectSubtitle(-1);
        QCOMPARE(fake->selections.size(), before);
        QVERIFY(!fake->subtitles);
        QCOMPARE(controller->tracks().currentSubtitle, -1);
        controller->selectSubtitle(0);
        QCOMPARE(fake->selections.size(), before);
        QVERIFY(fake->subtitles);
        QCOMPARE(controller->tracks().currentSubtitle, 0);
        controller->selectSubtitle(2);
        QCOMPARE(fake->selections.last(), (QStringList{QStringLiteral("s/v"), QStringLiteral("s/a-en"), QStringLiteral("s/t-c")}));

        const qsizetype made = fake->selections.size();
        // Out-of-range indices are ignored: audio −1, audio 2 with only two audio streams, and
        // subtitle 7.
        controller->selectAudio(-1);
        controller->selectAudio(2);
        controller->selectSubtitle(7);
        QCOMPARE(fake->selections.size(), made);
    }

    void selectingBeforeTheEngineChoseKeepsPictureAndSound()
    {
        playOnDemand(100);
        fake->streamList = multiTrackStreams;
        // With no engine selection yet, the first video and first audio stream are kept beside the
        // chosen subtitle.
        controller->selectSubtitle(0);
        QCOMPARE(fake->selections.last(), (QStringList{QStringLiteral("s/v"), QStringLiteral("s/a-en"), QStringLiteral("s/t-en")}));
    }

    void streamWithoutSubtitlesHasNoSubtitleMenu()
    {
        playOnDemand(100);
        // Only the video and English audio streams exist, so there is no subtitle menu. −1 then
        // selects nothing and leaves subtitles on.
        fake->streamList = multiTrackStreams.mid(0, 2);
        Q_EMIT fake->streamsChanged();
        QVERIFY(controller->tracks().subtitles.isEmpty());
        controller->selectSubtitle(-1);
        QVERIFY(fake->selections.isEmpty());
        QVERIFY(fake->subtitles);
    }

    void asksForTracksOnlyWhileNoAudioIsKnown()
    {
        playOnDemand(100);
        // The streams only appear at tick 10. Ticks keep asking for streams while no audio is
        // known, so the later tracks are still picked up.
        for (int tick = 1; tick <= 30; ++tick) {
            if (tick == 10) {
                fake->streamList = multiTrackStreams;
                fake->selected = {QStringLiteral("s/a-en")};
            }
            fake->tickAt(tick);
        }
        QCOMPARE(controller->tracks().audio.size(), 2);
    }

    void followsTheBufferOnlyWhilePlaying()
    {
        controller->load(request(QStringLiteral("http://127.0.0.1/a.mp4")), QStringLiteral("UA"));
        // A buffering report before ready counts as loading and is not shown as buffering.
        Q_EMIT fake->bufferingChanged(true);
        QVERIFY(!controller->isBuffering());
        Q_EMIT fake->ready();
        Q_EMIT fake->bufferingChanged(true);
        QVERIFY(controller->isBuffering());
        Q_EMIT fake->bufferingChanged(false);
        QVERIFY(!controller->isBuffering());
    }
};

QTEST_GUILESS_MAIN(PlayerControllerRulesTest)
#include "tst_playercontrollerrules.moc"
