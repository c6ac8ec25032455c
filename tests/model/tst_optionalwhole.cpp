/*
 * Checks that OptionalWhole matches std::optional<qint64> when built from the same value, for an
 * empty value, zero, a negative number and numbers on both sides of the 32-bit and 48-bit signed
 * limits, as well as the int64 extremes. It compares has_value, value_or, value, equality, hashing
 * through qHashOptional with seed 3, and ordering against a few other values. It also checks that
 * copying, moving and every form of assignment keep the number.
 */
#include "model/Hashing.h"
#include "model/OptionalWhole.h"

#include <QTest>

#include <limits>

// An entry's channel number, packed beside its kind, behaves as the std::optional<qint64> it stands for:
// the same values, comparisons, order and hash.
class OptionalWholeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void behavesAsAStdOptional_data()
    {
        QTest::addColumn<std::optional<qint64>>("value");
        QTest::newRow("none") << std::optional<qint64>();
        QTest::newRow("zero") << std::optional<qint64>(0);
        QTest::newRow("negative") << std::optional<qint64>(-5);
        // 4294967297 is 2^32 + 1, so it needs more than 32 bits.
        QTest::newRow("beyond 32 bits") << std::optional<qint64>(4294967297LL);
        QTest::newRow("smallest") << std::optional<qint64>(std::numeric_limits<qint64>::min());
        QTest::newRow("largest") << std::optional<qint64>(std::numeric_limits<qint64>::max());
        // (1 << 47) - 1 is 140737488355327, the largest 48-bit signed value; the next three rows
        // cover one past it and both ends below zero.
        QTest::newRow("largest of 48 bits") << std::optional<qint64>((qint64(1) << 47) - 1);
        QTest::newRow("just beyond 48 bits") << std::optional<qint64>(qint64(1) << 47);
        QTest::newRow("smallest of 48 bits") << std::optional<qint64>(-(qint64(1) << 47));
        QTest::newRow("just below 48 bits") << std::optional<qint64>(-(qint64(1) << 47) - 1);
    }
    void behavesAsAStdOptional()
    {
        QFETCH(std::optional<qint64>, value);
        const OptionalWhole packed = value;
        QCOMPARE(packed.has_value(), value.has_value());
        QCOMPARE(packed.value_or(42), value.value_or(42));
        QVERIFY(packed == value);
        QCOMPARE(packed == std::nullopt, !value);
        QCOMPARE(std::optional<qint64>(packed), value);
        QCOMPARE(qHashOptional(packed, 3), qHashOptional(value, 3));
        if (value) {
            QCOMPARE(*packed, *value);
            QCOMPARE(packed.value(), *value);
            QVERIFY(packed == *value);
        } else {
            // Like std::optional, reading value() from an empty OptionalWhole must throw
            // std::bad_optional_access.
            QVERIFY_THROWS_EXCEPTION(std::bad_optional_access, packed.value());
        }

        // Ordered as std::optional orders: none first.
        for (const std::optional<qint64> other : { std::optional<qint64>(), std::optional<qint64>(-1), std::optional<qint64>(7) }) {
            // The others are empty, -1 and 7. std::optional puts an empty value before any number,
            // so an empty packed value must come out less than -1 and 7.
            QCOMPARE(packed < OptionalWhole(other), value < other);
            QCOMPARE(packed == OptionalWhole(other), value == other);
        }

        // Copied, moved and swapped through assignment, each holds the number on its own.
        std::optional<OptionalWhole> copy(packed);
        OptionalWhole moved = std::move(*copy);
        copy.reset();
        QVERIFY(moved == value);
        // The target starts with 2^60, so the move assignment must replace a present large value.
        OptionalWhole movedAgain = OptionalWhole(qint64(1) << 60);
        movedAgain = std::move(moved);
        QVERIFY(movedAgain == value);

        // The target is assigned in turn from a qint64, a std::optional, another OptionalWhole and
        // std::nullopt, then reset.
        OptionalWhole assigned = 9;
        assigned = value;
        QVERIFY(assigned == packed);
        assigned = packed;
        QVERIFY(assigned == packed);
        assigned = std::nullopt;
        QVERIFY(!assigned);
        assigned.reset();
        QVERIFY(assigned == OptionalWhole());
    }
};

QTEST_GUILESS_MAIN(OptionalWholeTest)
#include "tst_optionalwhole.moc"
