/*
 * Exercises PlaylistParser::download against a local TestServer, a raw TCP server, and local
 * files. Each test routes a path to a scripted response, waits on the returned future, and checks
 * the text, or the HTTP or transport error and its Spanish message. The options cover idle and
 * total timeouts, a byte limit and a progress callback. init clears the server's recorded requests
 * between tests, and the last test swaps the global message handler to inspect what the download
 * logs.
 */
#include "TestServer.h"
#include "foundation/Localized.h"
#include "sources/PlaylistDownload.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

XtreamResult<QString> waitFor(QFuture<XtreamResult<QString>> future)
{
    // Gives up after 10 seconds so that a download that never finishes fails the test instead of
    // hanging it. The default-constructed result returned here counts as a failure in the checks
    // that follow.
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, 10000))
        return {};
    if (future.isCanceled() || future.resultCount() == 0)
        return {};
    return future.result();
}

QString messageOf(const XtreamResult<QString> &result)
{
    // Empty on success, so it can feed QVERIFY2 unconditionally.
    return result ? QString() : result.errorMessage();
}

// Lines written to the log while a download runs.
QStringList *capturedLog = nullptr;
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    // Messages logged while no list is attached are dropped.
    if (capturedLog)
        capturedLog->append(message);
}

} // namespace

class PlaylistDownloadTest : public QObject
{
    Q_OBJECT

    TestServer m_server;

private Q_SLOTS:
    void initTestCase()
    {
        Localized::setCurrent(AppLanguage::spanish);
        QVERIFY(m_server.start());
    }
    // Without this, requestsTo would also count requests left over from earlier tests.
    void init() { m_server.clearRequests(); }

