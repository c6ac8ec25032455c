#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the stage's top bar and centre buttons show, and when a stage shows its controls.
class StageChromeRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The top bar's items, each only when its condition holds.
    Q_INVOKABLE static bool showsSubtitle(bool compact, const QString &subtitle) { return !compact && !subtitle.isEmpty(); }
    Q_INVOKABLE static bool showsNotice(bool compact, const QString &notice) { return !compact && !notice.isEmpty(); }
    Q_INVOKABLE static bool showsMeterGroup(bool showMeter, bool isPlayingState) { return showMeter && isPlayingState; }
    Q_INVOKABLE static bool showsClock(bool compact, bool isLive, double duration);
    Q_INVOKABLE static bool showsClose(bool hasCloseAction) { return hasCloseAction; }
    // "01:05 / 42:10"; a position or duration that is not finite reads "--:--".
    Q_INVOKABLE static QString clockText(double position, double duration);

    // Sizes of the top bar: compact first, regular second.
    Q_INVOKABLE static int spacing(bool compact) { return compact ? 7 : 10; }
    Q_INVOKABLE static int horizontalPadding(bool compact) { return compact ? 10 : 14; }
    Q_INVOKABLE static int verticalPadding(bool compact) { return compact ? 7 : 9; }
    Q_INVOKABLE static int titleSize(bool compact) { return compact ? 11 : 13; }

    // The centre buttons in order: each a map of "id" ("back", "playPause", "forward"), "symbol",
    // "symbolSize", "diameter", "toolTip" and "step" (the signed seek of a skip, else 0).
    Q_INVOKABLE static QVariantList centerButtons(bool isPlaying, bool canSkip, bool compact);
    Q_INVOKABLE static int centerSpacing(bool compact) { return compact ? 30 : 48; }

    // The vertical shift of a bar slid out at the "top" (−70) or "bottom" (+80) edge; 0 when shown.
    Q_INVOKABLE static double revealOffset(bool visible, const QString &edge);

    // A compact stage while several slots show follows the window chrome alone; any other shows
    // its controls while paused, or while both the window chrome and the stage are awake.
    Q_INVOKABLE static bool showsControls(bool compactInMultiView, bool chromeVisible, bool awake, bool playingState, bool isPlaying);
};
