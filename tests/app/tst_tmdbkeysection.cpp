// The TMDB key section in the settings view, against the local TMDB stand-in: an empty field, a
// refused key, an accepted one (kept in the keyring, the field cleared, movie cards filled with
// TMDB posters without a restart), and the key removed.
#include "QuickItemSearch.h"
#include "EditorTestSupport.h"

#include "app/Application.h"
#include "app/Screenshots.h"

#include "FakePanel.h"
#include "FakeTMDB.h"
#include "TestEnvironment.h"
#include "TestServer.h"
#include "foundation/Keychain.h"
#include "foundation/Platform.h"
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

// The key section and a row of 130-wide movie cards share one 1120 x 520 window, so a single
// screenshot shows the settings and the posters that a saved key brings in.
const char *viewQml = R"(
import QtQuick
import Nabrio

Rectangle {
    width: 1120
    height: 520
    gradient: Gradient {
        GradientStop { position: 0; color: Colors.backgroundTop }
        GradientStop { position: 1; color: Colors.backgroundBottom }
    }
    TMDBKeySection {
        x: 24
        y: 24
        width: 612
    }
    Row {
        x: 660
        y: 24
        spacing: 16
        Repeater {
            model: AppStore.visibleItems
            delegate: MediaCard {
                required property int index
                required property string itemID
                objectName: "card_" + itemID
                width: 130
                item: AppStore.visibleItems.itemAt(index)
            }
        }
    }
}
)";

} // namespace

class TMDBKeySectionTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    TestServer m_server;
    FakeTMDB m_tmdb;
    std::unique_ptr<FakePanel> m_panel;
    std::unique_ptr<AppStore> m_store;
    // Kept as a shared pointer so the test can read the URLs recorded in opened after the app has
    // been given the same object through Platform::setServices.
    std::shared_ptr<ScriptedPlatform> m_platform;
    Playlist m_playlist;

    // Clicks the centre of item, mapped into scene coordinates. A failed QVERIFY here returns only
    // from this helper; the failure is recorded, and the test goes on without clicking.
    void click(QQuickWindow &window, QQuickItem *item)
    {
        QVERIFY(item && item->isVisible() && item->isEnabled());
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    }

    // Focuses the field by clicking it and waits for active focus, then clears any old text with
    // Ctrl+A and Backspace before typing each character. Each character is sent as its Latin-1
    // code, so text outside Latin-1 cannot be typed this way.
    void type(QQuickWindow &window, QQuickItem *field, const QString &text)
    {
        click(window, field);
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Backspace);
        for (QChar c : text)
            QTest::keyClick(&window, c.toLatin1());
    }

    // Saves one screenshot per language and then returns the store to Spanish, because the
    // assertions that follow compare Spanish text. The 120 ms wait gives the view time to
    // retranslate before the grab.
    void shoot(QQuickWindow &window, const QString &name)
    {
        for (const QString &language : { QStringLiteral("es"), QStringLiteral("en") }) {
            AppSettings settings = m_store->settings();
            settings.language = language == QLatin1String("es") ? AppLanguage::spanish : AppLanguage::english;
            m_store->setSettings(settings);
            QTest::qWait(120);
            Screenshots::saveWindow(&window, name + u'-' + language);
        }
        AppSettings settings = m_store->settings();
        settings.language = AppLanguage::spanish;
        m_store->setSettings(settings);
        QTest::qWait(50);
    }

