// The library tab of the downloads section in the real QML, over a real engine on a temporary
// folder: the failure notice, the two cards, the downloads in progress and two library groups,
// what their buttons do, and pictures of the tab and of its empty state in both languages.
#include "../downloads/DownloadTestSupport.h"
#include "QuickItemSearch.h"
#include "app/Application.h"
#include "app/Screenshots.h"

#include "DownloadsScreenModel.h"
#include "TestEnvironment.h"
#include "foundation/ByteText.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "store/AppStore.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace Qt::StringLiterals;
using State = DownloadRecord::State;

namespace {

// Decimal gigabyte, so percentages come out round: 760,000,000 of 2 * GB is 38 %, and 500,000,000
// of it is 25 %.
constexpr qint64 GB = 1'000'000'000;

// The root's height follows the tab's implicit height plus a 28-pixel margin on each side, so the
// window that pictures() resizes fits the whole tab. The alias lets C++ reach the
// DownloadsScreenModel and give it an engine before creation completes. languageRevision is bound
// to the store's revision, so each language change reaches the model.
const char *tabQml = R"(
import QtQuick
import Nabrio

Rectangle {
    id: root
    property alias screenModel: screenModel
    width: 1100
    height: tab.implicitHeight + 56
    color: Colors.backgroundBottom
    DownloadsScreenModel {
        id: screenModel
        languageRevision: AppStore.languageRevision
    }
    DownloadLibraryTab {
        id: tab
        objectName: "libraryTab"
        x: 28
        y: 28
        width: root.width - 56
        screen: screenModel
    }
}
)";

// Paints a 480×270 diagonal gradient with a light disc and encodes it as PNG in memory, so the
// movie's card has a real poster file to load.
QByteArray posterPng()
{
    QImage image(480, 270, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 480, 270);
    gradient.setColorAt(0, QColor(30, 60, 120));
    gradient.setColorAt(1, QColor(200, 80, 40));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 240, 200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(330, 110), 50, 50);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Takes the record by value and returns it with sizes set. received defaults to 0, so finished
// records here carry only a total, for example 1,800,000,000 for the movie.
DownloadRecord sized(DownloadRecord record, qint64 total, qint64 received = 0)
{
    record.totalBytes = total;
    record.receivedBytes = received;
    return record;
}

} // namespace

