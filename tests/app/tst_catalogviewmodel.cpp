// The catalogue grid's rules over a real store on a temporary data folder: the footer of a cut
// list, the empty panels, the stage and its paddings, the column widths, the context menu and
// the genre banner.
#include "ShellFixture.h"
#include "TestEnvironment.h"

#include "app/Application.h"
#include "app/catalogue/CatalogViewModel.h"
#include "foundation/Localized.h"

#include <QSignalSpy>
#include <QTest>

using namespace ShellFixture;

// Registers AppSection and MediaKind with QMetaType, so the data-driven tests below can put them
// in QTest columns and read them back with QFETCH.
Q_DECLARE_METATYPE(AppSection)
Q_DECLARE_METATYPE(MediaKind)

class CatalogViewModelTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Replaced by start() before each store is built; settleSearch() fires every timer listed here
    // instead of waiting for real time to pass.
    std::unique_ptr<ManualTimers> m_timers;
    // Rebuilt by start(). cleanup() resets it, then waits on the global thread pool before the
    // keychain backend is cleared.
    std::unique_ptr<AppStore> m_store;
    // Filled by makeStore through the pointer passed in start(). Tests use its first entry's id as
    // the active playlist, for loading flags and for library keys.
    QList<Playlist> m_playlists;

    // Builds count movies with ids counting up from "1000" (count 3 gives "1000", "1001", "1002")
    // and titles numbered from 0. Only a non-empty genre is written into each item's details; an
    // empty genre leaves the details untouched, and a count of zero returns an empty list.
    static QList<MediaItem> movies(int count, const QString &genre = QString())
    {
        QList<MediaItem> list;
        for (int i = 0; i < count; ++i) {
            MediaItem entry = item(MediaKind::movie, QString::number(1000 + i), QStringLiteral("Película %1").arg(i), QStringLiteral("m1"));
            if (!genre.isEmpty())
                entry.details.edit().genre = genre;
            list.append(entry);
        }
        return list;
    }

    // Makes fresh timers and a store for one test; a nullopt content is passed on as is in Setup.
    // Call it before any CatalogViewModel is built, since each model is given m_store.get().
    void start(const std::optional<PlaylistContent> &content = std::nullopt)
    {
        m_timers = std::make_unique<ManualTimers>();
        Setup setup;
        setup.content = content;
        m_store = makeStore(*m_timers, setup, &m_playlists);
    }
    // Lets the store's search debounce run out.
    void settleSearch()
    {
        for (ManualTimer *timer : m_timers->made)
            timer->fire();
    }
    // Puts a live request with a loopback address into slot 0 of the store, so the live and radio
    // sections have something on their stage.
    void fillSlot()
    {
        PlaybackRequest request;
        request.url = QUrl(QStringLiteral("http://127.0.0.1:9/live/1.ts"));
        request.title = QStringLiteral("Canal Uno");
        request.isLive = true;
        m_store->assign(request, 0);
    }

