#include "playback/VLCWorker.h"

#include <QMutexLocker>
#include <QThreadPool>

namespace {

// A pool of its own: a stop blocked on a dead server must not hold up the program's other background work.
// Never destroyed, so leaving the program does not wait for such a stop.
QThreadPool *pool()
{
    static QThreadPool *const instance = [] {
        auto *created = new QThreadPool;
        created->setMaxThreadCount(16);
        return created;
    }();
    return instance;
}

} // namespace

void VLCWorker::post(std::function<void()> job)
{
    ++m_pending;
    QMutexLocker locker(&m_mutex);
    m_jobs.push_back(std::move(job));
    if (m_running)
        return;
    m_running = true;
    locker.unlock();
    auto self = shared_from_this();
    pool()->start([self] { self->runNext(); });
}

void VLCWorker::runNext()
{
    for (;;) {
        std::function<void()> job;
        {
            QMutexLocker locker(&m_mutex);
            if (m_jobs.empty()) {
                m_running = false;
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
        --m_pending;
    }
}
