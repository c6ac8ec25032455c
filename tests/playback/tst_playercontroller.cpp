/*
 * Plays media from a shared PlaybackMedia server through PlayerController on the GStreamer backend
 * with silent audio. Each test makes a Player, which attaches a frame-counting sink and counts
 * ended signals. The test loads a request with a user agent, then waits in QTRY loops for a state,
 * a frame count or a failure. Covered here are playing MP4, transport stream and HLS to the end,
 * the user agent the server checks, the order of states, retry, variant selection and the error
 * context of failed loads.
 */
#include "PlaybackMedia.h"

#include "playback/GstPlayerBackend.h"
#include "playback/PlayerController.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Every request is marked as a movie; only the address varies.
PlaybackRequest request(const QUrl &url)
{
    PlaybackRequest r;
    r.url = url;
    r.kind = MediaKind::movie;
    return r;
}

// The agent the locked route accepts; loads that should succeed pass it.
const QString userAgent = QString::fromLatin1(PlaybackMedia::lockedUserAgent());

// A controller on GStreamer with a frame-counting sink and a count of its end reports.
struct Player {
    Player()
    {
        controller.player()->addVideoSink(&sink);
        QObject::connect(&controller, &EngineController::ended, [this] { ++ends; });
    }
    PlayerController controller;
    FrameCounter sink;
    int ends = 0;
};

} // namespace

class PlayerControllerTest : public QObject
{
    Q_OBJECT

    PlaybackMedia &media = PlaybackMedia::shared();

private Q_SLOTS:
    void initTestCase()
    {
        GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
        QVERIFY(media.isValid());
    }

    void playsEveryFormatToItsEndOnce()
    {
        // All three at once: the clips take 5 s each.
        Player mp4, ts, hls;
        mp4.controller.load(request(media.mp4()), userAgent);
        ts.controller.load(request(media.ts()), userAgent);
        hls.controller.load(request(media.hlsMaster()), userAgent);
        for (Player *player : {&mp4, &ts, &hls})
            QTRY_VERIFY_WITH_TIMEOUT(player->ends == 1 || player->controller.state() == PlayerController::State::failed, 12000);
        // The extra 1.2 s would catch a second end report. Afterwards the state must still be
        // playing and the count still 1.
        QTest::qWait(1200);
        for (Player *player : {&mp4, &ts, &hls}) {
            QCOMPARE(player->controller.state(), PlayerController::State::playing);
            QCOMPARE(player->ends, 1);
            // At least 100 frames over about 5 s of video; the count is printed on failure.
            QVERIFY2(player->sink.frames >= 100, qPrintable(QString::number(player->sink.frames)));
            QCOMPARE(player->controller.duration() > 4.5 && player->controller.duration() < 5.5, true);
        }
        QCOMPARE(mp4.controller.stats().resolution, QSizeF(640, 360));
        // Three HLS variants, the first in the list at 360 lines.
        QCOMPARE(hls.controller.variants().size(), 3);
        QCOMPARE(hls.controller.variants().first().height, 360);
    }

    void playsOnlyWithTheUserAgentTheServerWants()
    {
        Player player;
        player.controller.load(request(media.uaLocked()), QStringLiteral("Mozilla/5.0"));
        QTRY_COMPARE_WITH_TIMEOUT(player.controller.state(), PlayerController::State::failed, 5000);
        // A different agent is refused with 403, which appears in the error context.
        QCOMPARE(player.controller.errorContext()->logStatusCode, 403);

        media.server().clearRequests();
        // Spaces and a newline around the agent are trimmed: every recorded request, at least
        // three of them, carries the agent exactly.
        player.controller.load(request(media.uaLocked()), QStringLiteral("  ") + userAgent + QStringLiteral("\n"));
        QTRY_VERIFY_WITH_TIMEOUT(player.sink.frames > 10, 5000);
        QCOMPARE(player.controller.state(), PlayerController::State::playing);
        const QList<RecordedRequest> requests = media.server().requests();
        QVERIFY(requests.size() >= 3);
        for (const RecordedRequest &r : requests)
            QCOMPARE(r.header("user-agent"), PlaybackMedia::lockedUserAgent());
    }

