#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The one animation of the player's bars and centre buttons: ease-in-out over 0.32 s.
// QML: `NumberAnimation { duration: ChromeFade.duration; easing: ChromeFade.easing }`.
class ChromeFade : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QEasingCurve easing READ easing CONSTANT)
    Q_PROPERTY(int duration READ duration CONSTANT)

public:
    using QObject::QObject;

    static QEasingCurve easing() { return QEasingCurve(QEasingCurve::InOutQuad); }
    // Milliseconds.
    static int duration() { return 320; }
};
