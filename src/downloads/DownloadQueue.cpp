// The queue of the downloads engine, the user's operations on downloads and the reconciliation
// of the records with the live transfers at start-up.
#include "downloads/DownloadManager.h"

#include "downloads/DownloadTexts.h"
#include "foundation/Localized.h"
#include "foundation/Logging.h"
#include "model/LibraryKey.h"
#include "model/PanelStreamAddress.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QSemaphore>
#include <QSet>

#include <algorithm>

using State = DownloadRecord::State;

void DownloadManager::pump()
{
    // Each round picks the oldest queued record afresh: a starter may fail a record, and with it
    // pump again, before it returns.
    QSet<QString> started;
    while (true) {
        // The active count is taken again each round, because the starter may have failed or
        // finished records during the previous begin().
        const auto active = std::count_if(m_records.cbegin(), m_records.cend(), [](const DownloadRecord &r) { return r.isActive(); });
        if (active >= m_preferences.simultaneous)
            break;
        std::optional<qsizetype> oldest;
        for (qsizetype i = 0; i < m_records.size(); ++i) {
            const DownloadRecord &record = m_records.at(i);
            // A record already started in this call is never picked again, even if the starter has
            // put it back into the queue, so one call cannot loop on it.
            if (record.state != State::queued || started.contains(record.id))
                continue;
            // Strictly earlier only: records with equal instants keep their order in the list.
            if (!oldest || record.addedAt < m_records.at(*oldest).addedAt)
                oldest = i;
        }
        if (!oldest)
            break;
        const QString id = m_records.at(*oldest).id;
        started.insert(id);
        // The record is marked preparing before the starter runs, so the next round counts it
        // against the slots. With no starter it simply stays preparing.
        m_records[*oldest].state = State::preparing;
        Q_EMIT recordsChanged();
        if (m_starter)
            m_starter->begin(*this, id);
    }
    // The counts are published once, after all the state changes of the loop.
    publishCounts();
}

void DownloadManager::download(const PlaybackRequest &request, bool smart)
{
    // Live streams and requests without a playlist or item ID are never downloaded.
    if (request.isLive || !request.playlistID || !request.itemID)
        return;
    // The remote address comes first, so asking again from an offline request downloads from the
    // server, not from the local file.
    const QUrl source = request.remoteURL.value_or(request.url);
    if (source.isLocalFile() || !source.isValid() || source.isEmpty())
        return;
    const QString id = LibraryKey::make(*request.playlistID, *request.itemID);

    // A second request for the same title never makes a second record. It clears pendingDeletion
    // and requeues the record only when it is paused, failed or finished with its file gone.
    // Queued, running and intact finished records keep their state.
    if (const std::optional<qsizetype> at = index(id)) {
        DownloadRecord &record = m_records[*at];
        record.pendingDeletion = false;
        // A finished download whose file has gone is asked for again like a failed one.
        const bool fileGone = record.state == State::done && !fileExists(record.fileName);
        if (record.state == State::paused || record.state == State::failed || fileGone) {
            record.state = State::queued;
            record.errorText.reset();
            record.errorTitle.reset();
            if (fileGone) {
                record.finishedAt.reset();
                record.receivedBytes = 0;
            }
            log(id, L("Descarga pedida de nuevo."));
        }
        // A request made by the user turns a smart download into a user one. A smart request never
        // turns an existing user download back into a smart one.
        if (!smart)
            m_records[*at].smart = false;
        save();
        pump();
        return;
    }

    DownloadRecord record;
    record.id = id;
    record.playlistID = *request.playlistID;
    record.itemID = *request.itemID;
    record.kind = request.kind;
    record.title = request.title;
    record.subtitle = request.subtitle;
    record.seriesItemID = request.seriesItemID;
    record.seasonNumber = request.seasonNumber;
    record.episodeNumber = request.episodeNumber;
    record.logo = request.logo;
    // A title counts as an episode here when it has a season number.
    record.seriesName = DownloadTexts::seriesName(request.title, request.seasonNumber.has_value());
    record.remoteURL = source;
    // A panel account stays out of the file; it is put back where the address is used.
    if (link()) {
        const std::optional<Playlist> playlist = link()->playlist(record.playlistID);
        if (playlist && playlist->kind == PlaylistKind::xtream)
            record.remoteURL = PanelStreamAddress::stripped(source);
    }
    record.fileName = DownloadTexts::fileName(id, DownloadTexts::fileExtension(source));
    record.state = State::queued;
    // addedAt is the key by which pump() picks the oldest queued record.
    record.addedAt = now();
    record.smart = smart;
    m_records.append(record);
    log(id, smart ? L("Añadida a la cola por la descarga inteligente.") : L("Añadida a la cola."));
    save();
    pump();
}

