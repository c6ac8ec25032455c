/*
 * Checks the pieces of PlaybackQuality with fixed clock times instead of real time. FluidityMeter
 * turns pairs of time and media position into a playback-speed rate, published only once enough
 * playing samples sit in its window. StallHistory counts stalls over a span of samples. evaluate
 * combines stream statistics, a stall count, a tick count and a waiting flag into a SignalQuality.
 * Every sample time is an offset from a default-built time point, so results do not depend on when
 * the test runs.
 */
#include "playback/PlaybackQuality.h"

#include <QTest>

using namespace std::chrono_literals;
using PlaybackQuality::Clock;

// Needed so SignalQuality can be a column in data-driven rows.
Q_DECLARE_METATYPE(SignalQuality)

namespace {

const Clock::time_point origin {};

// A baseline scored excellent: declared and observed rates both at 3 Mb/s, 10 s buffered and
// normal speed. Each row changes one field from it.
StreamStats healthy()
{
    StreamStats stats;
    stats.observedBitrate = 3'000'000;
    stats.indicatedBitrate = 3'000'000;
    stats.bufferedSeconds = 10;
    stats.playbackRate = 1.0;
    return stats;
}

} // namespace

class PlaybackQualityTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fluidityIsPublishedFromTheFourthPlayingSample()
    {
        PlaybackQuality::FluidityMeter meter;
        QVERIFY(!meter.sample(origin, 0, true)); // the first sample only sets the start
        QVERIFY(!meter.sample(origin + 1s, 1, true));
        QVERIFY(!meter.sample(origin + 2s, 2, true));
        QVERIFY(!meter.sample(origin + 3s, 3, true));
        // Four intervals of 1 s of media in 1 s give a rate of exactly 1.
        const std::optional<double> rate = meter.sample(origin + 4s, 4, true);
        QVERIFY(rate);
        QCOMPARE(*rate, 1.0);
    }

    void fastSamplesAreCappedAndSlowOnesAveraged()
    {
        PlaybackQuality::FluidityMeter meter;
        meter.sample(origin, 0, true);
        // 2.5 s of media in 1 s counts as 1.2; then three samples at half speed.
        meter.sample(origin + 1s, 2.5, true);
        meter.sample(origin + 2s, 3.0, true);
        meter.sample(origin + 3s, 3.5, true);
        const std::optional<double> rate = meter.sample(origin + 4s, 4.0, true);
        QVERIFY(rate);
        // The average of the four samples is (1.2 + 1.5) / 4 = 0.675.
        QCOMPARE(*rate, (1.2 + 0.5 + 0.5 + 0.5) / 4);
    }

    void aJumpEmptiesTheWindowAndKeepsTheRate()
    {
        PlaybackQuality::FluidityMeter meter;
        double position = 0;
        for (int second = 0; second <= 4; ++second)
            meter.sample(origin + std::chrono::seconds(second), position++, true);
        // A seek forward by 60 s: more than 3 × dt + 1.
        QVERIFY(!meter.sample(origin + 5s, 64, true));
        position = 64;
        for (int second = 6; second <= 8; ++second)
            QVERIFY(!meter.sample(origin + std::chrono::seconds(second), ++position, true));
        QVERIFY(meter.sample(origin + 9s, ++position, true));
        // And backwards by more than half a second.
        QVERIFY(!meter.sample(origin + 10s, position - 1, true));
    }

    void pausedAndTooCloseSamplesAddNothing()
    {
        PlaybackQuality::FluidityMeter meter;
        meter.sample(origin, 0, true);
        // Paused samples return nothing, whatever the position.
        for (int second = 1; second <= 6; ++second)
            QVERIFY(!meter.sample(origin + std::chrono::seconds(second), 0, false));
        // Samples 50 ms apart or closer are skipped, but move the start.
        meter.sample(origin + 7s, 1, true);
        meter.sample(origin + 7s + 40ms, 1.04, true);
        meter.sample(origin + 8s, 2, true);
        meter.sample(origin + 9s, 3, true);
        // A sample exactly 50 ms after the last one is skipped too, and the rate first appears at
        // 10 s.
        QVERIFY(!meter.sample(origin + 9s + 50ms, 3.05, true));
        QVERIFY(meter.sample(origin + 10s, 4, true));
    }

    void theWindowKeepsSixteenSamples()
    {
        PlaybackQuality::FluidityMeter meter;
        meter.sample(origin, 0, true);
        double position = 0;
        int second = 0;
        // Sixteen samples at 0.5, then sixteen at full speed: only the last sixteen count.
        for (int i = 0; i < 16; ++i)
            meter.sample(origin + std::chrono::seconds(++second), position += 0.5, true);
        std::optional<double> rate;
        for (int i = 0; i < 16; ++i)
            rate = meter.sample(origin + std::chrono::seconds(++second), position += 1, true);
        // A result of exactly 1.0 shows that none of the half-speed samples remain.
        QCOMPARE(rate.value_or(0), 1.0);
    }

    void stallHistorySpansThirtySamples()
    {
        PlaybackQuality::StallHistory history;
        // While the 0 is still in the span, each record of 1 returns 1, for thirty samples in all.
        QCOMPARE(history.record(0), 0);
        QCOMPARE(history.record(1), 1);
        for (int i = 0; i < 28; ++i)
            QCOMPARE(history.record(1), 1);
        // The thirty-first sample pushes the 0 out.
        QCOMPARE(history.record(1), 0);
    }

    // The columns mirror evaluate's first four arguments. Unknown comes before the third tick or
    // with nothing measured. One stall with a 2 s buffer, or two stalls, give poor. A buffer under
    // 1.5 s, or waiting for data, gives fair.
    void scoresTheMeasuredParts_data()
    {
        QTest::addColumn<StreamStats>("stats");
        QTest::addColumn<int>("stallDelta");
        QTest::addColumn<int>("tick");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<SignalQuality>("expected");

        QTest::newRow("healthy") << healthy() << 0 << 3 << false << SignalQuality::excellent;
        QTest::newRow("first two ticks") << healthy() << 0 << 2 << false << SignalQuality::unknown;
        StreamStats nothingYet;
        QTest::newRow("no bit rate nor buffer yet") << nothingYet << 0 << 10 << false << SignalQuality::unknown;
        StreamStats shortBuffer = healthy();
        shortBuffer.bufferedSeconds = 2;
        QTest::newRow("one stall and 2 s of buffer") << shortBuffer << 1 << 10 << false << SignalQuality::poor;
        QTest::newRow("two stalls") << healthy() << 2 << 10 << false << SignalQuality::poor;
        StreamStats thinBuffer = healthy();
        thinBuffer.bufferedSeconds = 1;
        QTest::newRow("buffer under 1.5 s") << thinBuffer << 0 << 10 << false << SignalQuality::fair;
        StreamStats slowNetwork = healthy();
        slowNetwork.observedBitrate = 2'000'000;
        // Observed over declared: 2/3 scores good and 1/2 scores fair, while a declared rate of 0
        // counts as a ratio of 1.
        QTest::newRow("observed at two thirds of declared") << slowNetwork << 0 << 10 << false << SignalQuality::good;
        slowNetwork.observedBitrate = 1'500'000;
        QTest::newRow("observed at half of declared") << slowNetwork << 0 << 10 << false << SignalQuality::fair;
        StreamStats undeclared = healthy();
        undeclared.indicatedBitrate = 0;
        undeclared.observedBitrate = 500'000;
        QTest::newRow("no declared rate means a ratio of 1") << undeclared << 0 << 10 << false << SignalQuality::excellent;
        QTest::newRow("waiting for data") << healthy() << 0 << 10 << true << SignalQuality::fair;
        StreamStats thinPicture = healthy();
        thinPicture.observedBitrate = thinPicture.indicatedBitrate = 300'000;
        // At 300 kb/s a picture scores good, while audio at 128 kb/s scores excellent, so a low
        // rate counts against video but not against audio.
        QTest::newRow("thin picture") << thinPicture << 0 << 10 << false << SignalQuality::good;
        StreamStats radio = thinPicture;
        radio.isAudioOnly = true;
        radio.observedBitrate = radio.indicatedBitrate = 128'000;
        QTest::newRow("radio at 128 kb/s") << radio << 0 << 10 << false << SignalQuality::excellent;
        StreamStats slow = healthy();
        slow.playbackRate = 0.9;
        // Playback speed 0.9 scores good, 0.7 fair and 0.5 poor.
        QTest::newRow("rate 0.9") << slow << 0 << 10 << false << SignalQuality::good;
        slow.playbackRate = 0.7;
        QTest::newRow("rate 0.7") << slow << 0 << 10 << false << SignalQuality::fair;
        slow.playbackRate = 0.5;
        QTest::newRow("rate 0.5") << slow << 0 << 10 << false << SignalQuality::poor;
        StreamStats everythingWrong = slow;
        everythingWrong.bufferedSeconds = 0.5;
        // Five stalls, a 0.5 s buffer, waiting and speed 0.5 together still score poor, the lowest
        // grade used.
        QTest::newRow("never below poor") << everythingWrong << 5 << 10 << true << SignalQuality::poor;
        StreamStats bufferOnly;
        bufferOnly.bufferedSeconds = 8;
        QTest::newRow("buffer without a bit rate") << bufferOnly << 0 << 10 << false << SignalQuality::excellent;
        StreamStats unmeasuredBuffer = healthy();
        unmeasuredBuffer.bufferedSeconds = 0;
        unmeasuredBuffer.bufferUnknown = true;
        // With bufferUnknown set the buffer is not scored, even at 0 s; an unknown buffer with
        // nothing else measured gives unknown.
        QTest::newRow("an unknown buffer is never short") << unmeasuredBuffer << 0 << 10 << false << SignalQuality::excellent;
        StreamStats unknownOnly;
        unknownOnly.bufferedSeconds = 8;
        unknownOnly.bufferUnknown = true;
        QTest::newRow("an unknown buffer alone says nothing") << unknownOnly << 0 << 10 << false << SignalQuality::unknown;
    }

    void aProgressiveFileIsNotScoredOnItsBuffer()
    {
        // What a demuxer passes on from a single file is bounded by the decoders' queues (about
        // a second on GStreamer), however fast the server delivers.
        StreamStats file = healthy();
        file.bufferedSeconds = 1.08;
        // With the fifth argument false the 1.08 s buffer is not scored and the result is
        // excellent. With it true the buffer counts as under 1.5 s, giving fair, and a single
        // stall also lowers the score to fair.
        QCOMPARE(PlaybackQuality::evaluate(file, 0, 10, false, false), SignalQuality::excellent);
        QCOMPARE(PlaybackQuality::evaluate(file, 0, 10, false, true), SignalQuality::fair);
        QCOMPARE(PlaybackQuality::evaluate(file, 1, 10, false, false), SignalQuality::fair);
    }

    void scoresTheMeasuredParts()
    {
        QFETCH(StreamStats, stats);
        QFETCH(int, stallDelta);
        QFETCH(int, tick);
        QFETCH(bool, waiting);
        QFETCH(SignalQuality, expected);
        // The four-argument call scores the buffer, as the buffer under 1.5 s row shows.
        QCOMPARE(PlaybackQuality::evaluate(stats, stallDelta, tick, waiting), expected);
    }
};

QTEST_GUILESS_MAIN(PlaybackQualityTest)
#include "tst_playbackquality.moc"
