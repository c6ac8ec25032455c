/*
 * Holds the pure decisions for a failed platform-engine stream. decide picks the immediate step
 * from the engine's error and the request, and handOverAfterProbe decides again once the server
 * probe has answered. mayBeEmptyAnswer keeps one type-finder error out of the immediate hand-over
 * so that the probe can tell an empty answer from undecodable media.
 */
#include "playback/FailureHandover.h"

#include "playback/EngineChooser.h"
#include "playback/EngineErrors.h"

namespace FailureHandover {

bool mayBeEmptyAnswer(const PlaybackErrorContext &context)
{
    return context.errorDomain == QLatin1String(EngineErrors::gstStreamDomain)
        && context.errorDescription.value_or(QString()).contains(QLatin1String("doesn't contain enough data"));
}

Decision decide(const PlaybackErrorContext &context, const PlaybackRequest &request, bool allowInsecureFallback, bool didTryInsecure)
{
    // An extension on the list hands over even when the error is no format error.
    if ((EngineChooser::isFormatError(context) && !mayBeEmptyAnswer(context)) || EngineChooser::unsupportedByAVKit().contains(EngineChooser::pathExtension(request.url)))
        return { Step::handOverNow, std::nullopt };
    // Offered once only: didTryInsecure blocks a second http attempt. When withInsecureScheme
    // gives nothing, the failure is diagnosed instead.
    if (allowInsecureFallback && !didTryInsecure && context.isTLSProblem()) {
        if (std::optional<PlaybackRequest> insecure = request.withInsecureScheme())
            return { Step::retryInsecure, std::move(insecure) };
    }
    return { Step::diagnose, std::nullopt };
}

bool looksLikeWebPage(const std::optional<QString> &contentType)
{
    if (!contentType)
        return false;
    const QString lowered = contentType->toLower();
    // Substring matching, so a parameter such as a charset after the type still counts.
    return lowered.contains(QLatin1String("text/html")) || lowered.contains(QLatin1String("application/json"));
}

bool handOverAfterProbe(const ProbeResult &probe, bool canHandOver)
{
    // Only a 2xx status qualifies; a missing status, an empty body or a web-page type keeps the
    // stream here.
    return canHandOver && !probe.emptyBody && probe.statusCode && *probe.statusCode >= 200 && *probe.statusCode <= 299 && !looksLikeWebPage(probe.contentType);
}

} // namespace FailureHandover
