/*
 * Implements the fluidity meter, the stall history and the scoring that turns a stall count and
 * the stream statistics into a signal quality. FluidityMeter keeps the last sample's time and
 * position and a sliding window of clamped rates. StallHistory keeps a sliding window of
 * cumulative stall counts.
 */
#include "playback/PlaybackQuality.h"

#include <algorithm>
#include <numeric>

namespace PlaybackQuality {

std::optional<double> FluidityMeter::sample(Clock::time_point now, double position, bool isPlaying)
{
    std::optional<double> published;
    if (m_lastSampleAt) {
        const double dt = std::chrono::duration<double>(now - *m_lastSampleAt).count();
        // Samples closer than 50 ms measure nothing but still become the new reference below.
        if (dt > 0.05) {
            const double dp = position - m_lastSamplePosition;
            // A backward step over half a second, or a forward step over three times real time
            // plus one second, is a jump; e.g. after 1 s, an advance beyond 4 s counts as one.
            if (dp < -0.5 || dp > 3 * dt + 1) {
                // A seek or a jump says nothing about fluidity: start the window again.
                m_rateWindow.clear();
            } else if (isPlaying) {
                // Clamped to 0..1.2 so a stalled or briefly fast position cannot skew the average;
                // a paused sample adds nothing yet still moves the reference.
                const double rate = std::min(std::max(dp / dt, 0.0), 1.2);
                if (m_rateWindow.size() >= windowSize)
                    m_rateWindow.removeFirst();
                m_rateWindow.append(rate);
                if (m_rateWindow.size() >= 4)
                    published = std::accumulate(m_rateWindow.cbegin(), m_rateWindow.cend(), 0.0) / double(m_rateWindow.size());
            }
        }
    }
    m_lastSampleAt = now;
    m_lastSamplePosition = position;
    return published;
}

void FluidityMeter::reset()
{
    m_lastSampleAt.reset();
    m_lastSamplePosition = 0;
    m_rateWindow.clear();
}

int StallHistory::record(int stalls)
{
    if (m_samples.size() >= windowSize)
        m_samples.removeFirst();
    m_samples.append(stalls);
    // Stall counts are cumulative, so the newest minus the oldest kept sample is the stalls within
    // the window; e.g. kept samples 3 … 7 give 4.
    return m_samples.constLast() - m_samples.constFirst();
}

void StallHistory::reset()
{
    m_samples.clear();
}

SignalQuality evaluate(const StreamStats &stats, int stallDelta, int tickCount, bool waitingForData, bool bufferCounts)
{
    if (tickCount < 3)
        return SignalQuality::unknown;
    const bool bufferKnown = !stats.bufferUnknown;
    if (!(stats.observedBitrate > 0) && !(bufferKnown && stats.bufferedSeconds > 0))
        return SignalQuality::unknown;
    // Without a declared bit rate the ratio is 1, and that check takes nothing away.
    const double ratio = stats.indicatedBitrate > 0 ? stats.observedBitrate / stats.indicatedBitrate : 1.0;

    // Starts at 4 with no new stalls, 2 with one and 1 with more. E.g. one stall, a 3 s buffer and
    // a ratio of 0.7 give 2 − 1 − 1 = 0, clamped to 1.
    int score = stallDelta > 1 ? 1 : stallDelta == 1 ? 2 : 4;
    // A buffer the engine has not measured says nothing about the connection.
    if (bufferKnown && bufferCounts) {
        if (stats.bufferedSeconds < 1.5)
            score -= 2;
        else if (stats.bufferedSeconds < 4)
            score -= 1;
    }
    if (ratio < 0.6)
        score -= 2;
    else if (ratio < 0.85)
        score -= 1;
    if (waitingForData)
        score -= 2;
    // A radio stream's low bit rate is its nature, not a poor connection.
    if (!stats.isAudioOnly && stats.observedBitrate > 0 && stats.observedBitrate < 400'000)
        score -= 1;
    if (stats.playbackRate > 0) {
        if (stats.playbackRate < 0.6)
            score -= 3;
        else if (stats.playbackRate < 0.85)
            score -= 2;
        else if (stats.playbackRate < 0.95)
            score -= 1;
    }
    // The clamp keeps the score in 1..4; poor is used only if the raw value maps to no quality.
    return signalQualityFromRaw(std::clamp(score, 1, 4)).value_or(SignalQuality::poor);
}

} // namespace PlaybackQuality