private Q_SLOTS:
    // Runs before each test. It swaps in an in-memory keychain backend and sets Spanish, so every
    // expected string below is the Spanish text.
    void init()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        Localized::setCurrent(AppLanguage::spanish);
    }
    // The store goes first, then pooled background work is waited on, and only then is the
    // keychain backend cleared, so a task still running finishes before the backend goes away.
    void cleanup()
    {
        m_store.reset();
        QThreadPool::globalInstance()->waitForDone();
        Keychain::setBackend(nullptr);
    }

    // The cap is 900. A list of 901 or more expects "Mostrando 900 / N" with the full count;
    // exactly 900 or fewer expects no footer at all.
    void footerShowsOnlyForACutList_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("footer");
        QTest::newRow("more than the cap") << 2000 << QStringLiteral("Mostrando 900 / 2000. Usa el buscador para afinar.");
        QTest::newRow("just over the cap") << 901 << QStringLiteral("Mostrando 900 / 901. Usa el buscador para afinar.");
        QTest::newRow("at the cap") << 900 << QString();
        QTest::newRow("below the cap") << 40 << QString();
    }
    // Replaces the movie list with count generated movies, and rebuildCounts keeps the catalogue
    // counts in step before the store is built. Even a cut list still shows the grid and no empty
    // panel.
    void footerShowsOnlyForACutList()
    {
        QFETCH(int, count);
        QFETCH(QString, footer);
        PlaylistContent content = catalogueWith(false);
        content.itemsByKind[QStringLiteral("movie")] = movies(count);
        content.rebuildCounts();
        start(content);
        CatalogViewModel model(m_store.get());
        m_store->setSection(AppSection::movies);
        QCOMPARE(model.footer(), footer);
        QVERIFY(model.showsGrid());
        QCOMPARE(model.emptyCase(), QString());
    }

    // The genre is set while the playlist is flagged as loading, and the loading case wins over
    // the genre case. The spy is cleared just before the flag drops, to prove that the drop itself
    // emits changed; the panel then switches to the genre message, which quotes the filter.
    void genreWhileBusyShowsLoadingThenTheGenre()
    {
        start();
        CatalogViewModel model(m_store.get());
        QSignalSpy changes(&model, &CatalogViewModel::changed);
        m_store->setSection(AppSection::movies);
        AppStoreTestAccess::setLoading(*m_store, m_playlists.constFirst().id, true);
        m_store->setGenreFilter(QStringLiteral("Western"));
        QCOMPARE(model.emptyCase(), QStringLiteral("loading"));
        QVERIFY(!model.showsGrid());
        QCOMPARE(model.loadingText(), QStringLiteral("Cargando…"));

        changes.clear();
        AppStoreTestAccess::setLoading(*m_store, m_playlists.constFirst().id, false);
        QVERIFY(!changes.isEmpty());
        QCOMPARE(model.emptyCase(), QStringLiteral("genre"));
        QCOMPARE(model.emptySymbol(), QStringLiteral("theatermasks"));
        QCOMPARE(model.emptyTitle(), QStringLiteral("Sin resultados"));
        QCOMPARE(model.emptyMessage(), QStringLiteral("No hay títulos del género «Western» en esta lista."));
    }

    // Columns are the section, the search text, the expected emptyCase and the panel's symbol,
    // title and message. A search of only spaces still counts as a search and is quoted as typed;
    // with no search the symbol follows the section.
    void emptyPanels_data()
    {
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("search without a match") << AppSection::movies << QStringLiteral("xyz") << QStringLiteral("search")
                                                << QStringLiteral("magnifyingglass") << QStringLiteral("Sin resultados")
                                                << QStringLiteral("Nada coincide con «xyz».");
        QTest::newRow("a search of spaces counts") << AppSection::favorites << QStringLiteral("   ") << QStringLiteral("search")
                                                   << QStringLiteral("magnifyingglass") << QStringLiteral("Sin resultados")
                                                   << QStringLiteral("Nada coincide con «   ».");
        QTest::newRow("empty section") << AppSection::favorites << QString() << QStringLiteral("section") << QStringLiteral("heart.fill")
                                       << QStringLiteral("Nada por aquí")
                                       << QStringLiteral("Esta sección no tiene contenido en la lista activa.");
        QTest::newRow("empty history") << AppSection::recents << QString() << QStringLiteral("section")
                                       << QStringLiteral("clock.arrow.circlepath") << QStringLiteral("Nada por aquí")
                                       << QStringLiteral("Esta sección no tiene contenido en la lista activa.");
    }
    // settleSearch is needed because the search text reaches the visible list only after the
    // store's timers fire. The empty-list assertion makes sure the panel checks run against a list
    // that really is empty.
    void emptyPanels()
    {
        QFETCH(AppSection, section);
        QFETCH(QString, search);
        QFETCH(QString, which);
        QFETCH(QString, symbol);
        QFETCH(QString, title);
        QFETCH(QString, message);
        start();
        CatalogViewModel model(m_store.get());
        m_store->setSection(section);
        m_store->setSearchText(search);
        settleSearch();
        QVERIFY(m_store->visibleItems().isEmpty());
        QCOMPARE(model.emptyCase(), which);
        QCOMPARE(model.emptySymbol(), symbol);
        QCOMPARE(model.emptyTitle(), title);
        QCOMPARE(model.emptyMessage(), message);
        QVERIFY(!model.showsGrid());
    }

    // The expected text is the store's status message, or "Cargando…" when it has none.
    void loadingPanelShowsTheStoreProgress()
    {
        start();
        CatalogViewModel model(m_store.get());
        m_store->setSection(AppSection::favorites);
        AppStoreTestAccess::setLoading(*m_store, m_playlists.constFirst().id, true);
        QCOMPARE(model.emptyCase(), QStringLiteral("loading"));
        QCOMPARE(model.loadingText(), m_store->statusMessage().value_or(QStringLiteral("Cargando…")));
    }

    // In these rows the side padding is 24, or 0 in theatre, and the top padding is always 4. The
    // bottom padding is 14, or 0 when the stage is expanded, even in movies where no stage shows.
    // The stage needs a filled slot and the live or radio section. stageAlone holds only when the
    // stage shows and is expanded.
    void stageAndPaddings_data()
    {
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<bool>("theater");
        QTest::addColumn<bool>("stage");
        QTest::addColumn<bool>("stageAlone");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("bottom");
        QTest::newRow("live without a stream") << AppSection::live << false << false << false << false << false << 24 << 14;
        QTest::newRow("live with one slot") << AppSection::live << true << false << false << true << false << 24 << 14;
        QTest::newRow("live expanded") << AppSection::live << true << true << false << true << true << 24 << 0;
        QTest::newRow("live in theatre") << AppSection::live << true << false << true << true << false << 0 << 14;
        QTest::newRow("radio like live") << AppSection::radio << true << false << false << true << false << 24 << 14;
        QTest::newRow("radio expanded") << AppSection::radio << true << true << false << true << true << 24 << 0;
        QTest::newRow("never in movies") << AppSection::movies << true << false << false << false << false << 24 << 14;
        QTest::newRow("movies ignore expanded") << AppSection::movies << true << true << false << false << false << 24 << 0;
    }
    // The genre filter is set in every row, so the banner would show unless the expanded stage
    // hides it. When the stage stands alone, the grid is hidden and no empty panel is chosen
    // either.
    void stageAndPaddings()
    {
        QFETCH(AppSection, section);
        QFETCH(bool, filled);
        QFETCH(bool, expanded);
        QFETCH(bool, theater);
        QFETCH(bool, stage);
        QFETCH(bool, stageAlone);
        QFETCH(int, side);
        QFETCH(int, bottom);
        start(catalogueWith(true));
        CatalogViewModel model(m_store.get());
        m_store->setSection(section);
        m_store->setGenreFilter(QStringLiteral("Acción"));
        if (filled)
            fillSlot();
        m_store->setStageExpanded(expanded);
        m_store->setTheater(theater);
        QCOMPARE(model.showsStage(), stage);
        QCOMPARE(model.stageExpanded(), stageAlone);
        QCOMPARE(model.stageSidePadding(), side);
        QCOMPARE(model.stageTopPadding(), 4);
        QCOMPARE(model.stageBottomPadding(), bottom);
        // The expanded stage is alone on the screen.
        QCOMPARE(model.showsBanner(), !stageAlone);
        if (stageAlone) {
            QVERIFY(!model.showsGrid());
            QCOMPARE(model.emptyCase(), QString());
        }
    }

    // Poster sections expect widths of 118 to 158 and a cell height of 237 + 14; live channels
    // expect 172 to 230 and 141 + 14. Favourites that hold one channel take the channel widths but
    // keep the poster height.
    void columnWidthsFollowTheCards_data()
    {
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<bool>("withChannel");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("cellHeight");
        QTest::newRow("movies") << AppSection::movies << false << 118 << 158 << 237 + 14;
        QTest::newRow("live") << AppSection::live << false << 172 << 230 << 141 + 14;
        QTest::newRow("favourite movies and series") << AppSection::favorites << false << 118 << 158 << 237 + 14;
        QTest::newRow("favourites with one channel") << AppSection::favorites << true << 172 << 230 << 237 + 14;
    }
    // Favourites are injected as library keys of the first playlist and rebuildLibraries runs
    // before the model is made. The non-empty check makes sure each section really has items to
    // measure.
    void columnWidthsFollowTheCards()
    {
        QFETCH(AppSection, section);
        QFETCH(bool, withChannel);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, cellHeight);
        start();
        const QUuid playlist = m_playlists.constFirst().id;
        QSet<QString> favourites { LibraryKey::make(playlist, QStringLiteral("movie-4")), LibraryKey::make(playlist, QStringLiteral("series-6")) };
        if (withChannel)
            favourites.insert(LibraryKey::make(playlist, QStringLiteral("live-1")));
        AppStoreTestAccess::setFavorites(*m_store, favourites);
        m_store->rebuildLibraries();
        CatalogViewModel model(m_store.get());
        m_store->setSection(section);
        QVERIFY(!m_store->visibleItems().isEmpty());
        QCOMPARE(model.minColumnWidth(), minimum);
        QCOMPARE(model.maxColumnWidth(), maximum);
        QCOMPARE(model.cellHeight(), cellHeight);
    }

    // In these rows the gap is 13. The column count is the most columns that fit at the minimum
    // width, with at least one, and the cell is (width − gaps) / columns, capped at the maximum.
    // At 800 wide with posters, seven columns need 7·118 + 6·13 = 904, which is too wide, and six
    // need 773, so the result is 6 cells of (800 − 65) / 6 = 122.5. At 240 wide, two columns need
    // 249, so one column is capped at 158.
    void columnArithmetic_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("cell");
        QTest::newRow("800 of posters") << 800.0 << 118 << 158 << 6 << (800.0 - 5 * 13) / 6;
        QTest::newRow("exactly seven posters") << 7 * 118.0 + 6 * 13 << 118 << 158 << 7 << 118.0;
        QTest::newRow("one short of seven") << 7 * 118.0 + 6 * 13 - 1 << 118 << 158 << 6 << (7 * 118.0 + 6 * 13 - 1 - 5 * 13) / 6;
        QTest::newRow("800 of logos") << 800.0 << 172 << 230 << 4 << (800.0 - 3 * 13) / 4;
        QTest::newRow("narrower than one") << 100.0 << 118 << 158 << 1 << 100.0;
        QTest::newRow("one wide column stops at its maximum") << 240.0 << 118 << 158 << 1 << 158.0;
    }
    // Both functions are static, so the arithmetic is checked without any store.
    void columnArithmetic()
    {
        QFETCH(double, width);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, columns);
        QFETCH(double, cell);
        QCOMPARE(CatalogViewModel::columnCount(width, minimum, maximum), columns);
        QCOMPARE(CatalogViewModel::columnWidth(width, minimum, maximum), cell);
    }

    // destructiveWithDivider is the index of the single entry flagged destructive with a divider
    // after it, or -1 for none. Only the "Quitar de Continuar viendo" entry in recents has the
    // flag; removing a favourite does not. "Abrir en una ventana nueva" appears only with a
    // request, and "Abrir en una pantalla libre" only for channels and stations.
    void menuEntries_data()
    {
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<MediaKind>("kind");
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<bool>("request");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("destructiveWithDivider");
        QTest::newRow("movie in recents") << AppSection::recents << MediaKind::movie << false << false
                                          << QStringList { QStringLiteral("Quitar de Continuar viendo"), QStringLiteral("Agregar a favoritos") } << 0;
        QTest::newRow("favourite series") << AppSection::series << MediaKind::series << true << false
                                          << QStringList { QStringLiteral("Quitar de favoritos") } << -1;
        QTest::newRow("channel with a request")
            << AppSection::live << MediaKind::live << false << true
            << QStringList { QStringLiteral("Agregar a favoritos"), QStringLiteral("Abrir en una pantalla libre"),
                   QStringLiteral("Abrir en una ventana nueva") }
            << -1;
        QTest::newRow("channel without a request")
            << AppSection::live << MediaKind::live << true << false
            << QStringList { QStringLiteral("Quitar de favoritos"), QStringLiteral("Abrir en una pantalla libre") } << -1;
        QTest::newRow("station in favourites")
            << AppSection::favorites << MediaKind::radio << true << true
            << QStringList { QStringLiteral("Quitar de favoritos"), QStringLiteral("Abrir en una pantalla libre"),
                   QStringLiteral("Abrir en una ventana nueva") }
            << -1;
    }
    // The item has id "1" and title "Uno". Each entry's destructive and dividerAfter flags must be
    // true at exactly that index and false everywhere else.
    void menuEntries()
    {
        QFETCH(AppSection, section);
        QFETCH(MediaKind, kind);
        QFETCH(bool, favorite);
        QFETCH(bool, request);
        QFETCH(QStringList, titles);
        QFETCH(int, destructiveWithDivider);
        const QList<CatalogViewModel::MenuEntry> entries
            = CatalogViewModel::menuEntries(section, item(kind, QStringLiteral("1"), QStringLiteral("Uno")), favorite, request);
        QStringList shown;
        for (int i = 0; i < entries.size(); ++i) {
            shown.append(entries.at(i).title);
            QCOMPARE(entries.at(i).destructive, i == destructiveWithDivider);
            QCOMPARE(entries.at(i).dividerAfter, i == destructiveWithDivider);
        }
        QCOMPARE(shown, titles);
    }

    // The menu as the store stands: a list playlist's channel has its own address, and a
    // channel without one gives no window request.
    void menuOfTheStore()
    {
        // Only the first live channel gets a direct address. The playlist is then turned into a
        // remote URL list with no server, so only the channel with an address is playable.
        PlaylistContent content = catalogueWith(false);
        content.itemsByKind[QStringLiteral("live")][0].directURL = AddressText::of(QUrl(QStringLiteral("http://127.0.0.1:9/uno.m3u8")));
        start(content);
        // A list playlist: only entries with their own address can be played.
        Playlist list = m_playlists.constFirst();
        list.kind = PlaylistKind::remoteURL;
        list.serverURL.clear();
        AppStoreTestAccess::setPlaylists(*m_store, { list });
        CatalogViewModel model(m_store.get());
        m_store->setSection(AppSection::live);
        const QList<MediaItem> &shown = m_store->visibleItems();
        // Finds the row whose item has a direct address rather than assuming row 0. The other row
        // is then taken as 1 or 0, which relies on at least two channels being visible.
        const int withAddress = int(std::find_if(shown.cbegin(), shown.cend(), [](const MediaItem &entry) { return entry.directURL.has_value(); }) - shown.cbegin());
        const int withoutAddress = withAddress == 0 ? 1 : 0;
        // Three entries with a window request and two without, matching the menuEntries rows for
        // channels.
        QCOMPARE(model.menuFor(withAddress).size(), 3);
        QVERIFY(model.windowRequest(withAddress).isValid());
        QCOMPARE(model.windowRequest(withAddress).value<PlaybackRequest>().url, QUrl(QStringLiteral("http://127.0.0.1:9/uno.m3u8")));
        QCOMPARE(model.menuFor(withoutAddress).size(), 2);
        QVERIFY(!model.windowRequest(withoutAddress).isValid());

        // Triggering "favorite" adds the item to the store's favourites, and the menu rebuilt
        // afterwards leads with "Quitar de favoritos". Row 99 is out of range and gives an empty
        // menu.
        model.trigger(withoutAddress, QStringLiteral("favorite"));
        QVERIFY(m_store->isFavorite(shown.at(withoutAddress)));
        QCOMPARE(model.menuFor(withoutAddress).constFirst().toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Quitar de favoritos"));
        QVERIFY(model.menuFor(99).isEmpty());
    }

    // The banner title recases the genre word by word ("CIENCIA FICCIÓN" gives "Ciencia Ficción")
    // and keeps accents and double spaces. The count reads "título" for 1 and "títulos" otherwise,
    // including 0.
    void bannerCountAndTitle_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<int>("matches");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("count");
        QTest::newRow("one title") << QStringLiteral("CIENCIA FICCIÓN") << 1 << QStringLiteral("Ciencia Ficción") << QStringLiteral("1 título");
        QTest::newRow("two titles") << QStringLiteral("drama") << 2 << QStringLiteral("Drama") << QStringLiteral("2 títulos");
        QTest::newRow("none") << QStringLiteral("wéstern  ÉPICO") << 0 << QStringLiteral("Wéstern  Épico") << QStringLiteral("0 títulos");
    }
    // The movies are appended with the genre exactly as given. The expected counts show that only
    // these added movies match, and with zero matches the banner still shows.
    void bannerCountAndTitle()
    {
        QFETCH(QString, genre);
        QFETCH(int, matches);
        QFETCH(QString, title);
        QFETCH(QString, count);
        PlaylistContent content = catalogueWith(false);
        content.itemsByKind[QStringLiteral("movie")] += movies(matches, genre);
        content.rebuildCounts();
        start(content);
        CatalogViewModel model(m_store.get());
        m_store->setSection(AppSection::movies);
        m_store->setGenreFilter(genre);
        QVERIFY(model.showsBanner());
        QCOMPARE(model.bannerTitle(), title);
        QCOMPARE(model.bannerCount(), count);
    }

    // whole is copied before the filter is set, so the final comparison checks that clearGenre
    // brings back the same items in the same order.
    void clearingTheGenreRestoresTheList()
    {
        PlaylistContent content = catalogueWith(false);
        content.itemsByKind[QStringLiteral("movie")] += movies(3, QStringLiteral("Terror"));
        content.rebuildCounts();
        start(content);
        CatalogViewModel model(m_store.get());
        m_store->setSection(AppSection::movies);
        const QList<MediaItem> whole = m_store->visibleItems();
        m_store->setGenreFilter(QStringLiteral("Terror"));
        QCOMPARE(m_store->visibleItems().size(), 3);
        QSignalSpy changes(&model, &CatalogViewModel::changed);
        model.clearGenre();
        QVERIFY(!changes.isEmpty());
        QVERIFY(!model.showsBanner());
        QCOMPARE(m_store->visibleItems(), whole);
    }

    // open(0) takes row 0 of the store's visible list. The store's openedItem must then be that
    // first visible item.
    void clickOpensThroughTheStore()
    {
        start();
        CatalogViewModel model(m_store.get());
        m_store->setSection(AppSection::movies);
        model.open(0);
        QVERIFY(m_store->openedItem());
        QCOMPARE(m_store->openedItem()->id, m_store->visibleItems().constFirst().id);
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because a Q_OBJECT class is declared in this source file.
QTEST_MAIN(CatalogViewModelTest)
#include "tst_catalogviewmodel.moc"
