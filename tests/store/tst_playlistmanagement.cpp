/*
 * Tests how the store manages playlists, using fake panels served from a local test server: the
 * on-disk catalogue cache and its writer, the staleness rule, refreshes, and adding, editing,
 * renaming and removing playlists. Each test first seeds the data folder with playlists.json,
 * cache files and keychain entries, and only then builds an AppStore, because the store reads them
 * when it starts. init clears the folder and installs a fresh in-memory keychain, and cleanup
 * unsets it. A Panel can hold back account requests, so a load stays in progress while the test
 * acts on the store mid-load. Each hold ends when the test releases it.
 */
#include "StoreTestSupport.h"
#include "TestEnvironment.h"

#include "FakePanel.h"
#include "TestServer.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "store/CatalogueCache.h"
#include "store/CatalogueCacheWriter.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using namespace StoreTest;

namespace {

// The Spanish text the store must report when a keychain write fails. Tests compare the store's
// error message with L() of this string, and the English lookup uses it as its key, so it has to
// match the store's text exactly.
const QString keyringFailure
    = QStringLiteral("No se pudo guardar la contraseña en el llavero del sistema. La lista se ha guardado, pero tendrás que volver a "
                     "escribir la contraseña la próxima vez que abras la aplicación.");

// A keyring that refuses everything, as one that is locked or missing does.
class FailingKeychain final : public KeychainBackend
{
public:
    // Returning false makes every Keychain::set through this backend fail. read finds nothing, so
    // no stored password is ever available.
    bool write(const QString &, const QByteArray &) override { return false; }
    std::optional<QByteArray> read(const QString &) override { return std::nullopt; }
    bool remove(const QString &) override { return false; }
};

// A fake panel on its own local server. Its account requests can be held back, so that a load
// stays in progress until the test lets it go on.
class Panel
{
public:
    // If the server cannot start, the process stops with qFatal, since no test could reach the
    // panel. Every request to the route is answered by FakePanel from its path and fully encoded
    // query.
    explicit Panel(FakePanelOptions options = {})
        : m_panel(options)
    {
        if (!m_server.start())
            qFatal("the test server did not start");
        // The route captures this and uses m_panel. m_server is declared after m_panel, so it is
        // destroyed first, and the route never outlives the panel it calls.
        m_server.route(QStringLiteral("/player_api.php"), [this](const RecordedRequest &request) {
            const FakePanelAnswer answer = m_panel.answer(request.path, request.query.toString(QUrl::FullyEncoded));
            TestResponse response;
            response.status = answer.status;
            response.contentType = answer.contentType;
            response.body = answer.body;
            // An account request is one with no "action" query item. Only those are held, so the
            // requests that follow it within a load pass through. The flag is read on each
            // request, so setting it after construction still takes effect.
            response.held = holdAccount && !request.query.hasQueryItem(QStringLiteral("action"));
            return response;
        });
    }

    // A playlist of this panel; its password is the panel's.
    Playlist playlist(const QString &name = QStringLiteral("Panel")) const
    {
        // The playlist gets this server's base URL and the panel's user name but no password.
        // Tests store the password in the keychain or pass it to addPlaylist.
        Playlist playlist = panelPlaylist(name);
        playlist.serverURL = m_server.baseUrl().toString();
        playlist.username = m_panel.options().username;
        return playlist;
    }
    QString password() const { return m_panel.options().password; }
    int movies() const { return m_panel.options().movies; }

    // The loads that reached the panel: each begins with one account request.
    int loads() const
    {
        // Counts only account requests, so several requests from one load count once. In these
        // tests one full load makes seven requests in all, which is why the tests wait for
        // requests() to reach 7.
        int count = 0;
        for (const RecordedRequest &request : m_server.requestsTo(QStringLiteral("/player_api.php")))
            count += request.query.hasQueryItem(QStringLiteral("action")) ? 0 : 1;
        return count;
    }
    // The user name and password of the last account request.
    QStringList accountCredentials() const
    {
        // Each account request overwrites the pair, so the result belongs to the last one. The
        // list is empty if no account request arrived. Values are read fully encoded and decoded
        // the way FakePanel decodes them.
        QStringList credentials;
        for (const RecordedRequest &request : m_server.requestsTo(QStringLiteral("/player_api.php"))) {
            if (!request.query.hasQueryItem(QStringLiteral("action")))
                credentials = { FakePanel::phpDecoded(request.query.queryItemValue(QStringLiteral("username"), QUrl::FullyEncoded)),
                    FakePanel::phpDecoded(request.query.queryItemValue(QStringLiteral("password"), QUrl::FullyEncoded)) };
        }
        return credentials;
    }
    int requests() const { return int(m_server.requestsTo(QStringLiteral("/player_api.php")).size()); }
    // The tests call this once for each load they held and check that something was released.
    bool releaseAccount() { return m_server.releaseHeld(QStringLiteral("/player_api.php")); }
    int held() const { return m_server.heldCount(); }

