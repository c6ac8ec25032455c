/*
 * Tests the playback side of AppStore: filling, focusing, muting and emptying the four player
 * slots, theatre mode and the timed hiding of the window chrome. It also covers the stream
 * requests built for list items, panel channels, movies and episodes, and the detail loaders that
 * ask a panel server. Each test starts from a cleared data folder and a fresh in-memory keychain,
 * installed in init and removed in cleanup. makeStore writes the keychain entry and the playlist
 * and history files before it constructs the store. Timers come from ManualTimers, so a pending
 * hide runs only when a test fires it.
 */
#include "FakePanel.h"
#include "StoreTestSupport.h"
#include "TestEnvironment.h"
#include "TestServer.h"

#include "foundation/Keychain.h"
#include "model/PanelStreamAddress.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace StoreTest;

namespace {

// Holds URL-reserved characters, so the URL checks below also prove the password is
// percent-encoded within its path segment.
const QString panelPassword = QStringLiteral("cl@ve/secreta");

// A live request whose URL is built from the title. slotTitles reads the title back to tell which
// request sits in which slot.
PlaybackRequest requestNamed(const QString &title)
{
    PlaybackRequest request;
    request.url = QUrl(QStringLiteral("http://streams.example/") + title + QStringLiteral(".ts"));
    request.title = title;
    request.isLive = true;
    return request;
}

Playlist listPlaylist(const QString &name)
{
    Playlist playlist;
    playlist.name = name;
    playlist.kind = PlaylistKind::remoteURL;
    playlist.sourceURLString = QStringLiteral("http://lists.example/tv.m3u");
    return playlist;
}

// A history record for an item of the given playlist. Its position is what a later stream request
// may resume from.
RecentEntry historyEntry(const Playlist &playlist, const QString &itemID, double position)
{
    RecentEntry entry;
    entry.playlistID = playlist.id;
    entry.itemID = itemID;
    entry.title = itemID;
    entry.url = QUrl(QStringLiteral("http://streams.example/") + itemID);
    entry.position = position;
    entry.duration = 5400;
    entry.watchedAt = QDateTime(QDate(2026, 3, 1), QTime(20, 0), QTimeZone::utc());
    return entry;
}

// recents defaults to empty, yet recents.json is always written, so each store starts from exactly
// the history given.
void writeLibrary(const QList<Playlist> &playlists, const QList<RecentEntry> &recents = {})
{
    writeFile(QStringLiteral("playlists.json"), QJsonDocument(Playlist::listToJson(playlists).toArray()).toJson());
    writeFile(QStringLiteral("recents.json"), QJsonDocument(RecentEntry::listToJson(recents).toArray()).toJson());
}

// A panel movie whose "mkv" container extension and year must appear as the URL's extension and as
// the request's subtitle.
MediaItem panelMovie()
{
    MediaItem movie = item(MediaKind::movie, QStringLiteral("100003"), QStringLiteral("Película 4"));
    movie.details.edit().year = QStringLiteral("1983");
    movie.group.set(&MediaGroup::groupTitle, QStringLiteral("Estrenos"));
    movie.group.set(&MediaGroup::containerExtension, QStringLiteral("mkv"));
    movie.logo = AddressText::of(QUrl(QStringLiteral("http://img.example/p4.jpg")));
    return movie;
}

} // namespace

class PlaybackTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Held both here and by the Keychain backend; init replaces it with a new one for each test.
    std::shared_ptr<MemoryKeychain> m_keychain;
    ManualTimers m_timers;

    // The store with one panel playlist (selected) and one list playlist.
    std::unique_ptr<AppStore> makeStore(const Playlist &panel, const Playlist &list, const QList<RecentEntry> &recents = {})
    {
        // Stores the password under the panel's id text, where the store looks for it when it
        // builds panel stream URLs.
        Keychain::set(panelPassword, panel.idText());
        writeLibrary({ panel, list }, recents);
        return std::make_unique<AppStore>(m_timers.factory());
    }

    // A store with no playlist, only for the slot rules.
    std::unique_ptr<AppStore> emptyStore() { return std::make_unique<AppStore>(m_timers.factory()); }

    // Compares the number of timers made before and after the action. It returns the newest timer
    // if the action made any, otherwise nullptr; when an action makes several, only the last is
    // returned.
    ManualTimer *timerMadeBy(const std::function<void()> &action)
    {
        const size_t before = m_timers.made.size();
        action();
        return m_timers.made.size() > before ? m_timers.made.back() : nullptr;
    }

    // Assigns requests titled "0", "1" and so on to slots 0 up to count-1. Because assign focuses
    // its slot, the last slot filled ends up active.
    static void fillSlots(AppStore &store, int count)
    {
        for (int slot = 0; slot < count; ++slot)
            store.assign(requestNamed(QString::number(slot)), slot);
    }

    // Lists every slot, shown or not, with "-" for an empty one, so a two-slot layout still yields
    // four titles.
    static QStringList slotTitles(const AppStore &store)
    {
        QStringList titles;
        for (const auto &slot : store.playerSlots())
            titles.append(slot ? slot->title : QStringLiteral("-"));
        return titles;
    }

