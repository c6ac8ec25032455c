/*
 * Runs the slow follow-up to a platform-engine failure as a short asynchronous chain and reports
 * one Outcome through finished. start picks the first step. Live or local requests go straight to
 * the probe. A remembered good address restarts at once. Otherwise the resolver searches, and only
 * an unchanged answer falls through to the probe. finishWith turns the probe's answer into either
 * a hand-over or an explained failure.
 */
#include "playback/FailureDiagnosis.h"

#include "foundation/Localized.h"
#include "foundation/Logging.h"
#include "foundation/Redaction.h"
#include "foundation/WhenFinished.h"
#include "playback/FailureBuilder.h"
#include "playback/FailureHandover.h"

FailureDiagnosis::FailureDiagnosis(Input input, std::function<bool()> canHandOver, QObject *parent)
    : QObject(parent)
    , m_input(std::move(input))
    , m_canHandOver(std::move(canHandOver))
{ }

FailureDiagnosis::~FailureDiagnosis()
{
    // Only one of the two can be pending at a time, because probe starts only after the resolution
    // has answered or was skipped.
    m_resolution.cancel();
    m_probe.cancel();
}

void FailureDiagnosis::start()
{
    const PlaybackRequest &request = m_input.request;
    // Live and local-file requests skip the extension search and are only probed.
    if (request.isLive || request.url.isLocalFile()) {
        probe();
        return;
    }
    // A replacement found earlier is reused without any network request. The outcome is built by
    // hand as if the resolver had just answered with status 200 and the replacement's extension,
    // so the notice reads the same as after a real search.
    if (const std::optional<QUrl> known = StreamResolver::knownGoodURL(request.url)) {
        PlaybackRequest moved = request;
        moved.url = *known;
        const StreamResolver::Outcome outcome { *known, true, { StreamResolver::pathExtension(*known) }, 200, std::nullopt };
        Q_EMIT finished({ Outcome::Kind::restart, moved, StreamResolver::summary(outcome), std::nullopt, std::nullopt });
        return;
    }
    // Each address is searched once per run (until the resolver's memory is cleared), whichever
    // player fails on it.
    if (!StreamResolver::memory().insertAttempted(StreamResolver::addressKey(request.url))) {
        // insertAttempted returned false: the key was already recorded, so this run skips the
        // search.
        probe();
        return;
    }
    // resolverTimeoutSeconds is read here, so a test must set it before start.
    m_resolution = StreamResolver::resolve(request.url, m_input.userAgent, resolverTimeoutSeconds);
    whenFinished(m_resolution, this, [this](const StreamResolver::Outcome &outcome) {
        // An unchanged address means no other extension answered, and the original address is
        // probed.
        if (!outcome.changed) {
            probe();
            return;
        }
        // The copy keeps every other field of the original request; only the address changes.
        PlaybackRequest moved = m_input.request;
        moved.url = outcome.url;
        qCInfo(lcPlayback) << "found under another extension:" << Redaction::redact(outcome.url);
        Q_EMIT finished({ Outcome::Kind::restart, moved, StreamResolver::summary(outcome), std::nullopt, std::nullopt });
    });
}

void FailureDiagnosis::probe()
{
    // probeTimeouts is read here, so like the resolver wait it must be set before start.
    m_probe = StreamProbe::run(m_input.request.url, m_input.userAgent, probeTimeouts);
    whenFinished(m_probe, this, [this](const ProbeResult &result) { finishWith(result); });
}

void FailureDiagnosis::finishWith(const ProbeResult &result)
{
    // An empty callback counts as nobody taking the stream. The callback is asked only now, so its
    // answer reflects the moment the probe finished.
    if (FailureHandover::handOverAfterProbe(result, m_canHandOver && m_canHandOver())) {
        Q_EMIT finished(
            { Outcome::Kind::handOver, std::nullopt, L("AVKit no decodifica este vídeo; cambiando al motor VLC…"), std::nullopt, result });
        return;
    }
    // The engine is always the platform one here, and the probe's answer goes in so the
    // explanation can use what the server said.
    PlaybackFailure failure = FailureBuilder::diagnose(
        m_input.request, m_input.context, result, m_input.liveFormat, m_input.triedInsecure, PlaybackEngineKind::avkit);
    // The notice stays empty for a failure; both failure and hand-over carry the probe result back
    // to the caller.
    Q_EMIT finished({ Outcome::Kind::failure, std::nullopt, QString(), std::move(failure), result });
}
