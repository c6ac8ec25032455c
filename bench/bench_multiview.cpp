// The multi-view stage's players on the 90 s 720p clip (H.264 + AAC at 25 fps) served by the
// tests' local server, drawn offscreen through the real stage, frames counted at each slot's sink:
//   - a channel switch in one slot, from the new request to its first frame, per engine;
//   - four slots, two per engine: frames per second and the 95th-percentile frame interval of
//     each slot, and the main thread's busy share meanwhile;
//   - the process's resident memory with one and with four playing views.
//
//   bench_multiview [RUNS] [SECONDS]    RUNS switches per engine (default 7), SECONDS of four-slot playback (default 10)

#include "MediaFixtures.h"
#include "TestServer.h"

#include "app/Application.h"
#include "foundation/Keychain.h"
#include "playback/GstPlayerBackend.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Scene built by the QQmlComponent in main: the stage fills a 1280x800 root, the same size the
// window is given later, so the slot layout matches what is drawn.
const char *stageQml = R"(
import QtQuick
import Nabrio

Item {
    width: 1280
    height: 800
    MultiViewStage {
        objectName: "stage"
        width: parent.width
        height: parent.height
        available: 760
    }
}
)";

// Depth-first search by objectName in pre-order, the root included, so when two items share a name
// the first one reached wins; unlike the null-safe copy in the series bench, root must not be null
// here.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Runs the event loop, sleeping while nothing happens, as the application does.
void pump(int milliseconds)
{
    // The local loop blocks in exec waiting for events rather than spinning, so the main thread
    // stays idle between events; this keeps the busy share measured around the four-slot window
    // honest.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Checks the condition before processing any events, so one that already holds returns true at
// once; otherwise it processes events for at most 2 ms per pass and gives false once more than
// `milliseconds` have passed.
template<typename Condition>
bool waitFor(Condition condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

// The sink of the stage slot `index` shows, once its stage exists.
QVideoSink *slotSink(QQuickItem *root, int index)
{
    // For index 2 this looks for the cell named "multiViewSlot2".
    QQuickItem *cell = findItem(root, QStringLiteral("multiViewSlot%1").arg(index));
    QQuickItem *view = cell ? findItem(cell, QStringLiteral("slotPlayerView")) : nullptr;
    // Null while the slot shows no stage, for example before anything is assigned to it, and then
    // no sink is returned.
    QQuickItem *stage = view ? view->property("stage").value<QQuickItem *>() : nullptr;
    if (!stage)
        return nullptr;
    // A stage offers its sink in one of two ways: through the output object of a "stageSurface"
    // item, tried first, or through the host object of a "stageLayer" item.
    if (QQuickItem *surface = findItem(stage, QStringLiteral("stageSurface"))) {
        QObject *output = surface->property("output").value<QObject *>();
        return output ? output->property("videoSink").value<QVideoSink *>() : nullptr;
    }
    QQuickItem *layer = findItem(stage, QStringLiteral("stageLayer"));
    QObject *host = layer ? layer->property("host").value<QObject *>() : nullptr;
    return host ? host->property("videoSink").value<QVideoSink *>() : nullptr;
}

// Arrival times of the valid frames at one sink, taken where the sink is given them.
class FrameClock
{
public:
    // The direct connection runs the lambda on whichever thread emits the frame, which is why each
    // access to the vector takes the mutex. The referenced clock must outlive this object, and
    // every slot shares one clock, so its times compare with the window bounds taken in main.
    FrameClock(QVideoSink *sink, const QElapsedTimer &clock)
        : m_clock(clock)
    {
        m_connection = QObject::connect(sink, &QVideoSink::videoFrameChanged, sink, [this](const QVideoFrame &frame) {
            if (!frame.isValid())
                return;
            QMutexLocker lock(&m_lock);
            // Milliseconds since the shared clock started, with nanosecond resolution.
            m_times.push_back(double(m_clock.nsecsElapsed()) / 1e6);
        }, Qt::DirectConnection);
    }
    // Disconnects first, so that later frames no longer reach the lambda that captures this
    // object.
    ~FrameClock() { QObject::disconnect(m_connection); }
    // Returns a copy made under the lock, so callers can sort and scan it without holding the
    // lock.
    std::vector<double> times() const
    {
        QMutexLocker lock(&m_lock);
        return m_times;
    }
    size_t count() const
    {
        QMutexLocker lock(&m_lock);
        return m_times.size();
    }

private:
    const QElapsedTimer &m_clock;
    mutable QMutex m_lock;
    std::vector<double> m_times;
    QMetaObject::Connection m_connection;
};

// Each number gives a distinct title and item key; 3 gives "live-3".
PlaybackRequest channel(const QUrl &url, int number)
{
    PlaybackRequest request;
    request.url = url;
    request.title = QStringLiteral("Canal %1").arg(number);
    request.isLive = true;
    request.kind = MediaKind::live;
    request.itemKey = QStringLiteral("live-%1").arg(number);
    return request;
}

// Copies the whole settings, changes only the engine and writes them back.
void setEngine(AppStore &store, VideoEngine engine)
{
    AppSettings settings = store.settings();
    settings.videoEngine = engine;
    store.setSettings(settings);
}

// /proc reports VmRSS in kB: "VmRSS:   204800 kB" becomes "204800" after the label and spaces are
// stripped, and 204800 / 1024 = 200 MB. Gives 0 when the file cannot be read or has no such line.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// CPU time of the main thread so far, in milliseconds.
double mainThreadCpuMs()
{
    // On Linux the main thread's task id equals the process id, so this reads the main thread's
    // own counters rather than the whole process's.
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(getpid()));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // Splits after the last ')', because the command name inside the parentheses may contain
    // spaces; the +2 skips ") ".
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the whole line, 12 and 13 after the name.
    if (fields.size() < 13)
        return 0;
    // Clock ticks become milliseconds: utime 150 plus stime 50 at 100 ticks per second gives 2000
    // ms.
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double percentile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, size_t(q * double(values.size()))));
}

