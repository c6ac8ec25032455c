/*
 * Plays one stream at a time through a playbin3 pipeline and turns what GStreamer's threads report
 * into the backend's Qt signals on the owner's thread. open builds the pipeline with two appsinks,
 * one for pictures and one for subtitle text, and gives every callback its own shared_ptr copy of
 * a Streaming record. Callbacks only post queued calls tagged with a generation number. teardown
 * raises that number, so calls still queued for a closed stream are ignored. handleMessage drives
 * state, buffering, stream lists and readiness. fail reports at most one error per stream,
 * including the watchdog's when nothing starts in time.
 */
#include "playback/GstPlayerBackend.h"

#include "foundation/Logging.h"
#include "foundation/Redaction.h"
#include "playback/GstRuntime.h"
#include "playback/GstVideoFrames.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>

#include <QAudioDevice>
#include <QMediaDevices>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QVideoFrame>
#include <QVideoSink>

#include <atomic>
#include <cstring>
#include <limits>

// State shared between the owner's thread and GStreamer's streaming threads for one opened stream.
// Each callback registration holds its own heap-allocated shared_ptr to it, released by GStreamer
// when the registration ends, so the record outlives the last callback. The fields from mutex on
// are guarded by it. The ones before are written in open before any callback is registered.
// hasSinks is atomic because the owner changes it while the stream plays.
struct GstPlayerBackend::Streaming {
    GstPlayerBackend *owner = nullptr;   // outlives every streaming thread: teardown() joins them
    // Copied into every posted call and compared with the owner's current m_generation when that
    // call runs.
    quint64 generation = 0;
    GstElement *pipeline = nullptr;      // not a reference: only compared with message sources
    QByteArray userAgent;
    bool isLive = false;
    // Forward buffer in nanoseconds; 0 leaves the demuxer's own buffering settings untouched.
    guint64 forwardBufferNs = 0;
    std::atomic<bool> hasSinks{false};

    QMutex mutex;
    QVideoFrame frame;          // newest picture not yet handed over
    QSize frameSize;
    bool framePosted = false;   // a hand-over is already queued
    // Holds its own reference, taken in elementSetup and dropped by the destructor or when a newer
    // demuxer replaces it.
    GstElement *demuxer = nullptr;
    // Cap from setMaxBitrate, kept here so a demuxer created later still gets it; open resets the
    // owner's copy to 0.
    quint64 maxBitrate = 0;
    // Bytes collected by manifestProbe up to maxManifestBytes, turned into text at the sink pad's
    // EOS.
    QByteArray manifest;

    ~Streaming()
    {
        if (demuxer)
            gst_object_unref(demuxer);
    }
};

namespace {

using StreamingRef = std::shared_ptr<GstPlayerBackend::Streaming>;

// Process-wide choice set by setAudioOutput and read by useSilentAudio at each open.
GstPlayerBackend::AudioOutput s_audioOutput = GstPlayerBackend::AudioOutput::automatic;
// 2 × 1024 × 1024 = 2 097 152 bytes. A buffer that would cross this limit is skipped whole rather
// than cut.
constexpr qsizetype maxManifestBytes = 2 * 1024 * 1024;

// Every user-data pointer given to GStreamer is a heap StreamingRef made by holdStreaming. This
// reads it back without touching the count.
const StreamingRef &streamingOf(gpointer data)
{
    return *static_cast<StreamingRef *>(data);
}

void releaseStreaming(gpointer data)
{
    delete static_cast<StreamingRef *>(data);
}

// GClosure destroy-notify form of releaseStreaming, as g_signal_connect_data needs.
void releaseStreamingClosure(gpointer data, GClosure *)
{
    releaseStreaming(data);
}

// One new shared_ptr copy per registration, so each registration keeps the record alive on its own
// until GStreamer calls its release function.
gpointer holdStreaming(const StreamingRef &streaming)
{
    return new StreamingRef(streaming);
}

// Checked before setting properties that only some element classes have, since GLib warns on an
// unknown property name.
bool hasProperty(gpointer object, const char *name)
{
    return g_object_class_find_property(G_OBJECT_GET_CLASS(object), name) != nullptr;
}

// Bit-rate properties take a guint, so a larger value becomes the guint maximum instead of
// wrapping.
guint clampToUInt(quint64 value)
{
    return guint(std::min<quint64>(value, std::numeric_limits<guint>::max()));
}

// Filter run on the streaming thread. State changes count only when they come from the pipeline
// itself, not from its child elements, and element messages only when they report a missing
// plugin. Everything else is dropped without a queued call.
bool wantedOnMainThread(GstMessage *message, GstElement *pipeline)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_STATE_CHANGED:
        return GST_MESSAGE_SRC(message) == GST_OBJECT(pipeline);
    case GST_MESSAGE_ERROR:
    case GST_MESSAGE_WARNING:
    case GST_MESSAGE_EOS:
    case GST_MESSAGE_ASYNC_DONE:
    case GST_MESSAGE_BUFFERING:
    case GST_MESSAGE_DURATION_CHANGED:
    case GST_MESSAGE_STREAM_COLLECTION:
    case GST_MESSAGE_STREAMS_SELECTED:
    case GST_MESSAGE_LATENCY:
    case GST_MESSAGE_CLOCK_LOST:
        return true;
    case GST_MESSAGE_ELEMENT:
        return gst_is_missing_plugin_message(message);
    default:
        return false;
    }
}