    // Must be set before the store starts the load that should stay pending.
    bool holdAccount = false;

private:
    FakePanel m_panel;
    TestServer m_server;
};

// Writes playlists.json straight into the data folder, as the store finds it at start-up, so it
// must run before the AppStore is built.
void writePlaylists(const QList<Playlist> &playlists)
{
    writeFile(QStringLiteral("playlists.json"), QJsonDocument(Playlist::listToJson(playlists).toArray()).toJson());
}

// Keeps the items' order, so comparisons also check the order in which items are shown.
QStringList names(const QList<MediaItem> &items)
{
    QStringList result;
    for (const MediaItem &entry : items)
        result.append(entry.name);
    return result;
}

// value() yields empty content for an unknown id, so a playlist without a catalogue counts 0
// movies.
int movieCount(const AppStore &store, const QUuid &id)
{
    return int(store.content().value(id).items(MediaKind::movie).size());
}

// A catalogue whose entries use the optional fields too.
PlaylistContent richCatalogue()
{
    // The entries carry quotes and non-ASCII text, a space in a logo URL, a channel number above
    // 32 bits (2^32 + 1), a fractional rating and duration, a two-line plot, a container extension
    // and a category. A round trip has to keep each of these intact.
    MediaItem channel = item(MediaKind::live, QStringLiteral("1"), QStringLiteral("Canal «Uno» \"HD\""), QStringLiteral("3"));
    channel.logo = AddressText::of(QUrl(QStringLiteral("http://img.example/logo 1.png")));
    channel.epgChannelID = QStringLiteral("uno.es");
    channel.number = 4294967297;
    MediaItem film = item(MediaKind::movie, QStringLiteral("2"), QStringLiteral("Película ★"));
    film.rating = 7.5;
    film.details.edit().plot = QStringLiteral("Línea uno\nLínea dos");
    film.group.set(&MediaGroup::containerExtension, QStringLiteral("mkv"));
    film.details.edit().durationSeconds = 5400.5;
    film.addedAt = 1700000000;
    PlaylistContent content = catalogue({ channel, film, item(MediaKind::series, QStringLiteral("3"), QStringLiteral("Serie")) });
    content.categoriesByKind[QStringLiteral("live")] = { { QStringLiteral("3"), QStringLiteral("Noticias"), MediaKind::live } };
    // The counts are rebuilt after the categories are replaced, so the whole content still
    // compares equal once it is read back.
    content.rebuildCounts();
    return content;
}

} // namespace

class PlaylistManagementTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Shared with Keychain's backend, so a test can read an entry directly without going through
    // Keychain::get.
    std::shared_ptr<MemoryKeychain> m_keychain;

    // Lets the start-up's reading of the cache file and any load end.
    static bool waitForLoads(const AppStore &store)
    {
        // Pending events run once before the first check, so start-up work the store has queued
        // can register its loads first. qWaitFor returns false if the condition does not hold
        // within its default timeout, and callers QVERIFY that result.
        QCoreApplication::processEvents();
        return QTest::qWaitFor([&store] { return store.loadingPlaylistIDs().isEmpty() && !store.isPreparing(); });
    }

