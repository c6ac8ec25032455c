// Times the home screen's view model over a 200,000-entry catalogue with every row full: a whole
// rebuild of the slides, featured title and rows (beyond the store's own lists), and one progress
// report, counting the rows it changes.

#include "CatalogueGenerator.h"

#include "app/home/HomeDownloads.h"
#include "app/home/HomeViewModel.h"
#include "foundation/AppPaths.h"
#include "foundation/JSONStore.h"
#include "foundation/Keychain.h"
#include "store/AppStore.h"
#include "store/CatalogueCache.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Same as the other benches' report, but with a 44-column name and three decimals, since single
// home rebuilds take well under a millisecond.
void report(const char *step, double milliseconds)
{
    std::printf("  %-44s %8.3f ms\n", step, milliseconds);
}

// Mean milliseconds per round over one timed span. For example, 50 rounds in 10,000,000 ns give
// 0.2 ms. The round index is passed on to `work`.
template <typename Work> double averageMs(int rounds, Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        work(i);
    return timer.nsecsElapsed() / 1e6 / rounds;
}

// Fourteen finished downloads.
class BenchDownloads final : public HomeDownloads
{
public:
    // Filled by main, and returned as-is by `ready()`.
    QList<DownloadRecord> records;
    QList<DownloadRecord> ready() const override { return records; }
    // A fixed 14 × 1,500,000,000 = 21,000,000,000 bytes, whatever `records` holds.
    qint64 usedBytes() const override { return 14 * 1'500'000'000LL; }
    std::optional<QUrl> posterURL(const DownloadRecord &) const override { return std::nullopt; }
    // Builds an item carrying only the record's identifier and title. No other field is set.
    MediaItem mediaItem(const DownloadRecord &record) const override
    {
        MediaItem made;
        made.id = record.itemID;
        made.name = record.title;
        return made;
    }
    void completeArtwork(const QString &) override { }
};

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    qputenv("NABRIO_DATA_DIR", folder.path().toUtf8());
    // A GUI application instead of a core one, because the home view model and its row models are
    // built below.
    QGuiApplication app(argc, argv);
    Keychain::setBackend(std::make_shared<MemoryKeychain>());
    const int itemCount = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;

    PlaylistContent content = generatedCatalogue(itemCount);
    content.updatedAt = QDateTime::currentDateTimeUtc();
    std::printf("catalogue of %d entries\n", itemCount);
    const QList<MediaItem> movies = content.items(MediaKind::movie);
    const QList<MediaItem> series = content.items(MediaKind::series);
    const QList<MediaItem> live = content.items(MediaKind::live);

    Playlist playlist;
    playlist.name = QStringLiteral("Bench");
    JSONStore::write(AppPaths::file(QStringLiteral("playlists.json")), Playlist::listToJson({ playlist }));
    CatalogueCache::write(CatalogueCache::path(playlist.id), content);
    AppStore store;
    QElapsedTimer waited;
    waited.start();
    // Polls for at most 60 s, in steps of up to 50 ms, until the store has current content.
    while (!store.currentContent() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!store.currentContent()) {
        std::fprintf(stderr, "the catalogue did not load\n");
        return 1;
    }

    // Full rows: 20 titles in the history, 20 favourite channels, 14 downloads.
    for (int i = 0; i < 20; ++i) {
        PlaybackRequest request;
        request.url = QUrl(QStringLiteral("http://example.com/%1.mkv").arg(i));
        // The history gets the last 20 movies counting from the end: i = 0 takes `movies.size() -
        // 1`, and i = 19 takes `movies.size() - 20`.
        request.title = movies.at(movies.size() - 1 - i).name;
        request.playlistID = playlist.id;
        request.itemID = movies.at(movies.size() - 1 - i).id;
        request.kind = MediaKind::movie;
        store.recordProgress(request, 600, 5400);
        // Each of the first 20 live channels is toggled once, starting from the empty data folder
        // of this run.
        store.toggleFavorite(live.at(i));
    }
    BenchDownloads downloads;
    for (int i = 0; i < 14; ++i) {
        DownloadRecord record;
        // Fourteen episodes 1 to 14 of season 1, each from a different series, each with
        // 1,500,000,000 total bytes.
        record.id = QStringLiteral("P|%1").arg(series.at(i).id);
        record.itemID = series.at(i).id;
        record.title = series.at(i).name + QStringLiteral(" · T1E%1").arg(i + 1);
        record.seriesName = series.at(i).name;
        record.seasonNumber = 1;
        record.episodeNumber = i + 1;
        record.totalBytes = 1'500'000'000;
        downloads.records.append(record);
    }
    // Rebuilds the store's lists, then runs the queued events once so their results are in place
    // before the view model is built.
    store.rebuildLibraries();
    QCoreApplication::processEvents();

