#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The short ease-out of hover highlights and opening rows (cards, guide rows).
// QML: `NumberAnimation { duration: QuickFade.duration; easing: QuickFade.easing }`.
class QuickFade : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QEasingCurve easing READ easing CONSTANT)
    Q_PROPERTY(int duration READ duration CONSTANT)

public:
    using QObject::QObject;

    static QEasingCurve easing() { return QEasingCurve(QEasingCurve::OutQuad); }
    // Milliseconds.
    static int duration() { return 150; }
};
