#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The four-bar signal meter: which bars light, their sizes, their tone and the tooltip. A quality
// is its raw value, 0 (unknown) to 4 (excellent).
class SignalMeterRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Bar 1 to 4 lights when its number is at most the quality's rank; none lights while unknown.
    Q_INVOKABLE static bool isLit(int bar, int quality);
    Q_INVOKABLE static double barHeight(int bar, bool compact);
    Q_INVOKABLE static double barWidth(bool compact) { return compact ? 2.5 : 3.5; }
    Q_INVOKABLE static double spacing(bool compact) { return compact ? 2 : 3; }
    // "secondary" while unknown, then red, orange, yellow and green.
    Q_INVOKABLE static QString tone(int quality);
    Q_INVOKABLE static QString title(int quality);
    // "Calidad de la señal: Buena".
    Q_INVOKABLE static QString toolTip(int quality);
};
