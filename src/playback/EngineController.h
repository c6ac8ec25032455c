#pragma once

#include "model/AppSettings.h"
#include "model/PlaybackFailure.h"
#include "model/PlaybackRequest.h"
#include "model/StreamStats.h"
#include "model/TrackMenu.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// What a stage sees of a playback engine, whichever engine plays: the published state, the calls
// that drive it and the reports it sends. Both engines keep their own behaviour behind this face.
// Lives on the main thread; every published value announces itself only when it really changed.
class EngineController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(bool isBuffering READ isBuffering NOTIFY isBufferingChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY mutedChanged)

public:
    enum class State { idle, loading, playing, failed };
    Q_ENUM(State)

    // Milliseconds on a monotonic clock: the time line of the engine's measures.
    using Clock = std::function<qint64()>;

    using QObject::QObject;

    // Set by the owner before load(): the user agent of every request of the stream (and of the
    // probes that explain a failure), the on-demand buffer and the format of live channels.
    QString userAgent = AppSettings::defaultUserAgent;
    double vodBufferSeconds = 30;
    LiveFormat currentLiveFormat = LiveFormat::hls;

    virtual State state() const = 0;
    virtual double position() const = 0;
    virtual double duration() const = 0;
    virtual bool isPlaying() const = 0;
    virtual bool isBuffering() const = 0;
    virtual double volume() const = 0;
    virtual bool muted() const = 0;
    virtual const TrackMenu &tracks() const = 0;
    virtual const StreamStats &stats() const = 0;
    virtual const std::optional<PlaybackFailure> &failure() const = 0;
    virtual const std::optional<QString> &notice() const = 0;
    virtual const std::optional<PlaybackRequest> &currentRequest() const = 0;
    // The seekable range of the stream when it is longer than 30 s.
    virtual std::optional<std::pair<double, double>> liveWindow() const = 0;
    virtual bool atLiveEdge() const = 0;

    // Plays the request with `userAgent`.
    virtual void load(const PlaybackRequest &request, bool autoplay = true) = 0;
    // Starts the current request again, playing at once.
    Q_INVOKABLE virtual void retry() = 0;
    // Reports progress one last time, ends playback and forgets the request.
    Q_INVOKABLE virtual void stop() = 0;
    Q_INVOKABLE virtual void seek(double seconds) = 0;
    virtual void setVolume(double volume) = 0;
    // Sets the flag; on the platform engine its player's own flag follows at once.
    virtual void setMuted(bool muted) = 0;
    // Makes the engine's sound match the volume and the flag.
    Q_INVOKABLE virtual void applyVolume() = 0;
    Q_INVOKABLE virtual void goLive() = 0;
    Q_INVOKABLE virtual void selectAudio(int id) = 0;
    // -1 switches subtitles off.
    Q_INVOKABLE virtual void selectSubtitle(int id) = 0;
    // Tests drive the measures on a clock of their own; none restores the steady clock.
    virtual void setClock(Clock clock) = 0;
    // Pauses the engine's player when it plays, else plays it.
    Q_INVOKABLE virtual void togglePlayback() = 0;

Q_SIGNALS:
    void stateChanged();
    void positionChanged();
    void durationChanged();
    void isPlayingChanged();
    void isBufferingChanged();
    void volumeChanged();
    void mutedChanged();
    void tracksChanged();
    void statsChanged();
    void failureChanged();
    void noticeChanged();
    void currentRequestChanged();

    // Progress worth keeping of an on-demand title (while it plays, and once more on stop).
    void progressed(const PlaybackRequest &request, double position, double duration);
    // The title played to its end.
    void ended();
    // This engine cannot open or decode the stream: the other engine should play it.
    void needsOtherEngine();
};
