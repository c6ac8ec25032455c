/*
 * Decides whether one stage's controls are awake from pointer, click, transport-bar, playing and
 * menu events. Events that must show the controls call wakeUp, which cancels any pending hide by
 * bumping the generation counter. Events that may let them hide call schedule, which queues a
 * check through the injected scheduler. That check acts only if no later wakeUp or schedule has
 * bumped the counter since. sleepIfAllowed then refuses while the stage is paused, a menu is open
 * or the bar is held.
 */
#include "StageOverlayState.h"

#include "foundation/Notifications.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {

void systemSchedule(std::chrono::milliseconds delay, std::function<void()> action)
{
    // The timer belongs to the application, not to the state, so the action can fire after the
    // state is gone; the weak pointer in schedule covers that.
    QTimer::singleShot(delay, QCoreApplication::instance(), std::move(action));
}

} // namespace

StageOverlayState::StageOverlayState(QObject *parent)
    : StageOverlayState(&systemSchedule, parent)
{
}

StageOverlayState::StageOverlayState(StageScheduler scheduler, QObject *parent)
    : QObject(parent)
    , m_scheduler(std::move(scheduler))
{
    // Set here rather than in the header because it captures this; tests may assign their own.
    hidePointer = [this] { m_pointerHider.hideUntilMoved(); };
    // The hub's signals die with this object's connections, so a closed stage is never reached.
    Notifications &hub = Notifications::instance();
    connect(&hub, &Notifications::menuOpened, this, &StageOverlayState::menuBegan);
    connect(&hub, &Notifications::menuClosed, this, &StageOverlayState::menuEnded);
}

StageOverlayState::~StageOverlayState()
{
    // Any hide still queued becomes stale.
    ++m_generation;
}

void StageOverlayState::pointerMoved()
{
    m_hovering = true;
    wakeUp();
    // The order matters: wakeUp bumps the counter first, then schedule bumps it again for the new
    // hide. In the reverse order wakeUp would cancel the hide just queued.
    schedule();
}

void StageOverlayState::pointerAt(const QPointF &point)
{
    if (m_lastPoint == point)
        return;
    m_lastPoint = point;
    pointerMoved();
}

void StageOverlayState::pointerLeft()
{
    m_lastPoint.reset();
    m_hovering = false;
    // The controls are not woken. Because hovering is now false, the pointer is not hidden when
    // this hide fires.
    schedule(leaveDelay);
}

void StageOverlayState::clicked()
{
    pointerMoved();
}

void StageOverlayState::interacting(bool active)
{
    m_holding = active;
    if (active)
        wakeUp();
    else
        schedule();
}

void StageOverlayState::playingChanged(bool playing)
{
    // A repeated report of the same value neither reschedules nor wakes.
    if (playing == m_isPlaying)
        return;
    m_isPlaying = playing;
    if (playing)
        schedule();
    else
        wakeUp();
}

void StageOverlayState::menuBegan()
{
    m_menuOpen = true;
    wakeUp();
}

void StageOverlayState::menuEnded()
{
    m_menuOpen = false;
    // With the pointer over the stage, the full 2.5 s applies. With the pointer elsewhere, it is
    // 0.6 s.
    schedule(m_hovering ? idleDelay : menuClosedElsewhereDelay);
}

void StageOverlayState::schedule(std::chrono::milliseconds delay)
{
    const quint64 generation = ++m_generation;
    // The pointer is hidden only if it hovered both when the hide was queued and when it fires.
    const bool hoveringWhenScheduled = m_hovering;
    QPointer<StageOverlayState> self(this);
    m_scheduler(delay, [self, generation, hoveringWhenScheduled] {
        if (self && self->m_generation == generation)
            self->sleepIfAllowed(hoveringWhenScheduled);
    });
}

void StageOverlayState::wakeUp()
{
    ++m_generation;
    setAwake(true);
}

void StageOverlayState::sleepIfAllowed(bool hidePointerWhenDone)
{
    // A refused hide is not retried on its own. The next schedule call, for example from
    // interacting(false), menuEnded or playingChanged(true), tries again.
    if (!m_isPlaying || m_menuOpen || m_holding)
        return;
    setAwake(false);
    if (hidePointerWhenDone && m_hovering && hidePointer)
        hidePointer();
}

void StageOverlayState::setAwake(bool awake)
{
    if (m_awake == awake)
        return;
    m_awake = awake;
    Q_EMIT awakeChanged();
}
