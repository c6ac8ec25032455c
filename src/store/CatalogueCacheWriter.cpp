#include "store/CatalogueCacheWriter.h"

#include "foundation/JSONStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

// The latest ticket of each path: only the write holding it may put its file in place. The
// finished file is renamed into place under the lock, so a removal never races a write's last step.
struct CatalogueCacheWriter::Tickets
{
    QMutex mutex;
    QHash<QString, quint64> latest;
    quint64 next = 0;

    quint64 take(const QString &path)
    {
        QMutexLocker lock(&mutex);
        const quint64 ticket = ++next;
        latest.insert(path, ticket);
        return ticket;
    }
};

namespace {

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

CatalogueCacheWriter::CatalogueCacheWriter()
    : m_tickets(std::make_shared<Tickets>())
{
    // One writer: each cache file is tens of megabytes for a big panel, and the writes of several
    // playlists need not compete with each other or with what the user is waiting for.
    m_pool.setMaxThreadCount(1);
    m_pool.setThreadPriority(QThread::LowPriority);
}

CatalogueCacheWriter::~CatalogueCacheWriter()
{
    m_pool.waitForDone();
}

QFuture<bool> CatalogueCacheWriter::write(const QString &path, PlaylistContent content)
{
    const quint64 ticket = m_tickets->take(path);
    return QtConcurrent::run(&m_pool, [tickets = m_tickets, path, ticket, content = std::move(content)] {
        {
            QMutexLocker lock(&tickets->mutex);
            if (tickets->latest.value(path) != ticket)
                return false;
        }
        const QByteArray bytes = content.toJsonBytes();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            file.cancelWriting();
            return false;
        }
        QMutexLocker lock(&tickets->mutex);
        if (tickets->latest.value(path) != ticket) {
            file.cancelWriting();
            return false;
        }
        if (!file.commit())
            return false;
        QFile::setPermissions(path, ownerOnly);
        return true;
    });
}

void CatalogueCacheWriter::remove(const QString &path)
{
    QMutexLocker lock(&m_tickets->mutex);
    m_tickets->latest.insert(path, ++m_tickets->next);
    JSONStore::remove(path);
}

QFuture<void> CatalogueCacheWriter::removeLater(const QStringList &paths)
{
    QList<std::pair<QString, quint64>> removals;
    for (const QString &path : paths)
        removals.append({ path, m_tickets->take(path) });
    return QtConcurrent::run(&m_pool, [tickets = m_tickets, removals] {
        for (const auto &[path, ticket] : removals) {
            QMutexLocker lock(&tickets->mutex);
            if (tickets->latest.value(path) == ticket)
                JSONStore::remove(path);
        }
    });
}

void CatalogueCacheWriter::waitForDone()
{
    m_pool.waitForDone();
}
