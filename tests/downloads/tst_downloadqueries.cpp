// What the engine answers about its records, and its text helpers.
#include "DownloadTestSupport.h"

#include "downloads/DownloadTexts.h"
#include "foundation/Localized.h"

#include <QSignalSpy>
#include <QtTest>

using State = DownloadRecord::State;

class TestDownloadQueries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Localized::setCurrent(AppLanguage::spanish); }

    void readyOrdersBySeriesSeasonAndEpisode()
    {
        DownloadRecord movie = makeRecord(QStringLiteral("movie-a"), State::done);
        movie.title = QStringLiteral("A");
        DownloadRecord lower = makeEpisode(QStringLiteral("b"), 1, 1, State::done);
        DownloadRecord s2e1 = makeEpisode(QStringLiteral("B"), 2, 1, State::done);
        DownloadRecord s1e2 = makeEpisode(QStringLiteral("B"), 1, 2, State::done);
        DownloadRecord s1e1 = makeEpisode(QStringLiteral("B"), 1, 1, State::done);
        DownloadRecord noSeason = makeEpisode(QStringLiteral("B"), 9, 3, State::done);
        noSeason.seasonNumber.reset();
        DownloadRecord marked = makeEpisode(QStringLiteral("B"), 1, 3, State::done);
        marked.pendingDeletion = true;
        DownloadRecord running = makeEpisode(QStringLiteral("B"), 1, 4, State::downloading);

        EngineFixture fixture;
        fixture.seed({ lower, s2e1, s1e2, running, movie, marked, s1e1, noSeason });
        QStringList order;
        for (const DownloadRecord &record : fixture.engine().ready())
            order.append(record.id);
        QCOMPARE(order, (QStringList { movie.id, noSeason.id, s1e1.id, s1e2.id, s2e1.id, lower.id }));
    }

    void listsOrderByAddedAt()
    {
        EngineFixture fixture;
        fixture.seed({ makeRecord(QStringLiteral("movie-3"), State::failed, 3), makeRecord(QStringLiteral("movie-1"), State::failed, 1),
            makeRecord(QStringLiteral("movie-2"), State::paused, 2), makeRecord(QStringLiteral("movie-0"), State::queued, 2),
            makeRecord(QStringLiteral("movie-9"), State::done, 0) });
        QStringList unfinished;
        for (const DownloadRecord &record : fixture.engine().unfinished())
            unfinished.append(record.itemID);
        QStringList failed;
        for (const DownloadRecord &record : fixture.engine().failed())
            failed.append(record.itemID);
        // Equal instants keep their order in the list.
        QCOMPARE(unfinished, (QStringList { QStringLiteral("movie-2"), QStringLiteral("movie-0") }));
        QCOMPARE(failed, (QStringList { QStringLiteral("movie-3"), QStringLiteral("movie-1") }));
        QCOMPARE(fixture.engine().failedCount(), 2);
    }

    void badgeCountsAllButFailedAndMarked()
    {
        DownloadRecord marked = makeRecord(QStringLiteral("movie-4"), State::done);
        marked.pendingDeletion = true;
        EngineFixture fixture;
        fixture.seed({ makeRecord(QStringLiteral("movie-1"), State::done), makeRecord(QStringLiteral("movie-2"), State::queued),
            makeRecord(QStringLiteral("movie-3"), State::failed), marked, makeRecord(QStringLiteral("movie-5"), State::paused) });
        QCOMPARE(fixture.engine().badgeCount(), 3);

        QSignalSpy badge(&fixture.engine(), &DownloadManager::badgeCountChanged);
        fixture.engine().remove(recordID(QStringLiteral("movie-1")));
        QCOMPARE(badge.size(), 1);
        QCOMPARE(fixture.engine().badgeCount(), 2);
    }

    void etaNeedsARunningDownloadAboveOneKilobyteASecond_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<double>("speed");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("expected"); // -1: none

        QTest::newRow("at exactly 1000 B/s") << int(State::downloading) << 1000.0 << qint64(0) << qint64(10'000) << -1.0;
        QTest::newRow("just above") << int(State::downloading) << 1001.0 << qint64(0) << qint64(10'010) << 10.0;
        QTest::newRow("two thousand") << int(State::downloading) << 2000.0 << qint64(4'000) << qint64(10'000) << 3.0;
        QTest::newRow("size unknown") << int(State::downloading) << 5000.0 << qint64(4'000) << qint64(0) << -1.0;
        QTest::newRow("no speed") << int(State::downloading) << 0.0 << qint64(0) << qint64(10'000) << -1.0;
        QTest::newRow("paused") << int(State::paused) << 5000.0 << qint64(0) << qint64(10'000) << -1.0;
    }
    void etaNeedsARunningDownloadAboveOneKilobyteASecond()
    {
        QFETCH(int, state);
        QFETCH(double, speed);
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(double, expected);
        DownloadRecord record = makeRecord(QStringLiteral("movie-1"), State(state));
        record.receivedBytes = received;
        record.totalBytes = total;
        EngineFixture fixture;
        fixture.seed({ record });
        if (speed > 0)
            fixture.engine().setSpeed(record.id, speed);
        const std::optional<double> eta = fixture.engine().eta(record);
        QCOMPARE(eta.value_or(-1), expected);
    }

    void totalSpeedAddsEverySpeed()
    {
        EngineFixture fixture;
        QSignalSpy changes(&fixture.engine(), &DownloadManager::totalSpeedChanged);
        QCOMPARE(fixture.engine().totalSpeed(), 0.0);
        fixture.engine().setSpeed(QStringLiteral("a"), 1500);
        fixture.engine().setSpeed(QStringLiteral("b"), 500);
        QCOMPARE(fixture.engine().totalSpeed(), 2000.0);
        fixture.engine().dropSpeed(QStringLiteral("a"));
        QCOMPARE(fixture.engine().totalSpeed(), 500.0);
        QCOMPARE(changes.size(), 3);
    }

    void formatsDurations_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("under a second") << 0.4 << "1 s";
        QTest::newRow("nothing") << 0.0 << "1 s";
        QTest::newRow("seconds") << 45.0 << "45 s";
        QTest::newRow("rounds up to a minute") << 59.5 << "1 min";
        QTest::newRow("last minute") << 3599.0 << "59 min";
        QTest::newRow("one hour") << 3600.0 << "1 h 00 min";
        QTest::newRow("one hour one") << 3660.0 << "1 h 01 min";
        QTest::newRow("one hour ten") << 4200.0 << "1 h 10 min";
        QTest::newRow("two and a half hours") << 9000.0 << "2 h 30 min";
        QTest::newRow("not a number") << qQNaN() << "1 s";
    }
    void formatsDurations()
    {
        QFETCH(double, seconds);
        QFETCH(QString, expected);
        QCOMPARE(DownloadTexts::formatDuration(seconds), expected);
    }

    void parsesTransferDescriptions_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "ID|movie-1#ID-movie-1.mp4" << true << "ID|movie-1" << "ID-movie-1.mp4";
        QTest::newRow("id holding #") << "ID|movie#1#file.mkv" << true << "ID|movie#1" << "file.mkv";
        QTest::newRow("ends in #") << "ID|movie-1#" << false << "" << "";
        QTest::newRow("starts with #") << "#file.mp4" << false << "" << "";
        QTest::newRow("no #") << "ID|movie-1" << false << "" << "";
    }
    void parsesTransferDescriptions()
    {
        QFETCH(QString, description);
        QFETCH(bool, present);
        QFETCH(QString, id);
        QFETCH(QString, file);
        const auto parsed = DownloadTexts::parse(description);
        QCOMPARE(parsed.has_value(), present);
        if (parsed) {
            QCOMPARE(parsed->first, id);
            QCOMPARE(parsed->second, file);
        }
        QVERIFY(!DownloadTexts::parse(std::nullopt));
    }

    void cutsSeriesNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("episode");
        QTest::addColumn<QString>("expected"); // "-": none
        QTest::newRow("episode") << "Faro · T1E2" << true << "Faro";
        QTest::newRow("cut at the last") << "Luna · T2 · T3E4" << true << "Luna · T2";
        QTest::newRow("blanks trimmed") << " \tFaro\t · T1E2" << true << "Faro";
        QTest::newRow("nothing before") << " · T1E2" << true << " · T1E2";
        QTest::newRow("no marker") << "Faro" << true << "Faro";
        QTest::newRow("not an episode") << "Faro · T1E2" << false << "-";
    }
    void cutsSeriesNames()
    {
        QFETCH(QString, title);
        QFETCH(bool, episode);
        QFETCH(QString, expected);
        QCOMPARE(DownloadManager::seriesName(title, episode).value_or(QStringLiteral("-")), expected);
    }

    void namesFilesInsideTheFolder_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        const QString uuid = QStringLiteral("6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B");
        QTest::newRow("movie") << uuid + "|movie-42" << "http://h/movie/u/p/42.MKV" << uuid + "-movie-42.mkv";
        QTest::newRow("no extension") << uuid + "|movie-42" << "http://h/stream/42" << uuid + "-movie-42.mp4";
        QTest::newRow("id climbing out") << "../../x|y" << "http://h/a.mp4" << "------x-y.mp4";
        QTest::newRow("letters of any script stay") << "Ñandú|épisode" << "http://h/a.ts" << "Ñandú-épisode.ts";
        QTest::newRow("long extension") << "a|b" << "http://h/a.extension9" << "a-b.mp4";
        QTest::newRow("extension with a sign") << "a|b" << "http://h/a.m-p4" << "a-b.mp4";
        QTest::newRow("query is not the extension") << "a|b" << "http://h/get.php?x=1.exe" << "a-b.php";
    }
    void namesFilesInsideTheFolder()
    {
        QFETCH(QString, id);
        QFETCH(QString, address);
        QFETCH(QString, expected);
        const QString name = DownloadTexts::fileName(id, DownloadTexts::fileExtension(QUrl(address)));
        QCOMPARE(name, expected);
        QVERIFY(DownloadFileNames::isBareName(name));
    }

    void shortTitlesAndLabels()
    {
        DownloadRecord episode = makeEpisode(QStringLiteral("Faro"), 1, 2, State::done);
        QCOMPARE(episode.shortTitle(), QStringLiteral("T1 · E2"));
        QCOMPARE(episode.episodeLabel(), QStringLiteral("T1 · E2"));
        episode.episodeName = QStringLiteral("La tormenta");
        QCOMPARE(episode.episodeLabel(), QStringLiteral("T1 · E2 · La tormenta"));
        QCOMPARE(episode.displayName(), QStringLiteral("Faro · T1 · E2"));
        QCOMPARE(episode.groupKey(), recordID(QStringLiteral("series-Faro")));
        const DownloadRecord movie = makeRecord(QStringLiteral("movie-1"), State::done);
        QCOMPARE(movie.shortTitle(), QStringLiteral("movie-1"));
        QCOMPARE(movie.groupKey(), movie.id);
    }

    void offlineVersionPlaysOnlyAFileOnDisk_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("local");
        QTest::newRow("live request") << "live" << false;
        QTest::newRow("paused download") << "paused" << false;
        QTest::newRow("finished, file deleted by hand") << "deleted" << false;
        QTest::newRow("no record") << "none" << false;
        QTest::newRow("no item identifier") << "noItem" << false;
        QTest::newRow("finished with its file") << "done" << true;
    }
    void offlineVersionPlaysOnlyAFileOnDisk()
    {
        QFETCH(QString, situation);
        QFETCH(bool, local);

        PlaybackRequest request = movieRequest(QStringLiteral("movie-42"));
        request.resumeAt = 312;
        DownloadRecord record = makeRecord(QStringLiteral("movie-42"), situation == QLatin1String("paused") ? State::paused : State::done);
        EngineFixture fixture;
        fixture.seed(situation == QLatin1String("none") ? QList<DownloadRecord> {} : QList<DownloadRecord> { record });
        if (situation != QLatin1String("deleted") && situation != QLatin1String("none"))
            fixture.putMedia(record.id);
        if (situation == QLatin1String("live"))
            request.isLive = true;
        if (situation == QLatin1String("noItem"))
            request.itemID.reset();

        const PlaybackRequest offline = fixture.engine().offlineVersion(request);
        if (!local) {
            QCOMPARE(offline, request);
            return;
        }
        QCOMPARE(offline.url, QUrl::fromLocalFile(fixture.downloads() + QLatin1Char('/') + record.fileName));
        QCOMPARE(offline.remoteURL, std::optional(request.url));
        PlaybackRequest rest = offline;
        rest.url = request.url;
        rest.remoteURL = request.remoteURL;
        QCOMPARE(rest, request);
        // Already local: unchanged.
        QCOMPARE(fixture.engine().offlineVersion(offline), offline);
    }

    void mediaItemOpensTheDownload()
    {
        DownloadRecord episode = makeEpisode(QStringLiteral("Faro"), 1, 2, State::done);
        episode.logo = QUrl(QStringLiteral("http://img.example/faro.jpg"));
        episode.durationSeconds = 2400;
        EngineFixture fixture;
        const MediaItem item = fixture.engine().mediaItem(episode);
        QCOMPARE(item.id, episode.itemID);
        QCOMPARE(item.streamID, episode.itemID);
        QCOMPARE(item.name, episode.title);
        QCOMPARE(item.kind, MediaKind::movie);
        QCOMPARE(item.group->groupTitle, std::optional(QStringLiteral("Episodio")));
        QCOMPARE(item.logo->url(), *episode.logo);
        QCOMPARE(item.directURL->url(), episode.remoteURL);
        QCOMPARE(item.details->durationSeconds, std::optional(2400.0));
        QVERIFY(!item.group->categoryID && !item.details->plot && !item.details->backdrop && !item.details->year);

        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(fixture.engine().mediaItem(makeRecord(QStringLiteral("movie-1"), State::done)).group->groupTitle,
            std::optional(QStringLiteral("Movie")));
        Localized::setCurrent(AppLanguage::spanish);
    }

    void posterAddressOnlyWhileItsFileExists()
    {
        DownloadRecord record = makeRecord(QStringLiteral("movie-1"), State::done);
        record.posterFile = record.fileName + QStringLiteral(".poster");
        EngineFixture fixture;
        QVERIFY(!fixture.engine().posterURL(record));
        QFile poster(fixture.downloads() + QLatin1Char('/') + *record.posterFile);
        QVERIFY(poster.open(QIODevice::WriteOnly));
        poster.close();
        QCOMPARE(fixture.engine().posterURL(record), std::optional(QUrl::fromLocalFile(poster.fileName())));
        record.posterFile.reset();
        QVERIFY(!fixture.engine().posterURL(record));
    }

    void tabIsPublishedByName()
    {
        EngineFixture fixture;
        QSignalSpy changes(&fixture.engine(), &DownloadManager::tabChanged);
        QCOMPARE(fixture.engine().property("tab").toString(), QStringLiteral("library"));
        fixture.engine().setProperty("tab", QStringLiteral("failed"));
        QCOMPARE(fixture.engine().tab(), DownloadManager::Tab::failed);
        fixture.engine().setTab(DownloadManager::Tab::failed);
        QCOMPARE(changes.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDownloadQueries)
#include "tst_downloadqueries.moc"
