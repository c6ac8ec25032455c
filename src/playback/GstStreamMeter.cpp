/*
 * Measures a playbin pipeline while it streams: bytes received and the time spent receiving them,
 * how far demuxed audio and video have arrived, when the first buffers reach the sinks, QoS frame
 * counts, indicated bitrates and decoded formats. The constructor connects source-setup and
 * element-setup handlers that attach pad probes. Those probes run on streaming threads and write
 * into a Shared block, which each probe and closure keeps alive through its own shared_ptr copy,
 * so the block can outlive the meter. Bus messages reach handleMessage on the owner's side.
 * sample() then reads the shared counters under the lock and keeps a rolling list of readings to
 * turn them into rates.
 */
#include "playback/GstStreamMeter.h"

#include <gst/gst.h>

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// A pause in the data longer than this is the source idling with a full buffer, not time
// spent receiving.
constexpr double idleGapSeconds = 1.0;
// The observed bit rate spans about this much time, however often it is sampled.
constexpr std::chrono::seconds readingWindow { 10 };

// keepInitialVariant stores the parsed bandwidth on the demuxer under this key, and sample() reads
// it back. An absent key reads as 0, which means no bandwidth is known.
constexpr const char *variantBitrateKey = "nabrio-variant-bitrate";

// hlsdemux2 announces a variant switch on the bus, but names the variant it starts with only
// in its log ("initial variant selected : `variant-1065900bps-…`"); the name carries the
// variant's declared bandwidth, which is kept on the demuxer.
void keepInitialVariant(GstDebugCategory *category, GstDebugLevel level, const gchar *, const gchar *, gint, GObject *object,
    GstDebugMessage *message, gpointer)
{
    // Only INFO lines from the hlsdemux2 category that come with an object are looked at;
    // everything else returns at once.
    if (level != GST_LEVEL_INFO || !object || std::strcmp(gst_debug_category_get_name(category), "hlsdemux2") != 0)
        return;
    const gchar *text = gst_debug_message_get(message);
    const gchar *name = text ? std::strstr(text, "initial variant selected : `variant-") : nullptr;
    if (!name)
        return;
    gchar *end = nullptr;
    // The digits right after the marker are parsed in base 10. The value is kept only when it is
    // positive and "bps" follows directly, so a name without a number stores nothing.
    const guint64 bandwidth = g_ascii_strtoull(name + std::strlen("initial variant selected : `variant-"), &end, 10);
    if (bandwidth > 0 && end && g_str_has_prefix(end, "bps"))
        g_object_set_data(object, variantBitrateKey, GUINT_TO_POINTER(guint(bandwidth)));
}

void listenToAdaptiveDemuxers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gst_debug_add_log_function(keepInitialVariant, nullptr, nullptr);
        // With GST_DEBUG set, its levels stay the developer's; without it, nothing is printed.
        if (qEnvironmentVariableIsEmpty("GST_DEBUG")) {
            gst_debug_remove_log_function(gst_debug_log_default);
            gst_debug_set_threshold_for_name("hlsdemux2", GST_LEVEL_INFO);
        }
    });
}

// This is a plain substring test on the klass metadata, so "Demux" also matches a klass that
// contains "Demuxer".
bool klassHas(GstElement *element, const char *word)
{
    const char *klass = gst_element_get_metadata(element, GST_ELEMENT_METADATA_KLASS);
    return klass && std::strstr(klass, word);
}

} // namespace

// One demuxer output: how far its media has arrived, in stream time.
struct PadTrack
{
    enum Kind { unknown, audioVideo, other };

    // A weak reference lets the track avoid keeping the pad alive; sample() skips the track once
    // the pad is gone.
    PadTrack(GstPad *pad) { g_weak_ref_init(&pad_, pad); }
    ~PadTrack() { g_weak_ref_clear(&pad_); }

