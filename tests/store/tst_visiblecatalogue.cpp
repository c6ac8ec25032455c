/*
 * Tests the store's visible grid list, category sidebar, parental blocking, genre browsing and
 * global search against a real AppStore loaded from a catalogue cache file. storeShowing writes a
 * one-playlist playlists.json and the cache, builds the store on manual timers and waits until the
 * catalogue and its folded search index are ready. Each test then sets section, category, genre,
 * parental settings or search text and compares visibleItems, totalMatching, counts or search hits
 * with the expected result. A few tests call applyVisibleFilter, CatalogueFacts or GlobalSearch
 * directly, without a store. init swaps in an in-memory keychain so stored PINs stay in memory,
 * and cleanup removes it again.
 */
#include "StoreTestSupport.h"
#include "TestEnvironment.h"

#include "foundation/Keychain.h"
#include "store/CatalogueCache.h"
#include "store/CatalogueFacts.h"
#include "foundation/SearchText.h"
#include "store/VisibleFilter.h"

#include <QSignalSpy>
#include <QTest>

using namespace StoreTest;

namespace {

// Builds a movie through the support item() helper and then sets its genre; std::nullopt leaves
// the movie with no genre, so only its category or name can match a genre filter.
MediaItem movie(
    const QString &number, const QString &name, const QString &category = QString(), const std::optional<QString> &genre = std::nullopt)
{
    MediaItem entry = item(MediaKind::movie, number, name, category);
    entry.details.edit().genre = genre;
    return entry;
}

// Keeps the order of the list, so comparisons against it also check the order the store produced;
// ids take the form kind-number, as in "movie-1".
QStringList idsOf(const QList<MediaItem> &items)
{
    QStringList ids;
    for (const MediaItem &entry : items)
        ids.append(entry.id);
    return ids;
}

// Names of global search hits in result order, so tests check ranking as well as membership.
QStringList namesOf(const QList<GlobalSearchHit> &hits)
{
    QStringList names;
    for (const GlobalSearchHit &hit : hits)
        names.append(hit.item.name);
    return names;
}

QStringList categoryNames(const QList<MediaCategory> &categories)
{
    QStringList names;
    for (const MediaCategory &category : categories)
        names.append(category.name);
    return names;
}

// Movies with categories, genres and names that the filters tell apart.
PlaylistContent filterCatalogue()
{
    // Movies 5 and 7 have no category, so a category filter never shows them; movie 7's genre is
    // padded and upper-case, to test trimming and folding; movie 5's name is what the adult filter
    // catches; live 8 and series 9 must stay out of the movies section.
    PlaylistContent content = catalogue({
        movie(QStringLiteral("1"), QStringLiteral("La casa de papel"), QStringLiteral("30"), QStringLiteral("Drama, Crimen")),
        movie(QStringLiteral("2"), QStringLiteral("Misión imposible"), QStringLiteral("10")),
        movie(QStringLiteral("3"), QStringLiteral("Casa de campo"), QStringLiteral("20"), QStringLiteral("Comedia, Acción")),
        movie(QStringLiteral("4"), QStringLiteral("Noche de verano"), QStringLiteral("40")),
        movie(QStringLiteral("5"), QStringLiteral("Película XXX")),
        movie(QStringLiteral("6"), QStringLiteral("El Casado"), QStringLiteral("30"), QStringLiteral("Romance")),
        movie(QStringLiteral("7"), QStringLiteral("Sin categoría"), QString(), QStringLiteral("  ACCIÓN ")),
        item(MediaKind::live, QStringLiteral("8"), QStringLiteral("Canal Casa"), QStringLiteral("50")),
        item(MediaKind::series, QStringLiteral("9"), QStringLiteral("Casa de la moneda"), QStringLiteral("60")),
    });
    // The sidebar tests expect this order; ACCIÓN (10) lets a movie match the "accion" genre
    // through its category name, and Adultos (40) is hidden from the sidebar while parental is in
    // force.
    content.categoriesByKind[QStringLiteral("movie")] = {
        { QStringLiteral("10"), QStringLiteral("ACCIÓN"), MediaKind::movie },
        { QStringLiteral("20"), QStringLiteral("Comedia"), MediaKind::movie },
        { QStringLiteral("30"), QStringLiteral("Drama"), MediaKind::movie },
        { QStringLiteral("40"), QStringLiteral("Adultos"), MediaKind::movie },
    };
    content.categoriesByKind[QStringLiteral("live")] = { { QStringLiteral("50"), QStringLiteral("Noticias"), MediaKind::live } };
    // Series get their own "Drama" category, so browsing the Drama genre for series finds series-9
    // through the category name alone.
    content.categoriesByKind[QStringLiteral("series")] = { { QStringLiteral("60"), QStringLiteral("Drama"), MediaKind::series } };
    // Runs after items and categories are in place, so count() reflects both: 7 movies for all
    // categories, 2 in category 30, 1 in category 20.
    content.rebuildCounts();
    return content;
}

// With this on, filterCatalogue blocks movie-3 through category 20 and movie-5 through the adult
// filter, leaving 5 of the 7 movies.
ParentalSettings parentalOn()
{
    ParentalSettings parental;
    parental.enabled = true;
    parental.hideAdult = true;
    parental.blockedCategoryIDs = { QStringLiteral("20") };
    return parental;
}

} // namespace

