// The home screen as the user meets it: the main window over a store that starts without
// playlists, then gets the fake panel's account; the carousel of the newest titles with their
// TMDB backdrops and plots, the rows, a banner's play button, a channel card and the search, with
// pictures of each state in both languages.
#include "QuickItemSearch.h"
#include "app/Application.h"
#include "app/Screenshots.h"
#include "app/home/HomeViewModel.h"

#include "FakePanel.h"
#include "FakeTMDB.h"
#include "MediaFixtures.h"
#include "TestEnvironment.h"
#include "TestServer.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "metadata/TMDBService.h"
#include "playback/GstPlayerBackend.h"
#include "store/AppStore.h"
#include "app/player/StageModel.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSslConfiguration>
#include <QApplication>
#include <QTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <unistd.h>
#include <QThreadPool>

// Qt Test runs the private slots in declaration order, and they share one window, store and panel,
// so each test starts from the screen the previous one left.
class HomeEndToEndTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // The local server hosts the fake panel's API and its media files; FakeTMDB answers the
    // metadata service over TLS.
    TestServer m_server;
    FakeTMDB m_tmdb;
    MediaFixtures m_media;
    std::unique_ptr<FakePanel> m_panel;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // The window belongs to the engine; cleanupTestCase sets it to null once the engine is gone.
    QQuickWindow *m_window = nullptr;
    // While true, every player_api request whose query holds "action=get_" waits 3 s, which keeps
    // home in its loading state long enough to capture it.
    bool m_slowPanel = true;

    // Returns null when no visible item has that object name, which is what the QTRY loops below
    // poll on.
    QQuickItem *item(const QString &name) const { return findVisibleItem(m_window->contentItem(), name); }
    // QTest::mouseClick takes window coordinates, so the item's centre is mapped to the scene
    // first.
    QPoint centreOf(QQuickItem *target) const
    {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(target));
    }
    // Null while the home view is not on screen or has no view model, which lets the QTRY checks
    // wait for it.
    HomeViewModel *home() const
    {
        QQuickItem *view = item(QStringLiteral("homeView"));
        return view ? qobject_cast<HomeViewModel *>(view->property("viewModel").value<QObject *>()) : nullptr;
    }
    // Follows playerScreen, then its stage property, then the stage's model; any missing step
    // gives null.
    StageModel *stageModel() const
    {
        QQuickItem *screen = item(QStringLiteral("playerScreen"));
        QQuickItem *stage = screen ? screen->property("stage").value<QQuickItem *>() : nullptr;
        return stage ? qobject_cast<StageModel *>(stage->property("model").value<QObject *>()) : nullptr;
    }
    // Switches to Spanish, then English, and waits 400 ms for each to redraw. A grab is saved only
    // when Screenshots::fileFor gives a path. The earlier settings are restored afterwards, which
    // later checks need: "Continuar" is matched as Spanish text.
    void pictures(const QString &name)
    {
        const AppSettings before = m_store->settings();
        for (const QString &language : { QStringLiteral("es"), QStringLiteral("en") }) {
            AppSettings settings = m_store->settings();
            settings.language = language == QLatin1String("es") ? AppLanguage::spanish : AppLanguage::english;
            m_store->setSettings(settings);
            QTest::qWait(400);
            const QString path = Screenshots::fileFor(name + QLatin1Char('-') + language);
            if (!path.isEmpty())
                QVERIFY(m_window->grabWindow().save(path));
        }
        m_store->setSettings(before);
    }

