#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// Writes pictures of screens as PNG files into the folder named by NABRIO_SCREENSHOT_DIR, for the
// record of what each screen looks like; without that variable nothing is written.
class Screenshots : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool enabled READ enabled CONSTANT)

public:
    using QObject::QObject;

    static bool enabled();
    // The file for a picture named `name` (".png" added), its folder made; empty when disabled.
    Q_INVOKABLE static QString fileFor(const QString &name);
    // Grabs the whole window; false when disabled or when the file could not be written.
    static bool saveWindow(QQuickWindow *window, const QString &name);
};