// Takes ownership of a GLib-allocated string and frees it; a null pointer gives an empty QString.
QString takeString(gchar *text)
{
    const QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

// Empty when there is no tag list or the tag is absent.
QString tagString(const GstTagList *tags, const char *tag)
{
    gchar *value = nullptr;
    if (!tags || !gst_tag_list_get_string(tags, tag, &value))
        return {};
    return takeString(value);
}

// A stream with none of the three type bits keeps PlayerStream's default kind.
PlayerStream readStream(GstStream *stream)
{
    PlayerStream result;
    result.id = QString::fromUtf8(gst_stream_get_stream_id(stream));
    const GstStreamType type = gst_stream_get_stream_type(stream);
    if (type & GST_STREAM_TYPE_VIDEO)
        result.kind = PlayerStream::Kind::video;
    else if (type & GST_STREAM_TYPE_AUDIO)
        result.kind = PlayerStream::Kind::audio;
    else if (type & GST_STREAM_TYPE_TEXT)
        result.kind = PlayerStream::Kind::text;

    if (GstTagList *tags = gst_stream_get_tags(stream)) {
        result.languageCode = tagString(tags, GST_TAG_LANGUAGE_CODE);
        result.title = tagString(tags, GST_TAG_TITLE);
        // The first tag that yields text wins, so the generic codec tag is used only when no
        // specific one is present.
        for (const char *tag : {GST_TAG_VIDEO_CODEC, GST_TAG_AUDIO_CODEC, GST_TAG_SUBTITLE_CODEC, GST_TAG_CODEC}) {
            if (result.codec.isEmpty())
                result.codec = tagString(tags, tag);
        }
        gst_tag_list_unref(tags);
    }
    // Without any codec tag, a description is derived from the caps; ANY or empty caps are
    // skipped.
    if (result.codec.isEmpty()) {
        if (GstCaps *caps = gst_stream_get_caps(stream)) {
            if (!gst_caps_is_any(caps) && !gst_caps_is_empty(caps))
                result.codec = takeString(gst_pb_utils_get_codec_description(caps));
            gst_caps_unref(caps);
        }
    }
    return result;
}

QList<PlayerStream> readCollection(GstStreamCollection *collection)
{
    QList<PlayerStream> streams;
    const guint count = gst_stream_collection_get_size(collection);
    for (guint i = 0; i < count; ++i) {
        // The collection keeps ownership of these streams, so none is unreffed here, unlike the
        // selected streams in handleStreamsSelected.
        if (GstStream *stream = gst_stream_collection_get_stream(collection, i))
            streams.append(readStream(stream));
    }
    return streams;
}

bool hasKind(const QList<PlayerStream> &streams, PlayerStream::Kind kind)
{
    return std::any_of(streams.begin(), streams.end(), [kind](const PlayerStream &s) { return s.kind == kind; });
}

// GStreamer's debug text reads "file(line): function (): /element/path:\nreason"; the reason
// is the part worth keeping.
QString usefulDetail(const gchar *debug)
{
    if (!debug)
        return {};
    const QString text = QString::fromUtf8(debug);
    // "a.c(12): f (): /p/src:\nnot found" gives "not found"; text without a newline is kept whole.
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    return (newline >= 0 ? text.mid(newline + 1) : text).trimmed();
}

// Both unsigned and signed storage of the field are accepted. Any other type, or a missing field,
// gives no status.
std::optional<int> httpStatusOf(const GstStructure *details)
{
    if (!details)
        return std::nullopt;
    const GValue *value = gst_structure_get_value(details, "http-status-code");
    if (!value)
        return std::nullopt;
    if (G_VALUE_HOLDS_UINT(value))
        return int(g_value_get_uint(value));
    if (G_VALUE_HOLDS_INT(value))
        return g_value_get_int(value);
    return std::nullopt;
}

// The factory name, not the instance name, so reports show the element's kind; non-elements give
// an empty string.
QString elementName(GstObject *object)
{
    if (!object || !GST_IS_ELEMENT(object))
        return {};
    if (GstElementFactory *factory = gst_element_get_factory(GST_ELEMENT(object)))
        return QString::fromUtf8(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)));
    return {};
}

// Tags are removed before entities are decoded, and &amp; is decoded last, so "&amp;lt;" ends as
// "&lt;" and not "<".
QString plainSubtitle(const QByteArray &bytes, bool markup)
{
    QString text = QString::fromUtf8(bytes);
    if (!markup)
        return text;
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    text.remove(tags);
    text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// The device list is read once per process, at the first open that does not force silence, so
// devices added later are not seen.
bool useSilentAudio()
{
    if (s_audioOutput == GstPlayerBackend::AudioOutput::silent)
        return true;
    static const bool noDevice = QMediaDevices::audioOutputs().isEmpty();
    return noDevice;
}

} // namespace

// The GStreamer callbacks. They run on streaming threads (except where noted) and only touch
// the Streaming record under its mutex, then post to the owner's thread.
struct GstPlayerBackend::Callbacks {
    // Sync handler, run on whichever thread posted the message. Every branch returns GST_BUS_DROP,
    // so no message ever reaches the bus queue.
    static GstBusSyncReply busMessage(GstBus *, GstMessage *message, gpointer data)
    {
        const StreamingRef &streaming = streamingOf(data);
        if (!wantedOnMainThread(message, streaming->pipeline)) {
            // A dropped message belongs to this handler, which must unref it.
            gst_message_unref(message);
            return GST_BUS_DROP;
        }
        // DROP hands the message to us: the queued call owns it from here and unrefs it when
        // it has run, or when it is discarded together with a deleted owner.
        std::shared_ptr<GstMessage> held(message, gst_message_unref);
        GstPlayerBackend *owner = streaming->owner;
        const quint64 generation = streaming->generation;
        // The generation is copied here so handleMessage can recognise a message from a stream
        // closed in the meantime.
        QMetaObject::invokeMethod(owner, [owner, generation, held] { owner->handleMessage(generation, held.get()); }, Qt::QueuedConnection);
        return GST_BUS_DROP;
    }

    // The picture is converted only while some QVideoSink is attached. The display size is read
    // either way, so presentationSizeChanged still works without sinks.
    static void videoSample(const StreamingRef &streaming, GstSample *sample)
    {
        if (!sample)
            return;
        const QSize size = GstVideoFrames::displaySize(gst_sample_get_caps(sample));
        QVideoFrame frame;
        if (streaming->hasSinks.load())
            frame = GstVideoFrames::toVideoFrame(sample);
        // The sample is released before the lock is taken, so no GStreamer call runs under the
        // mutex here.
        gst_sample_unref(sample);
        bool post = false;
        {
            QMutexLocker lock(&streaming->mutex);
            streaming->frame = frame;
            streaming->frameSize = size;
            // Only the first sample since the last deliverFrame posts a call; later ones just
            // overwrite frame and frameSize.
            post = !streaming->framePosted;
            streaming->framePosted = true;
        }
        // At most one hand-over waits in the queue; a newer picture simply replaces the older.
        if (post) {
            GstPlayerBackend *owner = streaming->owner;
            const quint64 generation = streaming->generation;
            QMetaObject::invokeMethod(owner, [owner, generation] { owner->deliverFrame(generation); }, Qt::QueuedConnection);
        }
    }

