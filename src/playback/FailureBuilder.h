#pragma once

#include "model/AppSettings.h"
#include "model/PlaybackErrorContext.h"
#include "model/PlaybackFailure.h"
#include "model/PlaybackRequest.h"
#include "playback/PlaybackEngineKind.h"
#include "playback/ProbeResult.h"

#include <optional>

// Turns everything known about a failed playback into one explained PlaybackFailure, for
// both engines: a headline, a summary, suggestions in order, numbered technical lines for
// the report, and whether switching the live format may help. Texts are built in the
// language in force; addresses and every text from a server or an engine are redacted.
namespace FailureBuilder {

// `probe` is the stream probe's answer when one was made; `triedInsecure` says that the
// same address was already retried over http; `engine` is the engine that failed.
PlaybackFailure diagnose(const PlaybackRequest &request, const PlaybackErrorContext &context, const std::optional<ProbeResult> &probe,
    LiveFormat liveFormat, bool triedInsecure, PlaybackEngineKind engine);

} // namespace FailureBuilder
