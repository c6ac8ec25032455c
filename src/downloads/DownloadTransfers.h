#pragma once

#include "downloads/DownloadTransfer.h"
#include "downloads/TransferWorker.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class DownloadManager;
namespace StreamResolver { struct Peek; }

// Lets at most four progress reports a second per download through; safe on any thread.
class ProgressThrottle
{
public:
    bool shouldPublish(const QString &id, qint64 nowMs);

private:
    QMutex m_lock;
    QHash<QString, qint64> m_last;
};

// The transfers of the downloads engine over HTTP(S): a header probe of the address, a search
// for the title under another extension when it is not found, the storage check, then the
// transfer on a worker thread into a partial file in "Downloads.partial" beside the downloads
// folder; a finished file reaches the downloads folder only by a rename. Cuts by a passing
// network fault are retried three times (10, 20 and 30 s); a cut transfer continues from its
// partial when the server allows ranges. Everything but the worker runs on the main thread.
class DownloadTransfers final : public TransferStarter
{
public:
    // Every delay, injectable for tests.
    struct Timing
    {
        int idleMs = 60'000;
        qint64 overallMs = 86'400'000;
        double probeSeconds = 10;
        double searchSeconds = 8;
        // The first retry waits this long, the second twice, the third three times.
        int retryUnitMs = 10'000;
    };
    // Milliseconds of a monotonic clock.
    using MonotonicClock = std::function<qint64()>;

    DownloadTransfers();
    explicit DownloadTransfers(Timing timing, MonotonicClock clock = {});
    ~DownloadTransfers() override;

    void begin(DownloadManager &engine, const QString &recordID) override;

    // The folder of partial files, beside the downloads folder.
    static QString partialFolder(const DownloadManager &engine);
    static QString partialPath(const DownloadManager &engine, const QString &fileName);
    // At start-up, before the engine is reconciled: a record left under way whose partial has
    // its sidecar continues from the partial; partials nobody can continue are deleted. Saves.
    static void recover(DownloadManager &engine);

    // Progress reported by a transfer (main thread).
    void progressed(DownloadManager &engine, const QString &id, qint64 written, qint64 expected);
    ProgressThrottle &throttle() { return *m_throttle; }

private:
    void probe(DownloadManager &engine, const QString &id, quint64 generation, const QUrl &url, bool first);
    void judge(DownloadManager &engine, const QString &id, quint64 generation, const QUrl &url, bool first,
        const StreamResolver::Peek &peek);
    void search(DownloadManager &engine, const QString &id, quint64 generation, const QUrl &url);
    void start(DownloadManager &engine, const QString &id, quint64 generation, const QUrl &url, qint64 expected);
    void ended(DownloadManager &engine, const QString &id, const QUrl &url, const TransferWorker::Outcome &outcome);
    void finished(DownloadManager &engine, const QString &id, const QUrl &url, const TransferWorker::Outcome &outcome);
    void interrupted(DownloadManager &engine, const QString &id, const QUrl &url, const TransferWorker::Outcome &outcome);
    void measureSpeed(DownloadManager &engine, const QString &id, qint64 bytes);
    void dropSpeed(DownloadManager &engine, const QString &id);
    bool current(DownloadManager &engine, const QString &id, quint64 generation) const;
    qint64 nowMs() const;

    struct SpeedSample
    {
        qint64 timeMs = 0;
        qint64 bytes = 0;
        double smooth = 0;
    };

    Timing m_timing;
    MonotonicClock m_clock;
    std::shared_ptr<ProgressThrottle> m_throttle = std::make_shared<ProgressThrottle>();
    QHash<QString, SpeedSample> m_samples;
    QHash<QString, quint64> m_generations;
};
