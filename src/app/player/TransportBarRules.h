#pragma once

#include <QList>
#include <QString>

#include <optional>

// What the transport bar shows, decided from the plain values its stage hands it.
namespace TransportBarRules {

struct Inputs {
    bool isLive = false;
    bool hasGuide = false;
    bool isPlaying = false;
    double position = 0;
    double duration = 0;
    double volume = 1;
    bool muted = false;
    bool canPrevious = false;
    bool canNext = false;
    std::optional<QString> previousTitle;
    std::optional<QString> nextTitle;
    // The seekable window of a live stream, when the engine reports one.
    std::optional<std::pair<double, double>> liveWindow;
    bool compact = false;
    bool stageButtons = false;
    bool hasReload = false;
    bool hasPictureInPicture = false;
    bool pictureInPictureActive = false;
    bool theater = false;
    bool fullScreen = false;
};

// One element of the bar's row. Kinds, left to right: previous, skipBack, playPause, goLive,
// skipForward, next, timeline, mute, volume, guide, reload, settings, airPlay, pictureInPicture,
// theater, fullScreen. Empty symbol and help for elements that are not icon buttons.
struct Element {
    QString kind;
    QString symbol;
    QString help;
    int size = 0; // point size of the symbol
    // The key bound to the element: "ctrlLeft", "left", "space", "right", "ctrlRight", "m"; empty for none.
    QString key;
};

enum class Timeline { onDemand, liveWindow, liveNoWindow };

// A duration above 1 s that is a finite number.
bool knowsDuration(double duration);
// For a live request a window is present; otherwise a known duration.
bool seekable(const Inputs &in);
Timeline timeline(const Inputs &in);
// The shown elements, in order.
QList<Element> elements(const Inputs &in);
// The element a key acts on, when that element is shown; nullopt when the key does nothing.
std::optional<Element> elementForKey(const Inputs &in, const QString &key);

// The scrub range of the timeline: [0, max(1, duration)] on demand, [L, max(U, L + 1)] on a window.
std::pair<double, double> scrubRange(const Inputs &in);
// "directo" when upper - value is below 5 s; else U+2212 and the clock of the delay.
QString delayText(double upper, double value);
// The slider's value: 0 while muted.
double sliderValue(const Inputs &in);

} // namespace TransportBarRules
