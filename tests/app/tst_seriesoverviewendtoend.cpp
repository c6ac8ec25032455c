// The series overview and the episode panel in the real QML against the fake panel and the fake
// TMDB: the header and rows take the TMDB artwork and names, the season tabs, the play button, the
// panel's playing row, the episode menu, the smart-downloads chip, the loading, failure and
// no-seasons states, and Escape from the player to the overview and then out.

#include "FakePanel.h"
#include "FakeTMDB.h"
#include "QuickItemSearch.h"
#include "TestEnvironment.h"
#include "TestServer.h"

#include "app/Application.h"
#include "app/Screenshots.h"
#include "app/detail/CastSectionModel.h"
#include "app/detail/SeriesDetailModel.h"
#include "app/detail/SeriesOverviewModel.h"
#include "app/detail/TitleHeroModel.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "metadata/TMDBService.h"
#include "store/AppStore.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSslConfiguration>
#include <QTest>
#include <QThreadPool>

using namespace Qt::StringLiterals;

namespace {

// The back key as the detail shell has it: from the player back to the overview, else close.
const QByteArray sceneQml = R"(
import QtQuick
import Nabrio

Window {
    id: scene
    width: 1280
    height: 800
    color: "black"
    property string itemID

    FocusScope {
        anchors.fill: parent
        focus: true
        Keys.onEscapePressed: {
            if (!AppStore.detailHasOverview || AppStore.detailOverview) {
                AppStore.closeDetail()
            } else {
                if (AppStore.theater)
                    AppStore.toggleTheater()
                AppStore.detailBackToken = AppStore.detailBackToken + 1
            }
        }
        Loader {
            objectName: "pageLoader"
            anchors.fill: parent
            active: scene.itemID !== ""
            focus: true
            sourceComponent: SeriesDetailView { itemID: scene.itemID }
        }
    }
}
)";

// How the panel answers the series' seasons.
enum class SeasonsAnswer { normal, slow, failing, none };

} // namespace

