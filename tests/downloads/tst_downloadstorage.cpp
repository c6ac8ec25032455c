// The storage limit, the purge of watched downloads and the smart downloads of next episodes.
#include "DownloadTestSupport.h"

#include "foundation/Localized.h"

#include <QSignalSpy>
#include <QtTest>

using State = DownloadRecord::State;

namespace {

// Decimal gigabytes, so the expected texts follow directly: 19'500'000'000 bytes is shown as "19,5
// GB" and 600'000'000 as "600 MB".
constexpr qint64 GB = 1'000'000'000;

// Builds a record whose expected size and received bytes are set independently, so a test can make
// either one the larger; received defaults to nothing received yet.
DownloadRecord sized(const QString &itemID, State state, qint64 total, qint64 received = 0)
{
    // makeRecord gives the id, state and file naming; only the two byte counts are overridden.
    DownloadRecord record = makeRecord(itemID, state);
    record.totalBytes = total;
    record.receivedBytes = received;
    return record;
}

// Ids pad the episode number to two digits after the season, so season 1 episode 3 gives id
// "ep-103", episodeID "103" and title "Episodio 3"; season 2 episode 1 gives "ep-201".
Episode episode(qint64 season, qint64 number)
{
    Episode made;
    made.id = QStringLiteral("ep-%1%2").arg(season).arg(number, 2, 10, QLatin1Char('0'));
    made.episodeID = QStringLiteral("%1%2").arg(season).arg(number, 2, 10, QLatin1Char('0'));
    made.title = QStringLiteral("Episodio %1").arg(number);
    made.seasonNumber = season;
    made.episodeNumber = number;
    return made;
}

// Two seasons of three episodes, given out of order.
QList<Season> twoSeasons()
{
    // Episode 1 is never first in either list, so topUpCrossesIntoTheNextSeason only gets
    // "episode-201" before "episode-202" if the engine orders seasons and episodes itself.
    Season second { QStringLiteral("s-2"), 2, QStringLiteral("Temporada 2"), { episode(2, 2), episode(2, 1), episode(2, 3) } };
    Season first { QStringLiteral("s-1"), 1, QStringLiteral("Temporada 1"), { episode(1, 3), episode(1, 1), episode(1, 2) } };
    return { second, first };
}

// The series whose id smartFixture uses as the catalogue key, so the engine can find the series of
// a finished episode in the link's catalogue.
MediaItem faroSeries()
{
    MediaItem series;
    series.id = QStringLiteral("series-7");
    series.name = QStringLiteral("Faro");
    series.kind = MediaKind::series;
    return series;
}

// The finished download of one episode of the series, as the engine would have named it.
DownloadRecord finishedEpisode(qint64 season, qint64 number, State state = State::done)
{
    // The record takes its item id, title and series item id from the same request builder that
    // watched() uses, so handleFinished(watched(s, n)) finds this record by its id.
    const PlaybackRequest request = episodeRequest(QStringLiteral("Faro"), season, number);
    DownloadRecord record = makeRecord(*request.itemID, state);
    record.kind = MediaKind::series;
    record.title = request.title;
    record.seriesName = QStringLiteral("Faro");
    record.seriesItemID = request.seriesItemID;
    record.seasonNumber = season;
    record.episodeNumber = number;
    return record;
}

// The progress report a player sends for this episode; it matches finishedEpisode(season, number)
// because both come from episodeRequest with the same arguments.
PlaybackRequest watched(qint64 season, qint64 number)
{
    return episodeRequest(QStringLiteral("Faro"), season, number);
}

} // namespace

// Covers three engine duties: how many bytes the downloads count against the limit, marking and
// purging watched downloads, and the smart top-up that queues the next episodes after one is
// watched.
class TestDownloadStorage : public QObject
{
    Q_OBJECT

private:
    // Gives the engine everything a top-up needs from the link: the test playlist selected, the
    // series in the catalogue and its two seasons. It also seeds the given records and turns the
    // starter's attaches flag off.
    static void smartFixture(EngineFixture &fixture, const QList<DownloadRecord> &records)
    {
        fixture.link->selected = testPlaylistID();
        fixture.link->catalogue.insert(faroSeries().id, faroSeries());
        fixture.link->seasons = twoSeasons();
        fixture.seed(records);
        fixture.starter->attaches = false;
    }

