// Initials of names for the placeholders of missing pictures.
#include "metadata/CastParser.h"

#include <QTest>

class CastParserTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two words") << QStringLiteral("Breaking Bad") << QStringLiteral("BB");
        QTest::newRow("first two of three") << QStringLiteral("la casa de papel") << QStringLiteral("LC");
        QTest::newRow("one word") << QStringLiteral("Matrix") << QStringLiteral("M");
        QTest::newRow("words not starting with a letter skipped") << QStringLiteral("24 Horas 7 Noticias") << QStringLiteral("HN");
        QTest::newRow("spaces collapse") << QStringLiteral("  El   Chavo  ") << QStringLiteral("EC");
        QTest::newRow("accented letter") << QStringLiteral("Ñandú Ártico") << QStringLiteral("ÑÁ");
        QTest::newRow("only split at spaces") << QStringLiteral("ES:Canal-3") << QStringLiteral("E");
        QTest::newRow("no letter word") << QStringLiteral("1917 (2019)") << QStringLiteral("·");
        QTest::newRow("empty") << QString() << QStringLiteral("·");
        QTest::newRow("markup stays text") << QStringLiteral("<b>x</b>") << QStringLiteral("·");
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(CastParser::initials(name), expected);
    }
};

QTEST_GUILESS_MAIN(CastParserTest)
#include "tst_castparser.moc"
