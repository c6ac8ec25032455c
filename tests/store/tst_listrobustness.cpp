// Lists and panels that answer badly, as a new user meets them: every case ends in a clear
// message, nothing is stored and a catalogue already loaded stays.
#include "StoreTestSupport.h"
#include "TestEnvironment.h"

#include "TestServer.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "sources/PlaylistDownload.h"
#include "sources/XtreamClient.h"
#include "store/CatalogueCache.h"

#include <QSslConfiguration>
#include <QStringEncoder>
#include <QTest>

using namespace StoreTest;

namespace {

// One live channel. It is served as UTF-8 on /lista.m3u and re-encoded as UTF-16 for the /utf-16
// route.
const QString listText = QStringLiteral("#EXTM3U\n#EXTINF:-1,Canal Uno\nhttp://h.example/live/u/p/1.ts\n");

// These Spanish texts are compared exactly against the store's error message, one per failure
// kind.
const QString webPage = QStringLiteral("La dirección devolvió una página web, no una lista.");
const QString nothingFound = QStringLiteral("El archivo se leyó pero no se encontró ningún canal.");
const QString tooLarge = QStringLiteral("La lista es demasiado grande: pasa de 512 MB.");
const QString redirectLoop = QStringLiteral("La dirección redirige una y otra vez sin llegar a ninguna parte.");
const QString insecureRedirect
    = QStringLiteral("El servidor redirigió de una conexión segura (https) a una sin cifrar (http); por seguridad no se siguió.");

} // namespace

class ListRobustnessTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    TestServer m_server;
    // A TLS server whose certificate is trusted in initTestCase. Its routes redirect down to the
    // plain server.
    TestServer m_secure;

    // The route of a case on the plain server; the https→http case starts on the secure one.
    QUrl addressFor(const QString &name) const
    {
        // Data tags match route names, so "web-page" maps to /web-page on the plain server.
        return name == QLatin1String("https-to-http") ? m_secure.url(QStringLiteral("/lista.m3u")) : m_server.url(QStringLiteral("/") + name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // An in-memory keychain keeps the tests away from the system keychain. It is reset in
        // cleanupTestCase.
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        // The messages are compared in Spanish, whatever the machine's language.
        Localized::setSystemLanguagesForTesting(QStringList { QStringLiteral("es-ES") });
        QVERIFY(m_server.start());
        QVERIFY(m_secure.startTls());
        // Trusting the test certificate by default lets the handshake succeed, so the only failure
        // left is the https to http redirect.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificate(m_secure.certificate());
        QSslConfiguration::setDefaultConfiguration(tls);

        // Status 200 with an HTML body must still be reported as a web page rather than parsed as
        // a list.
        m_server.route(QStringLiteral("/web-page"), TestResponse { 200, "<!DOCTYPE html>\n<html><body>Error 502</body></html>", "text/html" });
        m_server.route(QStringLiteral("/no-bytes"), TestResponse::text(""));
        // With a BOM and UTF-16 bytes, the list is expected to give the nothing-found message
        // rather than a channel.
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        m_server.route(QStringLiteral("/utf-16"), TestResponse::text(utf16(listText)));
        TestResponse huge = TestResponse::text("#EXTM3U\n");
        // The header claims 53687091200 bytes, far over the 512 MB limit. Since the body then
        // stalls, the limit must be enforced from the header alone.
        huge.headers.append({ QByteArray("Content-Length"), QByteArray("53687091200") });
        huge.stall = true;
        m_server.route(QStringLiteral("/false-length"), huge);
        // The route redirects to its own address, so following it never ends.
        TestResponse loop = TestResponse::text("", 302);
        loop.headers.append({ "Location", m_server.url(QStringLiteral("/redirect-loop")).toEncoded() });
        m_server.route(QStringLiteral("/redirect-loop"), loop);
        m_server.route(QStringLiteral("/lista.m3u"), TestResponse::text(listText.toUtf8()));
        TestResponse down = TestResponse::text("", 302);
        down.headers.append({ "Location", m_server.url(QStringLiteral("/lista.m3u")).toEncoded() });
        // Both the list and the panel API on the secure server send clients to plain http.
        m_secure.route(QStringLiteral("/lista.m3u"), down);
        m_secure.route(QStringLiteral("/player_api.php"), down);
        TestResponse panelLoop = TestResponse::text("", 302);
        panelLoop.headers.append({ "Location", m_server.url(QStringLiteral("/loop/player_api.php")).toEncoded() });
        // A panel request under /loop reaches this route, which redirects to itself.
        m_server.route(QStringLiteral("/loop/player_api.php"), panelLoop);
    }
    void cleanupTestCase()
    {
        // Clearing the keychain backend and language override keeps these globals from leaking
        // into other test cases.
        Keychain::setBackend(nullptr);
        Localized::setSystemLanguagesForTesting(std::nullopt);
    }

    // Each row tag is also the route name that addressFor resolves through currentDataTag.
    void aBadListKeepsTheCatalogue_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("web-page") << webPage;
        QTest::newRow("no-bytes") << nothingFound;
        QTest::newRow("utf-16") << nothingFound;
        QTest::newRow("false-length") << tooLarge;
        QTest::newRow("redirect-loop") << redirectLoop;
        QTest::newRow("https-to-http") << insecureRedirect;
    }
    void aBadListKeepsTheCatalogue()
    {
        QFETCH(QString, message);
        // Each row starts with an empty data folder, so a cache file found later can only come
        // from this refresh.
        clearDataFolder();
        ManualTimers timers;
        AppStore store(timers.factory());
        Playlist playlist;
        playlist.name = QStringLiteral("Lista");
        playlist.kind = PlaylistKind::remoteURL;
        playlist.sourceURLString = addressFor(QString::fromUtf8(QTest::currentDataTag())).toString();
        // The store is seeded with one playlist and an already loaded catalogue, which a failed
        // refresh must leave unchanged.
        AppStoreTestAccess::setPlaylists(store, { playlist });
        const PlaylistContent loaded = catalogue({ item(MediaKind::live, QStringLiteral("1"), QStringLiteral("Canal guardado")) });
        AppStoreTestAccess::storeContent(store, playlist.id, loaded);

        // The idle limit is 90 s: a false length that were not caught at once would outlast the wait.
        const QFuture<void> refreshed = store.refresh(playlist.id, true);
        // The refresh runs asynchronously, so the test polls until it finishes.
        QTRY_VERIFY_WITH_TIMEOUT(refreshed.isFinished(), 5000);
        QCOMPARE(store.errorMessage(), std::optional(message));
        QCOMPARE(store.content().value(playlist.id), loaded);
        // The short wait gives any asynchronous cache write time to land before the file check.
        QTest::qWait(50);
        QVERIFY(!QFile::exists(CatalogueCache::path(playlist.id)));
    }

    void aBadListIsReportedWhenAdded()
    {
        clearDataFolder();
        ManualTimers timers;
        AppStore store(timers.factory());
        Playlist playlist;
        playlist.name = QStringLiteral("Nueva");
        playlist.kind = PlaylistKind::remoteURL;
        playlist.sourceURLString = m_server.url(QStringLiteral("/web-page")).toString();
        // Adding a playlist starts its first load. The error arrives asynchronously, hence
        // QTRY_COMPARE.
        store.addPlaylist(playlist, std::nullopt);
        QTRY_COMPARE(store.errorMessage(), std::optional(webPage));
        // No catalogue is stored for a list that failed on its first load.
        QVERIFY(store.content().value(playlist.id).isEmpty());
    }

    void thePanelClientNamesRedirectFailures_data()
    {
        QTest::addColumn<QUrl>("base");
        QTest::addColumn<QString>("message");
        QTest::newRow("redirect loop") << m_server.url(QStringLiteral("/loop")) << redirectLoop;
        // The secure base's /player_api.php redirects to plain http.
        QTest::newRow("https to http") << m_secure.baseUrl() << insecureRedirect;
    }
    void thePanelClientNamesRedirectFailures()
    {
        QFETCH(QUrl, base);
        QFETCH(QString, message);
        // A panel client with test credentials is pointed at the base from the row.
        const XtreamClient client({ base, QStringLiteral("demo"), QStringLiteral("secret") }, QStringLiteral("Test"));
        const std::optional<XtreamResult<XtreamAccountInfo>> result = waitFor(client.accountInfo());
        // An empty optional fails here, before result is dereferenced.
        QVERIFY(result);
        QVERIFY(!result->hasValue());
        // The panel client must give the same wording as the list download for the same redirect
        // failure.
        QCOMPARE(result->errorMessage(), message);
    }
};

QTEST_GUILESS_MAIN(ListRobustnessTest)
#include "tst_listrobustness.moc"
