// Loads generated catalogues of 200,000 and 1,000,000 entries as a user's load does, on one core,
// and prints each step's time and the resident memory it leaves per entry.
//
//   bench_catalogue_scale                       every size, from an M3U list and from panel answers
//   bench_catalogue_scale --entries N [--source m3u|panel]
//
// Each size and source runs in a fresh child process of this program, so that resident memory
// starts clean. Steps, in the order a load takes them:
//   list:  read and decode the file, read the entries, sort them into kinds, categories and
//          counts, folded search texts, the search facts
//   panel: decode the six answers, assemble the catalogue (radio split, categories, counts and
//          the folded search texts), the search texts again on their own, the search facts
// then the catalogue is written as the playlist's cache file, the file is read back alone, and a
// real store starts over the data folder: it reads the cache and builds the search texts and
// facts in the background;
// the visible list of a section and the home rows are rebuilt, and the global search runs a few
// queries. "B/entry" is the growth of resident memory (after malloc_trim) divided by N; "cpu" is
// the processor time of every thread, the figure to trust when the machine is busy.
// Targets at 1,000,000 entries: catalogue, categories and search texts together at most 400 B
// per entry; a global search at most 20 ms.

#include "CatalogueGenerator.h"
#include "ProcessMeasures.h"

#include "foundation/AppPaths.h"
#include "foundation/JSONStore.h"
#include "foundation/Keychain.h"
#include "sources/PlaylistParser.h"
#include "sources/XtreamClient.h"
#include "sources/XtreamResponses.h"
#include "store/AppStore.h"
#include "store/CatalogueCache.h"
#include "store/CatalogueFacts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double memoryTargetBytes = 400;
constexpr double searchTargetMs = 20;
// As many hits per kind as the home search asks for (GlobalSearchModel::limit).
constexpr int searchLimit = 30;

// One line per step: wall and processor time (every thread's; on a busy machine the wall clock
// also counts waiting for the core), and the resident memory the step added per entry.
class Steps
{
public:
    explicit Steps(int entries)
        : m_entries(entries)
        , m_resident(residentBytes())
        , m_began(m_resident)
    {
        start();
    }

    // Starts the clock of the next step.
    void start()
    {
        m_clock.restart();
        m_cpu = processMilliseconds();
    }

    // Ends a step: prints its times and how resident memory changed since the last step ended.
    void done(const char *what)
    {
        const double ms = double(m_clock.nsecsElapsed()) / 1e6;
        const double cpu = processMilliseconds() - m_cpu;
        const qint64 now = residentBytes();
        const double perEntry = double(now - m_resident) / m_entries;
        std::printf("  %-44s %8.1f ms (cpu %8.1f)  %+8.1f B/entry  (resident %5.0f MB)\n", what, ms, cpu, perEntry, now / 1e6);
        std::fflush(stdout);
        m_resident = now;
    }

    // Resident bytes per entry added since the load began (or since the last rebase).
    double sinceBeginning() const { return double(m_resident - m_began) / m_entries; }

    // Resident memory is taken as it is now, the start of what follows.
    void rebase()
    {
        m_resident = residentBytes();
        m_began = m_resident;
    }

private:
    int m_entries;
    qint64 m_resident;
    qint64 m_began;
    QElapsedTimer m_clock;
    double m_cpu = 0;
};

// Median wall and processor milliseconds of `rounds` runs of `work`.
struct Median
{
    double wall = 0;
    double cpu = 0;
};

template <typename Work> Median median(int rounds, Work &&work)
{
    std::vector<double> walls;
    std::vector<double> cpus;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        const double cpu = processMilliseconds();
        work();
        walls.push_back(double(clock.nsecsElapsed()) / 1e6);
        cpus.push_back(processMilliseconds() - cpu);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    return { walls[walls.size() / 2], cpus[cpus.size() / 2] };
}

