// The top bar and the category sidebar as the user meets them: real QML over a store that loaded a
// local M3U playlist, driven with mouse and keyboard events.
#include "ShellFixture.h"
#include "TestEnvironment.h"

#include "app/Application.h"
#include "app/Screenshots.h"
#include "foundation/AppPaths.h"
#include "foundation/Notifications.h"

#include <QApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace ShellFixture;

namespace {

// Seven entries in six groups. The single Emisoras entry is the one radio item that initTestCase
// counts. The Noticias group has two entries. The group whose name holds markup is the one
// typesACategoryFilter finds by typing "accion" and expects to see shown as written.
const char *playlistText = R"(#EXTM3U
#EXTINF:-1 group-title="Noticias",Canal 24 horas
http://127.0.0.1:9/live/24h.m3u8
#EXTINF:-1 group-title="Noticias",Canal Internacional
http://127.0.0.1:9/live/int.m3u8
#EXTINF:-1 group-title="ACCIÓN <i>total</i>",Canal Acción
http://127.0.0.1:9/live/accion.m3u8
#EXTINF:-1 group-title="Deportes",Canal Deportes
http://127.0.0.1:9/live/deportes.m3u8
#EXTINF:-1 group-title="Emisoras",Radio Clásica
http://127.0.0.1:9/radio/clasica.mp3
#EXTINF:-1 group-title="Cine",Casa de campo
http://127.0.0.1:9/movie/casa.mp4
#EXTINF:-1 group-title="Cine",Misión imposible
http://127.0.0.1:9/movie/mision.mp4
)";

// The TopBar gets the objectName "bar", so find and barModel can reach it. The sidebar sits under
// it at y 57 and takes the rest of the height. The starting width of 1400 is the same width init
// restores before each test.
const char *hostText = R"(import QtQuick
import Nabrio

Window {
    width: 1400
    height: 420
    visible: true
    color: Colors.backgroundTop

    TopBar {
        objectName: "bar"
        width: parent.width
    }
    CategorySidebar {
        y: 57
        width: 232
        height: parent.height - 57
    }
}
)";

} // namespace

// One store, engine and window are built in initTestCase and shared by every test function. init
// returns them to Spanish, width 1400 and the home section, so each test starts from the same
// screen whatever the one before it left.
class TopBarScreenTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Passed to the store as its timer factory when the store is made.
    ManualTimers m_timers;
    // These three members are destroyed in reverse order of declaration: window, engine, then
    // store. So the QML goes before the store it reads. cleanupTestCase resets them in that same
    // order explicitly.
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;

    // Climbs from the content item to the topmost item. Searches then also cover items outside the
    // content item, such as the entries of an open menu that entryIn looks for.
    QQuickItem *root() const
    {
        QQuickItem *item = m_window->contentItem();
        while (item->parentItem())
            item = item->parentItem();
        return item;
    }
    // The search is depth-first in child order and returns the first match. A hidden or fully
    // transparent item stops the search of its whole subtree, so tests can check absence with a
    // null result.
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        // Hidden items, and the bar's out-of-sight measuring copies, are not what the user sees.
        if (!item->isVisible() || item->opacity() == 0)
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = findIn(child, name))
                return found;
        }
        return nullptr;
    }
    QQuickItem *find(const QString &name) const { return findIn(root(), name); }
    // A shown menu entry by its text.
    static QQuickItem *entryIn(QQuickItem *item, const QString &text)
    {
        if (!item->isVisible() || item->opacity() == 0)
            return nullptr;
        // Entries are matched by class name and by exact translated text. The menu checks
        // therefore depend on init having set Spanish.
        if (item->inherits("QQuickMenuItem") && item->property("text").toString() == text)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = entryIn(child, text))
                return found;
        }
        return nullptr;
    }
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        // Rows place items that were just made at the next frame: click where the user sees them.
        QTest::qWait(50);
        // The item's centre is mapped to scene coordinates, which are the window coordinates QTest
        // expects. For example, a 100×40 item at scene position (300, 10) is clicked at (350, 30).
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre);
    }
    // Reads state the user cannot see directly, such as libraryTitle and searchPopover, from the
    // bar's model. It needs the bar to be visible, because find returns null otherwise.
    QObject *barModel() const { return find(QStringLiteral("bar"))->property("model").value<QObject *>(); }
    void setWidth(int width)
    {
        m_window->setWidth(width);
        // The bar's width is bound to the window's width. Waiting here means the bar has finished
        // reacting to the new width, for example by switching between the search field and the
        // search button, before the test looks.
        QTRY_COMPARE(find(QStringLiteral("bar"))->width(), qreal(width));
    }
    void setLanguage(AppLanguage language)
    {
        // The settings are copied, one field is changed, and the whole value is written back, so
        // the other settings keep their values.
        AppSettings settings = m_store->settings();
        settings.language = language;
        m_store->setSettings(settings);
    }
    // Types plain ASCII text into whatever has the keyboard focus.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(m_window.get(), c.toLatin1());
    }
    // Sends the same named notification the app reacts to. What the bar then does depends on the
    // section and the width, as the three focusSearch tests check.
    void postFocusSearch() { Notifications::instance().post(QString::fromLatin1(Notifications::focusSearchRequestedName)); }

