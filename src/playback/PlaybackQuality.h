#pragma once

#include "model/SignalQuality.h"
#include "model/StreamStats.h"

#include <QList>

#include <chrono>
#include <optional>

// How smoothly a stream plays, measured at the player's one-second tick: the fluidity (how fast
// the position advances against the wall clock) and the five-step signal quality built from the
// measured statistics. The clock is passed in, so the rules run on any time line.
namespace PlaybackQuality {

using Clock = std::chrono::steady_clock;

// The position's advance per second of wall-clock time, averaged over the last 16 playing samples.
class FluidityMeter
{
public:
    // Takes one sample; gives the new playback rate once four samples are collected, nothing
    // while fewer are known or after a jump (which also starts the window afresh).
    std::optional<double> sample(Clock::time_point now, double position, bool isPlaying);
    void reset();

    static constexpr int windowSize = 16;

private:
    std::optional<Clock::time_point> m_lastSampleAt;
    double m_lastSamplePosition = 0;
    QList<double> m_rateWindow;
};

// The stall counts of the last 30 ticks, about half a minute.
class StallHistory
{
public:
    // Records the current count; gives the stalls added over the kept samples.
    int record(int stalls);
    void reset();

    static constexpr int windowSize = 30;

private:
    QList<int> m_samples;
};

// A score from 4 down: recent stalls, a short buffer, a bit rate below the declared one, waiting
// for data, a thin picture and a slow position each take points away. Unknown for the first two
// ticks and while neither a bit rate nor a buffer has been measured. The buffer counts only when
// it is known and `bufferCounts` (false for a progressive file, whose buffer the decoders bound).
SignalQuality evaluate(const StreamStats &stats, int stallDelta, int tickCount, bool waitingForData, bool bufferCounts = true);

} // namespace PlaybackQuality
