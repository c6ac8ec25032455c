/*
 * Checks the cache group of the settings: text forms of byte counts and dates in Spanish and
 * English, the automatic-cleaning detail, the usage bar and its shares, the limit stepper, the
 * interval picker, the cleaning menu and the periodic measuring. Most tests build a CacheManager
 * over a CacheFixture and a model with no store, driving time through the fixture's manual timers
 * and clock. Each test function starts in Spanish, and the language goes back to the system's at
 * the end.
 */
#include "../maintenance/CacheTestSupport.h"
#include "TestEnvironment.h"

#include "app/settings/CacheSettingsModel.h"
#include "foundation/JSONStore.h"
#include "foundation/Localized.h"
#include "store/AppStore.h"

#include <QSignalSpy>
#include <QTest>

// The rules of the cache group of the settings: its figures, texts and actions.
class CacheSettingsModelTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;

    // Builds a date in local time, so formatting it gives back the same day and hour whatever the
    // machine's time zone.
    static QDateTime local(int year, int month, int day, int hour, int minute)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute));
    }

private Q_SLOTS:
    // Reset before each test function, since some of them switch to English.
    void init() { Localized::setCurrent(AppLanguage::spanish); }
    void cleanupTestCase() { Localized::setCurrent(AppLanguage::system); }

    void byteText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("spanish");
        QTest::addColumn<QString>("english");

        // Units are decimal: 1,500 bytes is 1.5 KB, shown rounded as 2 KB; 999,999 bytes would
        // round to 1,000 KB and moves up to 1 MB. Spanish writes a decimal comma.
        QTest::newRow("nothing") << qint64(0) << "0 KB" << "0 KB";
        QTest::newRow("under a kilobyte") << qint64(400) << "0 KB" << "0 KB";
        QTest::newRow("kilobytes, whole") << qint64(1500) << "2 KB" << "2 KB";
        QTest::newRow("rounds up into megabytes") << qint64(999'999) << "1 MB" << "1 MB";
        QTest::newRow("megabytes, one decimal") << qint64(1'234'567) << "1,2 MB" << "1.2 MB";
        QTest::newRow("image floor") << qint64(20'000'000) << "20 MB" << "20 MB";
        QTest::newRow("default limit") << qint64(500'000'000) << "500 MB" << "500 MB";
        // Gigabytes keep two decimals, 1,236,000,000 giving 1.24, but trailing zeros go:
        // 1,500,000,000 gives 1.5 and 5,000,000,000 gives 5.
        QTest::newRow("gigabytes, two decimals") << qint64(1'236'000'000) << "1,24 GB" << "1.24 GB";
        QTest::newRow("gigabytes, zeros dropped") << qint64(1'500'000'000) << "1,5 GB" << "1.5 GB";
        QTest::newRow("largest limit") << qint64(5'000'000'000) << "5 GB" << "5 GB";
        QTest::newRow("negative counts as nothing") << qint64(-5) << "0 KB" << "0 KB";
    }

    void byteText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, spanish);
        QFETCH(QString, english);
        QCOMPARE(CacheSettingsModel::byteText(bytes, true), spanish);
        QCOMPARE(CacheSettingsModel::byteText(bytes, false), english);
    }

    void dateText_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("spanish");
        QTest::addColumn<QString>("english");

        QTest::newRow("morning") << local(2026, 3, 5, 10, 0) << "5 mar 2026, 10:00" << "Mar 5, 2026, 10:00 AM";
        QTest::newRow("after midnight") << local(2026, 12, 31, 0, 5) << "31 dic 2026, 00:05" << "Dec 31, 2026, 12:05 AM";
        QTest::newRow("afternoon") << local(2026, 9, 14, 13, 7) << "14 sept 2026, 13:07" << "Sep 14, 2026, 1:07 PM";
        QTest::newRow("noon") << local(2027, 1, 1, 12, 30) << "1 ene 2027, 12:30" << "Jan 1, 2027, 12:30 PM";
    }

    void dateText()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, spanish);
        QFETCH(QString, english);
        QCOMPARE(CacheSettingsModel::dateText(date, true), spanish);
        QCOMPARE(CacheSettingsModel::dateText(date, false), english);
        // The same moment given in UTC must print the same local text, so the function formats in
        // local time.
        QCOMPARE(CacheSettingsModel::dateText(date.toUTC(), true), spanish);
    }

    void automaticDetail_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("next");
        QTest::addColumn<std::optional<QDateTime>>("last");
        QTest::addColumn<QString>("expected");

        const QDateTime now = local(2026, 3, 5, 10, 0);
        const QString intro = QStringLiteral("Borra carátulas y datos de títulos. El catálogo y las descargas no se tocan.");
        // With no next cleaning, the fixed sentence is shown even though a last cleaning exists.
        QTest::newRow("never") << std::optional<QDateTime>() << std::optional<QDateTime>(now)
                               << "No se borra sola: solo cuando tú lo pidas.";
        QTest::newRow("never cleaned") << std::optional<QDateTime>(now.addDays(7)) << std::optional<QDateTime>()
                                       << intro + " Próxima: 12 mar 2026, 10:00.";
        QTest::newRow("cleaned before") << std::optional<QDateTime>(now.addDays(6)) << std::optional<QDateTime>(now.addDays(-1))
                                        << intro + " Última vez: 4 mar 2026, 10:00. Próxima: 11 mar 2026, 10:00.";
        // A next date already past is shown as the given now, 5 March, while the last date, ten
        // days back, is shown as it is.
        QTest::newRow("next already past shows now")
            << std::optional<QDateTime>(now.addDays(-3)) << std::optional<QDateTime>(now.addDays(-10))
            << intro + " Última vez: 23 feb 2026, 10:00. Próxima: 5 mar 2026, 10:00.";
    }

    void automaticDetail()
    {
        QFETCH(std::optional<QDateTime>, next);
        QFETCH(std::optional<QDateTime>, last);
        QFETCH(QString, expected);
        // Every row uses the same now, 5 March 2026 at 10:00.
        QCOMPARE(CacheSettingsModel::automaticDetail(next, last, local(2026, 3, 5, 10, 0), true), expected);
    }

    void detailFollowsTheLanguage()
    {
        Localized::setCurrent(AppLanguage::english);
        const QDateTime now = local(2026, 3, 5, 10, 0);
        // The false argument gives the English text; a last date equal to now is still shown.
        QCOMPARE(CacheSettingsModel::automaticDetail(now.addDays(1), now, now, false),
            QStringLiteral("Deletes artwork and title data. The catalog and downloads are left alone. Last time: Mar 5, 2026, "
                           "10:00 AM. Next: Mar 6, 2026, 10:00 AM."));
    }

    void overTheLimit()
    {
        CacheFixture fixture;
        // A 100 MB limit with a 150 MB catalogue file, and no automatic cleaning.
        fixture.writePreferences({ { "limitMB", 100 }, { "interval", "never" } });
        fixture.writeSized(CacheFixture::catalogueName(), 150'000'000);
        const std::unique_ptr<CacheManager> manager = fixture.manager();
        CacheSettingsModel model(nullptr, manager.get(), fixture.timers.factory());
        // Before the manager has measured, the model reports nothing used and every share at zero.
        QVERIFY(!model.overLimit());
        QCOMPARE(model.summary(), QStringLiteral("0 KB de 100 MB"));
        QCOMPARE(model.imagesShare() + model.catalogShare() + model.metadataShare(), 0.0);

        QSignalSpy changed(&model, &CacheSettingsModel::changed);
        // Once the manager has started and measured, the model emits changed and shows 150 MB of
        // 100 MB, all of it catalogue, so the shares sum to 1.
        QVERIFY(CacheFixture::started(*manager));
        QVERIFY(!changed.isEmpty());
        QVERIFY(model.overLimit());
        QCOMPARE(model.summary(), QStringLiteral("150 MB de 100 MB"));
        QCOMPARE(model.catalogShare(), 1.0);
        QCOMPARE(model.imagesShare() + model.catalogShare() + model.metadataShare(), 1.0);
        QCOMPARE(model.legends(), QStringList({ "Carátulas · 0 KB", "Catálogo · 150 MB", "Datos de títulos · 0 KB" }));
        // The image budget stays at 20,000,000 bytes, the image floor figure of the byteText
        // table, even with the limit at 100 MB.
        QCOMPARE(manager->imageBudget(), 20'000'000);
        QCOMPARE(model.automaticDetail(), QStringLiteral("No se borra sola: solo cuando tú lo pidas."));
    }

    void barLeavesTheFreeRoom()
    {
        // Total use here is 250,000,000 bytes. In these rows the bar's scale is the larger of the
        // limit and that total: 500 MB stays 500 MB, 100 MB becomes 250 MB, and a limit of 1 with
        // nothing used stays 1.
        const CacheUsage usage { 100'000'000, 150'000'000, 0 };
        QCOMPARE(CacheSettingsModel::scale(500'000'000, usage), 500'000'000.0);
        QCOMPARE(CacheSettingsModel::scale(100'000'000, usage), 250'000'000.0);
        QCOMPARE(CacheSettingsModel::scale(1, CacheUsage {}), 1.0);
    }

    void limitStepper_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("expected");
        // Steps are 100 MB and stop at 5,000 above and 100 below.
        QTest::newRow("up") << 500 << 1 << 600;
        QTest::newRow("down") << 500 << -1 << 400;
        QTest::newRow("top stays") << 5000 << 1 << 5000;
        QTest::newRow("bottom stays") << 100 << -1 << 100;
    }

    void limitStepper()
    {
        QFETCH(int, stored);
        QFETCH(int, direction);
        QFETCH(int, expected);
        CacheFixture fixture;
        fixture.writePreferences({ { "limitMB", stored } });
        const std::unique_ptr<CacheManager> manager = fixture.manager();
        CacheSettingsModel model(nullptr, manager.get(), fixture.timers.factory());
        model.stepLimit(direction);
        QCOMPARE(model.limitMB(), expected);
        // The step is saved in the manager's preferences, and the limit text is byteText of the
        // new limit in bytes, so 600 gives "600 MB".
        QCOMPARE(manager->preferences().limitMB, expected);
        QCOMPARE(model.limitText(), CacheSettingsModel::byteText(qint64(expected) * 1'000'000, true));
    }

    void intervalPicker()
    {
        CacheFixture fixture;
        const std::unique_ptr<CacheManager> manager = fixture.manager();
        CacheSettingsModel model(nullptr, manager.get(), fixture.timers.factory());
        QCOMPARE(model.intervalTitles(), QStringList({ "Nunca", "Cada día", "Cada semana", "Cada 15 días", "Cada mes" }));
        // With no stored preference the picker starts at index 2, weekly.
        QCOMPARE(model.intervalIndex(), 2);
        model.setIntervalIndex(3);
        QCOMPARE(manager->preferences().interval, CacheInterval::biweekly);
        // Biweekly puts the next cleaning 15 days after the fixture's clock.
        QVERIFY(model.automaticDetail().endsWith(QStringLiteral("Próxima: ")
            + CacheSettingsModel::dateText(fixture.clock.addDays(15), true) + QLatin1Char('.')));
        // An index out of range is ignored and leaves the choice at 3.
        model.setIntervalIndex(9);
        QCOMPARE(model.intervalIndex(), 3);
        model.setIntervalIndex(0);
        QCOMPARE(model.automaticDetail(), QStringLiteral("No se borra sola: solo cuando tú lo pidas."));
    }

    void cleanMenu()
    {
        CacheFixture fixture;
        const std::unique_ptr<CacheManager> manager = fixture.manager();
        CacheSettingsModel model(nullptr, manager.get(), fixture.timers.factory());
        QStringList titles;
        QStringList symbols;
        QList<bool> destructive;
        for (const QVariant &entry : model.cleanItems()) {
            titles.append(entry.toMap().value(QStringLiteral("title")).toString());
            symbols.append(entry.toMap().value(QStringLiteral("symbol")).toString());
            destructive.append(entry.toMap().value(QStringLiteral("destructive")).toBool());
        }
        // Only the artwork entry is not marked destructive.
        QCOMPARE(titles, QStringList({ "Carátulas", "Catálogo", "Todo" }));
        QCOMPARE(symbols, QStringList({ "photo", "list.bullet.rectangle", "trash" }));
        QCOMPARE(destructive, QList<bool>({ false, true, true }));
        QCOMPARE(model.cleanLabel(), QStringLiteral("Limpiar…"));
    }

    void artworkEntryKeepsTheLastCleaning()
    {
        CacheFixture fixture;
        // Three images of 10,000 bytes each, and a last cleaning two days back.
        fixture.fillImages(3, 10'000);
        fixture.writePreferences({ { "lastCleaned", JSONStore::dateText(fixture.clock.addDays(-2)) } });
        const std::unique_ptr<CacheManager> manager = fixture.manager();
        CacheSettingsModel model(nullptr, manager.get(), fixture.timers.factory());
        QSignalSpy measured(manager.get(), &CacheManager::measured);
        model.clean(int(CacheSettingsModel::Clean::images));
        // Waits for the manager's measurement after cleaning; cleaning only the artwork empties
        // the image store but keeps the earlier last-cleaning date.
        QVERIFY(measured.wait());
        QCOMPARE(fixture.images->diskUsage(), 0);
        QCOMPARE(manager->preferences().lastCleaned, std::optional<QDateTime>(fixture.clock.addDays(-2)));
    }

    void everythingEntryShowsTheLastCleaning()
    {
        // Uses a real store and the shared CacheManager, so the preferences it changes are the
        // shared ones: last cleaning cleared and a weekly interval.
        ManualTimers timers;
        AppStore store(timers.factory());
        // The store applies the language of its settings.
        Localized::setCurrent(AppLanguage::spanish);
        CacheSettingsModel model(&store, &CacheManager::shared(), timers.factory());
        CachePreferences preferences = CacheManager::shared().preferences();
        preferences.lastCleaned.reset();
        preferences.interval = CacheInterval::weekly;
        CacheManager::shared().setPreferences(preferences);
        QVERIFY(!model.automaticDetail().contains(QStringLiteral("Última vez")));

        // Cleaning everything records a last-cleaning date, which then appears in the detail as
        // formatted by dateText.
        model.clean(int(CacheSettingsModel::Clean::everything));
        QVERIFY(CacheManager::shared().preferences().lastCleaned);
        QVERIFY(model.automaticDetail().contains(
            QStringLiteral("Última vez: ") + CacheSettingsModel::dateText(*CacheManager::shared().preferences().lastCleaned, true)));
    }

    void shownGroupMeasuresEveryThreeSeconds()
    {
        CacheFixture fixture;
        const std::unique_ptr<CacheManager> manager = fixture.manager();
        CacheSettingsModel model(nullptr, manager.get(), fixture.timers.factory());
        // Takes the last timer the fixture's factory made, right after the model was built.
        ManualTimer *timer = fixture.timers.made.back();
        QSignalSpy measured(manager.get(), &CacheManager::measured);

        // Becoming active measures at once and arms the timer for 3,000 ms.
        model.setActive(true);
        QVERIFY(measured.wait());
        QVERIFY(timer->isActive());
        QCOMPARE(timer->lastDelay, std::chrono::milliseconds(3000));
        fixture.writeSized(CacheFixture::catalogueName(), 4000);
        // Firing the timer measures again, picking up the 4,000-byte catalogue file, and arms the
        // timer once more.
        timer->fire();
        QVERIFY(measured.wait());
        QCOMPARE(manager->usage().catalog, 4000);
        QVERIFY(timer->isActive());

        // Becoming inactive stops the timer.
        model.setActive(false);
        QVERIFY(!timer->isActive());
    }

    void textsFollowTheLanguage()
    {
        CacheFixture fixture;
        const std::unique_ptr<CacheManager> manager = fixture.manager();
        CacheSettingsModel model(nullptr, manager.get(), fixture.timers.factory());
        // The language is switched after the model is built and its texts follow, with the default
        // limit of 500 MB.
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(model.title(), QStringLiteral("Cache"));
        QCOMPARE(model.summary(), QStringLiteral("0 KB of 500 MB"));
        QCOMPARE(model.legends().constFirst(), QStringLiteral("Artwork · 0 KB"));
    }
};

QTEST_MAIN(CacheSettingsModelTest)
#include "tst_cachesettingsmodel.moc"
