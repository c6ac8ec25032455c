/*
 * Tests per-playlist sync. syncPhoto turns one playlist's library into a map of tagged keys
 * ("fav:", "later:", "seen:", "prog:") to stamped entries, and applySync merges such a map back
 * in. Each test writes the library files, creates the store, then deletes the files, so any file
 * found afterwards was written by the merge. Favourites and watched marks are replaced per
 * playlist, and watch-later keeps its survivors in order. Progress is decided by timestamp, and
 * panel addresses are rebuilt but stored without the account.
 */
#include "StoreTestSupport.h"
#include "TestEnvironment.h"

#include "foundation/Keychain.h"
#include "model/PanelStreamAddress.h"

#include <QSignalSpy>
#include <QTest>

using namespace StoreTest;

namespace {

const QString panelPassword = QStringLiteral("s3cr3t-del-panel");
const QDateTime eightPM(QDate(2026, 3, 1), QTime(20, 0), QTimeZone::utc());

QString key(const Playlist &playlist, const QString &itemID)
{
    // Library keys join the playlist id text and the item id with "|". Sync keys drop the playlist
    // part and carry a tag instead.
    return playlist.idText() + QLatin1Char('|') + itemID;
}

QStringList keys(const Playlist &playlist, const QStringList &itemIDs)
{
    QStringList result;
    for (const QString &itemID : itemIDs)
        result.append(key(playlist, itemID));
    return result;
}

Playlist listPlaylist()
{
    Playlist playlist;
    playlist.name = QStringLiteral("Lista");
    playlist.kind = PlaylistKind::remoteURL;
    playlist.sourceURLString = QStringLiteral("http://lists.example/tv.m3u");
    return playlist;
}

RecentEntry historyEntry(const Playlist &playlist, const QString &itemID, double position, const QDateTime &watchedAt = eightPM)
{
    RecentEntry entry;
    entry.playlistID = playlist.id;
    entry.itemID = itemID;
    entry.title = QStringLiteral("Título ") + itemID;
    entry.kind = MediaKind::movie;
    // The path uses the item id's part after the first "-", so "movie-2" gives a path ending in
    // 2.mkv. The duration is fixed at 5400 seconds.
    entry.url = QUrl(QStringLiteral("http://panel.example:8080/movie/-/-/") + itemID.section(QLatin1Char('-'), 1) + QStringLiteral(".mkv"));
    entry.position = position;
    entry.duration = 5400;
    entry.watchedAt = watchedAt;
    return entry;
}

// t is the stamp. d is optional: the tests treat a nonzero d as a deletion, while zero or no d
// means present.
SyncEntry stamped(qint64 t, std::optional<qint64> deleted = std::nullopt)
{
    SyncEntry entry;
    entry.t = t;
    entry.d = deleted;
    return entry;
}

// A progress entry as another device would send it: a fixed title, movie kind, 5400 seconds of
// duration, and an extension that defaults to "mkv". Passing nullopt leaves the extension out, so
// the store has to pick its own default.
SyncEntry progress(qint64 t, double position, const std::optional<QString> &ext = QStringLiteral("mkv"))
{
    SyncEntry entry;
    entry.t = t;
    entry.d = 0;
    entry.title = QStringLiteral("De otro equipo");
    entry.kind = QStringLiteral("movie");
    entry.pos = position;
    entry.dur = 5400;
    entry.ext = ext;
    return entry;
}

// The fields are in the order used by the brace lists in the tests: favourites, watch-later,
// watched, history.
struct Library
{
    QStringList favorites;
    QStringList watchLater;
    QStringList watched;
    QList<RecentEntry> recents;
};

QStringList sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

QStringList sorted(const QSet<QString> &texts)
{
    // Sets have no order, so they are sorted before being compared with lists.
    return sorted(QStringList(texts.cbegin(), texts.cend()));
}

QStringList recentIDs(const AppStore &store)
{
    QStringList ids;
    for (const RecentEntry &entry : store.recents())
        ids.append(entry.itemID);
    return ids;
}

} // namespace

class SyncTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    std::shared_ptr<MemoryKeychain> m_keychain;
    Playlist m_panel;
    Playlist m_other;
    Playlist m_list;

    // A store whose first playlist (selected) is m_panel, with the library files written before it starts.
    std::unique_ptr<AppStore> makeStore(const Library &library)
    {
        // The keychain gets the panel password under the panel's id before the store starts.
        Keychain::set(panelPassword, m_panel.idText());
        writeFile(QStringLiteral("playlists.json"), QJsonDocument(Playlist::listToJson({ m_panel, m_other, m_list }).toArray()).toJson());
        writeFile(QStringLiteral("favorites.json"), QJsonDocument(QJsonArray::fromStringList(library.favorites)).toJson());
        writeFile(QStringLiteral("watch-later.json"), QJsonDocument(QJsonArray::fromStringList(library.watchLater)).toJson());
        writeFile(QStringLiteral("watched.json"), QJsonDocument(QJsonArray::fromStringList(library.watched)).toJson());
        writeFile(QStringLiteral("recents.json"), QJsonDocument(RecentEntry::listToJson(library.recents).toArray()).toJson());
        // The store must read the library files while it is constructed, because they are removed
        // right after.
        auto store = std::make_unique<AppStore>();
        // Only what the merge writes from here on counts.
        for (const QString &name : { "favorites.json", "watch-later.json", "watched.json", "recents.json" })
            QFile::remove(AppPaths::file(name));
        return store;
    }

