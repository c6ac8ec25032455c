// Channels that really play in the multi-view slots of the main window: the fake panel's ".ts"
// channel on libVLC beside its ".m3u8" channel on GStreamer, an extensionless channel of an M3U
// list whose Matroska GStreamer cannot decode moving to libVLC in its slot, and a change of
// language leaving every running player alone.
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
#include "store/AppStore.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QThreadPool>

using namespace ShellFixture;

// Plays real channels from a local fake panel in the main window's multi-view slots. For each slot
// it checks which engine its view reports, that its video sink keeps receiving frames, and how
// often a stream was loaded. initTestCase starts the channel server once and describes two
// playlists, an Xtream panel and a remote M3U list. init clears the data folder, writes both
// playlists to playlists.json and stores the panel's password in a fresh keychain; only then does
// it build the store, install it and load the window. Each test first selects a playlist and waits
// for its channels, then fills slots while switching the engine and live format settings between
// requests.
class MultiViewPlaybackTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Serves both the panel and the M3U list for the whole case; its address, username and
    // password feed the two playlists.
    PanelChannels m_channels;
    Playlist m_panel;
    Playlist m_list;
    std::unique_ptr<ManualTimers> m_timers;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;

    QQuickItem *item(const QString &name) const { return findVisibleItem(m_window->contentItem(), name); }
    // Null while the slot's cell or its player view is not yet shown, so the QTRY checks can poll
    // it.
    QQuickItem *slotView(int index) const
    {
        QQuickItem *cell = item(QStringLiteral("multiViewSlot%1").arg(index));
        return cell ? findItem(cell, QStringLiteral("slotPlayerView")) : nullptr;
    }
    // The live format in force when a request is made decides its stream: after ts an opened
    // channel's address ends in .ts, and after hls in .m3u8.
    void setEngine(VideoEngine engine, LiveFormat format)
    {
        AppSettings settings = m_store->settings();
        settings.videoEngine = engine;
        settings.liveFormat = format;
        m_store->setSettings(settings);
    }
    void setLanguage(AppLanguage language)
    {
        AppSettings settings = m_store->settings();
        settings.language = language;
        m_store->setSettings(settings);
    }
    // The playlist's channels, once it is the selected one and loaded.
    QList<MediaItem> channelsOf(const Playlist &playlist)
    {
        if (m_store->selectedPlaylistID() != playlist.id)
            m_store->setSelectedPlaylistID(playlist.id);
        m_store->setSection(AppSection::live);
        // Waits up to 20 seconds for loaded content, no preparation under way and at least one
        // visible item; on time-out it returns an empty list, which fails the callers' size
        // checks.
        if (!QTest::qWaitFor([&] { return m_store->currentContent() && !m_store->isPreparing() && !m_store->visibleItems().isEmpty(); }, 20000))
            return {};
        return m_store->visibleItems();
    }
    void pictures(const QString &name)
    {
        if (!Screenshots::enabled())
            return;
        for (AppLanguage language : { AppLanguage::spanish, AppLanguage::english }) {
            setLanguage(language);
            QTest::qWait(400);
            Screenshots::saveWindow(m_window, name + (language == AppLanguage::spanish ? "-es" : "-en"));
        }
        setLanguage(AppLanguage::spanish);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // GStreamer players make no sound, even with several slots playing at once.
        GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
        PlayerHostModel::setLibVLCCheck(nullptr);
        QVERIFY(m_channels.start());
        m_panel.name = QStringLiteral("Panel de prueba");
        m_panel.kind = PlaylistKind::xtream;
        m_panel.serverURL = m_channels.server().baseUrl().toString();
        m_panel.username = m_channels.username();
        m_list.name = QStringLiteral("Lista M3U");
        m_list.kind = PlaylistKind::remoteURL;
        m_list.sourceURLString = m_channels.listAddress().toString();
    }
    void init()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        // The password is kept in the keychain with the panel's id text; the playlist itself
        // carries only the username.
        Keychain::set(m_channels.password(), m_panel.idText());
        Localized::setCurrent(AppLanguage::spanish);
        clearDataFolder();
        // Written after the data folder is cleared and before the store is made, so every test
        // starts from these two playlists.
        writeFile(QStringLiteral("playlists.json"), QJsonDocument(Playlist::listToJson({ m_panel, m_list }).toArray()).toJson());
        m_timers = std::make_unique<ManualTimers>();
        m_store = std::make_unique<AppStore>(m_timers->factory());
        NabrioApp::useStore(m_store.get());
        setLanguage(AppLanguage::spanish);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = NabrioApp::loadMainWindow(*m_engine);
        QVERIFY(m_window);
        m_window->resize(1400, 900);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    void cleanup()
    {
        // Slots are closed and their players given 100 ms to stop before the engine and window are
        // destroyed.
        m_store->closeAllSlots();
        QTest::qWait(100);
        m_engine.reset();
        m_window = nullptr;
        NabrioApp::useStore(nullptr);
        m_store.reset();
        QThreadPool::globalInstance()->waitForDone();
        Keychain::setBackend(nullptr);
    }

    // Under "auto" the panel's ".ts" channel plays on libVLC and its ".m3u8" channel beside it on
    // GStreamer; both keep drawing.
    void transportStreamBesideHlsUnderAuto()
    {
        const QList<MediaItem> channels = channelsOf(m_panel);
        QVERIFY(channels.size() >= 2);
        m_store->setLayout(MultiViewLayout::two);
        setEngine(VideoEngine::automatic, LiveFormat::ts);
        m_store->open(channels.at(0));
        // In a two-screen layout, open puts the first channel in slot 0, and playNext puts the
        // second in slot 1.
        QVERIFY(m_store->playerSlots().at(0)->url.path().endsWith(QLatin1String(".ts")));
        setEngine(VideoEngine::automatic, LiveFormat::hls);
        m_store->playNext(channels.at(1));
        QVERIFY(m_store->playerSlots().at(1)->url.path().endsWith(QLatin1String(".m3u8")));

        QTRY_VERIFY_WITH_TIMEOUT(slotView(0) && slotView(1), 10000);
        // The names are compared as they stand: the GStreamer slot reports avkit, while its stage
        // labels it GStreamer.
        QTRY_COMPARE(SlotParts::engine(slotView(0)), QStringLiteral("vlc"));
        QTRY_COMPARE(SlotParts::engine(slotView(1)), QStringLiteral("avkit"));
        SinkFrames first(SlotParts::sink(slotView(0)));
        SinkFrames second(SlotParts::sink(slotView(1)));
        QVERIFY(first.sink() && second.sink());
        // Both sinks must count at least ten frames within 30 seconds, so the two engines draw
        // side by side.
        QTRY_VERIFY_WITH_TIMEOUT(first.frames >= 10 && second.frames >= 10, 30000);
        QTRY_COMPARE(SlotParts::stageModel(slotView(0))->property("engineLabel").toString(), QStringLiteral("VLC"));
        QCOMPARE(SlotParts::stageModel(slotView(1))->property("engineLabel").toString(), QStringLiteral("GStreamer"));
        pictures(QStringLiteral("multivista-ts-y-hls"));
    }

    // Each slot loads its channel once, on the engine chosen for it: whether the slot is already
    // filled when the stage is made or filled while it shows. A channel for libVLC never starts
    // on GStreamer first.
    void eachSlotLoadsItsChannelOnce()
    {
        PlatformLoads loads;
        const QList<MediaItem> channels = channelsOf(m_panel);
        QVERIFY(channels.size() >= 4);
        m_store->setLayout(MultiViewLayout::two);
        // On the home section no stage exists, so both slots are filled before any player view is
        // built.
        m_store->setSection(AppSection::home);
        QTRY_VERIFY(!item(QStringLiteral("multiViewStage")));
        setEngine(VideoEngine::automatic, LiveFormat::hls);
        // streamRequest is called after each format change, so slot 0 gets an .m3u8 request and
        // slot 1 a .ts one.
        m_store->assign(*m_store->streamRequest(channels.at(0)), 0);
        setEngine(VideoEngine::automatic, LiveFormat::ts);
        m_store->assign(*m_store->streamRequest(channels.at(1)), 1);
        m_store->setSection(AppSection::live);
        QTRY_VERIFY_WITH_TIMEOUT(slotView(0) && slotView(1), 10000);
        QTRY_VERIFY(SlotParts::sink(slotView(0)) && SlotParts::sink(slotView(1)));
        SinkFrames first(SlotParts::sink(slotView(0)));
        SinkFrames second(SlotParts::sink(slotView(1)));
        QTRY_VERIFY_WITH_TIMEOUT(first.frames >= 5 && second.frames >= 5, 30000);
        QCOMPARE(SlotParts::engine(slotView(0)), QStringLiteral("avkit"));
        QCOMPARE(SlotParts::engine(slotView(1)), QStringLiteral("vlc"));
        // Each stream file is counted by name: the .m3u8 was loaded once, and the .ts, meant for
        // libVLC, never went through this counted path.
        QCOMPARE(loads.of(FakePanel::liveStreamID(0) + QStringLiteral(".m3u8")), 1);
        QCOMPARE(loads.of(FakePanel::liveStreamID(1) + QStringLiteral(".ts")), 0);

        // The second round fills the slots while the stage is shown and swaps formats: slot 0 gets
        // .ts under the still active ts setting, and slot 1 gets .m3u8 after the switch to hls.
        m_store->assign(*m_store->streamRequest(channels.at(2)), 0);
        setEngine(VideoEngine::automatic, LiveFormat::hls);
        m_store->assign(*m_store->streamRequest(channels.at(3)), 1);
        QTRY_COMPARE(SlotParts::engine(slotView(0)), QStringLiteral("vlc"));
        QTRY_COMPARE(SlotParts::engine(slotView(1)), QStringLiteral("avkit"));
        QTRY_VERIFY(SlotParts::sink(slotView(0)) && SlotParts::sink(slotView(1)));
        // The new players have new sinks, so both counters are pointed at them before waiting
        // again.
        first.watch(SlotParts::sink(slotView(0)));
        second.watch(SlotParts::sink(slotView(1)));
        QTRY_VERIFY_WITH_TIMEOUT(first.frames >= 5 && second.frames >= 5, 30000);
        QCOMPARE(loads.of(FakePanel::liveStreamID(2) + QStringLiteral(".ts")), 0);
        QCOMPARE(loads.of(FakePanel::liveStreamID(3) + QStringLiteral(".m3u8")), 1);
    }

    // A change of language redraws the texts but keeps every slot's player, stage and controller,
    // and nothing is loaded again.
    void aLanguageChangeKeepsEverySlotsPlayer()
    {
        const QList<MediaItem> channels = channelsOf(m_panel);
        QVERIFY(channels.size() >= 2);
        m_store->setLayout(MultiViewLayout::two);
        setEngine(VideoEngine::automatic, LiveFormat::ts);
        m_store->open(channels.at(0));
        setEngine(VideoEngine::automatic, LiveFormat::hls);
        m_store->playNext(channels.at(1));
        QTRY_VERIFY_WITH_TIMEOUT(slotView(0) && slotView(1) && SlotParts::controller(slotView(0)) && SlotParts::controller(slotView(1)), 10000);

        // QPointers turn null if a view, stage or controller is destroyed, which the checks below
        // would catch.
        QList<QPointer<QQuickItem>> views;
        QList<QPointer<QQuickItem>> stages;
        QList<QPointer<QObject>> controllers;
        QList<std::shared_ptr<SinkFrames>> frames;
        // Shared so the counter outlives this function, since the connected lambdas can still run
        // after it returns.
        std::shared_ptr<int> loads = std::make_shared<int>(0);
        for (int slot : { 0, 1 }) {
            views.append(slotView(slot));
            stages.append(SlotParts::stage(slotView(slot)));
            controllers.append(SlotParts::controller(slotView(slot)));
            frames.append(std::make_shared<SinkFrames>(SlotParts::sink(slotView(slot))));
        }
        QTRY_VERIFY_WITH_TIMEOUT(frames[0]->frames >= 5 && frames[1]->frames >= 5, 30000);
        for (const auto &controller : controllers) {
            auto *engine = qobject_cast<EngineController *>(controller.data());
            QVERIFY(engine);
            // Any change of a controller's current request after the frames arrived counts as a
            // new load.
            connect(engine, &EngineController::currentRequestChanged, this, [loads] { ++*loads; });
        }

        // English, Spanish, English: two real switches back and forth, ending on English for the
        // label check.
        for (AppLanguage language : { AppLanguage::english, AppLanguage::spanish, AppLanguage::english }) {
            setLanguage(language);
            QTest::qWait(300);
        }
        // Slot 1, filled last, is the active one, read in English as screen 2.
        QCOMPARE(item(QStringLiteral("multiViewSoundLabel"))->property("text").toString(), QStringLiteral("Audio: screen 2"));
        for (int slot : { 0, 1 }) {
            QVERIFY2(views[slot] && views[slot] == slotView(slot), "the slot's player view was built again");
            QVERIFY2(stages[slot] && stages[slot] == SlotParts::stage(slotView(slot)), "the slot's stage was built again");
            QVERIFY2(controllers[slot] && controllers[slot] == SlotParts::controller(slotView(slot)), "the slot's controller was made again");
        }
        QCOMPARE(*loads, 0);
        const int before0 = frames[0]->frames;
        const int before1 = frames[1]->frames;
        // Both sinks must draw more than five further frames after the switches, so playback was
        // never stopped.
        QTRY_VERIFY_WITH_TIMEOUT(frames[0]->frames > before0 + 5 && frames[1]->frames > before1 + 5, 20000);
        setLanguage(AppLanguage::spanish);
    }

    // An extensionless channel of an M3U list serving a Matroska file whose video GStreamer
    // cannot decode starts on GStreamer, moves to libVLC in its slot, and plays there; the list's
    // ".ts" channel goes to libVLC from the start.
    void undecodableMatroskaMovesToLibVLCInItsSlot()
    {
        const QList<MediaItem> channels = channelsOf(m_list);
        QCOMPARE(channels.size(), 3);
        setEngine(VideoEngine::automatic, LiveFormat::hls);
        m_store->setLayout(MultiViewLayout::two);
        m_store->open(channels.at(PanelChannels::listWithoutExtension));
        QTRY_VERIFY_WITH_TIMEOUT(slotView(0), 10000);
        QPointer<QQuickItem> view = slotView(0);
        // The view's host object reports whether an engine was chosen and how many choices were
        // made.
        QObject *chooser = view->property("host").value<QObject *>();
        QTRY_VERIFY(chooser->property("chosen").toBool());
        QCOMPARE(chooser->property("choices").toInt(), 1);
        // The Matroska video fails on GStreamer, and the slot ends on libVLC within 20 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(SlotParts::engine(view), QStringLiteral("vlc"), 20000);
        // The same slot's player took it over: no second choice, no new view.
        QCOMPARE(chooser->property("choices").toInt(), 1);
        QCOMPARE(slotView(0), view.data());
        QTRY_VERIFY(SlotParts::sink(view));
        SinkFrames frames(SlotParts::sink(view));
        QTRY_VERIFY_WITH_TIMEOUT(frames.frames >= 5, 20000);
        QCOMPARE(frames.sink()->videoFrame().size(), QSize(320, 240));

        m_store->playNext(channels.at(PanelChannels::listTs));
        QTRY_VERIFY_WITH_TIMEOUT(slotView(1), 10000);
        // The list's .ts channel goes straight to libVLC in the second slot.
        QTRY_COMPARE(SlotParts::engine(slotView(1)), QStringLiteral("vlc"));
        SinkFrames tsFrames(SlotParts::sink(slotView(1)));
        QTRY_VERIFY_WITH_TIMEOUT(tsFrames.frames >= 5, 20000);
        pictures(QStringLiteral("multivista-matroska-a-vlc"));
    }
};

QTEST_MAIN(MultiViewPlaybackTest)
#include "tst_multiviewplayback.moc"
