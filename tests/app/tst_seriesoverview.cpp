// What the series page shows around its episode lists: the header's meta part and buttons, the
// season heading's counts, the panel's picker and count, the episode menu, the states of the
// seasons block, the TMDB episode task and the smart-downloads chip, over a real store.

#include "ShellFixture.h"
#include "TestEnvironment.h"
#include "app/Application.h"
#include "app/detail/SeriesDetailModel.h"
#include "app/detail/MovieDetailModel.h"
#include "app/detail/SeriesOverviewModel.h"
#include "app/detail/SmartChipModel.h"
#include "downloads/DownloadManager.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"

#include <QPromise>
#include <QTest>

using namespace ShellFixture;
using namespace Qt::StringLiterals;

namespace {

// Catalog item id of the series every test opens; series() calls value() on the lookup, so the
// store from makeStore(Setup()) must hold an item with this id.
const QString seriesID = u"series-6"_s;

// Seasons of these sizes, numbered from 1, with the panel's generic titles.
QList<Season> seasonsOf(const QList<int> &counts)
{
    // Worked example: seasonsOf({ 3, 5 }) gives "s-1" with episodes 1101 to 1103 and "s-2" with
    // episodes 1201 to 1205, each row id being "ep-" plus that number.
    QList<Season> seasons;
    for (int s = 1; s <= counts.size(); ++s) {
        Season season;
        season.id = u"s-%1"_s.arg(s);
        season.number = s;
        season.name = u"Temporada %1"_s.arg(s);
        // A count of 0 leaves the season with no episodes, which
        // seasonsWithoutEpisodesHaveNoPlayButton and the "no episodes" row depend on.
        for (int e = 1; e <= counts.at(s - 1); ++e) {
            Episode episode;
            // The number is 1000 + 100 × season + episode, e.g. season 1, episode 2 gives "1102";
            // watch() and the store checks build the same number, and it stays unique only while a
            // season has fewer than 100 episodes.
            episode.episodeID = QString::number(1000 + s * 100 + e);
            episode.id = u"ep-"_s + episode.episodeID;
            episode.title = u"Episodio %1"_s.arg(e);
            episode.seasonNumber = s;
            episode.episodeNumber = e;
            episode.containerExtension = u"mp4"_s;
            episode.durationSeconds = 2700;
            season.episodes.append(episode);
        }
        seasons.append(season);
    }
    return seasons;
}

// Stands in for the services SeriesDetailModel calls: each series-info load is parked unfinished
// so a test decides when and how it ends, hasKey drives tmdbHasKey, and seasonRequests logs every
// season number sent to tmdbEpisodes.
struct FakeWorld
{
    using Answer = XtreamResult<XtreamSeriesInfo>;
    using TMDBMap = QMap<qint64, TMDBEpisode>;

    // One started promise per call to loadSeriesInfo, in call order; answer(i) completes the i-th,
    // so after a retry the new load is index 1.
    QList<std::shared_ptr<QPromise<Answer>>> loads;
    bool hasKey = true;
    QList<qint64> seasonRequests;

    SeriesDetailModel::Services services()
    {
        SeriesDetailModel::Services made;
        // The promise is started before its future is handed out, so the page sees a running load
        // that stays unfinished until answer() is called.
        made.loadSeriesInfo = [this](const MediaItem &) {
            auto promise = std::make_shared<QPromise<Answer>>();
            promise->start();
            loads.append(promise);
            return promise->future();
        };
        made.tmdbHasKey = [this] { return hasKey; };
        // Always answers at once with a series title of id 42, so the page can go on to ask for
        // TMDB episodes whenever hasKey is true.
        made.tmdbBasic = [](const MediaItem &) {
            TMDBTitle title;
            title.id = 42;
            title.isSeries = true;
            return QtFuture::makeReadyFuture(std::optional<TMDBTitle>(title));
        };
        // Records the season before answering with an empty map, so episodes keep the panel's
        // titles and episodeTaskRunsOnEveryEntryAndSeason can count the requests.
        made.tmdbEpisodes = [this](qint64, qint64 season) {
            seasonRequests.append(season);
            return QtFuture::makeReadyFuture(TMDBMap());
        };
        // Hands the playback request back unchanged.
        made.offlineVersion = [](const PlaybackRequest &request) { return request; };
        return made;
    }

