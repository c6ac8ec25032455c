// Bytes held in eight bytes read back exactly as the QByteArray they were made from, whatever block that
// stood in, and hold their block for exactly as long as they live.

#include "model/PackedBytes.h"
#include "model/TextArena.h"

#include <QTest>

#include <optional>

namespace {

// How many hold the block a text stands in, besides the copy asked about.
int holdersOf(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    return copy.data_ptr().d_ptr()->ref_.loadRelaxed() - 1;
}

} // namespace

class PackedBytesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsBackAsMade_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("null") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("address") << QByteArray("http://proveedor.example.com:8080/live/u/p/1.ts");
        QTest::newRow("one byte") << QByteArray("a");
        QTest::newRow("zero inside") << QByteArray("a\0b", 3);
        QTest::newRow("zero at the end") << QByteArray("ab\0", 3);
        QTest::newRow("only a zero") << QByteArray("\0", 1);
        QTest::newRow("long") << QByteArray(100000, 'x');
        QTest::newRow("raw data") << QByteArray::fromRawData("raw", 3);
        QTest::newRow("literal") << QByteArrayLiteral("literal");
    }
    void readsBackAsMade()
    {
        QFETCH(QByteArray, bytes);
        const PackedBytes packed(bytes);
        QCOMPARE(packed.isNull(), bytes.isNull());
        QCOMPARE(packed.isEmpty(), bytes.isEmpty());
        QCOMPARE(packed.size(), bytes.size());
        QCOMPARE(packed.view(), QByteArrayView(bytes));
        QCOMPARE(packed.constData()[packed.size()], '\0');
        const QByteArray back = packed.bytes();
        QCOMPARE(back, bytes);
        QCOMPARE(back.isNull(), bytes.isNull());
        QCOMPARE(qHash(packed, 7), qHash(bytes, 7));

        // Moved, the bytes go along and leave null behind; copied, both read the same.
        PackedBytes moved(bytes);
        const PackedBytes target = std::move(moved);
        QVERIFY(moved.isNull());
        QCOMPARE(target, packed);
        PackedBytes assigned;
        assigned = target;
        QCOMPARE(assigned.view(), QByteArrayView(bytes));
        QCOMPARE(assigned.isNull(), bytes.isNull());
    }

    void nullAndEmptyCompareAsQtComparesThem()
    {
        QVERIFY(PackedBytes() == PackedBytes(QByteArray("")));
        QVERIFY(PackedBytes(QByteArray("a")) == PackedBytes(QByteArray::fromRawData("a", 1)));
        QVERIFY(!(PackedBytes(QByteArray("a")) == PackedBytes(QByteArray("a\0", 2))));
    }

    void sharesTheBlockItIsGivenForAsLongAsItLives()
    {
        std::optional<PackedBytes> packed;
        QByteArray neighbour;
        {
            TextArena arena;
            QByteArray text = arena.bytes("http://a.example/1.ts");
            neighbour = arena.bytes("http://a.example/2.ts");
            const int holders = holdersOf(neighbour);
            packed.emplace(std::move(text));
            QVERIFY(text.isNull());
            // The text's own reference moved over: no more holders than before.
            QCOMPARE(holdersOf(neighbour), holders);
            QCOMPARE(packed->bytes().constData(), packed->constData());
        }
        // The arena is gone; the block lives on with the two texts in it.
        QCOMPARE(holdersOf(neighbour), 2);
        QCOMPARE(packed->view(), QByteArrayView("http://a.example/1.ts"));
        {
            QByteArray shared = packed->bytes();
            QCOMPARE(holdersOf(neighbour), 3);
            // Changing what it gave copies and leaves the block alone.
            shared[0] = 'H';
            QCOMPARE(holdersOf(neighbour), 2);
            QCOMPARE(packed->view(), QByteArrayView("http://a.example/1.ts"));
            QCOMPARE(neighbour, QByteArray("http://a.example/2.ts"));
        }
        const PackedBytes copy = *packed;
        QCOMPARE(holdersOf(neighbour), 3);
        packed.reset();
        QCOMPARE(holdersOf(neighbour), 2);
        QCOMPARE(copy.view(), QByteArrayView("http://a.example/1.ts"));
    }

    void bytesWithoutAZeroAfterThemAreCopied()
    {
        std::optional<PackedBytes> packed;
        {
            QByteArray whole("abcdef");
            QByteArray::DataPointer pointer = whole.data_ptr();
            pointer.d_ptr()->ref();
            QByteArray front(QByteArray::DataPointer(pointer.d_ptr(), pointer.data(), 3));
            QCOMPARE(front.constData()[3], 'd');
            packed.emplace(front);
        }
        QCOMPARE(packed->view(), QByteArrayView("abc"));
        QCOMPARE(packed->constData()[3], '\0');
    }

    void bytesFarIntoTheirBlockAreCopied()
    {
        QByteArray bytes(70000, 'a');
        bytes.append("tail");
        bytes.remove(0, 69996);
        QCOMPARE(bytes, QByteArray("aaaatail"));
        QVERIFY(quintptr(bytes.constData()) - quintptr(bytes.data_ptr().d_ptr()) > 0xFFFF);
        const PackedBytes packed(bytes);
        bytes.clear();
        QCOMPARE(packed.view(), QByteArrayView("aaaatail"));
    }
};

QTEST_GUILESS_MAIN(PackedBytesTest)
#include "tst_packedbytes.moc"
