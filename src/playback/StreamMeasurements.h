#pragma once

#include "model/StreamStats.h"

#include <QtGlobal>

#include <optional>

// What the engine measured of the stream it plays, at one moment. Every value is absent
// while the engine has not reported it; nothing here is estimated or filled in.
struct StreamMeasurements
{
    // Bits per second while the source was receiving (the bytes it read over the time it spent
    // reading them), over the last few samples.
    std::optional<double> observedBitrate;
    // Bits per second the stream declares: the current adaptive variant's bandwidth, else the
    // sum of the bit rates its streams are tagged with.
    std::optional<double> indicatedBitrate;
    std::optional<qint64> transferredBytes;
    // Frames dropped and processed on the picture's way, as its elements report them (QoS).
    std::optional<int> droppedFrames;
    std::optional<int> processedFrames;
    // The media time, in seconds, that the media received so far reaches.
    std::optional<double> receivedUntil;
    // From opening the stream to its first picture (first sound, without a picture).
    std::optional<double> startupSeconds;
    // Of the picture as the sink receives it.
    std::optional<double> frameRate;
    // A single file read by a demuxer (MP4, TS over http), not an adaptive stream: what the
    // demuxer has passed on is bounded by the decoders' queues, not by the network, so the
    // buffer says nothing about the connection.
    bool progressive = false;

    bool operator==(const StreamMeasurements &) const = default;
};

namespace StreamSampling {

// Seconds of media received beyond the position; 0 when nothing is known or it lags behind.
double bufferedSeconds(const std::optional<double> &receivedUntil, double position);

// Copies one sample into the statistics: a value that is absent, or not above 0, keeps the
// earlier one. The buffer is always written, from `receivedUntil` and the position.
void apply(StreamStats &stats, const StreamMeasurements &measurements, double position);

} // namespace StreamSampling