    static GstFlowReturn newSample(GstAppSink *sink, gpointer data)
    {
        videoSample(streamingOf(data), gst_app_sink_pull_sample(sink));
        return GST_FLOW_OK;
    }

    // Preroll samples arrive while paused, so a stream opened without autoplay still shows its
    // first picture.
    static GstFlowReturn newPreroll(GstAppSink *sink, gpointer data)
    {
        videoSample(streamingOf(data), gst_app_sink_pull_preroll(sink));
        return GST_FLOW_OK;
    }

    // Pango markup is flattened to plain text, and utf8 text passes through as it is. Each sample
    // posts one deliverSubtitle call.
    static GstFlowReturn newText(GstAppSink *sink, gpointer data)
    {
        const StreamingRef &streaming = streamingOf(data);
        GstSample *sample = gst_app_sink_pull_sample(sink);
        if (!sample)
            return GST_FLOW_OK;
        GstBuffer *buffer = gst_sample_get_buffer(sample);
        bool markup = false;
        if (GstCaps *caps = gst_sample_get_caps(sample); caps && gst_caps_get_size(caps) > 0) {
            const gchar *format = gst_structure_get_string(gst_caps_get_structure(caps, 0), "format");
            markup = format && std::strcmp(format, "pango-markup") == 0;
        }
        GstMapInfo map;
        if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            const QString text = plainSubtitle(QByteArray(reinterpret_cast<const char *>(map.data), qsizetype(map.size)), markup);
            gst_buffer_unmap(buffer, &map);
            // 2 500 000 000 ns / GST_MSECOND (1 000 000) = 2500 ms. An invalid duration gives 0,
            // which leaves the text on screen until the next cue.
            const int durationMs = GST_BUFFER_DURATION_IS_VALID(buffer) ? int(GST_BUFFER_DURATION(buffer) / GST_MSECOND) : 0;
            GstPlayerBackend *owner = streaming->owner;
            const quint64 generation = streaming->generation;
            QMetaObject::invokeMethod(
                owner, [owner, generation, text, durationMs] { owner->deliverSubtitle(generation, text, durationMs); }, Qt::QueuedConnection);
        }
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    }

    // Called for each source element playbin3 creates; the user agent is set only when one was
    // given and the source has the property.
    static void sourceSetup(GstElement *, GstElement *source, gpointer data)
    {
        const StreamingRef &streaming = streamingOf(data);
        if (!streaming->userAgent.isEmpty() && hasProperty(source, "user-agent"))
            g_object_set(source, "user-agent", streaming->userAgent.constData(), nullptr);
    }

    // playbin3 announces every element it creates, nested ones included; the adaptive demuxer
    // is kept so that its bit-rate cap can change while playing.
    static void elementSetup(GstElement *, GstElement *element, gpointer data)
    {
        const StreamingRef &streaming = streamingOf(data);
        GstElementFactory *factory = gst_element_get_factory(element);
        if (!factory)
            return;
        // With the source parsing the streams itself, decodebin3 1.22 takes them in through
        // passthrough inputs, and tearing such a pipeline down crashes in about one of twenty
        // cases for media with several audio or subtitle tracks over HTTP. Parsed by decodebin3
        // itself, as it does for local files, the same teardown is safe.
        if (std::strcmp(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "urisourcebin") == 0) {
            // Checked first because not every urisourcebin has this property.
            if (hasProperty(element, "parse-streams"))
                g_object_set(element, "parse-streams", FALSE, nullptr);
            return;
        }
        const gchar *klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
        // Matched as a substring of the class string, which lists several slash-separated
        // categories.
        if (!klass || !std::strstr(klass, "Demuxer/Adaptive"))
            return;
        quint64 cap = 0;
        {
            QMutexLocker lock(&streaming->mutex);
            // A second adaptive demuxer in the same pipeline replaces the first as setMaxBitrate's
            // target, and the old reference is dropped.
            if (streaming->demuxer)
                gst_object_unref(streaming->demuxer);
            streaming->demuxer = GST_ELEMENT(gst_object_ref(element));
            // Read under the same lock that stores the demuxer. A setMaxBitrate running at the
            // same time therefore either finds this demuxer or leaves its cap for this line to
            // pick up.
            cap = streaming->maxBitrate;
        }
        if (hasProperty(element, "max-bitrate"))
            g_object_set(element, "max-bitrate", clampToUInt(cap), nullptr);
        // On-demand only. Both limits get the same value: 30 s of forward buffer sets each to 30
        // 000 000 000 ns.
        if (!streaming->isLive && streaming->forwardBufferNs > 0 && hasProperty(element, "high-watermark-time")) {
            g_object_set(element, "max-buffering-time", streaming->forwardBufferNs, "high-watermark-time", streaming->forwardBufferNs,
                         nullptr);
        }
        // The master playlist reaches the demuxer through its sink pad; reading it there costs
        // no second request and sees the address after any redirect.
        if (GstPad *pad = gst_element_get_static_pad(element, "sink")) {
            {
                QMutexLocker lock(&streaming->mutex);
                // A demuxer created again restarts the collection from empty.
                streaming->manifest.clear();
            }
            // The probe holds its own StreamingRef, released when the probe is removed; downstream
            // events are watched so the EOS can be seen.
            gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM), manifestProbe,
                              holdStreaming(streaming), releaseStreaming);
            gst_object_unref(pad);
        }
    }

    // Appends each buffer until EOS on the sink pad, then posts the collected text once and
    // removes itself, so nothing after that EOS is collected.
    static GstPadProbeReturn manifestProbe(GstPad *, GstPadProbeInfo *info, gpointer data)
    {
        const StreamingRef &streaming = streamingOf(data);
        if (info->type & GST_PAD_PROBE_TYPE_BUFFER) {
            GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
            GstMapInfo map;
            if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
                QMutexLocker lock(&streaming->mutex);
                if (streaming->manifest.size() + qsizetype(map.size) <= maxManifestBytes)
                    streaming->manifest.append(reinterpret_cast<const char *>(map.data), qsizetype(map.size));
                gst_buffer_unmap(buffer, &map);
            }
            return GST_PAD_PROBE_OK;
        }
        GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
        if (!event || GST_EVENT_TYPE(event) != GST_EVENT_EOS)
            return GST_PAD_PROBE_OK;
        QString text;
        {
            QMutexLocker lock(&streaming->mutex);
            text = QString::fromUtf8(streaming->manifest);
            streaming->manifest.clear();
        }
        GstPlayerBackend *owner = streaming->owner;
        const quint64 generation = streaming->generation;
        QMetaObject::invokeMethod(
            owner,
            [owner, generation, text] {
                // Checked when the call runs, not when it was posted, so a playlist from a stream
                // closed in between is dropped.
                if (generation == owner->m_generation)
                    Q_EMIT owner->masterPlaylistLoaded(text);
            },
            Qt::QueuedConnection);
        return GST_PAD_PROBE_REMOVE;
    }
};

