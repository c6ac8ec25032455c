// The multi-view stage's rules over the store: slot identities, the layout and its limits, the
// sound label, the active request's texts and the toolbar's actions.
#include "MultiViewModel.h"

#include "ManualTimers.h"
#include "TestEnvironment.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "model/MultiViewLayout.h"
#include "store/AppStore.h"

#include <QTest>

namespace {

// Builds a MultiViewModel over a fresh AppStore in each test, changes the store or calls the
// model, and checks what the model derives from it. That covers slot identities, the active slot,
// grid heights and top, the sound label and muting, and the Spanish texts of hints and toolbar.
// channel(n) makes a live request whose address, title and key all come from n, so two calls with
// the same n give the same identity and another n a different one. The keychain backend is set
// once for the whole case; the store and language are renewed before each test.
PlaybackRequest channel(int n, const QString &subtitle = QString())
{
    PlaybackRequest r;
    r.url = QUrl(QStringLiteral("http://h/live/%1.ts").arg(n));
    r.title = QStringLiteral("Canal %1").arg(n);
    // A null subtitle leaves the field untouched, so the data rows can tell no subtitle from an
    // empty one.
    if (!subtitle.isNull())
        r.subtitle = subtitle;
    r.kind = MediaKind::live;
    r.isLive = true;
    r.itemKey = QStringLiteral("live-%1").arg(n);
    return r;
}

} // namespace

class MultiViewModelTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    ManualTimers m_timers;
    std::unique_ptr<AppStore> m_store;

