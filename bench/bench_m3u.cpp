// Times the playlist readers.
//
//   bench_m3u                      generates M3U lists of 100,000 and 1,000,000 entries and times
//                                  reading them against reading the file and counting its lines
//   bench_m3u FILE [--format F]    reads any list (F: auto, m3u, json, enigma2) and prints
//   parse_playlist FILE [--format F]   format=… live=N radio=N movie=N series=N skipped=N ms=T
//   bench_m3u FILE --dump          also prints every entry read, one JSON line each, so that two
//                                  builds of the readers can be compared entry by entry
//   bench_m3u --write N FILE       writes the generated list of N entries to FILE and stops

#include "CatalogueGenerator.h"
#include "ProcessMeasures.h"

#include "sources/PlaylistParser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Every field of an entry, with whether its plain texts are null: a null and an empty text are
// written differently to the cache.
void dumpItem(const MediaItem &item)
{
    const QByteArray json = QJsonDocument(item.toJson()).toJson(QJsonDocument::Compact);
    std::printf("%d%d%d %s\n", int(item.id.isNull()), int(item.streamID.isNull()), int(item.name.isNull()), json.constData());
}

int readOneList(const QString &path, PlaylistFormat format, bool dump)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    const QByteArray bytes = file.readAll();
    PlaylistReadStats stats;
    const PlaylistParseResult result = PlaylistParser::parseBytes(bytes, format, &stats);
    const qint64 elapsed = timer.elapsed();

    qsizetype counts[4] = {0, 0, 0, 0};
    for (const MediaItem &item : result.items)
        ++counts[int(item.kind)];
    std::printf("format=%s live=%lld radio=%lld movie=%lld series=%lld skipped=%lld ms=%lld\n",
                qPrintable(playlistFormatRaw(result.detectedFormat)), qlonglong(counts[int(MediaKind::live)]),
                qlonglong(counts[int(MediaKind::radio)]), qlonglong(counts[int(MediaKind::movie)]),
                qlonglong(counts[int(MediaKind::series)]), qlonglong(stats.rejected), qlonglong(elapsed));
    for (const QString &warning : result.warnings)
        std::printf("warning: %s\n", qPrintable(warning));
    if (dump) {
        for (const MediaItem &item : result.items)
            dumpItem(item);
    }
    return 0;
}

// Processor time of this thread in milliseconds, kernel time (page faults) included. On a busy
// machine it stays close to what one free core would take, where the wall clock does not.
qint64 threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

struct Timing
{
    qint64 readAndCount = 0;
    qint64 readAndCountCpu = 0;
    qint64 read = 0;
    qint64 parse = 0;
    qint64 parseCpu = 0;
    // What the parse adds to the resident memory over the list's bytes already read: its high-water
    // mark, and what the result keeps once it is done.
    qint64 peakOverFile = 0;
    qint64 kept = 0;
    qsizetype items = 0;
    qsizetype lines = 0;
};

Timing timeList(const QString &path)
{
    Timing timing;
    QElapsedTimer timer;

    timer.start();
    qint64 cpu = threadMilliseconds();
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        timing.lines = std::count(bytes.cbegin(), bytes.cend(), '\n');
    }
    timing.readAndCount = timer.elapsed();
    timing.readAndCountCpu = threadMilliseconds() - cpu;

    QFile file(path);
    file.open(QIODevice::ReadOnly);
    timer.restart();
    const QByteArray bytes = file.readAll();
    timing.read = timer.elapsed();

    const qint64 residentBefore = residentBytes();
    resetPeakResident();
    timer.restart();
    cpu = threadMilliseconds();
    const PlaylistParseResult result = PlaylistParser::parseBytes(bytes, PlaylistFormat::automatic);
    timing.parse = timer.elapsed();
    timing.parseCpu = threadMilliseconds() - cpu;
    timing.peakOverFile = peakResidentBytes() - residentBefore;
    timing.kept = residentBytes() - residentBefore;
    timing.items = result.items.size();
    return timing;
}

int runGenerated()
{
    QTemporaryDir folder;
    for (const int entries : {100'000, 1'000'000}) {
        const QString path = folder.filePath(QStringLiteral("list-%1.m3u").arg(entries));
        writeGeneratedList(path, entries);
        const qint64 bytes = QFile(path).size();
        Timing best;
        for (int run = 0; run < 3; ++run) {
            const Timing timing = timeList(path);
            if (run == 0 || timing.parse < best.parse)
                best = timing;
        }
        std::printf("entries=%d bytes=%lld lines=%lld items=%lld read+count=%lldms (cpu %lldms) read=%lldms parse=%lldms (cpu %lldms) "
                    "parse/read=%.1fx (cpu %.1fx) file=%lldMB peak-over-file=%lldMB kept=%lldMB\n",
                    entries, qlonglong(bytes), qlonglong(best.lines), qlonglong(best.items), qlonglong(best.readAndCount),
                    qlonglong(best.readAndCountCpu), qlonglong(best.read), qlonglong(best.parse), qlonglong(best.parseCpu),
                    double(best.parse) / double(std::max<qint64>(1, best.readAndCount)),
                    double(best.parseCpu) / double(std::max<qint64>(1, best.readAndCountCpu)), qlonglong(bytes >> 20),
                    qlonglong(best.peakOverFile >> 20), qlonglong(best.kept >> 20));
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty())
        return runGenerated();
    if (arguments.first() == QStringLiteral("--write")) {
        bool ok = false;
        const int entries = arguments.value(1).toInt(&ok);
        if (!ok || entries < 0 || arguments.size() < 3) {
            std::fprintf(stderr, "usage: %s --write ENTRIES FILE\n", argv[0]);
            return 2;
        }
        writeGeneratedList(arguments.at(2), entries);
        return 0;
    }

    PlaylistFormat format = PlaylistFormat::automatic;
    const qsizetype formatAt = arguments.indexOf(QStringLiteral("--format"));
    if (formatAt >= 0) {
        const QString raw = arguments.value(formatAt + 1);
        const std::optional<PlaylistFormat> chosen = playlistFormatFromRaw(raw);
        if (!chosen) {
            std::fprintf(stderr, "usage: %s FILE [--format auto|m3u|json|enigma2]\n", argv[0]);
            return 2;
        }
        format = *chosen;
    }
    return readOneList(arguments.first(), format, arguments.contains(QStringLiteral("--dump")));
}