private Q_SLOTS:
    // The order here matters. The keychain backend and both files must exist before the store is
    // constructed, because the store loads the listed playlist as it starts. The store is
    // registered with NabrioApp before the engine is prepared and the host QML is created.
    void initTestCase()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        writeFile(QStringLiteral("lista.m3u"), playlistText);
        Playlist local;
        local.name = QStringLiteral("Mi lista <b>local</b>");
        local.kind = PlaylistKind::localFile;
        local.format = PlaylistFormat::m3u;
        local.localFileName = QStringLiteral("lista.m3u");
        writeFile(QStringLiteral("playlists.json"), QJsonDocument(Playlist::listToJson({ local }).toArray()).toJson());
        m_store = std::make_unique<AppStore>(m_timers.factory());
        // Loading can take a while, so this waits up to ten seconds until content exists and the
        // store is no longer busy.
        QTRY_VERIFY_WITH_TIMEOUT(m_store->currentContent() && !m_store->isBusy(), 10000);
        QCOMPARE(m_store->currentContent()->items(MediaKind::radio).size(), 1);
        NabrioApp::useStore(m_store.get());

        m_engine = std::make_unique<QQmlEngine>();
        NabrioApp::prepareEngine(*m_engine);
        QQmlComponent host(m_engine.get());
        // The URL given here sets the base against which the host's relative references resolve.
        host.setData(hostText, QUrl::fromLocalFile(AppPaths::file(QStringLiteral("Host.qml"))));
        QObject *made = host.create();
        QVERIFY2(made, qPrintable(host.errorString()));
        m_window.reset(qobject_cast<QQuickWindow *>(made));
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // Teardown order: the window goes before the engine that made it. The store is unregistered
    // from NabrioApp before it is destroyed. The keychain backend is cleared last.
    void cleanupTestCase()
    {
        m_window.reset();
        m_engine.reset();
        NabrioApp::useStore(nullptr);
        m_store.reset();
        Keychain::setBackend(nullptr);
    }
    void init()
    {
        setLanguage(AppLanguage::spanish);
        setWidth(1400);
        m_store->setSection(AppSection::home);
    }

    void clicksATabAndACategory()
    {
        // The radio tab exists only because the playlist has a radio entry.
        QVERIFY(find(QStringLiteral("tab_radio")));
        click(find(QStringLiteral("tab_live")));
        QCOMPARE(m_store->section(), AppSection::live);
        // Row 0 is the "All" entry, as the English check in typesACategoryFilter shows. So row 2
        // is currentCategories().at(1). The rows are created after the section changes, which is
        // why the check retries.
        QTRY_VERIFY(find(QStringLiteral("categoryRow_2")));
        QQuickItem *row = find(QStringLiteral("categoryRow_2"));
        const QString id = m_store->currentCategories().at(1).id;
        click(row);
        QCOMPARE(m_store->selectedCategoryID(), id);
        QVERIFY(row->property("isSelected").toBool());
        QVERIFY(!find(QStringLiteral("categoryRow_0"))->property("isSelected").toBool());
    }

    void libraryMenuGoesToItsSections()
    {
        click(find(QStringLiteral("libraryMenuButton")));
        // The menu shows in a popup, so its entries are searched from the root. Retrying gives the
        // popup time to open.
        QTRY_VERIFY(entryIn(root(), QStringLiteral("Ver más tarde")));
        QVERIFY(entryIn(root(), QStringLiteral("Favoritos")));
        QTest::qWait(200);
        Screenshots::saveWindow(m_window.get(), QStringLiteral("top-bar-library-menu-es"));
        click(entryIn(root(), QStringLiteral("Ver más tarde")));
        QCOMPARE(m_store->section(), AppSection::watchLater);
        // Choosing an entry closes the menu, and the bar's library title becomes the chosen
        // section.
        QTRY_VERIFY(!entryIn(root(), QStringLiteral("Favoritos")));
        QCOMPARE(barModel()->property("libraryTitle").toString(), QStringLiteral("Ver más tarde"));
    }

    void typesACategoryFilter()
    {
        m_store->setSection(AppSection::live);
        QQuickItem *field = find(QStringLiteral("categoryFilter"));
        click(field);
        QTRY_VERIFY(field->hasActiveFocus());
        type(QStringLiteral("accion"));
        // Compared without retrying: the store's filter follows each keystroke at once.
        QCOMPARE(m_store->categoryFilter(), QStringLiteral("accion"));
        // Only row 0 ("All") and row 1 (the accented group) remain. That shows the unaccented text
        // matched the accented name.
        QTRY_VERIFY(find(QStringLiteral("categoryRow_1")));
        QTRY_VERIFY(!find(QStringLiteral("categoryRow_2")));
        // Names are text: the markup in the category's name is shown as written.
        QCOMPARE(find(QStringLiteral("categoryRow_1"))->property("title").toString(), QStringLiteral("ACCIÓN <i>total</i>"));
        Screenshots::saveWindow(m_window.get(), QStringLiteral("category-sidebar-filter-es"));
        // The language change retitles row 0 while the filter and the keyboard focus stay. The
        // later "zz" relies on that focus.
        setLanguage(AppLanguage::english);
        QTRY_COMPARE(find(QStringLiteral("categoryRow_0"))->property("title").toString(), QStringLiteral("All"));
        Screenshots::saveWindow(m_window.get(), QStringLiteral("category-sidebar-filter-en"));
        setLanguage(AppLanguage::spanish);

        // The typed text is appended, making "accionzz". Nothing matches, so the empty-result
        // notice appears.
        type(QStringLiteral("zz"));
        QTRY_VERIFY(find(QStringLiteral("noCategoryMatches")));
        click(find(QStringLiteral("clearCategoryFilter")));
        QVERIFY(m_store->categoryFilter().isEmpty());
        // Clearing the filter brings back the full list, of which row 3 is one row.
        QTRY_VERIFY(find(QStringLiteral("categoryRow_3")));
        QVERIFY(!find(QStringLiteral("noCategoryMatches")));
    }

    void focusSearchFocusesTheFieldInAWideBar()
    {
        m_store->setSection(AppSection::live);
        // At 1800 the bar is wide enough to show the search field inline rather than a button.
        setWidth(1800);
        QQuickItem *field = find(QStringLiteral("searchField"));
        QVERIFY(field);
        QVERIFY(!field->hasActiveFocus());
        postFocusSearch();
        QTRY_VERIFY(field->hasActiveFocus());
        type(QStringLiteral("canal"));
        QCOMPARE(m_store->searchText(), QStringLiteral("canal"));
        // Changing section empties the store's search text and the field's text.
        m_store->setSection(AppSection::movies);
        QVERIFY(m_store->searchText().isEmpty());
        QCOMPARE(find(QStringLiteral("searchField"))->property("text").toString(), QString());
    }

    void focusSearchOpensThePopoverInANarrowBar()
    {
        m_store->setSection(AppSection::live);
        // At 1000 the bar shows only a search button, and the notification opens a popover with
        // its own field.
        setWidth(1000);
        QTRY_VERIFY(find(QStringLiteral("searchButton")));
        QVERIFY(!find(QStringLiteral("searchField")));
        postFocusSearch();
        QTRY_VERIFY(find(QStringLiteral("popoverSearchField")));
        QQuickItem *field = find(QStringLiteral("popoverSearchField"));
        QTRY_VERIFY(field->hasActiveFocus());
        type(QStringLiteral("casa"));
        QCOMPARE(m_store->searchText(), QStringLiteral("casa"));
        // Return closes the popover but keeps the search. The button's help text then shows what
        // is being searched.
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_VERIFY(!find(QStringLiteral("popoverSearchField")));
        QCOMPARE(m_store->searchText(), QStringLiteral("casa"));
        QVERIFY(!barModel()->property("searchPopover").toBool());
        QCOMPARE(find(QStringLiteral("searchButton"))->property("help").toString(), QStringLiteral("Buscando: casa"));

        click(find(QStringLiteral("searchButton")));
        QTRY_VERIFY(find(QStringLiteral("popoverSearchField")));
        // Changing section closes an open popover and clears the search.
        m_store->setSection(AppSection::series);
        QTRY_VERIFY(!find(QStringLiteral("popoverSearchField")));
        QVERIFY(m_store->searchText().isEmpty());
        QVERIFY(!barModel()->property("searchPopover").toBool());
    }

    void focusSearchDoesNothingAtHome()
    {
        QCOMPARE(m_store->section(), AppSection::home);
        QVERIFY(!find(QStringLiteral("searchField")));
        QVERIFY(!find(QStringLiteral("searchButton")));
        postFocusSearch();
        // There is nothing to wait for here, so a fixed pause gives the notification time to have
        // any effect before the checks.
        QTest::qWait(100);
        QVERIFY(!barModel()->property("searchPopover").toBool());
        QVERIFY(!find(QStringLiteral("popoverSearchField")));
    }

    // This test runs last and switches parental control off again at the end.
    void lockedSettingsAskForThePIN()
    {
        lockParental(*m_store, true);
        m_store->setSection(AppSection::live);
        QVERIFY(!barModel()->property("searchPopover").toBool());
        QVERIFY(!find(QStringLiteral("popoverSearchField")));
        QTRY_VERIFY(find(QStringLiteral("action_settings")));
        QVERIFY(find(QStringLiteral("lockBadge")));
        // While locked, clicking settings leaves the section unchanged and raises a PIN request
        // instead. The request is cleared so that the screenshots below show the plain bar.
        click(find(QStringLiteral("action_settings")));
        QCOMPARE(m_store->section(), AppSection::live);
        QVERIFY(m_store->pinRequest());
        QCOMPARE(m_store->pinRequest()->title, QStringLiteral("Sistema está protegido"));
        m_store->setPinRequest(std::nullopt);

        for (AppLanguage language : { AppLanguage::spanish, AppLanguage::english }) {
            setLanguage(language);
            const QString suffix = language == AppLanguage::spanish ? QStringLiteral("es") : QStringLiteral("en");
            for (AppSection section : { AppSection::live, AppSection::home }) {
                m_store->setSection(section);
                // 2 languages × 2 sections × 2 widths give eight screenshots. Each is named from
                // the section's raw name, the width and the language suffix, for example
                // top-bar-…-1000-es.
                for (int width : { 1400, 1000 }) {
                    setWidth(width);
                    // Titles fade in and out as the row changes form.
                    QTest::qWait(300);
                    Screenshots::saveWindow(m_window.get(),
                        QStringLiteral("top-bar-%1-%2-%3").arg(appSectionRaw(section)).arg(width).arg(suffix));
                }
            }
        }
        AppSettings settings = m_store->settings();
        settings.parental.enabled = false;
        m_store->setSettings(settings);
        // Checked without waiting: the badge goes as soon as the settings change.
        QVERIFY(!find(QStringLiteral("lockBadge")));
    }
};

int main(int argc, char *argv[])
{
    // Process setup runs before the application name is set and before the QApplication is
    // constructed.
    NabrioApp::prepareProcess();
    QCoreApplication::setApplicationName(QStringLiteral("NabrioIPTVPlayerTest"));
    QApplication app(argc, argv);
    TopBarScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_topbarscreen.moc"
