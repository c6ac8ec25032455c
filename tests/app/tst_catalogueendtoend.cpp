// The catalogue grid and the home search as the user meets them: the main window loaded over a
// store holding channels, movies and series on a temporary data folder, driven by clicks and
// keys, with pictures of each state in both languages.
#include "QuickItemSearch.h"
#include "ShellFixture.h"
#include "TestEnvironment.h"

#include "app/Application.h"
#include "app/Screenshots.h"
#include "app/home/GlobalSearchModel.h"
#include "foundation/Localized.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QApplication>
#include <QTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <unistd.h>

using namespace ShellFixture;

class CatalogueEndToEndTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Recreated in init so that each test counts only its own store's timers.
    std::unique_ptr<ManualTimers> m_timers;
    // Kept for the whole run because initTestCase installs its factory once as the search model's
    // timer source.
    ManualTimers m_searchTimers;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Owned through the engine; cleanup clears it right after the engine is reset.
    QQuickWindow *m_window = nullptr;
    // Filled by makeStore; tests use the first playlist's id for loading and watched state.
    QList<Playlist> m_playlists;

    // Climbs from the content item to the topmost ancestor so that items parented outside the
    // content item, such as menus, are found too.
    QQuickItem *item(const QString &name) const
    {
        QQuickItem *root = m_window->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        return findVisibleItem(root, name);
    }
    QPoint centreOf(QQuickItem *target) const
    {
        // Maps the item's centre into scene coordinates; a 100 by 40 item whose origin is at scene
        // (10, 20) gives (60, 40).
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    void click(const QString &name, Qt::MouseButton button = Qt::LeftButton)
    {
        QQuickItem *target = nullptr;
        // Waits until the named item exists, is enabled and has been laid out with a width before
        // clicking it.
        QTRY_VERIFY2((target = item(name)) && target->isEnabled() && target->width() > 0, qPrintable(name));
        QTest::qWait(20);
        // The item is looked up again after the short wait, so the click goes to the item that is
        // there once it has settled.
        target = item(name);
        QTest::mouseClick(m_window, button, {}, centreOf(target));
    }
    void type(const QString &text)
    {
        // Sends one key per character through toLatin1, so it only suits plain ASCII text.
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    }
    // The 180 ms of the search results run out.
    void settleSearch()
    {
        // Fires every search timer made so far, including those of earlier tests, which are idle.
        for (ManualTimer *timer : m_searchTimers.made)
            timer->fire();
    }
    // Pictures of the window as it is, in Spanish and in English.
    void pictures(const QString &name)
    {
        // Saved so that the language and any other setting go back as they were after both
        // pictures.
        const AppSettings before = m_store->settings();
        for (const QString &language : { QStringLiteral("es"), QStringLiteral("en") }) {
            AppSettings settings = m_store->settings();
            settings.language = language == QLatin1String("es") ? AppLanguage::spanish : AppLanguage::english;
            m_store->setSettings(settings);
            // The sidebar and the top bar's tabs finish their moves.
            QTest::qWait(400);
            const QString path = Screenshots::fileFor(name + QLatin1Char('-') + language);
            // No file name means pictures are not wanted, and the step is skipped rather than
            // failed.
            if (!path.isEmpty())
                QVERIFY(m_window->grabWindow().save(path));
        }
        m_store->setSettings(before);
    }

    // Channels, 1,000 movies (so that the grid is cut) with genres, and series.
    static PlaylistContent library()
    {
        // Starts from the shared fixture catalogue and gives its first two movies genres, years
        // and a rating.
        PlaylistContent content = catalogueWith(true);
        QList<MediaItem> &movies = content.itemsByKind[QStringLiteral("movie")];
        movies[0].details.edit().genre = QStringLiteral("ACCIÓN, aventura");
        movies[0].details.edit().year = QStringLiteral("1996-05-22");
        movies[0].rating = 7.1;
        movies[1].details.edit().year = QStringLiteral("2019");
        static const QStringList genres { QStringLiteral("Drama"), QStringLiteral("Comedia"), QStringLiteral("Acción") };
        // The 1000 extra movies get ids 100 to 1099 in category m2, genres cycling Drama, Comedia,
        // Acción by i modulo 3, and years 1980 + i modulo 45, so i = 46 gives Comedia and 1981.
        for (int i = 0; i < 1000; ++i) {
            MediaItem entry = StoreTest::item(MediaKind::movie, QString::number(100 + i), QStringLiteral("Título %1").arg(i + 1), QStringLiteral("m2"));
            entry.details.edit().genre = genres.at(i % genres.size());
            entry.details.edit().year = QString::number(1980 + i % 45);
            // Suggestions are drawn from titles with artwork; nothing answers at this address.
            if (i < 12)
                entry.logo = AddressText::of(QUrl(QStringLiteral("http://127.0.0.1:9/p/%1.jpg").arg(i)));
            movies.append(entry);
        }
        // A series with artwork and a title containing "ca", which the home search test expects to
        // find.
        MediaItem married = StoreTest::item(MediaKind::series, QStringLiteral("60"), QStringLiteral("Casados con hijos"), QStringLiteral("s1"));
        married.logo = AddressText::of(QUrl(QStringLiteral("http://127.0.0.1:9/p/60.jpg")));
        married.details.edit().genre = QStringLiteral("Comedia");
        married.rating = 8.1;
        content.itemsByKind[QStringLiteral("series")].append(married);
        // Counts are rebuilt after the appends so that they include the added movies and series.
        content.rebuildCounts();
        return content;
    }

private Q_SLOTS:
    void initTestCase()
    {
        GlobalSearchModel::timerSource() = m_searchTimers.factory();
    }
    void init()
    {
        // Each test gets an empty in-memory keychain, which cleanup removes again.
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        Localized::setCurrent(AppLanguage::spanish);
        m_timers = std::make_unique<ManualTimers>();
        Setup setup;
        setup.content = library();
        // The store runs on this test's manual timers, so the catalogue search below only settles
        // when they are fired.
        m_store = makeStore(*m_timers, setup, &m_playlists);
        NabrioApp::useStore(m_store.get());
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = NabrioApp::loadMainWindow(*m_engine);
        QVERIFY(m_window);
        // A fixed size keeps the grid layout and the pictures the same from run to run, and the
        // window must be active for the key clicks.
        m_window->resize(1400, 880);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }
    void cleanup()
    {
        // The engine is destroyed before the store it was given and the window pointer is cleared
        // with it; pooled work is waited for before the keychain backend is removed.
        m_engine.reset();
        m_window = nullptr;
        NabrioApp::useStore(nullptr);
        m_store.reset();
        QThreadPool::globalInstance()->waitForDone();
        Keychain::setBackend(nullptr);
    }

    void moviesShowCardsAndTheFooter()
    {
        m_store->setSection(AppSection::movies);
        QTRY_VERIFY(item(QStringLiteral("catalogGrid")));
        QTRY_VERIFY(item(QStringLiteral("card_movie-4")));
        QTRY_VERIFY(item(QStringLiteral("catalogFooter")));
        // The grid stops at 900 of the 1002 movies and says so in the footer.
        QCOMPARE(item(QStringLiteral("catalogFooter"))->property("text").toString(),
            QStringLiteral("Mostrando 900 / 1002. Usa el buscador para afinar."));
        QVERIFY(!item(QStringLiteral("multiViewStage")));
        pictures(QStringLiteral("catalogo-peliculas"));
        // The end of the list, with the footer.
        QQuickItem *grid = item(QStringLiteral("catalogGrid"));
        // Scrolls to the end for the footer picture, then back so that card_movie-4 is on screen
        // for the click.
        QMetaObject::invokeMethod(grid, "positionViewAtEnd");
        pictures(QStringLiteral("catalogo-peliculas-pie"));
        QMetaObject::invokeMethod(grid, "positionViewAtBeginning");

        click(QStringLiteral("card_movie-4"));
        QTRY_VERIFY(m_store->openedItem());
        QCOMPARE(m_store->openedItem()->id, QStringLiteral("movie-4"));
        QTRY_VERIFY(item(QStringLiteral("detailScreen")));
    }

    void aCategoryChangeKeepsTheCardsItKeeps()
    {
        // The comedies are cut at 900 like the whole list, so only identifiers tell what stays.
        m_store->setSection(AppSection::movies);
        // Category m2 holds the added movies but not movie-4.
        m_store->setSelectedCategoryID(QStringLiteral("m2"));
        QTRY_VERIFY(item(QStringLiteral("card_movie-5")));
        QVERIFY(!item(QStringLiteral("card_movie-4")));
        QQuickItem *kept = item(QStringLiteral("card_movie-5"));
        QQuickItem *keptArtwork = findVisibleItem(kept, QStringLiteral("artwork"));
        m_store->setSelectedCategoryID(PlaylistContent::allCategoriesID);
        QTRY_VERIFY(item(QStringLiteral("card_movie-4")));
        // Returning to all categories must reuse the same card and artwork items for movie-5,
        // compared by pointer.
        QCOMPARE(item(QStringLiteral("card_movie-5")), kept);
        QCOMPARE(findVisibleItem(kept, QStringLiteral("artwork")), keptArtwork);
    }

    void aClickOnAChannelPlaysItAndTheMenuFillsAFreeScreen()
    {
        // With two screens, clicking a channel plays it in the active slot, which is slot 0 here.
        m_store->setLayout(MultiViewLayout::two);
        m_store->setSection(AppSection::live);
        click(QStringLiteral("card_live-1"));
        QTRY_VERIFY(m_store->playerSlots().at(m_store->activeSlot()).has_value());
        QCOMPARE(m_store->playerSlots().at(0)->title, QStringLiteral("Canal Uno"));
        QTRY_VERIFY(item(QStringLiteral("multiViewStage")));
        pictures(QStringLiteral("catalogo-envivo"));

        // A right click opens the channel menu, which offers play next, favourite and open in
        // window but not forget.
        click(QStringLiteral("card_live-2"), Qt::RightButton);
        QTRY_VERIFY(item(QStringLiteral("menuPlayNext")));
        QVERIFY(item(QStringLiteral("menuFavorite")));
        QVERIFY(item(QStringLiteral("menuOpenInWindow")));
        QVERIFY(!item(QStringLiteral("menuForget")));
        pictures(QStringLiteral("catalogo-menu-canal"));
        click(QStringLiteral("menuPlayNext"));
        QTRY_VERIFY(m_store->playerSlots().at(1).has_value());
        QCOMPARE(m_store->playerSlots().at(1)->title, QStringLiteral("Canal Dos"));
        // Play next fills slot 1 and leaves the channel in slot 0 playing.
        QCOMPARE(m_store->playerSlots().at(0)->title, QStringLiteral("Canal Uno"));
    }

    void genreBannerAndEmptyPanels()
    {
        m_store->setSection(AppSection::movies);
        // The filter matches the genre "ACCIÓN, aventura" and the banner shows it as "Acción".
        m_store->setGenreFilter(QStringLiteral("ACCIÓN"));
        QTRY_VERIFY(item(QStringLiteral("genreBanner")));
        QCOMPARE(item(QStringLiteral("genreTitle"))->property("text").toString(), QStringLiteral("Acción"));
        pictures(QStringLiteral("catalogo-genero"));
        click(QStringLiteral("clearGenre"));
        QTRY_VERIFY(!item(QStringLiteral("genreBanner")));
        QVERIFY(!m_store->genreFilter());

        // No movie has this genre, so the empty panel shows.
        m_store->setGenreFilter(QStringLiteral("Western"));
        QTRY_VERIFY(item(QStringLiteral("catalogEmpty")));
        pictures(QStringLiteral("catalogo-vacio-genero"));
        m_store->setGenreFilter(std::nullopt);

        // Marks the first playlist as loading so that the loading panel shows, then clears that
        // mark before the next step.
        AppStoreTestAccess::setLoading(*m_store, m_playlists.constFirst().id, true);
        m_store->setSelectedCategoryID(QStringLiteral("m9"));
        QTRY_VERIFY(item(QStringLiteral("catalogLoading")));
        pictures(QStringLiteral("catalogo-cargando"));
        AppStoreTestAccess::setLoading(*m_store, m_playlists.constFirst().id, false);
        m_store->setSelectedCategoryID(PlaylistContent::allCategoriesID);

        m_store->setSearchText(QStringLiteral("xyz"));
        // The catalogue search waits on the store's own timers, so they are fired by hand.
        for (ManualTimer *timer : m_timers->made)
            timer->fire();
        QTRY_VERIFY(item(QStringLiteral("catalogEmpty")));
        QCOMPARE(item(QStringLiteral("emptyStateMessage"))->property("text").toString(), QStringLiteral("Nada coincide con «xyz»."));
        pictures(QStringLiteral("catalogo-vacio-busqueda"));

        m_store->setSection(AppSection::watchLater);
        QTRY_VERIFY(item(QStringLiteral("catalogEmpty")));
        QCOMPARE(item(QStringLiteral("emptyStateMessage"))->property("text").toString(),
            QStringLiteral("Esta sección no tiene contenido en la lista activa."));
        pictures(QStringLiteral("catalogo-vacio-seccion"));
    }

    void homeSearchFindsAndOpens()
    {
        QCOMPARE(m_store->section(), AppSection::home);
        QTRY_VERIFY(item(QStringLiteral("homeSearchBar")));
        QVERIFY(!item(QStringLiteral("globalSearchResults")));
        QVERIFY(!item(QStringLiteral("clearSearch")));
        pictures(QStringLiteral("inicio-buscador"));

        click(QStringLiteral("searchCapsuleArea"));
        // Clicking the capsule area must give the text field focus before typing.
        QTRY_VERIFY(item(QStringLiteral("searchField"))->hasActiveFocus());
        type(QStringLiteral("ca"));
        QCOMPARE(m_store->searchText(), QStringLiteral("ca"));
        QTRY_VERIFY(item(QStringLiteral("clearSearch")));
        // The progress mark shows while the search timers have not yet fired.
        QTRY_VERIFY(item(QStringLiteral("searchProgress")));
        settleSearch();
        QTRY_VERIFY(item(QStringLiteral("result_movie-5")));
        QVERIFY(item(QStringLiteral("result_series-60")));
        pictures(QStringLiteral("inicio-resultados"));

        click(QStringLiteral("result_movie-5"));
        QTRY_VERIFY(m_store->openedItem());
        QCOMPARE(m_store->openedItem()->id, QStringLiteral("movie-5"));
        QTRY_VERIFY(item(QStringLiteral("detailScreen")));
        click(QStringLiteral("detailBack"));
        QTRY_VERIFY(item(QStringLiteral("homeSearchBar")));

        click(QStringLiteral("clearSearch"));
        QTRY_COMPARE(m_store->searchText(), QString());
        QTRY_VERIFY(!item(QStringLiteral("clearSearch")));
        QTRY_VERIFY(!item(QStringLiteral("globalSearchResults")));
        // A watched drama gives the suggestions a genre to go by.
        const QUuid playlist = m_playlists.constFirst().id;
        // movie-100 is the first added movie, a drama; once libraries are rebuilt, suggestions are
        // drawn from it.
        m_store->setWatched(true, playlist, QStringLiteral("movie-100"));
        m_store->rebuildLibraries();
        QVERIFY(!m_store->suggestedMoviesModel()->items().isEmpty());
        click(QStringLiteral("searchCapsuleArea"));
        // "zq" matches nothing, so the no-results panel shows along with suggestions, including
        // the first suggested movie.
        type(QStringLiteral("zq"));
        settleSearch();
        QTRY_VERIFY(item(QStringLiteral("noResults")));
        QTRY_VERIFY(item(QStringLiteral("suggestionsTitle")));
        QVERIFY(item(QStringLiteral("result_") + m_store->suggestedMoviesModel()->items().constFirst().id));
        pictures(QStringLiteral("inicio-sin-resultados"));
    }

    void ctrlFFocusesTheBarInHomeOnly()
    {
        QTRY_VERIFY(item(QStringLiteral("searchField")));
        QQuickItem *field = item(QStringLiteral("searchField"));
        // Focus is moved away from the field first, so Ctrl+F is seen to bring it back.
        item(QStringLiteral("homeView"))->forceActiveFocus();
        QTRY_VERIFY(!field->hasActiveFocus());
        QTest::keyClick(m_window, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(field->hasActiveFocus());

        m_store->setSection(AppSection::movies);
        QTRY_VERIFY(!item(QStringLiteral("homeSearchBar")));
        // Outside home, Ctrl+F neither brings the search bar back nor changes section.
        QTest::keyClick(m_window, Qt::Key_F, Qt::ControlModifier);
        QTest::qWait(50);
        QVERIFY(!item(QStringLiteral("homeSearchBar")));
        QCOMPARE(m_store->section(), AppSection::movies);
    }

    void theBarStaysDarkInTheLightAppearance()
    {
        AppSettings settings = m_store->settings();
        settings.appearance = AppearanceMode::light;
        m_store->setSettings(settings);
        QTRY_VERIFY(item(QStringLiteral("searchCapsule")));
        QQuickItem *capsule = item(QStringLiteral("searchCapsule"));
        // In the light appearance the capsule stays dark, below 0.3 lightness, with white text.
        QVERIFY(capsule->property("color").value<QColor>().lightnessF() < 0.3);
        QCOMPARE(item(QStringLiteral("searchField"))->property("color").value<QColor>(), QColor(Qt::white));
        QQuickItem *border = item(QStringLiteral("searchBorder"));
        QQuickItem *bar = item(QStringLiteral("homeSearchBar"));
        QCOMPARE(bar->property("borderOpacity").toDouble(), 0.18);
        click(QStringLiteral("searchCapsuleArea"));
        // Focus raises the border opacity from 0.18 to 0.45, and the border colour's alpha
        // follows, so 0.45 times 100 rounds to 45.
        QTRY_COMPARE(bar->property("borderOpacity").toDouble(), 0.45);
        QTRY_COMPARE(qRound(border->property("border").value<QObject *>()->property("color").value<QColor>().alphaF() * 100), 45);
        pictures(QStringLiteral("inicio-buscador-claro"));
    }
};

int main(int argc, char *argv[])
{
    // The movie page's trailer button holds a web view: the engine starts before the application.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QtWebEngineQuick::initialize();
    QApplication app(argc, argv);
    CatalogueEndToEndTest test;
    // Makes QFINDTESTDATA search relative to this source file, as QTEST_MAIN would.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_catalogueendtoend.moc"
