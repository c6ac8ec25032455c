// The library sync's work per exchange on a large library: 5,000 history entries and 2,000
// favourites. Measures the diff against the last agreed snapshot (first sync and a usual one with
// a few changes) and the encoding of the request body, and prints the body sizes.
#include "maintenance/SyncDiff.h"
#include "maintenance/SyncManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A fixed instant in milliseconds, so entry times and diffs are identical on every run.
constexpr qint64 now = 1767225600000;

// Favourites are keyed "fav:movie-i", with kind "movie" for even i and "live" for odd i, and carry
// no time. History is keyed "prog:episode-i" and runs one minute further back per entry. For i =
// 123: t = now − 7,380,000, title "Serie 12 · T1E4", pos 723, sid "series-12", e 4.
SyncEntries library(int history, int favourites)
{
    SyncEntries entries;
    for (int i = 0; i < favourites; ++i) {
        SyncEntry entry;
        entry.title = QStringLiteral("Canal %1 HD").arg(i);
        entry.kind = i % 2 ? QStringLiteral("live") : QStringLiteral("movie");
        entry.logo = QStringLiteral("http://img.panel.example/logos/%1.png").arg(i);
        entry.ext = QStringLiteral("mkv");
        entries.insert(QStringLiteral("fav:movie-%1").arg(i), entry);
    }
    for (int i = 0; i < history; ++i) {
        SyncEntry entry;
        entry.t = now - qint64(i) * 60000;
        entry.d = 0;
        entry.title = QStringLiteral("Serie %1 · T1E%2").arg(i / 10).arg(i % 10 + 1);
        entry.kind = QStringLiteral("series");
        entry.logo = QStringLiteral("http://img.panel.example/posters/%1.jpg").arg(i);
        entry.pos = 600 + i % 2000;
        entry.dur = 2700;
        entry.ext = QStringLiteral("mp4");
        entry.sid = QStringLiteral("series-%1").arg(i / 10);
        entry.s = 1;
        entry.e = i % 10 + 1;
        entries.insert(QStringLiteral("prog:episode-%1").arg(i), entry);
    }
    return entries;
}

// Runs `work` `runs` times and returns the middle time after sorting; with 31 runs that is the
// 16th fastest. `runs` must be at least 1.
double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const SyncEntries last = library(5000, 2000);
    // A copy of the agreed snapshot, edited below into the library of a usual day.
    SyncEntries current = last;
    // A usual day: 20 titles watched further, 10 favourites added, 5 removed.
    for (int i = 0; i < 20; ++i)
        current[QStringLiteral("prog:episode-%1").arg(i * 7)].pos = 9999;
    // The ten new favourites are default entries under new keys.
    for (int i = 0; i < 10; ++i)
        current.insert(QStringLiteral("fav:live-new-%1").arg(i), SyncEntry {});
    // Removes fav:movie-0, -3, -6, -9 and -12, leaving 7,000 + 10 − 5 = 7,005 entries.
    for (int i = 0; i < 5; ++i)
        current.remove(QStringLiteral("fav:movie-%1").arg(i * 3));

    SyncEntries first;
    SyncEntries usual;
    // No snapshot means a first sync; the usual sync is diffed against `last`.
    const double firstMs = medianMs(31, [&] { first = SyncDiff::changes(current, std::nullopt, now); });
    const double usualMs = medianMs(31, [&] { usual = SyncDiff::changes(current, last, now); });
    QByteArray firstBody;
    QByteArray usualBody;
    // A fixed 64-character key, so every body is encoded with the same key.
    const QString key(64, QLatin1Char('a'));
    // Fewer runs here, since each run encodes the whole first-sync diff.
    const double firstBodyMs = medianMs(11, [&] { firstBody = SyncManager::body(key, QStringLiteral("CUENTA-7781"), QStringLiteral("device"), first); });
    const double usualBodyMs = medianMs(31, [&] { usualBody = SyncManager::body(key, QStringLiteral("CUENTA-7781"), QStringLiteral("device"), usual); });

    std::printf("library: %lld entries (5000 history, 2000 favourites)\n", static_cast<long long>(current.size()));
    std::printf("diff, first sync:        %8.2f ms (%lld entries sent) target <= 10 ms\n", firstMs, static_cast<long long>(first.size()));
    std::printf("diff, usual sync:        %8.2f ms (%lld entries sent) target <= 10 ms\n", usualMs, static_cast<long long>(usual.size()));
    std::printf("body, first sync:        %8.2f ms, %lld bytes\n", firstBodyMs, static_cast<long long>(firstBody.size()));
    std::printf("body, usual sync:        %8.2f ms, %lld bytes\n", usualBodyMs, static_cast<long long>(usualBody.size()));
    return 0;
}
