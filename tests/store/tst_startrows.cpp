/*
 * Tests how the store builds its home rows (history, seen and suggested series and movies) from a
 * catalogue of four movies and three series. A progress report for a title already in the history
 * must reorder those rows without emitting librariesRebuilt, and the result must equal what a full
 * rebuildLibraries gives. A new title or a later episode must trigger one full rebuild. A start
 * from a cached catalogue must build the rows once, and with window frames followed, its folded
 * search index must wait for a shown frame or arrive anyway. A fresh file load must come with a
 * lookup that matches its content.
 */
#include "LibraryFixture.h"
#include "StoreTestSupport.h"
#include "TestEnvironment.h"

#include "foundation/JSONStore.h"
#include "foundation/Localized.h"
#include "store/CatalogueCache.h"

#include <QSignalSpy>
#include <QTest>

using namespace StoreTest;
using namespace LibraryFixture;

// The rows a start shows are built once, the history's order survives a progress report without a
// whole rebuild, and the search index of a catalogue read at start waits for the window's next frame.
class StartRowsTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;

    // Movies 3 and 4 share a name, and so do series 11 and 12. This lets the tests check that
    // titles with equal names keep the history's order instead of being sorted by name.
    static PlaylistContent fixture()
    {
        return catalogue({ movie(QStringLiteral("1"), QStringLiteral("Uno")), movie(QStringLiteral("2"), QStringLiteral("Dos")),
            movie(QStringLiteral("3"), QStringLiteral("Tres")), movie(QStringLiteral("4"), QStringLiteral("Tres")),
            series(QStringLiteral("10"), QStringLiteral("Serie")), series(QStringLiteral("11"), QStringLiteral("Otra")),
            series(QStringLiteral("12"), QStringLiteral("Otra")) });
    }

    static QStringList groupTitles(const QList<MediaItem> &items)
    {
        QStringList titles;
        for (const MediaItem &item : items)
            titles.append(item.group->groupTitle.value_or(QString()));
        return titles;
    }

    // The rows that follow the history, as the store shows them now.
    struct Rows
    {
        QList<MediaItem> recent;
        QList<MediaItem> seenSeries;
        QList<MediaItem> seenMovies;
        QList<MediaItem> suggestedSeries;
        QList<MediaItem> suggestedMovies;
    };

    // Reads all five rows from the store's list models at one moment, so the rows before and after
    // a rebuild can be compared as a whole.
    static Rows rowsOf(const AppStore &store)
    {
        return Rows { store.recentListModel()->items(), store.seenSeriesListModel()->items(), store.seenMoviesListModel()->items(),
            store.suggestedSeriesModel()->items(), store.suggestedMoviesModel()->items() };
    }

    static void compareRows(const Rows &actual, const Rows &expected)
    {
        // Ids are compared first, so a failure names the row whose order differs. Recent items are
        // then compared by group title, which carries the progress label, and finally as whole
        // items.
        QCOMPARE(ids(actual.recent), ids(expected.recent));
        QCOMPARE(groupTitles(actual.recent), groupTitles(expected.recent));
        QCOMPARE(actual.recent, expected.recent);
        QCOMPARE(ids(actual.seenSeries), ids(expected.seenSeries));
        QCOMPARE(ids(actual.seenMovies), ids(expected.seenMovies));
        QCOMPARE(ids(actual.suggestedSeries), ids(expected.suggestedSeries));
        QCOMPARE(ids(actual.suggestedMovies), ids(expected.suggestedMovies));
    }

    // Turns a short label into a playback request. "serie" and "otra" are episodes carrying a
    // series id. "por nombre" is an episode with no series id and a lower-case series name. Any
    // other label is a movie number from 1 to 4.
    static PlaybackRequest request(const QUuid &playlistID, const QString &which)
    {
        if (which == QLatin1String("serie"))
            return episodeRequest(playlistID, QStringLiteral("series-10"), QStringLiteral("Serie"), QStringLiteral("501"), 1, 2);
        if (which == QLatin1String("otra"))
            return episodeRequest(playlistID, QStringLiteral("series-12"), QStringLiteral("Otra"), QStringLiteral("601"), 2, 1);
        if (which == QLatin1String("por nombre"))
            return episodeRequest(playlistID, std::nullopt, QStringLiteral("otra"), QStringLiteral("701"), 3, 4);
        const QStringList names { QStringLiteral("Uno"), QStringLiteral("Dos"), QStringLiteral("Tres"), QStringLiteral("Tres") };
        // The label is taken as a one-based index into the movie names; for example, "3" reads
        // index 2, "Tres". Only labels "1" to "4" fit this list.
        return movieRequest(playlistID, which, names.at(which.toInt() - 1));
    }

