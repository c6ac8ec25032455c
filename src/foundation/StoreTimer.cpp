#include "foundation/StoreTimer.h"

#include <QTimer>

namespace {

class SystemTimer final : public StoreTimer
{
public:
    SystemTimer()
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &StoreTimer::timeout);
    }

    void start(std::chrono::milliseconds delay) override { m_timer.start(delay); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

StoreTimerFactory systemTimers()
{
    return [] { return std::unique_ptr<StoreTimer>(new SystemTimer); };
}
