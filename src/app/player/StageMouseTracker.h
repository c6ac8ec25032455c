#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "store/AppStore.h"

#include <optional>

// Reports the pointer over a stage host and the windows' full-screen changes to the store's
// window chrome; going away leaves the chrome shown. StageMouseTracking.qml feeds it from a
// HoverHandler on the host.
class StageMouseTracker : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit StageMouseTracker(QObject *parent = nullptr);
    // Tests hand their own store; the default is the program's.
    explicit StageMouseTracker(AppStore *store, QObject *parent = nullptr);
    ~StageMouseTracker() override;

    Q_INVOKABLE void pointerMoved();
    // A movement only when the point changed: the scene repeats hover reports under a still
    // pointer while the picture updates.
    Q_INVOKABLE void pointerAt(const QPointF &point);
    Q_INVOKABLE void pointerLeft();
    void windowEnteredFullScreen();
    void windowExitedFullScreen();

private:
    std::optional<QPointF> m_lastPoint;
    QPointer<AppStore> m_store; // the store may close first, at the end of a test
};
