// Loading a playlist's catalogue from its cache file, and building its search index, on one core.
//
//   bench_catalogue_load [COUNT]                    writes a panel-like catalogue of COUNT entries
//                                                   (200,000 by default) as a cache file, then reads it
//   bench_catalogue_load --list FILE [--format F]   assembles the list FILE (m3u, json, enigma2 or auto)
//   bench_catalogue_load --panel URL USER PASSWORD  loads a panel account over the network
//
// With a list or a panel the catalogue so obtained is written as a cache file and measured the
// same way. Each step runs five times; the figures are wall-clock milliseconds (median and best).
// The process is pinned to one processor so that no step borrows another core.
// Targets: reading the cache file under 500 ms, building the search index under 300 ms.

#include "foundation/Keychain.h"
#include "store/AppStore.h"
#include "store/CatalogueCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtConcurrent/qtconcurrenttask.h>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// With five runs the median is the third of the sorted times.
constexpr int runs = 5;
constexpr double readTargetMs = 500;
constexpr double indexTargetMs = 300;

// Reads the set of processors this process may use, keeps only the lowest-numbered one, and caps
// Qt's global thread pool at one thread so concurrent tasks also run one at a time. If the set
// cannot be read, nothing is pinned.
void pinToOneCore()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof(one), &one);
            QThreadPool::globalInstance()->setMaxThreadCount(1);
            return;
        }
    }
}

// Resets the kernel's high-water mark of resident memory so the next reading covers one step.
void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Finds the VmHWM line of /proc/self/status, whose value is in kB, and turns it into MB. For
// example "VmHWM:   204800 kB" gives 200. If no such line is found it returns 0.
double peakMemoryMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// Median and best wall-clock milliseconds of the runs, and the highest peak of resident memory
// seen in any one run.
struct Timing
{
    double median = 0;
    double best = 0;
    double peakMB = 0;
};

// `prepare` runs before each timed step, outside the clock (freeing the previous result is not
// part of a load).
Timing measure(const std::function<void()> &step, const std::function<void()> &prepare = {})
{
    std::vector<double> times;
    double peak = 0;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        resetPeakMemory();
        QElapsedTimer clock;
        clock.start();
        step();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        // The peak is reset before each run and read just after it, so the largest of the five
        // readings is kept.
        peak = std::max(peak, peakMemoryMB());
    }
    std::sort(times.begin(), times.end());
    // The times are sorted, so the middle element is the median and the first is the best.
    return { times[times.size() / 2], times.front(), peak };
}

void report(const char *what, const Timing &timing, double target = 0)
{
    std::printf("%-34s median %8.1f ms   best %8.1f ms   peak %6.0f MB", what, timing.median, timing.best, timing.peakMB);
    // A target of 0 prints no verdict. Otherwise the median, not the best run, decides between met
    // and missed.
    if (target > 0)
        std::printf("   target %.0f ms: %s", target, timing.median <= target ? "met" : "MISSED");
    std::printf("\n");
}