// Makes runs + 1 requests in slot 0 of the one-slot layout; the first is a warm-up and is never
// timed.
void switchToFirstFrame(AppStore &store, QQuickItem *root, const char *name, VideoEngine engine, const QUrl &url, int runs)
{
    setEngine(store, engine);
    store.setLayout(MultiViewLayout::one);
    std::vector<double> times;
    int missing = 0;
    QElapsedTimer clock;
    clock.start();
    // One warm-up switch, then the measured ones; every request is a new channel in slot 0.
    for (int run = 0; run <= runs; ++run) {
        QUrl address = url;
        // The query makes every URL distinct per engine and run, so each assign is a new channel
        // rather than a repeat of the last one.
        address.setQuery(QStringLiteral("canal=%1-%2").arg(int(engine)).arg(run));
        // The start is taken before assign, so the span includes the store's work and the
        // rebuilding of the slot.
        const double started = double(clock.nsecsElapsed()) / 1e6;
        store.assign(channel(address, run), 0);
        // Looked up again after every assign, since slotSink finds whatever stage the slot shows
        // at that moment.
        QVideoSink *sink = slotSink(root, 0);
        if (!sink) {
            ++missing;
            continue;
        }
        // Frames are counted only from here on, after the assign has returned.
        FrameClock frames(sink, clock);
        // A request with no sink or no frame within 15 s is counted as missing, the warm-up
        // included, and is not timed.
        if (!waitFor([&] { return frames.count() > 0; }, 15000)) {
            ++missing;
            continue;
        }
        // The first frame recorded after the connect marks the end of the switch.
        if (run > 0)
            times.push_back(frames.times().front() - started);
        // Leaves the channel playing for 300 ms, so the next switch replaces a playing channel.
        pump(300);
    }
    // Emptying the stage and waiting 500 ms means the next engine's runs start from no playing
    // slots.
    store.closeAllSlots();
    pump(500);
    if (times.empty()) {
        std::printf("  %-10s no first frame in %d switches\n", name, runs);
        return;
    }
    // The median comes from percentile at 0.5, the upper middle value for an even count: with 6
    // times it is index 3 after sorting.
    std::printf("  %-10s median %6.1f ms   min %6.1f   max %6.1f   (%zu switches%s)\n", name, percentile(times, 0.5),
        *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()), times.size(),
        missing ? ", some without a picture" : "");
    std::fflush(stdout);
}

} // namespace

