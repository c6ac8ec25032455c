/*
 * Exercises the application store against a scratch data folder, one QTest case per private slot.
 * Each case writes the JSON files it needs, builds an AppStore, then checks three things: the
 * store's getters, the files left on disk, and the signals and shared services it drives. init
 * empties the folder and installs a fresh in-memory keychain before each case. cleanup puts back
 * the process-wide language, appearance and palette that the store pushes into global services.
 * ManualTimers replaces the search debounce timer so a case can fire it by hand. HeldThreadPool
 * keeps every pool worker busy so background index building can be held back and then released.
 */
#include "StoreTestSupport.h"
#include "TestEnvironment.h"

#include "downloads/DownloadManager.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "foundation/Redaction.h"
#include "maintenance/CacheManager.h"
#include "maintenance/SyncManager.h"
#include "metadata/EPGStore.h"
#include "model/Palette.h"
#include "sources/ImageLoader.h"
#include "store/CatalogueCache.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace StoreTest;

// QTest calls init before and cleanup after every private slot, so each case starts from an empty
// data folder and an empty keychain.
class AppStoreTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Replaced in every init so that passwords and the parental PIN set by one case are never seen
    // by the next.
    std::shared_ptr<MemoryKeychain> m_keychain;

    // Turns each scheduleRequested emission into its first argument as a double, in emission
    // order, so a case can compare the whole sequence at once, e.g. { 1, 2 }.
    static QList<double> syncDelays(const QSignalSpy &spy)
    {
        QList<double> delays;
        for (const QList<QVariant> &call : spy)
            delays.append(call.at(0).toDouble());
        return delays;
    }

    // Builds the playlists.json payload for two panel playlists; the array order decides which one
    // the store selects at start, the first.
    static QJsonArray twoPlaylists()
    {
        Playlist first = panelPlaylist(QStringLiteral("Primera"));
        Playlist second = panelPlaylist(QStringLiteral("Segunda"));
        return Playlist::listToJson({ first, second }).toArray();
    }

