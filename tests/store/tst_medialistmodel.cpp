#include "store/MediaListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using Ranges = QList<QPair<int, int>>;

class MediaListModelTest : public QObject
{
    Q_OBJECT

    static MediaItem entry(int number, const QString &name = QString())
    {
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

    static Ranges ranges(const QSignalSpy &spy)
    {
        Ranges result;
        for (const auto &call : spy)
            result.append({ call.at(1).toInt(), call.at(2).toInt() });
        return result;
    }

private Q_SLOTS:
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
        model.setItems(before);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        model.setItems(after);
        QCOMPARE(ranges(removals), removed);
        QCOMPARE(ranges(insertions), inserted);
        QCOMPARE(changes.size(), changed);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(model.items(), after);
        QCOMPARE(model.rowCount(), after.size());
    }

    void rolesCarryTheEntry()
    {
        MediaListModel model;
        MediaItem item = entry(7, QStringLiteral("Cine 4K"));
        item.kind = MediaKind::movie;
        item.logo = AddressText::of(QUrl(QStringLiteral("http://img.example.com/7.png")));
        item.rating = 8.5;
        model.setItems({ item });
        const QModelIndex index = model.index(0);
        const QHash<int, QByteArray> names = model.roleNames();
        const auto role = [&names](const QByteArray &name) { return names.key(name); };
        QCOMPARE(model.data(index, role("itemID")).toString(), QStringLiteral("live-7"));
        QCOMPARE(model.data(index, role("name")).toString(), QStringLiteral("Cine 4K"));
        QCOMPARE(model.data(index, role("kind")).toString(), QStringLiteral("movie"));
        QCOMPARE(model.data(index, role("logo")).toUrl(), QUrl(QStringLiteral("http://img.example.com/7.png")));
        QCOMPARE(model.data(index, role("rating")).toDouble(), 8.5);
        QCOMPARE(model.data(index, role("qualityTag")).toString(), QStringLiteral("4K"));
        QVERIFY(!model.data(index, role("plot")).isValid());
    }
};

QTEST_GUILESS_MAIN(MediaListModelTest)
#include "tst_medialistmodel.moc"
