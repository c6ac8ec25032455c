/*
 * Exercises clearing caches through the store, and the background writer removals that clearing
 * depends on. Each test starts from a store built over a playlists file, a second playlist's cache
 * already on disk, and a list served by a local test server that answers "Uno" the first time and
 * "Dos" after that. A reload after a catalogue clear can therefore be told apart from the first
 * load by the channel name alone. Tests check which files go, whether the selected list is fetched
 * again, and whether the cache manager's last-cleaned time is stamped. The last test drives the
 * writer directly to pin down the order of its queued writes and removals.
 */
#include "StoreTestSupport.h"
#include "TestEnvironment.h"

#include "TestServer.h"
#include "foundation/Keychain.h"
#include "maintenance/CacheManager.h"
#include "sources/ImageLoader.h"
#include "store/CatalogueCache.h"
#include "store/CatalogueCacheWriter.h"

#include <QSignalSpy>
#include <QTest>

using namespace StoreTest;

// Clearing the caches by hand, and the catalogue writer's removals that it relies on.
class CacheClearingTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;

    static QByteArray list(const QString &channel)
    {
        return "#EXTM3U\n#EXTINF:-1 group-title=\"Noticias\"," + channel.toUtf8() + "\nhttp://stream.test/" + channel.toUtf8() + ".ts\n";
    }

    // A list at an address whose first answer has the channel "Uno" and every later one "Dos".
    static Playlist servedList(TestServer &server, int *answers)
    {
        // The handler counts answers through a pointer to the caller's local int, which lives for
        // the whole test body that owns the server.
        server.route(QStringLiteral("/lista.m3u"), [answers](const RecordedRequest &) {
            ++*answers;
            return TestResponse::text(list(*answers == 1 ? QStringLiteral("Uno") : QStringLiteral("Dos")));
        });
        Playlist playlist;
        playlist.name = QStringLiteral("Lista");
        playlist.kind = PlaylistKind::remoteURL;
        playlist.sourceURLString = server.url(QStringLiteral("/lista.m3u")).toString();
        return playlist;
    }

    static QStringList names(const PlaylistContent &content)
    {
        QStringList result;
        for (const MediaItem &entry : content.items(MediaKind::live))
            result.append(entry.name);
        return result;
    }

    static QStringList cachedNames(const QUuid &id)
    {
        // A missing or unreadable cache gives an empty list rather than failing, so QTRY_COMPARE
        // can keep polling until a background write lands.
        const std::optional<PlaylistContent> content = CatalogueCache::read(CatalogueCache::path(id));
        return content ? names(*content) : QStringList();
    }

    // The store with its selected list loaded from the server and cached, and a second list's
    // cache on disk.
    struct Loaded
    {
        Playlist served;
        Playlist other;
    };

    // Both playlist files go to disk before the store is made, so the new AppStore finds them when
    // it is constructed; the served list comes first in the saved order.
    static Loaded loadedStore(TestServer &server, int *answers, std::unique_ptr<AppStore> &store)
    {
        Loaded loaded { servedList(server, answers), panelPlaylist(QStringLiteral("Otra")) };
        writeFile(QStringLiteral("playlists.json"),
            QJsonDocument(Playlist::listToJson({ loaded.served, loaded.other }).toArray()).toJson());
        CatalogueCache::write(CatalogueCache::path(loaded.other.id), catalogue({ item(MediaKind::live, "1", "Vieja") }));
        store = std::make_unique<AppStore>();
        return loaded;
    }

