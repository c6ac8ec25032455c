/*
 * Drives GstPlayerBackend against the shared PlaybackMedia fixtures to check stream listing,
 * master-playlist hand-over and the facts kept on failure. failureOf opens one address in a fresh
 * player and returns the PlayerErrorFacts of its first failed signal. Routes added to the shared
 * server stay in place for the rest of the run.
 */
#include "PlaybackMedia.h"

#include "playback/GstPlayerBackend.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

class GstPlayerBackendTest : public QObject
{
    Q_OBJECT

    PlaybackMedia &media = PlaybackMedia::shared();

    // The 20-second watchdog default exceeds the 5-second wait, so only a real error ends the
    // wait; with no failure, default facts are returned.
    static PlayerErrorFacts failureOf(const QUrl &url, int watchdogMs = 20000)
    {
        GstPlayerBackend player;
        player.setWatchdogInterval(watchdogMs);
        QSignalSpy failed(&player, &PlayerBackend::failed);
        player.open(url, {});
        if (!failed.wait(5000) && failed.isEmpty())
            return {};
        return failed.first().first().value<PlayerErrorFacts>();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Silent output is set before any player is built.
        GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
        QVERIFY(media.isValid());
    }

    void announcesEveryStreamWithItsLanguage()
    {
        GstPlayerBackend player;
        QSignalSpy ready(&player, &PlayerBackend::ready);
        player.open(media.multiTrack(), {});
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, 5000);
        // Stream selection can arrive after ready, so it is polled.
        QTRY_VERIFY(!player.selectedStreamIds().isEmpty());
        QList<PlayerStream::Kind> kinds;
        QStringList languages;
        for (const PlayerStream &stream : player.streams()) {
            kinds.append(stream.kind);
            languages.append(stream.languageCode);
            QVERIFY(!stream.codec.isEmpty());
        }
        QCOMPARE(kinds, (QList<PlayerStream::Kind>{PlayerStream::Kind::video, PlayerStream::Kind::audio, PlayerStream::Kind::audio,
                                                   PlayerStream::Kind::text}));
        // mid(1) skips the video stream, whose language is not checked.
        QCOMPARE(languages.mid(1), (QStringList{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("en")}));
    }

    void handsOverTheMasterPlaylistWithoutASecondRequest()
    {
        GstPlayerBackend player;
        QSignalSpy manifest(&player, &PlayerBackend::masterPlaylistLoaded);
        media.server().clearRequests();
        player.open(media.hlsMaster(), {});
        QTRY_COMPARE_WITH_TIMEOUT(manifest.size(), 1, 5000);
        QCOMPARE(manifest.first().first().toString().count(QStringLiteral("#EXT-X-STREAM-INF")), 3);
        // The manifest comes out of the player's own download: the master playlist is requested
        // only once.
        QCOMPARE(media.server().requestsTo(QStringLiteral("/media/master/master.m3u8")).size(), 1);
    }

    void keepsTheFactsOfAFailure()
    {
        const PlayerErrorFacts missing = failureOf(media.url(QStringLiteral("/media/missing.mp4")));
        QCOMPARE(missing.domain, QStringLiteral("gst-resource-error-quark"));
        QCOMPARE(missing.httpStatus, 404);
        QCOMPARE(missing.sourceElement, QStringLiteral("souphttpsrc"));
        QCOMPARE(missing.message, QStringLiteral("Not Found"));

        QCOMPARE(failureOf(media.uaLocked()).httpStatus, 403);

        // Listening reserves a free port; closing it at once makes the connection be refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QUrl refusedUrl(QStringLiteral("http://127.0.0.1:%1/x.mp4").arg(closed.serverPort()));
        closed.close();
        const PlayerErrorFacts refused = failureOf(refusedUrl);
        QCOMPARE(refused.message, QStringLiteral("Internal data stream error."));
        QVERIFY2(refused.networkError.contains(QLatin1String("Connection refused")), qPrintable(refused.networkError));
    }

    void failsAtOnceOnAWebPageServedAsVideo()
    {
        // An HTML answer fails at once as a missing media type, not through the watchdog.
        media.server().route(QStringLiteral("/page.mp4"), TestResponse{200, "<html><body>login</body></html>", "text/html"});
        const PlayerErrorFacts page = failureOf(media.url(QStringLiteral("/page.mp4")));
        QCOMPARE(page.missingMediaType, QStringLiteral("text/html"));
        QVERIFY(!page.timedOut);
    }

    void giveUpOnAStreamThatNeverStarts()
    {
        TestResponse stalled;
        stalled.delayMs = 3000;
        stalled.contentType = "video/mp4";
        media.server().route(QStringLiteral("/stalled.mp4"), stalled);
        // The 3-second delay outlasts the 500 ms watchdog, so the failure must come from the
        // watchdog.
        const PlayerErrorFacts facts = failureOf(media.url(QStringLiteral("/stalled.mp4")), 500);
        QVERIFY(facts.timedOut);
        QCOMPARE(facts.domain, QStringLiteral("gst-stream-error-quark"));
    }
};

QTEST_GUILESS_MAIN(GstPlayerBackendTest)
#include "tst_gstplayerbackend.moc"
