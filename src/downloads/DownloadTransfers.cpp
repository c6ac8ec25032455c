/*
 * Drives each download from its pre-flight check to its end. begin() marks the record preparing
 * and bumps a per-record generation. On a later event-loop pass it either resumes directly, or
 * probes the address, searches for another extension after a first 404, checks the status and
 * space, and starts a TransferWorker on its own thread writing into a partial file. Worker
 * progress and outcomes are posted back to the engine's thread. There they feed the record and a
 * smoothed speed, or are sorted into finished, interrupted or range-rejected handling. Stale
 * asynchronous answers drop out through the generation and the preparing state.
 */
#include "downloads/DownloadTransfers.h"

#include "downloads/DownloadManager.h"
#include "downloads/DownloadProblems.h"
#include "downloads/DownloadTexts.h"
#include "downloads/ResumeBlob.h"
#include "foundation/ByteText.h"
#include "foundation/Localized.h"
#include "foundation/WhenFinished.h"
#include "sources/StreamResolver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPointer>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>

using State = DownloadRecord::State;

namespace {

// Finished 2xx transfers smaller than this many bytes are treated as a page rather than a video;
// for example, a 200,000-byte answer fails in finished().
constexpr qint64 smallestVideo = 256'000;

// Decides whether an interruption is worth an automatic retry: only the listed codes are, and
// interrupted() retries them up to three times while any other code fails at once.
bool transient(int code)
{
    static const QList<int> codes { -1005, -1001, -1009, -1004, -1003, -1006, -1018, -1020 };
    return codes.contains(code);
}

// The live transfer the engine holds: stops the worker on its own thread.
class WorkerTransfer final : public DownloadTransfer
{
public:
    WorkerTransfer(QString description, TransferWorker *worker)
        : m_description(std::move(description))
        , m_worker(worker)
    { }

    QString description() const override { return m_description; }
    void cancel() override
    {
        // The stop is queued onto the worker's own thread instead of being called here; when the
        // worker is already gone nothing happens.
        if (TransferWorker *worker = m_worker.data())
            QMetaObject::invokeMethod(worker, [worker] { worker->stop(false, {}); }, Qt::QueuedConnection);
    }
    void cancelProducingResumeData(std::function<void(const QByteArray &)> done) override
    {
        TransferWorker *worker = m_worker.data();
        // With the worker gone, the callback still runs once, immediately, with empty data, so the
        // caller always gets its answer.
        if (!worker) {
            done({});
            return;
        }
        QMetaObject::invokeMethod(worker, [worker, done = std::move(done)] { worker->stop(true, done); }, Qt::QueuedConnection);
    }

private:
    QString m_description;
    // A weak hold: after the worker object is destroyed this reads as null rather than pointing at
    // freed memory.
    QPointer<TransferWorker> m_worker;
};

QString sizeText(qint64 bytes)
{
    return ByteText::size(bytes);
}

} // namespace

// Lets a report through when the id has none on record or the last one let through is at least 250
// ms older; only reports that pass reset the time. For example, reports at 0, 100 and 260 ms pass
// at 0 and 260.
bool ProgressThrottle::shouldPublish(const QString &id, qint64 nowMs)
{
    // The lock lets the callbacks of several transfers share the one map at once.
    QMutexLocker locker(&m_lock);
    const auto found = m_last.constFind(id);
    if (found != m_last.cend() && nowMs - *found < 250)
        return false;
    m_last.insert(id, nowMs);
    return true;
}

DownloadTransfers::DownloadTransfers()
    : DownloadTransfers(Timing {})
{ }

DownloadTransfers::DownloadTransfers(Timing timing, MonotonicClock clock)
    : m_timing(timing)
    , m_clock(std::move(clock))
{
    // Without an injected clock, a QElapsedTimer started here supplies the milliseconds; it is
    // held by shared_ptr so every copy of m_clock handed to worker callbacks keeps it alive.
    if (!m_clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_clock = [timer] { return timer->elapsed(); };
    }
}

