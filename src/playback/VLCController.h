#pragma once

#include "model/AppSettings.h"
#include "model/PlaybackErrorContext.h"
#include "model/PlaybackFailure.h"
#include "model/PlaybackRequest.h"
#include "model/StreamStats.h"
#include "model/TrackMenu.h"
#include "model/VideoFit.h"
#include "playback/EngineController.h"
#include "playback/ProbeResult.h"
#include "sources/StreamResolver.h"

#include <QFuture>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class MiniPlayer;
class VLCMacVideoContainer;
class VLCMediaPlayer;
class VLCPiPSurface;
class VLCPuente;

// libVLC's count of bytes read is a 32-bit number that wraps after 2 GiB (signed) or 4 GiB; this keeps a
// 64-bit total by adding the difference between readings.
class VLCReadBytesTotal
{
public:
    qint64 update(qint32 counter);
    void reset() { m_last.reset(), m_total = 0; }

private:
    std::optional<quint32> m_last;
    qint64 m_total = 0;
};

// The network services the controller asks when a stream fails or needs measuring; tests replace them.
struct VLCControllerServices
{
    std::function<std::optional<QUrl>(const QUrl &)> knownGoodURL;
    // Marks the address (without extension) as searched; true when it was not before.
    std::function<bool(const QString &key)> insertAttempted;
    std::function<QFuture<StreamResolver::Outcome>(const QUrl &, const QString &userAgent, double timeoutSeconds)> resolve;
    std::function<QFuture<ProbeResult>(const QUrl &, const QString &userAgent)> probe;
    std::function<QFuture<std::optional<double>>(const QUrl &, const QString &userAgent, double seconds)> requiredMbps;

    // The stream resolver's memory, the stream probe and the server speed test.
    static VLCControllerServices standard();
};

// The libVLC playback engine: plays one PlaybackRequest at a time for one stage. It does not observe the
// player: a poll every half second (tick) reads it and decides when playback has started, stalled, ended or
// failed; libVLC's own reports only feed the buffering flag, the error flag and picture-in-picture.
class VLCController : public EngineController
{
    Q_OBJECT
    Q_PROPERTY(bool canSeek READ canSeek NOTIFY canSeekChanged)
    Q_PROPERTY(bool pipAvailable READ pipAvailable NOTIFY pipAvailableChanged)
    Q_PROPERTY(bool pipActive READ pipActive NOTIFY pipActiveChanged)
    Q_PROPERTY(LoadPhase loadPhase READ loadPhase NOTIFY loadPhaseChanged)
public:
    using State = EngineController::State;
    enum class LoadPhase { connecting = 0, receiving = 1, decoding = 2 };
    Q_ENUM(LoadPhase)


    // Plays through libVLC, on the shared library object.
    explicit VLCController(QObject *parent = nullptr);
    // Plays through the given player (tests drive a player of their own).
    explicit VLCController(std::shared_ptr<VLCMediaPlayer> player, QObject *parent = nullptr);
    ~VLCController() override;

    State state() const override { return m_state; }
    double position() const override { return m_position; }
    double duration() const override { return m_duration; }
    const TrackMenu &tracks() const override { return m_tracks; }
    const StreamStats &stats() const override { return m_stats; }
    const std::optional<PlaybackFailure> &failure() const override { return m_failure; }
    const std::optional<PlaybackRequest> &currentRequest() const override { return m_currentRequest; }
    bool isPlaying() const override { return m_isPlaying; }
    const std::optional<QString> &notice() const override { return m_notice; }
    double volume() const override { return m_volume; }
    bool muted() const override { return m_muted; }
    bool canSeek() const { return m_canSeek; }
    bool pipAvailable() const { return m_pipAvailable; }
    bool pipActive() const { return m_pipActive; }
    bool isBuffering() const override { return m_isBuffering; }
    LoadPhase loadPhase() const { return m_loadPhase; }

    VLCMediaPlayer &player() const { return *m_player; }
    VLCPuente *puente() const { return m_puente; }
    VLCPiPSurface *videoView() const { return m_videoView; }
    VLCMacVideoContainer *videoContainer() const { return m_videoContainer; }
    MiniPlayer &miniPlayer() const { return *m_miniPlayer; }
    // Tests give the engine a mini player of their own.
    void setMiniPlayer(std::unique_ptr<MiniPlayer> miniPlayer);

    // The picture. The fit is the container's geometry; under stretch libVLC is also given the surface's shape
    // as a forced ratio (`stretchRatio`, sent only when it changes), except while the mini player shows it.
    VideoFit fit() const { return m_fit; }
    const std::optional<QString> &stretchRatio() const { return m_stretchRatio; }
    void applyFit(VideoFit fit);
    void updateStretch();
    // The surface's size as libVLC's aspect-ratio text: "1281:720" for 1280.5 x 720.4.
    static std::optional<QString> ratioText(const QSizeF &size);

