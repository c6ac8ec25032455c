#pragma once

#include "foundation/StoreTimer.h"

#include <chrono>
#include <memory>
#include <vector>

// A timer that only fires when the test says so.
class ManualTimer final : public StoreTimer
{
public:
    void start(std::chrono::milliseconds delay) override
    {
        m_active = true;
        lastDelay = delay;
        ++starts;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    // Fires when running, as a real timer whose countdown ran out.
    void fire()
    {
        if (!m_active)
            return;
        m_active = false;
        Q_EMIT timeout();
    }

    std::chrono::milliseconds lastDelay { 0 };
    int starts = 0;

private:
    bool m_active = false;
};

// Makes ManualTimers and keeps a look at them (the store owns them).
class ManualTimers
{
public:
    StoreTimerFactory factory()
    {
        return [this] {
            auto timer = std::make_unique<ManualTimer>();
            made.push_back(timer.get());
            return std::unique_ptr<StoreTimer>(std::move(timer));
        };
    }
    std::vector<ManualTimer *> made;
};
