/*
 * Drives one libVLC media player through a half-second poll. load() resets every per-load field,
 * opens the URL with mediaOptions() and starts the timer; tick() then reads the player's state,
 * clock and video size to move between loading, playing and ended, advance the load phase, feed
 * the stats measurements and hand failures to beginDiagnosis(). stop(), retry() and every new load
 * pass through teardown(), which stops the timer and the player and bumps the load generation.
 * Each setter emits its signal only on a real change. syncPictureInPicture(), called from tick and
 * from the mini player's and bridge's callbacks, keeps the picture-in-picture flags and the
 * stretch ratio in step.
 */
#include "playback/VLCController.h"

#include "foundation/Localized.h"
#include "playback/LibVLCPlayer.h"
#include "playback/MiniPlayer.h"
#include "playback/PlaybackProgress.h"
#include "playback/VLCErrorLog.h"
#include "playback/VLCFrameExchange.h"
#include "playback/VLCMacVideoContainer.h"
#include "playback/VLCPuente.h"
#include "playback/VLCVideoSurface.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// Tick counts below follow from this: two ticks are a second, so every 4th tick is about 2 s and
// every 10th about 5 s.
constexpr int pollIntervalMs = 500;

// A monotonic clock, so a change of wall-clock time cannot distort the startup time.
qint64 steadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

qint64 VLCReadBytesTotal::update(qint32 counter)
{
    const quint32 reading = quint32(counter);
    if (!m_last) {
        m_total = reading;
    } else {
        // Unsigned subtraction gives the forward distance even across a wrap: a last reading of
        // 4,294,967,040 and a new one of 256 add 512. A counter that drops from 5,000,000 to 1,000
        // gives a difference near 4.29e9, above 2^30, so the total restarts at 1,000.
        const quint32 difference = reading - *m_last;
        // No stream delivers a gigabyte between two half-second readings: a counter that went back means a
        // new input, whose count starts again.
        if (difference > (1u << 30))
            m_total = reading;
        else
            m_total += difference;
    }
    m_last = reading;
    return m_total;
}

VLCController::VLCController(QObject *parent)
    : VLCController(nullptr, parent)
{ }

VLCController::VLCController(std::shared_ptr<VLCMediaPlayer> player, QObject *parent)
    : EngineController(parent)
    , m_puente(new VLCPuente(this))
    , m_videoView(new VLCPiPSurface(m_puente, this))
    , m_videoContainer(new VLCMacVideoContainer(m_videoView, this))
    , m_player(std::move(player))
    , m_clock(steadyMilliseconds)
    , m_services(VLCControllerServices::standard())
{
    // Without an injected player, a LibVLCPlayer is built on the bridge and the view's frame
    // exchange.
    if (!m_player)
        m_player = std::make_shared<LibVLCPlayer>(m_puente, m_videoView->frames());
    m_puente->player = m_player;
    // The callbacks capture a QPointer, not this, so a call arriving after destruction does
    // nothing.
    QPointer<VLCController> self(this);
    m_puente->onPictureInPictureChange = [self] {
        if (self)
            self->syncPictureInPicture();
    };
    setMiniPlayer(MiniPlayer::make());
    m_timer.setInterval(pollIntervalMs);
    // The timer only starts through startTimer(), after a successful open.
    connect(&m_timer, &QTimer::timeout, this, &VLCController::tick);
}

VLCController::~VLCController()
{
    // Polling stops first so no tick runs while members are being destroyed.
    m_timer.stop();
    // The surface goes home before it and its container are destroyed; nothing is published any more.
    m_miniPlayer->onCambio = nullptr;
    if (m_miniPlayer->activa())
        m_miniPlayer->cerrar(false);
    m_miniPlayer.reset();
    // The player goes first: its last stop runs on its worker and keeps the frame exchange alive itself.
    m_player.reset();
}

qint64 VLCController::now() const
{
    return m_clock();
}

void VLCController::setMiniPlayer(std::unique_ptr<MiniPlayer> miniPlayer)
{
    // The previous mini player is unhooked before it is closed, without animation, so closing it
    // cannot call back into syncPictureInPicture.
    if (m_miniPlayer) {
        m_miniPlayer->onCambio = nullptr;
        if (m_miniPlayer->activa())
            m_miniPlayer->cerrar(false);
    }
    m_miniPlayer = std::move(miniPlayer);
    QPointer<VLCController> self(this);
    m_miniPlayer->onCambio = [self] {
        if (self)
            self->syncPictureInPicture();
    };
}

void VLCController::setPollingEnabled(bool enabled)
{
    m_pollingEnabled = enabled;
    if (!enabled)
        m_timer.stop();
}