    GWeakRef pad_;
    // -1 means nothing has arrived yet, or that a flush reset the value. Otherwise it only grows.
    std::atomic<gint64> untilNs { -1 };
    std::atomic<int> kind { unknown };
    GstSegment segment {}; // touched only by the pad's streaming thread
    // Buffers are ignored until a SEGMENT event has been copied, because their times cannot be
    // turned into stream time without it.
    bool hasSegment = false;
};

struct GstStreamMeter::Shared
{
    using Clock = GstStreamMeter::Clock;

    Shared()
        : openedAt(Clock::now())
    { }

    // The weak references were allocated in elementSetup and belong to this block, which frees
    // them here.
    ~Shared()
    {
        for (GWeakRef *reference : decoders + adaptiveDemuxers) {
            g_weak_ref_clear(reference);
            delete reference;
        }
    }

    // Only gaps of at most idleGapSeconds count as busy time. For example, buffers at 0, 0.4 and
    // 2.0 s give 0.4 busy seconds, since the 1.6 s gap is taken as idling. The first buffer adds
    // bytes but no time.
    void addBytes(gsize size)
    {
        const Clock::time_point now = Clock::now();
        QMutexLocker locker(&lock);
        bytes += qint64(size);
        if (lastDataAt) {
            const double gap = std::chrono::duration<double>(now - *lastDataAt).count();
            if (gap <= idleGapSeconds)
                busySeconds += gap;
        }
        lastDataAt = now;
    }

    void noteFirst(std::atomic<gint64> &slot)
    {
        gint64 unset = -1;
        const gint64 elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - openedAt).count();
        // compare_exchange from -1 keeps only the first caller's elapsed time, even when several
        // streaming threads race here.
        slot.compare_exchange_strong(unset, elapsed);
    }

    const Clock::time_point openedAt;
    std::atomic<gint64> firstVideoNs { -1 };
    std::atomic<gint64> firstAudioNs { -1 };

    // Guards the fields below it; the atomics above are read without the lock.
    mutable QMutex lock;
    qint64 bytes = 0;
    double busySeconds = 0;
    std::optional<Clock::time_point> lastDataAt;
    QList<std::shared_ptr<PadTrack>> tracks;
    QList<GWeakRef *> decoders;
    QList<GWeakRef *> adaptiveDemuxers;
};

namespace {

using Shared = GstStreamMeter::Shared;

// The probe data for one pad: it keeps both the Shared block and the track alive until the probe
// is removed.
struct TrackHold
{
    std::shared_ptr<Shared> shared;
    std::shared_ptr<PadTrack> track;
};

// The shared_ptr copy lives on the heap as the callback's user data. release deletes it, dropping
// one reference, when the probe or closure is destroyed.
gpointer hold(const std::shared_ptr<Shared> &shared)
{
    return new std::shared_ptr<Shared>(shared);
}

void release(gpointer data)
{
    delete static_cast<std::shared_ptr<Shared> *>(data);
}

void releaseClosure(gpointer data, GClosure *)
{
    release(data);
}

Shared &sharedOf(gpointer data)
{
    return **static_cast<std::shared_ptr<Shared> *>(data);
}

GstPadProbeReturn countBytes(GstPad *, GstPadProbeInfo *info, gpointer data)
{
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER)
        sharedOf(data).addBytes(gst_buffer_get_size(GST_PAD_PROBE_INFO_BUFFER(info)));
    else if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER_LIST)
        sharedOf(data).addBytes(gst_buffer_list_calculate_size(GST_PAD_PROBE_INFO_BUFFER_LIST(info)));
    return GST_PAD_PROBE_OK;
}

void countBytesAt(GstPad *pad, const std::shared_ptr<Shared> &shared)
{
    // Only source pads are probed, so the bytes are counted once, as they leave the element.
    if (pad && GST_PAD_IS_SRC(pad))
        gst_pad_add_probe(
            pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST), countBytes, hold(shared), release);
}

