// The frame around an opened title: the back action, the measured bar height, the page's
// padding and background per mode, the hidden chrome, the side-panel button and the downloads
// button.
#include "ShellFixture.h"
#include "TestEnvironment.h"

#include "app/detail/DetailShellModel.h"
#include "foundation/Localized.h"

#include <QSignalSpy>
#include <QTest>

using namespace ShellFixture;
using BackStep = DetailShellModel::BackStep;

// Registers both types with QMetaType so the QTest data columns below can hold them and QFETCH can
// read them back.
Q_DECLARE_METATYPE(DetailShellModel::BackStep)
Q_DECLARE_METATYPE(MediaKind)

class DetailShellModelTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Kept as a member so the manual timers outlive the store that store() hands out; each call to
    // store() replaces the previous set.
    std::unique_ptr<ManualTimers> m_timers;

    // Gives each test, and each data row, a store of its own driven by a new set of manual timers,
    // so no state carries over between rows.
    std::unique_ptr<AppStore> store()
    {
        m_timers = std::make_unique<ManualTimers>();
        return makeStore(*m_timers, {});
    }
    // The one title every test opens; the tooltips test copies it and changes only its kind.
    static MediaItem movie()
    {
        return item(MediaKind::movie, QStringLiteral("4"), QStringLiteral("Misión imposible"), QStringLiteral("m1"));
    }