    // Precondition: the load index must already exist, since QList::at does not grow the list; the
    // result is added before finish() so the future completes with a value.
    void answer(int load, Answer answer)
    {
        loads.at(load)->addResult(std::move(answer));
        loads.at(load)->finish();
    }
    // Wraps the seasons in a successful answer with default series details.
    void succeed(int load, const QList<Season> &seasons) { answer(load, Answer(XtreamSeriesInfo { seasons, SeriesDetails() })); }
};

} // namespace

// Each test function gets a new store, fake world, page and overview from init() and cleanup(), so
// no watched marks, favourites or recents carry over between them.
class SeriesOverviewTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Manual timers handed to makeStore, so the store's timed work runs only when the test
    // advances them.
    std::unique_ptr<ManualTimers> m_timers;
    std::unique_ptr<AppStore> m_store;
    QUuid m_playlistID;
    std::unique_ptr<FakeWorld> m_world;
    std::unique_ptr<SeriesDetailModel> m_page;
    // Reads the state of m_page, so it must be destroyed before m_page.
    std::unique_ptr<SeriesOverviewModel> m_overview;

    // Throws std::bad_optional_access if the catalog has no item with seriesID.
    MediaItem series() const { return m_store->catalogItem(m_playlistID, seriesID).value(); }

    // Order matters: the item is opened in the store before the page is built, and the overview is
    // bound to the page before appear(). By the time this returns a load is parked in
    // m_world->loads, since loadingFailureAndRetry answers load 0 right afterwards.
    void openPage(const std::optional<MediaItem> &opened = std::nullopt)
    {
        m_store->open(opened.value_or(series()));
        m_page = std::make_unique<SeriesDetailModel>(m_store.get(), m_world->services());
        m_page->setItemID(seriesID);
        m_overview = std::make_unique<SeriesOverviewModel>(m_store.get());
        m_overview->setPage(m_page.get());
        m_page->appear();
    }

    // Answers only the latest load, size() - 1, and waits up to 10 s for the page to stop loading;
    // on timeout qFatal aborts the whole run, not just the current test.
    void loadPage(const QList<int> &counts)
    {
        openPage();
        m_world->succeed(int(m_world->loads.size()) - 1, seasonsOf(counts));
        if (!QTest::qWaitFor([&] { return !m_page->loading(); }, 10000))
            qFatal("the seasons did not arrive");
    }

    void watch(int season, int episode)
    {
        // Marks by the store id "episode-<number>", e.g. watch(1, 3) marks "episode-1103", the
        // same number seasonsOf gave that episode.
        m_store->setWatched(true, m_playlistID, u"episode-%1"_s.arg(1000 + season * 100 + episode));
    }

    // A list playlist: no panel, so no seasons; the series item plays its own address when it has one.
    MediaItem useListPlaylist(bool withAddress)
    {
        // The address is set only on the returned copy, which openPage then opens; the stored
        // catalog item is not changed.
        MediaItem item = series();
        // value() throws if the store has no selected playlist.
        Playlist list = m_store->selectedPlaylist().value();
        list.kind = PlaylistKind::remoteURL;
        // Replaces the store's playlists with this one list, now of remote-URL kind, so the page
        // has no panel to load seasons from.
        AppStoreTestAccess::setPlaylists(*m_store, { list });
        if (withAddress)
            item.directURL = AddressText::of(QUrl(u"http://127.0.0.1:9/serie/6.mp4"_s));
        return item;
    }