void DownloadManager::pause(const QString &id)
{
    const std::optional<qsizetype> at = index(id);
    if (!at)
        return;
    DownloadRecord &record = m_records[*at];
    switch (record.state) {
    case State::queued:
    // A preparing record has no transfer yet. Once it is paused, attachTransfer() refuses and
    // cancels the transfer that the starter delivers later.
    case State::preparing:
        record.state = State::paused;
        record.retryCount.reset();
        break;
    case State::downloading: {
        record.state = State::paused;
        record.retryCount.reset();
        // take() removes the transfer at once, so progress it reports later finds no live
        // transfer, and the slot is free before pump() runs.
        if (const std::shared_ptr<DownloadTransfer> transfer = m_tasks.take(id)) {
            QPointer<DownloadManager> engine(this);
            transfer->cancelProducingResumeData([engine, id](const QByteArray &data) {
                // Arrives on any thread; the records live on the main one.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [engine, id, data] {
                        if (!engine)
                            return;
                        const std::optional<qsizetype> at = engine->index(id);
                        if (!at)
                            return;
                        // The record may have been removed while the transfer stopped; then the
                        // data is dropped. An empty blob is stored as no resume data, so the next
                        // start begins from zero.
                        engine->m_records[*at].resumeData = data.isEmpty() ? std::nullopt : std::optional(data);
                        engine->save();
                    },
                    Qt::QueuedConnection);
            });
        }
        break;
    }
    // Nothing happens for these states: no log line, no save and no pump.
    case State::paused:
    case State::done:
    case State::failed:
        return;
    }
    dropSpeed(id);
    log(id, L("Pausada."));
    save();
    pump();
}

void DownloadManager::resume(const QString &id)
{
    const std::optional<qsizetype> at = index(id);
    if (!at)
        return;
    DownloadRecord &record = m_records[*at];
    const State previous = record.state;
    // Only paused and failed records can be resumed; a call for any other state is ignored.
    if (previous != State::paused && previous != State::failed)
        return;
    record.state = State::queued;
    record.errorText.reset();
    record.errorTitle.reset();
    // Clearing retryCount stops reconcile() from treating the record as one waiting for an
    // automatic retry.
    record.retryCount.reset();
    log(id, previous == State::failed ? L("Reintento pedido por el usuario.") : L("Reanudada."));
    save();
    pump();
}

void DownloadManager::stopForQuit()
{
    // The transfers stop on their own threads; nothing runs after this, so the main thread waits.
    struct Handed
    {
        QMutex lock;
        QHash<QString, QByteArray> data;
        QSemaphore arrived;
    };
    // Shared ownership keeps the semaphore and the map alive for callbacks that arrive after the
    // wait has timed out.
    auto handed = std::make_shared<Handed>();
    const QStringList ids = m_tasks.keys();
    for (const QString &id : ids) {
        const std::shared_ptr<DownloadTransfer> transfer = m_tasks.take(id);
        transfer->cancelProducingResumeData([handed, id](const QByteArray &data) {
            {
                QMutexLocker locker(&handed->lock);
                handed->data.insert(id, data);
            }
            handed->arrived.release();
        });
    }
    // Waits for one release per transfer, at most 5 s in all. With no transfers the count is 0 and
    // the wait returns at once.
    if (!handed->arrived.tryAcquire(int(ids.size()), 5000))
        qCWarning(lcDownloads) << "a transfer did not stop in time at quit";
    // The map is copied under the lock because late callbacks may still be writing to it.
    QHash<QString, QByteArray> data;
    {
        QMutexLocker locker(&handed->lock);
        data = handed->data;
    }
    for (const QString &id : ids) {
        dropSpeed(id);
        const QByteArray blob = data.value(id);
        // A record whose transfer handed over nothing keeps its running state on disk, and at the
        // next start reconcile() sends it back to the queue.
        if (blob.isEmpty())
            continue;
        editRecord(id, [&blob](DownloadRecord &record) {
            record.state = State::queued;
            record.resumeData = blob;
        });
        log(id, L("Descarga interrumpida; vuelve a la cola."));
    }
    // flush() writes now because no further turn of the event loop will run the pending save.
    save();
    flush();
}

void DownloadManager::remove(const QString &id)
{
    const std::optional<qsizetype> at = index(id);
    if (!at)
        return;
    // A plain cancel keeps no resume data, since the files are deleted anyway.
    if (const std::shared_ptr<DownloadTransfer> transfer = m_tasks.take(id))
        transfer->cancel();
    dropSpeed(id);
    removeFiles(m_records.at(*at));
    m_records.removeAt(*at);
    // The banner is cleared only when it belongs to the removed record.
    if (m_alert && m_alert->recordID == id)
        setAlert(std::nullopt);
    save();
    pump();
}

