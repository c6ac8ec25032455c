/*
 * Tests XtreamClient end to end against a local TestServer, and calls XtreamDecoding directly on
 * hand-written and captured JSON. Helpers in the anonymous namespace build a client whose base
 * address points at the test server, load corpus files, answer /player_api.php by its action item,
 * and block on each returned future with run. Each slot starts its own server, so requests
 * recorded in one test never show up in another. The Spanish locale is set once before all slots,
 * which is why most expected messages are Spanish. A mutex-guarded string list collects log output
 * for the check that credentials stay out of logs.
 */
#include "FutureWait.h"
#include "TestEnvironment.h"
#include "TestServer.h"

#include "foundation/Localized.h"
#include "foundation/Redaction.h"
#include "sources/XtreamClient.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// Default credentials; many expected query strings and stream paths below embed these exact
// values, so changing them means changing those literals too.
const QString user = QStringLiteral("juan");
const QString password = QStringLiteral("s3cr3t");

// Copies the server's base URL and replaces its path with prefix, so an empty prefix gives the
// root. With prefix "/pre", requests land on /pre/player_api.php, which is where
// sendsQueryItemsInOrderWithHeaders looks for them. The "TestAgent/1.0" agent set here is the one
// the header check expects.
XtreamClient clientFor(
    const TestServer &server, const QString &username = user, const QString &pass = password, const QString &prefix = QString())
{
    QUrl base = server.baseUrl();
    base.setPath(prefix);
    return XtreamClient(XtreamCredentials { base, username, pass }, QStringLiteral("TestAgent/1.0"));
}

// Reads a whole corpus file. A missing file stops the entire run with qFatal rather than failing a
// single test, since no later comparison on its content would mean anything.
QByteArray corpus(const QString &relative)
{
    QFile file(corpusPath(relative));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing corpus file %s", qPrintable(relative));
    return file.readAll();
}

