// Times opening a movie whose title data the metadata service already holds: from the store's
// opened item to the first frame of the movie page's overview (header, backdrop, score, genres,
// cast and trailer), offscreen. Pictures come from a local server and are already in the
// loader's memory, as for a title seen before.

#include "app/Application.h"
#include "app/detail/TitleHeroModel.h"
#include "foundation/Keychain.h"
#include "sources/ImageLoader.h"
#include "store/AppStore.h"

#include "TestServer.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPromise>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A 1400 × 900 scene whose Loader creates a DetailScreen only while `opened` is true. Setting it
// back to false unloads the page, so every round builds the movie page anew.
const QByteArray sceneQml = R"(
import QtQuick
import Nabrio

Item {
    width: 1400
    height: 900
    property bool opened: false
    Loader {
        anchors.fill: parent
        active: parent.opened
        sourceComponent: DetailScreen { }
    }
}
)";

// Makes a PNG of the given size: a solid colour with a half-size rectangle of another colour in
// its centre, both hues taken from `seed`. For example, seed 1 gives hues 37 and 91. Different
// seeds give different images, so each address serves its own picture.
QByteArray picture(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor::fromHsv((seed * 37) % 360, 160, 200));
    painter.fillRect(QRect(width / 4, height / 4, width / 2, height / 2), QColor::fromHsv((seed * 91) % 360, 200, 120));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Depth-first search by objectName, starting with `root` itself. It returns the first match found,
