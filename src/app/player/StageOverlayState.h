#pragma once

#include "store/PointerHider.h"

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

// Runs `action` once after `delay`; the stage's hides go through it so that tests drive them.
using StageScheduler = std::function<void(std::chrono::milliseconds delay, std::function<void()> action)>;

// When one stage's controls go to sleep. They sleep 2.5 s after the last activity on the stage,
// 0.35 s after the pointer leaves it and 0.6 s after a menu closes while the pointer is elsewhere,
// but never while the stage is not playing, a menu of the program is open or the transport bar
// is held. Only `awake` notifies, and only when it changes, so a moving pointer redraws nothing.
class StageOverlayState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool awake READ awake NOTIFY awakeChanged)

public:
    static constexpr std::chrono::milliseconds idleDelay { 2500 };
    static constexpr std::chrono::milliseconds leaveDelay { 350 };
    static constexpr std::chrono::milliseconds menuClosedElsewhereDelay { 600 };

    explicit StageOverlayState(QObject *parent = nullptr);
    // A pending hide holds the state weakly: once the state is gone it does nothing.
    explicit StageOverlayState(StageScheduler scheduler, QObject *parent = nullptr);
    ~StageOverlayState() override;

    bool awake() const { return m_awake; }
    bool isPlaying() const { return m_isPlaying; }
    bool hovering() const { return m_hovering; }
    bool menuOpen() const { return m_menuOpen; }
    bool holding() const { return m_holding; }

    // Hides the pointer until the mouse moves; the default uses the shared pointer hider.
    std::function<void()> hidePointer;

    // Events of the stage.
    Q_INVOKABLE void pointerMoved();
    // A hover report at a point of the stage: a movement only when the point changed (the
    // scene repeats hover reports under a still pointer while the picture updates).
    Q_INVOKABLE void pointerAt(const QPointF &point);
    Q_INVOKABLE void pointerLeft();
    // A click on the picture or a centre button, after its own action.
    Q_INVOKABLE void clicked();
    // The transport bar's interaction starts (true) or ends (false).
    Q_INVOKABLE void interacting(bool active);
    // The engine's playing flag changed; the first value a stage sees is not an event.
    Q_INVOKABLE void playingChanged(bool playing);
    void menuBegan();
    void menuEnded();

    // Replaces any pending hide with one after `delay`.
    void schedule(std::chrono::milliseconds delay = idleDelay);
    void wakeUp();

Q_SIGNALS:
    void awakeChanged();

private:
    void sleepIfAllowed(bool hidePointer);
    void setAwake(bool awake);

    StageScheduler m_scheduler;
    PointerHider m_pointerHider;
    std::optional<QPointF> m_lastPoint;
    quint64 m_generation = 0; // a pending hide acts only while it is the latest one
    bool m_awake = true;
    bool m_isPlaying = false;
    bool m_hovering = false;
    bool m_menuOpen = false;
    bool m_holding = false;
};
