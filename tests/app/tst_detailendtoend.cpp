// A movie's page as the user meets it: the main window over the fake panel (whose movies play a
// 90 s clip) with TMDB answered by the fake service; the overview with the title's artwork, score,
// genres, cast and trailer; playing on both engines; seeking, leaving for the overview, resuming
// and closing with Escape; a movie with its own address; pictures of each state in both languages.
#include "QuickItemSearch.h"
#include "app/Application.h"
#include "app/Screenshots.h"
#include "app/detail/MovieDetailModel.h"
#include "app/player/PlayerHostModel.h"
#include "app/player/StageModel.h"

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

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSslConfiguration>
#include <QApplication>
#include <QTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <unistd.h>
#include <QThreadPool>
#include <QVideoFrame>
#include <QVideoSink>

class DetailEndToEndTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Serves the fake panel's routes and the movie files; it must be started before the panel
    // installs itself on it.
    TestServer m_server;
    // Answers the TMDB API and image requests over its own TLS configuration.
    FakeTMDB m_tmdb;
    MediaFixtures m_media;
    // Built in initTestCase once the server and the media folder exist.
    std::unique_ptr<FakePanel> m_panel;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Owned by the engine; cleared when the engine is destroyed.
    QQuickWindow *m_window = nullptr;
    // Valid frames received by m_sink since it was last attached.
    int m_frames = 0;
    // A QPointer becomes null if the sink is destroyed, so a stage built anew is always seen as a
    // different sink.
    QPointer<QVideoSink> m_sink;

    // Looks only among visible items under the window's content, by objectName.
    QQuickItem *item(const QString &name) const { return findVisibleItem(m_window->contentItem(), name); }
    QPoint centreOf(QQuickItem *target) const
    {
        // Scene coordinates are the window coordinates that the mouse events expect.
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    void click(const QString &name)
    {
        QQuickItem *target = nullptr;
        // Waits up to 10 s until the item exists, is enabled and has been laid out with a width,
        // so the click lands on it.
        QTRY_VERIFY2_WITH_TIMEOUT((target = item(name)) && target->isEnabled() && target->width() > 0, qPrintable(name), 10000);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(target));
    }
    void escape() { QTest::keyClick(m_window, Qt::Key_Escape); }
    // Reaches the detail page's model through the view's pageModel property; null while no detail
    // view is shown.
    MovieDetailModel *page() const
    {
        QQuickItem *view = item(QStringLiteral("movieDetailView"));
        return view ? qobject_cast<MovieDetailModel *>(view->property("pageModel").value<QObject *>()) : nullptr;
    }
    QQuickItem *stage() const
    {
        // Null while the player screen is not shown, so callers can poll it.
        QQuickItem *screen = item(QStringLiteral("playerScreen"));
        return screen ? screen->property("stage").value<QQuickItem *>() : nullptr;
    }
    StageModel *stageModel() const
    {
        QQuickItem *shown = stage();
        return shown ? qobject_cast<StageModel *>(shown->property("model").value<QObject *>()) : nullptr;
    }
    // Counts the frames the stage's picture receives.
    bool watchFrames()
    {
        // Returns false until the stage and its sink exist, which lets QTRY macros poll it.
        StageModel *model = stageModel();
        if (!model)
            return false;
        QVideoSink *sink = nullptr;
        // The sink sits in a different place for each engine: behind the surface's output under
        // libVLC, behind the layer's host otherwise.
        if (model->isVLC()) {
            QQuickItem *surface = findItem(stage(), QStringLiteral("stageSurface"));
            sink = surface ? surface->property("output").value<QObject *>()->property("videoSink").value<QVideoSink *>() : nullptr;
        } else {
            QQuickItem *layer = findItem(stage(), QStringLiteral("stageLayer"));
            sink = layer ? layer->property("host").value<QObject *>()->property("videoSink").value<QVideoSink *>() : nullptr;
        }
        if (!sink)
            return false;
        // The count restarts only when the sink changes, so calling this again for the same stage
        // keeps counting.
        if (sink != m_sink) {
            m_sink = sink;
            m_frames = 0;
            connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) { m_frames += frame.isValid() ? 1 : 0; });
        }
        return true;
    }
    void pictures(const QString &name)
    {
        // The settings are restored afterwards, so the screenshots leave the language as it was.
        const AppSettings before = m_store->settings();
        for (const QString &language : { QStringLiteral("es"), QStringLiteral("en") }) {
            AppSettings settings = m_store->settings();
            settings.language = language == QLatin1String("es") ? AppLanguage::spanish : AppLanguage::english;
            m_store->setSettings(settings);
            // Gives the QML time to redraw in the new language before the grab.
            QTest::qWait(400);
            const QString path = Screenshots::fileFor(name + QLatin1Char('-') + language);
            // An empty path means this screenshot is not saved.
            if (!path.isEmpty())
                QVERIFY(m_window->grabWindow().save(path));
        }
        m_store->setSettings(before);
    }
    MediaItem firstMovie() const
    {
        // The first movie highlight, or an empty item when there is none.
        const QList<MediaItem> movies = m_store->highlights(MediaKind::movie, 1);
        return movies.isEmpty() ? MediaItem {} : movies.constFirst();
    }
    void setEngine(VideoEngine engine)
    {
        AppSettings settings = m_store->settings();
        settings.videoEngine = engine;
        m_store->setSettings(settings);
    }
    // Opens the first movie from the movie section's grid.
    void openFromTheGrid()
    {
        // Switching to the movie section makes its grid, with its card_ items, visible.
        m_store->setSection(AppSection::movies);
        const MediaItem movie = firstMovie();
        QVERIFY(!movie.id.isEmpty());
        click(QStringLiteral("card_") + movie.id);
        QTRY_VERIFY_WITH_TIMEOUT(page() && page()->hasItem(), 10000);
        // The page must show the same movie whose card was clicked.
        QCOMPARE(page()->item()->id, movie.id);
    }
    // Plays from the overview until frames show.
    void playUntilFrames()
    {
        click(QStringLiteral("moviePlay"));
        QTRY_VERIFY_WITH_TIMEOUT(watchFrames(), 20000);
        // More than five frames proves that the picture is really drawn, not merely that the model
        // reports playing.
        QTRY_VERIFY_WITH_TIMEOUT(stageModel()->isPlaying() && m_frames > 5, 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The GStreamer backend plays with its audio output set to silent.
        GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
        // The TMDB key and the playlist password go to an in-memory keychain.
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        // Every movie plays the 90 s clip, whatever its container.
        const QString clip = m_media.longMp4();
        QVERIFY(!clip.isEmpty());
        // Copies the clip's streams into an mkv container without re-encoding; an empty result
        // from runFfmpeg counts as success.
        QVERIFY(MediaFixtures::runFfmpeg({ QStringLiteral("-y"), QStringLiteral("-i"), clip, QStringLiteral("-c"), QStringLiteral("copy"),
                                             m_media.folder() + QStringLiteral("/long.mkv") })
                    .isEmpty());
        QVERIFY(m_server.start());
        QVERIFY(m_tmdb.start());
        // The fake TMDB's TLS becomes the default, so the app's requests accept its certificate.
        QSslConfiguration::setDefaultConfiguration(m_tmdb.tls());
        FakePanelOptions options;
        options.liveChannels = 2;
        options.movies = 4;
        options.series = 2;
        options.categories = 2;
        options.mediaFolder = m_media.folder();
        m_panel = std::make_unique<FakePanel>(options);
        m_panel->install(m_server);
        // Points the shared TMDB requests at the fake service for its API and images.
        TMDBService::shared().requests().setBasesForTesting(m_tmdb.apiBase(), m_tmdb.imageBase(), m_tmdb.tls());

        m_store = std::make_unique<AppStore>();
        // The store must be in place before the main window loads, since the QML reads it.
        NabrioApp::useStore(m_store.get());
        AppSettings settings = m_store->settings();
        settings.language = AppLanguage::spanish;
        // The avkit setting is the non-libVLC path; playSeekBackAndResume checks that isVLC is
        // false under it.
        settings.videoEngine = VideoEngine::avkit;
        m_store->setSettings(settings);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = NabrioApp::loadMainWindow(*m_engine);
        QVERIFY(m_window);
        m_window->resize(1400, 900);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));

        // Saving a key the fake service accepts lets detail pages ask TMDB for artwork, scores and
        // cast.
        QFuture<TMDBService::KeyOutcome> outcome = TMDBService::shared().setKey(QLatin1String(FakeTMDB::validKey));
        QTRY_VERIFY_WITH_TIMEOUT(outcome.isFinished(), 10000);
        QVERIFY(outcome.result().saved);

        Playlist playlist;
        playlist.name = QStringLiteral("Panel de prueba");
        playlist.kind = PlaylistKind::xtream;
        playlist.serverURL = m_server.baseUrl().toString();
        playlist.username = QStringLiteral("demo");
        // The password is passed apart from the playlist; the wait then lasts until the panel's
        // content is loaded and offers a movie.
        m_store->addPlaylist(playlist, QStringLiteral("secret"));
        QTRY_VERIFY_WITH_TIMEOUT(m_store->currentContent() && !m_store->isPreparing() && !firstMovie().id.isEmpty(), 20000);
    }
    void cleanupTestCase()
    {
        // The engine goes first, before the store its QML reads is detached and destroyed; pool
        // work ends before the keychain backend is removed.
        m_engine.reset();
        m_window = nullptr;
        NabrioApp::useStore(nullptr);
        m_store.reset();
        QThreadPool::globalInstance()->waitForDone();
        Keychain::setBackend(nullptr);
    }

    // The overview shows the TMDB artwork, score, genres, cast with roles and the trailer.
    void overviewShowsTheTitle()
    {
        // Later test functions rely on the page this one leaves open, since Qt Test runs them in
        // declaration order.
        openFromTheGrid();
        QVERIFY(m_store->detailOverview());
        QTRY_VERIFY(item(QStringLiteral("overviewBar")));
        QQuickItem *hero = item(QStringLiteral("titleHero"));
        QVERIFY(hero);
        QObject *heroModel = hero->property("heroModel").value<QObject *>();
        // The TMDB answer arrives asynchronously, so this waits until the score names TMDB as its
        // source.
        QTRY_COMPARE_WITH_TIMEOUT(heroModel->property("scoreSource").toString(), QStringLiteral("TMDB"), 15000);
        QVERIFY(heroModel->property("sharp").toBool() && !heroModel->property("pictureAddress").toUrl().isEmpty());
        QTRY_VERIFY(item(QStringLiteral("genreChip_0")));
        QVERIFY(item(QStringLiteral("heroRating")));
        QTRY_VERIFY(item(QStringLiteral("heroTrailer")));
        // With TMDB artwork the hero shows neither tagline nor poster; overviewWithAPoster covers
        // the poster case.
        QVERIFY(!item(QStringLiteral("heroTagline")));
        QVERIFY(!item(QStringLiteral("heroPoster")));
        QQuickItem *cast = item(QStringLiteral("heroCast"));
        QVERIFY(cast);
        QTRY_VERIFY(findVisibleItem(cast, QStringLiteral("chipCharacter")));
        // "Reproducir" because the settings are in Spanish and nothing has been played yet.
        QCOMPARE(item(QStringLiteral("moviePlay"))->property("text").toString(), QStringLiteral("Reproducir"));
        // Lets the images finish drawing before the screenshots.
        QTest::qWait(800);
        pictures(QStringLiteral("ficha-pelicula-fondo"));
    }

    // Played on GStreamer, sought to 40 s; Escape returns to the overview, which offers to
    // continue with the time left; "Continuar" resumes near 40 s; Escape twice closes.
    void playSeekBackAndResume()
    {
        QVERIFY(page());
        playUntilFrames();
        QVERIFY(!stageModel()->isVLC());
        QVERIFY(!m_store->detailOverview());
        QVERIFY(item(QStringLiteral("detailTopBar")));
        QVERIFY(item(QStringLiteral("movieInfoPanel")));
        // Seeking to 40 s of the 90 s clip; passing 41 s proves that playback went on after the
        // seek.
        stageModel()->seekTo(40);
        QTRY_VERIFY_WITH_TIMEOUT(stageModel()->position() > 41, 20000);
        QTest::qWait(300);
        pictures(QStringLiteral("ficha-pelicula-reproductor"));

        m_store->toggleTheater();
        // Theatre mode reduces the top bar to 40 px.
        QTRY_COMPARE(item(QStringLiteral("detailTopBar"))->height(), 40.0);
        pictures(QStringLiteral("ficha-pelicula-teatro"));

        // Theatre mode ends and the overview shows.
        escape();
        QTRY_VERIFY_WITH_TIMEOUT(m_store->detailOverview(), 5000);
        QVERIFY(!m_store->theater());
        QTRY_VERIFY(!item(QStringLiteral("playerScreen")));
        // With progress saved the button offers to continue; 40 of 90 s is about 0.44, above 0.4.
        QTRY_COMPARE(item(QStringLiteral("moviePlay"))->property("text").toString(), QStringLiteral("Continuar"));
        QTRY_VERIFY(item(QStringLiteral("heroProgressLabel")));
        QVERIFY(page()->progress() > 0.4);

        click(QStringLiteral("moviePlay"));
        QTRY_VERIFY_WITH_TIMEOUT(stageModel() && stageModel()->isPlaying() && stageModel()->position() > 1, 20000);
        // The resume may start a little before the saved 40 s, but well short of a minute.
        QVERIFY(stageModel()->position() > 37);
        QVERIFY(stageModel()->position() < 60);

        // One Escape goes back to the overview, a second one closes the movie.
        escape();
        QTRY_VERIFY(m_store->detailOverview());
        escape();
        QTRY_VERIFY(!m_store->openedItem());
        QTRY_VERIFY(!item(QStringLiteral("detailScreen")));
    }

    void playsOnLibVLC()
    {
        // Skips where libVLC cannot start.
        if (!PlayerHostModel::libVLCStarts())
            QSKIP("libVLC cannot start on this computer");
        setEngine(VideoEngine::vlc);
        openFromTheGrid();
        playUntilFrames();
        QVERIFY(stageModel()->isVLC());
        escape();
        QTRY_VERIFY(m_store->detailOverview());
        escape();
        QTRY_VERIFY(!m_store->openedItem());
        // Restores the avkit engine for the test functions that follow.
        setEngine(VideoEngine::avkit);
    }

    // A movie with its own address opens on its player; the first Escape closes it.
    void aMovieWithItsOwnAddressOpensOnItsPlayer()
    {
        MediaItem movie;
        movie.id = QStringLiteral("direct-1");
        movie.name = QStringLiteral("Película de una lista");
        movie.kind = MediaKind::movie;
        // An address on the panel's movie route; with it the movie opens straight on its player,
        // without an overview.
        movie.directURL = AddressText::of(m_server.baseUrl().resolved(QUrl(QStringLiteral("/movie/demo/secret/1.mp4"))));
        m_store->open(movie);
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("playerScreen")), 10000);
        QVERIFY(!m_store->detailHasOverview());
        QVERIFY(!m_store->detailOverview());
        QVERIFY(item(QStringLiteral("detailTopBar")));
        QObject *shell = item(QStringLiteral("detailScreen"))->property("shellModel").value<QObject *>();
        // The back tooltip says the first Escape returns to the catalogue.
        QTRY_COMPARE(shell->property("backToolTip").toString(), QStringLiteral("Volver al catálogo (Esc)"));
        escape();
        QTRY_VERIFY(!m_store->openedItem());
    }

    // A movie TMDB does not know shows its poster beside the texts.
    void overviewWithAPoster()
    {
        TestResponse nothing;
        nothing.contentType = "application/json";
        // An empty search result, so TMDB finds no match for this movie.
        nothing.body = "{\"page\":1,\"results\":[],\"total_pages\":0,\"total_results\":0}";
        m_tmdb.answer(QStringLiteral("/3/search/movie"), nothing);
        MediaItem movie;
        movie.id = QStringLiteral("movie-9001");
        movie.streamID = QStringLiteral("9001");
        movie.name = QStringLiteral("Zzyzx Desconocida");
        movie.kind = MediaKind::movie;
        movie.details.edit().year = QStringLiteral("2011");
        movie.details.edit().genre = QStringLiteral("Drama / Misterio");
        movie.details.edit().plot = QStringLiteral("Una película que nadie conoce.");
        movie.rating = 6.4;
        // The movie's own logo, served from the fake image base, becomes the poster beside the
        // texts.
        movie.logo = AddressText::of(m_tmdb.imageBase().resolved(QUrl(QStringLiteral("/t/p/w500/poster.png"))));
        m_store->setSection(AppSection::movies);
        m_store->open(movie);
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("heroPoster")), 15000);
        QTest::qWait(800);
        pictures(QStringLiteral("ficha-pelicula-poster"));
        escape();
        QTRY_VERIFY(!m_store->openedItem());
    }
};

int main(int argc, char *argv[])
{
    // The movie page's trailer button holds a web view: the engine starts before the application.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // QtWebEngineQuick must be initialised before the QApplication is constructed.
    QtWebEngineQuick::initialize();
    QApplication app(argc, argv);
    DetailEndToEndTest test;
    // Records the source path so Qt Test can find test data beside this file.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_detailendtoend.moc"