private Q_SLOTS:
    void init()
    {
        // Every test starts with an empty data folder and a new in-memory keychain. Both are in
        // place before any AppStore is constructed.
        clearDataFolder();
        m_keychain = std::make_shared<MemoryKeychain>();
        Keychain::setBackend(m_keychain);
    }

    // Clearing the backend keeps one test's keychain, such as FailingKeychain, out of the next.
    void cleanup() { Keychain::setBackend(nullptr); }

    // --- The catalogue cache ---------------------------------------------------------------

    void cacheWriterReadsBackWhatItWrote()
    {
        // A random id gives a cache path that no other test uses.
        const PlaylistContent content = richCatalogue();
        const QString path = CatalogueCache::path(QUuid::createUuid());
        CatalogueCacheWriter writer;
        // The write runs asynchronously, so the test waits for the future before reading the file.
        QFuture<bool> written = writer.write(path, content);
        written.waitForFinished();
        QVERIFY(written.result());
        QCOMPARE(CatalogueCache::read(path), std::optional(content));
        // The cache file must not be readable by group or others.
        QVERIFY(!(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));
    }

    void cacheWriterKeepsTheNewestAndNothingAfterRemoval()
    {
        const QString path = CatalogueCache::path(QUuid::createUuid());
        const PlaylistContent older = catalogue({ item(MediaKind::live, QStringLiteral("1"), QStringLiteral("Vieja")) });
        const PlaylistContent newer = richCatalogue();
        CatalogueCacheWriter writer;
        // Two writes queued back to back. After waitForDone, only the later content may be on
        // disk.
        writer.write(path, older);
        writer.write(path, newer);
        writer.waitForDone();
        QCOMPARE(CatalogueCache::read(path), std::optional(newer));

        // A write still pending when the file is removed does not bring it back.
        writer.write(path, older);
        // The removal comes after the write is queued, but the file must not exist once both are
        // done.
        writer.remove(path);
        writer.waitForDone();
        QVERIFY(!QFileInfo::exists(path));
        // Nothing else is left in the data folder, temporary files included.
        QCOMPARE(QDir(AppPaths::folder()).entryList(QDir::Files), QStringList());
    }

    // The rows encode the rule under test. An empty catalogue is always stale. An age of exactly
    // cacheMinutes × 60 seconds is fresh and one second more is stale. A setting below 5 (0, 1 or
    // negative) counts as 5. For example, 0 minutes allows 300 seconds, and 301 seconds is stale.
    // With 60 minutes, an age of 3660 seconds is stale.
    void staleness_data()
    {
        QTest::addColumn<qint64>("cacheMinutes");
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("stale");
        QTest::newRow("empty catalogue") << qint64(180) << qint64(0) << true << true;
        QTest::newRow("180 minutes to the second") << qint64(180) << qint64(180 * 60) << false << false;
        QTest::newRow("a moment older") << qint64(180) << qint64(180 * 60 + 1) << false << true;
        QTest::newRow("0 means 5, fresh") << qint64(0) << qint64(5 * 60) << false << false;
        QTest::newRow("0 means 5, stale") << qint64(0) << qint64(5 * 60 + 1) << false << true;
        QTest::newRow("1 means 5") << qint64(1) << qint64(4 * 60) << false << false;
        QTest::newRow("5 is 5") << qint64(5) << qint64(5 * 60 + 1) << false << true;
        QTest::newRow("negative means 5") << qint64(-30) << qint64(60) << false << false;
        QTest::newRow("60 minutes") << qint64(60) << qint64(61 * 60) << false << true;
    }

    void staleness()
    {
        QFETCH(qint64, cacheMinutes);
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, empty);
        QFETCH(bool, stale);
        // A fixed "now" makes the ages exact. The catalogue is dated now minus ageSeconds.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());
        const PlaylistContent content
            = catalogue(empty ? QList<MediaItem>() : QList<MediaItem> { item(MediaKind::live, QStringLiteral("1"), QStringLiteral("Uno")) },
                now.addSecs(-ageSeconds));
        QCOMPARE(AppStore::isStale(content, cacheMinutes, now), stale);
    }

    // The cache is a day old, so the store shows it first and then refreshes it. The held account
    // request keeps that refresh visible as "in progress".
    void cachedCatalogueShowsAtOnceAndAStaleOneRefreshesInTheBackground()
    {
        Panel panel;
        panel.holdAccount = true;
        const Playlist playlist = panel.playlist();
        // The password is the first argument and the playlist id text is the key.
        Keychain::set(panel.password(), playlist.idText());
        writePlaylists({ playlist });
        const PlaylistContent cached = catalogue(
            { item(MediaKind::movie, QStringLiteral("1"), QStringLiteral("Guardada")) }, QDateTime::currentDateTimeUtc().addDays(-1));
        QVERIFY(CatalogueCache::write(CatalogueCache::path(playlist.id), cached));

        AppStore store;
        store.setSection(AppSection::movies);
        QTRY_COMPARE(store.content().value(playlist.id), cached);
        QTRY_COMPARE(names(store.visibleItems()), QStringList { QStringLiteral("Guardada") });
        QTRY_VERIFY(store.loadingPlaylistIDs().contains(playlist.id));
        QVERIFY(store.isBusy());
        // While the refresh runs, the status shows "Actualizando" followed by the playlist name in
        // guillemets and an ellipsis.
        QCOMPARE(store.statusMessage(), std::optional<QString>(L("Actualizando") + QStringLiteral(" «Panel»…")));

        QTRY_VERIFY(panel.held() > 0);
        QVERIFY(panel.releaseAccount());
        QVERIFY(waitForLoads(store));
        QVERIFY(!store.isBusy());
        QCOMPARE(movieCount(store, playlist.id), panel.movies());
        QCOMPARE(store.visibleItems().size(), panel.movies());
        QCOMPARE(store.statusMessage(), std::nullopt);
        // QTRY because the cache file may be rewritten after the load has ended.
        QTRY_COMPARE(CatalogueCache::read(CatalogueCache::path(playlist.id)), std::optional(store.content().value(playlist.id)));
    }

    // The cache is written without an age and no password is stored. The panel still must see no
    // request at all.
    void freshCacheAsksTheSourceNothing()
    {
        Panel panel;
        const Playlist playlist = panel.playlist();
        writePlaylists({ playlist });
        const PlaylistContent cached = catalogue({ item(MediaKind::movie, QStringLiteral("1"), QStringLiteral("Guardada")) });
        QVERIFY(CatalogueCache::write(CatalogueCache::path(playlist.id), cached));

        AppStore store;
        QTRY_COMPARE(store.content().value(playlist.id), cached);
        QVERIFY(waitForLoads(store));
        QCOMPARE(panel.requests(), 0);
    }

    // --- Refresh ---------------------------------------------------------------------------

    void secondRefreshWhileOneRunsStartsNothing()
    {
        Panel panel;
        panel.holdAccount = true;
        const Playlist playlist = panel.playlist();
        Keychain::set(panel.password(), playlist.idText());
        writePlaylists({ playlist });
        QVERIFY(CatalogueCache::write(CatalogueCache::path(playlist.id), richCatalogue()));
        AppStore store;
        QTRY_VERIFY(store.content().contains(playlist.id));
        // The store has settled on its fresh cache before the refreshes are asked for.
        QVERIFY(waitForLoads(store));

        // Two forced refreshes in a row must share one load.
        store.refreshSelected(true);
        store.refreshSelected(true);
        QTRY_VERIFY(store.loadingPlaylistIDs().contains(playlist.id));
        // Asking again while the load runs returns a future that is already finished.
        QVERIFY(store.refresh(playlist.id, true).isFinished());
        QTRY_VERIFY(panel.held() > 0);
        QVERIFY(panel.releaseAccount());
        QVERIFY(waitForLoads(store));
        // Only one account request reached the panel, so only one load ran.
        QCOMPARE(panel.loads(), 1);
        QCOMPARE(movieCount(store, playlist.id), panel.movies());
    }

    // All three playlists share one panel and have fresh caches, so start-up loads nothing and
    // only refreshAll starts loads.
    void refreshAllLoadsSideBySide()
    {
        Panel panel;
        panel.holdAccount = true;
        QList<Playlist> playlists;
        for (const QString &name : { QStringLiteral("Uno"), QStringLiteral("Dos"), QStringLiteral("Tres") }) {
            playlists.append(panel.playlist(name));
            Keychain::set(panel.password(), playlists.constLast().idText());
            QVERIFY(CatalogueCache::write(CatalogueCache::path(playlists.constLast().id), richCatalogue()));
        }
        writePlaylists(playlists);
        AppStore store;
        QVERIFY(waitForLoads(store));

        store.refreshAll();
        QTRY_COMPARE(store.loadingPlaylistIDs().size(), 3);
        // The notice names the last playlist whose load started.
        QCOMPARE(store.statusMessage(), std::optional<QString>(L("Actualizando") + QStringLiteral(" «Tres»…")));
        // All three account requests are held at once, which shows the loads run side by side.
        QTRY_COMPARE(panel.loads(), 3);
        QVERIFY(panel.releaseAccount());
        // The first load to end clears the notice, although the others still run.
        QTRY_COMPARE(store.loadingPlaylistIDs().size(), 2);
        QCOMPARE(store.statusMessage(), std::nullopt);
        QVERIFY(panel.releaseAccount());
        QVERIFY(panel.releaseAccount());
        QVERIFY(waitForLoads(store));
        for (const Playlist &playlist : playlists)
            QCOMPARE(movieCount(store, playlist.id), panel.movies());
    }

    // The first playlist's cache is a day old, so its load ends while the second playlist is
    // selected. Its items must not appear under the second.
    void quickSwitchNeverShowsTheFirstPlaylistUnderTheSecond()
    {
        Panel panel;
        panel.holdAccount = true;
        const Playlist first = panel.playlist(QStringLiteral("Primera"));
        const Playlist second = panel.playlist(QStringLiteral("Segunda"));
        Keychain::set(panel.password(), first.idText());
        writePlaylists({ first, second });
        // The first one's cache is stale: its load ends while the second one is shown.
        QVERIFY(CatalogueCache::write(CatalogueCache::path(first.id),
            catalogue({ item(MediaKind::live, QStringLiteral("1"), QStringLiteral("Alfa")),
                          item(MediaKind::live, QStringLiteral("2"), QStringLiteral("Beta")) },
                QDateTime::currentDateTimeUtc().addDays(-1))));
        QVERIFY(CatalogueCache::write(
            CatalogueCache::path(second.id), catalogue({ item(MediaKind::live, QStringLiteral("9"), QStringLiteral("Zeta")) })));

        std::optional<HeldThreadPool> held;
        // Emplaced before the store exists and reset only after the selection changes, so, as the
        // comment below says, both cache files are read across the switch.
        held.emplace();
        AppStore store;
        store.setSection(AppSection::live);
        // Both cache files are read while the selection changes.
        store.setSelectedPlaylistID(second.id);
        held.reset();
        QTRY_VERIFY(store.content().contains(first.id) && store.content().contains(second.id));
        QVERIFY(QTest::qWaitFor([&store] { return !store.isPreparing() && !store.foldedIndex().isEmpty(); }));
        // The folded index holds only the second playlist's names, lower-cased.
        QCOMPARE(store.foldedIndex(), (FoldedIndex { { QStringLiteral("live"), { QStringLiteral("zeta") } } }));
        QCOMPARE(names(store.visibleItems()), QStringList { QStringLiteral("Zeta") });

        QTRY_VERIFY(store.loadingPlaylistIDs().contains(first.id));
        QTRY_VERIFY(panel.held() > 0);
        QVERIFY(panel.releaseAccount());
        QVERIFY(waitForLoads(store));
        QCOMPARE(movieCount(store, first.id), panel.movies());
        // After the first playlist's load completes, the index and the visible list still show
        // only the second playlist.
        QCOMPARE(store.foldedIndex(), (FoldedIndex { { QStringLiteral("live"), { QStringLiteral("zeta") } } }));
        QCOMPARE(names(store.visibleItems()), QStringList { QStringLiteral("Zeta") });
        // "e" appears in the first playlist's cached names, so the result shows that search also
        // ignores that playlist.
        store.setSearchText(QStringLiteral("e"));
        QTRY_COMPARE(store.debouncedSearch(), QStringLiteral("e"));
        QCOMPARE(names(store.visibleItems()), QStringList { QStringLiteral("Zeta") });
    }

    // --- Adding, editing, renaming ---------------------------------------------------------

    void addingKeepsThePasswordSelectsLoadsOnceThenShowsHome()
    {
        Panel panel;
        panel.holdAccount = true;
        AppStore store;
        // A store with no playlists starts in the playlists section.
        QCOMPARE(store.section(), AppSection::playlists);
        const Playlist playlist = panel.playlist(QStringLiteral("Nueva"));

        store.addPlaylist(playlist, panel.password());
        QCOMPARE(store.playlists(), QList<Playlist> { playlist });
        QCOMPARE(store.selectedPlaylistID(), std::optional(playlist.id));
        QCOMPARE(Keychain::get(playlist.idText()), std::optional(panel.password()));
        const QByteArray stored = readFile(QStringLiteral("playlists.json"));
        QCOMPARE(Playlist::listFromJson(QJsonDocument::fromJson(stored).array()), std::optional(QList<Playlist> { playlist }));
        // The saved list must not contain the password in plain form.
        QVERIFY(!stored.contains(panel.password().toUtf8()));

        QTRY_VERIFY(store.loadingPlaylistIDs().contains(playlist.id));
        // The section stays put while the first load runs and switches to home only once it ends.
        QCOMPARE(store.section(), AppSection::playlists);
        QTRY_VERIFY(panel.held() > 0);
        QVERIFY(panel.releaseAccount());
        QTRY_COMPARE(store.section(), AppSection::home);
        QCOMPARE(movieCount(store, playlist.id), panel.movies());
        QVERIFY(waitForLoads(store));
        QCOMPARE(panel.loads(), 1);
        QCOMPARE(store.errorMessage(), std::nullopt);
        QTRY_COMPARE(CatalogueCache::read(CatalogueCache::path(playlist.id)), std::optional(store.content().value(playlist.id)));
    }

    // With a wrong password the load fails. The store still moves to home, reports an error, keeps
    // the playlist and holds no content for it.
    void addingShowsHomeAlsoWhenTheLoadFails()
    {
        Panel panel;
        AppStore store;
        const Playlist playlist = panel.playlist();
        store.addPlaylist(playlist, QStringLiteral("equivocada"));
        QTRY_COMPARE(store.section(), AppSection::home);
        QVERIFY(store.errorMessage().has_value());
        QVERIFY(!store.content().contains(playlist.id));
        QCOMPARE(store.playlists(), QList<Playlist> { playlist });
    }

    void failedKeyringWriteIsReportedAndThePlaylistKept_data()
    {
        QTest::addColumn<bool>("update");
        QTest::newRow("adding") << false;
        QTest::newRow("editing") << true;
    }

    void failedKeyringWriteIsReportedAndThePlaylistKept()
    {
        QFETCH(bool, update);
        Panel panel;
        Playlist playlist = panel.playlist();
        if (update) {
            writePlaylists({ playlist });
            QVERIFY(CatalogueCache::write(CatalogueCache::path(playlist.id), richCatalogue()));
        }
        // The failing backend is installed before the store starts. In the editing case, the cache
        // keeps the store from loading at start-up.
        Keychain::setBackend(std::make_shared<FailingKeychain>());
        AppStore store;
        QVERIFY(waitForLoads(store));

        if (update) {
            playlist.name = QStringLiteral("Editada");
            store.updatePlaylist(playlist, panel.password());
        } else {
            store.addPlaylist(playlist, panel.password());
        }
        QTRY_COMPARE(store.errorMessage(), std::optional(L(keyringFailure)));
        QCOMPARE(store.playlists(), QList<Playlist> { playlist });
        QCOMPARE(Playlist::listFromJson(readJson(QStringLiteral("playlists.json"))), std::optional(QList<Playlist> { playlist }));
        // The password typed stays usable until the program ends.
        QCOMPARE(store.password(playlist), panel.password());
        QVERIFY(waitForLoads(store));
        QCOMPARE(movieCount(store, playlist.id), panel.movies());
        // The load ending does not clear the keychain error.
        QCOMPARE(store.errorMessage(), std::optional(L(keyringFailure)));
    }

    // The English translation is looked up by the Spanish text itself.
    void keyringFailureTextHasItsEnglishValue()
    {
        QCOMPARE(Localized::english().value(keyringFailure),
            QStringLiteral("The password couldn't be saved in the system keyring. The playlist was saved, but you'll have to "
                           "enter the password again the next time you open the app."));
    }

    // Only a non-empty password replaces the stored one. Both an empty string and no value keep
    // "vieja".
    void updatingKeepsOrReplacesThePassword_data()
    {
        QTest::addColumn<std::optional<QString>>("given");
        QTest::addColumn<QString>("kept");
        QTest::newRow("new password") << std::optional<QString>(QStringLiteral("nueva")) << "nueva";
        QTest::newRow("empty password") << std::optional<QString>(QString()) << "vieja";
        QTest::newRow("no password") << std::optional<QString>() << "vieja";
    }

    void updatingKeepsOrReplacesThePassword()
    {
        QFETCH(std::optional<QString>, given);
        QFETCH(QString, kept);
        Panel panel;
        Playlist playlist = panel.playlist();
        Keychain::set(QStringLiteral("vieja"), playlist.idText());
        writePlaylists({ playlist });
        QVERIFY(CatalogueCache::write(CatalogueCache::path(playlist.id), richCatalogue()));
        AppStore store;
        QVERIFY(waitForLoads(store));
        QCOMPARE(store.password(playlist), QStringLiteral("vieja"));

        // A changed user name shows that the forced reload uses the edited settings.
        playlist.username = QStringLiteral("otro");
        store.updatePlaylist(playlist, given);
        QCOMPARE(store.playlists(), QList<Playlist> { playlist });
        QCOMPARE(Keychain::get(playlist.idText()), std::optional(kept));
        QCOMPARE(store.password(playlist), kept);
        // The edited playlist loads again at once, forced, with the kept password.
        QTRY_COMPARE(panel.loads(), 1);
        QCOMPARE(panel.accountCredentials(), (QStringList { QStringLiteral("otro"), kept }));
        QVERIFY(waitForLoads(store));
    }

    // The playlist passed here has an id the store does not know.
    void updatingAnUnknownPlaylistChangesNothing()
    {
        Panel panel;
        const Playlist playlist = panel.playlist();
        writePlaylists({ playlist });
        QVERIFY(CatalogueCache::write(CatalogueCache::path(playlist.id), richCatalogue()));
        AppStore store;
        QVERIFY(waitForLoads(store));
        const QByteArray before = readFile(QStringLiteral("playlists.json"));

        store.updatePlaylist(panel.playlist(QStringLiteral("Desconocida")), QStringLiteral("clave"));
        QCoreApplication::processEvents();
        QCOMPARE(store.playlists(), QList<Playlist> { playlist });
        // The file's bytes are unchanged, so it was not rewritten.
        QCOMPARE(readFile(QStringLiteral("playlists.json")), before);
        QVERIFY(store.loadingPlaylistIDs().isEmpty());
        QCOMPARE(panel.requests(), 0);
        // Read straight from the backend, so nothing was written for this id.
        QVERIFY(m_keychain->read(playlist.idText()) == std::nullopt);
    }

    void editingDuringALoadDropsItsResultAndLoadsTheNewSettings()
    {
        // The old panel holds its account request. The new panel answers at once and has 7 movies,
        // a count distinct from the old panel's.
        Panel oldPanel;
        oldPanel.holdAccount = true;
        FakePanelOptions other;
        other.username = QStringLiteral("nuevo");
        other.password = QStringLiteral("otra");
        other.movies = 7;
        Panel newPanel(other);

        Playlist playlist = oldPanel.playlist();
        Keychain::set(oldPanel.password(), playlist.idText());
        writePlaylists({ playlist });
        AppStore store;
        // With no cache, start-up begins loading from the old panel, and that load stays held.
        QTRY_COMPARE(oldPanel.loads(), 1);
        QVERIFY(store.loadingPlaylistIDs().contains(playlist.id));

        const Playlist edited = newPanel.playlist(QStringLiteral("Editada"));
        // Only the server and user name change. The playlist keeps its id and name.
        playlist.serverURL = edited.serverURL;
        playlist.username = edited.username;
        store.updatePlaylist(playlist, newPanel.password());
        QTRY_VERIFY(store.content().contains(playlist.id));
        // By the time the content appears, the new load has finished and no load is listed.
        QCOMPARE(newPanel.loads(), 1);
        QCOMPARE(movieCount(store, playlist.id), 7);
        QVERIFY(store.loadingPlaylistIDs().isEmpty());

        // The old panel answers at last: what it sends belongs to settings that are gone.
        QVERIFY(oldPanel.releaseAccount());
        // Seven requests mean the old load ran to its end. The short wait then gives the store
        // time to handle its result.
        QTRY_COMPARE(oldPanel.requests(), 7);
        QTest::qWait(200);
        // The late result changes nothing: no content, error or status comes from it.
        QCOMPARE(movieCount(store, playlist.id), 7);
        QCOMPARE(store.errorMessage(), std::nullopt);
        QCOMPARE(store.statusMessage(), std::nullopt);
        QTRY_COMPARE(CatalogueCache::read(CatalogueCache::path(playlist.id)), std::optional(store.content().value(playlist.id)));
    }

    // Names are trimmed. An empty name, or one that is only whitespace, leaves "Original" in
    // place.
    void renamingTrimsAndIgnoresEmptyNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "Casa"
                               << "Casa";
        QTest::newRow("spaces and new lines around") << "  Casa nueva \n"
                                                     << "Casa nueva";
        QTest::newRow("only spaces") << "   \t"
                                     << "Original";
        QTest::newRow("empty") << ""
                               << "Original";
    }

    void renamingTrimsAndIgnoresEmptyNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Panel panel;
        const Playlist playlist = panel.playlist(QStringLiteral("Original"));
        writePlaylists({ playlist });
        QVERIFY(CatalogueCache::write(CatalogueCache::path(playlist.id), richCatalogue()));
        AppStore store;
        QVERIFY(waitForLoads(store));

        store.rename(playlist.id, typed);
        // Renaming an unknown id does nothing.
        store.rename(QUuid::createUuid(), QStringLiteral("Otra"));
        QCOMPARE(store.playlists().constFirst().name, stored);
        QCOMPARE(Playlist::listFromJson(readJson(QStringLiteral("playlists.json")))->constFirst().name, stored);
        // Renaming neither starts a load nor contacts the panel.
        QVERIFY(store.loadingPlaylistIDs().isEmpty());
        QCOMPARE(panel.requests(), 0);
    }

    // --- Removing --------------------------------------------------------------------------

    void removalDeletesWhatBelongsToThePlaylist()
    {
        // A local-file playlist whose file copy lives in the data folder. It is removed, and the
        // panel playlist stays.
        Playlist local;
        local.name = QStringLiteral("Local");
        local.kind = PlaylistKind::localFile;
        local.localFileName = QStringLiteral("copia-local.m3u");
        Panel panel;
        const Playlist kept = panel.playlist(QStringLiteral("Se queda"));
        writePlaylists({ local, kept });
        writeFile(QStringLiteral("copia-local.m3u"), "#EXTM3U\n#EXTINF:-1,Uno\nhttp://example.com/1.ts\n");
        for (const Playlist &playlist : { local, kept }) {
            QVERIFY(CatalogueCache::write(CatalogueCache::path(playlist.id), richCatalogue()));
            Keychain::set(QStringLiteral("clave"), playlist.idText());
        }
        // Saved item keys are the playlist id text, a '|' and the item id. Prefixes of the removed
        // playlist are checked against those of the kept one.
        const QString gone = local.idText() + QLatin1Char('|');
        const QString stays = kept.idText() + QLatin1Char('|');
        writeFile(QStringLiteral("favorites.json"), QJsonDocument(QJsonArray { gone + "movie-1", stays + "movie-2" }).toJson());
        writeFile(QStringLiteral("watch-later.json"), QJsonDocument(QJsonArray { gone + "movie-3", stays + "movie-4" }).toJson());
        writeFile(QStringLiteral("watched.json"), QJsonDocument(QJsonArray { gone + "movie-1", stays + "movie-2" }).toJson());
        RecentEntry recent;
        recent.itemID = QStringLiteral("movie-1");
        recent.title = QStringLiteral("Uno");
        recent.url = QUrl(QStringLiteral("http://example.com/1.mp4"));
        recent.watchedAt = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());
        RecentEntry ofLocal = recent;
        ofLocal.playlistID = local.id;
        RecentEntry ofKept = recent;
        ofKept.playlistID = kept.id;
        writeFile(QStringLiteral("recents.json"), QJsonDocument(RecentEntry::listToJson({ ofLocal, ofKept }).toArray()).toJson());

        AppStore store;
        QTRY_VERIFY(store.content().contains(local.id));
        QVERIFY(waitForLoads(store));
        PlaybackRequest playing;
        playing.url = QUrl(QStringLiteral("http://example.com/1.ts"));
        // Fills playback slot 0, so the test can check that removal empties the slots.
        store.assign(playing, 0);

        store.removePlaylist(local.id);
        QCOMPARE(store.playlists(), QList<Playlist> { kept });
        QVERIFY(!store.content().contains(local.id));
        // Favorites, watch-later and recents lose the removed playlist's entries.
        QCOMPARE(store.favorites(), QSet<QString> { stays + "movie-2" });
        QCOMPARE(store.watchLater(), QStringList { stays + "movie-4" });
        // Watched keys of the removed playlist are kept.
        QCOMPARE(store.watched(), (QSet<QString> { gone + "movie-1", stays + "movie-2" }));
        QCOMPARE(store.recents(), QList<RecentEntry> { ofKept });
        QCOMPARE(store.filledSlots(), 0);
        // The selection moves to the remaining playlist, and the section becomes home.
        QCOMPARE(store.selectedPlaylistID(), std::optional(kept.id));
        QCOMPARE(store.section(), AppSection::home);

        QVERIFY(!QFileInfo::exists(AppPaths::file(QStringLiteral("copia-local.m3u"))));
        QVERIFY(!QFileInfo::exists(CatalogueCache::path(local.id)));
        QVERIFY(QFileInfo::exists(CatalogueCache::path(kept.id)));
        QCOMPARE(Keychain::get(local.idText()), std::nullopt);
        QCOMPARE(Keychain::get(kept.idText()), std::optional(QStringLiteral("clave")));
        // QTRY because the saved files may be written after the removal returns.
        QTRY_COMPARE(readJson(QStringLiteral("favorites.json")), QJsonValue(QJsonArray { stays + "movie-2" }));
        QTRY_COMPARE(readJson(QStringLiteral("watch-later.json")), QJsonValue(QJsonArray { stays + "movie-4" }));
        QTRY_COMPARE(RecentEntry::listFromJson(readJson(QStringLiteral("recents.json")))->size(), 1);
        QCOMPARE(readJson(QStringLiteral("watched.json")).toArray().size(), 2);
        QCOMPARE(Playlist::listFromJson(readJson(QStringLiteral("playlists.json"))), std::optional(QList<Playlist> { kept }));

        // Removing the last playlist clears the selection, goes back to the playlists section in
        // the system group and leaves no favorites.
        store.removePlaylist(kept.id);
        QVERIFY(store.playlists().isEmpty());
        QCOMPARE(store.selectedPlaylistID(), std::nullopt);
        QCOMPARE(store.section(), AppSection::playlists);
        QCOMPARE(store.group(), SectionGroup::system);
        QVERIFY(store.favorites().isEmpty());
    }

    // The removed playlist is not the shown one, but the playback slots are still emptied.
    void removingAnotherPlaylistKeepsTheSelectionButEmptiesTheSlots()
    {
        Panel panel;
        const Playlist shown = panel.playlist(QStringLiteral("Visible"));
        const Playlist other = panel.playlist(QStringLiteral("Otra"));
        writePlaylists({ shown, other });
        QVERIFY(CatalogueCache::write(CatalogueCache::path(shown.id), richCatalogue()));
        AppStore store;
        QVERIFY(waitForLoads(store));
        PlaybackRequest playing;
        playing.url = QUrl(QStringLiteral("http://example.com/1.ts"));
        store.assign(playing, 0);

        store.removePlaylist(other.id);
        QCOMPARE(store.selectedPlaylistID(), std::optional(shown.id));
        QCOMPARE(store.filledSlots(), 0);
        QVERIFY(store.content().contains(shown.id));
    }

    void removalTakesThePlaylistsRowsAway_data()
    {
        QTest::addColumn<bool>("anotherRemains");
        QTest::newRow("another playlist is selected") << true;
        QTest::newRow("none remains") << false;
    }

    void removalTakesThePlaylistsRowsAway()
    {
        QFETCH(bool, anotherRemains);
        MediaItem film = item(MediaKind::movie, QStringLiteral("2"), QStringLiteral("Película"));
        film.logo = AddressText::of(QUrl(QStringLiteral("http://img.example/2.jpg")));
        film.rating = 8;
        film.addedAt = 1700000000;
        MediaItem other = item(MediaKind::movie, QStringLiteral("3"), QStringLiteral("Otra"));
        other.logo = AddressText::of(QUrl(QStringLiteral("http://img.example/3.jpg")));
        other.rating = 7;
        // Built without a Panel, so only its cache feeds the rows.
        const Playlist removed = panelPlaylist(QStringLiteral("Se va"));
        // Its panel does not answer: nothing of it ever shows.
        const Playlist next = panelPlaylist(QStringLiteral("Siguiente"));
        writePlaylists(anotherRemains ? QList<Playlist> { removed, next } : QList<Playlist> { removed });
        QVERIFY(CatalogueCache::write(CatalogueCache::path(removed.id), catalogue({ film, other })));
        // The watched entry for movie-2 is what fills the "seen" row.
        writeFile(QStringLiteral("watched.json"), QJsonDocument(QJsonArray { removed.idText() + QStringLiteral("|movie-2") }).toJson());
        AppStore store;
        QVERIFY(waitForLoads(store));
        // The latest, seen and suggested movie rows are all filled from the removed playlist's
        // cache before the removal.
        const QList<MediaListModel *> rows { store.latestMoviesModel(), store.seenMoviesListModel(), store.suggestedMoviesModel() };
        for (const MediaListModel *row : rows)
            QVERIFY(!row->items().isEmpty());

        store.removePlaylist(removed.id);
        QVERIFY(waitForLoads(store));
        for (const MediaListModel *row : rows)
            QVERIFY(row->items().isEmpty());
    }

    void playlistRemovedWhileItLoadsDoesNotBringTheHomeSectionBack()
    {
        Panel panel;
        panel.holdAccount = true;
        // Another playlist already exists, so start-up does not keep the store in the playlists
        // section by itself.
        writePlaylists({ panelPlaylist(QStringLiteral("Otra")) });
        AppStore store;
        QVERIFY(waitForLoads(store));
        store.setSection(AppSection::playlists);
        const Playlist playlist = panel.playlist();
        store.addPlaylist(playlist, panel.password());
        QTRY_VERIFY(panel.held() > 0);

        // The playlist is removed while its load is held, and its load then runs to the end.
        store.removePlaylist(playlist.id);
        QVERIFY(panel.releaseAccount());
        QTRY_COMPARE(panel.requests(), 7);
        QTest::qWait(100);
        // Normally adding moves to home when the load ends. Here the removed playlist's load must
        // not do that.
        QCOMPARE(store.section(), AppSection::playlists);
    }

    void removalNeverDeletesOutsideTheDataFolder_data()
    {
        QTest::addColumn<bool>("absolute");
        QTest::newRow("relative way out") << false;
        QTest::newRow("absolute path") << true;
    }

    // The local file name points outside the data folder, either through a relative path or an
    // absolute one.
    void removalNeverDeletesOutsideTheDataFolder()
    {
        QFETCH(bool, absolute);
        QTemporaryDir outside;
        const QString victim = outside.filePath(QStringLiteral("ajeno.m3u"));
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#EXTM3U\n");
        file.close();

        Playlist local;
        local.name = QStringLiteral("Local");
        local.kind = PlaylistKind::localFile;
        local.localFileName = absolute ? victim : QDir(AppPaths::folder()).relativeFilePath(victim);
        // The name has a path separator, so the case really tests a path and not a bare file name.
        QVERIFY(local.localFileName->contains(QLatin1Char('/')));
        writePlaylists({ local });
        QVERIFY(CatalogueCache::write(CatalogueCache::path(local.id), richCatalogue()));
        AppStore store;
        QVERIFY(waitForLoads(store));

        store.removePlaylist(local.id);
        QVERIFY(store.playlists().isEmpty());
        // The file outside is untouched, while the playlist and its cache are gone.
        QVERIFY(QFileInfo::exists(victim));
        QVERIFY(!QFileInfo::exists(CatalogueCache::path(local.id)));
    }

    // With no cache, start-up loads from the panel. The test removes the playlist while that load
    // is held.
    void removalDuringALoadLeavesNoCatalogueBehind()
    {
        Panel panel;
        panel.holdAccount = true;
        const Playlist playlist = panel.playlist();
        Keychain::set(panel.password(), playlist.idText());
        writePlaylists({ playlist });
        AppStore store;
        QTRY_COMPARE(panel.loads(), 1);

        store.removePlaylist(playlist.id);
        // The load stops being listed, and the notice clears at once on removal.
        QVERIFY(store.loadingPlaylistIDs().isEmpty());
        QCOMPARE(store.statusMessage(), std::nullopt);
        QVERIFY(panel.releaseAccount());
        // Once the load has run to its end, none of its content, account info, cache file or error
        // may appear.
        QTRY_COMPARE(panel.requests(), 7);
        QTest::qWait(200);
        QVERIFY(!store.content().contains(playlist.id));
        QVERIFY(!store.accountInfo().contains(playlist.id));
        QVERIFY(!QFileInfo::exists(CatalogueCache::path(playlist.id)));
        QCOMPARE(store.errorMessage(), std::nullopt);
    }
};

// Runs with a core application and no GUI. The moc include is needed because the Q_OBJECT class is
// declared in this file.
QTEST_GUILESS_MAIN(PlaylistManagementTest)
#include "tst_playlistmanagement.moc"
