// Transfers of downloads against a local HTTP server: probe, resume, retry, judging of answers and
// recovery after a crash.
#include "DownloadTestSupport.h"
#include "TestServer.h"

#include "downloads/DownloadTransfers.h"
#include "downloads/ResumeBlob.h"
#include "foundation/Localized.h"
#include "sources/StreamResolver.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

QByteArray media(qint64 size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

QByteArray sha(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

bool isProbe(const RecordedRequest &request)
{
    return request.header("range") == "bytes=0-1023";
}

constexpr qint64 mediaSize = 3'000'000;

} // namespace

class TransferRig
{
public:
    TransferRig()
    {
        QVERIFY(server.start());
        DownloadTransfers::Timing timing;
        timing.idleMs = 400;
        timing.retryUnitMs = 60;
        timing.probeSeconds = 3;
        timing.searchSeconds = 3;
        elapsed.start();
        transfers = std::make_shared<DownloadTransfers>(timing, [this] { return manualClock ? monotonic : elapsed.elapsed(); });
        startEngine();
    }

    void startEngine()
    {
        engine.reset();
        engine = std::make_unique<DownloadManager>(folder.path(), clock.function(), link, transfers);
        engine->setDiskSpaceProbe([](const QString &) {
            return std::optional(DownloadManager::DiskSpace { 500'000'000'000, 1'000'000'000'000 });
        });
    }

    QString add(const QString &path, const QString &item = QStringLiteral("movie-1"))
    {
        engine->download(movieRequest(item, QStringLiteral("Película"), server.url(path).toString()));
        return recordID(item);
    }

    DownloadRecord::State state(const QString &id) const
    {
        const std::optional<DownloadRecord> record = engine->record(id);
        return record ? record->state : DownloadRecord::State::queued;
    }

    bool waitFor(const QString &id, DownloadRecord::State wanted, int ms = 10'000)
    {
        return QTest::qWaitFor([&] { return engine->record(id) && engine->record(id)->state == wanted; }, ms);
    }

    QString downloads() const { return folder.path() + QStringLiteral("/Downloads"); }
    QString partials() const { return DownloadTransfers::partialFolder(*engine); }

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
        QVERIFY2(waitFor(id, DownloadRecord::State::done), qPrintable(logTexts(id).join(u'\n')));
        const DownloadRecord record = *engine->record(id);
        QCOMPARE(record.totalBytes, source.size());
        QFile file(downloads() + u'/' + record.fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(sha(file.readAll()), sha(source));
        QCOMPARE(QDir(downloads()).entryList(QDir::Files), QStringList { record.fileName });
        QCOMPARE(QDir(partials()).entryList(QDir::Files), QStringList());
    }

    QTemporaryDir folder;
    ManualClock clock;
    // The monotonic clock of the transfers: real time unless the test moves it by hand.
    bool manualClock = false;
    qint64 monotonic = 0;
    QElapsedTimer elapsed;
    std::shared_ptr<FakeLink> link = std::make_shared<FakeLink>();
    std::shared_ptr<DownloadTransfers> transfers;
    std::unique_ptr<DownloadManager> engine;
    TestServer server;
};

class TestDownloadTransfers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Localized::setCurrent(AppLanguage::spanish); }
    void init() { StreamResolver::memory().clear(); }

    void probeSetsTheSizeAndTheTransferEndsIdentical()
    {
        TransferRig rig;
        const QByteArray source = media(mediaSize, 1);
        TestResponse response;
        response.body = source;
        response.contentType = "video/mp4";
        response.acceptRanges = true;
        rig.server.route(QStringLiteral("/movie/a.mp4"), response);
        const QString id = rig.add(QStringLiteral("/movie/a.mp4"));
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

    void cutTransferRetriesWithRange()
    {
        TransferRig rig;
        const QByteArray source = media(mediaSize, 2);
        rig.server.route(QStringLiteral("/movie/b.mp4"), [&](const RecordedRequest &request) {
            TestResponse response;
            response.body = source;
            response.contentType = "video/mp4";
            response.acceptRanges = true;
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
        QVERIFY(requests.at(2).header("range") != "bytes=0-");
        const QStringList log = rig.logTexts(id);
        QVERIFY(log.contains(QStringLiteral("Se cortó la conexión (código -1005). Reintento 1 de 3 en 10 s.")));
        QVERIFY(log.contains(QStringLiteral("Reanudando desde donde se quedó…")));
    }

    // A resumed request the server answers in full, refuses, or answers with another file.
    void resumeAnsweredOtherwise_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("range ignored") << QStringLiteral("ignored");
        QTest::newRow("416") << QStringLiteral("416");
        QTest::newRow("changed ETag") << QStringLiteral("etag");
    }
    void resumeAnsweredOtherwise()
    {
        QFETCH(QString, answer);
        TransferRig rig;
        const QByteArray first = media(mediaSize, 3);
        const QByteArray second = answer == QStringLiteral("etag") ? media(mediaSize, 4) : first;
        int transfers = 0;
        rig.server.route(QStringLiteral("/movie/c.mp4"), [&](const RecordedRequest &request) {
            TestResponse response;
            response.contentType = "video/mp4";
            response.acceptRanges = true;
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
            if (resumed && answer == QStringLiteral("etag") && request.header("if-range") != "\"two\"")
                response.acceptRanges = false;
            return response;
        });
        const QString id = rig.add(QStringLiteral("/movie/c.mp4"));
        rig.verifyIdentical(id, second);
        QVERIFY(transfers >= 2);
    }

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

    void serverErrorAfterACutKeepsThePartial()
    {
        TransferRig rig;
        const QByteArray source = media(mediaSize, 5);
        bool broken = true;
        int transfers = 0;
        rig.server.route(QStringLiteral("/movie/e.mp4"), [&](const RecordedRequest &request) {
            TestResponse response;
            response.body = source;
            response.contentType = "video/mp4";
            response.acceptRanges = true;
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
        QVERIFY(rig.engine->record(id)->resumeData.has_value());
        QCOMPARE(transfers, 2);
        broken = false;
        rig.engine->resume(id);
        rig.verifyIdentical(id, source);
        const QList<RecordedRequest> requests = rig.server.requestsTo(QStringLiteral("/movie/e.mp4"));
        QCOMPARE(requests.last().header("range"), "bytes=" + QByteArray::number(mediaSize / 3) + '-');
    }

    void stalls_data()
    {
        QTest::addColumn<int>("stalls");
        QTest::newRow("one") << 1;
        QTest::newRow("four") << 4;
    }
    void stalls()
    {
        QFETCH(int, stalls);
        TransferRig rig;
        const QByteArray source = media(mediaSize, 6);
        int transfers = 0;
        rig.server.route(QStringLiteral("/movie/f.mp4"), [&](const RecordedRequest &request) {
            TestResponse response;
            response.body = source;
            response.contentType = "video/mp4";
            response.acceptRanges = true;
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
            QVERIFY(rig.server.requestsTo(QStringLiteral("/movie/f.mp4")).last().header("range") == "bytes=100000-");
            QVERIFY(rig.logTexts(id).contains(QStringLiteral("Se cortó la conexión (código -1001). Reintento 1 de 3 en 10 s.")));
            return;
        }
        QVERIFY(rig.waitFor(id, DownloadRecord::State::failed, 20'000));
        const QStringList log = rig.logTexts(id);
        for (int attempt = 1; attempt <= 3; ++attempt)
            QVERIFY(log.contains(QStringLiteral("Se cortó la conexión (código -1001). Reintento %1 de 3 en %2 s.").arg(attempt).arg(attempt * 10)));
        const QString text = rig.engine->logText(*rig.engine->record(id));
        QCOMPARE(rig.engine->record(id)->errorTitle, QStringLiteral("Se cortó la conexión"));
        QVERIFY(text.contains(QStringLiteral("Código de red: -1001")));
        QVERIFY(text.contains(QStringLiteral("Servidor: 127.0.0.1:%1").arg(rig.server.port())));
        QVERIFY(rig.engine->record(id)->resumeData.has_value());
    }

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

    void notFoundSearchesAnotherExtension()
    {
        TransferRig rig;
        const QByteArray source = media(mediaSize, 7);
        TestResponse video;
        video.body = source;
        video.contentType = "video/x-matroska";
        video.acceptRanges = true;
        rig.server.route(QStringLiteral("/movie/g.mkv"), video);
        rig.server.route(QStringLiteral("/movie/*"), TestResponse::text("no", 404));
        const QString id = rig.add(QStringLiteral("/movie/g.mp4"));
        rig.verifyIdentical(id, source);
        const DownloadRecord record = *rig.engine->record(id);
        QVERIFY(record.remoteURL.path().endsWith(QStringLiteral("/movie/g.mkv")));
        QVERIFY(record.fileName.endsWith(QStringLiteral(".mkv")));
        QVERIFY(rig.logTexts(id).contains(QStringLiteral("Encontrado con la extensión .mkv")));
    }

    void secondNotFoundAndGoneFail_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("searches");
        QTest::newRow("404") << 404 << true;
        QTest::newRow("410") << 410 << false;
    }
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

    void bodiesThatAreNoVideo_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("120,000 B video") << qint64(120'000) << QByteArray("video/mp4") << false;
        QTest::newRow("5 MB page") << qint64(5'000'000) << QByteArray("text/html; charset=UTF-8") << false;
        QTest::newRow("256,000 B video") << qint64(256'000) << QByteArray("video/mp4") << true;
    }
    void bodiesThatAreNoVideo()
    {
        QFETCH(qint64, size);
        QFETCH(QByteArray, type);
        QFETCH(bool, accepted);
        TransferRig rig;
        const QByteArray source = media(size, 8);
        TestResponse response;
        response.body = source;
        response.contentType = type;
        response.acceptRanges = true;
        rig.server.route(QStringLiteral("/movie/i.mp4"), response);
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

    void bodyClosedEarlyWithoutLengthIsNeverDone()
    {
        TransferRig rig;
        const QByteArray source = media(mediaSize, 9);
        int transfers = 0;
        rig.server.route(QStringLiteral("/movie/j.mp4"), [&](const RecordedRequest &request) {
            TestResponse response;
            response.body = source;
            response.contentType = "video/mp4";
            response.acceptRanges = true;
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

    void failedWriteDeletesThePartial()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full");
        TransferRig rig;
        const QByteArray source = media(mediaSize, 10);
        TestResponse response;
        response.body = source;
        response.contentType = "video/mp4";
        response.acceptRanges = true;
        rig.server.route(QStringLiteral("/movie/k.mp4"), response);
        rig.engine->setPreferences([&] { DownloadPreferences p = rig.engine->preferences(); p.simultaneous = 1; return p; }());
        const QString id = recordID(QStringLiteral("movie-1"));
        const QString fileName = DownloadTexts::fileName(id, QStringLiteral("mp4"));
        QVERIFY(QDir().mkpath(rig.partials()));
        // The engine removes a stale partial before it starts; link it again as the transfer begins.
        QObject::connect(rig.engine.get(), &DownloadManager::recordsChanged, [&] {
            const QString partial = DownloadTransfers::partialPath(*rig.engine, fileName);
            if (rig.state(id) == DownloadRecord::State::downloading && !QFileInfo(partial).isSymLink()
                && !QFileInfo::exists(partial))
                QFile::link(QStringLiteral("/dev/full"), partial);
        });
        rig.add(QStringLiteral("/movie/k.mp4"));
        QVERIFY(rig.waitFor(id, DownloadRecord::State::failed));
        QCOMPARE(rig.engine->record(id)->errorTitle, QStringLiteral("No se pudo guardar el archivo"));
        QVERIFY(!rig.engine->record(id)->resumeData.has_value());
        QCOMPARE(QDir(rig.partials()).entryList(QDir::Files | QDir::System), QStringList());
        QCOMPARE(QDir(rig.downloads()).entryList(QDir::Files), QStringList());
        QObject::disconnect(rig.engine.get(), &DownloadManager::recordsChanged, nullptr, nullptr);
        rig.engine->resume(id);
        rig.verifyIdentical(id, source);
    }

    void totalAboveTheLimit()
    {
        TransferRig rig;
        const QByteArray source = media(mediaSize, 11);
        bool huge = true;
        rig.server.route(QStringLiteral("/movie/l.mp4"), [&](const RecordedRequest &request) {
            TestResponse response;
            response.body = source;
            response.contentType = "video/mp4";
            response.acceptRanges = true;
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

    void pauseDuringAHeldProbe()
    {
        TransferRig rig;
        TestResponse response;
        response.body = media(mediaSize, 12);
        response.contentType = "video/mp4";
        response.acceptRanges = true;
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

    void pauseThenResumeContinuesTheTransfer()
    {
        TransferRig rig;
        const QByteArray source = media(mediaSize, 13);
        TestResponse response;
        response.body = source;
        response.contentType = "video/mp4";
        response.acceptRanges = true;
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

    void deleteWhileTransferringLeavesNothing()
    {
        TransferRig rig;
        TestResponse response;
        response.body = media(mediaSize, 14);
        response.contentType = "video/mp4";
        response.acceptRanges = true;
        response.bytesPerSecond = 3'000'000;
        rig.server.route(QStringLiteral("/movie/o.mp4"), response);
        const QString id = rig.add(QStringLiteral("/movie/o.mp4"));
        QVERIFY(QTest::qWaitFor([&] { return rig.engine->record(id)->receivedBytes > 100'000; }, 5000));
        rig.engine->remove(id);
        QTest::qWait(1500);
        QCOMPARE(QDir(rig.downloads()).entryList(QDir::Files), QStringList());
        QCOMPARE(QDir(rig.partials()).entryList(QDir::Files), QStringList());
    }

    void recoveryAfterACrashContinuesThePartial()
    {
        TransferRig rig;
        const QByteArray source = media(mediaSize, 15);
        TestResponse response;
        response.body = source;
        response.contentType = "video/mp4";
        response.acceptRanges = true;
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

        DownloadTransfers::recover(*rig.engine);
        QVERIFY(!QFile::exists(stray.fileName()));
        rig.engine->reconcile({});
        rig.verifyIdentical(record.id, source);
        const QList<RecordedRequest> requests = rig.server.requestsTo(QStringLiteral("/movie/p.mp4"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().header("range"), QByteArray("bytes=1234567-"));
        QCOMPARE(requests.first().header("if-range"), QByteArray("\"v1\""));
    }

    void throttleLetsFourUpdatesASecondThrough()
    {
        ProgressThrottle throttle;
        QVERIFY(throttle.shouldPublish(QStringLiteral("a"), 1000));
        QVERIFY(!throttle.shouldPublish(QStringLiteral("a"), 1100));
        QVERIFY(throttle.shouldPublish(QStringLiteral("b"), 1100));
        QVERIFY(throttle.shouldPublish(QStringLiteral("a"), 1250));
    }

    void speedNeedsHalfASecondAndIsSmoothed()
    {
        TransferRig rig;
        TestResponse response;
        response.body = media(mediaSize, 16);
        response.contentType = "video/mp4";
        response.acceptRanges = true;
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
        QVERIFY(!rig.engine->speeds().contains(id));
        rig.monotonic += 400;
        rig.transfers->progressed(*rig.engine, id, 400'000, -1);
        QVERIFY(!rig.engine->speeds().contains(id));
        rig.monotonic += 100;
        rig.transfers->progressed(*rig.engine, id, 1'000'000, -1);
        QCOMPARE(rig.engine->speeds().value(id), 2'000'000.0);
        rig.monotonic += 1000;
        rig.transfers->progressed(*rig.engine, id, 2'000'000, -1);
        QCOMPARE(rig.engine->speeds().value(id), 0.3 * 1'000'000 + 0.7 * 2'000'000);
        QCOMPARE(rig.engine->record(id)->receivedBytes, 2'000'000);
        QCoreApplication::processEvents();
        rig.engine->flush();
        QCOMPARE(written(), before);
    }
};

QTEST_GUILESS_MAIN(TestDownloadTransfers)
#include "tst_downloadtransfers.moc"
