/*
 * Drives AppStore's user library: progress reports that build the recents history, the rule that
 * ends a title as watched, favourites and watch later, history lookups, and the parental lock.
 * Before each test, init clears the data folder, installs a fresh in-memory keychain and pins the
 * system language to es-ES, and cleanup undoes all three. Most tests build a Store from the shared
 * fixture catalogue and reach the AppStore through ->. Each result is checked in three places: the
 * in-memory lists, the list models, and the JSON files on disk once waitForLibraryWrites has let
 * background writes finish. Spies on the shared SyncManager and DownloadManager check the requests
 * the store sends out.
 */
#include "LibraryFixture.h"
#include "StoreTestSupport.h"
#include "TestEnvironment.h"

#include "downloads/DownloadManager.h"
#include "foundation/JSONStore.h"
#include "foundation/Localized.h"
#include "maintenance/SyncManager.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace StoreTest;
using namespace LibraryFixture;

class UserLibraryTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Replaced in every init, so each test starts with an empty keychain and none sees a PIN or
    // password left by another.
    std::shared_ptr<MemoryKeychain> m_keychain;

    // Six items: movies 1 to 3, series 10 and 11, and live channel 5. Tests refer to them as
    // movie-1, series-10 and so on.
    static PlaylistContent fixture()
    {
        MediaItem serie = series(QStringLiteral("10"), QStringLiteral("Serie"));
        MediaItem other = series(QStringLiteral("11"), QStringLiteral("Otra"));
        return catalogue({ movie(QStringLiteral("1"), QStringLiteral("Uno")), movie(QStringLiteral("2"), QStringLiteral("Dos")),
            movie(QStringLiteral("3"), QStringLiteral("Tres")), serie, other,
            StoreTest::item(MediaKind::live, QStringLiteral("5"), QStringLiteral("Canal")) });
    }

    // A missing or unreadable recents.json comes back as an empty list, so callers cannot tell an
    // absent file from an empty array.
    static QList<RecentEntry> recentsOnDisk()
    {
        const std::optional<QList<RecentEntry>> entries = RecentEntry::listFromJson(readJson(QStringLiteral("recents.json")));
        return entries.value_or(QList<RecentEntry>());
    }

    static QStringList itemIDs(const QList<RecentEntry> &entries)
    {
        QStringList result;
        for (const RecentEntry &entry : entries)
            result.append(entry.itemID);
        return result;
    }

    // Reads the file's top-level array in order, so comparisons also check how the store ordered
    // the keys. A non-string element becomes an empty string.
    static QStringList keysOnDisk(const QString &file)
    {
        QStringList keys;
        for (const QJsonValue &value : readJson(file).toArray())
            keys.append(value.toString());
        return keys;
    }

