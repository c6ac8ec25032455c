/*
 * Tests how MediaListModel's setItems reports a list change through Qt's model signals. For each
 * pair of lists it counts the removals, insertions, moves, data changes and resets, then checks
 * the final rows. A QAbstractItemModelTester sits on every model, so any signal that breaks the
 * item-model contract fails the test by itself. Persistent indexes taken before an update show
 * whether kept entries stay the same rows or are dropped and added again. A seeded random run
 * repeats many updates, including repeated identifiers, to check the model stays consistent beyond
 * the chosen cases.
 */
#include "store/MediaListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <random>

using Ranges = QList<QPair<int, int>>;

class MediaListModelTest : public QObject
{
    Q_OBJECT

    static MediaItem entry(int number, const QString &name = QString())
    {
        // Builds a row whose id is "live-" plus the number and whose streamID is the number, so
        // entry(3) has id "live-3". An empty name falls back to "Canal 3", so a test can give a
        // second entry the same id with another name.
        MediaItem item;
        item.id = QStringLiteral("live-%1").arg(number);
        item.streamID = QString::number(number);
        item.name = name.isEmpty() ? QStringLiteral("Canal %1").arg(number) : name;
        return item;
    }

    static QList<MediaItem> entries(std::initializer_list<int> numbers)
    {
        QList<MediaItem> list;
        for (int number : numbers)
            list.append(entry(number));
        return list;
    }

    // Turns each rowsRemoved or rowsInserted emission into a (first, last) pair. It reads
    // arguments 1 and 2 because argument 0 is the parent index, so one removal of rows 1 to 2
    // yields {{1, 2}}.
    static Ranges ranges(const QSignalSpy &spy)
    {
        Ranges result;
        for (const auto &call : spy)
            result.append({ call.at(1).toInt(), call.at(2).toInt() });
        return result;
    }

private Q_SLOTS:
    // Each row gives the lists before and after an update, with the inclusive row ranges the model
    // must report. "appended" turns [1, 2] into [1, 2, 3, 4] and expects one insertion of rows 2
    // to 3. "everything replaced" shares no id, so it expects rows 0 to 1 removed and then rows 0
    // to 2 inserted.
    void announcesOnlyWhatChanged_data()
    {
        QTest::addColumn<QList<MediaItem>>("before");
        QTest::addColumn<QList<MediaItem>>("after");
        QTest::addColumn<Ranges>("removed");
        QTest::addColumn<Ranges>("inserted");
        QTest::addColumn<int>("changed");
        QTest::newRow("same list") << entries({ 1, 2, 3 }) << entries({ 1, 2, 3 }) << Ranges {} << Ranges {} << 0;
        QTest::newRow("appended") << entries({ 1, 2 }) << entries({ 1, 2, 3, 4 }) << Ranges {} << Ranges { { 2, 3 } } << 0;
        QTest::newRow("one removed inside") << entries({ 1, 2, 3 }) << entries({ 1, 3 }) << Ranges { { 1, 1 } } << Ranges {} << 0;
        QTest::newRow("first one inserted") << entries({ 2, 3 }) << entries({ 1, 2, 3 }) << Ranges {} << Ranges { { 0, 0 } } << 0;
        QList<MediaItem> renamed = entries({ 1, 2, 3 });
        renamed[1].name = QStringLiteral("Nuevo nombre");
        QTest::newRow("one renamed in place") << entries({ 1, 2, 3 }) << renamed << Ranges {} << Ranges {} << 1;
        QTest::newRow("everything replaced") << entries({ 1, 2 }) << entries({ 5, 6, 7 }) << Ranges { { 0, 1 } } << Ranges { { 0, 2 } }
                                             << 0;
        QTest::newRow("emptied") << entries({ 1, 2 }) << QList<MediaItem> {} << Ranges { { 0, 1 } } << Ranges {} << 0;
    }

