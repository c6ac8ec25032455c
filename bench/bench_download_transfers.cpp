// Download transfers of a large local file: throughput of 1, 2 and 3 transfers at once against
// curl on the same server, the CPU the engine spends per GB, how late a 10 ms timer on the main
// thread runs meanwhile, and how often progress reaches the main thread per transfer.
// The server is this program run again as a separate process, streaming the file from disk.
//
//   bench_download_transfers [size in MB, default 1024]
#include "TestServer.h"

#include "downloads/DownloadManager.h"
#include "downloads/DownloadTransfers.h"
#include "model/LibraryKey.h"
#include "model/PlaybackRequest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// When this variable is set, main runs the process as the file server, taking the variable's value
// as the path of the file to serve.
const char *serveVariable = "NABRIO_BENCH_SERVE_FILE";

// Any path under /movie/ returns the same file with range requests accepted. The port goes to
// stdout, where the parent reads it; the flush is needed because a piped stdout is block-buffered,
// and without it the parent would wait until its timeout. The event loop then runs until the
// parent kills this process.
int serve(const QString &file)
{
    TestServer server;
    if (!server.start())
        return 1;
    server.route(QStringLiteral("/movie/*"), [file](const RecordedRequest &) {
        TestResponse response;
        response.bodyFile = file;
        response.contentType = "video/mp4";
        response.acceptRanges = true;
        return response;
    });
    std::printf("%d\n", int(server.port()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// Adds user and system time. With RUSAGE_CHILDREN, only children that have ended and been reaped
// count. For example, 1 s 500000 µs of user time and 0 s 700000 µs of system time give 2.2.
double cpuSeconds(int who = RUSAGE_SELF)
{
    rusage usage {};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One 1 MiB block of random words from the fixed seed 7 is written `megabytes` times. Its first
// byte is set to the block index (wrapping every 256), so consecutive blocks differ. The function
// returns false if the file cannot be opened or a write comes up short.
bool makeFile(const QString &path, qint64 megabytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
    for (qint64 at = 0; at < megabytes; ++at) {
        block[0] = char(at);
        if (file.write(block) != block.size())
            return false;
    }
    return true;
}

struct Run
{
    // Seconds of wall clock from the first request until every record has ended.
    double seconds = 0;
    // CPU seconds of this process, which runs the engine.
    double cpu = 0;
    double timerP99Ms = 0;
    // The update count of the busiest record divided by the run's seconds.
    double progressPerSecond = 0;
    // True only if every record is done with a file of exactly the generated size.
    bool ok = false;
};

double megabytesPerSecond(qint64 bytes, double seconds)
{
    // Decimal megabytes over binary sizes: 1073741824 bytes in 2 s give about 536.9.
    return seconds > 0 ? double(bytes) / 1e6 / seconds : 0;
}

// The 99th percentile of the intervals of a 10 ms timer on the main thread while `busy` holds
// (or for `milliseconds` with nothing else running): how late timers come on this machine anyway.
double timerP99(int milliseconds, const std::function<bool()> &busy = {})
{
    QList<double> intervals;
    QElapsedTimer tick;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        intervals.append(tick.nsecsElapsed() / 1e6);
        tick.restart();
    });
    QElapsedTimer clock;
    clock.start();
    tick.start();
    timer.start();
    // When `busy` is given, `milliseconds` is ignored, which is why curlSeconds passes 0.
    while (busy ? busy() : clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::sort(intervals.begin(), intervals.end());
    // Takes index floor(size × 0.99), clamped to the last interval: 50 intervals give index 49,
    // and 300 give 297.
    return intervals.isEmpty() ? 0 : intervals.at(qMin<qsizetype>(intervals.size() - 1, qsizetype(intervals.size() * 0.99)));
}

// n curl processes at once, each writing its copy to disk; their CPU seconds go to `cpu`, and
// how late a main-thread timer of this process ran meanwhile to `timerP99Ms`.
double curlSeconds(quint16 port, int n, const QString &folder, double *cpu = nullptr, double *timerP99Ms = nullptr)
{
    // Children's CPU time is read before the start, so only these curls count in the difference.
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    QList<QProcess *> processes;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < n; ++i) {
        auto *process = new QProcess;
        // Each curl asks for its own path (c0, c1, ...), and the /movie/ route serves the same
        // file for all of them.
        process->start(QStringLiteral("curl"), { QStringLiteral("-s"), QStringLiteral("-o"), folder + QStringLiteral("/curl-%1").arg(i),
                                                   QStringLiteral("http://127.0.0.1:%1/movie/c%2.mp4").arg(port).arg(i) });
        processes.append(process);
    }
    // The timer runs while any curl still runs, so `seconds` spans from the first start to the
    // last finish, plus up to one 50 ms poll.
    const double p99 = timerP99(0, [&processes] {
        return std::any_of(processes.cbegin(), processes.cend(), [](QProcess *process) { return process->state() != QProcess::NotRunning; });
    });
    if (timerP99Ms)
        *timerP99Ms = p99;
    const double seconds = clock.elapsed() / 1000.0;
    // The processes have already ended, so the children's CPU time read next includes them.
    qDeleteAll(processes);
    if (cpu)
        *cpu = cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
    // The copies are removed so they do not pile up across runs.
    for (int i = 0; i < n; ++i)
        QFile::remove(folder + QStringLiteral("/curl-%1").arg(i));
    return seconds;
}

Run engineRun(quint16 port, int n, qint64 size)
{
    Run run;
    QTemporaryDir data;
    // Each run gets a fresh data folder. The disk-space probe always reports 500 GB free of 1 TB,
    // so free space on this machine does not affect the engine.
    DownloadManager engine(data.path(), {}, nullptr, std::make_shared<DownloadTransfers>());
    engine.setDiskSpaceProbe([](const QString &) {
        return std::optional(DownloadManager::DiskSpace { 500'000'000'000, 1'000'000'000'000 });
    });
    DownloadPreferences preferences = engine.preferences();
    // Letting n transfers run at once starts every request together.
    preferences.simultaneous = n;
    preferences.limitGB = 500;
    engine.setPreferences(preferences);

    QHash<QString, int> progress;
    // Counts the engine's record updates per record ID.
    QObject::connect(&engine, &DownloadManager::recordUpdated, [&progress](const QString &id) { ++progress[id]; });

    // A 10 ms timer on the main thread: how late each of its ticks comes.
    QList<double> intervals;
    QElapsedTimer tick;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        intervals.append(tick.nsecsElapsed() / 1e6);
        tick.restart();
    });

    const QUuid playlist = QUuid::createUuid();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    tick.start();
    timer.start();
    for (int i = 0; i < n; ++i) {
        PlaybackRequest request;
        // The engine's paths (e0, e1, ...) differ from curl's.
        request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/movie/e%2.mp4").arg(port).arg(i));
        request.title = QStringLiteral("Bench %1").arg(i);
        request.isLive = false;
        request.playlistID = playlist;
        request.itemID = QStringLiteral("bench-%1").arg(i);
        request.kind = MediaKind::movie;
        engine.download(request);
    }
    // std::all_of is true on an empty range, so if no record exists the wait ends at once.
    const auto finished = [&] {
        return std::all_of(engine.records().cbegin(), engine.records().cend(), [](const DownloadRecord &record) {
            return record.state == DownloadRecord::State::done || record.state == DownloadRecord::State::failed;
        });
    };
    while (!finished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    run.seconds = clock.elapsed() / 1000.0;
    run.cpu = cpuSeconds() - cpuBefore;
    timer.stop();

    run.ok = std::all_of(engine.records().cbegin(), engine.records().cend(), [&](const DownloadRecord &record) {
        return record.state == DownloadRecord::State::done && QFileInfo(engine.folder() + u'/' + record.fileName).size() == size;
    });
    if (!intervals.isEmpty()) {
        std::sort(intervals.begin(), intervals.end());
        run.timerP99Ms = intervals.at(qMin<qsizetype>(intervals.size() - 1, qsizetype(intervals.size() * 0.99)));
    }
    // Keeps the highest update count of any single record.
    int most = 0;
    for (const int count : std::as_const(progress))
        most = qMax(most, count);
    run.progressPerSecond = run.seconds > 0 ? most / run.seconds : 0;
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // The child started below runs with this variable set and only serves the file.
    if (qEnvironmentVariableIsSet(serveVariable))
        return serve(qEnvironmentVariable(serveVariable));

    // Sizes are in MiB: 1024 gives 1073741824 bytes, the size each download must reach.
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024;
    const qint64 size = megabytes * 1024 * 1024;
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("source.bin"));
    if (!makeFile(source, megabytes)) {
        std::fprintf(stderr, "cannot write the source file\n");
        return 1;
    }

    // The server is this same executable, started with the variable naming the source file; its
    // stderr is forwarded.
    QProcess server;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(serveVariable), source);
    server.setProcessEnvironment(environment);
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QCoreApplication::applicationFilePath(), {});
    // The first output line is the port; without it within 10 s the benchmark stops.
    if (!server.waitForReadyRead(10'000)) {
        std::fprintf(stderr, "the server did not start\n");
        return 1;
    }
    const quint16 port = quint16(server.readLine().trimmed().toUInt());

    // Warm the page cache so that every run reads the file from memory.
    curlSeconds(port, 1, folder.path());

    std::printf("file %lld MB, server in process %lld; a 10 ms timer with nothing running: p99 %.2f ms\n", megabytes,
        server.processId(), timerP99(3000));
    std::printf("%-10s %12s %12s %8s %14s %10s %16s %14s %16s\n", "transfers", "curl MB/s", "engine MB/s", "ratio", "curl CPU s/GB",
        "CPU s/GB", "p99 during curl", "timer p99 ms", "progress/s each");
    bool allOk = true;
    // For each count, curl runs before the engine, both against the same warmed file.
    for (int n = 1; n <= 3; ++n) {
        double curlCpu = 0;
        double curlTimer = 0;
        const double curl = curlSeconds(port, n, folder.path(), &curlCpu, &curlTimer);
        const Run run = engineRun(port, n, size);
        allOk = allOk && run.ok;
        // Gigabytes here are binary: 1024 MB with n = 2 gives 2.
        const double gigabytes = double(size) * n / (1024.0 * 1024 * 1024);
        const double curlRate = megabytesPerSecond(size * n, curl);
        const double engineRate = megabytesPerSecond(size * n, run.seconds);
        // The ratio is engine rate over curl rate, or 0 when curl's rate is 0.
        std::printf("%-10d %12.1f %12.1f %8.2f %14.2f %10.2f %16.2f %14.2f %16.2f%s\n", n, curlRate, engineRate,
            curlRate > 0 ? engineRate / curlRate : 0, curlCpu / gigabytes, run.cpu / gigabytes, curlTimer, run.timerP99Ms,
            run.progressPerSecond,
            run.ok ? "" : "  (FAILED)");
        std::fflush(stdout);
    }
    // The targets are only printed; the exit code depends only on whether every engine run
    // succeeded.
    std::printf("targets: ratio >= 0.90, timer p99 < 16 ms, progress/s each <= 5\n");
    // The server runs its event loop with no end of its own, so it is killed and then reaped.
    server.kill();
    server.waitForFinished();
    return allOk ? 0 : 1;
}
