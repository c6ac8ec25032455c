/*
 * Covers loading catalogues from panel accounts, remote lists and copied local files, splitting
 * radio from live channels, and how the store refreshes, shows, caches and drops results. Panel
 * tests run a fake panel behind a local test server; the installPanel variant can make one action
 * fail with status 500 or delay every answer. Pure assembly functions are tested without a
 * network, by giving them categories and items directly. Store tests save playlists to the data
 * folder before making the AppStore, which starts refreshing on its own, and poll with QTRY until
 * the results appear.
 */
#include "StoreTestSupport.h"
#include "TestEnvironment.h"

#include "FakePanel.h"
#include "TestServer.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "store/CatalogueCache.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using namespace StoreTest;

class CatalogueLoadingTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;

    // A panel playlist of the fake panel behind `server`, with its password in the keyring.
    static Playlist fakePanelPlaylist(const TestServer &server, const QString &name = QStringLiteral("Panel"))
    {
        // The password is stored under the playlist's id text, so each playlist made here has its
        // own keyring entry.
        Playlist playlist = panelPlaylist(name);
        playlist.serverURL = server.baseUrl().toString();
        playlist.username = QStringLiteral("demo");
        Keychain::set(QStringLiteral("secret"), playlist.idText());
        return playlist;
    }

    static Playlist listPlaylist(PlaylistKind kind)
    {
        Playlist playlist;
        playlist.name = QStringLiteral("Lista");
        playlist.kind = kind;
        return playlist;
    }

    // The fake panel, with one action answered by an error status, or answers held back.
    static void installPanel(TestServer &server, const FakePanel &panel, const QString &failingAction = QString(), int delayMs = 0)
    {
        // A failing action is matched on the "action" query value and answered with 500 before the
        // panel sees it. Every other request goes to the panel with its path and fully encoded
        // query, and the panel's status, type and body are copied into the response along with the
        // delay.
        server.route(QStringLiteral("/player_api.php"), [&panel, failingAction, delayMs](const RecordedRequest &request) {
            if (!failingAction.isEmpty() && request.query.queryItemValue(QStringLiteral("action")) == failingAction)
                return TestResponse::text("Internal error", 500);
            const FakePanelAnswer answer = panel.answer(request.path, request.query.query(QUrl::FullyEncoded));
            TestResponse response;
            response.status = answer.status;
            response.contentType = answer.contentType;
            response.body = answer.body;
            response.delayMs = delayMs;
            return response;
        });
    }

    static void writePlaylists(const QList<Playlist> &playlists)
    {
        writeFile(QStringLiteral("playlists.json"), QJsonDocument(Playlist::listToJson(playlists).toArray()).toJson());
    }

    static QStringList ids(const QList<MediaItem> &items)
    {
        QStringList result;
        for (const MediaItem &item : items)
            result.append(item.id);
        return result;
    }