void VLCController::setServices(VLCControllerServices services)
{
    m_services = std::move(services);
}

void VLCController::setClock(Clock clock)
{
    // An empty clock falls back to the steady clock, so now() never calls an empty function.
    m_clock = clock ? std::move(clock) : Clock(steadyMilliseconds);
}

QStringList VLCController::mediaOptions(bool isLive, const QString &userAgent)
{
    QStringList options;
    const QString agent = userAgent.trimmed();
    // A blank or whitespace-only agent adds no option, leaving libVLC's own.
    if (!agent.isEmpty())
        options.append(QStringLiteral(":http-user-agent=") + agent);
    // Live streams get a short 600 ms network cache with clock jitter and synchro off; on-demand
    // media get 2,500 ms and larger prefetch buffers. Both reconnect over HTTP.
    if (isLive) {
        options << QStringLiteral(":network-caching=600") << QStringLiteral(":http-reconnect") << QStringLiteral(":clock-jitter=0")
                << QStringLiteral(":clock-synchro=0") << QStringLiteral(":adaptive-logic=rate");
    } else {
        options << QStringLiteral(":network-caching=2500") << QStringLiteral(":http-reconnect")
                << QStringLiteral(":prefetch-buffer-size=32768") << QStringLiteral(":prefetch-read-size=262144");
    }
    return options;
}

void VLCController::load(const PlaybackRequest &given, bool autoplay)
{
    PlaybackRequest request = given;
    // The known-good replacement is applied before the same-URL check, so asking again for the
    // original address while its replacement plays is also ignored.
    if (const std::optional<QUrl> known = m_services.knownGoodURL(request.url))
        request.url = *known;
    // Only loading and playing block a reload of the same URL; retry() clears the current request
    // to get past this.
    if (m_currentRequest && m_currentRequest->url == request.url && (m_state == State::loading || m_state == State::playing))
        return;

    // Teardown bumps the load generation, so late results of the previous load are dropped.
    teardown();

    // Error lines logged before this sequence belong to earlier loads.
    m_errorLogStart = VLCErrorLog::nextSequence();
    setCurrentRequest(request);
    setState(State::loading);
    setFailure(std::nullopt);
    StreamStats fresh;
    fresh.bufferUnknown = true; // until the cache estimate has run
    fresh.serverAddress = request.url.host().isEmpty() ? std::nullopt : std::optional<QString>(request.url.host());
    setStats(fresh);
    setPosition(0);
    setDuration(0);
    m_ticks = 0;
    m_didReportEnd = false;
    m_yaSono = false;
    m_ultimoReloj = 0;
    m_lastReadBytes = 0;
    m_lastReadAt.reset();
    m_readBytes.reset();
    m_puente->isBuffering = false;
    m_puente->errorReported = false;
    // With no resume point worth honouring, the resume is marked done at once and tick never
    // seeks.
    m_didResume = !PlaybackProgress::wantsResume(request.resumeAt);
    setCanSeek(false);
    setIsBuffering(false);
    setLoadPhase(LoadPhase::connecting);
    m_openedAt = now();
    m_lastSampleAt.reset();
    m_lastSamplePosition = 0;
    m_rateWindow.clear();
    m_bufferingTicks = 0;
    m_fileBitrate = 0;
    m_isMeasuringBitrate = false;
    m_bitrateAttempts = 0;
    m_cacheBaselineBytes = 0;
    m_cacheBaselinePosition = 0;
    setNotice(std::nullopt);

    // When the media cannot be built, the timer is never started, so no tick runs for this
    // request.
    if (!m_player->open(request.url, mediaOptions(request.isLive, userAgent), autoplay)) {
        setState(State::failed);
        PlaybackFailure failure;
        failure.headline = L("Dirección no válida");
        failure.summary = L("VLC no pudo construir el medio para esta dirección.");
        setFailure(failure);
        return;
    }
    startTimer();
}

void VLCController::startTimer()
{
    // Once tests disable polling, later loads keep the timer off too.
    if (m_pollingEnabled)
        m_timer.start();
}

void VLCController::teardown()
{
    m_timer.stop();
    ++m_loadGeneration;
    m_diagnosing = false;
    if (m_puente->ventanaActiva && m_puente->ventana)
        m_puente->ventana->stopPictureInPicture();
    // Stopped whatever its state: a stream still opening would otherwise go on loading for a stage that is gone.
    // The stop runs on the player's worker, so a server that does not answer never blocks the window.
    m_player->stop();
    setPipAvailable(false);
    setPipActive(false);
}

