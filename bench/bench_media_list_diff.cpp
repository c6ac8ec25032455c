// Times the grid's list model replacing one 900-entry list by another, keyed by identifier: a
// small reshuffle of the same entries, a category switch that keeps a part of them, and a switch
// to an entirely different list. Each replacement is also counted in rows moved, inserted and
// removed, with a view's persistent indexes attached as a grid would have them.

#include "model/MediaItem.h"
#include "store/MediaListModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPersistentModelIndex>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

MediaItem entry(int number, const QString &category)
{
    MediaItem item;
    item.id = QStringLiteral("movie-%1").arg(number);
    item.streamID = QString::number(number);
    item.name = QStringLiteral("Película número %1").arg(number);
    item.kind = MediaKind::movie;
    item.group.set(&MediaGroup::categoryID, category);
    item.logo = AddressText::of(QUrl(QStringLiteral("http://img.example.com/p/%1.jpg").arg(number)));
    item.details.set(&MediaDetails::year, QStringLiteral("2019-05-01"));
    item.rating = 7.4;
    return item;
}

QList<MediaItem> range(int first, int count, const QString &category)
{
    QList<MediaItem> list;
    for (int i = 0; i < count; ++i)
        list.append(entry(first + i, category));
    return list;
}

struct Counts
{
    int moved = 0;
    int inserted = 0;
    int removed = 0;
};

// Average milliseconds of replacing `from` by `to`; with `held`, a persistent index on every row
// (what a proxy or a selection model would keep) makes every announced change update them.
double timeSwitch(const QList<MediaItem> &from, const QList<MediaItem> &to, int rounds, Counts *counts, bool held)
{
    double total = 0;
    for (int round = 0; round < rounds; ++round) {
        MediaListModel model;
        model.setItems(from);
        QList<QPersistentModelIndex> indexes;
        for (int row = 0; held && row < model.rowCount(); ++row)
            indexes.append(QPersistentModelIndex(model.index(row)));
        Counts seen;
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, [&] { ++seen.moved; });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex &, int first, int last) { seen.inserted += last - first + 1; });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex &, int first, int last) { seen.removed += last - first + 1; });
        QElapsedTimer timer;
        timer.start();
        model.setItems(to);
        total += timer.nsecsElapsed() / 1e6;
        *counts = seen;
    }
    return total / rounds;
}

void report(const char *step, const QList<MediaItem> &from, const QList<MediaItem> &to, int rounds)
{
    Counts counts;
    const double plain = timeSwitch(from, to, rounds, &counts, false);
    const double held = timeSwitch(from, to, rounds, &counts, true);
    std::printf("  %-42s %8.3f ms %8.3f ms   moved %4d  inserted %4d  removed %4d\n", step, plain, held, counts.moved,
        counts.inserted, counts.removed);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 50;
    std::mt19937 random(900);

    // "All categories" of 900 movies, and the same list with 30 neighbours swapped.
    const QList<MediaItem> all = range(0, 900, QStringLiteral("1"));
    QList<MediaItem> reshuffled = all;
    for (int i = 0; i < 30; ++i) {
        const int at = int(random() % 899);
        reshuffled.swapItemsAt(at, at + 1);
    }
    // A category holding every third of them between 600 of its own, in catalogue order as the
    // store gives them; and the same in another order.
    QList<MediaItem> category;
    for (int i = 0; i < 900; ++i)
        category.append(i % 3 == 0 ? all.at(i) : entry(5000 + i, QStringLiteral("2")));
    QList<MediaItem> shuffled = category;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    // A catalogue of other titles altogether.
    const QList<MediaItem> other = range(10000, 900, QStringLiteral("3"));
    // A list with one identifier twice: replaced by its changed middle instead.
    QList<MediaItem> repeated = all;
    repeated[450] = all.at(10);

    std::printf("900-entry lists, %d rounds each; without and with 900 persistent indexes\n", rounds);
    report("same list (nothing to announce)", all, all, rounds);
    report("30 neighbours swapped", all, reshuffled, rounds);
    report("category switch keeping 300", all, category, rounds);
    report("category switch back", category, all, rounds);
    report("category switch keeping 300, shuffled", all, shuffled, rounds);
    report("different list altogether", all, other, rounds);
    report("reversed", all, QList<MediaItem>(all.crbegin(), all.crend()), rounds);
    report("a repeated identifier (middle replaced)", all, repeated, rounds);
    return 0;
}
