// The trailer sheet with its real web view, offscreen: the page is served locally together with a
// stand-in for YouTube's IFrame API that refuses every key beginning with "x".
#include "QuickItemSearch.h"
#include "EditorTestSupport.h"

#include "app/Application.h"
#include "app/Screenshots.h"
#include "detail/TrailerPage.h"

#include "TestEnvironment.h"
#include "TestServer.h"
#include "foundation/Platform.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <unistd.h>

namespace {

// Plays the first key not beginning with "x"; each refusal is error 150, as for a video whose
// owner forbids embedding.
const char *fakeIframeApi = R"(
window.YT = { Player: function (element, options) {
  var player = this;
  var ready = false;
  window.__asked = [];
  function load(key) {
    window.__asked.push(key);
    setTimeout(function () {
      if (key.charAt(0) === "x") { options.events.onError({ data: 150 }); return; }
      window.__playing = key;
      if (!ready) { ready = true; options.events.onReady({ target: player }); }
    }, 20);
  }
  player.playVideo = function () { window.__played = true; };
  player.loadVideoById = load;
  load(options.videoId);
} };
onYouTubeIframeAPIReady();
)";

// The alias "sheet" is what sheet() reads. The title "Dune" is the one trailerHeader is expected
// to show as "Tráiler · Dune".
const char *sheetQml = R"(
import QtQuick
import QtQuick.Controls
import Nabrio

ApplicationWindow {
    width: 1000
    height: 680
    color: "#202020"
    property alias sheet: trailerSheet
    TrailerSheet {
        id: trailerSheet
        title: "Dune"
    }
}
)";

} // namespace

