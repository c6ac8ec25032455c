#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the loading screen, the buffering badge and the next-episode card show.
class OverlayRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static constexpr double bufferBarWidth = 150;
    Q_INVOKABLE static double bufferTrackWidth() { return bufferBarWidth; }

    // Looks `format` up through L and fills its one "%.1f" with `value`; a translation whose
    // placeholders differ from that is not trusted, and the Spanish format is used instead.
    Q_INVOKABLE static QString filled(const QString &format, double value);

    // Loading screen. The elapsed text shows from 2 s: "7 s".
    Q_INVOKABLE static QString elapsedText(int elapsedSeconds);
    // The slow-channel hint from 15 s, for a live stream with a format switch to offer.
    Q_INVOKABLE static bool showsSlowHint(int elapsedSeconds, bool isLive, bool canSwitchFormat);
    // "buffer", "phase" or "" (no block).
    Q_INVOKABLE static QString loadingBlock(bool showsBuffer, int phase, const QString &phaseLabel);
    // 150 × buffered / target clamped to the bar, never under 2 (2 when the target is 0 or less).
    Q_INVOKABLE static double bufferFillWidth(double buffered, double target);
    // "búfer 3.2 s" when anything is buffered, else "esperando datos…".
    Q_INVOKABLE static QString loadingBufferText(double buffered);
    Q_INVOKABLE static bool showsBitrate(const QString &bitrateText, double buffered);
    Q_INVOKABLE static bool phaseLit(int capsule, int phase) { return capsule <= phase; }

    // The buffering badge reads the buffer once more than 0.1 s is in.
    Q_INVOKABLE static QString badgeText(double buffered);

    // Next-episode card: the seconds left rounded up, never below 0.
    Q_INVOKABLE static int countdown(double secondsLeft);
    // 1 − left / window clamped to 0…1; 0 when the window is 0 or less.
    Q_INVOKABLE static double promptFraction(double secondsLeft, double window);
};
