/*
 * Qt Test cases for AppVersion. orDash must turn a null or whitespace-only string into an em dash
 * and pass any other text through unchanged. number() and build() must both be non-empty, and
 * number() must not be that dash.
 */
#include "foundation/AppVersion.h"

#include <QTest>

class AppVersionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyValuesReadAsDash_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QString() << QStringLiteral("—");
        // A string of only blanks counts as empty, just like a null one.
        QTest::newRow("blank") << QStringLiteral("  ") << QStringLiteral("—");
        QTest::newRow("number") << QStringLiteral("42") << QStringLiteral("42");
        QTest::newRow("version") << QStringLiteral("1.2.0") << QStringLiteral("1.2.0");
    }

    void emptyValuesReadAsDash()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QCOMPARE(AppVersion::orDash(value), shown);
    }

    void theVersionComesFromTheBuild()
    {
        QVERIFY(!AppVersion::number().isEmpty());
        QVERIFY(AppVersion::number() != QStringLiteral("—"));
        QVERIFY(!AppVersion::build().isEmpty());
    }
};

QTEST_GUILESS_MAIN(AppVersionTest)
#include "tst_appversion.moc"
