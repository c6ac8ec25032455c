// Long lists are reserved at once, and backed by large pages only when the system has enough of them free.

#include "sources/LongListReserve.h"

#include <QTest>

class LongListReserveTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countsFreeLargePages_data()
    {
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<qint64>("pages");
        QTest::newRow("none free")
            << QByteArray("Node 0, zone   Normal   3428  51700   8913    198     55      3      0      0      0      0      0 \n") << qint64(0);
        QTest::newRow("2 MB and 4 MB blocks over zones")
            << QByteArray("Node 0, zone      DMA      0      0      0      0      0      0      0      0      1      1      3 \n"
                          "Node 0, zone    DMA32  35770  13429   6968   4065   1228    439    205     59     51    113     42 \n"
                          "Node 0, zone   Normal  42664  22872  15947    368     18      4      2      3      1    105     14 \n")
            << qint64(337);
        QTest::newRow("no trailing line end") << QByteArray("Node 1, zone   Normal 1 2 3 4 5 6 7 8 9 7 2") << qint64(11);
        QTest::newRow("empty") << QByteArray() << qint64(0);
        QTest::newRow("not a listing") << QByteArray("nothing here\n\n") << qint64(0);
    }

    void countsFreeLargePages()
    {
        QFETCH(QByteArray, listing);
        QFETCH(qint64, pages);
        QCOMPARE(LongListMemory::largePagesIn(listing.constData()), pages);
    }

    void reservedListHoldsWhatItIsGiven()
    {
        // Large enough for the advice to be considered, whatever the system answers.
        QList<QByteArray> list;
        reserveLongList(list, 600000);
        QVERIFY(list.capacity() >= 600000);
        for (int i = 0; i < 600000; ++i)
            list.append(QByteArray::number(i));
        QCOMPARE(list.size(), 600000);
        QCOMPARE(list.first(), QByteArray("0"));
        QCOMPARE(list.last(), QByteArray("599999"));
        QVERIFY(LongListMemory::freeLargePages() >= 0);
    }
};

QTEST_GUILESS_MAIN(LongListReserveTest)
#include "tst_longlistreserve.moc"