// One AppStore serves both tests. initTestCase installs it and cleanupTestCase removes it; each
// test builds its own engine fixture and tab.
class DownloadLibraryTabTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Handed to NabrioApp::useStore, so it must be unregistered before it is destroyed.
    std::unique_ptr<AppStore> m_store;

    // Settings are copied, changed and written back whole, so every other setting is kept.
    void setLanguage(AppLanguage language)
    {
        AppSettings settings = m_store->settings();
        settings.language = language;
        m_store->setSettings(settings);
    }

    // For each language it waits for text to relayout, then sizes the window to the root, whose
    // height follows the tab. An empty path from Screenshots::fileFor means no picture is wanted,
    // and that language is skipped. The helper ends back in Spanish, because the checks that
    // follow compare Spanish text.
    void pictures(QQuickWindow &window, QQuickItem *root, const QString &name)
    {
        for (const AppLanguage language : { AppLanguage::spanish, AppLanguage::english }) {
            setLanguage(language);
            QTest::qWait(300);
            // Resized before the grab because the tab's height can change with the language's text
            // lengths.
            window.resize(int(root->width()), int(root->height()));
            const QString path = Screenshots::fileFor(name + (language == AppLanguage::spanish ? u"-es"_s : u"-en"_s));
            if (path.isEmpty())
                continue;
            // A second wait lets the window settle at its new size before the grab.
            QTest::qWait(300);
            QVERIFY(window.grabWindow().save(path));
        }
        setLanguage(AppLanguage::spanish);
    }

    // Members are destroyed in reverse order: window, then root, then engine. The QML objects
    // therefore go before the engine that created them.
    struct Shown
    {
        std::unique_ptr<QQmlEngine> engine;
        std::unique_ptr<QObject> root;
        std::unique_ptr<QQuickWindow> window;
        // Null if the root object is not a QQuickItem.
        QQuickItem *item() const { return qobject_cast<QQuickItem *>(root.get()); }
    };

    // A QVERIFY failure here only leaves this helper, so each caller checks
    // QTest::currentTestFailed afterwards.
    void show(Shown &shown, DownloadManager &downloads)
    {
        shown.engine = std::make_unique<QQmlEngine>();
        NabrioApp::prepareEngine(*shown.engine);
        QQmlComponent component(shown.engine.get());
        component.setData(tabQml, QUrl(u"qrc:/DownloadLibraryTabTest.qml"_s));
        // beginCreate stops before completion, so the screen model can be given its engine before
        // the tab's bindings finish setting up.
        shown.root.reset(component.beginCreate(shown.engine->rootContext()));
        QVERIFY2(shown.root, qPrintable(component.errorString()));
        auto *screen = shown.root->property("screenModel").value<DownloadsScreenModel *>();
        QVERIFY(screen);
        screen->setEngine(&downloads);
        // Completes creation only after setEngine, so the tab first evaluates against the
        // fixture's records.
        component.completeCreate();
        shown.window = std::make_unique<QQuickWindow>();
        // The root is parented to the window's content item by hand, because the QML root is a
        // Rectangle rather than a Window.
        shown.item()->setParentItem(shown.window->contentItem());
        shown.window->resize(int(shown.item()->width()), int(shown.item()->height()));
        shown.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.window.get()));
    }

    // Clicks the centre of the target, mapped into scene coordinates; a null target fails inside
    // the helper only.
    void click(QQuickWindow &window, QQuickItem *target)
    {
        QVERIFY(target);
        QTest::mouseClick(&window, Qt::LeftButton, {}, target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    // Walks the whole tree depth-first, parents before children, so results come in tree order;
    // the tests rely on that order when indexing rows and groups. QQuickItem::isVisible reflects
    // hidden ancestors, so items under a hidden parent are walked but never collected.
    static QList<QQuickItem *> visibleItems(QQuickItem *root, const QString &name)
    {
        QList<QQuickItem *> found;
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (item->objectName() == name && item->isVisible())
                found.append(item);
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(root);
        return found;
    }

private Q_SLOTS:
    // The in-memory keychain is set before the store is built. The selected playlist is set so
    // that playing a download of that playlist goes through the store. Spanish is chosen because
    // the expected strings are Spanish.
    void initTestCase()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        m_store = std::make_unique<AppStore>();
        NabrioApp::useStore(m_store.get());
        m_store->setSelectedPlaylistID(testPlaylistID());
        setLanguage(AppLanguage::spanish);
    }

    // Teardown runs in reverse of setup: the store is unregistered before it is deleted, and the
    // keychain backend is cleared last.
    void cleanupTestCase()
    {
        NabrioApp::useStore(nullptr);
        m_store.reset();
        Keychain::setBackend(nullptr);
    }

    void theWholeTab()
    {
        EngineFixture fixture;
        fixture.starter->attaches = false;
        DownloadRecord failed = makeRecord(u"roto"_s, State::failed, 1);
        failed.title = u"Película rota"_s;
        failed.errorTitle = u"Archivo no encontrado"_s;
        // 760,000,000 of 2,000,000,000 is 38 %, the figure the first in-progress row must show.
        DownloadRecord downloading = sized(makeEpisode(u"Mar abierto"_s, 1, 4, State::downloading, 2), 2 * GB, 760'000'000);
        // 500,000,000 of 2,000,000,000 gives the "En pausa · 25 %" row.
        DownloadRecord paused = sized(makeEpisode(u"Mar abierto"_s, 1, 5, State::paused, 3), 2 * GB, 500'000'000);
        // Queued with no sizes and marked smart, so its row shows the smart-download text and no
        // bar.
        DownloadRecord smart = makeEpisode(u"Mar abierto"_s, 1, 6, State::queued, 4);
        smart.smart = true;
        // The poster file name is derived from the media file name; the PNG is written under that
        // name once the records are seeded.
        DownloadRecord movie = sized(makeRecord(u"amanecer"_s, State::done, 5), 1'800'000'000);
        movie.title = u"Amanecer en Lisboa"_s;
        movie.posterFile = movie.fileName + u".poster"_s;
        // 1,200,000,000 + 1,300,000,000 for the two episodes, plus 1,800,000,000 for the movie,
        // gives the 4,300,000,000 in the summary. The two episodes share a series, so the summary
        // counts 2 titles.
        DownloadRecord first = sized(makeEpisode(u"La casa del faro"_s, 1, 1, State::done, 6), 1'200'000'000);
        first.episodeName = u"La llegada"_s;
        DownloadRecord second = sized(makeEpisode(u"La casa del faro"_s, 1, 2, State::done, 7), 1'300'000'000);
        second.episodeName = u"Tormenta"_s;
        fixture.seed({ failed, downloading, paused, smart, movie, first, second });
        {
            QFile poster(fixture.downloads() + u'/' + *movie.posterFile);
            QVERIFY(poster.open(QIODevice::WriteOnly));
            poster.write(posterPng());
        }
        // Fixed disk figures of 180 GB and 500 GB, so the storage card and the usage bar do not
        // depend on the real disk.
        fixture.engine().setDiskSpaceProbe([](const QString &) { return std::optional(DownloadManager::DiskSpace { 180 * GB, 500 * GB }); });
        // A speed makes the speed label appear, and it adds a speed-dependent tail to the first
        // row's state. That is why only its start is compared.
        fixture.engine().setSpeed(downloading.id, 4'200'000);
        PlaybackRequest watching;
        watching.url = first.remoteURL;
        watching.title = first.title;
        watching.isLive = false;
        watching.playlistID = first.playlistID;
        watching.itemID = first.itemID;
        watching.itemKey = first.id;
        watching.kind = MediaKind::series;
        // 900 of 2700 leaves 1800, the "quedan 30 min" checked on the first episode's row. itemKey
        // ties this progress to the download's id.
        m_store->recordProgress(watching, 900, 2700);
        // Marks the second episode watched, so its row reads "Visto".
        m_store->setWatched(true, second.playlistID, second.itemID);

        Shown shown;
        show(shown, fixture.engine());
        // show's QVERIFY only returned from show, so the test stops here on failure.
        if (QTest::currentTestFailed())
            return;
        QQuickItem *root = shown.item();
        QQuickWindow &window = *shown.window;

        QVERIFY(findVisibleItem(root, u"failureNotice"_s));
        QVERIFY(findVisibleItem(root, u"storageCard"_s));
        QVERIFY(findVisibleItem(root, u"smartCard"_s));
        QVERIFY(findVisibleItem(root, u"usageBar"_s));
        QVERIFY(!findVisibleItem(root, u"libraryEmptyState"_s));
        // Three rows in tree order: downloading, paused, then the queued smart one.
        const QList<QQuickItem *> running = visibleItems(root, u"inProgressRow"_s);
        QCOMPARE(running.size(), 3);
        QStringList states;
        for (QQuickItem *row : running)
            states.append(findItem(row, u"inProgressState"_s)->property("text").toString());
        QVERIFY2(states.at(0).startsWith(ByteText::size(760'000'000) + u" de "_s + ByteText::size(2 * GB) + u" · 38 % · "_s), qPrintable(states.at(0)));
        QCOMPARE(states.at(1), u"En pausa · 25 %"_s);
        QCOMPARE(states.at(2), u"En cola · la pidió la descarga inteligente"_s);
        QVERIFY(findItem(running.at(0), u"inProgressBar"_s)->isVisible());
        QVERIFY(!findItem(running.at(2), u"inProgressBar"_s)->isVisible());
        QVERIFY(findVisibleItem(root, u"inProgressSpeed"_s));

        // The movie group comes first and has no trash button; the series group has one.
        const QList<QQuickItem *> groups = visibleItems(root, u"groupCard"_s);
        QCOMPARE(groups.size(), 2);
        QCOMPARE(findItem(groups.at(0), u"groupName"_s)->property("text").toString(), u"Amanecer en Lisboa"_s);
        QCOMPARE(findItem(groups.at(1), u"groupName"_s)->property("text").toString(), u"La casa del faro"_s);
        QVERIFY(!findVisibleItem(groups.at(0), u"groupTrash"_s));
        QVERIFY(findVisibleItem(groups.at(1), u"groupTrash"_s));
        const QList<QQuickItem *> rows = visibleItems(groups.at(1), u"libraryRow"_s);
        QCOMPARE(rows.size(), 2);
        QVERIFY(findItem(rows.at(0), u"rowDetail"_s)->property("text").toString().startsWith(u"Viendo · quedan 30 min · "_s));
        QVERIFY(findItem(rows.at(1), u"rowDetail"_s)->property("text").toString().startsWith(u"Visto · "_s));
        QCOMPARE(findItem(rows.at(1), u"rowLabel"_s)->property("text").toString(), u"T1 · E2 · Tormenta"_s);
        QCOMPARE(findVisibleItem(root, u"librarySummary"_s)->property("text").toString(), u"2 títulos · "_s + ByteText::size(4'300'000'000));
        QVERIFY(findVisibleItem(root, u"deleteAllButton"_s));

        // Taken before the clicks below change preferences and delete records.
        pictures(window, root, u"downloads-library-tab"_s);

        // The smart switch greys out two controls; the downloads-at-a-time stepper still works.
        click(window, findVisibleItem(root, u"smartSwitch"_s));
        QTRY_COMPARE(fixture.engine().preferences().smartEnabled, false);
        QVERIFY(!findItem(root, u"episodesStepper"_s)->isEnabled());
        QVERIFY(!findItem(root, u"deleteWatchedSwitch"_s)->isEnabled());
        click(window, findItem(findItem(root, u"simultaneousStepper"_s), u"stepperUp"_s));
        QTRY_COMPARE(fixture.engine().preferences().simultaneous, 3);
        click(window, findItem(findItem(root, u"limitStepper"_s), u"stepperDown"_s));
        QTRY_COMPARE(fixture.engine().preferences().limitGB, 15.0);

        // The group's trash asks first; the notice leads to the failed tab. (Rows are looked up
        // again: a change of the engine's list draws a group's rows anew.)
        auto *screen = root->property("screenModel").value<DownloadsScreenModel *>();
        QList<QQuickItem *> cards = visibleItems(root, u"groupCard"_s);
        click(window, findVisibleItem(cards.at(1), u"groupTrash"_s));
        QTRY_COMPARE(screen->pendingDeletion(), u"group"_s);
        // Dismissing cancels each prompt; the unchanged count of three ready downloads shows that
        // neither click deleted anything.
        screen->dismiss();
        click(window, findVisibleItem(visibleItems(cards.at(1), u"libraryRow"_s).at(1), u"deleteDownload"_s));
        QTRY_COMPARE(screen->pendingDeletion(), u"single"_s);
        screen->dismiss();
        QCOMPARE(fixture.engine().ready().size(), 3);

        // A download of the selected playlist opens through the store.
        click(window, findVisibleItem(visibleItems(cards.at(0), u"libraryRow"_s).first(), u"playDownload"_s));
        QTRY_VERIFY(m_store->openedItem().has_value());
        QCOMPARE(m_store->openedItem()->id, movie.itemID);
        // Closes the detail, so the opened item does not carry into the next steps.
        m_store->closeDetail();

        // Cancelling a running download deletes it at once.
        click(window, findItem(visibleItems(root, u"inProgressRow"_s).at(2), u"inProgressCancel"_s));
        QTRY_VERIFY(!fixture.engine().record(smart.id));
        QTRY_COMPARE(visibleItems(root, u"inProgressRow"_s).size(), 2);

        click(window, findVisibleItem(root, u"failureNotice"_s));
        // The failure notice switches the engine's tab to the failed list.
        QTRY_COMPARE(fixture.engine().tabName(), u"failed"_s);
    }

    // Only a running download exists: nothing is finished or failed and no speed is set. So the
    // library shows its empty state, with no delete-all button, no failure notice and no speed.
    void theEmptyTab()
    {
        EngineFixture fixture;
        fixture.starter->attaches = false;
        // 300,000,000 of 2,000,000,000 bytes gives the downloads segment a width of at least 3
        // pixels.
        fixture.seed({ sized(makeRecord(u"d"_s, State::downloading), 2 * GB, 300'000'000) });
        fixture.engine().setDiskSpaceProbe([](const QString &) { return std::optional(DownloadManager::DiskSpace { 180 * GB, 500 * GB }); });
        Shown shown;
        show(shown, fixture.engine());
        if (QTest::currentTestFailed())
            return;
        QQuickItem *root = shown.item();
        // The empty state shows while a download runs above it.
        QVERIFY(findVisibleItem(root, u"libraryEmptyState"_s));
        QCOMPARE(visibleItems(root, u"inProgressRow"_s).size(), 1);
        QVERIFY(!findVisibleItem(root, u"deleteAllButton"_s));
        QVERIFY(!findVisibleItem(root, u"failureNotice"_s));
        QVERIFY(!findVisibleItem(root, u"inProgressSpeed"_s));
        // The bar follows the space downloads take.
        QQuickItem *segment = findItem(root, u"downloadsSegment"_s);
        QVERIFY(segment->width() >= 3);
        // Removing the only record hides the in-progress section and shrinks the segment to zero;
        // the picture then shows a fully empty tab.
        fixture.engine().remove(recordID(u"d"_s));
        QTRY_VERIFY(!findVisibleItem(root, u"inProgressSection"_s));
        QTRY_COMPARE(segment->width(), 0.0);
        pictures(*shown.window, root, u"downloads-library-tab-empty"_s);
    }
};

QTEST_MAIN(DownloadLibraryTabTest)
#include "tst_downloadlibrarytab.moc"