// Ticks come every second by default. The watchdog and subtitle timers are single-shot and
// re-armed by open and deliverSubtitle.
GstPlayerBackend::GstPlayerBackend(QObject *parent)
    : PlayerBackend(parent)
{
    m_tickTimer.setInterval(1000);
    connect(&m_tickTimer, &QTimer::timeout, this, &GstPlayerBackend::emitTick);
    m_watchdog.setSingleShot(true);
    // checkWatchdog gets the current generation, so it always judges the stream opened last.
    connect(&m_watchdog, &QTimer::timeout, this, [this] { checkWatchdog(m_generation); });
    m_subtitleTimer.setSingleShot(true);
    // An empty string is how a cue's duration ends.
    connect(&m_subtitleTimer, &QTimer::timeout, this, [this] { Q_EMIT subtitleChanged(QString()); });
}

GstPlayerBackend::~GstPlayerBackend()
{
    teardown();
}

// Takes effect at the next open; the current pipeline keeps its audio sink.
void GstPlayerBackend::setAudioOutput(AudioOutput output)
{
    s_audioOutput = output;
}

// Creating and dropping one element of each factory loads those plugins now instead of during the
// first open. Missing factories are skipped.
void GstPlayerBackend::prewarm()
{
    GstRuntime::ensureInitialized();
    for (const char *name : {"playbin3", "souphttpsrc", "hlsdemux2", "tsdemux", "qtdemux", "h264parse", "aacparse", "avdec_h264",
                             "avdec_aac", "videoconvert", "videoscale", "audioconvert", "audioresample", "appsink"}) {
        if (GstElement *element = gst_element_factory_make(name, nullptr))
            gst_object_unref(element);
    }
}

void GstPlayerBackend::setTickInterval(int milliseconds)
{
    m_tickTimer.setInterval(milliseconds);
}

void GstPlayerBackend::setWatchdogInterval(int milliseconds)
{
    m_watchdogMs = milliseconds;
}

