// The series page's state and episode logic over a real store: which episode continues, which
// comes next, previous and next in the player, playing, marking, loading the seasons and naming
// the playing episode from TMDB. Seasons and TMDB answers come from promises the tests keep.

#include "ShellFixture.h"
#include "TestEnvironment.h"
#include "app/Application.h"
#include "app/detail/SeriesDetailModel.h"
#include "app/player/PlayerHostModel.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "model/LibraryKey.h"

#include <QAbstractItemModelTester>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

using namespace ShellFixture;
using namespace Qt::StringLiterals;

namespace {

// IDs as the store names catalogue items: the fixture's series "6" and "8" are found under these.
const QString seriesID = u"series-6"_s;
const QString otherSeriesID = u"series-8"_s;

// Two seasons: the first of 3 episodes, the second of 8, with the panel's generic titles.
QList<Season> fixtureSeasons()
{
    // Episode IDs are 1000 + 100·season + number, so S2E3 has ID 1203, item ID "ep-1203" and title
    // "La casa S02E03"; every episode lasts 2700 s (45 min).
    QList<Season> seasons;
    const int counts[] = { 3, 8 };
    for (int s = 1; s <= 2; ++s) {
        Season season;
        season.id = u"s-%1"_s.arg(s);
        season.number = s;
        season.name = u"Temporada %1"_s.arg(s);
        for (int e = 1; e <= counts[s - 1]; ++e) {
            Episode episode;
            episode.episodeID = QString::number(1000 + s * 100 + e);
            episode.id = u"ep-"_s + episode.episodeID;
            episode.title = u"La casa S%1E%2"_s.arg(s, 2, 10, QLatin1Char('0')).arg(e, 2, 10, QLatin1Char('0'));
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

// "S2E3" -> that episode of the fixture.
Episode fixtureEpisode(const QString &name)
{
    // For "S2E3", 'E' is at index 2, so the season text is mid(1, 1) = "2" and the number is
    // mid(3) = "3". Names outside the fixture fail in at().
    const int season = name.mid(1, name.indexOf(u'E') - 1).toInt();
    const int number = name.mid(name.indexOf(u'E') + 1).toInt();
    return fixtureSeasons().at(season - 1).episodes.at(number - 1);
}

QString nameOf(const std::optional<Episode> &episode)
{
    // Empty for no episode, so a test can compare against QString() to say there is none.
    return episode ? u"S%1E%2"_s.arg(episode->seasonNumber).arg(episode->episodeNumber) : QString();
}

PlaylistContent fixtureCatalogue()
{
    return catalogue({
        item(MediaKind::series, u"6"_s, u"La casa"_s, u"s1"_s),
        item(MediaKind::series, u"8"_s, u"Otra serie"_s, u"s1"_s),
        item(MediaKind::movie, u"4"_s, u"Misión imposible"_s, u"m1"_s),
    });
}

TMDBEpisode tmdbEpisode(qint64 number, const QString &name)
{
    TMDBEpisode episode;
    episode.number = number;
    episode.name = name;
    return episode;
}

// The world the page asks, answered by hand.
struct FakeWorld
{
    using Answer = XtreamResult<XtreamSeriesInfo>;
    using TMDBMap = QMap<qint64, TMDBEpisode>;

    // One promise per call to loadSeriesInfo, in call order: index 0 is the first page load, and
    // later indexes are retries or other items.
    QList<std::shared_ptr<QPromise<Answer>>> loads;
    QStringList loadedItems;
    bool hasKey = false;
    // Pairs of season number and promise, in the order the page asked for them.
    QList<std::pair<qint64, std::shared_ptr<QPromise<TMDBMap>>>> seasonRequests;
    bool offline = false;

    SeriesDetailModel::Services services()
    {
        SeriesDetailModel::Services made;
        made.loadSeriesInfo = [this](const MediaItem &item) {
            loadedItems.append(item.id);
            auto promise = std::make_shared<QPromise<Answer>>();
            promise->start();
            loads.append(promise);
            return promise->future();
        };
        made.tmdbHasKey = [this] { return hasKey; };
        // Answers at once with TMDB ID 42 and a backdrop, whatever hasKey says.
        made.tmdbBasic = [](const MediaItem &) {
            TMDBTitle title;
            title.id = 42;
            title.isSeries = true;
            title.backdrop = QUrl(u"https://image.example/backdrop.jpg"_s);
            return QtFuture::makeReadyFuture(std::optional<TMDBTitle>(title));
        };
        made.tmdbEpisodes = [this](qint64, qint64 season) {
            auto promise = std::make_shared<QPromise<TMDBMap>>();
            promise->start();
            seasonRequests.append({ season, promise });
            return promise->future();
        };
        // When offline, the request plays a local file and keeps the panel address in remoteURL.
        made.offlineVersion = [this](const PlaybackRequest &request) {
            if (!offline)
                return request;
            PlaybackRequest local = request;
            local.remoteURL = request.url;
            local.url = QUrl::fromLocalFile(u"/descargas/episodio.mp4"_s);
            return local;
        };
        return made;
    }

    static void finish(const std::shared_ptr<QPromise<Answer>> &promise, Answer answer)
    {
        promise->addResult(std::move(answer));
        promise->finish();
    }
    // Completes the given load with a plot, a panel backdrop and, by default, the fixture's two
    // seasons.
    void succeed(int load, QList<Season> seasons = fixtureSeasons())
    {
        SeriesDetails details;
        details.plot = u"Argumento."_s;
        details.backdrop = QUrl(u"https://panel.example/backdrop.jpg"_s);
        finish(loads.at(load), Answer(XtreamSeriesInfo { seasons, details }));
    }
    void fail(int load, Answer answer) { finish(loads.at(load), std::move(answer)); }
    static void answerSeason(const std::shared_ptr<QPromise<TMDBMap>> &promise, const TMDBMap &episodes)
    {
        promise->addResult(episodes);
        promise->finish();
    }
};

} // namespace

// init gives each test a fresh store, timers and FakeWorld; cleanup detaches the store from the
// application before destroying it.
class SeriesDetailModelTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    std::unique_ptr<ManualTimers> m_timers;
    std::unique_ptr<AppStore> m_store;
    QUuid m_playlistID;
    std::unique_ptr<FakeWorld> m_world;

    // Relies on makeStore leaving the catalogue's playlist selected.
    void start()
    {
        m_timers = std::make_unique<ManualTimers>();
        Setup setup;
        setup.content = fixtureCatalogue();
        m_store = makeStore(*m_timers, setup);
        NabrioApp::useStore(m_store.get());
        m_playlistID = *m_store->selectedPlaylistID();
        m_world = std::make_unique<FakeWorld>();
    }

    MediaItem series(const QString &id = seriesID) const { return m_store->catalogItem(m_playlistID, id).value(); }

    // The page of the opened series, on screen.
    std::unique_ptr<SeriesDetailModel> openPage(const QString &id = seriesID)
    {
        // The store opens the item before the page is built, so page and store agree on the opened
        // title; appear starts the load that adds a promise to loads.
        m_store->open(series(id));
        auto model = std::make_unique<SeriesDetailModel>(m_store.get(), m_world->services());
        model->setItemID(id);
        model->appear();
        return model;
    }

    // The page with its seasons loaded.
    std::unique_ptr<SeriesDetailModel> loadedPage()
    {
        auto model = openPage();
        // The newest promise is this page's load.
        m_world->succeed(int(m_world->loads.size()) - 1);
        // qFatal rather than QVERIFY, because QVERIFY can only be used in functions returning
        // void.
        if (!QTest::qWaitFor([&] { return !model->seasons().isEmpty(); }, 10000))
            qFatal("the seasons did not arrive");
        return model;
    }

    void watch(const QString &name)
    {
        // Marks the episode's library item, "episode-" plus its episode ID; S1E2 gives
        // "episode-1102".
        m_store->setWatched(true, m_playlistID, u"episode-"_s + fixtureEpisode(name).episodeID);
    }

    // A recent entry as the player leaves it: position and duration in seconds, the series item
    // and the season and episode numbers. minutesAgo moves watchedAt back in time.
    RecentEntry historyEntry(const QString &name, double position, double duration, int minutesAgo = 0) const
    {
        const Episode episode = fixtureEpisode(name);
        RecentEntry entry;
        entry.playlistID = m_playlistID;
        entry.itemID = u"episode-"_s + episode.episodeID;
        entry.title = u"La casa · T%1E%2"_s.arg(episode.seasonNumber).arg(episode.episodeNumber);
        entry.kind = MediaKind::series;
        entry.url = QUrl(u"http://127.0.0.1:9/series/usuario/x/%1.mp4"_s.arg(episode.episodeID));
        entry.position = position;
        entry.duration = duration;
        entry.watchedAt = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
        entry.seriesItemID = seriesID;
        entry.seasonNumber = episode.seasonNumber;
        entry.episodeNumber = episode.episodeNumber;
        return entry;
    }

    // Previous and next as the player sees them.
    static QString navigationText(const PlaybackNavigation &navigation)
    {
        // Joins the four facts as "prev|next|previous title|next title", with "-" for each one
        // absent, so a single comparison checks all of them.
        return u"%1|%2|%3|%4"_s.arg(navigation.canPrevious ? u"prev"_s : u"-"_s, navigation.canNext ? u"next"_s : u"-"_s,
            navigation.previousTitle.value_or(u"-"_s), navigation.nextTitle.value_or(u"-"_s));
    }

private Q_SLOTS:
    void init()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        // The expected labels and remaining-time texts are Spanish.
        Localized::setCurrent(AppLanguage::spanish);
        start();
    }
    void cleanup()
    {
        // The world, holding pending promises, goes first; the store is detached from the
        // application before it is destroyed.
        m_world.reset();
        NabrioApp::useStore(nullptr);
        m_store.reset();
    }

    void siguiente_data()
    {
        QTest::addColumn<QString>("history");
        QTest::addColumn<QStringList>("watched");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("avance");
        QTest::addColumn<bool>("empezada");

        // 600 s into 2700 s leaves (2700 − 600) / 60 = 35 min, so the watched S2E3 still counts as
        // the one to continue.
        QTest::newRow("history on S2E3, watched") << u"S2E3"_s << QStringList { u"S2E3"_s } << u"S2E3"_s
                                                  << u"T2 · E3 — quedan 35 min"_s << true;
        QTest::newRow("S1 all watched") << QString() << QStringList { u"S1E1"_s, u"S1E2"_s, u"S1E3"_s } << u"S2E1"_s
                                        << u"T2 · E1"_s << true;
        QStringList all;
        for (const Season &season : fixtureSeasons())
            for (const Episode &episode : season.episodes)
                all.append(nameOf(episode));
        // When every episode is watched, the choice wraps to S1E1, yet the series still counts as
        // started.
        QTest::newRow("all watched") << QString() << all << u"S1E1"_s << u"T1 · E1"_s << true;
        QTest::newRow("nothing watched") << QString() << QStringList() << u"S1E1"_s << u"T1 · E1"_s << false;
        // The history names an episode number the season does not have.
        QTest::newRow("missing episode number") << u"S1E9"_s << QStringList { u"S1E1"_s } << u"S1E2"_s << u"T1 · E2"_s << true;
    }
    void siguiente()
    {
        QFETCH(QString, history);
        QFETCH(QStringList, watched);
        QFETCH(QString, expected);
        QFETCH(QString, avance);
        QFETCH(bool, empezada);

        for (const QString &name : watched)
            watch(name);
        // Built by hand because fixtureEpisode cannot make S1E9: the entry names episode 9 of
        // season 1 with an item ID no episode has, so it is ignored and the first unwatched
        // episode after S1E1, S1E2, comes next.
        if (history == u"S1E9"_s) {
            RecentEntry entry = historyEntry(u"S1E1"_s, 600, 2700);
            entry.itemID = u"episode-9999"_s;
            entry.episodeNumber = 9;
            AppStoreTestAccess::setRecents(*m_store, { entry });
        } else if (!history.isEmpty()) {
            AppStoreTestAccess::setRecents(*m_store, { historyEntry(history, 600, 2700) });
        }
        auto model = loadedPage();
        QCOMPARE(nameOf(model->siguiente()), expected);
        QCOMPARE(model->textoAvance().value_or(QString()), avance);
        QCOMPARE(model->empezada(), empezada);
        // An episode is pending only when the history names a real episode.
        const bool pending = !history.isEmpty() && history != u"S1E9"_s;
        QCOMPARE(model->pendingEpisodeID().has_value(), pending);
        if (pending) {
            QCOMPARE(*model->pendingEpisodeID(), fixtureEpisode(history).id);
            // The episode to continue is no longer pending once it plays.
            model->play(fixtureEpisode(history));
            QVERIFY(!model->pendingEpisodeID());
            QCOMPARE(nameOf(model->siguiente()), expected);
        }
    }

    // Once no playlist is selected, watched marks and history no longer count: the choice returns
    // to S1E1, progress is 0 and marking writes no file.
    void withoutPlaylistNothingCounts()
    {
        watch(u"S1E1"_s);
        AppStoreTestAccess::setRecents(*m_store, { historyEntry(u"S1E2"_s, 600, 2700) });
        auto model = loadedPage();
        QVERIFY(model->empezada());
        m_store->setSelectedPlaylistID(std::nullopt);
        QCOMPARE(nameOf(model->siguiente()), u"S1E1"_s);
        QVERIFY(!model->empezada());
        QCOMPARE(model->resumeProgress(fixtureEpisode(u"S1E2"_s)), 0.0);
        QSignalSpy writes(m_store.get(), &AppStore::libraryFileWritten);
        model->markPrevious(fixtureEpisode(u"S1E3"_s));
        QCOMPARE(writes.count(), 0);
    }

    void resumeProgress_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("expected");
        // Progress is position over duration capped at 1: 1350 / 2700 = 0.5, and 3000 / 2700 gives
        // 1. A zero duration gives 0, and so does a one-second one even at half way.
        QTest::newRow("half") << 1350.0 << 2700.0 << 0.5;
        QTest::newRow("1 s long") << 0.5 << 1.0 << 0.0;
        QTest::newRow("no duration") << 30.0 << 0.0 << 0.0;
        QTest::newRow("past the end") << 3000.0 << 2700.0 << 1.0;
    }
    void resumeProgress()
    {
        QFETCH(double, position);
        QFETCH(double, duration);
        QFETCH(double, expected);
        AppStoreTestAccess::setRecents(*m_store, { historyEntry(u"S1E2"_s, position, duration) });
        auto model = loadedPage();
        QCOMPARE(model->resumeProgress(fixtureEpisode(u"S1E2"_s)), expected);
        // Only the episode in the history has any progress.
        QCOMPARE(model->resumeProgress(fixtureEpisode(u"S1E3"_s)), 0.0);
    }

