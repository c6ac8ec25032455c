/*
 * Keeps the stream statistics up to date and turns a playback failure into its next step. At each
 * tick sampleStatistics reads the player's measurements, then the seekable range, the fluidity and
 * the quality, each step copying m_stats and writing it back through setStats. While loading, a
 * repeating timer samples only the buffer; after ready, a one-shot timer reads the codecs. A
 * failure is handed to libVLC, retried over http, or given to a FailureDiagnosis whose outcome
 * restarts, hands over or publishes the failure; m_diagnosing and m_handedOver keep later reports
 * of the same item from starting a second path.
 */
#include "playback/PlayerController.h"

#include "foundation/Localized.h"
#include "foundation/Logging.h"
#include "foundation/Redaction.h"
#include "playback/FailureDiagnosis.h"
#include "playback/FailureHandover.h"
#include "playback/StreamFormats.h"
#include "playback/StreamMeasurements.h"

#include <QMetaMethod>

#include <algorithm>
#include <cmath>

// The measuring and failure side of the controller: statistics at each tick, the loading probe,
// the format inspection after ready, and what a failure leads to.

void PlayerController::observeMeasurements()
{
    // The interval set here is passed again when startLoadingProbe starts the timer.
    m_loadingTimer.setInterval(loadingProbeIntervalMs);
    connect(&m_loadingTimer, &QTimer::timeout, this, &PlayerController::pollLoadingBuffer);
    m_formatTimer.setSingleShot(true);
    connect(&m_formatTimer, &QTimer::timeout, this, &PlayerController::inspectFormats);
    // Connected before the buffering flag is updated, so that the flag still says whether the
    // stream was already waiting (after a long seek it is, and that wait is no stall).
    connect(m_player, &PlayerBackend::bufferingChanged, this, [this](bool waiting) {
        // Only a new wait during playback counts as a stall: a wait while loading, or one that
        // continues an ongoing wait, does not.
        if (!waiting || m_state != State::playing || m_isBuffering)
            return;
        // The stats are copied, changed and set, so setStats can compare them and signal only on a
        // real change.
        StreamStats stats = m_stats;
        ++stats.stalls;
        setStats(stats);
    });
    // A missing decoder takes the same failure path as any other player error.
    connect(m_player, &PlayerBackend::decoderMissing, this, &PlayerController::handleFailure);
}

void PlayerController::resetMeasuring()
{
    m_fluidity.reset();
    m_stallHistory.reset();
    // A new item may be handed over again, and its stream kind is not yet known.
    m_handedOver = false;
    m_progressiveStream = false;
}

void PlayerController::stopMeasuring()
{
    m_loadingTimer.stop();
    m_formatTimer.stop();
    // A diagnosis still running is abandoned: once disconnected, its outcome never reaches the
    // controller.
    if (m_diagnosis) {
        // It may be the one reporting right now: it must not be deleted under its own signal.
        m_diagnosis->disconnect(this);
        m_diagnosis->deleteLater();
        m_diagnosis.clear();
    }
}

void PlayerController::sampleStatistics(double seconds)
{
    StreamStats stats = m_stats;
    const StreamMeasurements measurements = m_player->sampleMeasurements();
    // Kept for evaluateQuality, which treats the stream as adaptive only when this is false.
    m_progressiveStream = measurements.progressive;
    StreamSampling::apply(stats, measurements, seconds);
    // The server address is only replaced when the item's address has a host.
    if (m_itemRequest && !m_itemRequest->url.host().isEmpty())
        stats.serverAddress = m_itemRequest->url.host();
    setStats(stats);
    // Quality is evaluated last, so it reads the stats as already updated by the steps before it.
    sampleSeekable();
    measureFluidity();
    evaluateQuality();
}

void PlayerController::measureFluidity()
{
    // The meter gives a rate only on some samples; until then the last published rate stays.
    if (const std::optional<double> rate = m_fluidity.sample(PlaybackQuality::Clock::time_point(std::chrono::milliseconds(m_clock())), m_position, m_isPlaying)) {
        StreamStats stats = m_stats;
        stats.playbackRate = *rate;
        setStats(stats);
    }
}

void PlayerController::evaluateQuality()
{
    StreamStats stats = m_stats;
    // The stall count goes into the history, and what it returns is passed on with the tick count
    // and the buffering flag.
    const int stallDelta = m_stallHistory.record(stats.stalls);
    stats.quality = PlaybackQuality::evaluate(stats, stallDelta, m_tickCount, m_isBuffering, !m_progressiveStream);
    setStats(stats);
}

void PlayerController::startLoadingProbe()
{
    m_loadingTimer.start(loadingProbeIntervalMs);
}