void GstPlayerBackend::open(const QUrl &url, const PlayerOpenOptions &options)
{
    GstRuntime::ensureInitialized();
    // teardown raises the generation before it is captured below, so everything still queued for
    // the previous stream is already stale.
    teardown();
    m_url = url;
    m_options = options;
    // The bit-rate cap is reset on every open; setMaxBitrate must be called again for the new
    // stream.
    m_maxBitrate = 0;
    const quint64 generation = m_generation;

    GstElement *pipeline = gst_element_factory_make("playbin3", nullptr);
    GstElement *videoSink = gst_element_factory_make("appsink", nullptr);
    GstElement *textSink = gst_element_factory_make("appsink", nullptr);
    // Failure to create any of the three elements is reported as a missing playbin3 plugin. The
    // report is posted rather than emitted, so failed arrives after open returns, and the
    // generation check drops it if another open or close comes first.
    if (!pipeline || !videoSink || !textSink) {
        for (GstElement *element : {pipeline, videoSink, textSink}) {
            if (element)
                gst_object_unref(element);
        }
        PlayerErrorFacts facts;
        facts.domain = QString::fromUtf8(g_quark_to_string(GST_CORE_ERROR));
        facts.code = GST_CORE_ERROR_MISSING_PLUGIN;
        facts.message = takeString(gst_error_get_message(GST_CORE_ERROR, GST_CORE_ERROR_MISSING_PLUGIN));
        facts.missingPlugin = QStringLiteral("playbin3");
        QMetaObject::invokeMethod(this, [this, generation, facts] {
            if (generation == m_generation)
                fail(facts);
        }, Qt::QueuedConnection);
        return;
    }

    // Filled before any callback is registered, so callbacks read the unguarded fields without the
    // mutex.
    auto streaming = std::make_shared<Streaming>();
    streaming->owner = this;
    streaming->generation = generation;
    streaming->pipeline = pipeline;
    streaming->userAgent = options.userAgent.trimmed().toUtf8();
    streaming->isLive = options.isLive;
    // Zero or negative seconds give 0, which leaves the demuxer's buffering alone.
    streaming->forwardBufferNs = options.forwardBufferSeconds > 0 ? guint64(options.forwardBufferSeconds * GST_SECOND) : 0;
    // Sinks added before open are counted here; later changes go through updateSinkFlag.
    streaming->hasSinks = std::any_of(m_sinks.begin(), m_sinks.end(), [](const QPointer<QVideoSink> &s) { return !s.isNull(); });

    GstCaps *videoCaps = GstVideoFrames::sinkCaps();
    // At most two decoded pictures wait in the sink, and sync delivers each at its presentation
    // time.
    g_object_set(videoSink, "caps", videoCaps, "sync", TRUE, "qos", TRUE, "max-buffers", 2u, "enable-last-sample", FALSE, nullptr);
    gst_caps_unref(videoCaps);
    GstAppSinkCallbacks videoCallbacks{};
    videoCallbacks.new_sample = Callbacks::newSample;
    videoCallbacks.new_preroll = Callbacks::newPreroll;
    // Each sink registration gets its own StreamingRef, released by GStreamer with the callbacks.
    gst_app_sink_set_callbacks(GST_APP_SINK(videoSink), &videoCallbacks, holdStreaming(streaming), releaseStreaming);

    // Subtitles come out as text; the default overlay path needs plugins that are not there.
    GstCaps *textCaps = gst_caps_from_string("text/x-raw, format=(string){ utf8, pango-markup }");
    // async FALSE keeps the text sink from holding up preroll, so a stream whose subtitle track
    // has no cue yet can still reach PAUSED.
    g_object_set(textSink, "caps", textCaps, "sync", TRUE, "async", FALSE, "enable-last-sample", FALSE, nullptr);
    gst_caps_unref(textCaps);
    GstAppSinkCallbacks textCallbacks{};
    textCallbacks.new_sample = Callbacks::newText;
    gst_app_sink_set_callbacks(GST_APP_SINK(textSink), &textCallbacks, holdStreaming(streaming), releaseStreaming);

    const QByteArray uri = url.toEncoded();
    g_object_set(pipeline, "uri", uri.constData(), "video-sink", videoSink, "text-sink", textSink, "volume", m_volume, "mute",
                 gboolean(m_muted), nullptr);
    // When fakesink cannot be made, playbin3 keeps its default audio sink.
    if (useSilentAudio()) {
        if (GstElement *audioSink = gst_element_factory_make("fakesink", nullptr)) {
            g_object_set(audioSink, "sync", TRUE, nullptr);
            g_object_set(pipeline, "audio-sink", audioSink, nullptr);
        }
    }
    // handleMessage passes each bus message to the meter before acting on it.
    m_meter = std::make_unique<GstStreamMeter>(pipeline, videoSink);
    g_signal_connect_data(pipeline, "source-setup", G_CALLBACK(Callbacks::sourceSetup), holdStreaming(streaming),
                          releaseStreamingClosure, GConnectFlags(0));
    g_signal_connect_data(pipeline, "element-setup", G_CALLBACK(Callbacks::elementSetup), holdStreaming(streaming),
                          releaseStreamingClosure, GConnectFlags(0));
    GstBus *bus = gst_element_get_bus(pipeline);
    // Installed before the state change, which is what starts the pipeline's messages.
    gst_bus_set_sync_handler(bus, Callbacks::busMessage, holdStreaming(streaming), releaseStreaming);
    gst_object_unref(bus);

    m_pipeline = pipeline;
    m_streaming = streaming;
    m_wantsPlaying = options.autoplay;
    qCDebug(lcPlayback) << "opening" << Redaction::redact(url);
    // NO_PREROLL marks a live source; like options.isLive, it keeps handleBuffering from pausing
    // for buffering.
    const GstStateChangeReturn result = gst_element_set_state(pipeline, options.autoplay ? GST_STATE_PLAYING : GST_STATE_PAUSED);
    m_liveSource = result == GST_STATE_CHANGE_NO_PREROLL;
    // An interval of 0 or less disables the start-up check.
    if (m_watchdogMs > 0)
        m_watchdog.start(m_watchdogMs);
}

void GstPlayerBackend::close()
{
    teardown();
}

void GstPlayerBackend::teardown()
{
    // Everything queued for the stream being closed now carries a stale generation.
    ++m_generation;
    m_tickTimer.stop();
    m_watchdog.stop();
    m_subtitleTimer.stop();
    if (m_pipeline) {
        // Joins the streaming threads; none of the callbacks ever waits for this thread.
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        // The meter goes before the pipeline reference it was built on is dropped.
        m_meter.reset();
        GstBus *bus = gst_element_get_bus(m_pipeline);
        // Clearing the sync handler releases its StreamingRef; the other registrations end with
        // their elements when the last pipeline reference goes.
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(m_pipeline);
        m_pipeline = nullptr;
    }
    // Drops the owner's reference; the record lives on until the last callback registration
    // releases its copy.
    m_streaming.reset();
    m_state = GST_STATE_NULL;
    m_wantsPlaying = false;
    m_heldForBuffering = false;
    m_liveSource = false;
    m_waitingForData = false;
    m_ready = false;
    m_failed = false;
    m_sawFrame = false;
    m_seekPending = false;
    m_duration = 0;
    m_presentationSize = QSize();
    m_streams.clear();
    m_selectedIds.clear();
    m_missingPlugin.clear();
    m_missingMediaType.clear();
    // Subtitles are shown again by default for the next stream.
    m_subtitlesShown = true;
}

bool GstPlayerBackend::hasMedia() const
{
    return m_pipeline != nullptr;
}

// While buffering holds the pipeline, play only records the wish, and handleBuffering starts
// playback once the buffer is full.
void GstPlayerBackend::play()
{
    if (!m_pipeline)
        return;
    m_wantsPlaying = true;
    if (!m_heldForBuffering)
        gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
}

// Also clears the buffering hold, so a buffer that fills later does not restart playback.
void GstPlayerBackend::pause()
{
    if (!m_pipeline)
        return;
    m_wantsPlaying = false;
    m_heldForBuffering = false;
    gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
}

// A pipeline paused only for buffering counts as not playing.
bool GstPlayerBackend::isPlaying() const
{
    return m_pipeline && m_state == GST_STATE_PLAYING && !m_heldForBuffering;
}

// A failed or negative query gives no value rather than 0.
std::optional<double> GstPlayerBackend::position() const
{
    gint64 position = 0;
    if (!m_pipeline || !gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &position) || position < 0)
        return std::nullopt;
    return double(position) / GST_SECOND;
}

// A range comes back only when the pipeline is seekable with start ≥ 0 and end > start; 0 to 3 600
// 000 000 000 ns gives (0, 3600).
std::optional<std::pair<double, double>> GstPlayerBackend::seekableRange() const
{
    if (!m_pipeline)
        return std::nullopt;
    GstQuery *query = gst_query_new_seeking(GST_FORMAT_TIME);
    std::optional<std::pair<double, double>> range;
    if (gst_element_query(m_pipeline, query)) {
        gboolean seekable = FALSE;
        gint64 start = -1;
        gint64 end = -1;
        gst_query_parse_seeking(query, nullptr, &seekable, &start, &end);
        if (seekable && start >= 0 && end > start)
            range = std::make_pair(double(start) / GST_SECOND, double(end) / GST_SECOND);
    }
    gst_query_unref(query);
    return range;
}