private Q_SLOTS:
    // The audio is silenced and the keychain kept in memory before the window exists.
    void initTestCase()
    {
        GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        // Every movie plays the 90 s clip, whatever its container.
        const QString clip = m_media.longMp4();
        QVERIFY(!clip.isEmpty());
        // Stream copy ("-c copy") only changes the container, giving an .mkv of the same clip.
        // runFfmpeg's empty result is taken as success.
        QVERIFY(MediaFixtures::runFfmpeg({ QStringLiteral("-y"), QStringLiteral("-i"), clip, QStringLiteral("-c"), QStringLiteral("copy"),
                                             m_media.folder() + QStringLiteral("/long.mkv") })
                    .isEmpty());
        QVERIFY(m_server.start());
        QVERIFY(m_tmdb.start());
        // Replacing the default SSL configuration lets the app's HTTPS requests reach the fake
        // TMDB with its own certificate.
        QSslConfiguration::setDefaultConfiguration(m_tmdb.tls());
        FakePanelOptions options;
        options.liveChannels = 4;
        options.movies = 8;
        options.series = 3;
        options.categories = 2;
        options.mediaFolder = m_media.folder();
        m_panel = std::make_unique<FakePanel>(options);
        m_panel->install(m_server);
        // The panel's lists come late while the test wants to see the loading state.
        m_server.route(QStringLiteral("/player_api.php"), [this](const RecordedRequest &request) {
            const FakePanelAnswer answer = m_panel->answer(request.path, request.query.toString(QUrl::FullyEncoded));
            TestResponse response;
            response.status = answer.status;
            response.contentType = answer.contentType;
            response.body = answer.body;
            response.delayMs = m_slowPanel && request.query.toString().contains(QLatin1String("action=get_")) ? 3000 : 0;
            return response;
        });
        TMDBService::shared().requests().setBasesForTesting(m_tmdb.apiBase(), m_tmdb.imageBase(), m_tmdb.tls());

        // The store is handed to the app before loadMainWindow, so the QML finds it. Spanish is
        // the language the text checks below expect.
        m_store = std::make_unique<AppStore>();
        NabrioApp::useStore(m_store.get());
        AppSettings settings = m_store->settings();
        settings.language = AppLanguage::spanish;
        settings.liveFormat = LiveFormat::ts;
        m_store->setSettings(settings);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = NabrioApp::loadMainWindow(*m_engine);
        QVERIFY(m_window);
        m_window->resize(1400, 900);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    // The engine goes first so no QML still uses the store when it is detached and destroyed. The
    // thread pool is drained so no pooled task is running when the keychain backend is removed.
    void cleanupTestCase()
    {
        m_engine.reset();
        m_window = nullptr;
        NabrioApp::useStore(nullptr);
        m_store.reset();
        QThreadPool::globalInstance()->waitForDone();
        Keychain::setBackend(nullptr);
    }

    void emptyThenLoadingThenContent()
    {
        // With no playlist yet, home shows its empty state and no rows.
        QTRY_VERIFY(item(QStringLiteral("noPlaylists")));
        QVERIFY(!item(QStringLiteral("homeRows")));
        pictures(QStringLiteral("inicio-vacio"));

        // The panel answers only once released, so the loading state can be seen.
        Playlist playlist;
        playlist.name = QStringLiteral("Panel de prueba");
        playlist.kind = PlaylistKind::xtream;
        playlist.serverURL = m_server.baseUrl().toString();
        playlist.username = QStringLiteral("demo");
        m_store->addPlaylist(playlist, QStringLiteral("secret"));
        // The store shows the playlists while the first load runs; home says it is loading.
        QTRY_COMPARE(m_store->playlists().size(), 1);
        m_store->setSection(AppSection::home);
        // Each panel list is held back 3 s, so the view model reports "loading" well before any
        // content arrives.
        QTRY_VERIFY_WITH_TIMEOUT(home() && home()->bodyName() == QLatin1String("loading"), 5000);
        QTRY_VERIFY(item(QStringLiteral("homeLoading")));
        QVERIFY(!item(QStringLiteral("homeSearchBar")));
        pictures(QStringLiteral("inicio-cargando"));
        // Clearing the flag lets later panel requests answer at once.
        m_slowPanel = false;
        QTRY_VERIFY_WITH_TIMEOUT(home()->bodyName() == QLatin1String("content"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("homeCarousel")), 10000);
        // More than one slide is needed because the next test picks a slide by its dot.
        QVERIFY(home()->content().slides.size() > 1);

        // With a key, the slides show the titles' TMDB backdrops and plots.
        QFuture<TMDBService::KeyOutcome> outcome = TMDBService::shared().setKey(QLatin1String(FakeTMDB::validKey));
        QTRY_VERIFY_WITH_TIMEOUT(outcome.isFinished(), 10000);
        QVERIFY(outcome.result().saved);
        QQuickItem *slide = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((slide = item(QStringLiteral("slide_0"))), 5000);
        QQuickItem *plot = nullptr;
        // A non-empty plot on the first slide shows TMDB data reached the carousel.
        QTRY_VERIFY_WITH_TIMEOUT((plot = findVisibleItem(slide, QStringLiteral("plot"))) && !plot->property("text").toString().isEmpty(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(m_tmdb.apiRequestCount() > 0, 5000);
        QTRY_VERIFY(item(QStringLiteral("rowCanales")));
        QVERIFY(item(QStringLiteral("rowPosters0")) || item(QStringLiteral("rowPosters1")));
        QTest::qWait(500);
        pictures(QStringLiteral("inicio-contenido"));
    }

    // "Reproducir" on a movie's slide opens the movie and plays it at once; after a seek to 40 s,
    // Escape twice returns home, where "Continuar viendo" holds the movie; its card opens the
    // movie's page, whose "Continuar" resumes near 40 s.
    void playOnASlideOpensTheTitleToPlay()
    {
        const QList<HomeFeature> slides = home()->content().slides;
        qsizetype index = -1;
        // Picks the first slide whose target is a movie, since only a movie's page plays a file
        // here.
        for (qsizetype i = 0; i < slides.size() && index < 0; ++i) {
            if (slides.at(i).abrir.kind == MediaKind::movie)
                index = i;
        }
        QVERIFY(index >= 0);
        const MediaItem movie = slides.at(index).abrir;
        // Clicking the slide's dot brings it forward; without a dot the test goes on with whatever
        // slide shows.
        QQuickItem *dot = item(QStringLiteral("dot_%1").arg(index));
        if (dot)
            click(dot);
        QQuickItem *slide = nullptr;
        QQuickItem *play = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((slide = item(QStringLiteral("slide_%1").arg(index))) && (play = findVisibleItem(slide, QStringLiteral("playButton"))), 5000);
        QTest::qWait(600);
        click(findVisibleItem(item(QStringLiteral("slide_%1").arg(index)), QStringLiteral("playButton")));
        QTRY_VERIFY(m_store->openedItem());
        QCOMPARE(m_store->openedItem()->id, movie.id);
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("detailScreen")), 5000);
        // The movie page took the flag and plays.
        QTRY_VERIFY_WITH_TIMEOUT(stageModel() && stageModel()->isPlaying(), 20000);
        // Once the movie plays, the autoplay flag is already consumed and the page is out of its
        // overview.
        QVERIFY(!m_store->autoplayNextOpen());
        QVERIFY(!m_store->detailOverview());
        stageModel()->seekTo(40);
        // Waiting past 41 s makes sure the position after the seek has been played and can be
        // remembered.
        QTRY_VERIFY_WITH_TIMEOUT(stageModel()->position() > 41, 20000);

        // The first Escape leaves playback for the page's overview; the second closes the title.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(m_store->detailOverview());
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!m_store->openedItem());
        QTRY_VERIFY(item(QStringLiteral("homeRows")));
        QVERIFY(m_store->recentEntry(*m_store->selectedPlaylistID(), movie.id));
        QTRY_VERIFY(item(QStringLiteral("rowContinuar")));
        QCOMPARE(home()->continuar()->property("count").toInt(), 1);
        QQuickItem *rows = item(QStringLiteral("homeRows"));
        // The list is scrolled to the top before measuring, so the card's position in content
        // coordinates is stable. It is then scrolled to put the card 200 px below the top.
        rows->setProperty("contentY", 0);
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = findVisibleItem(item(QStringLiteral("rowContinuar")), QStringLiteral("imageBlock"))));
        const double top = card->mapToItem(rows->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).y();
        rows->setProperty("contentY", std::max(0.0, top - 200));
        QTest::qWait(300);
        QTRY_VERIFY(centreOf(card).y() < m_window->height());
        QTest::qWait(400);
        pictures(QStringLiteral("inicio-continuar"));
        click(card);
        QTRY_VERIFY(m_store->openedItem());
        QCOMPARE(m_store->openedItem()->id, movie.id);
        QQuickItem *resume = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((resume = item(QStringLiteral("moviePlay"))) && resume->property("text").toString() == QStringLiteral("Continuar"), 10000);
        click(resume);
        QTRY_VERIFY_WITH_TIMEOUT(stageModel() && stageModel()->isPlaying() && stageModel()->position() > 1, 20000);
        // Resuming near the 40 s seek is accepted from 37 s on, leaving room for where playback
        // restarts.
        QVERIFY(stageModel()->position() > 37);
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(m_store->detailOverview());
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!m_store->openedItem());
        QTRY_VERIFY(item(QStringLiteral("homeRows")));
    }

    // Clicking a channel card on home switches to the live section and fills player slot 0.
    void aChannelCardPlaysOnTheLiveSection()
    {
        m_store->setSection(AppSection::home);
        QTRY_VERIFY(item(QStringLiteral("rowCanales")));
        QQuickItem *row = item(QStringLiteral("rowCanales"));
        QQuickItem *list = findVisibleItem(row, QStringLiteral("cards"));
        QVERIFY(list);
        // Bring the row into view before clicking its first card.
        QQuickItem *rows = item(QStringLiteral("homeRows"));
        // The live row is the last one: scroll to the end.
        rows->setProperty("contentY", std::max(0.0, rows->property("contentHeight").toDouble() - rows->height()));
        QTRY_VERIFY(centreOf(row).y() < m_window->height());
        QTest::qWait(300);
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = item(QStringLiteral("channelCard_0"))));
        auto *content = rows->property("contentItem").value<QQuickItem *>();
        const double cardTop = card->mapToItem(content, QPointF(0, 0)).y();
        // Scrolling so the card sits 300 px below the top keeps its centre inside the window for
        // the click.
        rows->setProperty("contentY", cardTop - 300);
        QTest::qWait(300);
        QTRY_VERIFY(centreOf(card).y() < m_window->height());
        click(card);
        QTRY_COMPARE(m_store->section(), AppSection::live);
        QTRY_VERIFY_WITH_TIMEOUT(m_store->playerSlots().at(0).has_value(), 5000);
    }

    void typingASearchShowsTheResults()
    {
        // Closing slot 0 stops the channel started by the previous test.
        m_store->closeSlot(0);
        m_store->setSection(AppSection::home);
        QTRY_VERIFY(item(QStringLiteral("homeRows")));
        m_store->setSearchText(QStringLiteral("Película"));
        QTRY_VERIFY(item(QStringLiteral("searchResultsLoader")));
        QTRY_VERIFY(!item(QStringLiteral("homeRows")));
        QTest::qWait(600);
        pictures(QStringLiteral("inicio-busqueda"));
        // Whitespace-only text counts as no search, so the rows come back.
        m_store->setSearchText(QStringLiteral("   "));
        QTRY_VERIFY(item(QStringLiteral("homeRows")));
    }
};

// QtWebEngineQuick::initialize must run before the QApplication is built. Chromium's sandbox
// refuses to run as root, so it is switched off only then, and only if the variable is not already
// set.
int main(int argc, char *argv[])
{
    // The movie page's trailer button holds a web view: the engine starts before the application.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QtWebEngineQuick::initialize();
    QApplication app(argc, argv);
    HomeEndToEndTest test;
    // QTEST_SET_MAIN_SOURCE_PATH records the source folder for QFINDTESTDATA before qExec runs the
    // slots.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_homeendtoend.moc"