void PlayerController::pollLoadingBuffer()
{
    // The probe stops itself once loading is over or the media is gone.
    if (m_state != State::loading || !m_player->hasMedia()) {
        m_loadingTimer.stop();
        return;
    }
    const double at = m_player->position().value_or(0);
    StreamStats stats = m_stats;
    const std::optional<double> receivedUntil = m_player->sampleMeasurements().receivedUntil;
    // A position that is not finite counts as 0; an unknown received-until is flagged instead of
    // guessed.
    stats.bufferedSeconds = StreamSampling::bufferedSeconds(receivedUntil, std::isfinite(at) ? at : 0);
    stats.bufferUnknown = !receivedUntil.has_value();
    setStats(stats);
}

void PlayerController::scheduleFormatInspection()
{
    m_formatTimer.start(formatInspectionDelayMs);
}

void PlayerController::inspectFormats()
{
    const QList<PlayerStream> streams = m_player->streams();
    const bool hasVideoStream = std::any_of(
        streams.cbegin(), streams.cend(), [](const PlayerStream &stream) { return stream.kind == PlayerStream::Kind::video; });
    StreamStats stats = m_stats;
    // Reads the formats together with whether any video stream exists and the presentation size.
    StreamFormats::apply(stats, StreamFormats::inspect(m_player->streamFormats(), hasVideoStream, m_player->presentationSize()));
    setStats(stats);
}

void PlayerController::handleFailure(const PlayerErrorFacts &facts)
{
    // Reports arrive more than once: they are dropped while a diagnosis runs, after a handover,
    // and when no item is held.
    if (m_diagnosing || m_handedOver || !m_itemRequest)
        return;
    const PlaybackErrorContext context = errorContextFrom(facts);
    const PlaybackRequest request = *m_itemRequest;
    // The description is redacted before it is logged.
    qCInfo(lcPlayback) << "playback failed:" << Redaction::redact(context.errorDescription.value_or(QString()))
                       << context.errorDomain.value_or(QString()) << context.errorCode.value_or(0) << "status"
                       << context.logStatusCode.value_or(0);
    setErrorContext(context);

    // The decision also gets whether the http retry was already made, so it knows whether one is
    // still possible.
    const FailureHandover::Decision decision = FailureHandover::decide(context, request, allowInsecureFallback, m_didTryInsecure);
    switch (decision.step) {
    case FailureHandover::Step::handOverNow:
        handOverToVLC(L("Cambiando al motor VLC…"));
        return;
    case FailureHandover::Step::retryInsecure:
        m_didTryInsecure = true;
        setNotice(L("El certificado del servidor falló; reintentando sin cifrado (http)."));
        // The flag is set before the restart, so the retry's own failure reaches the decision and
        // the diagnosis with it set.
        start(*decision.insecureRequest, userAgent, true);
        return;
    case FailureHandover::Step::diagnose:
        break;
    }

    // The state turns failed and the player pauses before the diagnosis starts.
    m_diagnosing = true;
    setState(State::failed);
    m_player->pause();
    auto *diagnosis = new FailureDiagnosis(
        { request, context, currentLiveFormat, m_didTryInsecure, userAgent }, [this] { return isSignalConnected(QMetaMethod::fromSignal(&EngineController::needsOtherEngine)); }, this);
    diagnosis->resolverTimeoutSeconds = resolverTimeoutSeconds;
    diagnosis->probeTimeouts = probeTimeouts;
    m_diagnosis = diagnosis;
    connect(diagnosis, &FailureDiagnosis::finished, this, [this, diagnosis](const FailureDiagnosis::Outcome &outcome) {
        // An outcome from a diagnosis that was since replaced or dropped is ignored.
        if (diagnosis != m_diagnosis)
            return;
        m_diagnosis.clear();
        // Deleted later, because it is the object emitting this signal.
        diagnosis->deleteLater();
        m_diagnosing = false;
        switch (outcome.kind) {
        case FailureDiagnosis::Outcome::Kind::restart:
            setNotice(outcome.notice);
            start(*outcome.request, userAgent, true);
            break;
        case FailureDiagnosis::Outcome::Kind::handOver:
            handOverToVLC(outcome.notice);
            break;
        case FailureDiagnosis::Outcome::Kind::failure:
            setFailure(outcome.failure);
            break;
        }
    });
    diagnosis->start();
}

void PlayerController::handOverToVLC(const QString &notice)
{
    // Once per item: the engine may report the same problem more than once.
    m_handedOver = true;
    m_player->pause();
    setState(State::failed);
    setNotice(notice);
    Q_EMIT needsOtherEngine();
}