// Exact mode decodes up to the requested time, and the other mode snaps to the next key frame.
// Negative seconds seek to 0. m_seekPending is set only when GStreamer accepts the seek; the next
// ASYNC_DONE then reports seekFinished.
void GstPlayerBackend::seek(double seconds, SeekMode mode)
{
    if (!m_pipeline)
        return;
    const auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | (mode == SeekMode::exact ? GST_SEEK_FLAG_ACCURATE
                                                                                      : GST_SEEK_FLAG_KEY_UNIT | GST_SEEK_FLAG_SNAP_AFTER));
    if (gst_element_seek_simple(m_pipeline, GST_FORMAT_TIME, flags, gint64(std::max(0.0, seconds) * GST_SECOND)))
        m_seekPending = true;
}

// Clamped to 0…1 and stored, so the next open applies it too.
void GstPlayerBackend::setVolume(double volume)
{
    m_volume = std::clamp(volume, 0.0, 1.0);
    if (m_pipeline)
        g_object_set(m_pipeline, "volume", m_volume, nullptr);
}

void GstPlayerBackend::setMuted(bool muted)
{
    m_muted = muted;
    if (m_pipeline)
        g_object_set(m_pipeline, "mute", gboolean(muted), nullptr);
}

// The event copies the ids, so the list and its strings are freed right after sending.
void GstPlayerBackend::selectStreams(const QStringList &ids)
{
    if (!m_pipeline)
        return;
    GList *list = nullptr;
    for (const QString &id : ids)
        list = g_list_append(list, g_strdup(id.toUtf8().constData()));
    gst_element_send_event(m_pipeline, gst_event_new_select_streams(list));
    g_list_free_full(list, g_free);
}

// Hiding clears the current text at once, and deliverSubtitle drops later cues; streamsChanged
// fires in either direction.
void GstPlayerBackend::setSubtitlesShown(bool shown)
{
    if (m_subtitlesShown == shown)
        return;
    m_subtitlesShown = shown;
    if (!shown) {
        m_subtitleTimer.stop();
        Q_EMIT subtitleChanged(QString());
    }
    Q_EMIT streamsChanged();
}

// Applied at once when an adaptive demuxer exists; otherwise stored in the record for
// elementSetup. The demuxer is reffed under the lock and changed outside it, so the property is
// never set while the mutex is held.
void GstPlayerBackend::setMaxBitrate(quint64 bitsPerSecond)
{
    m_maxBitrate = bitsPerSecond;
    if (!m_streaming)
        return;
    GstElement *demuxer = nullptr;
    {
        QMutexLocker lock(&m_streaming->mutex);
        m_streaming->maxBitrate = bitsPerSecond;
        if (m_streaming->demuxer)
            demuxer = GST_ELEMENT(gst_object_ref(m_streaming->demuxer));
    }
    if (demuxer) {
        if (hasProperty(demuxer, "max-bitrate"))
            g_object_set(demuxer, "max-bitrate", clampToUInt(bitsPerSecond), nullptr);
        gst_object_unref(demuxer);
    }
}

// Null and duplicate sinks are ignored.
void GstPlayerBackend::addVideoSink(QVideoSink *sink)
{
    if (!sink || m_sinks.contains(sink))
        return;
    m_sinks.append(sink);
    updateSinkFlag();
}

void GstPlayerBackend::removeVideoSink(QVideoSink *sink)
{
    m_sinks.removeAll(sink);
    updateSinkFlag();
}

// Also drops sinks already destroyed, which QPointer has made null, before the flag is set.
void GstPlayerBackend::updateSinkFlag()
{
    m_sinks.removeAll(nullptr);
    if (m_streaming)
        m_streaming->hasSinks = !m_sinks.isEmpty();
}

// Runs on the owner's thread. Messages of a closed stream, or any that arrive after the pipeline
// is gone, are ignored.
void GstPlayerBackend::handleMessage(quint64 generation, GstMessage *message)
{
    if (generation != m_generation || !m_pipeline)
        return;
    if (m_meter)
        m_meter->handleMessage(message);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR: {
        // The first error is the informative one; the others follow from it.
        if (m_failed)
            break;
        GError *error = nullptr;
        gchar *debug = nullptr;
        gst_message_parse_error(message, &error, &debug);
        const GstStructure *details = nullptr;
        gst_message_parse_error_details(message, &details);
        PlayerErrorFacts facts;
        if (error) {
            facts.domain = QString::fromUtf8(g_quark_to_string(error->domain));
            facts.code = error->code;
            facts.message = QString::fromUtf8(error->message);
        }
        facts.detail = usefulDetail(debug);
        facts.httpStatus = httpStatusOf(details);
        // Both the network error and the element name come from the element that posted the error.
        facts.networkError = GstRuntime::networkError(GST_MESSAGE_SRC(message));
        facts.sourceElement = elementName(GST_MESSAGE_SRC(message));
        // A missing-plugin report seen earlier travels with the error, so the explanation can name
        // the lacking decoder.
        facts.missingPlugin = m_missingPlugin;
        facts.missingMediaType = m_missingMediaType;
        qCInfo(lcPlayback) << "error from" << facts.sourceElement << facts.domain << facts.code
                           << Redaction::redact(facts.message) << Redaction::redact(facts.detail);
        g_clear_error(&error);
        g_free(debug);
        fail(facts);
        break;
    }
    case GST_MESSAGE_WARNING: {
        GError *warning = nullptr;
        gst_message_parse_warning(message, &warning, nullptr);
        if (warning)
            qCDebug(lcPlayback) << "warning from" << elementName(GST_MESSAGE_SRC(message)) << Redaction::redact(QString::fromUtf8(warning->message));
        g_clear_error(&warning);
        break;
    }
    case GST_MESSAGE_EOS:
        // An EOS after a reported failure is not signalled.
        if (!m_failed)
            Q_EMIT endOfStream();
        break;
    case GST_MESSAGE_STATE_CHANGED:
        handleStateChanged(message);
        break;
    case GST_MESSAGE_ASYNC_DONE:
        // ASYNC_DONE ends a preroll or a flushing seek. Readiness is rechecked, and a pending seek
        // is reported with an immediate tick so the new position shows at once.
        maybeReady();
        if (m_seekPending) {
            m_seekPending = false;
            Q_EMIT seekFinished();
            emitTick();
        }
        break;
    case GST_MESSAGE_BUFFERING: {
        gint percent = 100;
        gst_message_parse_buffering(message, &percent);
        handleBuffering(percent);
        break;
    }
    case GST_MESSAGE_DURATION_CHANGED:
        queryDuration();
        break;
    case GST_MESSAGE_STREAM_COLLECTION:
        handleStreamCollection(message);
        break;
    case GST_MESSAGE_STREAMS_SELECTED:
        handleStreamsSelected(message);
        break;
    case GST_MESSAGE_ELEMENT:
        handleElementMessage(message);
        break;
    case GST_MESSAGE_LATENCY:
        // A latency message asks the application to recompute the pipeline's latency.
        gst_bin_recalculate_latency(GST_BIN(m_pipeline));
        break;
    case GST_MESSAGE_CLOCK_LOST:
        // Going through PAUSED and back makes the pipeline choose a new clock; this is skipped
        // when playback is not wanted or is held for buffering.
        if (m_wantsPlaying && !m_heldForBuffering) {
            gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
            gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
        }
        break;
    default:
        break;
    }
}

