// The playlist editor's form, its connection test and saving, over a real store on a temporary
// data folder, a fake panel and a local list server.
#include "EditorTestSupport.h"

#include "FakePanel.h"
#include "TestEnvironment.h"
#include "TestServer.h"
#include "foundation/AppPaths.h"
#include "model/UUIDText.h"
#include "playlists/PlaylistEditorModel.h"
#include "playlists/PlaylistTestReport.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <sys/stat.h>

using namespace StoreTest;

namespace {

// Two entries under /live/ ending in .ts and one under /stream/ ending in .mp3. The expected
// reports count them as 2 channels and 1 radio.
const QString m3uMixed = QStringLiteral("#EXTM3U\n"
                                        "#EXTINF:-1,Canal Uno\nhttp://h.example/live/u/p/1.ts\n"
                                        "#EXTINF:-1,Canal Dos\nhttp://h.example/live/u/p/2.ts\n"
                                        "#EXTINF:-1,Radio Sol\nhttp://h.example/stream/sol.mp3\n");
// One /movie/ .mp4 entry and two /series/ .mkv entries with season-episode names. The expected
// reports count them as 1 movie and 2 series.
const QString m3uFilms = QStringLiteral("#EXTM3U\n"
                                        "#EXTINF:-1,Una película\nhttp://h.example/movie/u/p/10.mp4\n"
                                        "#EXTINF:-1,Una serie S01E01\nhttp://h.example/series/u/p/20.mkv\n"
                                        "#EXTINF:-1,Otra serie S01E02\nhttp://h.example/series/u/p/21.mkv\n");

// The fake panel on its own server; its account request can be held back.
class Panel
{
public:
    // The server must start or the whole run stops. Each request to /player_api.php passes its
    // path and fully encoded query to FakePanel, and the panel's status, content type and body are
    // copied into the response.
    explicit Panel(FakePanelOptions options = {})
        : m_panel(std::move(options))
    {
        if (!m_server.start())
            qFatal("the test server did not start");
        m_server.route(QStringLiteral("/player_api.php"), [this](const RecordedRequest &request) {
            const FakePanelAnswer answer = m_panel.answer(request.path, request.query.toString(QUrl::FullyEncoded));
            TestResponse response;
            response.status = answer.status;
            response.contentType = answer.contentType;
            response.body = answer.body;
            // hold is read at the moment each request arrives, so setting it after construction
            // affects every later request.
            response.held = hold;
            return response;
        });
    }
    TestServer &server() { return m_server; }
    QString address() const { return m_server.baseUrl().toString(); }
    bool hold = false;

private:
    // m_panel is declared before m_server, so it is built first and destroyed last. The server and
    // its route, which uses m_panel through this, go away first.
    FakePanel m_panel;
    TestServer m_server;
};

// Sets the kind first, then a fixed name, the server, the user and the password.
void fillPanel(PlaylistEditorModel &form, const QString &server, const QString &user, const QString &password)
{
    form.setKind(int(PlaylistKind::xtream));
    form.setName(QStringLiteral("Mi panel"));
    form.setServerURL(server);
    form.setUsername(user);
    form.setPassword(password);
}

// Runs the test and waits for its outcome.
bool runTest(PlaylistEditorModel &form)
{
    form.test();
    // Pumps events until testing() turns false, for at most 15 s. On timeout it returns false, so
    // a caller's QVERIFY fails instead of reading a half-finished result.
    return QTest::qWaitFor([&form] { return !form.testing(); }, 15000);
}

// Returns an empty path if the file cannot be opened. The write's result is not checked.
QString writeTempFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return path;
}

} // namespace

class PlaylistEditorTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Installed once as the platform services. Its answer is the file chooser's scripted reply,
    // and askedTitle and askedFilters record what was asked.
    std::shared_ptr<ScriptedPlatform> m_platform = std::make_shared<ScriptedPlatform>();
    // A fresh store on the data folder for every test, made in init and dropped in cleanup.
    std::unique_ptr<EditorStore> m_store;
    // Lives for the whole test case, so files written by one test stay for later ones.
    QTemporaryDir m_files;

    AppStore &store() { return m_store->store(); }

