#pragma once

#include "playback/GstStreamMeter.h"
#include "playback/PlayerBackend.h"

#include <QList>
#include <QPointer>
#include <QTimer>

#include <memory>

typedef struct _GstElement GstElement;
typedef struct _GstMessage GstMessage;

// PlayerBackend on GStreamer's playbin3: video frames from an appsink into QVideoSinks,
// audio to the default output (or a silent sink), the User-Agent on every HTTP request.
// Bus messages and frames reach this object on its own thread through queued calls that
// carry the generation of the stream they belong to; those of a replaced stream are dropped.
class GstPlayerBackend final : public PlayerBackend
{
    Q_OBJECT
public:
    enum class AudioOutput {
        automatic,  // the system's sound output, or a silent sink when there is no device
        silent,     // always the silent sink (tests, measurements)
    };

    explicit GstPlayerBackend(QObject *parent = nullptr);
    ~GstPlayerBackend() override;

    // Process-wide choice for every player opened afterwards.
    static void setAudioOutput(AudioOutput output);
    // Loads the plugins a first stream needs, so that it opens faster. Safe from any thread.
    static void prewarm();

    // The periodic time tick while playing (1 s by default).
    void setTickInterval(int milliseconds);
    // How long a stream may take to show something before it counts as failed (20 s by
    // default): playbin3 can sit forever on a stream it cannot decode without an error.
    void setWatchdogInterval(int milliseconds);

    void open(const QUrl &url, const PlayerOpenOptions &options) override;
    void close() override;
    bool hasMedia() const override;

    void play() override;
    void pause() override;
    bool isPlaying() const override;

    std::optional<double> position() const override;
    QSize presentationSize() const override { return m_presentationSize; }
    std::optional<std::pair<double, double>> seekableRange() const override;
    void seek(double seconds, SeekMode mode) override;
    bool isLikelyToKeepUp() const override { return !m_waitingForData; }

    void setVolume(double volume) override;
    double volume() const override { return m_volume; }
    void setMuted(bool muted) override;
    bool isMuted() const override { return m_muted; }

    QList<PlayerStream> streams() const override { return m_streams; }
    QStringList selectedStreamIds() const override { return m_selectedIds; }
    void selectStreams(const QStringList &ids) override;
    void setSubtitlesShown(bool shown) override;
    bool subtitlesShown() const override { return m_subtitlesShown; }

    void setMaxBitrate(quint64 bitsPerSecond) override;

    void addVideoSink(QVideoSink *sink) override;
    void removeVideoSink(QVideoSink *sink) override;

    StreamMeasurements sampleMeasurements() override;
    QList<StreamFormat> streamFormats() const override;

    // Shared with the streaming threads of one pipeline.
    struct Streaming;

private:
    struct Callbacks;
    friend struct Callbacks;

    void teardown();
    void handleMessage(quint64 generation, GstMessage *message);
    void handleStateChanged(GstMessage *message);
    void handleBuffering(int percent);
    void handleStreamCollection(GstMessage *message);
    void handleStreamsSelected(GstMessage *message);
    void handleElementMessage(GstMessage *message);
    void deliverFrame(quint64 generation);
    void deliverSubtitle(quint64 generation, const QString &text, int durationMs);
    void maybeReady();
    void queryDuration();
    void emitTick();
    void checkWatchdog(quint64 generation);
    void fail(const PlayerErrorFacts &facts);
    PlayerErrorFacts noPlayableStreamFacts() const;
    void updateSinkFlag();

    GstElement *m_pipeline = nullptr;
    std::shared_ptr<Streaming> m_streaming;
    std::unique_ptr<GstStreamMeter> m_meter;
    quint64 m_generation = 0;
    QUrl m_url;
    PlayerOpenOptions m_options;

    int m_state = 0;                 // the pipeline's current GstState
    bool m_wantsPlaying = false;     // play() was asked for (and not pause())
    bool m_heldForBuffering = false; // paused by us until the buffer fills again
    bool m_liveSource = false;       // the pipeline said NO_PREROLL: never hold it for buffering
    bool m_waitingForData = false;
    bool m_ready = false;
    bool m_failed = false;
    bool m_sawFrame = false;
    bool m_seekPending = false;
    double m_duration = 0;
    QSize m_presentationSize;
    QList<PlayerStream> m_streams;
    QStringList m_selectedIds;
    QString m_missingPlugin;
    QString m_missingMediaType;

    bool m_subtitlesShown = true;
    double m_volume = 1.0;
    bool m_muted = false;
    quint64 m_maxBitrate = 0;

    QList<QPointer<QVideoSink>> m_sinks;
    QTimer m_tickTimer;
    QTimer m_watchdog;
    QTimer m_subtitleTimer;
    int m_watchdogMs = 20000;
};