private Q_SLOTS:
    void init()
    {
        // Each test starts from an empty folder, so the store loads no library files left by an
        // earlier test.
        clearDataFolder();
        m_keychain = std::make_shared<MemoryKeychain>();
        Keychain::setBackend(m_keychain);
        // The store takes its language from the settings, "system" by default.
        Localized::setSystemLanguagesForTesting(QStringList { QStringLiteral("es-ES") });
    }

    void cleanup()
    {
        Keychain::setBackend(nullptr);
        // Restores real system-language detection, then the "system" language, so the es-ES
        // override does not leak into the next test.
        Localized::setSystemLanguagesForTesting(std::nullopt);
        Localized::setCurrent(AppLanguage::system);
    }

    // --- Progress reports --------------------------------------------------------------------

    void progressIsRecordedOnlyForOnDemandTitlesOverAMinute_data()
    {
        // A report is kept only when it is on demand, has a playlist and lasts more than 60 s. A
        // duration of exactly 60 is rejected, and so is NaN, because every comparison with NaN is
        // false.
        QTest::addColumn<bool>("live");
        QTest::addColumn<bool>("withPlaylist");
        QTest::addColumn<double>("duration");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("61 s") << false << true << 61.0 << true;
        QTest::newRow("exactly 60 s") << false << true << 60.0 << false;
        QTest::newRow("duration not a number") << false << true << std::nan("") << false;
        QTest::newRow("live") << true << true << 3600.0 << false;
        QTest::newRow("no playlist") << false << false << 3600.0 << false;
    }

    void progressIsRecordedOnlyForOnDemandTitlesOverAMinute()
    {
        QFETCH(bool, live);
        QFETCH(bool, withPlaylist);
        QFETCH(double, duration);
        QFETCH(bool, recorded);
        Store store(fixture());
        PlaybackRequest request = movieRequest(store.id(), QStringLiteral("1"), QStringLiteral("Uno"));
        request.isLive = live;
        if (!withPlaylist)
            request.playlistID.reset();
        // Spies on the shared managers, which outlive the Store, so they only count what this
        // report sends.
        QSignalSpy syncs(&SyncManager::shared(), &SyncManager::scheduleRequested);
        QSignalSpy purges(&DownloadManager::shared(), &DownloadManager::purgeRequested);

        store->recordProgress(request, 10, duration);
        // Waits for the background write before recentsOnDisk reads the file.
        store->waitForLibraryWrites();

        QCOMPARE(store->recents().size(), recorded ? 1 : 0);
        QCOMPARE(recentsOnDisk().size(), recorded ? 1 : 0);
        QCOMPARE(syncs.size(), recorded ? 1 : 0);
        // The download that is playing is spared when the finished ones marked for deletion go.
        QCOMPARE(purges.size(), recorded ? 1 : 0);
        if (recorded) {
            // The purge request names the library key of the title being reported.
            QCOMPARE(purges.constFirst().at(0).toString(), key(store.id(), QStringLiteral("movie-1")));
            const RecentEntry entry = store->recents().constFirst();
            QCOMPARE(entry.itemID, QStringLiteral("movie-1"));
            QCOMPARE(entry.position, 10.0);
            QCOMPARE(entry.duration, duration);
            // The store asks for a sync 8 seconds out, the same delay the round-trip test passes
            // to schedule.
            QCOMPARE(syncs.constFirst().at(0).toDouble(), 8.0);
        }
    }

    void reportedTitleMovesToTheFrontWithItsNewPosition()
    {
        Store store(fixture());
        store->recordProgress(movieRequest(store.id(), QStringLiteral("1"), QStringLiteral("Uno")), 100, 3600);
        store->recordProgress(movieRequest(store.id(), QStringLiteral("2"), QStringLiteral("Dos")), 100, 3600);
        // The model already shows newest first before any wait, because it follows the in-memory
        // list.
        QCOMPARE(ids(store->recentListModel()->items()), (QStringList { QStringLiteral("movie-2"), QStringLiteral("movie-1") }));

        // Reporting movie-1 again moves its single entry to the front instead of adding a second
        // one.
        store->recordProgress(movieRequest(store.id(), QStringLiteral("1"), QStringLiteral("Uno")), 900, 3600);
        store->waitForLibraryWrites();

        QCOMPARE(itemIDs(store->recents()), (QStringList { QStringLiteral("movie-1"), QStringLiteral("movie-2") }));
        QCOMPARE(store->recents().constFirst().position, 900.0);
        // The file holds the same list in the same order as memory.
        QCOMPARE(recentsOnDisk(), store->recents());
    }

    void downloadedCopyIsRememberedByItsRemoteAddress()
    {
        Store store(fixture());
        PlaybackRequest request = movieRequest(store.id(), QStringLiteral("1"), QStringLiteral("Uno"));
        const QUrl remote = request.url;
        request.remoteURL = remote;
        // The request now plays a local file, and remoteURL keeps the panel address it was
        // downloaded from.
        request.url = QUrl::fromLocalFile(AppPaths::file(QStringLiteral("Downloads/uno.mkv")));

        store->recordProgress(request, 100, 3600);

        // The history remembers the stripped remote address, not the local path, so the entry
        // survives the download being removed.
        QCOMPARE(store->recents().constFirst().url, PanelStreamAddress::stripped(remote));
    }

    void historyKeepsOneEntryPerSeries_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::newRow("linked by series item") << true;
        QTest::newRow("linked only by title") << false;
    }

    void historyKeepsOneEntryPerSeries()
    {
        QFETCH(bool, linked);
        Store store(fixture());
        // Episodes carry series-10 in the linked row and no series link in the other, so the
        // second row depends on matching by title alone.
        const std::optional<QString> seriesID = linked ? std::optional<QString>(QStringLiteral("series-10")) : std::nullopt;
        const Playlist elsewhere = panelPlaylist(QStringLiteral("Otra lista"));

        // Episode 2 in another playlist is reported first and ends up last.
        store->recordProgress(episodeRequest(elsewhere.id, seriesID, QStringLiteral("Serie"), QStringLiteral("2"), 1, 2), 100, 1800);
        store->recordProgress(movieRequest(store.id(), QStringLiteral("1"), QStringLiteral("Uno")), 100, 3600);
        store->recordProgress(episodeRequest(store.id(), seriesID, QStringLiteral("Serie"), QStringLiteral("2"), 1, 2), 100, 1800);
        // The title is lower case here, yet it replaces episode-2 of this playlist in both rows.
        // Only one entry per series per playlist is kept: 4 reports give 3 entries.
        store->recordProgress(episodeRequest(store.id(), seriesID, QStringLiteral("serie"), QStringLiteral("3"), 1, 3), 100, 1800);

        const QList<RecentEntry> entries = store->recents();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.at(0).itemID, QStringLiteral("episode-3"));
        QCOMPARE(entries.at(0).playlistID, store.id());
        QCOMPARE(entries.at(1).itemID, QStringLiteral("movie-1"));
        // The same series in another playlist keeps its entry.
        QCOMPARE(entries.at(2).itemID, QStringLiteral("episode-2"));
        QCOMPARE(entries.at(2).playlistID, elsewhere.id);
    }

    void historyNeverHoldsMoreThan200Entries()
    {
        Store store(fixture());
        // Ids 1001 to 1201 give 201 distinct movies. With a cap of 200 the oldest, movie-1001, is
        // dropped, leaving movie-1201 first and movie-1002 last.
        for (int i = 1; i <= 201; ++i)
            store->recordProgress(movieRequest(store.id(), QString::number(1000 + i), QStringLiteral("Película %1").arg(i)), 100, 3600);
        store->waitForLibraryWrites();

        QCOMPARE(store->recents().size(), 200);
        QCOMPARE(store->recents().constFirst().itemID, QStringLiteral("movie-1201"));
        QCOMPARE(store->recents().constLast().itemID, QStringLiteral("movie-1002"));
        QCOMPARE(recentsOnDisk().size(), 200);
    }

    void burstOfReportsLeavesTheNewestWholeFile()
    {
        Store store(fixture());
        // 400 reports cycle over movies 1, 2 and 3. The last one, i = 399, is movie-1 at position
        // 100 + 399 = 499, so the file must hold that newest state and still parse.
        for (int i = 0; i < 400; ++i) {
            const QString number = QString::number(1 + i % 3);
            store->recordProgress(movieRequest(store.id(), number, QStringLiteral("Película ") + number), 100 + i, 3600);
        }
        store->waitForLibraryWrites();

        const std::optional<QJsonValue> onDisk = JSONStore::read(AppPaths::file(QStringLiteral("recents.json")));
        QVERIFY(onDisk);
        // Parsing the whole file back proves the writes did not leave it truncated or
        // half-written.
        QCOMPARE(RecentEntry::listFromJson(*onDisk), std::optional<QList<RecentEntry>>(store->recents()));
        QCOMPARE(store->recents().constFirst().position, 499.0);
    }

    void mainThreadWriteOfTheHistoryIsNotOvertakenByAnOlderCopy()
    {
        Store store(fixture());
        // Fifty quick reports may leave background history writes still queued.
        for (int i = 0; i < 50; ++i)
            store->recordProgress(movieRequest(store.id(), QString::number(1 + i % 3), QStringLiteral("Película")), 100 + i, 3600);
        // Clearing writes on the main thread while the background copies may still be queued.
        store->clearRecents();
        store->waitForLibraryWrites();

        // The empty list written by clearRecents must be the final file, and no queued older copy
        // may overwrite it.
        QCOMPARE(recentsOnDisk(), QList<RecentEntry>());
    }

    void historyStoresPanelAddressesWithoutTheAccount()
    {
        Store store(fixture());
        // An episode that is not in the catalogue: its history card plays from the stored address.
        store->recordProgress(episodeRequest(store.id(), std::nullopt, QStringLiteral("Especial"), QStringLiteral("77"), 1, 1), 100, 1800);
        store->waitForLibraryWrites();

        const QByteArray file = readFile(QStringLiteral("recents.json"));
        // The account's password and user name must not appear in recents.json. The stored URL
        // holds a placeholder instead.
        QVERIFY(!file.contains(password.toUtf8()));
        QVERIFY(!file.contains("usuario"));
        QVERIFY(PanelStreamAddress::holdsPlaceholder(store->recents().constFirst().url));

        const MediaItem card = store->recentListModel()->items().constFirst();
        // The card's address is rebuilt into a full panel address for series/77.mp4.
        QCOMPARE(urlOf(card.directURL), std::optional<QUrl>(panelAddress(QStringLiteral("series"), QStringLiteral("77.mp4"))));
    }

    // --- The end of a title ------------------------------------------------------------------

    void pastNinetyFivePercentTheTitleCountsAsFinished_data()
    {
        // With a duration of 3600 s, 95 % is 3420 s, which is not enough to count. 3456 s is 96 %,
        // and 4000 s, past the end, also counts. A negative position never finishes.
        QTest::addColumn<double>("position");
        QTest::addColumn<bool>("finished");
        QTest::newRow("96 %") << 3456.0 << true;
        QTest::newRow("past the end") << 4000.0 << true;
        QTest::newRow("exactly 95 %") << 3420.0 << false;
        QTest::newRow("negative position") << -50.0 << false;
    }

    void pastNinetyFivePercentTheTitleCountsAsFinished()
    {
        QFETCH(double, position);
        QFETCH(bool, finished);
        Store store(fixture());
        const PlaybackRequest request = movieRequest(store.id(), QStringLiteral("1"), QStringLiteral("Uno"));
        // This first report creates the history entry that a finishing report must remove.
        store->recordProgress(request, 600, 3600);
        // Created after the first report, so it only counts the finish signal sent by the second.
        QSignalSpy finishedTitles(&DownloadManager::shared(), &DownloadManager::titleFinished);

        store->recordProgress(request, position, 3600);
        store->waitForLibraryWrites();

        QCOMPARE(finishedTitles.size(), finished ? 1 : 0);
        QCOMPARE(store->recents().isEmpty(), finished);
        QCOMPARE(recentsOnDisk().isEmpty(), finished);
        QCOMPARE(store->watched().contains(key(store.id(), QStringLiteral("movie-1"))), finished);
    }

    void finishedMovieLeavesHistoryAndWatchLater()
    {
        Store store(fixture());
        const MediaItem uno = movie(QStringLiteral("1"), QStringLiteral("Uno"));
        store->toggleWatchLater(uno);
        const PlaybackRequest request = movieRequest(store.id(), QStringLiteral("1"), QStringLiteral("Uno"));
        store->recordProgress(request, 600, 3600);
        QSignalSpy finishedTitles(&DownloadManager::shared(), &DownloadManager::titleFinished);

        // Marking by hand has the same effect as passing 95 %. The signal carries the request
        // unchanged.
        store->markFinished(request);
        store->waitForLibraryWrites();

        QCOMPARE(finishedTitles.size(), 1);
        QCOMPARE(finishedTitles.constFirst().at(0).value<PlaybackRequest>(), request);
        QVERIFY(store->recents().isEmpty());
        QVERIFY(recentsOnDisk().isEmpty());
        QVERIFY(store->recentListModel()->items().isEmpty());
        // watched.json gets the movie's key, and watch-later.json is rewritten as an empty array.
        QCOMPARE(keysOnDisk(QStringLiteral("watched.json")), QStringList { key(store.id(), QStringLiteral("movie-1")) });
        QVERIFY(!store->isInWatchLater(uno));
        QCOMPARE(keysOnDisk(QStringLiteral("watch-later.json")), QStringList());
        QCOMPARE(ids(store->seenMoviesListModel()->items()), QStringList { QStringLiteral("movie-1") });
    }

    void titleWithoutItsLibraryKeyIsNotMarked()
    {
        Store store(fixture());
        PlaybackRequest request = movieRequest(store.id(), QStringLiteral("1"), QStringLiteral("Uno"));
        // Without an itemID there is no library key, so nothing is marked and no finish signal
        // goes out.
        request.itemID.reset();
        QSignalSpy finishedTitles(&DownloadManager::shared(), &DownloadManager::titleFinished);
        store->markFinished(request);
        QCOMPARE(finishedTitles.size(), 0);
        QVERIFY(store->watched().isEmpty());
    }

    void finishedEpisodeMarksItsSeriesAndTakesItOutOfWatchLater()
    {
        Store store(fixture());
        const MediaItem serie = series(QStringLiteral("10"), QStringLiteral("Serie"));
        store->toggleWatchLater(serie);
        const PlaybackRequest request
            = episodeRequest(store.id(), QStringLiteral("series-10"), QStringLiteral("Serie"), QStringLiteral("5"), 1, 5);
        store->recordProgress(request, 100, 1800);

        // 1750 of 1800 s is about 97 %, past the threshold. This marks episode 5 and the series as
        // watched, takes the series out of watch later and drops the history entry.
        store->recordProgress(request, 1750, 1800);

        QVERIFY(store->isWatchedEpisode(QStringLiteral("5")));
        QVERIFY(store->watched().contains(key(store.id(), QStringLiteral("series-10"))));
        QVERIFY(!store->isInWatchLater(serie));
        QVERIFY(store->recents().isEmpty());
    }

    void episodeMarkedFromItsMenuLeavesTheSeriesInWatchLater()
    {
        Store store(fixture());
        const MediaItem serie = series(QStringLiteral("10"), QStringLiteral("Serie"));
        store->toggleWatchLater(serie);

        // Marking from the menu sets only the episode's mark. The series stays unwatched and keeps
        // its place in watch later.
        store->toggleWatchedEpisode(QStringLiteral("5"));

        QVERIFY(store->isWatchedEpisode(QStringLiteral("5")));
        QVERIFY(!store->watched().contains(key(store.id(), QStringLiteral("series-10"))));
        QVERIFY(store->isInWatchLater(serie));

        // A second toggle clears the mark, and watched.json is rewritten empty.
        store->toggleWatchedEpisode(QStringLiteral("5"));
        QVERIFY(!store->isWatchedEpisode(QStringLiteral("5")));
        QCOMPARE(keysOnDisk(QStringLiteral("watched.json")), QStringList());
    }

    void watchedCountCountsTheSelectedPlaylistsMarks()
    {
        Store store(fixture());
        store->toggleWatchedEpisode(QStringLiteral("5"));
        store->toggleWatchedEpisode(QStringLiteral("7"));
        // Episode 6 is marked under another playlist, so the count for the selected one ignores
        // it.
        store->setWatched(true, panelPlaylist(QStringLiteral("Otra")).id, QStringLiteral("episode-6"));
        QList<Episode> episodes;
        for (const char *id : { "5", "6", "7", "8" }) {
            Episode episode;
            episode.episodeID = QString::fromLatin1(id);
            episodes.append(episode);
        }
        // Of 5, 6, 7 and 8, only 5 and 7 carry marks for the selected playlist.
        QCOMPARE(store->watchedCount(episodes), 2);
    }

    // --- Favourites and watch later ----------------------------------------------------------

    void favouriteToggleWritesTheSortedFileAndAsksForASync()
    {
        Store store(fixture());
        QSignalSpy syncs(&SyncManager::shared(), &SyncManager::scheduleRequested);
        // Added as 2 then 1, yet the file lists movie-1 first: favorites.json is written sorted.
        store->toggleFavorite(movie(QStringLiteral("2"), QStringLiteral("Dos")));
        store->toggleFavorite(movie(QStringLiteral("1"), QStringLiteral("Uno")));

        QVERIFY(store->isFavorite(movie(QStringLiteral("1"), QStringLiteral("Uno"))));
        QCOMPARE(store->favoritesTotal(), 2);
        QCOMPARE(keysOnDisk(QStringLiteral("favorites.json")),
            (QStringList { key(store.id(), QStringLiteral("movie-1")), key(store.id(), QStringLiteral("movie-2")) }));
        QCOMPARE(store->favoriteListModel()->items().size(), 2);
        // Each toggle asks for one sync, again with the 8-second delay.
        QCOMPARE(syncs.size(), 2);
        QCOMPARE(syncs.constLast().at(0).toDouble(), 8.0);

        store->toggleFavorite(movie(QStringLiteral("2"), QStringLiteral("Dos")));
        QCOMPARE(keysOnDisk(QStringLiteral("favorites.json")), QStringList { key(store.id(), QStringLiteral("movie-1")) });
        QCOMPARE(ids(store->favoriteListModel()->items()), QStringList { QStringLiteral("movie-1") });
    }

    void watchLaterPutsNewEntriesFirst()
    {
        Store store(fixture());
        // Watch later is kept newest first, both in memory and in watch-later.json.
        store->toggleWatchLater(movie(QStringLiteral("1"), QStringLiteral("Uno")));
        store->toggleWatchLater(series(QStringLiteral("10"), QStringLiteral("Serie")));
        store->toggleWatchLater(movie(QStringLiteral("2"), QStringLiteral("Dos")));

        const QStringList expected { key(store.id(), QStringLiteral("movie-2")), key(store.id(), QStringLiteral("series-10")),
            key(store.id(), QStringLiteral("movie-1")) };
        QCOMPARE(store->watchLater(), expected);
        QCOMPARE(keysOnDisk(QStringLiteral("watch-later.json")), expected);
        QCOMPARE(ids(store->watchLaterListModel()->items()),
            (QStringList { QStringLiteral("movie-2"), QStringLiteral("series-10"), QStringLiteral("movie-1") }));
        QCOMPARE(store->watchLaterTotal(), 3);

        // Removing the middle entry keeps the others in their order.
        store->toggleWatchLater(series(QStringLiteral("10"), QStringLiteral("Serie")));
        QCOMPARE(keysOnDisk(QStringLiteral("watch-later.json")),
            (QStringList { key(store.id(), QStringLiteral("movie-2")), key(store.id(), QStringLiteral("movie-1")) }));
    }

    void withoutASelectedPlaylistTogglesDoNothing()
    {
        // A bare AppStore with no selected playlist: toggles have nothing to attach a key to.
        AppStore store;
        const MediaItem uno = movie(QStringLiteral("1"), QStringLiteral("Uno"));
        store.toggleFavorite(uno);
        store.toggleWatchLater(uno);
        store.toggleWatchedEpisode(QStringLiteral("5"));
        QVERIFY(!store.isFavorite(uno));
        QCOMPARE(store.favoritesTotal(), 0);
        QCOMPARE(store.watchLaterTotal(), 0);
        QVERIFY(store.favorites().isEmpty());
        // No library file is created either.
        QVERIFY(!QFileInfo::exists(AppPaths::file(QStringLiteral("favorites.json"))));
    }

    void totalsCountOnlyTheSelectedPlaylist()
    {
        const Playlist other = panelPlaylist(QStringLiteral("Otra"));
        // A favourite from another playlist is on disk before the store loads.
        writeFile(QStringLiteral("favorites.json"), QJsonDocument(QJsonArray { key(other.id, QStringLiteral("movie-1")) }).toJson());
        Store store(fixture());
        store->toggleFavorite(movie(QStringLiteral("2"), QStringLiteral("Dos")));
        QCOMPARE(store->favorites().size(), 2);
        // favorites() holds every playlist's keys, so it has 2 here, while the total and the model
        // count only the selected playlist.
        QCOMPARE(store->favoritesTotal(), 1);
        QCOMPARE(ids(store->favoriteListModel()->items()), QStringList { QStringLiteral("movie-2") });
    }

    // --- History questions -------------------------------------------------------------------

    void parseEpisodeTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("season");
        QTest::addColumn<qint64>("episode");
        // A title parses as "name · T<season>E<episode>" with the marker at the very end and the
        // name trimmed. A missing middle dot, an empty name or trailing text all reject it.
        QTest::newRow("series title") << QStringLiteral("Serie \u00B7 T1E2") << true << QStringLiteral("Serie") << qint64(1) << qint64(2);
        QTest::newRow("name trimmed") << QStringLiteral("  La Casa \u00B7 T12E105") << true << QStringLiteral("La Casa") << qint64(12)
                                      << qint64(105);
        QTest::newRow("no middle dot") << QStringLiteral("Serie T1E2") << false << QString() << qint64(0) << qint64(0);
        QTest::newRow("empty name") << QStringLiteral(" \u00B7 T1E2") << false << QString() << qint64(0) << qint64(0);
        QTest::newRow("marker not at the end") << QStringLiteral("Serie \u00B7 T1E2 (HD)") << false << QString() << qint64(0) << qint64(0);
        QTest::newRow("plain movie") << QStringLiteral("Película") << false << QString() << qint64(0) << qint64(0);
    }

    void parseEpisodeTitle()
    {
        QFETCH(QString, title);
        QFETCH(bool, parses);
        const std::optional<AppStore::EpisodeTitle> parsed = AppStore::parseEpisodeTitle(title);
        QCOMPARE(parsed.has_value(), parses);
        // Rows that do not parse have no name or numbers to check.
        if (!parses)
            return;
        QFETCH(QString, name);
        QFETCH(qint64, season);
        QFETCH(qint64, episode);
        QCOMPARE(parsed->name, name);
        QCOMPARE(parsed->season, season);
        QCOMPARE(parsed->episode, episode);
    }

    void pendingEpisodeComesFromTheNewestEntry()
    {
        Store store(fixture());
        const MediaItem serie = series(QStringLiteral("10"), QStringLiteral("Serie"));
        // With no history for the series there is nothing to resume.
        QCOMPARE(store->pendingEpisode(serie), std::nullopt);

        // No series link and no numbers: the title tells the episode.
        store->recordProgress(episodeRequest(store.id(), std::nullopt, QStringLiteral("serie"), QStringLiteral("25"), 2, 5), 100, 1800);
        // Found through the title "serie", which matches "Serie" regardless of case, even with no
        // series link.
        QCOMPARE(store->pendingEpisode(serie), std::optional<AppStore::PendingEpisode>({ 2, 5 }));

        store->recordProgress(
            episodeRequest(store.id(), QStringLiteral("series-10"), QStringLiteral("Serie"), QStringLiteral("31"), 3, 1), 100, 1800);
        // The newest entry for the series wins, so its season 3 episode 1 replaces 2 and 5. Series
        // 11 has no entry.
        QCOMPARE(store->pendingEpisode(serie), std::optional<AppStore::PendingEpisode>({ 3, 1 }));
        QCOMPARE(store->pendingEpisode(series(QStringLiteral("11"), QStringLiteral("Otra"))), std::nullopt);
    }

    void recentEntryFindsTheItemsResumePoint()
    {
        Store store(fixture());
        store->recordProgress(movieRequest(store.id(), QStringLiteral("2"), QStringLiteral("Dos")), 321, 3600);
        QCOMPARE(store->recentEntry(store.id(), QStringLiteral("movie-2"))->position, 321.0);
        QCOMPARE(store->recentEntry(store.id(), QStringLiteral("movie-1")), std::nullopt);
    }

    void forgettingASeriesRemovesEveryEpisode()
    {
        const Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        const Playlist elsewhere = panelPlaylist(QStringLiteral("Otra lista"));
        // Builds entries directly: kind is series whenever a series item id is given, and every
        // entry gets fixed values for the other fields.
        const auto entry = [](const QUuid &playlistID, const QString &itemID, const QString &title, std::optional<QString> seriesItemID) {
            RecentEntry recent;
            recent.playlistID = playlistID;
            recent.itemID = itemID;
            recent.title = title;
            recent.kind = seriesItemID ? MediaKind::series : MediaKind::movie;
            recent.url = QUrl(QStringLiteral("http://example.com/x.mp4"));
            recent.position = 100;
            recent.duration = 1800;
            recent.watchedAt = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());
            recent.seriesItemID = seriesItemID;
            return recent;
        };
        const QList<RecentEntry> history { entry(panel.id, QStringLiteral("episode-1"), QStringLiteral("Serie \u00B7 T1E1"),
                                               QStringLiteral("series-10")),
            // Linked only by its title.
            entry(panel.id, QStringLiteral("episode-2"), QStringLiteral("serie \u00B7 T1E2"), std::nullopt),
            entry(panel.id, QStringLiteral("movie-1"), QStringLiteral("Uno"), std::nullopt),
            entry(elsewhere.id, QStringLiteral("episode-3"), QStringLiteral("Serie \u00B7 T1E3"), QStringLiteral("series-10")) };
        // Written before the Store exists, so the store loads this history at startup.
        writeFile(QStringLiteral("recents.json"), QJsonDocument(RecentEntry::listToJson(history).toArray()).toJson());
        // Opens with panel as the selected playlist, so the entries for panel.id are this store's
        // own.
        Store store(fixture(), panel);

        store->forgetFromHistory(series(QStringLiteral("10"), QStringLiteral("Serie")));
        store->waitForLibraryWrites();

        // Episodes 1 and 2 go, one linked and one matched by title. movie-1 stays, and so does
        // episode-3, which belongs to another playlist.
        QCOMPARE(itemIDs(store->recents()), (QStringList { QStringLiteral("movie-1"), QStringLiteral("episode-3") }));
        QCOMPARE(recentsOnDisk(), store->recents());
        // The model shows only the selected playlist, so episode-3 is absent there.
        QCOMPARE(ids(store->recentListModel()->items()), QStringList { QStringLiteral("movie-1") });
    }

    void clearingAnEmptyHistoryStillWritesTheFile()
    {
        Store store(fixture());
        QSignalSpy syncs(&SyncManager::shared(), &SyncManager::scheduleRequested);
        store->clearRecents();
        // Even with no history, clearing writes an empty array and asks for exactly one sync.
        QCOMPARE(readJson(QStringLiteral("recents.json")).toArray(), QJsonArray());
        QCOMPARE(syncs.size(), 1);
    }

    void clearingKeepsOtherPlaylistsHistory()
    {
        Store store(fixture());
        const Playlist elsewhere = panelPlaylist(QStringLiteral("Otra lista"));
        store->recordProgress(movieRequest(elsewhere.id, QStringLiteral("1"), QStringLiteral("Uno")), 100, 3600);
        store->recordProgress(movieRequest(store.id(), QStringLiteral("2"), QStringLiteral("Dos")), 100, 3600);
        // Only the selected playlist's entries go, and the other playlist's entry stays in the
        // history.
        store->clearRecents();
        QCOMPARE(store->recents().size(), 1);
        QCOMPARE(store->recents().constFirst().playlistID, elsewhere.id);
        QVERIFY(store->recentListModel()->items().isEmpty());
    }

    // --- Parental lock -----------------------------------------------------------------------

    void removingThePINTurnsParentalControlOff()
    {
        Store store(fixture());
        // The PIN is put in the keychain under the parental account so that removing it has
        // something to delete.
        Keychain::set(QStringLiteral("1234"), QString::fromLatin1(Keychain::parentalPinAccount));
        store->setHasParentalPIN(true);
        AppSettings settings = store->settings();
        settings.parental.enabled = true;
        store->setSettings(settings);
        store->setParentalUnlocked(true);

        // Removing the PIN deletes the keychain entry, locks the store and turns parental control
        // off, both in memory and in settings.json.
        store->removeParentalPIN();

        QVERIFY(!store->hasParentalPIN());
        QVERIFY(!store->parentalUnlocked());
        QVERIFY(!Keychain::get(QString::fromLatin1(Keychain::parentalPinAccount)));
        QVERIFY(!store->settings().parental.enabled);
        // The default of true makes a missing field fail the check, so the file must store false.
        QCOMPARE(readJson(QStringLiteral("settings.json")).toObject().value("parental").toObject().value("enabled").toBool(true), false);
        QVERIFY(store->blockedItemIDs().isEmpty());
    }

    void lockingLeavesTheSystemSections_data()
    {
        // Sections are passed as int so they can be table columns. Settings and playlists fall
        // back to home, and live stays where it is.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("after");
        QTest::newRow("settings") << int(AppSection::settings) << int(AppSection::home);
        QTest::newRow("playlists") << int(AppSection::playlists) << int(AppSection::home);
        QTest::newRow("live") << int(AppSection::live) << int(AppSection::live);
    }

    void lockingLeavesTheSystemSections()
    {
        QFETCH(int, from);
        QFETCH(int, after);
        Store store(fixture());
        store->setSection(AppSection(from));
        store->setParentalUnlocked(true);

        // After locking, the group must follow the section the store lands on.
        store->lockParental();

        QVERIFY(!store->parentalUnlocked());
        QCOMPARE(store->section(), AppSection(after));
        QCOMPARE(store->group(), appSectionGroup(AppSection(after)));
    }
};

QTEST_GUILESS_MAIN(UserLibraryTest)
#include "tst_userlibrary.moc"
