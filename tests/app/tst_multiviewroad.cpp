// The whole road of a live channel in the real main window, once with "Solo GStreamer" and once
// with "Siempre VLC": the fake panel's account added in the playlist editor, "TV en vivo", a
// channel played in slot 1, two then four screens keeping that player, "Abrir en una pantalla
// libre" and the sound following the active slot, the floating picture, theatre mode and a
// separate player window, with pictures of each step in both languages.
#include "MultiViewPanel.h"
#include "PlayerHostModel.h"
#include "ShellFixture.h"
#include "TestEnvironment.h"

#include "app/Application.h"
#include "app/Screenshots.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "playback/EngineController.h"
#include "playback/GstPlayerBackend.h"
#include "playback/PictureInPicture.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QThreadPool>

using namespace ShellFixture;

// Registers VideoEngine with Qt's meta-type system so QTest::addColumn and QFETCH can carry it in
// wholeRoad's data table.
Q_DECLARE_METATYPE(VideoEngine)

class MultiViewRoadTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // The fake panel's server is started once in initTestCase and shared by both rows; its
    // address, user name and password are what the editor is given.
    PanelChannels m_channels;
    // A fresh set of manual timers, store, QML engine and window is made in init for each row, so
    // the GStreamer row and the libVLC row start from the same empty app.
    std::unique_ptr<ManualTimers> m_timers;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;

    // Climbs from the content item to the topmost item, so that searches also reach items placed
    // above the content item, such as the context menu's entries.
    QQuickItem *root() const
    {
        QQuickItem *top = m_window->contentItem();
        while (top->parentItem())
            top = top->parentItem();
        return top;
    }
    // Hidden items, and the top bar's out-of-sight measuring copies, are not what the user sees.
    static QQuickItem *shownIn(QQuickItem *from, const QString &name)
    {
        // A hidden or fully transparent item ends the search of its whole subtree, so a child is
        // never returned from under it, even if the child's own visible flag is true.
        if (!from->isVisible() || from->opacity() == 0)
            return nullptr;
        if (from->objectName() == name)
            return from;
        // Depth-first, in child order; the first shown match wins.
        for (QQuickItem *child : from->childItems()) {
            if (QQuickItem *found = shownIn(child, name))
                return found;
        }
        return nullptr;
    }
    QQuickItem *item(const QString &name) const { return shownIn(root(), name); }
    // Returns null until the cell is shown and holds a player view, which is why callers wait on
    // it with QTRY.
    QQuickItem *slotView(int index) const
    {
        QQuickItem *cell = item(QStringLiteral("multiViewSlot%1").arg(index));
        return cell ? findItem(cell, QStringLiteral("slotPlayerView")) : nullptr;
    }
    QObject *contentView() const { return m_window->property("contentView").value<QObject *>(); }
    // An editor that does not exist yet counts as closed.
    bool editorOpen() const
    {
        QObject *editor = contentView()->property("editor").value<QObject *>();
        return editor && editor->property("opened").toBool();
    }
    static QPoint centreOf(QQuickItem *target)
    {
        // Scene coordinates, which is what QTest::mouseClick on the window expects.
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    void click(const QString &name, Qt::MouseButton button = Qt::LeftButton)
    {
        QQuickItem *target = nullptr;
        // Waits until the item is shown, enabled and laid out with a width, because a zero-width
        // item has no centre to click.
        QTRY_VERIFY2((target = item(name)) && target->isEnabled() && target->width() > 0, qPrintable(name));
        // The short pause lets the item settle; it is then looked up again, since the pointer
        // found during the wait may no longer be the shown one.
        QTest::qWait(30);
        target = item(name);
        QVERIFY2(target, qPrintable(name));
        QTest::mouseClick(m_window, button, {}, centreOf(target));
    }
    // A click on a playing slot, away from its centre controls and its bars.
    void clickSlot(int index)
    {
        QQuickItem *cell = item(QStringLiteral("multiViewSlot%1").arg(index));
        QVERIFY(cell);
        // The point is 20 % across and 45 % down the cell: in a 700x400 cell that is (140, 180).
        QTest::mouseClick(m_window, Qt::LeftButton, {}, cell->mapToScene(QPointF(cell->width() * 0.2, cell->height() * 0.45)).toPoint());
    }
    void typeInto(const QString &field, const QString &text)
    {
        click(field);
        // Keys go to the focused item, so typing starts only once the field holds active focus.
        QTRY_VERIFY2(item(field)->hasActiveFocus(), qPrintable(field));
        // Each character is sent as a key through its Latin-1 value, so the text is expected to be
        // plain Latin-1.
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    }
    // Also false when the slot or its controller is missing, so the test always checks it together
    // with mutedAt of the other slot.
    bool mutedAt(int index) const
    {
        QObject *controller = SlotParts::controller(slotView(index));
        return controller && controller->property("muted").toBool();
    }
    void pictures(const QString &name, QQuickWindow *window = nullptr)
    {
        // With screenshots off, the language is never switched.
        if (!Screenshots::enabled())
            return;
        // One picture in Spanish, then one in English, suffixed -es and -en; the 400 ms wait lets
        // the interface retranslate before the grab.
        for (AppLanguage language : { AppLanguage::spanish, AppLanguage::english }) {
            AppSettings settings = m_store->settings();
            settings.language = language;
            m_store->setSettings(settings);
            QTest::qWait(400);
            Screenshots::saveWindow(window ? window : m_window, name + (language == AppLanguage::spanish ? "-es" : "-en"));
        }
        // Spanish comes back because the later steps compare Spanish texts such as "Abrir en una
        // pantalla libre".
        AppSettings settings = m_store->settings();
        settings.language = AppLanguage::spanish;
        m_store->setSettings(settings);
    }

private Q_SLOTS:
    void initTestCase()
    {
        GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
        // Clears any libVLC check, then requires libVLC to start, since the "Siempre VLC" row
        // needs it.
        PlayerHostModel::setLibVLCCheck(nullptr);
        QVERIFY(PlayerHostModel::libVLCStarts());
        QVERIFY(m_channels.start());
    }
    void init()
    {
        // A new in-memory keychain for each row, so the password saved by one row's editor is not
        // there in the next.
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        Localized::setCurrent(AppLanguage::spanish);
        m_timers = std::make_unique<ManualTimers>();
        m_store = makeStore(*m_timers, { Catalogue::none });
        NabrioApp::useStore(m_store.get());
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = NabrioApp::loadMainWindow(*m_engine);
        QVERIFY(m_window);
        // The same size for every run, so layouts and pictures match between runs.
        m_window->resize(1400, 900);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // The window must be active for the shortcuts (Ctrl+N, Ctrl+Shift+T) and the typed keys to
        // reach it.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }
    void cleanup()
    {
        // Teardown order: the slots close and get a moment to stop, the QML engine goes before the
        // store it was given, the store is unhooked from the app before it is destroyed, and
        // pending thread-pool tasks finish before the keychain backend is cleared.
        m_store->closeAllSlots();
        QTest::qWait(100);
        m_engine.reset();
        m_window = nullptr;
        NabrioApp::useStore(nullptr);
        m_store.reset();
        QThreadPool::globalInstance()->waitForDone();
        Keychain::setBackend(nullptr);
    }

    // Columns: the engine setting to choose, the engine id the slots must then report, and the
    // prefix of the picture names.
    void wholeRoad_data()
    {
        QTest::addColumn<VideoEngine>("setting");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("name");
        QTest::newRow("Solo GStreamer") << VideoEngine::avkit << "avkit" << "camino-gstreamer";
        QTest::newRow("Siempre VLC") << VideoEngine::vlc << "vlc" << "camino-vlc";
    }
    void wholeRoad()
    {
        QFETCH(VideoEngine, setting);
        QFETCH(QString, engine);
        QFETCH(QString, name);
        // Made before anything plays, so the counts checked at the end cover every load of this
        // row.
        PlatformLoads loads;
        AppSettings settings = m_store->settings();
        settings.videoEngine = setting;
        // HLS makes every channel a .m3u8 stream, which the final load counts rely on.
        settings.liveFormat = LiveFormat::hls;
        m_store->setSettings(settings);

        // 1. The account added in the editor; "TV en vivo"; channel 1 plays in slot 1.
        m_store->setSection(AppSection::playlists);
        // Ctrl+N in the playlists section opens the editor for a new account.
        QTest::keyClick(m_window, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(editorOpen());
        typeInto(QStringLiteral("editorName"), QStringLiteral("Panel de prueba"));
        typeInto(QStringLiteral("editorServer"), m_channels.serverAddress());
        typeInto(QStringLiteral("editorUser"), m_channels.username());
        typeInto(QStringLiteral("editorPassword"), m_channels.password());
        click(QStringLiteral("editorSave"));
        QTRY_VERIFY(!editorOpen());
        // Saving loads the account; the app ends on the home section with content and no work in
        // flight, which can take up to 20 s.
        QTRY_VERIFY_WITH_TIMEOUT(m_store->section() == AppSection::home && m_store->currentContent() && !m_store->isBusy(), 20000);
        pictures(name + QStringLiteral("-1-lista"));
        click(QStringLiteral("tab_live"));
        QTRY_COMPARE(m_store->section(), AppSection::live);
        // Card names are built from the fake panel's stream ids, so the test finds the same
        // channel on both rows.
        const QString first = QStringLiteral("card_live-") + FakePanel::liveStreamID(0);
        QTRY_VERIFY_WITH_TIMEOUT(item(first), 10000);
        click(first);
        QTRY_VERIFY_WITH_TIMEOUT(slotView(0), 10000);
        // QPointer becomes null if the view is destroyed, so the later comparisons fail instead of
        // reading a dangling pointer.
        QPointer<QQuickItem> slot1 = slotView(0);
        QTRY_COMPARE(SlotParts::engine(slot1), engine);
        QTRY_VERIFY(SlotParts::sink(slot1));
        QPointer<QQuickItem> stage1 = SlotParts::stage(slot1);
        QPointer<QObject> controller1 = SlotParts::controller(slot1);
        QVERIFY(controller1);
        SinkFrames frames1(SlotParts::sink(slot1));
        // At least ten real frames prove that slot 1 plays, not only that it has a sink.
        QTRY_VERIFY_WITH_TIMEOUT(frames1.frames >= 10, 30000);
        int reloads = 0;
        // Every new request on slot 1's controller after this point counts as a reload; the road
        // expects none.
        connect(qobject_cast<EngineController *>(controller1.data()), &EngineController::currentRequestChanged, this, [&reloads] { ++reloads; });
        pictures(name + QStringLiteral("-1-canal"));

        // 2. Two, then four screens: slot 1 keeps its player, which never loads again.
        click(QStringLiteral("multiViewLayout2"));
        QTRY_COMPARE(m_store->layoutSlotCount(), 2);
        QTRY_VERIFY(item(QStringLiteral("multiViewSlot1")));
        pictures(name + QStringLiteral("-2-dos-pantallas"));
        click(QStringLiteral("multiViewLayout4"));
        QTRY_COMPARE(m_store->layoutSlotCount(), 4);
        QTRY_VERIFY(item(QStringLiteral("multiViewSlot3")));
        // The same view, stage and controller objects as before the layout changes: slot 1's
        // player was not replaced.
        QCOMPARE(slotView(0), slot1.data());
        QCOMPARE(SlotParts::stage(slot1), stage1.data());
        QCOMPARE(SlotParts::controller(slot1), controller1.data());
        // Frames must keep coming after the change: more than ten beyond the count at this moment.
        const int shown = frames1.frames;
        QTRY_VERIFY_WITH_TIMEOUT(frames1.frames > shown + 10, 20000);
        pictures(name + QStringLiteral("-2-cuatro-pantallas"));

        // 3. "Abrir en una pantalla libre" fills slot 2; the sound follows the active slot.
        const QString second = QStringLiteral("card_live-") + FakePanel::liveStreamID(1);
        // A right click on the second card opens its context menu.
        click(second, Qt::RightButton);
        QTRY_VERIFY(item(QStringLiteral("menuPlayNext")));
        QCOMPARE(item(QStringLiteral("menuPlayNext"))->property("text").toString(), QStringLiteral("Abrir en una pantalla libre"));
        click(QStringLiteral("menuPlayNext"));
        QTRY_VERIFY_WITH_TIMEOUT(slotView(1), 10000);
        // The new channel becomes the active slot, index 1, which the label shows as "pantalla 2".
        QCOMPARE(m_store->activeSlot(), 1);
        QTRY_COMPARE(SlotParts::engine(slotView(1)), engine);
        QTRY_VERIFY(SlotParts::sink(slotView(1)));
        SinkFrames frames2(SlotParts::sink(slotView(1)));
        QTRY_VERIFY_WITH_TIMEOUT(frames2.frames >= 10, 30000);
        // Sound follows the active slot: slot 1 (index 1) plays aloud and slot 0 is muted.
        QTRY_VERIFY(!mutedAt(1) && mutedAt(0));
        QCOMPARE(item(QStringLiteral("multiViewSoundLabel"))->property("text").toString(), QStringLiteral("Audio: pantalla 2"));
        pictures(name + QStringLiteral("-3-pantalla-libre"));
        // Clicking each slot in turn moves the active slot, and the muting swaps with it.
        clickSlot(0);
        QTRY_COMPARE(m_store->activeSlot(), 0);
        QTRY_VERIFY(!mutedAt(0) && mutedAt(1));
        clickSlot(1);
        QTRY_COMPARE(m_store->activeSlot(), 1);
        QTRY_VERIFY(!mutedAt(1) && mutedAt(0));
        QCOMPARE(item(QStringLiteral("multiViewSoundLabel"))->property("text").toString(), QStringLiteral("Audio: pantalla 2"));
        // Both still play where they were.
        QCOMPARE(slotView(0), slot1.data());
        QCOMPARE(SlotParts::controller(slot1), controller1.data());
        // None of these steps gave slot 1's controller a new request.
        QCOMPARE(reloads, 0);

        // 4. The floating picture of the active slot (GStreamer's picture-in-picture window); the
        // slot plays on once it closes.
        if (engine == QLatin1String("avkit") && PictureInPicture::shared().isSupported()) {
            QQuickItem *active = slotView(1);
            // Hovering the active slot shows its controls; the button counts as shown once its
            // opacity is above 0.9.
            QTest::mouseMove(m_window, active->mapToScene(QPointF(active->width() * 0.3, active->height() * 0.4)).toPoint());
            QQuickItem *pipButton = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((pipButton = shownIn(active, QStringLiteral("pictureInPicture"))) && pipButton->opacity() > 0.9, 10000);
            // The button lies inside its slot, where the pointer can reach it.
            const QRectF inSlot = pipButton->mapRectToItem(active, QRectF(0, 0, pipButton->width(), pipButton->height()));
            QVERIFY2(QRectF(0, 0, active->width(), active->height()).contains(inSlot), "the button is cut off by its slot");
            QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(pipButton));
            QQuickWindow *floating = nullptr;
            // The floating window is found as a visible, frameless, stay-on-top window.
            QTRY_VERIFY_WITH_TIMEOUT((floating = floatingWindow()), 10000);
            QVERIFY(QTest::qWaitForWindowExposed(floating));
            QVideoSink *floatingSink = nullptr;
            // The floating window's video comes from its VideoHost child's sink; if there are
            // several, the last one found is used.
            for (QObject *child : floating->findChildren<QObject *>()) {
                if (child->metaObject()->className() == QByteArray("VideoHost"))
                    floatingSink = child->property("videoSink").value<QVideoSink *>();
            }
            QVERIFY(floatingSink);
            SinkFrames floatingFrames(floatingSink);
            QTRY_VERIFY_WITH_TIMEOUT(floatingFrames.frames >= 3, 20000);
            pictures(name + QStringLiteral("-4-imagen-flotante"), floating);
            pictures(name + QStringLiteral("-4-imagen-flotante-principal"));
            // After the floating window closes, the main window is activated again so later clicks
            // and keys reach it, and the slot's own sink must deliver ten new frames.
            floating->close();
            QTRY_VERIFY(!floatingWindow());
            m_window->requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(m_window));
            SinkFrames after(SlotParts::sink(slotView(1)));
            QTRY_VERIFY_WITH_TIMEOUT(after.frames >= 10, 20000);
        }
        // On libVLC the floating picture is the mini player: the slot's surface moves into it and
        // comes back when the slot's button closes it, with no reload.
        if (engine == QLatin1String("vlc")) {
            QQuickItem *active = slotView(1);
            // Two moves to nearby points give a real pointer motion inside the slot, so its
            // controls show even if the pointer was already resting there.
            auto pipButtonOf = [&] {
                QTest::mouseMove(m_window, active->mapToScene(QPointF(active->width() * 0.3, active->height() * 0.4)).toPoint());
                QTest::mouseMove(m_window, active->mapToScene(QPointF(active->width() * 0.32, active->height() * 0.42)).toPoint());
                QQuickItem *button = nullptr;
                // qWaitFor rather than a QTRY macro, because the QTRY macros return from the
                // enclosing function and cannot be used in a lambda that returns a pointer; a null
                // result is checked by the caller.
                const bool shown = QTest::qWaitFor(
                    [&] { return (button = shownIn(active, QStringLiteral("pictureInPicture"))) && button->opacity() > 0.9; }, 10000);
                return shown ? button : nullptr;
            };
            QQuickItem *pipButton = pipButtonOf();
            QVERIFY(pipButton);
            QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(pipButton));
            QQuickWindow *floating = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((floating = floatingWindow()), 10000);
            QVERIFY(QTest::qWaitForWindowExposed(floating));
            QQuickItem *surface = findItem(floating->contentItem(), QStringLiteral("miniPlayerSurface"));
            QVERIFY(surface);
            // The mini player's frames are counted on the video sink of its surface's output.
            SinkFrames floatingFrames(surface->property("output").value<QObject *>()->property("videoSink").value<QVideoSink *>());
            QTRY_VERIFY_WITH_TIMEOUT(floatingFrames.frames >= 3, 20000);
            pictures(name + QStringLiteral("-4-miniplayer"), floating);
            pictures(name + QStringLiteral("-4-miniplayer-principal"));
            // The button is looked up again in the slot, since closing the mini player goes
            // through the same button.
            pipButton = pipButtonOf();
            QVERIFY(pipButton);
            QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(pipButton));
            QTRY_VERIFY_WITH_TIMEOUT(!floatingWindow(), 10000);
            m_window->requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(m_window));
            SinkFrames after(SlotParts::sink(slotView(1)));
            QTRY_VERIFY_WITH_TIMEOUT(after.frames >= 10, 20000);
            // The surface came back without any new request on slot 1.
            QCOMPARE(reloads, 0);
        }

        // 5. Ctrl+Shift+T: no top bar, no sidebar, a floating toolbar.
        QTest::keyClick(m_window, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(m_store->theater());
        // The item lookups skip hidden items, so a null result means the bar is not shown.
        QTRY_VERIFY(!item(QStringLiteral("topBar")));
        QTRY_VERIFY(!item(QStringLiteral("categorySidebar")));
        QQuickItem *stage = item(QStringLiteral("multiViewStage"));
        QVERIFY(stage);
        QObject *model = stage->property("viewModel").value<QObject *>();
        // In theatre mode the stage's view model floats its toolbar and puts the grid at the very
        // top (gridTop 0).
        QVERIFY(model->property("floatsToolbar").toBool());
        QCOMPARE(model->property("gridTop").toDouble(), 0.0);
        pictures(name + QStringLiteral("-5-modo-teatro"));
        QTest::keyClick(m_window, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(!m_store->theater());
        QTRY_VERIFY(item(QStringLiteral("topBar")));
        // A stage left expanded is collapsed, so the channel list gets its room back and the third
        // card can be reached.
        if (m_store->stageExpanded())
            click(QStringLiteral("multiViewExpand"));
        QTRY_VERIFY(!m_store->stageExpanded());

        // "Abrir en una ventana nueva" opens a window that plays.
        const QString third = QStringLiteral("card_live-") + FakePanel::liveStreamID(2);
        QTRY_VERIFY(item(third));
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        // The grid moves while the stage gives the list its room back: aim once it stands still.
        QPoint at;
        // Reads the card's centre, waits 150 ms and reads it again; it waits until both readings
        // agree, for example (640, 512) twice, before the right click.
        QTRY_VERIFY(item(third) && (at = centreOf(item(third)), QTest::qWait(150), at == centreOf(item(third))));
        click(third, Qt::RightButton);
        QTRY_VERIFY(item(QStringLiteral("menuOpenInWindow")));
        QCOMPARE(item(QStringLiteral("menuOpenInWindow"))->property("text").toString(), QStringLiteral("Abrir en una ventana nueva"));
        // The player window is then found by this exact title.
        const QString title = m_store->visibleItems().at(2).name;
        click(QStringLiteral("menuOpenInWindow"));
        QQuickWindow *player = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((player = windowTitled(title)), 10000);
        QVERIFY(QTest::qWaitForWindowExposed(player));
        QQuickItem *screen = nullptr;
        // The new window holds its own player screen, which must also run on the chosen engine and
        // show ten frames.
        QTRY_VERIFY((screen = player->findChild<QQuickItem *>(QStringLiteral("playerScreen"))));
        QTRY_COMPARE(SlotParts::engine(screen), engine);
        QTRY_VERIFY(SlotParts::sink(screen));
        SinkFrames windowFrames(SlotParts::sink(screen));
        QTRY_VERIFY_WITH_TIMEOUT(windowFrames.frames >= 10, 30000);
        pictures(name + QStringLiteral("-5-ventana-nueva"), player);
        player->close();
        // Each player loaded its channel once, on the chosen engine only.
        const QString channel1 = FakePanel::liveStreamID(0) + QStringLiteral(".m3u8");
        // On GStreamer, three .m3u8 loads are expected, one each for slot 1, slot 2 and the new
        // window, and channel 1 is loaded once; on the libVLC row these counts are 0.
        QCOMPARE(loads.of(QStringLiteral(".m3u8")), engine == QLatin1String("vlc") ? 0 : 3);
        QCOMPARE(loads.of(channel1), engine == QLatin1String("vlc") ? 0 : 1);
        // The slots played on all along, on the players they started with.
        QCOMPARE(slotView(0), slot1.data());
        QCOMPARE(SlotParts::controller(slot1), controller1.data());
        QCOMPARE(reloads, 0);
    }

private:
    // Returns the first visible top-level window that is both frameless and stays on top;
    // qobject_cast gives null for a window that is not a Quick window.
    static QQuickWindow *floatingWindow()
    {
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible() && window->flags().testFlag(Qt::WindowStaysOnTopHint) && window->flags().testFlag(Qt::FramelessWindowHint))
                return qobject_cast<QQuickWindow *>(window);
        }
        return nullptr;
    }
    // Returns the first visible top-level window whose title matches exactly, or null.
    static QQuickWindow *windowTitled(const QString &title)
    {
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible() && window->title() == title)
                return qobject_cast<QQuickWindow *>(window);
        }
        return nullptr;
    }
};

int main(int argc, char *argv[])
{
    NabrioApp::prepareProcess();
    QCoreApplication::setApplicationName(QStringLiteral("NabrioIPTVPlayerTest"));
    // The floating picture is a real window: the X server of the test run, when there is one.
    if (qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The platform variable is set above because it must be in place before the application object
    // is made.
    QApplication app(argc, argv);
    // Before any engine reads the module: it takes no new types afterwards.
    NabrioApp::installPictureInPicture();
    // qExec runs initTestCase, then init, the row and cleanup for each row of wholeRoad.
    MultiViewRoadTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_multiviewroad.moc"