private Q_SLOTS:
    void init()
    {
        // Clearing the folder and installing a new keychain keeps playlists, settings and
        // passwords from one test out of the next.
        clearDataFolder();
        m_keychain = std::make_shared<MemoryKeychain>();
        Keychain::setBackend(m_keychain);
        // Clearing the record lets timerMadeBy count from zero in each test.
        m_timers.made.clear();
    }

    void cleanup() { Keychain::setBackend(nullptr); }

    // --- Slots -----------------------------------------------------------------------------

    void assignFillsASlotAndMakesItActive()
    {
        auto store = emptyStore();
        store->setLayout(MultiViewLayout::four);
        // One assign must emit slotsChanged exactly once.
        QSignalSpy slotsSpy(store.get(), &AppStore::slotsChanged);
        store->assign(requestNamed(QStringLiteral("a")), 2);
        QCOMPARE(slotTitles(*store), QStringList({ "-", "-", "a", "-" }));
        QCOMPARE(store->activeSlot(), 2);
        QCOMPARE(slotsSpy.count(), 1);

        store->assign(requestNamed(QStringLiteral("b")), 2);
        QCOMPARE(slotTitles(*store), QStringList({ "-", "-", "b", "-" }));

        // Slot numbers outside 0 to 3 are ignored by both assign and closeSlot, leaving the titles
        // and the focus as they were.
        store->assign(requestNamed(QStringLiteral("x")), 4);
        store->assign(requestNamed(QStringLiteral("x")), -1);
        store->closeSlot(4);
        store->closeSlot(-1);
        QCOMPARE(slotTitles(*store), QStringList({ "-", "-", "b", "-" }));
        QCOMPARE(store->activeSlot(), 2);
    }

    void playNextFillsTheFirstEmptyShownSlotThenReplacesTheActive()
    {
        const Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        auto store = makeStore(panel, listPlaylist(QStringLiteral("Lista")));
        store->setLayout(MultiViewLayout::two);
        const MediaItem first = item(MediaKind::live, QStringLiteral("1"), QStringLiteral("Uno"));
        const MediaItem second = item(MediaKind::live, QStringLiteral("2"), QStringLiteral("Dos"));
        const MediaItem third = item(MediaKind::radio, QStringLiteral("3"), QStringLiteral("Tres"));

        // Opening a live item plays it at once in slot 0 rather than only showing it.
        store->open(first);
        QCOMPARE(slotTitles(*store), QStringList({ "Uno", "-", "-", "-" }));
        store->playNext(second);
        QCOMPARE(slotTitles(*store), QStringList({ "Uno", "Dos", "-", "-" }));
        QCOMPARE(store->activeSlot(), 1);
        // Both shown slots are filled: slots 2 and 3 are not shown, so the active one is replaced.
        store->playNext(third);
        QCOMPARE(slotTitles(*store), QStringList({ "Uno", "Tres", "-", "-" }));
        QCOMPARE(store->filledSlots(), 2);
        QCOMPARE(store->property("filledSlots").toInt(), 2);

        // Closing the active slot moves focus to slot 0, so the next open replaces what plays
        // there.
        store->closeSlot(1);
        QCOMPARE(store->activeSlot(), 0);
        store->open(second);
        QCOMPARE(slotTitles(*store), QStringList({ "Dos", "-", "-", "-" }));
    }

    void openShowsTitlesAndPlaysChannels()
    {
        const Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        auto store = makeStore(panel, listPlaylist(QStringLiteral("Lista")));
        const MediaItem series = item(MediaKind::series, QStringLiteral("5000"), QStringLiteral("Rivera"));

        // Movies and series only become the opened item: open leaves every slot empty.
        store->open(panelMovie());
        QCOMPARE(store->openedItem(), panelMovie());
        store->open(series);
        QCOMPARE(store->openedItem(), series);
        QCOMPARE(store->filledSlots(), 0);

        // A series yields no stream request, so playNext has nothing to play; the movie does yield
        // one and lands in slot 0.
        store->playNext(series);
        QCOMPARE(store->filledSlots(), 0);
        store->playNext(panelMovie());
        QCOMPARE(store->playerSlots().at(0)->title, QStringLiteral("Película 4"));
    }

    void nothingPlaysWithoutARequest()
    {
        // With no playlist selected no stream request can be built, so neither open nor playNext
        // fills a slot.
        auto store = emptyStore();
        store->open(item(MediaKind::live, QStringLiteral("1"), QStringLiteral("Uno")));
        store->playNext(item(MediaKind::live, QStringLiteral("1"), QStringLiteral("Uno")));
        QCOMPARE(store->filledSlots(), 0);
    }

    void smallerLayoutEmptiesTheHiddenSlots()
    {
        auto store = emptyStore();
        store->setLayout(MultiViewLayout::four);
        fillSlots(*store, 4);
        QCOMPARE(store->activeSlot(), 3);

        // Shrinking to one slot empties the hidden slots 1 to 3 and moves focus to 0. Growing
        // again does not bring them back.
        store->setLayout(MultiViewLayout::one);
        QCOMPARE(slotTitles(*store), QStringList({ "0", "-", "-", "-" }));
        QCOMPARE(store->activeSlot(), 0);

        store->setLayout(MultiViewLayout::four);
        QCOMPARE(slotTitles(*store), QStringList({ "0", "-", "-", "-" }));
        QCOMPARE(store->filledSlots(), 1);
    }

    void closingTheActiveSlotFocusesTheFirstFilledOne()
    {
        auto store = emptyStore();
        store->setLayout(MultiViewLayout::two);
        fillSlots(*store, 2);
        store->setActiveSlot(0);

        // Closing the active slot focuses the first filled one. Once none is left, focus stays on
        // the closed slot, here 1.
        store->closeSlot(0);
        QCOMPARE(store->activeSlot(), 1);
        store->closeSlot(1);
        QCOMPARE(store->activeSlot(), 1);
        QCOMPARE(store->filledSlots(), 0);
    }

    void closingAnotherSlotKeepsTheFocus()
    {
        auto store = emptyStore();
        store->setLayout(MultiViewLayout::four);
        fillSlots(*store, 3);
        // Closing a slot that is not active leaves focus on slot 2, the last one filled.
        store->closeSlot(0);
        QCOMPARE(store->activeSlot(), 2);
    }

    void closeAllSlotsKeepsTheLayout()
    {
        auto store = emptyStore();
        store->setLayout(MultiViewLayout::four);
        fillSlots(*store, 4);
        store->closeAllSlots();
        QCOMPARE(store->filledSlots(), 0);
        QCOMPARE(store->activeSlot(), 0);
        QCOMPARE(store->layout(), MultiViewLayout::four);
    }

    // In the one-slot layout no slot is muted. With more slots, every slot except the active one
    // is muted, including empty and hidden ones.
    void onlyTheActiveSlotHasSound_data()
    {
        QTest::addColumn<MultiViewLayout>("layout");
        QTest::addColumn<int>("active");
        QTest::addColumn<QList<bool>>("muted");
        QTest::newRow("one") << MultiViewLayout::one << 0 << QList<bool>({ false, false, false, false });
        QTest::newRow("two, first active") << MultiViewLayout::two << 0 << QList<bool>({ false, true, true, true });
        QTest::newRow("two, second active") << MultiViewLayout::two << 1 << QList<bool>({ true, false, true, true });
        QTest::newRow("four, last active") << MultiViewLayout::four << 3 << QList<bool>({ true, true, true, false });
    }

    void onlyTheActiveSlotHasSound()
    {
        QFETCH(MultiViewLayout, layout);
        QFETCH(int, active);
        QFETCH(QList<bool>, muted);
        auto store = emptyStore();
        store->setLayout(layout);
        // Fills as many slots as the layout's raw value before choosing the active one.
        fillSlots(*store, multiViewLayoutRaw(layout));
        store->setActiveSlot(active);
        for (int slot = 0; slot < AppStore::slotCount; ++slot)
            QCOMPARE(store->isMuted(slot), muted.at(slot));
    }

    void changingThePlaylistEmptiesTheSlotsButKeepsTheLayout()
    {
        const Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        const Playlist list = listPlaylist(QStringLiteral("Lista"));
        auto store = makeStore(panel, list);
        store->setLayout(MultiViewLayout::two);
        fillSlots(*store, 2);
        // Switching to another playlist empties all slots and resets focus to 0.
        store->setSelectedPlaylistID(list.id);
        QCOMPARE(store->filledSlots(), 0);
        QCOMPARE(store->activeSlot(), 0);
        QCOMPARE(store->layout(), MultiViewLayout::two);
    }

    // --- Theatre mode and the window chrome ------------------------------------------------

    void chromeHidesAfterIdleTimeInTheatreMode()
    {
        auto store = emptyStore();
        store->setShowInspector(true);
        // Entering theatre hides the inspector and the side panel and makes a hide timer of 2500
        // ms.
        ManualTimer *hide = timerMadeBy([&] { store->toggleTheater(); });
        QVERIFY(store->theater());
        QVERIFY(!store->showInspector());
        QVERIFY(!store->showSidePanel());
        // No filled slot: the stage keeps its size.
        QVERIFY(!store->stageExpanded());
        QVERIFY(store->chromeVisible());
        QVERIFY(hide);
        QCOMPARE(hide->lastDelay, std::chrono::milliseconds(2500));

        // Firing the timer runs the hide as an ended idle wait would.
        hide->fire();
        QVERIFY(!store->chromeVisible());

        // Activity shows the chrome and starts the wait again with a new timer.
        ManualTimer *again = timerMadeBy([&] { store->noteMouseActivity(); });
        QVERIFY(store->chromeVisible());
        QVERIFY(again && again->isActive());
        again->fire();
        QVERIFY(!store->chromeVisible());
    }

    void activityReplacesThePendingHide()
    {
        auto store = emptyStore();
        // The QPointer tracks the first timer so its deletion can be observed.
        QPointer<ManualTimer> first = timerMadeBy([&] { store->toggleTheater(); });
        QVERIFY(first);
        ManualTimer *second = timerMadeBy([&] { store->noteMouseActivity(); });
        // The replaced hide is gone and can never fire.
        QVERIFY(first.isNull());
        QVERIFY(second->isActive());
        QVERIFY(store->chromeVisible());
    }

    void chromeStaysWithoutTheatreOrFullScreen()
    {
        auto store = emptyStore();
        store->setChromeVisible(false);
        // Outside theatre and full screen, activity makes no hide timer but still shows the
        // chrome, and leaving the stage does not hide it.
        QCOMPARE(timerMadeBy([&] { store->noteMouseActivity(); }), nullptr);
        QVERIFY(store->chromeVisible());
        store->mouseLeftStage();
        QVERIFY(store->chromeVisible());
    }

    void fullScreenHidesTheChromeToo()
    {
        auto store = emptyStore();
        // Full screen alone is enough for activity to start a hide timer.
        store->setIsFullScreen(true);
        ManualTimer *hide = timerMadeBy([&] { store->noteMouseActivity(); });
        QVERIFY(hide);
        hide->fire();
        QVERIFY(!store->chromeVisible());
    }

    void leavingTheStageHidesAtOnce()
    {
        auto store = emptyStore();
        QPointer<ManualTimer> hide = timerMadeBy([&] { store->toggleTheater(); });
        // Leaving the stage in theatre mode hides the chrome at once and deletes the pending
        // timer.
        store->mouseLeftStage();
        QVERIFY(!store->chromeVisible());
        QVERIFY(hide.isNull());
    }

    void leavingTheatreShowsTheChromeForGood()
    {
        auto store = emptyStore();
        fillSlots(*store, 1);
        QPointer<ManualTimer> hide = timerMadeBy([&] { store->toggleTheater(); });
        // One filled slot is enough for theatre mode to expand the stage.
        QVERIFY(store->stageExpanded());
        hide->fire();
        QVERIFY(!store->chromeVisible());

        QPointer<ManualTimer> pending = timerMadeBy([&] { store->noteMouseActivity(); });
        // Leaving theatre shows the chrome and deletes the pending hide.
        store->toggleTheater();
        QVERIFY(!store->theater());
        QVERIFY(store->chromeVisible());
        QVERIFY(pending.isNull());
        // Leaving restores neither the side panel nor the stage size.
        QVERIFY(!store->showSidePanel());
        QVERIFY(store->stageExpanded());
    }

    void closingTheDetailLeavesTheatreMode()
    {
        const Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        auto store = makeStore(panel, listPlaylist(QStringLiteral("Lista")));
        store->open(panelMovie());
        store->setDetailOverview(true);
        store->setDetailHasOverview(true);
        QPointer<ManualTimer> hide = timerMadeBy([&] { store->toggleTheater(); });
        hide->fire();

        // closeDetail clears the opened item and both overview flags and also leaves theatre. It
        // brings back the side panel, keeps the inspector off and shows the chrome.
        store->closeDetail();
        QVERIFY(!store->openedItem());
        QVERIFY(!store->detailOverview());
        QVERIFY(!store->detailHasOverview());
        QVERIFY(!store->theater());
        QVERIFY(!store->showInspector());
        QVERIFY(store->showSidePanel());
        QVERIFY(store->chromeVisible());
    }

    // --- Stream requests -------------------------------------------------------------------

    void listItemPlaysItsOwnAddress_data()
    {
        // resume is empty for live channels and radio stations, and holds the history position for
        // a movie.
        QTest::addColumn<MediaKind>("kind");
        QTest::addColumn<bool>("live");
        QTest::addColumn<std::optional<double>>("resume");
        QTest::newRow("channel") << MediaKind::live << true << std::optional<double>();
        QTest::newRow("station") << MediaKind::radio << true << std::optional<double>();
        QTest::newRow("movie") << MediaKind::movie << false << std::optional<double>(754.5);
    }

    void listItemPlaysItsOwnAddress()
    {
        QFETCH(MediaKind, kind);
        QFETCH(bool, live);
        QFETCH(std::optional<double>, resume);
        const Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        const Playlist list = listPlaylist(QStringLiteral("Lista"));
        MediaItem entry = item(kind, QStringLiteral("7"), QStringLiteral("Canal 7"));
        entry.directURL = AddressText::of(QUrl(QStringLiteral("http://streams.example/7.m3u8")));
        entry.group.set(&MediaGroup::groupTitle, QStringLiteral("Noticias"));
        entry.logo = AddressText::of(QUrl(QStringLiteral("http://img.example/7.png")));
        entry.details.edit().year = QStringLiteral("2001");
        // The history entry belongs to the list playlist at 754.5 seconds; only the movie row
        // expects to resume from it.
        auto store = makeStore(panel, list, { historyEntry(list, entry.id, 754.5) });
        // The list playlist is selected so the request is built against it rather than the panel.
        store->setSelectedPlaylistID(list.id);

        const std::optional<PlaybackRequest> request = store->streamRequest(entry);
        QVERIFY(request);
        PlaybackRequest expected;
        // A list item plays its own directURL, and its subtitle comes from its group title, not
        // its year. itemKey joins the playlist id text and the item id with "|".
        expected.url = entry.directURL->url();
        expected.title = QStringLiteral("Canal 7");
        expected.subtitle = QStringLiteral("Noticias");
        expected.isLive = live;
        expected.resumeAt = resume;
        expected.itemKey = list.idText() + QStringLiteral("|") + entry.id;
        expected.playlistID = list.id;
        expected.itemID = entry.id;
        expected.logo = urlOf(entry.logo);
        expected.kind = kind;
        QCOMPARE(*request, expected);
    }

    void panelChannelPlaysInTheLiveFormatOfTheSettings()
    {
        const Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        MediaItem channel = item(MediaKind::live, QStringLiteral("1001"), QStringLiteral("La 1"));
        channel.group.set(&MediaGroup::groupTitle, QStringLiteral("Nacionales"));
        auto store = makeStore(panel, listPlaylist(QStringLiteral("Lista")), { historyEntry(panel, channel.id, 300) });
        // The default live format is HLS, which gives the channel URL an .m3u8 extension.
        QCOMPARE(store->settings().liveFormat, LiveFormat::hls);

        std::optional<PlaybackRequest> request = store->streamRequest(channel);
        QVERIFY(request);
        // The URL is built from the panel server, the username, the percent-encoded password and
        // the stream id. A live channel ignores its history position of 300, so resumeAt stays
        // empty.
        QCOMPARE(request->url.toString(QUrl::FullyEncoded), QStringLiteral("http://127.0.0.1:9/live/usuario/cl%40ve%2Fsecreta/1001.m3u8"));
        QCOMPARE(request->subtitle, QStringLiteral("Nacionales"));
        QVERIFY(request->isLive);
        QVERIFY(!request->resumeAt);
        QCOMPARE(request->kind, MediaKind::live);
        QCOMPARE(request->itemKey, panel.idText() + QStringLiteral("|live-1001"));

        QSignalSpy settingsSpy(store.get(), &AppStore::settingsChanged);
        // Toggling switches HLS to TS, emits settingsChanged once and writes the value to
        // settings.json. Later URLs then end in .ts, and a second toggle returns to HLS.
        store->toggleLiveFormat();
        QCOMPARE(store->settings().liveFormat, LiveFormat::ts);
        QCOMPARE(settingsSpy.count(), 1);
        QVERIFY(readFile(QStringLiteral("settings.json")).contains("\"ts\""));
        request = store->streamRequest(channel);
        QVERIFY(request->url.path().endsWith(QStringLiteral("/1001.ts")));

        store->toggleLiveFormat();
        QCOMPARE(store->settings().liveFormat, LiveFormat::hls);
    }

    void panelMovieResumesFromHistoryWithItsYear()
    {
        const Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        // Only the entry whose id matches the movie, "movie-" plus its stream id, supplies the
        // resume position of 1234; the other entry is ignored.
        auto store = makeStore(panel, listPlaylist(QStringLiteral("Lista")),
            { historyEntry(panel, QStringLiteral("movie-1"), 10), historyEntry(panel, QStringLiteral("movie-100003"), 1234) });

        const std::optional<PlaybackRequest> request = store->streamRequest(panelMovie());
        QVERIFY(request);
        // A panel movie uses its container extension in the URL and its year as subtitle, and
        // leaves every series and episode field empty.
        QCOMPARE(
            request->url.toString(QUrl::FullyEncoded), QStringLiteral("http://127.0.0.1:9/movie/usuario/cl%40ve%2Fsecreta/100003.mkv"));
        QCOMPARE(request->title, QStringLiteral("Película 4"));
        QCOMPARE(request->subtitle, QStringLiteral("1983"));
        QCOMPARE(request->resumeAt, 1234.0);
        QVERIFY(!request->isLive);
        QCOMPARE(request->kind, MediaKind::movie);
        QCOMPARE(request->logo, urlOf(panelMovie().logo));
        QVERIFY(!request->seriesItemID && !request->seasonNumber && !request->remoteURL && !request->episodeName);
    }

    void episodeRequestCarriesSeriesSeasonAndEpisode()
    {
        const Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        MediaItem series = item(MediaKind::series, QStringLiteral("5000"), QStringLiteral("Rivera"));
        series.logo = AddressText::of(QUrl(QStringLiteral("http://img.example/rivera.jpg")));
        Episode episode;
        episode.id = QStringLiteral("ep-700105");
        episode.episodeID = QStringLiteral("700105");
        episode.title = QStringLiteral("El regreso");
        episode.seasonNumber = 1;
        episode.episodeNumber = 5;
        // History is keyed by "episode-" plus the episode id, not by episode.id, as the expected
        // itemID below shows.
        auto store
            = makeStore(panel, listPlaylist(QStringLiteral("Lista")), { historyEntry(panel, QStringLiteral("episode-700105"), 600) });

        std::optional<PlaybackRequest> request = store->streamRequest(episode, series);
        QVERIFY(request);
        // With no container extension the episode URL ends in .mp4. The title joins the series
        // name with the season and episode numbers, and the subtitle is the episode title.
        QCOMPARE(
            request->url.toString(QUrl::FullyEncoded), QStringLiteral("http://127.0.0.1:9/series/usuario/cl%40ve%2Fsecreta/700105.mp4"));
        QCOMPARE(request->title, QStringLiteral("Rivera · T1E5"));
        QCOMPARE(request->subtitle, QStringLiteral("El regreso"));
        QCOMPARE(request->resumeAt, 600.0);
        QCOMPARE(request->itemID, QStringLiteral("episode-700105"));
        QCOMPARE(request->itemKey, panel.idText() + QStringLiteral("|episode-700105"));
        QCOMPARE(request->kind, MediaKind::series);
        QCOMPARE(request->seriesItemID, QStringLiteral("series-5000"));
        QCOMPARE(request->seasonNumber, 1);
        QCOMPARE(request->episodeNumber, 5);
        // Without a still, the episode takes the series logo.
        QCOMPARE(request->logo, urlOf(series.logo));
        QVERIFY(!request->isLive);

        // A still replaces the logo and a container extension replaces .mp4. The new episode id
        // has no history, so resumeAt is empty.
        episode.still = QUrl(QStringLiteral("http://img.example/still.jpg"));
        episode.containerExtension = QStringLiteral("mkv");
        episode.episodeID = QStringLiteral("700106");
        request = store->streamRequest(episode, series);
        QCOMPARE(request->logo, episode.still);
        QVERIFY(request->url.path().endsWith(QStringLiteral("/700106.mkv")));
        QVERIFY(!request->resumeAt);
    }

    void noRequestWithoutAnAddress()
    {
        const Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        const Playlist list = listPlaylist(QStringLiteral("Lista"));
        auto store = makeStore(panel, list);
        const MediaItem series = item(MediaKind::series, QStringLiteral("5000"), QStringLiteral("Rivera"));
        // With the panel selected, a series item gives no request. With the list selected, neither
        // an item without directURL nor a default Episode gives one.
        QVERIFY(!store->streamRequest(series));

        store->setSelectedPlaylistID(list.id);
        QVERIFY(!store->streamRequest(item(MediaKind::live, QStringLiteral("3"), QStringLiteral("Sin dirección"))));
        QVERIFY(!store->streamRequest(Episode {}, series));

        // With no playlist selected, even an item with its own directURL gives no request.
        store->setSelectedPlaylistID(std::nullopt);
        MediaItem addressed = item(MediaKind::live, QStringLiteral("3"), QStringLiteral("Con dirección"));
        addressed.directURL = AddressText::of(QUrl(QStringLiteral("http://streams.example/3.ts")));
        QVERIFY(!store->streamRequest(addressed));
    }

    void highlightsAreTheFirstItemsOfAKind()
    {
        const Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        auto store = makeStore(panel, listPlaylist(QStringLiteral("Lista")));
        // No highlights exist before any content is stored.
        QVERIFY(store->highlights(MediaKind::movie, 2).isEmpty());
        const QList<MediaItem> movies = { item(MediaKind::movie, QStringLiteral("1"), QStringLiteral("A")),
            item(MediaKind::movie, QStringLiteral("2"), QStringLiteral("B")),
            item(MediaKind::movie, QStringLiteral("3"), QStringLiteral("C")) };
        // Stores the catalogue for the panel directly. highlights then returns the first movies in
        // catalogue order, all of them when the limit exceeds the count, and nothing for a kind
        // with no items.
        AppStoreTestAccess::storeContent(*store, panel.id, catalogue(movies));
        QCOMPARE(store->highlights(MediaKind::movie, 2), movies.mid(0, 2));
        QCOMPARE(store->highlights(MediaKind::movie, 10), movies);
        QVERIFY(store->highlights(MediaKind::live, 2).isEmpty());
    }

    // --- Detail loaders --------------------------------------------------------------------

    void loadersAskTheSelectedPanel()
    {
        // A local test server runs a fake panel that expects the same password, and the panel
        // playlist points at it.
        TestServer server;
        QVERIFY(server.start());
        FakePanelOptions options;
        options.password = panelPassword;
        const FakePanel fake(options);
        fake.install(server);
        Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        panel.serverURL = server.baseUrl().toString();
        panel.username = options.username;
        auto store = makeStore(panel, listPlaylist(QStringLiteral("Lista")));

        const MediaItem series = item(MediaKind::series, FakePanel::seriesID(0), QStringLiteral("Serie 1"));
        // waitFor blocks until the loader finishes. The fake panel's first series has two seasons,
        // the second with five episodes, plus details.
        const auto info = waitFor(store->loadSeriesInfo(series));
        QVERIFY(info && *info);
        QCOMPARE(info->value().seasons.size(), 2);
        QCOMPARE(info->value().seasons.at(1).episodes.size(), 5);
        QVERIFY(info->value().details);

        const auto seasons = waitFor(store->loadSeasons(series));
        QVERIFY(seasons && *seasons);
        // loadSeasons must give the same seasons as loadSeriesInfo.
        QCOMPARE(seasons->value(), info->value().seasons);

        const auto movie
            = waitFor(store->loadMovieDetails(item(MediaKind::movie, FakePanel::movieStreamID(2), QStringLiteral("Película 3"))));
        QVERIFY(movie && *movie);
        QCOMPARE((*movie)->id, QStringLiteral("movie-") + FakePanel::movieStreamID(2));

        // The guide for the first live stream is asked for 3 entries and must return exactly 3.
        const auto guide = waitFor(store->loadEPG(panel.id, FakePanel::liveStreamID(0), 3));
        QVERIFY(guide);
        QCOMPARE(guide->size(), 3);
    }

    void panelErrorsReachOnlyTheSeriesLoaders()
    {
        TestServer server;
        QVERIFY(server.start());
        // Every panel API call answers with HTTP 503.
        server.route(QStringLiteral("/player_api.php"), TestResponse::text("Service Unavailable", 503));
        Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        panel.serverURL = server.baseUrl().toString();
        auto store = makeStore(panel, listPlaylist(QStringLiteral("Lista")));
        const MediaItem series = item(MediaKind::series, FakePanel::seriesID(0), QStringLiteral("Serie 1"));

        // The series info load fails with an XtreamError carrying HTTP 503. Seasons and movie
        // details fail too, while the guide gives an empty list rather than an error.
        const auto info = waitFor(store->loadSeriesInfo(series));
        QVERIFY(info && !*info);
        QVERIFY(info->xtreamError());
        QCOMPARE(*info->xtreamError(), XtreamError::http(503));
        const auto seasons = waitFor(store->loadSeasons(series));
        QVERIFY(seasons && !*seasons);
        const auto movie = waitFor(store->loadMovieDetails(item(MediaKind::movie, FakePanel::movieStreamID(2), QStringLiteral("P"))));
        QVERIFY(movie && !*movie);
        const auto guide = waitFor(store->loadEPG(panel.id, FakePanel::liveStreamID(0), 3));
        QVERIFY(guide && guide->isEmpty());
    }

    void loadersGiveNothingWithoutAPanel()
    {
        TestServer server;
        QVERIFY(server.start());
        const Playlist list = listPlaylist(QStringLiteral("Lista"));
        Playlist badPanel = panelPlaylist(QStringLiteral("Sin servidor"));
        badPanel.serverURL = QStringLiteral("http://");
        auto store = makeStore(badPanel, list);
        const MediaItem series = item(MediaKind::series, QStringLiteral("5000"), QStringLiteral("Serie"));
        const MediaItem movie = item(MediaKind::movie, QStringLiteral("1"), QStringLiteral("P"));

        // Repeats the checks with the host-less panel, the list playlist and no selection.
        for (const std::optional<QUuid> &selected :
            { std::optional<QUuid>(badPanel.id), std::optional<QUuid>(list.id), std::optional<QUuid>() }) {
            store->setSelectedPlaylistID(selected);
            const auto info = waitFor(store->loadSeriesInfo(series));
            // Without a usable panel, series loads succeed with no seasons and no details, while
            // movie details fail.
            QVERIFY(info && *info);
            QVERIFY(info->value().seasons.isEmpty());
            QVERIFY(!info->value().details);
            const auto seasons = waitFor(store->loadSeasons(series));
            QVERIFY(seasons && *seasons && seasons->value().isEmpty());
            const auto details = waitFor(store->loadMovieDetails(movie));
            QVERIFY(details && !*details);
        }
        // The guide is empty both for a list playlist and for a panel with no host.
        QVERIFY(waitFor(store->loadEPG(list.id, QStringLiteral("1"), 4))->isEmpty());
        QVERIFY(waitFor(store->loadEPG(badPanel.id, QStringLiteral("1"), 4))->isEmpty());
        QVERIFY(server.requests().isEmpty());
    }

    void guideOfARemovedPlaylistIsEmpty()
    {
        TestServer server;
        QVERIFY(server.start());
        const FakePanel fake;
        fake.install(server);
        Playlist panel = panelPlaylist(QStringLiteral("Panel"));
        panel.serverURL = server.baseUrl().toString();
        auto store = makeStore(panel, listPlaylist(QStringLiteral("Lista")));
        // Keeps only the list playlist, so the panel's id no longer names any playlist.
        AppStoreTestAccess::setPlaylists(*store, { store->playlists().at(1) });

        // Asking for the guide of the removed playlist's id gives an empty list and sends no
        // request to the server.
        const auto guide = waitFor(store->loadEPG(panel.id, FakePanel::liveStreamID(0), 4));
        QVERIFY(guide && guide->isEmpty());
        QVERIFY(server.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(PlaybackTest)
#include "tst_playback.moc"
