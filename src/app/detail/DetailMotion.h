#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The detail screen's own animation: the side panel's coming and going, ease-in-out of 0.2 s.
// QML: `NumberAnimation { duration: DetailMotion.duration; easing: DetailMotion.easing }`.
class DetailMotion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QEasingCurve easing READ easing CONSTANT)
    Q_PROPERTY(int duration READ duration CONSTANT)

public:
    using QObject::QObject;
    static QEasingCurve easing() { return QEasingCurve(QEasingCurve::InOutQuad); }
    static int duration() { return 200; }
};