// One fake panel, fake TMDB, store, engine and window serve the whole case, set up once in
// initTestCase(). Each test sets m_seasons, opens the series through the scene's Loader and closes
// it again, so the next test starts without a view.
class SeriesOverviewEndToEndTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Serves the fake panel's answers, with /player_api.php routed through the handler in
    // initTestCase().
    TestServer m_server;
    // Stands in for TMDB over TLS, providing the artwork, cast and episode names the overview is
    // expected to show.
    FakeTMDB m_tmdb;
    std::unique_ptr<FakePanel> m_panel;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QUuid m_playlistID;
    // Read by the route handler on every get_series_info request, so a test sets it before
    // openSeries() or before clicking retry.
    SeasonsAnswer m_seasons = SeasonsAnswer::normal;

    // Finds only visible items, so a hidden state block counts as absent; view() finds the view
    // whether it is visible or not.
    QQuickItem *item(const QString &name) const { return findVisibleItem(m_window->contentItem(), name); }
    QQuickItem *view() const { return findItem(m_window->contentItem(), u"seriesDetailView"_s); }
    // Null until the Loader has made the view; openSeries() waits on this.
    SeriesDetailModel *page() const
    {
        QQuickItem *found = view();
        return found ? qobject_cast<SeriesDetailModel *>(found->property("model").value<QObject *>()) : nullptr;
    }
    SeriesOverviewModel *overview() const
    {
        QQuickItem *found = view();
        return found ? qobject_cast<SeriesOverviewModel *>(found->property("overview").value<QObject *>()) : nullptr;
    }
    QPoint centreOf(QQuickItem *target) const
    {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    // Waits up to 10 s for a visible, enabled item of non-zero width. If its bottom lies within 20
    // px of the window's bottom, the list is scrolled first: in an 800 px window, a bottom at 900
    // moves contentY by 900 - 800 + 120 = 220, leaving the bottom at 680. The centre is measured
    // after that scroll.
    void click(const QString &name, Qt::MouseButton button = Qt::LeftButton)
    {
        QQuickItem *target = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((target = item(name)) && target->isEnabled() && target->width() > 0, 10000);
        // Below the fold: the overview scrolls it into view first.
        const double bottom = target->mapToScene(QPointF(0, target->height())).y();
        if (QQuickItem *list = item(u"seriesOverviewList"_s); list && bottom > m_window->height() - 20) {
            list->setProperty("contentY", list->property("contentY").toDouble() + bottom - m_window->height() + 120);
            QTest::qWait(200);
        }
        QTest::mouseClick(m_window.get(), button, {}, centreOf(target));
    }
    // The first fake series, whose catalog id is "series-" plus the panel's series id; value()
    // throws if it is not in the catalog.
    MediaItem series() const { return m_store->catalogItem(m_playlistID, u"series-"_s + FakePanel::seriesID(0)).value(); }

    // The window is built only on the first call. Clearing itemID before setting it turns the
    // Loader off and on again, so every call gets a fresh view even when the id is the same.
    void openSeries()
    {
        m_store->setSection(AppSection::series);
        m_store->open(series());
        if (!m_window) {
            QQmlComponent component(m_engine.get());
            // The URL only names the inline QML and gives it a base for resolving relative paths.
            component.setData(sceneQml, QUrl(u"qrc:/SeriesOverviewEndToEnd.qml"_s));
            QObject *made = component.create();
            QVERIFY2(made, qPrintable(component.errorString()));
            m_window.reset(qobject_cast<QQuickWindow *>(made));
            m_window->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
            m_window->requestActivate();
        }
        m_window->setProperty("itemID", QString());
        m_window->setProperty("itemID", series().id);
        QTRY_VERIFY_WITH_TIMEOUT(page(), 10000);
    }
    // The store closes the detail, and the emptied itemID deactivates the Loader; waits until the
    // view is gone.
    void closeSeries()
    {
        m_store->closeDetail();
        m_window->setProperty("itemID", QString());
        QTRY_VERIFY(!view());
    }

    // The overview scrolled down to below the header, where the seasons' state shows.
    void showTheEnd()
    {
        // Does nothing when the list is not visible, e.g. while it is still loading.
        if (QQuickItem *list = item(u"seriesOverviewList"_s)) {
            QMetaObject::invokeMethod(list, "positionViewAtEnd");
            QTest::qWait(200);
        }
    }

    // Only when screenshots are enabled: saves the window once per language as name-es and
    // name-en, waiting 400 ms for the text to change, then goes back to Spanish because later
    // checks compare Spanish strings.
    void pictures(const QString &name)
    {
        if (!Screenshots::enabled())
            return;
        for (AppLanguage language : { AppLanguage::spanish, AppLanguage::english }) {
            AppSettings settings = m_store->settings();
            settings.language = language;
            m_store->setSettings(settings);
            QTest::qWait(400);
            QVERIFY(Screenshots::saveWindow(m_window.get(), name + (language == AppLanguage::spanish ? u"-es"_s : u"-en"_s)));
        }
        AppSettings settings = m_store->settings();
        settings.language = AppLanguage::spanish;
        m_store->setSettings(settings);
    }

private Q_SLOTS:
    // The fake panel has two series with five episodes per season, so one series can show the "2
    // temporadas" meta and the "5 episodios" heading.
    void initTestCase()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        Localized::setCurrent(AppLanguage::spanish);
        FakePanelOptions options;
        options.liveChannels = 2;
        options.movies = 2;
        options.series = 2;
        options.categories = 1;
        options.episodesPerSeason = 5;
        m_panel = std::make_unique<FakePanel>(options);
        QVERIFY(m_server.start());
        m_panel->install(m_server);
        // The seasons' answer as the test wants it; every other answer is the panel's.
        m_server.route(u"/player_api.php"_s, [this](const RecordedRequest &request) {
            const bool seasons = request.query.queryItemValue(u"action"_s) == u"get_series_info"_s;
            TestResponse response;
            if (seasons && m_seasons == SeasonsAnswer::failing)
                return TestResponse::text("<html>Error</html>", 500);
            if (seasons && m_seasons == SeasonsAnswer::none)
                return TestResponse::json(R"({"seasons":[],"info":{"name":"Serie 1"},"episodes":{}})");
            const FakePanelAnswer answer = m_panel->answer(request.path, request.query.toString(QUrl::FullyEncoded));
            response.status = answer.status;
            response.contentType = answer.contentType;
            response.body = answer.body;
            // The 4 s delay keeps the loading state on screen long enough to be found and
            // pictured.
            if (seasons && m_seasons == SeasonsAnswer::slow)
                response.delayMs = 4000;
            return response;
        });
        QVERIFY(m_tmdb.start());
        // The default SSL configuration trusts the fake TMDB's certificate, and the TMDB service
        // is pointed at its API and image bases.
        QSslConfiguration::setDefaultConfiguration(m_tmdb.tls());
        TMDBService::shared().requests().setBasesForTesting(m_tmdb.apiBase(), m_tmdb.imageBase(), m_tmdb.tls());

        m_store = std::make_unique<AppStore>();
        NabrioApp::useStore(m_store.get());
        AppSettings settings = m_store->settings();
        settings.language = AppLanguage::spanish;
        m_store->setSettings(settings);
        Playlist playlist;
        playlist.name = u"Panel de prueba"_s;
        playlist.kind = PlaylistKind::xtream;
        playlist.serverURL = m_server.baseUrl().toString();
        playlist.username = u"demo"_s;
        m_store->addPlaylist(playlist, u"secret"_s);
        // Adding the playlist starts loading its content; waits up to 20 s until it is ready.
        QTRY_VERIFY_WITH_TIMEOUT(m_store->currentContent() && !m_store->isPreparing(), 20000);
        m_playlistID = *m_store->selectedPlaylistID();
        // The fake server's key must be saved, or the page would not fetch TMDB artwork and names.
        QFuture<TMDBService::KeyOutcome> outcome = TMDBService::shared().setKey(QLatin1String(FakeTMDB::validKey));
        QTRY_VERIFY_WITH_TIMEOUT(outcome.isFinished(), 10000);
        QVERIFY(outcome.result().saved);

        // The engine is prepared after the store is registered.
        m_engine = std::make_unique<QQmlEngine>();
        NabrioApp::prepareEngine(*m_engine);
    }
    // The window goes before the engine that made it, and both before the store they use; the
    // thread pool is drained before the keychain backend is removed.
    void cleanupTestCase()
    {
        m_window.reset();
        m_engine.reset();
        TMDBService::shared().removeKey();
        NabrioApp::useStore(nullptr);
        m_store.reset();
        QThreadPool::globalInstance()->waitForDone();
        Keychain::setBackend(nullptr);
    }

    // One pass through the whole page: header, TMDB data, season tabs, episode menu, playing from
    // the header, the panel beside the player, and Escape twice.
    void overviewAndPanel()
    {
        m_seasons = SeasonsAnswer::normal;
        openSeries();
        QTRY_VERIFY_WITH_TIMEOUT(item(u"episodeOverviewRow_0"_s), 20000);
        QTRY_COMPARE(overview()->extraMeta(), QStringList { u"2 temporadas"_s });

        // The header: the TMDB backdrop and the cast.
        auto *hero = qobject_cast<TitleHeroModel *>(item(u"titleHero"_s)->property("heroModel").value<QObject *>());
        QVERIFY(hero);
        QTRY_VERIFY_WITH_TIMEOUT(hero->pictureAddress().host() == m_tmdb.imageBase().host() && !hero->cast().isEmpty(), 20000);

        // The panel's generic titles give way to the TMDB names and stills.
        QTRY_COMPARE_WITH_TIMEOUT(page()->episodes()->get(2, u"title"_s).toString(), u"Lord Snow"_s, 20000);
        QVERIFY(page()->episodes()->get(2, u"art"_s).toString().startsWith(m_tmdb.imageBase().toString()));

        QCOMPARE(overview()->playText(), u"Reproducir T1 · E1"_s);
        QCOMPARE(overview()->seasonCount(), u"5 episodios · 0 vistos"_s);
        QVERIFY(item(u"seasonTabs"_s));
        QVERIFY(item(u"smartChip"_s));
        pictures(u"serie-resumen"_s);

        // The season 2 tab lists its episodes.
        const QString second = page()->seasons().at(1).id;
        // Each tab's object name is "seasonTab_" followed by the season id.
        click(u"seasonTab_"_s + second);
        QTRY_COMPARE(page()->selectedSeasonIDText(), second);
        QTRY_COMPARE(page()->episodes()->get(0, u"episodeID"_s).toString(), page()->seasons().at(1).episodes.at(0).id);
        QCOMPARE(overview()->seasonName(), page()->seasons().at(1).name);
        click(u"seasonTab_"_s + page()->seasons().at(0).id);
        QTRY_COMPARE(page()->selectedSeasonIDText(), page()->seasons().at(0).id);

        // "Marcar los anteriores como vistos" on episode 3.
        QMetaObject::invokeMethod(item(u"seriesOverviewList"_s), "positionViewAtIndex", Q_ARG(int, 2), Q_ARG(int, 1));
        QTRY_VERIFY(item(u"episodeOverviewRow_2"_s));
        // A right click opens the episode's menu.
        click(u"episodeOverviewRow_2"_s, Qt::RightButton);
        click(u"episodeMenuPrevious"_s);
        QTRY_COMPARE(overview()->seasonCount(), u"5 episodios · 3 vistos"_s);
        QCOMPARE(overview()->panelCount(), u"3 de 5 vistos"_s);
        // With episodes 1 to 3 watched, the play button moves on to episode 4.
        QCOMPARE(overview()->playText(), u"Continuar T1 · E4"_s);

        // Play from the header; the panel beside the player marks the playing row.
        click(u"seriesPlay"_s);
        QTRY_VERIFY(page()->isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(item(u"seriesEpisodePanel"_s) && item(u"episodeRow_4"_s), 10000);
        // Index 3 is episode 4, the one the button offered, and its row in the list is marked as
        // playing.
        QCOMPARE(page()->playingEpisodeIDText(), page()->seasons().at(0).episodes.at(3).id);
        QVERIFY(page()->episodes()->get(3, u"isPlaying"_s).toBool());
        QVERIFY(item(u"panelSeasonPicker"_s));
        QCOMPARE(item(u"panelWatchedCount"_s)->property("text").toString(), u"3 de 5 vistos"_s);
        pictures(u"serie-panel"_s);

        // Escape: first to the overview, then out.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!page()->isPlaying());
        QTRY_VERIFY(item(u"seriesOverviewList"_s));
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!m_store->openedItem());
        closeSeries();
    }

    // Clicking the chip in the real QML switches to the downloads section and closes the series.
    void chipOpensTheDownloads()
    {
        m_seasons = SeasonsAnswer::normal;
        openSeries();
        QTRY_VERIFY_WITH_TIMEOUT(item(u"smartChip"_s), 20000);
        click(u"smartChip"_s);
        QTRY_COMPARE(m_store->section(), AppSection::downloads);
        QVERIFY(!m_store->openedItem());
        closeSeries();
    }

    // Slow seasons keep the loading state on screen until the answer arrives. Failing seasons show
    // the failure block without a play button; m_seasons goes back to normal before retry, so the
    // retried request succeeds.
    void loadingFailureAndRetry()
    {
        m_seasons = SeasonsAnswer::slow;
        openSeries();
        QTRY_VERIFY_WITH_TIMEOUT(item(u"overviewLoading"_s), 10000);
        showTheEnd();
        pictures(u"serie-cargando"_s);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"episodeOverviewRow_0"_s), 20000);
        closeSeries();

        m_seasons = SeasonsAnswer::failing;
        openSeries();
        QTRY_VERIFY_WITH_TIMEOUT(item(u"overviewFailure"_s), 20000);
        QVERIFY(!item(u"seriesPlay"_s));
        showTheEnd();
        pictures(u"serie-error"_s);
        m_seasons = SeasonsAnswer::normal;
        click(u"overviewRetry"_s);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"episodeOverviewRow_0"_s), 20000);
        QVERIFY(!item(u"overviewFailure"_s));
        closeSeries();
    }

    // An empty seasons answer shows the no-seasons block with no play button and no season
    // heading; m_seasons goes back to normal for later tests.
    void withoutSeasons()
    {
        m_seasons = SeasonsAnswer::none;
        openSeries();
        QTRY_VERIFY_WITH_TIMEOUT(item(u"overviewNoSeasons"_s), 20000);
        QVERIFY(!item(u"seriesPlay"_s));
        QVERIFY(!item(u"seasonHeading"_s));
        showTheEnd();
        pictures(u"serie-sin-temporadas"_s);
        closeSeries();
        m_seasons = SeasonsAnswer::normal;
    }
};

// QTEST_MAIN supplies main(), running initTestCase(), each test function in order, then
// cleanupTestCase().
QTEST_MAIN(SeriesOverviewEndToEndTest)
#include "tst_seriesoverviewendtoend.moc"
