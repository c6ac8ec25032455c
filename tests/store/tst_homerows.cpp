/*
 * Checks how the store builds its home rows from a catalogue and the files in the data folder. The
 * library lists come from favorites.json, watch-later.json and watched.json. The continue-watching
 * cards come from recents.json, and the suggestions, newest and premiere rows come from the
 * catalogue and its categories. Parental control hides blocked categories from those rows. Most
 * tests write the files first and construct the Store after them, so the store reads them as it
 * starts. Other tests call the static AppStore helpers directly.
 */
#include "LibraryFixture.h"
#include "StoreTestSupport.h"
#include "TestEnvironment.h"

#include "foundation/Localized.h"

#include <QDate>
#include <QTest>

using namespace StoreTest;
using namespace LibraryFixture;

namespace {

// The genre is set only when one is given. Every item gets a logo unless withLogo is false; the
// suggestion tests use an item with no logo to show that such items are left out.
MediaItem rated(MediaItem item, std::optional<double> rating, const QString &genre = QString(), bool withLogo = true)
{
    item.rating = rating;
    if (!genre.isEmpty())
        item.details.edit().genre = genre;
    if (withLogo)
        item.logo = AddressText::of(QUrl(QStringLiteral("http://img.example/") + item.id + QStringLiteral(".jpg")));
    return item;
}

// The category is set only when one is given; the date is always replaced, even with nullopt.
MediaItem added(MediaItem item, std::optional<double> addedAt, const QString &category = QString())
{
    item.addedAt = addedAt;
    if (!category.isEmpty())
        item.group.set(&MediaGroup::categoryID, category);
    return item;
}

MediaCategory category(MediaKind kind, const QString &id, const QString &name)
{
    return MediaCategory { id, name, kind };
}

PlaylistContent withCategories(PlaylistContent content, const QList<MediaCategory> &categories)
{
    for (const MediaCategory &entry : categories)
        content.categoriesByKind[mediaKindRaw(entry.kind)].append(entry);
    return content;
}

// The kind is series for identifiers starting with "episode-" and movie otherwise. watchedAt is
// 1700000000 minus secondsAgo, so a smaller secondsAgo means a more recent entry; for example, 10
// gives 1699999990.
RecentEntry historyEntry(const QUuid &playlistID, const QString &itemID, const QString &title, qint64 secondsAgo, double position,
    double duration, std::optional<QString> seriesItemID = std::nullopt)
{
    RecentEntry entry;
    entry.playlistID = playlistID;
    entry.itemID = itemID;
    entry.title = title;
    entry.kind = itemID.startsWith(QStringLiteral("episode-")) ? MediaKind::series : MediaKind::movie;
    entry.url = QUrl(QStringLiteral("http://example.com/") + itemID);
    entry.position = position;
    entry.duration = duration;
    entry.watchedAt = QDateTime::fromSecsSinceEpoch(1700000000 - secondsAgo, QTimeZone::utc());
    entry.seriesItemID = seriesItemID;
    return entry;
}

// Writes recents.json, which the store reads at construction, so this must be called before the
// Store is built.
void writeHistory(const QList<RecentEntry> &entries)
{
    writeFile(QStringLiteral("recents.json"), QJsonDocument(RecentEntry::listToJson(entries).toArray()).toJson());
}

} // namespace

class HomeRowsTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    std::shared_ptr<MemoryKeychain> m_keychain;

    // Uses the current year because the rows the Store builds look for premieres of the present
    // year.
    static int thisYear() { return QDate::currentDate().year(); }

    // 25 rated movies in this year's premieres; the five newest and best rated are in a category
    // that parental control blocks.
    static PlaylistContent parentalCatalogue()
    {
        QList<MediaItem> items;
        for (int i = 1; i <= 25; ++i) {
            const bool blocked = i > 20;
            items.append(rated(
                added(movie(QString::number(i), QStringLiteral("M%1").arg(i)), i, blocked ? QStringLiteral("adult") : QStringLiteral("7")),
                i));
        }
        return withCategories(catalogue(items),
            { category(MediaKind::movie, QStringLiteral("7"), QStringLiteral("Estrenos %1").arg(thisYear())),
                category(MediaKind::movie, QStringLiteral("adult"), QStringLiteral("Estrenos %1 adultos").arg(thisYear())) });
    }

