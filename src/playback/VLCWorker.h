#pragma once

#include <QMutex>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

// Runs one player's blocking libVLC calls one after the other, off the main thread. Jobs keep what they
// use alive themselves, so a player may be gone while its last stop still runs.
class VLCWorker : public std::enable_shared_from_this<VLCWorker>
{
public:
    void post(std::function<void()> job);
    // Jobs posted and not yet finished. Only the main thread posts, so 0 there means the worker is idle
    // until the main thread posts again.
    int pending() const { return m_pending.load(); }

private:
    void runNext();

    QMutex m_mutex;
    std::deque<std::function<void()>> m_jobs;
    bool m_running = false;
    std::atomic<int> m_pending { 0 };
};