DownloadTransfers::~DownloadTransfers() = default;

qint64 DownloadTransfers::nowMs() const
{
    return m_clock();
}

QString DownloadTransfers::partialFolder(const DownloadManager &engine)
{
    // A downloads folder "/x/Downloads" gives "/x/Downloads.partial", a sibling rather than a
    // subfolder.
    return engine.folder() + QStringLiteral(".partial");
}

QString DownloadTransfers::partialPath(const DownloadManager &engine, const QString &fileName)
{
    // A record file name "a.mp4" maps to "<partial folder>/a.mp4.part".
    return partialFolder(engine) + QLatin1Char('/') + fileName + QStringLiteral(".part");
}

void DownloadTransfers::recover(DownloadManager &engine)
{
    // Runs in two passes: first it rebuilds missing resume data from sidecars and collects the
    // partials worth keeping, then it deletes every other file in the partial folder.
    QSet<QString> kept;
    for (const DownloadRecord &record : engine.records()) {
        const QString partial = partialPath(engine, record.fileName);
        if (!QFile::exists(partial))
            continue;
        // Only an active record without resume data is rebuilt; the sidecar's offset is replaced
        // by the partial's size on disk, so continuing starts after the bytes actually written.
        if (record.isActive() && !record.resumeData) {
            QFile sidecar(TransferWorker::sidecarPath(partial));
            std::optional<ResumeBlob> blob;
            if (sidecar.open(QIODevice::ReadOnly))
                blob = ResumeBlob::fromSidecar(sidecar.readAll());
            if (blob) {
                blob->offset = QFileInfo(partial).size();
                engine.editRecord(record.id, [&](DownloadRecord &r) { r.resumeData = blob->toData(); });
            }
        }
        // The record is re-read after the edit, and its partial is kept only when it now has
        // resume data and is not done.
        const std::optional<DownloadRecord> now = engine.record(record.id);
        if (now && now->resumeData && now->state != State::done)
            kept.insert(QFileInfo(partial).fileName());
    }
    const QDir folder(partialFolder(engine));
    for (const QString &name : folder.entryList(QDir::Files)) {
        // A name ending in ".json" belongs to the name without that ending, so "a.mp4.part.json"
        // survives only alongside a kept "a.mp4.part".
        const QString owner = name.endsWith(QStringLiteral(".json")) ? name.chopped(5) : name;
        if (!kept.contains(owner))
            QFile::remove(folder.filePath(name));
    }
    engine.save();
}

// True only while the record exists, is still preparing and no later begin() has bumped its
// generation; each asynchronous step checks this before failing or starting, so answers to an old
// attempt are dropped.
bool DownloadTransfers::current(DownloadManager &engine, const QString &id, quint64 generation) const
{
    const std::optional<DownloadRecord> record = engine.record(id);
    return record && record->state == State::preparing && m_generations.value(id) == generation;
}

void DownloadTransfers::begin(DownloadManager &engine, const QString &id)
{
    const std::optional<DownloadRecord> found = engine.record(id);
    if (!found)
        return;
    // Errors from a previous attempt are cleared and the speed is reset before any network work
    // begins.
    engine.editRecord(id, [](DownloadRecord &record) {
        record.state = State::preparing;
        record.errorText.reset();
        record.errorTitle.reset();
    });
    dropSpeed(engine, id);
    const DownloadRecord record = *engine.record(id);
    // Each begin() takes a new generation; callbacks of earlier attempts carry the old number and
    // current() then rejects them.
    const quint64 generation = ++m_generations[id];
    if (record.resumeData)
        engine.log(id, L("Reanudando desde donde se quedó…"));
    else
        engine.log(id, L("Comprobando el archivo en") + QLatin1Char(' ') + DownloadProblems::hostLabel(record.remoteURL) + QChar(0x2026));
    engine.save();

    QPointer<DownloadManager> guard(&engine);
    // The network work runs on a later event-loop pass, after the save, using the record snapshot
    // taken above; the guard drops it if the engine has been destroyed.
    QTimer::singleShot(0, &engine, [this, guard, id, generation, record] {
        if (!guard)
            return;
        const QUrl address = guard->playableRemoteURL(record);
        // A record with resume data skips the probe and search and starts with its stored total.
        if (record.resumeData)
            start(*guard, id, generation, address, record.totalBytes);
        else
            probe(*guard, id, generation, address, true);
    });
}