    HomeViewModel model(&store, &downloads);
    // Prints each row's count once, to show that the rows being timed are really full.
    std::printf("rows: continue %d, downloads %d, premieres %d, latest %d/%d, suggested %d/%d, live %d\n",
        model.continuar()->count(), model.descargas()->count(), model.estrenos()->count(), model.latestSeries()->count(),
        model.latestMovies()->count(), model.suggestedSeries()->count(), model.suggestedMovies()->count(), model.canales()->count());

    report("store inputs only", averageMs(50, [&](int) { (void)HomeViewModel::inputs(store, &downloads); }));
    // The same inputs plus building the content from them. The difference from the step above is
    // the cost of `HomeContent::make` alone.
    report("content from the inputs", averageMs(50, [&](int) {
        (void)HomeContent::make(HomeViewModel::inputs(store, &downloads), MediaKind::movie);
    }));
    // A rebuild while nothing in the store has changed, measuring the cost when there is nothing
    // new to show.
    report("whole rebuild, nothing changed", averageMs(50, [&](int) { model.rebuild(); }));

    // One progress report of a title already in the history, then the rebuild it causes.
    int changedRows = 0;
    QList<HomeRowModel *> rows { model.continuar(), model.descargas(), model.estrenos(), model.latestSeries(),
        model.latestMovies(), model.suggestedSeries(), model.suggestedMovies(), model.canales() };
    QSet<HomeRowModel *> touched;
    for (HomeRowModel *row : rows) {
        // The loop covers only dataChanged. The three structural signals are connected one by one
        // below. Every connection uses `app` as its context, and each lambda ignores the signal's
        // arguments and just marks the row as touched.
        for (auto signal : { &QAbstractItemModel::dataChanged })
            QObject::connect(row, signal, &app, [&touched, row] { touched.insert(row); });
        QObject::connect(row, &QAbstractItemModel::rowsInserted, &app, [&touched, row] { touched.insert(row); });
        QObject::connect(row, &QAbstractItemModel::rowsRemoved, &app, [&touched, row] { touched.insert(row); });
        QObject::connect(row, &QAbstractItemModel::rowsMoved, &app, [&touched, row] { touched.insert(row); });
    }
    // A progress report of a title in the row, the store's own work and the rebuild it causes.
    double rebuildMs = 0;
    const int rounds = 50;
    for (int round = 0; round < rounds; ++round) {
        PlaybackRequest request;
        request.url = QUrl(QStringLiteral("http://example.com/10.mkv"));
        // `movies.size() - 11` is the movie recorded with i = 10 in the setup loop, and "10.mkv"
        // is its address, so each report updates an entry already in the history.
        request.title = movies.at(movies.size() - 11).name;
        request.playlistID = playlist.id;
        request.itemID = movies.at(movies.size() - 11).id;
        request.kind = MediaKind::movie;
        // Cleared before each round, so the count kept afterwards covers that round alone.
        touched.clear();
        QElapsedTimer timer;
        timer.start();
        // The first number grows by 10 each round (700, 710, …), so every report is a real change
        // for the store and the row.
        store.recordProgress(request, 700 + 10 * round, 5400);
        // The store's deferred work and the view model's one coalesced rebuild.
        QCoreApplication::processEvents();
        // The time includes both the report call and the event processing after it.
        rebuildMs += timer.nsecsElapsed() / 1e6;
        // Overwritten each round, so the printed figure is the one from the last round.
        changedRows = int(touched.size());
    }
    const double progress = rebuildMs / rounds;
    report("progress report, store and home rebuild", progress);
    // Also prints the key and progress of the continue row's first card. This reads
    // `cards().constFirst()`, so that row must not be empty.
    std::printf("  rows changed by one progress report: %d of %d (first card %s at %.3f)\n", changedRows, int(rows.size()),
        qPrintable(model.continuar()->cards().constFirst().key), model.continuar()->cards().constFirst().progress);
    // Lets the store's pending library writes finish before the temporary folder is removed.
    store.waitForLibraryWrites();
    return 0;
}