    void returnsTheTextWithTheRequestHeaders()
    {
        m_server.route(u"/lista.m3u"_s, TestResponse::text(u"#EXTM3U\n#EXTINF:-1,España\nhttp://e.com/1.ts\n"_s.toUtf8()));
        const XtreamResult<QString> result = waitFor(PlaylistParser::download(m_server.url(u"/lista.m3u"_s), u"VLC/3.0.20 LibVLC/3.0.20"_s));
        QVERIFY2(result, qPrintable(messageOf(result)));
        QCOMPARE(result.value(), u"#EXTM3U\n#EXTINF:-1,España\nhttp://e.com/1.ts\n"_s);
        const QList<RecordedRequest> requests = m_server.requestsTo(u"/lista.m3u"_s);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().header("user-agent"), QByteArray("VLC/3.0.20 LibVLC/3.0.20"));
        QCOMPARE(requests.first().header("accept"), QByteArray("*/*"));
    }

    void decodesTheBody_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8") << QByteArray("Espa\xC3\xB1" "a") << u"España"_s;
        // Byte 0xF1 alone is invalid UTF-8, so the whole body falls back to Latin-1, where 0xF1 is
        // ñ.
        QTest::newRow("not UTF-8 is read as ISO Latin-1") << QByteArray("Espa\xF1" "a") << u"España"_s;
        // The download keeps the mark as U+FEFF and leaves line endings untouched; stripping them
        // is left to the readers.
        QTest::newRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBF#EXTM3U\r\n") << QString(QChar(0xFEFF)) + u"#EXTM3U\r\n"_s;
        QTest::newRow("empty body") << QByteArray() << QString();
    }
    void decodesTheBody()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        m_server.route(u"/cuerpo"_s, TestResponse::text(body));
        const XtreamResult<QString> result = waitFor(PlaylistParser::download(m_server.url(u"/cuerpo"_s), u"UA"_s));
        QVERIFY2(result, qPrintable(messageOf(result)));
        QCOMPARE(result.value(), text);
    }

    void failsWithTheHttpStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("not found") << 404;
        QTest::newRow("forbidden") << 403;
        QTest::newRow("server error") << 500;
    }
    void failsWithTheHttpStatus()
    {
        QFETCH(int, status);
        m_server.route(u"/estado"_s, TestResponse::text("<html>error</html>", status));
        const XtreamResult<QString> result = waitFor(PlaylistParser::download(m_server.url(u"/estado"_s), u"UA"_s));
        QVERIFY(!result);
        QVERIFY(result.xtreamError());
        // The error carries the exact status, and the message embeds it, for example 'código HTTP
        // 404'.
        QCOMPARE(*result.xtreamError(), XtreamError::http(status));
        QCOMPARE(result.errorMessage(), u"El servidor respondió con el código HTTP %1."_s.arg(status));
    }

    void explainsATransportFailure()
    {
        TestServer closed;
        QVERIFY(closed.start());
        const QUrl address = closed.url(u"/lista.m3u"_s);
        // Starting and then closing a server yields a local address on which nothing listens, so
        // the connection is refused.
        closed.close();
        const XtreamResult<QString> result = waitFor(PlaylistParser::download(address, u"UA"_s));
        QVERIFY(result.transportError());
        QCOMPARE(result.errorMessage(), u"No se pudo conectar con el servidor."_s);
    }

    void givesUpOnAStalledServer()
    {
        TestResponse stalled = TestResponse::text("#EXTM3U\n");
        stalled.stall = true;
        m_server.route(u"/parada"_s, stalled);
        PlaylistDownloadOptions options;
        // The server never sends the body, so only the 200 ms idle limit can end the transfer, and
        // it must surface as a timeout.
        options.idleTimeout = 200ms;
        const XtreamResult<QString> result = waitFor(PlaylistParser::download(m_server.url(u"/parada"_s), u"UA"_s, options));
        QVERIFY(result.transportError());
        QCOMPARE(result.transportError()->code, QNetworkReply::TimeoutError);
        QCOMPARE(result.errorMessage(), u"El servidor no contestó a tiempo. Puede estar saturado o caído."_s);
    }

    void givesUpOnAListThatNeverEnds()
    {
        TestResponse slow = TestResponse::text(QByteArray(100000, 'a'));
        slow.bytesPerSecond = 20000;
        m_server.route(u"/lenta"_s, slow);
        PlaylistDownloadOptions options;
        // At 20000 bytes per second the 100000-byte body needs about five seconds, far beyond the
        // 300 ms total limit.
        options.totalTimeout = 300ms;
        const XtreamResult<QString> result = waitFor(PlaylistParser::download(m_server.url(u"/lenta"_s), u"UA"_s, options));
        QVERIFY(result.transportError());
        QCOMPARE(result.transportError()->code, QNetworkReply::TimeoutError);
    }

    void explainsACutConnection()
    {
        TestResponse cut = TestResponse::text(QByteArray(50000, 'a'));
        // The connection drops after 1000 of the 50000 bytes, and this must be reported as a cut
        // connection, not as success with partial text.
        cut.cutAfterBytes = 1000;
        m_server.route(u"/cortada"_s, cut);
        const XtreamResult<QString> result = waitFor(PlaylistParser::download(m_server.url(u"/cortada"_s), u"UA"_s));
        QVERIFY(result.transportError());
        QCOMPARE(result.errorMessage(), u"Se cortó la conexión"_s);
    }

    void stopsAtTheSizeLimitTheServerAnnounces()
    {
        m_server.route(u"/grande"_s, TestResponse::text(QByteArray(3 * 1024 * 1024, 'a')));
        PlaylistDownloadOptions options;
        // A 3 MiB body against a 2 MiB limit; the message states the limit in whole MB.
        options.maxBytes = 2 * 1024 * 1024;
        const XtreamResult<QString> result = waitFor(PlaylistParser::download(m_server.url(u"/grande"_s), u"UA"_s, options));
        QVERIFY(result.transportError());
        QCOMPARE(result.errorMessage(), u"La lista es demasiado grande: pasa de 2 MB."_s);
    }

    void stopsAtTheSizeLimitOfAnUnannouncedBody()
    {
        // A server that sends no length and keeps writing.
        QTcpServer raw;
        QVERIFY(raw.listen(QHostAddress::LocalHost, 0));
        connect(&raw, &QTcpServer::newConnection, &raw, [&raw] {
            QTcpSocket *socket = raw.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                // No Content-Length and Connection: close, so the length is unknown until the
                // socket closes. The forty 64 KiB writes total 2.5 MiB, past the 1 MiB limit.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
                for (int i = 0; i < 40; ++i)
                    socket->write(QByteArray(64 * 1024, 'a'));
            });
        });
        PlaylistDownloadOptions options;
        options.maxBytes = 1024 * 1024;
        const QUrl address(u"http://127.0.0.1:%1/sin-longitud"_s.arg(raw.serverPort()));
        const XtreamResult<QString> result = waitFor(PlaylistParser::download(address, u"UA"_s, options));
        QVERIFY(result.transportError());
        QCOMPARE(result.errorMessage(), u"La lista es demasiado grande: pasa de 1 MB."_s);
    }

    void reportsProgress()
    {
        const QByteArray body(300000, 'a');
        m_server.route(u"/progreso"_s, TestResponse::text(body));
        QList<QPair<qint64, qint64>> reports;
        PlaylistDownloadOptions options;
        options.progress = [&reports](qint64 received, qint64 total) { reports.append({received, total}); };
        const XtreamResult<QString> result = waitFor(PlaylistParser::download(m_server.url(u"/progreso"_s), u"UA"_s, options));
        QVERIFY(result);
        QVERIFY(!reports.isEmpty());
        // The last report must equal (300000, 300000), so the final callback reports completion
        // with a known total. The loop then checks that the received count never goes backwards.
        QCOMPARE(reports.last(), (QPair<qint64, qint64>(body.size(), body.size())));
        for (qsizetype i = 1; i < reports.size(); ++i)
            QVERIFY(reports.at(i).first >= reports.at(i - 1).first);
    }

    void cancellingStopsTheTransfer()
    {
        TestResponse stalled = TestResponse::text("#EXTM3U\n");
        stalled.stall = true;
        m_server.route(u"/cancelada"_s, stalled);
        QFuture<XtreamResult<QString>> future = PlaylistParser::download(m_server.url(u"/cancelada"_s), u"UA"_s);
        // Cancelling only after the server has the request makes sure a transfer is in flight.
        // Since the response stalls, only the cancel can finish the future.
        QTRY_COMPARE(m_server.requestsTo(u"/cancelada"_s).size(), 1);
        future.cancel();
        QTRY_VERIFY(future.isFinished());
        QVERIFY(future.isCanceled());
    }

    void readsFileAddresses()
    {
        QTemporaryDir folder;
        QFile file(folder.filePath(u"lista.m3u"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#EXTM3U\nhttp://e.com/1.ts\n");
        file.close();
        const XtreamResult<QString> found = waitFor(PlaylistParser::download(QUrl::fromLocalFile(file.fileName()), u"UA"_s));
        QVERIFY2(found, qPrintable(messageOf(found)));
        QCOMPARE(found.value(), u"#EXTM3U\nhttp://e.com/1.ts\n"_s);

        const XtreamResult<QString> missing = waitFor(PlaylistParser::download(QUrl::fromLocalFile(folder.filePath(u"no.m3u"_s)), u"UA"_s));
        // A file address that does not exist fails as a transport error, not with an HTTP status.
        QVERIFY(missing.transportError());
    }

    void neverLogsTheAccountOfTheAddress()
    {
        m_server.route(u"/get.php"_s, TestResponse::text("no", 401));
        QStringList log;
        capturedLog = &log;
        const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
        // Turns on every 'nabrio.*' category so that debug lines are written too and can be
        // searched for the credentials.
        QLoggingCategory::setFilterRules(u"nabrio.*=true"_s);
        const XtreamResult<QString> result =
            waitFor(PlaylistParser::download(m_server.url(u"/get.php?username=juanito&password=s3cretito&type=m3u_plus"_s), u"UA"_s));
        // The handler, filter rules and pointer are restored before any check, because a failing
        // QVERIFY returns early and would otherwise leave the handler writing into this function's
        // local list.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        capturedLog = nullptr;
        QVERIFY(!result);
        // A non-empty log proves the download did log something, so the absence of the credentials
        // below is meaningful.
        QVERIFY(!log.isEmpty());
        QVERIFY2(!log.join(u'\n').contains(u"s3cretito"_s), qPrintable(log.join(u'\n')));
        QVERIFY(!log.join(u'\n').contains(u"juanito"_s));
    }
};

QTEST_GUILESS_MAIN(PlaylistDownloadTest)
#include "tst_playlistdownload.moc"