private Q_SLOTS:
    void initTestCase()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
    }

    void init()
    {
        m_store = std::make_unique<AppStore>(m_timers.factory());
        Localized::setCurrent(AppLanguage::spanish);
    }

    void cleanup()
    {
        m_store.reset();
    }

    void cleanupTestCase()
    {
        Keychain::setBackend(nullptr);
    }

    void fourScreensWithSlotTwoAlone()
    {
        MultiViewModel model(*m_store);
        m_store->setLayout(MultiViewLayout::four);
        m_store->assign(channel(7), 2);
        const QStringList ids = model.slotIds();
        QCOMPARE(ids.size(), 4);
        // Only slot 2 was filled, so the other three identities are empty strings.
        QVERIFY(ids.at(0).isEmpty() && ids.at(1).isEmpty() && ids.at(3).isEmpty());
        QCOMPARE(ids.at(2), channel(7).id());
        QCOMPARE(model.activeSlot(), 2);
        // Even with 2000 available, four screens keep the grid at 440; the four-screen row below
        // gets the same 440 from 1000.
        QCOMPARE(model.gridHeight(2000), 440.0);
        // The label counts screens from 1, so slot index 2 reads as screen 3.
        QCOMPARE(model.soundLabel(), QStringLiteral("Audio: pantalla 3"));

        model.activate(3);
        // emptyHint takes whether the slot is active: the active empty slot asks for a channel,
        // and an inactive one asks to be clicked.
        QCOMPARE(model.emptyHint(model.activeSlot() == 3), QStringLiteral("Elige un canal abajo"));
        QCOMPARE(model.emptyHint(false), QStringLiteral("Haz clic para activarla"));
        QCOMPARE(model.emptyHelp(3), QStringLiteral("Pantalla 4: elige un canal para llenarla"));
        QVERIFY(!model.hasActiveRequest());
    }

    void layoutLimitsAndSound_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("soundLabel");

        // From 1000 available, one and two screens give 330, four give 440 and expanded four give
        // 954; a single screen shows no sound label.
        QTest::newRow("one") << 1 << false << 330.0 << false;
        QTest::newRow("two") << 2 << false << 330.0 << true;
        QTest::newRow("four") << 4 << false << 440.0 << true;
        QTest::newRow("four expanded") << 4 << true << 954.0 << true;
    }

    void layoutLimitsAndSound()
    {
        QFETCH(int, layout);
        QFETCH(bool, expanded);
        QFETCH(double, height);
        QFETCH(bool, soundLabel);

        MultiViewModel model(*m_store);
        model.chooseLayout(layout);
        m_store->setStageExpanded(expanded);
        QCOMPARE(model.layout(), layout);
        // gridTop is the bar height plus 10 in these cases: the default 36 gives 46 here, and a
        // reported 40 gives 50 further down.
        QCOMPARE(model.gridTop(), 46.0);
        QCOMPARE(model.gridHeight(1000), height);
        QCOMPARE(model.showsSoundLabel(), soundLabel);
    }

    void theSoundFollowsTheActiveSlot()
    {
        MultiViewModel model(*m_store);
        model.chooseLayout(2);
        m_store->assign(channel(1), 0);
        m_store->assign(channel(2), 1);
        // Slot 1 was assigned last and became active; only the active slot plays sound, and the
        // other is muted.
        QCOMPARE(model.soundLabel(), QStringLiteral("Audio: pantalla 2"));
        QVERIFY(model.isMuted(0));
        QVERIFY(!model.isMuted(1));
        model.activate(0);
        QCOMPARE(model.soundLabel(), QStringLiteral("Audio: pantalla 1"));
        QVERIFY(!model.isMuted(0));
        QVERIFY(model.isMuted(1));
    }

    void fourToTwoWithSlotThreeActive()
    {
        MultiViewModel model(*m_store);
        model.chooseLayout(4);
        for (int i = 0; i < 4; ++i)
            m_store->assign(channel(i), i);
        // Assigning fills slots 0 to 3 in order, and the last one assigned is active.
        QCOMPARE(model.activeSlot(), 3);
        // Shrinking to two keeps the first two requests, empties slots 2 and 3, and moves the
        // active slot from 3 back to 0.
        model.chooseLayout(2);
        const QStringList ids = model.slotIds();
        QVERIFY(!ids.at(0).isEmpty() && !ids.at(1).isEmpty());
        QVERIFY(ids.at(2).isEmpty() && ids.at(3).isEmpty());
        QCOMPARE(model.activeSlot(), 0);
    }

    void closeAllEmptiesEverySlotAndLeavesTheExpandedStage()
    {
        MultiViewModel model(*m_store);
        model.chooseLayout(4);
        m_store->assign(channel(1), 0);
        m_store->assign(channel(2), 3);
        model.toggleExpanded();
        QVERIFY(m_store->stageExpanded());
        model.closeAll();
        QVERIFY(!m_store->stageExpanded());
        QCOMPARE(model.slotIds(), QStringList({ QString(), QString(), QString(), QString() }));
        QCOMPARE(model.activeSlot(), 0);
        QCOMPARE(m_store->filledSlots(), 0);
    }

    void theSameRequestKeepsItsIdentity()
    {
        MultiViewModel model(*m_store);
        m_store->assign(channel(1), 0);
        const QString before = model.slotIds().at(0);
        m_store->assign(channel(1), 0);
        QCOMPARE(model.slotIds().at(0), before);
        m_store->assign(channel(2), 0);
        // A different channel in the same slot gives a new identity.
        QVERIFY(model.slotIds().at(0) != before);
    }

    void anEmptySubtitleIsHidden_data()
    {
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("shown");

        // Null and empty subtitles are both hidden; only real text shows.
        QTest::newRow("none") << QString() << false;
        QTest::newRow("empty") << QStringLiteral("") << false;
        QTest::newRow("text") << QStringLiteral("Noticias") << true;
    }

    void anEmptySubtitleIsHidden()
    {
        QFETCH(QString, subtitle);
        QFETCH(bool, shown);

        MultiViewModel model(*m_store);
        m_store->assign(channel(1, subtitle), 0);
        QCOMPARE(model.activeTitle(), QStringLiteral("Canal 1"));
        QCOMPARE(model.showsSubtitle(), shown);
    }

    void toolbarTexts()
    {
        MultiViewModel model(*m_store);
        QCOMPARE(model.layoutHelp(1), QStringLiteral("1 pantalla"));
        QCOMPARE(model.layoutHelp(4), QStringLiteral("4 pantallas"));
        QCOMPARE(model.expandHelp(), QStringLiteral("Agrandar el vídeo"));
        model.toggleExpanded();
        QCOMPARE(model.expandHelp(), QStringLiteral("Volver a mostrar la lista"));
        QCOMPARE(model.expandSymbol(), QStringLiteral("rectangle.arrowtriangle.2.inward"));
        QCOMPARE(model.inspectorHelp(), QStringLiteral("Ver la salud de la señal"));
        model.toggleInspector();
        QCOMPARE(model.inspectorHelp(), QStringLiteral("Ocultar la salud de la señal"));
    }

    void theToolbarHeightIgnoresNonPositiveValues()
    {
        MultiViewModel model(*m_store);
        model.reportBarHeight(0);
        // Zero and negative reports are dropped, so the default 36 stays.
        model.reportBarHeight(-3);
        QCOMPARE(model.barHeight(), 36.0);
        model.reportBarHeight(40);
        QCOMPARE(model.gridTop(), 50.0);
        // Theater mode puts the grid at the very top, whatever the bar height.
        m_store->setTheater(true);
        QCOMPARE(model.gridTop(), 0.0);
    }
};

QTEST_MAIN(MultiViewModelTest)
#include "tst_multiviewmodel.moc"