// A catalogue shaped like a big panel's: channels with logos, numbers and guide keys; movies
// and series with posters, ratings, years and dates; names with accents and symbols.
PlaylistContent generatedCatalogue(int count)
{
    PlaylistContent content;
    const int live = count / 5;
    const int series = count / 5;
    // Movies take whatever the two fifths leave, so 200,000 gives 40,000 channels, 40,000 series
    // and 120,000 movies, and 7 gives 1, 1 and 5.
    const int movies = count - live - series;
    // Each kind gets 60 categories numbered from `first` (live 1–60, movies 1001–1060, series
    // 2001–2060). The items below pick their category ID with i % 60 from the same ranges, so
    // every item names a category that exists.
    const auto addCategories = [&content](MediaKind kind, int first) {
        QList<MediaCategory> categories;
        for (int i = 0; i < 60; ++i)
            categories.append({ QString::number(first + i), QStringLiteral("ES | Categoría %1 ★").arg(i + 1), kind });
        content.categoriesByKind.insert(mediaKindRaw(kind), categories);
    };
    addCategories(MediaKind::live, 1);
    addCategories(MediaKind::movie, 1001);
    addCategories(MediaKind::series, 2001);
    // Radio gets an empty category list so that all four kinds have an entry.
    content.categoriesByKind.insert(mediaKindRaw(MediaKind::radio), {});

    QList<MediaItem> channels;
    channels.reserve(live);
    for (int i = 0; i < live; ++i) {
        MediaItem item;
        item.streamID = QString::number(10000 + i);
        item.id = QStringLiteral("live-") + item.streamID;
        item.name = QStringLiteral("ES: Canal %1 Deportes HD ÄÖÜ").arg(i + 1);
        item.kind = MediaKind::live;
        item.logo = AddressText::of(QUrl(QStringLiteral("http://logos.panel.tv/channels/%1_logo_large_transparent.png").arg(i)));
        item.group.set(&MediaGroup::categoryID, QString::number(1 + i % 60));
        item.epgChannelID = QStringLiteral("canal%1.es").arg(i);
        item.number = i + 1;
        item.addedAt = 1700000000 + i;
        channels.append(item);
    }
    QList<MediaItem> films;
    films.reserve(movies);
    for (int i = 0; i < movies; ++i) {
        MediaItem item;
        item.streamID = QString::number(100000 + i);
        item.id = QStringLiteral("movie-") + item.streamID;
        item.name = QStringLiteral("Película nº %1 (%2) 4K").arg(i + 1).arg(1980 + i % 45);
        item.kind = MediaKind::movie;
        item.logo = AddressText::of(QUrl(QStringLiteral("https://image.tmdb.org/t/p/w600_and_h900_bestv2/%1abcdefghijk.jpg").arg(i)));
        item.group.set(&MediaGroup::categoryID, QString::number(1001 + i % 60));
        // One movie in four (i divisible by 4) is mp4 and the rest are mkv.
        item.group.set(&MediaGroup::containerExtension, i % 4 ? QStringLiteral("mkv") : QStringLiteral("mp4"));
        item.number = i + 1;
        // Ratings cycle from 1.0 (i = 0) to 9.9 (i = 89) in steps of 0.1.
        item.rating = (i % 90) / 10.0 + 1;
        item.addedAt = 1600000000 + i * 37;
        films.append(item);
    }
    QList<MediaItem> shows;
    shows.reserve(series);
    for (int i = 0; i < series; ++i) {
        MediaItem item;
        item.streamID = QString::number(5000 + i);
        item.id = QStringLiteral("series-") + item.streamID;
        item.name = QStringLiteral("Serie «%1» Temporadas 1-%2").arg(i + 1).arg(1 + i % 9);
        item.kind = MediaKind::series;
        item.logo = AddressText::of(QUrl(QStringLiteral("https://image.tmdb.org/t/p/w600_and_h900_bestv2/s%1zyxwvu.jpg").arg(i)));
        item.group.set(&MediaGroup::categoryID, QString::number(2001 + i % 60));
        item.number = i + 1;
        // Series ratings cycle from 2.0 (i = 0) to 9.9 (i = 79).
        item.rating = (i % 80) / 10.0 + 2;
        item.details.set(&MediaDetails::year, QString::number(1990 + i % 35));
        item.details.set(&MediaDetails::genre, QStringLiteral("Drama, Acción"));
        item.addedAt = 1650000000 + i * 11;
        shows.append(item);
    }
    // The whole map is replaced at once, with radio present but empty.
    content.itemsByKind = { { mediaKindRaw(MediaKind::live), channels }, { mediaKindRaw(MediaKind::radio), {} },
        { mediaKindRaw(MediaKind::movie), films }, { mediaKindRaw(MediaKind::series), shows } };
    // Runs only after itemsByKind holds every list.
    content.rebuildCounts();
    // Going through whole seconds since the epoch drops the milliseconds from the stamp.
    content.updatedAt = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), QTimeZone::utc());
    return content;
}

std::optional<PlaylistContent> catalogueFromList(const QString &path, PlaylistFormat format)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(file.readAll());
    LoadedCatalog catalog;
    // The five runs have no prepare step, so each assignment frees the previous run's catalogue
    // inside the timed step. The last result is the one kept.
    report("assembling the list", measure([&] { catalog = AppStore::assembleFile(text, format); }));
    std::printf("list read as %s, %d warnings\n", qPrintable(playlistFormatRaw(catalog.format)), int(catalog.warnings.size()));
    return catalog.content;
}

std::optional<PlaylistContent> catalogueFromPanel(const QString &server, const QString &user, const QString &password)
{
    // The keychain backend is replaced with an in-memory one before the password is stored under
    // the playlist's ID text.
    Keychain::setBackend(std::make_shared<MemoryKeychain>());
    AppStore store;
    Playlist playlist;
    playlist.name = QStringLiteral("Panel");
    playlist.kind = PlaylistKind::xtream;
    playlist.serverURL = server;
    playlist.username = user;
    Keychain::set(password, playlist.idText());

    QElapsedTimer clock;
    clock.start();
    QFutureWatcher<CatalogueLoad> watcher;
    QEventLoop loop;
    // loadXtream returns a future. Its watcher quits a local event loop when it finishes, so this
    // thread keeps handling events until the load is done.
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(store.loadXtream(playlist));
    loop.exec();
    // The result is read only after the loop has ended on the finished signal.
    const CatalogueLoad load = watcher.future().result();
    if (!load.succeeded()) {
        std::fprintf(stderr, "the panel could not be loaded: %s\n", qPrintable(load.errorMessage()));
        return std::nullopt;
    }
    // The load is timed once, not through measure, because it includes the network.
    std::printf("%-34s %8.1f ms (network included)\n", "loading the panel account", double(clock.nsecsElapsed()) / 1e6);
    // The catalogue is reached only after succeeded() has been checked.
    return load.catalog->content;
}