private Q_SLOTS:
    // A memory keychain and Spanish text for each test; the new store is registered as the
    // application's store before anything reads it.
    void init()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        Localized::setCurrent(AppLanguage::spanish);
        m_timers = std::make_unique<ManualTimers>();
        m_store = makeStore(*m_timers, Setup());
        NabrioApp::useStore(m_store.get());
        m_playlistID = *m_store->selectedPlaylistID();
        m_world = std::make_unique<FakeWorld>();
    }
    // Teardown runs in reverse dependency order: the overview before the page it reads, and the
    // page before the world whose services capture its pointer. The store is unregistered before
    // it is destroyed, and the language is set back to Spanish after rows that switched to
    // English.
    void cleanup()
    {
        m_overview.reset();
        m_page.reset();
        m_world.reset();
        NabrioApp::useStore(nullptr);
        m_store.reset();
        Localized::setCurrent(AppLanguage::spanish);
    }

    // Columns: meta is the header's extra meta, choice whether the season picker shows, heading
    // the season 1 count, panel the panel count (empty means it is hidden) and complete whether
    // every episode of season 1 is watched.
    void seasonsAndCounts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("watched");
        QTest::addColumn<QString>("meta");
        QTest::addColumn<bool>("choice");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("complete");

        QTest::newRow("one season, one episode") << u"spanish"_s << QList<int> { 1 } << 0 << u"1 temporada"_s << false
                                                 << u"1 episodio · 0 vistos"_s << u"0 de 1 vistos"_s << false;
        QTest::newRow("one episode in English") << u"english"_s << QList<int> { 1 } << 0 << u"1 season"_s << false
                                                << u"1 episode · 0 watched"_s << u"0 of 1 watched"_s << false;
        // Season 1 has 3 episodes and all 3 are watched, so the panel reads "3 de 3 vistos" and is
        // complete; two seasons make the picker show.
        QTest::newRow("season watched") << u"spanish"_s << QList<int> { 3, 2 } << 3 << u"2 temporadas"_s << true
                                        << u"3 episodios · 3 vistos"_s << u"3 de 3 vistos"_s << true;
        QTest::newRow("part watched in English") << u"english"_s << QList<int> { 3, 2 } << 2 << u"2 seasons"_s << true
                                                 << u"3 episodes · 2 watched"_s << u"2 of 3 watched"_s << false;
        // A season with no episodes has no panel count at all, while the heading still reads zero.
        QTest::newRow("no episodes") << u"spanish"_s << QList<int> { 0 } << 0 << u"1 temporada"_s << false
                                     << u"0 episodios · 0 vistos"_s << QString() << false;
    }
    void seasonsAndCounts()
    {
        QFETCH(QString, language);
        QFETCH(QList<int>, counts);
        QFETCH(int, watched);
        QFETCH(QString, meta);
        QFETCH(bool, choice);
        QFETCH(QString, heading);
        QFETCH(QString, panel);
        QFETCH(bool, complete);
        Localized::setCurrent(language == u"english"_s ? AppLanguage::english : AppLanguage::spanish);
        loadPage(counts);
        // Marks episodes 1 to watched of season 1 after the load, so the counts must follow
        // changes made once the seasons are already shown.
        for (int e = 1; e <= watched; ++e)
            watch(1, e);
        QCOMPARE(m_overview->state(), u"seasons"_s);
        QCOMPARE(m_overview->extraMeta(), QStringList { meta });
        QCOMPARE(m_overview->showsSeasonChoice(), choice);
        QCOMPARE(m_overview->seasonName(), u"Temporada 1"_s);
        QCOMPARE(m_overview->seasonCount(), heading);
        QCOMPARE(m_overview->showsPanelCount(), !panel.isEmpty());
        QCOMPARE(m_overview->panelCount(), panel);
        QCOMPARE(m_overview->panelCountComplete(), complete);
    }

    // With no season chosen, the first one is picked, its tab is selected and only its three
    // episodes are listed.
    void unsetSelectionShowsTheFirstSeason()
    {
        loadPage({ 3, 5 });
        QCOMPARE(m_overview->seasonNames(), (QStringList { u"Temporada 1"_s, u"Temporada 2"_s }));
        QCOMPARE(m_overview->pickerIndex(), 0);
        QVERIFY(m_page->seasonTabs()->selectedAt(0));
        QVERIFY(!m_page->seasonTabs()->selectedAt(1));
        QCOMPARE(m_page->episodes()->rowCount(), 3);
        // Three entries here for season 1's three episodes; with empty seasons there are none
        // (seasonsWithoutEpisodesHaveNoPlayButton).
        QCOMPARE(m_overview->seasonRequests().size(), 3);

        // The index is zero-based, so 1 selects the second season, "s-2", and its five episodes.
        m_overview->pickSeason(1);
        QCOMPARE(m_page->selectedSeasonID().value_or(QString()), u"s-2"_s);
        QCOMPARE(m_overview->pickerIndex(), 1);
        QCOMPARE(m_overview->seasonName(), u"Temporada 2"_s);
        QCOMPARE(m_page->episodes()->rowCount(), 5);
        QCOMPARE(m_overview->seasonCount(), u"5 episodios · 0 vistos"_s);
        // Out of range: nothing changes.
        m_overview->pickSeason(7);
        QCOMPARE(m_overview->pickerIndex(), 1);
    }

    // The button reads "Play" or "Continue" depending on whether a recent entry exists for the
    // first episode; its tip spells out the season and episode.
    void playButton_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");

        QTest::newRow("never started") << u"spanish"_s << false << u"Reproducir T1 · E1"_s << u"Reproducir la temporada 1, episodio 1"_s;
        QTest::newRow("started") << u"spanish"_s << true << u"Continuar T1 · E1"_s << u"Seguir viendo la temporada 1, episodio 1"_s;
        QTest::newRow("never started, English") << u"english"_s << false << u"Play T1 · E1"_s << u"Play season 1, episode 1"_s;
        QTest::newRow("started, English") << u"english"_s << true << u"Continue T1 · E1"_s << u"Resume season 1, episode 1"_s;
    }
    void playButton()
    {
        QFETCH(QString, language);
        QFETCH(bool, started);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        Localized::setCurrent(language == u"english"_s ? AppLanguage::english : AppLanguage::spanish);
        if (started) {
            // A recent entry 600 s into the 2700 s episode 1101 of this series, so the overview
            // offers to continue it with progress 600 / 2700 ≈ 0.22.
            RecentEntry entry;
            entry.playlistID = m_playlistID;
            entry.itemID = u"episode-1101"_s;
            entry.title = u"La casa · T1E1"_s;
            entry.kind = MediaKind::series;
            entry.url = QUrl(u"http://127.0.0.1:9/series/u/p/1101.mp4"_s);
            entry.position = 600;
            entry.duration = 2700;
            entry.watchedAt = QDateTime::currentDateTimeUtc();
            entry.seriesItemID = seriesID;
            entry.seasonNumber = 1;
            entry.episodeNumber = 1;
            // Set before loadPage, so the page already sees the entry when its seasons arrive.
            AppStoreTestAccess::setRecents(*m_store, { entry });
        }
        loadPage({ 3 });
        QVERIFY(m_overview->showsPlay());
        QCOMPARE(m_overview->playText(), text);
        QCOMPARE(m_overview->playToolTip(), tip);
        QCOMPARE(m_overview->progress() > 0, started);
        if (started)
            QCOMPARE(m_overview->progress(), 600.0 / 2700.0);

        // Both rows play the first episode, "ep-1101", whether it is started or not.
        m_overview->play();
        QVERIFY(m_page->isPlaying());
        QCOMPARE(m_page->playingEpisodeIDText(), u"ep-1101"_s);
    }

    // Seasons with no episodes show no play button, but the season download stays offered.
    void seasonsWithoutEpisodesHaveNoPlayButton()
    {
        loadPage({ 0, 0 });
        QVERIFY(!m_overview->showsPlay());
        QVERIFY(m_overview->playText().isEmpty());
        QVERIFY(m_overview->showsSeasonDownload());
        QVERIFY(m_overview->seasonRequests().isEmpty());
        QCOMPARE(m_overview->seasonCount(), u"0 episodios · 0 vistos"_s);
        QVERIFY(!m_overview->showsPanelCount());
        // With nothing to play, play() leaves the page not playing.
        m_overview->play();
        QVERIFY(!m_page->isPlaying());
    }

    // The favourite button changes its symbol, tint and tip when toggled, the watch-later button
    // its symbol and tip, and the change reaches the store.
    void watchLaterAndFavourite()
    {
        loadPage({ 2 });
        QCOMPARE(m_overview->favoriteSymbol(), u"plus"_s);
        QCOMPARE(m_overview->favoriteTint(), QColor(Qt::white));
        QCOMPARE(m_overview->favoriteToolTip(), u"Añadir a favoritos"_s);
        QCOMPARE(m_overview->watchLaterSymbol(), u"bookmark"_s);
        QCOMPARE(m_overview->watchLaterToolTip(), u"Guardar en Ver más tarde"_s);

        m_overview->toggleFavorite();
        m_overview->toggleWatchLater();
        QCOMPARE(m_overview->favoriteSymbol(), u"heart.fill"_s);
        QCOMPARE(m_overview->favoriteTint(), MovieDetailModel::pink());
        QCOMPARE(m_overview->favoriteToolTip(), u"Quitar de favoritos"_s);
        QCOMPARE(m_overview->watchLaterSymbol(), u"bookmark.fill"_s);
        QCOMPARE(m_overview->watchLaterToolTip(), u"Quitar de Ver más tarde"_s);
        QVERIFY(m_store->isFavorite(series()));
        QVERIFY(m_store->isInWatchLater(series()));
    }

    void episodeMenu_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("unwatched");
        QTest::addColumn<QString>("watched");
        QTest::newRow("spanish") << u"spanish"_s << u"Marcar como visto"_s << u"Marcar como no visto"_s;
        QTest::newRow("english") << u"english"_s << u"Mark as watched"_s << u"Mark as unwatched"_s;
    }
    // The menu takes the row id "ep-1102" while the store is checked by the bare episode number
    // "1102"; toggling twice returns the episode to unwatched.
    void episodeMenu()
    {
        QFETCH(QString, language);
        QFETCH(QString, unwatched);
        QFETCH(QString, watched);
        Localized::setCurrent(language == u"english"_s ? AppLanguage::english : AppLanguage::spanish);
        loadPage({ 5 });
        QCOMPARE(m_overview->watchedEntry(u"ep-1102"_s), unwatched);
        m_overview->toggleWatched(u"ep-1102"_s);
        QVERIFY(m_store->isWatchedEpisode(u"1102"_s));
        QCOMPARE(m_overview->watchedEntry(u"ep-1102"_s), watched);
        m_overview->toggleWatched(u"ep-1102"_s);
        QVERIFY(!m_store->isWatchedEpisode(u"1102"_s));

        // Marks every episode up to and including the given one, 1101 to 1103 here, and leaves
        // 1104 unwatched, so the panel then reads 3 of 5.
        m_overview->markPrevious(u"ep-1103"_s);
        for (const QString &id : { u"1101"_s, u"1102"_s, u"1103"_s })
            QVERIFY2(m_store->isWatchedEpisode(id), qPrintable(id));
        QVERIFY(!m_store->isWatchedEpisode(u"1104"_s));
        QCOMPARE(m_overview->panelCount(), language == u"english"_s ? u"3 of 5 watched"_s : u"3 de 5 vistos"_s);
    }

    // The first load fails with a disabled account; retry() starts a second load, answered as
    // index 1.
    void loadingFailureAndRetry()
    {
        openPage();
        QCOMPARE(m_overview->state(), u"loading"_s);
        m_world->answer(0, FakeWorld::Answer(XtreamError::accountDisabled(u"Disabled"_s)));
        QTRY_COMPARE_WITH_TIMEOUT(m_overview->state(), u"error"_s, 10000);
        QVERIFY(!m_page->loadErrorText().isEmpty());
        QVERIFY(!m_overview->showsPlay());

        m_page->retry();
        // Retry goes back to loading at once, before any answer arrives.
        QCOMPARE(m_overview->state(), u"loading"_s);
        m_world->succeed(1, seasonsOf({ 2 }));
        QTRY_COMPARE_WITH_TIMEOUT(m_overview->state(), u"seasons"_s, 10000);
        QCOMPARE(m_overview->seasonCount(), u"2 episodios · 0 vistos"_s);
    }

    void noSeasons_data()
    {
        QTest::addColumn<bool>("withAddress");
        QTest::newRow("text only") << false;
        QTest::newRow("with the series' own stream") << true;
    }
    // A remote-URL playlist has no seasons, so the state is "empty" and there is no episode play
    // button. The series' own play shows and works only when the item has an address, and it plays
    // that address with no episode id.
    void noSeasons()
    {
        QFETCH(bool, withAddress);
        openPage(useListPlaylist(withAddress));
        QCOMPARE(m_overview->state(), u"empty"_s);
        QVERIFY(m_overview->extraMeta().isEmpty());
        QVERIFY(!m_overview->showsPlay());
        QCOMPARE(m_overview->showsSeriesPlay(), withAddress);
        m_page->playSeries();
        QCOMPARE(m_page->isPlaying(), withAddress);
        if (withAddress) {
            QCOMPARE(m_page->playing()->url, QUrl(u"http://127.0.0.1:9/serie/6.mp4"_s));
            QVERIFY(m_page->playingEpisodeIDText().isEmpty());
        }
    }

    // TMDB episodes are asked for the shown season after the load, again on each runEpisodeTask(),
    // for a newly picked season, and not at all once the key is gone.
    void episodeTaskRunsOnEveryEntryAndSeason()
    {
        loadPage({ 2, 3 });
        QTRY_COMPARE_WITH_TIMEOUT(m_world->seasonRequests, QList<qint64> { 1 }, 10000);
        // The overview came on screen again (back from the player): the task runs again.
        m_page->runEpisodeTask();
        QTRY_COMPARE_WITH_TIMEOUT(m_world->seasonRequests, (QList<qint64> { 1, 1 }), 10000);
        // Another season.
        m_overview->pickSeason(1);
        QTRY_COMPARE_WITH_TIMEOUT(m_world->seasonRequests, (QList<qint64> { 1, 1, 2 }), 10000);
        // Without a key nothing is asked.
        m_world->hasKey = false;
        m_page->runEpisodeTask();
        // A short wait gives a queued request the chance to show up before the count is checked.
        QTest::qWait(50);
        QCOMPARE(m_world->seasonRequests.size(), 3);
    }

    // The chip reads the smart-download setting: how many episodes ahead when it is on, or that it
    // is off.
    void smartChip_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("ahead");
        QTest::addColumn<QString>("text");
        QTest::newRow("on") << u"spanish"_s << true << 3 << u"Descargas inteligentes: 3 por delante"_s;
        QTest::newRow("off") << u"spanish"_s << false << 2 << u"Descargas inteligentes: desactivadas"_s;
        QTest::newRow("on, English") << u"english"_s << true << 2 << u"Smart downloads: 2 ahead"_s;
        QTest::newRow("off, English") << u"english"_s << false << 2 << u"Smart downloads: off"_s;
    }
    void smartChip()
    {
        QFETCH(QString, language);
        QFETCH(bool, enabled);
        QFETCH(int, ahead);
        QFETCH(QString, text);
        Localized::setCurrent(language == u"english"_s ? AppLanguage::english : AppLanguage::spanish);
        // The shared download manager outlives each test, so its preferences are saved here and
        // put back at the end.
        DownloadManager &downloads = DownloadManager::shared();
        const DownloadPreferences saved = downloads.preferences();
        DownloadPreferences preferences = saved;
        preferences.smartEnabled = enabled;
        preferences.episodesAhead = ahead;
        downloads.setPreferences(preferences);
        SmartChipModel chip(m_store.get(), &downloads);
        QCOMPARE(chip.text(), text);
        QCOMPARE(chip.smartEnabled(), enabled);
        QCOMPARE(chip.toolTip(), language == u"english"_s ? u"Smart download settings"_s : u"Ajustes de las descargas inteligentes"_s);
        downloads.setPreferences(saved);
    }

    // The chip's open() switches the store from the series section to downloads and closes the
    // opened series.
    void smartChipOpensTheDownloadsSection()
    {
        m_store->setSection(AppSection::series);
        loadPage({ 2 });
        QVERIFY(m_store->openedItem());
        SmartChipModel chip(m_store.get(), &DownloadManager::shared());
        chip.open();
        QCOMPARE(m_store->section(), AppSection::downloads);
        QVERIFY(!m_store->openedItem());
    }
};

// QTEST_MAIN supplies main() and runs the test functions in order, each wrapped by init() and
// cleanup().
QTEST_MAIN(SeriesOverviewTest)
#include "tst_seriesoverview.moc"
