#pragma once

#include "model/PlaybackErrorContext.h"
#include "model/PlaybackRequest.h"
#include "playback/ProbeResult.h"

#include <QString>

#include <optional>

// What the platform engine's controller does when a stream fails, in this order: give it to
// libVLC at once when the format is one the platform engine cannot open; retry a secure
// address once over plain http when its certificate was refused and the user allows it;
// otherwise diagnose it (FailureDiagnosis).
namespace FailureHandover {

enum class Step {
    handOverNow, // the format or the extension is one for libVLC
    retryInsecure, // the same request over http
    diagnose,
};

struct Decision
{
    Step step = Step::diagnose;
    std::optional<PlaybackRequest> insecureRequest; // for retryInsecure

    bool operator==(const Decision &) const = default;
};

Decision decide(const PlaybackErrorContext &context, const PlaybackRequest &request, bool allowInsecureFallback, bool didTryInsecure);

// A server answer that is a web page or a JSON document (a login page, a panel's error) and
// not media, whatever the engine.
bool looksLikeWebPage(const std::optional<QString> &contentType);

// After the probe: the server does deliver something that is not a web page, so the platform
// engine is the one that cannot play it and libVLC should try.
// An empty success answer is no stream either: nothing is handed over.
bool handOverAfterProbe(const ProbeResult &probe, bool canHandOver);

// GStreamer's type finder found no data to look at: a format error that may be an empty answer,
// which only the probe tells apart.
bool mayBeEmptyAnswer(const PlaybackErrorContext &context);

} // namespace FailureHandover
