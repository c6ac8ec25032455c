// Flings the home screen's rows offscreen: a row of 40 poster cards and a row of 16 wide cards,
// each with pictures from memory. Reports the time each frame takes to prepare and draw (the
// target is under 16 ms) and how many cards each row built.

#include "app/Application.h"
#include "foundation/Keychain.h"
#include "sources/ImageLoader.h"
#include "store/AppStore.h"

#include "TestServer.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Two HomeRow rows in a column on a 1280x720 root. Each row's model is only a count, and its
// delegates read items or arts by index. Each delegate's Component.onCompleted increments a
// counter, so a card destroyed and made again is counted twice. The main function sets items and
// arts after the scene is created.
const char *rowsQml = R"(
import QtQuick
import Nabrio

Rectangle {
    id: root
    property int postersMade: 0
    property int widesMade: 0
    property var items: []
    property var arts: []
    width: 1280
    height: 720
    color: Colors.backgroundTop
    Column {
        width: root.width
        spacing: 20
        HomeRow {
            objectName: "posterRow"
            width: root.width
            title: "Recién añadido"
            cardHeight: 268
            model: root.items.length
            delegate: PosterCard {
                required property int index
                width: 160
                item: root.items[index]
                badge: index % 3 === 0 ? "NUEVO" : ""
                Component.onCompleted: root.postersMade++
            }
        }
        HomeRow {
            objectName: "wideRow"
            width: root.width
            title: "Seguir viendo"
            cardHeight: 218
            model: root.arts.length
            delegate: WideCard {
                required property int index
                width: 300
                title: "Título " + index
                subtitle: "T1 · E" + index
                art: root.arts[index]
                progress: (index % 10) / 10
                badge: index % 4 === 0 ? "1,2 GB" : ""
                Component.onCompleted: root.widesMade++
            }
        }
    }
}
)";

// Searches depth first by objectName, the root included, and returns the first match, or null if
// nothing has that name.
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

// Encodes a PNG of a diagonal gradient whose hues come from seed: seed 1 runs from hue 37 to hue
// 157.
QByteArray picture(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 180, 200));
    gradient.setColorAt(1, QColor::fromHsv((seed * 37 + 120) % 360, 200, 90));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

struct Fling
{
    // Frame times in milliseconds, in the order they were drawn.
    std::vector<double> frames;
};

