#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>

// Writes files one at a time, so that for each file the copy asked for last is the one that stays
// on disk. Writes asked from the main thread and writes handed to the background share one order:
// every request gets a number when it is made, and a file is never written with an older request
// than the one it already holds. A background request that a newer one for the same file overtakes
// before it starts is dropped without being encoded.
class LatestWinsWriter
{
public:
    using Sink = std::function<bool(const QString &path, const QByteArray &bytes)>;
    using Encoder = std::function<QByteArray()>;

    // `sink` does the writing (atomically, by the caller's rules); it runs on whichever thread writes.
    explicit LatestWinsWriter(Sink sink);
    // Waits for the writes still pending: a change made before the end is not lost.
    ~LatestWinsWriter();

    LatestWinsWriter(const LatestWinsWriter &) = delete;
    LatestWinsWriter &operator=(const LatestWinsWriter &) = delete;

    // Encodes and writes in the background; nothing waits for it.
    void writeLater(const QString &path, Encoder encode);
    // Writes on the calling thread, after a background write of the same file that already runs.
    // False when the sink failed.
    bool writeNow(const QString &path, const QByteArray &bytes);
    // Blocks until every background write asked so far is done.
    void waitForDone();

private:
    struct Pending
    {
        quint64 number = 0;
        Encoder encode;
    };

    void drain();
    bool writeNumbered(const QString &path, quint64 number, const QByteArray &bytes);

    Sink m_sink;
    QThreadPool m_pool;

    // Requests not yet taken by the background: their paths in request order, and the newest per path.
    QMutex m_queueLock;
    quint64 m_lastNumber = 0;
    QStringList m_order;
    QHash<QString, Pending> m_pending;
    bool m_draining = false;

    // Held while a file is written; guards the number of the request each file holds.
    QMutex m_writeLock;
    QHash<QString, quint64> m_written;
};
