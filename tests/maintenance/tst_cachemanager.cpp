/*
 * Drives CacheManager through CacheFixture, so each test gets its own folder, a clock it sets by
 * hand and timers it fires by hand. Due dates and the maintenance loop therefore run without real
 * waiting. Sizes are written as sparse files, and artwork is put in through a second disk cache
 * before the loader opens it. Each pass is run with maintain() or started() and ends on the
 * maintenanceFinished or measured signal. The test then reads usage(), preferences(), the loader's
 * own disk figures and the count of title data clearings.
 */
#include "CacheTestSupport.h"
#include "TestEnvironment.h"
#include "foundation/JSONStore.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

// Measuring, automatic cleaning and trimming of the caches.
class CacheManagerTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;

    // Seconds in a day. The clock moves by addSecs, so 7 * day is the weekly period to the second.
    static constexpr qint64 day = 86'400;

private Q_SLOTS:
    // Each row writes its files at 100 bytes each and gives the totals expected. A catalogue is
    // "cache-", a bare identifier in either case, and exactly ".json". Only tmdb-cache.json counts
    // as title data, so a .bak copy or other JSON files add nothing.
    void measuring_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<qint64>("catalog");
        QTest::addColumn<qint64>("metadata");

        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QTest::newRow("catalogue, upper case") << QStringList { "cache-" + id.toUpper() + ".json" } << qint64(100) << qint64(0);
        QTest::newRow("catalogue, lower case") << QStringList { "cache-" + id.toLower() + ".json" } << qint64(100) << qint64(0);
        // catalogueName() makes a second, different identifier, so the two catalogues add up to
        // 200.
        QTest::newRow("two catalogues") << QStringList { "cache-" + id + ".json", CacheFixture::catalogueName() } << qint64(200) << qint64(0);
        QTest::newRow("not an identifier") << QStringList { "cache-lista.json" } << qint64(0) << qint64(0);
        QTest::newRow("identifier in braces") << QStringList { "cache-{" + id + "}.json" } << qint64(0) << qint64(0);
        QTest::newRow("another ending") << QStringList { "cache-" + id + ".json.tmp" } << qint64(0) << qint64(0);
        QTest::newRow("title data") << QStringList { "tmdb-cache.json" } << qint64(0) << qint64(100);
        QTest::newRow("other files") << QStringList { "settings.json", "downloads.json", "tmdb-cache.json.bak" } << qint64(0) << qint64(0);
        QTest::newRow("everything") << QStringList { "cache-" + id + ".json", "tmdb-cache.json", "playlists.json" } << qint64(100)
                                    << qint64(100);
    }

    void measuring()
    {
        QFETCH(QStringList, names);
        QFETCH(qint64, catalog);
        QFETCH(qint64, metadata);
        CacheFixture fixture;
        for (const QString &name : names)
            fixture.writeSized(name, 100);
        // A folder with a catalogue's name is no catalogue.
        QDir(fixture.folder()).mkdir(CacheFixture::catalogueName());

        // Both totals are compared at once, and the extra folder named like a catalogue must add
        // nothing to either.
        QCOMPARE(CacheManager::measureFiles(fixture.folder()), (CacheManager::FileTotals { catalog, metadata }));
    }

    void unlistableFolderMeasuresNothing()
    {
        // A path that cannot be listed yields zero totals instead of failing.
        QCOMPARE(CacheManager::measureFiles(QStringLiteral("/nonexistent/nabrio")), CacheManager::FileTotals {});
    }

    // The figures stay empty until a refresh finishes. The artwork figure is at least the 3 ×
    // 10,000 body bytes written, and it must equal what the loader itself reports.
    void refreshPublishesTheUsage()
    {
        CacheFixture fixture;
        fixture.fillImages(3, 10'000);
        fixture.writeSized(CacheFixture::catalogueName(), 7000);
        fixture.writeSized(QStringLiteral("tmdb-cache.json"), 300);
        const std::unique_ptr<CacheManager> manager = fixture.manager();
        QCOMPARE(manager->usage(), CacheUsage {});

        QSignalSpy measured(manager.get(), &CacheManager::measured);
        manager->refresh();
        QVERIFY(measured.wait());
        QCOMPARE(manager->usage().catalog, 7000);
        QCOMPARE(manager->usage().metadata, 300);
        QVERIFY(manager->usage().images >= 30'000);
        QCOMPARE(manager->usage().images, fixture.images->diskUsage());
    }

    // With no settings file the defaults apply: weekly, counted from the launch. The first start
    // runs a pass that cleans nothing and makes exactly one loop timer, set to 1,800,000 ms, which
    // is half an hour.
    void firstLaunchCleansNothingBeforeAWeek()
    {
        CacheFixture fixture;
        fixture.writeSized(QStringLiteral("tmdb-cache.json"), 300);
        const QDateTime launch = fixture.clock;
        const std::unique_ptr<CacheManager> manager = fixture.manager();
        QVERIFY(CacheFixture::started(*manager));
        QCOMPARE(fixture.titleClearings, 0);
        QCOMPARE(fixture.timers.made.size(), std::size_t(1));
        ManualTimer *loop = fixture.timers.made.front();
        QCOMPARE(loop->lastDelay, std::chrono::milliseconds(1'800'000));

        // Half an hour later, and then nearly a week later: nothing is due.
        QSignalSpy finished(manager.get(), &CacheManager::maintenanceFinished);
        fixture.clock = launch.addSecs(1800);
        loop->fire();
        QVERIFY(finished.wait());
        // One second short of 7 × 86,400 seconds, the pass still finds nothing due and leaves
        // lastCleaned unset.
        fixture.clock = launch.addSecs(7 * day - 1);
        loop->fire();
        QVERIFY(finished.wait());
        QCOMPARE(fixture.titleClearings, 0);
        QVERIFY(!manager->preferences().lastCleaned);

        // At exactly a week the pass clears the title data once and stamps lastCleaned with the
        // current clock. The loop timer keeps running.
        fixture.clock = launch.addSecs(7 * day);
        loop->fire();
        QVERIFY(finished.wait());
        QCOMPARE(fixture.titleClearings, 1);
        QCOMPARE(manager->preferences().lastCleaned, std::optional<QDateTime>(fixture.clock));
        QVERIFY(loop->isActive());

        // A second start does nothing.
        manager->start();
        // The timer count staying at one shows that the second start() made no new loop.
        QCOMPARE(fixture.timers.made.size(), std::size_t(1));
    }

    // The boundary is inclusive: a pass cleans once the seconds since lastCleaned reach the
    // period. Biweekly means 15 days, not 14, and monthly means 30 days, as the 14- and 29-day
    // rows show.
    void dueDates_data()
    {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<bool>("cleans");

        QTest::newRow("daily, a second early") << "daily" << day - 1 << false;
        QTest::newRow("daily, on time") << "daily" << day << true;
        QTest::newRow("weekly, a second early") << "weekly" << 7 * day - 1 << false;
        QTest::newRow("weekly, on time") << "weekly" << 7 * day << true;
        QTest::newRow("biweekly, at 14 days") << "biweekly" << 14 * day << false;
        QTest::newRow("biweekly, at 15 days") << "biweekly" << 15 * day << true;
        QTest::newRow("monthly, at 29 days") << "monthly" << 29 * day << false;
        QTest::newRow("monthly, at 30 days") << "monthly" << 30 * day << true;
        QTest::newRow("never, years later") << "never" << 3650 * day << false;
    }

    void dueDates()
    {
        QFETCH(QString, interval);
        QFETCH(qint64, elapsed);
        QFETCH(bool, cleans);

        CacheFixture fixture;
        fixture.fillImages(2, 10'000);
        fixture.writeSized(QStringLiteral("tmdb-cache.json"), 300);
        const QDateTime reference = fixture.clock;
        // since lies 400 days back, so the due date must come from lastCleaned when both are
        // present.
        fixture.writePreferences({ { "interval", interval }, { "lastCleaned", JSONStore::dateText(reference) },
            { "since", JSONStore::dateText(reference.addDays(-400)) } });
        fixture.clock = reference.addSecs(elapsed);
        const std::unique_ptr<CacheManager> manager = fixture.manager();

        QVERIFY(CacheFixture::maintain(*manager));
        QCOMPARE(fixture.titleClearings, cleans ? 1 : 0);
        // A cleaning empties the artwork as well as clearing the title data.
        QCOMPARE(fixture.images->diskUsage() == 0, cleans);
        QCOMPARE(manager->preferences().lastCleaned, std::optional<QDateTime>(cleans ? fixture.clock : reference));
        QCOMPARE(manager->usage().metadata, cleans ? 0 : 300);
        // nextCleaning is lastCleaned plus the interval's period; for example, a daily cleaning at
        // the clock gives the clock plus 86,400 s. The interval never has no next date.
        if (interval != QLatin1String("never"))
            QCOMPARE(manager->nextCleaning(), std::optional<QDateTime>(manager->preferences().lastCleaned->addSecs(
                                                  *CacheIntervals::periodSeconds(*CacheIntervals::fromRaw(interval)))));
        else
            QCOMPARE(manager->nextCleaning(), std::nullopt);
    }

    // With no lastCleaned, the period counts from since. Since one day back with a daily interval
    // gives a next cleaning of exactly now, and the pass treats that as due.
    void nothingEverCleanedCountsFromSince()
    {
        CacheFixture fixture;
        fixture.writePreferences({ { "interval", "daily" }, { "since", JSONStore::dateText(fixture.clock.addSecs(-day)) } });
        const std::unique_ptr<CacheManager> manager = fixture.manager();
        QCOMPARE(manager->nextCleaning(), std::optional<QDateTime>(fixture.clock));
        QVERIFY(CacheFixture::maintain(*manager));
        QCOMPARE(fixture.titleClearings, 1);
    }

    // Title data is dropped when what is left of the limit, after catalogues and title data, would
    // fall under the artwork floor. With 100 MB and a 79,000,000-byte catalogue, 1,000,000 bytes
    // of title data leaves exactly 20,000,000 and is kept. 1,000,001 bytes leaves 19,999,999 and
    // is dropped, whatever the interval.
    void tightLimitDropsTitleData_data()
    {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<qint64>("catalogue");
        QTest::addColumn<qint64>("titleData");
        QTest::addColumn<bool>("dropped");

        // 100 MB limit: the artwork must keep 20,000,000 bytes of it.
        QTest::newRow("never, room left") << "never" << qint64(79'000'000) << qint64(999'999) << false;
        QTest::newRow("never, exactly the floor left") << "never" << qint64(79'000'000) << qint64(1'000'000) << false;
        QTest::newRow("never, a byte short") << "never" << qint64(79'000'000) << qint64(1'000'001) << true;
        QTest::newRow("weekly, not due, catalogue over the limit") << "weekly" << qint64(150'000'000) << qint64(10) << true;
        // With no title data there is nothing to drop, so no clearing is counted even though the
        // catalogue alone is over the limit.
        QTest::newRow("never, no title data") << "never" << qint64(150'000'000) << qint64(0) << false;
    }

    void tightLimitDropsTitleData()
    {
        QFETCH(QString, interval);
        QFETCH(qint64, catalogue);
        QFETCH(qint64, titleData);
        QFETCH(bool, dropped);

        CacheFixture fixture;
        fixture.writePreferences({ { "limitMB", 100 }, { "interval", interval } });
        fixture.writeSized(CacheFixture::catalogueName(), catalogue);
        fixture.writeSized(QStringLiteral("tmdb-cache.json"), titleData);
        const std::unique_ptr<CacheManager> manager = fixture.manager();

        QVERIFY(CacheFixture::maintain(*manager));
        QCOMPARE(fixture.titleClearings, dropped ? 1 : 0);
        QCOMPARE(manager->usage().metadata, dropped ? 0 : titleData);
        // In every row the catalogue is left as it was, and only its size is read.
        QCOMPARE(manager->usage().catalog, catalogue);
        // Dropping title data is no cleaning.
        QVERIFY(!manager->preferences().lastCleaned);
    }

    // Here clearTitleData returns while the file still exists, since the removal sleeps 200 ms
    // first. The pass must wait on titleDataSettled before measuring, or it would still count the
    // 300 bytes.
    void titleDataRemovedLaterIsMeasuredGone()
    {
        CacheFixture fixture;
        fixture.writePreferences({ { "limitMB", 100 }, { "interval", "never" } });
        fixture.writeSized(CacheFixture::catalogueName(), 90'000'000);
        fixture.writeSized(QStringLiteral("tmdb-cache.json"), 300);
        // The file goes in the background, a while after the clearing, as the metadata service's
        // writer removes it.
        QFuture<void> removal;
        CacheManager::Options options;
        options.folder = fixture.folder();
        options.images = fixture.images.get();
        options.timers = fixture.timers.factory();
        const QString file = fixture.path(QStringLiteral("tmdb-cache.json"));
        // Both lambdas hold removal by reference. It is declared before the manager, so it
        // outlives every call the manager makes.
        options.clearTitleData = [&removal, file] {
            removal = QtConcurrent::run([file] {
                QThread::msleep(200);
                QFile::remove(file);
            });
        };
        options.titleDataSettled = [&removal] { removal.waitForFinished(); };
        CacheManager manager(options);

        QVERIFY(CacheFixture::maintain(manager));
        QCOMPARE(manager.usage().metadata, 0);
        // 100,000,000 − 90,000,000 leaves 10,000,000, which is under the floor, so the budget is
        // the floor.
        QCOMPARE(manager.imageBudget(), CacheManager::imageFloorBytes);
    }

    // The artwork budget is limitMB × 1,000,000 less the catalogues, never below the
    // 20,000,000-byte floor. 500 MB with 120,000,000 in catalogues gives 380,000,000. 100 MB with
    // 85,000,000 gives 15,000,000, which is raised to the floor.
    void imageBudget_data()
    {
        QTest::addColumn<qint64>("limitMB");
        QTest::addColumn<qint64>("catalogue");
        QTest::addColumn<qint64>("budget");

        QTest::newRow("nothing else cached") << qint64(500) << qint64(0) << qint64(500'000'000);
        QTest::newRow("catalogue takes its share") << qint64(500) << qint64(120'000'000) << qint64(380'000'000);
        QTest::newRow("floor") << qint64(100) << qint64(85'000'000) << qint64(20'000'000);
        QTest::newRow("catalogue alone over the limit") << qint64(100) << qint64(150'000'000) << qint64(20'000'000);
    }

    void imageBudget()
    {
        QFETCH(qint64, limitMB);
        QFETCH(qint64, catalogue);
        QFETCH(qint64, budget);

        CacheFixture fixture;
        fixture.writePreferences({ { "limitMB", limitMB }, { "interval", "never" } });
        fixture.writeSized(CacheFixture::catalogueName(), catalogue);
        const std::unique_ptr<CacheManager> manager = fixture.manager();
        QVERIFY(CacheFixture::started(*manager));
        QCOMPARE(manager->imageBudget(), budget);
        // Once the start pass ends, the budget is also set as the loader's disk capacity.
        QCOMPARE(fixture.images->diskCapacity(), budget);
    }

    // Sums saturate at the largest qint64 instead of wrapping.
    void hugeFilesDoNotOverflow()
    {
        CacheFixture fixture;
        // Two catalogues whose sizes add up past what 64 bits hold cannot be written; the sums
        // are checked directly.
        QCOMPARE(CacheUsage::add(std::numeric_limits<qint64>::max(), 5), std::numeric_limits<qint64>::max());
        // max − 1 plus 10 plus 10 would wrap; total() stops at the maximum instead.
        const CacheUsage usage { std::numeric_limits<qint64>::max() - 1, 10, 10 };
        QCOMPARE(usage.total(), std::numeric_limits<qint64>::max());
    }

    // Forty entries of 1,000,000 bytes exceed the 20,000,000-byte floor left by a 90,000,000-byte
    // catalogue under 100 MB. The start pass trims the artwork to at most the floor but keeps some
    // entries rather than emptying it.
    void artworkIsTrimmedToItsBudget()
    {
        CacheFixture fixture;
        fixture.fillImages(40, 1'000'000);
        QVERIFY(fixture.images->diskUsage() > 40'000'000);
        fixture.writePreferences({ { "limitMB", 100 }, { "interval", "never" } });
        fixture.writeSized(CacheFixture::catalogueName(), 90'000'000);
        const std::unique_ptr<CacheManager> manager = fixture.manager();

        QVERIFY(CacheFixture::started(*manager));
        QCOMPARE(manager->imageBudget(), CacheManager::imageFloorBytes);
        QVERIFY2(fixture.images->diskUsage() <= CacheManager::imageFloorBytes, qPrintable(QString::number(fixture.images->diskUsage())));
        QVERIFY(fixture.images->diskUsage() > 0);
        QCOMPARE(manager->usage().images, fixture.images->diskUsage());
    }

    // purgeImages empties only the artwork. Title data stays at 300 bytes, no clearing is counted
    // and lastCleaned stays unset. Its measured signal then reports the new figures.
    void purgeImagesEmptiesTheArtworkOnly()
    {
        CacheFixture fixture;
        fixture.fillImages(3, 10'000);
        fixture.writeSized(QStringLiteral("tmdb-cache.json"), 300);
        const std::unique_ptr<CacheManager> manager = fixture.manager();
        QSignalSpy measured(manager.get(), &CacheManager::measured);
        manager->purgeImages();
        QVERIFY(measured.wait());
        QCOMPARE(fixture.images->diskUsage(), 0);
        QCOMPARE(manager->usage().images, 0);
        QCOMPARE(manager->usage().metadata, 300);
        QCOMPARE(fixture.titleClearings, 0);
        QVERIFY(!manager->preferences().lastCleaned);
    }

    // clearDiskCache reports zero at once and leaves the old files in folders named
    // ImageCache.cleared-*, which are deleted in the background. The test waits up to 30 s for
    // them to go and checks that a fresh ImageCache folder is in place.
    void clearedArtworkIsDeletedInTheBackground()
    {
        CacheFixture fixture;
        fixture.fillImages(50, 10'000);
        QVERIFY(fixture.images->diskUsage() >= 500'000);
        fixture.images->clearDiskCache();
        QCOMPARE(fixture.images->diskUsage(), 0);
        const QStringList cleared { QStringLiteral("ImageCache.cleared-*") };
        QTRY_VERIFY_WITH_TIMEOUT(QDir(fixture.folder()).entryList(cleared, QDir::Dirs).isEmpty(), 30000);
        QVERIFY(QFileInfo(fixture.imageFolder()).isDir());

        // A folder a clearing had no time to delete goes when the next loader starts.
        QVERIFY(QDir(fixture.folder()).mkpath(QStringLiteral("ImageCache.cleared-left/data8/a")));
        // fillImages builds a new loader, which removes the leftover folder; the two entries it
        // adds must survive that removal.
        fixture.fillImages(2, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(QDir(fixture.folder()).entryList(cleared, QDir::Dirs).isEmpty(), 30000);
        QVERIFY(fixture.images->diskUsage() >= 20'000);
    }
};

// QSignalSpy::wait spins an event loop, which the QCoreApplication made here provides.
QTEST_GUILESS_MAIN(CacheManagerTest)
#include "tst_cachemanager.moc"
