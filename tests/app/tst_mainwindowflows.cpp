// The main window as the user meets it, over a store on a temporary data folder: routing,
// shortcuts and the primary menu, the PIN prompt, the error alert, the sheets and the playlist
// manager, driven by keys and clicks.
#include "QuickItemSearch.h"
#include "ShellFixture.h"
#include "FakePanel.h"
#include "TestServer.h"
#include "TestEnvironment.h"

#include "app/Application.h"
#include "app/Screenshots.h"
#include "app/player/PlayerWindows.h"
#include "app/playlists/PlaylistCardsModel.h"
#include "app/shell/MainWindowModel.h"
#include "app/shell/Navigation.h"
#include "foundation/Localized.h"
#include "foundation/Notifications.h"
#include "model/XtreamAccountInfo.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <unistd.h>

using namespace ShellFixture;

Q_DECLARE_METATYPE(AppSection)
Q_DECLARE_METATYPE(AppLanguage)

class MainWindowFlowsTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Makes the timers the store uses; load creates a new one for each test.
    std::unique_ptr<ManualTimers> m_timers;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    // makeStore fills this with the playlists it seeded; later tests index into it and compare the
    // store against it.
    QList<Playlist> m_playlists;

    // The visible item called `name`, popups included.
    QQuickItem *item(const QString &name) const
    {
        // Climbs to the top of the item tree, so popups outside the content item are searched too.
        QQuickItem *root = m_window->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        return findVisibleItem(root, name);
    }
    // These helpers read QML properties of the window: "model", "contentView", a named popup on
    // the content view, and that popup's "opened" flag. opened needs the popup to exist.
    MainWindowModel *model() const { return m_window->property("model").value<MainWindowModel *>(); }
    QObject *content() const { return m_window->property("contentView").value<QObject *>(); }
    QObject *popup(const char *name) const { return content()->property(name).value<QObject *>(); }
    bool opened(const char *name) const { return popup(name)->property("opened").toBool(); }
    // Returns the objectName of the item loaded into "sectionScreen". When either is missing it
    // returns an empty string, so QTRY_COMPARE keeps polling instead of failing at once.
    QString screenName() const
    {
        QQuickItem *screen = item(QStringLiteral("sectionScreen"));
        if (!screen)
            return QString();
        const auto *loaded = screen->property("item").value<QQuickItem *>();
        return loaded ? loaded->objectName() : QString();
    }

    // Order matters here. The store is built on the new timers and seeded from setup, then handed
    // to the app before the engine loads, so the window binds to this store. The window is then
    // activated so key clicks reach it.
    void load(const Setup &setup = {})
    {
        m_timers = std::make_unique<ManualTimers>();
        m_store = makeStore(*m_timers, setup, &m_playlists);
        NabrioApp::useStore(m_store.get());
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = NabrioApp::loadMainWindow(*m_engine);
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }
    // Waits until the named item exists, is enabled and has width. After 20 ms it looks the item
    // up again and clicks its centre, mapped into scene coordinates.
    void click(const QString &name)
    {
        QQuickItem *target = nullptr;
        QTRY_VERIFY2((target = item(name)) && target->isEnabled() && target->width() > 0, qPrintable(name));
        QTest::qWait(20);
        target = item(name);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    // Sends one key per character through toLatin1(). A character outside Latin-1 becomes 0, so
    // the text should be plain ASCII.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    }

private Q_SLOTS:
    // Every test starts with a fresh memory keychain and Spanish as the language; the Spanish
    // strings expected below depend on this.
    void init()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        Localized::setCurrent(AppLanguage::spanish);
    }
    // The engine and window are destroyed before the store is detached and freed, so no QML still
    // holds it. Work in the global thread pool is allowed to finish before the keychain backend is
    // cleared.
    void cleanup()
    {
        m_engine.reset();
        m_window = nullptr;
        NabrioApp::useStore(nullptr);
        m_store.reset();
        QThreadPool::globalInstance()->waitForDone();
        Keychain::setBackend(nullptr);
    }

    // --- Menu ------------------------------------------------------------------------------------

    void layoutLabels_data()
    {
        // The label is singular only for one screen; 2 and 4 use the plural form.
        QTest::addColumn<int>("screens");
        QTest::addColumn<QString>("spanish");
        QTest::addColumn<QString>("english");
        QTest::newRow("one") << 1 << "1 pantalla" << "1 screen";
        QTest::newRow("two") << 2 << "2 pantallas" << "2 screens";
        QTest::newRow("four") << 4 << "4 pantallas" << "4 screens";
    }
    // Checks Spanish first, from init, then switches to English; the next test's init sets Spanish
    // again.
    void layoutLabels()
    {
        QFETCH(int, screens);
        QFETCH(QString, spanish);
        QFETCH(QString, english);
        QCOMPARE(MainWindowModel::layoutLabel(screens), spanish);
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(MainWindowModel::layoutLabel(screens), english);
    }

    void pickersWriteTheStore()
    {
        load();
        // Index 1 of the layout picker maps to MultiViewLayout::two. The three entries report
        // "checked" only for that index, with the label "2 pantallas".
        model()->chooseLayout(1);
        QCOMPARE(m_store->layout(), MultiViewLayout::two);
        const QVariantList layouts = model()->layoutEntries();
        QCOMPARE(layouts.size(), 3);
        QCOMPARE(layouts[1].toMap().value(QStringLiteral("label")).toString(), QStringLiteral("2 pantallas"));
        QVERIFY(layouts[1].toMap().value(QStringLiteral("checked")).toBool());
        QVERIFY(!layouts[0].toMap().value(QStringLiteral("checked")).toBool());

        // Theme index 2 is dark. The value reaches settings.json; QTRY is used because the file is
        // written after the call returns.
        model()->chooseTheme(2);
        QCOMPARE(m_store->settings().appearance, AppearanceMode::dark);
        QTRY_COMPARE(StoreTest::readJson(QStringLiteral("settings.json")).toObject().value(QStringLiteral("appearance")).toString(),
                     QStringLiteral("dark"));
        QVERIFY(model()->themeEntries()[2].toMap().value(QStringLiteral("checked")).toBool());
    }

    void primaryMenuListsTheCommands()
    {
        load();
        click(QStringLiteral("action_menu"));
        QTRY_VERIFY(opened("primaryMenu"));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!opened("primaryMenu"));
    }

    void picturesInBothLanguages_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("es") << AppLanguage::spanish << "es";
        QTest::newRow("en") << AppLanguage::english << "en";
    }
    // One run per language. It opens, photographs and closes three overlays in turn: the primary
    // menu, the error alert and the PIN prompt.
    void picturesInBothLanguages()
    {
        QFETCH(AppLanguage, language);
        QFETCH(QString, suffix);
        load();
        AppSettings settings = m_store->settings();
        settings.language = language;
        m_store->setSettings(settings);

        click(QStringLiteral("action_menu"));
        QTRY_VERIFY(opened("primaryMenu"));
        QTest::qWait(50);
        Screenshots::saveWindow(m_window, QStringLiteral("main-primary-menu-") + suffix);
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!opened("primaryMenu"));

        m_store->setErrorMessage(language == AppLanguage::spanish ? QStringLiteral("No se pudo descargar la lista.")
                                                                  : QStringLiteral("The playlist couldn't be downloaded."));
        QTRY_VERIFY(opened("alert"));
        QTest::qWait(50);
        Screenshots::saveWindow(m_window, QStringLiteral("main-error-alert-") + suffix);
        click(QStringLiteral("errorDismiss"));
        QTRY_VERIFY(!opened("alert"));

        lockParental(*m_store, true);
        Navigation::go(*m_store, AppSection::settings);
        QTRY_VERIFY(opened("pinPrompt"));
        // Five digits that are not the PIN. Return shows "pinWrong" and the prompt stays open for
        // the screenshot.
        type(QStringLiteral("99999"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(item(QStringLiteral("pinWrong")));
        QTest::qWait(50);
        Screenshots::saveWindow(m_window, QStringLiteral("main-pin-prompt-") + suffix);
        click(QStringLiteral("pinCancel"));
        QTRY_VERIFY(!opened("pinPrompt"));
        // Cancelling the prompt drops the navigation, so the section never becomes settings.
        QVERIFY(m_store->section() != AppSection::settings);
    }

    void aCorruptDataFileStillOpensTheWindow()
    {
        // The data folder gets a truncated playlists.json. The store is built directly, without
        // makeStore, so nothing is seeded over that file.
        StoreTest::clearDataFolder();
        StoreTest::writeFile(QStringLiteral("playlists.json"), QByteArray("[{\"id\": 12, \"name\": "));
        m_timers = std::make_unique<ManualTimers>();
        m_store = std::make_unique<AppStore>(m_timers->factory());
        NabrioApp::useStore(m_store.get());
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = NabrioApp::loadMainWindow(*m_engine);
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // The unreadable file yields no playlists and the empty state. The file on disk no longer
        // holds the truncated text afterwards.
        QVERIFY(m_store->playlists().isEmpty());
        QTRY_VERIFY(item(QStringLiteral("noPlaylists")));
        QVERIFY(StoreTest::readFile(QStringLiteral("playlists.json")) != QByteArray("[{\"id\": 12, \"name\": "));
    }

    void escapeLeavesTheDetail()
    {
        load();
        m_store->setOpenedItem(StoreTest::item(MediaKind::movie, QStringLiteral("9"), QStringLiteral("Una <i>película</i>")));
        QTRY_VERIFY(item(QStringLiteral("detailScreen")));
        // The detail screen must hold active focus before the click, because that is what lets
        // Escape close it.
        QTRY_VERIFY(item(QStringLiteral("detailScreen"))->hasActiveFocus());
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!m_store->openedItem());
        QTRY_VERIFY(item(QStringLiteral("topBar")));
    }

    // --- Shortcuts -------------------------------------------------------------------------------

    void theatreAndCloseDetailShortcuts()
    {
        load();
        // Ctrl+Shift+T toggles theatre mode, so two presses return it to off.
        QTest::keyClick(m_window, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(m_store->theater());
        QTest::keyClick(m_window, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(!m_store->theater());

        m_store->setOpenedItem(StoreTest::item(MediaKind::movie, QStringLiteral("9"), QStringLiteral("Una película")));
        QTRY_VERIFY(item(QStringLiteral("detailScreen")));
        // While a detail is open the top bar is gone; Ctrl+Shift+W closes the detail and brings
        // the top bar back.
        QVERIFY(!item(QStringLiteral("topBar")));
        QTest::keyClick(m_window, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(!m_store->openedItem());
        QTRY_VERIFY(item(QStringLiteral("topBar")));
    }

    void searchAndRefreshShortcutsPost()
    {
        load();
        QSignalSpy search(&Notifications::instance(), &Notifications::focusSearchRequested);
        QSignalSpy loading(m_store.get(), &AppStore::loadingPlaylistIDsChanged);
        QTest::keyClick(m_window, Qt::Key_F, Qt::ControlModifier);
        // The search request is a direct signal, so it is counted at once. The reload below shows
        // up only later through loadingPlaylistIDsChanged.
        QCOMPARE(search.count(), 1);
        QTest::keyClick(m_window, Qt::Key_R, Qt::ControlModifier);
        // The selected playlist is fetched again although its cache is fresh.
        QTRY_VERIFY(loading.count() > 0);
        QTRY_VERIFY(!m_store->isBusy());
    }

    void ctrlNOpensTheEditorInThisWindow()
    {
        load();
        // An unchanged count of top-level windows shows that the editor opens as a popup inside
        // the main window, not in a window of its own.
        const auto windows = QGuiApplication::topLevelWindows().size();
        QTest::keyClick(m_window, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(opened("editor"));
        QCOMPARE(QGuiApplication::topLevelWindows().size(), windows);
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!opened("editor"));
    }

    void settingsAndCloseWindowShortcuts()
    {
        load();
        // The settings window exists, hidden, from load onward. Ctrl+, shows it, and Ctrl+W sent
        // to that window hides only it.
        auto *settings = m_window->property("settingsWindow").value<QQuickWindow *>();
        QVERIFY(settings);
        QVERIFY(!settings->isVisible());
        QTest::keyClick(m_window, Qt::Key_Comma, Qt::ControlModifier);
        QTRY_VERIFY(settings->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(settings));
        QTest::keyClick(settings, Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(!settings->isVisible());
        QVERIFY(m_window->isVisible());
    }

    // The store's full-screen flag follows the main window's visibility in both directions.
    void f11TogglesFullScreen()
    {
        load();
        QTest::keyClick(m_window, Qt::Key_F11);
        QTRY_COMPARE(m_window->visibility(), QWindow::FullScreen);
        QTRY_VERIFY(m_store->isFullScreen());
        Screenshots::saveWindow(m_window, QStringLiteral("main-full-screen"));
        QTest::keyClick(m_window, Qt::Key_F11);
        QTRY_VERIFY(m_window->visibility() != QWindow::FullScreen);
        QTRY_VERIFY(!m_store->isFullScreen());
    }

    // --- Routing ---------------------------------------------------------------------------------

    void routesEachSection_data()
    {
        // gap is the y of the section screen: 0 on home and 14 elsewhere. Only live and movies
        // show the category sidebar.
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("gap");
        QTest::addColumn<bool>("sidebar");
        QTest::newRow("home") << AppSection::home << "homeView" << 0 << false;
        QTest::newRow("live") << AppSection::live << "catalogView" << 14 << true;
        QTest::newRow("movies") << AppSection::movies << "catalogView" << 14 << true;
        QTest::newRow("favorites") << AppSection::favorites << "catalogView" << 14 << false;
        QTest::newRow("downloads") << AppSection::downloads << "downloadsScreen" << 14 << false;
        QTest::newRow("playlists") << AppSection::playlists << "playlistManager" << 14 << false;
        QTest::newRow("settings") << AppSection::settings << "settingsPage" << 14 << false;
    }
    void routesEachSection()
    {
        QFETCH(AppSection, section);
        QFETCH(QString, screen);
        QFETCH(int, gap);
        QFETCH(bool, sidebar);
        load();
        m_store->setSection(section);
        QTRY_COMPARE(screenName(), screen);
        // Compared exactly once screenName has settled, because the screen's position is fixed by
        // then.
        QCOMPARE(item(QStringLiteral("sectionScreen"))->y(), qreal(gap));
        QTRY_COMPARE(bool(item(QStringLiteral("categorySidebar"))), sidebar);
        QCOMPARE(model()->showsSidebar(), sidebar);
    }

    void sidebarGivesWayToTheatreAndTheStage_data()
    {
        // The sidebar shows only while browsing; theatre mode, the expanded stage, or both hide
        // it.
        QTest::addColumn<bool>("theater");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<bool>("shown");
        QTest::newRow("browsing") << false << false << true;
        QTest::newRow("theatre") << true << false << false;
        QTest::newRow("expanded stage") << false << true << false;
        QTest::newRow("both") << true << true << false;
    }
    void sidebarGivesWayToTheatreAndTheStage()
    {
        QFETCH(bool, theater);
        QFETCH(bool, expanded);
        QFETCH(bool, shown);
        load();
        m_store->setSection(AppSection::live);
        m_store->setTheater(theater);
        m_store->setStageExpanded(expanded);
        // The model value is read at once. The QML item is polled because it appears or disappears
        // only after the bindings update.
        QCOMPARE(model()->showsSidebar(), shown);
        QTRY_COMPARE(bool(item(QStringLiteral("categorySidebar"))), shown);
        // The top bar depends only on theatre mode, not on the expanded stage.
        QCOMPARE(bool(item(QStringLiteral("topBar"))), !theater);
    }

    void progressLineWhileTheSelectedPlaylistLoads_data()
    {
        QTest::addColumn<bool>("theater");
        QTest::newRow("with the top bar") << false;
        QTest::newRow("theatre") << true;
    }
    // The progress line appears while the first seeded playlist is marked as loading. It sits at y
    // 0 in theatre mode and just below the top bar otherwise.
    void progressLineWhileTheSelectedPlaylistLoads()
    {
        QFETCH(bool, theater);
        load();
        m_store->setSection(AppSection::live);
        m_store->setTheater(theater);
        QVERIFY(!item(QStringLiteral("progressLine")));
        AppStoreTestAccess::setLoading(*m_store, m_playlists[0].id, true);
        QTRY_VERIFY(item(QStringLiteral("progressLine")));
        QCOMPARE(item(QStringLiteral("progressLine"))->y(), theater ? 0.0 : item(QStringLiteral("topBar"))->height());
        AppStoreTestAccess::setLoading(*m_store, m_playlists[0].id, false);
        QTRY_VERIFY(!item(QStringLiteral("progressLine")));
    }

    void homeWithoutPlaylistsInvitesToAddOne()
    {
        // Catalogue::none seeds no playlists, so home shows the invitation to add one.
        load({ Catalogue::none });
        m_store->setSection(AppSection::home);
        QTRY_COMPARE(screenName(), QStringLiteral("homeView"));
        QTRY_VERIFY(item(QStringLiteral("noPlaylists")));
        Screenshots::saveWindow(m_window, QStringLiteral("main-home-no-playlists-es"));
        AppSettings settings = m_store->settings();
        settings.language = AppLanguage::english;
        // The language switch is applied to the same screen before the second screenshot, after a
        // 50 ms wait.
        m_store->setSettings(settings);
        QTest::qWait(50);
        Screenshots::saveWindow(m_window, QStringLiteral("main-home-no-playlists-en"));
    }

    // --- Notifications ---------------------------------------------------------------------------

    void showDownloadsClosesTheDetailAndTheatre()
    {
        load();
        m_store->setSection(AppSection::movies);
        m_store->setOpenedItem(StoreTest::item(MediaKind::movie, QStringLiteral("9"), QStringLiteral("Una película")));
        m_store->setTheater(true);
        QTRY_VERIFY(item(QStringLiteral("detailScreen")));
        // Posting by name must, right after the call, drop the opened item, leave theatre mode and
        // select downloads. Only the screen change is polled.
        Notifications::instance().post(QString::fromLatin1(Notifications::showDownloadsRequestedName));
        QVERIFY(!m_store->openedItem());
        QVERIFY(!m_store->theater());
        QCOMPARE(m_store->section(), AppSection::downloads);
        QTRY_COMPARE(screenName(), QStringLiteral("downloadsScreen"));
    }

    void aPlayerWindowsFullScreenReachesTheStore()
    {
        load();
        PlaybackRequest request;
        request.url = QUrl(QStringLiteral("http://127.0.0.1:1/live/a/b/1.ts"));
        request.title = QStringLiteral("Canal Uno");
        PlayerWindows windows;
        // A player window opens from a request at 1280×720 with the request's title. Its full
        // screen reaches the store's flag while the main window stays normal.
        QQuickWindow *player = windows.open(*m_engine, request);
        QVERIFY(player);
        QVERIFY(QTest::qWaitForWindowExposed(player));
        QCOMPARE(player->title(), QStringLiteral("Canal Uno"));
        QCOMPARE(player->size(), QSize(1280, 720));
        player->showFullScreen();
        QTRY_VERIFY(m_store->isFullScreen());
        QVERIFY(m_window->visibility() != QWindow::FullScreen);
        player->showNormal();
        QTRY_VERIFY(!m_store->isFullScreen());
        player->close();
        // Closing the player brings the PlayerWindows count back to 0.
        QTRY_COMPARE(windows.openCount(), 0);

        // Without a request, the window gets the Spanish empty title and a 480×270 minimum size.
        QQuickWindow *empty = windows.open(*m_engine, std::nullopt);
        QVERIFY(empty);
        QCOMPARE(empty->title(), QStringLiteral("Sin contenido"));
        QCOMPARE(empty->minimumSize(), QSize(480, 270));
        empty->close();
    }

    // --- PIN prompt ------------------------------------------------------------------------------

    void pinPromptRunsTheActionOnceAfterClosing_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("runs");
        // "1234" is the PIN these tests accept after lockParental(…, true); "9999" is four digits
        // but wrong.
        QTest::newRow("right PIN") << "1234" << false << true;
        QTest::newRow("wrong PIN, then cancelled") << "9999" << true << false;
        // Return with fewer than four digits checks nothing, so no failure shows.
        QTest::newRow("too short") << "123" << true << false;
        QTest::newRow("cancelled") << "" << true << false;
    }
    // The action given in onSuccess must run exactly once, and only after a right PIN. The count
    // is checked again after 50 ms so that a delayed second run would also be caught.
    void pinPromptRunsTheActionOnceAfterClosing()
    {
        QFETCH(QString, pin);
        QFETCH(bool, cancel);
        QFETCH(bool, runs);
        load();
        lockParental(*m_store, true);
        int ran = 0;
        AppStore::PINRequest request;
        request.title = QStringLiteral("Prueba <b>PIN</b>");
        request.message = QStringLiteral("Teclea el PIN.");
        request.onSuccess = [&ran] { ++ran; };
        m_store->setPinRequest(request);
        QTRY_VERIFY(opened("pinPrompt"));
        QCOMPARE(item(QStringLiteral("pinTitle"))->property("text").toString(), request.title);
        // The "cancelled" row types nothing and goes straight to the cancel button.
        if (!pin.isEmpty()) {
            QTRY_VERIFY(item(QStringLiteral("pinField"))->hasActiveFocus());
            type(pin);
            QTest::keyClick(m_window, Qt::Key_Return);
        }
        // A wrong PIN of four or more digits shows "pinWrong"; a shorter one shows nothing. In
        // both cases the prompt stays open until it is cancelled.
        if (cancel) {
            if (pin.size() >= 4)
                QTRY_VERIFY(item(QStringLiteral("pinWrong")));
            else if (!pin.isEmpty())
                QVERIFY(!item(QStringLiteral("pinWrong")));
            QVERIFY(opened("pinPrompt"));
            click(QStringLiteral("pinCancel"));
        }
        QTRY_VERIFY(!opened("pinPrompt"));
        // Once the prompt closes, both the pending request and the stored action are gone,
        // whatever the outcome.
        QVERIFY(!m_store->hasPINRequest());
        QCOMPARE(ran, runs ? 1 : 0);
        QVERIFY(!m_store->pendingPINAction());
        QTest::qWait(50);
        QCOMPARE(ran, runs ? 1 : 0);
    }

    void lockedSystemAsksThePINBeforeTheEditorAndTheSettings_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("Ctrl+N") << "editor";
        QTest::newRow("add notification") << "notification";
        QTest::newRow("Ctrl+,") << "settings";
    }
    // Each route is held behind the PIN prompt: neither the editor nor the settings window opens
    // before the right PIN. After it, the action that was asked for goes ahead; the notification
    // route ends in the editor, like Ctrl+N.
    void lockedSystemAsksThePINBeforeTheEditorAndTheSettings()
    {
        QFETCH(QString, what);
        load();
        lockParental(*m_store, true);
        auto *settings = m_window->property("settingsWindow").value<QQuickWindow *>();
        if (what == QLatin1String("editor"))
            QTest::keyClick(m_window, Qt::Key_N, Qt::ControlModifier);
        else if (what == QLatin1String("notification"))
            Notifications::instance().post(QString::fromLatin1(Notifications::addPlaylistRequestedName));
        else
            QTest::keyClick(m_window, Qt::Key_Comma, Qt::ControlModifier);
        QTRY_VERIFY(opened("pinPrompt"));
        QVERIFY(!opened("editor"));
        QVERIFY(!settings->isVisible());
        QTRY_VERIFY(item(QStringLiteral("pinField"))->hasActiveFocus());
        type(QStringLiteral("1234"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(!opened("pinPrompt"));
        if (what == QLatin1String("settings"))
            QTRY_VERIFY(settings->isVisible());
        else
            QTRY_VERIFY(opened("editor"));
    }

    // --- Alert -----------------------------------------------------------------------------------

    void errorAlertShowsTheNewestTextAndClears()
    {
        load();
        m_store->setErrorMessage(QStringLiteral("Primer <b>fallo</b>"));
        QTRY_VERIFY(opened("alert"));
        QCOMPARE(item(QStringLiteral("errorText"))->property("text").toString(), QStringLiteral("Primer <b>fallo</b>"));
        // A second message replaces the text while the alert stays open. The alert does not close
        // and reopen.
        m_store->setErrorMessage(QStringLiteral("No se pudo descargar la lista."));
        QTRY_COMPARE(item(QStringLiteral("errorText"))->property("text").toString(), QStringLiteral("No se pudo descargar la lista."));
        QVERIFY(opened("alert"));
        // Dismissing by button clears the store's message; Escape does the same for the next one.
        click(QStringLiteral("errorDismiss"));
        QTRY_VERIFY(!opened("alert"));
        QVERIFY(!m_store->errorMessage());

        m_store->setErrorMessage(QStringLiteral("Otro"));
        QTRY_VERIFY(opened("alert"));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!m_store->errorMessage());
    }

    // --- Palette ---------------------------------------------------------------------------------

    void aPaletteChangeClosesTheEditorWithoutSaving()
    {
        load();
        QTest::keyClick(m_window, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(opened("editor"));
        type(QStringLiteral("Sin guardar"));
        QObject *before = content();
        AppSettings settings = m_store->settings();
        // Switches to whichever dark palette is not current, so the setting always changes.
        settings.darkPalette = settings.darkPalette == DarkPalette::night ? DarkPalette::black : DarkPalette::night;
        m_store->setSettings(settings);
        // A palette change builds a new content view. The open editor goes with it, and the typed
        // name never reaches the store's playlists.
        QTRY_VERIFY(content() && content() != before);
        QVERIFY(!opened("editor"));
        QCOMPARE(m_store->playlists(), m_playlists);
    }

    // --- Playlist manager ------------------------------------------------------------------------

    void managerRenamesUsesAndDeletes()
    {
        // Three playlists, each given a different state for the screenshots: card 0 has account
        // details, card 1 is loading with a detected JSON format, and card 2 has three parse
        // warnings, one of them too long for a single line.
        load({ Catalogue::withoutRadio, 3 });
        AppStoreTestAccess::setLoading(*m_store, m_playlists[1].id, true);
        AppStoreTestAccess::setParseWarnings(*m_store, m_playlists[2].id,
            { QStringLiteral("Se ignoraron 3 líneas sin dirección de vídeo, entre ellas una muy larga que no cabe en una sola línea de la tarjeta."),
              QStringLiteral("Segunda"), QStringLiteral("Tercera") });
        XtreamAccountInfo account;
        account.status = QStringLiteral("Active");
        account.activeConnections = 1;
        account.maxConnections = 2;
        AppStoreTestAccess::setAccountInfo(*m_store, m_playlists[0].id, account);
        AppStoreTestAccess::setDetectedFormat(*m_store, m_playlists[1].id, PlaylistFormat::json);
        m_store->setSection(AppSection::playlists);
        QTRY_COMPARE(screenName(), QStringLiteral("playlistManager"));
        QTRY_VERIFY(item(QStringLiteral("playlistCard_2")));
        QTest::qWait(50);
        Screenshots::saveWindow(m_window, QStringLiteral("main-playlist-manager-es"));
        {
            // Switches to English for the second screenshot, then back to Spanish, so the names
            // the later steps expect stay in Spanish.
            AppSettings english = m_store->settings();
            english.language = AppLanguage::english;
            m_store->setSettings(english);
            QTest::qWait(50);
            Screenshots::saveWindow(m_window, QStringLiteral("main-playlist-manager-en"));
            english.language = AppLanguage::spanish;
            m_store->setSettings(english);
        }

        // Rename by Return.
        QQuickItem *card = item(QStringLiteral("playlistCard_0"));
        // The save button exists only while a name is being edited. Clicking 4 px from the right
        // end of the field places the caret at the end, so " nueva" turns "Lista 1" into "Lista 1
        // nueva".
        QQuickItem *name = findVisibleItem(card, QStringLiteral("cardName"));
        QVERIFY(!findVisibleItem(card, QStringLiteral("cardSave")));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, name->mapToScene(QPointF(name->width() - 4, name->height() / 2)).toPoint());
        QTRY_VERIFY(name->hasActiveFocus());
        type(QStringLiteral(" nueva"));
        QTRY_VERIFY(findVisibleItem(card, QStringLiteral("cardSave")));
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(m_store->playlists()[0].name, QStringLiteral("Lista 1 nueva"));
        QTRY_VERIFY(!findVisibleItem(item(QStringLiteral("playlistCard_0")), QStringLiteral("cardSave")));

        // A blank name by "Guardar" is ignored.
        name = findVisibleItem(item(QStringLiteral("playlistCard_0")), QStringLiteral("cardName"));
        // The field is emptied and then given two spaces. Saving that blank name must leave the
        // stored name unchanged.
        name->setProperty("text", QString());
        QTest::mouseClick(m_window, Qt::LeftButton, {}, name->mapToScene(QPointF(name->width() - 4, name->height() / 2)).toPoint());
        type(QStringLiteral("  "));
        QQuickItem *save = nullptr;
        QTRY_VERIFY((save = findVisibleItem(item(QStringLiteral("playlistCard_0")), QStringLiteral("cardSave"))));
        QTest::qWait(20);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, save->mapToScene(QPointF(save->width() / 2, save->height() / 2)).toPoint());
        QTRY_VERIFY(!findVisibleItem(item(QStringLiteral("playlistCard_0")), QStringLiteral("cardSave")));
        QCOMPARE(m_store->playlists()[0].name, QStringLiteral("Lista 1 nueva"));

        // The loading card cannot be refreshed.
        QVERIFY(!findVisibleItem(item(QStringLiteral("playlistCard_1")), QStringLiteral("cardRefresh"))->isEnabled());
        // Card 2 is not loading, so its refresh button stays enabled.
        QVERIFY(findVisibleItem(item(QStringLiteral("playlistCard_2")), QStringLiteral("cardRefresh"))->isEnabled());

        // Delete: Cancel and Escape keep the playlist, "Eliminar" removes it.
        QQuickItem *trash = findVisibleItem(item(QStringLiteral("playlistCard_2")), QStringLiteral("cardDelete"));
        // The delete button is looked up again before each of the three attempts, and the count of
        // playlists is checked after each dismissal.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, trash->mapToScene(QPointF(trash->width() / 2, trash->height() / 2)).toPoint());
        QTRY_VERIFY(item(QStringLiteral("deleteCancel")));
        click(QStringLiteral("deleteCancel"));
        QTRY_VERIFY(!item(QStringLiteral("deleteCancel")));
        QCOMPARE(m_store->playlists().size(), 3);
        trash = findVisibleItem(item(QStringLiteral("playlistCard_2")), QStringLiteral("cardDelete"));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, trash->mapToScene(QPointF(trash->width() / 2, trash->height() / 2)).toPoint());
        QTRY_VERIFY(item(QStringLiteral("deleteConfirm")));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!item(QStringLiteral("deleteConfirm")));
        QCOMPARE(m_store->playlists().size(), 3);
        trash = findVisibleItem(item(QStringLiteral("playlistCard_2")), QStringLiteral("cardDelete"));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, trash->mapToScene(QPointF(trash->width() / 2, trash->height() / 2)).toPoint());
        click(QStringLiteral("deleteConfirm"));
        QTRY_COMPARE(m_store->playlists().size(), 2);
        QTRY_VERIFY(!item(QStringLiteral("playlistCard_2")));

        // "Usar" selects the other playlist and shows home.
        QQuickItem *use = findVisibleItem(item(QStringLiteral("playlistCard_1")), QStringLiteral("cardUse"));
        // After card 2 is deleted, card 1 still holds the second seeded playlist; "Usar" selects
        // it and switches to home.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, use->mapToScene(QPointF(use->width() / 2, use->height() / 2)).toPoint());
        QTRY_COMPARE(m_store->section(), AppSection::home);
        QCOMPARE(m_store->selectedPlaylistID(), std::optional(m_playlists[1].id));
        QTRY_COMPARE(screenName(), QStringLiteral("homeView"));
    }

    void managerCardBorderFollowsTheActivePlaylist()
    {
        load({ Catalogue::withoutRadio, 2 });
        m_store->setSection(AppSection::playlists);
        QTRY_VERIFY(item(QStringLiteral("playlistCard_1")));
        // The active card, at first the first seeded playlist, has a 1.6 border and the others
        // 1.0. Selecting another playlist moves the thick border to it.
        QCOMPARE(item(QStringLiteral("playlistCard_0"))->property("border").value<QObject *>()->property("width").toReal(), 1.6);
        QCOMPARE(item(QStringLiteral("playlistCard_1"))->property("border").value<QObject *>()->property("width").toReal(), 1.0);
        m_store->setSelectedPlaylistID(m_playlists[1].id);
        QTRY_COMPARE(item(QStringLiteral("playlistCard_1"))->property("border").value<QObject *>()->property("width").toReal(), 1.6);
        QCOMPARE(item(QStringLiteral("playlistCard_0"))->property("border").value<QObject *>()->property("width").toReal(), 1.0);
    }

    void emptyManagerOpensTheEditor()
    {
        load({ Catalogue::none });
        m_store->setSection(AppSection::playlists);
        QTRY_COMPARE(screenName(), QStringLiteral("playlistManager"));
        QQuickItem *empty = nullptr;
        QTRY_VERIFY((empty = item(QStringLiteral("noPlaylists"))));
        // The empty state's own action button opens the same editor as Ctrl+N.
        QQuickItem *button = findVisibleItem(empty, QStringLiteral("emptyStateAction"));
        QVERIFY(button);
        QTest::qWait(20);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        QTRY_VERIFY(opened("editor"));
    }

    void addsAPanelAccountEndToEnd()
    {
        TestServer server;
        QVERIFY(server.start());
        FakePanel panel;
        panel.install(server);
        load({ Catalogue::none });
        m_store->setSection(AppSection::playlists);
        QTRY_COMPARE(screenName(), QStringLiteral("playlistManager"));
        QTest::keyClick(m_window, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(opened("editor"));
        // Clicks the field, waits until it has focus, and only then types, so no key is lost.
        const auto typeInto = [this](const QString &field, const QString &text) {
            click(field);
            QTRY_VERIFY2(item(field)->hasActiveFocus(), qPrintable(field));
            type(text);
        };
        typeInto(QStringLiteral("editorName"), QStringLiteral("Panel de prueba"));
        typeInto(QStringLiteral("editorServer"), QStringLiteral("127.0.0.1:%1").arg(server.port()));
        typeInto(QStringLiteral("editorUser"), panel.options().username);
        typeInto(QStringLiteral("editorPassword"), panel.options().password);
        click(QStringLiteral("editorSave"));
        QTRY_VERIFY(!opened("editor"));
        QTRY_VERIFY(item(QStringLiteral("playlistCard_0")));
        QCOMPARE(findVisibleItem(item(QStringLiteral("playlistCard_0")), QStringLiteral("cardName"))->property("text").toString(),
                 QStringLiteral("Panel de prueba"));
        // Saving starts a real fetch from the panel; the switch to home is allowed up to 15 s.
        QTRY_VERIFY_WITH_TIMEOUT(m_store->section() == AppSection::home, 15000);
        QTRY_COMPARE(screenName(), QStringLiteral("homeView"));
        QVERIFY(m_store->currentContent());
        QVERIFY(!m_store->isBusy());
    }

    void openInWindowButtonOpensAPlayerWindow()
    {
        load();
        QQmlComponent component(m_engine.get());
        // Builds the button from inline QML in the same engine and places it in the main window,
        // so it can be clicked.
        component.setData("import QtQuick\nimport Nabrio\nOpenInWindowButton { }", QUrl());
        // The unique_ptr owns the created button and deletes it when the test ends.
        std::unique_ptr<QObject> made(component.create());
        QVERIFY2(made, qPrintable(component.errorString()));
        auto *button = qobject_cast<QQuickItem *>(made.get());
        button->setParentItem(m_window->contentItem());
        PlaybackRequest request;
        request.url = QUrl(QStringLiteral("http://127.0.0.1:1/movie/a/b/2.mp4"));
        request.title = QStringLiteral("Una película");
        button->setProperty("request", QVariant::fromValue(request));
        QCOMPARE(button->property("title").toString(), QStringLiteral("Abrir en una ventana nueva"));
        const auto before = QGuiApplication::topLevelWindows().size();
        const auto section = m_store->section();
        QTest::qWait(20);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        // Exactly one new top-level window appears. It is found by the request's title, and the
        // main window's section does not change.
        QTRY_COMPARE(QGuiApplication::topLevelWindows().size(), before + 1);
        QWindow *player = nullptr;
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->title() == request.title)
                player = window;
        }
        QVERIFY(player);
        QCOMPARE(m_store->section(), section);
        player->close();
    }
};

int main(int argc, char *argv[])
{
    // Process set-up and the application name come first. When running as root, the web engine
    // sandbox is turned off unless the variable is already set.
    NabrioApp::prepareProcess();
    QCoreApplication::setApplicationName(QStringLiteral("NabrioIPTVPlayerTest"));
    // The movie page's trailer button holds a web view: the engine starts before the application.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // QtWebEngineQuick::initialize has to run before QApplication is constructed.
    // configureApplication follows once the application object exists.
    QtWebEngineQuick::initialize();
    QApplication app(argc, argv);
    NabrioApp::configureApplication();
    MainWindowFlowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindowflows.moc"