// The answer comes back on the engine's thread; first tells judge() whether a 404 may still start
// a search.
void DownloadTransfers::probe(DownloadManager &engine, const QString &id, quint64 generation, const QUrl &url, bool first)
{
    QPointer<DownloadManager> guard(&engine);
    whenFinished(StreamResolver::peek(url, engine.userAgent(), m_timing.probeSeconds), &engine,
        [this, guard, id, generation, url, first](const StreamResolver::Peek &peek) {
            if (guard)
                judge(*guard, id, generation, url, first, peek);
        });
}

void DownloadTransfers::judge(DownloadManager &engine, const QString &id, quint64 generation, const QUrl &url, bool first,
    const StreamResolver::Peek &peek)
{
    // A deleted record gets neither a log line nor a decision.
    if (!engine.record(id))
        return;
    PeekAnswer answer;
    answer.status = peek.status;
    answer.contentType = peek.contentType;
    answer.totalLength = peek.totalLength;
    // The transport error text passes through redact with the address before it reaches the log or
    // a problem.
    if (peek.transportError)
        answer.transportError = DownloadProblems::redact(*peek.transportError, url);
    engine.log(id, DownloadProblems::peekLine(answer));

    const bool live = current(engine, id, generation);
    // No status means the request itself failed; this is reported only for the current attempt.
    if (!peek.status) {
        if (!live)
            return;
        DownloadProblem problem;
        problem.title = L("No se pudo conectar con el servidor");
        problem.message = answer.transportError.value_or(L("No se pudo conectar con el servidor."));
        problem.hint = L("Comprueba tu conexión a internet y que el servidor de la lista sigue activo.");
        problem.details = { L("Servidor") + QStringLiteral(": ") + DownloadProblems::hostLabel(url) };
        engine.fail(id, problem);
        return;
    }
    const int status = *peek.status;
    // A 404 from the first probe starts a search even for a stale attempt, because search() checks
    // current() itself before failing. A 404 from probing a found address falls through to the
    // HTTP failure below, so the search never repeats.
    if (status == 404 && first) {
        search(engine, id, generation, url);
        return;
    }
    if (!live)
        return;
    if (status < 200 || status > 299) {
        engine.fail(id, DownloadProblems::httpProblem(status, url));
        return;
    }
    // Without a length, the space check is asked about 0 bytes and start() gets 0, which leaves
    // the record's total unchanged.
    const qint64 expected = peek.totalLength.value_or(0);
    if (const std::optional<DownloadProblem> problem = engine.spaceProblem(expected, id)) {
        engine.fail(id, *problem);
        return;
    }
    start(engine, id, generation, url, expected);
}

void DownloadTransfers::search(DownloadManager &engine, const QString &id, quint64 generation, const QUrl &url)
{
    engine.log(id, L("No está con esa extensión; buscando otra en el servidor…"));
    QPointer<DownloadManager> guard(&engine);
    whenFinished(StreamResolver::resolve(url, engine.userAgent(), m_timing.searchSeconds), &engine,
        [this, guard, id, generation, url](const StreamResolver::Outcome &outcome) {
            if (!guard || !guard->record(id))
                return;
            if (!outcome.changed) {
                if (current(*guard, id, generation))
                    guard->fail(id, DownloadProblems::httpProblem(404, url));
                return;
            }
            guard->log(id, L("Encontrado con la extensión") + QStringLiteral(" .") + StreamResolver::pathExtension(outcome.url));
            probe(*guard, id, generation, outcome.url, false);
        });
}

