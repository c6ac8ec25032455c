// Transfers of downloads against a local HTTP server: probe, resume, retry, judging of answers and
// recovery after a crash.
#include "DownloadTestSupport.h"
#include "TestServer.h"

#include "downloads/DownloadTransfers.h"
#include "downloads/ResumeBlob.h"
#include "foundation/Localized.h"
#include "sources/StreamResolver.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSslConfiguration>

namespace {

// Deterministic random content: the same seed always gives the same bytes, and different seeds
// give different files. The ETag case relies on this, using seeds 3 and 4 for the file that
// changes. Every size used here is a multiple of 4, so fillRange covers the whole buffer.
QByteArray media(qint64 size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

// Files are compared through their SHA-256 digests, so a failing QCOMPARE prints 32 bytes rather
// than megabytes.
QByteArray sha(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// A video answer with range support, as a panel serves its files.
TestResponse video(const QByteArray &body, const QByteArray &type = "video/mp4")
{
    // acceptRanges makes the server honour Range requests; tests clear it to simulate a server
    // that answers a resumed request in full.
    TestResponse response;
    response.body = body;
    response.contentType = type;
    response.acceptRanges = true;
    return response;
}

// The engine's probe asks for exactly the first 1024 bytes. Route handlers use this to count only
// real transfers and to cut or hold those alone.
bool isProbe(const RecordedRequest &request)
{
    return request.header("range") == "bytes=0-1023";
}

// 3,000,000 bytes, which the engine logs as "3 MB".
constexpr qint64 mediaSize = 3'000'000;

} // namespace

// Wires a local TestServer, a DownloadTransfers with short timings and a DownloadManager over a
// temporary folder. It is shared by every transfer test. The engine can be destroyed and rebuilt
// on the same folder and transfers to simulate a restart.
class TransferRig
{
public:
    struct Options
    {
        // Serve over TLS; secureTransfer uses this with its own certificate.
        bool tls = false;
        // The retry waits are counted in units of this many milliseconds, while the log still
        // names 10 s per attempt, as the stall tests check.
        int retryUnitMs = 60;
        // Raised to 20 s in the test that holds a resumed answer, so the held request is not given
        // up while it waits.
        int idleMs = 400;
    };

    TransferRig()
        : TransferRig(Options {})
    { }

    // QVERIFY can fail inside the constructor; it only returns early and leaves the rest unset,
    // and the test then fails on its later checks.
    explicit TransferRig(Options options)
    {
        // Starts plain or TLS depending on the options.
        QVERIFY(options.tls ? server.startTls() : server.start());
        DownloadTransfers::Timing timing;
        timing.idleMs = options.idleMs;
        timing.retryUnitMs = options.retryUnitMs;
        // Probe and search limits are cut to 3 s so that failing tests end quickly.
        timing.probeSeconds = 3;
        timing.searchSeconds = 3;
        elapsed.start();
        // The clock lambda captures this, so the rig must stay where it was built. transfers is
        // shared so it outlives each engine that startEngine replaces.
        transfers = std::make_shared<DownloadTransfers>(timing, [this] { return manualClock ? monotonic : elapsed.elapsed(); });
        startEngine();
    }

    // The old engine is destroyed before the new one is built, so two engines never work on the
    // folder at once. The probe then reports 500 GB free so the real disk never causes a space
    // problem.
    void startEngine()
    {
        engine.reset();
        engine = std::make_unique<DownloadManager>(folder.path(), clock.function(), link, transfers);
        engine->setDiskSpaceProbe([](const QString &) {
            return std::optional(DownloadManager::DiskSpace { 500'000'000'000, 1'000'000'000'000 });
        });
    }

    // Queues a movie whose address is the server path and returns the record id the engine derives
    // from the item id.
    QString add(const QString &path, const QString &item = QStringLiteral("movie-1"))
    {
        engine->download(movieRequest(item, QStringLiteral("Película"), server.url(path).toString()));
        return recordID(item);
    }

    // A record that does not exist is reported as queued, so callers waiting for another state
    // keep waiting.
    DownloadRecord::State state(const QString &id) const
    {
        const std::optional<DownloadRecord> record = engine->record(id);
        return record ? record->state : DownloadRecord::State::queued;
    }

    // Polls until the record exists and is in the wanted state, returning false after ms.
    bool waitFor(const QString &id, DownloadRecord::State wanted, int ms = 10'000)
    {
        return QTest::qWaitFor([&] { return engine->record(id) && engine->record(id)->state == wanted; }, ms);
    }

    QString downloads() const { return folder.path() + QStringLiteral("/Downloads"); }
    // The partial file of the record as the transfers name it; the record must exist.
    QString partialOf(const QString &id) const
    {
        return DownloadTransfers::partialPath(*engine, engine->record(id)->fileName);
    }

    // Every file the engine wrote under its data folder: records, settings, partials, sidecars,
    // media and posters.
    QStringList filesHolding(const QByteArray &secret) const
    {
        QStringList holding;
        QDirIterator files(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(secret))
                holding.append(file.fileName());
        }
        return holding;
    }
    // The folder where partial files and their sidecars are kept.
    QString partials() const { return DownloadTransfers::partialFolder(*engine); }

    // The text of each log entry in order; empty when the record has no log.
    QStringList logTexts(const QString &id) const
    {
        QStringList texts;
        for (const DownloadLogEntry &entry : engine->record(id)->log.value_or(QList<DownloadLogEntry>()))
            texts.append(entry.text);
        return texts;
    }

    // The record finished with the file identical to the source, and nothing else was left.
    void verifyIdentical(const QString &id, const QByteArray &source)
    {
        // On failure the record's whole log is printed, which shows why the transfer did not
        // finish.
        QVERIFY2(waitFor(id, DownloadRecord::State::done), qPrintable(logTexts(id).join(u'\n')));
        const DownloadRecord record = *engine->record(id);
        QCOMPARE(record.totalBytes, source.size());
        QFile file(downloads() + u'/' + record.fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(sha(file.readAll()), sha(source));
        // Nothing besides the finished file may stay in the downloads folder, and no partial or
        // sidecar may stay behind.
        QCOMPARE(QDir(downloads()).entryList(QDir::Files), QStringList { record.fileName });
        QCOMPARE(QDir(partials()).entryList(QDir::Files), QStringList());
    }

    // Declared first so it is destroyed last, after the engine that writes into it.
    QTemporaryDir folder;
    // The engine's own clock, separate from the monotonic one the transfers use.
    ManualClock clock;
    // The monotonic clock of the transfers: real time unless the test moves it by hand.
    bool manualClock = false;
    // Advanced by hand only in speedNeedsHalfASecondAndIsSmoothed; ignored while manualClock is
    // false.
    qint64 monotonic = 0;
    QElapsedTimer elapsed;
    // The link the engine asks for playlists and passwords; thePasswordIsWrittenNowhere fills it
    // with an account.
    std::shared_ptr<FakeLink> link = std::make_shared<FakeLink>();
    std::shared_ptr<DownloadTransfers> transfers;
    std::unique_ptr<DownloadManager> engine;
    // Declared last, so it is destroyed first.
    TestServer server;
};

class TestDownloadTransfers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every expected log line and error title below is Spanish.
    void initTestCase() { Localized::setCurrent(AppLanguage::spanish); }
    // StreamResolver's memory is cleared before every test, so nothing an earlier test left there
    // affects the next one.
    void init() { StreamResolver::memory().clear(); }

    // A plain download makes exactly two requests. The probe asks for the first 1024 bytes and
    // sets the size; the transfer then sends no Range and asks for identity encoding, so the bytes
    // on disk are the file itself.
    void probeSetsTheSizeAndTheTransferEndsIdentical()
    {
        TransferRig rig;
        const QByteArray source = media(mediaSize, 1);
        rig.server.route(QStringLiteral("/movie/a.mp4"), video(source));
        const QString id = rig.add(QStringLiteral("/movie/a.mp4"));
        // The size is known as soon as the record is downloading, before any byte of the transfer
        // arrives.
        QVERIFY(QTest::qWaitFor([&] { return rig.state(id) == DownloadRecord::State::downloading; }, 5000));
        QCOMPARE(rig.engine->record(id)->totalBytes, mediaSize);
        rig.verifyIdentical(id, source);

        const QList<RecordedRequest> requests = rig.server.requestsTo(QStringLiteral("/movie/a.mp4"));
        QCOMPARE(requests.size(), 2);
        QVERIFY(isProbe(requests.at(0)));
        QCOMPARE(requests.at(0).header("user-agent"), QByteArray("Agente/1.0"));
        QCOMPARE(requests.at(0).header("accept-encoding"), QByteArray("identity"));
        QVERIFY(!requests.at(1).headers.contains("range"));
        QCOMPARE(requests.at(1).header("user-agent"), QByteArray("Agente/1.0"));
        QCOMPARE(requests.at(1).header("accept-encoding"), QByteArray("identity"));
        const QStringList log = rig.logTexts(id);
        QVERIFY(log.contains(QStringLiteral("Empieza la descarga · 3 MB")));
        QVERIFY(log.last().startsWith(QStringLiteral("Descarga completa")));
    }

    // The first full transfer is cut after 1,200,000 bytes (40 %). The retry then asks for the
    // rest from where the partial ends, and only three requests are made in all.
    void cutTransferRetriesWithRange()
    {
        TransferRig rig;
        const QByteArray source = media(mediaSize, 2);
        rig.server.route(QStringLiteral("/movie/b.mp4"), [&](const RecordedRequest &request) {
            TestResponse response = video(source);
            // Only a request without Range is cut; the probe and the ranged retry both carry a
            // Range and are served in full.
            if (!request.headers.contains("range"))
                response.cutAfterBytes = mediaSize * 4 / 10;
            return response;
        });
        const QString id = rig.add(QStringLiteral("/movie/b.mp4"));
        rig.verifyIdentical(id, source);
        const QList<RecordedRequest> requests = rig.server.requestsTo(QStringLiteral("/movie/b.mp4"));
        QCOMPARE(requests.size(), 3);
        QVERIFY(isProbe(requests.at(0)));
        QVERIFY(requests.at(2).header("range").startsWith("bytes="));
        QVERIFY(requests.at(2).header("range").endsWith("-"));
        // Not bytes=0-: the retry continues from the bytes already written rather than starting
        // again.
        QVERIFY(requests.at(2).header("range") != "bytes=0-");
        const QStringList log = rig.logTexts(id);
        QVERIFY(log.contains(QStringLiteral("Se cortó la conexión (código -1005). Reintento 1 de 3 en 10 s.")));
        QVERIFY(log.contains(QStringLiteral("Reanudando desde donde se quedó…")));
    }

    // A body streamed from a file on disk, cut once, continues with a range of that file.
    void fileStreamedFromDiskResumes()
    {
        TransferRig rig;
        const QByteArray source = media(mediaSize, 25);
        QFile file(rig.folder.path() + QStringLiteral("/source.mp4"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(source);
        file.close();
        // Counts only the transfers, since the probe is excluded by isProbe.
        int transfers = 0;
        rig.server.route(QStringLiteral("/movie/x.mp4"), [&](const RecordedRequest &request) {
            TestResponse response = video({});
            response.bodyFile = file.fileName();
            if (!isProbe(request) && ++transfers == 1)
                response.cutAfterBytes = mediaSize / 3;
            return response;
        });
        const QString id = rig.add(QStringLiteral("/movie/x.mp4"));
        QVERIFY2(rig.waitFor(id, DownloadRecord::State::done), qPrintable(rig.logTexts(id).join(u'\n')));
        const DownloadRecord record = *rig.engine->record(id);
        QFile copy(rig.downloads() + u'/' + record.fileName);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(sha(copy.readAll()), sha(source));
        QCOMPARE(transfers, 2);
        QCOMPARE(rig.server.requestsTo(QStringLiteral("/movie/x.mp4")).last().header("range"),
            "bytes=" + QByteArray::number(mediaSize / 3) + '-');
    }

    // A resumed request the server answers in full, refuses, or answers with another file.
    void resumeAnsweredOtherwise_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("range ignored") << QStringLiteral("ignored");
        QTest::newRow("416") << QStringLiteral("416");
        QTest::newRow("changed ETag") << QStringLiteral("etag");
    }
    // The first transfer carries ETag "one" and is cut at half; every later transfer carries ETag
    // "two". The end file must equal second, which is the same as first except in the ETag row.
    void resumeAnsweredOtherwise()
    {
        QFETCH(QString, answer);
        TransferRig rig;
        const QByteArray first = media(mediaSize, 3);
        const QByteArray second = answer == QStringLiteral("etag") ? media(mediaSize, 4) : first;
        int transfers = 0;
        rig.server.route(QStringLiteral("/movie/c.mp4"), [&](const RecordedRequest &request) {
            TestResponse response = video({});
            // A resumed request is a ranged request that is not the probe.
            const bool resumed = request.headers.contains("range") && !isProbe(request);
            if (!isProbe(request))
                ++transfers;
            response.body = transfers >= 2 ? second : first;
            response.headers.append(qMakePair(QByteArray("ETag"), QByteArray(transfers >= 2 ? "\"two\"" : "\"one\"")));
            if (transfers == 1)
                response.cutAfterBytes = mediaSize / 2;
            if (resumed && answer == QStringLiteral("ignored"))
                response.acceptRanges = false; // plain 200 with the whole file
            if (resumed && answer == QStringLiteral("416")) {
                response.status = 416;
                response.body.clear();
                response.acceptRanges = false;
            }
            // The partial was written under ETag "one", so an If-Range of anything but "two" gets
            // the whole new file instead of a range.
            if (resumed && answer == QStringLiteral("etag") && request.header("if-range") != "\"two\"")
                response.acceptRanges = false;
            return response;
        });
        const QString id = rig.add(QStringLiteral("/movie/c.mp4"));
        rig.verifyIdentical(id, second);
        QVERIFY(transfers >= 2);
    }

    // A 503 is final. After 200 ms more, the probe is still the only request made: nothing is
    // retried and no transfer follows.
    void serverErrorFailsWithoutRetry()
    {
        TransferRig rig;
        rig.server.route(QStringLiteral("/movie/d.mp4"), TestResponse::text("busy", 503));
        const QString id = rig.add(QStringLiteral("/movie/d.mp4"));
        QVERIFY(rig.waitFor(id, DownloadRecord::State::failed));
        QCOMPARE(rig.engine->record(id)->errorTitle, QStringLiteral("Error del servidor"));
        QTest::qWait(200);
        QCOMPARE(rig.server.requestsTo(QStringLiteral("/movie/d.mp4")).size(), 1);
    }

    // The first transfer is cut at a third, and the retry meets a 503, which fails the record but
    // keeps the resume data. A manual resume once the server is healthy continues from 1,000,000
    // bytes.
    void serverErrorAfterACutKeepsThePartial()
    {
        TransferRig rig;
        const QByteArray source = media(mediaSize, 5);
        bool broken = true;
        int transfers = 0;
        rig.server.route(QStringLiteral("/movie/e.mp4"), [&](const RecordedRequest &request) {
            TestResponse response = video(source);
            if (isProbe(request))
                return response;
            ++transfers;
            if (transfers == 1)
                response.cutAfterBytes = mediaSize / 3;
            else if (broken)
                return TestResponse::text("<html>down</html>", 503);
            return response;
        });
        const QString id = rig.add(QStringLiteral("/movie/e.mp4"));
        QVERIFY(rig.waitFor(id, DownloadRecord::State::failed));
        QCOMPARE(rig.engine->record(id)->errorTitle, QStringLiteral("Error del servidor"));
        // The partial's resume point survives the failure.
        QVERIFY(rig.engine->record(id)->resumeData.has_value());
        QCOMPARE(transfers, 2);
        broken = false;
        rig.engine->resume(id);
        rig.verifyIdentical(id, source);
        const QList<RecordedRequest> requests = rig.server.requestsTo(QStringLiteral("/movie/e.mp4"));
        QCOMPARE(requests.last().header("range"), "bytes=" + QByteArray::number(mediaSize / 3) + '-');
    }

    // One stall is healed by a retry; four use up the three retries.
    void stalls_data()
    {
        QTest::addColumn<int>("stalls");
        QTest::newRow("one") << 1;
        QTest::newRow("four") << 4;
    }
    // A stalled response stops sending without closing. The first sends 100,000 bytes; a ranged
    // one sends none, so every retry stalls again.
    void stalls()
    {
        QFETCH(int, stalls);
        TransferRig rig;
        const QByteArray source = media(mediaSize, 6);
        int transfers = 0;
        rig.server.route(QStringLiteral("/movie/f.mp4"), [&](const RecordedRequest &request) {
            TestResponse response = video(source);
            if (isProbe(request))
                return response;
            if (++transfers <= stalls) {
                response.stall = true;
                response.cutAfterBytes = 100'000;
                if (request.headers.contains("range"))
                    response.cutAfterBytes = 0;
            }
            return response;
        });
        const QString id = rig.add(QStringLiteral("/movie/f.mp4"));
        if (stalls == 1) {
            rig.verifyIdentical(id, source);
            // The one retry continues right after the 100,000 bytes the stalled transfer wrote.
            QVERIFY(rig.server.requestsTo(QStringLiteral("/movie/f.mp4")).last().header("range") == "bytes=100000-");
            QVERIFY(rig.logTexts(id).contains(QStringLiteral("Se cortó la conexión (código -1001). Reintento 1 de 3 en 10 s.")));
            return;
        }
        QVERIFY(rig.waitFor(id, DownloadRecord::State::failed, 20'000));
        const QStringList log = rig.logTexts(id);
        // Attempt n logs a wait of n × 10 s: 10, 20 and 30 s.
        for (int attempt = 1; attempt <= 3; ++attempt)
            QVERIFY(log.contains(QStringLiteral("Se cortó la conexión (código -1001). Reintento %1 de 3 en %2 s.").arg(attempt).arg(attempt * 10)));
        // The full log text names the network code and the server's host and port, and resume data
        // is kept for a later manual resume.
        const QString text = rig.engine->logText(*rig.engine->record(id));
        QCOMPARE(rig.engine->record(id)->errorTitle, QStringLiteral("Se cortó la conexión"));
        QVERIFY(text.contains(QStringLiteral("Código de red: -1001")));
        QVERIFY(text.contains(QStringLiteral("Servidor: 127.0.0.1:%1").arg(rig.server.port())));
        QVERIFY(rig.engine->record(id)->resumeData.has_value());
    }

    // The port is bound and then closed, so nothing listens on it and the connection is refused.
    void refusedPort()
    {
        TransferRig rig;
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        rig.engine->download(movieRequest(QStringLiteral("movie-1"), QStringLiteral("Película"),
            QStringLiteral("http://127.0.0.1:%1/movie/x.mp4").arg(port)));
        const QString id = recordID(QStringLiteral("movie-1"));
        QVERIFY(rig.waitFor(id, DownloadRecord::State::failed));
        QCOMPARE(rig.engine->record(id)->errorTitle, QStringLiteral("No se pudo conectar con el servidor"));
    }

    // The .mp4 address answers 404, so the engine searches for another extension and finds the
    // .mkv. The record's address and file name both switch to .mkv.
    void notFoundSearchesAnotherExtension()
    {
        TransferRig rig;
        const QByteArray source = media(mediaSize, 7);
        rig.server.route(QStringLiteral("/movie/g.mkv"), video(source, "video/x-matroska"));
        rig.server.route(QStringLiteral("/movie/*"), TestResponse::text("no", 404));
        const QString id = rig.add(QStringLiteral("/movie/g.mp4"));
        rig.verifyIdentical(id, source);
        const DownloadRecord record = *rig.engine->record(id);
        QVERIFY(record.remoteURL.path().endsWith(QStringLiteral("/movie/g.mkv")));
        QVERIFY(record.fileName.endsWith(QStringLiteral(".mkv")));
        QVERIFY(rig.logTexts(id).contains(QStringLiteral("Encontrado con la extensión .mkv")));
    }

    // A 404 starts a search for another extension; a 410 (gone) fails at once.
    void secondNotFoundAndGoneFail_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("searches");
        QTest::newRow("404") << 404 << true;
        QTest::newRow("410") << 410 << false;
    }
    // In the 404 row the .mkv is found by the search and then gone at the next probe. A second 404
    // makes no third probe, and the record fails.
    void secondNotFoundAndGoneFail()
    {
        QFETCH(int, status);
        QFETCH(bool, searches);
        TransferRig rig;
        rig.server.route(QStringLiteral("/movie/*"), TestResponse::text("no", status));
        if (searches)
            rig.server.route(QStringLiteral("/movie/h.mkv"), [](const RecordedRequest &request) {
                // Found by the search, gone by the second probe.
                static int calls = 0;
                TestResponse response = TestResponse::text("no", ++calls == 1 ? 206 : 404);
                if (calls == 1) {
                    // A 206 with a two-byte range of a 400,000-byte file, which is what a probe
                    // expects when the file exists.
                    response.headers.append(qMakePair(QByteArray("Content-Range"), QByteArray("bytes 0-1/400000")));
                    response.body = "ok";
                }
                Q_UNUSED(request);
                return response;
            });
        const QString id = rig.add(QStringLiteral("/movie/h.mp4"));
        QVERIFY(rig.waitFor(id, DownloadRecord::State::failed));
        const QStringList log = rig.logTexts(id);
        QCOMPARE(log.contains(QStringLiteral("No está con esa extensión; buscando otra en el servidor…")), searches);
        // The search does not run for a gone file; a second 404 makes no third probe.
        if (searches)
            QCOMPARE(rig.server.requestsTo(QStringLiteral("/movie/h.mkv")).size(), 2);
        else
            QCOMPARE(rig.server.requestsTo(QStringLiteral("/movie/h.mp4")).size(), 1);
    }

    // A 120,000-byte video and a 5 MB HTML page are both refused as not video; a 256,000-byte
    // video is accepted.
    void bodiesThatAreNoVideo_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("120,000 B video") << qint64(120'000) << QByteArray("video/mp4") << false;
        QTest::newRow("5 MB page") << qint64(5'000'000) << QByteArray("text/html; charset=UTF-8") << false;
        QTest::newRow("256,000 B video") << qint64(256'000) << QByteArray("video/mp4") << true;
    }
    // A refused body leaves nothing: no received bytes counted, no finished file and no partial.
    void bodiesThatAreNoVideo()
    {
        QFETCH(qint64, size);
        QFETCH(QByteArray, type);
        QFETCH(bool, accepted);
        TransferRig rig;
        const QByteArray source = media(size, 8);
        rig.server.route(QStringLiteral("/movie/i.mp4"), video(source, type));
        const QString id = rig.add(QStringLiteral("/movie/i.mp4"));
        if (accepted) {
            rig.verifyIdentical(id, source);
            return;
        }
        QVERIFY(rig.waitFor(id, DownloadRecord::State::failed));
        QCOMPARE(rig.engine->record(id)->errorTitle, QStringLiteral("El servidor no devolvió un vídeo"));
        QCOMPARE(rig.engine->record(id)->receivedBytes, 0);
        QCOMPARE(QDir(rig.downloads()).entryList(QDir::Files), QStringList());
        QCOMPARE(QDir(rig.partials()).entryList(QDir::Files), QStringList());
    }

    // The first transfer has no length and ends by closing after 1,500,000 bytes. The size known
    // from the probe keeps this from counting as done, and the second transfer asks for the rest.
    void bodyClosedEarlyWithoutLengthIsNeverDone()
    {
        TransferRig rig;
        const QByteArray source = media(mediaSize, 9);
        int transfers = 0;
        rig.server.route(QStringLiteral("/movie/j.mp4"), [&](const RecordedRequest &request) {
            TestResponse response = video(source);
            if (isProbe(request))
                return response;
            if (++transfers == 1) {
                response.closeDelimited = true;
                response.cutAfterBytes = mediaSize / 2;
            }
            return response;
        });
        const QString id = rig.add(QStringLiteral("/movie/j.mp4"));
        rig.verifyIdentical(id, source);
        QCOMPARE(transfers, 2);
        QCOMPARE(rig.server.requestsTo(QStringLiteral("/movie/j.mp4")).last().header("range"), "bytes=" + QByteArray::number(mediaSize / 2) + '-');
    }

    // A partial linked to /dev/full fails on its first write. The record fails with the save
    // error, and both its resume data and the partial are dropped. A later resume then downloads
    // the whole file again.
    void failedWriteDeletesThePartial()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full");
        TransferRig rig;
        const QByteArray source = media(mediaSize, 10);
        rig.server.route(QStringLiteral("/movie/k.mp4"), video(source));
        // Only one download at a time.
        rig.engine->setPreferences([&] { DownloadPreferences p = rig.engine->preferences(); p.simultaneous = 1; return p; }());
        const QString id = recordID(QStringLiteral("movie-1"));
        // The file name is built the same way the engine builds it, so the link lands exactly on
        // the partial the transfer will open.
        const QString fileName = DownloadTexts::fileName(id, QStringLiteral("mp4"));
        QVERIFY(QDir().mkpath(rig.partials()));
        // The engine removes a stale partial before it starts; link it again as the transfer begins.
        QObject::connect(rig.engine.get(), &DownloadManager::recordsChanged, [&] {
            const QString partial = DownloadTransfers::partialPath(*rig.engine, fileName);
            // Links only while downloading, and only when neither the link nor a real file is
            // already there, so each new partial is linked once.
            if (rig.state(id) == DownloadRecord::State::downloading && !QFileInfo(partial).isSymLink()
                && !QFileInfo::exists(partial))
                QFile::link(QStringLiteral("/dev/full"), partial);
        });
        rig.add(QStringLiteral("/movie/k.mp4"));
        QVERIFY(rig.waitFor(id, DownloadRecord::State::failed));
        QCOMPARE(rig.engine->record(id)->errorTitle, QStringLiteral("No se pudo guardar el archivo"));
        QVERIFY(!rig.engine->record(id)->resumeData.has_value());
        // QDir::System also lists a link whose target is gone, so a leftover link would show here.
        QCOMPARE(QDir(rig.partials()).entryList(QDir::Files | QDir::System), QStringList());
        QCOMPARE(QDir(rig.downloads()).entryList(QDir::Files), QStringList());
        // Disconnects every handler of recordsChanged on the engine, so the resumed transfer
        // writes to a real file.
        QObject::disconnect(rig.engine.get(), &DownloadManager::recordsChanged, nullptr, nullptr);
        rig.engine->resume(id);
        rig.verifyIdentical(id, source);
    }

    // While huge is true, the probe reports a total of 30,000,000,000 bytes. The record fails with
    // the limit error after the probe alone. With the limit at 100 GB and an honest probe, a
    // resume downloads the file.
    void totalAboveTheLimit()
    {
        TransferRig rig;
        const QByteArray source = media(mediaSize, 11);
        bool huge = true;
        rig.server.route(QStringLiteral("/movie/l.mp4"), [&](const RecordedRequest &request) {
            TestResponse response = video(source);
            if (isProbe(request) && huge) {
                response.acceptRanges = false;
                response.status = 206;
                response.body = source.left(1024);
                response.headers.append(qMakePair(QByteArray("Content-Range"), QByteArray("bytes 0-1023/30000000000")));
            }
            return response;
        });
        const QString id = rig.add(QStringLiteral("/movie/l.mp4"));
        QVERIFY(rig.waitFor(id, DownloadRecord::State::failed));
        QCOMPARE(rig.engine->record(id)->errorTitle, QStringLiteral("Límite de espacio alcanzado"));
        QCOMPARE(rig.server.requestsTo(QStringLiteral("/movie/l.mp4")).size(), 1);
        huge = false;
        DownloadPreferences preferences = rig.engine->preferences();
        preferences.limitGB = 100;
        rig.engine->setPreferences(preferences);
        rig.engine->resume(id);
        rig.verifyIdentical(id, source);
    }

    // The pause comes while the probe's answer is held. Once the answer is released and logged,
    // the record stays paused, no transfer starts and no request beyond the probe is made.
    void pauseDuringAHeldProbe()
    {
        TransferRig rig;
        TestResponse response = video(media(mediaSize, 12));
        response.held = true;
        rig.server.route(QStringLiteral("/movie/m.mp4"), response);
        const QString id = rig.add(QStringLiteral("/movie/m.mp4"));
        QVERIFY(QTest::qWaitFor([&] { return rig.server.heldCount() == 1; }, 5000));
        rig.engine->pause(id);
        QVERIFY(rig.server.releaseHeld(QStringLiteral("/movie/m.mp4")));
        QVERIFY(QTest::qWaitFor([&] { return rig.logTexts(id).last().startsWith(QStringLiteral("Respuesta del servidor")); }, 5000));
        QTest::qWait(100);
        QCOMPARE(rig.state(id), DownloadRecord::State::paused);
        QVERIFY(!rig.engine->hasTransfer(id));
        QVERIFY(!rig.logTexts(id).join(u'\n').contains(QStringLiteral("Empieza")));
        QCOMPARE(rig.server.requestsTo(QStringLiteral("/movie/m.mp4")).size(), 1);
    }

    // The transfer is throttled to 600 KB/s so it is still running when paused after 200,000
    // bytes. The pause saves resume data with a non-zero offset and the full size, and the resume
    // asks for exactly that offset.
    void pauseThenResumeContinuesTheTransfer()
    {
        TransferRig rig;
        const QByteArray source = media(mediaSize, 13);
        TestResponse response = video(source);
        response.bytesPerSecond = 600'000;
        rig.server.route(QStringLiteral("/movie/n.mp4"), response);
        const QString id = rig.add(QStringLiteral("/movie/n.mp4"));
        QVERIFY2(QTest::qWaitFor([&] { return rig.engine->record(id)->receivedBytes > 200'000; }, 5000), qPrintable(rig.logTexts(id).join(u'\n')));
        QCOMPARE(rig.state(id), DownloadRecord::State::downloading);
        rig.engine->pause(id);
        QVERIFY(QTest::qWaitFor([&] { return rig.engine->record(id)->resumeData.has_value(); }, 5000));
        const std::optional<ResumeBlob> blob = ResumeBlob::fromData(*rig.engine->record(id)->resumeData);
        QVERIFY(blob && blob->offset > 0 && blob->total == mediaSize);
        rig.engine->resume(id);
        rig.verifyIdentical(id, source);
        QCOMPARE(rig.server.requestsTo(QStringLiteral("/movie/n.mp4")).last().header("range"), "bytes=" + QByteArray::number(blob->offset) + '-');
    }

    // A pause after a resumed request went out, before its answer: the partial and its place stay.
    void pauseBeforeTheResumedAnswerKeepsThePartial()
    {
        // The resumed request for the second half is held unanswered. Pausing then must keep the
        // partial at exactly half and save that offset. When the held answer is released
        // afterwards, none of it may reach the file. A third request with the same range then
        // completes it.
        TransferRig rig({ .idleMs = 20'000 });
        const QByteArray source = media(mediaSize, 24);
        int transfers = 0;
        rig.server.route(QStringLiteral("/movie/w.mp4"), [&](const RecordedRequest &request) {
            TestResponse response = video(source);
            if (isProbe(request))
                return response;
            ++transfers;
            if (transfers == 1)
                response.cutAfterBytes = mediaSize / 2;
            response.held = transfers == 2;
            return response;
        });
        const QString id = rig.add(QStringLiteral("/movie/w.mp4"));
        // The held request is the second transfer, the resumed one.
        QTRY_VERIFY_WITH_TIMEOUT(rig.server.heldCount() == 1 && rig.state(id) == DownloadRecord::State::downloading, 10'000);
        const QByteArray range = "bytes=" + QByteArray::number(mediaSize / 2) + '-';
        QCOMPARE(rig.server.requestsTo(QStringLiteral("/movie/w.mp4")).last().header("range"), range);
        rig.engine->pause(id);
        QTRY_VERIFY_WITH_TIMEOUT(rig.engine->record(id)->resumeData.has_value(), 10'000);
        const std::optional<ResumeBlob> blob = ResumeBlob::fromData(*rig.engine->record(id)->resumeData);
        QVERIFY(blob);
        QCOMPARE(blob->offset, mediaSize / 2);
        QCOMPARE(QFileInfo(rig.partialOf(id)).size(), mediaSize / 2);
        rig.server.releaseHeld(QStringLiteral("/movie/w.mp4"));
        rig.engine->resume(id);
        rig.verifyIdentical(id, source);
        QCOMPARE(transfers, 3);
        QCOMPARE(rig.server.requestsTo(QStringLiteral("/movie/w.mp4")).last().header("range"), range);
    }

    // Removing a download mid-transfer leaves neither a finished file nor a partial once the
    // transfer has had 1.5 s to stop.
    void deleteWhileTransferringLeavesNothing()
    {
        TransferRig rig;
        TestResponse response = video(media(mediaSize, 14));
        response.bytesPerSecond = 3'000'000;
        rig.server.route(QStringLiteral("/movie/o.mp4"), response);
        const QString id = rig.add(QStringLiteral("/movie/o.mp4"));
        QVERIFY(QTest::qWaitFor([&] { return rig.engine->record(id)->receivedBytes > 100'000; }, 5000));
        rig.engine->remove(id);
        QTest::qWait(1500);
        QCOMPARE(QDir(rig.downloads()).entryList(QDir::Files), QStringList());
        QCOMPARE(QDir(rig.partials()).entryList(QDir::Files), QStringList());
    }

    // The saved record is downloading, with a partial of 1,234,567 bytes whose sidecar names
    // offset 0 and ETag "v1". The only request after recovery asks for bytes=1234567- with
    // If-Range "v1". So the resume point comes from the partial's length, not from the offset in
    // the sidecar, and no new probe is made.
    void recoveryAfterACrashContinuesThePartial()
    {
        TransferRig rig;
        const QByteArray source = media(mediaSize, 15);
        TestResponse response = video(source);
        response.headers.append(qMakePair(QByteArray("ETag"), QByteArray("\"v1\"")));
        rig.server.route(QStringLiteral("/movie/p.mp4"), response);

        // What a process killed mid-transfer leaves: a record downloading, a partial and its sidecar,
        // and a partial nobody owns.
        DownloadRecord record = makeRecord(QStringLiteral("movie-9"), DownloadRecord::State::downloading);
        record.remoteURL = rig.server.url(QStringLiteral("/movie/p.mp4"));
        record.totalBytes = mediaSize;
        QJsonArray array { record.toJson() };
        QFile json(rig.folder.path() + QStringLiteral("/downloads.json"));
        QVERIFY(json.open(QIODevice::WriteOnly));
        json.write(QJsonDocument(array).toJson());
        json.close();
        // Started after downloads.json is written, so the new engine loads the downloading record.
        rig.startEngine();
        QVERIFY(QDir().mkpath(rig.partials()));
        const QString partial = DownloadTransfers::partialPath(*rig.engine, record.fileName);
        QFile part(partial);
        QVERIFY(part.open(QIODevice::WriteOnly));
        part.write(source.left(1'234'567));
        part.close();
        QFile sidecar(partial + QStringLiteral(".json"));
        QVERIFY(sidecar.open(QIODevice::WriteOnly));
        sidecar.write(ResumeBlob { 0, QStringLiteral("\"v1\""), std::nullopt, mediaSize }.toSidecar());
        sidecar.close();
        QFile stray(rig.partials() + QStringLiteral("/other.mp4.part"));
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.write("stray");
        stray.close();

        // Recovery deletes the partial that no record owns.
        DownloadTransfers::recover(*rig.engine);
        QVERIFY(!QFile::exists(stray.fileName()));
        // Reconciling with nothing passed is what gets the recovered record transferring again
        // here.
        rig.engine->reconcile({});
        rig.verifyIdentical(record.id, source);
        const QList<RecordedRequest> requests = rig.server.requestsTo(QStringLiteral("/movie/p.mp4"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().header("range"), QByteArray("bytes=1234567-"));
        QCOMPARE(requests.first().header("if-range"), QByteArray("\"v1\""));
    }

    // Updates are throttled per id: "a" is refused 100 ms after its last publish but allowed 250
    // ms after it. "b", seen for the first time, passes at once.
    void throttleLetsFourUpdatesASecondThrough()
    {
        ProgressThrottle throttle;
        QVERIFY(throttle.shouldPublish(QStringLiteral("a"), 1000));
        QVERIFY(!throttle.shouldPublish(QStringLiteral("a"), 1100));
        QVERIFY(throttle.shouldPublish(QStringLiteral("b"), 1100));
        QVERIFY(throttle.shouldPublish(QStringLiteral("a"), 1250));
    }

    // The held response keeps any real transfer from reporting progress. The test then feeds
    // progressed() by hand on the manual clock, with the record forced to downloading and flushed
    // first.
    void speedNeedsHalfASecondAndIsSmoothed()
    {
        TransferRig rig;
        TestResponse response = video(media(mediaSize, 16));
        response.held = true;
        rig.server.route(QStringLiteral("/movie/q.mp4"), response);
        rig.manualClock = true;
        const QString id = rig.add(QStringLiteral("/movie/q.mp4"));
        rig.engine->editRecord(id, [](DownloadRecord &r) { r.state = DownloadRecord::State::downloading; });
        rig.engine->flush();
        const auto written = [&] {
            QFile file(rig.folder.path() + QStringLiteral("/downloads.json"));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = written();
        rig.transfers->progressed(*rig.engine, id, 0, -1);
        // One report gives no speed.
        QVERIFY(!rig.engine->speeds().contains(id));
        rig.monotonic += 400;
        rig.transfers->progressed(*rig.engine, id, 400'000, -1);
        // At 400 ms there is still no speed; half a second must pass.
        QVERIFY(!rig.engine->speeds().contains(id));
        rig.monotonic += 100;
        rig.transfers->progressed(*rig.engine, id, 1'000'000, -1);
        // 1,000,000 bytes in 500 ms gives 2,000,000 B/s.
        QCOMPARE(rig.engine->speeds().value(id), 2'000'000.0);
        rig.monotonic += 1000;
        rig.transfers->progressed(*rig.engine, id, 2'000'000, -1);
        // The next second adds 1,000,000 bytes, i.e. 1,000,000 B/s, and the speed becomes 0.3 ×
        // 1,000,000 + 0.7 × 2,000,000 = 1,700,000 B/s.
        QCOMPARE(rig.engine->speeds().value(id), 0.3 * 1'000'000 + 0.7 * 2'000'000);
        QCOMPARE(rig.engine->record(id)->receivedBytes, 2'000'000);
        QCoreApplication::processEvents();
        rig.engine->flush();
        // The bytes received changed in memory, but the saved file is unchanged even after a
        // flush: progress alone is not written to disk.
        QCOMPARE(written(), before);
    }

    void secureTransfer_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("certificate trusted") << true;
        QTest::newRow("certificate not trusted") << false;
    }
    // The default TLS configuration is global, so the scope guard puts it back whatever the
    // outcome. Trust comes from adding the server's certificate as a CA.
    void secureTransfer()
    {
        QFETCH(bool, trusted);
        TransferRig rig({ .tls = true });
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(before); });
        if (trusted) {
            QSslConfiguration configuration = before;
            configuration.addCaCertificate(rig.server.certificate());
            QSslConfiguration::setDefaultConfiguration(configuration);
        }
        const QByteArray source = media(mediaSize, 19);
        rig.server.route(QStringLiteral("/movie/s.mp4"), video(source));
        const QString id = rig.add(QStringLiteral("/movie/s.mp4"));
        // The rig was started with TLS, so the server's address uses https.
        QVERIFY(rig.engine->record(id)->remoteURL.scheme() == QStringLiteral("https"));
        if (trusted) {
            rig.verifyIdentical(id, source);
            QCOMPARE(rig.server.requestsTo(QStringLiteral("/movie/s.mp4")).size(), 2);
            return;
        }
        QVERIFY(rig.waitFor(id, DownloadRecord::State::failed));
        QCOMPARE(rig.engine->record(id)->errorTitle, QStringLiteral("No se pudo conectar con el servidor"));
        // The handshake failed before any request went out.
        QCOMPARE(rig.server.requests().size(), 0);
        QCOMPARE(QDir(rig.downloads()).entryList(QDir::Files), QStringList());
        QCOMPARE(QDir(rig.partials()).entryList(QDir::Files), QStringList());
    }

    // A process killed in the middle of a transfer leaves its record under way, the partial and
    // its sidecar; the next start continues the partial (or starts over when the server cannot).
    void killedMidTransferContinuesAtTheNextStart_data()
    {
        QTest::addColumn<bool>("ranges");
        QTest::newRow("server with ranges") << true;
        QTest::newRow("server without ranges") << false;
    }
    void killedMidTransferContinuesAtTheNextStart()
    {
        QFETCH(bool, ranges);
        TransferRig rig;
        // Also leaves the partial's path to be built by hand, since partialPath needs an engine.
        rig.engine.reset(); // the child owns the folder while it runs
        const QByteArray source = media(mediaSize, 20);
        int transfers = 0;
        rig.server.route(QStringLiteral("/movie/t.mp4"), [&](const RecordedRequest &request) {
            TestResponse response = video(source);
            response.acceptRanges = ranges;
            if (!isProbe(request) && ++transfers == 1)
                response.bytesPerSecond = 400'000;
            return response;
        });
        const QString id = recordID(QStringLiteral("movie-1"));
        // The path the engine uses for the partial of this file in the folder the child writes.
        const QString partial = rig.folder.path() + QStringLiteral("/Downloads.partial/")
            + DownloadTexts::fileName(id, QStringLiteral("mp4")) + QStringLiteral(".part");

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("NABRIO_TRANSFER_CHILD_FOLDER"), rig.folder.path());
        environment.insert(QStringLiteral("NABRIO_TRANSFER_CHILD_URL"), rig.server.url(QStringLiteral("/movie/t.mp4")).toString());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The test binary starts itself; main sees the folder variable and runs runTransferChild
        // instead of the tests.
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted(10'000));
        // Waits until the child has written more than 300,000 bytes.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(partial).size() > 300'000, 20'000);
        child.kill(); // SIGKILL: nothing of the engine runs after this
        QVERIFY(child.waitForFinished(10'000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // The bytes the killed child left, which the next start must ask for.
        const qint64 kept = QFileInfo(partial).size();
        QVERIFY(kept < mediaSize);
        QVERIFY(QFile::exists(TransferWorker::sidecarPath(partial)));
        QCOMPARE(QDir(rig.downloads()).entryList(QDir::Files), QStringList());

        // The record is still marked downloading because nothing ran after the kill.
        rig.startEngine();
        QCOMPARE(rig.state(id), DownloadRecord::State::downloading);
        DownloadTransfers::recover(*rig.engine);
        rig.engine->reconcile({});
        rig.verifyIdentical(id, source);
        QCOMPARE(transfers, 2);
        const RecordedRequest last = rig.server.requestsTo(QStringLiteral("/movie/t.mp4")).last();
        // The Range is asserted in both rows. Without ranges the server answers it with the whole
        // file and the result is still identical.
        QCOMPARE(last.header("range"), "bytes=" + QByteArray::number(kept) + '-');
        QVERIFY(rig.logTexts(id).contains(QStringLiteral("Reanudando desde donde se quedó…")));
    }

    // Quitting is simulated by raising aboutToQuit directly. The saved record is then queued with
    // resume data whose offset equals the partial's size, and its transfer is gone. A restart
    // continues from that offset with a second transfer.
    void quitPausesTheTransferAndTheNextStartContinuesIt()
    {
        TransferRig rig;
        const QByteArray source = media(mediaSize, 21);
        int transfers = 0;
        rig.server.route(QStringLiteral("/movie/u.mp4"), [&](const RecordedRequest &request) {
            TestResponse response = video(source);
            if (!isProbe(request) && ++transfers == 1)
                response.bytesPerSecond = 400'000;
            return response;
        });
        const QString id = rig.add(QStringLiteral("/movie/u.mp4"));
        QTRY_VERIFY_WITH_TIMEOUT(rig.engine->record(id)->receivedBytes > 200'000, 20'000);
        const QString partial = rig.partialOf(id);

        // DirectConnection runs the quit handlers inside this call, so their effects can be
        // checked at once.
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
        // Written before the event loop turns again: nothing runs after the quit.
        QFile json(rig.folder.path() + QStringLiteral("/downloads.json"));
        QVERIFY(json.open(QIODevice::ReadOnly));
        const std::optional<DownloadRecord> saved = DownloadRecord::fromJson(QJsonDocument::fromJson(json.readAll()).array().first());
        QVERIFY(saved);
        QCOMPARE(saved->state, DownloadRecord::State::queued);
        QVERIFY(saved->resumeData);
        const std::optional<ResumeBlob> blob = ResumeBlob::fromData(*saved->resumeData);
        QVERIFY(blob && blob->offset > 0 && blob->total == mediaSize);
        QCOMPARE(QFileInfo(partial).size(), blob->offset);
        QVERIFY(!rig.engine->hasTransfer(id));

        rig.startEngine();
        DownloadTransfers::recover(*rig.engine);
        rig.engine->reconcile({});
        rig.verifyIdentical(id, source);
        QCOMPARE(transfers, 2);
        QCOMPARE(rig.server.requestsTo(QStringLiteral("/movie/u.mp4")).last().header("range"),
            "bytes=" + QByteArray::number(blob->offset) + '-');
    }

    // A panel account reaches the server, and no file, log line, error text or message.
    void thePasswordIsWrittenNowhere()
    {
        // Static, because the handler lambda must capture nothing to convert into a
        // QtMessageHandler function pointer.
        static QStringList messages;
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            messages.append(text);
        });
        // The previous handler is restored even if a check fails.
        const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });

        TransferRig rig;
        const QByteArray secret = "Cl4veSecreta";
        Playlist playlist;
        playlist.id = testPlaylistID();
        playlist.name = QStringLiteral("Panel");
        playlist.kind = PlaylistKind::xtream;
        playlist.username = QStringLiteral("ana");
        rig.link->playlists = { playlist };
        rig.link->passwords.insert(playlist.id, QString::fromLatin1(secret));

        const QString path = QStringLiteral("/movie/ana/Cl4veSecreta/42.mp4");
        const QByteArray source = media(mediaSize, 22);
        int transfers = 0;
        bool broken = true;
        rig.server.route(path, [&](const RecordedRequest &request) {
            if (isProbe(request))
                return video(source);
            ++transfers;
            TestResponse response = video(source);
            // The first transfer is cut at 40 %, so a partial and its sidecar exist while the
            // second transfer gets the 503.
            if (transfers == 1)
                response.cutAfterBytes = mediaSize * 4 / 10;
            else if (broken) // a busy page that repeats the whole address
                return TestResponse::text("<html>" + rig.server.url(path).toEncoded() + " is busy</html>", 503);
            return response;
        });
        const QString id = rig.add(path);
        QVERIFY(rig.waitFor(id, DownloadRecord::State::failed));
        QCOMPARE(rig.engine->record(id)->errorTitle, QStringLiteral("Error del servidor"));

        // Checks every place the secret could land: all files under the folder after a flush, the
        // log text, the error text, the stored address and every Qt message.
        const auto verifyNowhere = [&] {
            rig.engine->flush();
            QCOMPARE(rig.filesHolding(secret), QStringList());
            const DownloadRecord record = *rig.engine->record(id);
            QVERIFY(!rig.engine->logText(record).contains(QString::fromLatin1(secret)));
            QVERIFY(!record.errorText.value_or(QString()).contains(QString::fromLatin1(secret)));
            // The stored address must not hold the password, even though the path of every request
            // did.
            QVERIFY(!record.remoteURL.toString().contains(QString::fromLatin1(secret)));
            for (const QString &message : std::as_const(messages))
                QVERIFY2(!message.contains(QString::fromLatin1(secret)), qPrintable(message));
        };
        verifyNowhere();
        QVERIFY(QFile::exists(rig.partialOf(id))); // a partial and its sidecar were there to look into
        broken = false;
        rig.engine->resume(id);
        rig.verifyIdentical(id, source);
        verifyNowhere();
        // Every request went out with the account.
        QCOMPARE(rig.server.requestsTo(path).size(), 4);
    }

    // The user resumes a download while it waits for its automatic retry: the waiting retry
    // then does nothing, neither a second transfer nor a change to a new pause.
    void resumeByHandDuringTheRetryWaitQueuesOnce_data()
    {
        QTest::addColumn<bool>("pausedAgain");
        QTest::newRow("resumed") << false;
        QTest::newRow("resumed, then paused") << true;
    }
    // The first transfer is cut, putting the record in paused with retryCount 1 while its retry
    // waits. A manual resume, optionally followed by a pause, must leave the waiting retry with
    // nothing to do once its wait ends.
    void resumeByHandDuringTheRetryWaitQueuesOnce()
    {
        QFETCH(bool, pausedAgain);
        // Long enough for the test to resume, and optionally pause, before the retry's wait ends.
        constexpr int retryUnitMs = 1500;
        TransferRig rig({ .retryUnitMs = retryUnitMs });
        const QByteArray source = media(mediaSize, 23);
        int transfers = 0;
        rig.server.route(QStringLiteral("/movie/v.mp4"), [&](const RecordedRequest &request) {
            TestResponse response = video(source);
            if (isProbe(request))
                return response;
            if (++transfers == 1)
                response.cutAfterBytes = mediaSize * 4 / 10;
            else
                response.bytesPerSecond = 600'000; // still running when the retry's wait ends
            return response;
        });
        const QString id = rig.add(QStringLiteral("/movie/v.mp4"));
        // While waiting for its automatic retry the record shows paused, with one retry counted.
        QTRY_VERIFY_WITH_TIMEOUT(rig.state(id) == DownloadRecord::State::paused && rig.engine->record(id)->retryCount == 1, 10'000);
        QElapsedTimer waiting;
        waiting.start();
        rig.engine->resume(id);
        if (pausedAgain)
            rig.engine->pause(id);
        else
            QTRY_VERIFY_WITH_TIMEOUT(rig.state(id) == DownloadRecord::State::downloading, 10'000);
        // Past the end of the retry's wait.
        QTest::qWait(int(qMax<qint64>(0, 2 * retryUnitMs - waiting.elapsed())));
        if (pausedAgain) {
            QCOMPARE(rig.state(id), DownloadRecord::State::paused);
            QCOMPARE(transfers, 1);
            QVERIFY(!rig.engine->hasTransfer(id));
        } else {
            rig.verifyIdentical(id, source);
            QCOMPARE(transfers, 2);
        }
        // Resuming is logged once, by the manual resume; the expired retry adds no second line.
        QCOMPARE(rig.logTexts(id).count(QStringLiteral("Reanudando desde donde se quedó…")), 1);
    }
};

// Run as a child of the test (the two variables set): one engine on the folder downloads the
// address until the test kills the process.
static int runTransferChild(const QString &folder, const QString &address)
{
    Localized::setCurrent(AppLanguage::spanish);
    // The engine gets a default-built DownloadTransfers and an empty clock function. It reports
    // 500 GB free so the real disk never stops the download.
    DownloadManager engine(folder, {}, std::make_shared<FakeLink>(), std::make_shared<DownloadTransfers>());
    engine.setDiskSpaceProbe([](const QString &) {
        return std::optional(DownloadManager::DiskSpace { 500'000'000'000, 1'000'000'000'000 });
    });
    engine.download(movieRequest(QStringLiteral("movie-1"), QStringLiteral("Película"), address));
    // Runs the event loop until the test kills the process; the engine keeps writing the partial
    // meanwhile.
    return QCoreApplication::exec();
}

// A custom main rather than a QTest macro, so the same binary can also run as the child process.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QString childFolder = qEnvironmentVariable("NABRIO_TRANSFER_CHILD_FOLDER");
    // With the folder variable set, the process runs as the child and no test is executed.
    if (!childFolder.isEmpty())
        return runTransferChild(childFolder, qEnvironmentVariable("NABRIO_TRANSFER_CHILD_URL"));
    TestDownloadTransfers test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_downloadtransfers.moc"
