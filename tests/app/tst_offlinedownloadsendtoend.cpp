// The downloads road as the user meets it, over the fake panel serving a generated episode of a
// few MB at a throttled rate: a first run of the app (a child process: this program run again)
// downloads an episode and shows its row moving in the downloads section until it is killed; the
// app starts again on the same data folder, the row comes back and the download resumes from its
// partial file and ends identical to the source; with the server gone, the download of a
// playlist that is not the selected one plays its local file in a player window, on GStreamer and
// on libVLC; with the server back, the episode watched to its end brings the next two as smart
// downloads, and its file goes at the next progress report of a longer title.
#include "MultiViewPanel.h"
#include "QuickItemSearch.h"
#include "app/Application.h"
#include "app/Screenshots.h"
#include "app/downloads/DownloadLibraryModel.h"
#include "app/downloads/DownloadPlayback.h"

#include "FakePanel.h"
#include "MediaFixtures.h"
#include "TestServer.h"
#include "downloads/DownloadManager.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "playback/EngineController.h"
#include "playback/GstPlayerBackend.h"
#include "store/AppStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

Q_DECLARE_METATYPE(VideoEngine)

using namespace Qt::StringLiterals;

namespace {

const QUuid &panelPlaylistID()
{
    static const QUuid id = QUuid::fromString(u"5b0e7d2a-3c4f-4e1a-9b8c-7d6e5f4a3b2c"_s);
    return id;
}

const QString password = u"secret"_s;

Playlist panelPlaylist(const QUrl &server, const QUuid &id, const QString &name)
{
    Playlist playlist;
    playlist.id = id;
    playlist.name = name;
    playlist.kind = PlaylistKind::xtream;
    playlist.serverURL = server.toString();
    playlist.username = u"demo"_s;
    return playlist;
}

QByteArray sha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The first run: the main window on the downloads section, the last episode of season 1 asked
// for, and every new text of its in-progress row written to the standard output, one a line.
int runFirstLaunch(const QUrl &server)
{
    Keychain::setBackend(std::make_shared<MemoryKeychain>());
    AppStore store;
    NabrioApp::useStore(&store);
    AppSettings settings = store.settings();
    settings.language = AppLanguage::spanish;
    store.setSettings(settings);
    store.addPlaylist(panelPlaylist(server, panelPlaylistID(), u"Panel"_s), password);
    QQmlApplicationEngine engine;
    QQuickWindow *window = NabrioApp::loadMainWindow(engine);
    if (!window)
        return 2;
    window->resize(1300, 900);
    store.setSection(AppSection::downloads);

    std::printf("started\n");
    std::fflush(stdout);
    bool asked = false;
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The store moves to the home section once the playlist has loaded.
        if (store.section() != AppSection::downloads)
            store.setSection(AppSection::downloads);
        if (!asked) {
            const auto content = store.content().constFind(panelPlaylistID());
            if (content == store.content().cend())
                return;
            const auto series = content->itemsByKind.constFind(u"series"_s);
            if (series == content->itemsByKind.cend() || series->isEmpty())
                return;
            asked = true;
            const MediaItem show = series->constFirst();
            QFuture<XtreamResult<QList<Season>>> seasons = store.loadSeasons(show);
            seasons.then(&store, [&store, show](const XtreamResult<QList<Season>> &loaded) {
                if (!loaded || loaded.value().isEmpty()) {
                    std::printf("no seasons\n");
                    std::fflush(stdout);
                    return;
                }
                const Season &first = loaded.value().constFirst();
                const std::optional<PlaybackRequest> request = store.streamRequest(first.episodes.constLast(), show);
                if (request)
                    DownloadManager::shared().download(*request);
            });
            return;
        }
        QQuickItem *state = findVisibleItem(window->contentItem(), u"inProgressState"_s);
        const QString text = state ? state->property("text").toString() : QString();
        if (!text.isEmpty() && text != shown) {
            shown = text;
            std::printf("%s\n", qPrintable(text));
            std::fflush(stdout);
        }
    });
    poll.start(50);
    // Also right after each change of the engine, once the rows have taken it (a short phase
    // such as the file check can come and go between two polls).
    const auto report = [&] {
        QQuickItem *state = findVisibleItem(window->contentItem(), u"inProgressState"_s);
        const QString text = state ? state->property("text").toString() : QString();
        if (!text.isEmpty() && text != shown) {
            shown = text;
            std::printf("%s\n", qPrintable(text));
            std::fflush(stdout);
        }
    };
    QObject::connect(&DownloadManager::shared(), &DownloadManager::recordsChanged, &poll, report);
    QObject::connect(&DownloadManager::shared(), &DownloadManager::recordUpdated, &poll, report);
    return QCoreApplication::exec();
}