GstPadProbeReturn trackArrival(GstPad *pad, GstPadProbeInfo *info, gpointer data)
{
    PadTrack &track = *static_cast<TrackHold *>(data)->track;
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_BOTH) {
        GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
        if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
            const GstSegment *segment = nullptr;
            gst_event_parse_segment(event, &segment);
            // The segment is copied because later buffers on this pad need it to map their
            // timestamps to stream time.
            gst_segment_copy_into(segment, &track.segment);
            track.hasSegment = true;
        } else if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) {
            // After a seek the media received so far no longer lies ahead.
            track.untilNs = -1;
        }
        return GST_PAD_PROBE_OK;
    }
    // The kind is decided from the first buffer whose pad has caps. Without caps it stays unknown
    // and the next buffer tries again; non-media pads become other and are never tracked.
    if (track.kind == PadTrack::unknown) {
        if (GstCaps *caps = gst_pad_get_current_caps(pad)) {
            const char *name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
            track.kind = g_str_has_prefix(name, "audio/") || g_str_has_prefix(name, "video/") ? PadTrack::audioVideo : PadTrack::other;
            gst_caps_unref(caps);
        }
    }
    GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    if (track.kind != PadTrack::audioVideo || !track.hasSegment || track.segment.format != GST_FORMAT_TIME || !buffer
        || !GST_BUFFER_PTS_IS_VALID(buffer))
        return GST_PAD_PROBE_OK;
    // The end of a buffer is its PTS plus its duration when known. For example, PTS 5 s with 40 ms
    // duration in a segment starting at 0 gives untilNs 5.04 s, and it is only stored if it goes
    // further than the current value.
    GstClockTime end = GST_BUFFER_PTS(buffer);
    if (GST_BUFFER_DURATION_IS_VALID(buffer))
        end += GST_BUFFER_DURATION(buffer);
    const guint64 streamTime = gst_segment_to_stream_time(&track.segment, GST_FORMAT_TIME, end);
    if (streamTime != GST_CLOCK_TIME_NONE && gint64(streamTime) > track.untilNs)
        track.untilNs = gint64(streamTime);
    return GST_PAD_PROBE_OK;
}

void demuxerPadAdded(GstElement *, GstPad *pad, gpointer data)
{
    if (!GST_PAD_IS_SRC(pad))
        return;
    const std::shared_ptr<Shared> &shared = *static_cast<std::shared_ptr<Shared> *>(data);
    auto track = std::make_shared<PadTrack>(pad);
    {
        QMutexLocker locker(&shared->lock);
        // The track is registered under the lock before the probe is added, so sample() can see it
        // as soon as data flows.
        shared->tracks.append(track);
    }
    gst_pad_add_probe(pad,
        GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM | GST_PAD_PROBE_TYPE_EVENT_FLUSH), trackArrival,
        new TrackHold { shared, track }, [](gpointer hold) { delete static_cast<TrackHold *>(hold); });
}

// The pads of adaptive demuxers count bytes, because what those demuxers output is what they
// downloaded.
void adaptivePadAdded(GstElement *, GstPad *pad, gpointer data)
{
    countBytesAt(pad, *static_cast<std::shared_ptr<Shared> *>(data));
}

GstPadProbeReturn firstVideo(GstPad *, GstPadProbeInfo *, gpointer data)
{
    sharedOf(data).noteFirst(sharedOf(data).firstVideoNs);
    // Removing the probe after one buffer means the first-buffer time is taken exactly once per
    // sink pad.
    return GST_PAD_PROBE_REMOVE;
}

GstPadProbeReturn firstAudio(GstPad *, GstPadProbeInfo *, gpointer data)
{
    sharedOf(data).noteFirst(sharedOf(data).firstAudioNs);
    return GST_PAD_PROBE_REMOVE;
}

void watchFirstBuffer(GstElement *sink, GstPadProbeCallback callback, const std::shared_ptr<Shared> &shared)
{
    if (!sink)
        return;
    if (GstPad *pad = gst_element_get_static_pad(sink, "sink")) {
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, callback, hold(shared), release);
        gst_object_unref(pad);
    }
}

void sourceSetup(GstElement *, GstElement *source, gpointer data)
{
    if (GstPad *pad = gst_element_get_static_pad(source, "src")) {
        countBytesAt(pad, *static_cast<std::shared_ptr<Shared> *>(data));
        gst_object_unref(pad);
    }
}