private Q_SLOTS:
    // Expected tooltip texts below are the Spanish strings, so the language is set once before any
    // test runs, along with an in-memory keychain.
    void initTestCase()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        Localized::setCurrent(AppLanguage::spanish);
    }
    void cleanupTestCase() { Keychain::setBackend(nullptr); }

    // Back closes the page whenever there is no overview page or the overview is already shown;
    // from the player it only leaves the player, and in theatre mode it leaves theatre as well.
    void backAction_data()
    {
        QTest::addColumn<bool>("hasOverview");
        QTest::addColumn<bool>("overview");
        QTest::addColumn<bool>("theater");
        QTest::addColumn<BackStep>("step");

        QTest::newRow("no overview") << false << false << false << BackStep::close;
        QTest::newRow("no overview, theatre") << false << false << true << BackStep::close;
        QTest::newRow("overview shown") << true << true << false << BackStep::close;
        QTest::newRow("player") << true << false << false << BackStep::leavePlayer;
        QTest::newRow("player, theatre") << true << false << true << BackStep::leaveTheaterAndPlayer;
    }
    void backAction()
    {
        QFETCH(bool, hasOverview);
        QFETCH(bool, overview);
        QFETCH(bool, theater);
        QFETCH(BackStep, step);
        // The pure decision is checked first, then the same decision taken through a live store by
        // back().
        QCOMPARE(DetailShellModel::backStep(hasOverview, overview, theater), step);

        auto app = store();
        app->open(movie());
        app->setDetailHasOverview(hasOverview);
        app->setDetailOverview(overview);
        app->setTheater(theater);
        const int token = app->detailBackToken();
        // The shell is built after the store is put into its mode, so it starts from the final
        // state.
        DetailShellModel shell(app.get());
        shell.back();
        // Closing clears the opened item and leaves the back token as it was; the other two steps
        // keep the item, raise the token by exactly one and leave theatre off, also in the
        // leavePlayer row where theatre was never on.
        if (step == BackStep::close) {
            QVERIFY(!app->openedItem());
            QCOMPARE(app->detailBackToken(), token);
        } else {
            QVERIFY(app->openedItem());
            QCOMPARE(app->detailBackToken(), token + 1);
            QVERIFY(!app->theater());
        }
    }

    // The bar starts at 74; zero and negative reports are ignored and emit nothing, while each
    // positive report replaces the last, so 56 then 60 ends at 60.
    void barHeight()
    {
        auto app = store();
        DetailShellModel shell(app.get());
        QCOMPARE(shell.barHeight(), 74.0);
        QSignalSpy changes(&shell, &DetailShellModel::barHeightChanged);
        shell.reportBarHeight(0);
        shell.reportBarHeight(-3);
        QCOMPARE(shell.barHeight(), 74.0);
        QCOMPARE(changes.size(), 0);
        shell.reportBarHeight(56);
        shell.reportBarHeight(60);
        QCOMPARE(shell.barHeight(), 60.0);
    }

    // Only the plain player pads the page by the 74 bar height; overview and full screen keep the
    // 56 bar with leading 96, and theatre alone switches to a 40 bar with leading 14; every player
    // mode is black.
    void paddingAndBackgroundPerMode_data()
    {
        QTest::addColumn<bool>("overview");
        QTest::addColumn<bool>("theater");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<double>("padding");
        QTest::addColumn<bool>("black");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("leading");

        QTest::newRow("overview") << true << false << false << 0.0 << false << 56 << 96;
        QTest::newRow("player") << false << false << false << 74.0 << true << 56 << 96;
        QTest::newRow("player, theatre") << false << true << false << 0.0 << true << 40 << 14;
        QTest::newRow("player, full screen") << false << false << true << 0.0 << true << 56 << 96;
    }
    void paddingAndBackgroundPerMode()
    {
        QFETCH(bool, overview);
        QFETCH(bool, theater);
        QFETCH(bool, fullScreen);
        QFETCH(double, padding);
        QFETCH(bool, black);
        QFETCH(int, height);
        QFETCH(int, leading);
        auto app = store();
        app->open(movie());
        // hasOverview is true in every row, so the overview column alone picks between the
        // overview page and the player.
        app->setDetailHasOverview(true);
        app->setDetailOverview(overview);
        app->setTheater(theater);
        app->setIsFullScreen(fullScreen);
        DetailShellModel shell(app.get());
        QCOMPARE(shell.topPadding(), padding);
        QCOMPARE(shell.blackBackground(), black);
        QCOMPARE(shell.topBarHeight(), height);
        QCOMPARE(shell.topBarLeading(), leading);
    }

    // Hiding the chrome in the store hides the bar and moves it from offset 0 to -70.
    void hiddenChromeMovesTheBarUp()
    {
        auto app = store();
        DetailShellModel shell(app.get());
        QVERIFY(shell.barShown());
        QCOMPARE(shell.barOffset(), 0.0);
        app->setChromeVisible(false);
        QVERIFY(!shell.barShown());
        QCOMPARE(shell.barOffset(), -70.0);
    }

    // The tooltip depends on both the title's kind and the panel's current visibility: movies name
    // the card, series name the episodes, and the verb follows whether the panel is shown.
    void tooltips_data()
    {
        QTest::addColumn<MediaKind>("kind");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("movie shown") << MediaKind::movie << true << QStringLiteral("Ocultar la ficha");
        QTest::newRow("movie hidden") << MediaKind::movie << false << QStringLiteral("Mostrar la ficha");
        QTest::newRow("series shown") << MediaKind::series << true << QStringLiteral("Ocultar los episodios");
        QTest::newRow("series hidden") << MediaKind::series << false << QStringLiteral("Mostrar los episodios");
    }
    void tooltips()
    {
        QFETCH(MediaKind, kind);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        auto app = store();
        MediaItem opened = movie();
        opened.kind = kind;
        app->open(opened);
        app->setShowSidePanel(shown);
        DetailShellModel shell(app.get());
        QCOMPARE(shell.sidePanelToolTip(), text);
        QCOMPARE(shell.pageIsMovie(), opened.kind == MediaKind::movie);
        // Toggling writes the opposite visibility back into the store.
        shell.toggleSidePanel();
        QCOMPARE(app->showSidePanel(), !shown);
    }

    void backToolTipFollowsThePage()
    {
        auto app = store();
        app->open(movie());
        DetailShellModel shell(app.get());
        app->setDetailHasOverview(false);
        // refresh() is called after each change to the store before the back tooltip is read.
        shell.refresh();
        QCOMPARE(shell.backToolTip(), QStringLiteral("Volver al catálogo (Esc)"));
        app->setDetailHasOverview(true);
        shell.refresh();
        QCOMPARE(shell.backToolTip(), QStringLiteral("Volver a la ficha (Esc)"));
        QCOMPARE(shell.favoriteToolTip(), QStringLiteral("Añadir a favoritos"));
        // The title starts out of favorites; one toggle turns the symbol to a filled heart and the
        // tooltip to the remove text.
        shell.toggleFavorite();
        QCOMPARE(shell.favoriteSymbol(), QStringLiteral("heart.fill"));
        QCOMPARE(shell.favoriteToolTip(), QStringLiteral("Quitar de favoritos"));
    }

    // Going to downloads switches the section, closes the opened title and also turns theatre off.
    void downloadsButtonClosesThePage()
    {
        auto app = store();
        app->setSection(AppSection::movies);
        app->open(movie());
        app->setTheater(true);
        DetailShellModel shell(app.get());
        shell.goToDownloads();
        QCOMPARE(app->section(), AppSection::downloads);
        QVERIFY(!app->openedItem());
        QVERIFY(!app->theater());
    }
};

QTEST_MAIN(DetailShellModelTest)
#include "tst_detailshellmodel.moc"
