/*
 * Drives a PlayerBackend, GStreamer by default, for one playback request at a time and mirrors
 * what it reports into the controller's published properties. load drops a repeated request, while
 * start resets every published value and opens the backend. The backend's signals, connected once
 * in observe, feed handleReady, tick and the other handlers. tick samples statistics, probes for
 * tracks, detects audio-only streams, emits progress and reports the end. Each setter emits its
 * change signal only when the value really changes.
 */
#include "playback/PlayerController.h"

#include "foundation/Logging.h"
#include "foundation/Redaction.h"
#include "playback/GstPlayerBackend.h"
#include "playback/HlsVariants.h"
#include "sources/StreamResolver.h"

#include <cmath>

namespace {

// Live streams start with a short buffer so that the picture comes at once.
constexpr double liveForwardBufferSeconds = 2;

} // namespace

// Copies only the non-empty facts. The missing part becomes e.g. "Dirac decoder (video/x-dirac)",
// or just the media type when no plugin is named.
PlaybackErrorContext errorContextFrom(const PlayerErrorFacts &facts)
{
    PlaybackErrorContext context;
    if (!facts.message.isEmpty())
        context.errorDescription = facts.message;
    if (!facts.domain.isEmpty()) {
        context.errorDomain = facts.domain;
        context.errorCode = facts.code;
    }
    if (!facts.missingPlugin.isEmpty() || !facts.missingMediaType.isEmpty()) {
        QString missing = facts.missingPlugin;
        if (!facts.missingMediaType.isEmpty())
            missing += missing.isEmpty() ? facts.missingMediaType : QStringLiteral(" (%1)").arg(facts.missingMediaType);
        context.underlying = missing;
    }
    if (facts.httpStatus)
        context.logStatusCode = *facts.httpStatus;
    // The HTTP source's own reason wins over the debug line; only one becomes the log comment.
    if (!facts.networkError.isEmpty())
        context.logComment = facts.networkError;
    else if (!facts.detail.isEmpty())
        context.logComment = facts.detail;
    if (!facts.sourceElement.isEmpty())
        context.logDomain = facts.sourceElement;
    return context;
}

PlayerController::PlayerController(QObject *parent)
    : PlayerController(new GstPlayerBackend, parent)
{
}

PlayerController::PlayerController(PlayerBackend *player, QObject *parent)
    : EngineController(parent)
    , m_player(player)
{
    // The controller takes ownership of the backend through Qt parenting.
    m_player->setParent(this);
    setClock(nullptr);
    // The published volume and mute start from the backend's own values.
    m_volume = m_player->volume();
    m_muted = m_player->isMuted();
    observeMeasurements();
    observe();
}

PlayerController::~PlayerController() = default;

// The player reports only for the stream it holds now, so these connections serve every item;
// being children of this controller, they end with it.
void PlayerController::observe()
{
    connect(m_player, &PlayerBackend::ready, this, &PlayerController::handleReady);
    connect(m_player, &PlayerBackend::failed, this, &PlayerController::handleFailure);
    connect(m_player, &PlayerBackend::bufferingChanged, this, &PlayerController::handleBuffering);
    connect(m_player, &PlayerBackend::presentationSizeChanged, this, &PlayerController::handlePresentationSize);
    connect(m_player, &PlayerBackend::durationChanged, this, [this](double seconds) {
        // Non-finite or non-positive durations are published as 0, the value for unknown or
        // endless.
        setDuration(std::isfinite(seconds) && seconds > 0 ? seconds : 0);
    });
    connect(m_player, &PlayerBackend::endOfStream, this, &PlayerController::reportEnd);
    connect(m_player, &PlayerBackend::timeTick, this, &PlayerController::tick);
    connect(m_player, &PlayerBackend::streamsChanged, this, &PlayerController::refreshTracks);
    connect(m_player, &PlayerBackend::masterPlaylistLoaded, this, &PlayerController::loadVariants);
    connect(m_player, &PlayerBackend::seekFinished, this, [this] {
        // A finished seek clears buffering only when enough data is buffered; otherwise the flag
        // waits for bufferingChanged(false).
        if (m_player->isLikelyToKeepUp())
            setIsBuffering(false);
    });
}

void PlayerController::load(const PlaybackRequest &request, const QString &userAgent, bool autoplay)
{
    PlaybackRequest copy = request;
    // Rewritten before the comparison, so the repeat check compares the URL that would actually be
    // opened.
    if (const std::optional<QUrl> known = StreamResolver::knownGoodURL(copy.url))
        copy.url = *known;
    // The same URL while loading or playing is ignored; a failed or idle one is reopened.
    if (m_currentRequest && m_currentRequest->url == copy.url && (m_state == State::loading || m_state == State::playing))
        return;
    m_didTryInsecure = false;
    setNotice(std::nullopt);
    start(copy, userAgent, autoplay);
}

