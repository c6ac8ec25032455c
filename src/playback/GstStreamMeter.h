#pragma once

#include "playback/StreamFormats.h"
#include "playback/StreamMeasurements.h"

#include <QHash>
#include <QList>

#include <chrono>
#include <memory>

typedef struct _GstElement GstElement;
typedef struct _GstMessage GstMessage;

// Measures one playbin3 pipeline from what GStreamer itself reports: the bytes its sources
// and adaptive demuxers deliver, the media time its demuxers have received, QoS counters,
// bit-rate tags, the adaptive variant's bandwidth, the first picture, the negotiated caps, and
// the caps where each stream enters its decoder. Made right after the pipeline is configured
// and before it starts; lives on the thread that handles the pipeline's bus messages, while
// the probes it installs run on the streaming threads.
class GstStreamMeter
{
public:
    using Clock = std::chrono::steady_clock;

    // `videoSink` is the sink the picture goes to (the one QoS is read from).
    GstStreamMeter(GstElement *playbin, GstElement *videoSink);
    ~GstStreamMeter();
    GstStreamMeter(const GstStreamMeter &) = delete;
    GstStreamMeter &operator=(const GstStreamMeter &) = delete;

    // Every bus message of the pipeline, in order.
    void handleMessage(GstMessage *message);

    // What the pipeline has reported so far; the observed bit rate spans the last ten seconds
    // of samples.
    StreamMeasurements sample();

    // The formats of the streams being decoded, video first, in the order their decoders
    // were made.
    QList<StreamFormat> formats() const;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    GstElement *m_playbin = nullptr;
    GstElement *m_videoSink = nullptr;
    unsigned long m_handlers[2] = {};

    struct Counters
    {
        int processed = 0;
        int dropped = 0;
    };
    QHash<const void *, Counters> m_qos; // per reporting element
    QHash<const void *, double> m_taggedBitrates; // per sink
    double m_variantBitrate = 0;

    struct Reading
    {
        qint64 bytes = 0;
        double busySeconds = 0;
        Clock::time_point at;
    };
    QList<Reading> m_readings; // the samples of the window, oldest first
};