// Each test builds its own store through storeShowing after init has cleared the data folder.
class VisibleCatalogueTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Installed as the keychain backend in init, so PINs stored with Keychain::set stay in memory.
    std::shared_ptr<MemoryKeychain> m_keychain;
    // Points into m_ownedTimers; storeShowing replaces both, so it only refers to the timers of
    // the most recently built store.
    ManualTimers *m_timers = nullptr;
    std::unique_ptr<ManualTimers> m_ownedTimers;
    // Set by storeShowing to the one playlist's id; catalogItem lookups need it.
    QUuid m_playlistID;

    // A store whose one playlist shows `content` from a fresh cache file, with its search index.
    std::unique_ptr<AppStore> storeShowing(const PlaylistContent &content)
    {
        // A single playlist whose cache file is written before the store exists, so the store
        // reads the catalogue from disk rather than loading it.
        Playlist playlist = panelPlaylist(QStringLiteral("Lista"));
        m_playlistID = playlist.id;
        writeFile(QStringLiteral("playlists.json"), QJsonDocument(Playlist::listToJson({ playlist }).toArray()).toJson());
        // qFatal aborts the whole run, since no later check means anything without a cache to
        // read.
        if (!CatalogueCache::write(CatalogueCache::path(playlist.id), content))
            qFatal("cannot write the catalogue cache");
        // The store takes its timers from this factory; each timer it makes is recorded in made
        // and only fires when the test calls fire().
        m_ownedTimers = std::make_unique<ManualTimers>();
        m_timers = m_ownedTimers.get();
        auto store = std::make_unique<AppStore>(m_timers->factory());
        // Waits for both the content and a non-empty folded index, because search and genre
        // matching in the tests depend on the index being built.
        if (!QTest::qWaitFor([&] { return store->currentContent() && !store->isPreparing() && !store->foldedIndex().isEmpty(); }))
            qFatal("the cached catalogue was not shown");
        return store;
    }

    // Types into the search field and lets the debounce run out.
    void search(AppStore &store, const QString &text)
    {
        // Every recorded timer whose last delay equals searchDebounce is fired, so the search
        // takes effect at once without waiting for real time to pass.
        store.setSearchText(text);
        for (ManualTimer *timer : m_timers->made) {
            if (timer->lastDelay == AppStore::searchDebounce)
                timer->fire();
        }
    }

    void lockWithPIN(AppStore &store, const ParentalSettings &parental)
    {
        // Works on a copy of the settings and writes it back whole with setSettings.
        AppSettings settings = store.settings();
        settings.parental = parental;
        store.setSettings(settings);
        // Blocked IDs are rebuilt before the visible list is recomputed, and both are called
        // directly rather than left to setSettings.
        store.rebuildBlocked();
        store.recomputeVisible();
    }