// Only the pipeline's own state messages get here. Entering PLAYING starts the tick timer and
// leaving it stops the timer. Either way a tick is emitted at once when the stream is ready, so
// the position is current after play or pause.
void GstPlayerBackend::handleStateChanged(GstMessage *message)
{
    GstState oldState = GST_STATE_VOID_PENDING;
    GstState newState = GST_STATE_VOID_PENDING;
    gst_message_parse_state_changed(message, &oldState, &newState, nullptr);
    m_state = newState;
    if (newState == GST_STATE_PLAYING) {
        if (!m_tickTimer.isActive())
            m_tickTimer.start();
        if (m_ready)
            emitTick();
    } else if (oldState == GST_STATE_PLAYING) {
        m_tickTimer.stop();
        if (m_ready)
            emitTick();
    }
    // From PAUSED up, duration and stream information can be queried, so both are rechecked.
    if (newState >= GST_STATE_PAUSED) {
        queryDuration();
        maybeReady();
    }
}

// bufferingChanged fires only when the waiting state flips: 40 % then 70 % emit once, and 100 %
// emits the end.
void GstPlayerBackend::handleBuffering(int percent)
{
    const bool waiting = percent < 100;
    if (waiting != m_waitingForData) {
        m_waitingForData = waiting;
        Q_EMIT bufferingChanged(waiting);
    }
    // A live stream plays with what it has; an on-demand one waits until the buffer is full.
    if (m_options.isLive || m_liveSource)
        return;
    // Pauses only when playback is wanted and not already held. At 100 % the hold is released and
    // playback resumes only if play is still wanted.
    if (waiting && m_wantsPlaying && !m_heldForBuffering) {
        m_heldForBuffering = true;
        gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
    } else if (!waiting && m_heldForBuffering) {
        m_heldForBuffering = false;
        if (m_wantsPlaying)
            gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
    }
}

// A new collection replaces the stream list and may be what makes the stream ready.
void GstPlayerBackend::handleStreamCollection(GstMessage *message)
{
    GstStreamCollection *collection = nullptr;
    gst_message_parse_stream_collection(message, &collection);
    if (!collection)
        return;
    m_streams = readCollection(collection);
    gst_object_unref(collection);
    Q_EMIT streamsChanged();
    maybeReady();
}

// The message carries both the collection and the chosen ids. Unlike collection streams, each
// selected stream comes with a reference that must be dropped.
void GstPlayerBackend::handleStreamsSelected(GstMessage *message)
{
    GstStreamCollection *collection = nullptr;
    gst_message_parse_streams_selected(message, &collection);
    if (collection) {
        m_streams = readCollection(collection);
        gst_object_unref(collection);
    }
    QStringList ids;
    const guint count = gst_message_streams_selected_get_size(message);
    for (guint i = 0; i < count; ++i) {
        if (GstStream *stream = gst_message_streams_selected_get_stream(message, i)) {
            ids.append(QString::fromUtf8(gst_stream_get_stream_id(stream)));
            gst_object_unref(stream);
        }
    }
    m_selectedIds = ids;
    Q_EMIT streamsChanged();
}

void GstPlayerBackend::handleElementMessage(GstMessage *message)
{
    if (!gst_is_missing_plugin_message(message))
        return;
    // Keeps the latest missing plugin so later error reports can name it.
    m_missingPlugin = takeString(gst_missing_plugin_message_get_description(message));
    m_missingMediaType.clear();
    // The detail is either caps, whose first structure name is used ("video/x-h265, …" gives
    // "video/x-h265"), or a plain string.
    if (const GstStructure *structure = gst_message_get_structure(message)) {
        const GValue *detail = gst_structure_get_value(structure, "detail");
        if (detail && GST_VALUE_HOLDS_CAPS(detail)) {
            const GstCaps *caps = gst_value_get_caps(detail);
            if (caps && gst_caps_get_size(caps) > 0)
                m_missingMediaType = QString::fromUtf8(gst_structure_get_name(gst_caps_get_structure(caps, 0)));
        } else if (detail && G_VALUE_HOLDS_STRING(detail)) {
            m_missingMediaType = QString::fromUtf8(g_value_get_string(detail));
        }
    }
    qCInfo(lcPlayback) << "missing plugin" << m_missingPlugin << m_missingMediaType;
    // playbin3 may play the other stream on its own (or hang), but the stream is not played
    // as it is: the controller hands it over at once.
    if (!m_failed && (m_missingMediaType.startsWith(QLatin1String("video/")) || m_missingMediaType.startsWith(QLatin1String("audio/"))))
        Q_EMIT decoderMissing(noPlayableStreamFacts());
    maybeReady();
}

