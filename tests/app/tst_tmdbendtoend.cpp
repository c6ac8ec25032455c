// Movie cards against a real store and the metadata service: the fake panel's movies have no
// artwork that loads, so the cards draw the posters the local TMDB stand-in gives, once a key is
// set; without a key nothing reaches it.
#include "QuickItemSearch.h"
#include "app/Application.h"
#include "app/Screenshots.h"

#include "FakePanel.h"
#include "FakeTMDB.h"
#include "TestEnvironment.h"
#include "TestServer.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "metadata/TMDBService.h"
#include "store/AppStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSslConfiguration>
#include <QTest>

namespace {

// Three 160-wide cards with 16 spacing fill a 3 * 176 + 24 = 552 wide row with 12 on each side.
// Each card's objectName is built from its itemID, so the test finds a given movie's card as
// "card_" + id.
const char *gridQml = R"(
import QtQuick
import Nabrio

Rectangle {
    width: 3 * 176 + 24
    height: 300
    gradient: Gradient {
        GradientStop { position: 0; color: Colors.backgroundTop }
        GradientStop { position: 1; color: Colors.backgroundBottom }
    }
    Row {
        x: 12
        y: 12
        spacing: 16
        Repeater {
            model: AppStore.visibleItems
            delegate: MediaCard {
                required property int index
                required property string itemID
                objectName: "card_" + itemID
                width: 160
                item: AppStore.visibleItems.itemAt(index)
            }
        }
    }
}
)";

// Depth-first search that returns the first item, parent before children, whose class name starts
// with typePrefix, or nullptr when none does. It matches a prefix because a type declared in QML
// reports a class name made of its type name followed by a generated suffix.
QQuickItem *findType(QQuickItem *root, const char *typePrefix)
{
    if (QString::fromLatin1(root->metaObject()->className()).startsWith(QLatin1String(typePrefix)))
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findType(child, typePrefix))
            return found;
    }
    return nullptr;
}

} // namespace

// m_data is declared first, so the data folder is built before, and destroyed after, the servers
// and the store that use it.
class TMDBEndToEndTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    TestServer m_server;
    FakeTMDB m_tmdb;
    std::unique_ptr<FakePanel> m_panel;
    std::unique_ptr<AppStore> m_store;
    Playlist m_playlist;