private Q_SLOTS:
    void init()
    {
        // Each test starts with no playlists and no cache from an earlier test.
        clearDataFolder();
        m_keychain = std::make_shared<MemoryKeychain>();
        Keychain::setBackend(m_keychain);
    }

    // Removes the memory backend so no test's keychain outlives it.
    void cleanup() { Keychain::setBackend(nullptr); }

    // --- The visible list ------------------------------------------------------------------

    void visibleListIsCappedAt900_data()
    {
        QTest::addColumn<int>("matching");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("truncated");
        // Rows sit around the cap: up to 900 matches show all with no truncation flag, above it
        // only the first 900 show and the flag is set.
        QTest::newRow("899") << 899 << 899 << false;
        QTest::newRow("900") << 900 << 900 << false;
        QTest::newRow("901") << 901 << 900 << true;
        QTest::newRow("2000") << 2000 << 900 << true;
    }

    void visibleListIsCappedAt900()
    {
        QFETCH(int, matching);
        QFETCH(int, shown);
        QFETCH(bool, truncated);
        QList<MediaItem> items;
        for (int i = 0; i < matching; ++i)
            items.append(item(MediaKind::live, QString::number(i), QStringLiteral("Canal %1").arg(i), QStringLiteral("1")));
        // One more that the category filter drops: it is not counted.
        items.append(item(MediaKind::live, QStringLiteral("x"), QStringLiteral("Otro"), QStringLiteral("2")));
        // The extra item in category 2 comes last, so with category 1 selected it would only
        // affect totalMatching, which must still equal matching.
        auto store = storeShowing(catalogue(items));
        store->setSection(AppSection::live);
        store->setSelectedCategoryID(QStringLiteral("1"));

        QCOMPARE(store->visibleItems().size(), shown);
        // totalMatching counts every match, not just the ones shown, so for 2000 it is 2000 while
        // 900 items show.
        QCOMPARE(store->totalMatching(), matching);
        QCOMPARE(store->visibleTruncated(), truncated);
        // The shown items are the first ones in catalogue order, not some other selection.
        QCOMPARE(store->visibleItems(), items.mid(0, shown));
    }

    void filtersCombine_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("parental");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");

        // The all-categories ID selects no single category, so only the other filters narrow the
        // list.
        const QString all = PlaylistContent::allCategoriesID;
        const auto ids = [](std::initializer_list<int> numbers) {
            QStringList list;
            for (int n : numbers)
                list.append(QStringLiteral("movie-%1").arg(n));
            return list;
        };
        // Only the seven movies show in the movies section, in catalogue order; live-8 and
        // series-9 are left out.
        QTest::newRow("nothing") << all << QString() << "off" << QString() << ids({ 1, 2, 3, 4, 5, 6, 7 });
        // Category 30 holds movies 1 and 6; movies without a category never match a category.
        QTest::newRow("category, none without one") << "30" << QString() << "off" << QString() << ids({ 1, 6 });
        // movie-2 matches through its category ACCIÓN, movie-3 through the second part of
        // "Comedia, Acción", movie-7 through its padded "  ACCIÓN " genre; all fold to "accion".
        QTest::newRow("genre by category, genre text or trimmed genre") << all << "accion"
                                                                        << "off" << QString() << ids({ 2, 3, 7 });
        QTest::newRow("genre typed with accents and spaces") << all << "  ACCIÓN "
                                                             << "off" << QString() << ids({ 2, 3, 7 });
        // movie-1 matches by its genre text "Drama, Crimen"; movie-6, whose genre is Romance,
        // matches by its category 30, named Drama.
        QTest::newRow("genre by category name and text") << all << "drama"
                                                         << "off" << QString() << ids({ 1, 6 });
        // Locked with parentalOn: movie-3 (blocked category 20) and movie-5 (adult name) drop out.
        QTest::newRow("parental in force") << all << QString() << "locked" << QString() << ids({ 1, 2, 4, 6, 7 });
        QTest::newRow("parental opened for this run") << all << QString() << "unlocked" << QString() << ids({ 1, 2, 3, 4, 5, 6, 7 });
        // The text folds to "casa" and matches anywhere in a name: "La casa de papel", "Casa de
        // campo" and "El Casado".
        QTest::newRow("search as one piece") << all << QString() << "off"
                                             << "CASA" << ids({ 1, 3, 6 });
        // "casa de" is looked for as one substring, so "El Casado" no longer matches.
        QTest::newRow("search of two words is one piece") << all << QString() << "off"
                                                          << "casa de" << ids({ 1, 3 });
        QTest::newRow("category and search") << "30" << QString() << "off"
                                             << "casa" << ids({ 1, 6 });
        // "mision" matches "Misión imposible" after folding; movie-3 would match the genre but is
        // blocked and movie-7 fails the search.
        QTest::newRow("genre, parental and search") << all << "accion"
                                                    << "locked"
                                                    << "mision" << ids({ 2 });
        QTest::newRow("genre and parental") << all << "accion"
                                            << "locked" << QString() << ids({ 2, 7 });
        QTest::newRow("category and genre") << "10"
                                            << "accion"
                                            << "off" << QString() << ids({ 2 });
        // Category 20 holds only movie-3, whose genres are Comedia and Acción, so no item matches.
        QTest::newRow("nothing left") << "20"
                                      << "drama"
                                      << "off" << QString() << QStringList();
    }

    void filtersCombine()
    {
        QFETCH(QString, category);
        QFETCH(QString, genre);
        QFETCH(QString, parental);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);

        // A PIN is stored before the store is built, so the store reports one when parental
        // settings are applied.
        if (parental != QLatin1String("off"))
            QVERIFY(Keychain::set(QStringLiteral("1234"), QString::fromLatin1(Keychain::parentalPinAccount)));
        auto store = storeShowing(filterCatalogue());
        store->setSection(AppSection::movies);
        if (parental != QLatin1String("off")) {
            QVERIFY(store->hasParentalPIN());
            // The unlocked state is set before the settings are applied; "unlocked" rows expect
            // blocked items to stay visible.
            store->setParentalUnlocked(parental == QLatin1String("unlocked"));
            lockWithPIN(*store, parentalOn());
        }
        store->setSelectedCategoryID(category);
        if (!genre.isEmpty())
            store->setGenreFilter(genre);
        if (!typed.isEmpty())
            search(*store, typed);

        QCOMPARE(idsOf(store->visibleItems()), expected);
        QCOMPARE(store->totalMatching(), expected.size());
        // No row comes near the cap, so the list is never truncated.
        QVERIFY(!store->visibleTruncated());
    }

    void sameIdentifierShowsAndCountsOnce()
    {
        // Same kind and number as the first movie, so it has the same id, movie-1.
        MediaItem copy = movie(QStringLiteral("1"), QStringLiteral("Alfa copia"));
        auto store = storeShowing(
            catalogue({ movie(QStringLiteral("1"), QStringLiteral("Alfa")), movie(QStringLiteral("2"), QStringLiteral("Beta")), copy }));
        store->setSection(AppSection::movies);
        // Only the first copy of movie-1 shows and counts, so there are two items, not three.
        QCOMPARE(idsOf(store->visibleItems()), (QStringList { QStringLiteral("movie-1"), QStringLiteral("movie-2") }));
        QCOMPARE(store->totalMatching(), 2);
        QCOMPARE(store->visibleItems().constFirst().name, QStringLiteral("Alfa"));

        // The first copy fails the search: the second one shows.
        search(*store, QStringLiteral("copia"));
        // Deduplication applies among items that pass the filters: the first copy fails "copia",
        // so the second copy is the one kept.
        QCOMPARE(store->visibleItems(), QList<MediaItem> { copy });
        QCOMPARE(store->totalMatching(), 1);
    }

    void librarySectionsFilterTheirOwnLists()
    {
        auto store = storeShowing(filterCatalogue());
        // Favourites mix movies and a live channel; the favourites section shows this list as set,
        // in its order, not the playlist catalogue.
        const QList<MediaItem> favourites = { movie(QStringLiteral("6"), QStringLiteral("El Casado")),
            item(MediaKind::live, QStringLiteral("8"), QStringLiteral("Canal Casa")),
            movie(QStringLiteral("2"), QStringLiteral("Misión imposible")) };
        store->favoriteListModel()->setItems(favourites);
        store->setSection(AppSection::favorites);
        QCOMPARE(store->visibleItems(), favourites);

        search(*store, QStringLiteral("CASA"));
        // The typed search narrows the favourites too: "Misión imposible" has no "casa" and drops
        // out.
        QCOMPARE(idsOf(store->visibleItems()), (QStringList { QStringLiteral("movie-6"), QStringLiteral("live-8") }));
        QCOMPARE(store->totalMatching(), 2);
    }

    void sectionsWithoutAGridShowNothing_data()
    {
        QTest::addColumn<AppSection>("section");
        QTest::newRow("home") << AppSection::home;
        QTest::newRow("downloads") << AppSection::downloads;
        QTest::newRow("settings") << AppSection::settings;
    }

    void sectionsWithoutAGridShowNothing()
    {
        QFETCH(AppSection, section);
        auto store = storeShowing(filterCatalogue());
        // The movies section must show something first, so the empty result after switching proves
        // the section clears it.
        store->setSection(AppSection::movies);
        QVERIFY(!store->visibleItems().isEmpty());
        store->setSection(section);
        QVERIFY(store->visibleItems().isEmpty());
        // Sections without a grid also report no matches and no truncation.
        QCOMPARE(store->totalMatching(), 0);
        QVERIFY(!store->visibleTruncated());
    }

    void parentalSetIsKeptWhileUnlockedAndHidesAgainOnLocking()
    {
        QVERIFY(Keychain::set(QStringLiteral("1234"), QString::fromLatin1(Keychain::parentalPinAccount)));
        auto store = storeShowing(filterCatalogue());
        store->setSection(AppSection::movies);
        // Unlocked before the settings apply, yet the blocked set is still worked out.
        store->setParentalUnlocked(true);
        lockWithPIN(*store, parentalOn());
        QCOMPARE(store->blockedItemIDs(), (QSet<QString> { QStringLiteral("movie-3"), QStringLiteral("movie-5") }));
        // While unlocked, the blocked items stay visible: all 7 movies match.
        QCOMPARE(store->totalMatching(), 7);

        QSignalSpy rebuilt(store.get(), &AppStore::blockedItemIDsChanged);
        // Locking again and recomputing hides the two blocked movies, leaving 5; the spy shows the
        // blocked set is reused, not rebuilt.
        store->setParentalUnlocked(false);
        store->recomputeVisible();
        QCOMPARE(store->totalMatching(), 5);
        QCOMPARE(rebuilt.size(), 0);
    }

    void blockingLooksAtNameGroupAndGenreOfEveryKind()
    {
        QVERIFY(Keychain::set(QStringLiteral("1234"), QString::fromLatin1(Keychain::parentalPinAccount)));
        // A live channel blocked only by its group title, with the adult filter on.
        MediaItem byGroup = item(MediaKind::live, QStringLiteral("1"), QStringLiteral("Canal"));
        byGroup.group.set(&MediaGroup::groupTitle, QStringLiteral("Adultos"));
        MediaItem byGenre = item(MediaKind::series, QStringLiteral("2"), QStringLiteral("Serie"));
        // A series blocked only by its genre text, with the adult filter on.
        byGenre.details.edit().genre = QStringLiteral("Erótico");
        // A radio item blocked only by category 20, which parentalOn lists; this holds for
        // non-movie kinds too.
        MediaItem byCategory = item(MediaKind::radio, QStringLiteral("3"), QStringLiteral("Radio"), QStringLiteral("20"));
        // Category 21 is not blocked and nothing else about it is adult, so it is never blocked.
        MediaItem clean = item(MediaKind::movie, QStringLiteral("4"), QStringLiteral("Limpia"), QStringLiteral("21"));
        auto store = storeShowing(catalogue({ byGroup, byGenre, byCategory, clean }));

        lockWithPIN(*store, parentalOn());
        QCOMPARE(
            store->blockedItemIDs(), (QSet<QString> { QStringLiteral("live-1"), QStringLiteral("series-2"), QStringLiteral("radio-3") }));

        ParentalSettings noAdultFilter = parentalOn();
        noAdultFilter.hideAdult = false;
        // Without hideAdult, only the category block remains, leaving radio-3.
        lockWithPIN(*store, noAdultFilter);
        QCOMPARE(store->blockedItemIDs(), QSet<QString> { QStringLiteral("radio-3") });

        ParentalSettings off = parentalOn();
        off.enabled = false;
        // With parental off, nothing is blocked, even though category 20 is still listed.
        lockWithPIN(*store, off);
        QVERIFY(store->blockedItemIDs().isEmpty());
    }

    void genreFilterReadsTheMetadataGenres()
    {
        // The metadata service's genres are only consulted by the filter itself.
        VisibleSource source;
        // Neither movie has a genre of its own; movie-2 can only match through the metadata
        // genres.
        source.items = { movie(QStringLiteral("1"), QStringLiteral("Uno")), movie(QStringLiteral("2"), QStringLiteral("Dos")) };
        const QHash<QString, QStringList> metadata { { QStringLiteral("movie-2"), { QStringLiteral("Drama"), QStringLiteral("Acción") } } };
        QHash<QString, QString> folds;
        VisibleFilter filter;
        filter.genreKey = QStringLiteral("accion");
        filter.metadataGenres = &metadata;
        filter.foldedGenreNames = &folds;
        // "Acción" from the metadata folds to "accion", matching the genre key; the folded form is
        // stored in the folds cache passed in.
        QCOMPARE(idsOf(applyVisibleFilter(source, filter).items), QStringList { QStringLiteral("movie-2") });
        QCOMPARE(folds.value(QStringLiteral("Acción")), QStringLiteral("accion"));
        // Without a cache to fill, the filter still folds the genre names and finds the same item.
        filter.foldedGenreNames = nullptr;
        QCOMPARE(idsOf(applyVisibleFilter(source, filter).items), QStringList { QStringLiteral("movie-2") });
    }

    void preparedTextsGiveWhatFoldingOnTheSpotGives()
    {
        const PlaylistContent content = filterCatalogue();
        const CatalogueFacts facts = CatalogueFacts::of(content);
        const FoldedIndex index = AppStore::makeFolded(content);
        // A source with precomputed folded names and genres, marked as having unique IDs because
        // the facts found no duplicate movies.
        VisibleSource prepared { content.items(MediaKind::movie), index.value(QStringLiteral("movie")),
            facts.foldedGenres.value(QStringLiteral("movie")), !facts.kindsWithDuplicates.contains(QStringLiteral("movie")) };
        QVERIFY(prepared.uniqueIDs);
        // A source with no prepared texts and uniqueIDs false, so the filter folds and
        // deduplicates itself.
        const VisibleSource onTheSpot { content.items(MediaKind::movie), {}, {}, false };
        // Nine filter combinations: "crimen" matches movie-1's genre text, and "posible" sits
        // inside "Misión imposible"; each must give identical results from both sources.
        for (const QString &genre : { QString(), QStringLiteral("accion"), QStringLiteral("crimen") }) {
            for (const QString &search : { QString(), QStringLiteral("casa"), QStringLiteral("posible") }) {
                VisibleFilter filter;
                if (!genre.isEmpty())
                    filter.genreKey = genre;
                filter.search = search;
                QCOMPARE(applyVisibleFilter(prepared, filter), applyVisibleFilter(onTheSpot, filter));
            }
        }

        PlaylistContent twice = content;
        // Appending the first movie again gives two items with one id, so the facts must mark the
        // movie kind as having duplicates.
        twice.itemsByKind[QStringLiteral("movie")].append(content.items(MediaKind::movie).constFirst());
        QCOMPARE(CatalogueFacts::of(twice).kindsWithDuplicates, QSet<QString> { QStringLiteral("movie") });
    }

    // --- Categories ------------------------------------------------------------------------

    void categoriesHideBlockedAndAdultOnesWhileParentalIsInForce()
    {
        QVERIFY(Keychain::set(QStringLiteral("1234"), QString::fromLatin1(Keychain::parentalPinAccount)));
        auto store = storeShowing(filterCatalogue());
        store->setSection(AppSection::movies);
        const QStringList everything { QStringLiteral("ACCIÓN"), QStringLiteral("Comedia"), QStringLiteral("Drama"),
            QStringLiteral("Adultos") };
        // Before any parental settings apply, all four movie categories show, in catalogue order.
        QCOMPARE(categoryNames(store->currentCategories()), everything);

        lockWithPIN(*store, parentalOn());
        // Comedia (blocked category 20) and Adultos disappear from the sidebar while parental is
        // in force.
        QCOMPARE(categoryNames(store->currentCategories()), (QStringList { QStringLiteral("ACCIÓN"), QStringLiteral("Drama") }));
        // The sidebar's filter does not bring hidden categories back.
        store->setCategoryFilter(QStringLiteral("O"));
        QCOMPARE(categoryNames(store->filteredCategories()), QStringList { QStringLiteral("ACCIÓN") });
        store->setCategoryFilter(QString());
        // Unlocking brings back every category without changing the settings.
        store->setParentalUnlocked(true);
        QCOMPARE(categoryNames(store->currentCategories()), everything);
    }

    void sidebarFilterFoldsTheTypedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << QString() << QStringList { "ACCIÓN", "Comedia", "Drama", "Adultos" };
        // Text that is only spaces counts as no filter, so all four categories show.
        QTest::newRow("only spaces") << "   " << QStringList { "ACCIÓN", "Comedia", "Drama", "Adultos" };
        // Trimmed and folded to "accio", which is a prefix of the folded "accion".
        QTest::newRow("accents and case") << "  accio " << QStringList { "ACCIÓN" };
        // Matches in the middle of a name, case aside: "Comedia" contains "med".
        QTest::newRow("inside a name") << "MED" << QStringList { "Comedia" };
        QTest::newRow("no match") << "zz" << QStringList();
    }

    void sidebarFilterFoldsTheTypedText()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        auto store = storeShowing(filterCatalogue());
        store->setSection(AppSection::movies);
        store->setCategoryFilter(typed);
        QCOMPARE(categoryNames(store->filteredCategories()), expected);
    }

    void sidebarShowsOnlyForBrowsingSectionsWithCategories_data()
    {
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("categories");
        QTest::newRow("movies") << AppSection::movies << true << 4;
        QTest::newRow("live") << AppSection::live << true << 1;
        // Radio has no categories in this catalogue, so no sidebar shows.
        QTest::newRow("radio without categories") << AppSection::radio << false << 0;
        // Seen movies still report the four movie categories, but the sidebar is not shown for
        // this section.
        QTest::newRow("seen movies") << AppSection::seenMovies << false << 4;
        // Favourites and home report no categories at all.
        QTest::newRow("favourites") << AppSection::favorites << false << 0;
        QTest::newRow("home") << AppSection::home << false << 0;
    }

    void sidebarShowsOnlyForBrowsingSectionsWithCategories()
    {
        QFETCH(AppSection, section);
        QFETCH(bool, shown);
        QFETCH(int, categories);
        auto store = storeShowing(filterCatalogue());
        store->setSection(section);
        QCOMPARE(store->showsCategorySidebar(), shown);
        QCOMPARE(store->currentCategories().size(), categories);
    }

    void countsIncludeHiddenItemsForAllCategories()
    {
        QVERIFY(Keychain::set(QStringLiteral("1234"), QString::fromLatin1(Keychain::parentalPinAccount)));
        auto store = storeShowing(filterCatalogue());
        store->setSection(AppSection::movies);
        lockWithPIN(*store, parentalOn());
        // Counts include items hidden by parental: all 7 movies, even with movie-3 and movie-5
        // blocked.
        QCOMPARE(store->count(PlaylistContent::allCategoriesID), 7);
        QCOMPARE(store->count(QStringLiteral("30")), 2);
        // Category 20 still counts movie-3, though it is blocked.
        QCOMPARE(store->count(QStringLiteral("20")), 1);
        // An unknown category counts zero.
        QCOMPARE(store->count(QStringLiteral("99")), 0);
        store->setSection(AppSection::live);
        // Counts follow the current section: live has one channel.
        QCOMPARE(store->count(PlaylistContent::allCategoriesID), 1);
    }

    void catalogItemFindsOnlyMoviesAndSeriesOfTheSelectedPlaylist()
    {
        auto store = storeShowing(filterCatalogue());
        QCOMPARE(store->catalogItem(m_playlistID, QStringLiteral("movie-2"))->name, QStringLiteral("Misión imposible"));
        QCOMPARE(store->catalogItem(m_playlistID, QStringLiteral("series-9"))->name, QStringLiteral("Casa de la moneda"));
        // Live channels are not catalogue items, so live-8 is not found though it is in the
        // playlist.
        QCOMPARE(store->catalogItem(m_playlistID, QStringLiteral("live-8")), std::nullopt);
        QCOMPARE(store->catalogItem(m_playlistID, QStringLiteral("movie-99")), std::nullopt);
        // An id from another playlist finds nothing, though movie-2 exists in the loaded one.
        QCOMPARE(store->catalogItem(QUuid::createUuid(), QStringLiteral("movie-2")), std::nullopt);
    }

    // --- Grid and genre browsing -----------------------------------------------------------

    void gridUsesPostersForTitles_data()
    {
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<QStringList>("favouriteKinds");
        QTest::addColumn<bool>("posters");
        QTest::newRow("movies") << AppSection::movies << QStringList() << true;
        // Seen series use posters just like the movies section.
        QTest::newRow("seen series") << AppSection::seenSeries << QStringList() << true;
        QTest::newRow("live") << AppSection::live << QStringList() << false;
        QTest::newRow("favourite titles") << AppSection::favorites << QStringList { "movie", "series" } << true;
        // One live channel among the favourites turns posters off for the whole grid.
        QTest::newRow("a channel among them") << AppSection::favorites << QStringList { "movie", "live" } << false;
        QTest::newRow("no favourites") << AppSection::favorites << QStringList() << false;
        // Home shows no grid, so favourites there do not matter.
        QTest::newRow("home") << AppSection::home << QStringList { "movie" } << false;
    }

    void gridUsesPostersForTitles()
    {
        QFETCH(AppSection, section);
        QFETCH(QStringList, favouriteKinds);
        QFETCH(bool, posters);
        auto store = storeShowing(filterCatalogue());
        QList<MediaItem> favourites;
        for (const QString &kind : favouriteKinds)
            favourites.append(item(*mediaKindFromRaw(kind), QString::number(favourites.size()), kind));
        store->favoriteListModel()->setItems(favourites);
        store->setSection(section);
        QCOMPARE(store->gridUsesPosters(), posters);
    }

    void browsingAGenreOpensItsCatalogue()
    {
        auto store = storeShowing(filterCatalogue());
        // Starts from another section with a category and an opened item, to check browseGenre
        // resets both.
        store->setSection(AppSection::live);
        store->setSelectedCategoryID(QStringLiteral("50"));
        store->setOpenedItem(filterCatalogue().items(MediaKind::movie).constFirst());

        // Switches to the movie section, closes the opened item, selects all categories and sets
        // the genre text as given; the list shows the three movies that fold to "accion".
        store->browseGenre(QStringLiteral("Acción"), MediaKind::movie);
        QCOMPARE(store->section(), AppSection::movies);
        QCOMPARE(store->openedItem(), std::nullopt);
        QCOMPARE(store->selectedCategoryID(), PlaylistContent::allCategoriesID);
        QCOMPARE(store->genreFilter(), QStringLiteral("Acción"));
        QCOMPARE(idsOf(store->visibleItems()),
            (QStringList { QStringLiteral("movie-2"), QStringLiteral("movie-3"), QStringLiteral("movie-7") }));

        // For series the Drama genre matches series-9 through its series category named Drama.
        store->browseGenre(QStringLiteral("Drama"), MediaKind::series);
        QCOMPARE(store->section(), AppSection::series);
        QCOMPARE(idsOf(store->visibleItems()), QStringList { QStringLiteral("series-9") });
    }

    // --- Global search ---------------------------------------------------------------------

    void globalSearchScoresThenPrefersShorterNames()
    {
        // Items chosen to cover where "up" appears: at the start, at the start of a later word,
        // inside a word, or nowhere ("Otra"); a series and a live channel test the kinds.
        auto store = storeShowing(catalogue({ movie(QStringLiteral("1"), QStringLiteral("Supernova")),
            movie(QStringLiteral("2"), QStringLiteral("Up in the Air")), movie(QStringLiteral("3"), QStringLiteral("Pixar: Up")),
            movie(QStringLiteral("4"), QStringLiteral("Upgrade")), movie(QStringLiteral("5"), QStringLiteral("Up")),
            movie(QStringLiteral("6"), QStringLiteral("Otra")), item(MediaKind::series, QStringLiteral("7"), QStringLiteral("Upload")),
            item(MediaKind::live, QStringLiteral("8"), QStringLiteral("Up TV")) }));

        const GlobalSearchResult result = store->globalSearch(QStringLiteral("up"), 30);
        // Hits sort by score first, then shorter names first among equal scores: Up (2
        // characters), Upgrade (7), Up in the Air (13).
        QCOMPARE(namesOf(result.movies),
            (QStringList { QStringLiteral("Up"), QStringLiteral("Upgrade"), QStringLiteral("Up in the Air"), QStringLiteral("Pixar: Up"),
                QStringLiteral("Supernova") }));
        QList<int> scores;
        for (const GlobalSearchHit &hit : result.movies)
            scores.append(hit.score);
        // The expected scores are 0 for names beginning with "up", 1 for "Pixar: Up" where it
        // starts a later word, and 2 for "Supernova" where it sits inside a word.
        QCOMPARE(scores, (QList<int> { 0, 0, 0, 1, 2 }));
        QCOMPARE(result.totalMovies, 5);
        // Series are ranked separately; the live "Up TV" appears in neither list.
        QCOMPARE(namesOf(result.series), QStringList { QStringLiteral("Upload") });
        QCOMPARE(result.totalSeries, 1);
        // A hit id joins the kind and the item id with a bar.
        QCOMPARE(result.movies.constFirst().id(), QStringLiteral("movie|movie-5"));

        // The query matches regardless of case; the limit cuts the list to 2 while the total still
        // counts all 5 matches.
        const GlobalSearchResult limited = store->globalSearch(QStringLiteral("UP"), 2);
        QCOMPARE(namesOf(limited.movies), (QStringList { QStringLiteral("Up"), QStringLiteral("Upgrade") }));
        QCOMPARE(limited.totalMovies, 5);
    }

    void globalSearchMatchesEveryWordAnywhere()
    {
        auto store = storeShowing(catalogue({ movie(QStringLiteral("1"), QStringLiteral("La casa de papel")),
            movie(QStringLiteral("2"), QStringLiteral("Casa de la moneda")), movie(QStringLiteral("3"), QStringLiteral("De la tierra")),
            movie(QStringLiteral("4"), QStringLiteral("Delator")) }));
        // Each word may appear anywhere, even inside another word, so "Delator" matches both "de"
        // and "la".
        const GlobalSearchResult result = store->globalSearch(QStringLiteral("de la"), 30);
        QCOMPARE(namesOf(result.movies),
            (QStringList { QStringLiteral("De la tierra"), QStringLiteral("Casa de la moneda"), QStringLiteral("Delator"),
                QStringLiteral("La casa de papel") }));
        // Several blanks between the words count as one when words are looked for.
        QCOMPARE(store->globalSearch(QStringLiteral("de   la"), 30).totalMovies, 4);

        // The grid searches the same text as one piece.
        store->setSection(AppSection::movies);
        search(*store, QStringLiteral("de la"));
        // The grid looks for "de la" as one substring, so only the two names containing it exactly
        // show.
        QCOMPARE(idsOf(store->visibleItems()), (QStringList { QStringLiteral("movie-2"), QStringLiteral("movie-3") }));
    }

    void globalSearchNeedsTwoCharacters_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("total");
        QTest::newRow("one letter") << "u" << 0;
        // Surrounding spaces are trimmed before the length check, so one letter stays too short.
        QTest::newRow("one letter with spaces") << "  u  " << 0;
        QTest::newRow("empty") << "" << 0;
        // Trimmed to "up", which is long enough and finds the movie "Up".
        QTest::newRow("two letters with spaces") << " up\n" << 1;
        // A single accented letter is still one character, too short to search.
        QTest::newRow("one accented letter") << "é" << 0;
    }

    void globalSearchNeedsTwoCharacters()
    {
        QFETCH(QString, query);
        QFETCH(int, total);
        auto store = storeShowing(
            catalogue({ movie(QStringLiteral("1"), QStringLiteral("Up")), movie(QStringLiteral("2"), QStringLiteral("Éxito")) }));
        const GlobalSearchResult result = store->globalSearch(query, 30);
        QCOMPARE(result.totalMovies, total);
        QCOMPARE(result.movies.size(), total);
        // A query too short to search gives a result equal to the default one, not just empty
        // lists.
        if (total == 0)
            QCOMPARE(result, GlobalSearchResult {});
    }

    void globalSearchHidesBlockedTitlesAndRepeats()
    {
        QVERIFY(Keychain::set(QStringLiteral("1234"), QString::fromLatin1(Keychain::parentalPinAccount)));
        const MediaItem first = movie(QStringLiteral("1"), QStringLiteral("Casa"));
        // The third movie repeats the first one's id, so it is counted once and the total is 2.
        auto store = storeShowing(catalogue({ first, movie(QStringLiteral("2"), QStringLiteral("Casa XXX")),
            movie(QStringLiteral("1"), QStringLiteral("Casa otra vez")) }));
        QCOMPARE(store->globalSearch(QStringLiteral("casa"), 30).totalMovies, 2);

        lockWithPIN(*store, parentalOn());
        const GlobalSearchResult result = store->globalSearch(QStringLiteral("casa"), 30);
        // With parental in force "Casa XXX" is hidden, and of the repeated id the first copy is
        // the one kept.
        QCOMPARE(result.totalMovies, 1);
        QCOMPARE(result.movies.constFirst().item, first);
    }

    void globalSearchWithoutACatalogueFindsNothing()
    {
        // A store with no playlist has no content, so search, counts and categories all come back
        // empty.
        AppStore store;
        QCOMPARE(store.globalSearch(QStringLiteral("casa"), 30), GlobalSearchResult {});
        QCOMPARE(store.currentContent(), nullptr);
        QCOMPARE(store.count(PlaylistContent::allCategoriesID), 0);
        QVERIFY(store.currentCategories().isEmpty());
    }

    void namesAreMeasuredInCharacters()
    {
        QCOMPARE(GlobalSearch::visibleLength(QStringLiteral("Up")), 2);
        // The combining accent counts with its letter, giving 4, not 5.
        QCOMPARE(GlobalSearch::visibleLength(QStringLiteral("Cafe\u0301")), 4);
        // The emoji counts as one character, though it takes two UTF-16 units.
        QCOMPARE(GlobalSearch::visibleLength(QStringLiteral("Up 🎬")), 4);
    }
};

// Runs the tests without a GUI application, as the store needs no widgets.
QTEST_GUILESS_MAIN(VisibleCatalogueTest)
#include "tst_visiblecatalogue.moc"
