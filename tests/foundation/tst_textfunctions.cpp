#include "foundation/TextFunctions.h"

#include <QTest>

#include <cmath>
#include <limits>

class TextFunctionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void asClockFormats_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "00:00";
        QTest::newRow("negative zero") << -0.0 << "00:00";
        QTest::newRow("fraction dropped") << 59.9 << "00:59";
        QTest::newRow("last minute of the hour") << 3599.0 << "59:59";
        QTest::newRow("one hour") << 3600.0 << "1:00:00";
        QTest::newRow("hours not wrapped") << (25 * 3600.0 + 61) << "25:01:01";
        QTest::newRow("negative") << -1.0 << "--:--";
        QTest::newRow("not a number") << std::nan("") << "--:--";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "--:--";
    }

    void asClockFormats()
    {
        QFETCH(double, seconds);
        QFETCH(QString, expected);
        QCOMPARE(asClock(seconds), expected);
    }

    void base64Decoding_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("padded") << "Tm90aWNpYXM=" << std::optional<QString>("Noticias");
        QTest::newRow("missing padding") << "Tm90aWNpYXM" << std::optional<QString>("Noticias");
        QTest::newRow("two pads missing") << "QQ" << std::optional<QString>("A");
        QTest::newRow("blanks and line breaks") << "  Tm90aWNpYXM=\n" << std::optional<QString>("Noticias");
        QTest::newRow("accents") << QString::fromLatin1(QByteArray("Canci\xc3\xb3n").toBase64()) << std::optional<QString>(QString::fromUtf8("Canci\xc3\xb3n"));
        QTest::newRow("not utf-8") << QString::fromLatin1(QByteArray("\xff\xfe\xfd").toBase64()) << std::optional<QString>();
        QTest::newRow("empty") << "" << std::optional<QString>("");
    }

    void base64Decoding()
    {
        QFETCH(QString, input);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(base64Decoded(input), expected);
    }
};

QTEST_GUILESS_MAIN(TextFunctionsTest)
#include "tst_textfunctions.moc"
