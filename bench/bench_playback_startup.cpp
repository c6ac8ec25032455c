// Times each engine from load to the first picture at its QVideoSink, on the playback tests' clips
// (5 s, 640x360, H.264 + AAC) served over HTTP with Range by the tests' local server.
//
//   bench_playback_startup [RUNS]      RUNS loads of each clip per engine (default 9), after one warm-up load

#include "MediaFixtures.h"
#include "TestServer.h"

#include "playback/VLCController.h"
#include "playback/VLCVideoSurface.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

// Milliseconds from the load to the first picture; nothing when none came within 15 s.
using Measure = std::function<std::optional<double>(const QUrl &)>;

std::optional<double> untilFirstFrame(QVideoSink &sink, const std::function<void()> &start)
{
    QEventLoop loop;
    bool seen = false;
    const auto connection = QObject::connect(&sink, &QVideoSink::videoFrameChanged, &loop, [&](const QVideoFrame &frame) {
        if (frame.isValid() && !seen) {
            seen = true;
            loop.quit();
        }
    });
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    start();
    if (!seen)
        loop.exec();
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    QObject::disconnect(connection);
    return seen ? std::optional<double>(elapsed) : std::nullopt;
}

std::optional<double> libVLC(const QUrl &url)
{
    VLCController controller;
    QVideoSink sink;
    controller.videoView()->setVideoSink(&sink);
    PlaybackRequest request;
    request.url = url;
    const std::optional<double> elapsed = untilFirstFrame(sink, [&] { controller.load(request); });
    controller.stop();
    return elapsed;
}

void report(const char *engine, const char *clip, const Measure &measure, const QUrl &url, int runs)
{
    measure(url);
    QList<double> times;
    int failures = 0;
    for (int run = 0; run < runs; ++run) {
        if (const std::optional<double> elapsed = measure(url))
            times.append(*elapsed);
        else
            ++failures;
    }
    if (times.isEmpty()) {
        std::printf("%-8s %-4s no picture in %d loads\n", engine, clip, runs);
        return;
    }
    std::sort(times.begin(), times.end());
    const double median = times.size() % 2 ? times.at(times.size() / 2) : (times.at(times.size() / 2 - 1) + times.at(times.size() / 2)) / 2;
    std::printf("%-8s %-4s median %6.1f ms   min %6.1f   max %6.1f   (%lld loads%s)\n", engine, clip, median, times.first(), times.last(),
        qlonglong(times.size()), failures ? ", some without a picture" : "");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // Headless: libVLC plays into its dummy audio output, as in the tests.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 9;

    MediaFixtures media;
    TestServer server;
    if (!media.isValid() || media.mp4().isEmpty() || media.ts().isEmpty() || media.hlsVod().isEmpty() || !server.start()) {
        std::fprintf(stderr, "cannot make or serve the clips (is ffmpeg installed?)\n");
        return 1;
    }
    server.serveDirectory(QStringLiteral("/media"), media.folder());

    const struct
    {
        const char *name;
        QString path;
    } clips[] = { { "mp4", QStringLiteral("/media/clip.mp4") }, { "ts", QStringLiteral("/media/clip.ts") },
        { "hls", QStringLiteral("/media/hls/index.m3u8") } };
    for (const auto &clip : clips)
        report("libVLC", clip.name, libVLC, server.url(clip.path), runs);
    return 0;
}