// Serves the media folder from a child process, so that the server's buffers do not count in
// this process's memory. Gives the port, or 0.
quint16 serveFromChild(const QString &folder)
{
    // The pipe carries the chosen port from the child to the parent as the raw bytes of one
    // quint16.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return 0;
    const pid_t child = fork();
    if (child < 0)
        return 0;
    if (child == 0) {
        // The child gets SIGTERM when the parent dies, so the server does not outlive the bench.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(pipeEnds[0]);
        int argc = 1;
        char name[] = "bench_multiview_server";
        char *argv[] = { name, nullptr };
        // The child builds its own QCoreApplication; main calls this before it creates its
        // QApplication, so the child never has a GUI application of its own.
        QCoreApplication serverApp(argc, argv);
        TestServer server;
        // The port is 0 when the server fails to start, and it is still written, so the parent's
        // read never waits forever.
        quint16 port = server.start() ? server.port() : 0;
        server.serveDirectory(QStringLiteral("/media"), folder);
        if (write(pipeEnds[1], &port, sizeof port) != sizeof port)
            _exit(1);
        close(pipeEnds[1]);
        // Serves until it is killed. _exit keeps the child from running the rest of main, static
        // destructors or a flush of the stdio buffers it shares with the parent after the fork.
        serverApp.exec();
        _exit(0);
    }
    close(pipeEnds[1]);
    quint16 port = 0;
    // Blocks until the child writes; a short read or an error gives 0.
    if (read(pipeEnds[0], &port, sizeof port) != sizeof port)
        port = 0;
    close(pipeEnds[0]);
    return port;
}