private Q_SLOTS:
    // Same setup as the end-to-end test, plus a ScriptedPlatform installed before the store so
    // that links opened from the view are recorded instead of opened.
    void initTestCase()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        m_platform = std::make_shared<ScriptedPlatform>();
        Platform::setServices(m_platform);
        QVERIFY(m_server.start());
        QVERIFY(m_tmdb.start());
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
        Keychain::set(QStringLiteral("secret"), m_playlist.idText());
        QFile file(QDir(m_data.path()).filePath(QStringLiteral("playlists.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(Playlist::listToJson({ m_playlist }).toArray()).toJson());
        file.close();

        TMDBService::shared().requests().setBasesForTesting(m_tmdb.apiBase(), m_tmdb.imageBase(), m_tmdb.tls());
        m_store = std::make_unique<AppStore>();
        NabrioApp::useStore(m_store.get());
        AppSettings settings = m_store->settings();
        settings.language = AppLanguage::spanish;
        m_store->setSettings(settings);
        m_store->setSection(AppSection::movies);
        QTRY_VERIFY_WITH_TIMEOUT(m_store->visibleItems().size() == 3, 15000);
    }

    void cleanupTestCase()
    {
        NabrioApp::useStore(nullptr);
        m_store.reset();
        // Services and keychain are reset only after the store is gone, since the store may still
        // use them while it is destroyed.
        Platform::setServices(nullptr);
        Keychain::setBackend(nullptr);
    }

    void keyFromEmptyToConnectedToRemoved()
    {
        // Starts from no key, so the connected badge and the Remove button must both be hidden.
        QVERIFY(!TMDBService::shared().hasKey());
        QQmlEngine engine;
        NabrioApp::prepareEngine(engine);
        QQmlComponent component(&engine);
        component.setData(viewQml, QUrl(QStringLiteral("qrc:/TMDBKeySectionTest.qml")));
        std::unique_ptr<QObject> made(component.create());
        QVERIFY2(made, qPrintable(component.errorString()));
        auto *root = qobject_cast<QQuickItem *>(made.get());
        QQuickWindow window;
        window.resize(int(root->width()), int(root->height()));
        root->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QQuickItem *field = findItem(root, QStringLiteral("tmdbKeyField"));
        QQuickItem *save = findItem(root, QStringLiteral("tmdbSave"));
        QQuickItem *outcome = findItem(root, QStringLiteral("tmdbOutcome"));
        QQuickItem *connected = findItem(root, QStringLiteral("tmdbConnected"));
        QVERIFY(field && save && outcome && connected);
        QCOMPARE(field->property("echoMode").toInt(), 2); // TextInput.Password
        QVERIFY(!connected->isVisible());
        // findItem is used without a null check; a missing tmdbRemove item would crash here rather
        // than fail.
        QVERIFY(!findItem(root, QStringLiteral("tmdbRemove"))->isVisible());
        shoot(window, QStringLiteral("clave-tmdb-sin-clave"));

        // Empty: nothing reaches TMDB.
        click(window, save);
        // Saving an empty field only shows a prompt; the API request count staying at zero
        // confirms nothing was sent.
        QTRY_COMPARE(outcome->property("text").toString(), QStringLiteral("Pega la clave primero."));
        QCOMPARE(m_tmdb.apiRequestCount(), 0);

        // A refused key stays in the field to be corrected.
        type(window, field, QStringLiteral("clave-mala"));
        click(window, save);
        QTRY_COMPARE_WITH_TIMEOUT(outcome->property("text").toString(), QStringLiteral("TMDB no acepta esa clave. Revisa que la copiaste entera."), 10000);
        QVERIFY(!TMDBService::shared().hasKey());
        // After a refusal the typed key stays in the field and nothing is written to the keychain
        // account.
        QCOMPARE(field->property("text").toString(), QStringLiteral("clave-mala"));
        QVERIFY(!Keychain::get(QLatin1String(TMDBService::keyAccount)));
        shoot(window, QStringLiteral("clave-tmdb-rechazada"));

        // An accepted key is kept, the field cleared, and the movie cards fill with posters.
        type(window, field, QLatin1String(FakeTMDB::validKey));
        click(window, save);
        // Wait for the connected badge, then check the rest of what acceptance does: the outcome
        // message, an emptied field, the key stored under TMDBService::keyAccount, and a visible
        // Remove button.
        QTRY_VERIFY_WITH_TIMEOUT(connected->isVisible(), 10000);
        QCOMPARE(outcome->property("text").toString(), QStringLiteral("Clave guardada. Las fichas ya se completan con TMDB."));
        QCOMPARE(field->property("text").toString(), QString());
        QCOMPARE(Keychain::get(QLatin1String(TMDBService::keyAccount)), std::optional(QString::fromLatin1(FakeTMDB::validKey)));
        QVERIFY(findItem(root, QStringLiteral("tmdbRemove"))->isVisible());
        const QString firstID = m_store->visibleItems().constFirst().id;
        // The first card's picture must show a TMDB poster without rebuilding the view, which
        // shows that setting the key refreshes cards that already exist.
        QQuickItem *picture = findItem(findItem(root, QStringLiteral("card_") + firstID), QStringLiteral("picture"));
        QTRY_VERIFY_WITH_TIMEOUT(picture->isVisible() && picture->property("hasPicture").toBool(), 15000);
        shoot(window, QStringLiteral("clave-tmdb-conectada"));
        // The outcome line follows a change of language.
        AppSettings english = m_store->settings();
        english.language = AppLanguage::english;
        m_store->setSettings(english);
        QTRY_COMPARE(outcome->property("text").toString(), QStringLiteral("Key saved. Title pages are now filled in from TMDB."));
        english.language = AppLanguage::spanish;
        m_store->setSettings(english);
        QTRY_COMPARE(outcome->property("text").toString(), QStringLiteral("Clave guardada. Las fichas ya se completan con TMDB."));

        // "Conseguir una clave" opens TMDB's key page.
        m_platform->opened.clear();
        click(window, findItem(root, QStringLiteral("tmdbGetKey")));
        QCOMPARE(m_platform->opened, (QList<QUrl> { QUrl(QStringLiteral("https://www.themoviedb.org/settings/api")) }));

        // Removed.
        click(window, findItem(root, QStringLiteral("tmdbRemove")));
        // After removal the key is gone from the service and the keychain, and the outcome line is
        // hidden rather than left showing the old message.
        QTRY_VERIFY(!connected->isVisible());
        QVERIFY(!TMDBService::shared().hasKey());
        QVERIFY(!Keychain::get(QLatin1String(TMDBService::keyAccount)));
        QVERIFY(!outcome->isVisible());
        shoot(window, QStringLiteral("clave-tmdb-quitada"));
    }
};

QTEST_MAIN(TMDBKeySectionTest)
#include "tst_tmdbkeysection.moc"