// Sorts each new element by its klass. Demuxers get pad-added handlers, audio and video decoders
// are remembered weakly for formats(), and audio sinks get a first-buffer probe.
void elementSetup(GstElement *, GstElement *element, gpointer data)
{
    const std::shared_ptr<Shared> &shared = *static_cast<std::shared_ptr<Shared> *>(data);
    if (klassHas(element, "Demux")) {
        // Adaptive demuxers download the segments themselves: what they deliver is what was
        // received. Other demuxers tell how far the received media reaches.
        const bool adaptive = klassHas(element, "Adaptive");
        if (adaptive) {
            auto *demuxer = new GWeakRef;
            g_weak_ref_init(demuxer, element);
            QMutexLocker locker(&shared->lock);
            shared->adaptiveDemuxers.append(demuxer);
        }
        // The closure holds its own reference to Shared, and releaseClosure drops it when the
        // handler is disconnected or the element is finalised.
        g_signal_connect_data(element, "pad-added", adaptive ? G_CALLBACK(adaptivePadAdded) : G_CALLBACK(demuxerPadAdded), hold(shared),
            releaseClosure, GConnectFlags(0));
    } else if (klassHas(element, "Decoder") && (klassHas(element, "Video") || klassHas(element, "Audio"))) {
        auto *decoder = new GWeakRef;
        g_weak_ref_init(decoder, element);
        QMutexLocker locker(&shared->lock);
        shared->decoders.append(decoder);
    } else if (klassHas(element, "Sink") && klassHas(element, "Audio")) {
        watchFirstBuffer(element, firstAudio, shared);
    }
}

// Returns 0 when the caps or the field are missing, or when either part of the fraction is not
// positive.
double fractionField(GstCaps *caps, const char *name)
{
    int numerator = 0;
    int denominator = 0;
    if (caps && gst_structure_get_fraction(gst_caps_get_structure(caps, 0), name, &numerator, &denominator) && numerator > 0
        && denominator > 0)
        return double(numerator) / denominator;
    return 0;
}

template <typename T> std::optional<T> positive(T value)
{
    return value > 0 ? std::optional<T>(value) : std::nullopt;
}

} // namespace

GstStreamMeter::GstStreamMeter(GstElement *playbin, GstElement *videoSink)
    : m_shared(std::make_shared<Shared>())
    , m_playbin(GST_ELEMENT(gst_object_ref(playbin)))
    , m_videoSink(videoSink ? GST_ELEMENT(gst_object_ref(videoSink)) : nullptr)
{
    listenToAdaptiveDemuxers();
    // A zero reading stamped at construction gives the first sample() a baseline to measure from.
    m_readings.append({ 0, 0, Clock::now() });
    m_handlers[0]
        = g_signal_connect_data(playbin, "source-setup", G_CALLBACK(sourceSetup), hold(m_shared), releaseClosure, GConnectFlags(0));
    m_handlers[1]
        = g_signal_connect_data(playbin, "element-setup", G_CALLBACK(elementSetup), hold(m_shared), releaseClosure, GConnectFlags(0));
    watchFirstBuffer(m_videoSink, firstVideo, m_shared);
    GstElement *audioSink = nullptr;
    // The audio sink set on playbin is probed here. Audio sinks that playbin creates later are
    // caught in elementSetup instead.
    g_object_get(playbin, "audio-sink", &audioSink, nullptr);
    if (audioSink) {
        watchFirstBuffer(audioSink, firstAudio, m_shared);
        gst_object_unref(audioSink);
    }
}

GstStreamMeter::~GstStreamMeter()
{
    // Disconnecting stops new elements from being set up. Probes already attached keep their own
    // references to Shared.
    for (const gulong handler : m_handlers)
        g_signal_handler_disconnect(m_playbin, handler);
    if (m_videoSink)
        gst_object_unref(m_videoSink);
    gst_object_unref(m_playbin);
}