void DownloadTransfers::start(DownloadManager &engine, const QString &id, quint64 generation, const QUrl &url, qint64 expected)
{
    // A stale or no-longer-preparing attempt stops here, before any file or record is touched.
    if (!current(engine, id, generation))
        return;
    const QUrl known = engine.playableRemoteURL(*engine.record(id));
    // When search found the title under another extension, the record's address and file name take
    // that extension, so later resumes and the final rename use it. An address with no extension
    // gives an "mp4" file name.
    if (url != known) {
        const QString extension = StreamResolver::pathExtension(url);
        engine.editRecord(id, [&](DownloadRecord &record) {
            record.remoteURL = StreamResolver::withExtension(record.remoteURL, extension);
            record.fileName = DownloadTexts::fileName(id, extension.isEmpty() ? QStringLiteral("mp4") : extension.toLower());
        });
    }
    std::optional<ResumeBlob> resume;
    // The resume data is taken out of the record here, so it serves one start only; a later
    // interruption stores fresh data.
    engine.editRecord(id, [&](DownloadRecord &record) {
        if (expected > 0)
            record.totalBytes = expected;
        if (record.resumeData)
            resume = ResumeBlob::fromData(*record.resumeData);
        record.resumeData.reset();
    });
    const DownloadRecord record = *engine.record(id);
    const QString partial = partialPath(engine, record.fileName);
    // Resume data claiming more bytes than the partial holds is dropped. For example, an offset of
    // 5,000,000 against a 4,000,000-byte partial deletes the partial and its sidecar, and the
    // transfer starts from zero.
    if (resume && QFileInfo(partial).size() < resume->offset)
        resume.reset();
    if (!resume) {
        QFile::remove(partial);
        QFile::remove(TransferWorker::sidecarPath(partial));
    }

    TransferWorker::Job job;
    job.url = url;
    job.userAgent = engine.userAgent();
    job.partialPath = partial;
    job.resume = resume;
    job.expectedTotal = record.totalBytes;
    job.idleMs = m_timing.idleMs;
    job.overallMs = m_timing.overallMs;

    QPointer<DownloadManager> guard(&engine);
    // The throttle is captured by shared pointer and the clock by copy, so the progress callback
    // reaches them without going through this object.
    std::shared_ptr<ProgressThrottle> throttle = m_throttle;
    MonotonicClock clock = m_clock;
    auto *worker = new TransferWorker(
        job,
        [this, guard, id, throttle, clock](qint64 written, qint64 total) {
            if (!throttle->shouldPublish(id, clock()))
                return;
            QMetaObject::invokeMethod(
                guard.data(), [this, guard, id, written, total] {
                    if (guard)
                        progressed(*guard, id, written, total);
                },
                Qt::QueuedConnection);
        },
        [this, guard, id, url](const TransferWorker::Outcome &outcome) {
            QMetaObject::invokeMethod(
                guard.data(), [this, guard, id, url, outcome] {
                    if (guard)
                        ended(*guard, id, url, outcome);
                },
                Qt::QueuedConnection);
        });
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("download"));
    worker->moveToThread(thread);
    // The thread's start runs the worker, the worker's destruction quits the thread (called
    // directly in the destroying thread), and the finished thread deletes itself later.
    QObject::connect(thread, &QThread::started, worker, &TransferWorker::start);
    QObject::connect(worker, &QObject::destroyed, thread, &QThread::quit, Qt::DirectConnection);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);

    auto transfer = std::make_shared<WorkerTransfer>(DownloadManager::transferDescription(record), worker);
    thread->start();
    // The thread is already running when the engine is asked to attach; if attach refuses, nothing
    // is logged or saved here.
    if (!engine.attachTransfer(id, transfer))
        return;
    if (record.totalBytes > 0)
        engine.log(id, L("Empieza la descarga") + QStringLiteral(" · ") + sizeText(record.totalBytes));
    else
        engine.log(id, L("Empieza la descarga."));
    engine.save();
}