    // Item ids of the smart records in the order engine.records() returns them; the top-up tests
    // compare against this order as well as the count.
    static QStringList smartIDs(const DownloadManager &engine)
    {
        QStringList ids;
        for (const DownloadRecord &record : engine.records()) {
            if (record.smart)
                ids.append(record.itemID);
        }
        return ids;
    }

private Q_SLOTS:
    // Every expected text below is Spanish, so the language is set before the first test.
    void initTestCase() { Localized::setCurrent(AppLanguage::spanish); }
    // Restored after each test because diskProblemWithRoomUnderTheLimit switches to English part
    // way through.
    void cleanup() { Localized::setCurrent(AppLanguage::spanish); }

    // The table gives what usedBytes counts for one record in each state. A failed record counts
    // nothing even with 3 GB received; a paused one counts the larger of its expected and received
    // bytes (4 GB over 1 GB, or 2 GB when no total is known). A record marked for deletion still
    // counts its full 5 GB.
    void countsTheSpaceDownloadsTake_data()
    {
        QTest::addColumn<DownloadRecord>("record");
        QTest::addColumn<qint64>("counted");
        DownloadRecord marked = sized(QStringLiteral("m"), State::done, 5 * GB);
        marked.pendingDeletion = true;
        QTest::newRow("failed with received bytes") << sized(QStringLiteral("f"), State::failed, 4 * GB, 3 * GB) << qint64(0);
        QTest::newRow("paused, expected larger") << sized(QStringLiteral("p"), State::paused, 4 * GB, 1 * GB) << 4 * GB;
        QTest::newRow("paused, received larger") << sized(QStringLiteral("p"), State::paused, 0, 2 * GB) << 2 * GB;
        QTest::newRow("downloading") << sized(QStringLiteral("d"), State::downloading, 3 * GB, 1 * GB) << 3 * GB;
        QTest::newRow("done") << sized(QStringLiteral("d"), State::done, 3 * GB, 1 * GB) << 3 * GB;
        QTest::newRow("marked still counts") << marked << 5 * GB;
    }
    // A second, fixed 1 GB record is seeded next to the tested one, so the check also shows that
    // records are summed: a failed row expects exactly 1 GB in total.
    void countsTheSpaceDownloadsTake()
    {
        QFETCH(DownloadRecord, record);
        QFETCH(qint64, counted);
        EngineFixture fixture;
        fixture.seed({ record, sized(QStringLiteral("other"), State::done, 1 * GB) });
        QCOMPARE(fixture.engine().usedBytes(), counted + 1 * GB);
    }

