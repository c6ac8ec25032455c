// The update check in the real window: the main window's automatic check shows an optional
// notice, the settings button checks by hand through its three states, and a mandatory notice
// comes back after "Descargar". Against a local feed; nothing leaves this machine.
#include "QuickItemSearch.h"
#include "app/Application.h"
#include "app/Screenshots.h"

#include "AvisoActualizacionModel.h"
#include "BuscarActualizacionModel.h"
#include "TestEnvironment.h"
#include "TestServer.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "foundation/Platform.h"
#include "maintenance/UpdateChecker.h"
#include "store/AppStore.h"
#include "ManualTimers.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stands in for the platform services: choosing a file always declines, and openUrl records each
// URL in `opened` and reports success, so a test can check which page "Descargar" asked for
// without anything being launched.
class RecordingPlatform : public PlatformServices
{
public:
    std::optional<QString> chooseFile(const QString &, const QStringList &) override { return std::nullopt; }
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

// Walks parentItem links up from the window's content item, so findItem searches from the root of
// the whole item tree rather than from the content item.
QQuickItem *topItem(QQuickWindow *window)
{
    QQuickItem *root = window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    return root;
}

// A minimal window that holds only the check button, anchored top-right, so the button's states
// can be clicked and captured apart from the main window.
const char *buttonQml = R"(
import QtQuick
import Nabrio

Window {
    width: 380
    height: 110
    visible: true
    color: Colors.backgroundTop

    BuscarActualizacionButton {
        objectName: "checkColumn"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
    }
}
)";

// Also exported as NABRIO_DOWNLOAD_PAGE in initTestCase; both the notice's url and the URL
// recorded by openUrl are compared with it.
const QUrl downloadPage(QStringLiteral("https://nabrio.example/descargar"));

} // namespace

// The test functions run in declaration order and share state. The first one leaves build 43 put
// off in settings, and the second creates the button window that the third one clicks, so
// reordering them breaks the later ones.
class UpdateEndToEndTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // QSettings is redirected into this directory and cleared at start, so a put-off build is
    // written here.
    QTemporaryDir m_settings;
    TestServer m_server;
    // The route handler reads the feed, status and hold flag on every request, so assigning them
    // before a click sets the next response; while held, a response waits until releaseHeld.
    QByteArray m_feed;
    int m_feedStatus = 200;
    bool m_hold = false;
    std::shared_ptr<RecordingPlatform> m_platform;
    ManualTimers m_timers;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    std::unique_ptr<QQuickWindow> m_buttonWindow;

    // Copies the whole settings value, changes only the language and writes it back; the 50 ms
    // wait lets bound texts update before assertions or screenshots.
    void setLanguage(AppLanguage language)
    {
        AppSettings settings = m_store->settings();
        settings.language = language;
        m_store->setSettings(settings);
        QTest::qWait(50);
    }

    // Saves one screenshot per language with suffixes -es and -en, then returns to Spanish because
    // every later assertion compares Spanish texts.
    void shootBoth(QQuickWindow *window, const QString &name)
    {
        for (AppLanguage language : { AppLanguage::spanish, AppLanguage::english }) {
            setLanguage(language);
            Screenshots::saveWindow(window, name + (language == AppLanguage::spanish ? QStringLiteral("-es") : QStringLiteral("-en")));
        }
        setLanguage(AppLanguage::spanish);
    }

    // Looked up by objectName on each call; noticeOpen is false while no notice object exists.
    QObject *notice() const { return m_window->findChild<QObject *>(QStringLiteral("updateNotice")); }
    bool noticeOpen() const { return notice() && notice()->property("opened").toBool(); }

    // A null item fails the test and returns from this helper before clicking; otherwise it clicks
    // the item's centre, mapped to scene coordinates.
    void click(QQuickWindow *window, QQuickItem *item)
    {
        QVERIFY(item);
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
    }

    QQuickItem *buttonItem(const QString &name) const { return findItem(topItem(m_buttonWindow.get()), name); }
    QQuickItem *noticeItem(const QString &name) const { return findItem(topItem(m_window), name); }