void VLCController::tick()
{
    // Nothing to poll after stop() or before the first load.
    if (!m_currentRequest)
        return;
    ++m_ticks;
    const VLCPlayerState playerState = m_player->state();
    const bool playing = m_player->isPlaying();
    setIsPlaying(playing);

    // libVLC goes from "error" to "ended" at once, and a page that is not media "plays" and ends without a
    // single picture: only a media that has really played can have played to its end.
    const bool ended = playerState == VLCPlayerState::ended && !m_puente->errorReported;
    // An end after real playback is signalled once; this and every later tick return here.
    if (ended && m_yaSono) {
        if (!m_didReportEnd) {
            m_didReportEnd = true;
            Q_EMIT EngineController::ended();
        }
        return;
    }
    // An end without real playback, libVLC's error state or an error flagged by the bridge all
    // lead to a diagnosis, unless the state is already failed.
    if (ended || playerState == VLCPlayerState::error || m_puente->errorReported) {
        if (m_state != State::failed)
            beginDiagnosis(*m_currentRequest);
        return;
    }

    StreamStats stats = m_stats;
    const bool knewPicture = stats.videoCodec.has_value() || stats.resolution.has_value();

    const std::optional<qint64> time = m_player->time();
    const qint64 clock = time.value_or(0);
    // The first 500 ms of media time count as not yet moving; after that, a clock equal to the
    // last reading is stuck: 1,200 then 1,200 is stuck, 1,200 then 1,700 is not.
    const bool clockStuck = !time || clock < 501 || clock == m_ultimoReloj;
    m_ultimoReloj = clock;

    enum class Seen { progress, stall, neither };
    Seen seen = Seen::neither;
    // While the player opens, every tick counts as a stall.
    if (playerState == VLCPlayerState::opening) {
        syncPictureInPicture();
        seen = Seen::stall;
    } else {
        syncPictureInPicture();
        // A stall needs a frozen clock and libVLC's buffering flag; a paused player has the first
        // without the second, so it counts as neither.
        const bool stalled = clockStuck && m_puente->isBuffering;
        if (playing) {
            // Set only once the clock moves while playing; this is what lets a later end count as
            // a real one.
            if (!clockStuck)
                m_yaSono = true;
            seen = stalled ? Seen::stall : Seen::progress;
        } else if (stalled) {
            seen = Seen::stall;
        }
    }
    if (seen == Seen::progress) {
        if (m_state != State::playing) {
            // Taken once, at the first move into playing: opened at 10,000 ms with first progress
            // at 13,500 ms gives 3.5 s.
            if (stats.startupSeconds == 0 && m_openedAt)
                stats.startupSeconds = double(now() - *m_openedAt) / 1000.0;
            setState(State::playing);
        }
        m_bufferingTicks = 0;
        setIsBuffering(false);
    } else if (seen == Seen::stall) {
        // One stalled tick while playing is tolerated; buffering shows from the second in a row,
        // about a second.
        if (m_state == State::playing) {
            ++m_bufferingTicks;
            if (m_bufferingTicks >= 2)
                setIsBuffering(true);
        } else if (m_state != State::loading) {
            setState(State::loading);
        }
    }

    if (m_state == State::loading) {
        LoadPhase phase = LoadPhase::connecting;
        if (knewPicture)
            phase = LoadPhase::decoding;
        else if (playing || m_puente->isBuffering)
            phase = LoadPhase::receiving;
        // The phase only moves forward (connecting, receiving, decoding) during one load.
        if (int(phase) > int(m_loadPhase))
            setLoadPhase(phase);
    }

    if (m_ticks % 4 == 0)
        refreshTracks(false);

    if (time)
        setPosition(double(*time) / 1000.0);
    // An unknown or zero length leaves the duration as it was.
    if (const std::optional<qint64> length = m_player->length(); length && *length > 0)
        setDuration(double(*length) / 1000.0);
    setCanSeek(m_player->isSeekable());

    if (const std::optional<QSize> size = m_player->videoSize(); size && size->width() > 0 && size->height() > 0) {
        // The container is laid out again only when the video size changes.
        if (m_videoContainer->videoSize != QSizeF(*size)) {
            m_videoContainer->videoSize = QSizeF(*size);
            m_videoContainer->recolocar();
        }
        stats.resolution = QSizeF(*size);
        stats.isAudioOnly = false;
    } else if (m_ticks > 8 && m_state == State::playing) {
        stats.isAudioOnly = true;
    }

    // Track details are read twice, about 3 s and 10 s after opening.
    if (m_ticks == 6 || m_ticks == 20)
        readTrackInfo(stats);
    measureFileBitrate();
    readCacheStats(stats);

    // The resume happens once, while playing and only when the duration passes the resume point;
    // libVLC takes a fraction, so 600 s of 1,800 s gives 0.333.
    if (!m_didResume && m_state == State::playing && PlaybackProgress::wantsResume(m_currentRequest->resumeAt)
        && m_duration > *m_currentRequest->resumeAt) {
        m_didResume = true;
        m_player->setPosition(*m_currentRequest->resumeAt / m_duration);
    }

    measureFluidity(stats, playing);
    setStats(stats);

    // Progress is offered about every five seconds, subject to PlaybackProgress::shouldReport.
    if (m_ticks % 10 == 0 && PlaybackProgress::shouldReport(m_currentRequest->isLive, m_position, m_duration))
        Q_EMIT progressed(*m_currentRequest, m_position, m_duration);
}

