// The downloads engine on the real store, against the fake panel: a finished episode queues the
// next ones, built by the store, stored without the account and rebuilt where they are used.
#include "FakePanel.h"
#include "StoreTestSupport.h"
#include "TestEnvironment.h"
#include "TestServer.h"

#include "downloads/DownloadManager.h"
#include "foundation/Keychain.h"
#include "model/PanelStreamAddress.h"
#include "store/AppStoreDownloadLink.h"
#include "store/CatalogueCache.h"

#include <QTemporaryDir>
#include <QTest>

using namespace StoreTest;

namespace {

// The "@" and "/" change under percent-encoding, so the stored file is checked for both the raw
// and the encoded form of the password.
const QString panelPassword = QStringLiteral("cl@ve/secreta");

} // namespace

class DownloadLinkTest : public QObject
{
    Q_OBJECT
    TestDataFolder m_data;
    std::shared_ptr<MemoryKeychain> m_keychain;
    ManualTimers m_timers;

private Q_SLOTS:
    // Each test starts with an empty data folder and a new in-memory keychain, so no password or
    // file from an earlier test is seen.
    void init()
    {
        clearDataFolder();
        m_keychain = std::make_shared<MemoryKeychain>();
        Keychain::setBackend(m_keychain);
    }
    // Unsets the keychain backend so that later tests do not reach this test's in-memory one.
    void cleanup() { Keychain::setBackend(nullptr); }

    void finishedEpisodeQueuesTheNextOnesFromThePanel()
    {
        TestServer server;
        QVERIFY(server.start());
        FakePanelOptions options;
        options.password = panelPassword;
        const FakePanel fake(options);
        fake.install(server);

        Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        panel.serverURL = server.baseUrl().toString();
        panel.username = options.username;
        // The password lives only in the keychain, under the playlist's identifier text, and never
        // in playlists.json.
        Keychain::set(panelPassword, panel.idText());
        writeFile(QStringLiteral("playlists.json"), QJsonDocument(Playlist::listToJson({ panel }).toArray()).toJson());
        const MediaItem series = item(MediaKind::series, FakePanel::seriesID(0), QStringLiteral("Serie 1"));
        // Seeds the cached catalogue with one series from the panel, so the store has content to
        // load when it starts.
        QVERIFY(CatalogueCache::write(CatalogueCache::path(panel.id), catalogue({ series })));

        auto store = std::make_unique<AppStore>(m_timers.factory());
        // QTRY_VERIFY runs the event loop until the store has loaded its content.
        QTRY_VERIFY(store->currentContent());

        QTemporaryDir folder;
        // The engine reaches the store only through AppStoreDownloadLink; that link is how the
        // next episodes get built.
        DownloadManager engine(folder.path(), {}, std::make_shared<AppStoreDownloadLink>(store.get()), nullptr);
        const auto seasons = waitFor(store->loadSeasons(series));
        QVERIFY(seasons && *seasons);
        const Episode first = seasons->value().at(0).episodes.at(0);
        const std::optional<PlaybackRequest> watched = store->streamRequest(first, series);
        QVERIFY(watched);
        engine.download(*watched);
        QCOMPARE(engine.records().size(), 1);

        // Finishing the first episode queues two more, giving three records in all.
        engine.handleFinished(*watched);
        QTRY_COMPARE(engine.records().size(), 3);

        QList<Episode> following;
        for (const Season &season : seasons->value())
            following.append(season.episodes);
        // Sorts the episodes by season and then by episode number, so that following.at(i) is the
        // i-th episode in viewing order and matches records i = 1 and 2.
        std::stable_sort(following.begin(), following.end(), [](const Episode &a, const Episode &b) {
            return a.seasonNumber != b.seasonNumber ? a.seasonNumber < b.seasonNumber : a.episodeNumber < b.episodeNumber;
        });
        // Writes downloads.json to disk before it is read back.
        engine.flush();
        QFile file(folder.path() + QStringLiteral("/downloads.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        QVERIFY(!stored.contains(panelPassword.toUtf8()));
        // Also checks the percent-encoded form, since the password could appear that way inside a
        // URL.
        QVERIFY(!stored.contains(QUrl::toPercentEncoding(panelPassword)));

        for (int i = 1; i <= 2; ++i) {
            const DownloadRecord record = engine.records().at(i);
            const PlaybackRequest expected = *store->streamRequest(following.at(i), series);
            QVERIFY(record.smart);
            QCOMPARE(record.itemID, *expected.itemID);
            // The stored address holds a placeholder instead of the account. mediaItem() rebuilds
            // the full URL, which must equal the one the store builds for the same episode.
            QVERIFY(PanelStreamAddress::holdsPlaceholder(record.remoteURL));
            QCOMPARE(engine.mediaItem(record).directURL->url(), expected.url);
        }
    }
};

QTEST_GUILESS_MAIN(DownloadLinkTest)
#include "tst_downloadlink.moc"
