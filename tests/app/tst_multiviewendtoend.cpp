// The multi-view stage and the player windows in the real main window: slots, their players,
// the toolbar and a separate window's player screen.
#include "QuickItemSearch.h"
#include "PlayerHostModel.h"
#include "PlayerWindows.h"
#include "ShellFixture.h"
#include "TestEnvironment.h"

#include "app/Application.h"
#include "app/Screenshots.h"
#include "foundation/Localized.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace ShellFixture;

// Loads the real main window over a store built from a test catalogue and drives it as a user
// would. The store gets a layout, a section and slot requests, slots and toolbar buttons are
// clicked by object name, and the test checks which named QML items appear, their texts, and
// whether a slot's player view survives. init builds the store, the engine and the window in that
// order and waits until the window is active; cleanup undoes this, engine first.
class MultiViewEndToEndTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    std::unique_ptr<ManualTimers> m_timers;
    ManualTimers m_searchTimers;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QList<Playlist> m_playlists;

    QQuickItem *item(const QString &name) const
    {
        // Climbing to the topmost ancestor lets the search reach visible items parented outside
        // the content item, not just the page content.
        QQuickItem *root = m_window->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        return findVisibleItem(root, name);
    }
    QPoint centreOf(QQuickItem *target) const
    {
        // Scene coordinates serve as window coordinates for QTest's mouse calls: a 100 by 40 item
        // placed at scene (10, 20) is clicked at (60, 40).
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    void click(const QString &name, Qt::MouseButton button = Qt::LeftButton)
    {
        QQuickItem *target = nullptr;
        // Retries until the item exists, is enabled and has a width, so a click never lands on a
        // control still being laid out; the name becomes the failure message.
        QTRY_VERIFY2((target = item(name)) && target->isEnabled() && target->width() > 0, qPrintable(name));
        QTest::qWait(20);
        // Looked up again after the short wait, so the click uses the item and position current at
        // that moment.
        target = item(name);
        QTest::mouseClick(m_window, button, {}, centreOf(target));
    }
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    }
    // The 180 ms of the search results run out.
    void settleSearch()
    {
        for (ManualTimer *timer : m_searchTimers.made)
            timer->fire();
    }
    // Pictures of the window as it is, in Spanish and in English.
    void pictures(const QString &name)
    {
        const AppSettings before = m_store->settings();
        for (const QString &language : { QStringLiteral("es"), QStringLiteral("en") }) {
            AppSettings settings = m_store->settings();
            settings.language = language == QLatin1String("es") ? AppLanguage::spanish : AppLanguage::english;
            m_store->setSettings(settings);
            // The sidebar and the top bar's tabs finish their moves.
            QTest::qWait(400);
            const QString path = Screenshots::fileFor(name + QLatin1Char('-') + language);
            if (!path.isEmpty())
                QVERIFY(m_window->grabWindow().save(path));
        }
        m_store->setSettings(before);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The check always answers true, so this window builds its players as if libVLC were
        // present.
        PlayerHostModel::setLibVLCCheck([] { return true; });
    }
    void init()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        Localized::setCurrent(AppLanguage::spanish);
        m_timers = std::make_unique<ManualTimers>();
        Setup setup;
        setup.content = catalogueWith(true);
        m_store = makeStore(*m_timers, setup, &m_playlists);
        // The store is installed before the window loads, and it is removed only after the engine
        // is gone.
        NabrioApp::useStore(m_store.get());
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = NabrioApp::loadMainWindow(*m_engine);
        QVERIFY(m_window);
        m_window->resize(1400, 880);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }
    void cleanup()
    {
        // The engine goes first, so the window's QML is torn down while the store it uses still
        // exists; pending pool work finishes before the keychain backend is removed.
        m_engine.reset();
        m_window = nullptr;
        NabrioApp::useStore(nullptr);
        m_store.reset();
        QThreadPool::globalInstance()->waitForDone();
        Keychain::setBackend(nullptr);
    }
    // A slot keeps its player while it holds the same request, rebuilds it for another one, and
    // its frame, the empty slots and the toolbar follow the store.
    void slotsFollowTheStore()
    {
        m_store->setLayout(MultiViewLayout::four);
        m_store->setSection(AppSection::live);
        PlaybackRequest one;
        one.url = QUrl(QStringLiteral("http://127.0.0.1:9/live/1.m3u8"));
        one.title = QStringLiteral("Canal Uno");
        one.subtitle = QString();
        one.isLive = true;
        one.kind = MediaKind::live;
        one.itemKey = QStringLiteral("live-1");
        m_store->assign(one, 2);
        QTRY_VERIFY(item(QStringLiteral("multiViewStage")));
        QTRY_VERIFY(item(QStringLiteral("multiViewSlot2")));
        QVERIFY(!item(QStringLiteral("multiViewSubtitle")));
        QCOMPARE(item(QStringLiteral("multiViewTitle"))->property("text").toString(), QStringLiteral("Canal Uno"));
        pictures(QStringLiteral("multivista-cuatro"));
        // A QPointer turns null if the view is destroyed, which lets the later checks tell a kept
        // player from a rebuilt one.
        QPointer<QQuickItem> slot = item(QStringLiteral("multiViewSlot2"))->findChild<QQuickItem *>(QStringLiteral("slotPlayerView"));
        QVERIFY(slot);
        QTRY_VERIFY(slot->findChild<QObject *>(QStringLiteral("stagePicture")));
        // The four-screen grid stays at most 440 tall, even in this 880-high window.
        QVERIFY(item(QStringLiteral("multiViewGrid"))->height() <= 440);

        // Assigning the identical request to the same slot must leave its player view in place:
        // the same pointer, not a rebuilt view.
        m_store->assign(one, 2);
        QTest::qWait(50);
        QVERIFY(slot);
        QCOMPARE(item(QStringLiteral("multiViewSlot2"))->findChild<QQuickItem *>(QStringLiteral("slotPlayerView")), slot.data());

        // Clicking the empty slot makes it the active one, which switches its hint text and draws
        // its frame with a line width of 2.
        click(QStringLiteral("multiViewSlot3"));
        QTRY_COMPARE(m_store->activeSlot(), 3);
        QQuickItem *third = item(QStringLiteral("multiViewSlot3"));
        QTRY_COMPARE(third->findChild<QQuickItem *>(QStringLiteral("emptySlotHint"))->property("text").toString(), QStringLiteral("Elige un canal abajo"));
        QCOMPARE(third->findChild<QQuickItem *>(QStringLiteral("emptySlotFrame"))->property("lineWidth").toReal(), 2.0);
        pictures(QStringLiteral("multivista-vacia-activa"));

        // In a two-screen layout the only filled slot, 2, falls outside, the active slot goes back
        // to 0, and the stage is expected to leave the window.
        click(QStringLiteral("multiViewLayout2"));
        QTRY_COMPARE(m_store->layoutSlotCount(), 2);
        QCOMPARE(m_store->activeSlot(), 0);
        QTRY_VERIFY(!item(QStringLiteral("multiViewStage")));
    }

    // A player window plays its request in the standalone player.
    void aPlayerWindowHoldsThePlayerScreen()
    {
        PlaybackRequest one;
        one.url = QUrl(QStringLiteral("http://127.0.0.1:9/live/1.m3u8"));
        one.title = QStringLiteral("Canal Uno");
        one.isLive = true;
        one.kind = MediaKind::live;
        PlayerWindows windows;
        QQuickWindow *window = windows.open(*m_engine, one);
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("Canal Uno"));
        QCOMPARE(window->minimumSize(), QSize(640, 380));
        QTRY_VERIFY(window->findChild<QQuickItem *>(QStringLiteral("playerScreen")));
        auto *screen = window->findChild<QQuickItem *>(QStringLiteral("playerScreen"));
        QTRY_VERIFY(screen->findChild<QObject *>(QStringLiteral("stagePicture")));
        window->close();
    }
};

QTEST_MAIN(MultiViewEndToEndTest)
#include "tst_multiviewendtoend.moc"