private Q_SLOTS:
    void init()
    {
        clearDataFolder();
        m_keychain = std::make_shared<MemoryKeychain>();
        Keychain::setBackend(m_keychain);
        m_panel = panelPlaylist(QStringLiteral("Panel"));
        m_other = panelPlaylist(QStringLiteral("Otro"));
        m_list = listPlaylist();
    }

    void cleanup() { Keychain::setBackend(nullptr); }

    // --- Snapshot --------------------------------------------------------------------------

    void snapshotWithoutACatalogueListsEveryKey()
    {
        RecentEntry episode = historyEntry(m_panel, QStringLiteral("episode-77"), 600, eightPM.addSecs(60));
        episode.kind = MediaKind::series;
        episode.url = QUrl(QStringLiteral("http://panel.example:8080/series/-/-/77.avi"));
        episode.logo = QUrl(QStringLiteral("http://img.example/77.jpg"));
        episode.seriesItemID = QStringLiteral("series-9");
        episode.seasonNumber = 2;
        episode.episodeNumber = 3;
        // Keys and history of the other playlist are mixed in, and none of them may appear in the
        // panel's snapshot.
        auto store = makeStore({ { key(m_panel, "live-1"), key(m_panel, "movie-2"), key(m_other, "movie-9") },
            { key(m_panel, "series-3"), key(m_other, "movie-8") }, { key(m_panel, "episode-77"), key(m_other, "movie-9") },
            { episode, historyEntry(m_other, QStringLiteral("movie-5"), 10), historyEntry(m_panel, QStringLiteral("movie-2"), 12.4) } });

        // The episode's progress carries its series id, season, episode, logo, and an extension
        // ("avi") taken from its address.
        SyncEntry episodeProgress;
        episodeProgress.t = eightPM.addSecs(60).toMSecsSinceEpoch();
        episodeProgress.d = 0;
        episodeProgress.title = episode.title;
        episodeProgress.kind = QStringLiteral("series");
        episodeProgress.logo = QStringLiteral("http://img.example/77.jpg");
        episodeProgress.pos = 600;
        episodeProgress.dur = 5400;
        episodeProgress.ext = QStringLiteral("avi");
        episodeProgress.sid = QStringLiteral("series-9");
        episodeProgress.s = 2;
        episodeProgress.e = 3;
        SyncEntry movieProgress;
        movieProgress.t = eightPM.toMSecsSinceEpoch();
        movieProgress.d = 0;
        movieProgress.title = QStringLiteral("Título movie-2");
        movieProgress.kind = QStringLiteral("movie");
        // A position of 12.4 is sent as 12.
        movieProgress.pos = 12;
        movieProgress.dur = 5400;
        movieProgress.ext = QStringLiteral("mkv");

        // Tags name the list: fav for favourites, later for watch-later, seen for watched, prog
        // for history. With no catalogue loaded, list keys carry stamp 0 and no title.
        const SyncEntries expected { { "fav:live-1", stamped(0) }, { "fav:movie-2", stamped(0) }, { "later:series-3", stamped(0) },
            { "seen:episode-77", stamped(0) }, { "prog:episode-77", episodeProgress }, { "prog:movie-2", movieProgress } };
        QCOMPARE(store->syncPhoto(m_panel.id), expected);
        // An unknown playlist id gives an empty snapshot.
        QVERIFY(store->syncPhoto(QUuid::createUuid()).isEmpty());
    }

    void snapshotTakesTitlesFromTheLoadedCatalogue()
    {
        auto store = makeStore({ { key(m_panel, "live-1") }, { key(m_panel, "movie-2"), key(m_panel, "series-3") }, {}, {} });
        MediaItem channel = item(MediaKind::live, QStringLiteral("1"), QStringLiteral("La 1"));
        channel.logo = AddressText::of(QUrl(QStringLiteral("http://img.example/la 1.png")));
        MediaItem movie = item(MediaKind::movie, QStringLiteral("2"), QStringLiteral("Película"));
        movie.group.set(&MediaGroup::containerExtension, QStringLiteral("mkv"));
        // With a catalogue stored for the panel, list entries gain title, kind, logo and extension
        // from the matching catalogue item.
        AppStoreTestAccess::storeContent(*store, m_panel.id, catalogue({ channel, movie }));

        const SyncEntries photo = store->syncPhoto(m_panel.id);
        SyncEntry expectedChannel = stamped(0);
        expectedChannel.title = QStringLiteral("La 1");
        expectedChannel.kind = QStringLiteral("live");
        // The space in the logo address is sent percent-encoded.
        expectedChannel.logo = QStringLiteral("http://img.example/la%201.png");
        QCOMPARE(photo.value("fav:live-1"), expectedChannel);
        SyncEntry expectedMovie = stamped(0);
        expectedMovie.title = QStringLiteral("Película");
        expectedMovie.kind = QStringLiteral("movie");
        expectedMovie.ext = QStringLiteral("mkv");
        QCOMPARE(photo.value("later:movie-2"), expectedMovie);
        // Not in the catalogue: the key alone.
        QCOMPARE(photo.value("later:series-3"), stamped(0));
    }

    void progressIsRoundedToWholeSeconds_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("rounded");
        // Halves round away from zero: 2.5 gives 3, not 2 as rounding half to even would.
        QTest::newRow("half up") << 12.5 << 13.0;
        QTest::newRow("below half") << 12.4 << 12.0;
        QTest::newRow("even half") << 2.5 << 3.0;
        QTest::newRow("whole") << 7.0 << 7.0;
    }

    void progressIsRoundedToWholeSeconds()
    {
        QFETCH(double, position);
        QFETCH(double, rounded);
        RecentEntry entry = historyEntry(m_panel, QStringLiteral("movie-2"), position);
        // The duration is the position plus an hour, so both fields must round alike. For example,
        // 12.5 plus 3600 gives 3612.5, which is sent as 3613.
        entry.duration = position + 3600;
        auto store = makeStore({ {}, {}, {}, { entry } });
        const SyncEntry synced = store->syncPhoto(m_panel.id).value("prog:movie-2");
        QCOMPARE(synced.pos, rounded);
        QCOMPARE(synced.dur, rounded + 3600);
    }

    void downloadedTitleCarriesItsRemoteExtension()
    {
        auto store = makeStore({});
        PlaybackRequest request;
        // Playback is from a local file, so the extension must come from remoteURL (mkv) and not
        // from the local file (mp4).
        request.url = QUrl::fromLocalFile(QStringLiteral("/tmp/Downloads/movie-2.mp4"));
        request.remoteURL = QUrl(QStringLiteral("http://panel.example:8080/movie/usuario/%1/2.mkv").arg(panelPassword));
        request.title = QStringLiteral("Película");
        request.playlistID = m_panel.id;
        request.itemID = QStringLiteral("movie-2");
        request.itemKey = key(m_panel, QStringLiteral("movie-2"));
        request.kind = MediaKind::movie;
        store->recordProgress(request, 300, 5400);

        QCOMPARE(store->syncPhoto(m_panel.id).value("prog:movie-2").ext, QStringLiteral("mkv"));
    }

    // --- Merge -----------------------------------------------------------------------------

    void answerReplacesThePlaylistsKeySet_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("file");
        QTest::newRow("favourites") << "fav"
                                    << "favorites.json";
        QTest::newRow("watched marks") << "seen"
                                       << "watched.json";
    }

    void answerReplacesThePlaylistsKeySet()
    {
        QFETCH(QString, tag);
        QFETCH(QString, file);
        const QStringList before = { key(m_panel, "movie-1"), key(m_panel, "movie-2"), key(m_other, "movie-1") };
        auto store = makeStore({ before, {}, before, {} });
        const auto current = [&] { return sorted(tag == QLatin1String("fav") ? store->favorites() : store->watched()); };

        // movie-2 is present without d, movie-3 is present with d 0, and movie-4 is deleted with d
        // 1. The "later" key must not touch this list. Expected result: movie-1 dropped because
        // the answer lacks it, movie-2 kept, movie-3 added, movie-4 not added, and the other
        // playlist's key untouched.
        store->applySync(m_panel.id,
            { { tag + ":movie-2", stamped(1) }, { tag + ":movie-3", stamped(5, 0) }, { tag + ":movie-4", stamped(5, 1) },
                { "later:movie-5", stamped(5) } });
        const QStringList expected = sorted(QStringList { key(m_panel, "movie-2"), key(m_panel, "movie-3"), key(m_other, "movie-1") });
        QCOMPARE(current(), expected);
        // The written file must list the keys in this sorted order.
        QCOMPARE(readJson(file).toArray(), QJsonArray::fromStringList(expected));

        // The same answer again changes nothing and writes nothing.
        QFile::remove(AppPaths::file(file));
        store->applySync(m_panel.id, { { tag + ":movie-2", stamped(1) }, { tag + ":movie-3", stamped(5, 0) } });
        QVERIFY(!QFile::exists(AppPaths::file(file)));

        // An answer without any of them leaves the other playlist's keys alone.
        store->applySync(m_panel.id, {});
        QCOMPARE(current(), QStringList { key(m_other, "movie-1") });
    }

    void watchLaterKeepsSurvivorsInOrderAndPutsNewOnesInFront()
    {
        auto store = makeStore(
            { {}, { key(m_panel, "movie-a"), key(m_other, "movie-x"), key(m_panel, "movie-b"), key(m_panel, "movie-gone") }, {}, {} });
        // movie-gone is missing from the answer and is removed. New keys c (5000) and d (9000) go
        // in front, highest stamp first. e is a deletion and is not added.
        store->applySync(m_panel.id,
            { { "later:movie-b", stamped(1) }, { "later:movie-a", stamped(20000) }, { "later:movie-c", stamped(5000) },
                { "later:movie-d", stamped(9000) }, { "later:movie-e", stamped(9999, 1) } });

        // Survivors keep their old relative order even when their new stamp is higher, as with
        // movie-a at 20000. The other playlist's key stays in its slot.
        const QStringList expected = { key(m_panel, "movie-d"), key(m_panel, "movie-c"), key(m_panel, "movie-a"), key(m_other, "movie-x"),
            key(m_panel, "movie-b") };
        QCOMPARE(store->watchLater(), expected);
        QCOMPARE(readJson(QStringLiteral("watch-later.json")).toArray(), QJsonArray::fromStringList(expected));
    }

    void progressIsDecidedByItsStamp_data()
    {
        // The local stamp is the history entry's watchedAt in milliseconds.
        const qint64 local = eightPM.toMSecsSinceEpoch();
        QTest::addColumn<SyncEntry>("received");
        QTest::addColumn<std::optional<double>>("position");
        // On an equal stamp the local progress wins, but a deletion wins (row below). A stamp just
        // 1 ms newer already replaces the entry.
        QTest::newRow("same stamp keeps the local entry") << progress(local, 200) << std::optional<double>(100);
        QTest::newRow("older keeps the local entry") << progress(local - 1000, 200) << std::optional<double>(100);
        QTest::newRow("one stamp higher replaces it") << progress(local + 1, 200) << std::optional<double>(200);
        QTest::newRow("deletion with the same stamp removes it") << stamped(local, 1) << std::optional<double>();
        QTest::newRow("newer deletion removes it") << stamped(local + 5000, 1) << std::optional<double>();
        QTest::newRow("older deletion keeps it") << stamped(local - 1, 1) << std::optional<double>(100);
    }

    void progressIsDecidedByItsStamp()
    {
        QFETCH(SyncEntry, received);
        QFETCH(std::optional<double>, position);
        const RecentEntry local = historyEntry(m_panel, QStringLiteral("movie-2"), 100);
        // The other playlist holds the same item id at 50. The merge for the panel must leave it
        // alone.
        auto store = makeStore({ {}, {}, {}, { local, historyEntry(m_other, QStringLiteral("movie-2"), 50) } });

        store->applySync(m_panel.id, { { "prog:movie-2", received } });
        const std::optional<RecentEntry> merged = store->recentEntry(m_panel.id, QStringLiteral("movie-2"));
        QCOMPARE(merged ? std::optional<double>(merged->position) : std::nullopt, position);
        QCOMPARE(store->recentEntry(m_other.id, QStringLiteral("movie-2"))->position, 50.0);
        // recents.json is written only when the merge replaced or removed the entry.
        const bool changed = position != std::optional<double>(100);
        QCOMPARE(QFile::exists(AppPaths::file(QStringLiteral("recents.json"))), changed);
        if (position == std::optional<double>(200)) {
            QCOMPARE(merged->title, QStringLiteral("De otro equipo"));
            // The replaced entry takes the remote title. Its watchedAt comes from a stamp 1 ms
            // past the local time yet equals the local time, so the stamp is cut to whole seconds.
            QCOMPARE(merged->watchedAt, eightPM);
        }
    }

    void receivedProgressJoinsTheHistoryNewestFirst()
    {
        auto store = makeStore({ {}, {}, {},
            { historyEntry(m_panel, QStringLiteral("movie-1"), 10, eightPM.addSecs(100)),
                historyEntry(m_panel, QStringLiteral("movie-2"), 20, eightPM) } });
        // The stamp is 999 ms past the 50-second mark and becomes watchedAt at exactly 50 seconds.
        // That places it between movie-1 (100 s) and movie-2 (0 s).
        SyncEntry episode = progress(eightPM.addSecs(50).toMSecsSinceEpoch() + 999, 61.5, QStringLiteral("avi"));
        episode.kind = QStringLiteral("series");
        episode.logo = QStringLiteral("http://img.example/77.jpg");
        episode.sid = QStringLiteral("series-9");
        episode.s = 1;
        episode.e = 4;
        store->applySync(
            m_panel.id, { { "prog:episode-77", episode }, { "prog:movie-404", stamped(eightPM.addSecs(500).toMSecsSinceEpoch(), 1) } });

        QCOMPARE(recentIDs(*store), QStringList({ "movie-1", "episode-77", "movie-2" }));
        RecentEntry expected;
        expected.playlistID = m_panel.id;
        expected.itemID = QStringLiteral("episode-77");
        expected.title = QStringLiteral("De otro equipo");
        expected.kind = MediaKind::series;
        expected.logo = QUrl(QStringLiteral("http://img.example/77.jpg"));
        // The address is built from the panel's server, a path chosen by kind, placeholder account
        // segments, and the received extension.
        expected.url = QUrl(m_panel.serverURL + QStringLiteral("/series/-/-/77.avi"));
        expected.position = 61.5;
        expected.duration = 5400;
        expected.watchedAt = eightPM.addSecs(50);
        expected.seriesItemID = QStringLiteral("series-9");
        expected.seasonNumber = 1;
        expected.episodeNumber = 4;
        QCOMPARE(store->recents().at(1), expected);
        // What is in memory is what the file holds, so the next snapshot sees no change after a restart.
        QCOMPARE(RecentEntry::listFromJson(readJson(QStringLiteral("recents.json"))), store->recents());
    }

    void entryOfAnUnknownKindBecomesAMovie_data()
    {
        QTest::addColumn<std::optional<QString>>("kind");
        QTest::addColumn<MediaKind>("expected");
        QTest::newRow("absent") << std::optional<QString>() << MediaKind::movie;
        QTest::newRow("unknown word") << std::optional<QString>(QStringLiteral("documental")) << MediaKind::movie;
        // Kind words are matched case-sensitively: "Series" is unknown and becomes a movie.
        QTest::newRow("capitals") << std::optional<QString>(QStringLiteral("Series")) << MediaKind::movie;
        QTest::newRow("radio") << std::optional<QString>(QStringLiteral("radio")) << MediaKind::radio;
    }

    void entryOfAnUnknownKindBecomesAMovie()
    {
        QFETCH(std::optional<QString>, kind);
        QFETCH(MediaKind, expected);
        auto store = makeStore({});
        SyncEntry received = stamped(eightPM.toMSecsSinceEpoch());
        received.kind = kind;
        // An empty logo becomes no logo. A missing title, position and duration become empty text
        // and zeros.
        received.logo = QString();
        store->applySync(m_panel.id, { { "prog:movie-2", received } });
        const std::optional<RecentEntry> merged = store->recentEntry(m_panel.id, QStringLiteral("movie-2"));
        QVERIFY(merged);
        QCOMPARE(merged->kind, expected);
        QCOMPARE(merged->title, QString());
        QVERIFY(!merged->logo);
        QCOMPARE(merged->position, 0.0);
        QCOMPARE(merged->duration, 0.0);
    }

    void panelAddressesAreRebuiltButStoredWithoutTheAccount()
    {
        auto store = makeStore({});
        const qint64 t = eightPM.toMSecsSinceEpoch();
        // The stamps increase from live-1001 to movie-4. Progress for the radio and series keys is
        // not kept in the panel's history, while the radio favourite is.
        store->applySync(m_panel.id,
            { { "prog:live-1001", progress(t, 1, std::nullopt) }, { "prog:movie-3", progress(t + 1000, 1, QStringLiteral("mkv")) },
                { "prog:episode-77", progress(t + 2000, 1, QStringLiteral("avi")) },
                { "prog:movie-4", progress(t + 3000, 1, std::nullopt) }, { "prog:radio-5", progress(t, 1) },
                { "prog:series-9", progress(t, 1) }, { "fav:radio-5", stamped(0) } });

        // The history is ordered newest stamp first: movie-4 (t+3000), episode-77 (t+2000),
        // movie-3 (t+1000), live-1001 (t).
        QCOMPARE(recentIDs(*store), QStringList({ "movie-4", "episode-77", "movie-3", "live-1001" }));
        QStringList playable;
        for (const RecentEntry &entry : store->recents()) {
            // Stored addresses hold a placeholder in place of the account. withRebuiltAddress puts
            // in the user and password to make them playable.
            QVERIFY(PanelStreamAddress::holdsPlaceholder(entry.url));
            playable.append(entry.withRebuiltAddress(m_panel, panelPassword).url.toString());
        }
        const QString base = m_panel.serverURL + QLatin1Char('/');
        const QString account = QStringLiteral("/usuario/") + panelPassword + QLatin1Char('/');
        QCOMPARE(playable,
            QStringList({ base + "movie" + account + "4.mp4", base + "series" + account + "77.avi", base + "movie" + account + "3.mkv",
                base + "live" + account + "1001.m3u8" }));
        QCOMPARE(store->favorites(), QSet<QString>({ key(m_panel, "radio-5") }));
        QVERIFY(!readFile(QStringLiteral("recents.json")).isEmpty());
        // The password must never reach the history file.
        QVERIFY(!readFile(QStringLiteral("recents.json")).contains(panelPassword.toUtf8()));
    }

    void listHistoryNeedsTheItemInTheLoadedCatalogue()
    {
        auto store = makeStore({});
        // A remote list has no server to build addresses from, so its history needs the item's own
        // address from a loaded catalogue.
        store->setSelectedPlaylistID(m_list.id);
        const qint64 t = eightPM.toMSecsSinceEpoch();
        const SyncEntries answer { { "prog:live-3", progress(t, 1) }, { "prog:movie-4", progress(t, 1) },
            { "prog:radio-5", progress(t, 1) }, { "fav:live-3", stamped(0) } };

        store->applySync(m_list.id, answer);
        // Without a loaded catalogue no history entry is taken, but favourites are still merged.
        QVERIFY(store->recents().isEmpty());
        QCOMPARE(store->favorites(), QSet<QString>({ key(m_list, "live-3") }));

        MediaItem channel = item(MediaKind::live, QStringLiteral("3"), QStringLiteral("Canal"));
        channel.directURL = AddressText::of(QUrl(QStringLiteral("http://streams.example/canal3.m3u8?token=abc")));
        MediaItem station = item(MediaKind::radio, QStringLiteral("5"), QStringLiteral("Radio"));
        station.directURL = AddressText::of(QUrl(QStringLiteral("http://streams.example/radio5.aac")));
        const MediaItem movieWithoutAddress = item(MediaKind::movie, QStringLiteral("4"), QStringLiteral("Película"));
        AppStoreTestAccess::storeContent(*store, m_list.id, catalogue({ channel, station, movieWithoutAddress }));
        // The same answer is applied again after the catalogue is loaded. Items with a direct
        // address join the history, and the movie without one is still left out.
        store->applySync(m_list.id, answer);

        QCOMPARE(recentIDs(*store), QStringList({ "live-3", "radio-5" }));
        QCOMPARE(store->recentEntry(m_list.id, QStringLiteral("live-3"))->url, channel.directURL->url());
        QCOMPARE(store->recentEntry(m_list.id, QStringLiteral("radio-5"))->url, station.directURL->url());
    }

    void answerForAnUnknownPlaylistChangesNothing()
    {
        auto store = makeStore({ { key(m_panel, "movie-1") }, {}, {}, {} });
        QSignalSpy recomputed(store.get(), &AppStore::visibleRecomputed);
        // A random playlist id matches no playlist: favourites stay as they were,
        // visibleRecomputed is not emitted, and no file whose name starts with "favorites" is
        // written.
        store->applySync(QUuid::createUuid(), { { "fav:movie-2", stamped(0) } });
        QCOMPARE(store->favorites(), QSet<QString>({ key(m_panel, "movie-1") }));
        QCOMPARE(recomputed.count(), 0);
        QVERIFY(filesStartingWith(QStringLiteral("favorites")).isEmpty());
    }

    void everyMergeRecomputesTheVisibleList()
    {
        auto store = makeStore({});
        QSignalSpy recomputed(store.get(), &AppStore::visibleRecomputed);
        // Even an empty answer for a known playlist emits visibleRecomputed once, but it writes no
        // history file.
        store->applySync(m_panel.id, {});
        QCOMPARE(recomputed.count(), 1);
        QVERIFY(filesStartingWith(QStringLiteral("recents")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(SyncTest)
#include "tst_sync.moc"