// Takes the newest picture and clears framePosted under the lock, so the next sample posts a new
// call. A size change is reported even when no picture was converted, as when no sink is attached.
void GstPlayerBackend::deliverFrame(quint64 generation)
{
    if (generation != m_generation || !m_streaming)
        return;
    QVideoFrame frame;
    QSize size;
    {
        QMutexLocker lock(&m_streaming->mutex);
        frame = m_streaming->frame;
        size = m_streaming->frameSize;
        m_streaming->frame = QVideoFrame();
        m_streaming->framePosted = false;
    }
    // Any delivered sample counts for the watchdog, converted or not.
    m_sawFrame = true;
    if (size.width() > 0 && size.height() > 0 && size != m_presentationSize) {
        m_presentationSize = size;
        Q_EMIT presentationSizeChanged(size);
    }
    if (!frame.isValid())
        return;
    m_sinks.removeAll(nullptr);
    for (const QPointer<QVideoSink> &sink : std::as_const(m_sinks))
        sink->setVideoFrame(frame);
}

// Each cue replaces the previous text. With a duration the timer clears it, for example 2500 ms
// after it appeared; without one the text stays until the next cue.
void GstPlayerBackend::deliverSubtitle(quint64 generation, const QString &text, int durationMs)
{
    if (generation != m_generation || !m_subtitlesShown)
        return;
    Q_EMIT subtitleChanged(text);
    if (durationMs > 0)
        m_subtitleTimer.start(durationMs);
    else
        m_subtitleTimer.stop();
}

// Ready needs the pipeline at PAUSED or above and a stream list with at least one video or audio
// stream. It is emitted once per opened stream, with the duration refreshed just before.
void GstPlayerBackend::maybeReady()
{
    if (m_ready || m_failed || !m_pipeline || m_state < GST_STATE_PAUSED || m_streams.isEmpty())
        return;
    if (hasKind(m_streams, PlayerStream::Kind::video) || hasKind(m_streams, PlayerStream::Kind::audio)) {
        m_ready = true;
        queryDuration();
        Q_EMIT ready();
        return;
    }
    // Started, but with nothing to see or hear: a web page served as a video, for example.
    // playbin3 would sit on it forever without an error.
    fail(noPlayableStreamFacts());
}

// An unknown or zero duration is reported as 0, and durationChanged fires only when the value
// changes.
void GstPlayerBackend::queryDuration()
{
    if (!m_pipeline)
        return;
    gint64 duration = 0;
    double seconds = 0;
    if (gst_element_query_duration(m_pipeline, GST_FORMAT_TIME, &duration) && duration > 0 && GST_CLOCK_TIME_IS_VALID(duration))
        seconds = double(duration) / GST_SECOND;
    if (seconds != m_duration) {
        m_duration = seconds;
        Q_EMIT durationChanged(seconds);
    }
}

// Ticks stop after a failure; a failed position query skips the tick but still refreshes the
// duration.
void GstPlayerBackend::emitTick()
{
    if (!m_pipeline || m_failed)
        return;
    queryDuration();
    if (const std::optional<double> seconds = position())
        Q_EMIT timeTick(*seconds);
}

// Fires once, the watchdog interval after open. The stream is stuck when it never became ready. It
// is also stuck when it is ready, play is wanted, it has video, no sample ever arrived and the
// position is still missing or 0. A recorded missing plugin keeps its own error. Otherwise a
// generic stream error names the wait: 15000 ms reads "15 s".
void GstPlayerBackend::checkWatchdog(quint64 generation)
{
    if (generation != m_generation || m_failed || !m_pipeline)
        return;
    bool stuck = !m_ready;
    if (!stuck && m_wantsPlaying && hasKind(m_streams, PlayerStream::Kind::video) && !m_sawFrame) {
        const std::optional<double> seconds = position();
        stuck = !seconds || *seconds <= 0;
    }
    if (!stuck)
        return;
    PlayerErrorFacts facts = noPlayableStreamFacts();
    if (m_missingPlugin.isEmpty()) {
        facts.domain = QString::fromUtf8(g_quark_to_string(GST_STREAM_ERROR));
        facts.code = GST_STREAM_ERROR_FAILED;
        facts.message = QStringLiteral("The stream did not start within %1 s.").arg(m_watchdogMs / 1000.0);
    }
    facts.timedOut = true;
    fail(facts);
}

// With a missing plugin recorded, the failure reads as that; otherwise as an unrecognised type.
// Both carry the plugin and media type found, which may be empty.
PlayerErrorFacts GstPlayerBackend::noPlayableStreamFacts() const
{
    PlayerErrorFacts facts;
    if (!m_missingPlugin.isEmpty()) {
        facts.domain = QString::fromUtf8(g_quark_to_string(GST_CORE_ERROR));
        facts.code = GST_CORE_ERROR_MISSING_PLUGIN;
        facts.message = takeString(gst_error_get_message(GST_CORE_ERROR, GST_CORE_ERROR_MISSING_PLUGIN));
    } else {
        facts.domain = QString::fromUtf8(g_quark_to_string(GST_STREAM_ERROR));
        facts.code = GST_STREAM_ERROR_TYPE_NOT_FOUND;
        facts.message = takeString(gst_error_get_message(GST_STREAM_ERROR, GST_STREAM_ERROR_TYPE_NOT_FOUND));
    }
    facts.missingPlugin = m_missingPlugin;
    facts.missingMediaType = m_missingMediaType;
    return facts;
}

// Reports at most one failure per opened stream, since only teardown clears m_failed. Stopping the
// watchdog keeps it from judging a stream that has already failed.
void GstPlayerBackend::fail(const PlayerErrorFacts &facts)
{
    if (m_failed)
        return;
    m_failed = true;
    m_watchdog.stop();
    Q_EMIT failed(facts);
}

// Without a meter, that is before the first open or after teardown, both measurement calls return
// empty values.
StreamMeasurements GstPlayerBackend::sampleMeasurements()
{
    return m_meter ? m_meter->sample() : StreamMeasurements();
}

QList<StreamFormat> GstPlayerBackend::streamFormats() const
{
    return m_meter ? m_meter->formats() : QList<StreamFormat>();
}
