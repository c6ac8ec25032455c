/*
 * Checks the settings page model and the settings window model against an AppStore built fresh for
 * each test, with an in-memory keychain and timers taken from ManualTimers. Each control is driven
 * through the page model, and the test reads back both the value written to the store settings and
 * the label or detail the model shows. Language changes go through the store settings, and the
 * localized texts follow them. Two page models on one store must stay in step, and the window
 * model must react to the parental lock.
 */
#include "EditorTestSupport.h"
#include "ManualTimers.h"
#include "TestEnvironment.h"

#include "app/settings/SettingsPageModel.h"
#include "app/settings/SettingsWindowModel.h"
#include "foundation/AppPaths.h"
#include "foundation/HintTexts.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "store/AppStore.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

// The rules of the settings page and the settings window: what each control shows and writes.
class SettingsPageModelTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // The store takes its timers from this factory.
    ManualTimers m_timers;
    std::unique_ptr<AppStore> m_store;

    // Writes the language through the store, which is what the models and L() follow in these
    // tests.
    void language(AppLanguage language)
    {
        AppSettings settings = m_store->settings();
        settings.language = language;
        m_store->setSettings(settings);
    }

private Q_SLOTS:
    void init()
    {
        // The keychain backend is in place before the store is built, and each test gets a new,
        // empty store.
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        m_store = std::make_unique<AppStore>(m_timers.factory());
        language(AppLanguage::spanish);
    }
    void cleanup()
    {
        // The store is released before the platform services and keychain backend are cleared. The
        // current language then goes back to the system one.
        m_store.reset();
        Platform::setServices(nullptr);
        Keychain::setBackend(nullptr);
        Localized::setCurrent(AppLanguage::system);
    }

    void liveFormatDetailFollowsTheValue_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("detail");
        QTest::newRow("ts") << 1 << "Úsalo si tu proveedor no entrega HLS.";
        QTest::newRow("hls") << 0 << "Recomendado. Es el formato que mejor funciona con GStreamer.";
    }
    void liveFormatDetailFollowsTheValue()
    {
        QFETCH(int, index);
        QFETCH(QString, detail);
        SettingsPageModel model(m_store.get());
        // Setting the other index first makes the second call a real change, so the detail has to
        // follow it.
        model.setLiveFormatIndex(1 - index);
        model.setLiveFormatIndex(index);
        QCOMPARE(m_store->settings().liveFormat, allLiveFormats().at(index));
        QCOMPARE(model.liveFormatDetail(), detail);
        // An index outside the options writes nothing.
        model.setLiveFormatIndex(7);
        QCOMPARE(m_store->settings().liveFormat, allLiveFormats().at(index));
    }

    void secondsLabel_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("label");
        // Labels cut toward zero: 32.7 shows as 32 and -12.9 as -12. Values that are not a number,
        // infinite, or too large for a whole number all show as 0 s.
        QTest::newRow("whole") << 30.0 << "30 s";
        QTest::newRow("cut, not rounded") << 32.7 << "32 s";
        QTest::newRow("not a number") << std::nan("") << "0 s";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "0 s";
        QTest::newRow("beyond whole numbers") << 1e300 << "0 s";
        QTest::newRow("below zero") << -12.9 << "-12 s";
    }
    void secondsLabel()
    {
        QFETCH(double, seconds);
        QFETCH(QString, label);
        QCOMPARE(SettingsPageModel::secondsLabel(seconds), label);
    }

    void storedOddValueShowsCutAndASliderMoveWritesAMultipleOfFive_data()
    {
        QTest::addColumn<bool>("buffer");
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("written");
        // A slider move rounds to the nearest multiple of 5 and clamps it. For example, 32.7 / 5 =
        // 6.54, which rounds to 7, giving 35. The buffer is clamped to 5 through 120, the lead
        // tops out at 180 (178 becomes 180), and a value that is not a number writes the lowest
        // step, 5.
        QTest::newRow("buffer in range") << true << 32.7 << 35.0;
        QTest::newRow("buffer above") << true << 500.0 << 120.0;
        QTest::newRow("buffer below") << true << -3.0 << 5.0;
        QTest::newRow("lead near the top") << false << 178.0 << 180.0;
        QTest::newRow("lead not a number") << false << std::nan("") << 5.0;
    }
    void storedOddValueShowsCutAndASliderMoveWritesAMultipleOfFive()
    {
        QFETCH(bool, buffer);
        QFETCH(double, position);
        QFETCH(double, written);
        AppSettings settings = m_store->settings();
        // The odd stored value 32.7 is read back as the cut label 32 s. It is only replaced when
        // the slider moves.
        settings.vodBufferSeconds = 32.7;
        settings.nextEpisodeLeadSeconds = 32.7;
        m_store->setSettings(settings);
        SettingsPageModel model(m_store.get());
        QCOMPARE(buffer ? model.vodBufferLabel() : model.nextEpisodeLeadLabel(), QStringLiteral("32 s"));
        if (buffer)
            model.setVodBufferSeconds(position);
        else
            model.setNextEpisodeLeadSeconds(position);
        QCOMPARE(buffer ? m_store->settings().vodBufferSeconds : m_store->settings().nextEpisodeLeadSeconds, written);
    }

    void emptiedUserAgentIsStoredEmpty()
    {
        SettingsPageModel model(m_store.get());
        QCOMPARE(model.userAgent(), AppSettings::defaultUserAgent);
        model.setUserAgent(QStringLiteral("V"));
        QCOMPARE(m_store->settings().userAgent, QStringLiteral("V"));
        // An empty agent is kept empty: neither the store nor the model puts the default back.
        model.setUserAgent(QString());
        QCOMPARE(m_store->settings().userAgent, QString());
        QCOMPARE(model.userAgent(), QString());
    }

    void languageNamesReadTheSameInBothLanguages()
    {
        SettingsPageModel model(m_store.get());
        const QStringList spanish = model.languageTitles();
        // Language names stay in their own language. Only the automatic choice is translated.
        QCOMPARE(spanish, (QStringList { "Automático", "Español", "English" }));
        language(AppLanguage::english);
        QCOMPARE(model.languageTitles(), (QStringList { "Automatic", "Español", "English" }));
        QCOMPARE(model.languageDetail(), QStringLiteral("The whole app in English."));
    }

    void engineDetailIsTwoSentences_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("first");
        QTest::newRow("auto") << 0 << "Usa GStreamer y cambia a VLC cuando el formato no sea compatible. Recomendado.";
        QTest::newRow("avkit") << 1 << "Más ligero y con imagen sobre imagen, pero no abre MKV, AVI ni MPEG-TS directo.";
        QTest::newRow("vlc") << 2 << "Abre casi cualquier formato. Consume algo más de CPU.";
    }
    void engineDetailIsTwoSentences()
    {
        QFETCH(int, engine);
        QFETCH(QString, first);
        SettingsPageModel model(m_store.get());
        model.setVideoEngineIndex(engine);
        // The detail is the engine's own sentence followed by the shared sentence from HintTexts,
        // in both languages.
        QCOMPARE(model.videoEngineDetail(), first + QString::fromUtf8(HintTexts::vlcInstalledSentence));
        language(AppLanguage::english);
        QVERIFY(model.videoEngineDetail().endsWith(QStringLiteral(". The libVLC engine is installed.")));
    }

    void versionReadsNumberAndBuild()
    {
        // The version text is static, yet it still follows the current language.
        QCOMPARE(SettingsPageModel::versionDetail(QStringLiteral("1.4"), QStringLiteral("27")), QStringLiteral("1.4 (compilación 27)"));
        language(AppLanguage::english);
        QCOMPARE(SettingsPageModel::versionDetail(QStringLiteral("1.4"), QStringLiteral("27")), QStringLiteral("1.4 (build 27)"));
    }

    void twoPagesOnOneStoreStayInStep()
    {
        SettingsPageModel first(m_store.get());
        SettingsPageModel second(m_store.get());
        QSignalSpy changed(&second, &SettingsPageModel::changed);
        // Six setters on the first page must each reach the second page through the store's change
        // notification.
        first.setAppearanceIndex(2);
        first.setDarkPaletteIndex(1);
        first.setRatingScaleIndex(1);
        first.setShowSignalMeter(false);
        first.setAutoplay(false);
        first.setAllowInsecureFallback(true);
        QVERIFY(changed.count() >= 6);
        QCOMPARE(second.appearanceIndex(), 2);
        QCOMPARE(second.darkPaletteIndex(), 1);
        QCOMPARE(second.ratingScaleIndex(), 1);
        QVERIFY(!second.showSignalMeter());
        QVERIFY(!second.autoplay());
        QVERIFY(second.allowInsecureFallback());
        // Appearance index 2 is stored as the dark mode, and palette index 1 as black.
        QCOMPARE(m_store->settings().appearance, AppearanceMode::dark);
        QCOMPARE(m_store->settings().darkPalette, DarkPalette::black);
    }

    void refreshStepperKeepsItsRange_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("direction");
        QTest::addColumn<qint64>("written");
        QTest::addColumn<QString>("label");
        // Each step moves 15 minutes, and the value is clamped to 5 through 1440 minutes, so 1430
        // up gives 1440 rather than 1445.
        QTest::newRow("up") << qint64(180) << 1 << qint64(195) << "195 min";
        QTest::newRow("down") << qint64(180) << -1 << qint64(165) << "165 min";
        QTest::newRow("at the top") << qint64(1440) << 1 << qint64(1440) << "1440 min";
        QTest::newRow("near the top") << qint64(1430) << 1 << qint64(1440) << "1440 min";
        QTest::newRow("at the bottom") << qint64(5) << -1 << qint64(5) << "5 min";
    }
    void refreshStepperKeepsItsRange()
    {
        QFETCH(qint64, stored);
        QFETCH(int, direction);
        QFETCH(qint64, written);
        QFETCH(QString, label);
        AppSettings settings = m_store->settings();
        settings.cacheMinutes = stored;
        m_store->setSettings(settings);
        SettingsPageModel model(m_store.get());
        model.stepCacheMinutes(direction);
        QCOMPARE(m_store->settings().cacheMinutes, written);
        QCOMPARE(model.cacheMinutesLabel(), label);
    }

    void clearingTheHistoryWithoutAPlaylistDoesNothing()
    {
        SettingsPageModel model(m_store.get());
        QSignalSpy recents(m_store.get(), &AppStore::recentsChanged);
        // A new store has no selected playlist, so clearing the history must not touch the
        // recents.
        QVERIFY(!m_store->selectedPlaylistID());
        model.clearRecents();
        QCOMPARE(recents.count(), 0);
    }

    void dataFolderOpensInTheFileManager()
    {
        // The scripted platform records the addresses it is asked to open instead of opening them.
        auto platform = std::make_shared<ScriptedPlatform>();
        Platform::setServices(platform);
        SettingsPageModel model(m_store.get());
        model.openDataFolder();
        QCOMPARE(platform->opened, (QList<QUrl> { QUrl::fromLocalFile(AppPaths::folder()) }));
    }

    void updateCheckOnlyWithAService_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<bool>("offered");
        QTest::newRow("none") << QByteArray() << false;
        QTest::newRow("plain http elsewhere") << QByteArrayLiteral("http://example.org/api") << false;
        QTest::newRow("https") << QByteArrayLiteral("https://example.org/api") << true;
    }
    void updateCheckOnlyWithAService()
    {
        QFETCH(QByteArray, address);
        QFETCH(bool, offered);
        // The variable is saved and restored, or unset again, so later tests see the environment
        // unchanged. Only an https address offers the update check: an empty value or plain http
        // does not.
        const QByteArray before = qgetenv("NABRIO_SERVICE_URL");
        const bool wasSet = qEnvironmentVariableIsSet("NABRIO_SERVICE_URL");
        qputenv("NABRIO_SERVICE_URL", address);
        SettingsPageModel model(m_store.get());
        QCOMPARE(model.offersUpdateCheck(), offered);
        if (wasSet)
            qputenv("NABRIO_SERVICE_URL", before);
        else
            qunsetenv("NABRIO_SERVICE_URL");
    }

    void linuxWording_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spanish");
        QTest::addColumn<QString>("english");
        // L() maps these source texts to different wordings, so even the Spanish result differs
        // from its key.
        QTest::newRow("insecure fallback")
            << "Si el certificado del servidor no es válido, vuelve a intentarlo en http automáticamente. Es lo que resuelve el error «A TLS error caused the secure connection to fail»."
            << "Si el certificado del servidor no es válido, vuelve a intentarlo en http automáticamente. Es lo que resuelve los errores de certificado del servidor."
            << "If the server's certificate isn't valid, it automatically tries again over http. This is what fixes the server's certificate errors.";
        QTest::newRow("dark palette") << "Noche, como el icono de Nabrio, o negro puro, como Netflix."
                                      << "Noche, como el icono de Nabrio, o negro puro." << "Night, like Nabrio's icon, or pure black.";
    }
    void linuxWording()
    {
        QFETCH(QString, text);
        QFETCH(QString, spanish);
        QFETCH(QString, english);
        QCOMPARE(L(text), spanish);
        language(AppLanguage::english);
        QCOMPARE(L(text), english);
    }

    void systemLockClosesTheSettingsWindow_data()
    {
        QTest::addColumn<bool>("lockSystem");
        QTest::addColumn<int>("closes");
        QTest::newRow("system protected") << true << 1;
        QTest::newRow("system not protected") << false << 0;
    }
    void systemLockClosesTheSettingsWindow()
    {
        QFETCH(bool, lockSystem);
        QFETCH(int, closes);
        // A stored PIN, a PIN flag and an enabled parental setting are all needed before locking
        // has any effect.
        Keychain::set(QStringLiteral("1234"), QString::fromLatin1(Keychain::parentalPinAccount));
        m_store->setHasParentalPIN(true);
        m_store->setParentalUnlocked(true);
        AppSettings settings = m_store->settings();
        settings.parental.enabled = true;
        settings.parental.lockSystem = lockSystem;
        m_store->setSettings(settings);
        SettingsWindowModel window(m_store.get());
        QCOMPARE(window.width(), 560);
        QCOMPARE(window.height(), 480);
        QVERIFY(!window.locked());
        QSignalSpy close(&window, &SettingsWindowModel::closeRequested);
        // The window asks to close, once, only when the lock covers the system.
        m_store->lockParental();
        QCOMPARE(close.count(), closes);
        QCOMPARE(window.locked(), lockSystem);
        // Unlocking again asks nothing.
        m_store->setParentalUnlocked(true);
        QCOMPARE(close.count(), closes);
    }
};

QTEST_MAIN(SettingsPageModelTest)
#include "tst_settingspagemodel.moc"