void PlayerController::start(const PlaybackRequest &request, const QString &userAgent, bool autoplay)
{
    // Only pauses; open() then replaces the stream, and the backend reports nothing more of the
    // old one.
    teardown();
    setCurrentRequest(request);
    setState(State::loading);
    setFailure(std::nullopt);
    setErrorContext(std::nullopt);
    StreamStats fresh;
    fresh.bufferUnknown = true; // until the pipeline reports how far it received
    setStats(fresh);
    setPosition(0);
    setDuration(0);
    setIsBuffering(false);
    setSeekable(0, 0);
    setVariants({});
    setChosenVariant(std::nullopt);
    // A new item must not offer the previous item's tracks.
    setTracks(TrackMenu());
    m_tickCount = 0;
    m_trackProbes = 0;
    // True without a resume point or below 10 s, so handleReady seeks only for a later one; at
    // exactly 10 s handleReady does not seek either.
    m_didSeekToResume = !request.resumeAt || *request.resumeAt < 10;
    m_endReported = false;
    m_itemRequest = request;
    resetMeasuring();

    PlayerOpenOptions options;
    options.userAgent = userAgent.trimmed();
    options.isLive = request.isLive;
    // Live streams get a 2 s forward buffer; on-demand ones use vodBufferSeconds.
    options.forwardBufferSeconds = request.isLive ? liveForwardBufferSeconds : vodBufferSeconds;
    options.autoplay = autoplay;
    qCDebug(lcPlayback) << "loading" << Redaction::redact(request.url) << (request.isLive ? "live" : "on demand");
    m_player->open(request.url, options);
    startLoadingProbe();
}

void PlayerController::teardown()
{
    stopMeasuring();
    m_diagnosing = false;
    m_player->pause();
}

void PlayerController::retry(const QString &userAgent)
{
    if (!m_currentRequest)
        return;
    // Copied before the request is cleared. Clearing first makes start publish the same request
    // again, so currentRequestChanged fires.
    const PlaybackRequest request = *m_currentRequest;
    m_didTryInsecure = false;
    setCurrentRequest(std::nullopt);
    start(request, userAgent, true);
}

void PlayerController::stop()
{
    // Progress is saved only for on-demand titles over a minute long and past their first 5 s.
    if (m_currentRequest && !m_currentRequest->isLive && m_duration > 60 && m_position > 5)
        Q_EMIT progressed(*m_currentRequest, m_position, m_duration);
    teardown();
    m_player->close();
    m_itemRequest.reset();
    setCurrentRequest(std::nullopt);
    setState(State::idle);
}

void PlayerController::handleReady()
{
    // A controller already in the failed state stays there.
    if (m_state != State::failed)
        setState(State::playing);
    // Seeks once per item. E.g. a resume point of 125.6 s becomes a seek to 126 s, at or after.
    // Every later ready only marks the seek done.
    if (!m_didSeekToResume && m_itemRequest && m_itemRequest->resumeAt && *m_itemRequest->resumeAt > 10) {
        m_didSeekToResume = true;
        // Whole seconds, and never before the target: a little later is fine, earlier is not.
        m_player->seek(std::round(*m_itemRequest->resumeAt), PlayerBackend::SeekMode::atOrAfter);
    } else {
        m_didSeekToResume = true;
    }
    scheduleFormatInspection();
}

void PlayerController::handleBuffering(bool waiting)
{
    // Buffering is raised only while playing, so waiting during the initial load is not shown; its
    // end is always honoured.
    if (!waiting)
        setIsBuffering(false);
    else if (m_state == State::playing)
        setIsBuffering(true);
}

void PlayerController::handlePresentationSize(QSize size)
{
    // Empty sizes are ignored; a real picture size also undoes tick's audio-only guess.
    if (size.width() <= 0 || size.height() <= 0)
        return;
    StreamStats stats = m_stats;
    stats.resolution = QSizeF(size);
    stats.isAudioOnly = false;
    setStats(stats);
}