    // Each row sets the size being added and the free bytes the probe reports. It also gives the
    // problem title and details expected.
    void checksTheLimitBeforeTheDisk_data()
    {
        QTest::addColumn<qint64>("adding");
        QTest::addColumn<qint64>("free"); // -1: unknown
        QTest::addColumn<QString>("title"); // empty: no problem
        QTest::addColumn<QStringList>("details");

        // The starting record's 2 GB are not counted because its id is passed to spaceProblem.
        // That leaves 19.5 GB used, and 19.5 + 0.5 = 20 GB exactly reaches the 20 GB limit and
        // passes, while 600 MB gives 20.1 GB and is refused.
        QTest::newRow("equal to the limit passes") << 500'000'000LL << -1LL << "" << QStringList {};
        QTest::newRow("past the limit") << 600'000'000LL << -1LL << "Límite de espacio alcanzado"
                                        << QStringList { "Nabrio ocupa: 19,5 GB", "Esta descarga: 600 MB" };
        // A size of 0 is never refused, even with the disk reporting 0 bytes free.
        QTest::newRow("unknown size never refused") << 0LL << 0LL << "" << QStringList {};
        // The disk must keep one gigabyte free beyond the download: 400 MB + 1 GB = 1,400,000,000
        // free passes, and one byte fewer is refused with "Libre: 1,4 GB".
        QTest::newRow("one gigabyte stays free: equality passes") << 400'000'000LL << 1'400'000'000LL << "" << QStringList {};
        QTest::newRow("one byte short on the disk") << 400'000'000LL << 1'399'999'999LL << "Sin espacio en el disco"
                                                    << QStringList { "Libre: 1,4 GB", "Esta descarga: 400 MB" };
        // When both checks fail, the limit problem is the one reported.
        QTest::newRow("both broken: the limit speaks") << 600'000'000LL << 1LL << "Límite de espacio alcanzado"
                                                       << QStringList { "Nabrio ocupa: 19,5 GB", "Esta descarga: 600 MB" };
    }
    // The probe always passes: the used total is held below the limit here, so a limit problem
    // comes only from the size being added.
    void checksTheLimitBeforeTheDisk()
    {
        QFETCH(qint64, adding);
        QFETCH(qint64, free);
        QFETCH(QString, title);
        QFETCH(QStringList, details);

        // 19.5 GB used, and the download being started already counted as 2 GB received.
        const DownloadRecord starting = sized(QStringLiteral("starting"), State::preparing, 0, 2 * GB);
        EngineFixture fixture;
        fixture.seed({ sized(QStringLiteral("a"), State::done, 19'500'000'000), starting });
        // A negative free value in the table makes the probe answer nullopt, so the disk check has
        // no measurement; otherwise the disk reports that many free bytes of 1000 GB.
        fixture.engine().setDiskSpaceProbe([free](const QString &) -> std::optional<DownloadManager::DiskSpace> {
            if (free < 0)
                return std::nullopt;
            return DownloadManager::DiskSpace { free, 1000 * GB };
        });
        // The second argument names the record that is starting, so its own bytes are left out of
        // the used total.
        const std::optional<DownloadProblem> problem = fixture.engine().spaceProblem(adding, starting.id);
        QCOMPARE(problem.has_value(), !title.isEmpty());
        if (!problem)
            return;
        QCOMPARE(problem->title, title);
        // Only the limit problem's message is checked here; diskProblemWithRoomUnderTheLimit
        // checks the message of the disk problem.
        if (title == QLatin1String("Límite de espacio alcanzado"))
            QCOMPARE(problem->message, QStringLiteral("Superaría el límite de 20 GB para Nabrio. Súbelo en Descargas o borra algo."));
        // Neither problem carries a hint.
        QVERIFY(!problem->hint);
        QCOMPARE(problem->details, details);
    }

    // The limit is raised to 500 GB so only the disk can refuse: 9.5 GB plus the one gigabyte kept
    // free needs 10.5 GB, and the probe reports 10 GB free.
    void diskProblemWithRoomUnderTheLimit()
    {
        EngineFixture fixture;
        DownloadPreferences roomy = fixture.engine().preferences();
        roomy.limitGB = 500;
        fixture.engine().setPreferences(roomy);
        fixture.engine().setDiskSpaceProbe([](const QString &) { return std::optional(DownloadManager::DiskSpace { 10 * GB, 100 * GB }); });
        std::optional<DownloadProblem> problem = fixture.engine().spaceProblem(9'500'000'000, QString());
        QVERIFY(problem);
        QCOMPARE(problem->title, QStringLiteral("Sin espacio en el disco"));
        QCOMPARE(problem->message, QStringLiteral("No hay espacio suficiente en el disco."));
        QCOMPARE(problem->details, (QStringList { QStringLiteral("Libre: 10 GB"), QStringLiteral("Esta descarga: 9,5 GB") }));

        // After the switch the same problem is built again in English: the title goes through L()
        // and the size uses a decimal point, "9.5 GB" instead of "9,5 GB".
        Localized::setCurrent(AppLanguage::english);
        problem = fixture.engine().spaceProblem(9'500'000'000, QString());
        QCOMPARE(problem->title, L("Sin espacio en el disco"));
        QCOMPARE(problem->details.last(), L("Esta descarga") + QStringLiteral(": 9.5 GB"));
    }

    // No probe is set in this test. Since the real numbers vary by machine, only the presence of a
    // measurement and total not being below free are asserted.
    void realVolumeIsMeasured()
    {
        EngineFixture fixture;
        const std::optional<DownloadManager::DiskSpace> space = fixture.engine().diskSpace();
        QVERIFY(space);
        QVERIFY(space->total >= space->free);
    }

    // Watching a finished download marks it for deletion and takes it out of ready() at once. The
    // file stays until a later purge.
    void watchedDownloadIsMarkedThenPurgedOnAnotherTitle()
    {
        EngineFixture fixture;
        const DownloadRecord record = finishedEpisode(1, 1);
        fixture.seed({ record });
        fixture.putMedia(record.id);
        fixture.engine().handleFinished(watched(1, 1));
        QVERIFY(fixture.engine().record(record.id)->pendingDeletion);
        QVERIFY(fixture.engine().ready().isEmpty());

        // Its own progress reports spare it.
        fixture.engine().purgePending(watched(1, 1));
        // The record is spared because the report is for its own title.
        QVERIFY(fixture.mediaExists(record.id));
        // Another title's report deletes it.
        fixture.engine().purgePending(movieRequest(QStringLiteral("movie-9")));
        // The purge removes both the record and its media file, leaving the downloads folder
        // empty.
        QVERIFY(!fixture.engine().record(record.id));
        QVERIFY(QDir(fixture.downloads()).isEmpty());
        // A fresh start after the purge does not bring the record back.
        fixture.start();
        QVERIFY(fixture.engine().records().isEmpty());
    }

    // A record saved with pendingDeletion is removed, together with its media, when the engine
    // starts again.
    void markedDownloadGoesAtTheNextStart()
    {
        EngineFixture fixture;
        DownloadRecord record = finishedEpisode(1, 1);
        record.pendingDeletion = true;
        fixture.seed({ record });
        fixture.putMedia(record.id);
        fixture.restart();
        QVERIFY(fixture.engine().records().isEmpty());
        QVERIFY(QDir(fixture.downloads()).isEmpty());
    }

    // With smart downloads off, finishing an episode neither marks its download nor loads any
    // season.
    void smartOffDoesNothing()
    {
        EngineFixture fixture;
        smartFixture(fixture, { finishedEpisode(1, 3) });
        DownloadPreferences off = fixture.engine().preferences();
        off.smartEnabled = false;
        fixture.engine().setPreferences(off);
        fixture.engine().handleFinished(watched(1, 3));
        // Gives any queued work time to run before asserting that nothing happened.
        QTest::qWait(20);
        QVERIFY(!fixture.engine().record(finishedEpisode(1, 3).id)->pendingDeletion);
        QCOMPARE(fixture.link->seasonLoads, 0);
    }

    // A movie is marked at once, but no season is loaded and no record is added, because there are
    // no next episodes to queue.
    void movieIsMarkedWithoutTopUp()
    {
        EngineFixture fixture;
        const DownloadRecord movie = makeRecord(QStringLiteral("movie-1"), State::done);
        smartFixture(fixture, { movie });
        fixture.engine().handleFinished(movieRequest(QStringLiteral("movie-1")));
        QVERIFY(fixture.engine().record(movie.id)->pendingDeletion);
        QTest::qWait(20);
        QCOMPARE(fixture.link->seasonLoads, 0);
        QCOMPARE(fixture.engine().records().size(), 1);
    }

    // Episode 3 is the last of season 1, so the top-up loads the seasons once and queues the first
    // two episodes of season 2. The new records carry the series name and season number.
    void topUpCrossesIntoTheNextSeason()
    {
        EngineFixture fixture;
        smartFixture(fixture, { finishedEpisode(1, 3) });
        fixture.engine().handleFinished(watched(1, 3));
        QTRY_COMPARE(smartIDs(fixture.engine()), (QStringList { QStringLiteral("episode-201"), QStringLiteral("episode-202") }));
        const DownloadRecord next = *fixture.engine().record(recordID(QStringLiteral("episode-201")));
        QCOMPARE(next.seriesName, std::optional(QStringLiteral("Faro")));
        QCOMPARE(next.seasonNumber, std::optional<qint64>(2));
        QCOMPARE(fixture.link->seasonLoads, 1);
    }

    // The season load is held while episodesAhead is raised to 3. Three smart records after the
    // release show that the preference is read when the load ends, not when the top-up begins.
    void topUpReadsEpisodesAheadAfterTheLoad()
    {
        EngineFixture fixture;
        smartFixture(fixture, { finishedEpisode(1, 1) });
        fixture.link->holdSeasons = true;
        fixture.engine().handleFinished(watched(1, 1));
        DownloadPreferences three = fixture.engine().preferences();
        three.episodesAhead = 3;
        fixture.engine().setPreferences(three);
        fixture.link->releaseSeasons();
        QTRY_COMPARE(smartIDs(fixture.engine()).size(), 3);
    }

    // A top-up needs a download of the series that has not failed. A series with nothing
    // downloaded, or only a failed episode 2, gets no season load.
    void noTopUpWithoutADownloadOfTheSeries_data()
    {
        QTest::addColumn<bool>("onlyFailed");
        QTest::newRow("nothing downloaded") << false;
        QTest::newRow("only failed downloads") << true;
    }
    void noTopUpWithoutADownloadOfTheSeries()
    {
        QFETCH(bool, onlyFailed);
        EngineFixture fixture;
        smartFixture(fixture, onlyFailed ? QList<DownloadRecord> { finishedEpisode(1, 2, State::failed) } : QList<DownloadRecord> {});
        fixture.engine().handleFinished(watched(1, 1));
        QTest::qWait(20);
        QCOMPARE(fixture.link->seasonLoads, 0);
        QVERIFY(smartIDs(fixture.engine()).isEmpty());
    }

    // The second report arrives while the first load is held. The load count is read right after
    // each handleFinished, and staying at 1 shows that the second call started nothing.
    void sameEpisodeTwiceStartsOneTopUp()
    {
        EngineFixture fixture;
        smartFixture(fixture, { finishedEpisode(1, 1) });
        fixture.link->holdSeasons = true;
        fixture.engine().handleFinished(watched(1, 1));
        fixture.engine().handleFinished(watched(1, 1));
        QCOMPARE(fixture.link->seasonLoads, 1);
        fixture.link->releaseSeasons();
        QTRY_COMPARE(smartIDs(fixture.engine()).size(), 2);
        // Once it has ended, the same episode may top up again.
        fixture.link->holdSeasons = false;
        fixture.engine().handleFinished(watched(1, 1));
        QCOMPARE(fixture.link->seasonLoads, 2);
    }

    // Four ways a top-up can lose its ground: another playlist selected before it starts or while
    // its seasons load, a failed season load, or no playlist selected at all.
    void topUpQueuesNothingAfterAChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("playlist switched before") << "before";
        QTest::newRow("playlist switched during the load") << "during";
        QTest::newRow("season load failed") << "failed";
        QTest::newRow("store gone") << "gone";
    }
    // In every case the first top-up queues nothing. The second call then proves the first
    // released its key even though it ended without queuing anything.
    void topUpQueuesNothingAfterAChange()
    {
        QFETCH(QString, change);
        EngineFixture fixture;
        smartFixture(fixture, { finishedEpisode(1, 1) });
        if (change == QLatin1String("before"))
            fixture.link->selected = QUuid::createUuid();
        else if (change == QLatin1String("during"))
            fixture.link->onLoad = [&fixture] { fixture.link->selected = QUuid::createUuid(); };
        else if (change == QLatin1String("failed"))
            fixture.link->failSeasons = true;
        else
            fixture.link->selected.reset();
        fixture.engine().handleFinished(watched(1, 1));
        // Long enough for the load to end or fail before the check that nothing was queued.
        QTest::qWait(50);
        QVERIFY(smartIDs(fixture.engine()).isEmpty());
        // The key was given back: once the playlist is right again, a new top-up runs.
        fixture.link->onLoad = nullptr;
        fixture.link->failSeasons = false;
        fixture.link->selected = testPlaylistID();
        fixture.engine().handleFinished(watched(1, 1));
        QTRY_COMPARE(smartIDs(fixture.engine()).size(), 2);
    }
};

// Runs the tests on a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestDownloadStorage)
#include "tst_downloadstorage.moc"