void VLCController::seek(double seconds)
{
    if (m_duration <= 0)
        return;
    // Clamped to [0, duration − 1]: with 120 s, a seek to 500 goes to 119 and −5 to 0.
    const double target = std::max(0.0, std::min(m_duration - 1, seconds));
    // A jump of more than 3 s shows buffering at once, instead of after two stalled ticks.
    if (std::abs(target - m_position) > 3 && m_state == State::playing)
        setIsBuffering(true);
    // The cache baseline is cleared so the cache measurement starts over from the new position.
    m_cacheBaselineBytes = 0;
    m_cacheBaselinePosition = 0;
    m_player->setPosition(target / m_duration);
    // The position is set at once so the display does not wait for the next tick.
    setPosition(target);
}

void VLCController::setVolume(double volume)
{
    const double clamped = std::clamp(volume, 0.0, 1.0);
    if (clamped != m_volume) {
        m_volume = clamped;
        emit volumeChanged();
    }
    // Any audible volume also unmutes, and the player is updated even when the value is unchanged.
    if (clamped > 0)
        setMuted(false);
    applyVolume();
}

void VLCController::setMuted(bool muted)
{
    if (m_muted == muted)
        return;
    m_muted = muted;
    emit mutedChanged();
}

void VLCController::applyVolume()
{
    // 0.75 becomes 75; muting sends 0 but keeps the stored volume.
    m_player->setVolume(m_muted ? 0 : int(m_volume * 100));
}

void VLCController::togglePlayback()
{
    if (m_player->isPlaying())
        m_player->pause();
    else
        m_player->play();
}

std::optional<std::pair<double, double>> VLCController::liveWindow() const
{
    if (m_canSeek && m_duration > 30)
        return std::make_pair(0.0, m_duration);
    return std::nullopt;
}

bool VLCController::atLiveEdge() const
{
    // An unknown duration counts as being at the edge; otherwise within 12 s of the end, so 290 s
    // of 300 s is at the edge.
    if (m_duration <= 0)
        return true;
    return m_duration - m_position < 12;
}

void VLCController::goLive()
{
    if (m_duration <= 0)
        return;
    // Two seconds before the end, then play in case the player was paused.
    seek(m_duration - 2);
    m_player->play();
}

void VLCController::retry()
{
    if (!m_currentRequest)
        return;
    const PlaybackRequest request = *m_currentRequest;
    // Clearing the request defeats load()'s same-URL check, so the stream reopens even while still
    // loading.
    setCurrentRequest(std::nullopt);
    load(request, true);
}

void VLCController::stop()
{
    // Progress is reported before teardown, while position and duration still hold.
    if (m_currentRequest && PlaybackProgress::shouldReport(m_currentRequest->isLive, m_position, m_duration))
        Q_EMIT progressed(*m_currentRequest, m_position, m_duration);
    if (m_miniPlayer->activa() && m_miniPlayer->tienePanel())
        m_miniPlayer->cerrar(false);
    teardown();
    setCurrentRequest(std::nullopt);
    setState(State::idle);
}

void VLCController::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void VLCController::setPosition(double position)
{
    if (m_position == position)
        return;
    m_position = position;
    emit positionChanged();
}

void VLCController::setDuration(double duration)
{
    if (m_duration == duration)
        return;
    m_duration = duration;
    emit durationChanged();
}

void VLCController::setTracks(const TrackMenu &tracks)
{
    if (m_tracks == tracks)
        return;
    m_tracks = tracks;
    emit tracksChanged();
}

void VLCController::setStats(const StreamStats &stats)
{
    if (m_stats == stats)
        return;
    m_stats = stats;
    emit statsChanged();
}