private Q_SLOTS:
    void init()
    {
        clearDataFolder();
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
    }

    void cleanup() { Keychain::setBackend(nullptr); }

    // --- Panels ----------------------------------------------------------------------------

    void panelAccountLoadsCategoriesAndEveryKind()
    {
        TestServer server;
        QVERIFY(server.start());
        FakePanel panel; // 5 categories per kind, 50 channels (every tenth a radio station), 100 movies, 10 series
        panel.install(server);
        const Playlist playlist = fakePanelPlaylist(server);
        AppStore store;
        AppSettings settings = store.settings();
        settings.userAgent = QStringLiteral("Prueba/1.0");
        store.setSettings(settings);

        const std::optional<CatalogueLoad> load = waitFor(store.loadXtream(playlist));
        QVERIFY(load);
        // On failure, the message is printed with the test result.
        QVERIFY2(load->succeeded(), qPrintable(load->errorMessage()));
        const PlaylistContent &content = load->catalog->content;
        // Fifty channels minus the five stations gives 45 live items and 5 radio items.
        QCOMPARE(content.items(MediaKind::live).size(), 45);
        QCOMPARE(content.items(MediaKind::radio).size(), 5);
        QCOMPARE(content.items(MediaKind::movie).size(), 100);
        QCOMPARE(content.items(MediaKind::series).size(), 10);
        const MediaItem station = content.items(MediaKind::radio).constFirst();
        QCOMPARE(station.kind, MediaKind::radio);
        // Station ids are prefixed "radio-" instead of the live prefix.
        QCOMPARE(station.id, QStringLiteral("radio-") + station.streamID);
        QCOMPARE(content.categories(MediaKind::live).size(), 5);
        // All stations end up in one radio category, whose kind is changed to radio.
        QCOMPARE(content.categories(MediaKind::radio).size(), 1);
        QCOMPARE(content.categories(MediaKind::radio).constFirst().kind, MediaKind::radio);
        QCOMPARE(content.categories(MediaKind::movie).size(), 5);
        QCOMPARE(content.categories(MediaKind::series).size(), 5);
        // "__todas__" is the key for the count of every item of a kind.
        QCOMPARE(content.count(MediaKind::live, QStringLiteral("__todas__")), 45);
        QCOMPARE(content.count(MediaKind::radio, QStringLiteral("__todas__")), 5);
        // 100 movies over 5 categories gives 20 in the first one.
        QCOMPARE(content.count(MediaKind::movie, content.categories(MediaKind::movie).constFirst().id), 20);
        QVERIFY(content.updatedAt.secsTo(QDateTime::currentDateTimeUtc()) < 60);
        QCOMPARE(load->catalog->folded, AppStore::makeFolded(content));
        QVERIFY(load->catalog->warnings.isEmpty());
        QCOMPARE(load->catalog->format, PlaylistFormat::automatic);

        QVERIFY(store.accountInfo().contains(playlist.id));
        QCOMPARE(store.accountInfo().value(playlist.id).status, QStringLiteral("Active"));
        const QList<RecordedRequest> requests = server.requestsTo(QStringLiteral("/player_api.php"));
        // Seven requests in all, each one carrying the user agent set in the settings above.
        QCOMPARE(requests.size(), 7);
        for (const RecordedRequest &request : requests)
            QCOMPARE(request.header("User-Agent"), QByteArray("Prueba/1.0"));
    }

    void failingListKeepsTheAccountInfo()
    {
        TestServer server;
        QVERIFY(server.start());
        FakePanel panel;
        // Only the movie-stream action fails, so the account check before it succeeds.
        installPanel(server, panel, QStringLiteral("get_vod_streams"));
        const Playlist playlist = fakePanelPlaylist(server);
        AppStore store;
        const std::optional<CatalogueLoad> load = waitFor(store.loadXtream(playlist));
        QVERIFY(load);
        QVERIFY(!load->succeeded());
        // The load fails with the HTTP status, yet the account info from the earlier step stays in
        // the store.
        QCOMPARE(load->failure, std::optional<CatalogueFailure>(XtreamError::http(500)));
        QVERIFY(store.accountInfo().contains(playlist.id));
    }

    void refusedAccountAsksForNothingElse()
    {
        TestServer server;
        QVERIFY(server.start());
        FakePanelOptions options;
        options.wrongPassword = true;
        FakePanel panel(options);
        panel.install(server);
        const Playlist playlist = fakePanelPlaylist(server);
        AppStore store;
        const std::optional<CatalogueLoad> load = waitFor(store.loadXtream(playlist));
        QVERIFY(load);
        QVERIFY(!load->succeeded());
        // One request, the account check; after it is refused, no lists are asked for and no
        // account info is kept.
        QCOMPARE(server.requestsTo(QStringLiteral("/player_api.php")).size(), 1);
        QVERIFY(store.accountInfo().isEmpty());
    }

    void panelAddressThatIsNoAddressFails()
    {
        Playlist playlist = panelPlaylist(QStringLiteral("Panel"));
        // An address of spaces only fails as a bad server address without any request.
        playlist.serverURL = QStringLiteral("   ");
        AppStore store;
        const std::optional<CatalogueLoad> load = waitFor(store.loadXtream(playlist));
        QVERIFY(load);
        QCOMPARE(load->failure, std::optional<CatalogueFailure>(XtreamError::badServerURL()));
    }

    // --- Radio split -----------------------------------------------------------------------

    void radioIsToldByNameAndCategory_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("radio");
        // Rows pin the word rules: FM and AM count only as whole words, and a name or a category
        // holding "Radio" is enough.
        QTest::newRow("name ending in the word FM") << "Kiss FM"
                                                    << "Música" << true;
        QTest::newRow("category holding Radio") << "Cadena 100"
                                                << "Radios de España" << true;
        QTest::newRow("the word AM") << "Sports AM 1040"
                                     << "" << true;
        QTest::newRow("am inside a longer word") << "Amazonas TV"
                                                 << "Documentales" << false;
        QTest::newRow("fm inside a longer word") << "FMX Noticias"
                                                 << "" << false;
        // "am" after the accented letter Ñ is part of a word, not the word AM.
        QTest::newRow("am next to an accented letter") << "Ñam Ñam"
                                                       << "Cocina" << false;
        QTest::newRow("a plain channel") << "ES: La 1 HD"
                                         << "Generalistas" << false;
    }

    void radioIsToldByNameAndCategory()
    {
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(bool, radio);
        QCOMPARE(AppStore::looksLikeRadio(name, category), radio);
    }

    void radioStationsAreSplitOff()
    {
        // Category 1 is named "Radios" and appears twice; category 3 holds no items.
        const QList<MediaCategory> liveCategories { { QStringLiteral("1"), QStringLiteral("Radios"), MediaKind::live },
            { QStringLiteral("2"), QStringLiteral("Mixta"), MediaKind::live },
            { QStringLiteral("3"), QStringLiteral("Vacía"), MediaKind::live },
            { QStringLiteral("1"), QStringLiteral("Duplicada"), MediaKind::live } };
        // Item 10 is radio by its category, 12 by the word FM in its name, and 13 by its name
        // while having no category; only 11 stays live.
        const QList<MediaItem> live { item(MediaKind::live, QStringLiteral("10"), QStringLiteral("Cadena Uno"), QStringLiteral("1")),
            item(MediaKind::live, QStringLiteral("11"), QStringLiteral("Canal Dos"), QStringLiteral("2")),
            item(MediaKind::live, QStringLiteral("12"), QStringLiteral("Rock FM"), QStringLiteral("2")),
            item(MediaKind::live, QStringLiteral("13"), QStringLiteral("Sin categoría FM")) };
        const QList<MediaCategory> movieCategories { { QStringLiteral("101"), QStringLiteral("Sin películas"), MediaKind::movie } };

        const LoadedCatalog catalog = AppStore::assembleXtream(liveCategories, live, movieCategories, {}, {}, {});
        const PlaylistContent &content = catalog.content;
        QCOMPARE(ids(content.items(MediaKind::live)), QStringList { QStringLiteral("live-11") });
        // The first name of a repeated identifier decides: "Radios".
        QCOMPARE(ids(content.items(MediaKind::radio)),
            (QStringList { QStringLiteral("radio-10"), QStringLiteral("radio-12"), QStringLiteral("radio-13") }));
        // Live keeps only "Mixta", the one category still holding a live item; the empty "Vacía"
        // appears in neither kind.
        QCOMPARE(content.categories(MediaKind::live), (QList<MediaCategory> { liveCategories.at(1) }));
        // The expected radio categories are "Radios", "Mixta" and "Duplicada", each with its kind
        // switched to radio.
        QList<MediaCategory> radioCategories { liveCategories.at(0), liveCategories.at(1), liveCategories.at(3) };
        for (MediaCategory &category : radioCategories)
            category.kind = MediaKind::radio;
        QCOMPARE(content.categories(MediaKind::radio), radioCategories);
        // Movie categories pass through unchanged even with no movies.
        QCOMPARE(content.categories(MediaKind::movie), movieCategories);
        // Every kind gets an entry in both maps, even when it is empty.
        for (MediaKind kind : allMediaKinds()) {
            QVERIFY(content.itemsByKind.contains(mediaKindRaw(kind)));
            QVERIFY(content.categoriesByKind.contains(mediaKindRaw(kind)));
        }
        // Category 2 holds one radio item, Rock FM.
        QCOMPARE(content.count(MediaKind::radio, QStringLiteral("2")), 1);
        QCOMPARE(content.count(MediaKind::series, QStringLiteral("__todas__")), 0);
    }

    // --- Lists -----------------------------------------------------------------------------

    void listFromAnAddressLoads()
    {
        TestServer server;
        QVERIFY(server.start());
        server.serveFile(QStringLiteral("/ge.m3u"), corpusPath(QStringLiteral("m3u/iptv-org-current/ge.m3u")));
        Playlist playlist = listPlaylist(PlaylistKind::remoteURL);
        // Leading spaces and a trailing space and newline must be trimmed before the address is
        // used.
        playlist.sourceURLString = QStringLiteral("  ") + server.url(QStringLiteral("/ge.m3u")).toString() + QStringLiteral(" \n");
        AppStore store;

        const std::optional<CatalogueLoad> load = waitFor(store.loadFile(playlist));
        QVERIFY(load);
        QVERIFY2(load->succeeded(), qPrintable(load->errorMessage()));
        QFile file(corpusPath(QStringLiteral("m3u/iptv-org-current/ge.m3u")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The expected catalogue comes from parsing the same bytes directly; the load must also
        // report the format it detected as m3u.
        const LoadedCatalog expected = AppStore::assembleFile(QString::fromUtf8(file.readAll()), PlaylistFormat::automatic);
        QVERIFY(!expected.content.items(MediaKind::live).isEmpty());
        QCOMPARE(load->catalog->content.itemsByKind, expected.content.itemsByKind);
        QCOMPARE(load->catalog->content.categoriesByKind, expected.content.categoriesByKind);
        QCOMPARE(load->catalog->format, PlaylistFormat::m3u);
        // With the settings left alone, requests carry the default user agent.
        QCOMPARE(server.requestsTo(QStringLiteral("/ge.m3u")).constFirst().header("User-Agent"), AppSettings::defaultUserAgent.toUtf8());
    }

    void listAddressThatDoesNotParseFails_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("space inside the host") << "http://exa mple.com/lista.m3u";
        QTest::newRow("no scheme") << "lista.m3u";
        // Spaces only, which trim to an empty address.
        QTest::newRow("empty") << "  ";
    }

    void listAddressThatDoesNotParseFails()
    {
        QFETCH(QString, address);
        Playlist playlist = listPlaylist(PlaylistKind::remoteURL);
        playlist.sourceURLString = address;
        AppStore store;
        const std::optional<CatalogueLoad> load = waitFor(store.loadFile(playlist));
        QVERIFY(load);
        QCOMPARE(load->failure, std::optional<CatalogueFailure>(XtreamError::badServerURL()));
    }

    void copiedLocalFileLoads()
    {
        QFile source(corpusPath(QStringLiteral("m3u/iptv-org-current/ge.m3u")));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        Playlist playlist = listPlaylist(PlaylistKind::localFile);
        // The stored name is a bare uppercase uuid plus ".m3u", and the file is written into the
        // data folder.
        playlist.localFileName = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".m3u");
        writeFile(*playlist.localFileName, bytes);
        AppStore store;

        const std::optional<CatalogueLoad> load = waitFor(store.loadFile(playlist));
        QVERIFY(load);
        QVERIFY2(load->succeeded(), qPrintable(load->errorMessage()));
        QCOMPARE(load->catalog->content.itemsByKind,
            AppStore::assembleFile(QString::fromUtf8(bytes), PlaylistFormat::automatic).content.itemsByKind);
    }

    void localFileThatCannotBeUsedFails_data()
    {
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<CatalogueFailure>("failure");
        const auto missing = [](const QString &name) { return CatalogueFailure(FileReadError { FileReadError::Reason::missing, name }); };
        // With no stored name the failure is an empty response, not a file error.
        QTest::newRow("no stored name") << QString() << QByteArray() << CatalogueFailure(XtreamError::emptyResponse());
        QTest::newRow("deleted file") << "borrada.m3u" << QByteArray() << missing(QStringLiteral("borrada.m3u"));
        // A lone byte that is not valid UTF-8 makes the read fail as notUTF8.
        QTest::newRow("not UTF-8") << "latin1.m3u"
                                   << QByteArray("#EXTM3U\n#EXTINF:-1,Espa\xf1"
                                                 "a\nhttp://e.com/a.ts\n")
                                   << CatalogueFailure(FileReadError { FileReadError::Reason::notUTF8, QStringLiteral("latin1.m3u") });
        // Parent references, absolute paths, subfolders, dot names and backslashes all fail as
        // missing, so the stored name is only ever looked up as a plain name inside the data
        // folder.
        for (const char *name : { "../fuera.m3u", "/etc/hostname", "sub/lista.m3u", "..", ".", "a\\b.m3u" })
            QTest::newRow(name) << QString::fromLatin1(name) << QByteArray() << missing(QString::fromLatin1(name));
    }

    void localFileThatCannotBeUsedFails()
    {
        QFETCH(QString, storedName);
        QFETCH(QByteArray, bytes);
        QFETCH(CatalogueFailure, failure);
        Playlist playlist = listPlaylist(PlaylistKind::localFile);
        // A null name leaves localFileName unset, unlike an empty string.
        if (!storedName.isNull())
            playlist.localFileName = storedName;
        // Only the not-UTF-8 row writes a file; "deleted file" never exists on disk.
        if (!bytes.isEmpty())
            writeFile(storedName, bytes);
        // A real list just outside the data folder must stay out of reach.
        const QString outside = QFileInfo(AppPaths::folder()).absolutePath() + QStringLiteral("/fuera.m3u");
        {
            QFile file(outside);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#EXTM3U\n#EXTINF:-1,Fuera\nhttp://e.com/fuera.ts\n");
        }
        AppStore store;
        const std::optional<CatalogueLoad> load = waitFor(store.loadFile(playlist));
        // Removed before the checks, because a failing QVERIFY returns early and would otherwise
        // leave the file behind.
        QFile::remove(outside);
        QVERIFY(load);
        QCOMPARE(load->failure, std::optional(failure));
        // Every failure comes with a non-empty message.
        QVERIFY(!load->errorMessage().isEmpty());
    }

    void listOfMoviesKeepsEveryKind()
    {
        const QString text = QStringLiteral("#EXTM3U\n#EXTINF:-1 group-title=\"Cine\",Película Uno\nhttp://e.com/cine/uno.mp4\n"
                                            "#EXTINF:-1 group-title=\"Cine\",Película Dos\nhttp://e.com/cine/dos.mkv\n");
        const LoadedCatalog catalog = AppStore::assembleFile(text, PlaylistFormat::automatic);
        // Entries ending in .mp4 and .mkv are sorted as movies.
        QCOMPARE(catalog.content.items(MediaKind::movie).size(), 2);
        for (MediaKind kind : { MediaKind::live, MediaKind::radio, MediaKind::series }) {
            QVERIFY(catalog.content.itemsByKind.contains(mediaKindRaw(kind)));
            QVERIFY(catalog.content.items(kind).isEmpty());
            QVERIFY(catalog.content.categoriesByKind.contains(mediaKindRaw(kind)));
            QVERIFY(catalog.content.categories(kind).isEmpty());
        }
        // The folded index only has keys for kinds that hold items.
        QCOMPARE(catalog.folded.keys(), QStringList { QStringLiteral("movie") });
        QCOMPARE(catalog.format, PlaylistFormat::m3u);
    }

    void textNoReaderUnderstandsGivesAnEmptyCatalogueWithWarnings()
    {
        // Forcing JSON on plain text gives an empty catalogue that still has all four kinds, plus
        // warnings.
        const LoadedCatalog catalog = AppStore::assembleFile(QStringLiteral("esto no es una lista"), PlaylistFormat::json);
        QVERIFY(catalog.content.isEmpty());
        QCOMPARE(catalog.content.itemsByKind.size(), 4);
        QVERIFY(!catalog.warnings.isEmpty());
    }

    // --- Refresh in the store --------------------------------------------------------------

    void selectedPanelIsLoadedShownAndCached()
    {
        TestServer server;
        QVERIFY(server.start());
        FakePanel panel;
        panel.install(server);
        const Playlist playlist = fakePanelPlaylist(server, QStringLiteral("Mi panel"));
        writePlaylists({ playlist });

        AppStore store;
        QSignalSpy status(&store, &AppStore::statusMessageChanged);
        // The store starts refreshing the saved playlist on its own; while the load is running its
        // id is listed and the status names the playlist.
        QTRY_VERIFY(store.loadingPlaylistIDs().contains(playlist.id));
        QCOMPARE(store.statusMessage(), std::optional<QString>(L("Actualizando") + QStringLiteral(" «Mi panel»…")));
        QTRY_VERIFY(store.content().contains(playlist.id));
        // After the load, the loading list, status and error are all cleared.
        QVERIFY(store.loadingPlaylistIDs().isEmpty());
        QCOMPARE(store.statusMessage(), std::nullopt);
        QCOMPARE(store.errorMessage(), std::nullopt);
        QCOMPARE(store.foldedIndex().value(QStringLiteral("movie")).size(), 100);
        // Panel loads report the automatic format.
        QCOMPARE(store.detectedFormats().value(playlist.id), PlaylistFormat::automatic);
        QVERIFY(store.accountInfo().contains(playlist.id));
        store.setSection(AppSection::movies);
        QCOMPARE(store.visibleItems().size(), 100);

        const QString cache = CatalogueCache::path(playlist.id);
        QTRY_VERIFY(QFileInfo::exists(cache));
        // The cache eventually holds exactly the content being shown.
        QTRY_COMPARE(CatalogueCache::read(cache), std::optional(store.content().value(playlist.id)));
        QVERIFY(!(QFileInfo(cache).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));
    }

    void failedRefreshReportsAndKeepsTheCatalogue()
    {
        TestServer server;
        QVERIFY(server.start());
        FakePanel panel;
        installPanel(server, panel, QStringLiteral("get_series"));
        const Playlist playlist = fakePanelPlaylist(server);
        writePlaylists({ playlist });
        // Written before the store exists, so the store starts with this cached catalogue.
        const PlaylistContent cached = catalogue(
            { item(MediaKind::live, QStringLiteral("1"), QStringLiteral("Guardado")) }, QDateTime::currentDateTimeUtc().addDays(-2));
        QVERIFY(CatalogueCache::write(CatalogueCache::path(playlist.id), cached));

        AppStore store;
        // The failing series request surfaces as the HTTP 500 message.
        QTRY_COMPARE(store.errorMessage(), std::optional<QString>(XtreamError::http(500).message()));
        QCOMPARE(store.content().value(playlist.id), cached);
        QVERIFY(store.loadingPlaylistIDs().isEmpty());
        // The failed refresh overwrites neither the shown catalogue nor its cache file.
        QCOMPARE(CatalogueCache::read(CatalogueCache::path(playlist.id)), std::optional(cached));
    }

    void refreshOfAnotherPlaylistLeavesTheShownIndexAlone()
    {
        TestServer server;
        QVERIFY(server.start());
        FakePanel panel;
        panel.install(server);
        const Playlist shown = fakePanelPlaylist(server, QStringLiteral("Visible"));
        const Playlist other = fakePanelPlaylist(server, QStringLiteral("Otra"));
        writePlaylists({ shown, other });
        AppStore store;
        QTRY_VERIFY(store.content().contains(shown.id));
        // Replaces the shown content with one movie, "Única", whose folded form "unica" is easy to
        // tell apart.
        AppStoreTestAccess::storeContent(
            store, shown.id, catalogue({ item(MediaKind::movie, QStringLiteral("1"), QStringLiteral("Única")) }));
        store.setSelectedPlaylistID(shown.id);
        QTRY_COMPARE(store.foldedIndex().value(QStringLiteral("movie")), QStringList { QStringLiteral("unica") });

        // Refreshing a playlist that is not selected must not rebuild the folded index.
        store.refresh(other.id, true);
        QTRY_VERIFY(store.content().contains(other.id));
        QCOMPARE(store.foldedIndex().value(QStringLiteral("movie")), QStringList { QStringLiteral("unica") });
    }

    void loadOfADroppedCatalogueIsDropped()
    {
        TestServer server;
        QVERIFY(server.start());
        FakePanel panel;
        // Each answer is delayed 300 ms, so the load is still running when its catalogue is
        // dropped.
        installPanel(server, panel, QString(), 300);
        const Playlist playlist = fakePanelPlaylist(server);
        writePlaylists({ playlist });
        AppStore store;
        QTRY_VERIFY(store.loadingPlaylistIDs().contains(playlist.id));

        // Dropping the catalogue removes its id from the loading list at once.
        AppStoreTestAccess::forgetCatalogue(store, playlist.id);
        QVERIFY(store.loadingPlaylistIDs().isEmpty());
        // The requests still all reach the server; the running load is not stopped at the network
        // level.
        QTRY_COMPARE(server.requestsTo(QStringLiteral("/player_api.php")).size(), 7);
        // Long enough for the delayed answers to arrive and be handled, so the checks below would
        // catch a result that was stored, cached or reported after the drop.
        QTest::qWait(600);
        QVERIFY(!store.content().contains(playlist.id));
        QVERIFY(!QFileInfo::exists(CatalogueCache::path(playlist.id)));
        QCOMPARE(store.statusMessage(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(CatalogueLoadingTest)
#include "tst_catalogueloading.moc"
