// Failures of downloads: the problems, the alert, the log and the texts that explain them.
#include "DownloadTestSupport.h"

#include "downloads/DownloadProblems.h"
#include "foundation/Localized.h"
#include "foundation/Redaction.h"

#include <QSignalSpy>
#include <QtTest>

// Declared before the data table below first uses the type.
Q_DECLARE_METATYPE(PeekAnswer)

using State = DownloadRecord::State;

class TestDownloadProblems : public QObject
{
    Q_OBJECT

private:
    static DownloadProblem notFound()
    {
        return DownloadProblems::httpProblem(404, QUrl(QStringLiteral("http://panel.example:8080/movie/ana/secreta/42.mkv")));
    }

    // A fixture whose one download is running.
    static void startOne(EngineFixture &fixture, const PlaybackRequest &request)
    {
        fixture.engine().download(request);
    }

    static QString bodyFile(const QTemporaryDir &dir, const QByteArray &bytes)
    {
        const QString path = dir.path() + QStringLiteral("/body");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

private Q_SLOTS:
    void initTestCase() { Localized::setCurrent(AppLanguage::spanish); }
    void cleanup()
    {
        Localized::setCurrent(AppLanguage::spanish);
        Redaction::clearSecretsForTesting();
    }

    void logKeepsTheNewestEighty_data()
    {
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("firstKept");
        QTest::newRow("eighty") << 80 << 1;
        QTest::newRow("the 81st drops the first") << 81 << 2;
        QTest::newRow("two hundred") << 200 << 121;
    }
    void logKeepsTheNewestEighty()
    {
        QFETCH(int, written);
        QFETCH(int, firstKept);
        EngineFixture fixture;
        fixture.seed({ makeRecord(QStringLiteral("movie-1"), State::queued) });
        const QString id = recordID(QStringLiteral("movie-1"));
        for (int line = 1; line <= written; ++line)
            fixture.engine().log(id, QString::number(line));
        const QList<DownloadLogEntry> log = *fixture.engine().record(id)->log;
        QCOMPARE(log.size(), std::min(written, 80));
        for (int i = 0; i < log.size(); ++i)
            QCOMPARE(log.at(i).text, QString::number(firstKept + i));
        // No record, no line.
        fixture.engine().log(QStringLiteral("nobody"), QStringLiteral("x"));
    }

    void explainsHttpStatuses_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("withAddress");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("hasHint");

        QTest::newRow("302 without address") << 302 << false << "Respuesta inesperada (HTTP 302)"
                                             << "El servidor respondió con el código HTTP 302." << false;
        QTest::newRow("401") << 401 << true << "Acceso denegado" << "El servidor rechazó la descarga (HTTP 401)." << true;
        QTest::newRow("403") << 403 << true << "Acceso denegado" << "El servidor rechazó la descarga (HTTP 403)." << true;
        QTest::newRow("404") << 404 << true << "Archivo no encontrado" << "El servidor ya no tiene este archivo." << true;
        QTest::newRow("410 as 404") << 410 << true << "Archivo no encontrado" << "El servidor ya no tiene este archivo." << true;
        QTest::newRow("429") << 429 << true << "Demasiadas peticiones" << "El servidor pide esperar (HTTP 429)." << true;
        QTest::newRow("503") << 503 << true << "Error del servidor" << "El servidor falló al responder (HTTP 503)." << true;
        QTest::newRow("600") << 600 << true << "Respuesta inesperada (HTTP 600)" << "El servidor respondió con el código HTTP 600." << false;
        QTest::newRow("400") << 400 << true << "Respuesta inesperada (HTTP 400)" << "El servidor respondió con el código HTTP 400." << false;
    }
    void explainsHttpStatuses()
    {
        QFETCH(int, status);
        QFETCH(bool, withAddress);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(bool, hasHint);
        const std::optional<QUrl> address = withAddress ? std::optional(QUrl(QStringLiteral("http://panel.example:8080/movie/ana/secreta/42.mkv"))) : std::nullopt;
        const DownloadProblem problem = DownloadProblems::httpProblem(status, address);
        QCOMPARE(problem.title, title);
        QCOMPARE(problem.message, message);
        QCOMPARE(problem.hint.has_value(), hasHint);
        QCOMPARE(problem.details, withAddress ? QStringList { QStringLiteral("Servidor: panel.example:8080") } : QStringList {});
    }

    void problemsSpeakTheLanguageInForce()
    {
        Localized::setCurrent(AppLanguage::english);
        const DownloadProblem problem = notFound();
        QCOMPARE(problem.title, L("Archivo no encontrado"));
        QVERIFY(problem.title != QStringLiteral("Archivo no encontrado"));
        QVERIFY(problem.details.first().startsWith(QStringLiteral("Server: ")));
    }

