#pragma once

#include <QColor>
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

public:
    using QObject::QObject;

    Q_INVOKABLE static QColor color(const QString &tone, bool dark);
};
