// Writing the downloads list: save() of 1,000 records, each with a full log of 80 lines.
#include "downloads/DownloadManager.h"
#include "downloads/DownloadTexts.h"
#include "model/LibraryKey.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds count records, each with logLines log entries and a 2,048-byte resume blob, and returns
// them as JSON in the downloads file's form.
QJsonArray records(int count, int logLines)
{
    const QUuid playlist = QUuid::createUuid();
    const QDateTime start(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
    QJsonArray array;
    for (int i = 0; i < count; ++i) {
        DownloadRecord record;
        record.itemID = QStringLiteral("episode-%1").arg(100000 + i);
        record.id = LibraryKey::make(playlist, record.itemID);
        record.playlistID = playlist;
        record.kind = MediaKind::series;
        // The season advances every 20 records: record 45 is T3E6.
        record.title = QStringLiteral("La casa del faro · T%1E%2").arg(i / 20 + 1).arg(i % 20 + 1);
        record.subtitle = QStringLiteral("Capítulo %1").arg(i);
        record.seriesItemID = QStringLiteral("series-%1").arg(i / 20);
        record.seriesName = QStringLiteral("La casa del faro");
        record.seasonNumber = i / 20 + 1;
        record.episodeNumber = i % 20 + 1;
        record.remoteURL = QUrl(QStringLiteral("http://panel.example:8080/series/-/-/%1.mkv").arg(100000 + i));
        record.fileName = DownloadTexts::fileName(record.id, QStringLiteral("mkv"));
        record.logo = QUrl(QStringLiteral("http://img.example/still/%1.jpg").arg(i));
        record.totalBytes = 1'500'000'000 + i;
        record.receivedBytes = 700'000'000 + i;
        // Records whose index is a multiple of 3 are failed and the rest are done, which gives 334
        // failed and 666 done out of 1,000.
        record.state = i % 3 ? DownloadRecord::State::done : DownloadRecord::State::failed;
        record.addedAt = start.addSecs(i);
        // The fill byte cycles through 'a' to 'z' by index.
        record.resumeData = QByteArray(2048, char('a' + i % 26));
        QList<DownloadLogEntry> log;
        for (int line = 0; line < logLines; ++line)
            log.append({ start.addSecs(i + line), QStringLiteral("Respuesta del servidor: HTTP 206 · video/x-matroska · 1,5 GB (%1)").arg(line) });
        record.log = log;
        array.append(record.toJson());
    }
    return array;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    {
        QFile file(folder.path() + QStringLiteral("/downloads.json"));
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(records(1000, 80)).toJson());
    }
    QElapsedTimer load;
    load.start();
    // Timing the constructor alone measures how long it takes to read the file written above.
    DownloadManager engine(folder.path(), {}, nullptr, nullptr);
    const double loadMs = load.nsecsElapsed() / 1e6;

    QElapsedTimer cold;
    cold.start();
    // This first save is timed separately, with its flush; the printed text calls it the save in
    // which every record is encoded.
    engine.save();
    engine.flush();
    const double coldMs = cold.nsecsElapsed() / 1e6;

    // As after a change: one download has a new log line.
    std::vector<double> times;
    for (int round = 0; round < 15; ++round) {
        // round * 37 % size picks a different record each round (0, 37, 74, up to 518 over the 15
        // rounds). The log line is added before the clock starts, so only save() and flush() are
        // timed.
        engine.log(engine.records().at(round * 37 % engine.records().size()).id, QStringLiteral("Reanudada."));
        QElapsedTimer clock;
        clock.start();
        engine.save();
        engine.flush();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    // After sorting, times[size / 2] is the 8th of 15 values, which is the median, and front() is
    // the best.
    std::sort(times.begin(), times.end());
    // The file size is measured after the last save.
    const qint64 size = QFileInfo(folder.path() + QStringLiteral("/downloads.json")).size();
    std::printf("downloads save() and its write: median %.1f ms, best %.1f ms over %zu rounds of one changed record among %lld with 80 log lines each (%.1f MB; target <= 30 ms)\n",
        times[times.size() / 2], times.front(), times.size(), qlonglong(engine.records().size()), size / 1e6);
    std::printf("downloads first save of the run (every record encoded): %.1f ms; load at start-up: %.1f ms\n", coldMs, loadMs);
    return 0;
}