private Q_SLOTS:
    void init()
    {
        clearDataFolder();
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
    }

    void cleanup() { Keychain::setBackend(nullptr); }

    void catalogueClearingReloads()
    {
        TestServer server;
        QVERIFY(server.start());
        int answers = 0;
        std::unique_ptr<AppStore> store;
        const Loaded loaded = loadedStore(server, &answers, store);
        // Waits for the first answer to reach disk, so the clear acts on a fully loaded, cached
        // state.
        QTRY_COMPARE(cachedNames(loaded.served.id), QStringList { "Uno" });
        QVERIFY(store->content().contains(loaded.served.id));
        const std::optional<QDateTime> lastCleaned = CacheManager::shared().preferences().lastCleaned;
        // Connected before the clear, so a measurement emitted after it is recorded.
        QSignalSpy measured(&CacheManager::shared(), &CacheManager::measured);

        // Catalogue only; the content and visible items are dropped at once, which is why they are
        // checked without waiting.
        store->clearCache(true, false, false);
        QVERIFY(!store->content().contains(loaded.served.id));
        QVERIFY(store->visibleItems().isEmpty());

        QTRY_VERIFY(!QFile::exists(CatalogueCache::path(loaded.other.id)));
        // Exactly one more request, which is the reload started by the clear.
        QTRY_COMPARE(answers, 2);
        QTRY_VERIFY(store->content().contains(loaded.served.id));
        QCOMPARE(names(store->content().value(loaded.served.id)), QStringList { "Dos" });
        // The reload's new file is kept, whichever finished first.
        QTRY_COMPARE(cachedNames(loaded.served.id), QStringList { "Dos" });
        QTRY_VERIFY(!measured.isEmpty());
        // Clearing only the catalogue must leave the last-cleaned time as it was.
        QCOMPARE(CacheManager::shared().preferences().lastCleaned, lastCleaned);
    }

    void clearingEverythingNotesTheCleaning()
    {
        TestServer server;
        QVERIFY(server.start());
        int answers = 0;
        std::unique_ptr<AppStore> store;
        const Loaded loaded = loadedStore(server, &answers, store);
        QTRY_COMPARE(cachedNames(loaded.served.id), QStringList { "Uno" });
        // A title-data file, so clearing metadata has something to delete.
        writeFile(QStringLiteral("tmdb-cache.json"), "{}");
        // One second back, so a stamp taken in the same second still compares as later.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);

        store->clearCache(true, true, true);
        QVERIFY(CacheManager::shared().preferences().lastCleaned);
        QVERIFY(*CacheManager::shared().preferences().lastCleaned >= before);
        QTRY_VERIFY(!QFile::exists(AppPaths::file(QStringLiteral("tmdb-cache.json"))));
        QTRY_VERIFY(!QFile::exists(CatalogueCache::path(loaded.other.id)));
        QTRY_COMPARE(cachedNames(loaded.served.id), QStringList { "Dos" });
        QCOMPARE(ImageLoader::shared().diskUsage(), 0);
    }

    void imagesAndTitleDataAloneLeaveTheCatalogue_data()
    {
        QTest::addColumn<bool>("images");
        QTest::addColumn<bool>("metadata");
        QTest::newRow("artwork") << true << false;
        QTest::newRow("title data") << false << true;
    }

    void imagesAndTitleDataAloneLeaveTheCatalogue()
    {
        QFETCH(bool, images);
        QFETCH(bool, metadata);
        TestServer server;
        QVERIFY(server.start());
        int answers = 0;
        std::unique_ptr<AppStore> store;
        const Loaded loaded = loadedStore(server, &answers, store);
        QTRY_COMPARE(cachedNames(loaded.served.id), QStringList { "Uno" });
        CachePreferences preferences = CacheManager::shared().preferences();
        // Reset so that any stamp made by a partial clear would show up as a value.
        preferences.lastCleaned.reset();
        CacheManager::shared().setPreferences(preferences);

        store->clearCache(false, images, metadata);
        QVERIFY(store->content().contains(loaded.served.id));
        // Gives a reload that was started by mistake time to reach the server before the count is
        // checked.
        QTest::qWait(100);
        QCOMPARE(answers, 1);
        QVERIFY(QFile::exists(CatalogueCache::path(loaded.other.id)));
        QVERIFY(!CacheManager::shared().preferences().lastCleaned);
    }

    // --- The writer's removals ------------------------------------------------------------------

    void removalInOrderWithWrites()
    {
        const QString path = AppPaths::file(QStringLiteral("cache-writer.json"));
        CatalogueCacheWriter writer;
        // A write, a removal of the same path plus one that does not exist, then a second write,
        // all queued in this order.
        const QFuture<bool> older = writer.write(path, catalogue({ item(MediaKind::live, "1", "Vieja") }));
        const QFuture<void> removed = writer.removeLater({ path, AppPaths::file(QStringLiteral("missing.json")) });
        const QFuture<bool> newer = writer.write(path, catalogue({ item(MediaKind::live, "2", "Nueva") }));
        writer.waitForDone();
        QVERIFY(removed.isFinished());
        // The test expects the earlier write to report false and the later one true, with the file
        // left holding "Nueva", so the removal queued between them never deletes the newer data.
        // The missing path in the removal must not stop it from finishing.
        QVERIFY(!older.result());
        QVERIFY(newer.result());
        QCOMPARE(names(*CatalogueCache::read(path)), QStringList { "Nueva" });

        // A removal queued alone deletes the file once its future finishes.
        writer.removeLater({ path }).waitForFinished();
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(CacheClearingTest)
#include "tst_cacheclearing.moc"
