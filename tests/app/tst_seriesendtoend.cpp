// The series page in the real QML against the fake panel and the fake TMDB: a series opened from
// the history resumes its episode at once, the player names it from TMDB, previous and next and the
// next-episode card move through the season across both engines, an episode that ends gives way to
// the next, and Escape goes back to the list and then closes. The page is hosted by a small scene
// that does what the detail shell does with the back key.

#include "FakePanel.h"
#include "FakeTMDB.h"
#include "MediaFixtures.h"
#include "PlayerHostModel.h"
#include "QuickItemSearch.h"
#include "StageModel.h"
#include "TestEnvironment.h"
#include "TestServer.h"

#include "app/Application.h"
#include "app/Screenshots.h"
#include "app/detail/SeriesDetailModel.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "metadata/TMDBService.h"
#include "model/LibraryKey.h"
#include "playback/GstPlayerBackend.h"
#include "store/AppStore.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSslConfiguration>
#include <QTemporaryDir>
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
    height: 720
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

} // namespace

class SeriesEndToEndTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    TestServer m_server;
    FakeTMDB m_tmdb;
    MediaFixtures m_media;
    QTemporaryDir m_panelMedia;
    std::unique_ptr<FakePanel> m_panel;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QUuid m_playlistID;

    QQuickItem *item(const QString &name) const { return findVisibleItem(m_window->contentItem(), name); }
    SeriesDetailModel *page() const
    {
        QQuickItem *view = item(u"seriesDetailView"_s);
        return view ? qobject_cast<SeriesDetailModel *>(view->property("model").value<QObject *>()) : nullptr;
    }
    QQuickItem *playerScreen() const { return item(u"seriesPlayerScreen"_s); }
    PlayerHostModel *host() const
    {
        QQuickItem *screen = playerScreen();
        return screen ? qobject_cast<PlayerHostModel *>(screen->property("host").value<QObject *>()) : nullptr;
    }
    StageModel *stage() const
    {
        QQuickItem *screen = playerScreen();
        QQuickItem *stageItem = screen ? screen->property("stage").value<QQuickItem *>() : nullptr;
        return stageItem ? qobject_cast<StageModel *>(stageItem->property("model").value<QObject *>()) : nullptr;
    }
    QString playingEpisode() const { return page() ? page()->playingEpisodeIDText() : QString(); }
    static QString episodeID(int season, int episode) { return u"ep-"_s + FakePanel::episodeID(0, season, episode); }

    QPoint centreOf(QQuickItem *target) const
    {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    // Shows the stage's controls, then clicks the named control.
    void clickControl(const QString &name)
    {
        QQuickItem *target = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((target = item(name)) && target->isEnabled() && target->width() > 0, 10000);
        QTest::mouseMove(m_window.get(), centreOf(playerScreen()) + QPoint(5, 5));
        QTest::mouseMove(m_window.get(), centreOf(playerScreen()));
        QTRY_VERIFY_WITH_TIMEOUT(stage() && stage()->controlsShown(), 5000);
        QTest::qWait(350);
        target = item(name);
        QVERIFY(target);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(target));
    }
    // Seeks once the stream has started, again until the position is there (a player that has
    // just opened may not seek yet).
    void seekNearTheEnd(double seconds)
    {
        QTRY_VERIFY_WITH_TIMEOUT(stage() && stage()->isPlaying() && stage()->position() > 0.5, 20000);
        for (int attempt = 0; attempt < 20 && stage()->position() < seconds - 5; ++attempt) {
            stage()->seekTo(seconds);
            QTest::qWait(500);
        }
        QVERIFY2(stage()->position() >= seconds - 5, qPrintable(QString::number(stage()->position())));
    }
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
    void initTestCase()
    {
        GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
        PlayerHostModel::setLibVLCCheck([] { return true; });
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        Localized::setCurrent(AppLanguage::spanish);
        // The panel serves the 90 s clip: odd episodes as MPEG-TS (libVLC), even ones as MP4.
        QVERIFY(m_media.isValid());
        QVERIFY(!m_media.longMp4().isEmpty());
        QVERIFY(!m_media.longTs().isEmpty());
        QVERIFY(QFile::copy(m_media.longMp4(), m_panelMedia.filePath(u"episode.mp4"_s)));
        QVERIFY(QFile::copy(m_media.longTs(), m_panelMedia.filePath(u"episode.ts"_s)));
        FakePanelOptions options;
        options.liveChannels = 2;
        options.movies = 2;
        options.series = 2;
        options.categories = 1;
        options.episodesPerSeason = 5;
        options.episodeExtensions = { u"ts"_s, u"mp4"_s };
        options.mediaFolder = m_panelMedia.path();
        m_panel = std::make_unique<FakePanel>(options);
        QVERIFY(m_server.start());
        m_panel->install(m_server);
        QVERIFY(m_tmdb.start());
        QSslConfiguration::setDefaultConfiguration(m_tmdb.tls());
        TMDBService::shared().requests().setBasesForTesting(m_tmdb.apiBase(), m_tmdb.imageBase(), m_tmdb.tls());

        m_store = std::make_unique<AppStore>();
        NabrioApp::useStore(m_store.get());
        AppSettings settings = m_store->settings();
        settings.language = AppLanguage::spanish;
        settings.nextEpisodeLeadSeconds = 15;
        m_store->setSettings(settings);
        Playlist playlist;
        playlist.name = u"Panel de prueba"_s;
        playlist.kind = PlaylistKind::xtream;
        playlist.serverURL = m_server.baseUrl().toString();
        playlist.username = u"demo"_s;
        m_store->addPlaylist(playlist, u"secret"_s);
        QTRY_VERIFY_WITH_TIMEOUT(m_store->currentContent() && !m_store->isPreparing(), 20000);
        m_playlistID = *m_store->selectedPlaylistID();
        QFuture<TMDBService::KeyOutcome> outcome = TMDBService::shared().setKey(QLatin1String(FakeTMDB::validKey));
        QTRY_VERIFY_WITH_TIMEOUT(outcome.isFinished(), 10000);
        QVERIFY(outcome.result().saved);

        m_engine = std::make_unique<QQmlEngine>();
        NabrioApp::prepareEngine(*m_engine);
    }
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

    void theWholeRoadThroughASeason()
    {
        const MediaItem series = m_store->catalogItem(m_playlistID, u"series-"_s + FakePanel::seriesID(0)).value();
        // History on S1E2 at 30 s of 90.
        Episode second;
        second.episodeID = FakePanel::episodeID(0, 1, 2);
        second.id = u"ep-"_s + second.episodeID;
        second.seasonNumber = 1;
        second.episodeNumber = 2;
        second.containerExtension = u"mp4"_s;
        const std::optional<PlaybackRequest> earlier = m_store->streamRequest(second, series);
        QVERIFY(earlier);
        m_store->recordProgress(*earlier, 30, 90);
        QVERIFY(m_store->recentEntry(m_playlistID, u"episode-"_s + second.episodeID));

        // Opened from "Recientes".
        m_store->setSection(AppSection::recents);
        m_store->open(series);
        QQmlComponent component(m_engine.get());
        component.setData(sceneQml, QUrl(u"qrc:/SeriesEndToEnd.qml"_s));
        QObject *made = component.create();
        QVERIFY2(made, qPrintable(component.errorString()));
        m_window.reset(qobject_cast<QQuickWindow *>(made));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->requestActivate();
        m_window->setProperty("itemID", series.id);

        // S1E2 plays at once, from where it was left, on the platform engine.
        QTRY_VERIFY_WITH_TIMEOUT(page() && page()->isPlaying(), 20000);
        QCOMPARE(playingEpisode(), episodeID(1, 2));
        QVERIFY(!m_store->detailOverview());
        QVERIFY(m_store->detailHasOverview());
        QTRY_VERIFY_WITH_TIMEOUT(stage() && stage()->isPlaying() && stage()->position() >= 29, 20000);
        QCOMPARE(host()->engineName(), u"avkit"_s);

        // The player's title is the TMDB name of the episode; naming did not reload the stream.
        const int choices = host()->choices();
        StageModel *namedStage = stage();
        QTRY_VERIFY_WITH_TIMEOUT(page()->playing()->episodeName.has_value(), 20000);
        const QString name = *page()->playing()->episodeName;
        QCOMPARE(name, u"The Kingsroad"_s);
        QTRY_COMPARE(stage()->chromeTitle(), name);
        QCOMPARE(stage()->chromeSubtitle(), u"T1 · E2"_s);
        QCOMPARE(host()->choices(), choices);
        QCOMPARE(stage(), namedStage);
        QTRY_VERIFY_WITH_TIMEOUT(stage()->isPlaying(), 10000);

        // The panel beside the player lists the season with this episode playing.
        QTRY_VERIFY(item(u"seriesEpisodePanel"_s));
        QTRY_VERIFY(item(u"episodeRow_4"_s));
        QVERIFY(page()->episodes()->get(1, u"isPlaying"_s).toBool());
        QTest::mouseMove(m_window.get(), centreOf(playerScreen()));
        pictures(u"serie-reproductor"_s);

        // Next and previous in the transport bar.
        QCOMPARE(stage()->nextBarTitle(), u"Siguiente: Lord Snow"_s);
        QCOMPARE(stage()->previousTitle(), u"Anterior: Winter Is Coming"_s);
        clickControl(u"next"_s);
        QTRY_COMPARE(playingEpisode(), episodeID(1, 3));
        QTRY_VERIFY_WITH_TIMEOUT(host()->engineName() == u"vlc"_s && stage() && stage()->isPlaying(), 20000);
        clickControl(u"previous"_s);
        QTRY_COMPARE(playingEpisode(), episodeID(1, 2));
        QTRY_VERIFY_WITH_TIMEOUT(host()->engineName() == u"avkit"_s && stage() && stage()->isPlaying(), 20000);

        // Near the end the card offers S1E3: "Ver ahora" plays it on the other engine.
        seekNearTheEnd(80);
        QTRY_VERIFY_WITH_TIMEOUT(stage()->showsNextPrompt(), 20000);
        QCOMPARE(stage()->nextPromptTitle(), u"Lord Snow"_s);
        QQuickItem *playNow = nullptr;
        QTRY_VERIFY((playNow = item(u"promptPlayNow"_s)) && playNow->isEnabled());
        QTest::qWait(350);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(item(u"promptPlayNow"_s)));
        QTRY_COMPARE(playingEpisode(), episodeID(1, 3));
        QVERIFY(m_store->watched().contains(LibraryKey::make(m_playlistID, u"episode-"_s + FakePanel::episodeID(0, 1, 2))));
        QTRY_VERIFY_WITH_TIMEOUT(host()->engineName() == u"vlc"_s && stage() && stage()->isPlaying(), 20000);

        // On to S1E4 (the platform engine), which runs to its end: it is marked watched and S1E5
        // starts on libVLC.
        clickControl(u"next"_s);
        QTRY_COMPARE(playingEpisode(), episodeID(1, 4));
        QTRY_VERIFY_WITH_TIMEOUT(host()->engineName() == u"avkit"_s && stage() && stage()->isPlaying(), 20000);
        seekNearTheEnd(86);
        QTRY_VERIFY_WITH_TIMEOUT(playingEpisode() == episodeID(1, 5), 30000);
        QVERIFY(m_store->watched().contains(LibraryKey::make(m_playlistID, u"episode-"_s + FakePanel::episodeID(0, 1, 4))));
        QTRY_VERIFY_WITH_TIMEOUT(host()->engineName() == u"vlc"_s && stage() && stage()->isPlaying(), 20000);

        // Escape goes to the list, Escape again closes.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!page()->isPlaying());
        QTRY_VERIFY(item(u"seriesOverviewList"_s));
        QVERIFY(m_store->detailOverview());
        QTRY_VERIFY(item(u"episodeOverviewRow_0"_s));
        QVERIFY(item(u"seasonTabs"_s));
        // The pointer rests on the first row.
        QTest::mouseMove(m_window.get(), centreOf(item(u"episodeOverviewRow_0"_s)) + QPoint(300, 0));
        QTest::qWait(300);
        pictures(u"serie-lista"_s);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!m_store->openedItem());
    }
};

QTEST_MAIN(SeriesEndToEndTest)
#include "tst_seriesendtoend.moc"
