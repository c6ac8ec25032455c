#include "playback/FailureHandover.h"

#include "playback/EngineChooser.h"

namespace FailureHandover {

Decision decide(const PlaybackErrorContext &context, const PlaybackRequest &request, bool allowInsecureFallback, bool didTryInsecure)
{
    if (EngineChooser::isFormatError(context) || EngineChooser::unsupportedByAVKit().contains(EngineChooser::pathExtension(request.url)))
        return { Step::handOverNow, std::nullopt };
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
    return lowered.contains(QLatin1String("text/html")) || lowered.contains(QLatin1String("application/json"));
}

bool handOverAfterProbe(const ProbeResult &probe, bool canHandOver)
{
    return canHandOver && probe.statusCode && *probe.statusCode >= 200 && *probe.statusCode <= 299 && !looksLikeWebPage(probe.contentType);
}

} // namespace FailureHandover