private Q_SLOTS:
    // Order matters: the folder is emptied and the keychain installed before any case constructs a
    // store, because the store reads both while it is being built.
    void init()
    {
        clearDataFolder();
        m_keychain = std::make_shared<MemoryKeychain>();
        Keychain::setBackend(m_keychain);
    }

    void cleanup()
    {
        // Detaches the memory keychain and resets the globals a store may have changed through
        // settings, so that later cases see the same start state.
        Keychain::setBackend(nullptr);
        Localized::setCurrent(AppLanguage::system);
        SystemColor::setApplicationAppearance(std::nullopt);
        Palette::setDark(DarkPalette::night);
    }

    // --- Start-up --------------------------------------------------------------------------

    void firstStartWithNothingShowsPlaylistsAndWritesCompleteSettings()
    {
        // With no files at all, the store shows the playlists section of the system group, has
        // nothing selected and uses default settings.
        AppStore store;
        QVERIFY(store.playlists().isEmpty());
        QCOMPARE(store.selectedPlaylistID(), std::nullopt);
        QCOMPARE(store.section(), AppSection::playlists);
        QCOMPARE(store.group(), SectionGroup::system);
        QCOMPARE(store.settings(), AppSettings {});

        // Even on a first start the settings file is written, with every key present; the next
        // line pins that count at 17.
        QCOMPARE(readJson(QStringLiteral("settings.json")).toObject(), AppSettings {}.toJson());
        QCOMPARE(readJson(QStringLiteral("settings.json")).toObject().size(), 17);
        // The library files are only created when they first change, so none of them exists after
        // a bare start.
        for (const char *name : { "playlists.json", "favorites.json", "watch-later.json", "recents.json", "watched.json" })
            QVERIFY2(!QFileInfo::exists(AppPaths::file(QString::fromLatin1(name))), name);
    }

    void dataFilesAreOwnerOnlyInAnOwnerOnlyFolder()
    {
        // Loosens the folder's permissions first, so the final check shows that the store
        // tightened them itself.
        QFile::setPermissions(AppPaths::folder(), QFileDevice::Permissions(0x7755));
        AppStore store;
        AppStoreTestAccess::setFavorites(store, { QStringLiteral("A|live-1") });
        // Every group and other bit; neither the files nor the folder may carry any of them.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        for (const char *name : { "settings.json", "favorites.json" }) {
            const QFileDevice::Permissions permissions = QFileInfo(AppPaths::file(QString::fromLatin1(name))).permissions();
            QVERIFY2(!(permissions & others), name);
            // Data files must not be executable even for the owner, yet must stay readable and
            // writable by the owner.
            QVERIFY2(!(permissions & QFileDevice::ExeOwner), name);
            QVERIFY(permissions & QFileDevice::ReadOwner && permissions & QFileDevice::WriteOwner);
        }
        QVERIFY(!(QFileInfo(AppPaths::folder()).permissions() & others));
    }

    void startUpReadsEveryFile()
    {
        // Fills every data file before the store is built, so a single construction proves that
        // all of them are read.
        const QJsonArray playlists = twoPlaylists();
        writeFile(QStringLiteral("playlists.json"), QJsonDocument(playlists).toJson());
        writeFile(QStringLiteral("settings.json"), "{\"language\": \"english\", \"cacheMinutes\": 60}");
        // Holds a duplicate key, to show that favorites load as a set.
        writeFile(QStringLiteral("favorites.json"), "[\"B|movie-2\", \"A|live-1\", \"B|movie-2\"]");
        // Order matters here: watch later is a list and must come back in file order.
        writeFile(QStringLiteral("watch-later.json"), "[\"B|movie-9\", \"A|movie-1\"]");
        writeFile(QStringLiteral("watched.json"), "[\"A|movie-1\"]");
        RecentEntry recent;
        recent.playlistID = QUuid::createUuid();
        recent.itemID = QStringLiteral("movie-7");
        recent.title = QStringLiteral("Película");
        recent.url = QUrl(QStringLiteral("http://example.com/a.mp4"));
        recent.position = 120;
        recent.duration = 3600;
        recent.watchedAt = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());
        writeFile(QStringLiteral("recents.json"), QJsonDocument(RecentEntry::listToJson({ recent }).toArray()).toJson());

        // With playlists present the store selects the first one and opens the home section of the
        // home group, not the playlists section.
        AppStore store;
        QCOMPARE(store.playlists().size(), 2);
        QCOMPARE(store.playlists().at(1).name, QStringLiteral("Segunda"));
        QCOMPARE(store.selectedPlaylistID(), std::optional<QUuid>(store.playlists().at(0).id));
        QCOMPARE(store.section(), AppSection::home);
        QCOMPARE(store.group(), SectionGroup::home);
        QCOMPARE(store.settings().language, AppLanguage::english);
        QCOMPARE(store.settings().cacheMinutes, 60);
        // The duplicate "B|movie-2" in the file collapses to a single entry.
        QCOMPARE(store.favorites(), (QSet<QString> { QStringLiteral("A|live-1"), QStringLiteral("B|movie-2") }));
        QCOMPARE(store.watchLater(), (QStringList { QStringLiteral("B|movie-9"), QStringLiteral("A|movie-1") }));
        QCOMPARE(store.watched(), QSet<QString> { QStringLiteral("A|movie-1") });
        QCOMPARE(store.recents(), QList<RecentEntry> { recent });

        // A settings file that lacked keys is written back complete at the same start.
        const QJsonObject settings = readJson(QStringLiteral("settings.json")).toObject();
        QCOMPARE(settings.size(), 17);
        QCOMPARE(settings.value(QStringLiteral("language")).toString(), QStringLiteral("english"));
        QCOMPARE(settings.value(QStringLiteral("userAgent")).toString(), AppSettings::defaultUserAgent);
        // Library files are not rewritten at start-up.
        QCOMPARE(readFile(QStringLiteral("favorites.json")), QByteArray("[\"B|movie-2\", \"A|live-1\", \"B|movie-2\"]"));
    }

    void startUpRemovesOnlyLeftoversOfInterruptedWrites()
    {
        // A real data file next to the leftovers; it must survive the sweep and still load.
        writeFile(QStringLiteral("favorites.json"), "[\"A|live-1\"]");
        // What an interrupted write leaves: the name QSaveFile gave its temporary file.
        const QStringList leftovers { QStringLiteral("favorites.json.kITVdf"), QStringLiteral("recents.json.ZZaiCq"),
            QStringLiteral("cache-5bd7d7f5-7a49-4bd4-9c54-8cbd53a7c1a0.json.a1B2c3") };
        // Names that are close to but not of the form "<name>.json.<six letters or digits>", which
        // is the form the three leftovers share. They vary by the length of the suffix, by a dash
        // or dot in it, by another or upper-case extension, by an empty or dot-led base, by
        // trailing text and by a tilde; every one must be kept.
        const QStringList lookAlikes { QStringLiteral("favorites.json"), QStringLiteral("favorites.json.bad-20240105-101500"),
            QStringLiteral("recents.json.abcde"), QStringLiteral("recents.json.abcdefg"), QStringLiteral("recents.json.ab-cde"),
            QStringLiteral("recents.json.ab.cde"), QStringLiteral("recents.txt.abcdef"), QStringLiteral("recents.JSON.abcdef"),
            QStringLiteral(".json.abcdef"), QStringLiteral(".recents.json.abcdef"), QStringLiteral("notes.json.abcdef.txt"),
            QStringLiteral("abcdef.json"), QStringLiteral("recents.json.abcdef~") };
        for (const QString &name : leftovers + lookAlikes) {
            // favorites.json is listed only to show it is kept, so its valid content is not
            // overwritten with "partial".
            if (name != QStringLiteral("favorites.json"))
                writeFile(name, "partial");
        }
        // Not files of ours at all, though named like leftovers.
        QVERIFY(QDir(AppPaths::folder()).mkdir(QStringLiteral("folder.json.abcdef")));
        // A symbolic link named like a leftover points outside the data folder. The store must
        // neither remove the link nor touch the file it points to.
        QTemporaryDir outside;
        QVERIFY(outside.isValid());
        const QString target = outside.filePath(QStringLiteral("kept"));
        QFile targetFile(target);
        QVERIFY(targetFile.open(QIODevice::WriteOnly));
        targetFile.close();
        QVERIFY(QFile::link(target, AppPaths::file(QStringLiteral("link.json.abcdef"))));

        // Constructing the store is what runs the sweep; the checks below follow from construction
        // alone.
        AppStore store;
        for (const QString &name : leftovers)
            QVERIFY2(!QFileInfo::exists(AppPaths::file(name)), qPrintable(name));
        for (const QString &name : lookAlikes)
            QVERIFY2(QFileInfo::exists(AppPaths::file(name)), qPrintable(name));
        QVERIFY(QFileInfo(AppPaths::file(QStringLiteral("folder.json.abcdef"))).isDir());
        QVERIFY(QFileInfo(AppPaths::file(QStringLiteral("link.json.abcdef"))).isSymLink());
        QVERIFY(QFileInfo::exists(target));
        QCOMPARE(store.favorites(), QSet<QString> { QStringLiteral("A|live-1") });
    }

    // Each row makes one file unusable in a different way: broken JSON, the wrong top-level type,
    // a wrong element type, an entry missing a required field, or a folder in place of the file.
    void unusableFileIsMovedAsideAndDefaultsApply_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("playlists: not JSON") << QStringLiteral("playlists.json") << QByteArray("[{\"name\": \"Mi lista\"");
        QTest::newRow("playlists: not an array") << QStringLiteral("playlists.json") << QByteArray("{\"name\": \"Mi lista\"}");
        QTest::newRow("settings: not an object") << QStringLiteral("settings.json") << QByteArray("[\"dark\"]");
        QTest::newRow("settings: one bad byte") << QStringLiteral("settings.json") << QByteArray("{\"language\": \"english\"\x01}");
        QTest::newRow("favorites: a number among the keys") << QStringLiteral("favorites.json") << QByteArray("[\"A|live-1\", 7]");
        QTest::newRow("watch later: an object") << QStringLiteral("watch-later.json") << QByteArray("{\"A|movie-1\": true}");
        QTest::newRow("recents: an entry without its title")
            << QStringLiteral("recents.json")
            << QByteArray(
                   "[{\"playlistID\": \"6F1C9F00-0000-4000-8000-000000000001\", \"itemID\": \"movie-1\", \"kind\": \"movie\","
                   " \"url\": \"http://e.com/1.mp4\", \"position\": 10, \"duration\": 100, \"watchedAt\": \"2026-01-01T00:00:00Z\"}]");
        QTest::newRow("watched: truncated") << QStringLiteral("watched.json") << QByteArray("[\"A|movie-1\"");
        // Empty bytes are the row's sign to create a directory with the file's name instead of
        // writing a file.
        QTest::newRow("watched: a folder in its place") << QStringLiteral("watched.json") << QByteArray();
    }

    void unusableFileIsMovedAsideAndDefaultsApply()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        if (bytes.isEmpty())
            QVERIFY(QDir(AppPaths::folder()).mkdir(name));
        else
            writeFile(name, bytes);

        // Only one file is written per row, so every other collection is empty anyway. What the
        // row proves is that the unusable file also falls back to its default. With no playlists
        // loaded, the section stays on playlists.
        AppStore store;
        QVERIFY(store.playlists().isEmpty());
        QCOMPARE(store.settings(), AppSettings {});
        QVERIFY(store.favorites().isEmpty());
        QVERIFY(store.watchLater().isEmpty());
        QVERIFY(store.recents().isEmpty());
        QVERIFY(store.watched().isEmpty());
        QCOMPARE(store.section(), AppSection::playlists);

        // The unusable file is renamed to "<name>.bad-…" exactly once, and when it was a file its
        // bytes are kept unchanged for inspection.
        const QStringList aside = filesStartingWith(name + QStringLiteral(".bad-"));
        QCOMPARE(aside.size(), 1);
        if (!bytes.isEmpty()) {
            QFile kept(AppPaths::file(aside.constFirst()));
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), bytes);
        }
        // Only the settings are written back at start-up; the others wait for their next change.
        if (name == QLatin1String("settings.json"))
            QCOMPARE(readJson(name).toObject(), AppSettings {}.toJson());
        else
            QVERIFY(!QFileInfo::exists(AppPaths::file(name)));
    }

    // Two starts in quick succession each move a bad favorites file aside; both copies must
    // remain, so the second rename must not reuse the first name.
    void twoUnusableFilesInOneSecondAreBothKept()
    {
        writeFile(QStringLiteral("favorites.json"), "no");
        {
            AppStore store;
        }
        writeFile(QStringLiteral("favorites.json"), "nope");
        {
            AppStore store;
        }
        QCOMPARE(filesStartingWith(QStringLiteral("favorites.json.bad-")).size(), 2);
    }

    // A playlist read without an "id" gets one at start. It is written back at once, so the next
    // start reads the same identifier rather than making a new one.
    void playlistReadWithoutIdentifierKeepsTheOneItGot()
    {
        writeFile(QStringLiteral("playlists.json"),
            "[{\"name\": \"Sin id\", \"kind\": \"remoteURL\", \"sourceURLString\": \"http://e.com/l.m3u\"}]");
        QUuid first;
        {
            AppStore store;
            QCOMPARE(store.playlists().size(), 1);
            first = store.playlists().constFirst().id;
            QVERIFY(!first.isNull());
        }
        // The stored form is the UUID without braces, in upper case.
        QCOMPARE(readJson(QStringLiteral("playlists.json")).toArray().at(0).toObject().value(QStringLiteral("id")).toString(),
            first.toString(QUuid::WithoutBraces).toUpper());
        AppStore again;
        QCOMPARE(again.playlists().constFirst().id, first);
    }

    // The store only records whether a PIN exists in the keychain; the case never reads the PIN
    // back through the store.
    void parentalPinIsOnlyNotedAsPresent()
    {
        {
            AppStore store;
            QVERIFY(!store.hasParentalPIN());
        }
        // Keychain::set takes the value first and the account name second, here the "parental-pin"
        // account.
        Keychain::set(QStringLiteral("1234"), QStringLiteral("parental-pin"));
        AppStore store;
        QVERIFY(store.hasParentalPIN());
    }

    // Settings written before start must reach the shared services during construction: the user
    // agent reaches the image loader, and the dark palette and appearance are applied.
    void startUpHandsTheStoreToTheSharedServices()
    {
        writeFile(QStringLiteral("settings.json"), "{\"userAgent\": \"Agente/1.0\", \"darkPalette\": \"black\", \"appearance\": \"dark\"}");
        QSignalSpy syncs(&SyncManager::shared(), &SyncManager::scheduleRequested);
        // Held in a unique_ptr so that it can be destroyed midway through the case to check how
        // long the services keep it.
        auto store = std::make_unique<AppStore>();
        QCOMPARE(DownloadManager::shared().store(), store.get());
        QCOMPARE(EPGStore::shared().store(), store.get());
        QCOMPARE(SyncManager::shared().store(), store.get());
        QVERIFY(CacheManager::shared().isStarted());
        // With no playlists, start-up asks the sync manager for a single run, with a delay of 2.
        QCOMPARE(syncDelays(syncs), QList<double> { 2 });
        QCOMPARE(ImageLoader::shared().userAgent(), QStringLiteral("Agente/1.0"));
        QCOMPARE(Palette::dark(), DarkPalette::black);
        QCOMPARE(SystemColor::applicationAppearance(), std::optional(SystemColor::Appearance::dark));

        // A new user agent reaches the image loader only at the next start.
        AppSettings changed = store->settings();
        changed.userAgent = QStringLiteral("Otro/2.0");
        store->setSettings(changed);
        QCOMPARE(ImageLoader::shared().userAgent(), QStringLiteral("Agente/1.0"));

        // The services hold the store weakly.
        store.reset();
        QCOMPARE(DownloadManager::shared().store(), nullptr);
        QCOMPARE(SyncManager::shared().store(), nullptr);
    }

    // With playlists present, start-up asks for two sync runs, first with delay 1 and then with
    // delay 2.
    void startUpWithPlaylistsAsksForSyncAfterOneThenTwoSeconds()
    {
        writeFile(QStringLiteral("playlists.json"), QJsonDocument(twoPlaylists()).toJson());
        QSignalSpy syncs(&SyncManager::shared(), &SyncManager::scheduleRequested);
        AppStore store;
        QCOMPARE(syncDelays(syncs), (QList<double> { 1, 2 }));
    }

    // A catalogue cache file for the selected playlist is loaded after construction. The spy,
    // attached only after the constructor returned, still sees both isPreparing changes, on and
    // off, so preparation happens later from the event loop.
    void selectedPlaylistWithCacheFileShowsItsCatalogue()
    {
        const QJsonArray playlists = twoPlaylists();
        writeFile(QStringLiteral("playlists.json"), QJsonDocument(playlists).toJson());
        // The id is read back from the JSON written above, which is the same id the store loads
        // for its first playlist.
        const QUuid id = QUuid::fromString(playlists.at(0).toObject().value(QStringLiteral("id")).toString());
        const PlaylistContent cached = catalogue({ item(MediaKind::live, QStringLiteral("1"), QStringLiteral("Canal Uno")),
            item(MediaKind::movie, QStringLiteral("2"), QStringLiteral("Película")) });
        QVERIFY(CatalogueCache::write(CatalogueCache::path(id), cached));

        AppStore store;
        QSignalSpy preparing(&store, &AppStore::isPreparingChanged);
        QTRY_VERIFY(store.content().contains(id));
        QCOMPARE(store.content().value(id), cached);
        // The folded index is keyed by media kind; "Película" becomes "pelicula" under "movie",
        // and the live channel does not appear under that key.
        QTRY_COMPARE(store.foldedIndex().value(QStringLiteral("movie")), QStringList { QStringLiteral("pelicula") });
        QVERIFY(!store.isPreparing());
        QCOMPARE(preparing.size(), 2);
    }

    // A first store is built only to learn the id given to the first playlist; the cache file is
    // then written for that id.
    void unreadableCacheFileShowsNothing()
    {
        writeFile(QStringLiteral("playlists.json"), QJsonDocument(twoPlaylists()).toJson());
        AppStore probe;
        const QUuid id = probe.playlists().constFirst().id;
        // Live items lacking fields the cache reader needs; the file cannot be read, yet
        // preparation must still finish and leave that playlist without content.
        writeFile(CatalogueCache::fileName(id), "{\"itemsByKind\": {\"live\": [{\"id\": \"live-1\"}]}}");

        AppStore store;
        QSignalSpy preparing(&store, &AppStore::isPreparingChanged);
        QTRY_COMPARE(preparing.size(), 2);
        QVERIFY(!store.isPreparing());
        QVERIFY(!store.content().contains(id));
    }

    // --- Observers -------------------------------------------------------------------------

    void sectionAndGroupStayConsistent_data()
    {
        // Each row writes either the section or the group by its name, then checks that section
        // and group still agree.
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("value");
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<SectionGroup>("group");
        QTest::newRow("section of another group moves the group") << "section"
                                                                  << "movies" << AppSection::movies << SectionGroup::browse;
        // Group names are passed in the form setGroupName takes them; choosing the library group
        // lands on its first section, favorites.
        QTest::newRow("a group moves to its first section") << "group"
                                                            << "BIBLIOTECA" << AppSection::favorites << SectionGroup::library;
        QTest::newRow("the home group moves to home") << "group"
                                                      << "INICIO" << AppSection::home << SectionGroup::home;
        QTest::newRow("section of the same group keeps the group") << "section"
                                                                   << "settings" << AppSection::settings << SectionGroup::system;
    }

    void sectionAndGroupStayConsistent()
    {
        QFETCH(QString, write);
        QFETCH(QString, value);
        QFETCH(AppSection, section);
        QFETCH(SectionGroup, group);
        AppStore store; // starts in (system, playlists)
        if (write == QLatin1String("section"))
            store.setSectionName(value);
        else
            store.setGroupName(value);
        QCOMPARE(store.section(), section);
        QCOMPARE(store.group(), group);
    }

    // downloads already belongs to the library group, so setting that group again must not move
    // the section to the group's first one.
    void groupOfTheCurrentSectionKeepsIt()
    {
        AppStore store;
        store.setSection(AppSection::radio);
        store.setGroup(SectionGroup::library);
        store.setSection(AppSection::downloads);
        store.setGroup(SectionGroup::library);
        QCOMPARE(store.section(), AppSection::downloads);
    }

    // Writing the current section again is a no-op: nothing is reset and no visible list is
    // recomputed.
    void writingTheSameSectionChangesNothing()
    {
        AppStore store;
        store.setSection(AppSection::movies);
        store.setSearchText(QStringLiteral("casa"));
        store.setSelectedCategoryID(QStringLiteral("7"));
        store.setTheater(true);
        QSignalSpy recomputed(&store, &AppStore::visibleRecomputed);
        store.setSection(AppSection::movies);
        QCOMPARE(store.searchText(), QStringLiteral("casa"));
        QCOMPARE(store.selectedCategoryID(), QStringLiteral("7"));
        QVERIFY(store.theater());
        QCOMPARE(recomputed.size(), 0);
    }

    // Moving to another section clears every piece of browsing state. The category goes back to
    // "__todas__" and the side panel is shown again.
    void newSectionResetsTheBrowsingState()
    {
        AppStore store;
        store.setSection(AppSection::movies);
        store.setCategoryFilter(QStringLiteral("acc"));
        store.setGenreFilter(QStringLiteral("Drama"));
        store.setSelectedCategoryID(QStringLiteral("7"));
        store.setSearchText(QStringLiteral("casa"));
        store.setOpenedItem(item(MediaKind::movie, QStringLiteral("1"), QStringLiteral("Casa")));
        store.setTheater(true);
        store.setStageExpanded(true);
        store.setShowInspector(true);
        store.setShowSidePanel(false);

        store.setSection(AppSection::series);
        QCOMPARE(store.categoryFilter(), QString());
        QCOMPARE(store.genreFilter(), std::nullopt);
        QCOMPARE(store.selectedCategoryID(), QStringLiteral("__todas__"));
        QCOMPARE(store.searchText(), QString());
        QCOMPARE(store.debouncedSearch(), QString());
        QCOMPARE(store.openedItem(), std::nullopt);
        QVERIFY(!store.theater());
        QVERIFY(!store.stageExpanded());
        QVERIFY(!store.showInspector());
        QVERIFY(store.showSidePanel());
    }

    // Writing a filter's current value recomputes nothing; each real change triggers exactly one
    // recompute, which makes 2 for the two changes here.
    void filtersRecomputeOnlyWhenTheyChange()
    {
        AppStore store;
        QSignalSpy recomputed(&store, &AppStore::visibleRecomputed);
        store.setSelectedCategoryID(QStringLiteral("__todas__"));
        store.setGenreFilter(std::nullopt);
        QCOMPARE(recomputed.size(), 0);
        store.setSelectedCategoryID(QStringLiteral("3"));
        store.setGenreFilter(QStringLiteral("Drama"));
        QCOMPARE(recomputed.size(), 2);
    }

    // Choosing the already selected playlist starts it over. Search and category are reset, the
    // index and visible list are cleared, one sync is requested with delay 1, and the index is
    // rebuilt, with "Ñu TV" folding to "nu tv". Every player slot also ends up empty.
    void choosingTheSelectedPlaylistAgainStartsItOver()
    {
        writeFile(QStringLiteral("playlists.json"), QJsonDocument(twoPlaylists()).toJson());
        AppStore store;
        const QUuid id = store.playlists().constFirst().id;
        // Waits for start-up preparation to end so that it cannot overwrite the content injected
        // next.
        QTRY_VERIFY(!store.isPreparing());
        AppStoreTestAccess::storeContent(store, id, catalogue({ item(MediaKind::live, QStringLiteral("1"), QStringLiteral("Ñu TV")) }));
        store.setSection(AppSection::live);
        store.setSelectedCategoryID(QStringLiteral("9"));
        store.setSearchText(QStringLiteral("ñu"));
        QSignalSpy syncs(&SyncManager::shared(), &SyncManager::scheduleRequested);

        store.setSelectedPlaylistID(id);
        QCOMPARE(store.searchText(), QString());
        QCOMPARE(store.selectedCategoryID(), QStringLiteral("__todas__"));
        QVERIFY(store.foldedIndex().isEmpty());
        QVERIFY(store.visibleItems().isEmpty());
        QCOMPARE(syncDelays(syncs), QList<double> { 1 });
        QTRY_COMPARE(store.foldedIndex().value(QStringLiteral("live")), QStringList { QStringLiteral("nu tv") });
        QCOMPARE(store.visibleItems().size(), 1);
        for (const auto &slot : store.playerSlots())
            QCOMPARE(slot, std::nullopt);
    }

    void anotherPlaylistDoesNotInheritTheCountOfTheList()
    {
        writeFile(QStringLiteral("playlists.json"), QJsonDocument(twoPlaylists()).toJson());
        AppStore store;
        const QUuid first = store.playlists().at(0).id;
        const QUuid second = store.playlists().at(1).id;
        QTRY_VERIFY(!store.isPreparing());
        QList<MediaItem> channels;
        // 901 live channels, enough for the visible list to be cut short while totalMatching still
        // counts them all.
        for (int i = 0; i < 901; ++i)
            channels.append(item(MediaKind::live, QString::number(i), QStringLiteral("Canal %1").arg(i)));
        AppStoreTestAccess::storeContent(store, first, catalogue(channels));
        store.setSection(AppSection::live);
        store.recomputeVisible();
        QCOMPARE(store.totalMatching(), 901);
        QVERIFY(store.visibleTruncated());

        // The second one has nothing to show yet (no cache file; its panel does not answer).
        store.setSelectedPlaylistID(second);
        // The second playlist starts from zero: no items, no count and no truncation flag carried
        // over from the first.
        QVERIFY(store.visibleItems().isEmpty());
        QCOMPARE(store.totalMatching(), 0);
        QVERIFY(!store.visibleTruncated());
    }

    // With every pool worker held, the index stays empty for 50 ms and appears only once the
    // workers are released, which shows it is built on the thread pool.
    void searchIndexIsBuiltOnTheThreadPool()
    {
        writeFile(QStringLiteral("playlists.json"), QJsonDocument(twoPlaylists()).toJson());
        AppStore store;
        const QUuid id = store.playlists().constFirst().id;
        QTRY_VERIFY(!store.isPreparing());
        AppStoreTestAccess::storeContent(store, id, catalogue({ item(MediaKind::movie, QStringLiteral("1"), QStringLiteral("Éxito")) }));

        // With every worker of the pool held, the index cannot be built anywhere else.
        HeldThreadPool pool;
        store.setSelectedPlaylistID(id);
        QTest::qWait(50);
        QVERIFY(store.foldedIndex().isEmpty());
        pool.release();
        QTRY_COMPARE(store.foldedIndex().value(QStringLiteral("movie")), QStringList { QStringLiteral("exito") });
    }

    // Two index builds are queued while the pool is held, one for each playlist. After release
    // only the second playlist's index may remain, and it must still be there 50 ms later. The
    // first build's result is therefore dropped however its timing falls.
    void indexOfAPlaylistNoLongerSelectedIsDropped()
    {
        writeFile(QStringLiteral("playlists.json"), QJsonDocument(twoPlaylists()).toJson());
        AppStore store;
        const QUuid first = store.playlists().at(0).id;
        const QUuid second = store.playlists().at(1).id;
        QTRY_VERIFY(!store.isPreparing());
        AppStoreTestAccess::storeContent(store, first, catalogue({ item(MediaKind::live, QStringLiteral("1"), QStringLiteral("Uno")) }));
        AppStoreTestAccess::storeContent(store, second, catalogue({ item(MediaKind::live, QStringLiteral("1"), QStringLiteral("Dos")) }));

        HeldThreadPool pool;
        store.setSelectedPlaylistID(first);
        QCoreApplication::processEvents(); // the index of the first is queued
        store.setSelectedPlaylistID(second);
        QCoreApplication::processEvents();
        pool.release();
        QTRY_COMPARE(store.foldedIndex().value(QStringLiteral("live")), QStringList { QStringLiteral("dos") });
        QTest::qWait(50);
        QCOMPARE(store.foldedIndex().value(QStringLiteral("live")), QStringList { QStringLiteral("dos") });
    }

    // cacheMinutes below 5 behave as 5. A catalogue is stale once its age exceeds that many
    // minutes: at 180, 179 minutes is fresh and 181 is stale.
    void staleCatalogueNeedsRefresh_data()
    {
        QTest::addColumn<qint64>("cacheMinutes");
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<bool>("stale");
        QTest::newRow("0 minutes mean 5: 4 min old") << qint64(0) << qint64(4 * 60) << false;
        QTest::newRow("1 minute means 5: 6 min old") << qint64(1) << qint64(6 * 60) << true;
        QTest::newRow("180 minutes: 179 min old") << qint64(180) << qint64(179 * 60) << false;
        QTest::newRow("180 minutes: 181 min old") << qint64(180) << qint64(181 * 60) << true;
    }

    void staleCatalogueNeedsRefresh()
    {
        QFETCH(qint64, cacheMinutes);
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, stale);
        AppStore store;
        AppSettings settings = store.settings();
        settings.cacheMinutes = cacheMinutes;
        store.setSettings(settings);
        const PlaylistContent content = catalogue(
            { item(MediaKind::live, QStringLiteral("1"), QStringLiteral("Uno")) }, QDateTime::currentDateTimeUtc().addSecs(-ageSeconds));
        QCOMPARE(AppStoreTestAccess::needsRefresh(store, content), stale);
        // An empty catalogue counts as needing a refresh whatever the cache setting.
        QVERIFY(AppStoreTestAccess::needsRefresh(store, catalogue({})));
    }

    // --- Settings observer -----------------------------------------------------------------

    void everySettingsWriteSavesTheFile()
    {
        // The file is deleted and unchanged settings are written back; the file reappears, so
        // saving does not depend on the settings having changed.
        AppStore store;
        QFile::remove(AppPaths::file(QStringLiteral("settings.json")));
        store.setSettings(store.settings());
        QVERIFY(QFileInfo::exists(AppPaths::file(QStringLiteral("settings.json"))));
    }

    void languageChangeRaisesTheLanguageRevision()
    {
        // Forces a Spanish system language so that "Ajustes" stays untranslated until the setting
        // switches to English; the override is cleared at the end of the case.
        Localized::setSystemLanguagesForTesting(QStringList { QStringLiteral("es-ES") });
        AppStore store;
        QSignalSpy revisions(&store, &AppStore::languageRevisionChanged);
        const int before = store.languageRevision();

        AppSettings settings = store.settings();
        settings.showPosters = false;
        store.setSettings(settings);
        // Changing an unrelated setting leaves the language revision alone; only the language
        // change raises it, by exactly one.
        QCOMPARE(revisions.size(), 0);
        QCOMPARE(L("Ajustes"), QStringLiteral("Ajustes"));

        settings.language = AppLanguage::english;
        store.setSettings(settings);
        QCOMPARE(revisions.size(), 1);
        QCOMPARE(store.languageRevision(), before + 1);
        QCOMPARE(L("Ajustes"), QStringLiteral("Settings"));
        Localized::setSystemLanguagesForTesting(std::nullopt);
    }

    // Appearance and palette are applied as soon as settings are written. The "system" appearance
    // clears the application-wide override to nullopt.
    void appearanceAndPaletteApplyAtOnce()
    {
        AppStore store;
        AppSettings settings = store.settings();
        settings.appearance = AppearanceMode::light;
        settings.darkPalette = DarkPalette::black;
        store.setSettings(settings);
        QCOMPARE(SystemColor::applicationAppearance(), std::optional(SystemColor::Appearance::light));
        QCOMPARE(Palette::dark(), DarkPalette::black);
        settings.appearance = AppearanceMode::system;
        store.setSettings(settings);
        QCOMPARE(SystemColor::applicationAppearance(), std::nullopt);
    }

    // --- Search pipeline -------------------------------------------------------------------

    void searchWaitsForTheDebounceAndFoldsTheText()
    {
        // The factory records every timer the store makes; exactly one is made at construction,
        // and it is the search debounce.
        ManualTimers timers;
        AppStore store(timers.factory());
        QCOMPARE(timers.made.size(), size_t(1));
        ManualTimer &debounce = *timers.made.front();
        QSignalSpy recomputed(&store, &AppStore::visibleRecomputed);

        // The typed text is only folded when the 180 ms debounce fires. Leading spaces are
        // trimmed, letters lowered and accents removed, so "  Pelí" becomes "peli" and triggers
        // one recompute.
        store.setSearchText(QStringLiteral("  Pelí"));
        QVERIFY(debounce.isActive());
        QCOMPARE(debounce.lastDelay, std::chrono::milliseconds(180));
        QCOMPARE(store.debouncedSearch(), QString());
        debounce.fire();
        QCOMPARE(store.debouncedSearch(), QStringLiteral("peli"));
        QCOMPARE(recomputed.size(), 1);
    }

    void repeatedSearchTextIsDropped()
    {
        ManualTimers timers;
        AppStore store(timers.factory());
        ManualTimer &debounce = *timers.made.front();
        store.setSearchText(QStringLiteral("casa"));
        const int starts = debounce.starts;
        // The same raw text typed again does not restart the debounce timer.
        store.setSearchText(QStringLiteral("casa"));
        QCOMPARE(debounce.starts, starts);
    }

    // Each row types text that folds back to "casa": a letter added then deleted, upper case, an
    // accent, and spaces with a newline.
    void searchThatFoldsToTheSameTextRecomputesNothing_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::newRow("a letter typed and deleted") << QStringList { QStringLiteral("casas"), QStringLiteral("casa") };
        QTest::newRow("letter case") << QStringList { QStringLiteral("CASA") };
        QTest::newRow("accents") << QStringList { QStringLiteral("cása") };
        QTest::newRow("surrounding spaces and a new line") << QStringList { QStringLiteral(" casa\n") };
    }

    void searchThatFoldsToTheSameTextRecomputesNothing()
    {
        QFETCH(QStringList, typed);
        ManualTimers timers;
        AppStore store(timers.factory());
        ManualTimer &debounce = *timers.made.front();
        store.setSearchText(QStringLiteral("casa"));
        debounce.fire();
        QCOMPARE(store.debouncedSearch(), QStringLiteral("casa"));

        QSignalSpy recomputed(&store, &AppStore::visibleRecomputed);
        for (const QString &text : typed)
            store.setSearchText(text);
        // The debounce fires, but since the folded text equals the current "casa", nothing is
        // recomputed.
        debounce.fire();
        QCOMPARE(store.debouncedSearch(), QStringLiteral("casa"));
        QCOMPARE(recomputed.size(), 0);
    }

    // Without an injected factory the store uses a real timer; "Ñandú" folds to "nandu" once it
    // fires.
    void searchDebounceRunsOnARealTimer()
    {
        AppStore store;
        store.setSearchText(QStringLiteral("Ñandú"));
        QCOMPARE(store.debouncedSearch(), QString());
        QTRY_COMPARE(store.debouncedSearch(), QStringLiteral("nandu"));
    }

    // --- Writers ---------------------------------------------------------------------------

    void keySetsAreWrittenSortedWithoutDuplicates()
    {
        // The duplicate in the file is read once, so the set holds 2 keys.
        writeFile(QStringLiteral("favorites.json"), "[\"B|movie-2\", \"A|live-1\", \"B|movie-2\"]");
        AppStore store;
        QCOMPARE(store.favorites().size(), 2);
        QSignalSpy syncs(&SyncManager::shared(), &SyncManager::scheduleRequested);
        QSet<QString> favorites = store.favorites();
        favorites.insert(QStringLiteral("A|movie-3"));
        AppStoreTestAccess::setFavorites(store, favorites);
        // A key set is written as a JSON array in sorted order with no duplicates, and the write
        // asks for a sync with delay 8.
        QCOMPARE(readJson(QStringLiteral("favorites.json")).toArray(),
            QJsonArray::fromStringList({ QStringLiteral("A|live-1"), QStringLiteral("A|movie-3"), QStringLiteral("B|movie-2") }));
        QCOMPARE(syncDelays(syncs), QList<double> { 8 });
    }

    void listsKeepTheirOrder()
    {
        AppStore store;
        // Watch later is a list, so it is written in the given order, not sorted.
        AppStoreTestAccess::setWatchLater(store, { QStringLiteral("Z|movie-1"), QStringLiteral("A|movie-2") });
        QCOMPARE(readJson(QStringLiteral("watch-later.json")).toArray(),
            QJsonArray::fromStringList({ QStringLiteral("Z|movie-1"), QStringLiteral("A|movie-2") }));
    }

    void noPanelPasswordReachesAJsonFile()
    {
        Playlist playlist = panelPlaylist(QStringLiteral("Panel"));
        // The panel password exists only in the keychain, under the playlist's id text.
        Keychain::set(QStringLiteral("s3cr3t-clave"), playlist.idText());
        writeFile(QStringLiteral("playlists.json"), QJsonDocument(Playlist::listToJson({ playlist }).toArray()).toJson());
        AppStore store;
        QCOMPARE(store.password(playlist), QStringLiteral("s3cr3t-clave"));
        // Writing the playlists again forces playlists.json to be rewritten; the loop below then
        // scans every file in the data folder for the password.
        AppStoreTestAccess::setPlaylists(store, store.playlists());
        const QDir folder(AppPaths::folder());
        for (const QString &name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains("s3cr3t-clave"), qPrintable(name));
        }
    }

    // A password missing on first read is cached as empty, so a keychain entry added afterwards is
    // not seen for that playlist.
    void passwordIsReadOnceAndMasked()
    {
        Playlist playlist = panelPlaylist(QStringLiteral("Panel"));
        AppStore store;
        QCOMPARE(store.password(playlist), QString());
        Keychain::set(QStringLiteral("otra-clave"), playlist.idText());
        // A missing password is remembered as empty until the playlist's password changes.
        QCOMPARE(store.password(playlist), QString());

        Playlist other = panelPlaylist(QStringLiteral("Otro"));
        Keychain::set(QStringLiteral("clave-del-panel"), other.idText());
        QCOMPARE(store.password(other), QStringLiteral("clave-del-panel"));
        // Once a password has been read it is masked by Redaction, so it cannot show up in log
        // text.
        QVERIFY(!Redaction::redact(QStringLiteral("error en clave-del-panel")).contains(QStringLiteral("clave-del-panel")));
    }
};

// Runs the suite with a core application and no GUI; the generated moc file supplies the Q_OBJECT
// code for the test class.
QTEST_GUILESS_MAIN(AppStoreTest)
#include "tst_appstore.moc"