void PlayerController::tick(double seconds)
{
    // Ticks are dropped for an invalid time, after close, or without a current item.
    if (!std::isfinite(seconds) || seconds < 0 || !m_player->hasMedia() || !m_itemRequest)
        return;
    // A copy, so the request stays usable even if a handler of the signals below resets the item.
    const PlaybackRequest request = *m_itemRequest;
    setPosition(seconds);
    ++m_tickCount;
    setIsPlaying(m_player->isPlaying());
    sampleStatistics(seconds);

    // While no audio track is known, the tracks are re-read every fourth tick, at most six times:
    // ticks 4, 8 … 24.
    if (m_tracks.audio.isEmpty() && m_trackProbes <= 5 && m_tickCount % 4 == 0) {
        ++m_trackProbes;
        refreshTracks();
    }
    // Still no picture size after two ticks of playing means the stream is taken as audio-only.
    if (m_tickCount > 2 && m_player->presentationSize() == QSize(0, 0) && m_state == State::playing && !m_stats.isAudioOnly) {
        StreamStats stats = m_stats;
        stats.isAudioOnly = true;
        setStats(stats);
    }
    // Every fifth tick, under the same rule as stop; e.g. tick 10 at 300 s into a 3600 s title
    // emits progress.
    if (m_tickCount % 5 == 0 && !request.isLive && m_duration > 60 && seconds > 5)
        Q_EMIT progressed(request, seconds, m_duration);
    // The engine does not always announce the end of an on-demand title; reaching its
    // duration is the end as well.
    if (!request.isLive && m_duration > 0 && seconds >= m_duration - 0.001)
        reportEnd();
}

void PlayerController::sampleSeekable()
{
    if (const auto range = m_player->seekableRange())
        setSeekable(range->first, range->second);
}

void PlayerController::reportEnd()
{
    // Only one end per item, whether it comes from endOfStream or from tick reaching the duration.
    if (m_endReported || !m_itemRequest)
        return;
    m_endReported = true;
    Q_EMIT ended();
}

void PlayerController::loadVariants(const QString &masterPlaylist)
{
    // Only the selectable variants of the parsed master playlist are published.
    setVariants(HlsVariants::selectable(HlsVariants::parse(masterPlaylist)));
}

void PlayerController::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void PlayerController::setPosition(double position)
{
    if (m_position == position)
        return;
    m_position = position;
    Q_EMIT positionChanged();
}

void PlayerController::setTracks(const TrackMenu &tracks)
{
    if (m_tracks == tracks)
        return;
    m_tracks = tracks;
    Q_EMIT tracksChanged();
}

void PlayerController::setDuration(double duration)
{
    if (m_duration == duration)
        return;
    m_duration = duration;
    Q_EMIT durationChanged();
}

void PlayerController::setStats(const StreamStats &stats)
{
    if (m_stats == stats)
        return;
    m_stats = stats;
    Q_EMIT statsChanged();
}

void PlayerController::setFailure(const std::optional<PlaybackFailure> &failure)
{
    if (m_failure == failure)
        return;
    m_failure = failure;
    Q_EMIT failureChanged();
}

void PlayerController::setCurrentRequest(const std::optional<PlaybackRequest> &request)
{
    if (m_currentRequest == request)
        return;
    m_currentRequest = request;
    Q_EMIT currentRequestChanged();
}

void PlayerController::setIsPlaying(bool playing)
{
    if (m_isPlaying == playing)
        return;
    m_isPlaying = playing;
    Q_EMIT isPlayingChanged();
}

void PlayerController::setNotice(const std::optional<QString> &notice)
{
    if (m_notice == notice)
        return;
    m_notice = notice;
    Q_EMIT noticeChanged();
}

void PlayerController::publishMuted(bool muted)
{
    if (m_muted == muted)
        return;
    m_muted = muted;
    Q_EMIT mutedChanged();
}

void PlayerController::setIsBuffering(bool buffering)
{
    if (m_isBuffering == buffering)
        return;
    m_isBuffering = buffering;
    Q_EMIT isBufferingChanged();
}

void PlayerController::setSeekable(double start, double end)
{
    if (m_seekableStart == start && m_seekableEnd == end)
        return;
    m_seekableStart = start;
    m_seekableEnd = end;
    Q_EMIT seekableChanged();
}

void PlayerController::setVariants(const QList<StreamVariant> &variants)
{
    if (m_variants == variants)
        return;
    m_variants = variants;
    Q_EMIT variantsChanged();
}

void PlayerController::setChosenVariant(const std::optional<StreamVariant> &variant)
{
    if (m_chosenVariant == variant)
        return;
    m_chosenVariant = variant;
    Q_EMIT chosenVariantChanged();
    // Emitted as well, so listeners of the variant list also see the new choice.
    Q_EMIT variantsChanged();
}

void PlayerController::setErrorContext(const std::optional<PlaybackErrorContext> &context)
{
    if (m_errorContext == context)
        return;
    m_errorContext = context;
    Q_EMIT errorContextChanged();
}
