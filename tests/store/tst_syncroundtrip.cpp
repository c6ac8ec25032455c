// The sync client against the real store and a service that keeps entries per key: a favourite
// added on this device reaches the service, and its removal reaches it as a deletion marker.
#include "StoreTestSupport.h"

#include "../maintenance/FakeSyncService.h"
#include "TestEnvironment.h"
#include "TestServer.h"
#include "foundation/Keychain.h"
#include "maintenance/SyncKey.h"
#include "maintenance/SyncManager.h"

#include <QSignalSpy>

using namespace StoreTest;

class SyncRoundTripTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;

private Q_SLOTS:
    // Every test here uses an in-memory keychain, installed once for the whole case and removed at
    // the end, so the store's password lookup reads from memory.
    void initTestCase() { Keychain::setBackend(std::make_shared<MemoryKeychain>()); }
    void cleanupTestCase() { Keychain::setBackend(nullptr); }

    void favouriteAddedThenRemoved()
    {
        // Starts from an empty data folder, so no sync.json or library file from an earlier run is
        // read back.
        clearDataFolder();
        TestServer server;
        QVERIFY(server.start());
        FakeSyncService service;
        service.install(server);

        ManualTimers storeTimers;
        auto store = std::make_unique<AppStore>(storeTimers.factory());
        const Playlist playlist = panelPlaylist(QStringLiteral("Lista"));
        AppStoreTestAccess::setPlaylists(*store, { playlist });
        const MediaItem movie = item(MediaKind::movie, QStringLiteral("4"), QStringLiteral("Película"));
        AppStoreTestAccess::storeContent(*store, playlist.id, catalogue({ movie }));
        store->setSelectedPlaylistID(playlist.id);

        // These timers are kept apart from the store's, so timers.made.front() is the sync
        // manager's own timer.
        ManualTimers timers;
        SyncManager sync(SyncManager::Options { server.baseUrl(), AppPaths::file(QStringLiteral("sync.json")), timers.factory() });
        sync.setAccountCode(QStringLiteral("CUENTA-1"));
        sync.setDeviceID(QStringLiteral("dispositivo"));
        sync.setStore(store.get());
        // Runs one exchange: asks for a sync in 8, fires the timer by hand instead of waiting, and
        // waits up to 5000 ms for exchanged, whose first argument is the success flag. The spy is
        // new on each call, so constFirst is this round's signal.
        const auto syncOnce = [&] {
            QSignalSpy exchanged(&sync, &SyncManager::exchanged);
            sync.schedule(8);
            timers.made.front()->fire();
            return exchanged.wait(5000) && exchanged.constFirst().constFirst().toBool();
        };
        // Dereferenced unchecked, so the test relies on SyncKey::key giving a key here. Both
        // service.stored and photos() are indexed by it.
        const QString key = *SyncKey::key(playlist, store->password(playlist));

        store->toggleFavorite(movie);
        QVERIFY(store->isFavorite(movie));
        QVERIFY(syncOnce());
        QCOMPARE(service.stored.value(key).value(QStringLiteral("fav:movie-4")).t, qint64(1));
        QVERIFY(store->isFavorite(movie));
        QVERIFY(sync.photos().value(key).contains(QStringLiteral("fav:movie-4")));

        store->toggleFavorite(movie);
        QVERIFY(!store->isFavorite(movie));
        // Taken before the exchange, so the marker's t must be no earlier than the removal.
        const qint64 removedAfter = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(syncOnce());
        const SyncEntry marker = service.stored.value(key).value(QStringLiteral("fav:movie-4"));
        QVERIFY(marker.isDeletion());
        QVERIFY(marker.t >= removedAfter);
        // The deletion marker carries only the d and t fields.
        QCOMPARE(marker.toJson().keys(), QStringList({ "d", "t" }));
        QVERIFY(!store->isFavorite(movie));
        QVERIFY(!sync.photos().value(key).contains(QStringLiteral("fav:movie-4")));

        // Lets pending writes finish, so sync.json on disk matches photos() in memory.
        sync.waitForWrites();
        QCOMPARE(SyncManager::readPhotos(AppPaths::file(QStringLiteral("sync.json"))), sync.photos());
    }
};

QTEST_GUILESS_MAIN(SyncRoundTripTest)
#include "tst_syncroundtrip.moc"
