/*
 * Pure decision functions for a stage's visibility, timing, autoplay and statistics, plus one row
 * of engine traits per engine. None keeps state, so each result depends only on its arguments.
 * Engine-specific answers read the rows returned by stageTraits.
 */
#include "StageRules.h"

#include <cmath>

const StageEngineTraits &stageTraits(StageEngine engine)
{
    // Values follow the field order of StageEngineTraits.
    static const StageEngineTraits platform {
        QStringLiteral("GStreamer"), false, true, false, true, true, false, true, false, true, true, "Conectando…"
    };
    static const StageEngineTraits vlc {
        QStringLiteral("VLC"), true, false, true, false, false, true, false, true, false, false, "Abriendo con VLC…"
    };
    // Any engine other than vlc gets the platform row.
    return engine == StageEngine::vlc ? vlc : platform;
}

namespace StageRules {

bool pausedInPlayback(bool playingState, bool isPlaying)
{
    return playingState && !isPlaying;
}

bool controlsShown(bool compact, MultiViewLayout layout, bool chromeVisible, bool awake, bool playingState, bool isPlaying)
{
    // Here neither the stage's own awake state nor pausing matters.
    if (compact && layout != MultiViewLayout::one)
        return chromeVisible;
    // For example, with the chrome hidden but the engine paused while the state is playing, the
    // controls still show.
    return pausedInPlayback(playingState, isPlaying) || (chromeVisible && awake);
}

bool showsCenterControls(bool playingState, bool audioOnly, bool compact, MultiViewLayout layout, bool pipActive)
{
    return playingState && !audioOnly && (!compact || layout == MultiViewLayout::one) && !pipActive;
}

std::optional<double> secondsLeft(bool isLive, double duration, double position)
{
    // The negated comparisons also reject NaN. For example, duration 31 and position 1 gives
    // nothing, while position 1.5 gives 29.5.
    if (isLive || !(duration > 30) || !(position > 1))
        return std::nullopt;
    const double left = duration - position;
    // An infinite duration would make the remainder infinite.
    if (!std::isfinite(left))
        return std::nullopt;
    return left;
}

double lead(double nextEpisodeLeadSeconds)
{
    return std::max(nextEpisodeLeadSeconds, 5.0);
}

bool showsNextPrompt(bool canNext, bool nextCancelled, bool compact, bool playingState, bool isPlaying,
                     const std::optional<double> &left, double leadSeconds)
{
    // With a lead of 5, a remainder of 4 shows the prompt. A remainder of 0.2 hides it again, so
    // the prompt leaves in the last 0.3 s.
    return canNext && !nextCancelled && !compact && (playingState || isPlaying) && left && *left <= leadSeconds
        && *left > 0.3;
}

double overlayTopInset(bool showsHeader, bool theater, bool fullScreen)
{
    // For example, with a header in theatre mode: 50 + 52 = 102.
    return (showsHeader ? 50 : 12) + (theater || fullScreen ? 52 : 0);
}

bool autoplay(StageEngine engine, bool compact, bool autoplaySetting)
{
    return stageTraits(engine).alwaysAutoplay || compact || autoplaySetting;
}

QString statisticsEngine(StageEngine engine, const QString &videoOutput)
{
    if (engine == StageEngine::platform)
        return stageTraits(engine).engineLabel;
    // The vlc row's label is not used here; the text is built from the video output instead.
    return QStringLiteral("VLC · ") + (videoOutput.isEmpty() ? QStringLiteral("—") : videoOutput);
}

QList<TechnicalLine> nerdLines(StageEngine engine, const StreamStats &stats, bool isLive, double position,
                               const QString &variantLabel, const QString &videoOutput)
{
    // libVLC offers a single variant, so the given label is replaced.
    const QString variant = engine == StageEngine::vlc ? QStringLiteral("única") : variantLabel;
    return stats.nerdLines(statisticsEngine(engine, videoOutput), isLive, position, variant);
}

bool knowsBuffer(StageEngine engine, const StreamStats &stats)
{
    // The platform row sets this to false and the vlc row to true.
    if (stageTraits(engine).bufferKnownWhenPositive)
        return stats.bufferedSeconds > 0;
    return !stats.bufferUnknown;
}

double loadingTarget(bool isLive)
{
    return isLive ? 2 : 10;
}

} // namespace StageRules