private Q_SLOTS:
    // The order matters: the memory keychain goes in before any secret is stored, both servers run
    // before their URLs are used, and playlists.json is written before the AppStore is built, so
    // the new store finds the playlist and loads the panel's movies from it.
    void initTestCase()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        QVERIFY(m_server.start());
        QVERIFY(m_tmdb.start());
        // The image loader trusts the stand-in's certificate like any other.
        QSslConfiguration::setDefaultConfiguration(m_tmdb.tls());
        FakePanelOptions options;
        options.liveChannels = 1;
        options.movies = 3;
        options.series = 0;
        options.categories = 1;
        m_panel = std::make_unique<FakePanel>(options);
        m_panel->install(m_server);

        m_playlist.name = QStringLiteral("Panel de prueba");
        m_playlist.kind = PlaylistKind::xtream;
        m_playlist.serverURL = m_server.baseUrl().toString();
        m_playlist.username = QStringLiteral("demo");
        // The playlist's password is kept in the keychain under the playlist's id text, not in
        // playlists.json.
        Keychain::set(QStringLiteral("secret"), m_playlist.idText());
        QFile file(QDir(m_data.path()).filePath(QStringLiteral("playlists.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(Playlist::listToJson({ m_playlist }).toArray()).toJson());
        file.close();

        // Points the shared service at FakeTMDB before the store exists; no key is set here, which
        // the test relies on.
        TMDBService::shared().requests().setBasesForTesting(m_tmdb.apiBase(), m_tmdb.imageBase(), m_tmdb.tls());
        m_store = std::make_unique<AppStore>();
        NabrioApp::useStore(m_store.get());
        AppSettings settings = m_store->settings();
        settings.language = AppLanguage::spanish;
        m_store->setSettings(settings);
        m_store->setSection(AppSection::movies);
        // The store loads the catalogue asynchronously; up to 15 s are allowed for the three panel
        // movies to appear.
        QTRY_VERIFY_WITH_TIMEOUT(m_store->visibleItems().size() == 3, 15000);
    }

    // The app is detached from the store before the store is destroyed, and the keychain backend
    // goes last because the store may still use it while it is torn down.
    void cleanupTestCase()
    {
        NabrioApp::useStore(nullptr);
        m_store.reset();
        Keychain::setBackend(nullptr);
    }

    void postersOnceAKeyIsSet()
    {
        // Precondition for the first half: with no key, no metadata request may be sent.
        QVERIFY(!TMDBService::shared().hasKey());

        QQmlEngine engine;
        NabrioApp::prepareEngine(engine);
        QQmlComponent component(&engine);
        component.setData(gridQml, QUrl(QStringLiteral("qrc:/TMDBEndToEnd.qml")));
        std::unique_ptr<QObject> made(component.create());
        QVERIFY2(made, qPrintable(component.errorString()));
        auto *grid = qobject_cast<QQuickItem *>(made.get());
        QQuickWindow window;
        window.resize(int(grid->width()), int(grid->height()));
        grid->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QString firstID = m_store->visibleItems().constFirst().id;
        QQuickItem *card = findItem(grid, QStringLiteral("card_") + firstID);
        QVERIFY(card);
        QQuickItem *fallback = findItem(card, QStringLiteral("fallbackText"));
        // Without a key and without loadable artwork, the card falls back to its text. The extra
        // 300 ms give any stray request time to arrive before the request count is checked against
        // zero.
        QTRY_VERIFY_WITH_TIMEOUT(fallback->isVisible(), 10000);
        QTest::qWait(300);
        QCOMPARE(m_tmdb.apiRequestCount(), 0);

        // The name's year shows on the card.
        QQuickItem *badge = findType(card, "YearBadge");
        QVERIFY(badge);
        QVERIFY(badge->isVisible());
        // The badge's year must match the "(year)" at the end of the item name; for a name ending
        // in "(2019)" the badge's year property is 2019.
        QVERIFY(m_store->visibleItems().constFirst().name.toString().endsWith(QStringLiteral("(") + badge->property("year").toString() + QStringLiteral(")")));

        // setKey checks the key with the service asynchronously; outcome.result() is read only
        // after the future has finished.
        QFuture<TMDBService::KeyOutcome> outcome = TMDBService::shared().setKey(QLatin1String(FakeTMDB::validKey));
        QTRY_VERIFY_WITH_TIMEOUT(outcome.isFinished(), 10000);
        QVERIFY(outcome.result().saved);
        QQuickItem *picture = findItem(card, QStringLiteral("picture"));
        QTRY_VERIFY_WITH_TIMEOUT(picture->isVisible() && picture->property("hasPicture").toBool(), 15000);
        // At least one movie search must have been made, and the loop below then requires a poster
        // fetched at the w500 size path.
        QVERIFY(m_tmdb.requestsTo(QStringLiteral("/3/search/movie")).size() >= 1);
        bool posterAsked = false;
        for (const RecordedRequest &request : m_tmdb.server().requests())
            posterAsked = posterAsked || request.path.startsWith(QLatin1String("/t/p/w500/"));
        QVERIFY(posterAsked);

        // Takes a screenshot in each language; when Screenshots::fileFor returns an empty path,
        // nothing is saved. The loop leaves the store set to English.
        for (const QString &language : { QStringLiteral("es"), QStringLiteral("en") }) {
            AppSettings settings = m_store->settings();
            settings.language = language == QLatin1String("es") ? AppLanguage::spanish : AppLanguage::english;
            m_store->setSettings(settings);
            QTest::qWait(100);
            const QString path = Screenshots::fileFor(QStringLiteral("tarjetas-tmdb-") + language);
            if (!path.isEmpty())
                QVERIFY(window.grabWindow().save(path));
        }
    }
};

QTEST_MAIN(TMDBEndToEndTest)
#include "tst_tmdbendtoend.moc"