    void navigation_data()
    {
        QTest::addColumn<QString>("playing");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("expected");
        // The labels use the episode number, not the fixture's generic panel titles, and previous
        // and next stay inside the playing episode's season.
        QTest::newRow("middle") << u"S1E2"_s << QString() << u"prev|next|Anterior: Episodio 1|Siguiente: Episodio 3"_s;
        // A second season follows, yet the last episode has no next.
        QTest::newRow("last of a season") << u"S1E3"_s << QString() << u"prev|-|Anterior: Episodio 2|-"_s;
        QTest::newRow("first of a season") << u"S2E1"_s << QString() << u"-|next|-|Siguiente: Episodio 2"_s;
        // With another season selected, neither previous nor next is offered.
        QTest::newRow("another season selected") << u"S1E2"_s << u"s-2"_s << u"-|-|-|-"_s;
    }
    void navigation()
    {
        QFETCH(QString, playing);
        QFETCH(QString, selected);
        QFETCH(QString, expected);
        auto model = loadedPage();
        // The playing episode's season is selected first, since navigation follows the selected
        // season.
        model->selectSeason(u"s-%1"_s.arg(fixtureEpisode(playing).seasonNumber));
        model->play(fixtureEpisode(playing));
        if (!selected.isEmpty())
            model->selectSeason(selected);
        QCOMPARE(navigationText(model->navigation()), expected);
        // What QML and the stage see follows.
        QCOMPARE(navigationText(model->navigationObject()->value()), expected);
        // hasNext must agree with the second field of the text.
        QCOMPARE(model->navigationObject()->hasNext(), expected.section(u'|', 1, 1) == u"next"_s);
    }