    void announcesOnlyWhatChanged()
    {
        QFETCH(QList<MediaItem>, before);
        QFETCH(QList<MediaItem>, after);
        QFETCH(Ranges, removed);
        QFETCH(Ranges, inserted);
        QFETCH(int, changed);

        MediaListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The first fill happens before the spies connect, so only the signals of the second
        // setItems are counted.
        model.setItems(before);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        model.setItems(after);
        QCOMPARE(ranges(removals), removed);
        QCOMPARE(ranges(insertions), inserted);
        QCOMPARE(changes.size(), changed);
        // Even a full replacement or an emptied list must be announced as row changes, never as a
        // model reset.
        QCOMPARE(resets.size(), 0);
        QCOMPARE(model.items(), after);
        QCOMPARE(model.rowCount(), after.size());
    }

    // Each expected move count equals the kept entries minus the longest run of them already in
    // their old order. "reversed" keeps 3 entries whose longest ordered run is 1, giving 2 moves.
    // In "kept ones among new ones" only 3 and 1 stay and they swap, giving 1.
    void keptEntriesMoveInsteadOfComingBack_data()
    {
        QTest::addColumn<QList<MediaItem>>("before");
        QTest::addColumn<QList<MediaItem>>("after");
        QTest::addColumn<int>("moves");
        QTest::newRow("last comes first") << entries({ 1, 2, 3, 4 }) << entries({ 4, 1, 2, 3 }) << 1;
        QTest::newRow("first goes last") << entries({ 1, 2, 3, 4 }) << entries({ 2, 3, 4, 1 }) << 1;
        QTest::newRow("two swapped") << entries({ 1, 2, 3 }) << entries({ 1, 3, 2 }) << 1;
        QTest::newRow("reversed") << entries({ 1, 2, 3 }) << entries({ 3, 2, 1 }) << 2;
        QTest::newRow("two pairs swapped") << entries({ 1, 2, 3, 4, 5 }) << entries({ 2, 1, 3, 5, 4 }) << 2;
        QTest::newRow("kept ones among new ones") << entries({ 1, 2, 3, 4 }) << entries({ 9, 3, 8, 1 }) << 1;
        QTest::newRow("order kept around new ones") << entries({ 1, 2, 3 }) << entries({ 7, 1, 8, 3 }) << 0;
    }

    // Every kept entry keeps its row object: no removal or insertion of an identifier that
    // stays, and persistent indexes follow their entries.
    void keptEntriesMoveInsteadOfComingBack()
    {
        QFETCH(QList<MediaItem>, before);
        QFETCH(QList<MediaItem>, after);
        QFETCH(int, moves);

        MediaListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setItems(before);
        // One persistent index per old row, in old row order, so persistent.at(i) belongs to
        // before.at(i).
        QList<QPersistentModelIndex> persistent;
        for (int row = 0; row < model.rowCount(); ++row)
            persistent.append(QPersistentModelIndex(model.index(row)));
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        model.setItems(after);
        QCOMPARE(model.items(), after);
        QCOMPARE(resets.size(), 0);
        // As few moves as the entries out of order.
        QCOMPARE(moved.size(), moves);
        for (int i = 0; i < before.size(); ++i) {
            // An old entry stays when any new entry has its id. Its index must then still be valid
            // and give that id, while a dropped entry's index must become invalid.
            const bool stays = std::any_of(after.cbegin(), after.cend(), [&](const MediaItem &item) { return item.id == before.at(i).id; });
            QCOMPARE(persistent.at(i).isValid(), stays);
            if (stays)
                QCOMPARE(persistent.at(i).data(MediaListModel::IdRole).toString(), before.at(i).id);
        }
    }

