/*
 * Turns one engine sample into statistics. apply copies each measured value that is above 0 and
 * recomputes the buffer from receivedUntil and the position through bufferedSeconds.
 */
#include "playback/StreamMeasurements.h"

#include <cmath>

namespace StreamSampling {

double bufferedSeconds(const std::optional<double> &receivedUntil, double position)
{
    if (!receivedUntil)
        return 0;
    // Example: received until 42.5 at position 40 gives 2.5; at position 45, or with a NaN or
    // infinite difference, it gives 0.
    const double ahead = *receivedUntil - position;
    return std::isfinite(ahead) && ahead > 0 ? ahead : 0;
}

void apply(StreamStats &stats, const StreamMeasurements &measurements, double position)
{
    // Generic, so the same test serves the double, qint64 and int optionals.
    const auto positive = [](const auto &value) { return value && *value > 0; };
    if (positive(measurements.observedBitrate))
        stats.observedBitrate = *measurements.observedBitrate;
    if (positive(measurements.indicatedBitrate))
        stats.indicatedBitrate = *measurements.indicatedBitrate;
    if (positive(measurements.droppedFrames))
        stats.droppedFrames = *measurements.droppedFrames;
    if (positive(measurements.transferredBytes))
        stats.transferredBytes = *measurements.transferredBytes;
    if (positive(measurements.startupSeconds))
        stats.startupSeconds = *measurements.startupSeconds;
    if (positive(measurements.frameRate))
        stats.frameRate = *measurements.frameRate;
    stats.bufferedSeconds = bufferedSeconds(measurements.receivedUntil, position);
    // Keeps an unknown buffer apart from a real zero buffer, which both give bufferedSeconds 0.
    stats.bufferUnknown = !measurements.receivedUntil.has_value();
}

} // namespace StreamSampling