    // The mini player: opens it, or closes it (animated) when it is open.
    void togglePictureInPicture();
    // Keeps pipAvailable, pipActive, the stretch ratio and the mini player's shape true to what plays.
    void syncPictureInPicture();

    // The media options for a request: only options the program builds itself ever reach libVLC.
    static QStringList mediaOptions(bool isLive, const QString &userAgent);

    void load(const PlaybackRequest &request, bool autoplay = true) override;
    void stop() override;
    void retry() override;
    void seek(double seconds) override;
    void setVolume(double volume) override;
    // Only the flag: applyVolume() sends it to the player.
    void setMuted(bool muted) override;
    // Sends the volume (0 when muted) to the player; the stage calls it on start and on every change.
    void applyVolume() override;
    // Asks the media player whether it plays; pauses it if so, else plays it.
    void togglePlayback() override;

    // From 0 to the duration when the stream is seekable and longer than 30 s.
    std::optional<std::pair<double, double>> liveWindow() const override;
    bool atLiveEdge() const override;
    void goLive() override;

    void refreshTracks(bool force);
    void selectAudio(int index) override;
    void selectSubtitle(int index) override;
    // Adds a subtitle file to what plays, selected at once.
    void addSubtitleFile(const QUrl &file);

    // One poll of the player; runs every half second while a load is active.
    void tick();
    // Tests drive the poll themselves and set the clock.
    void setPollingEnabled(bool enabled);
    void setClock(Clock clock) override;
    void setServices(VLCControllerServices services);

Q_SIGNALS:
    void canSeekChanged();
    void pipAvailableChanged();
    void pipActiveChanged();
    void loadPhaseChanged();

private:
    void startTimer();
    void teardown();
    qint64 now() const;

    void setState(State state);
    void setPosition(double position);
    void setDuration(double duration);
    void setTracks(const TrackMenu &tracks);
    void setStats(const StreamStats &stats);
    void setFailure(const std::optional<PlaybackFailure> &failure);
    void setCurrentRequest(const std::optional<PlaybackRequest> &request);
    void setIsPlaying(bool playing);
    void setNotice(const std::optional<QString> &notice);
    void setCanSeek(bool canSeek);
    void setPipAvailable(bool available);
    void setPipActive(bool active);
    void setIsBuffering(bool buffering);
    void setLoadPhase(LoadPhase phase);

    // Measures, driven by tick().
    void readTrackInfo(StreamStats &stats);
    void measureFileBitrate();
    void readCacheStats(StreamStats &stats);
    void measureFluidity(StreamStats &stats, bool playing);
    void beginDiagnosis(const PlaybackRequest &request);
    void probeAndExplain(const PlaybackRequest &request, const PlaybackErrorContext &context, LiveFormat liveFormat);
    void playFoundAddress(const PlaybackRequest &request, const StreamResolver::Outcome &outcome);

    State m_state = State::idle;
    double m_position = 0;
    TrackMenu m_tracks;
    double m_duration = 0;
    StreamStats m_stats;
    std::optional<PlaybackFailure> m_failure;
    std::optional<PlaybackRequest> m_currentRequest;
    bool m_isPlaying = false;
    std::optional<QString> m_notice;
    double m_volume = 1.0;
    bool m_muted = false;
    bool m_canSeek = false;
    bool m_pipAvailable = false;
    bool m_pipActive = false;
    bool m_isBuffering = false;
    LoadPhase m_loadPhase = LoadPhase::connecting;
    std::optional<qint64> m_openedAt;
    double m_fileBitrate = 0;
    bool m_isMeasuringBitrate = false;
    int m_bitrateAttempts = 0;
    double m_cacheBaselineBytes = 0;
    double m_cacheBaselinePosition = 0;
    std::optional<qint64> m_lastSampleAt;
    double m_lastSamplePosition = 0;
    QList<double> m_rateWindow;
    int m_bufferingTicks = 0;

    VLCPuente *m_puente;
    VLCPiPSurface *m_videoView;
    VLCMacVideoContainer *m_videoContainer;
    std::shared_ptr<VLCMediaPlayer> m_player;
    std::unique_ptr<MiniPlayer> m_miniPlayer;
    VideoFit m_fit = VideoFit::fit;
    std::optional<QString> m_stretchRatio;

    bool m_yaSono = false;
    qint64 m_ultimoReloj = 0;
    double m_lastReadBytes = 0;
    std::optional<qint64> m_lastReadAt;
    VLCReadBytesTotal m_readBytes;
    QTimer m_timer;
    bool m_pollingEnabled = true;
    int m_ticks = 0;
    bool m_didResume = false;
    bool m_diagnosing = false;
    bool m_didReportEnd = false;
    // Counts teardowns, so that a measurement or diagnosis that ends after a newer load or a stop is dropped.
    quint64 m_loadGeneration = 0;
    // Where libVLC's error log stood when the current load started.
    quint64 m_errorLogStart = 0;
    Clock m_clock;
    VLCControllerServices m_services;
};
