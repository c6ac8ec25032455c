#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

// A single-shot timer behind an interface, so that tests drive the store's delays (the search
// debounce, for one) by hand instead of waiting for them.
class StoreTimer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts, or restarts, the countdown; `timeout` fires once when it runs out.
    virtual void start(std::chrono::milliseconds delay) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

Q_SIGNALS:
    void timeout();
};

using StoreTimerFactory = std::function<std::unique_ptr<StoreTimer>()>;

// The real timer, on the thread that creates it.
StoreTimerFactory systemTimers();
