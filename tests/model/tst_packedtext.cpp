// A text kept as UTF-8 reads back as exactly the text it was made from, even one UTF-8 cannot hold.

#include "model/CompactOptional.h"
#include "model/PackedText.h"

#include <QTest>

using namespace Qt::StringLiterals;

class PackedTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Besides ordinary and accented text, the rows include a character outside the basic plane and
    // broken UTF-16: a lone high surrogate, a lone low surrogate at the end and a reversed pair.
    // There is also a leading byte-order mark, which the second test shows Qt does not keep when
    // it reads UTF-8.
    void readsBackAsMade_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QString();
        QTest::newRow("empty") << u""_s;
        QTest::newRow("guide key") << u"canal1.es"_s;
        QTest::newRow("accented") << u"Televisión Española"_s;
        QTest::newRow("outside the basic plane") << u"cine \U0001F3AC"_s;
        QTest::newRow("byte-order mark first") << u"\uFEFFuno.es"_s;
        QTest::newRow("lone high surrogate") << QString(QChar(0xD83C)) + u"x"_s;
        QTest::newRow("lone low surrogate at the end") << u"x"_s + QChar(0xDFAC);
        QTest::newRow("pair reversed") << QString(QChar(0xDFAC)) + QChar(0xD83C);
        QTest::newRow("zero inside") << QString(u"a\0b"_s);
    }
    void readsBackAsMade()
    {
        QFETCH(QString, text);
        const PackedText packed(text);
        QCOMPARE(packed.toString(), text);
        // Null and empty must stay different after the round trip, not only compare equal.
        QCOMPARE(packed.toString().isNull(), text.isNull());
        QCOMPARE(packed.isNull(), text.isNull());
        QCOMPARE(packed.isEmpty(), text.isEmpty());
        QVERIFY(packed == text);
        // Appending "z" must make the texts unequal, so equality covers the full length, including
        // text after a zero character.
        QVERIFY(!(packed == QString(text + u"z"_s)));

        // As an entry's optional text: a present empty text stays present.
        OptionalPackedText optional = text;
        // Assigning even a null QString gives a present value, which reads back as an empty text.
        QCOMPARE(optional.has_value(), true);
        QCOMPARE(optional->toString(), text.isNull() ? u""_s : text);
        // Only an empty std::optional<QString> clears the optional text.
        optional = std::optional<QString>();
        QVERIFY(!optional);
    }

    // readsAsItStands must be true only when decoding the UTF-8 with Qt and encoding it again
    // gives the same bytes; the test checks that round trip for every true row.
    void readsAsItStandsOnlyWhatQtKeepsAsItIs_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<bool>("standsAsItIs");
        QTest::newRow("ascii") << QByteArray("uno.es") << true;
        QTest::newRow("accented") << QByteArray("Espa\xc3\xb1"
                                                "a")
                                  << true;
        QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x8e\xac") << true;
        QTest::newRow("byte-order mark first") << QByteArray("\xef\xbb\xbfuno") << false;
        // A byte-order mark after the first character counts as kept; the ones that fail are a
        // leading mark, an invalid byte, a cut sequence, an encoded surrogate and an overlong
        // form.
        QTest::newRow("byte-order mark later") << QByteArray("uno\xef\xbb\xbf") << true;
        QTest::newRow("broken") << QByteArray("a\xff") << false;
        QTest::newRow("cut") << QByteArray("a\xc3") << false;
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << false;
        QTest::newRow("overlong") << QByteArray("\xc0\xaf") << false;
    }
    void readsAsItStandsOnlyWhatQtKeepsAsItIs()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(bool, standsAsItIs);
        QCOMPARE(PackedText::readsAsItStands(utf8), standsAsItIs);
        if (standsAsItIs)
            QCOMPARE(QString::fromUtf8(utf8).toUtf8(), utf8);
    }
};

QTEST_GUILESS_MAIN(PackedTextTest)
#include "tst_packedtext.moc"