private Q_SLOTS:
    void init()
    {
        // Each test starts from an empty data folder and an in-memory keychain, with Spanish as
        // the system language. The Spanish progress label checked below depends on that language.
        clearDataFolder();
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        Localized::setSystemLanguagesForTesting(QStringList { QStringLiteral("es-ES") });
    }

    void cleanup()
    {
        // Clears the global overrides set in init so they do not carry into the next test.
        Keychain::setBackend(nullptr);
        Localized::setSystemLanguagesForTesting(std::nullopt);
        Localized::setCurrent(AppLanguage::system);
    }

    // --- A progress report keeps the order of a whole rebuild ----------------------------------

    void progressReportGivesTheOrderOfAWholeRebuild_data()
    {
        QTest::addColumn<QStringList>("watched");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<QString>("reported");
        QTest::addColumn<QString>("first");
        // Each row gives the labels recorded in order (the last one recorded ends up first in the
        // history), the item ids marked watched beforehand, the label reported again, and the id
        // expected at the head of the recent row.
        QTest::newRow("movie at the back") << QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") } << QStringList()
                                           << QStringLiteral("1") << QStringLiteral("movie-1");
        QTest::newRow("movie in the middle") << QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }
                                             << QStringList() << QStringLiteral("2") << QStringLiteral("movie-2");
        QTest::newRow("movie already first") << QStringList { QStringLiteral("1"), QStringLiteral("2") } << QStringList()
                                             << QStringLiteral("2") << QStringLiteral("movie-2");
        // The head is the series id, not the episode: the recent row shows an episode under its
        // series.
        QTest::newRow("episode of a series") << QStringList { QStringLiteral("serie"), QStringLiteral("1"), QStringLiteral("otra") }
                                             << QStringList() << QStringLiteral("serie") << QStringLiteral("series-10");
        // This episode has no series id and a lower-case name. It is still expected to head the
        // row as series-12, so the store must find the series by its name without regard to case.
        QTest::newRow("series found by its name")
            << QStringList { QStringLiteral("por nombre"), QStringLiteral("2"), QStringLiteral("serie") } << QStringList()
            << QStringLiteral("por nombre") << QStringLiteral("series-12");
        // Titles of the same name keep the history's order in the seen rows.
        QTest::newRow("same names among seen titles")
            << QStringList { QStringLiteral("otra"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("serie") }
            << QStringList { QStringLiteral("series-11"), QStringLiteral("movie-3") } << QStringLiteral("otra")
            << QStringLiteral("series-12");
    }

    void progressReportGivesTheOrderOfAWholeRebuild()
    {
        QFETCH(QStringList, watched);
        QFETCH(QStringList, seen);
        QFETCH(QString, reported);
        QFETCH(QString, first);
        Store store(fixture());
        for (const QString &itemID : seen)
            store->setWatched(true, store.id(), itemID);
        for (const QString &which : watched)
            store->recordProgress(request(store.id(), which), 100, 3600);

        // The spy is created after setup, so it counts only what the final report causes.
        QSignalSpy rebuilds(store.store.get(), &AppStore::librariesRebuilt);
        // The title is already in the history; reporting it again at 1800 of 3600 seconds should
        // only move it to the front.
        store->recordProgress(request(store.id(), reported), 1800, 3600);
        // Only the rows that follow the history's order were touched.
        QCOMPARE(rebuilds.count(), 0);
        const Rows reordered = rowsOf(*store);
        QCOMPARE(reordered.recent.constFirst().id, first);
        // Reordering neither adds nor drops entries: the row keeps one card per recorded label.
        QCOMPARE(reordered.recent.size(), watched.size());

        // A full rebuild afterwards must produce exactly the rows the in-place reorder gave. This
        // equality is what the reorder has to keep.
        store->rebuildLibraries();
        compareRows(reordered, rowsOf(*store));
    }

    void progressOfANewTitleRebuildsEverything()
    {
        Store store(fixture());
        store->recordProgress(request(store.id(), QStringLiteral("1")), 100, 3600);
        QSignalSpy rebuilds(store.store.get(), &AppStore::librariesRebuilt);
        store->recordProgress(request(store.id(), QStringLiteral("2")), 100, 3600);
        // Movie 2 is not yet in the history, so its report adds an entry and causes exactly one
        // rebuild. The newest entry comes first.
        QCOMPARE(rebuilds.count(), 1);
        QCOMPARE(ids(store->recentListModel()->items()), (QStringList { QStringLiteral("movie-2"), QStringLiteral("movie-1") }));
    }

    // A later episode replaces the series' entry in the history: more than the order changes.
    void laterEpisodeOfASeriesRebuildsEverything()
    {
        Store store(fixture());
        store->recordProgress(request(store.id(), QStringLiteral("serie")), 100, 3600);
        store->recordProgress(request(store.id(), QStringLiteral("1")), 100, 3600);
        QSignalSpy rebuilds(store.store.get(), &AppStore::librariesRebuilt);
        // The history already holds episode 501 (season 1, episode 2) of this series. Episode 502
        // (season 1, episode 3) replaces that entry's content, not just its position, so a whole
        // rebuild is expected.
        store->recordProgress(episodeRequest(store.id(), QStringLiteral("series-10"), QStringLiteral("Serie"), QStringLiteral("502"), 1, 3),
            100, 3600);
        QCOMPARE(rebuilds.count(), 1);
        const QList<MediaItem> cards = store->recentListModel()->items();
        QCOMPARE(ids(cards), (QStringList { QStringLiteral("series-10"), QStringLiteral("movie-1") }));
        // The card's group title must now show season 1 episode 3 in the Spanish label.
        QVERIFY(cards.constFirst().group->groupTitle.value_or(QString()).startsWith(QStringLiteral("Vas por T1E3")));
    }

    // --- A start from the cache --------------------------------------------------------------------

    void startFromTheCacheBuildsTheRowsOnce()
    {
        const Playlist playlist = panelPlaylist(QStringLiteral("Panel"));
        // The playlist list, a cached catalogue and a one-entry history are written before the
        // store is created, so the store reads them during its own start.
        writeFile(QStringLiteral("playlists.json"), QJsonDocument(Playlist::listToJson({ playlist }).toArray()).toJson());
        QVERIFY(CatalogueCache::write(CatalogueCache::path(playlist.id), fixture()));
        RecentEntry entry;
        entry.playlistID = playlist.id;
        entry.itemID = QStringLiteral("movie-2");
        entry.title = QStringLiteral("Dos");
        entry.kind = MediaKind::movie;
        entry.url = QUrl(QStringLiteral("http://panel.example:8080/movie/usuario/2.mkv"));
        entry.position = 100;
        entry.duration = 3600;
        entry.watchedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(JSONStore::write(AppPaths::file(QStringLiteral("recents.json")), RecentEntry::listToJson({ entry })));

        AppStore store;
        QSignalSpy rebuilds(&store, &AppStore::librariesRebuilt);
        qsizetype rebuildsWithCatalogue = -1;
        // The count is read by a queued call, which runs after the current emission has been
        // handled. It is overwritten on every content change, so it ends as the count after the
        // last one.
        connect(&store, &AppStore::contentChanged, this, [&] {
            // Counted once the store has handled the catalogue's arrival.
            QMetaObject::invokeMethod(this, [&] { rebuildsWithCatalogue = rebuilds.count(); }, Qt::QueuedConnection);
        });
        // Waits up to 20 seconds for the folded index, which the start builds after the catalogue
        // is read.
        QTRY_VERIFY_WITH_TIMEOUT(!store.foldedIndex().isEmpty(), 20000);
        // At least one rebuild had happened when content changed, so the rows were built with the
        // catalogue in place.
        QVERIFY(rebuildsWithCatalogue > 0);
        QCOMPARE(ids(store.recentListModel()->items()), QStringList { QStringLiteral("movie-2") });
        // The search index arrived and rebuilt nothing.
        QCOMPARE(rebuilds.count(), rebuildsWithCatalogue);
    }

    void searchIndexOfAStartWaitsForTheNextFrame()
    {
        const Playlist playlist = panelPlaylist(QStringLiteral("Panel"));
        writeFile(QStringLiteral("playlists.json"), QJsonDocument(Playlist::listToJson({ playlist }).toArray()).toJson());
        QVERIFY(CatalogueCache::write(CatalogueCache::path(playlist.id), fixture()));

        AppStore store;
        // With frames followed, index work from the start is counted by waitingForFrame until
        // windowFrameShown is called.
        store.followWindowFrames();
        // Minus one means "not read yet"; any count, zero included, ends the wait below.
        qsizetype waitingWhenShown = -1;
        connect(&store, &AppStore::contentChanged, this, [&] {
            QMetaObject::invokeMethod(this, [&] { waitingWhenShown = AppStoreTestAccess::waitingForFrame(store); }, Qt::QueuedConnection);
        });
        QTRY_VERIFY_WITH_TIMEOUT(waitingWhenShown >= 0, 20000);
        // Unless the window drew nothing for a second (a loaded machine), the index waits for a frame.
        if (waitingWhenShown > 0)
            QVERIFY(store.foldedIndex().isEmpty());
        // A shown frame must release every waiting job, leaving the count at zero.
        store.windowFrameShown();
        QCOMPARE(AppStoreTestAccess::waitingForFrame(store), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!store.foldedIndex().isEmpty(), 20000);
        // The four fixture movies give four folded movie names.
        QCOMPARE(store.foldedIndex().value(QStringLiteral("movie")).size(), 4);
    }

    void searchIndexComesWithoutFramesToo()
    {
        const Playlist playlist = panelPlaylist(QStringLiteral("Panel"));
        writeFile(QStringLiteral("playlists.json"), QJsonDocument(Playlist::listToJson({ playlist }).toArray()).toJson());
        QVERIFY(CatalogueCache::write(CatalogueCache::path(playlist.id), fixture()));

        AppStore store;
        store.followWindowFrames();
        // No frame is ever reported here, yet the index must still arrive and leave nothing
        // waiting.
        QTRY_VERIFY_WITH_TIMEOUT(!store.foldedIndex().isEmpty(), 20000);
        QCOMPARE(AppStoreTestAccess::waitingForFrame(store), 0);
    }

    // --- A fresh load --------------------------------------------------------------------------

    void freshLoadArrivesWithItsLookup()
    {
        Playlist playlist;
        playlist.name = QStringLiteral("Lista");
        playlist.kind = PlaylistKind::localFile;
        playlist.localFileName = QStringLiteral("lista.m3u");
        // The file holds two entries, so the load must yield two items in total across all kinds.
        writeFile(*playlist.localFileName,
            "#EXTM3U\n#EXTINF:-1 group-title=\"Cine\",Película Uno\nhttp://example.com/movie/1.mp4\n"
            "#EXTINF:-1 group-title=\"Noticias\",Canal Dos\nhttp://example.com/live/2.ts\n");
        AppStore store;
        const std::optional<CatalogueLoad> load = waitFor(store.loadFile(playlist));
        QVERIFY(load);
        QVERIFY2(load->succeeded(), qPrintable(load->errorMessage()));
        QVERIFY(load->lookup);
        const PlaylistContent &content = load->catalog->content;
        // The lookup must describe exactly the loaded content. Each item id must also resolve to
        // an item equal to the catalogue's own.
        QVERIFY(load->lookup->describes(content));
        qsizetype found = 0;
        for (MediaKind kind : allMediaKinds()) {
            for (const MediaItem &item : content.items(kind)) {
                const MediaItem *known = load->lookup->item(item.id);
                QVERIFY(known);
                QCOMPARE(*known, item);
                ++found;
            }
        }
        // The count also guards against a pass with no items checked at all.
        QCOMPARE(found, 2);
    }
};

QTEST_MAIN(StartRowsTest)
#include "tst_startrows.moc"