    void randomChangesKeepTheModelSound()
    {
        MediaListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A fixed seed makes every run draw the same sequence of lists, so a failing round can be
        // reproduced.
        std::mt19937 random(20261214);
        for (int round = 0; round < 300; ++round) {
            // Some of the pool, shuffled in part, some renamed; now and then a repeated identifier.
            QList<MediaItem> next;
            for (int number = 0; number < 40; ++number) {
                // Each of the 40 pool numbers is skipped about one time in three. About one kept
                // entry in ten gets a name that includes the round, so its name differs from the
                // previous round.
                if (random() % 3 == 0)
                    continue;
                next.append(entry(number, random() % 10 == 0 ? QStringLiteral("Otro %1").arg(round) : QString()));
            }
            // Up to five random swaps, possibly of an entry with itself, shuffle part of the
            // order. An occasional copy of the first entry adds a repeated id.
            for (int swaps = int(random() % 6); swaps > 0 && next.size() > 1; --swaps)
                next.swapItemsAt(qsizetype(random() % next.size()), qsizetype(random() % next.size()));
            if (random() % 8 == 0 && !next.isEmpty())
                next.append(next.constFirst());
            // Keyed by id, so if the current rows hold a repeated id the map ends up smaller than
            // rowCount, which the unique check below detects.
            QMap<QString, QPersistentModelIndex> persistent;
            for (int row = 0; row < model.rowCount(); ++row)
                persistent.insert(model.items().at(row).id, QPersistentModelIndex(model.index(row)));
            QSet<QString> ids;
            for (const MediaItem &item : next)
                ids.insert(item.id);
            // Persistent indexes are checked only when both the old and the new rows have distinct
            // ids, since a repeated id cannot be tied to one row.
            const bool unique = ids.size() == next.size() && persistent.size() == model.rowCount();

            model.setItems(next);
            QCOMPARE(model.items(), next);
            QCOMPARE(model.rowCount(), next.size());
            for (int row = 0; row < model.rowCount(); ++row)
                QCOMPARE(model.data(model.index(row), MediaListModel::NameRole).toString(), next.at(row).name);
            if (!unique)
                continue;
            for (auto it = persistent.cbegin(); it != persistent.cend(); ++it) {
                QCOMPARE(it.value().isValid(), ids.contains(it.key()));
                if (it.value().isValid())
                    QCOMPARE(it.value().data(MediaListModel::IdRole).toString(), it.key());
            }
        }
    }

    // [1, 2, 3, 4] and [1, 3, 3, 2, 4] share only their first and last entries. The test expects
    // the changed middle, old rows 1 to 2 and new rows 1 to 3, to be removed and inserted as one
    // block with no move.
    void repeatedIdentifiersReplaceTheChangedMiddle()
    {
        MediaListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setItems(entries({ 1, 2, 3, 4 }));
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
        model.setItems(entries({ 1, 3, 3, 2, 4 }));
        QCOMPARE(model.items(), entries({ 1, 3, 3, 2, 4 }));
        QCOMPARE(moved.size(), 0);
        QCOMPARE(ranges(removals), (Ranges { { 1, 2 } }));
        QCOMPARE(ranges(insertions), (Ranges { { 1, 3 } }));
    }

    void rolesCarryTheEntry()
    {
        MediaListModel model;
        MediaItem item = entry(7, QStringLiteral("Cine 4K"));
        item.kind = MediaKind::movie;
        item.logo = AddressText::of(QUrl(QStringLiteral("http://img.example.com/7.png")));
        item.rating = 8.5;
        item.epgChannelID = QStringLiteral("cine4k.es");
        model.setItems({ item });
        const QModelIndex index = model.index(0);
        const QHash<int, QByteArray> names = model.roleNames();
        // Roles are looked up by their exposed names through roleNames, so the test follows the
        // names a view uses rather than the role numbers.
        const auto role = [&names](const QByteArray &name) { return names.key(name); };
        QCOMPARE(model.data(index, role("itemID")).toString(), QStringLiteral("live-7"));
        QCOMPARE(model.data(index, role("name")).toString(), QStringLiteral("Cine 4K"));
        QCOMPARE(model.data(index, role("kind")).toString(), QStringLiteral("movie"));
        QCOMPARE(model.data(index, role("logo")).toUrl(), QUrl(QStringLiteral("http://img.example.com/7.png")));
        QCOMPARE(model.data(index, role("rating")).toDouble(), 8.5);
        QCOMPARE(model.data(index, role("epgChannelID")), QVariant(QStringLiteral("cine4k.es")));
        // qualityTag is never assigned here; the expected value matches text in the entry's name.
        QCOMPARE(model.data(index, role("qualityTag")).toString(), QStringLiteral("4K"));
        // plot is never set on this entry, so its role must give an invalid QVariant.
        QVERIFY(!model.data(index, role("plot")).isValid());
    }
};

QTEST_GUILESS_MAIN(MediaListModelTest)
#include "tst_medialistmodel.moc"