// Flings the row's list to its end and back, recording how long each frame takes from the end
// of its animations (before the lists lay out and build cards) to the swap.
Fling fling(QQuickWindow &window, QQuickItem *list)
{
    Fling result;
    QElapsedTimer clock;
    clock.start();
    qint64 started = -1;
    // DirectConnection runs both lambdas in whichever thread emits the signal, without queueing
    // them to the window's thread.
    auto begin = QObject::connect(&window, &QQuickWindow::afterAnimating, &window, [&] { started = clock.nsecsElapsed(); }, Qt::DirectConnection);
    auto end = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        // A swap counts only when an afterAnimating came before it, and resetting started makes
        // each start count once.
        if (started >= 0)
            result.frames.push_back((clock.nsecsElapsed() - started) / 1e6);
        started = -1;
    }, Qt::DirectConnection);
    // Four flicks in alternating directions take the list to its end and back twice.
    for (double velocity : { -4000.0, 4000.0, -4000.0, 4000.0 }) {
        // Calls the list's flick method by name, with a horizontal velocity and no vertical one.
        QMetaObject::invokeMethod(list, "flick", Q_ARG(qreal, velocity), Q_ARG(qreal, 0.0));
        QElapsedTimer waited;
        waited.start();
        // Asks for a frame on each pass while the list is still moving, waiting at most 5 seconds
        // per flick.
        while (list->property("flicking").toBool() && waited.elapsed() < 5000) {
            window.update();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    QObject::disconnect(begin);
    QObject::disconnect(end);
    return result;
}

void report(const char *name, const Fling &fling, int made, int count)
{
    std::vector<double> frames = fling.frames;
    if (frames.empty()) {
        std::printf("  %-28s no frames drawn\n", name);
        return;
    }
    std::sort(frames.begin(), frames.end());
    double sum = 0;
    for (double f : frames)
        sum += f;
    // at(q) takes the value at floor(q * n), clamped to the last frame: with 20 frames, p95 is
    // index 19 and the median is index 10.
    const auto at = [&](double q) { return frames[std::min(frames.size() - 1, size_t(q * double(frames.size())))]; };
    // Counts the frames that reached the 16 ms target or went over it.
    const long over = std::count_if(frames.begin(), frames.end(), [](double f) { return f >= 16.0; });
    std::printf("  %-28s %4zu frames  mean %6.2f ms  median %6.2f  p95 %6.2f  max %6.2f  >=16 ms: %ld  cards built %d of %d\n", name,
        frames.size(), sum / double(frames.size()), at(0.5), at(0.95), frames.back(), over, made, count);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    qputenv("NABRIO_DATA_DIR", folder.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Keychain::setBackend(std::make_shared<MemoryKeychain>());
    AppStore store;
    NabrioApp::useStore(&store);

    // Pictures from a local server, already in the loader's memory as on a home screen shown a
    // second time.
    TestServer server;
    if (!server.start())
        return 1;
    QList<QFuture<QImage>> loads;
    // Routes the PNG on the local server, starts a load of it through the shared image loader, and
    // returns its address.
    auto serve = [&](const QString &path, const QByteArray &png) {
        TestResponse response;
        response.body = png;
        response.contentType = "image/png";
        server.route(path, response);
        const QUrl address = server.url(path);
        loads.append(ImageLoader::shared().image(address));
        return address;
    };
    QVariantList items;
    QVariantList arts;
    // Forty 300x450 posters with seeds 0 to 39; the year in the name is 2010 plus i % 15, so i = 3
    // gives 2013.
    for (int i = 0; i < 40; ++i) {
        const QUrl address = serve(QStringLiteral("/poster/%1.png").arg(i), picture(300, 450, i));
        MediaItem item;
        item.id = QStringLiteral("movie-%1").arg(i);
        item.streamID = QString::number(i);
        item.name = QStringLiteral("Película de prueba %1 (20%2)").arg(i).arg(10 + i % 15);
        item.kind = MediaKind::movie;
        item.logo = AddressText::of(address);
        items.append(QVariant::fromValue(item));
    }
    // Sixteen 640x360 stills with seeds 100 to 115, so their colours differ from the posters'.
    for (int i = 0; i < 16; ++i) {
        arts.append(serve(QStringLiteral("/still/%1.png").arg(i), picture(640, 360, 100 + i)));
    }
    QElapsedTimer loading;
    loading.start();
    // Waits up to 20 seconds for every load to finish, so the pictures are in the loader's memory
    // before the scene exists.
    while (loading.elapsed() < 20000
        && std::any_of(loads.cbegin(), loads.cend(), [](const QFuture<QImage> &load) { return !load.isFinished(); }))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    QQmlEngine engine;
    NabrioApp::prepareEngine(engine);
    QQmlComponent component(&engine);
    // The inline QML text is given a qrc URL as its location.
    component.setData(rowsQml, QUrl(QStringLiteral("qrc:/BenchHomeRows.qml")));
    std::unique_ptr<QObject> made(component.create());
    if (!made) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    auto *root = qobject_cast<QQuickItem *>(made.get());
    // Both rows have an empty model until this point; setting the lists makes their counts 40 and
    // 16.
    root->setProperty("items", items);
    root->setProperty("arts", arts);
    QQuickWindow window;
    window.resize(1280, 720);
    root->setParentItem(window.contentItem());
    window.show();
    QElapsedTimer settle;
    settle.start();
    // Half a second of events lets the window draw and the first cards be built before the start
    // counts are taken.
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    // Reports whether the scene graph ended up on the software renderer.
    const bool software = window.rendererInterface() && window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    std::printf("Home rows, flung to the end and back twice, offscreen (%s renderer)\n", software ? "software" : "hardware");
    // Each row's list is found by the name "cards" inside that row.
    QQuickItem *posters = findItem(findItem(root, QStringLiteral("posterRow")), QStringLiteral("cards"));
    QQuickItem *wides = findItem(findItem(root, QStringLiteral("wideRow")), QStringLiteral("cards"));
    const int postersAtStart = root->property("postersMade").toInt();
    const int widesAtStart = root->property("widesMade").toInt();
    std::printf("  cards built before scrolling: %d posters, %d wide\n", postersAtStart, widesAtStart);
    const Fling posterFling = fling(window, posters);
    std::printf("  (cards built counts every card made: those that leave the list's cache are made again coming back)\n");
    // The counts are cumulative from creation, so they include the cards built before scrolling as
    // well as the ones made again.
    report("40 poster cards", posterFling, root->property("postersMade").toInt(), 40);
    const Fling wideFling = fling(window, wides);
    report("16 wide cards", wideFling, root->property("widesMade").toInt(), 16);
    return 0;
}
