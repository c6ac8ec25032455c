/*
 * Checks that ImageMemoryCache, built with a count limit and a cost limit, drops the least
 * recently used entries when either limit is passed, counts a replaced entry's cost only once, and
 * empties fully on clear.
 */
#include "sources/ImageMemoryCache.h"

#include <QTest>

namespace {

QImage tile(QColor color)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QUrl address(int i)
{
    return QUrl(QStringLiteral("http://images.example/%1.png").arg(i));
}

} // namespace

class ImageMemoryCacheTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dropsTheLeastRecentlyUsedBeyondTheCount()
    {
        // The find on address 0 marks it recent, so inserting address 3 drops address 1, the
        // oldest untouched entry.
        ImageMemoryCache cache(3, 1000);
        for (int i = 0; i < 3; ++i)
            cache.insert(address(i), tile(Qt::red), 10);
        QVERIFY(!cache.find(address(0)).isNull());
        cache.insert(address(3), tile(Qt::red), 10);
        QCOMPARE(cache.count(), 3);
        QVERIFY(cache.contains(address(0)));
        QVERIFY(!cache.contains(address(1)));
        QVERIFY(cache.contains(address(3)));
    }

    void dropsTheLeastRecentlyUsedBeyondTheCost()
    {
        ImageMemoryCache cache(100, 100);
        cache.insert(address(0), tile(Qt::red), 60);
        cache.insert(address(1), tile(Qt::green), 30);
        // 60 + 30 = 90 fits; adding 30 gives 120 over 100, so the oldest entry (cost 60) goes,
        // leaving 60.
        cache.insert(address(2), tile(Qt::blue), 30);
        QVERIFY(!cache.contains(address(0)));
        QCOMPARE(cache.totalCost(), 60);

        // A cost of 101 is over the limit by itself, so the entry is not kept and the two earlier
        // entries remain.
        cache.insert(address(3), tile(Qt::black), 101);
        QVERIFY(!cache.contains(address(3)));
        QCOMPARE(cache.count(), 2);
    }

    void replacingAnImageCountsItsCostOnce()
    {
        ImageMemoryCache cache(10, 100);
        // Inserting the same address again replaces the entry, so the total is 50, not 90.
        cache.insert(address(0), tile(Qt::red), 40);
        cache.insert(address(0), tile(Qt::green), 50);
        QCOMPARE(cache.count(), 1);
        QCOMPARE(cache.totalCost(), 50);
        QCOMPARE(cache.find(address(0)).pixelColor(0, 0), QColor(Qt::green));
        cache.clear();
        QCOMPARE(cache.totalCost(), 0);
        QVERIFY(cache.find(address(0)).isNull());
    }
};

QTEST_GUILESS_MAIN(ImageMemoryCacheTest)
#include "tst_imagememorycache.moc"