void printMedian(const char *what, const Median &times)
{
    std::printf("  %-44s %8.1f ms (cpu %8.1f)\n", what, times.wall, times.cpu);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A panel answer as the client holds it: the body with room for the parser's padding.
QByteArray answer(const QString &path)
{
    const QByteArray bytes = readAll(path);
    QByteArray body;
    body.reserve(bytes.size() + XtreamResponses::parserPadding());
    body.append(bytes);
    return body;
}

void printTarget(const char *what, double value, double target, const char *unit)
{
    std::printf("  %-46s %9.1f %s   target %.0f %s: %s\n", what, value, unit, target, unit, value <= target ? "met" : "MISSED");
}

// --- The store over the cache file ----------------------------------------------------------

// Starts a real store over the data folder (one playlist, its cache written), waits for its
// catalogue, search texts and facts, then times the visible lists, the home rows and the global
// search.
void measureStore(Steps &steps, const QString &cachePath)
{
    // The cache file alone, as the store's start reads it on the pool (then dropped).
    steps.start();
    std::optional<PlaylistContent> cached = CatalogueCache::read(cachePath);
    if (!cached)
        qFatal("the catalogue cache does not read back");
    steps.done("cache read alone (held)");
    cached.reset();
    steps.rebase();

    steps.start();
    AppStore store;
    QElapsedTimer waited;
    waited.start();
    while (!(store.currentContent() && !store.isPreparing()) && waited.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    if (!store.currentContent())
        qFatal("the store did not read the catalogue cache");
    steps.done("store: cache read, catalogue shown");

    steps.start();
    // The search texts and the facts are built on the thread pool and handed over on this thread.
    for (int round = 0; round < 3; ++round) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    steps.done("store: search texts and facts (background)");
    std::printf("  %-44s %8.1f B/entry\n", "store: everything it holds, per entry", steps.sinceBeginning());

    std::printf("  store holds %lld live, %lld radio, %lld movies, %lld series\n",
        qlonglong(store.currentContent()->items(MediaKind::live).size()),
        qlonglong(store.currentContent()->items(MediaKind::radio).size()),
        qlonglong(store.currentContent()->items(MediaKind::movie).size()),
        qlonglong(store.currentContent()->items(MediaKind::series).size()));

    steps.start();
    store.setSection(AppSection::live);
    steps.done("store: visible list (live channels)");
    const Median live = median(5, [&] { store.recomputeVisible(); });
    store.setSection(AppSection::movies);
    const Median movies = median(5, [&] { store.recomputeVisible(); });
    // The search field's text reaches the list after its debounce.
    store.setSearchText(QStringLiteral("casa"));
    waited.restart();
    while (store.debouncedSearch().isEmpty() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    const Median searched = median(5, [&] { store.recomputeVisible(); });
    store.setSearchText(QString());
    const Median home = median(5, [&] { store.rebuildLibraries(); });
    printMedian("visible list, live, again (median)", live);
    printMedian("visible list, movies (median)", movies);
    printMedian("visible list, movies searched \"casa\" (median)", searched);
    printMedian("home rows: rebuildLibraries (median)", home);

    const QStringList queries { QStringLiteral("casa"), QStringLiteral("el señor"), QStringLiteral("pelicula 12"),
        QStringLiteral("serie 4"), QStringLiteral("canal 99"), QStringLiteral("zzzz") };
    // Processor time: on a busy machine the wall clock also counts waiting for the core.
    std::vector<double> perQuery;
    for (const QString &query : queries) {
        GlobalSearchResult result;
        const Median times = median(5, [&] { result = store.globalSearch(query, searchLimit); });
        perQuery.push_back(times.cpu);
        std::printf("  global search %-30s %8.1f ms (cpu %8.1f)  %d movies, %d series\n",
            qPrintable(QLatin1Char('"') + query + QLatin1Char('"')), times.wall, times.cpu, result.totalMovies, result.totalSeries);
    }
    std::sort(perQuery.begin(), perQuery.end());
    printTarget("global search, median of the queries (cpu)", perQuery[perQuery.size() / 2], searchTargetMs, "ms");
}

// --- From an M3U list -----------------------------------------------------------------------

int runList(int entries)
{
    const QString fileName = QStringLiteral("list.m3u");
    const QString path = AppPaths::file(fileName);
    writeGeneratedList(path, entries);
    std::printf("list of %d entries, %.1f MB\n", entries, QFile(path).size() / 1e6);

    Steps steps(entries);

    // What AppStore::assembleFile does, one step at a time, after the file is read as the store
    // reads a list file kept in the data folder.
    steps.start();
    QString text;
    {
        const QByteArray bytes = readAll(path);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        text = utf8(bytes);
    }
    steps.done("read file, decode UTF-8 (text held)");

    steps.start();
    std::optional<PlaylistParseResult> parsed = PlaylistParser::parse(text, PlaylistFormat::automatic);
    text = QString();
    steps.done("read entries (text freed)");

    LoadedCatalog catalog;
    PlaylistContent &content = catalog.content;
    steps.start();
    for (MediaKind kind : allMediaKinds()) {
        QList<MediaItem> items;
        for (const MediaItem &item : parsed->items) {
            if (item.kind == kind)
                items.append(item);
        }
        content.itemsByKind.insert(mediaKindRaw(kind), std::move(items));
    }
    parsed.reset();
    steps.done("sort into kinds (entries list freed)");

    steps.start();
    for (MediaKind kind : allMediaKinds())
        content.categoriesByKind.insert(mediaKindRaw(kind), PlaylistParser::categories(content.items(kind), kind));
    content.rebuildCounts();
    content.updatedAt = QDateTime::currentDateTimeUtc();
    steps.done("categories and counts");

    steps.start();
    catalog.folded = AppStore::makeFolded(content);
    steps.done("folded search texts");

    printTarget("catalogue + categories + search texts", steps.sinceBeginning(), memoryTargetBytes, "B/entry");

    steps.start();
    CatalogueFacts facts = CatalogueFacts::of(content);
    steps.done("search facts (genres, lengths, categories)");

    Playlist playlist;
    playlist.name = QStringLiteral("Lista");
    playlist.kind = PlaylistKind::localFile;
    playlist.format = PlaylistFormat::m3u;
    playlist.localFileName = fileName;
    steps.start();
    CatalogueCache::write(CatalogueCache::path(playlist.id), content);
    steps.done("cache write (not part of the load)");
    JSONStore::write(AppPaths::file(QStringLiteral("playlists.json")), Playlist::listToJson({ playlist }));

    facts = {};
    catalog = {};
    steps.rebase();
    measureStore(steps, CatalogueCache::path(playlist.id));
    return 0;
}

// --- From panel answers ---------------------------------------------------------------------

int runPanel(int entries, const QTemporaryDir &folder)
{
    const int live = entries / 5;
    const int series = entries / 5;
    const int movies = entries - live - series;
    const auto answerPath = [&folder](const char *name) { return folder.filePath(QString::fromLatin1(name)); };
    writeAll(answerPath("live_categories"), generatedCategoriesAnswer(40, "Canales"));
    writeAll(answerPath("vod_categories"), generatedCategoriesAnswer(40, "Pel\xc3\xad" "culas"));
    writeAll(answerPath("series_categories"), generatedCategoriesAnswer(40, "Series"));
    writeAll(answerPath("live"), generatedLiveAnswer(live));
    writeAll(answerPath("vod"), generatedMoviesAnswer(movies));
    writeAll(answerPath("series"), generatedSeriesAnswer(series));
    std::printf("panel of %d entries: %d channels, %d movies, %d series\n", entries, live, movies, series);

    Steps steps(entries);

    // The answers as the client has them, then decoded as the client decodes them.
    steps.start();
    QByteArray liveBody = answer(answerPath("live"));
    QByteArray movieBody = answer(answerPath("vod"));
    QByteArray seriesBody = answer(answerPath("series"));
    QByteArray liveCategoryBody = answer(answerPath("live_categories"));
    QByteArray movieCategoryBody = answer(answerPath("vod_categories"));
    QByteArray seriesCategoryBody = answer(answerPath("series_categories"));
    steps.done("answers received (held)");

    steps.start();
    auto decoded = std::make_optional(std::tuple { XtreamDecoding::categories(std::move(liveCategoryBody), MediaKind::live),
        XtreamDecoding::liveStreams(std::move(liveBody)), XtreamDecoding::categories(std::move(movieCategoryBody), MediaKind::movie),
        XtreamDecoding::movies(std::move(movieBody)), XtreamDecoding::categories(std::move(seriesCategoryBody), MediaKind::series),
        XtreamDecoding::series(std::move(seriesBody)) });
    steps.done("decode the six answers (answers freed)");

    steps.start();
    LoadedCatalog catalog = std::apply(AppStore::assembleXtream, *decoded);
    decoded.reset();
    steps.done("assemble, with search texts (lists freed)");

    // The same catalogue without its search texts, then the texts again on their own.
    steps.start();
    catalog.folded = {};
    steps.done("  of which search texts (freed)");
    PlaylistContent &content = catalog.content;
    steps.start();
    catalog.folded = AppStore::makeFolded(content);
    steps.done("folded search texts, again");

    printTarget("catalogue + categories + search texts", steps.sinceBeginning(), memoryTargetBytes, "B/entry");

    steps.start();
    CatalogueFacts facts = CatalogueFacts::of(content);
    steps.done("search facts (genres, lengths, categories)");

    Playlist playlist;
    playlist.name = QStringLiteral("Panel");
    playlist.kind = PlaylistKind::xtream;
    playlist.serverURL = QStringLiteral("http://127.0.0.1:9");
    playlist.username = QStringLiteral("usuario");
    steps.start();
    CatalogueCache::write(CatalogueCache::path(playlist.id), content);
    steps.done("cache write (not part of the load)");
    JSONStore::write(AppPaths::file(QStringLiteral("playlists.json")), Playlist::listToJson({ playlist }));

    facts = {};
    catalog = {};
    steps.rebase();
    measureStore(steps, CatalogueCache::path(playlist.id));
    return 0;
}

int runChild(int entries, const QString &source)
{
    pinToOneCore();
    QTemporaryDir folder;
    if (source == QLatin1String("panel"))
        return runPanel(entries, folder);
    return runList(entries);
}

} // namespace

int main(int argc, char **argv)
{
    // Each child keeps its data folder for itself; set before anything reads it.
    QTemporaryDir data;
    const bool child = QByteArrayList { argv, argv + argc }.contains("--child");
    if (child)
        qputenv("NABRIO_DATA_DIR", data.path().toUtf8());
    QCoreApplication app(argc, argv);
    Keychain::setBackend(std::make_shared<MemoryKeychain>());
    const QStringList arguments = app.arguments();

    QList<int> sizes { 200'000, 1'000'000 };
    QStringList sources { QStringLiteral("m3u"), QStringLiteral("panel") };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--entries") && i + 1 < arguments.size())
            sizes = { arguments.at(++i).toInt() };
        else if (arguments.at(i) == QLatin1String("--source") && i + 1 < arguments.size())
            sources = { arguments.at(++i) };
    }
    if (sizes.constFirst() <= 0 || !(sources.constFirst() == QLatin1String("m3u") || sources.constFirst() == QLatin1String("panel"))) {
        std::fprintf(stderr, "usage: %s [--entries N] [--source m3u|panel]\n", argv[0]);
        return 2;
    }
    if (child)
        return runChild(sizes.constFirst(), sources.constFirst());

    int failures = 0;
    for (int entries : sizes) {
        for (const QString &source : sources) {
            std::printf("== %s, %d entries\n", qPrintable(source), entries);
            std::fflush(stdout);
            QProcess run;
            run.setProcessChannelMode(QProcess::ForwardedChannels);
            run.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--child"), QStringLiteral("--entries"), QString::number(entries), QStringLiteral("--source"), source });
            run.waitForFinished(-1);
            if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
                std::printf("  the run failed (exit %d)\n", run.exitCode());
                ++failures;
            }
        }
    }
    return failures ? 1 : 0;
}