// A local server, the store, the platform services, the engine and the window are made once.
// cleanup closes any sheet a failed test left open, so each test opens the sheet fresh.
class TrailerEndToEndTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Serves the player script at /iframe_api. It also serves /elsewhere, which
    // staysOnItsPageAndStopsOnClose expects never to be requested.
    TestServer m_server;
    std::unique_ptr<AppStore> m_store;
    // Records in `opened` every address handed to the browser, so tests can read what would have
    // left the app.
    std::shared_ptr<ScriptedPlatform> m_platform;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;

    QObject *sheet() const { return m_window->property("sheet").value<QObject *>(); }
    // The sheet's model exposes the state the tests check: actual, bloqueado, watchUrl and events.
    QObject *sheetModel() const { return sheet()->property("sheetModel").value<QObject *>(); }
    // The search starts from the content item's parent when there is one, so items outside the
    // content item are included.
    QQuickItem *item(const QString &name) const { return findItem(m_window->contentItem()->parentItem() ? m_window->contentItem()->parentItem() : m_window->contentItem(), name); }

    void openWith(const QStringList &keys)
    {
        // The keys are set before open, so the sheet starts from this list. The wait ends once the
        // sheet exposes its web view.
        sheet()->setProperty("keys", keys);
        QMetaObject::invokeMethod(sheet(), "open");
        QTRY_VERIFY(sheet()->property("webView").value<QObject *>());
    }

    void closeSheet()
    {
        QMetaObject::invokeMethod(sheet(), "close");
        QTRY_VERIFY(!sheet()->property("visible").toBool());
    }

    // runJavaScript is called without a callback, so the answer travels through document.title
    // with a "v:" mark. For example, window.__playing = "ok1" makes the title "v:ok1" and returns
    // "ok1". The title is then cleared, and the method waits until the mark is gone, so the next
    // call cannot read a stale answer.
    QString jsValue(const QString &expression)
    {
        QObject *view = sheet()->property("webView").value<QObject *>();
        // The page writes the answer into its title, which the view reports.
        QMetaObject::invokeMethod(view, "runJavaScript",
            Q_ARG(QString, QStringLiteral("document.title = 'v:' + String(%1);").arg(expression)));
        QString title;
        QTest::qWaitFor([&] {
            title = view->property("title").toString();
            return title.startsWith(QLatin1String("v:"));
        }, 5000);
        QMetaObject::invokeMethod(view, "runJavaScript", Q_ARG(QString, QStringLiteral("document.title = '';")));
        QTest::qWaitFor([&] { return !view->property("title").toString().startsWith(QLatin1String("v:")); }, 2000);
        return title.mid(2);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Routes are added before the server starts.
        m_server.route(QStringLiteral("/iframe_api"), TestResponse { 200, fakeIframeApi, "text/javascript" });
        m_server.route(QStringLiteral("/elsewhere"), TestResponse::text("away"));
        QVERIFY(m_server.start());
        m_store = std::make_unique<AppStore>();
        NabrioApp::useStore(m_store.get());
        AppSettings settings = m_store->settings();
        settings.language = AppLanguage::spanish;
        m_store->setSettings(settings);
        m_platform = std::make_shared<ScriptedPlatform>();
        Platform::setServices(m_platform);
        // Points the trailer page's base address and the player script at the local server.
        TrailerPage::setAddressesForTesting(m_server.baseUrl().toString(QUrl::StripTrailingSlash), m_server.url(QStringLiteral("/iframe_api")));

        m_engine = std::make_unique<QQmlEngine>();
        NabrioApp::prepareEngine(*m_engine);
        QQmlComponent component(m_engine.get());
        component.setData(sheetQml, QUrl(QStringLiteral("qrc:/TrailerEndToEnd.qml")));
        QObject *made = component.create();
        QVERIFY2(made, qPrintable(component.errorString()));
        m_window.reset(qobject_cast<QQuickWindow *>(made));
        QVERIFY(m_window);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // A test that failed half-way leaves no sheet open for the next one.
    void cleanup()
    {
        if (sheet()->property("visible").toBool())
            closeSheet();
    }

    // The window goes before its engine. The trailer addresses and platform services are restored
    // before the store is unregistered and destroyed.
    void cleanupTestCase()
    {
        m_window.reset();
        m_engine.reset();
        TrailerPage::resetAddresses();
        Platform::setServices(nullptr);
        NabrioApp::useStore(nullptr);
        m_store.reset();
    }

    void refusedKeysAreSkipped()
    {
        openWith({ QStringLiteral("x1"), QStringLiteral("x2"), QStringLiteral("ok3") });
        // x1 and x2 are refused with error 150, so the sheet moves on to index 2, which is ok3.
        QTRY_COMPARE_WITH_TIMEOUT(sheetModel()->property("actual").toInt(), 2, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(jsValue(QStringLiteral("window.__playing")), QStringLiteral("ok3"), 5000);
        // "true" means playVideo ran after the player became ready.
        QCOMPARE(jsValue(QStringLiteral("window.__played")), QStringLiteral("true"));
        QVERIFY(!sheetModel()->property("bloqueado").toBool());
        QCOMPARE(sheetModel()->property("watchUrl").toUrl(), QUrl(QStringLiteral("https://www.youtube.com/watch?v=ok3")));
        QVERIFY(item(QStringLiteral("trailerHeaderOpen"))->isVisible());
        QVERIFY(!item(QStringLiteral("trailerNotice"))->isVisible());
        QCOMPARE(item(QStringLiteral("trailerHeader"))->property("text").toString(), QStringLiteral("Tráiler · Dune"));
        closeSheet();
    }

    void everyKeyRefusedShowsTheNotice()
    {
        openWith({ QStringLiteral("x1"), QStringLiteral("x2") });
        QTRY_VERIFY_WITH_TIMEOUT(sheetModel()->property("bloqueado").toBool(), 15000);
        // Index 1 is the last key tried. The notice's open button offers that key, x2, as the
        // clicked check below shows.
        QCOMPARE(sheetModel()->property("actual").toInt(), 1);
        QTRY_VERIFY(item(QStringLiteral("trailerNotice"))->isVisible());
        QQuickItem *open = item(QStringLiteral("trailerNoticeOpen"));
        QVERIFY(open->isVisible());
        m_platform->opened.clear();
        QMetaObject::invokeMethod(open, "clicked");
        QCOMPARE(m_platform->opened, (QList<QUrl> { QUrl(QStringLiteral("https://www.youtube.com/watch?v=x2")) }));

        // The notice is photographed in Spanish and in English. Spanish is restored afterwards for
        // the tests that follow.
        for (const QString &language : { QStringLiteral("es"), QStringLiteral("en") }) {
            AppSettings settings = m_store->settings();
            settings.language = language == QLatin1String("es") ? AppLanguage::spanish : AppLanguage::english;
            m_store->setSettings(settings);
            QTest::qWait(200);
            Screenshots::saveWindow(m_window.get(), QStringLiteral("trailer-aviso-") + language);
        }
        AppSettings settings = m_store->settings();
        settings.language = AppLanguage::spanish;
        m_store->setSettings(settings);
        closeSheet();
    }

    void noUsableKeyHasNoButtons()
    {
        // A key the sheet cannot use still ends in the notice, but with neither open button.
        openWith({ QStringLiteral("<>") });
        QTRY_VERIFY_WITH_TIMEOUT(sheetModel()->property("bloqueado").toBool(), 15000);
        QVERIFY(!item(QStringLiteral("trailerNoticeOpen"))->isVisible());
        QVERIFY(!item(QStringLiteral("trailerHeaderOpen"))->isVisible());
        closeSheet();
    }

    void unreachablePlayerScript()
    {
        // Listening on port 0 gets a free port from the system. Closing the server at once leaves
        // nothing listening there, so the player script cannot load.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        TrailerPage::setAddressesForTesting(m_server.baseUrl().toString(QUrl::StripTrailingSlash),
            QUrl(QStringLiteral("http://127.0.0.1:%1/iframe_api").arg(port)));
        openWith({ QStringLiteral("ok1") });
        QTRY_VERIFY_WITH_TIMEOUT(sheetModel()->property("bloqueado").toBool(), 15000);
        // The notice offers the first key.
        QCOMPARE(sheetModel()->property("watchUrl").toUrl(), QUrl(QStringLiteral("https://www.youtube.com/watch?v=ok1")));
        closeSheet();
        // Restores the working script address for the tests that follow.
        TrailerPage::setAddressesForTesting(m_server.baseUrl().toString(QUrl::StripTrailingSlash), m_server.url(QStringLiteral("/iframe_api")));
    }

    void staysOnItsPageAndStopsOnClose()
    {
        openWith({ QStringLiteral("ok1") });
        QTRY_COMPARE_WITH_TIMEOUT(jsValue(QStringLiteral("window.__playing")), QStringLiteral("ok1"), 15000);
        QObject *view = sheet()->property("webView").value<QObject *>();
        const QUrl before = view->property("url").toUrl();

        // The page tries to leave, and to open a window elsewhere: neither happens.
        m_platform->opened.clear();
        QMetaObject::invokeMethod(view, "runJavaScript", Q_ARG(QString, QStringLiteral("window.open('https://example.com/');")));
        QMetaObject::invokeMethod(view, "runJavaScript", Q_ARG(QString, QStringLiteral("location.href = '%1';").arg(m_server.url(QStringLiteral("/elsewhere")).toString())));
        // A fixed pause gives the window.open call and the navigation time to reach the server or
        // the platform, if either were going to.
        QTest::qWait(800);
        QCOMPARE(m_server.requestsTo(QStringLiteral("/elsewhere")).size(), 0);
        QCOMPARE(view->property("url").toUrl(), before);
        QCOMPARE(jsValue(QStringLiteral("window.__playing")), QStringLiteral("ok1"));
        QVERIFY(m_platform->opened.isEmpty());

        // A YouTube address asked for in a new window goes to the browser.
        QMetaObject::invokeMethod(view, "runJavaScript", Q_ARG(QString, QStringLiteral("window.open('https://www.youtube.com/watch?v=ok1');")));
        // Unlike the page above, a YouTube address asked for in a new window reaches the platform.
        QTRY_COMPARE_WITH_TIMEOUT(m_platform->opened.size(), 1, 5000);

        // Closing loads the empty page and drops the channel object.
        QPointer<QObject> events = sheetModel()->property("events").value<QObject *>();
        QVERIFY(events);
        QPointer<QObject> viewGuard = view;
        QMetaObject::invokeMethod(item(QStringLiteral("trailerClose")), "clicked");
        QTRY_VERIFY(!sheet()->property("visible").toBool());
        QTRY_VERIFY(events.isNull());
        QTRY_VERIFY(viewGuard.isNull());
        QCOMPARE(sheetModel()->property("events").value<QObject *>(), nullptr);
    }
};

int main(int argc, char *argv[])
{
    // Chromium refuses to run as root with its sandbox on; the test scripts turn it off too.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    NabrioApp::prepareProcess();
    // QtWebEngineQuick::initialize must run before the QApplication is constructed, and the
    // sandbox variable must be set before either.
    QtWebEngineQuick::initialize();
    QApplication app(argc, argv);
    TrailerEndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_trailerendtoend.moc"
