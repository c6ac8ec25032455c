// When a player host chooses its engine: on appearance, on a new address (not the first), on a
// setting change only for the player screen; a hand-over holds until one of those; and what
// libVLC's absence on this computer turns into.
#include "PlayerHostModel.h"

#include "ManualTimers.h"
#include "TestEnvironment.h"
#include "app/Application.h"
#include "foundation/Keychain.h"
#include "store/AppStore.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Builds a live-channel request where only the URL varies between calls, so any change in the
// host's choice comes from the address or the setting, never from the title or kind.
PlaybackRequest channel(const QString &url)
{
    PlaybackRequest r;
    r.url = QUrl(url);
    r.title = QStringLiteral("Canal");
    r.kind = MediaKind::live;
    r.isLive = true;
    return r;
}

} // namespace

class PlayerHostTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    ManualTimers m_timers;
    std::unique_ptr<AppStore> m_store;

    // Copies the whole settings value, changes only videoEngine and writes it back through
    // setSettings; that write is what a host following the setting reacts to in the tests below.
    void setEngine(VideoEngine engine)
    {
        AppSettings settings = m_store->settings();
        settings.videoEngine = engine;
        m_store->setSettings(settings);
    }

private Q_SLOTS:
    // One store serves every test, built over manual timers so nothing fires on its own, and
    // installed as the application's store after the in-memory keychain. Settings therefore carry
    // over between tests, which is why init resets the engine.
    void initTestCase()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        m_store = std::make_unique<AppStore>(m_timers.factory());
        NabrioApp::useStore(m_store.get());
    }

    // Tears down in reverse: the store is detached from the application before it is destroyed,
    // then the keychain backend is dropped.
    void cleanupTestCase()
    {
        NabrioApp::useStore(nullptr);
        m_store.reset();
        Keychain::setBackend(nullptr);
    }

    // Every test starts with libVLC reported present and the engine on automatic, since
    // withoutLibVLC and setEngine calls would otherwise leak into the next test.
    void init()
    {
        PlayerHostModel::setLibVLCCheck([] { return true; });
        setEngine(VideoEngine::automatic);
    }

    // Clears the libVLC override so a test that reports it absent does not affect the next one.
    void cleanup()
    {
        PlayerHostModel::setLibVLCCheck(nullptr);
    }

    // Under automatic with libVLC present, a .ts address gives "vlc". Setting the request alone
    // chooses nothing; the first appear chooses once, and a second appear does not choose again,
    // so choices stays at 1.
    void nothingIsChosenBeforeAppearance()
    {
        PlayerHostModel host;
        host.setRequest(channel(QStringLiteral("http://127.0.0.1:9/a.ts")));
        QVERIFY(!host.chosen());
        host.appear();
        QVERIFY(host.chosen());
        QCOMPARE(host.engineName(), QStringLiteral("vlc"));
        QCOMPARE(host.choices(), 1);
        host.appear();
        QCOMPARE(host.choices(), 1);
    }

    // followsSetting true is the player screen and false is a slot. The first address, a.m3u8,
    // gives avkit under automatic. The same address again keeps 1 choice and avkit. A new address
    // (b.mkv) makes a second choice and gives vlc. A setting change to vlc re-chooses only on the
    // screen (2, vlc); a slot keeps 1 and avkit.
    void whenTheChoiceRuns_data()
    {
        QTest::addColumn<bool>("followsSetting");
        QTest::addColumn<QString>("secondUrl");
        QTest::addColumn<bool>("changeSetting");
        QTest::addColumn<int>("choices");
        QTest::addColumn<QString>("engine");

        QTest::newRow("same address again") << true << "http://h/a.m3u8" << false << 1 << "avkit";
        QTest::newRow("new address") << false << "http://h/b.mkv" << false << 2 << "vlc";
        QTest::newRow("setting on the screen") << true << "http://h/a.m3u8" << true << 2 << "vlc";
        QTest::newRow("setting in a slot") << false << "http://h/a.m3u8" << true << 1 << "avkit";
    }

    void whenTheChoiceRuns()
    {
        QFETCH(bool, followsSetting);
        QFETCH(QString, secondUrl);
        QFETCH(bool, changeSetting);
        QFETCH(int, choices);
        QFETCH(QString, engine);

        PlayerHostModel host;
        host.setFollowsSetting(followsSetting);
        host.setRequest(channel(QStringLiteral("http://h/a.m3u8")));
        host.appear();
        // This baseline matters: only if the first choice is avkit does a later "vlc" prove that a
        // second choice ran.
        QCOMPARE(host.engineName(), QStringLiteral("avkit"));
        host.setRequest(channel(secondUrl));
        // The setting changes after the request, and in the setting rows the address is the same
        // as before, so only the setting can cause a new choice.
        if (changeSetting)
            setEngine(VideoEngine::vlc);
        QCOMPARE(host.choices(), choices);
        QCOMPARE(host.engineName(), engine);
    }

    // A hand-over forces vlc. In the "same" row the identical address keeps vlc. A new address
    // re-chooses from the avkit setting. A change to automatic re-chooses avkit on the screen,
    // while a slot ignores it and keeps vlc.
    void aHandOverHoldsUntilANewAddressOrSetting_data()
    {
        QTest::addColumn<bool>("followsSetting");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("after");

        QTest::newRow("same request") << true << "same" << "vlc";
        QTest::newRow("new address") << false << "address" << "avkit";
        QTest::newRow("setting, screen") << true << "setting" << "avkit";
        QTest::newRow("setting, slot") << false << "setting" << "vlc";
    }

    void aHandOverHoldsUntilANewAddressOrSetting()
    {
        QFETCH(bool, followsSetting);
        QFETCH(QString, event);
        QFETCH(QString, after);

        // The setting is avkit before the host exists, so the first choice is avkit for this
        // extension-less address, and the hand-over's switch to vlc shows up as a change.
        setEngine(VideoEngine::avkit);
        PlayerHostModel host;
        host.setFollowsSetting(followsSetting);
        host.setRequest(channel(QStringLiteral("http://h/live/1")));
        host.appear();
        QCOMPARE(host.engineName(), QStringLiteral("avkit"));
        // The spy is attached after appear, so it counts only what the hand-over emits: exactly
        // one engineChanged.
        QSignalSpy changes(&host, &PlayerHostModel::engineChanged);
        host.handOver();
        QCOMPARE(host.engineName(), QStringLiteral("vlc"));
        QCOMPARE(changes.size(), 1);

        // "same" re-sends the identical address, "address" sends a new one, and any other event
        // value changes the setting back to automatic.
        if (event == QLatin1String("same"))
            host.setRequest(channel(QStringLiteral("http://h/live/1")));
        else if (event == QLatin1String("address"))
            host.setRequest(channel(QStringLiteral("http://h/live/2")));
        else
            setEngine(VideoEngine::automatic);
        QCOMPARE(host.engineName(), after);
    }

    // With libVLC reported absent, a .ts address under automatic or vlc gives "needsVLC". A .m3u8
    // address gives avkit even when the setting asks for vlc, and so does an address with no
    // extension. A hand-over gives "needsVLC" instead of vlc.
    void withoutLibVLC_data()
    {
        QTest::addColumn<VideoEngine>("setting");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("handOver");
        QTest::addColumn<QString>("engine");

        QTest::newRow("auto, .ts") << VideoEngine::automatic << "http://h/live/1.ts" << false << "needsVLC";
        QTest::newRow("auto, .m3u8") << VideoEngine::automatic << "http://h/live/1.m3u8" << false << "avkit";
        QTest::newRow("vlc, .ts") << VideoEngine::vlc << "http://h/live/1.ts" << false << "needsVLC";
        QTest::newRow("vlc, .m3u8") << VideoEngine::vlc << "http://h/live/1.m3u8" << false << "avkit";
        QTest::newRow("vlc, no extension") << VideoEngine::vlc << "http://h/live/1" << false << "avkit";
        QTest::newRow("hand-over") << VideoEngine::automatic << "http://h/live/1" << true << "needsVLC";
    }

    void withoutLibVLC()
    {
        QFETCH(VideoEngine, setting);
        QFETCH(QString, url);
        QFETCH(bool, handOver);
        QFETCH(QString, engine);

        // The absent-libVLC check holds only for this test; cleanup removes it.
        PlayerHostModel::setLibVLCCheck([] { return false; });
        setEngine(setting);
        PlayerHostModel host;
        host.setRequest(channel(url));
        host.appear();
        if (handOver)
            host.handOver();
        QCOMPARE(host.engineName(), engine);
    }

    // With empty callbacks, the screen config has no header, is not compact, is active and
    // unmuted, has no format switcher and no stage buttons. The slot config has a header, is
    // compact, inactive and muted, has no stage buttons and no activate callback.
    void theHostsStageConfigs()
    {
        const StageConfig screen = PlayerHostModel::screenConfig(false, QJSValue(), false);
        QVERIFY(!screen.showsHeader);
        QVERIFY(!screen.compact);
        QVERIFY(screen.isActive);
        QVERIFY(!screen.isMuted);
        QVERIFY(screen.onSwitchFormat.isNull());
        QVERIFY(!screen.stageButtons);

        const StageConfig slot = PlayerHostModel::slotConfig(false, true, QJSValue(), QJSValue(), QJSValue());
        QVERIFY(slot.showsHeader);
        QVERIFY(slot.compact);
        QVERIFY(!slot.isActive);
        QVERIFY(slot.isMuted);
        QVERIFY(!slot.stageButtons);
        QVERIFY(slot.onActivate.isNull());
    }
};

// QTEST_MAIN creates the application and runs every private slot in declaration order. The class
// is declared with Q_OBJECT in a .cpp, so the generated .moc must be included.
QTEST_MAIN(PlayerHostTest)
#include "tst_playerhost.moc"
