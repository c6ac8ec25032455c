/*
 * Checks that OptionalText, OptionalAddress and OptionalNumber, which keep "none" inside the value
 * itself, act like std::optional. The text cases go through conversion, copies, moves, a growing
 * list and a MediaItem's details block. The number cases cover odd doubles, NaNs included. A last
 * test holds the types to the size of what they carry. Throughout, a present null or empty value
 * must never read as none.
 */
#include "model/CompactOptional.h"
#include "model/MediaItem.h"

#include <QList>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

// The optional values of a catalogue entry keep "none" inside the value; they must behave exactly like
// std::optional, and above all keep a present empty value apart from "none".
class CompactOptionalTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The null QString row is the case a "none" stored inside the value could most easily swallow,
    // so it must stay present.
    void textKeepsEmptyApartFromNone_data()
    {
        QTest::addColumn<std::optional<QString>>("value");
        QTest::newRow("none") << std::optional<QString>();
        QTest::newRow("present null text") << std::optional<QString>(QString());
        QTest::newRow("present empty text") << std::optional<QString>(u""_s);
        QTest::newRow("text") << std::optional<QString>(u"Películas «4K»"_s);
    }
    void textKeepsEmptyApartFromNone()
    {
        QFETCH(std::optional<QString>, value);
        OptionalText text = value;
        QCOMPARE(text.has_value(), value.has_value());
        QCOMPARE(bool(text), value.has_value());
        QCOMPARE(std::optional<QString>(text), value);
        QVERIFY(text == value);

        // Through copies, moves, list storage and growth.
        OptionalText copy = text;
        OptionalText moved = std::move(copy);
        QList<OptionalText> list { moved };
        // Reserving can make the list move its elements to a new buffer, so presence must survive
        // that move and not only plain copies.
        list.reserve(64);
        list.append(OptionalText());
        QCOMPARE(list.first().has_value(), value.has_value());
        QVERIFY(list.first() == value);
        QVERIFY(!list.last().has_value());

        // Storing through an entry's details block and copying the entry checks the value inside a
        // block that the two entries share.
        MediaItem item;
        item.details.edit().plot = value;
        MediaItem other = item;
        QCOMPARE(other.details->plot.has_value(), value.has_value());
        QCOMPARE(other == item, true);
        if (value) {
            QCOMPARE(*other.details->plot, *value);
            // A stored null text comes back as a present text that is not null: the "present null
            // text" row stores QString() and expects isNull() to be false on reading.
            QVERIFY(!other.details->plot->isNull());
        }
    }

    // None and present-empty must differ in equality and in hash too, and value_or gives the empty
    // text rather than the fallback.
    void noneAndEmptyAreDifferentValues()
    {
        MediaItem withEmpty;
        withEmpty.details.edit().genre = u""_s;
        MediaItem withNone;
        QVERIFY(!(withEmpty == withNone));
        QVERIFY(withEmpty.details->genre != std::nullopt);
        QVERIFY(withNone.details->genre == std::nullopt);
        QVERIFY(withEmpty.details->genre == u""_s);
        // A none never equals a text, not even a null QString.
        QVERIFY(!(withNone.details->genre == QString()));
        QVERIFY(qHash(withEmpty) != qHash(withNone));
        QCOMPARE(withNone.details->genre.value_or(u"—"_s), u"—"_s);
        QCOMPARE(withEmpty.details->genre.value_or(u"—"_s), QString());
    }

    // Covers the std::optional calls: value() on none throws std::bad_optional_access, arrow and
    // star allow in-place changes, and emplace, reset and assigning std::nullopt behave as they do
    // on std::optional.
    void offersTheOptionalSurface()
    {
        OptionalText text;
        QVERIFY_THROWS_EXCEPTION(std::bad_optional_access, text.value());
        text = u"uno"_s;
        QCOMPARE(text.value(), u"uno"_s);
        QCOMPARE(text->size(), 3);
        text->append(u" dos"_s);
        QCOMPARE(*text, u"uno dos"_s);
        text.emplace(u"tres"_s);
        QVERIFY(text == u"tres"_s);
        QVERIFY(text != u"cuatro"_s);
        text = std::nullopt;
        QVERIFY(!text);
        text = std::optional<QString>(u"cinco"_s);
        QVERIFY(text);
        text.reset();
        QVERIFY(!text.has_value());
        QVERIFY(text == OptionalText());
        QVERIFY(OptionalText(u"a"_s) != OptionalText(u"b"_s));
    }

    // For addresses, a default AddressText and one holding an empty byte array are the same
    // present value; both differ from none, and urlOf gives nullopt only for none.
    void addressKeepsEmptyApartFromNone()
    {
        OptionalAddress none;
        OptionalAddress nullAddress = AddressText {};
        OptionalAddress empty = AddressText { QByteArray("") };
        OptionalAddress address = AddressText::of(QUrl(u"http://example.com/a.png"_s));
        QVERIFY(!none);
        QVERIFY(nullAddress && empty && address);
        QVERIFY(nullAddress == empty);
        QVERIFY(!(none == nullAddress));
        const std::optional<AddressText> back = nullAddress;
        QVERIFY(back && back->encodedView().isEmpty());
        QCOMPARE(urlOf(address), QUrl(u"http://example.com/a.png"_s));
        QCOMPARE(address->scheme(), "http"_L1);
        QCOMPARE(urlOf(none), std::nullopt);
    }

    // Each double must read back as present, whatever its sign or NaN payload.
    void numberKeepsEveryDoubleAsAValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative zero") << -0.0;
        QTest::newRow("big") << std::numeric_limits<double>::max();
        QTest::newRow("smallest") << std::numeric_limits<double>::denorm_min();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("negative NaN") << -std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("NaN of a text") << u"nan"_s.toDouble();
        // Even the exact bit pattern the type uses for none must count as a value once it is
        // stored.
        QTest::newRow("the NaN that means none") << std::bit_cast<double>(OptionalNumberTraits::noneBits);
    }
    void numberKeepsEveryDoubleAsAValue()
    {
        QFETCH(double, value);
        OptionalNumber number = value;
        QVERIFY(number.has_value());
        const std::optional<double> back = number;
        QVERIFY(back);
        // NaN rows are checked with isnan. Other rows compare raw bits, so that -0.0 stays apart
        // from 0.0.
        if (std::isnan(value)) {
            QVERIFY(std::isnan(*number));
            // As with std::optional, a NaN is not equal to itself.
            QVERIFY(!(number == number));
        } else {
            QCOMPARE(std::bit_cast<quint64>(*number), std::bit_cast<quint64>(value));
            QVERIFY(number == value);
        }
        number.reset();
        QVERIFY(!number);
        QCOMPARE(number.value_or(2.5), 2.5);
    }

    void mediaItemIsSmallerThanWithStandardOptionals()
    {
        // Each compact type takes no more room than the value it holds; the MediaItem bound keeps
        // an entry's total size in check.
        static_assert(sizeof(OptionalText) == sizeof(QString));
        static_assert(sizeof(OptionalAddress) == sizeof(AddressText));
        static_assert(sizeof(OptionalNumber) == sizeof(double));
        QVERIFY(sizeof(MediaItem) <= 408);
    }
};

QTEST_GUILESS_MAIN(CompactOptionalTest)
#include "tst_compactoptional.moc"
