#pragma once

#include "model/PlaybackRequest.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
#include <QQuickWindow>

// Opens a separate player window per request; any number may be open at once. A missing request
// (a window restored without its value) opens the "Sin contenido" window.
class PlayerWindows : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int openCount READ openCount NOTIFY openCountChanged)

public:
    explicit PlayerWindows(QObject *parent = nullptr);

    static PlayerWindows *create(QQmlEngine *engine, QJSEngine *);

    // `request` holds a PlaybackRequest, or nothing.
    Q_INVOKABLE QQuickWindow *open(const QVariant &request);
    QQuickWindow *open(QQmlEngine &engine, const std::optional<PlaybackRequest> &request);
    int openCount() const { return int(m_windows.size()); }

Q_SIGNALS:
    void openCountChanged();

private:
    QQmlEngine *m_engine = nullptr;
    QList<QPointer<QQuickWindow>> m_windows;
};
