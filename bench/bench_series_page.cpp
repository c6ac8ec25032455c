// Times the series page over a 500-episode season: the seasons arriving (the season list, the
// tabs, the rows and every derived member the page reads), reading every row once, and marking
// episodes 1-500 watched at once (one write of the marks, one rebuild of the library lists).

#include "app/detail/SeriesDetailModel.h"
#include "foundation/AppPaths.h"
#include "foundation/JSONStore.h"
#include "foundation/Keychain.h"
#include "store/AppStore.h"
#include "store/CatalogueCache.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPromise>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Pads the step name to 52 columns and the time to 8 columns with three decimals, so every step's
// figure lines up in one column.
void report(const char *step, double milliseconds)
{
    std::printf("  %-52s %8.3f ms\n", step, milliseconds);
}

// Builds one season, number 1, holding `episodes` episodes. For episode 7: episodeID "700007", id
// "ep-700007", title "Larga S01E007". The number is padded to three digits, so numbers above 999
// simply print wider. The result is a one-element list.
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
        episode.plot = QStringLiteral("Capítulo %1.").arg(e);
        season.episodes.append(episode);
    }
    return { season };
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    // Set before the application and the store exist, so everything the run writes (playlists,
    // catalogue cache, marks) lands in the temporary folder, which is removed when `folder` goes
    // out of scope.
    qputenv("NABRIO_DATA_DIR", folder.path().toUtf8());
    QGuiApplication app(argc, argv);
    // Keychain calls go to an in-memory backend for the whole run.
    Keychain::setBackend(std::make_shared<MemoryKeychain>());
    // The first argument sets the episode count; without one the season has 500 episodes.
    const int episodeCount = argc > 1 ? QByteArray(argv[1]).toInt() : 500;
    // Every fill figure is the mean over this many fresh models.
    const int rounds = 20;

    MediaItem series;
    series.id = QStringLiteral("series-1");
    series.streamID = QStringLiteral("1");
    series.name = QStringLiteral("Larga");
    series.kind = MediaKind::series;
    PlaylistContent content;
    // Every kind gets an empty item list and an empty category list; only the series kind then
    // receives the one item. rebuildCounts runs after that append, so the counts include it.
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
    // The playlist and its cached catalogue are written before AppStore is built, so the store has
    // something to load.
    JSONStore::write(AppPaths::file(QStringLiteral("playlists.json")), Playlist::listToJson({ playlist }));
    CatalogueCache::write(CatalogueCache::path(playlist.id), content);
    AppStore store;
    QElapsedTimer waited;
    waited.start();
    // Pumps events in waits of up to 50 ms until the store reports content, giving up after 60 s;
    // after a time-out the run continues anyway.
    while (!store.currentContent() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    store.open(series);
    std::printf("season of %d episodes\n", episodeCount);

    const QList<Season> loaded = seasons(episodeCount);
    SeriesDetailModel::Services services;
    // Answers at once with the prepared seasons and no second value, so the fill time contains the
    // model's own work and no network.
    services.loadSeriesInfo = [&loaded](const MediaItem &) {
        return QtFuture::makeReadyFuture(XtreamResult<XtreamSeriesInfo>(XtreamSeriesInfo { loaded, std::nullopt }));
    };
    services.tmdbHasKey = [] { return false; };
    // Hands back the request unchanged.
    services.offlineVersion = [](const PlaybackRequest &request) { return request; };

    // Fill: from the answer to the rows and the derived members the page reads.
    double fill = 0;
    double derived = 0;
    double rows = 0;
    for (int round = 0; round < rounds; ++round) {
        // A new model each round, so each round times the seasons arriving from nothing.
        SeriesDetailModel model(&store, services);
        model.setItemID(series.id);
        model.appear();
        QElapsedTimer timer;
        timer.start();
        // The seasons only appear once queued work has run, so events are processed until the list
        // is non-empty.
        while (model.seasons().isEmpty())
            QCoreApplication::processEvents();
        // Nanoseconds divided by 1e6 give milliseconds; each total is divided by `rounds` when
        // reported.
        fill += timer.nsecsElapsed() / 1e6;
        timer.restart();
        (void)model.siguiente();
        (void)model.textoAvance();
        (void)model.empezada();
        (void)model.pendingEpisodeID();
        (void)model.navigation();
        derived += timer.nsecsElapsed() / 1e6;
        timer.restart();
        EpisodeListModel *list = model.episodes();
        // Each row is read through three roles, as the page does when it shows a row.
        for (int row = 0; row < list->rowCount(); ++row) {
            (void)list->data(list->index(row), EpisodeListModel::TitleRole);
            (void)list->data(list->index(row), EpisodeListModel::MetaRole);
            (void)list->data(list->index(row), EpisodeListModel::IsWatchedRole);
        }
        rows += timer.nsecsElapsed() / 1e6;
    }
    report("seasons arrive (list, tabs, rows reset)", fill / rounds);
    report("derived members (siguiente, avance, navigation)", derived / rounds);
    report("every row read once (title, meta, watched)", rows / rounds);

    // Marking the whole season.
    SeriesDetailModel model(&store, services);
    model.setItemID(series.id);
    model.appear();
    while (model.seasons().isEmpty())
        QCoreApplication::processEvents();
    int writes = 0;
    int rebuilds = 0;
    // Only writes of watched.json count; the comparison adds 1 for a match and 0 otherwise.
    QObject::connect(&store, &AppStore::libraryFileWritten, [&writes](const QString &name) {
        writes += name == QLatin1String("watched.json");
    });
    QObject::connect(&store, &AppStore::librariesRebuilt, [&rebuilds] { ++rebuilds; });
    QElapsedTimer timer;
    timer.start();
    // Passes the season's last episode, so the marking covers the whole season.
    model.markPrevious(loaded.constFirst().episodes.constLast());
    report("markPrevious over the whole season", timer.nsecsElapsed() / 1e6);
    // The counters only see what happened during the call, since main returns without processing
    // further events.
    std::printf("  writes of watched.json: %d, rebuilds: %d, marks: %lld\n", writes, rebuilds, qlonglong(store.watched().size()));
    return 0;
}
