#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The colours the player panels give their tones ("" the primary text, "secondary", "red",
// "orange", "yellow", "green"), in the light or the dark appearance.
class PanelTones : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The meter's change of quality; the opening and closing of a panel's section.
    Q_PROPERTY(QEasingCurve easeOut READ easeOut CONSTANT)
    Q_PROPERTY(QEasingCurve easeInOut READ easeInOut CONSTANT)

public:
    using QObject::QObject;

    Q_INVOKABLE static QColor color(const QString &tone, bool dark);
    static QEasingCurve easeOut() { return QEasingCurve(QEasingCurve::OutQuad); }
    static QEasingCurve easeInOut() { return QEasingCurve(QEasingCurve::InOutQuad); }
};