void DownloadManager::deleteAllReady()
{
    // ready() leaves out records marked for deletion, so those stay for purgePending() to handle.
    QSet<QString> ids;
    for (const DownloadRecord &record : ready())
        ids.insert(record.id);
    if (ids.isEmpty())
        return;
    for (const DownloadRecord &record : std::as_const(m_records)) {
        if (ids.contains(record.id))
            removeFiles(record);
    }
    m_records.removeIf([&ids](const DownloadRecord &record) { return ids.contains(record.id); });
    if (m_alert && ids.contains(m_alert->recordID))
        setAlert(std::nullopt);
    save();
    pump();
}

void DownloadManager::deleteGroup(const QString &groupKey)
{
    QSet<QString> ids;
    // Only finished records of the group are deleted; unfinished and failed ones with the same key
    // stay.
    for (const DownloadRecord &record : ready()) {
        if (record.groupKey() == groupKey)
            ids.insert(record.id);
    }
    if (ids.isEmpty())
        return;
    for (const DownloadRecord &record : std::as_const(m_records)) {
        if (ids.contains(record.id))
            removeFiles(record);
    }
    m_records.removeIf([&ids](const DownloadRecord &record) { return ids.contains(record.id); });
    save();
    pump();
}

void DownloadManager::retryFailed()
{
    bool changed = false;
    for (DownloadRecord &record : m_records) {
        if (record.state != State::failed)
            continue;
        record.state = State::queued;
        record.errorText.reset();
        record.errorTitle.reset();
        record.retryCount.reset();
        log(record.id, L("Reintento pedido por el usuario."));
        changed = true;
    }
    // The banner is cleared even when there was nothing to retry.
    setAlert(std::nullopt);
    if (!changed)
        return;
    save();
    pump();
}

void DownloadManager::removeFailed()
{
    const QList<DownloadRecord> failures = failed();
    if (failures.isEmpty())
        return;
    for (const DownloadRecord &record : failures)
        removeFiles(record);
    m_records.removeIf([](const DownloadRecord &record) { return record.state == State::failed; });
    setAlert(std::nullopt);
    // No pump() here: failed records hold no transfer slot, so removing them frees none.
    save();
}

void DownloadManager::removeFiles(const DownloadRecord &record) const
{
    // pathInFolder() checks each name again: nothing outside the downloads folder is ever deleted.
    const QString media = pathInFolder(record.fileName);
    if (!media.isEmpty())
        QFile::remove(media);
    if (record.posterFile) {
        const QString poster = pathInFolder(*record.posterFile);
        if (!poster.isEmpty())
            QFile::remove(poster);
    }
}

void DownloadManager::reconcile(const QList<std::shared_ptr<DownloadTransfer>> &liveTransfers)
{
    for (const std::shared_ptr<DownloadTransfer> &transfer : liveTransfers) {
        if (!transfer)
            continue;
        const auto parsed = DownloadTexts::parse(transfer->description());
        if (!parsed)
            continue;
        const QString &id = parsed->first;
        const std::optional<qsizetype> at = index(id);
        // A record has at most one transfer, and a transfer only while its record is under way; a
        // queued record whose transfer still runs is taken as downloading rather than started again.
        const bool takes = at && !m_tasks.contains(id)
            && (m_records.at(*at).isActive() || m_records.at(*at).state == State::queued);
        // A transfer for a missing or finished record, or a second one for the same record, is
        // cancelled.
        if (!takes) {
            transfer->cancel();
            continue;
        }
        m_tasks.insert(id, transfer);
        m_records[*at].state = State::downloading;
    }
    for (DownloadRecord &record : m_records) {
        // This runs after the pairing, so only records that are still without a transfer return to
        // the queue.
        if (record.isActive() && !m_tasks.contains(record.id))
            record.state = State::queued;
        // Its automatic retry was a timer of the process that has gone.
        else if (record.state == State::paused && record.retryCount.value_or(0) > 0)
            record.state = State::queued;
    }
    // Finished downloads whose file has gone are forgotten. A later download() of the same title
    // creates a fresh record.
    m_records.removeIf([this](const DownloadRecord &record) { return record.state == State::done && !fileExists(record.fileName); });
    // Marked downloads are purged with nothing spared, since nothing is playing at start-up.
    purgePending(std::nullopt);
    save();
    // pump() starts queued records, including the ones just sent back, up to the slot limit.
    pump();
}
