/*
 * Counts running downloads against a fixed limit and queues the rest, starting them first come,
 * first served.
 */
#include "sources/DownloadThrottle.h"

DownloadThrottle::DownloadThrottle(int limit)
    : m_limit(limit)
{ }

void DownloadThrottle::acquire(std::function<void()> start)
{
    if (m_running < m_limit) {
        ++m_running;
        start();
        return;
    }
    m_waiting.push_back(std::move(start));
}

void DownloadThrottle::release()
{
    if (!m_waiting.empty()) {
        auto next = std::move(m_waiting.front());
        m_waiting.pop_front();
        // Handing the slot over leaves the running count unchanged.
        next();
        return;
    }
    if (m_running > 0)
        --m_running;
}