private Q_SLOTS:
    // Settings are redirected and cleared before the store exists, so it starts with nothing saved
    // and nothing put off. The feed is build 43, and its url is on another host. The server,
    // environment, store and platform are all set before the main window loads, because the first
    // test expects that window's automatic check to have gone out.
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings().clear();
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        QVERIFY(m_server.start());
        m_feed = "{\"version\":\"1.4\",\"build\":43,\"url\":\"https://otro.example/nabrio.deb\"}";
        m_server.route(QStringLiteral("/v1/version"), [this](const RecordedRequest &) {
            TestResponse response = TestResponse::json(m_feed, m_feedStatus);
            response.held = m_hold;
            return response;
        });
        // Set before the store and window are created; toEncoded gives the bytes qputenv needs.
        qputenv("NABRIO_SERVICE_URL", m_server.baseUrl().toEncoded());
        qputenv("NABRIO_DOWNLOAD_PAGE", downloadPage.toEncoded());

        // Must come before setLanguage, which writes through m_store.
        m_store = std::make_unique<AppStore>(m_timers.factory());
        NabrioApp::useStore(m_store.get());
        setLanguage(AppLanguage::spanish);
        NabrioApp::configureApplication();
        m_platform = std::make_shared<RecordingPlatform>();
        // Replaced before the window loads, so every openUrl from the notice is recorded.
        Platform::setServices(m_platform);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = NabrioApp::loadMainWindow(*m_engine);
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    // Releases every held response first (releaseHeld returns false when none are left). It then
    // destroys the button window before the engine that created it, and unregisters the store
    // before freeing it.
    void cleanupTestCase()
    {
        while (m_server.releaseHeld(QStringLiteral("/v1/version"))) { }
        m_buttonWindow.reset();
        m_engine.reset();
        NabrioApp::useStore(nullptr);
        m_store.reset();
        Platform::setServices(nullptr);
        Keychain::setBackend(nullptr);
        qunsetenv("NABRIO_SERVICE_URL");
        qunsetenv("NABRIO_DOWNLOAD_PAGE");
    }

    void windowShowsTheOptionalNotice()
    {
        // Allows up to 10 s for the automatic check. The feed has no "minimo", so the notice is
        // optional and "Más tarde" is visible.
        QTRY_VERIFY_WITH_TIMEOUT(noticeOpen(), 10000);
        QCOMPARE(m_server.requestsTo(QStringLiteral("/v1/version")).size(), 1);
        QVERIFY(UpdateChecker::shared().comprobada());
        QCOMPARE(notice()->property("title").toString(), QStringLiteral("Hay una versión nueva de Nabrio"));
        QQuickItem *message = noticeItem(QStringLiteral("updateNoticeMessage"));
        QVERIFY(message);
        QVERIFY(message->property("text").toString().startsWith(QStringLiteral("La versión 1.4 ya está disponible")));
        QVERIFY(noticeItem(QStringLiteral("updateNoticeLater"))->isVisible());
        // The feed's address is on another host: the notice points at the download page.
        QCOMPARE(UpdateChecker::shared().aviso()->url, downloadPage);
        shootBoth(m_window, QStringLiteral("update-notice-optional"));

        click(m_window, noticeItem(QStringLiteral("updateNoticeLater")));
        QTRY_VERIFY(!noticeOpen());
        QVERIFY(!UpdateChecker::shared().aviso());
        // "Más tarde" stores the feed's build number, 43, as put off and clears the notice without
        // opening any page.
        QCOMPARE(QSettings().value(QStringLiteral("nabrio.actualizacion.pospuesta")).toLongLong(), qint64(43));
        QVERIFY(m_platform->opened.isEmpty());
    }

    void buttonChecksByHand()
    {
        // Created with the app's engine, so the Nabrio import resolves; the qrc URL only names the
        // component. m_buttonWindow takes ownership for the following tests.
        QQmlComponent component(m_engine.get());
        component.setData(buttonQml, QUrl(QStringLiteral("qrc:/tests/CheckButton.qml")));
        auto *window = qobject_cast<QQuickWindow *>(component.create());
        QVERIFY2(window, qPrintable(component.errorString()));
        m_buttonWindow.reset(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem *button = buttonItem(QStringLiteral("checkUpdatesButton"));
        QQuickItem *message = buttonItem(QStringLiteral("checkUpdatesMessage"));
        QVERIFY(button && message);
        QVERIFY(!message->isVisible());
        QCOMPARE(button->property("text").toString(), QStringLiteral("Buscar actualizaciones"));
        shootBoth(window, QStringLiteral("update-button-idle"));

        // Searching: a spinner, and the button is disabled.
        m_feed = R"({"version":"1.3","build":0})";
        m_hold = true;
        click(window, button);
        QVERIFY(QTest::qWaitFor([this] { return m_server.heldCount() == 1; }, 5000));
        QVERIFY(!button->isEnabled());
        QVERIFY(buttonItem(QStringLiteral("checkUpdatesSpinner"))->isVisible());
        shootBoth(window, QStringLiteral("update-button-searching"));
        // Cleared before release, so later requests in this test are answered at once.
        m_hold = false;
        QVERIFY(m_server.releaseHeld(QStringLiteral("/v1/version")));
        QTRY_VERIFY(button->isEnabled());
        QVERIFY(message->isVisible());
        QCOMPARE(message->property("text").toString(), QStringLiteral("Tienes la última versión de Nabrio."));
        shootBoth(window, QStringLiteral("update-button-up-to-date"));

        // A 503 answer ends the check as failed.
        m_feedStatus = 503;
        click(window, button);
        QTRY_COMPARE(message->property("text").toString(),
                     QStringLiteral("No se pudo comprobar. Revisa tu conexión a internet e inténtalo de nuevo."));
        // The long failure text must wrap inside 220 px rather than widen the column.
        QVERIFY(message->width() <= 220);
        shootBoth(window, QStringLiteral("update-button-failed"));
        m_feedStatus = 200;
        // The feed status is restored for the next test; neither up-to-date nor failed opens the
        // notice.
        QVERIFY(!noticeOpen());
    }

    void mandatoryNoticeComesBack()
    {
        // Depends on the button window left by buttonChecksByHand.
        QVERIFY(m_buttonWindow);
        // By hand the put-off build shows again; this one is mandatory as well.
        m_feed = R"({"version":"2.0","build":43,"minimo":40})";
        QQuickItem *button = buttonItem(QStringLiteral("checkUpdatesButton"));
        QQuickItem *message = buttonItem(QStringLiteral("checkUpdatesMessage"));
        click(m_buttonWindow.get(), button);
        QTRY_VERIFY_WITH_TIMEOUT(noticeOpen(), 10000);
        // The button's line stays hidden because the result is shown by the notice instead.
        QVERIFY(!message->isVisible());
        QVERIFY(UpdateChecker::shared().aviso()->obligatorio);
        QVERIFY(!noticeItem(QStringLiteral("updateNoticeLater"))->isVisible());
        QVERIFY(noticeItem(QStringLiteral("updateNoticeMessage"))->property("text").toString().contains(QStringLiteral("corrige un fallo importante")));
        // Gives the main window focus back from the button window before the screenshot and the
        // Escape key.
        m_window->requestActivate();
        shootBoth(m_window, QStringLiteral("update-notice-mandatory"));

        // Escape does not close it; "Descargar" opens the page and the notice comes back.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTest::qWait(100);
        QVERIFY(noticeOpen());
        click(m_window, noticeItem(QStringLiteral("updateNoticeDownload")));
        QTRY_COMPARE(m_platform->opened, QList<QUrl>({ downloadPage }));
        // Leaves time for the notice to close and reopen after the page opens; the notice must
        // then be open again, and the checker must still hold its aviso.
        QTest::qWait(300);
        QTRY_VERIFY(noticeOpen());
        QVERIFY(UpdateChecker::shared().aviso());
    }
};

QTEST_MAIN(UpdateEndToEndTest)
#include "tst_updateendtoend.moc"