void DownloadTransfers::progressed(DownloadManager &engine, const QString &id, qint64 written, qint64 expected)
{
    const std::optional<DownloadRecord> record = engine.record(id);
    // Reports for a gone record, or one that is not downloading, are ignored; a non-positive
    // expected total falls back to the record's own total.
    if (!record || record->state != State::downloading)
        return;
    engine.updateProgress(id, written, expected > 0 ? expected : record->totalBytes);
    measureSpeed(engine, id, written);
}

void DownloadTransfers::measureSpeed(DownloadManager &engine, const QString &id, qint64 bytes)
{
    // Speed comes from samples at least 500 ms apart, smoothed as 0.3 of the new rate plus 0.7 of
    // the previous value; the first call only stores a baseline. For example, going from 2,000,000
    // to 3,000,000 bytes in 1,000 ms is 1,000,000 B/s, and with a previous 500,000 the published
    // speed is 650,000.
    const qint64 now = nowMs();
    const auto found = m_samples.constFind(id);
    if (found == m_samples.cend()) {
        m_samples.insert(id, SpeedSample { now, bytes, 0 });
        return;
    }
    const qint64 elapsed = now - found->timeMs;
    if (elapsed < 500)
        return;
    // A falling byte count gives a rate of 0 rather than a negative one.
    const double rate = double(qMax<qint64>(bytes - found->bytes, 0)) / (double(elapsed) / 1000.0);
    // A stored smoothed value of 0 counts as no history, so the new rate is taken as is.
    const double smooth = found->smooth == 0 ? rate : 0.3 * rate + 0.7 * found->smooth;
    m_samples.insert(id, SpeedSample { now, bytes, smooth });
    engine.setSpeed(id, smooth);
}

void DownloadTransfers::dropSpeed(DownloadManager &engine, const QString &id)
{
    // Clearing the sample makes the next progress report set a fresh baseline instead of measuring
    // across a restart.
    m_samples.remove(id);
    engine.dropSpeed(id);
}

void DownloadTransfers::ended(DownloadManager &engine, const QString &id, const QUrl &url, const TransferWorker::Outcome &outcome)
{
    using Kind = TransferWorker::Outcome::Kind;
    // Dispatches the worker's outcome on the engine's thread; each branch releases the transfer
    // from the engine.
    switch (outcome.kind) {
    case Kind::finished:
        finished(engine, id, url, outcome);
        return;
    case Kind::interrupted:
        interrupted(engine, id, url, outcome);
        return;
    case Kind::rangeRejected: {
        engine.releaseTransfer(id);
        dropSpeed(engine, id);
        const std::optional<DownloadRecord> record = engine.record(id);
        // Only a record still downloading restarts; one whose state changed meanwhile, or that was
        // deleted, is left alone.
        if (!record || record->state != State::downloading)
            return;
        // The server will not continue the partial: start over with a probe.
        engine.editRecord(id, [](DownloadRecord &r) {
            // With no resume data and zero bytes, the record's next begin() probes the address
            // instead of resuming.
            r.resumeData.reset();
            r.receivedBytes = 0;
            r.state = State::queued;
        });
        engine.save();
        engine.pump();
        return;
    }
    }
}

