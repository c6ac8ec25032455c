#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The home screen's animations: the slides' cross-fade, the carousel's arrows and dots, and the
// cards' hover. QML: `NumberAnimation { duration: HomeMotion.slideDuration; easing: HomeMotion.slideEasing }`.
class HomeMotion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QEasingCurve slideEasing READ inOut CONSTANT)
    Q_PROPERTY(int slideDuration READ slideDuration CONSTANT)
    Q_PROPERTY(QEasingCurve arrowsEasing READ out CONSTANT)
    Q_PROPERTY(int arrowsDuration READ arrowsDuration CONSTANT)
    Q_PROPERTY(QEasingCurve dotsEasing READ inOut CONSTANT)
    Q_PROPERTY(int dotsDuration READ dotsDuration CONSTANT)
    Q_PROPERTY(QEasingCurve hoverEasing READ out CONSTANT)
    Q_PROPERTY(int hoverDuration READ hoverDuration CONSTANT)

public:
    using QObject::QObject;

    static QEasingCurve inOut() { return QEasingCurve(QEasingCurve::InOutQuad); }
    static QEasingCurve out() { return QEasingCurve(QEasingCurve::OutQuad); }
    // Milliseconds.
    static int slideDuration() { return 600; }
    static int arrowsDuration() { return 200; }
    static int dotsDuration() { return 300; }
    static int hoverDuration() { return 160; }
};