// How a PHP panel reads a query value: "+" is a blank, then %XX escapes.
QString formDecoded(const QString &encodedValue)
{
    // The fully encoded value is ASCII only, so toLatin1 loses nothing. "+" must become a blank
    // before percent-decoding: "a%2Bb" has no raw "+", so it decodes to "a+b", while the raw "a+b"
    // gives "a b". Done in the other order, an escaped plus would wrongly turn into a blank.
    QByteArray bytes = encodedValue.toLatin1();
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

// The answer to each action of a panel, served at /player_api.php.
void servePanel(TestServer &server, const QHash<QString, TestResponse> &answers)
{
    // The lambda copies answers by value, so the table lives on after servePanel returns. An
    // account request carries no action item, so its lookup key is the empty string; that is why
    // tests answering accountInfo register their body under QString().
    server.route(QStringLiteral("/player_api.php"), [answers](const RecordedRequest &request) {
        const QString action = request.query.queryItemValue(QStringLiteral("action"));
        // Any action without its own answer gets "{}" with the default status, so tests that only
        // inspect the sent requests still get a reply the client can read.
        return answers.value(action, TestResponse::json("{}"));
    });
}

// Blocks on the future through waitFor. An empty result means the request never finished, and
// qFatal stops the whole run because no comparison that follows could be trusted. The finished
// result is moved out to the caller.
template <typename T> XtreamResult<T> run(QFuture<XtreamResult<T>> future)
{
    auto result = waitFor(std::move(future));
    if (!result)
        qFatal("request did not finish");
    return std::move(*result);
}

// Log lines gathered by captureMessage; it is only filled while that handler is installed in
// reportsTransportErrorsWithoutCredentials.
QStringList captured;
// A Qt message handler can be called from any thread that logs, so every append goes through this
// lock.
QMutex capturedLock;

// Ignores the type and context and keeps only the message text, because the check that uses it
// only searches that text.
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    QMutexLocker lock(&capturedLock);
    captured.append(message);
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows that QFETCH reads in the
// slot of the same name.
class XtreamClientTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before every other slot. messagesFollowTheLanguage switches to English for a
    // moment and sets Spanish again before comparing anything.
    void initTestCase() { Localized::setCurrent(AppLanguage::spanish); }

    void normalizesServerAddresses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // Rows show the rules: a missing scheme becomes http, scheme and host are lowercased, a
        // trailing php script name goes along with its query and fragment, and user info, port and
        // path prefix stay.
        QTest::newRow("scheme added, port kept") << "panel.example:8080"
                                                 << "http://panel.example:8080";
        QTest::newRow("blanks and trailing slash") << "  http://panel.example:8080/ \n"
                                                   << "http://panel.example:8080";
        QTest::newRow("secure scheme in capitals") << "HTTPS://Panel.Example"
                                                   << "https://panel.example";
        QTest::newRow("script name and query") << "http://panel.example/player_api.php?username=a&password=b"
                                               << "http://panel.example";
        QTest::newRow("other script name") << "panel.example:25461/get.php"
                                           << "http://panel.example:25461";
        // The script name is matched without regard to case, and only that last segment goes, so
        // the "/pre" prefix stays.
        QTest::newRow("script name in capitals and fragment") << "http://panel.example/pre/Player_API.PHP#x"
                                                              << "http://panel.example/pre";
        // Several trailing slashes collapse together with the last one, while inner segments stay
        // as typed.
        QTest::newRow("path prefix kept") << "http://panel.example/pre/sub///"
                                          << "http://panel.example/pre/sub";
        QTest::newRow("user info kept") << "http://a:b@panel.example:81/x/"
                                        << "http://a:b@panel.example:81/x";
        QTest::newRow("fragment dropped") << "panel.example/#top"
                                          << "http://panel.example";
        // An empty expected string stands for no URL at all, since the test maps a missing result
        // to QString().
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks") << " \t\n "
                                << "";
        // A scheme with no host, or only a script path after an empty host, is refused rather than
        // completed.
        QTest::newRow("no host") << "http://"
                                 << "";
        QTest::newRow("no host, secure") << "https:///player_api.php"
                                         << "";
        // A port that is not a number makes the whole address unusable.
        QTest::newRow("bad port") << "panel.example:port"
                                  << "";
    }

    void normalizesServerAddresses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        const auto url = XtreamClient::normalizedServerURL(typed);
        // FullyEncoded makes escaping and user info part of the comparison; a missing result turns
        // into an empty string so it can match the blank rows.
        QCOMPARE(url ? url->toString(QUrl::FullyEncoded) : QString(), expected);
    }

    void sendsQueryItemsInOrderWithHeaders()
    {
        TestServer server;
        QVERIFY(server.start());
        servePanel(server, {});
        const XtreamClient client = clientFor(server, user, password, QStringLiteral("/pre"));

        // Sent first so that requests.at(0) is the guide request; the limit item goes before
        // stream_id in the expected query.
        run(client.shortEPG(QStringLiteral("17"), 4));
        run(client.accountInfo());

        const QList<RecordedRequest> requests = server.requestsTo(QStringLiteral("/pre/player_api.php"));
        QCOMPARE(requests.size(), 2);
        // This exact string pins the item order too: credentials first, then action, then the
        // action's own items.
        QCOMPARE(requests.at(0).query.toString(QUrl::FullyEncoded),
            QStringLiteral("username=juan&password=s3cr3t&action=get_short_epg&limit=4&stream_id=17"));
        // accountInfo sends the credentials only, with no action item, which is why servePanel
        // answers it under the empty key.
        QCOMPARE(requests.at(1).query.toString(QUrl::FullyEncoded), QStringLiteral("username=juan&password=s3cr3t"));
        QVERIFY(!requests.at(1).query.hasQueryItem(QStringLiteral("action")));
        QCOMPARE(requests.at(0).header("User-Agent"), QByteArray("TestAgent/1.0"));
        // The client asks for JSON explicitly on every request; only the first request is checked
        // here.
        QCOMPARE(requests.at(0).header("Accept"), QByteArray("application/json"));
    }

    void sendsEachActionWithItsParameters()
    {
        TestServer server;
        QVERIFY(server.start());
        servePanel(server, {});
        const XtreamClient client = clientFor(server);
        // Radio has no category action of its own; the first two expected entries show that both
        // live and radio ask get_live_categories.
        run(client.categories(MediaKind::live));
        run(client.categories(MediaKind::radio));
        run(client.categories(MediaKind::movie));
        run(client.categories(MediaKind::series));
        run(client.liveStreams());
        run(client.movies());
        run(client.series());
        run(client.seriesInfo(QStringLiteral("9")));
        run(client.movieDetails(QStringLiteral("8")));

        QStringList queries;
        for (const RecordedRequest &request : server.requestsTo(QStringLiteral("/player_api.php")))
            queries.append(request.query.toString(QUrl::FullyEncoded).section(QLatin1Char('&'), 2));
        QCOMPARE(queries,
            QStringList({ "action=get_live_categories", "action=get_live_categories", "action=get_vod_categories",
                "action=get_series_categories", "action=get_live_streams", "action=get_vod_streams", "action=get_series",
                "action=get_series_info&series_id=9", "action=get_vod_info&vod_id=8" }));
    }

    // Each row pairs a typed credential with the exact escaped form that must appear on the wire,
    // so a form-style decoder on the panel gets the typed text back.
    void queryValuesReachThePanelAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        // A raw "+" would be read by the panel as a blank, so a typed plus must go out as %2B.
        QTest::newRow("plus") << "a+b"
                              << "a%2Bb";
        QTest::newRow("ampersand and hash") << "a&b#c"
                                            << "a%26b%23c";
        // A typed "%25" is not taken as an escape: its percent sign is escaped again, giving
        // "100%2525", so the panel receives the same five characters that were typed.
        QTest::newRow("percent") << "100%25"
                                 << "100%2525";
        QTest::newRow("blank, slash, question mark") << "a b/c?d"
                                                     << "a%20b%2Fc%3Fd";
        // Non-ASCII letters go out as percent-escaped UTF-8 bytes.
        QTest::newRow("accented") << "contraseña"
                                  << "contrase%C3%B1a";
        QTest::newRow("equals") << "x=y"
                                << "x%3Dy";
    }

    void queryValuesReachThePanelAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        TestServer server;
        QVERIFY(server.start());
        servePanel(server, {});
        // The same text is used as both user name and password, so one row checks both query
        // items.
        run(clientFor(server, typed, typed).accountInfo());
        const QList<RecordedRequest> requests = server.requests();
        QCOMPARE(requests.size(), 1);
        const QUrlQuery &query = requests.first().query;
        QCOMPARE(query.queryItemValue(QStringLiteral("password"), QUrl::FullyEncoded), sent);
        QCOMPARE(query.queryItemValue(QStringLiteral("username"), QUrl::FullyEncoded), sent);
        // Decoding the sent form the way a PHP panel does must give back exactly what was typed.
        QCOMPARE(formDecoded(query.queryItemValue(QStringLiteral("password"), QUrl::FullyEncoded)), typed);
    }

    void describesEveryError_data()
    {
        QTest::addColumn<XtreamError>("error");
        QTest::addColumn<QString>("message");
        // The status text is appended to the message exactly as given, with no change of case.
        QTest::newRow("accountDisabled") << XtreamError::accountDisabled("Banned") << "La cuenta no está activa. Estado: Banned";
        QTest::newRow("http") << XtreamError::http(404) << "El servidor respondió con el código HTTP 404.";
        QTest::newRow("badServerURL") << XtreamError::badServerURL()
                                      << "La dirección del servidor no es válida. Usa el formato http://servidor:puerto";
        QTest::newRow("authFailed") << XtreamError::authFailed() << "Usuario o contraseña incorrectos.";
        QTest::newRow("emptyResponse") << XtreamError::emptyResponse() << "El servidor no devolvió datos.";
        QTest::newRow("decoding") << XtreamError::decoding() << "No se pudo interpretar la respuesta del servidor.";
    }

    void describesEveryError()
    {
        QFETCH(XtreamError, error);
        QFETCH(QString, message);
        QCOMPARE(error.message(), message);
        // A result built from the error must report the same text; int is only a placeholder
        // payload type.
        QCOMPARE(XtreamResult<int>(error).errorMessage(), message);
    }

    void messagesFollowTheLanguage()
    {
        // The messages are read while English is active and Spanish is set again before any
        // comparison, because a failing QCOMPARE returns from the slot and would otherwise leave
        // later tests in English.
        Localized::setCurrent(AppLanguage::english);
        const QString http = XtreamError::http(503).message();
        const QString address = XtreamError::badServerURL().message();
        // An active login with no status yields accountDisabled with a localized placeholder for
        // the status: "Desconocido" in Spanish rows, ending in " Unknown" here.
        const QString unknown = XtreamDecoding::accountInfo("{\"user_info\":{\"auth\":1}}").errorMessage();
        Localized::setCurrent(AppLanguage::spanish);
        QCOMPARE(http, QStringLiteral("The server answered with HTTP code 503."));
        // The example address format inside the message stays as written in both languages.
        QCOMPARE(address, QStringLiteral("The server address isn't valid. Use the format http://servidor:puerto"));
        QVERIFY2(unknown.endsWith(QStringLiteral(" Unknown")), qPrintable(unknown));
    }

    void checksTheAccount_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("status");
        QTest::addColumn<std::optional<XtreamError>>("error");
        const std::optional<XtreamError> ok;
        // auth is accepted as a number, a string or a boolean across these rows, and the returned
        // status keeps the case the panel sent.
        QTest::newRow("active") << QByteArray("{\"user_info\":{\"auth\":1,\"status\":\"Active\"}}") << "Active" << ok;
        QTest::newRow("active in capitals keeps its case")
            << QByteArray("{\"user_info\":{\"auth\":\"1\",\"status\":\"ACTIVE\"}}") << "ACTIVE" << ok;
        QTest::newRow("activo") << QByteArray("{\"user_info\":{\"auth\":true,\"status\":\"activo\"}}") << "activo" << ok;
        // With auth granted, a status outside the accepted ones (Active in any case, or "activo")
        // still fails as accountDisabled with that status.
        QTest::newRow("banned") << QByteArray("{\"user_info\":{\"auth\":1,\"status\":\"Banned\"}}") << ""
                                << std::optional(XtreamError::accountDisabled("Banned"));
        // With auth granted and no status at all, the account counts as disabled with the
        // placeholder status.
        QTest::newRow("no status") << QByteArray("{\"user_info\":{\"auth\":1}}") << ""
                                   << std::optional(XtreamError::accountDisabled("Desconocido"));
        // A reply with no user_info block is read as a refused login, not as a decoding failure.
        QTest::newRow("no user block") << QByteArray("{\"server_info\":{}}") << "" << std::optional(XtreamError::authFailed());
        // With auth 0 the result is authFailed unless the status is Expired or Disabled; those two
        // report accountDisabled carrying the status instead.
        QTest::newRow("auth false") << QByteArray("{\"user_info\":{\"auth\":0,\"status\":\"Active\"}}") << ""
                                    << std::optional(XtreamError::authFailed());
        QTest::newRow("refused as invalid") << QByteArray("{\"user_info\":{\"auth\":0,\"status\":\"Invalid\"}}") << ""
                                            << std::optional(XtreamError::authFailed());
        QTest::newRow("refused as expired") << QByteArray("{\"user_info\":{\"auth\":0,\"status\":\"Expired\"}}") << ""
                                            << std::optional(XtreamError::accountDisabled("Expired"));
        QTest::newRow("refused as disabled") << QByteArray("{\"user_info\":{\"auth\":0,\"status\":\"Disabled\"}}") << ""
                                             << std::optional(XtreamError::accountDisabled("Disabled"));
        // Anything that is not a JSON object, including HTML and a JSON array, is a decoding
        // error.
        QTest::newRow("not JSON") << QByteArray("<html>Bad gateway</html>") << "" << std::optional(XtreamError::decoding());
        QTest::newRow("a list") << QByteArray("[]") << "" << std::optional(XtreamError::decoding());
    }

    void checksTheAccount()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, status);
        QFETCH(std::optional<XtreamError>, error);
        TestServer server;
        QVERIFY(server.start());
        // Registered under the empty key because accountInfo sends no action item.
        servePanel(server, { { QString(), TestResponse::json(answer) } });
        const auto result = run(clientFor(server).accountInfo());
        if (error) {
            QVERIFY(!result.hasValue());
            QVERIFY(result.xtreamError());
            // Checks both the error value and the text it gives through the result, so both must
            // agree.
            QCOMPARE(*result.xtreamError(), *error);
            QCOMPARE(result.errorMessage(), error->message());
        } else {
            QVERIFY(result.hasValue());
            QCOMPARE(result.value().status, status);
        }
    }

    // A status outside success wins over the body: the 403 row carries an auth 0 body that would
    // otherwise give authFailed, yet it must report http(403). A 200 with an empty body reports
    // emptyResponse.
    void reportsHttpStatusesAndEmptyBodies_data()
    {
        QTest::addColumn<TestResponse>("response");
        QTest::addColumn<XtreamError>("error");
        QTest::newRow("404") << TestResponse::text("not here", 404) << XtreamError::http(404);
        QTest::newRow("500 with JSON") << TestResponse::json("[]", 500) << XtreamError::http(500);
        QTest::newRow("403") << TestResponse::json("{\"user_info\":{\"auth\":0}}", 403) << XtreamError::http(403);
        QTest::newRow("empty body") << TestResponse::json("") << XtreamError::emptyResponse();
    }

    void reportsHttpStatusesAndEmptyBodies()
    {
        QFETCH(TestResponse, response);
        QFETCH(XtreamError, error);
        TestServer server;
        QVERIFY(server.start());
        // The same response answers every action, so lists and the guide fail in the same way as
        // the account request.
        server.route(QStringLiteral("/player_api.php"), response);
        const XtreamClient client = clientFor(server);
        // Every request fails the same way before its answer is read, lists included.
        const auto account = run(client.accountInfo());
        const auto movies = run(client.movies());
        const auto guide = run(client.shortEPG(QStringLiteral("1"), 2));
        // Each pointer must be non-null, meaning every request reports an XtreamError and not a
        // value.
        for (const XtreamError *reported : { account.xtreamError(), movies.xtreamError(), guide.xtreamError() }) {
            QVERIFY(reported);
            QCOMPARE(*reported, error);
        }
        // Only the http kind carries a code to fill into the message template.
        if (error.kind == XtreamError::Kind::http)
            QCOMPARE(account.errorMessage(), QStringLiteral("El servidor respondió con el código HTTP %1.").arg(error.code));
    }

    // The first route answers 302 with an absolute Location on the same server and scheme; success
    // proves the client followed it and decoded the second route.
    void followsRedirectsWithinTheSameScheme()
    {
        TestServer server;
        QVERIFY(server.start());
        TestResponse moved = TestResponse::text("", 302);
        // toEncoded gives the exact bytes for the Location header.
        moved.headers.append({ "Location", server.url(QStringLiteral("/new/player_api.php")).toEncoded() });
        server.route(QStringLiteral("/player_api.php"), moved);
        server.route(QStringLiteral("/new/player_api.php"), TestResponse::json("{\"user_info\":{\"auth\":1,\"status\":\"Active\"}}"));
        const auto result = run(clientFor(server).accountInfo());
        QVERIFY(result.hasValue());
    }

    // For the same HTML body, list-type calls succeed empty, movie details succeed with nothing in
    // them, and only the account and series-info calls fail with a decoding error.
    void undecodableListsAreEmptyButUndecodableRecordsFail()
    {
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/player_api.php"), TestResponse::text("<html><body>Error de base de datos</body></html>"));
        const XtreamClient client = clientFor(server);

        // All three requests run one after another while the initializer list is built, before the
        // loop checks any of them.
        for (const auto &list : { run(client.liveStreams()), run(client.movies()), run(client.series()) }) {
            QVERIFY(list.hasValue());
            QVERIFY(list.value().isEmpty());
        }
        const auto categories = run(client.categories(MediaKind::series));
        QVERIFY(categories.hasValue());
        QVERIFY(categories.value().isEmpty());
        const auto guide = run(client.shortEPG(QStringLiteral("1"), 4));
        QVERIFY(guide.hasValue());
        QVERIFY(guide.value().isEmpty());
        const auto details = run(client.movieDetails(QStringLiteral("1")));
        QVERIFY(details.hasValue());
        // The value is itself optional; empty means no movie could be read, which still counts as
        // success.
        QVERIFY(!details.value());

        const auto account = run(client.accountInfo());
        QVERIFY(account.xtreamError());
        QCOMPARE(*account.xtreamError(), XtreamError::decoding());
        const auto seasons = run(client.seriesInfo(QStringLiteral("1")));
        QVERIFY(seasons.xtreamError());
        QCOMPARE(*seasons.xtreamError(), XtreamError::decoding());
    }

    void reportsTransportErrorsWithoutCredentials()
    {
        TestServer server;
        QVERIFY(server.start());
        // Taking the address and then closing the server leaves a port that refuses connections,
        // so the request fails at the transport level.
        const QUrl base = server.baseUrl();
        server.close();
        // The secret holds "#" and "+", which change under percent encoding, so both the raw and
        // the escaped form are searched for below.
        const QString secret = QStringLiteral("k9#Zq+Lw");
        const XtreamClient client(XtreamCredentials { base, QStringLiteral("maria.lopez"), secret }, QStringLiteral("TestAgent/1.0"));

        // Turns on debug output for that category so the client's log lines are actually emitted
        // and captured.
        QLoggingCategory::setFilterRules(QStringLiteral("nabrio.sources.debug=true"));
        captured.clear();
        // The handler is installed only around the one request and the previous one restored right
        // after, and the filter rules are reset, so later tests log normally.
        const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
        const auto result = run(client.movies());
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());

        QVERIFY(!result.hasValue());
        QVERIFY(result.transportError());
        QCOMPARE(result.transportError()->code, QNetworkReply::ConnectionRefusedError);
        QCOMPARE(result.errorMessage(), QStringLiteral("No se pudo conectar con el servidor."));
        // A non-empty capture proves logging happened, so the checks below that nothing leaked are
        // not passing on an empty list.
        QVERIFY(!captured.isEmpty());
        const QString encodedSecret = QString::fromLatin1(QUrl::toPercentEncoding(secret));
        for (const QString &text : captured + QStringList { result.errorMessage() }) {
            QVERIFY2(!text.contains(secret) && !text.contains(encodedSecret), qPrintable(text));
            QVERIFY2(!text.contains(QStringLiteral("maria.lopez")), qPrintable(text));
        }
    }

    void stalledAnswerEndsWithATransportError()
    {
        TestServer server;
        QVERIFY(server.start());
        TestResponse stalled = TestResponse::json("[]");
        // A stalled response never completes, so only the client's timeout can end the request.
        stalled.stall = true;
        server.route(QStringLiteral("/player_api.php"), stalled);
        XtreamClient client = clientFor(server);
        // setTimeout needs a non-const client, hence the non-const copy; 150 ms keeps the test
        // short.
        client.setTimeout(std::chrono::milliseconds(150));
        const auto result = run(client.liveStreams());
        QVERIFY(result.transportError());
        // The timeout surfaces as a cancelled operation, with its own message about the server not
        // answering in time.
        QCOMPARE(result.transportError()->code, QNetworkReply::OperationCanceledError);
        QCOMPARE(result.errorMessage(), QStringLiteral("El servidor no contestó a tiempo. Puede estar saturado o caído."));
    }

    // The announced length comes from the server: a false one must not decide how much memory is taken.
    void answerAnnouncingAnAbsurdLengthDoesNotTakeTheMemory()
    {
        // A raw QTcpServer lets the reply claim a length that is never sent; port 0 lets the
        // system pick a free one.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        // The socket comes from nextPendingConnection, which makes it a child of the server, so it
        // goes away with the server at the end of the test.
        connect(&server, &QTcpServer::newConnection, &server, [&server] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                // Discards the request, then claims a body of about 10^15 bytes but sends only
                // two, and closes the connection.
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 999999999999999\r\n\r\n[]");
                socket->disconnectFromHost();
            });
        });
        // The base address is built from the port the system actually picked.
        const QUrl base(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
        const XtreamClient client(XtreamCredentials { base, user, password }, QStringLiteral("TestAgent/1.0"));
        // The network layer ends such an answer as a cut connection, or now and then as the
        // body it got; either way the request ends.
        const auto result = run(client.movies());
        // Either ending is accepted, but a value must be an empty list and a failure must carry
        // the cut-connection message.
        if (result.hasValue())
            QVERIFY(result.value().isEmpty());
        else
            QCOMPARE(result.errorMessage(), QStringLiteral("Se cortó la conexión"));
    }

    void unusableBaseAddressFailsBeforeAnyRequest()
    {
        // "panel/no-host" has no scheme or host, and no server exists in this test at all, so any
        // reply can only come from the client itself.
        const XtreamClient client(XtreamCredentials { QUrl(QStringLiteral("panel/no-host")), user, password }, QStringLiteral("x"));
        const auto result = run(client.accountInfo());
        QVERIFY(result.xtreamError());
        QCOMPARE(*result.xtreamError(), XtreamError::badServerURL());
    }

    void marksCategoriesWithTheAskedKind()
    {
        TestServer server;
        QVERIFY(server.start());
        servePanel(server,
            { { QStringLiteral("get_live_categories"),
                TestResponse::json("[{\"category_id\":\"3\",\"category_name\":\"Radio\"},{\"category_id\":\"\",\"category_name\":\"X\"},"
                                   "{\"category_id\":1,\"category_name\":\"News\"}]") } });
        // Radio is answered from the live category action. The entry with an empty id is dropped,
        // the numeric id 1 is read as "1", and each kept category is marked with the kind that was
        // asked for.
        const auto radio = run(clientFor(server).categories(MediaKind::radio));
        QVERIFY(radio.hasValue());
        QCOMPARE(radio.value(), (QList<MediaCategory> { { "3", "Radio", MediaKind::radio }, { "1", "News", MediaKind::radio } }));
    }

    void convertsCatalogueLists()
    {
        TestServer server;
        QVERIFY(server.start());
        servePanel(server,
            {
                { QStringLiteral("get_live_streams"),
                    TestResponse::json(
                        "[{\"stream_id\":\"\",\"name\":\"Sin "
                        "id\"},{\"stream_id\":5,\"name\":\"B\",\"num\":\"2\",\"epg_channel_id\":\"b.tv\","
                        "\"category_id\":\"1\",\"stream_icon\":\"http://x.example/b.png\"},{\"stream_id\":\"4\",\"name\":\"A\","
                        "\"epg_channel_id\":42}]") },
                { QStringLiteral("get_vod_streams"),
                    TestResponse::json("[{\"stream_id\":456,\"name\":\"Matrix\",\"added\":\"1609459200\",\"rating\":8.5,"
                                       "\"container_extension\":\"mkv\",\"year\":1999,\"genre\":\"Action\",\"plot\":\"P\"}]") },
                { QStringLiteral("get_series"),
                    TestResponse::json(
                        "[{\"series_id\":789,\"name\":\"BB\",\"cover\":\"http://x.example/c.jpg\",\"last_modified\":\"1609459200\","
                        "\"backdrop_path\":[\"http://x.example/bd.jpg\"],\"cast\":\"C\",\"director\":\"D\",\"releaseDate\":\"2008\"}]") },
            });
        const XtreamClient client = clientFor(server);

        const auto live = run(client.liveStreams());
        QVERIFY(live.hasValue());
        // Three entries arrive but the one with an empty stream_id is dropped, leaving two.
        QCOMPARE(live.value().size(), 2);
        MediaItem channel;
        // Ids are the stream id prefixed by kind: "live-", "movie-" or "series-".
        channel.id = "live-5";
        channel.streamID = "5";
        channel.name = "B";
        channel.kind = MediaKind::live;
        channel.logo = AddressText::of(QUrl("http://x.example/b.png"));
        channel.group.set(&MediaGroup::categoryID, "1");
        channel.epgChannelID = "b.tv";
        // The channel number arrives as the string "2" and is read as the integer 2; stream_icon
        // becomes the logo.
        channel.number = 2;
        QCOMPARE(live.value().at(0), channel);
        QCOMPARE(live.value().at(1).id, QStringLiteral("live-4"));
        // A guide key sent as a number is read as its text.
        QCOMPARE(live.value().at(1).epgChannelID, QStringLiteral("42"));

        const auto movies = run(client.movies());
        QVERIFY(movies.hasValue());
        MediaItem movie;
        movie.id = "movie-456";
        movie.streamID = "456";
        movie.name = "Matrix";
        movie.kind = MediaKind::movie;
        // For movies the container extension sits in the shared group block. A numeric year is
        // read as text, and the "added" string of seconds becomes addedAt.
        movie.group.set(&MediaGroup::containerExtension, "mkv");
        movie.rating = 8.5;
        movie.details.edit().plot = "P";
        movie.details.edit().year = "1999";
        movie.details.edit().genre = "Action";
        movie.addedAt = 1609459200.0;
        QCOMPARE(movies.value(), QList<MediaItem> { movie });

        const auto series = run(client.series());
        QVERIFY(series.hasValue());
        MediaItem show;
        show.id = "series-789";
        show.streamID = "789";
        show.name = "BB";
        show.kind = MediaKind::series;
        // For series, cover becomes the logo, releaseDate becomes the year, the one-entry
        // backdrop_path list gives the backdrop, and last_modified gives addedAt.
        show.logo = AddressText::of(QUrl("http://x.example/c.jpg"));
        show.details.edit().year = "2008";
        show.details.edit().cast = "C";
        show.details.edit().director = "D";
        show.addedAt = 1609459200.0;
        show.details.edit().backdrop = AddressText::of(QUrl("http://x.example/bd.jpg"));
        QCOMPARE(series.value(), QList<MediaItem> { show });
    }

    void panelListsShareOneBlockPerGroup_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qsizetype>("blocks");
        // Live channels and series name no container: one block per category.
        QTest::newRow("live") << int(MediaKind::live) << qsizetype(2);
        QTest::newRow("movies") << int(MediaKind::movie) << qsizetype(4);
        QTest::newRow("series") << int(MediaKind::series) << qsizetype(2);
    }
    void panelListsShareOneBlockPerGroup()
    {
        QFETCH(int, kind);
        QFETCH(qsizetype, blocks);
        QByteArray body = "[";
        for (int i = 0; i < 12; ++i) {
            // Series entries are keyed by series_id, the other kinds by stream_id; ids start at 1.
            body += (i ? ",{" : "{") + QByteArray(MediaKind(kind) == MediaKind::series ? "\"series_id\":" : "\"stream_id\":")
                + QByteArray::number(i + 1) + ",\"name\":\"N\",\"category_id\":\"" + QByteArray::number(i % 2)
                + "\",\"container_extension\":\"" + (i % 3 ? "mkv" : "mp4") + "\"}";
        }
        body += "]";
        const QList<MediaItem> items = MediaKind(kind) == MediaKind::live ? XtreamDecoding::liveStreams(body)
            : MediaKind(kind) == MediaKind::movie                         ? XtreamDecoding::movies(body)
                                                                          : XtreamDecoding::series(body);
        QCOMPARE(items.size(), 12);
        QSet<const MediaGroup *> found;
        for (qsizetype i = 0; i < items.size(); ++i) {
            QCOMPARE(items.at(i).group->categoryID, QString::number(i % 2));
            // The block's address is collected, so items that share one block add only a single
            // entry to the set.
            found.insert(&*items.at(i).group);
        }
        QCOMPARE(found.size(), blocks);
        // Items 2 and 10 are both in category 0 and both mkv (2 % 3 = 2, 10 % 3 = 1), so they
        // share a block for every kind.
        QVERIFY(items.at(2).group.sharesBlockWith(items.at(10).group));
    }

    void groupsEpisodesIntoSeasons()
    {
        // Season 2 takes its name from the seasons list; the other seasons get a default
        // "Temporada N". An episode without a title gets "Episodio N", a missing or empty
        // container becomes "mp4", and ids gain "s-" and "ep-" prefixes.
        const QByteArray answer
            = "{"
              "\"seasons\": [{\"season_number\": 2, \"name\": \"Segunda\"}],"
              "\"info\": {\"plot\": \"P\", \"cover\": \"http://x.example/c.jpg\", \"release_date\": \"2001\", \"rating\": \"7\"},"
              "\"episodes\": {"
              "\"2\": [{\"id\": \"22\", \"episode_num\": 2, \"title\": \"B\"}, {\"id\": \"21\", \"episode_num\": 1, \"title\": \"A\"}],"
              "\"1\": [{\"id\": \"11\", \"episode_num\": 1}],"
              "\"01\": [{\"id\": \"12\", \"episode_num\": 2, \"title\": \"Doce\", \"container_extension\": \"\"}],"
              "\"extra\": [{\"id\": \"31\", \"episode_num\": 1, \"season\": 3, \"container_extension\": \"mkv\"}],"
              "\"loose\": [{\"id\": \"13\", \"episode_num\": 0, \"title\": \"Cero\"}],"
              "\"empty\": [],"
              "\"x2\": [{\"id\": \"24\", \"episode_num\": 1, \"title\": \"A bis\", \"season\": 2}]"
              "}"
              "}";
        // The decoder is called directly, so no server is involved.
        const auto result = XtreamDecoding::seriesInfo(answer);
        QVERIFY(result.hasValue());
        const XtreamSeriesInfo &info = result.value();

        QStringList seasons;
        for (const Season &season : info.seasons) {
            QStringList episodes;
            for (const Episode &episode : season.episodes)
                episodes.append(QStringLiteral("%1:S%2E%3:%4:%5")
                                    .arg(episode.id)
                                    .arg(episode.seasonNumber)
                                    .arg(episode.episodeNumber)
                                    .arg(episode.title, episode.containerExtension));
            // Each season is flattened to "id|name|episodes" so the whole structure can be
            // compared in one QCOMPARE.
            seasons.append(season.id + QLatin1Char('|') + season.name + QLatin1Char('|') + episodes.join(QLatin1Char(',')));
        }
        // Groups "01" and "1" share season 1; "loose" and "empty" fall back to season 1; "extra" follows its
        // first episode; within a season equal numbers keep their order of collection ("01" before "1"
        // before "loose", "2" before "x2").
        QCOMPARE(seasons,
            QStringList({ "s-1|Temporada 1|ep-13:S1E0:Cero:mp4,ep-11:S1E1:Episodio 1:mp4,ep-12:S1E2:Doce:mp4",
                "s-2|Segunda|ep-21:S2E1:A:mp4,ep-24:S2E1:A bis:mp4,ep-22:S2E2:B:mp4", "s-3|Temporada 3|ep-31:S3E1:Episodio 1:mkv" }));
        QVERIFY(info.details);
        QCOMPARE(info.details->plot, std::optional<QString>("P"));
        QCOMPARE(info.details->year, std::optional<QString>("2001"));
        // The rating arrives as the string "7" and is read as the number 7.
        QCOMPARE(info.details->rating, std::optional<double>(7));
        QCOMPARE(info.details->cover, std::optional<QUrl>(QUrl("http://x.example/c.jpg")));
        // The info block has no backdrop, so the field stays empty.
        QVERIFY(!info.details->backdrop);
    }

    void seriesWithoutInfoHasNoDetails()
    {
        // Both episodes and info arrive as empty arrays instead of objects; decoding still
        // succeeds, with no seasons and no details.
        const auto result = XtreamDecoding::seriesInfo("{\"episodes\":[],\"info\":[]}");
        QVERIFY(result.hasValue());
        QVERIFY(result.value().seasons.isEmpty());
        QVERIFY(!result.value().details);
    }

    void ordersAndCleansTheGuide()
    {
        const QByteArray answer
            = "{\"epg_listings\": ["
              "{\"id\": \"3\", \"title\": \"TGF0ZQ\", \"description\": \"\", \"start_timestamp\": 300, \"stop_timestamp\": 400},"
              "{\"id\": \"1\", \"title\": \"RWFybHk=\", \"description\": \"IEZpcnN0IHNob3cg\", \"start_timestamp\": 100, "
              "\"stop_timestamp\": 200},"
              "{\"id\": \"2\", \"title\": \"Same start\", \"start_timestamp\": \"100\", \"stop_timestamp\": 150},"
              "{\"id\": \"4\", \"title\": \"   \", \"start_timestamp\": 500, \"stop_timestamp\": 600},"
              "{\"id\": \"5\", \"title\": \"Zero length\", \"start_timestamp\": 700, \"stop_timestamp\": 700},"
              "{\"id\": \"6\", \"title\": \"Backwards\", \"start_timestamp\": 900, \"stop_timestamp\": 800},"
              "{\"id\": \"7\", \"title\": \"No end\", \"start_timestamp\": 1000},"
              "{\"id\": \"8\", \"title\": \"No start\", \"stop_timestamp\": 1000}"
              "]}";
        const QList<EPGEntry> guide = XtreamDecoding::shortEPG(answer);
        QStringList shown;
        for (const EPGEntry &entry : guide)
            shown.append(QStringLiteral("%1:%2:%3:%4").arg(entry.id, entry.title, entry.details).arg(entry.start.toSecsSinceEpoch()));
        // Entries come back ordered by start, and the start "100" sent as a string is accepted.
        // Entries 5, 6, 7 and 8 are dropped: zero length, an end before the start, no end, no
        // start. A blank title becomes "Sin título", and entries 1 and 3 arrive encoded while the
        // expected list holds their readable text.
        QCOMPARE(shown, QStringList({ "1:Early:First show:100", "2:Same start::100", "3:Late::300", "4:Sin título::500" }));
        // The end time is read from stop_timestamp and compared in UTC.
        QCOMPARE(guide.at(0).end, QDateTime::fromSecsSinceEpoch(200, Qt::UTC));
    }

    void guideIsNotCutToTheLimit()
    {
        TestServer server;
        QVERIFY(server.start());
        QByteArray listings;
        // Six listings starting at 1000, 1010, … 1050, each five seconds long.
        for (int i = 0; i < 6; ++i)
            listings += QStringLiteral("%1{\"id\":\"%2\",\"title\":\"T\",\"start_timestamp\":%3,\"stop_timestamp\":%4}")
                            .arg(i ? "," : "")
                            .arg(i)
                            .arg(1000 + i * 10)
                            .arg(1005 + i * 10)
                            .toUtf8();
        servePanel(server, { { QStringLiteral("get_short_epg"), TestResponse::json("{\"epg_listings\":[" + listings + "]}") } });
        const auto guide = run(clientFor(server).shortEPG(QStringLiteral("17"), 2));
        QVERIFY(guide.hasValue());
        // Limit 2 only travels to the panel; the client keeps all six entries it receives.
        QCOMPARE(guide.value().size(), 6);
    }

    void movieDetailsTakeTheInfoBlock()
    {
        const auto item
            = XtreamDecoding::movieDetails(corpus(QStringLiteral("xtream/worldofiptv-docs/get_vod_info.json")), QStringLiteral("456"));
        QVERIFY(item);
        QCOMPARE(item->id, QStringLiteral("movie-456"));
        QCOMPARE(item->streamID, QStringLiteral("456"));
        // The info block has no name, and the name of the movie data is not used.
        QCOMPARE(item->name, QString());
        QCOMPARE(item->group->containerExtension, std::optional<QString>("mkv"));
        QCOMPARE(urlOf(item->logo), std::optional<QUrl>(QUrl("http://example.com/posters/matrix.jpg")));
        QCOMPARE(urlOf(item->details->backdrop), std::optional<QUrl>(QUrl("http://example.com/backdrops/matrix1.jpg")));
        QCOMPARE(item->details->durationSeconds, std::optional<double>(8160));
        QCOMPARE(item->details->year, std::optional<QString>("1999-03-31"));
        // The details answer carries no category, so the group has none.
        QVERIFY(!item->group->categoryID);

        // Without an info object, or with info as an array, no movie is produced.
        QVERIFY(!XtreamDecoding::movieDetails("{\"movie_data\":{\"name\":\"X\"}}", QStringLiteral("1")));
        QVERIFY(!XtreamDecoding::movieDetails("{\"info\":[]}", QStringLiteral("1")));
    }

    void buildsStreamAddresses()
    {
        // Addresses take the form base path / kind / user / password / id.extension.
        const XtreamClient client(XtreamCredentials { QUrl("http://panel.example:8080/pre"), user, password }, QString());
        QCOMPARE(client.liveURL("17", LiveFormat::ts).toString(QUrl::FullyEncoded),
            QStringLiteral("http://panel.example:8080/pre/live/juan/s3cr3t/17.ts"));
        QCOMPARE(client.liveURL("17", LiveFormat::hls).toString(QUrl::FullyEncoded),
            QStringLiteral("http://panel.example:8080/pre/live/juan/s3cr3t/17.m3u8"));
        // The extension is trimmed of blanks but keeps its case, and a missing or blank one falls
        // back to "mp4".
        QCOMPARE(client.movieURL("5", QStringLiteral(" mkv \n")).toString(QUrl::FullyEncoded),
            QStringLiteral("http://panel.example:8080/pre/movie/juan/s3cr3t/5.mkv"));
        QCOMPARE(client.movieURL("5", QStringLiteral("MKV")).path(), QStringLiteral("/pre/movie/juan/s3cr3t/5.MKV"));
        QCOMPARE(client.movieURL("5", std::nullopt).path(), QStringLiteral("/pre/movie/juan/s3cr3t/5.mp4"));
        QCOMPARE(client.movieURL("5", QStringLiteral("  ")).path(), QStringLiteral("/pre/movie/juan/s3cr3t/5.mp4"));
        QCOMPARE(client.episodeURL("90", QStringLiteral("avi")).toString(QUrl::FullyEncoded),
            QStringLiteral("http://panel.example:8080/pre/series/juan/s3cr3t/90.avi"));
        // Two builds from the same inputs must give the same address.
        QCOMPARE(client.episodeURL("90", std::nullopt), client.episodeURL("90", std::nullopt));

        // With no path prefix the kind segment follows the host directly.
        const XtreamClient plain(XtreamCredentials { QUrl("http://panel.example"), user, password }, QString());
        QCOMPARE(
            plain.liveURL("1", LiveFormat::ts).toString(QUrl::FullyEncoded), QStringLiteral("http://panel.example/live/juan/s3cr3t/1.ts"));
    }

    void awkwardCredentialsStayOnePathSegment_data()
    {
        QTest::addColumn<QString>("awkward");
        // Each value holds characters that could split a path, start a query or fragment, look
        // like an escape, or, like "..", be collapsed as a dot segment.
        QTest::newRow("slash and question mark") << "a/b?c";
        QTest::newRow("hash") << "pa#ss";
        QTest::newRow("plus and blank") << "p+ w";
        QTest::newRow("percent") << "50%2F";
        QTest::newRow("dots") << "..";
        QTest::newRow("accented") << "año";
    }

    void awkwardCredentialsStayOnePathSegment()
    {
        QFETCH(QString, awkward);
        const XtreamClient client(XtreamCredentials { QUrl("http://panel.example/pre"), awkward, awkward }, QString());
        for (const QUrl &url : { client.liveURL(awkward, LiveFormat::ts), client.movieURL(awkward, std::nullopt),
                 client.episodeURL(awkward, QStringLiteral("mkv")) }) {
            const QString encoded = url.toString(QUrl::FullyEncoded);
            QVERIFY2(url.isValid(), qPrintable(encoded));
            QVERIFY2(!url.hasQuery() && !url.hasFragment(), qPrintable(encoded));
            QCOMPARE(url.host(), QStringLiteral("panel.example"));
            // A path like "/pre/live/u/p/id.ts" splits into "", "pre", "live", "u", "p" and
            // "id.ts", which is six parts, so parts 3 and 4 must decode to the credentials and
            // part 5 to the id plus its extension.
            const QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
            QCOMPARE(segments.size(), 6);
            QCOMPARE(QUrl::fromPercentEncoding(segments.at(3).toLatin1()), awkward);
            QCOMPARE(QUrl::fromPercentEncoding(segments.at(4).toLatin1()), awkward);
            QVERIFY(QUrl::fromPercentEncoding(segments.at(5).toLatin1()).startsWith(awkward + QLatin1Char('.')));
            // Sent as built: the address that goes on the wire is the same text.
            QCOMPARE(QUrl::fromEncoded(encoded.toLatin1()).toString(QUrl::FullyEncoded), encoded);
        }
    }

    void readsEveryCapturedAccountAnswer_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<std::optional<XtreamError>>("error");
        QTest::addColumn<XtreamAccountInfo>("expected");
        // Expected records are built by position, so their values must follow XtreamAccountInfo's
        // field order; the third record has nothing in the second place.
        XtreamAccountInfo media24 { "Active", QDateTime::fromSecsSinceEpoch(1782972755, Qt::UTC), false, 0, 1, { "m3u8", "ts", "mp4" } };
        XtreamAccountInfo docs { "Active", QDateTime::fromSecsSinceEpoch(1735689600, Qt::UTC), false, 1, 2, { "ts", "m3u8" } };
        XtreamAccountInfo xcvm { "Active", std::nullopt, false, 0, 1, { "m3u8", "ts", "rtmp" } };
        QTest::newRow("media24") << "xtream/provider-captures/media24_auth_user_info.json" << std::optional<XtreamError>() << media24;
        QTest::newRow("documented") << "xtream/worldofiptv-docs/auth_user_info.json" << std::optional<XtreamError>() << docs;
        // Failing rows pass a default XtreamAccountInfo that is never compared.
        QTest::newRow("invalid login") << "xtream/worldofiptv-docs/auth_user_info_example2.json" << std::optional(XtreamError::authFailed())
                                       << XtreamAccountInfo();
        QTest::newRow("expired account") << "xtream/worldofiptv-docs/auth_user_info_example3.json"
                                         << std::optional(XtreamError::accountDisabled("Expired")) << XtreamAccountInfo();
        QTest::newRow("xc_vm") << "xtream/xc_vm-docs/auth_user_info.json" << std::optional<XtreamError>() << xcvm;
    }

    void readsEveryCapturedAccountAnswer()
    {
        QFETCH(QString, file);
        QFETCH(std::optional<XtreamError>, error);
        QFETCH(XtreamAccountInfo, expected);
        TestServer server;
        QVERIFY(server.start());
        // Registered under the empty key because accountInfo sends no action item.
        servePanel(server, { { QString(), TestResponse::json(corpus(file)) } });
        const auto result = run(clientFor(server).accountInfo());
        if (error) {
            QVERIFY(result.xtreamError());
            QCOMPARE(*result.xtreamError(), *error);
        } else {
            QVERIFY(result.hasValue());
            QCOMPARE(result.value(), expected);
        }
    }

    void readsEveryCapturedCatalogueAnswer_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QList<int>>("counts"); // live, movie, series categories; live, movies, series
        QTest::addColumn<QString>("firstMovie");
        QTest::newRow("worldofiptv") << "xtream/worldofiptv-docs" << QList<int> { 4, 4, 3, 2, 2, 1 } << "movie-456|The Matrix|mkv|8.7";
        // firstMovie is "id|name|container|rating" for the first movie in the list.
        QTest::newRow("xc_vm") << "xtream/xc_vm-docs" << QList<int> { 2, 2, 1, 1, 1, 1 } << "movie-1|The Dark Knight (2008)|mp4|8.5";
    }

    void readsEveryCapturedCatalogueAnswer()
    {
        QFETCH(QString, folder);
        QFETCH(QList<int>, counts);
        QFETCH(QString, firstMovie);
        TestServer server;
        QVERIFY(server.start());
        QHash<QString, TestResponse> answers;
        // Each action name is also the corpus file name, as in folder/get_vod_streams.json.
        for (const QString action :
            { "get_live_categories", "get_vod_categories", "get_series_categories", "get_live_streams", "get_vod_streams", "get_series" })
            answers.insert(action, TestResponse::json(corpus(folder + QLatin1Char('/') + action + QStringLiteral(".json"))));
        servePanel(server, answers);
        const XtreamClient client = clientFor(server);

        // Gathered in the same order as the counts column, so one comparison checks all six lists.
        const QList<int> read { int(run(client.categories(MediaKind::live)).value().size()),
            int(run(client.categories(MediaKind::movie)).value().size()), int(run(client.categories(MediaKind::series)).value().size()),
            int(run(client.liveStreams()).value().size()), int(run(client.movies()).value().size()),
            int(run(client.series()).value().size()) };
        QCOMPARE(read, counts);
        const MediaItem movie = run(client.movies()).value().first();
        QCOMPARE(QStringLiteral("%1|%2|%3|%4")
                     .arg(movie.id, movie.name, movie.group->containerExtension.value_or(""))
                     .arg(movie.rating.value_or(0)),
            firstMovie);
        const MediaItem series = run(client.series()).value().first();
        // The first series of each capture must carry both a backdrop and an addedAt value.
        QVERIFY(series.details->backdrop);
        QVERIFY(series.addedAt);
    }

    void readsEveryCapturedDetailAnswer()
    {
        const auto media24 = XtreamDecoding::seriesInfo(corpus(QStringLiteral("xtream/provider-captures/media24_get_series_info.json")));
        QVERIFY(media24.hasValue());
        QCOMPARE(media24.value().seasons.size(), 1);
        // Episode ids gain the "ep-" prefix; this capture has no still image for its first
        // episode.
        const Episode first = media24.value().seasons.first().episodes.first();
        QCOMPARE(first.id, QStringLiteral("ep-26032"));
        QCOMPARE(first.title, QStringLiteral("Дочь среды - сестра беды"));
        QVERIFY(!first.still);
        QCOMPARE(media24.value().details->year, std::optional<QString>("2022"));
        QVERIFY(!media24.value().details->backdrop);

        // Both documented captures must name their first season "Season 1" and give the first
        // episode a still, a duration and a series backdrop.
        for (const QString file : { "xtream/worldofiptv-docs/get_series_info.json", "xtream/xc_vm-docs/get_series_info.json" }) {
            const auto info = XtreamDecoding::seriesInfo(corpus(file));
            QVERIFY2(info.hasValue(), qPrintable(file));
            QCOMPARE(info.value().seasons.first().name, QStringLiteral("Season 1"));
            QVERIFY(info.value().seasons.first().episodes.first().still);
            QVERIFY(info.value().seasons.first().episodes.first().durationSeconds);
            QVERIFY(info.value().details->backdrop);
        }

        const auto movie = XtreamDecoding::movieDetails(corpus(QStringLiteral("xtream/provider-captures/media24_get_vod_info.json")), "7");
        QVERIFY(movie);
        QCOMPARE(movie->name, QStringLiteral("Дивизион"));
        QCOMPARE(movie->details->year, std::optional<QString>("2019"));
        QCOMPARE(movie->rating, std::optional<double>(7.9));
        // A cast that is present but empty stays an empty string rather than becoming absent,
        // while a missing container stays empty.
        QCOMPARE(movie->details->cast, std::optional<QString>(""));
        QVERIFY(!movie->details->backdrop);
        QVERIFY(!movie->group->containerExtension);
        // The second capture only has to produce a movie at all.
        QVERIFY(XtreamDecoding::movieDetails(corpus(QStringLiteral("xtream/xc_vm-docs/get_vod_info.json")), "1"));

        const QList<EPGEntry> documented = XtreamDecoding::shortEPG(corpus(QStringLiteral("xtream/worldofiptv-docs/get_short_epg.json")));
        QCOMPARE(documented.size(), 2);
        QCOMPARE(documented.at(0).title, QStringLiteral("Morning News"));
        QCOMPARE(documented.at(1).start, QDateTime::fromSecsSinceEpoch(1735030800, Qt::UTC));
        const QList<EPGEntry> xcvm = XtreamDecoding::shortEPG(corpus(QStringLiteral("xtream/xc_vm-docs/get_short_epg.json")));
        QCOMPARE(xcvm.size(), 1);
        QCOMPARE(xcvm.at(0).id, QStringLiteral("1"));
        // Start times from this capture are compared as a UTC date and time.
        QCOMPARE(xcvm.at(0).start, QDateTime(QDate(2022, 8, 15), QTime(7, 0), Qt::UTC));
        QCOMPARE(xcvm.at(0).details, QStringLiteral("Daily morning news update."));
    }

    void credentialsCompareByAllFields()
    {
        // Copies compare equal and hash alike; changing the password alone must make them unequal.
        const XtreamCredentials a { QUrl("http://panel.example"), "u", "p" };
        XtreamCredentials b = a;
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        b.password = "q";
        QVERIFY(a != b);
    }
};

// Builds a main on QCoreApplication with no GUI, which still provides the event loop the network
// requests need.
QTEST_GUILESS_MAIN(XtreamClientTest)
#include "tst_xtreamclient.moc"
