// The multi-view on a computer where libVLC cannot start: libVLC is given an option it rejects
// before its first use, so the real library object is never made. A channel only libVLC could
// play shows the installation panel in its slot; every other channel plays on GStreamer, also
// under "Siempre VLC". Runs in its own process, since the library object is made once.
#include "MultiViewPanel.h"
#include "PlayerHostModel.h"
#include "ShellFixture.h"
#include "TestEnvironment.h"

#include "app/Application.h"
#include "app/Screenshots.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "playback/GstPlayerBackend.h"
#include "playback/VLCBiblioteca.h"
#include "store/AppStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QThreadPool>

using namespace ShellFixture;

// Both enums are registered so they can travel as data columns of the test.
Q_DECLARE_METATYPE(VideoEngine)
Q_DECLARE_METATYPE(LiveFormat)

class MultiViewWithoutVLCTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    PanelChannels m_channels;
    // The panel is built in initTestCase and written to playlists.json before the store is made,
    // so the store loads it as a saved playlist.
    Playlist m_panel;
    std::unique_ptr<ManualTimers> m_timers;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;

    QQuickItem *item(const QString &name) const { return findVisibleItem(m_window->contentItem(), name); }
    QQuickItem *slotView(int index) const
    {
        QQuickItem *cell = item(QStringLiteral("multiViewSlot%1").arg(index));
        return cell ? findItem(cell, QStringLiteral("slotPlayerView")) : nullptr;
    }
    // Reads the current settings, lets the caller edit the copy, then stores it back as one
    // change.
    void change(const std::function<void(AppSettings &)> &edit)
    {
        AppSettings settings = m_store->settings();
        edit(settings);
        m_store->setSettings(settings);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The rejected option must be added before libVLC's first use; from then on compartida()
        // stays null, which the next line checks.
        VLCBiblioteca::addOptionsForTesting({ QStringLiteral("--nabrio-option-libvlc-rejects") });
        QVERIFY(!VLCBiblioteca::compartida());
        PlayerHostModel::setLibVLCCheck(nullptr);
        // With the check cleared, libVLC must report that it cannot start.
        QVERIFY(!PlayerHostModel::libVLCStarts());
        GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
        QVERIFY(m_channels.start());
        m_panel.name = QStringLiteral("Panel de prueba");
        m_panel.kind = PlaylistKind::xtream;
        m_panel.serverURL = m_channels.server().baseUrl().toString();
        m_panel.username = m_channels.username();

        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        // The password is stored under the playlist's id text, where the store looks for it when
        // it opens the saved panel.
        Keychain::set(m_channels.password(), m_panel.idText());
        Localized::setCurrent(AppLanguage::spanish);
        // The data folder is emptied so that the store starts with only this panel.
        clearDataFolder();
        writeFile(QStringLiteral("playlists.json"), QJsonDocument(Playlist::listToJson({ m_panel }).toArray()).toJson());
        m_timers = std::make_unique<ManualTimers>();
        m_store = std::make_unique<AppStore>(m_timers->factory());
        NabrioApp::useStore(m_store.get());
        change([](AppSettings &settings) { settings.language = AppLanguage::spanish; });
        m_store->setSection(AppSection::live);
        // Live content must be loaded before any row runs, because each row opens the first
        // visible item.
        QTRY_VERIFY_WITH_TIMEOUT(m_store->currentContent() && !m_store->visibleItems().isEmpty(), 20000);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = NabrioApp::loadMainWindow(*m_engine);
        QVERIFY(m_window);
        m_window->resize(1400, 900);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    void cleanupTestCase()
    {
        m_store->closeAllSlots();
        QTest::qWait(100);
        m_engine.reset();
        m_window = nullptr;
        NabrioApp::useStore(nullptr);
        m_store.reset();
        QThreadPool::globalInstance()->waitForDone();
        Keychain::setBackend(nullptr);
    }
    // After each row, all slots close and the test waits for the stage to go, so the next row
    // starts with an empty multi-view.
    void cleanup()
    {
        m_store->closeAllSlots();
        QTRY_VERIFY(!item(QStringLiteral("multiViewStage")));
    }

    // .ts needs libVLC, so it shows the installation panel under both "auto" and "always VLC";
    // .m3u8 plays on GStreamer ("avkit") under both. Only two rows take pictures.
    void onlyWhatNeedsLibVLCShowsTheInstallationPanel_data()
    {
        QTest::addColumn<VideoEngine>("setting");
        QTest::addColumn<LiveFormat>("format");
        QTest::addColumn<bool>("installPanel");
        QTest::addColumn<QString>("picture");
        QTest::newRow("auto, .ts") << VideoEngine::automatic << LiveFormat::ts << true << "multivista-sin-vlc-ts";
        QTest::newRow("auto, .m3u8") << VideoEngine::automatic << LiveFormat::hls << false << "";
        QTest::newRow("always VLC, .ts") << VideoEngine::vlc << LiveFormat::ts << true << "";
        QTest::newRow("always VLC, .m3u8") << VideoEngine::vlc << LiveFormat::hls << false << "multivista-sin-vlc-hls";
    }
    void onlyWhatNeedsLibVLCShowsTheInstallationPanel()
    {
        QFETCH(VideoEngine, setting);
        QFETCH(LiveFormat, format);
        QFETCH(bool, installPanel);
        QFETCH(QString, picture);
        change([&](AppSettings &settings) {
            settings.videoEngine = setting;
            settings.liveFormat = format;
        });
        // A two-slot layout, with the first channel opened in slot 0.
        m_store->setLayout(MultiViewLayout::two);
        m_store->open(m_store->visibleItems().constFirst());
        QTRY_VERIFY_WITH_TIMEOUT(slotView(0), 10000);
        QQuickItem *view = slotView(0);
        if (installPanel) {
            // With no libVLC, the slot reports "needsVLC", shows the compact installation panel,
            // and its stage has no player model.
            QTRY_COMPARE(SlotParts::engine(view), QStringLiteral("needsVLC"));
            QQuickItem *panel = nullptr;
            QTRY_VERIFY((panel = findVisibleItem(view, QStringLiteral("slotInstallVLC"))));
            QVERIFY(panel->property("compact").toBool());
            QVERIFY(!SlotParts::stage(view)->property("model").isValid());
        } else {
            // The other case plays on GStreamer with no installation panel, and at least ten
            // frames must arrive.
            QTRY_COMPARE(SlotParts::engine(view), QStringLiteral("avkit"));
            QVERIFY(!findVisibleItem(view, QStringLiteral("slotInstallVLC")));
            SinkFrames frames(SlotParts::sink(view));
            QVERIFY(frames.sink());
            QTRY_VERIFY_WITH_TIMEOUT(frames.frames >= 10, 30000);
        }
        // Pictures are taken only on rows that name one and only when screenshots are on; Spanish
        // is restored afterwards.
        if (!picture.isEmpty() && Screenshots::enabled()) {
            for (AppLanguage language : { AppLanguage::spanish, AppLanguage::english }) {
                change([&](AppSettings &settings) { settings.language = language; });
                QTest::qWait(400);
                Screenshots::saveWindow(m_window, picture + (language == AppLanguage::spanish ? "-es" : "-en"));
            }
            change([](AppSettings &settings) { settings.language = AppLanguage::spanish; });
        }
    }
};

QTEST_MAIN(MultiViewWithoutVLCTest)
#include "tst_multiviewwithoutvlc.moc"
