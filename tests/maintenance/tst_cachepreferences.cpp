/*
 * Checks how CacheManager reads, repairs and writes storage-settings.json in the fixture's folder.
 * A key that is missing or null takes its default. A whole-number limit out of range is clamped to
 * 100–5000, and neither case touches the file. A wrong type, a fraction, an unknown interval or an
 * unreadable date makes the manager replace the whole file with the defaults. A write happens only
 * when the preferences really change, and a new manager on the same folder reads back what was
 * saved.
 */
#include "CacheTestSupport.h"

#include "TestEnvironment.h"
#include "foundation/JSONStore.h"
#include "foundation/Localized.h"
#include "maintenance/CachePreferences.h"

#include <QJsonArray>

// The cache settings file: what is read, what is written, and when it is written back.
class CachePreferencesTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;

private Q_SLOTS:
    // With no file, making the manager writes the defaults: 500 MB, weekly, since as the clock in
    // UTC text, and no lastCleaned key.
    void firstLaunchWritesTheDefaults()
    {
        CacheFixture fixture;
        const std::unique_ptr<CacheManager> manager = fixture.manager();

        const QJsonObject written = QJsonDocument::fromJson(fixture.preferencesBytes()).object();
        QCOMPARE(written.value(QStringLiteral("limitMB")).toInt(), 500);
        QCOMPARE(written.value(QStringLiteral("interval")).toString(), QStringLiteral("weekly"));
        QCOMPARE(written.value(QStringLiteral("since")).toString(), QStringLiteral("2026-03-05T10:00:00Z"));
        QVERIFY(!written.contains(QStringLiteral("lastCleaned")));
        QCOMPARE(manager->preferences(), CachePreferences::defaults(fixture.clock));
    }

    // rewritten says whether the file's bytes must change. An empty lastCleaned means none is set.
    void readFile_data()
    {
        QTest::addColumn<QJsonObject>("file");
        QTest::addColumn<bool>("rewritten");
        QTest::addColumn<qint64>("limitMB");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("lastCleaned");

        QTest::newRow("only the limit") << QJsonObject { { "limitMB", 800 } } << false << qint64(800) << "weekly" << "";
        QTest::newRow("every key") << QJsonObject { { "limitMB", 1200 }, { "interval", "biweekly" },
            { "lastCleaned", "2026-02-01T08:30:00Z" }, { "since", "2025-01-01T00:00:00Z" } }
                                   << false << qint64(1200) << "biweekly" << "2026-02-01T08:30:00Z";
        QTest::newRow("null is absent") << QJsonObject { { "limitMB", QJsonValue::Null }, { "lastCleaned", QJsonValue::Null } }
                                        << false << qint64(500) << "weekly" << "";
        // 9,000,000,000,000 is a whole number within 64 bits, so it is clamped to 5000 and the
        // file is kept. 1e30 below cannot become a qint64 and resets the whole file.
        QTest::newRow("absurd limit clamped high") << QJsonObject { { "limitMB", 9000000000000.0 } } << false << qint64(5000) << "weekly" << "";
        QTest::newRow("limit clamped low") << QJsonObject { { "limitMB", -4 } } << false << qint64(100) << "weekly" << "";
        // One bad key resets every key: the valid 800 limit is lost too and becomes 500.
        QTest::newRow("unknown interval") << QJsonObject { { "limitMB", 800 }, { "interval", "hourly" } } << true << qint64(500) << "weekly" << "";
        QTest::newRow("limit as text") << QJsonObject { { "limitMB", "800" } } << true << qint64(500) << "weekly" << "";
        QTest::newRow("fractional limit") << QJsonObject { { "limitMB", 800.5 } } << true << qint64(500) << "weekly" << "";
        QTest::newRow("limit beyond 64 bits") << QJsonObject { { "limitMB", 1e30 } } << true << qint64(500) << "weekly" << "";
        QTest::newRow("interval as number") << QJsonObject { { "interval", 7 } } << true << qint64(500) << "weekly" << "";
        QTest::newRow("unreadable date") << QJsonObject { { "lastCleaned", "ayer" } } << true << qint64(500) << "weekly" << "";
        QTest::newRow("date as number") << QJsonObject { { "since", 5 } } << true << qint64(500) << "weekly" << "";
    }

    void readFile()
    {
        QFETCH(QJsonObject, file);
        QFETCH(bool, rewritten);
        QFETCH(qint64, limitMB);
        QFETCH(QString, interval);
        QFETCH(QString, lastCleaned);

        CacheFixture fixture;
        fixture.writePreferences(file);
        const QByteArray before = fixture.preferencesBytes();
        const std::unique_ptr<CacheManager> manager = fixture.manager();

        QCOMPARE(manager->preferences().limitMB, limitMB);
        QCOMPARE(CacheIntervals::rawValue(manager->preferences().interval), interval);
        QCOMPARE(manager->preferences().lastCleaned ? JSONStore::dateText(*manager->preferences().lastCleaned) : QString(), lastCleaned);
        // since is compared with the clock only when the file gave none or was replaced. Otherwise
        // the file's own since stands and is not checked here.
        if (!file.contains(QStringLiteral("since")) || rewritten)
            QCOMPARE(manager->preferences().since, fixture.clock);
        // A read that needs no repair must leave the bytes exactly as written.
        QCOMPARE(fixture.preferencesBytes() != before, rewritten);
        if (rewritten)
            QCOMPARE(QJsonDocument::fromJson(fixture.preferencesBytes()).object(), CachePreferences::defaults(fixture.clock).toJson());
    }

    // Broken JSON, a top-level array and an empty file are each replaced by the defaults.
    void unreadableFileRewritten_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not JSON") << QByteArray("{limitMB: 5");
        QTest::newRow("an array") << QByteArray("[500]");
        QTest::newRow("empty") << QByteArray();
    }

    void unreadableFileRewritten()
    {
        QFETCH(QByteArray, bytes);
        CacheFixture fixture;
        QFile file(fixture.path(QStringLiteral("storage-settings.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        const std::unique_ptr<CacheManager> manager = fixture.manager();
        QCOMPARE(manager->preferences(), CachePreferences::defaults(fixture.clock));
        QCOMPARE(QJsonDocument::fromJson(fixture.preferencesBytes()).object(), CachePreferences::defaults(fixture.clock).toJson());
    }

    // The file is deleted first, so any write would show. Setting equal preferences emits nothing
    // and writes nothing. Each of the two setters emits once, and a second manager reads their
    // saved values back.
    void changesAreSavedAndEqualOnesAreNot()
    {
        CacheFixture fixture;
        const std::unique_ptr<CacheManager> manager = fixture.manager();
        QSignalSpy changed(manager.get(), &CacheManager::preferencesChanged);
        QFile::remove(fixture.path(QStringLiteral("storage-settings.json")));

        manager->setPreferences(manager->preferences());
        QCOMPARE(changed.size(), 0);
        QVERIFY(fixture.preferencesBytes().isEmpty());

        manager->setInterval(CacheInterval::monthly);
        manager->setLimitMB(1300);
        QCOMPARE(changed.size(), 2);
        const std::unique_ptr<CacheManager> reread = fixture.manager();
        QCOMPARE(reread->preferences(), manager->preferences());
        QCOMPARE(reread->preferences().limitMB, 1300);
        QCOMPARE(reread->preferences().interval, CacheInterval::monthly);
    }

    // The artwork capacity follows the limit at once. 300 MB gives 300,000,000 bytes with nothing
    // else cached, and 100000 is clamped to 5000, giving 5,000,000,000.
    void limitChangeResizesTheArtworkCache()
    {
        CacheFixture fixture;
        const std::unique_ptr<CacheManager> manager = fixture.manager();
        manager->setLimitMB(300);
        QCOMPARE(fixture.images->diskCapacity(), 300'000'000);
        manager->setLimitMB(100000);
        QCOMPARE(manager->preferences().limitMB, 5000);
        QCOMPARE(fixture.images->diskCapacity(), 5'000'000'000);
    }

    // all() lists the intervals in this order, and title() follows the current language; setting
    // it back to system leaves later tests unaffected. Periods are whole days in seconds: 15 ×
    // 86,400 = 1,296,000 and 30 × 86,400 = 2,592,000, while never has none.
    void intervalsInOrder()
    {
        QStringList raw;
        for (CacheInterval interval : CacheIntervals::all())
            raw.append(CacheIntervals::rawValue(interval));
        QCOMPARE(raw, QStringList({ "never", "daily", "weekly", "biweekly", "monthly" }));
        Localized::setCurrent(AppLanguage::spanish);
        QCOMPARE(CacheIntervals::title(CacheInterval::biweekly), QStringLiteral("Cada 15 días"));
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(CacheIntervals::title(CacheInterval::biweekly), QStringLiteral("Every 15 days"));
        Localized::setCurrent(AppLanguage::system);
        QCOMPARE(CacheIntervals::periodSeconds(CacheInterval::biweekly), std::optional<qint64>(1'296'000));
        QCOMPARE(CacheIntervals::periodSeconds(CacheInterval::monthly), std::optional<qint64>(2'592'000));
        QCOMPARE(CacheIntervals::periodSeconds(CacheInterval::never), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(CachePreferencesTest)
#include "tst_cachepreferences.moc"