void DownloadTransfers::finished(DownloadManager &engine, const QString &id, const QUrl &url, const TransferWorker::Outcome &outcome)
{
    // On a problem the record gets zero received bytes and is marked failed; it keeps resume data
    // only after an HTTP error status. Either way the method saves and pumps so the queue moves
    // on.
    engine.releaseTransfer(id);
    dropSpeed(engine, id);
    const std::optional<DownloadRecord> record = engine.record(id);
    const QString partial = record ? partialPath(engine, record->fileName) : QString();
    // With the record gone, every partial-folder file whose name starts with the record's
    // sanitized id is removed. fileName(id, "") ends in ".", which chopped(1) drops, so id "a/b"
    // gives the prefix "a-b".
    if (!record) {
        // Deleted while the last bytes arrived.
        const QDir folder(partialFolder(engine));
        for (const QString &name : folder.entryList(QDir::Files)) {
            if (name.startsWith(DownloadTexts::fileName(id, QString()).chopped(1)))
                QFile::remove(folder.filePath(name));
        }
        return;
    }

    std::optional<DownloadProblem> problem;
    std::optional<QByteArray> keptResume;
    // Any 2xx status counts as success, for example 206 for a continued range.
    const bool success = outcome.status >= 200 && outcome.status <= 299;
    ResponseFacts facts { outcome.status, outcome.contentType.isEmpty() ? std::nullopt : std::optional(outcome.contentType),
        outcome.server.isEmpty() ? std::nullopt : std::optional(outcome.server) };
    if (outcome.writeFailed) {
        problem = DownloadProblem { L("No se pudo guardar el archivo"), DownloadProblems::redact(outcome.writeError, url),
            L("Revisa que haya espacio libre en el aparato."), {} };
    } else if (!success) {
        std::optional<QString> snippet;
        // bodySnippet reads from a file, so the first bytes of an error body go into a temporary
        // file in the partial folder, created on demand; with no body, folder or file there is no
        // snippet.
        QTemporaryFile body(partialFolder(engine) + QStringLiteral("/body-XXXXXX"));
        if (!outcome.bodyStart.isEmpty() && QDir().mkpath(partialFolder(engine)) && body.open()) {
            body.write(outcome.bodyStart);
            body.flush();
            snippet = DownloadProblems::bodySnippet(body.fileName(), url);
        }
        problem = DownloadProblems::httpProblem(outcome.status, url);
        problem->details += DownloadProblems::responseDetails(facts, outcome.size, snippet);
        // Only in this case is the worker's resume data kept, so a retry after an HTTP error can
        // continue the partial.
        keptResume = outcome.resumeData;
    } else if (outcome.size < smallestVideo || outcome.contentType.contains(QStringLiteral("text/html"))) {
        std::optional<QString> snippet = DownloadProblems::bodySnippet(partial, url);
        problem = DownloadProblem { L("El servidor no devolvió un vídeo"), L("El servidor devolvió una página en vez del vídeo."),
            L("Suele pasar cuando el panel limita las conexiones a la vez, cuando la cuenta caducó o cuando el archivo ya no existe. Cierra lo que se esté viendo en otro aparato, deja una sola descarga a la vez y reintenta."),
            { L("Servidor") + QStringLiteral(": ") + DownloadProblems::hostLabel(url) } };
        problem->details += DownloadProblems::responseDetails(facts, outcome.size, snippet);
        QFile::remove(partial);
        QFile::remove(TransferWorker::sidecarPath(partial));
    } else {
        // Any existing file at the destination is removed first so the rename can take its place.
        const QString destination = engine.folder() + QLatin1Char('/') + record->fileName;
        QFile::remove(destination);
        QFile file(partial);
        if (!file.rename(destination)) {
            problem = DownloadProblem { L("No se pudo guardar el archivo"), DownloadProblems::redact(file.errorString(), url),
                L("Revisa que haya espacio libre en el aparato."), {} };
            // After a failed rename the partial is deleted too, so a retry starts from nothing;
            // the sidecar goes in both outcomes.
            QFile::remove(partial);
        }
        QFile::remove(TransferWorker::sidecarPath(partial));
    }

    const std::optional<qsizetype> at = engine.index(id);
    if (problem) {
        engine.editRecord(id, [&](DownloadRecord &r) {
            r.receivedBytes = 0;
            r.resumeData = keptResume;
        });
        engine.markFailed(*at, *problem);
    } else {
        // Success records the worker's final size as both total and received bytes and clears
        // error and retry state, so the next interruption counts retries from zero again.
        engine.editRecord(id, [&](DownloadRecord &r) {
            r.state = State::done;
            r.totalBytes = outcome.size;
            r.receivedBytes = outcome.size;
            r.finishedAt = QDateTime::currentDateTimeUtc();
            r.errorText.reset();
            r.errorTitle.reset();
            r.retryCount.reset();
        });
        engine.log(id, L("Descarga completa") + QStringLiteral(" · ") + sizeText(outcome.size));
        engine.fetchPoster(id, std::nullopt);
    }
    engine.save();
    engine.pump();
}

