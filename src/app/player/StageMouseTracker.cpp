/*
 * Turns hover reports from a stage and the hub's full-screen notifications into calls on the
 * store. Movement counts as mouse activity, leaving tells the store the pointer left the stage,
 * and full-screen changes set the store's flag. Every call first checks that the weakly held store
 * still exists.
 */
#include "StageMouseTracker.h"

#include "app/Application.h"
#include "foundation/Notifications.h"
#include "store/AppStore.h"

StageMouseTracker::StageMouseTracker(QObject *parent)
    : StageMouseTracker(&NabrioApp::store(), parent)
{
}

StageMouseTracker::StageMouseTracker(AppStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    Notifications &hub = Notifications::instance();
    connect(&hub, &Notifications::windowEnteredFullScreen, this, &StageMouseTracker::windowEnteredFullScreen);
    connect(&hub, &Notifications::windowExitedFullScreen, this, &StageMouseTracker::windowExitedFullScreen);
}

StageMouseTracker::~StageMouseTracker()
{
    if (m_store)
        m_store->revealChrome();
}

void StageMouseTracker::pointerMoved()
{
    if (!m_store)
        return;
    m_store->noteMouseActivity();
}

void StageMouseTracker::pointerAt(const QPointF &point)
{
    // Two points compare equal only while one is stored, so the first report after pointerLeft
    // resets it always counts as movement.
    if (m_lastPoint == point)
        return;
    m_lastPoint = point;
    pointerMoved();
}

void StageMouseTracker::pointerLeft()
{
    m_lastPoint.reset();
    if (!m_store)
        return;
    m_store->mouseLeftStage();
}

void StageMouseTracker::windowEnteredFullScreen()
{
    // The store's own flag is the guard, so a repeated notification for the same change does
    // nothing. Entering full screen also counts as mouse activity.
    if (!m_store || m_store->isFullScreen())
        return;
    m_store->setIsFullScreen(true);
    m_store->noteMouseActivity();
}

void StageMouseTracker::windowExitedFullScreen()
{
    if (!m_store || !m_store->isFullScreen())
        return;
    m_store->setIsFullScreen(false);
    // Leaving full screen shows the chrome again whatever the pointer is doing.
    m_store->revealChrome();
}
