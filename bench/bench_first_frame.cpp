// Time from PlayerController::load to the first picture at a QVideoSink, on the GStreamer engine,
// for the playback tests' clips (5 s, 640x360, H.264 + AAC) served over HTTP with Range by the
// tests' local server on 127.0.0.1.
//
//   bench_first_frame [RUNS]     RUNS loads of each clip (default 20), the same controller zapping
//
// The very first load of the process also loads GStreamer's plugins; it is shown on its own.

#include "MediaFixtures.h"
#include "TestServer.h"

#include "playback/GstPlayerBackend.h"
#include "playback/PlayerController.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

std::optional<double> firstFrameAfterLoad(PlayerController &controller, QVideoSink &sink, const QUrl &url)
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
    PlaybackRequest request;
    request.url = url;
    request.kind = MediaKind::movie;
    QElapsedTimer timer;
    timer.start();
    controller.load(request, QStringLiteral("VLC/3.0.20 LibVLC/3.0.20"));
    loop.exec();
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    QObject::disconnect(connection);
    controller.stop();
    if (!seen)
        return std::nullopt;
    return elapsed;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);

    MediaFixtures media;
    if (media.mp4().isEmpty() || media.ts().isEmpty() || media.hlsVod().isEmpty()) {
        std::fprintf(stderr, "ffmpeg could not make the clips\n");
        return 1;
    }
    TestServer server;
    if (!server.start()) {
        std::fprintf(stderr, "the local server did not start\n");
        return 1;
    }
    server.serveDirectory(QStringLiteral("/media"), media.folder());

    PlayerController controller;
    QVideoSink sink;
    controller.player()->addVideoSink(&sink);

    const QList<std::pair<const char *, QString>> clips = {
        {"MP4", QStringLiteral("/media/clip.mp4")}, {"TS", QStringLiteral("/media/clip.ts")}, {"HLS", QStringLiteral("/media/hls/index.m3u8")}};
    bool first = true;
    int failures = 0;
    std::printf("load -> first frame, GStreamer playbin3, %d runs per clip (ms)\n", runs);
    for (const auto &[name, path] : clips) {
        QList<double> times;
        for (int run = 0; run < runs; ++run) {
            // A new address each time, so that the controller really loads again.
            QUrl url = server.url(path);
            url.setQuery(QStringLiteral("run=%1").arg(run));
            const std::optional<double> elapsed = firstFrameAfterLoad(controller, sink, url);
            if (!elapsed) {
                ++failures;
                continue;
            }
            if (first) {
                std::printf("  first load of the process (%s, plugins loading): %.0f\n", name, *elapsed);
                first = false;
            }
            times.append(*elapsed);
        }
        if (times.isEmpty()) {
            std::printf("  %-4s no picture\n", name);
            continue;
        }
        std::printf("  %-4s median %.0f  min %.0f  max %.0f  (%lld runs)\n", name, median(times), *std::min_element(times.begin(), times.end()),
                    *std::max_element(times.begin(), times.end()), static_cast<long long>(times.size()));
    }
    return failures == 0 ? 0 : 1;
}
