#pragma once

#include "model/PlaylistContent.h"

#include <QFuture>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <memory>

// Writes catalogue cache files off the main thread, one at a time, in the order they were asked
// for. A write that has been overtaken by a newer write of the same file, or by the removal of the
// file, leaves the file alone: an older catalogue never replaces a newer one, and the cache of a
// removed playlist does not come back.
class CatalogueCacheWriter
{
public:
    CatalogueCacheWriter();
    // Waits for the writes still pending.
    ~CatalogueCacheWriter();

    // True once the file holds the catalogue; false when the write failed or was overtaken.
    QFuture<bool> write(const QString &path, PlaylistContent content);
    // Deletes the file at once; pending writes of it are dropped. A missing file is no error.
    void remove(const QString &path);
    // Deletes the files on the writer's thread, in order with the writes: their pending writes are
    // dropped, and a write asked for after this call keeps its file. Missing files are no error.
    QFuture<void> removeLater(const QStringList &paths);
    void waitForDone();

private:
    struct Tickets;
    std::shared_ptr<Tickets> m_tickets;
    QThreadPool m_pool;
};