private Q_SLOTS:
    void initTestCase()
    {
        Platform::setServices(m_platform);
        QVERIFY(m_files.isValid());
    }
    void init()
    {
        m_store = std::make_unique<EditorStore>();
        // With no scripted answer the chooser returns nothing, which
        // aCancelledChooserChangesNothing relies on.
        m_platform->answer.reset();
    }
    void cleanup() { m_store.reset(); }
    void cleanupTestCase() { Platform::setServices(nullptr); }

    // --- The form --------------------------------------------------------------------------------

    void aNewSheetStartsEmpty()
    {
        // A new sheet has the add title and button, panel kind, automatic format, all fields
        // empty, nothing to save or test, and no file. Switching to a list address keeps the
        // format automatic.
        PlaylistEditorModel form;
        form.begin();
        QCOMPARE(form.title(), QStringLiteral("Agregar lista"));
        QCOMPARE(form.primaryButtonText(), QStringLiteral("Agregar"));
        QCOMPARE(form.kind(), int(PlaylistKind::xtream));
        QCOMPARE(form.format(), int(PlaylistFormat::automatic));
        for (const QString &field : { form.name(), form.serverURL(), form.username(), form.password(), form.sourceURL() })
            QVERIFY(field.isEmpty());
        QVERIFY(!form.canSave());
        QVERIFY(!form.canTest());
        QVERIFY(!form.hasTestResult());
        QVERIFY(!form.hasFileName());
        QCOMPARE(form.fileRowText(), QStringLiteral("Ningún archivo seleccionado"));
        form.setKind(int(PlaylistKind::remoteURL));
        QCOMPARE(form.format(), int(PlaylistFormat::automatic));
    }

    void editingFillsTheFormAndLocksTheKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("panel") << int(PlaylistKind::xtream);
        QTest::newRow("list address") << int(PlaylistKind::remoteURL);
        QTest::newRow("local file") << int(PlaylistKind::localFile);
    }
    // The stored record has every field filled whatever its kind, plus a copy in the data folder
    // and a password with surrounding spaces in the keychain under its id. The form must bring all
    // of them back unchanged, with the password untrimmed.
    void editingFillsTheFormAndLocksTheKind()
    {
        QFETCH(int, kind);
        Playlist stored = panelPlaylist(QStringLiteral("Guardada"));
        stored.kind = PlaylistKind(kind);
        stored.format = PlaylistFormat::json;
        stored.sourceURLString = QStringLiteral("http://127.0.0.1:9/lista.json");
        stored.localFileName = uuidText(stored.id) + QStringLiteral(".json");
        // Writes the stored copy into the data folder, which is what lets the file row name it and
        // saving be allowed.
        writeFile(*stored.localFileName, "[]");
        AppStoreTestAccess::setPlaylists(store(), { stored });
        QVERIFY(Keychain::set(QStringLiteral(" clave "), stored.idText()));

        PlaylistEditorModel form;
        form.begin(stored.idText());
        QCOMPARE(form.title(), QStringLiteral("Editar lista"));
        QCOMPARE(form.primaryButtonText(), QStringLiteral("Guardar"));
        QCOMPARE(form.kind(), kind);
        QCOMPARE(form.format(), int(PlaylistFormat::json));
        QCOMPARE(form.name(), stored.name);
        QCOMPARE(form.serverURL(), stored.serverURL);
        QCOMPARE(form.username(), stored.username);
        QCOMPARE(form.sourceURL(), stored.sourceURLString);
        QCOMPARE(form.password(), QStringLiteral(" clave "));
        // The file row names the stored copy, and that copy is enough to save.
        QVERIFY(form.hasFileName());
        QCOMPARE(form.fileRowText(), *stored.localFileName);
        QVERIFY(form.canSave());

        // Asks for a different kind value; while editing, the kind stays locked.
        form.setKind((kind + 1) % 3);
        QCOMPARE(form.kind(), kind);
    }

    // The name and the panel's server and user must be non-blank after trimming, but a password of
    // one space counts. A list address is trimmed and needs a scheme (http and ftp both pass) and
    // no blank inside. A local file needs an adopted path. canTest must agree with canSave in
    // every row.
    void canSave_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("file");
        QTest::addColumn<bool>("expected");
        const int panel = int(PlaylistKind::xtream), list = int(PlaylistKind::remoteURL), local = int(PlaylistKind::localFile);
        QTest::newRow("panel complete") << panel << "Mi panel" << "host:8080" << "demo" << "secret" << "" << false << true;
        QTest::newRow("blank name") << panel << "   " << "host:8080" << "demo" << "secret" << "" << false << false;
        QTest::newRow("password of one space") << panel << "Mi panel" << "host:8080" << "demo" << " " << "" << false << true;
        QTest::newRow("empty password") << panel << "Mi panel" << "host:8080" << "demo" << "" << "" << false << false;
        QTest::newRow("user of spaces") << panel << "Mi panel" << "host:8080" << "   " << "secret" << "" << false << false;
        QTest::newRow("server of spaces") << panel << "Mi panel" << "  " << "demo" << "secret" << "" << false << false;
        QTest::newRow("address without scheme") << list << "Lista" << "" << "" << "" << "proveedor.example/lista.m3u" << false << false;
        QTest::newRow("http address") << list << "Lista" << "" << "" << "" << " http://proveedor.example/lista.m3u " << false << true;
        QTest::newRow("ftp address") << list << "Lista" << "" << "" << "" << "ftp://proveedor.example/lista.m3u" << false << true;
        QTest::newRow("address with a blank") << list << "Lista" << "" << "" << "" << "http://proveedor .example/x" << false << false;
        QTest::newRow("no file") << local << "Archivo" << "" << "" << "" << "" << false << false;
        QTest::newRow("chosen file") << local << "Archivo" << "" << "" << "" << "" << true << true;
    }
    void canSave()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, server);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, address);
        QFETCH(bool, file);
        QFETCH(bool, expected);
        PlaylistEditorModel form;
        form.begin();
        form.setKind(kind);
        form.setName(name);
        form.setServerURL(server);
        form.setUsername(user);
        form.setPassword(password);
        form.setSourceURL(address);
        // The adopted path need not exist; canSave only asks that a file was chosen.
        if (file)
            form.adopt(m_files.filePath(QStringLiteral("lista.m3u")));
        // The name is set again after adopt, because adopting fills a blank name from the file
        // name and the row's name column must win.
        form.setName(name);
        QCOMPARE(form.canSave(), expected);
        QCOMPARE(form.canTest(), expected);
    }

    // The banner shows only for a get.php address carrying a user name and a non-empty password,
    // with the parameter names matched case-insensitively. An empty password or another path shows
    // none.
    void conversionBanner_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("shown");
        QTest::newRow("get.php with an account")
            << "http://proveedor.example:8080/get.php?username=demo&password=secret&type=m3u_plus" << true;
        QTest::newRow("names in capitals") << "http://proveedor.example:8080/get.php?USERNAME=demo&Password=secret" << true;
        QTest::newRow("empty password") << "http://proveedor.example:8080/get.php?username=demo&password=&type=m3u_plus" << false;
        QTest::newRow("plain list") << "http://proveedor.example:8080/lista.m3u?username=demo&password=secret" << false;
    }
    void conversionBanner()
    {
        QFETCH(QString, address);
        QFETCH(bool, shown);
        PlaylistEditorModel form;
        form.begin();
        form.setKind(int(PlaylistKind::remoteURL));
        form.setSourceURL(address);
        QCOMPARE(form.showsConversionBanner(), shown);
    }

    void convertingMakesAPanelAccount()
    {
        PlaylistEditorModel form;
        form.begin();
        // A result on show, which the conversion takes away.
        form.setServerURL(QStringLiteral("http://"));
        QVERIFY(runTest(form));
        QCOMPARE(form.testResult(), QStringLiteral("La dirección del servidor no es válida."));
        form.setKind(int(PlaylistKind::remoteURL));
        form.setFormat(int(PlaylistFormat::m3u));
        form.setName(QStringLiteral("Mi lista"));
        // %20 in the password decodes to a space. The server keeps scheme, host and port and drops
        // the path. Name and format survive the switch to a panel.
        form.setSourceURL(QStringLiteral("http://proveedor.example:8080/get.php?username=demo&password=s%20cret&type=m3u_plus"));
        form.convertToXtream();
        QCOMPARE(form.kind(), int(PlaylistKind::xtream));
        QCOMPARE(form.serverURL(), QStringLiteral("http://proveedor.example:8080"));
        QCOMPARE(form.username(), QStringLiteral("demo"));
        QCOMPARE(form.password(), QStringLiteral("s cret"));
        QCOMPARE(form.name(), QStringLiteral("Mi lista"));
        QCOMPARE(form.format(), int(PlaylistFormat::m3u));
        QVERIFY(!form.hasTestResult());

        // Without an account in the address nothing changes.
        form.setKind(int(PlaylistKind::remoteURL));
        form.setSourceURL(QStringLiteral("http://proveedor.example/lista.m3u"));
        form.convertToXtream();
        QCOMPARE(form.kind(), int(PlaylistKind::remoteURL));
    }

    // A blank name is replaced by the file name without its last suffix ("Mis canales.m3u8" gives
    // "Mis canales", "a.b.m3u" gives "a.b"). A typed name is kept.
    void adoptingAFileNamesThePlaylist_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty name") << "" << "/listas/Mis canales.m3u8" << "Mis canales";
        QTest::newRow("name of spaces") << "  " << "/listas/a.b.m3u" << "a.b";
        QTest::newRow("typed name kept") << "Mía" << "/listas/Mis canales.m3u8" << "Mía";
    }
    void adoptingAFileNamesThePlaylist()
    {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        QFETCH(QString, name);
        PlaylistEditorModel form;
        form.begin();
        form.setKind(int(PlaylistKind::localFile));
        form.setName(typed);
        // The chooser returns this scripted path. It must have been asked with the Spanish title
        // and two filters, the first covering *.m3u8.
        m_platform->answer = file;
        form.chooseFile();
        QCOMPARE(m_platform->askedTitle, QStringLiteral("Selecciona tu lista"));
        QCOMPARE(m_platform->askedFilters.size(), 2);
        QVERIFY(m_platform->askedFilters.first().contains(QStringLiteral("*.m3u8")));
        QCOMPARE(form.name(), name);
        QCOMPARE(form.fileRowText(), QFileInfo(file).fileName());
        // The full chosen path is kept, while the file row shows only the file name.
        QCOMPARE(form.pickedFilePath(), std::optional(file));
    }

    void aCancelledChooserChangesNothing()
    {
        PlaylistEditorModel form;
        form.begin();
        form.setKind(int(PlaylistKind::localFile));
        QSignalSpy changes(&form, &PlaylistEditorModel::formChanged);
        // With no answer scripted, choosing emits no formChanged and leaves the file and name
        // empty.
        form.chooseFile();
        QCOMPARE(changes.count(), 0);
        QVERIFY(!form.hasFileName());
        QVERIFY(form.name().isEmpty());
    }

    // --- The connection test ---------------------------------------------------------------------

    void testsAPanelAccount_data()
    {
        QTest::addColumn<bool>("withoutExpiry");
        QTest::addColumn<bool>("bareHost");
        QTest::addColumn<QString>("expires");
        // The expiry shows as a Spanish long date, matched by pattern as day "de" month "de" year,
        // or as "Sin vencimiento" when the panel sends nulls.
        QTest::newRow("expiry date") << false << false << "\\d{1,2} de [a-z]+ de \\d{4}";
        QTest::newRow("no expiry") << true << false << "Sin vencimiento";
        QTest::newRow("bare host") << false << true << "\\d{1,2} de [a-z]+ de \\d{4}";
    }
    void testsAPanelAccount()
    {
        QFETCH(bool, withoutExpiry);
        QFETCH(bool, bareHost);
        QFETCH(QString, expires);
        FakePanelOptions options;
        options.nulls = withoutExpiry;
        Panel panel(options);
        PlaylistEditorModel form;
        form.begin();
        const QString server = bareHost ? QStringLiteral("127.0.0.1:%1").arg(panel.server().port()) : panel.address() + QStringLiteral("/");
        fillPanel(form, server, QStringLiteral("demo"), QStringLiteral("secret"));
        QVERIFY(runTest(form));
        QVERIFY2(form.testOK(), qPrintable(form.testResult()));
        // The whole message is anchored, with the 0/2 connections coming from the fake panel.
        const QRegularExpression expected(QStringLiteral("^Conexión correcta\\. Estado: Active\\. Vence: %1\\. Conexiones: 0/2\\.$").arg(expires));
        QVERIFY2(expected.match(form.testResult()).hasMatch(), qPrintable(form.testResult()));
        // A test makes exactly one account request, and the next line checks that nothing was
        // stored.
        QCOMPARE(panel.server().requestsTo(QStringLiteral("/player_api.php")).size(), 1);
        // Nothing stored.
        QVERIFY(store().playlists().isEmpty());
    }

    // The fake panel accepts only the password with its trailing space, so a pass shows that the
    // password goes out untouched while the user goes out trimmed.
    void sendsThePasswordAsTypedAndTheUserTrimmed()
    {
        FakePanelOptions options;
        options.password = QStringLiteral("secret ");
        Panel panel(options);
        PlaylistEditorModel form;
        form.begin();
        fillPanel(form, panel.address(), QStringLiteral("  demo "), QStringLiteral("secret "));
        QVERIFY(runTest(form));
        QVERIFY2(form.testOK(), qPrintable(form.testResult()));
        const RecordedRequest request = panel.server().requestsTo(QStringLiteral("/player_api.php")).constFirst();
        // The values are read in encoded form and decoded the way the panel decodes them, so both
        // the encoding and the content are checked.
        QCOMPARE(FakePanel::phpDecoded(request.query.queryItemValue(QStringLiteral("username"), QUrl::FullyEncoded)), QStringLiteral("demo"));
        QCOMPARE(FakePanel::phpDecoded(request.query.queryItemValue(QStringLiteral("password"), QUrl::FullyEncoded)), QStringLiteral("secret "));
    }

    // A refused login shows a fixed Spanish message, not the server's body.
    void refusedCredentialsShowTheClientsText()
    {
        FakePanelOptions options;
        options.wrongPassword = true;
        Panel panel(options);
        PlaylistEditorModel form;
        form.begin();
        fillPanel(form, panel.address(), QStringLiteral("demo"), QStringLiteral("secret"));
        QVERIFY(runTest(form));
        QVERIFY(!form.testOK());
        QCOMPARE(form.testResult(), QStringLiteral("Usuario o contraseña incorrectos."));
    }

    // An M3U list read under a JSON choice still passes and adds a note. A header-only list and an
    // empty body share the no-channel message. A page starting with a newline and then DOCTYPE is
    // recognised as a web page. A 404 gives the HTTP-code message.
    void reportsWhatAListHolds_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        const int automatic = int(PlaylistFormat::automatic);
        QTest::newRow("channels and radio") << m3uMixed.toUtf8() << 200 << automatic << true
                                            << "Formato detectado: M3U. 3 elementos. 2 canales, 1 de radio.";
        QTest::newRow("only movies and series") << m3uFilms.toUtf8() << 200 << automatic << true
                                                << "Formato detectado: M3U. 3 elementos. 1 películas, 2 series.";
        QTest::newRow("read as another format") << m3uMixed.toUtf8() << 200 << int(PlaylistFormat::json) << true
                                                << "Formato detectado: M3U. 3 elementos. 2 canales, 1 de radio. "
                                                   "El contenido no coincidía con JSON; se leyó como M3U.";
        QTest::newRow("empty list") << QByteArray("#EXTM3U\n") << 200 << automatic << false
                                    << "El archivo se leyó pero no se encontró ningún canal.";
        QTest::newRow("no bytes") << QByteArray() << 200 << automatic << false << "El archivo se leyó pero no se encontró ningún canal.";
        QTest::newRow("web page") << QByteArray("\n<!DOCTYPE html><html><body>Acceso denegado</body></html>") << 200 << automatic << false
                                  << "La dirección devolvió una página web, no una lista.";
        QTest::newRow("not found") << QByteArray("no") << 404 << automatic << false << "El servidor respondió con el código HTTP 404.";
    }
    void reportsWhatAListHolds()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(int, format);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/lista.m3u"), TestResponse::text(body, status));
        PlaylistEditorModel form;
        form.begin();
        form.setKind(int(PlaylistKind::remoteURL));
        form.setName(QStringLiteral("Lista"));
        form.setFormat(format);
        form.setSourceURL(server.url(QStringLiteral("/lista.m3u")).toString());
        QVERIFY(runTest(form));
        QCOMPARE(form.testResult(), message);
        QCOMPARE(form.testOK(), ok);
        // The list request must carry the user agent from the store's settings.
        QCOMPARE(server.requestsTo(QStringLiteral("/lista.m3u")).constFirst().header("user-agent"), store().settings().userAgent.toUtf8());

        // The same bytes from a chosen file say the same.
        if (status != 200)
            return;
        // Only 200 rows have a file equivalent. The same lista.m3u in the temporary folder is
        // rewritten for each row.
        form.setKind(int(PlaylistKind::localFile));
        form.adopt(writeTempFile(m_files, QStringLiteral("lista.m3u"), body));
        QVERIFY(runTest(form));
        QCOMPARE(form.testResult(), message);
        QCOMPARE(form.testOK(), ok);
    }

    // Latin-1 bytes fail as a chosen file because local lists must be UTF-8, yet the same bytes
    // fetched from an address read as one channel.
    void latin1FailsLocallyButReadsByAddress()
    {
        const QByteArray latin1 = QStringLiteral("#EXTM3U\n#EXTINF:-1,Canal España\nhttp://h.example/live/u/p/1.ts\n").toLatin1();
        PlaylistEditorModel form;
        form.begin();
        form.setKind(int(PlaylistKind::localFile));
        form.adopt(writeTempFile(m_files, QStringLiteral("latin1.m3u"), latin1));
        QVERIFY(runTest(form));
        QVERIFY(!form.testOK());
        QCOMPARE(form.testResult(), QStringLiteral("No se pudo leer el archivo: El archivo de la lista no es texto UTF-8."));

        TestServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/latin1.m3u"), TestResponse::text(latin1));
        form.setKind(int(PlaylistKind::remoteURL));
        form.setSourceURL(server.url(QStringLiteral("/latin1.m3u")).toString());
        QVERIFY(runTest(form));
        QVERIFY(form.testOK());
        QCOMPARE(form.testResult(), QStringLiteral("Formato detectado: M3U. 1 elementos. 1 canales."));
    }

    // With no file, the test asks the user to choose one first. A path that does not exist gives
    // the read-failure prefix.
    void aMissingFileOrNoFileFails()
    {
        PlaylistEditorModel form;
        form.begin();
        form.setKind(int(PlaylistKind::localFile));
        QVERIFY(runTest(form));
        QCOMPARE(form.testResult(), QStringLiteral("Elige primero un archivo."));
        form.adopt(m_files.filePath(QStringLiteral("no-such-file.m3u")));
        QVERIFY(runTest(form));
        QVERIFY(!form.testOK());
        QVERIFY(form.testResult().startsWith(QStringLiteral("No se pudo leer el archivo: ")));
    }

    // Editing a local playlist without adopting anything tests the stored copy in the data folder.
    void editingALocalPlaylistTestsItsStoredCopy()
    {
        Playlist stored;
        stored.name = QStringLiteral("Copia");
        stored.kind = PlaylistKind::localFile;
        stored.localFileName = uuidText(stored.id) + QStringLiteral(".m3u");
        writeFile(*stored.localFileName, m3uFilms.toUtf8());
        AppStoreTestAccess::setPlaylists(store(), { stored });
        PlaylistEditorModel form;
        form.begin(stored.idText());
        QVERIFY(runTest(form));
        QVERIFY(form.testOK());
        QCOMPARE(form.testResult(), QStringLiteral("Formato detectado: M3U. 3 elementos. 1 películas, 2 series."));
    }

    // Both the panel's account answer and the list are held by the server, so the form can close
    // while a request is in flight.
    void closingDuringAHeldAnswerWritesNothing_data()
    {
        QTest::addColumn<bool>("panelAccount");
        QTest::newRow("panel") << true;
        QTest::newRow("list") << false;
    }
    void closingDuringAHeldAnswerWritesNothing()
    {
        QFETCH(bool, panelAccount);
        Panel panel;
        panel.hold = true;
        panel.server().route(QStringLiteral("/lista.m3u"), [](const RecordedRequest &) {
            TestResponse response = TestResponse::text(m3uMixed.toUtf8());
            response.held = true;
            return response;
        });
        PlaylistEditorModel form;
        form.begin();
        if (panelAccount) {
            fillPanel(form, panel.address(), QStringLiteral("demo"), QStringLiteral("secret"));
        } else {
            form.setKind(int(PlaylistKind::remoteURL));
            form.setName(QStringLiteral("Lista"));
            form.setSourceURL(panel.server().url(QStringLiteral("/lista.m3u")).toString());
        }
        QSignalSpy results(&form, &PlaylistEditorModel::resultChanged);
        form.test();
        // While testing, a second test cannot start.
        QVERIFY(form.testing());
        QVERIFY(!form.canTest());
        // Waits until the server actually holds the request before closing.
        QTRY_COMPARE(panel.server().heldCount(), 1);
        // Closing ends the test at once, before any answer.
        form.close();
        QVERIFY(!form.testing());
        const int before = results.count();
        panel.server().releaseHeld(panelAccount ? QStringLiteral("/player_api.php") : QStringLiteral("/lista.m3u"));
        // 300 ms gives the late answer time to arrive. It must raise no resultChanged, leave no
        // result and store nothing.
        QTest::qWait(300);
        QCOMPARE(results.count(), before);
        QVERIFY(!form.hasTestResult());
        QVERIFY(store().playlists().isEmpty());
    }

    // The served list names the password inside one of its lines. The panel, list-address and
    // local-file tests must each keep the password out of their messages. The last case adopts a
    // missing file whose name is the password, so the read-failure text must not carry the path.
    void noMessageShowsThePassword()
    {
        const QString password = QStringLiteral("Sup3rSecreta");
        TestServer server;
        QVERIFY(server.start());
        // A list that names the account in one of its lines and yields nothing.
        server.route(QStringLiteral("/get.php"), TestResponse::text("#EXTM3U\n#EXTINF:-1,x\nhttp://h.example/live/demo/" + password.toUtf8() + "/1"));
        PlaylistEditorModel form;
        form.begin();
        fillPanel(form, server.baseUrl().toString(), QStringLiteral("demo"), password);
        QVERIFY(runTest(form));
        QVERIFY(!form.testResult().contains(password));
        form.setKind(int(PlaylistKind::remoteURL));
        form.setSourceURL(server.url(QStringLiteral("/get.php?username=demo&password=") + password).toString());
        QVERIFY(runTest(form));
        QVERIFY(!form.testResult().contains(password));
        form.setKind(int(PlaylistKind::localFile));
        form.adopt(m_files.filePath(password + QStringLiteral(".m3u")));
        QVERIFY(runTest(form));
        QVERIFY2(!form.testResult().contains(password), qPrintable(form.testResult()));
    }

    // --- Saving ----------------------------------------------------------------------------------

    void savesAPanelAccountSelectedAndLoaded()
    {
        // The server is trimmed and loses its /player_api.php suffix, and the user and name are
        // trimmed. The password goes to the keychain under the new id. Saving a panel finishes at
        // once: the playlist is selected and written to playlists.json.
        Panel panel;
        PlaylistEditorModel form;
        form.begin();
        QSignalSpy saved(&form, &PlaylistEditorModel::saved);
        fillPanel(form, QStringLiteral(" ") + panel.address() + QStringLiteral("/player_api.php "), QStringLiteral(" demo "),
                  QStringLiteral("secret"));
        form.setName(QStringLiteral("  Mi panel  "));
        form.save();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(store().playlists().size(), 1);
        const Playlist record = store().playlists().constFirst();
        QCOMPARE(record.name, QStringLiteral("Mi panel"));
        QCOMPARE(record.kind, PlaylistKind::xtream);
        QCOMPARE(record.serverURL, panel.address());
        QCOMPARE(record.username, QStringLiteral("demo"));
        QVERIFY(record.sourceURLString.isEmpty());
        QVERIFY(!record.localFileName);
        QCOMPARE(Keychain::get(record.idText()), std::optional(QStringLiteral("secret")));
        QCOMPARE(store().selectedPlaylistID(), std::optional(record.id));
        QCOMPARE(readJson(QStringLiteral("playlists.json")).toArray().size(), 1);
        // Loaded at once.
        QTRY_VERIFY(!panel.server().requestsTo(QStringLiteral("/player_api.php")).isEmpty());
    }

    // When the password field is untouched, the keychain entry stays, and the record keeps its id
    // and creation time while only the name changes.
    void editingKeepsThePasswordWhenUntouched()
    {
        Playlist stored = panelPlaylist(QStringLiteral("Panel"));
        AppStoreTestAccess::setPlaylists(store(), { stored });
        QVERIFY(Keychain::set(QStringLiteral("antigua"), stored.idText()));
        PlaylistEditorModel form;
        form.begin(stored.idText());
        form.setName(QStringLiteral("Panel nuevo"));
        form.save();
        QCOMPARE(store().playlists().constFirst().name, QStringLiteral("Panel nuevo"));
        QCOMPARE(store().playlists().constFirst().id, stored.id);
        QCOMPARE(store().playlists().constFirst().createdAt, stored.createdAt);
        QCOMPARE(Keychain::get(stored.idText()), std::optional(QStringLiteral("antigua")));
    }

    // Panel fields typed before switching to a list address are dropped on save: no server, no
    // user and no keychain entry. The address is stored trimmed with the chosen format.
    void aListAddressStoresNoCredentials()
    {
        PlaylistEditorModel form;
        form.begin();
        fillPanel(form, QStringLiteral("http://127.0.0.1:9"), QStringLiteral("demo"), QStringLiteral("secret"));
        form.setKind(int(PlaylistKind::remoteURL));
        form.setFormat(int(PlaylistFormat::enigma2));
        form.setSourceURL(QStringLiteral("  http://127.0.0.1:9/lista.tv "));
        form.save();
        const Playlist record = store().playlists().constFirst();
        QCOMPARE(record.kind, PlaylistKind::remoteURL);
        QCOMPARE(record.format, PlaylistFormat::enigma2);
        QCOMPARE(record.sourceURLString, QStringLiteral("http://127.0.0.1:9/lista.tv"));
        QVERIFY(record.serverURL.isEmpty());
        QVERIFY(record.username.isEmpty());
        QVERIFY(!Keychain::get(record.idText()));
    }

    // The copy is named after the id with the chosen file's suffix, letter case kept, and "txt"
    // when there is none. It must not be readable by group or others, and the user's file stays in
    // place.
    void copiesAChosenFile_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("extension");
        QTest::newRow("m3u8") << "Mis canales.m3u8" << "m3u8";
        QTest::newRow("letter case kept") << "LISTA.M3U" << "M3U";
        QTest::newRow("no extension") << "lista" << "txt";
    }
    void copiesAChosenFile()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, extension);
        const QString path = writeTempFile(m_files, chosen, m3uMixed.toUtf8());
        PlaylistEditorModel form;
        form.begin();
        form.setKind(int(PlaylistKind::localFile));
        form.adopt(path);
        QSignalSpy saved(&form, &PlaylistEditorModel::saved);
        form.save();
        // Copying a file finishes later, so the saved signal is awaited rather than expected at
        // once.
        QTRY_COMPARE(saved.count(), 1);
        const Playlist record = store().playlists().constFirst();
        const QString copy = uuidText(record.id) + u'.' + extension;
        QCOMPARE(record.localFileName, std::optional(copy));
        QCOMPARE(readFile(copy), m3uMixed.toUtf8());
        QCOMPARE(QFileInfo(AppPaths::file(copy)).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        // The user's own file stays where it was.
        QVERIFY(QFile::exists(path));
    }

    // A new file gets a copy named by the id and the new suffix. The same suffix overwrites the
    // old copy; another suffix leaves the old file's contents as they were.
    void aNewFileForAStoredPlaylist_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("sameCopy");
        QTest::newRow("same extension overwrites") << "nueva.m3u" << true;
        QTest::newRow("other extension makes a new copy") << "nueva.json" << false;
    }
    void aNewFileForAStoredPlaylist()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, sameCopy);
        Playlist stored;
        stored.name = QStringLiteral("Local");
        stored.kind = PlaylistKind::localFile;
        stored.localFileName = uuidText(stored.id) + QStringLiteral(".m3u");
        writeFile(*stored.localFileName, "viejo");
        AppStoreTestAccess::setPlaylists(store(), { stored });

        PlaylistEditorModel form;
        form.begin(stored.idText());
        form.adopt(writeTempFile(m_files, chosen, m3uFilms.toUtf8()));
        QSignalSpy saved(&form, &PlaylistEditorModel::saved);
        form.save();
        QTRY_COMPARE(saved.count(), 1);
        const Playlist record = store().playlists().constFirst();
        QCOMPARE(record.id, stored.id);
        QCOMPARE(record.createdAt, stored.createdAt);
        QCOMPARE(record.localFileName, std::optional(uuidText(stored.id) + u'.' + QFileInfo(chosen).suffix()));
        QCOMPARE(readFile(*record.localFileName), m3uFilms.toUtf8());
        QCOMPARE(readFile(*stored.localFileName), sameCopy ? m3uFilms.toUtf8() : QByteArray("viejo"));
    }

    // Without a new file, saving is immediate and the stored file name stays the same.
    void savingWithoutANewFileKeepsTheCopy()
    {
        Playlist stored;
        stored.name = QStringLiteral("Local");
        stored.kind = PlaylistKind::localFile;
        stored.localFileName = uuidText(stored.id) + QStringLiteral(".m3u");
        writeFile(*stored.localFileName, m3uMixed.toUtf8());
        AppStoreTestAccess::setPlaylists(store(), { stored });
        PlaylistEditorModel form;
        form.begin(stored.idText());
        form.setName(QStringLiteral("Local 2"));
        QSignalSpy saved(&form, &PlaylistEditorModel::saved);
        form.save();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(store().playlists().constFirst().localFileName, stored.localFileName);
    }

    // Converting a stored list address keeps its id, turns it into a panel, clears the source
    // address and moves the password into the keychain under that id.
    void aConvertedListIsSavedAsAPanelUnderTheSameIdentifier()
    {
        Playlist stored;
        stored.name = QStringLiteral("Por URL");
        stored.kind = PlaylistKind::remoteURL;
        stored.sourceURLString = QStringLiteral("http://127.0.0.1:9/get.php?username=demo&password=secret&type=m3u_plus");
        AppStoreTestAccess::setPlaylists(store(), { stored });
        PlaylistEditorModel form;
        form.begin(stored.idText());
        QVERIFY(form.showsConversionBanner());
        form.convertToXtream();
        form.save();
        const Playlist record = store().playlists().constFirst();
        QCOMPARE(record.id, stored.id);
        QCOMPARE(record.kind, PlaylistKind::xtream);
        QCOMPARE(record.serverURL, QStringLiteral("http://127.0.0.1:9"));
        QCOMPARE(record.username, QStringLiteral("demo"));
        QVERIFY(record.sourceURLString.isEmpty());
        QCOMPARE(Keychain::get(stored.idText()), std::optional(QStringLiteral("secret")));
    }

    void closingDuringACopyWritesNothing()
    {
        // A named pipe holds the copy's reading until the test writes into it.
        const QString chosen = m_files.path() + QStringLiteral("/lenta.m3u");
        // Opening a FIFO for writing blocks until a reader opens it, so the successful open below
        // shows the copy has started reading.
        QVERIFY(::mkfifo(QFile::encodeName(chosen).constData(), 0600) == 0);
        PlaylistEditorModel form;
        form.begin();
        form.setKind(int(PlaylistKind::localFile));
        form.adopt(chosen);
        QSignalSpy saved(&form, &PlaylistEditorModel::saved);
        form.save();
        QVERIFY(form.saving());
        QFile pipe(chosen);
        QVERIFY(pipe.open(QIODevice::WriteOnly));
        // The form closes while the copy is still waiting for data, and only then is the content
        // written.
        form.close();
        pipe.write(m3uMixed.toUtf8());
        pipe.close();
        // Waits for the global pool's work to finish, then delivers queued events, so any late
        // result would already have arrived. Nothing may be saved, stored or copied into the data
        // folder.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(saved.count(), 0);
        QVERIFY(store().playlists().isEmpty());
        const QStringList copies = QDir(AppPaths::folder()).entryList({ QStringLiteral("*.m3u") }, QDir::Files);
        QVERIFY2(copies.isEmpty(), qPrintable(copies.join(u' ')));
    }

    // A chosen file deleted before saving gives the read message. A folder occupying the copy's
    // target name gives the write message.
    void aFailedCopyKeepsTheSheetOpen_data()
    {
        QTest::addColumn<bool>("folderInTheWay");
        QTest::addColumn<QString>("message");
        QTest::newRow("chosen file deleted") << false << "No se pudo leer el archivo elegido. Comprueba que sigue ahí y vuelve a elegirlo.";
        QTest::newRow("folder where the copy goes") << true << "No se pudo guardar la copia de la lista en la carpeta de datos.";
    }
    void aFailedCopyKeepsTheSheetOpen()
    {
        QFETCH(bool, folderInTheWay);
        QFETCH(QString, message);
        Playlist stored;
        stored.name = QStringLiteral("Local");
        stored.kind = PlaylistKind::localFile;
        // The stored copy is .txt, so the new .m3u target has a different name that a folder can
        // occupy.
        stored.localFileName = uuidText(stored.id) + QStringLiteral(".txt");
        writeFile(*stored.localFileName, m3uMixed.toUtf8());
        AppStoreTestAccess::setPlaylists(store(), { stored });
        // A snapshot of playlists.json to show that a failed save writes nothing.
        const QByteArray before = readFile(QStringLiteral("playlists.json"));

        const QString chosen = writeTempFile(m_files, QStringLiteral("otra.m3u"), m3uFilms.toUtf8());
        if (folderInTheWay)
            QVERIFY(QDir(AppPaths::folder()).mkdir(uuidText(stored.id) + QStringLiteral(".m3u")));
        else
            QVERIFY(QFile::remove(chosen));

        PlaylistEditorModel form;
        form.begin(stored.idText());
        form.setName(QStringLiteral("Cambiada"));
        form.adopt(chosen);
        QSignalSpy saved(&form, &PlaylistEditorModel::saved);
        form.save();
        // After saving ends, there is no saved signal, and the error shows in the test-result area
        // as a failure. The record and playlists.json must be exactly as before, including the
        // name that was not applied.
        QTRY_VERIFY(!form.saving());
        QCOMPARE(saved.count(), 0);
        QVERIFY(form.hasTestResult());
        QVERIFY(!form.testOK());
        QCOMPARE(form.testResult(), message);
        QCOMPARE(store().playlists().constFirst(), stored);
        QCOMPARE(readFile(QStringLiteral("playlists.json")), before);
    }

    // The report is built straight from a parse result. One live item detected as M3U passes; an
    // empty, default-built result fails with the no-channel message.
    void reportsAreBuiltInTheUsersLanguage()
    {
        PlaylistParseResult result;
        MediaItem channel;
        channel.kind = MediaKind::live;
        result.items = { channel };
        result.detectedFormat = PlaylistFormat::m3u;
        QCOMPARE(PlaylistTestReport::list(result), (PlaylistTestReport::Outcome { true, QStringLiteral("Formato detectado: M3U. 1 elementos. 1 canales.") }));
        QCOMPARE(PlaylistTestReport::list({}), (PlaylistTestReport::Outcome { false, QStringLiteral("El archivo se leyó pero no se encontró ningún canal.") }));
    }
};

// QTEST_MAIN creates the application and runs each private slot in order.
QTEST_MAIN(PlaylistEditorTest)
#include "tst_playlisteditor.moc"