void VLCController::setFailure(const std::optional<PlaybackFailure> &failure)
{
    if (m_failure == failure)
        return;
    m_failure = failure;
    emit failureChanged();
}

void VLCController::setCurrentRequest(const std::optional<PlaybackRequest> &request)
{
    if (m_currentRequest == request)
        return;
    m_currentRequest = request;
    emit currentRequestChanged();
}

void VLCController::setIsPlaying(bool playing)
{
    if (m_isPlaying == playing)
        return;
    m_isPlaying = playing;
    emit isPlayingChanged();
}

void VLCController::setNotice(const std::optional<QString> &notice)
{
    if (m_notice == notice)
        return;
    m_notice = notice;
    emit noticeChanged();
}

void VLCController::setCanSeek(bool canSeek)
{
    if (m_canSeek == canSeek)
        return;
    m_canSeek = canSeek;
    emit canSeekChanged();
}

void VLCController::setPipAvailable(bool available)
{
    if (m_pipAvailable == available)
        return;
    m_pipAvailable = available;
    emit pipAvailableChanged();
}

void VLCController::setPipActive(bool active)
{
    if (m_pipActive == active)
        return;
    m_pipActive = active;
    emit pipActiveChanged();
}

void VLCController::setIsBuffering(bool buffering)
{
    if (m_isBuffering == buffering)
        return;
    m_isBuffering = buffering;
    emit isBufferingChanged();
}

void VLCController::setLoadPhase(LoadPhase phase)
{
    if (m_loadPhase == phase)
        return;
    m_loadPhase = phase;
    emit loadPhaseChanged();
}

// ---- the picture and the mini player

void VLCController::applyFit(VideoFit fit)
{
    m_fit = fit;
    // Forgetting the ratio makes updateStretch send it again even if unchanged.
    m_stretchRatio.reset();
    // Mode 1 is libVLC 4's "smaller" fit: the whole picture inside the drawable. libVLC 3 has no fit mode and
    // always draws the whole picture into the program's buffer, so the player records the value only.
    m_player->setVideoFitMode(1);
    if (m_videoContainer->fit != fit) {
        m_videoContainer->fit = fit;
        m_videoContainer->recolocar();
    }
    if (fit == VideoFit::stretch)
        updateStretch();
    else
        m_player->setAspectRatio(std::nullopt);
}

std::optional<QString> VLCController::ratioText(const QSizeF &size)
{
    // The negated comparisons also reject NaN sizes.
    if (!(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;
    // std::llround rounds halves away from zero.
    return QString::number(std::llround(size.width())) + QLatin1Char(':') + QString::number(std::llround(size.height()));
}

void VLCController::updateStretch()
{
    // Under stretch only, and never while the mini player shows the picture.
    if (m_fit != VideoFit::stretch || m_miniPlayer->activa())
        return;
    const std::optional<QString> ratio = ratioText(m_videoView->frame().size());
    // An unchanged ratio is not sent again.
    if (!ratio || ratio == m_stretchRatio)
        return;
    m_stretchRatio = ratio;
    m_player->setAspectRatio(ratio);
}

void VLCController::togglePictureInPicture()
{
    if (m_miniPlayer->activa()) {
        m_miniPlayer->cerrar(true);
        return;
    }
    if (m_fit == VideoFit::stretch) {
        // The small window shows the picture at its own ratio.
        m_player->setAspectRatio(std::nullopt);
        m_stretchRatio.reset();
    }
    QPointer<VLCController> self(this);
    MiniPlayerControls controls;
    controls.controller = this;
    controls.onClose = [self] {
        if (self)
            self->m_miniPlayer->cerrar(true);
    };
    // Returning closes the mini player the same way, animated.
    controls.onReturn = controls.onClose;
    controls.onDrag = [self] {
        if (self)
            self->m_miniPlayer->arrastrar();
    };
    controls.onDragEnd = [self] {
        if (self)
            self->m_miniPlayer->terminarArrastre();
    };
    m_miniPlayer->abrir(m_videoView, m_videoContainer, std::move(controls));
    syncPictureInPicture();
}

void VLCController::syncPictureInPicture()
{
    updateStretch();
    const bool open = m_miniPlayer->activa();
    if (open && m_stats.resolution)
        m_miniPlayer->actualizar(*m_stats.resolution);
    // Offered while the mini player is open, or while a stream with a picture plays.
    setPipAvailable(open || (m_state == State::playing && !m_stats.isAudioOnly));
    if (m_pipActive != open) {
        setPipActive(open);
        // On closing, applyFit restores the fit and, under stretch, the forced ratio cleared on
        // opening.
        if (!open)
            applyFit(m_fit);
    }
}
