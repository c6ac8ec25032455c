#pragma once

#include "model/MultiViewLayout.h"
#include "model/StreamStats.h"
#include "model/TechnicalLine.h"

#include <QList>
#include <QString>

#include <optional>

// The two playback engines a stage can own.
enum class StageEngine { platform, vlc };

// Where the two stages differ, one row per engine.
struct StageEngineTraits {
    QString engineLabel;          // chrome and inspectors
    bool alwaysAutoplay;          // starts playing whatever the setting and the layout say
    bool offersVariants;          // the quality menu
    bool offersSubtitleFile;      // the transport bar's subtitle file loader
    bool offersPlatformPictureInPicture; // the system registry (the mini player has its own button)
    bool offersAirPlay;
    bool bufferKnownWhenPositive; // the buffer shows only once the engine measured some
    bool loadingShowsBuffer;      // the loading overlay's buffer and bitrate
    bool loadingShowsPhases;      // the loading overlay's three phases
    bool showsNoticeWhileDiagnosing;
    bool keepsPlatformStrip;      // the 56 px control strip under an audio-only stage
    const char *loadingMessage;   // passed through L
};

const StageEngineTraits &stageTraits(StageEngine engine);

// The stage's rules, from plain values so that tests reach every case.
namespace StageRules {

// Paused in playback: the state is playing and the engine does not play.
bool pausedInPlayback(bool playingState, bool isPlaying);
// A compact stage while several slots show follows the window chrome alone; any other shows its
// controls while paused, or while both the window chrome and the stage are awake.
bool controlsShown(bool compact, MultiViewLayout layout, bool chromeVisible, bool awake, bool playingState, bool isPlaying);
// The centre layer: while playing a stream with a picture, not in a compact slot of several, and on
// libVLC not while the picture is in the mini player.
bool showsCenterControls(bool playingState, bool audioOnly, bool compact, MultiViewLayout layout, bool pipActive);
// The time to the end of an on-demand title longer than 30 s, once past its first second.
std::optional<double> secondsLeft(bool isLive, double duration, double position);
// The prompt's lead: the setting, at least 5 s.
double lead(double nextEpisodeLeadSeconds);
bool showsNextPrompt(bool canNext, bool nextCancelled, bool compact, bool playingState, bool isPlaying,
                     const std::optional<double> &secondsLeft, double lead);
// How far the statistics box and the compact inspector stay below the top edge.
double overlayTopInset(bool showsHeader, bool theater, bool fullScreen);
// Whether a load starts playing.
bool autoplay(StageEngine engine, bool compact, bool autoplaySetting);
// The engine text of the statistics box: the label, on libVLC with its video output ("—" without one).
QString statisticsEngine(StageEngine engine, const QString &videoOutput);
QList<TechnicalLine> nerdLines(StageEngine engine, const StreamStats &stats, bool isLive, double position,
                               const QString &variantLabel, const QString &videoOutput);
// The transport bar knows the buffer: always on the platform engine unless it never measured it,
// on libVLC only once it reports some.
bool knowsBuffer(StageEngine engine, const StreamStats &stats);
// The loading overlay's target: 2 s live, 10 s on demand.
double loadingTarget(bool isLive);

} // namespace StageRules
