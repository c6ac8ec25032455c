// The library tab's models over 1,000 downloads: the first build of the in-progress list, the
// offline library and the storage card, and one progress tick of three running transfers (what
// four ticks a second cost the main thread).
#include "DownloadLibraryModel.h"
#include "InProgressDownloadsModel.h"
#include "StorageCardModel.h"
#include "downloads/DownloadManager.h"
#include "downloads/DownloadTexts.h"
#include "model/LibraryKey.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QFile>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds count download records for one new playlist and returns them as JSON, the form written to
// downloads.json below; each key comes from LibraryKey::make on that playlist and a distinct item
// ID, so no two records share a key.
QJsonArray records(int count)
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
        // Twenty consecutive records share a series, so 1,000 records make 50 series; record 437,
        // for example, falls in series 21.
        const int series = i / 20;
        // Multiplying by 997 modulo the prime 1009 gives each of the 50 series a distinct number
        // that does not follow series order: series 1 is named 997 and series 2 is named 985, so
        // sorting by name mixes the series.
        record.seriesName = QStringLiteral("Serie %1").arg(997 * series % 1009);
        // The first ten records of a series are season 1 and the next ten are season 2: record 437
        // has i % 20 = 17, which gives T2E8.
        record.title = *record.seriesName + QStringLiteral(" · T%1E%2").arg(i % 20 / 10 + 1).arg(i % 10 + 1);
        record.seriesItemID = QStringLiteral("series-%1").arg(series);
        record.seasonNumber = i % 20 / 10 + 1;
        record.episodeNumber = i % 10 + 1;
        record.episodeName = QStringLiteral("Capítulo %1").arg(i);
        record.remoteURL = QUrl(QStringLiteral("http://panel.example:8080/series/-/-/%1.mkv").arg(100000 + i));
        record.fileName = DownloadTexts::fileName(record.id, QStringLiteral("mkv"));
        // Adding i gives every record a different total size.
        record.totalBytes = 1'500'000'000 + i;
        // Every tenth download is still running or waiting, the rest are finished.
        record.state = i % 10 == 0 ? (i % 20 == 0 ? DownloadRecord::State::downloading : DownloadRecord::State::queued)
                                   : DownloadRecord::State::done;
        // The states above give 50 downloading, 50 queued and 900 done; finished records count as
        // fully received, and unfinished ones stand at 700,000,000 bytes.
        record.receivedBytes = record.state == DownloadRecord::State::done ? record.totalBytes : 700'000'000;
        // Records are added one second apart, so the order they were added matches i.
        record.addedAt = start.addSecs(i);
        array.append(record.toJson());
    }
    return array;
}

// Returns the value at size / 2 after sorting, which is the upper middle for an even count; both
// callers pass an odd count (9 and 41), so it is the true middle. An empty vector makes at()
// throw.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Reads every role of every row once, as a view showing them all would.
void readAll(const QAbstractItemModel &model)
{
    // The role list is read once, but an index is built again for every row and role.
    const QList<int> roles = model.roleNames().keys();
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int role : roles)
            (void)model.index(row, 0).data(role);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The temporary folder and the file in it are removed when main returns.
    QTemporaryDir folder;
    {
        // The inner block closes the QFile, so the JSON is fully written before the engine is
        // built on the folder.
        QFile file(folder.path() + QStringLiteral("/downloads.json"));
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(records(1000)).toJson());
    }
    DownloadManager engine(folder.path(), {}, nullptr, nullptr);

    std::vector<double> builds;
    // Each of the nine rounds makes new models, so every round times a first build: attaching the
    // engine, reading every role of every row of both lists, and the storage card's disk text.
    for (int round = 0; round < 9; ++round) {
        QElapsedTimer clock;
        clock.start();
        InProgressDownloadsModel inProgress;
        inProgress.setEngine(&engine);
        DownloadLibraryModel library;
        library.setEngine(&engine);
        StorageCardModel storage;
        storage.setEngine(&engine);
        readAll(inProgress);
        readAll(library);
        (void)storage.diskText();
        // Converts nanoseconds to milliseconds.
        builds.push_back(clock.nsecsElapsed() / 1e6);
    }

    // These models outlive the tick rounds below, so they stay attached to the engine while its
    // progress changes.
    InProgressDownloadsModel inProgress;
    inProgress.setEngine(&engine);
    DownloadLibraryModel library;
    library.setEngine(&engine);
    StorageCardModel storage;
    storage.setEngine(&engine);
    // Collects at most three IDs of downloading records; the generated data has 50 to choose from.
    QStringList running;
    for (const DownloadRecord &record : engine.unfinished()) {
        if (record.state == DownloadRecord::State::downloading && running.size() < 3)
            running.append(record.id);
    }
    // A tick: each transfer reports its sizes and speed, and the views read the rows that changed.
    QList<QModelIndex> changed;
    // Only the first index of each changed range is kept, and the timed loop reads those indexes.
    QObject::connect(&inProgress, &QAbstractItemModel::dataChanged, [&changed](const QModelIndex &from, const QModelIndex &) { changed.append(from); });
    std::vector<double> ticks;
    // Each of the 41 rounds raises the received bytes by 1,000,000 and the speed by 1, so every
    // update carries a new value; round 5 reports 705,000,000 bytes.
    for (int round = 0; round < 41; ++round) {
        changed.clear();
        QElapsedTimer clock;
        clock.start();
        for (const QString &id : std::as_const(running)) {
            engine.updateProgress(id, 700'000'000 + round * 1'000'000, 1'500'000'000);
            engine.setSpeed(id, 4'000'000 + round);
        }
        // Reads the two roles that a progress row shows, for each row that reported a change
        // during this tick.
        for (const QModelIndex &at : std::as_const(changed)) {
            (void)at.data(InProgressDownloadsModel::StateTextRole);
            (void)at.data(InProgressDownloadsModel::FractionRole);
        }
        (void)storage.diskText();
        (void)storage.downloadsShare();
        ticks.push_back(clock.nsecsElapsed() / 1e6);
    }

    std::printf("first build of the tab's models, 1,000 downloads (100 in progress, 50 series): median %.2f ms (target <= 100 ms)\n",
        median(builds));
    std::printf("one progress tick of 3 transfers: median %.3f ms (target <= 2 ms)\n", median(ticks));
    return 0;
}
