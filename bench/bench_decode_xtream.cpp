// Decodes panel answers into catalogue records on one thread.
//
//   bench_decode_xtream [COUNT]        generates a "get_vod_streams" answer of COUNT movies (200,000 by
//                                      default, about 50 MB) and decodes it three times
//   decode_xtream ACTION FILE          decodes a saved answer of that action and prints
//                                      "records=N ms=T"
//
// ACTION is one of get_live_categories, get_vod_categories, get_series_categories, get_live_streams,
// get_vod_streams, get_series, get_series_info, get_vod_info, get_short_epg, or none (the login answer).
// Times are wall clock for the decode alone, the answer being in memory as the client holds it.
// Peak memory is the process's high-water mark during the decode, answer included.

#include "CatalogueGenerator.h"

#include "sources/XtreamClient.h"
#include "sources/XtreamResponses.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Resets the kernel's high-water mark of resident memory so the next reading covers one step.
void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// In MB; 0 when /proc is not there.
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

// A body with room for the parser's padding, as the client gathers it from the network.
QByteArray paddedCopy(const QByteArray &bytes)
{
    QByteArray body;
    body.reserve(bytes.size() + XtreamResponses::parserPadding());
    body.append(bytes);
    return body;
}

qsizetype decode(const QString &action, QByteArray body)
{
    if (action == QLatin1String("get_live_categories"))
        return XtreamDecoding::categories(std::move(body), MediaKind::live).size();
    if (action == QLatin1String("get_vod_categories"))
        return XtreamDecoding::categories(std::move(body), MediaKind::movie).size();
    if (action == QLatin1String("get_series_categories"))
        return XtreamDecoding::categories(std::move(body), MediaKind::series).size();
    if (action == QLatin1String("get_live_streams"))
        return XtreamDecoding::liveStreams(std::move(body)).size();
    if (action == QLatin1String("get_vod_streams"))
        return XtreamDecoding::movies(std::move(body)).size();
    if (action == QLatin1String("get_series"))
        return XtreamDecoding::series(std::move(body)).size();
    if (action == QLatin1String("get_series_info")) {
        const auto info = XtreamDecoding::seriesInfo(std::move(body));
        qsizetype episodes = 0;
        if (info)
            for (const Season &season : info.value().seasons)
                episodes += season.episodes.size();
        return episodes;
    }
    if (action == QLatin1String("get_vod_info"))
        return XtreamDecoding::movieDetails(std::move(body), QStringLiteral("0")) ? 1 : 0;
    if (action == QLatin1String("get_short_epg"))
        return XtreamDecoding::shortEPG(std::move(body)).size();
    if (action == QLatin1String("none"))
        return XtreamDecoding::accountInfo(std::move(body)).hasValue() ? 1 : 0;
    return -1;
}

int decodeFile(const QString &action, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    QByteArray body = paddedCopy(file.readAll());
    resetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    const qsizetype records = decode(action, std::move(body));
    const qint64 ms = timer.elapsed();
    if (records < 0) {
        std::fprintf(stderr, "unknown action %s\n", qPrintable(action));
        return 2;
    }
    std::printf("records=%lld ms=%lld\n", static_cast<long long>(records), static_cast<long long>(ms));
    std::fflush(stdout);
    std::fprintf(stderr, "peak_mb=%.0f\n", peakMemoryMB());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3)
        return decodeFile(arguments.at(1), arguments.at(2));

    const int count = arguments.size() > 1 ? arguments.at(1).toInt() : 200000;
    std::printf("get_vod_streams answer of %d movies, %.1f MB\n", count, paddedCopy(generatedMoviesAnswer(count)).size() / 1e6);

    QList<qint64> times;
    double peak = 0;
    for (int run = 0; run < 3; ++run) {
        // Only the answer, as the client holds it, is in memory when the decode starts.
        QByteArray body = paddedCopy(generatedMoviesAnswer(count));
        resetPeakMemory();
        QElapsedTimer timer;
        timer.start();
        const QList<MediaItem> movies = XtreamDecoding::movies(std::move(body));
        times.append(timer.elapsed());
        peak = std::max(peak, peakMemoryMB());
        if (movies.size() != count) {
            std::fprintf(stderr, "decoded %lld of %d movies\n", static_cast<long long>(movies.size()), count);
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("  decode into MediaItem   best %lld ms, median %lld ms\n", static_cast<long long>(times.first()),
        static_cast<long long>(times.at(times.size() / 2)));
    std::printf("  peak memory, answer included   %.0f MB\n", peak);
    return 0;
}
