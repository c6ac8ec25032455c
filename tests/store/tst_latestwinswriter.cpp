/*
 * Exercises LatestWinsWriter through a RecordingSink that logs each path and byte pair under a
 * mutex, so a test can read back the copies one file received, in order. writeLater hands the
 * writer a closure that builds the bytes in the background, writeNow passes bytes directly and
 * returns the sink's result, and waitForDone blocks until background work ends. The tests check
 * that a burst ends with the newest copy, that files keep separate copies, that writeNow beats an
 * older copy being built or queued, that a failed write does not stop later ones, and that
 * destruction flushes pending writes. Semaphores pause a closure partway through so the threads
 * run in a known order.
 */
#include "foundation/LatestWinsWriter.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QSemaphore>
#include <QTest>

#include <memory>

namespace {

// Remembers every write, in the order the sink received them.
struct RecordingSink
{
    // The sink can run on the writer's background thread while writesOf reads on the test thread,
    // so both take this lock.
    QMutex lock;
    QList<QPair<QString, QByteArray>> writes;

    LatestWinsWriter::Sink sink()
    {
        // The lambda captures this, so the recorder must outlive any writer using it. It always
        // returns true, so every write counts as a success.
        return [this](const QString &path, const QByteArray &bytes) {
            QMutexLocker locker(&lock);
            writes.append({ path, bytes });
            return true;
        };
    }

    QList<QByteArray> writesOf(const QString &path)
    {
        QMutexLocker locker(&lock);
        QList<QByteArray> result;
        // std::as_const keeps the range loop from detaching the shared list.
        for (const auto &write : std::as_const(writes))
            if (write.first == path)
                result.append(write.second);
        return result;
    }
};

} // namespace

class LatestWinsWriterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void burstOfBackgroundWritesEndsWithTheNewestCopy()
    {
        RecordingSink recorder;
        LatestWinsWriter writer(recorder.sink());
        // The writer may skip copies in between, so the sink might see only "0", "37" and "499".
        // The checks below need only the final copy and rising values.
        for (int i = 0; i < 500; ++i)
            writer.writeLater(QStringLiteral("recents.json"), [i] { return QByteArray::number(i); });
        writer.waitForDone();

        const QList<QByteArray> writes = recorder.writesOf(QStringLiteral("recents.json"));
        QVERIFY(!writes.isEmpty());
        // Copy 499 must arrive even if every earlier copy was skipped.
        QCOMPARE(writes.constLast(), QByteArray("499"));
        // Never an older copy after a newer one.
        for (qsizetype i = 1; i < writes.size(); ++i)
            QVERIFY(writes.at(i - 1).toInt() < writes.at(i).toInt());
    }

    void filesKeepTheirOwnNewestCopy()
    {
        RecordingSink recorder;
        LatestWinsWriter writer(recorder.sink());
        writer.writeLater(QStringLiteral("a.json"), [] { return QByteArray("a1"); });
        writer.writeLater(QStringLiteral("b.json"), [] { return QByteArray("b1"); });
        // The second write to a.json must not drop b.json's pending write: b1 is still expected
        // exactly once.
        writer.writeLater(QStringLiteral("a.json"), [] { return QByteArray("a2"); });
        writer.waitForDone();
        QCOMPARE(recorder.writesOf(QStringLiteral("a.json")).constLast(), QByteArray("a2"));
        QCOMPARE(recorder.writesOf(QStringLiteral("b.json")), QList<QByteArray> { "b1" });
    }

    void writeNowOvertakesAnOlderCopyBeingEncoded()
    {
        RecordingSink recorder;
        LatestWinsWriter writer(recorder.sink());
        QSemaphore encoding;
        QSemaphore release;
        // The closure signals that encoding has started, then blocks until the test has finished
        // writeNow. The older copy is therefore built only after the newer one was stored.
        writer.writeLater(QStringLiteral("recents.json"), [&] {
            encoding.release();
            release.acquire();
            return QByteArray("older");
        });
        // The background has taken the older copy and is busy encoding it.
        encoding.acquire();
        // This returns the sink's result, which is always true here.
        QVERIFY(writer.writeNow(QStringLiteral("recents.json"), "newer"));
        release.release();
        writer.waitForDone();

        // "older" is finished after "newer" was written, yet it is never recorded.
        QCOMPARE(recorder.writesOf(QStringLiteral("recents.json")), QList<QByteArray> { "newer" });
    }

    void writeNowDropsAQueuedOlderCopy()
    {
        RecordingSink recorder;
        LatestWinsWriter writer(recorder.sink());
        QSemaphore encoding;
        QSemaphore release;
        // Keeps the one background worker busy on another file.
        writer.writeLater(QStringLiteral("other.json"), [&] {
            encoding.release();
            release.acquire();
            return QByteArray("other");
        });
        encoding.acquire();
        // Queued while the worker is blocked, so this copy cannot have started encoding yet.
        writer.writeLater(QStringLiteral("recents.json"), [] { return QByteArray("queued"); });
        QVERIFY(writer.writeNow(QStringLiteral("recents.json"), "now"));
        release.release();
        writer.waitForDone();

        // The queued copy is never written, and "now" is written only once.
        QCOMPARE(recorder.writesOf(QStringLiteral("recents.json")), QList<QByteArray> { "now" });
    }

    void failedWriteIsTriedAgainByTheNextOne()
    {
        int calls = 0;
        QByteArray stored;
        // The sink fails its first call only, so the next write should reach the store.
        LatestWinsWriter writer([&](const QString &, const QByteArray &bytes) {
            if (++calls == 1)
                return false;
            stored = bytes;
            return true;
        });
        // writeNow passes the sink's false through to the caller.
        QVERIFY(!writer.writeNow(QStringLiteral("favorites.json"), "first"));
        QVERIFY(writer.writeNow(QStringLiteral("favorites.json"), "second"));
        QCOMPARE(stored, QByteArray("second"));
    }

    void destroyingTheWriterFinishesPendingWrites()
    {
        RecordingSink recorder;
        {
            // The writer is destroyed at the closing brace with no waitForDone. Its destructor
            // must still deliver the newest pending copy.
            LatestWinsWriter writer(recorder.sink());
            for (int i = 0; i < 20; ++i)
                writer.writeLater(QStringLiteral("watched.json"), [i] { return QByteArray::number(i); });
        }
        QCOMPARE(recorder.writesOf(QStringLiteral("watched.json")).constLast(), QByteArray("19"));
    }
};

QTEST_GUILESS_MAIN(LatestWinsWriterTest)
#include "tst_latestwinswriter.moc"