// How many of the six colours of the generated clip's bars (red, yellow, green, cyan, blue,
// magenta) a picture shows in vivid pixels.
int clipColours(const QImage &picture)
{
    QSet<int> hues;
    for (int y = 0; y < picture.height(); y += 6) {
        for (int x = 0; x < picture.width(); x += 6) {
            const QColor colour = picture.pixelColor(x, y).toHsv();
            if (colour.hsvSaturation() > 150 && colour.value() > 120)
                hues.insert(((colour.hsvHue() + 30) / 60) % 6);
        }
    }
    return int(hues.size());
}

QString pictureReport(const QImage &picture)
{
    return u"%1x%2, %3 of the clip's colours"_s.arg(picture.width()).arg(picture.height()).arg(clipColours(picture));
}

} // namespace

class OfflineDownloadsEndToEndTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_data;
    QTemporaryDir m_mediaFolder;
    MediaFixtures m_media;
    TestServer m_server;
    std::unique_ptr<FakePanel> m_panel;
    QString m_source;
    quint16 m_port = 0;

    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;

    QQuickItem *item(const QString &name) const { return findVisibleItem(m_window->contentItem(), name); }
    // The window's root, which also holds the popups' layer.
    QQuickItem *root() const
    {
        QQuickItem *top = m_window->contentItem();
        while (top->parentItem())
            top = top->parentItem();
        return top;
    }
    bool alertShown() const
    {
        const QObject *alert = m_window->findChild<QObject *>(u"errorAlert"_s);
        return alert && alert->property("visible").toBool();
    }
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    static QList<QQuickItem *> findVisibleItems(QQuickItem *root, const QString &name)
    {
        QList<QQuickItem *> found;
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (!item->isVisible())
                return;
            if (item->objectName() == name)
                found.append(item);
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(root);
        return found;
    }
    QString episodePath() const
    {
        return u"/series/demo/secret/%1.mp4"_s.arg(FakePanel::episodeID(0, 1, m_panel->options().episodesPerSeason));
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("NABRIO_DATA_DIR", m_data.path().toUtf8());
        GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
        // An episode of a few MB: 20 s of 640x360 at about 1.5 Mbit/s.
        m_source = m_mediaFolder.path() + u"/episode.mp4"_s;
        const QString failed = MediaFixtures::runFfmpeg({ u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=640x360:rate=25:duration=20"_s,
            u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=frequency=440:duration=20"_s, u"-c:v"_s, u"libx264"_s, u"-b:v"_s, u"1500k"_s,
            u"-pix_fmt"_s, u"yuv420p"_s, u"-c:a"_s, u"aac"_s, u"-movflags"_s, u"+faststart"_s, m_source });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        // The odd movies are Matroska: 70 s, long enough for the history.
        const QString longFailed = MediaFixtures::runFfmpeg({ u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
            u"testsrc2=size=320x180:rate=25:duration=70"_s, u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"ultrafast"_s,
            u"-pix_fmt"_s, u"yuv420p"_s, m_mediaFolder.path() + u"/movie.mkv"_s });
        QVERIFY2(longFailed.isEmpty(), qPrintable(longFailed));
        const qint64 size = QFileInfo(m_source).size();
        QVERIFY(size > 1'000'000);
        QVERIFY(m_server.start());
        m_port = m_server.serverPort();
        FakePanelOptions options;
        options.liveChannels = 2;
        options.movies = 2;
        options.series = 1;
        options.seasonsPerSeries = 2;
        options.episodesPerSeason = 3;
        options.categories = 1;
        options.mediaFolder = m_mediaFolder.path();
        // About twelve seconds for the whole file.
        options.streamBytesPerSecond = size / 12;
        m_panel = std::make_unique<FakePanel>(options);
        m_panel->install(m_server);
    }

    void cleanupTestCase()
    {
        m_engine.reset();
        m_window = nullptr;
        NabrioApp::useStore(nullptr);
        m_store.reset();
        Keychain::setBackend(nullptr);
    }

    // 1. A first run downloads the episode and shows its row moving; it is killed at about 40 %.
    void aKilledFirstRunLeavesAPartialDownload()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"NABRIO_DATA_DIR"_s, m_data.path());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        QStringList lines;
        QByteArray pending;
        bool checking = false;
        int percent = -1;
        const QRegularExpression progress(u"^(.+) de (.+) · (\\d+) %"_s);
        connect(&child, &QProcess::readyReadStandardOutput, this, [&] {
            pending += child.readAllStandardOutput();
            qsizetype end;
            while ((end = pending.indexOf('\n')) >= 0) {
                const QString line = QString::fromUtf8(pending.left(end));
                pending.remove(0, end + 1);
                lines.append(line);
                if (line == u"Comprobando el archivo…"_s)
                    checking = true;
                const QRegularExpressionMatch match = progress.match(line);
                if (match.hasMatch())
                    percent = match.captured(3).toInt();
                if (percent >= 40 && child.state() == QProcess::Running)
                    child.kill();
            }
        });
        child.start(QCoreApplication::applicationFilePath(), { u"--first-launch"_s, m_server.baseUrl().toString() });
        QVERIFY(child.waitForStarted(20000));
        QTest::qWaitFor([&child] { return child.state() == QProcess::NotRunning; }, 90000);
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished(5000);
            QFAIL(qPrintable(u"the first run never reached 40 %: "_s + lines.join(u" | "_s) + u" | "_s
                + QString::fromUtf8(child.readAllStandardError().right(3000))));
        }
        QVERIFY2(percent >= 40, qPrintable(lines.join(u" | "_s) + u" | "_s + QString::fromUtf8(child.readAllStandardError().right(2000))));
        QVERIFY2(percent < 100, qPrintable(lines.join(u" | "_s)));
        // The row passed through its check before it showed sizes.
        QVERIFY2(checking, qPrintable(lines.join(u" | "_s)));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    }

    // 2. The app starts again on the same folder: the row returns and the download resumes
    //    from its partial file, ending identical to the source.
    void theSecondRunResumesAndFinishes()
    {
        auto keychain = std::make_shared<MemoryKeychain>();
        Keychain::setBackend(keychain);
        // The keyring outlives the app: the playlist's password is still there.
        QVERIFY(Keychain::set(password, panelPlaylist(m_server.baseUrl(), panelPlaylistID(), u"Panel"_s).idText()));
        const qsizetype before = m_server.requests().size();
        m_store = std::make_unique<AppStore>();
        NabrioApp::useStore(m_store.get());
        AppSettings settings = m_store->settings();
        settings.language = AppLanguage::spanish;
        m_store->setSettings(settings);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = NabrioApp::loadMainWindow(*m_engine);
        QVERIFY(m_window);
        m_window->resize(1300, 900);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_store->setSection(AppSection::downloads);

        // The store moves to the home section once the playlist has loaded.
        QTimer keepOnDownloads;
        connect(&keepOnDownloads, &QTimer::timeout, this, [this] {
            if (m_store->section() != AppSection::downloads)
                m_store->setSection(AppSection::downloads);
        });
        keepOnDownloads.start(50);
        DownloadManager &downloads = DownloadManager::shared();
        QCOMPARE(downloads.records().size(), 1);
        const QString id = downloads.records().constFirst().id;
        QTRY_VERIFY_WITH_TIMEOUT(item(u"inProgressRow"_s), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(downloads.record(id) && downloads.record(id)->state == DownloadRecord::State::done, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!item(u"inProgressRow"_s), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"groupCard"_s), 5000);

        // The second run asked for the rest of the file only.
        QList<QByteArray> ranges;
        const QList<RecordedRequest> requests = m_server.requests();
        for (qsizetype at = before; at < requests.size(); ++at) {
            if (requests.at(at).path == episodePath())
                ranges.append(requests.at(at).header("range"));
        }
        bool resumed = false;
        for (const QByteArray &range : std::as_const(ranges)) {
            const QRegularExpressionMatch match = QRegularExpression(u"^bytes=(\\d+)-"_s).match(QString::fromLatin1(range));
            resumed = resumed || (match.hasMatch() && match.captured(1).toLongLong() > 0);
        }
        QVERIFY2(resumed, qPrintable(QString::fromLatin1(ranges.join(" | "))));
        const DownloadRecord record = *downloads.record(id);
        QCOMPARE(sha256(downloads.folder() + u'/' + record.fileName), sha256(m_source));
        const QString path = Screenshots::fileFor(u"downloads-after-resume-es"_s);
        if (!path.isEmpty())
            QVERIFY(m_window->grabWindow().save(path));
    }

    // 3 and 5. With the server gone and another playlist selected, the download plays its local
    //    file in a player window: on GStreamer, then again with "Siempre VLC" on libVLC.
    void anotherPlaylistsDownloadPlaysInAWindow_data()
    {
        QTest::addColumn<VideoEngine>("setting");
        QTest::addColumn<QString>("engine");
        QTest::newRow("gstreamer") << VideoEngine::automatic << u"avkit"_s;
        QTest::newRow("libvlc") << VideoEngine::vlc << u"vlc"_s;
    }
    void anotherPlaylistsDownloadPlaysInAWindow()
    {
        QFETCH(VideoEngine, setting);
        QFETCH(QString, engine);
        QVERIFY(m_store);
        m_server.close();
        DownloadManager &downloads = DownloadManager::shared();
        QCOMPARE(downloads.ready().size(), 1);
        const DownloadRecord record = downloads.ready().constFirst();
        QTimer keepOnDownloads;
        connect(&keepOnDownloads, &QTimer::timeout, this, [this] {
            if (m_store->section() != AppSection::downloads)
                m_store->setSection(AppSection::downloads);
        });
        keepOnDownloads.start(50);
        const QUuid other = QUuid::fromString(u"9c8b7a6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d"_s);
        if (m_store->selectedPlaylistID() != other) {
            m_store->addPlaylist(panelPlaylist(QUrl(u"http://127.0.0.1:9/"_s), other, u"Otra"_s), password);
            m_store->setSelectedPlaylistID(other);
            // Its server cannot be reached either: the main window says so in a modal alert,
            // which takes every click on the window until it is dismissed.
            QTRY_VERIFY_WITH_TIMEOUT(alertShown(), 20000);
            QQuickItem *message = findVisibleItem(root(), u"errorText"_s);
            QVERIFY(message);
            QCOMPARE(message->property("text").toString(), u"No se pudo conectar con el servidor."_s);
            click(findVisibleItem(root(), u"errorDismiss"_s));
            QTRY_VERIFY_WITH_TIMEOUT(!alertShown(), 10000);
        }
        AppSettings settings = m_store->settings();
        settings.videoEngine = setting;
        m_store->setSettings(settings);
        const QList<QWindow *> windowsBefore = QGuiApplication::topLevelWindows();
        // The library row's play button, clicked.
        QTRY_VERIFY_WITH_TIMEOUT(item(u"libraryBody"_s) && item(u"playDownload"_s), 10000);
        QVERIFY(!alertShown());
        click(item(u"playDownload"_s));
        QQuickWindow *player = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            for (QWindow *window : QGuiApplication::topLevelWindows()) {
                if (!windowsBefore.contains(window) && window->objectName() == u"playerWindow"_s)
                    player = qobject_cast<QQuickWindow *>(window);
            }
            return player != nullptr;
        }()),
            10000);
        QVERIFY(QTest::qWaitForWindowExposed(player));
        // The main window stays where it was: the title did not open there.
        QVERIFY(!m_store->openedItem());
        QQuickItem *screen = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((screen = player->findChild<QQuickItem *>(u"playerScreen"_s)), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(SlotParts::engine(screen), engine, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(SlotParts::sink(screen), 15000);
        SinkFrames frames(SlotParts::sink(screen));
        QTRY_VERIFY_WITH_TIMEOUT(frames.frames > 10, 20000);
        // What plays is the local file, as the record's own playlist and item.
        auto *controller = qobject_cast<EngineController *>(SlotParts::controller(screen));
        QVERIFY(controller && controller->currentRequest());
        const PlaybackRequest playing = *controller->currentRequest();
        QVERIFY2(playing.url.isLocalFile(), qPrintable(playing.url.toString()));
        QCOMPARE(QFileInfo(playing.url.toLocalFile()).canonicalFilePath(),
            QFileInfo(downloads.folder() + u'/' + record.fileName).canonicalFilePath());
        QCOMPARE(playing.playlistID, std::optional(panelPlaylistID()));
        QCOMPARE(playing.itemID, std::optional(record.itemID));
        // On a real window system the window shows the clip's colour bars, not a black picture.
        if (QGuiApplication::platformName() == u"xcb"_s) {
            QImage shown;
            QTRY_VERIFY2_WITH_TIMEOUT(clipColours(shown = player->grabWindow()) >= 5, qPrintable(pictureReport(shown)), 15000);
        }
        for (AppLanguage language : { AppLanguage::spanish, AppLanguage::english }) {
            if (!Screenshots::enabled())
                break;
            settings.language = language;
            m_store->setSettings(settings);
            QTest::qWait(400);
            QVERIFY(Screenshots::saveWindow(player, u"downloads-offline-player-%1-%2"_s.arg(QString::fromLatin1(QTest::currentDataTag()),
                                                        language == AppLanguage::spanish ? u"es"_s : u"en"_s)));
        }
        settings.language = AppLanguage::spanish;
        m_store->setSettings(settings);
        player->close();
        QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::topLevelWindows().contains(player), 10000);
    }

    // 4. The server is back and the panel selected again: the episode plays to its end in a
    //    player window, is marked watched, and the next two episodes arrive as smart downloads.
    void watchedToTheEndBringsTheNextEpisodes()
    {
        QVERIFY(m_store);
        QVERIFY(m_server.listen(QHostAddress::LocalHost, m_port));
        m_store->setSelectedPlaylistID(panelPlaylistID());
        AppSettings settings = m_store->settings();
        settings.videoEngine = VideoEngine::automatic;
        m_store->setSettings(settings);
        // One download at a time: the second episode waits in the queue, where its row says why.
        DownloadPreferences oneAtATime = DownloadManager::shared().preferences();
        oneAtATime.simultaneous = 1;
        DownloadManager::shared().setPreferences(oneAtATime);
        QTimer keepOnDownloads;
        connect(&keepOnDownloads, &QTimer::timeout, this, [this] {
            if (m_store->section() != AppSection::downloads)
                m_store->setSection(AppSection::downloads);
        });
        keepOnDownloads.start(50);
        DownloadManager &downloads = DownloadManager::shared();
        QCOMPARE(downloads.ready().size(), 1);
        const DownloadRecord watched = downloads.ready().constFirst();
        QTRY_VERIFY_WITH_TIMEOUT(item(u"libraryBody"_s), 10000);
        // The player window the library opens for a download, here on the selected playlist.
        DownloadPlayback::windowOpener(item(u"libraryBody"_s))(DownloadPlayback::request(downloads, m_store.get(), watched));
        QStringList smartTexts;
        QObject watching;
        const auto readRows = [this, &smartTexts] {
            for (QQuickItem *state : findVisibleItems(m_window->contentItem(), u"inProgressState"_s)) {
                const QString text = state->property("text").toString();
                if (!smartTexts.contains(text))
                    smartTexts.append(text);
            }
        };
        connect(&downloads, &DownloadManager::recordsChanged, &watching, readRows);
        connect(&downloads, &DownloadManager::recordUpdated, &watching, readRows);
        QTRY_VERIFY_WITH_TIMEOUT(m_store->watched().contains(watched.id), 60000);
        // Watched and done: it waits to be deleted, and two smart downloads follow it.
        QTRY_VERIFY_WITH_TIMEOUT(downloads.record(watched.id) && downloads.record(watched.id)->pendingDeletion, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(downloads.records().size(), qsizetype(3), 20000);
        QStringList smartItems;
        for (const DownloadRecord &record : downloads.records()) {
            if (record.id != watched.id) {
                QVERIFY(record.smart);
                smartItems.append(u"T%1E%2"_s.arg(record.seasonNumber.value_or(0)).arg(record.episodeNumber.value_or(0)));
            }
        }
        smartItems.sort();
        QCOMPARE(smartItems, (QStringList { u"T2E1"_s, u"T2E2"_s }));
        QTRY_VERIFY_WITH_TIMEOUT(downloads.ready().size() == 2, 90000);
        QVERIFY2(smartTexts.contains(u"En cola · la pidió la descarga inteligente"_s), qPrintable(smartTexts.join(u" | "_s)));
        // The library shows the two new episodes under the series.
        QTRY_COMPARE_WITH_TIMEOUT(findVisibleItems(m_window->contentItem(), u"libraryRow"_s).size(), qsizetype(2), 10000);
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->objectName() == u"playerWindow"_s)
                window->close();
        }

        // The watched file goes at the next progress report of another title, one over 60 s.
        const QString watchedFile = downloads.folder() + u'/' + watched.fileName;
        QVERIFY(QFile::exists(watchedFile));
        const auto content = m_store->content().constFind(panelPlaylistID());
        QVERIFY(content != m_store->content().cend());
        const QList<MediaItem> movies = content->itemsByKind.value(u"movie"_s);
        const auto longMovie = std::find_if(movies.cbegin(), movies.cend(), [](const MediaItem &movie) {
            return movie.streamID == FakePanel::movieStreamID(1);
        });
        QVERIFY(longMovie != movies.cend());
        const std::optional<PlaybackRequest> movie = m_store->streamRequest(*longMovie);
        QVERIFY(movie);
        DownloadPlayback::windowOpener(item(u"libraryBody"_s))(*movie);
        QTRY_VERIFY_WITH_TIMEOUT(!downloads.record(watched.id), 30000);
        QVERIFY(!QFile::exists(watchedFile));
        QCOMPARE(downloads.ready().size(), 2);
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->objectName() == u"playerWindow"_s)
                window->close();
        }
    }
};

int main(int argc, char **argv)
{
    // The picture of a player window is checked on the X server of the test run, when there is one.
    if (qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    if (argc >= 3 && QByteArray(argv[1]) == "--first-launch")
        return runFirstLaunch(QUrl(QString::fromLocal8Bit(argv[2])));
    OfflineDownloadsEndToEndTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_offlinedownloadsendtoend.moc"
