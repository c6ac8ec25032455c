/*
 * Works out why a load failed and, for a remote on-demand address, first tries another address
 * before explaining the failure. beginDiagnosis marks the controller failed and takes the recent
 * libVLC error lines. It then replays a remembered good address, asks the resolver, or goes
 * straight to probeAndExplain, which builds the failure from a probe. Every deferred answer
 * carries the m_loadGeneration it was asked under and is dropped once a newer load began.
 * measureFileBitrate separately asks the speed test for the file's bitrate.
 */
#include "playback/VLCController.h"

#include "foundation/WhenFinished.h"
#include "playback/EngineErrors.h"
#include "playback/FailureBuilder.h"
#include "playback/ServerSpeedTest.h"
#include "playback/StreamProbe.h"
#include "playback/VLCErrorLog.h"

#include <QMetaObject>

namespace {

constexpr double resolverTimeoutSeconds = 8;
// A server that does not tell a file's size will not tell it on the next tick either.
constexpr int bitrateAttemptsPerLoad = 2;

} // namespace

// Binds each service to the static StreamResolver, StreamProbe and ServerSpeedTest calls that do
// the real work.
VLCControllerServices VLCControllerServices::standard()
{
    VLCControllerServices services;
    services.knownGoodURL = &StreamResolver::knownGoodURL;
    services.insertAttempted = [](const QString &key) { return StreamResolver::memory().insertAttempted(key); };
    services.resolve = &StreamResolver::resolve;
    services.probe = [](const QUrl &url, const QString &userAgent) { return StreamProbe::run(url, userAgent); };
    services.requiredMbps
        = [](const QUrl &url, const QString &userAgent, double seconds) { return ServerSpeedTest::requiredMbps(url, userAgent, seconds); };
    return services;
}

void VLCController::measureFileBitrate()
{
    // Only one request at a time, only while m_bitrateAttempts is below bitrateAttemptsPerLoad,
    // and only for on-demand media longer than a second whose bitrate is still unknown.
    if (m_isMeasuringBitrate || m_fileBitrate != 0 || m_duration <= 1 || !m_currentRequest || m_currentRequest->isLive
        || m_bitrateAttempts >= bitrateAttemptsPerLoad)
        return;
    m_isMeasuringBitrate = true;
    ++m_bitrateAttempts;
    const quint64 generation = m_loadGeneration;
    // The answer comes from the event loop, after the current poll; never once this controller is gone.
    whenFinished(
        m_services.requiredMbps(m_currentRequest->url, userAgent, m_duration), this, [this, generation](std::optional<double> answer) {
            // An answer that arrives after a newer load began is ignored.
            if (m_loadGeneration != generation)
                return;
            m_isMeasuringBitrate = false;
            // A missing, zero, negative or NaN answer leaves m_fileBitrate at 0, so a later call
            // may try again while attempts remain.
            if (!answer || !(*answer > 0))
                return;
            // Megabits per second to bits per second: 2.5 becomes 2,500,000.
            m_fileBitrate = *answer * 1000000;
            StreamStats stats = m_stats;
            stats.indicatedBitrate = m_fileBitrate;
            setStats(stats);
        });
}

void VLCController::beginDiagnosis(const PlaybackRequest &request)
{
    if (m_diagnosing)
        return;
    m_diagnosing = true;
    // The state turns failed at once; the explanation or a replacement load follows later.
    setState(State::failed);

    // The error lines are read now, before any deferred step, so they are the ones this failure
    // wrote.
    const PlaybackErrorContext context = EngineErrors::fromVLC(VLCErrorLog::linesSince(m_errorLogStart));
    const LiveFormat liveFormat = currentLiveFormat;
    const quint64 generation = m_loadGeneration;

    // Live streams and local files skip address recovery and go straight to the probe.
    if (!request.isLive && !request.url.isLocalFile()) {
        // A remembered good address that differs from the failed one is replayed without asking
        // the resolver.
        if (const std::optional<QUrl> known = m_services.knownGoodURL(request.url); known && *known != request.url) {
            const StreamResolver::Outcome outcome { *known, true, { StreamResolver::pathExtension(*known) }, 200, std::nullopt };
            // Not from inside the poll that found the error: the new load starts a poll of its own.
            QMetaObject::invokeMethod(
                this,
                [this, generation, request, outcome] {
                    if (m_loadGeneration == generation)
                        playFoundAddress(request, outcome);
                },
                Qt::QueuedConnection);
            return;
        }
        // The resolver is asked only when insertAttempted returns true for this address's key;
        // otherwise the probe explains the failure.
        if (m_services.insertAttempted(StreamResolver::addressKey(request.url))) {
            whenFinished(m_services.resolve(request.url, userAgent, resolverTimeoutSeconds), this,
                [this, generation, request, context, liveFormat](const StreamResolver::Outcome &outcome) {
                    if (m_loadGeneration != generation)
                        return;
                    // An unchanged address means the resolver found nothing better, so the failure
                    // is explained instead.
                    if (outcome.changed)
                        playFoundAddress(request, outcome);
                    else
                        probeAndExplain(request, context, liveFormat);
                });
            return;
        }
    }
    probeAndExplain(request, context, liveFormat);
}

void VLCController::probeAndExplain(const PlaybackRequest &request, const PlaybackErrorContext &context, LiveFormat liveFormat)
{
    const quint64 generation = m_loadGeneration;
    whenFinished(
        m_services.probe(request.url, userAgent), this, [this, generation, request, context, liveFormat](const ProbeResult &probe) {
            if (m_loadGeneration != generation)
                return;
            // m_diagnosing is cleared only after the failure is set, so an error reported while
            // the probe runs starts no second diagnosis.
            setFailure(FailureBuilder::diagnose(request, context, probe, liveFormat, false, PlaybackEngineKind::vlc));
            m_diagnosing = false;
        });
}

void VLCController::playFoundAddress(const PlaybackRequest &request, const StreamResolver::Outcome &outcome)
{
    PlaybackRequest found = request;
    found.url = outcome.url;
    // Cleared before load() so that the new load can be diagnosed in its turn if it fails too.
    m_diagnosing = false;
    load(found, true);
    setNotice(StreamResolver::summary(outcome));
}
