#include "foundation/LatestWinsWriter.h"

#include <QMutexLocker>

LatestWinsWriter::LatestWinsWriter(Sink sink)
    : m_sink(std::move(sink))
{
    // One worker: the background writes run one after the other.
    m_pool.setMaxThreadCount(1);
}

LatestWinsWriter::~LatestWinsWriter()
{
    waitForDone();
}

void LatestWinsWriter::writeLater(const QString &path, Encoder encode)
{
    QMutexLocker locker(&m_queueLock);
    const quint64 number = ++m_lastNumber;
    if (!m_pending.contains(path))
        m_order.append(path);
    m_pending.insert(path, Pending { number, std::move(encode) });
    if (m_draining)
        return;
    m_draining = true;
    m_pool.start([this] { drain(); });
}

bool LatestWinsWriter::writeNow(const QString &path, const QByteArray &bytes)
{
    quint64 number = 0;
    {
        QMutexLocker locker(&m_queueLock);
        number = ++m_lastNumber;
        // A queued older copy would only be dropped later; drop it now.
        if (m_pending.remove(path))
            m_order.removeOne(path);
    }
    return writeNumbered(path, number, bytes);
}

void LatestWinsWriter::waitForDone()
{
    m_pool.waitForDone();
}

void LatestWinsWriter::drain()
{
    for (;;) {
        QString path;
        Pending job;
        {
            QMutexLocker locker(&m_queueLock);
            if (m_order.isEmpty()) {
                m_draining = false;
                return;
            }
            path = m_order.takeFirst();
            job = m_pending.take(path);
        }
        // A newer copy may have been written meanwhile; encoding this one would be wasted.
        {
            QMutexLocker locker(&m_writeLock);
            if (m_written.value(path) > job.number)
                continue;
        }
        writeNumbered(path, job.number, job.encode());
    }
}

bool LatestWinsWriter::writeNumbered(const QString &path, quint64 number, const QByteArray &bytes)
{
    QMutexLocker locker(&m_writeLock);
    if (m_written.value(path) > number)
        return true;
    // Noted also when the write fails: an older copy must not land after a newer one was tried.
    m_written.insert(path, number);
    return m_sink(path, bytes);
}
