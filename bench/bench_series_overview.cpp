// Draws the series overview of a 500-episode season offscreen: the time from making the page to
// its first frame, the frame times of a fling to the end of the list, and how many episode rows
// exist at once (the list builds rows as they come into view).

#include "app/Application.h"
#include "app/detail/SeriesDetailModel.h"
#include "app/detail/SeriesOverviewModel.h"
#include "foundation/AppPaths.h"
#include "foundation/JSONStore.h"
#include "foundation/Keychain.h"
#include "store/AppStore.h"
#include "store/CatalogueCache.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// One season numbered 1; for e = 7 the episode id is "ep-700007" and the title is "Larga S01E007",
// padded to three digits.
QList<Season> seasons(int episodes)
{
    Season season;
    season.id = QStringLiteral("s-1");
    season.number = 1;
    season.name = QStringLiteral("Temporada 1");
    for (int e = 1; e <= episodes; ++e) {
        Episode episode;
        episode.episodeID = QString::number(700000 + e);
        episode.id = QStringLiteral("ep-") + episode.episodeID;
        episode.title = QStringLiteral("Larga S01E%1").arg(e, 3, 10, QLatin1Char('0'));
        episode.seasonNumber = 1;
        episode.episodeNumber = e;
        episode.containerExtension = QStringLiteral("mp4");
        episode.durationSeconds = 2400;
        episode.plot = QStringLiteral("Capítulo %1, en el que pasan cosas.").arg(e);
        season.episodes.append(episode);
    }
    return { season };
}

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

// Counts the children of the list's contentItem whose objectName starts with the row prefix. Other
// children are left out, and so the count shows how many rows exist at that moment rather than the
// episode count.
int rowsAlive(QQuickItem *list)
{
    QQuickItem *content = list ? list->property("contentItem").value<QQuickItem *>() : nullptr;
    if (!content)
        return 0;
    const QList<QQuickItem *> children = content->childItems();
    return int(std::count_if(children.cbegin(), children.cend(), [](QQuickItem *child) {
        return child->objectName().startsWith(QLatin1String("episodeOverviewRow_"));
    }));
}