void GstStreamMeter::handleMessage(GstMessage *message)
{
    GstObject *source = GST_MESSAGE_SRC(message);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_QOS: {
        // The picture's sink (or an element inside it) and the video elements before it.
        const bool onPicturePath = source && GST_IS_ELEMENT(source)
            && ((m_videoSink && (source == GST_OBJECT(m_videoSink) || gst_object_has_as_ancestor(source, GST_OBJECT(m_videoSink))))
                || klassHas(GST_ELEMENT(source), "Video"));
        if (!onPicturePath)
            break;
        GstFormat format = GST_FORMAT_UNDEFINED;
        guint64 processed = 0;
        guint64 dropped = 0;
        gst_message_parse_qos_stats(message, &format, &processed, &dropped);
        if (format != GST_FORMAT_BUFFERS && format != GST_FORMAT_DEFAULT)
            break;
        // Counters are kept per reporting element and replaced by each new report; sample() sums
        // them. A value of -1 means unknown and leaves the previous count as it was.
        Counters &counters = m_qos[source];
        if (processed != guint64(-1))
            counters.processed = int(processed);
        if (dropped != guint64(-1))
            counters.dropped = int(dropped);
        break;
    }
    case GST_MESSAGE_TAG: {
        if (!source || !GST_IS_ELEMENT(source) || !GST_OBJECT_FLAG_IS_SET(source, GST_ELEMENT_FLAG_SINK))
            break;
        GstTagList *tags = nullptr;
        gst_message_parse_tag(message, &tags);
        guint nominal = 0;
        guint bitrate = 0;
        // Only tags from sink elements are used. The nominal bitrate wins over the plain bitrate,
        // and each sink keeps its latest value.
        if (gst_tag_list_get_uint(tags, GST_TAG_NOMINAL_BITRATE, &nominal) && nominal > 0)
            m_taggedBitrates.insert(source, nominal);
        else if (gst_tag_list_get_uint(tags, GST_TAG_BITRATE, &bitrate) && bitrate > 0)
            m_taggedBitrates.insert(source, bitrate);
        gst_tag_list_unref(tags);
        break;
    }
    case GST_MESSAGE_ELEMENT: {
        const GstStructure *structure = gst_message_get_structure(message);
        int bitrate = 0;
        if (structure && gst_structure_has_name(structure, "adaptive-streaming-statistics")
            && gst_structure_get_int(structure, "bitrate", &bitrate) && bitrate > 0)
            m_variantBitrate = bitrate;
        break;
    }
    default:
        break;
    }
}

