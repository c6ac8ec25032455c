/*
 * Stateless rules that the stage's QML calls. They decide whether the clock shows and what it
 * reads, build the centre buttons as maps that QML reads by key, give the slide offset of a hidden
 * bar, and decide when controls show.
 */
#include "StageChromeRules.h"

#include "foundation/Localized.h"
#include "foundation/TextFunctions.h"

#include <QVariantMap>

bool StageChromeRules::showsClock(bool compact, bool isLive, double duration)
{
    // A duration of 0, a negative one or NaN hides the clock, as does a live stream.
    return !compact && !isLive && duration > 0;
}

QString StageChromeRules::clockText(double position, double duration)
{
    return asClock(position) + QStringLiteral(" / ") + asClock(duration);
}

QVariantList StageChromeRules::centerButtons(bool isPlaying, bool canSkip, bool compact)
{
    // Both skip buttons share one symbol size and diameter; play/pause is larger.
    const int skipSymbol = compact ? 17 : 22;
    const int skipDiameter = compact ? 42 : 56;
    auto button = [](const char *id, const char *symbol, int symbolSize, int diameter, const QString &toolTip, double step) {
        return QVariantMap { { QStringLiteral("id"), QString::fromLatin1(id) },
                             { QStringLiteral("symbol"), QString::fromLatin1(symbol) },
                             { QStringLiteral("symbolSize"), symbolSize },
                             { QStringLiteral("diameter"), diameter },
                             { QStringLiteral("toolTip"), toolTip },
                             { QStringLiteral("step"), step } };
    };
    QVariantList buttons;
    // Without skipping, only the play/pause map is returned, so the list holds one entry or three.
    if (canSkip)
        buttons << button("back", "gobackward.10", skipSymbol, skipDiameter, L("Retroceder 10 s"), -10);
    // The step of 0 marks play/pause as a toggle rather than a seek.
    buttons << button("playPause", isPlaying ? "pause.fill" : "play.fill", compact ? 22 : 30, compact ? 56 : 78,
                      isPlaying ? L("Pausa") : L("Reproducir"), 0);
    if (canSkip)
        buttons << button("forward", "goforward.10", skipSymbol, skipDiameter, L("Avanzar 10 s"), 10);
    return buttons;
}

double StageChromeRules::revealOffset(bool visible, const QString &edge)
{
    if (visible)
        return 0;
    // Any edge other than "top" takes the bottom offset.
    return edge == QLatin1String("top") ? -70 : 80;
}

bool StageChromeRules::showsControls(bool compactInMultiView, bool chromeVisible, bool awake, bool playingState, bool isPlaying)
{
    // In a compact multi-view slot, a pause does not force the controls into view.
    if (compactInMultiView)
        return chromeVisible;
    // For example, a paused playing state shows controls even with the chrome hidden, while
    // playing needs both the chrome and the stage awake.
    return (playingState && !isPlaying) || (chromeVisible && awake);
}