    void goesFromIdleThroughLoadingToPlayingAndIgnoresTheSameAddress()
    {
        Player player;
        QCOMPARE(player.controller.state(), PlayerController::State::idle);
        QList<PlayerController::State> states;
        connect(&player.controller, &PlayerController::stateChanged, this, [&] { states.append(player.controller.state()); });
        QSignalSpy ready(player.controller.player(), &PlayerBackend::ready);
        player.controller.load(request(media.mp4()), userAgent);
        QTRY_COMPARE_WITH_TIMEOUT(player.controller.state(), PlayerController::State::playing, 5000);
        QTRY_VERIFY(player.controller.isPlaying());
        QCOMPARE(states, (QList<PlayerController::State>{PlayerController::State::loading, PlayerController::State::playing}));

        // Loading the same address again emits no second ready signal and changes no state.
        player.controller.load(request(media.mp4()), userAgent);
        QTest::qWait(300);
        QCOMPARE(ready.size(), 1);
        QCOMPARE(states.size(), 2);

        player.controller.stop();
        QCOMPARE(player.controller.state(), PlayerController::State::idle);
        // stop() returns to idle at once and the backend drops its media.
        QVERIFY(!player.controller.player()->hasMedia());
    }

    void retryPublishesNoRequestThenTheRequestAndPlays()
    {
        Player player;
        // The third argument false loads without playing: the state reaches playing and a first
        // frame arrives, yet isPlaying stays false at position 0.
        player.controller.load(request(media.ts()), userAgent, false);
        QTRY_COMPARE_WITH_TIMEOUT(player.controller.state(), PlayerController::State::playing, 5000);
        QTRY_VERIFY(player.sink.frames >= 1);
        QTest::qWait(500);
        QVERIFY(!player.controller.isPlaying());
        QCOMPARE(player.controller.position(), 0.0);

        QList<std::optional<PlaybackRequest>> published;
        connect(&player.controller, &PlayerController::currentRequestChanged, this, [&] { published.append(player.controller.currentRequest()); });
        player.controller.retry(userAgent);
        // retry() publishes an empty request and then the same request again, before returning in
        // the loading state.
        QCOMPARE(published.size(), 2);
        QVERIFY(!published.at(0));
        QCOMPARE(published.at(1)->url, media.ts());
        QCOMPARE(player.controller.state(), PlayerController::State::loading);
        QTRY_VERIFY_WITH_TIMEOUT(player.controller.isPlaying() && player.controller.position() > 0, 5000);
    }

    void capsTheBitRateAtTheChosenVariant()
    {
        Player player;
        player.controller.vodBufferSeconds = 1;
        player.controller.load(request(media.hlsMaster()), userAgent);
        QTRY_COMPARE_WITH_TIMEOUT(player.controller.variants().size(), 3, 5000);
        // The list ends with its lowest variant, 180 lines tall.
        const StreamVariant lowest = player.controller.variants().last();
        QCOMPARE(lowest.height, 180);
        media.server().clearRequests();
        player.controller.selectVariant(lowest);
        QCOMPARE(player.controller.variantLabel(), lowest.label());
        // The sink's frame size confirms the switch, and the last segment fetched must come from
        // the v2 directory.
        QTRY_VERIFY_WITH_TIMEOUT(player.sink.lastSize == QSize(320, 180), 6000);
        // A segment already on its way may still come from the variant played before.
        QStringList segments;
        for (const RecordedRequest &r : media.server().requests()) {
            if (r.path.endsWith(QLatin1String(".ts")))
                segments.append(r.path);
        }
        QVERIFY(!segments.isEmpty());
        QVERIFY2(segments.last().contains(QLatin1String("/v2/")), qPrintable(segments.join(QLatin1Char(' '))));
    }

    void failsOnAWebPageServedAsVideo()
    {
        // A 200 response carrying HTML under an .mp4 path fails, with the text/html decoder named
        // as the underlying error.
        media.server().route(QStringLiteral("/login.mp4"), TestResponse{200, "<html><body>Login</body></html>", "text/html"});
        Player player;
        player.controller.load(request(media.url(QStringLiteral("/login.mp4"))), userAgent);
        QTRY_COMPARE_WITH_TIMEOUT(player.controller.state(), PlayerController::State::failed, 5000);
        QCOMPARE(player.controller.errorContext()->underlying, QStringLiteral("text/html decoder (text/html)"));
    }

    void failsWhenTheServerRefuses()
    {
        Player player;
        player.controller.load(request(media.url(QStringLiteral("/media/none.mp4"))), userAgent);
        QTRY_COMPARE_WITH_TIMEOUT(player.controller.state(), PlayerController::State::failed, 5000);
        // A missing file fails with 404, GStreamer's resource error domain, and the HTTP source
        // element as logDomain.
        const PlaybackErrorContext context = *player.controller.errorContext();
        QCOMPARE(context.logStatusCode, 404);
        QCOMPARE(context.errorDomain, QStringLiteral("gst-resource-error-quark"));
        QCOMPARE(context.logDomain, QStringLiteral("souphttpsrc"));
    }
};

QTEST_GUILESS_MAIN(PlayerControllerTest)
#include "tst_playercontroller.moc"