int main(int argc, char **argv)
{
    // The temporary folder becomes the data folder, and both variables are set before any
    // application object or store exists.
    QTemporaryDir folder;
    qputenv("NABRIO_DATA_DIR", folder.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Non-numeric arguments read as 0 and are raised to the minimum: at least 1 switch and at
    // least 2 seconds.
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 7;
    const int seconds = argc > 2 ? std::max(2, QByteArray(argv[2]).toInt()) : 10;

    MediaFixtures media;
    if (!media.isValid() || media.longTs().isEmpty()) {
        std::fprintf(stderr, "cannot make the 720p clip (is ffmpeg installed?)\n");
        return 1;
    }
    // Forked before the QApplication below exists.
    const quint16 port = serveFromChild(media.folder());
    if (!port) {
        std::fprintf(stderr, "cannot serve the 720p clip\n");
        return 1;
    }
    const QUrl ts(QStringLiteral("http://127.0.0.1:%1/media/long.ts").arg(port));
    const QUrl mp4(QStringLiteral("http://127.0.0.1:%1/media/long.mp4").arg(port));

    QApplication application(argc, argv);
    GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
    Keychain::setBackend(std::make_shared<MemoryKeychain>());

    AppStore store;
    // The store is registered before the engine is prepared and the scene is made; at the end the
    // scene is destroyed before the store is unregistered.
    NabrioApp::useStore(&store);
    QQmlEngine engine;
    NabrioApp::prepareEngine(engine);
    QQmlComponent component(&engine);
    component.setData(stageQml, QUrl(QStringLiteral("qrc:/BenchMultiView.qml")));
    std::unique_ptr<QObject> made(component.create());
    if (!made) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    auto *root = qobject_cast<QQuickItem *>(made.get());
    QQuickWindow window;
    window.resize(1280, 800);
    root->setParentItem(window.contentItem());
    window.show();
    // The window runs for 300 ms before the idle memory is read.
    pump(300);
    const double idleMemory = residentMegabytes();

    std::printf("Multi-view on the 720p clip, offscreen, frames counted at each slot's sink\n");

    // One view playing.
    setEngine(store, VideoEngine::automatic);
    store.setLayout(MultiViewLayout::one);
    store.assign(channel(mp4, 100), 0);
    QElapsedTimer clock;
    clock.start();
    {
        QVideoSink *sink = slotSink(root, 0);
        FrameClock frames(sink, clock);
        // More than 25 frames is about one second at the clip's 25 fps; a timeout is not treated
        // as an error. Playback then runs 2 s longer before the memory is read.
        waitFor([&] { return frames.count() > 25; }, 15000);
        pump(2000);
    }
    const double oneView = residentMegabytes();
    store.closeAllSlots();
    pump(500);

    // Four views, two per engine: ".ts" goes to libVLC and ".mp4" to GStreamer under "auto".
    store.setLayout(MultiViewLayout::four);
    const QUrl addresses[] = { ts, mp4, ts, mp4 };
    const char *engines[] = { "libVLC", "GStreamer", "libVLC", "GStreamer" };
    std::vector<std::unique_ptr<FrameClock>> clocks;
    // The query gives the four slots distinct URLs, although each file is used by two of them.
    for (int slot = 0; slot < 4; ++slot) {
        QUrl address = addresses[slot];
        address.setQuery(QStringLiteral("slot=%1").arg(slot));
        store.assign(channel(address, 200 + slot), slot);
    }
    // Sinks are looked up only after all four assigns, and a slot without a sink ends the bench
    // with status 1.
    for (int slot = 0; slot < 4; ++slot) {
        QVideoSink *sink = slotSink(root, slot);
        if (!sink) {
            std::fprintf(stderr, "slot %d has no picture\n", slot + 1);
            return 1;
        }
        clocks.push_back(std::make_unique<FrameClock>(sink, clock));
    }
    // Waits up to 20 s for every slot to pass 25 frames, then 2 s more, so start-up lies outside
    // the measured window.
    waitFor([&] { return std::all_of(clocks.begin(), clocks.end(), [](const auto &c) { return c->count() > 25; }); }, 20000);
    pump(2000);
    std::vector<size_t> startCounts;
    for (const auto &c : clocks)
        startCounts.push_back(c->count());
    // The window bounds and CPU readings surround a pump that sleeps in the event loop, so the CPU
    // used is the main thread's real work.
    const double windowStart = double(clock.nsecsElapsed()) / 1e6;
    const double cpuStart = mainThreadCpuMs();
    pump(seconds * 1000);
    const double windowEnd = double(clock.nsecsElapsed()) / 1e6;
    const double cpuEnd = mainThreadCpuMs();
    const double fourViews = residentMegabytes();

    std::printf("Four slots, two per engine, %d s:\n", seconds);
    for (int slot = 0; slot < 4; ++slot) {
        std::vector<double> times = clocks[size_t(slot)]->times();
        std::vector<double> window;
        // Only frames inside the window count: 250 frames in a 10 s window give 25 frames/s.
        for (double t : times) {
            if (t >= windowStart && t <= windowEnd)
                window.push_back(t);
        }
        std::vector<double> intervals;
        // n frames give n - 1 intervals.
        for (size_t i = 1; i < window.size(); ++i)
            intervals.push_back(window[i] - window[i - 1]);
        const double fps = double(window.size()) * 1000.0 / (windowEnd - windowStart);
        std::printf("  slot %d (%-9s) %5.1f frames/s   frame interval median %5.1f ms   p95 %5.1f ms   max %6.1f ms\n", slot + 1,
            engines[slot], fps, percentile(intervals, 0.5), percentile(intervals, 0.95), percentile(intervals, 1.0));
    }
    // 1500 ms of CPU in a 10000 ms window prints 15 %.
    std::printf("  main thread busy %.1f %% of the time\n", 100.0 * (cpuEnd - cpuStart) / (windowEnd - windowStart));
    std::printf("Resident memory: %.0f MB before playing, %.0f MB with one view, %.0f MB with four views\n", idleMemory, oneView, fourViews);
    std::fflush(stdout);
    // The frame clocks are destroyed, which disconnects them, before their slots are closed.
    clocks.clear();
    store.closeAllSlots();
    pump(1000);

    std::printf("Channel switch in one slot, new request to first frame:\n");
    // Each call runs its own warm-up switch and ends with the stage empty.
    switchToFirstFrame(store, root, "GStreamer", VideoEngine::avkit, ts, runs);
    switchToFirstFrame(store, root, "libVLC", VideoEngine::vlc, ts, runs);
    made.reset();
    NabrioApp::useStore(nullptr);
    return 0;
}
