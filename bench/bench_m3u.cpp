// Times the playlist readers.
//
//   bench_m3u                      generates M3U lists of 100,000 and 1,000,000 entries and times
//                                  reading them against reading the file and counting its lines
//   bench_m3u FILE [--format F]    reads any list (F: auto, m3u, json, enigma2) and prints
//   parse_playlist FILE [--format F]   format=… live=N radio=N movie=N series=N skipped=N ms=T

#include "sources/PlaylistParser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

int readOneList(const QString &path, PlaylistFormat format)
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
    return 0;
}

// A small deterministic generator, so every run reads the same list.
struct Random
{
    quint64 state = 0x9E3779B97F4A7C15ull;
    quint32 next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return quint32(state >> 33);
    }
    quint32 below(quint32 bound) { return next() % bound; }
};

// Writes a list of `entries` entries in the shape of a large provider's M3U: tvg attributes,
// group titles with separators, Spanish names with accents, a few very long addresses, and a
// mix of live channels, radio stations, films and episodes.
void writeList(const QString &path, int entries)
{
    static const char *const groups[] = {
        "España | Deportes", "España | Noticias", "Películas de acción", "Películas | Estrenos 2024", "Series españolas",
        "Series | Temporadas completas", "Radio FM", "Radios de México", "Infantil", "Documentales", "Música", "Cine clásico",
        "Latinoamérica / Argentina", "Latinoamérica / Colombia", "Novelas turcas", "Anime en español", "Deportes | Fútbol",
        "Deportes | Baloncesto", "Canales 24/7", "Cataluña", "Andalucía", "Galicia", "País Vasco", "Reino Unido | UK",
    };
    static const char *const names[] = {
        "La 1 HD", "Telecinco", "Antena 3 FHD", "Cuatro", "laSexta", "Canal Sur Andalucía", "TV3 Catalunya", "Teledeporte",
        "Cadena SER", "Los 40 Principales", "Radio Nacional de España", "Cine de Barrio", "El Señor de los Anillos",
        "La Casa de Papel", "Élite", "Aquí no hay quien viva", "Documentales de Naturaleza", "Fútbol en directo",
        "Dibujos animados", "Noticias 24 horas",
    };
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    Random random;
    const QByteArray longToken = QByteArray(2100, 'a');
    QByteArray chunk;
    chunk.reserve(1 << 22);
    chunk.append("#EXTM3U x-tvg-url=\"https://guia.example.com/epg.xml.gz\"\n");
    for (int i = 1; i <= entries; ++i) {
        const char *group = groups[random.below(std::size(groups))];
        const char *name = names[random.below(std::size(names))];
        const quint32 shape = random.below(100);
        QByteArray title = QByteArray(name) + ' ' + QByteArray::number(i);
        QByteArray address;
        if (shape < 60) {
            address = "http://proveedor.example.com:8080/live/usuario/contraseña/" + QByteArray::number(i) + ".ts";
        } else if (shape < 75) {
            address = "http://proveedor.example.com:8080/movie/usuario/contraseña/" + QByteArray::number(i) + ".mkv";
        } else if (shape < 90) {
            title += " S0" + QByteArray::number(1 + random.below(9)) + "E0" + QByteArray::number(1 + random.below(9));
            address = "http://proveedor.example.com:8080/series/usuario/contraseña/" + QByteArray::number(i) + ".mp4";
        } else if (shape < 98) {
            address = "https://radio.example.com/stream/" + QByteArray::number(i) + "/live.mp3";
        } else {
            address = "https://cdn.example.com/hls/" + QByteArray::number(i) + "/index.m3u8?token=" + longToken;
        }
        chunk.append("#EXTINF:-1 tvg-id=\"canal").append(QByteArray::number(i)).append(".es\" tvg-name=\"").append(title);
        chunk.append("\" tvg-logo=\"https://logos.example.com/es/canal_").append(QByteArray::number(i));
        chunk.append("_logo.png\" tvg-chno=\"").append(QByteArray::number(i)).append("\" group-title=\"").append(group);
        chunk.append("\",").append(title).append('\n').append(address).append('\n');
        if (chunk.size() > (1 << 22) - 8192) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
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

    timer.restart();
    cpu = threadMilliseconds();
    const PlaylistParseResult result = PlaylistParser::parseBytes(bytes, PlaylistFormat::automatic);
    timing.parse = timer.elapsed();
    timing.parseCpu = threadMilliseconds() - cpu;
    timing.items = result.items.size();
    return timing;
}

int runGenerated()
{
    QTemporaryDir folder;
    for (const int entries : {100'000, 1'000'000}) {
        const QString path = folder.filePath(QStringLiteral("list-%1.m3u").arg(entries));
        writeList(path, entries);
        const qint64 bytes = QFile(path).size();
        Timing best;
        for (int run = 0; run < 3; ++run) {
            const Timing timing = timeList(path);
            if (run == 0 || timing.parse < best.parse)
                best = timing;
        }
        std::printf("entries=%d bytes=%lld lines=%lld items=%lld read+count=%lldms (cpu %lldms) read=%lldms parse=%lldms (cpu %lldms) "
                    "parse/read=%.1fx (cpu %.1fx)\n",
                    entries, qlonglong(bytes), qlonglong(best.lines), qlonglong(best.items), qlonglong(best.readAndCount),
                    qlonglong(best.readAndCountCpu), qlonglong(best.read), qlonglong(best.parse), qlonglong(best.parseCpu),
                    double(best.parse) / double(std::max<qint64>(1, best.readAndCount)),
                    double(best.parseCpu) / double(std::max<qint64>(1, best.readAndCountCpu)));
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
    return readOneList(arguments.first(), format);
}