// Sums the entries of every kind's list. It is used to check that the catalogue read back has as
// many entries as the one written.
qsizetype itemCount(const PlaylistContent &content)
{
    qsizetype count = 0;
    for (const QList<MediaItem> &items : content.itemsByKind)
        count += items.size();
    return count;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir data;
    // The data folder is pointed at a temporary directory before QCoreApplication is constructed.
    qputenv("NABRIO_DATA_DIR", data.path().toUtf8());
    QCoreApplication app(argc, argv);
    // Drops the program name.
    const QStringList arguments = app.arguments().mid(1);
    pinToOneCore();

    std::optional<PlaylistContent> content;
    // QStringList::value returns an empty string past the end, so a missing --format or format
    // name falls back to automatic without any bounds check. An unknown name falls back through
    // value_or.
    if (arguments.value(0) == QLatin1String("--list") && arguments.size() >= 2) {
        const PlaylistFormat format = arguments.value(2) == QLatin1String("--format")
            ? playlistFormatFromRaw(arguments.value(3)).value_or(PlaylistFormat::automatic)
            : PlaylistFormat::automatic;
        content = catalogueFromList(arguments.at(1), format);
    } else if (arguments.value(0) == QLatin1String("--panel") && arguments.size() >= 4) {
        content = catalogueFromPanel(arguments.at(1), arguments.at(2), arguments.at(3));
    } else if (arguments.isEmpty() || arguments.at(0).toInt() > 0) {
        content = generatedCatalogue(arguments.isEmpty() ? 200000 : arguments.at(0).toInt());
    } else {
        std::fprintf(stderr, "usage: bench_catalogue_load [COUNT] | --list FILE [--format F] | --panel URL USER PASSWORD\n");
        return 2;
    }
    // A list that could not be opened or a panel that failed to load has already printed its
    // error.
    if (!content)
        return 1;

    const QString path = data.filePath(QStringLiteral("cache-bench.json"));
    report("writing the cache file", measure([&] { CatalogueCache::write(path, *content); }));
    // Divided by 1024 × 1024, so the size is in binary megabytes.
    const double megabytes = double(QFileInfo(path).size()) / (1024 * 1024);
    std::printf("catalogue: %lld entries, cache file %.1f MB\n", static_cast<long long>(itemCount(*content)), megabytes);

    std::optional<PlaylistContent> read;
    // `prepare` empties `read` before each run, so freeing the previous catalogue is off the clock
    // and each peak holds one catalogue only.
    const Timing reading = measure([&] { read = CatalogueCache::read(path); }, [&] { read.reset(); });
    // Only the entry counts are compared, not the entries themselves.
    if (!read || itemCount(*read) != itemCount(*content)) {
        std::fprintf(stderr, "the cache file did not read back\n");
        return 1;
    }
    report("reading the cache file", reading, readTargetMs);

    QFile file(path);
    file.open(QIODevice::ReadOnly);
    // Read once outside the clock, for the QJsonDocument comparison below.
    const QByteArray bytes = file.readAll();
    // Times the file read on its own, with its bytes dropped, to show how much of reading the
    // cache is input.
    report("  of which the file read", measure([&] {
        QFile again(path);
        again.open(QIODevice::ReadOnly);
        again.readAll();
    }));
    std::optional<PlaylistContent> viaTree;
    // Parses the same bytes through a QJsonDocument tree and PlaylistContent::fromJson, clearing
    // the result before each run, as a comparison with CatalogueCache::read.
    report("  the same with QJsonDocument",
        measure([&] { viaTree = PlaylistContent::fromJson(QJsonDocument::fromJson(bytes).object()); }, [&] { viaTree.reset(); }));
    // Freed before the index is built so it does not add to the index's peak.
    viaTree.reset();

    FoldedIndex index;
    // The index is built from the catalogue read back and cleared before each run, so each figure
    // covers one index.
    report("building the search index", measure([&] { index = AppStore::makeFolded(*read); }, [&] { index.clear(); }), indexTargetMs);
    return 0;
}