private Q_SLOTS:
    // es-ES makes the labels Spanish, for example "quedan 12 min", and the checks expect that.
    void init()
    {
        clearDataFolder();
        m_keychain = std::make_shared<MemoryKeychain>();
        Keychain::setBackend(m_keychain);
        // The store takes its language from the settings, "system" by default.
        Localized::setSystemLanguagesForTesting(QStringList { QStringLiteral("es-ES") });
    }

    // Restores the real system languages and the "system" setting, so later tests are not left in
    // Spanish.
    void cleanup()
    {
        Keychain::setBackend(nullptr);
        Localized::setSystemLanguagesForTesting(std::nullopt);
        Localized::setCurrent(AppLanguage::system);
    }

    // --- Library lists -----------------------------------------------------------------------

    void listsHoldOnlyTheSelectedPlaylistsItemsThatAreStillThere()
    {
        // Only movie-1 is listed: movie-99 is not in the catalogue, and movie-2 is saved under the
        // other playlist.
        const Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        const Playlist other = panelPlaylist(QStringLiteral("Otra"));
        writeFile(QStringLiteral("favorites.json"),
            QJsonDocument(QJsonArray { key(panel.id, QStringLiteral("movie-1")), key(panel.id, QStringLiteral("movie-99")),
                              key(other.id, QStringLiteral("movie-2")) })
                .toJson());
        // The other playlist's movie-1 is ignored; only this playlist's movie-2 is listed.
        writeFile(QStringLiteral("watch-later.json"),
            QJsonDocument(QJsonArray { key(other.id, QStringLiteral("movie-1")), key(panel.id, QStringLiteral("movie-2")) }).toJson());
        // Watched entries are split by kind into the seen movies list and the seen series list.
        writeFile(QStringLiteral("watched.json"),
            QJsonDocument(QJsonArray { key(panel.id, QStringLiteral("movie-2")), key(panel.id, QStringLiteral("series-10")),
                              key(other.id, QStringLiteral("movie-1")) })
                .toJson());

        Store store(catalogue({ movie(QStringLiteral("1"), QStringLiteral("Uno")), movie(QStringLiteral("2"), QStringLiteral("Dos")),
                        series(QStringLiteral("10"), QStringLiteral("Serie")) }),
            panel);

        QCOMPARE(ids(store->favoriteListModel()->items()), QStringList { QStringLiteral("movie-1") });
        QCOMPARE(ids(store->watchLaterListModel()->items()), QStringList { QStringLiteral("movie-2") });
        QCOMPARE(ids(store->seenMoviesListModel()->items()), QStringList { QStringLiteral("movie-2") });
        QCOMPARE(ids(store->seenSeriesListModel()->items()), QStringList { QStringLiteral("series-10") });
        // The missing item stays in the library.
        QVERIFY(store->favorites().contains(key(panel.id, QStringLiteral("movie-99"))));
    }

    void listsFollowAReplacedCatalogue()
    {
        const Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        writeFile(QStringLiteral("favorites.json"),
            QJsonDocument(QJsonArray { key(panel.id, QStringLiteral("movie-1")), key(panel.id, QStringLiteral("movie-2")) }).toJson());
        Store store(catalogue({ movie(QStringLiteral("1"), QStringLiteral("Uno")) }), panel);
        QCOMPARE(store->favoriteListModel()->items().constFirst().name, QStringLiteral("Uno"));

        // Replaces the catalogue. The lists change only after rebuildLibraries, which picks up the
        // new name and movie-2, which was missing before.
        AppStoreTestAccess::storeContent(*store, panel.id,
            catalogue({ movie(QStringLiteral("1"), QStringLiteral("Uno (versión extendida)")),
                movie(QStringLiteral("2"), QStringLiteral("Dos")) }));
        store->rebuildLibraries();

        const QList<MediaItem> favourites = store->favoriteListModel()->items();
        QCOMPARE(ids(favourites), (QStringList { QStringLiteral("movie-1"), QStringLiteral("movie-2") }));
        QCOMPARE(favourites.constFirst().name, QStringLiteral("Uno (versión extendida)"));
    }

    void seenListsAreSortedByNameInPlainTextOrder()
    {
        const Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        writeFile(QStringLiteral("watched.json"),
            QJsonDocument(QJsonArray { key(panel.id, QStringLiteral("movie-1")), key(panel.id, QStringLiteral("movie-2")),
                              key(panel.id, QStringLiteral("movie-3")) })
                .toJson());
        // Plain text order compares code units. "Zeta" (Z, 0x5A) comes before "beta" (b, 0x62),
        // and "Árbol" (Á, 0xC1) comes after both.
        Store store(catalogue({ movie(QStringLiteral("1"), QStringLiteral("beta")), movie(QStringLiteral("2"), QStringLiteral("Zeta")),
                        movie(QStringLiteral("3"), QStringLiteral("Árbol")) }),
            panel);
        QCOMPARE(ids(store->seenMoviesListModel()->items()),
            (QStringList { QStringLiteral("movie-2"), QStringLiteral("movie-1"), QStringLiteral("movie-3") }));
    }

    // --- Continue watching -------------------------------------------------------------------

    void continueWatchingShowsOneCardPerSeriesWithItsNewestEpisode()
    {
        const Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        // The entries were watched 300, 10, 100 and 500 seconds ago. Only the oldest entry names
        // series-10, yet the single series card is first, because its newest episode (10 s ago)
        // beats movie-1 (100 s ago).
        writeHistory({ historyEntry(panel.id, QStringLiteral("episode-2"), QStringLiteral("Serie \u00B7 T1E2"), 300, 100, 1800),
            historyEntry(panel.id, QStringLiteral("episode-3"), QStringLiteral("Serie \u00B7 T1E3"), 10, 1080, 1800),
            historyEntry(panel.id, QStringLiteral("movie-1"), QStringLiteral("Uno"), 100, 600, 3600),
            historyEntry(
                panel.id, QStringLiteral("episode-1"), QStringLiteral("Serie \u00B7 T1E1"), 500, 100, 1800, QStringLiteral("series-10")) });
        Store store(
            catalogue({ movie(QStringLiteral("1"), QStringLiteral("Uno")), series(QStringLiteral("10"), QStringLiteral("Serie")) }), panel);

        const QList<MediaItem> cards = store->recentListModel()->items();
        QCOMPARE(ids(cards), (QStringList { QStringLiteral("series-10"), QStringLiteral("movie-1") }));
        // 1800 − 1080 = 720 s, which is 12 minutes left.
        QCOMPARE(cards.at(0).group->groupTitle, std::optional<QString>(QStringLiteral("Vas por T1E3 \u00B7 quedan 12 min")));
        // 3600 − 600 = 3000 s, which is 50 minutes left.
        QCOMPARE(cards.at(1).group->groupTitle, std::optional<QString>(QStringLiteral("quedan 50 min")));
        // A series in the history counts as seen, without its progress line.
        QCOMPARE(store->seenSeriesListModel()->items().constFirst(), series(QStringLiteral("10"), QStringLiteral("Serie")));
    }

    void episodeCodeFollowsTheInterfaceLanguage()
    {
        const Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        // 1790 of 1800 seconds leaves 10 s, so the label has no time-left part.
        RecentEntry episode = historyEntry(
            panel.id, QStringLiteral("episode-5"), QStringLiteral("Serie \u00B7 T2E5"), 10, 1790, 1800, QStringLiteral("series-10"));
        episode.seasonNumber = 2;
        episode.episodeNumber = 5;
        writeHistory({ episode });
        Store store(catalogue({ series(QStringLiteral("10"), QStringLiteral("Serie")) }), panel);
        QCOMPARE(store->recentListModel()->items().constFirst().group->groupTitle, std::optional<QString>(QStringLiteral("Vas por T2E5")));

        // setSettings alone, with no rebuild call, is enough to relabel the card in English.
        AppSettings english = store->settings();
        english.language = AppLanguage::english;
        store->setSettings(english);
        QCOMPARE(
            store->recentListModel()->items().constFirst().group->groupTitle, std::optional<QString>(QStringLiteral("You're on S2E5")));
    }

    void historyEntriesMissingFromTheCatalogueBecomeCardsOfTheirOwn()
    {
        const Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        MediaItem kept = movie(QStringLiteral("1"), QStringLiteral("Uno"));
        kept.group.set(&MediaGroup::groupTitle, QStringLiteral("Acción"));
        // episode-9 is missing from the catalogue; 1800 − 100 = 1700 s is shown as 28 minutes.
        // movie-7 is missing too. movie-1 is found and has only 10 s left.
        writeHistory({ historyEntry(panel.id, QStringLiteral("episode-9"), QStringLiteral("Especial de Navidad"), 10, 100, 1800),
            historyEntry(panel.id, QStringLiteral("movie-7"), QStringLiteral("Antigua"), 20, 100, 3600),
            historyEntry(panel.id, QStringLiteral("movie-1"), QStringLiteral("Uno"), 30, 3590, 3600) });
        Store store(catalogue({ kept }), panel);

        const QList<MediaItem> cards = store->recentListModel()->items();
        QCOMPARE(cards.size(), 3);
        QCOMPARE(cards.at(0).id, QStringLiteral("episode-9"));
        // The history entry is a series one (its identifier starts with "episode-"), but its card
        // is made as a movie.
        QCOMPARE(cards.at(0).kind, MediaKind::movie);
        QCOMPARE(cards.at(0).name, QStringLiteral("Especial de Navidad"));
        QCOMPARE(cards.at(0).group->groupTitle, std::optional<QString>(QStringLiteral("quedan 28 min")));
        QCOMPARE(cards.at(1).kind, MediaKind::movie);
        QCOMPARE(urlOf(cards.at(1).directURL), std::optional<QUrl>(QUrl(QStringLiteral("http://example.com/movie-7"))));
        // Almost finished: no time-left line, the movie keeps its own.
        QCOMPARE(cards.at(2).group->groupTitle, std::optional<QString>(QStringLiteral("Acción")));
    }

    void historyCardWithoutTimeLeftIsLabelledByItsKind()
    {
        const Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        // With 10 s left there is no time-left line, so the card is labelled by its kind instead.
        writeHistory({ historyEntry(panel.id, QStringLiteral("episode-9"), QStringLiteral("Especial"), 10, 1790, 1800) });
        Store store(catalogue({ movie(QStringLiteral("1"), QStringLiteral("Uno")) }), panel);
        QCOMPARE(store->recentListModel()->items().constFirst().group->groupTitle, std::optional<QString>(QStringLiteral("Episodio")));
    }

    // --- Suggestions -------------------------------------------------------------------------

    void suggestionsWithoutLikedGenresAreTheBestRated()
    {
        // Ratings 1 to 14, plus one unrated title, one without a logo rated 99, and one rated 0.
        QList<MediaItem> items;
        for (int i = 1; i <= 14; ++i)
            items.append(rated(movie(QString::number(i), QStringLiteral("M%1").arg(i)), i));
        items.append(rated(movie(QStringLiteral("50"), QStringLiteral("Sin nota")), std::nullopt));
        items.append(rated(movie(QStringLiteral("51"), QStringLiteral("Sin cartel")), 99, QString(), false));
        items.append(rated(movie(QStringLiteral("52"), QStringLiteral("Cero")), 0));

        // The third argument lists identifiers to leave out, so movie-14 is missing even though it
        // is rated best. The limit of 10 stops at movie-4, so the 99 without a logo is shown not
        // to be chosen.
        const QList<MediaItem> suggested = AppStore::suggestions(items, {}, { QStringLiteral("movie-14") }, 10);
        QStringList expected;
        for (int i = 13; i >= 4; --i)
            expected.append(QStringLiteral("movie-%1").arg(i));
        QCOMPARE(ids(suggested), expected);
    }

    // The comedies are rated 10 − i × 0.5, from 9.5 for i = 1 down to 4.0 for i = 12.
    void suggestionsFavourLikedGenresThenFillByRating()
    {
        QList<MediaItem> items;
        for (int i = 1; i <= 12; ++i)
            items.append(rated(movie(QString::number(i), QStringLiteral("M%1").arg(i)), 10 - i * 0.5, QStringLiteral("Comedia")));
        items.append(rated(movie(QStringLiteral("20"), QStringLiteral("Drama bajo")), 2, QStringLiteral("Drama / Acción")));
        items.append(rated(movie(QStringLiteral("21"), QStringLiteral("Drama alto")), 3, QStringLiteral("Drama")));
        items.append(rated(movie(QStringLiteral("22"), QStringLiteral("Sin nota")), std::nullopt, QStringLiteral("Terror")));

        // Weights for the liked genres; the keys are lower-case, as splitGenres gives them.
        const QHash<QString, int> liked { { QStringLiteral("drama"), 2 }, { QStringLiteral("acción"), 1 } };
        const QList<MediaItem> suggested = AppStore::suggestions(items, liked, {}, 10);

        // movie-20 comes first despite its lower rating, because it matches both liked genres and
        // movie-21 matches only drama. Then comedies 1 to 8 fill the row by rating.
        QStringList expected { QStringLiteral("movie-20"), QStringLiteral("movie-21") };
        for (int i = 1; i <= 8; ++i)
            expected.append(QStringLiteral("movie-%1").arg(i));
        QCOMPARE(ids(suggested), expected);
    }

    void fillingUpPutsUnratedTitlesLastInCatalogueOrder()
    {
        const QList<MediaItem> items { rated(movie(QStringLiteral("1"), QStringLiteral("A")), std::nullopt, QStringLiteral("Terror")),
            rated(movie(QStringLiteral("2"), QStringLiteral("B")), 5, QStringLiteral("Drama")),
            rated(movie(QStringLiteral("3"), QStringLiteral("C")), std::nullopt, QStringLiteral("Comedia")),
            rated(movie(QStringLiteral("4"), QStringLiteral("D")), 7, QStringLiteral("Comedia")) };
        // The liked drama comes first. Then comes the rated comedy, and then the two unrated
        // titles in catalogue order, 1 before 3.
        const QList<MediaItem> suggested = AppStore::suggestions(items, { { QStringLiteral("drama"), 1 } }, {}, 10);
        QCOMPARE(ids(suggested),
            (QStringList { QStringLiteral("movie-2"), QStringLiteral("movie-4"), QStringLiteral("movie-1"), QStringLiteral("movie-3") }));
    }

    void splitGenresKeepsWordsLongerThanTwoLetters()
    {
        // The text is split at "/", ";", "&", "|", ",", and spaces, then lower-cased. "TV" is
        // dropped for having only two letters, while the hyphen in "Sci-Fi" stays.
        QCOMPARE(AppStore::splitGenres(QStringLiteral("Acción / Drama; TV")),
            (QStringList { QStringLiteral("acción"), QStringLiteral("drama") }));
        QCOMPARE(AppStore::splitGenres(QStringLiteral(" Sci-Fi & Fantasy | Kids,Crimen")),
            (QStringList { QStringLiteral("sci-fi"), QStringLiteral("fantasy"), QStringLiteral("kids"), QStringLiteral("crimen") }));
        QVERIFY(AppStore::splitGenres(std::nullopt).isEmpty());
        QVERIFY(AppStore::splitGenres(QString()).isEmpty());
        // The empty pieces around the commas and the trailing semicolon give nothing.
        QCOMPARE(AppStore::splitGenres(QStringLiteral(",,Drama;")), QStringList { QStringLiteral("drama") });
        // Each genre is counted once per item that has it, whatever its case: drama is counted
        // twice and crimen once.
        QCOMPARE(AppStore::genreWeights({ rated(movie(QStringLiteral("1"), QStringLiteral("A")), 1, QStringLiteral("Drama, Crimen")),
                     rated(movie(QStringLiteral("2"), QStringLiteral("B")), 1, QStringLiteral("drama")) }),
            (QHash<QString, int> { { QStringLiteral("drama"), 2 }, { QStringLiteral("crimen"), 1 } }));
    }

    void suggestedRowsLeaveOutWatchedAndInProgressTitles()
    {
        const Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        writeFile(QStringLiteral("watched.json"), QJsonDocument(QJsonArray { key(panel.id, QStringLiteral("movie-1")) }).toJson());
        writeHistory({ historyEntry(panel.id, QStringLiteral("movie-2"), QStringLiteral("Dos"), 10, 100, 3600) });
        // movie-1 is watched and movie-2 is in progress, so both are left out. movie-5 has no
        // logo. The only series with a rating is series-10.
        Store store(catalogue({ rated(movie(QStringLiteral("1"), QStringLiteral("Uno")), 9, QStringLiteral("Drama")),
                        rated(movie(QStringLiteral("2"), QStringLiteral("Dos")), 8, QStringLiteral("Comedia")),
                        rated(movie(QStringLiteral("3"), QStringLiteral("Tres")), 2, QStringLiteral("Drama")),
                        rated(movie(QStringLiteral("4"), QStringLiteral("Cuatro")), 7, QStringLiteral("Terror")),
                        rated(movie(QStringLiteral("5"), QStringLiteral("Cinco")), 9, QStringLiteral("Drama"), false),
                        rated(series(QStringLiteral("10"), QStringLiteral("Serie")), 6),
                        rated(series(QStringLiteral("11"), QStringLiteral("Otra")), std::nullopt) }),
            panel);

        // The watched drama makes drama the liked genre; the rest follow by rating.
        QCOMPARE(ids(store->suggestedMoviesModel()->items()), (QStringList { QStringLiteral("movie-3"), QStringLiteral("movie-4") }));
        // Nothing seen: the best rated series with a rating.
        QCOMPARE(ids(store->suggestedSeriesModel()->items()), QStringList { QStringLiteral("series-10") });
    }

    // --- Newest ------------------------------------------------------------------------------

    void newestOrdersByDateAddedThenStreamNumber()
    {
        // Two dates of 300 (movies 9 and 3), two of 100 (movies 7 and 5), and one undated (movie
        // 8). Equal dates are ordered by stream number, highest first, and the undated title falls
        // past the limit of 4.
        const QList<MediaItem> items { added(movie(QStringLiteral("5"), QStringLiteral("A")), 100),
            added(movie(QStringLiteral("9"), QStringLiteral("B")), 300), added(movie(QStringLiteral("7"), QStringLiteral("C")), 100),
            added(movie(QStringLiteral("8"), QStringLiteral("D")), std::nullopt),
            added(movie(QStringLiteral("3"), QStringLiteral("E")), 300) };
        QCOMPARE(ids(AppStore::newest(items, 4)),
            (QStringList { QStringLiteral("movie-9"), QStringLiteral("movie-3"), QStringLiteral("movie-7"), QStringLiteral("movie-5") }));
        // Asking for more than there are gives all five, the undated one included.
        QCOMPARE(ids(AppStore::newest(items, 16)).size(), 5);
        QVERIFY(AppStore::newest(items, 0).isEmpty());
        QVERIFY(AppStore::newest({}, 16).isEmpty());
    }

    // Numeric order gives 33, 10, 4. Text order would have put "4" before "33" and "10" last.
    void newestWithoutDatesOrdersByNumericStreamIdentifier()
    {
        QList<MediaItem> items;
        for (const char *number : { "2", "10", "33", "4" })
            items.append(movie(QString::fromLatin1(number), QStringLiteral("M")));
        QCOMPARE(ids(AppStore::newest(items, 3)),
            (QStringList { QStringLiteral("movie-33"), QStringLiteral("movie-10"), QStringLiteral("movie-4") }));
    }

    // None of these identifiers is a number, so the position in the list breaks ties.
    void newestKeepsListOrderAmongEqualKeys()
    {
        QList<MediaItem> items;
        for (const char *name : { "a", "b", "c", "d" }) {
            MediaItem item = added(movie(QString::fromLatin1(name), QString::fromLatin1(name)), 50);
            // Not a number: the position in the list stands in, so the later item counts as newer.
            items.append(item);
        }
        // x is last in the list, so it counts as the newest, followed by d.
        items.append(added(movie(QStringLiteral("x"), QStringLiteral("x")), 50));
        QCOMPARE(ids(AppStore::newest(items, 2)), (QStringList { QStringLiteral("movie-x"), QStringLiteral("movie-d") }));

        // Three items share stream number "1" and the date 50; their names record their list
        // order.
        QList<MediaItem> same;
        for (const char *name : { "1", "1", "1" }) {
            MediaItem item = added(movie(QString::fromLatin1(name), QString::fromLatin1(name)), 50);
            item.name = QString::number(same.size());
            same.append(item);
        }
        // Fully equal keys keep list order, so the names come out 0 then 1.
        const QList<MediaItem> two = AppStore::newest(same, 2);
        QCOMPARE(two.at(0).name, QStringLiteral("0"));
        QCOMPARE(two.at(1).name, QStringLiteral("1"));
    }

    // Dates 1 to 20; the row keeps 16, running from movie-20 down to movie-5.
    void latestRowsHoldTheSixteenNewest()
    {
        QList<MediaItem> items;
        for (int i = 1; i <= 20; ++i)
            items.append(added(movie(QString::number(i), QStringLiteral("M%1").arg(i)), i));
        Store store(catalogue(items));
        const QList<MediaItem> latest = store->latestMoviesModel()->items();
        QCOMPARE(latest.size(), 16);
        QCOMPARE(latest.constFirst().id, QStringLiteral("movie-20"));
        QCOMPARE(latest.constLast().id, QStringLiteral("movie-5"));
        QVERIFY(store->latestSeriesModel()->items().isEmpty());
    }

    // --- Premieres ---------------------------------------------------------------------------

    void premieresAreFoundByCategoryName_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("yearOffset");
        QTest::addColumn<bool>("found");
        const int movieKind = int(MediaKind::movie);
        const int seriesKind = int(MediaKind::series);
        // The %1 is replaced by 2025 + yearOffset, and premieres() is asked for 2025, so the
        // result does not depend on the real date.
        QTest::newRow("this year's premieres") << movieKind << QStringLiteral("ESTRENOS %1") << 0 << true;
        QTest::newRow("cinema premieres") << movieKind << QStringLiteral("Estrenos Cine %1") << 0 << true;
        QTest::newRow("name inside a longer one") << movieKind << QStringLiteral("★ Estrenos %1 4K") << 0 << true;
        QTest::newRow("accents and spaces") << movieKind << QStringLiteral("  ÉSTRENOS %1 ") << 0 << true;
        // A name for 2024 is still accepted when 2025 is asked for; 2023 is not.
        QTest::newRow("last year in January") << movieKind << QStringLiteral("ESTRENOS %1") << -1 << true;
        QTest::newRow("two years ago") << movieKind << QStringLiteral("ESTRENOS %1") << -2 << false;
        QTest::newRow("new series") << seriesKind << QStringLiteral("Nuevas Series %1") << 0 << true;
        QTest::newRow("series new") << seriesKind << QStringLiteral("SERIES NUEVAS %1") << 0 << true;
        QTest::newRow("series premieres") << seriesKind << QStringLiteral("Estrenos %1") << 0 << true;
        QTest::newRow("series of the year") << seriesKind << QStringLiteral("Series %1") << -1 << true;
        QTest::newRow("cinema is not for series") << seriesKind << QStringLiteral("Cine %1") << 0 << false;
    }

    void premieresAreFoundByCategoryName()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(int, yearOffset);
        QFETCH(bool, found);
        const MediaKind mediaKind = MediaKind(kind);
        const MediaCategory premiereCategory = category(mediaKind, QStringLiteral("77"), name.arg(2025 + yearOffset));
        MediaItem inside = added(StoreTest::item(mediaKind, QStringLiteral("1"), QStringLiteral("Nueva")), 10, QStringLiteral("77"));
        MediaItem outside = added(StoreTest::item(mediaKind, QStringLiteral("2"), QStringLiteral("Vieja")), 20, QStringLiteral("5"));
        const PlaylistContent content = withCategories(
            catalogue({ outside, inside }), { category(mediaKind, QStringLiteral("5"), QStringLiteral("Drama")), premiereCategory });

        // Only "77" matches a premiere name. The other category, "Drama", holds the newer item,
        // which must stay out.
        const AppStore::Premieres premieres = AppStore::premieres(content, mediaKind, 2025);
        if (!found) {
            // When nothing matches, the result is a default Premieres, with no category and no
            // items.
            QCOMPARE(premieres, AppStore::Premieres {});
            return;
        }
        QCOMPARE(premieres.category, std::optional<MediaCategory>(premiereCategory));
        QCOMPARE(ids(premieres.items), QStringList { inside.id });
    }

    void premieresPreferAnExactNameAndSkipEmptyCategories()
    {
        // The 2026 premieres category holds no item. For 2025, "Estrenos 2025 HD" is listed before
        // the exact name but must lose to it.
        const PlaylistContent content
            = withCategories(catalogue({ added(movie(QStringLiteral("1"), QStringLiteral("A")), 1, QStringLiteral("exact")),
                                 added(movie(QStringLiteral("2"), QStringLiteral("B")), 1, QStringLiteral("longer")),
                                 added(movie(QStringLiteral("3"), QStringLiteral("C")), 1, QStringLiteral("cine")) }),
                { category(MediaKind::movie, QStringLiteral("empty"), QStringLiteral("Estrenos 2026")),
                    category(MediaKind::movie, QStringLiteral("longer"), QStringLiteral("Estrenos 2025 HD")),
                    category(MediaKind::movie, QStringLiteral("exact"), QStringLiteral("Estrenos 2025")),
                    category(MediaKind::movie, QStringLiteral("cine"), QStringLiteral("Estrenos cine 2026")) });
        // This year's first name only finds an empty category; the second name is tried next.
        QCOMPARE(AppStore::premieres(content, MediaKind::movie, 2026).category->id, QStringLiteral("cine"));
        QCOMPARE(AppStore::premieres(content, MediaKind::movie, 2025).category->id, QStringLiteral("exact"));
    }

    void premiereRowsHoldTheFortyNewest()
    {
        QList<MediaItem> items;
        // Forty-five dated items in one premiere category: the row is cut to 40, with the newest
        // first.
        for (int i = 1; i <= 45; ++i)
            items.append(added(movie(QString::number(i), QStringLiteral("M%1").arg(i)), i, QStringLiteral("7")));
        Store store(withCategories(
            catalogue(items), { category(MediaKind::movie, QStringLiteral("7"), QStringLiteral("ESTRENOS %1").arg(thisYear())) }));
        QCOMPARE(store->premiereMoviesCategory()->id, QStringLiteral("7"));
        QCOMPARE(store->premiereMoviesModel()->items().size(), 40);
        QCOMPARE(store->premiereMoviesModel()->items().constFirst().id, QStringLiteral("movie-45"));
        // No category has a series premiere name, so there is no series category.
        QCOMPARE(store->premiereSeriesCategory(), std::nullopt);
    }

    // --- Parental control --------------------------------------------------------------------

    void blockSetFollowsTheCatalogueAndTheParentalSettings()
    {
        // Only movie-1 is in the "adult" category, which the settings below block.
        MediaItem hidden = movie(QStringLiteral("1"), QStringLiteral("Uno"));
        hidden.group.set(&MediaGroup::categoryID, QStringLiteral("adult"));
        Store store(catalogue({ hidden, movie(QStringLiteral("2"), QStringLiteral("Dos")) }));
        store->setHasParentalPIN(true);
        AppSettings settings = store->settings();
        settings.parental.enabled = true;
        settings.parental.blockedCategoryIDs = { QStringLiteral("adult") };
        store->setSettings(settings);
        // The block set is recomputed here from the current catalogue and settings.
        store->rebuildLibraries();
        QCOMPARE(store->blockedItemIDs(), QSet<QString> { QStringLiteral("movie-1") });

        MediaItem another = movie(QStringLiteral("3"), QStringLiteral("Tres"));
        another.group.set(&MediaGroup::categoryID, QStringLiteral("adult"));
        // The new catalogue adds movie-3 to "adult"; after the rebuild it is blocked too.
        AppStoreTestAccess::storeContent(
            *store, store.id(), catalogue({ hidden, movie(QStringLiteral("2"), QStringLiteral("Dos")), another }));
        store->rebuildLibraries();
        QCOMPARE(store->blockedItemIDs(), (QSet<QString> { QStringLiteral("movie-1"), QStringLiteral("movie-3") }));

        // With no blocked categories left, the set is empty even though control stays enabled.
        settings.parental.blockedCategoryIDs.clear();
        store->setSettings(settings);
        store->rebuildLibraries();
        QVERIFY(store->blockedItemIDs().isEmpty());
    }

    void parentalControlKeepsHiddenTitlesOffTheHomeRows()
    {
        // The favourite, movie-25, and the history entry, movie-24, are both in the blocked
        // category.
        const PlaylistContent content = parentalCatalogue();
        const Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        writeFile(QStringLiteral("favorites.json"), QJsonDocument(QJsonArray { key(panel.id, QStringLiteral("movie-25")) }).toJson());
        writeHistory({ historyEntry(panel.id, QStringLiteral("movie-24"), QStringLiteral("M24"), 10, 100, 3600) });
        Store store(content, panel);
        Keychain::set(QStringLiteral("1234"), QString::fromLatin1(Keychain::parentalPinAccount));
        store->setHasParentalPIN(true);
        AppSettings settings = store->settings();
        settings.parental.enabled = true;
        settings.parental.blockedCategoryIDs = { QStringLiteral("adult") };
        store->setSettings(settings);

        // One rebuild: the block set it uses is the one made from these settings.
        store->rebuildLibraries();

        const auto hasBlocked = [](const QList<MediaItem> &row) {
            return std::any_of(
                row.cbegin(), row.cend(), [](const MediaItem &item) { return item.group->categoryID == QStringLiteral("adult"); });
        };
        // Twenty titles remain unblocked, which is enough for 16. The newest, movie-20, is the
        // best that is not blocked.
        QCOMPARE(store->latestMoviesModel()->items().size(), 16);
        QVERIFY(!hasBlocked(store->latestMoviesModel()->items()));
        QCOMPARE(store->latestMoviesModel()->items().constFirst().id, QStringLiteral("movie-20"));
        QCOMPARE(store->suggestedMoviesModel()->items().size(), 10);
        QVERIFY(!hasBlocked(store->suggestedMoviesModel()->items()));
        // All 20 unblocked titles are in the premiere category, and 20 is under the cap of 40.
        QCOMPARE(store->premiereMoviesModel()->items().size(), 20);
        QVERIFY(!hasBlocked(store->premiereMoviesModel()->items()));
        // The user's own choices stay.
        QCOMPARE(ids(store->favoriteListModel()->items()), QStringList { QStringLiteral("movie-25") });
        // The user's own choices stay even when they are in a blocked category.
        QCOMPARE(ids(store->recentListModel()->items()), QStringList { QStringLiteral("movie-24") });

        // Opened with the PIN for this run: the rows show everything again.
        store->setParentalUnlocked(true);
        // With the PIN entered, the rebuild lets the blocked titles back in. movie-25 is the
        // newest again, and the top-rated adult titles return to the suggestions.
        store->rebuildLibraries();
        QCOMPARE(store->latestMoviesModel()->items().constFirst().id, QStringLiteral("movie-25"));
        QVERIFY(hasBlocked(store->suggestedMoviesModel()->items()));
    }

    void everyChangeOfParentalControlReachesTheHomeRows()
    {
        Store store(parentalCatalogue());
        Keychain::set(QStringLiteral("1234"), QString::fromLatin1(Keychain::parentalPinAccount));
        store->setHasParentalPIN(true);
        // Reads the first card of the newest-movies row each time it is called.
        const auto newest = [&store] { return store->latestMoviesModel()->items().constFirst().id; };
        QCOMPARE(newest(), QStringLiteral("movie-25"));

        // What the parental settings do after each change: the set and the grid, nothing else.
        AppSettings settings = store->settings();
        settings.parental.enabled = true;
        settings.parental.blockedCategoryIDs = { QStringLiteral("adult") };
        store->setSettings(settings);
        // These two calls alone, with no rebuildLibraries, already change the row.
        store->rebuildBlocked();
        store->recomputeVisible();
        QCOMPARE(newest(), QStringLiteral("movie-20"));

        // Opened with the PIN, and the rows rebuilt meanwhile (a title played, a favourite).
        store->setParentalUnlocked(true);
        store->rebuildLibraries();
        QCOMPARE(newest(), QStringLiteral("movie-25"));

        // Locked again, by hand: the child in front of the screen sees none of it.
        store->lockParental();
        QCOMPARE(newest(), QStringLiteral("movie-20"));

        // Removing the PIN lifts the blocking, so the newest title is movie-25 again.
        store->removeParentalPIN();
        QCOMPARE(newest(), QStringLiteral("movie-25"));
    }
};

QTEST_GUILESS_MAIN(HomeRowsTest)
#include "tst_homerows.moc"
