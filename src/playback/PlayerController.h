#pragma once

#include "model/AppSettings.h"
#include "model/PlaybackErrorContext.h"
#include "model/PlaybackFailure.h"
#include "model/PlaybackRequest.h"
#include "model/StreamStats.h"
#include "model/StreamVariant.h"
#include "model/TrackMenu.h"
#include "playback/PlaybackQuality.h"
#include "playback/PlayerBackend.h"
#include "playback/StreamProbe.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

class FailureDiagnosis;

// Plays one PlaybackRequest at a time through the platform player (GStreamer) and publishes
// what the player screens show. Lives on the main thread; every change of a published value
// is announced by its signal, and only when the value really changed.
class PlayerController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(bool isBuffering READ isBuffering NOTIFY isBufferingChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool muted READ muted NOTIFY mutedChanged)
    Q_PROPERTY(double seekableStart READ seekableStart NOTIFY seekableChanged)
    Q_PROPERTY(double seekableEnd READ seekableEnd NOTIFY seekableChanged)
    Q_PROPERTY(QString variantLabel READ variantLabel NOTIFY variantsChanged)

public:
    enum class State { idle, loading, playing, failed };
    Q_ENUM(State)

    // On GStreamer.
    explicit PlayerController(QObject *parent = nullptr);
    // On the given player, which the controller takes over.
    explicit PlayerController(PlayerBackend *player, QObject *parent = nullptr);
    ~PlayerController() override;

    // Configuration, set by the owner before load().
    std::function<void()> onEnded;
    std::function<void(const PlaybackRequest &request, double position, double duration)> onProgress;
    std::function<void()> onNeedsVLC;
    QString userAgentForProbe = QStringLiteral("VLC/3.0.20 LibVLC/3.0.20");
    double vodBufferSeconds = 30;
    LiveFormat currentLiveFormat = LiveFormat::hls;
    // Off unless the owner passes on the user's consent: a retry over http sends the stream's
    // address, credentials included, unencrypted.
    bool allowInsecureFallback = false;

    // Waits and limits of the measuring and failure paths; tests shorten them.
    int formatInspectionDelayMs = 1500; // after ready, before the codecs are read
    int loadingProbeIntervalMs = 300; // the buffer is sampled this often while loading
    double resolverTimeoutSeconds = 8;
    StreamProbe::Timeouts probeTimeouts;
    // The wall clock of the fluidity measure.
    std::function<PlaybackQuality::Clock::time_point()> clock = &PlaybackQuality::Clock::now;

    State state() const { return m_state; }
    double position() const { return m_position; }
    const TrackMenu &tracks() const { return m_tracks; }
    double duration() const { return m_duration; }
    const StreamStats &stats() const { return m_stats; }
    const std::optional<PlaybackFailure> &failure() const { return m_failure; }
    const std::optional<PlaybackRequest> &currentRequest() const { return m_currentRequest; }
    bool isPlaying() const { return m_isPlaying; }
    const std::optional<QString> &notice() const { return m_notice; }
    double volume() const { return m_volume; }
    bool muted() const { return m_muted; }
    bool isBuffering() const { return m_isBuffering; }
    double seekableStart() const { return m_seekableStart; }
    double seekableEnd() const { return m_seekableEnd; }
    const QList<StreamVariant> &variants() const { return m_variants; }
    const std::optional<StreamVariant> &chosenVariant() const { return m_chosenVariant; }
    // The engine's facts about the last failure of the current request.
    const std::optional<PlaybackErrorContext> &errorContext() const { return m_errorContext; }

    // The one player of this controller: the video hosts show it, the stage plays and pauses it.
    PlayerBackend *player() const { return m_player; }

    // Plays the request, unless the same address is already loading or playing.
    Q_INVOKABLE void load(const PlaybackRequest &request, const QString &userAgent, bool autoplay = true);
    // Starts the current request again, playing at once; its resume position applies again.
    Q_INVOKABLE void retry(const QString &userAgent);
    // Reports progress one last time, ends playback and forgets the request.
    Q_INVOKABLE void stop();

    // Rebuilds the track menu from what the player reports; publishes it when it changed.
    Q_INVOKABLE void refreshTracks();
    Q_INVOKABLE void selectAudio(int index);
    // -1 switches subtitles off.
    Q_INVOKABLE void selectSubtitle(int index);
    // None means automatic: no cap on the bit rate.
    void selectVariant(const std::optional<StreamVariant> &variant);
    QString variantLabel() const;

    Q_INVOKABLE void seek(double target);
    // The seekable range when it is longer than 30 s.
    std::optional<std::pair<double, double>> liveWindow() const;
    bool atLiveEdge() const;
    Q_INVOKABLE void goLive();
    void setVolume(double value);
    Q_INVOKABLE void toggleMute();

