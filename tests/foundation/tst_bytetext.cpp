/*
 * Table-driven checks of how ByteText writes sizes, transfer speeds and cache sizes. Each row
 * picks the formatter by its kind, sets the app language that decides the decimal mark, and
 * compares the exact text. Cleanup puts Spanish back after each row so one row's language cannot
 * leak into the next.
 */
#include "foundation/ByteText.h"
#include "foundation/Localized.h"

#include <QtTest>

class TestByteText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs cleanup after every data row, not only once after the whole function.
    void cleanup() { Localized::setCurrent(AppLanguage::spanish); }

    void writesFiguresInTheirUnits_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("bytes");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");

        QTest::newRow("nothing as a size") << "size" << 0.0 << "spanish" << "0 MB";
        // 400000 bytes becomes 0.4, which shows that megabytes are counted as 1000000 bytes and
        // that values below one stay in MB.
        QTest::newRow("under a megabyte stays in megabytes") << "size" << 400'000.0 << "spanish" << "0,4 MB";
        QTest::newRow("megabytes with one digit") << "size" << 1'550'000.0 << "english" << "1.6 MB";
        QTest::newRow("trailing zero dropped") << "size" << 12'000'000.0 << "spanish" << "12 MB";
        QTest::newRow("gigabytes with two digits, Spanish comma") << "size" << 1'500'000'000.0 << "spanish" << "1,5 GB";
        QTest::newRow("gigabytes with two digits, English point") << "size" << 1'500'000'000.0 << "english" << "1.5 GB";
        // 19456000000 bytes is 19.456 GB, which is rounded to two decimals.
        QTest::newRow("two digits kept") << "size" << 19'456'000'000.0 << "english" << "19.46 GB";
        QTest::newRow("no terabytes") << "size" << 2'000'000'000'000.0 << "english" << "2000 GB";
        // 850600 bytes per second is 850.6 KB/s, which is rounded to a whole number when no
        // decimals are shown.
        QTest::newRow("slow speed in kilobytes, no digits") << "speed" << 850'600.0 << "english" << "851 KB/s";
        QTest::newRow("speed in megabytes") << "speed" << 2'260'000.0 << "spanish" << "2,3 MB/s";
        QTest::newRow("no speed") << "speed" << 0.0 << "english" << "0 KB/s";
        QTest::newRow("cache in kilobytes") << "cache" << 4'096.0 << "english" << "4 KB";
        QTest::newRow("cache in gigabytes") << "cache" << 3'000'000'000.0 << "spanish" << "3 GB";
    }
    void writesFiguresInTheirUnits()
    {
        QFETCH(QString, kind);
        QFETCH(double, bytes);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        // This dereferences the optional without checking it, so every row must name a language
        // that appLanguageFromRaw recognizes.
        Localized::setCurrent(*appLanguageFromRaw(language));
        QString text;
        if (kind == QLatin1String("size"))
            text = ByteText::size(qint64(bytes));
        else if (kind == QLatin1String("speed"))
            text = ByteText::speed(bytes);
        else
            text = ByteText::cache(qint64(bytes));
        QCOMPARE(text, expected);
    }
};

QTEST_GUILESS_MAIN(TestByteText)
#include "tst_bytetext.moc"
