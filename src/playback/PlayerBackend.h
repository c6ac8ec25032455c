#pragma once

#include "playback/StreamFormats.h"
#include "playback/StreamMeasurements.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <utility>

class QVideoSink;

// How one stream is to be opened.
struct PlayerOpenOptions {
    QString userAgent;                  // sent on every HTTP request; empty: the engine's own
    bool isLive = false;                // live: play at once, never hold playback to fill the buffer
    double forwardBufferSeconds = 30;   // how far ahead an on-demand adaptive stream is fetched
    bool autoplay = true;               // false: open and stop paused on the first picture

    bool operator==(const PlayerOpenOptions &) const = default;
};

// One elementary stream of the opened media, as the demuxer announced it.
struct PlayerStream {
    enum class Kind { video, audio, text, other };

    QString id;            // the engine's stream id, used to select it
    Kind kind = Kind::other;
    QString languageCode;  // ISO 639 code as tagged ("en", "deu"), empty when untagged
    QString title;         // the stream's own title tag, empty when untagged
    QString codec;         // readable codec description, empty when unknown

    bool operator==(const PlayerStream &) const = default;
};

// The facts of one playback failure, as the engine reported them.
struct PlayerErrorFacts {
    QString domain;                  // "gst-resource-error-quark", ...
    int code = 0;
    QString message;                 // the engine's own error text
    QString detail;                  // the useful line of the engine's debug text
    std::optional<int> httpStatus;   // the status of the HTTP answer that failed
    QString networkError;            // the HTTP source's own reason (refused, TLS), when it logged one
    QString sourceElement;           // the element that posted the error ("souphttpsrc", "hlsdemux2")
    QString missingPlugin;           // a decoder or demuxer the engine lacks ("Dirac decoder")
    QString missingMediaType;        // the media type it lacks it for ("video/x-dirac", "text/html")
    bool timedOut = false;           // raised by the watchdog: the stream never started

    bool operator==(const PlayerErrorFacts &) const = default;
};

// The media player a controller drives: one stream at a time, video frames into QVideoSinks.
// Every signal is emitted on the thread the player lives on (the main thread); a signal of a
// stream that has been replaced by open() or close() is never emitted.
class PlayerBackend : public QObject
{
    Q_OBJECT
public:
    enum class SeekMode {
        exact,        // land on the target itself
        atOrAfter,    // the first key frame at or after the target: fast, never before it
    };
    Q_ENUM(SeekMode)

    using QObject::QObject;

    // Replaces whatever was open. Nothing of the previous stream is reported afterwards.
    virtual void open(const QUrl &url, const PlayerOpenOptions &options) = 0;
    virtual void close() = 0;
    virtual bool hasMedia() const = 0;

    virtual void play() = 0;
    virtual void pause() = 0;
    // Playback is advancing: playing, and not held for buffering.
    virtual bool isPlaying() const = 0;

    // Seconds, or nothing while the engine does not know it yet.
    virtual std::optional<double> position() const = 0;
    virtual QSize presentationSize() const = 0;
    // The last seekable range in seconds, or nothing when the stream is not seekable.
    virtual std::optional<std::pair<double, double>> seekableRange() const = 0;
    virtual void seek(double seconds, SeekMode mode) = 0;
    // Enough data is buffered to play on.
    virtual bool isLikelyToKeepUp() const = 0;

    virtual void setVolume(double volume) = 0;
    virtual double volume() const = 0;
    virtual void setMuted(bool muted) = 0;
    virtual bool isMuted() const = 0;

    virtual QList<PlayerStream> streams() const = 0;
    virtual QStringList selectedStreamIds() const = 0;
    // Replaces the whole selection with these streams.
    virtual void selectStreams(const QStringList &ids) = 0;
    // Subtitles are hidden rather than deselected: playbin3 1.22 stalls, and then cannot be
    // stopped, when a text stream is selected again in the middle of playback.
    virtual void setSubtitlesShown(bool shown) = 0;
    virtual bool subtitlesShown() const = 0;

    // Upper limit for the variant an adaptive stream picks, in bits per second; 0 removes it.
    virtual void setMaxBitrate(quint64 bitsPerSecond) = 0;

    virtual void addVideoSink(QVideoSink *sink) = 0;
    virtual void removeVideoSink(QVideoSink *sink) = 0;

    // What the engine has measured of the open stream so far; nothing is known by default.
    virtual StreamMeasurements sampleMeasurements() { return {}; }
    // The formats of the streams being decoded, pictures first.
    virtual QList<StreamFormat> streamFormats() const { return {}; }

Q_SIGNALS:
    // The stream reached paused or playing with an audio or video stream. Once per open().
    void ready();
    // Once per open(); nothing else of that stream follows.
    void failed(const PlayerErrorFacts &facts);
    // Playback must wait for data (true), or has enough again (false).
    void bufferingChanged(bool waiting);
    void durationChanged(double seconds);   // 0 while unknown and for streams without an end
    void presentationSizeChanged(QSize size);
    void endOfStream();
    // Every tick interval while playing, and when playback starts, pauses or jumps.
    void timeTick(double seconds);
    void streamsChanged();
    void seekFinished();
    // The master playlist of an adaptive stream, as the engine fetched it.
    void masterPlaylistLoaded(const QString &text);
    // Subtitle text to show now; empty clears it.
    void subtitleChanged(const QString &text);
    // The engine has no decoder for one of the stream's pictures or sounds. It may go on playing
    // the rest, so this is no failure of its own.
    void decoderMissing(const PlayerErrorFacts &facts);
};
