#pragma once

#include <deque>
#include <functional>

// Lets a fixed number of downloads run at once; the others wait and start in the order
// in which they asked. Used from one thread only (the loader's).
class DownloadThrottle
{
public:
    explicit DownloadThrottle(int limit);

    // Runs start now when a slot is free, else when one is handed to it.
    void acquire(std::function<void()> start);
    // Gives a slot back. The slot goes straight to the first waiter, so nobody who asks in
    // between can take it and push the count over the limit.
    void release();

    int limit() const { return m_limit; }
    int running() const { return m_running; }
    int waiting() const { return int(m_waiting.size()); }

private:
    const int m_limit;
    int m_running = 0;
    std::deque<std::function<void()>> m_waiting;
};
