#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// How a centre button reacts: 0.92 pressed, else 1.08 under the pointer, else 1; a touch
// brighter under the pointer.
class CenterButtonStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static double scale(bool pressed, bool hovered) { return pressed ? 0.92 : hovered ? 1.08 : 1.0; }
    Q_INVOKABLE static double brightness(bool hovered) { return hovered ? 0.06 : 0.0; }
    // Milliseconds of the ease-out of a hover change and of a press change.
    Q_INVOKABLE static int hoverDuration() { return 150; }
    Q_INVOKABLE static int pressDuration() { return 100; }
};
