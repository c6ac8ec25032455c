/*
 * Loads the real main window once, in initTestCase, with an in-memory keychain behind it, and
 * checks it as a user would see it: its title, minimum size, frameless flag and drawn pixels, the
 * origins of the window buttons, their placement in the scene, maximise and minimise, and full
 * screen. The engine and window are shared by every test slot, in the order they are declared. The
 * slots that change the window's state bring it back to normal before they finish, so later slots
 * start from a shown, normal window. main chooses the xcb platform when a display is available.
 */
#include "app/Application.h"
#include "app/Screenshots.h"
#include "app/shell/WindowButtons.h"

#include "TestEnvironment.h"
#include "foundation/Keychain.h"
#include "foundation/Notifications.h"

#include <QApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using Origins = QList<QPointF>;

class MainWindowTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Owns the QML engine, and the window pointer below depends on it; it is reset first in
    // cleanupTestCase.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;

    // Depth-first, pre-order search by objectName that checks the root itself first. It returns
    // the first match found, or nullptr when no item in the subtree has that name.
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
    // Climbs from the content item to the top of the item tree, so the search also covers items
    // that are not descendants of contentItem. Action "close" looks for the item named
    // "windowButton_close".
    QQuickItem *button(const QString &action) const
    {
        QQuickItem *root = m_window->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        return findItem(root, QStringLiteral("windowButton_") + action);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The memory keychain is installed before configureApplication and loadMainWindow run, so
        // everything done during start-up goes to that backend.
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        NabrioApp::configureApplication();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = NabrioApp::loadMainWindow(*m_engine);
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    void cleanupTestCase()
    {
        // The engine, and the window with it, is destroyed while the keychain backend is still
        // installed; only after that is the backend cleared.
        m_engine.reset();
        Keychain::setBackend(nullptr);
    }

    void opensTheMainWindow()
    {
        QCOMPARE(m_window->title(), QStringLiteral("Nabrio IPTV Player"));
        QCOMPARE(m_window->minimumSize(), QSize(1000, 640));
        QVERIFY(m_window->flags().testFlag(Qt::FramelessWindowHint));

        // Passes if any sampled pixel differs from the top-left one. It samples every fourth pixel
        // in both directions and stops at the first difference, so a 1000×640 grab takes at most
        // 250 × 160 = 40000 reads.
        const QImage shot = m_window->grabWindow();
        const QRgb first = shot.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < shot.height() && !varied; y += 4) {
            for (int x = 0; x < shot.width() && !varied; x += 4)
                varied = shot.pixel(x, y) != first;
        }
        QVERIFY2(varied, "the window drew a single colour");
        Screenshots::saveWindow(m_window, QStringLiteral("main-window-empty"));
    }

    void registersTheToolTipDelay()
    {
        // QSettings() with no arguments reads the application's default settings, under the name
        // set in main ("NabrioIPTVPlayerTest").
        QCOMPARE(QSettings().value(QStringLiteral("NSInitialToolTipDelay")).toInt(), 250);
    }

    void placesTheWindowButtons_data()
    {
        QTest::addColumn<std::optional<double>>("bar");
        QTest::addColumn<Origins>("expected");
        // With a 56-high bar and 12-high buttons, y = (56 − 12) / 2 = 22, and x starts at 20 in
        // steps of 20.
        QTest::newRow("top bar") << std::optional<double>(56) << Origins { { 20, 22 }, { 40, 22 }, { 60, 22 } };
        // (57 - 12) / 2 = 22.5 rounds away from zero.
        QTest::newRow("odd bar") << std::optional<double>(57) << Origins { { 20, 23 }, { 40, 23 }, { 60, 23 } };
        // With no bar, the buttons fall back to a fixed 8,8 corner and keep the same 20 step.
        QTest::newRow("no bar") << std::optional<double>() << Origins { { 8, 8 }, { 28, 8 }, { 48, 8 } };
    }
    void placesTheWindowButtons()
    {
        QFETCH(std::optional<double>, bar);
        QFETCH(Origins, expected);
        QCOMPARE(WindowButtons::origins(bar), expected);
    }

    void drawsTheButtonsAtTheirPlaces()
    {
        const QStringList actions { QStringLiteral("close"), QStringLiteral("minimize"), QStringLiteral("zoom") };
        // Uses the same 56 bar as the "top bar" row, so the QML items must sit at (20,22),
        // (40,22), (60,22) for close, minimize and zoom, in that order, each 12×12.
        const Origins expected = WindowButtons::origins(56);
        for (int i = 0; i < actions.size(); ++i) {
            QQuickItem *item = button(actions[i]);
            QVERIFY2(item, qPrintable(actions[i]));
            QCOMPARE(item->position(), expected[i]);
            QCOMPARE(item->size(), QSizeF(12, 12));
        }
    }

    void zoomAndMinimiseChangeTheWindowState()
    {
        // Maximise and minimise are only checked on xcb. Other platforms skip the slot.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("window states need a window system (run under Xvfb)");
        QQuickItem *zoom = button(QStringLiteral("zoom"));
        // (6, 6) is the centre of the 12×12 button, mapped into scene coordinates for the click.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, zoom->mapToScene(QPointF(6, 6)).toPoint());
        QTRY_VERIFY(m_window->windowStates().testFlag(Qt::WindowMaximized));
        // The zoom button is looked up again by name for the second click, which should leave the
        // maximised state.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, button(QStringLiteral("zoom"))->mapToScene(QPointF(6, 6)).toPoint());
        QTRY_VERIFY(!m_window->windowStates().testFlag(Qt::WindowMaximized));

        QTest::mouseClick(m_window, Qt::LeftButton, {}, button(QStringLiteral("minimize"))->mapToScene(QPointF(6, 6)).toPoint());
        QTRY_VERIFY(m_window->windowStates().testFlag(Qt::WindowMinimized));
        // Brings the window back from minimised and waits for it to be exposed, so the slots that
        // follow run on a visible window.
        m_window->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void fullScreenReachesTheHub()
    {
        // The spies are made before showFullScreen, so they catch the hub's enter and exit
        // signals.
        QSignalSpy entered(&Notifications::instance(), &Notifications::windowEnteredFullScreen);
        QSignalSpy left(&Notifications::instance(), &Notifications::windowExitedFullScreen);
        m_window->showFullScreen();
        QTRY_COMPARE(entered.count(), 1);
        // The window buttons hide in full screen and come back once the window is normal again.
        QTRY_VERIFY(!button(QStringLiteral("close"))->isVisible());
        m_window->showNormal();
        QTRY_COMPARE(left.count(), 1);
        QTRY_VERIFY(button(QStringLiteral("close"))->isVisible());
    }

    // Under Xvfb this is the window manager's full screen; offscreen, the plugin's.
    void f11EntersAndLeavesFullScreen()
    {
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        // The normal size is recorded so the second F11 can be checked to return to exactly that
        // size.
        const QSize normal = m_window->size();
        QTest::keyClick(m_window, Qt::Key_F11);
        QTRY_COMPARE(m_window->visibility(), QWindow::FullScreen);
        QTRY_VERIFY(!button(QStringLiteral("close"))->isVisible());
        // Waits 100 ms so the scene can redraw before the screenshot is grabbed.
        QTest::qWait(100);
        Screenshots::saveWindow(m_window, QStringLiteral("main-window-f11-full-screen"));
        QTest::keyClick(m_window, Qt::Key_F11);
        QTRY_VERIFY(m_window->visibility() != QWindow::FullScreen);
        QTRY_VERIFY(button(QStringLiteral("close"))->isVisible());
        QTRY_COMPARE(m_window->size(), normal);
        QTest::qWait(100);
        Screenshots::saveWindow(m_window, QStringLiteral("main-window-f11-back"));
    }
};

int main(int argc, char *argv[])
{
    // prepareProcess runs before any Qt application object exists.
    NabrioApp::prepareProcess();
    QCoreApplication::setApplicationName(QStringLiteral("NabrioIPTVPlayerTest"));
    // Window states need a real window system: Xvfb in the test run.
    if (qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // QApplication is created after QT_QPA_PLATFORM is set, so the platform choice takes effect.
    QApplication app(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainwindow.moc"
