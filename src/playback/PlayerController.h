#pragma once

#include "model/AppSettings.h"
#include "model/PlaybackErrorContext.h"
#include "model/PlaybackFailure.h"
#include "model/PlaybackRequest.h"
#include "model/StreamStats.h"
#include "model/StreamVariant.h"
#include "model/TrackMenu.h"
#include "playback/EngineController.h"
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
class PlayerController : public EngineController
{
    Q_OBJECT
    Q_PROPERTY(double seekableStart READ seekableStart NOTIFY seekableChanged)
    Q_PROPERTY(double seekableEnd READ seekableEnd NOTIFY seekableChanged)
    Q_PROPERTY(QString variantLabel READ variantLabel NOTIFY variantsChanged)

public:
    using State = EngineController::State;

    // On GStreamer.
    explicit PlayerController(QObject *parent = nullptr);
    // On the given player, which the controller takes over.
    explicit PlayerController(PlayerBackend *player, QObject *parent = nullptr);
    ~PlayerController() override;

    // Configuration, set by the owner before load(), beyond the engine face's user agent (which also
    // reaches the probes of the failure paths), buffer and live format.
    // Off unless the owner passes on the user's consent: a retry over http sends the stream's
    // address, credentials included, unencrypted.
    bool allowInsecureFallback = false;

    // Waits and limits of the measuring and failure paths; tests shorten them.
    int formatInspectionDelayMs = 1500; // after ready, before the codecs are read
    int loadingProbeIntervalMs = 300; // the buffer is sampled this often while loading
    double resolverTimeoutSeconds = 8;
    StreamProbe::Timeouts probeTimeouts;

    State state() const override { return m_state; }
    double position() const override { return m_position; }
    const TrackMenu &tracks() const override { return m_tracks; }
    double duration() const override { return m_duration; }
    const StreamStats &stats() const override { return m_stats; }
    const std::optional<PlaybackFailure> &failure() const override { return m_failure; }
    const std::optional<PlaybackRequest> &currentRequest() const override { return m_currentRequest; }
    bool isPlaying() const override { return m_isPlaying; }
    const std::optional<QString> &notice() const override { return m_notice; }
    double volume() const override { return m_volume; }
    bool muted() const override { return m_muted; }
    bool isBuffering() const override { return m_isBuffering; }
    double seekableStart() const { return m_seekableStart; }
    double seekableEnd() const { return m_seekableEnd; }
    const QList<StreamVariant> &variants() const { return m_variants; }
    const std::optional<StreamVariant> &chosenVariant() const { return m_chosenVariant; }
    // The engine's facts about the last failure of the current request.
    const std::optional<PlaybackErrorContext> &errorContext() const { return m_errorContext; }

    // The one player of this controller: the video hosts show it, the stage plays and pauses it.
    PlayerBackend *player() const { return m_player; }

    // Plays the request with `userAgent`, unless the same address is already loading or playing.
    void load(const PlaybackRequest &request, bool autoplay = true) override { load(request, userAgent, autoplay); }
    // The same with another user agent for this load's requests.
    Q_INVOKABLE void load(const PlaybackRequest &request, const QString &userAgent, bool autoplay = true);
    // Starts the current request again, playing at once; its resume position applies again.
    void retry() override { retry(userAgent); }
    Q_INVOKABLE void retry(const QString &userAgent);
    // Reports progress one last time, ends playback and forgets the request.
    void stop() override;

    // Rebuilds the track menu from what the player reports; publishes it when it changed.
    Q_INVOKABLE void refreshTracks();
    void selectAudio(int index) override;
    // -1 switches subtitles off.
    void selectSubtitle(int index) override;
    // None means automatic: no cap on the bit rate.
    void selectVariant(const std::optional<StreamVariant> &variant);
    QString variantLabel() const;

    void seek(double target) override;
    // The seekable range when it is longer than 30 s.
    std::optional<std::pair<double, double>> liveWindow() const override;
    bool atLiveEdge() const override;
    void goLive() override;
    void setVolume(double value) override;
    // Also sets the player's own mute flag when it differs.
    void setMuted(bool muted) override;
    void applyVolume() override;
    Q_INVOKABLE void toggleMute();
    // Pauses the player when it plays, else plays it.
    void togglePlayback() override;
    // The wall clock of the fluidity measure.
    void setClock(Clock clock) override;

Q_SIGNALS:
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
    void publishMuted(bool muted);
    void setIsBuffering(bool buffering);
    void setSeekable(double start, double end);
    void setVariants(const QList<StreamVariant> &variants);
    void setChosenVariant(const std::optional<StreamVariant> &variant);
    void setErrorContext(const std::optional<PlaybackErrorContext> &context);

    PlayerBackend *m_player = nullptr;
    Clock m_clock;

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