Q_SIGNALS:
    void stateChanged();
    void positionChanged();
    void tracksChanged();
    void durationChanged();
    void statsChanged();
    void failureChanged();
    void currentRequestChanged();
    void isPlayingChanged();
    void noticeChanged();
    void volumeChanged();
    void mutedChanged();
    void isBufferingChanged();
    void seekableChanged();
    void variantsChanged();
    void chosenVariantChanged();
    void errorContextChanged();

private:
    void observe();
    void start(const PlaybackRequest &request, const QString &userAgent, bool autoplay);
    void teardown();
    void handleReady();
    void handleFailure(const PlayerErrorFacts &facts);
    void handleBuffering(bool waiting);
    void handlePresentationSize(QSize size);
    void tick(double seconds);
    void sampleSeekable();
    void reportEnd();
    void loadVariants(const QString &masterPlaylist);

    // Statistics, the loading probe, the format inspection and the failure hand-over.
    void observeMeasurements();
    void resetMeasuring();
    void stopMeasuring();
    void sampleStatistics(double seconds);
    void measureFluidity();
    void evaluateQuality();
    void startLoadingProbe();
    void pollLoadingBuffer();
    void scheduleFormatInspection();
    void inspectFormats();
    void handOverToVLC(const QString &notice);

    void setState(State state);
    void setPosition(double position);
    void setTracks(const TrackMenu &tracks);
    void setDuration(double duration);
    void setStats(const StreamStats &stats);
    void setFailure(const std::optional<PlaybackFailure> &failure);
    void setCurrentRequest(const std::optional<PlaybackRequest> &request);
    void setIsPlaying(bool playing);
    void setNotice(const std::optional<QString> &notice);
    void setMuted(bool muted);
    void setIsBuffering(bool buffering);
    void setSeekable(double start, double end);
    void setVariants(const QList<StreamVariant> &variants);
    void setChosenVariant(const std::optional<StreamVariant> &variant);
    void setErrorContext(const std::optional<PlaybackErrorContext> &context);

    PlayerBackend *m_player = nullptr;

    State m_state = State::idle;
    double m_position = 0;
    TrackMenu m_tracks;
    int m_trackProbes = 0;
    double m_duration = 0;
    StreamStats m_stats;
    std::optional<PlaybackFailure> m_failure;
    std::optional<PlaybackRequest> m_currentRequest;
    bool m_isPlaying = false;
    std::optional<QString> m_notice;
    double m_volume = 1.0;
    bool m_muted = false;
    bool m_isBuffering = false;
    double m_seekableStart = 0;
    double m_seekableEnd = 0;
    QList<StreamVariant> m_variants;
    std::optional<StreamVariant> m_chosenVariant;
    std::optional<PlaybackErrorContext> m_errorContext;

    std::optional<PlaybackRequest> m_itemRequest;   // the request of the item the player holds
    bool m_didSeekToResume = false;
    int m_tickCount = 0;
    bool m_progressiveStream = false; // the last sample came from a single file, not an adaptive stream
    bool m_diagnosing = false;
    bool m_didTryInsecure = false;
    bool m_endReported = false;

    PlaybackQuality::FluidityMeter m_fluidity;
    PlaybackQuality::StallHistory m_stallHistory;
    QTimer m_loadingTimer;
    QTimer m_formatTimer;
    QPointer<FailureDiagnosis> m_diagnosis;
    bool m_handedOver = false; // this item went to libVLC; later reports of it change nothing
};

// The facts a failed stream leaves, in the form the failure diagnosis reads.
PlaybackErrorContext errorContextFrom(const PlayerErrorFacts &facts);
