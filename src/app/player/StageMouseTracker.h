#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "store/AppStore.h"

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
    Q_INVOKABLE void pointerLeft();
    void windowEnteredFullScreen();
    void windowExitedFullScreen();

private:
    QPointer<AppStore> m_store; // the store may close first, at the end of a test
};