const QByteArray overviewQml = R"(
import QtQuick
import Nabrio
SeriesOverview { }
)";

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    qputenv("NABRIO_DATA_DIR", folder.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Keychain::setBackend(std::make_shared<MemoryKeychain>());
    // Not clamped; a non-numeric argument reads as 0 episodes.
    const int episodeCount = argc > 1 ? QByteArray(argv[1]).toInt() : 500;

    MediaItem series;
    series.id = QStringLiteral("series-1");
    series.streamID = QStringLiteral("1");
    series.name = QStringLiteral("Larga");
    series.kind = MediaKind::series;
    PlaylistContent content;
    // Every kind gets empty item and category lists before the one series is added, and the counts
    // are rebuilt after it.
    for (MediaKind kind : allMediaKinds()) {
        content.itemsByKind.insert(mediaKindRaw(kind), {});
        content.categoriesByKind.insert(mediaKindRaw(kind), {});
    }
    content.itemsByKind[mediaKindRaw(MediaKind::series)].append(series);
    content.rebuildCounts();
    content.updatedAt = QDateTime::currentDateTimeUtc();
    Playlist playlist;
    playlist.name = QStringLiteral("Bench");
    playlist.kind = PlaylistKind::xtream;
    playlist.serverURL = QStringLiteral("http://127.0.0.1:9");
    playlist.username = QStringLiteral("bench");
    // The playlist and its catalogue are written to disk before the AppStore is made, so the store
    // finds them when it starts.
    JSONStore::write(AppPaths::file(QStringLiteral("playlists.json")), Playlist::listToJson({ playlist }));
    CatalogueCache::write(CatalogueCache::path(playlist.id), content);
    AppStore store;
    NabrioApp::useStore(&store);
    QElapsedTimer waited;
    waited.start();
    // Waits up to 60 s, sleeping up to 50 ms per pass, until the store has content; the series is
    // opened only after that.
    while (!store.currentContent() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    store.open(series);

    const QList<Season> loaded = seasons(episodeCount);
    SeriesDetailModel::Services services;
    // The series info comes from a future that is already ready and holds the built seasons, so
    // loading involves no network.
    services.loadSeriesInfo = [&loaded](const MediaItem &) {
        return QtFuture::makeReadyFuture(XtreamResult<XtreamSeriesInfo>(XtreamSeriesInfo { loaded, std::nullopt }));
    };
    services.tmdbHasKey = [] { return false; };
    services.offlineVersion = [](const PlaybackRequest &request) { return request; };
    SeriesDetailModel page(&store, services);
    page.setItemID(series.id);
    page.appear();
    // Spins with no time limit until the page holds the seasons.
    while (page.seasons().isEmpty())
        QCoreApplication::processEvents();
    SeriesOverviewModel overview(&store);
    overview.setPage(&page);

    QQmlEngine engine;
    NabrioApp::prepareEngine(engine);
    QQuickWindow window;
    window.resize(1280, 800);
    window.show();
    QElapsedTimer clock;
    clock.start();
    qint64 firstFrame = -1;
    // A direct connection, so the time is taken when the swap happens; only the first swap after
    // each reset is kept.
    auto first = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (firstFrame < 0)
            firstFrame = clock.nsecsElapsed();
    }, Qt::DirectConnection);
    // Settle the empty window first, so the first frame measured is the page's.
    while (clock.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Clears any swap of the empty window, so the measured first frame belongs to the page.
    firstFrame = -1;

    // Restarted here, so the first-frame time runs from the making of the component.
    clock.restart();
    QQmlComponent component(&engine);
    component.setData(overviewQml, QUrl(QStringLiteral("qrc:/BenchSeriesOverview.qml")));
    std::unique_ptr<QObject> made(component.createWithInitialProperties(
        { { QStringLiteral("pageModel"), QVariant::fromValue(&page) }, { QStringLiteral("overview"), QVariant::fromValue(&overview) } }));
    if (!made) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    auto *root = qobject_cast<QQuickItem *>(made.get());
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(1280, 800));
    window.update();
    // Waits up to 10 s; firstFrame stays -1 if no swap comes.
    while (firstFrame < 0 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    QObject::disconnect(first);
    QQuickItem *list = findItem(root, QStringLiteral("seriesOverviewList"));
    const int rowsAtStart = rowsAlive(list);

    const bool software = window.rendererInterface() && window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    std::printf("Series overview, season of %d episodes, offscreen (%s renderer)\n", episodeCount, software ? "software" : "hardware");
    std::printf("  first frame after making the page: %8.2f ms, rows built: %d\n", firstFrame / 1e6, rowsAtStart);

    // Fling to the end, recording each frame from the end of its animations to the swap.
    std::vector<double> frames;
    int mostRows = rowsAtStart;
    qint64 started = -1;
    // afterAnimating marks the start; frameSwapped records a frame only if a start is pending,
    // then clears it, so a swap with no preceding afterAnimating is not counted.
    auto begin = QObject::connect(&window, &QQuickWindow::afterAnimating, &window, [&] { started = clock.nsecsElapsed(); }, Qt::DirectConnection);
    auto end = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (started >= 0)
            frames.push_back((clock.nsecsElapsed() - started) / 1e6);
        started = -1;
    }, Qt::DirectConnection);
    QElapsedTimer flinging;
    flinging.start();
    // Flicks again each time the list stops, until it reports atYEnd or 60 s have passed.
    while (!list->property("atYEnd").toBool() && flinging.elapsed() < 60000) {
        QMetaObject::invokeMethod(list, "flick", Q_ARG(qreal, 0.0), Q_ARG(qreal, -8000.0));
        // While the list moves, asks for a frame on each pass and samples how many rows exist.
        while (list->property("flicking").toBool() && flinging.elapsed() < 60000) {
            window.update();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            mostRows = std::max(mostRows, rowsAlive(list));
        }
    }
    QObject::disconnect(begin);
    QObject::disconnect(end);
    if (frames.empty()) {
        std::printf("  no frames drawn\n");
        return 0;
    }
    std::sort(frames.begin(), frames.end());
    double sum = 0;
    for (double f : frames)
        sum += f;
    // Same index rule as a clamped floor(q * n): with 200 frames, 0.95 picks index 190.
    const auto at = [&](double q) { return frames[std::min(frames.size() - 1, size_t(q * double(frames.size())))]; };
    // Counts frames that took 16 ms or more.
    const long over = std::count_if(frames.begin(), frames.end(), [](double f) { return f >= 16.0; });
    std::printf("  fling to the end: %zu frames  mean %6.2f ms  median %6.2f  p95 %6.2f  max %6.2f  >=16 ms: %ld\n", frames.size(),
        sum / double(frames.size()), at(0.5), at(0.95), frames.back(), over);
    std::printf("  rows alive at once: at most %d of %d (at the end: %d); reached the end: %s\n", mostRows, episodeCount,
        rowsAlive(list), list->property("atYEnd").toBool() ? "yes" : "no");
    return 0;
}
