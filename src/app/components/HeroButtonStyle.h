#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The rules of the large pill buttons that sit on artwork (home hero, title headers).
class HeroButtonStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The fill eases to its new opacity when the pointer comes or goes.
    Q_PROPERTY(QEasingCurve hoverEasing READ hoverEasing CONSTANT)
    Q_PROPERTY(int hoverDuration READ hoverDuration CONSTANT)

public:
    using QObject::QObject;

    // Opacity of the white fill: the solid button dims a little under the pointer, the
    // translucent one brightens a little.
    Q_INVOKABLE static double fillOpacity(bool prominent, bool hovered);

    static QEasingCurve hoverEasing() { return QEasingCurve(QEasingCurve::OutQuad); }
    // Milliseconds.
    static int hoverDuration() { return 120; }
};