void DownloadTransfers::interrupted(DownloadManager &engine, const QString &id, const QUrl &url, const TransferWorker::Outcome &outcome)
{
    // A record that left downloading meanwhile is left as is; only the transfer is released.
    engine.releaseTransfer(id);
    const std::optional<DownloadRecord> record = engine.record(id);
    if (!record || record->state != State::downloading)
        return;
    dropSpeed(engine, id);
    // Resume data from the worker replaces what the record held, so both a requeue and a retry
    // continue from the partial.
    if (outcome.resumeData)
        engine.editRecord(id, [&](DownloadRecord &r) { r.resumeData = outcome.resumeData; });
    const QString message = DownloadProblems::redact(outcome.message, url);
    const int code = outcome.code;
    // Code -999 sends the record back to the queue without counting a retry or marking a failure.
    if (code == -999) {
        engine.editRecord(id, [](DownloadRecord &r) { r.state = State::queued; });
        engine.log(id, L("Descarga interrumpida; vuelve a la cola."));
        engine.save();
        engine.pump();
        return;
    }
    // Retries accumulate across interruptions until a success clears them. With no count, the
    // first cut is attempt 1 and waits 1 × retryUnitMs (10,000 ms by default); attempt 4 is past
    // the limit and fails. The logged seconds are attempt × 10, which matches the default unit.
    const qint64 attempt = record->retryCount.value_or(0) + 1;
    if (transient(code) && attempt <= 3) {
        engine.editRecord(id, [&](DownloadRecord &r) {
            r.retryCount = attempt;
            // The record is held paused during the delay, and the timer below moves it back to the
            // queue.
            r.state = State::paused;
            r.errorText.reset();
        });
        engine.log(id, L("Se cortó la conexión") + QStringLiteral(" (") + L("código") + QLatin1Char(' ') + QString::number(code)
                + QStringLiteral("). ") + L("Reintento") + QLatin1Char(' ') + QString::number(attempt) + QLatin1Char(' ') + L("de")
                + QStringLiteral(" 3 ") + L("en") + QLatin1Char(' ') + QString::number(attempt * 10) + QStringLiteral(" s."));
        engine.save();
        engine.pump();
        QPointer<DownloadManager> guard(&engine);
        QTimer::singleShot(int(attempt * m_timing.retryUnitMs), &engine, [guard, id, attempt] {
            if (!guard)
                return;
            const std::optional<DownloadRecord> now = guard->record(id);
            // The timer does nothing if the record was deleted, left paused, or took another retry
            // number since, so a user's action or a newer cut takes precedence.
            if (!now || now->state != State::paused || now->retryCount != attempt)
                return;
            guard->editRecord(id, [](DownloadRecord &r) { r.state = State::queued; });
            guard->save();
            guard->pump();
        });
        return;
    }
    DownloadProblem problem;
    // A listed code past three retries fails with a connection title and a hint that retrying
    // continues; any other code fails with a general interruption title.
    if (transient(code)) {
        problem.title = L("Se cortó la conexión");
        problem.hint = L("Comprueba tu conexión. Al reintentar sigue desde donde se quedó.");
    } else {
        problem.title = L("Se interrumpió la descarga");
    }
    problem.message = message;
    problem.details = { L("Código de red") + QStringLiteral(": ") + QString::number(code),
        L("Servidor") + QStringLiteral(": ") + DownloadProblems::hostLabel(record->remoteURL) };
    engine.markFailed(*engine.index(id), problem);
    engine.save();
    engine.pump();
}
