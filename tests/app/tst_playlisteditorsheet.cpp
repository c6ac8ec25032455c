// The playlist editor sheet as the user meets it: typed into, tested against a fake panel and
// saved, offscreen, with pictures of each kind in both languages.
#include "EditorTestSupport.h"

#include "FakePanel.h"
#include "TestEnvironment.h"
#include "TestServer.h"
#include "app/Screenshots.h"
#include "playlists/PlaylistEditorModel.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace StoreTest;

// Every test function shares one window, one sheet, one store and one server, all built once in
// initTestCase, so state carries from one test function to the next: the playlist saved by the
// first test is still in the store for the later ones.
class PlaylistEditorSheetTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    std::unique_ptr<EditorStore> m_store;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Not owned here; it is the engine's first root object and goes away with m_engine.
    QQuickWindow *m_window = nullptr;
    // The sheet's "editor" and "opened" properties and its openFor and close functions are reached
    // by name at run time, so renaming them in QML breaks these helpers without any build error.
    QObject *m_sheet = nullptr;
    // Installed on m_server in initTestCase; its options() give the username and password that the
    // typed account must match for the test to pass.
    FakePanel m_panel;
    TestServer m_server;
    // Holds the local list file written in picturesOfEachKind; its validity is checked before any
    // test runs.
    QTemporaryDir m_files;

    // Depth-first search over visual children (childItems, not QObject children), checking root
    // itself first; returns the first match, or nullptr when no item in the tree has the name.
    static QQuickItem *findItem(QQuickItem *root, const QString &name)
    {
        if (root->objectName() == name)
            return root;
        for (QQuickItem *child : root->childItems()) {
            if (QQuickItem *found = findItem(child, name))
                return found;
        }
        return nullptr;
    }
    // Climbs from the content item to the topmost visual parent, so items placed outside the
    // content item are searched as well.
    QQuickItem *item(const QString &name) const
    {
        QQuickItem *root = m_window->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        return findItem(root, name);
    }
    // Yields a null pointer if the "editor" property does not hold a PlaylistEditorModel pointer.
    PlaylistEditorModel *form() const { return m_sheet->property("editor").value<PlaylistEditorModel *>(); }
    bool sheetOpen() const { return m_sheet->property("opened").toBool(); }

    // Fails when the item is missing, then waits until it is visible, enabled and laid out with a
    // width before clicking its centre.
    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        QVERIFY2(target, qPrintable(name));
        QTRY_VERIFY2(target->isVisible() && target->isEnabled() && target->width() > 0, qPrintable(name));
        // Let a layout that has just changed settle before aiming at the item.
        QTest::qWait(20);
        // The centre is mapped into scene coordinates because the click is sent to the window; an
        // item 200 by 40 is hit at its local point (100, 20).
        QTest::mouseClick(m_window, Qt::LeftButton, {}, target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    // Clicks the field and waits for active focus before sending keys, so the first characters do
    // not go to whatever held focus before.
    void type(const QString &field, const QString &text)
    {
        click(field);
        QTRY_VERIFY2(item(field)->hasActiveFocus(), qPrintable(field));
        // Windows take typing one key at a time; the texts typed here are ASCII.
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    }
    // The default empty ID opens the sheet for a new playlist, whose title the first test checks
    // as the add title.
    void openSheet(const QString &playlistID = QString())
    {
        // The argument goes as a QVariant, so the QML openFor function must accept a single
        // untyped parameter.
        QMetaObject::invokeMethod(m_sheet, "openFor", Q_ARG(QVariant, playlistID));
        QTRY_VERIFY(sheetOpen());
    }
    void closeSheet()
    {
        QMetaObject::invokeMethod(m_sheet, "close");
        QTRY_VERIFY(!sheetOpen());
    }
    // Runs the connection test to its end; its outcome is then in the result box.
    void runTest()
    {
        // A test already in progress would make the wait below end on the earlier run's result.
        QVERIFY(!form()->testing());
        form()->test();
        // Ten seconds, since the test reaches the local server over the network.
        QTRY_VERIFY_WITH_TIMEOUT(!form()->testing() && form()->hasTestResult(), 10000);
    }
    // Copies the whole settings value, changes only the language and writes it back.
    void setLanguage(AppLanguage language)
    {
        AppSettings settings = m_store->store().settings();
        settings.language = language;
        m_store->store().setSettings(settings);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        // The server must be running before the fake panel installs its routes on it.
        QVERIFY(m_server.start());
        m_panel.install(m_server);
        m_store = std::make_unique<EditorStore>();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        // Called before loadData, so whatever it sets up on the engine is in place when the inline
        // QML with its module import is compiled.
        NabrioApp::prepareEngine(*m_engine);
        // The fixed 700 by 560 window sets the size of every screenshot taken here.
        m_engine->loadData(R"(
            import QtQuick
            import QtQuick.Controls
            import Nabrio
            ApplicationWindow {
                width: 700; height: 560; visible: true
                PlaylistEditorSheet { objectName: "sheet" }
            })");
        // An empty root list means the inline QML failed to load.
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        QVERIFY(m_window);
        // Clicks and key presses need an exposed window.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_sheet = m_window->findChild<QObject *>(QStringLiteral("sheet"));
        QVERIFY(m_sheet);
    }
    void cleanupTestCase()
    {
        // The engine is destroyed before the store.
        m_engine.reset();
        m_store.reset();
    }

    // Covers the whole add flow as typed by a user: Save and Test start disabled on an empty form,
    // the test must succeed before saving, and testing alone must add nothing to the store.
    void addsAPanelAccountTypedByTheUser()
    {
        openSheet();
        QCOMPARE(item(QStringLiteral("editorTitle"))->property("text").toString(), QStringLiteral("Agregar lista"));
        QVERIFY(!item(QStringLiteral("editorSave"))->isEnabled());
        QVERIFY(!item(QStringLiteral("editorTest"))->isEnabled());

        type(QStringLiteral("editorName"), QStringLiteral("Panel de prueba"));
        // Typed with no scheme, yet the saved record is expected to hold exactly the server's base
        // URL text.
        type(QStringLiteral("editorServer"), QStringLiteral("127.0.0.1:%1").arg(m_server.port()));
        type(QStringLiteral("editorUser"), m_panel.options().username);
        type(QStringLiteral("editorPassword"), m_panel.options().password);
        QTRY_VERIFY(item(QStringLiteral("editorTest"))->isEnabled());

        click(QStringLiteral("editorTest"));
        QTRY_VERIFY(item(QStringLiteral("editorResult"))->isVisible());
        QVERIFY2(form()->testOK(), qPrintable(form()->testResult()));
        QVERIFY(item(QStringLiteral("editorResultText"))->property("text").toString().startsWith(QStringLiteral("Conexión correcta.")));
        Screenshots::saveWindow(m_window, QStringLiteral("playlist-editor-panel-ok-es"));
        // A successful test must not save the playlist by itself.
        QVERIFY(m_store->store().playlists().isEmpty());

        click(QStringLiteral("editorSave"));
        // Saving closes the sheet; the stored file is read only after it has closed.
        QTRY_VERIFY(!sheetOpen());
        const QJsonArray stored = readJson(QStringLiteral("playlists.json")).toArray();
        QCOMPARE(stored.size(), 1);
        const QJsonObject record = stored.first().toObject();
        QCOMPARE(record.value(QStringLiteral("name")).toString(), QStringLiteral("Panel de prueba"));
        QCOMPARE(record.value(QStringLiteral("serverURL")).toString(), m_server.baseUrl().toString());
        const QString id = m_store->store().playlists().constFirst().idText();
        // The password is checked in the keychain under the new playlist's ID text.
        QCOMPARE(Keychain::get(id), std::optional(m_panel.options().password));
    }

    // The count is taken only after the Escape round, since earlier test functions have already
    // saved playlists into the shared store.
    void returnSavesAndEscapeCancels()
    {
        openSheet();
        type(QStringLiteral("editorName"), QStringLiteral("Escape"));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!sheetOpen());
        const qsizetype before = m_store->store().playlists().size();

        openSheet();
        // Switches to the list address kind so the address field is shown.
        click(QStringLiteral("editorKindAddress"));
        type(QStringLiteral("editorName"), QStringLiteral("Por Return"));
        type(QStringLiteral("editorAddress"), m_server.url(QStringLiteral("/lista.m3u")).toString());
        // Return, pressed while the address field has focus, must save just as the Save button
        // does.
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(!sheetOpen());
        QCOMPARE(m_store->store().playlists().size(), before + 1);
        QCOMPARE(m_store->store().playlists().constLast().name, QStringLiteral("Por Return"));
    }

    // Each row repeats the whole walk in one language; the language code becomes the suffix of
    // every screenshot name.
    void picturesOfEachKind_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::newRow("es") << AppLanguage::spanish;
        QTest::newRow("en") << AppLanguage::english;
    }
    // Drives the form through its model setters rather than typing, so each state can be set
    // directly before its screenshot.
    void picturesOfEachKind()
    {
        QFETCH(AppLanguage, language);
        const QString suffix = language == AppLanguage::spanish ? QStringLiteral("es") : QStringLiteral("en");
        setLanguage(language);
        m_server.route(QStringLiteral("/canales.m3u"),
                       TestResponse::text("#EXTM3U\n#EXTINF:-1,Uno\nhttp://h.example/live/a/b/1.ts\n#EXTINF:-1,Sol\nhttp://h.example/sol.mp3\n"));
        // An HTML page served as a list, which the list test must reject.
        m_server.route(QStringLiteral("/pagina.m3u"), TestResponse::text("<!DOCTYPE html><html><body>Login</body></html>"));

        // Panel account, refused.
        openSheet();
        form()->setName(QStringLiteral("Mi panel"));
        form()->setServerURL(m_server.baseUrl().toString());
        form()->setUsername(QStringLiteral("demo"));
        // A password that is not the panel's, so the test is refused.
        form()->setPassword(QStringLiteral("mala"));
        runTest();
        QVERIFY(!form()->testOK());
        Screenshots::saveWindow(m_window, QStringLiteral("playlist-editor-panel-refused-") + suffix);
        // The panel's own password turns the same form into a passing test.
        form()->setPassword(m_panel.options().password);
        runTest();
        QVERIFY(form()->testOK());
        Screenshots::saveWindow(m_window, QStringLiteral("playlist-editor-panel-ok-") + suffix);

        // List address with the conversion offer, then a good and a bad list.
        form()->setKind(1);
        // A list address carrying panel credentials in its query is the case that shows the
        // conversion offer; the wait lets the offer appear after the property change.
        form()->setSourceURL(m_server.url(QStringLiteral("/get.php?username=demo&password=secret&type=m3u_plus")).toString());
        QTRY_VERIFY(item(QStringLiteral("editorConversion"))->isVisible());
        Screenshots::saveWindow(m_window, QStringLiteral("playlist-editor-address-banner-") + suffix);
        form()->setSourceURL(m_server.url(QStringLiteral("/canales.m3u")).toString());
        runTest();
        QVERIFY(form()->testOK());
        Screenshots::saveWindow(m_window, QStringLiteral("playlist-editor-address-ok-") + suffix);
        // The HTML page must fail even though the server answers it successfully.
        form()->setSourceURL(m_server.url(QStringLiteral("/pagina.m3u")).toString());
        runTest();
        QVERIFY(!form()->testOK());
        Screenshots::saveWindow(m_window, QStringLiteral("playlist-editor-address-web-page-") + suffix);

        // Local file: none chosen, then a good one.
        form()->setKind(2);
        // The choose button must be visible at once after switching kind, with no wait.
        QVERIFY(item(QStringLiteral("editorChoose"))->isVisible());
        // With no file chosen yet, the test must fail.
        runTest();
        QVERIFY(!form()->testOK());
        Screenshots::saveWindow(m_window, QStringLiteral("playlist-editor-file-none-") + suffix);
        // The file name has a space and the .m3u8 extension, and the sheet must show it unchanged.
        QFile file(m_files.filePath(QStringLiteral("Mis canales.m3u8")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#EXTM3U\n#EXTINF:-1,Uno\nhttp://h.example/live/a/b/1.ts\n");
        file.close();
        // adopt receives the full path, yet the shown name checked below is only its last part.
        form()->adopt(file.fileName());
        runTest();
        QVERIFY(form()->testOK());
        QCOMPARE(item(QStringLiteral("editorFileName"))->property("text").toString(), QStringLiteral("Mis canales.m3u8"));
        Screenshots::saveWindow(m_window, QStringLiteral("playlist-editor-file-ok-") + suffix);
        closeSheet();
        // Leaves the store in Spanish, the language the other Spanish text checks expect.
        setLanguage(AppLanguage::spanish);
    }
};

int main(int argc, char *argv[])
{
    // Process preparation and the application name are set before the QApplication is constructed.
    NabrioApp::prepareProcess();
    QCoreApplication::setApplicationName(QStringLiteral("NabrioIPTVPlayerTest"));
    QApplication app(argc, argv);
    PlaylistEditorSheetTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_playlisteditorsheet.moc"