    void navigationActionsPlayTheNeighbours()
    {
        auto model = loadedPage();
        model->play(fixtureEpisode(u"S1E2"_s));
        model->navigationObject()->next();
        QCOMPARE(model->playingEpisodeID().value_or(QString()), fixtureEpisode(u"S1E3"_s).id);
        // The stage's copy of the actions reaches the page too.
        model->navigationObject()->value().onPrevious();
        QCOMPARE(model->playingEpisodeID().value_or(QString()), fixtureEpisode(u"S1E2"_s).id);
    }

    void playBuildsTheEpisodesRequest_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("named");
        QTest::newRow("online, generic title") << false << false;
        QTest::newRow("downloaded, TMDB name") << true << true;
    }
    void playBuildsTheEpisodesRequest()
    {
        QFETCH(bool, offline);
        QFETCH(bool, named);
        m_world->offline = offline;
        m_world->hasKey = named;
        AppStoreTestAccess::setRecents(*m_store, { historyEntry(u"S1E2"_s, 600, 2700) });
        auto model = loadedPage();
        // TMDB names episode 2 before playback starts, so the request carries the name.
        if (named) {
            QTRY_COMPARE(m_world->seasonRequests.size(), 1);
            FakeWorld::answerSeason(m_world->seasonRequests.at(0).second, { { 2, tmdbEpisode(2, u"El sótano"_s) } });
            QTRY_COMPARE(model->tmdbEpisodes().size(), 1);
        }
        QSignalSpy overview(m_store.get(), &AppStore::detailOverviewChanged);
        model->play(fixtureEpisode(u"S1E2"_s));
        QVERIFY(model->playing());
        const PlaybackRequest &request = *model->playing();
        QCOMPARE(request.url.isLocalFile(), offline);
        QCOMPARE(request.remoteURL.has_value(), offline);
        // The resume point comes from the 600 s history entry.
        QCOMPARE(request.resumeAt.value_or(0), 600.0);
        QCOMPARE(request.episodeNumber.value_or(0), 2);
        QCOMPARE(request.episodeName.value_or(u"none"_s), named ? u"El sótano"_s : u"none"_s);
        // Playing leaves the overview.
        QVERIFY(!m_store->detailOverview());
        QCOMPARE(model->playingEpisodeID().value_or(QString()), fixtureEpisode(u"S1E2"_s).id);
    }

    void playWithoutARequestStaysOnTheOverview()
    {
        auto model = loadedPage();
        model->play(fixtureEpisode(u"S1E1"_s));
        QVERIFY(model->isPlaying());
        // The store builds no request without a panel client.
        Playlist broken = m_store->selectedPlaylist().value();
        broken.serverURL = QString();
        AppStoreTestAccess::setPlaylists(*m_store, { broken });
        model->play(fixtureEpisode(u"S1E2"_s));
        // Playback stops and the overview returns, but the episode the user picked is still
        // recorded.
        QVERIFY(!model->isPlaying());
        QVERIFY(m_store->detailOverview());
        QCOMPARE(model->playingEpisodeID().value_or(QString()), fixtureEpisode(u"S1E2"_s).id);
    }

    void goToEpisode_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("expected");
        QTest::newRow("next") << u"S1E1"_s << 1 << u"S1E2"_s;
        QTest::newRow("two ahead") << u"S1E1"_s << 2 << u"S1E3"_s;
        // Moving stays inside the season: before S1E1 or after S1E3 it stays put, and never
        // crosses into season 2.
        QTest::newRow("before the first") << u"S1E1"_s << -1 << u"S1E1"_s;
        QTest::newRow("after the last") << u"S1E3"_s << 1 << u"S1E3"_s;
        QTest::newRow("previous") << u"S2E8"_s << -1 << u"S2E7"_s;
    }
    void goToEpisode()
    {
        QFETCH(QString, from);
        QFETCH(int, offset);
        QFETCH(QString, expected);
        auto model = loadedPage();
        model->selectSeason(u"s-%1"_s.arg(fixtureEpisode(from).seasonNumber));
        model->play(fixtureEpisode(from));
        model->goToEpisode(offset);
        QCOMPARE(model->playingEpisodeID().value_or(QString()), fixtureEpisode(expected).id);
        QCOMPARE(model->playing()->episodeNumber.value_or(0), fixtureEpisode(expected).episodeNumber);
    }

    void goToEpisodeWithoutPlayingDoesNothing()
    {
        auto model = loadedPage();
        model->goToEpisode(1);
        QVERIFY(!model->isPlaying());
        QVERIFY(!model->playingEpisodeID());
    }

    // Marking up to S2E5 marks S2E1 to S2E5 only and leaves season 1 alone. It also marks the
    // series as watched and drops it from watch later, with a single write of the watched file and
    // one rebuild of the libraries.
    void markPreviousMarksUpToTheEpisodeAndTheSeries()
    {
        auto model = loadedPage();
        model->selectSeason(u"s-2"_s);
        m_store->toggleWatchLater(series());
        QVERIFY(m_store->isInWatchLater(series()));
        QSignalSpy writes(m_store.get(), &AppStore::libraryFileWritten);
        QSignalSpy rebuilds(m_store.get(), &AppStore::librariesRebuilt);
        QSignalSpy rows(model->episodes(), &QAbstractItemModel::dataChanged);
        model->markPrevious(fixtureEpisode(u"S2E5"_s));
        for (int e = 1; e <= 8; ++e) {
            const Episode episode = fixtureEpisode(u"S2E%1"_s.arg(e));
            QCOMPARE(model->isWatched(episode), e <= 5);
        }
        QVERIFY(!model->isWatched(fixtureEpisode(u"S1E1"_s)));
        QVERIFY(m_store->watched().contains(LibraryKey::make(m_playlistID, seriesID)));
        QVERIFY(!m_store->isInWatchLater(series()));
        int watchedWrites = 0;
        // Other files, such as the watch-later list, are written too, so only writes naming
        // watched.json are counted.
        for (const QList<QVariant> &write : std::as_const(writes))
            watchedWrites += write.at(0).toString() == u"watched.json"_s;
        QCOMPARE(watchedWrites, 1);
        QCOMPARE(rebuilds.count(), 1);
        QVERIFY(rows.count() >= 1);
        QCOMPARE(model->episodes()->rowCount(), 8);
    }

    // A playlist of kind remoteURL loads no seasons, so the autoplay flag is not consumed and only
    // closing the page or changing section clears it.
    void listPlaylistLoadsNothing()
    {
        Playlist list = m_store->selectedPlaylist().value();
        list.kind = PlaylistKind::remoteURL;
        AppStoreTestAccess::setPlaylists(*m_store, { list });
        m_store->setAutoplayNextOpen(true);
        auto model = openPage();
        QVERIFY(m_world->loads.isEmpty());
        QVERIFY(!model->loading());
        QVERIFY(!model->loadError());
        QVERIFY(model->seasons().isEmpty());
        QVERIFY(!model->siguiente());
        QVERIFY(!model->textoAvance());
        // Nothing consumed the flag; closing the page clears it.
        QVERIFY(m_store->autoplayNextOpen());
        m_store->closeDetail();
        QVERIFY(!m_store->autoplayNextOpen());
        // So does a change of section, which closes the page.
        m_store->setAutoplayNextOpen(true);
        m_store->open(series());
        QVERIFY(m_store->autoplayNextOpen());
        m_store->setSection(AppSection::movies);
        QVERIFY(!m_store->openedItem());
        QVERIFY(!m_store->autoplayNextOpen());
    }

    void failureAfterSuccessKeepsTheSeasons()
    {
        auto model = loadedPage();
        // A retry shows loading and clears any earlier error.
        model->retry();
        QVERIFY(model->loading());
        QVERIFY(!model->loadError());
        m_world->fail(1, FakeWorld::Answer(XtreamError::accountDisabled(u"Disabled"_s)));
        QTRY_VERIFY(!model->loading());
        QCOMPARE(model->loadErrorText(), XtreamError::accountDisabled(u"Disabled"_s).message());
        // The failed retry keeps both seasons, with season 1's three rows still shown.
        QCOMPARE(model->seasons().size(), 2);
        QCOMPARE(model->episodes()->rowCount(), 3);
    }

    void transportFailureUsesTheProgramsWords()
    {
        auto model = openPage();
        m_world->fail(0, FakeWorld::Answer(TransportError { QNetworkReply::ConnectionRefusedError, transportErrorMessage(QNetworkReply::ConnectionRefusedError) }));
        QTRY_VERIFY(!model->loading());
        QCOMPARE(model->loadErrorText(), transportErrorMessage(QNetworkReply::ConnectionRefusedError));
        // The error text must not contain the server's address.
        QVERIFY(!model->loadErrorText().contains(u"127.0.0.1"_s));
    }

    // The page switches item while its first load is pending; the second answer arrives first with
    // one season, and the late first answer must change neither the seasons nor the name.
    void answerForAPreviousItemIsDropped()
    {
        auto model = openPage();
        m_store->open(series(otherSeriesID));
        model->setItemID(otherSeriesID);
        QCOMPARE(m_world->loadedItems, (QStringList { seriesID, otherSeriesID }));
        QList<Season> other = fixtureSeasons().mid(0, 1);
        m_world->succeed(1, other);
        QTRY_COMPARE(model->seasons().size(), 1);
        m_world->succeed(0);
        // Lets any queued continuation from the late answer run before the checks.
        QTest::qWait(50);
        QCoreApplication::processEvents();
        QCOMPARE(model->seasons().size(), 1);
        QCOMPARE(model->seriesName(), u"Otra serie"_s);
    }

    // The page is destroyed before its retry is answered; the answer must then be handled without
    // touching it.
    void retryOfAPageThatWentAwayAppliesNothing()
    {
        auto model = loadedPage();
        model->retry();
        const auto promise = m_world->loads.at(1);
        model.reset();
        m_world->fail(1, FakeWorld::Answer(XtreamError::accountDisabled(u"Disabled"_s)));
        QTest::qWait(20);
        QVERIFY(promise->future().isFinished());
    }

    void restorePending_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QStringList>("watched");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("plays");

        // Opened from recents, the history episode plays; from the catalogue, its season is only
        // selected. The flag starts the episode in progress, or else the next unwatched one, S2E1,
        // with no resume point.
        QTest::newRow("from recents") << u"recents"_s << false << u"S1E2"_s << QStringList() << u"s-1"_s << u"S1E2"_s;
        QTest::newRow("from the catalogue") << u"series"_s << false << u"S2E3"_s << QStringList() << u"s-2"_s << QString();
        QTest::newRow("asked to play, in progress") << u"series"_s << true << u"S2E3"_s << QStringList() << u"s-2"_s << u"S2E3"_s;
        QTest::newRow("asked to play, next unwatched") << u"series"_s << true << QString()
                                                       << QStringList { u"S1E1"_s, u"S1E2"_s, u"S1E3"_s } << u"s-2"_s << u"S2E1"_s;
        QTest::newRow("not asked, next unwatched") << u"series"_s << false << QString() << QStringList { u"S1E1"_s, u"S1E2"_s, u"S1E3"_s }
                                                   << u"s-2"_s << QString();
    }
    void restorePending()
    {
        QFETCH(QString, section);
        QFETCH(bool, flag);
        QFETCH(QString, history);
        QFETCH(QStringList, watched);
        QFETCH(QString, selected);
        QFETCH(QString, plays);
        for (const QString &name : watched)
            watch(name);
        if (!history.isEmpty())
            AppStoreTestAccess::setRecents(*m_store, { historyEntry(history, 754, 2700) });
        m_store->setSectionName(section);
        m_store->setAutoplayNextOpen(flag);
        auto model = loadedPage();
        QCOMPARE(model->selectedSeasonIDText(), selected);
        QCOMPARE(model->episodes()->rowCount(), selected == u"s-1"_s ? 3 : 8);
        QCOMPARE(model->playing().has_value(), !plays.isEmpty());
        if (!plays.isEmpty()) {
            QCOMPARE(model->playingEpisodeID().value_or(QString()), fixtureEpisode(plays).id);
            // Only the episode taken from the history resumes from a position.
            QCOMPARE(model->playing()->resumeAt.has_value(), plays == history);
            QVERIFY(!m_store->detailOverview());
        }
        // The first successful load consumes the flag.
        QVERIFY(!m_store->autoplayNextOpen());
    }

    // After a failed load the flag stays for a retry; the retry's success plays S1E2, the first
    // unwatched episode, and consumes the flag. A page that fails and then closes must clear the
    // flag, so the next title opened is not started.
    void flagSurvivesAFailedLoadForARetryOnly()
    {
        watch(u"S1E1"_s);
        m_store->setAutoplayNextOpen(true);
        auto model = openPage();
        m_world->fail(0, FakeWorld::Answer(XtreamError::accountDisabled(u"Disabled"_s)));
        QTRY_VERIFY(!model->loading());
        QVERIFY(m_store->autoplayNextOpen());
        model->retry();
        m_world->succeed(1);
        QTRY_VERIFY(model->isPlaying());
        QCOMPARE(model->playingEpisodeID().value_or(QString()), fixtureEpisode(u"S1E2"_s).id);
        QVERIFY(!m_store->autoplayNextOpen());

        // A failed load, then the page closes: the next title opened is not started.
        m_store->closeDetail();
        model.reset();
        m_store->setAutoplayNextOpen(true);
        auto again = openPage();
        // Index 2 is the third load: the first page's load, its retry, then this page's load.
        m_world->fail(2, FakeWorld::Answer(XtreamError::accountDisabled(u"Disabled"_s)));
        QTRY_VERIFY(!again->loading());
        m_store->closeDetail();
        again.reset();
        m_store->open(series(u"movie-4"_s));
        QVERIFY(!m_store->autoplayNextOpen());
    }

    void backTokenReturnsToTheOverview()
    {
        auto model = loadedPage();
        model->play(fixtureEpisode(u"S1E1"_s));
        QVERIFY(!m_store->detailOverview());
        // Raising the back token stops playback and returns to the overview.
        m_store->setDetailBackToken(m_store->detailBackToken() + 1);
        QVERIFY(!model->isPlaying());
        QVERIFY(!model->playingEpisodeID());
        QVERIFY(m_store->detailOverview());
        QVERIFY(m_store->detailHasOverview());
    }

    // Season 1 is requested on load and season 2 once it is selected. Season 2's answer arrives
    // first; the late answer for season 1, no longer shown, must be dropped.
    void tmdbSeasonsArrivingOutOfOrder()
    {
        m_world->hasKey = true;
        auto model = loadedPage();
        QTRY_COMPARE(m_world->seasonRequests.size(), 1);
        QCOMPARE(m_world->seasonRequests.at(0).first, 1);
        model->selectSeason(u"s-2"_s);
        QTRY_COMPARE(m_world->seasonRequests.size(), 2);
        QCOMPARE(m_world->seasonRequests.at(1).first, 2);
        FakeWorld::answerSeason(m_world->seasonRequests.at(1).second, { { 4, tmdbEpisode(4, u"La cuarta"_s) } });
        QTRY_COMPARE(model->tmdbEpisodes().size(), 1);
        FakeWorld::answerSeason(m_world->seasonRequests.at(0).second, { { 1, tmdbEpisode(1, u"Piloto"_s) }, { 2, tmdbEpisode(2, u"B"_s) } });
        QTest::qWait(20);
        QCoreApplication::processEvents();
        QCOMPARE(model->tmdbEpisodes().size(), 1);
        QCOMPARE(model->tmdbEpisodes().value(4).name.value_or(QString()), u"La cuarta"_s);
        // Row 3 is the fourth episode, named by the season 2 answer.
        QCOMPARE(model->episodes()->get(3, u"title"_s).toString(), u"La cuarta"_s);
        QCOMPARE(model->tmdbBackdrop().value_or(QUrl()), QUrl(u"https://image.example/backdrop.jpg"_s));
    }

    // The answer for season 1 without episode 2 leaves the playing episode unnamed and emits no
    // change. Going to season 2 and back makes a third request, whose answer names the episode
    // while keeping its address, so the player host makes no new engine choice.
    void namingThePlayingEpisode()
    {
        m_world->hasKey = true;
        auto model = loadedPage();
        QTRY_COMPARE(m_world->seasonRequests.size(), 1);
        model->play(fixtureEpisode(u"S1E2"_s));
        QVERIFY(!model->playing()->episodeName);
        PlayerHostModel host;
        host.setRequest(*model->playing());
        host.appear();
        const int choices = host.choices();
        const QUrl address = model->playing()->url;
        QSignalSpy playingChanges(model.get(), &SeriesDetailModel::playingChanged);

        // An entry for another episode: the generic title stays unnamed.
        FakeWorld::answerSeason(m_world->seasonRequests.at(0).second, { { 1, tmdbEpisode(1, u"Piloto"_s) } });
        QTRY_COMPARE(model->tmdbEpisodes().size(), 1);
        QVERIFY(!model->playing()->episodeName);
        QCOMPARE(playingChanges.count(), 0);

        // Its own name arrives (another season shown and back).
        model->selectSeason(u"s-2"_s);
        model->selectSeason(u"s-1"_s);
        // The third request is for season 1 again, after the s-2 and s-1 selections.
        QTRY_COMPARE(m_world->seasonRequests.size(), 3);
        FakeWorld::answerSeason(m_world->seasonRequests.at(2).second, { { 1, tmdbEpisode(1, u"Piloto"_s) }, { 2, tmdbEpisode(2, u"El sótano"_s) } });
        QTRY_COMPARE(model->playing()->episodeName.value_or(QString()), u"El sótano"_s);
        QCOMPARE(model->playing()->url, address);
        QCOMPARE(model->navigation().previousTitle.value_or(QString()), u"Anterior: Piloto"_s);
        // The player host sees the same address: no new engine choice, no reload.
        host.setRequest(*model->playing());
        QCOMPARE(host.choices(), choices);
    }

    // A watched mark must update rows through dataChanged without a reset, while changing season
    // resets the model once and moves the selected tab.
    void rowsFollowMarksWithoutReset()
    {
        auto model = loadedPage();
        QAbstractItemModelTester tester(model->episodes());
        QSignalSpy resets(model->episodes(), &QAbstractItemModel::modelReset);
        QSignalSpy changes(model->episodes(), &QAbstractItemModel::dataChanged);
        watch(u"S1E2"_s);
        QVERIFY(changes.count() >= 1);
        QCOMPARE(resets.count(), 0);
        QVERIFY(model->episodes()->get(1, u"isWatched"_s).toBool());
        model->selectSeason(u"s-2"_s);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model->episodes()->rowCount(), 8);
        QVERIFY(model->seasonTabs()->selectedAt(1));
        QVERIFY(!model->seasonTabs()->selectedAt(0));
    }

    void fichaTakesTheSeriesDetails()
    {
        auto model = loadedPage();
        const MediaItem completed = model->ficha();
        QCOMPARE(completed.details->plot.value_or(QString()), u"Argumento."_s);
        QCOMPARE(urlOf(completed.details->backdrop).value_or(QUrl()), QUrl(u"https://panel.example/backdrop.jpg"_s));
        // The panel backdrop is the overview rows' artwork when the episode has no still.
        QCOMPARE(model->episodes()->get(0, u"art"_s).toString(), u"https://panel.example/backdrop.jpg"_s);
    }
};

QTEST_MAIN(SeriesDetailModelTest)
#include "tst_seriesdetailmodel.moc"
