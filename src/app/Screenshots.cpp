/*
 * Writes window captures as PNG files into the folder named by NABRIO_SCREENSHOT_DIR, and does
 * nothing when that variable is unset or empty.
 */
#include "app/Screenshots.h"

#include <QDir>
#include <QImage>
#include <QQuickWindow>

bool Screenshots::enabled()
{
    return !qEnvironmentVariableIsEmpty("NABRIO_SCREENSHOT_DIR");
}

QString Screenshots::fileFor(const QString &name)
{
    if (!enabled() || name.isEmpty())
        return {};
    const QString folder = qEnvironmentVariable("NABRIO_SCREENSHOT_DIR");
    QDir().mkpath(folder);
    QString file = name;
    // Slashes become dashes, so "settings/general" is saved as settings-general.png in the folder
    // itself.
    file.replace(QLatin1Char('/'), QLatin1Char('-'));
    return QDir(folder).filePath(file + QStringLiteral(".png"));
}

bool Screenshots::saveWindow(QQuickWindow *window, const QString &name)
{
    const QString file = fileFor(name);
    if (file.isEmpty() || !window)
        return false;
    return window->grabWindow().save(file);
}