    void fullTextJoinsMessageAndHint()
    {
        DownloadProblem problem { QStringLiteral("T"), QStringLiteral("Mensaje."), std::nullopt, {} };
        QCOMPARE(problem.fullText(), QStringLiteral("Mensaje."));
        problem.hint = QStringLiteral("Pista.");
        QCOMPARE(problem.fullText(), QStringLiteral("Mensaje. Pista."));
    }

    void failureRaisesANamedAlertAndLogsTheProblem_data()
    {
        QTest::addColumn<bool>("episode");
        QTest::addColumn<QString>("name");
        QTest::newRow("episode") << true << "Faro · T1 · E2";
        QTest::newRow("movie") << false << "Película";
    }
    void failureRaisesANamedAlertAndLogsTheProblem()
    {
        QFETCH(bool, episode);
        QFETCH(QString, name);
        const PlaybackRequest request = episode ? episodeRequest(QStringLiteral("Faro"), 1, 2) : movieRequest(QStringLiteral("movie-42"));
        const QString id = LibraryKey::make(*request.playlistID, *request.itemID);
        EngineFixture fixture;
        QSignalSpy alerts(&fixture.engine(), &DownloadManager::alertChanged);
        startOne(fixture, request);
        QCOMPARE(fixture.engine().record(id)->state, State::downloading);

        fixture.engine().fail(id, notFound());
        const DownloadRecord failed = *fixture.engine().record(id);
        QCOMPARE(failed.state, State::failed);
        QCOMPARE(failed.errorTitle, std::optional(QStringLiteral("Archivo no encontrado")));
        QCOMPARE(failed.errorText, std::optional(notFound().fullText()));
        QStringList lines;
        for (const DownloadLogEntry &entry : *failed.log)
            lines.append(entry.text);
        QCOMPARE(lines.mid(1), (QStringList { QStringLiteral("ERROR · Archivo no encontrado"), notFound().message, *notFound().hint,
                                   QStringLiteral("Servidor: panel.example:8080") }));
        QVERIFY(!fixture.engine().hasTransfer(id));

        QCOMPARE(alerts.size(), 1);
        const DownloadAlert alert = *fixture.engine().alert();
        QCOMPARE(alert.recordID, id);
        QCOMPARE(alert.name, name);
        QCOMPARE(alert.title, notFound().title);
        QCOMPARE(alert.message, notFound().fullText());
        QCOMPARE(fixture.engine().alertValue().recordID, id);
        // Saved.
        fixture.start();
        QCOMPARE(fixture.engine().record(id)->state, State::failed);
    }

    void secondFailureIsANewAlert()
    {
        EngineFixture fixture;
        fixture.seed({ makeRecord(QStringLiteral("movie-1"), State::downloading) });
        const QString id = recordID(QStringLiteral("movie-1"));
        fixture.engine().markFailed(0, notFound());
        const DownloadAlert first = *fixture.engine().alert();
        fixture.engine().markFailed(0, notFound());
        const DownloadAlert second = *fixture.engine().alert();
        QVERIFY(first.id != second.id);
        QCOMPARE(second.message, first.message);
    }

