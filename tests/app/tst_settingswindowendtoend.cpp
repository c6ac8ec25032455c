/*
 * Loads the real QML settings window on one shared AppStore and checks its fixed size, the
 * presence of its main sections, its live reaction to settings and language changes, and its
 * closing when the parental lock covers the system. initTestCase prepares the process, keychain,
 * timers and store before any engine exists, and cleanupTestCase undoes them in reverse.
 */
#include "ManualTimers.h"
#include "TestEnvironment.h"

#include "app/Application.h"
#include "app/Screenshots.h"
#include "app/settings/CacheSettingsModel.h"
#include "foundation/Keychain.h"
#include "store/AppStore.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The real settings window: its size, the page in both languages, and the system lock closing it.
class SettingsWindowEndToEndTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    ManualTimers m_timers;
    std::unique_ptr<AppStore> m_store;

    void language(AppLanguage language)
    {
        AppSettings settings = m_store->settings();
        settings.language = language;
        m_store->setSettings(settings);
    }

    // Looks up an item by its objectName anywhere below the root.
    static QQuickItem *find(QObject *root, const QString &name) { return root->findChild<QQuickItem *>(name); }

private Q_SLOTS:
    void initTestCase()
    {
        // The process is prepared before anything else. CacheSettingsModel gets its timer source
        // before the store is built, and useStore hands the store to the app so that QML can reach
        // it.
        NabrioApp::prepareProcess();
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        CacheSettingsModel::timerSource() = m_timers.factory();
        m_store = std::make_unique<AppStore>(m_timers.factory());
        NabrioApp::useStore(m_store.get());
    }
    void cleanupTestCase()
    {
        // The store is detached from the app before it is destroyed.
        NabrioApp::useStore(nullptr);
        m_store.reset();
        Keychain::setBackend(nullptr);
    }

    void windowShowsThePageAndClosesOnTheLock()
    {
        QQmlEngine engine;
        NabrioApp::prepareEngine(engine);
        QQmlComponent component(&engine);
        // The inline QML needs a base address to resolve its imports and to name itself in error
        // messages.
        component.setData("import Nabrio\nSettingsWindow { }", QUrl(QStringLiteral("qrc:/SettingsWindowTest.qml")));
        std::unique_ptr<QObject> made(component.create());
        QVERIFY2(made, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(made.get());
        QVERIFY(window);
        QCOMPARE(window->size(), QSize(560, 480));
        // Equal minimum and maximum sizes keep the window from being resized.
        QCOMPARE(window->minimumSize(), window->maximumSize());

        language(AppLanguage::spanish);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(find(window, QStringLiteral("settingsPage")));
        QVERIFY(find(window, QStringLiteral("cacheGroup")));
        QVERIFY(find(window, QStringLiteral("tmdbKeySection")));
        QVERIFY(find(window, QStringLiteral("parentalSection")));
        // No service in this build: no check by hand on offer.
        if (!qEnvironmentVariableIsSet("NABRIO_SERVICE_URL"))
            QVERIFY(!find(window, QStringLiteral("checkUpdates"))->isVisible());
        // The short wait lets the window finish drawing before the screenshot.
        QTest::qWait(100);
        Screenshots::saveWindow(window, QStringLiteral("ventana-ajustes-es"));

        // The live-format detail follows a change made elsewhere.
        AppSettings settings = m_store->settings();
        settings.liveFormat = LiveFormat::ts;
        m_store->setSettings(settings);
        auto *row = find(window, QStringLiteral("liveFormatRow"));
        // The binding updates through the event loop, hence the retrying comparison.
        QTRY_COMPARE(row->property("detail").toString(), QStringLiteral("Úsalo si tu proveedor no entrega HLS."));

        language(AppLanguage::english);
        QTRY_COMPARE(row->property("title").toString(), QStringLiteral("Live channel format"));
        QTest::qWait(100);
        Screenshots::saveWindow(window, QStringLiteral("settings-window-en"));

        // The lock with "Sistema" protected closes the window.
        Keychain::set(QStringLiteral("1234"), QString::fromLatin1(Keychain::parentalPinAccount));
        m_store->setHasParentalPIN(true);
        m_store->setParentalUnlocked(true);
        settings = m_store->settings();
        settings.parental.enabled = true;
        settings.parental.lockSystem = true;
        m_store->setSettings(settings);
        QVERIFY(window->isVisible());
        m_store->lockParental();
        // Here the closing is watched on the QML window itself, not on the model's signal.
        QTRY_VERIFY(!window->isVisible());
    }
};

QTEST_MAIN(SettingsWindowEndToEndTest)
#include "tst_settingswindowendtoend.moc"
