/*
 * Drives a PlayerController through the shared PlaybackMedia fixtures with Spanish labels and
 * silent audio output, with a FrameCounter attached as video sink so that frame flow can be
 * checked. The first test waits for the multi-track file's menu, compares its localized audio and
 * subtitle entries, switches tracks through selectAudio and selectSubtitle, and expects tracks()
 * to follow and frames to keep arriving. The second test fires twenty loads at random short
 * intervals and then one final multi-track load. It expects the controller to settle on that last
 * request in playing state, with no failure, idle or ended report left over.
 */
#include "PlaybackMedia.h"

#include "foundation/Localized.h"
#include "playback/GstPlayerBackend.h"
#include "playback/PlayerController.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds a movie-kind request; every other PlaybackRequest field keeps its default.
PlaybackRequest request(const QUrl &url)
{
    PlaybackRequest r;
    r.url = url;
    r.kind = MediaKind::movie;
    return r;
}

const QString userAgent = QStringLiteral("Nabrio test");

} // namespace

class PlayerControllerTracksTest : public QObject
{
    Q_OBJECT

    PlaybackMedia &media = PlaybackMedia::shared();

private Q_SLOTS:
    // The language is set before any controller exists, so the menu labels compared below come out
    // in Spanish; a failed QVERIFY here makes Qt Test skip every test in the class.
    void initTestCase()
    {
        Localized::setCurrent(AppLanguage::spanish);
        GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
        QVERIFY(media.isValid());
    }

    void switchesAudioAndSubtitleTracks()
    {
        PlayerController controller;
        FrameCounter sink;
        controller.player()->addVideoSink(&sink);
        controller.load(request(media.multiTrack()), userAgent);
        // currentAudio gets its own wait because the list of two tracks may appear before a
        // current track is chosen.
        QTRY_COMPARE_WITH_TIMEOUT(controller.tracks().audio.size(), 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(controller.tracks().currentAudio, 0, 3000);
        const TrackMenu menu = controller.tracks();
        QCOMPARE(menu.audio, (QList<MediaTrack>{{0, QStringLiteral("Inglés")}, {1, QStringLiteral("Alemán")}}));
        // The subtitle list starts with the entry -1 for no subtitles, so selectSubtitle(-1) below
        // switches them off.
        QCOMPARE(menu.subtitles, (QList<MediaTrack>{{-1, QStringLiteral("Sin subtítulos")}, {0, QStringLiteral("Inglés")}}));

        controller.selectAudio(1);
        QTRY_COMPARE_WITH_TIMEOUT(controller.tracks().currentAudio, 1, 3000);
        controller.selectSubtitle(-1);
        QTRY_COMPARE_WITH_TIMEOUT(controller.tracks().currentSubtitle, -1, 3000);
        // Turning subtitles off must not disturb the audio track chosen just before.
        QCOMPARE(controller.tracks().currentAudio, 1);
        controller.selectSubtitle(0);
        QTRY_COMPARE_WITH_TIMEOUT(controller.tracks().currentSubtitle, 0, 3000);

        // A selection lists the picture again, so the video keeps coming.
        const int frames = sink.frames;
        // More than ten new frames within 3 s shows the picture resumed after the last switch, and
        // it was not a single leftover frame.
        QTRY_VERIFY_WITH_TIMEOUT(sink.frames > frames + 10, 3000);
        QCOMPARE(controller.state(), PlayerController::State::playing);
    }

    void survivesTwentyQuickLoads()
    {
        PlayerController controller;
        FrameCounter sink;
        controller.player()->addVideoSink(&sink);
        int ends = 0;
        // Counted across the whole test and checked to be 0 at the end, so none of the interrupted
        // loads may report an end.
        QObject::connect(&controller, &EngineController::ended, [&ends] { ++ends; });
        const QList<QUrl> urls = {media.mp4(), media.ts(), media.hlsVod(), media.hlsMaster(), media.audioOnly()};
        for (int i = 0; i < 20; ++i) {
            QUrl url = urls.at(i % urls.size());
            // A distinct query per load keeps the URLs apart even though i % 5 repeats each
            // fixture four times.
            url.setQuery(QStringLiteral("n=%1").arg(i));
            controller.load(request(url), userAgent);
            // A random pause of 0 to 39 ms lets each new load hit the previous one at a different
            // stage.
            QTest::qWait(QRandomGenerator::global()->bounded(40));
        }
        QList<PlayerController::State> states;
        // Connected only after the loop, so states records just the transitions seen from the
        // final load onward.
        connect(&controller, &PlayerController::stateChanged, this, [&] { states.append(controller.state()); });
        controller.load(request(media.multiTrack()), userAgent);
        QTRY_COMPARE_WITH_TIMEOUT(controller.tracks().audio.size(), 2, 5000);
        // Waiting for position to pass 1 proves playback really advanced, not only that the tracks
        // were listed.
        QTRY_VERIFY_WITH_TIMEOUT(controller.position() > 1, 5000);
        // The previous load may still have been loading: then only "playing" follows.
        QVERIFY(!states.contains(PlayerController::State::failed));
        QVERIFY(!states.contains(PlayerController::State::idle));
        QCOMPARE(states.last(), PlayerController::State::playing);
        QCOMPARE(controller.state(), PlayerController::State::playing);
        // Everything below must describe the last request only: its URL, no variants, its 640x360
        // picture and no error context.
        QCOMPARE(controller.currentRequest()->url, media.multiTrack());
        QVERIFY(controller.variants().isEmpty());
        QCOMPARE(controller.stats().resolution, QSizeF(640, 360));
        QVERIFY(!controller.errorContext());
        QCOMPARE(ends, 0);
        QVERIFY(sink.frames > 0);
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(PlayerControllerTracksTest)
#include "tst_playercontrollertracks.moc"