StreamMeasurements GstStreamMeter::sample()
{
    StreamMeasurements measurements;
    Reading reading;
    std::optional<gint64> until;
    guint initialVariantBitrate = 0;
    {
        QMutexLocker locker(&m_shared->lock);
        for (GWeakRef *reference : std::as_const(m_shared->adaptiveDemuxers)) {
            if (GObject *demuxer = static_cast<GObject *>(g_weak_ref_get(reference))) {
                // With several adaptive demuxers, the largest initial bandwidth found on any of
                // them is used.
                initialVariantBitrate = std::max(initialVariantBitrate, GPOINTER_TO_UINT(g_object_get_data(demuxer, variantBitrateKey)));
                g_object_unref(demuxer);
            }
        }
        reading = { m_shared->bytes, m_shared->busySeconds, Clock::now() };
        // Progressive means demuxer tracks exist but no adaptive demuxer does.
        measurements.progressive = m_shared->adaptiveDemuxers.isEmpty() && !m_shared->tracks.isEmpty();
        for (const std::shared_ptr<PadTrack> &track : std::as_const(m_shared->tracks)) {
            const gint64 trackUntil = track->untilNs;
            if (track->kind != PadTrack::audioVideo || trackUntil < 0)
                continue;
            auto *pad = static_cast<GstPad *>(g_weak_ref_get(&track->pad_));
            if (!pad)
                continue;
            // A pad its demuxer removed (another variant, another track) no longer delivers.
            const bool attached = GST_OBJECT_PARENT(pad) != nullptr;
            gst_object_unref(pad);
            if (attached)
                until = until ? std::min(*until, trackUntil) : trackUntil;
        }
    }
    m_readings.append(reading);
    // Drops the first reading while the second one is at least readingWindow old, but always keeps
    // two. For example, readings at 0, 4, 8, 12 and 16 s drop only the one at 0, which leaves 4 s
    // as the baseline.
    while (m_readings.size() > 2 && reading.at - m_readings.at(1).at >= readingWindow)
        m_readings.removeFirst();
    const Reading oldest = m_readings.constFirst();
    const double busy = reading.busySeconds - oldest.busySeconds;
    if (reading.bytes > oldest.bytes && busy > 0)
        measurements.observedBitrate = double(reading.bytes - oldest.bytes) * 8 / busy;
    measurements.transferredBytes = positive(reading.bytes);
    if (until)
        measurements.receivedUntil = double(*until) / GST_SECOND;

    // The order of preference is the demuxer's statistics, then the initial variant, then the sum
    // of the sinks' tagged bitrates.
    if (m_variantBitrate > 0) {
        measurements.indicatedBitrate = m_variantBitrate;
    } else if (initialVariantBitrate > 0) {
        measurements.indicatedBitrate = initialVariantBitrate;
    } else {
        double tagged = 0;
        for (const double rate : std::as_const(m_taggedBitrates))
            tagged += rate;
        measurements.indicatedBitrate = positive(tagged);
    }
    if (!m_qos.isEmpty()) {
        int processed = 0;
        int dropped = 0;
        for (const Counters &counters : std::as_const(m_qos)) {
            processed += counters.processed;
            dropped += counters.dropped;
        }
        measurements.processedFrames = processed;
        measurements.droppedFrames = dropped;
    }

    const gint64 firstVideoNs = m_shared->firstVideoNs;
    const gint64 firstAudioNs = m_shared->firstAudioNs;
    if (firstVideoNs >= 0) {
        measurements.startupSeconds = double(firstVideoNs) / GST_SECOND;
    } else if (firstAudioNs >= 0) {
        const QList<StreamFormat> decoded = formats();
        const bool hasPicture = std::any_of(
            decoded.cbegin(), decoded.cend(), [](const StreamFormat &format) { return format.kind == StreamFormat::Kind::video; });
        if (!hasPicture)
            measurements.startupSeconds = double(firstAudioNs) / GST_SECOND;
    }

    if (m_videoSink) {
        if (GstPad *pad = gst_element_get_static_pad(m_videoSink, "sink")) {
            GstCaps *caps = gst_pad_get_current_caps(pad);
            // The frame rate is read from the caps currently on the video sink's pad; when there
            // are no caps, fractionField returns 0 and no frame rate is reported.
            measurements.frameRate = positive(fractionField(caps, "framerate"));
            if (caps)
                gst_caps_unref(caps);
            gst_object_unref(pad);
        }
    }
    return measurements;
}

QList<StreamFormat> GstStreamMeter::formats() const
{
    QList<StreamFormat> video;
    QList<StreamFormat> audio;
    // The lock is held while each decoder is queried, so elementSetup cannot append to the list
    // during the walk.
    QMutexLocker locker(&m_shared->lock);
    for (GWeakRef *reference : std::as_const(m_shared->decoders)) {
        auto *decoder = static_cast<GstElement *>(g_weak_ref_get(reference));
        if (!decoder)
            continue;
        if (GstPad *pad = gst_element_get_static_pad(decoder, "sink")) {
            if (GstCaps *caps = gst_pad_get_current_caps(pad)) {
                if (const std::optional<StreamFormat> format = StreamFormats::fromCaps(caps))
                    (format->kind == StreamFormat::Kind::video ? video : audio).append(*format);
                gst_caps_unref(caps);
            }
            gst_object_unref(pad);
        }
        gst_object_unref(decoder);
    }
    // Video formats come before audio formats, whatever order the decoders were created in.
    return video + audio;
}