// or null if there is none.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Keeps the event loop running for the given time, processing events for at most 5 ms per call, so
// timers, loads and frames can move on.
void wait(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    qputenv("NABRIO_DATA_DIR", folder.path().toUtf8());
    // Both variables are set before the application is created, since the platform is chosen when
    // it starts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The trailer button's sheet holds a web view: the engine starts before the application.
    QtWebEngineQuick::initialize();
    QApplication application(argc, argv);
    Keychain::setBackend(std::make_shared<MemoryKeychain>());
    AppStore store;
    // The store is handed to the application before the QML engine is prepared further down.
    NabrioApp::useStore(&store);

    TestServer server;
    if (!server.start())
        return 1;
    // Registers the PNG at `path` on the local server and returns the full address to reach it.
    auto serve = [&](const QString &path, const QByteArray &png) {
        TestResponse response;
        response.body = png;
        response.contentType = "image/png";
        server.route(path, response);
        return server.url(path);
    };
    TMDBTitle title;
    title.id = 603;
    title.title = QStringLiteral("Matriz");
    title.overview = QStringLiteral("Un programador descubre que el mundo es una simulación.");
    title.backdrop = serve(QStringLiteral("/backdrop.png"), picture(1280, 720, 1));
    title.genres = { QStringLiteral("Acción"), QStringLiteral("Ciencia ficción") };
    title.runtime = 136;
    title.year = QStringLiteral("1999");
    title.rating = 8.2;
    title.voteCount = 25000;
    title.trailerKey = QStringLiteral("vKQi3bBA1y8");
    title.directors = { QStringLiteral("Lana Wachowski"), QStringLiteral("Lilly Wachowski") };
    // Starts loading the backdrop through the shared loader right away, so it is already in memory
    // before the page asks for it. The future is kept to wait on below.
    QList<QFuture<QImage>> loads { ImageLoader::shared().image(*title.backdrop) };
    for (int i = 0; i < 8; ++i) {
        TMDBPerson person;
        person.id = i + 1;
        person.name = QStringLiteral("Intérprete %1").arg(i + 1);
        person.character = QStringLiteral("Papel %1").arg(i + 1);
        // Eight cast photos of 185 × 278, with seeds 10 to 17, each also requested through the
        // loader in advance.
        person.photo = serve(QStringLiteral("/person/%1.png").arg(i), picture(185, 278, 10 + i));
        loads.append(ImageLoader::shared().image(*person.photo));
        title.cast.append(person);
    }
    QElapsedTimer loading;
    loading.start();
    // Waits up to 20 s for every image request to finish.
    while (loading.elapsed() < 20000
        && std::any_of(loads.cbegin(), loads.cend(), [](const QFuture<QImage> &load) { return !load.isFinished(); }))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    // The service holds the title: the memory lookup answers, the full lookup answers the same.
    TitleHeroModel::setLookupForTesting(TitleHeroModel::Lookup {
        [] { return true; },
        [title](const MediaItem &) { return std::optional(title); },
        [title](const MediaItem &) {
            // The future is already finished when it is returned, so the full lookup hands back
            // the title without waiting on anything.
            QPromise<std::optional<TMDBTitle>> promise;
            promise.start();
            promise.addResult(std::optional(title));
            promise.finish();
            return promise.future();
        },
    });

    MediaItem movie;
    movie.id = QStringLiteral("movie-603");
    movie.streamID = QStringLiteral("603");
    movie.name = QStringLiteral("Matriz");
    movie.kind = MediaKind::movie;
    movie.details.set(&MediaDetails::year, QStringLiteral("1999"));
    movie.details.set(&MediaDetails::genre, QStringLiteral("Acción / Ciencia ficción"));
    movie.rating = 8.7;
    movie.details.set(&MediaDetails::cast, QStringLiteral("Keanu Reeves, Laurence Fishburne, Carrie-Anne Moss"));

    QQmlEngine engine;
    NabrioApp::prepareEngine(engine);
    QQmlComponent component(&engine);
    // The scene is compiled from the bytes above. The qrc address is only the base URL used to
    // resolve relative references.
    component.setData(sceneQml, QUrl(QStringLiteral("qrc:/BenchMovieOpen.qml")));
    std::unique_ptr<QObject> made(component.create());
    if (!made) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    auto *root = qobject_cast<QQuickItem *>(made.get());
    QQuickWindow window;
    window.resize(1400, 900);
    // The scene's root item is placed into the window's content item, so it is drawn in that
    // window.
    root->setParentItem(window.contentItem());
    window.show();
    // Lets the window produce its first frames before any opening is timed.
    wait(300);

    // Reports whether the scene graph fell back to the software renderer, which changes how the
    // times should be read.
    const bool software = window.rendererInterface() && window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    std::printf("Opening a movie with known title data, to the overview's first frame, offscreen (%s renderer)\n",
        software ? "software" : "hardware");
    constexpr int rounds = 20;
    std::vector<double> times;
    // Runs `rounds + 1` openings. Round 0 is left out of `times`, so 20 openings are kept.
    for (int round = 0; round <= rounds; ++round) {
        bool shown = false;
        QElapsedTimer clock;
        // The direct connection checks each swapped frame as soon as it is reported. An opening
        // counts as shown at the first frame in which the item named "heroTrailer" exists and is
        // visible.
        auto done = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
            if (!shown && findItem(root, QStringLiteral("heroTrailer")) && findItem(root, QStringLiteral("heroTrailer"))->isVisible()) {
                shown = true;
                if (round > 0) // the first opening compiles the page's QML
                    times.push_back(clock.nsecsElapsed() / 1e6);
            }
        }, Qt::DirectConnection);
        // The clock starts before `store.open`, so the store's own work is part of each measured
        // opening.
        clock.start();
        store.open(movie);
        root->setProperty("opened", true);
        window.update();
        // Spins for at most 10 s, processing events for up to 1 ms per call, so the frame that
        // finishes the page is noticed quickly.
        while (!shown && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // Disconnects before the round's local variables, which the lambda captures by reference,
        // go out of scope.
        QObject::disconnect(done);
        if (!shown) {
            std::fprintf(stderr, "the overview never showed\n");
            return 1;
        }
        // Unloads the page and closes the detail, then waits 50 ms so the next round starts from a
        // closed page.
        root->setProperty("opened", false);
        store.closeDetail();
        wait(50);
    }
    // Sorted so that the median and the worst time can be read off directly. With 20 times, the
    // median is the entry at index 10.
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double time : times)
        sum += time;
    std::printf("  %d openings: mean %.1f ms, median %.1f ms, worst %.1f ms (target under 100 ms)\n", int(times.size()),
        sum / times.size(), times.at(times.size() / 2), times.back());
    return 0;
}