    void failLeavesARecordNoLongerUnderWay_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("paused") << int(State::paused);
        QTest::newRow("queued") << int(State::queued);
        QTest::newRow("done") << int(State::done);
    }
    void failLeavesARecordNoLongerUnderWay()
    {
        QFETCH(int, state);
        const DownloadRecord record = makeRecord(QStringLiteral("movie-1"), State(state));
        EngineFixture fixture;
        fixture.seed({ record });
        QSignalSpy alerts(&fixture.engine(), &DownloadManager::alertChanged);
        fixture.engine().fail(record.id, notFound());
        QCOMPARE(*fixture.engine().record(record.id), record);
        QCOMPARE(alerts.size(), 0);
        fixture.engine().fail(QStringLiteral("nobody"), notFound());
    }

    void bodySnippets_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected"); // "-": none

        QByteArray mp4("\x00\x00\x00\x18" "ftypmp42\x00\x00\x00\x00" "mp42isom", 24);
        while (mp4.size() < 600)
            mp4.append(char(mp4.size() % 256));
        QTest::newRow("video container") << mp4 << "http://h.example/movie/ana/secreta/1.mp4" << "-";
        QTest::newRow("invalid UTF-8") << QByteArray("ab\xff\xfe\xfd text") << "http://h.example/1.mp4" << "-";
        QTest::newRow("empty") << QByteArray() << "http://h.example/1.mp4" << "-";
        QTest::newRow("only blanks") << QByteArray(" \n\t ") << "http://h.example/1.mp4" << "-";
        QTest::newRow("html repeating the address")
            << QByteArray("<html>\n  <body>Access to http://panel.example:8080/movie/ana/secreta/42.mkv denied   for ana</body></html>")
            << "http://panel.example:8080/movie/ana/secreta/42.mkv" << "<html> <body>Access to panel.example:8080 denied for •••</body></html>";
        QTest::newRow("segments before the file masked, kind words and short ones kept")
            << QByteArray("path get/streaming/ab/cuenta9/x.ts ok") << "http://h.example/get/streaming/ab/cuenta9/x.ts"
            << "path •••/streaming/ab/•••/x.ts ok";
        QTest::newRow("user and password of the authority") << QByteArray("login pepe with clave77 refused")
                                                            << "http://pepe:clave77@h.example/v/1.mp4" << "login ••• with ••• refused";
        QTest::newRow("query password masked") << QByteArray("bad request get.php?username=luis&password=zeta123&type=m3u")
                                               << "http://h.example/get.php?username=luis&password=zeta123" << "bad request get.php?username=***&password=***&type=m3u";
        QTest::newRow("long text cut at 300") << QByteArray(500, 'a') << "http://h.example/1.mp4" << QString(300, QLatin1Char('a'));
    }
    void bodySnippets()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const std::optional<QString> snippet = DownloadProblems::bodySnippet(bodyFile(dir, body), QUrl(address));
        QCOMPARE(snippet.value_or(QStringLiteral("-")), expected);
    }

    void noSnippetOfAMissingFile()
    {
        QVERIFY(!DownloadProblems::bodySnippet(QStringLiteral("/nonexistent/body"), std::nullopt));
    }

    void responseDetailsNameWhatCame()
    {
        const QStringList lines = DownloadProblems::responseDetails(
            ResponseFacts { 200, QStringLiteral("text/html"), QStringLiteral("nginx") }, 1234, QStringLiteral("<html>"));
        QCOMPARE(lines, (QStringList { QStringLiteral("Respuesta: HTTP 200 · text/html · 1234 bytes"), QStringLiteral("Software del servidor: nginx"),
                            QStringLiteral("Contenido recibido: <html>") }));
        QCOMPARE(DownloadProblems::responseDetails(std::nullopt, 0, std::nullopt), QStringList {});
    }

    void peekLines_data()
    {
        QTest::addColumn<PeekAnswer>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no answer") << PeekAnswer { std::nullopt, std::nullopt, std::nullopt, std::nullopt, QStringLiteral("Connection refused") }
                                   << "Sin respuesta del servidor: Connection refused";
        QTest::newRow("nothing at all") << PeekAnswer {} << "Sin respuesta del servidor: —";
        QTest::newRow("full") << PeekAnswer { 206, QStringLiteral("video/mp4"), 1, 1'500'000'000, std::nullopt }
                              << "Respuesta del servidor: HTTP 206 · video/mp4 · 1,5 GB";
        QTest::newRow("empty type, no size") << PeekAnswer { 404, QString(), std::nullopt, 0, std::nullopt } << "Respuesta del servidor: HTTP 404";
    }
    void peekLines()
    {
        QFETCH(PeekAnswer, answer);
        QFETCH(QString, expected);
        QCOMPARE(DownloadProblems::peekLine(answer), expected);
    }

    void hostLabels_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("with port") << "http://user:pass@panel.example:8080/movie/a/b/1.mp4" << "panel.example:8080";
        QTest::newRow("without port") << "https://cdn.example/x.mp4" << "cdn.example";
        QTest::newRow("without host") << "file:///tmp/x.mp4" << "—";
    }
    void hostLabels()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(DownloadProblems::hostLabel(QUrl(address)), expected);
    }

    void redactWithoutAddressStillMasksSecrets()
    {
        Redaction::registerSecret(QStringLiteral("clave-larga"));
        QCOMPARE(DownloadProblems::redact(QStringLiteral("usa clave-larga"), std::nullopt), QStringLiteral("usa ***"));
    }

    void logTextHasHeaderAndDatedLines()
    {
        DownloadRecord record = makeEpisode(QStringLiteral("Faro"), 1, 2, State::failed);
        record.errorTitle = QStringLiteral("Archivo no encontrado");
        const QDateTime written(QDate(2026, 3, 5), QTime(21, 7, 9), Qt::LocalTime);
        record.log = QList<DownloadLogEntry> { { written.toUTC(), QStringLiteral("Añadida a la cola.") },
            { written.addSecs(60).toUTC(), QStringLiteral("ERROR · Archivo no encontrado") } };
        EngineFixture fixture;
        QCOMPARE(fixture.engine().logText(record),
            QStringLiteral("Faro · T1 · E2\nServidor: panel.example:8080\nError: Archivo no encontrado\n\n"
                           "05/03 21:07:09  Añadida a la cola.\n05/03 21:08:09  ERROR · Archivo no encontrado"));

        const DownloadRecord quiet = makeRecord(QStringLiteral("movie-1"), State::queued);
        QCOMPARE(fixture.engine().logText(quiet), QStringLiteral("movie-1\nServidor: panel.example:8080\n"));
    }
};

QTEST_GUILESS_MAIN(TestDownloadProblems)
#include "tst_downloadproblems.moc"
