/*
 * Checks RatingView::shortText, which shows a ten-point rating with one decimal: as it is on the
 * ten scale, or halved with a /5 suffix on the five scale.
 */
#include "metadata/RatingView.h"

#include <QTest>

// Registers RatingScale so that it can be used as a QTest data column.
Q_DECLARE_METATYPE(RatingScale)

class TitleTextsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shortRating_data()
    {
        QTest::addColumn<double>("rating");
        QTest::addColumn<RatingScale>("scale");
        QTest::addColumn<QString>("text");
        QTest::newRow("ten keeps one decimal") << 7.3 << RatingScale::ten << QStringLiteral("7.3");
        QTest::newRow("ten of a whole number") << 8.0 << RatingScale::ten << QStringLiteral("8.0");
        // 7.0 halves to 3.5; 7.4 halves to 3.7.
        QTest::newRow("five halves") << 7.0 << RatingScale::five << QStringLiteral("3.5/5");
        QTest::newRow("five of 7.4") << 7.4 << RatingScale::five << QStringLiteral("3.7/5");
        // 8.5 halves to 4.25, which shows as 4.3, so a half at the second decimal rounds up.
        QTest::newRow("five rounds halves up") << 8.5 << RatingScale::five << QStringLiteral("4.3/5");
        QTest::newRow("five of 8.4") << 8.4 << RatingScale::five << QStringLiteral("4.2/5");
        QTest::newRow("five of ten") << 10.0 << RatingScale::five << QStringLiteral("5.0/5");
    }
    void shortRating()
    {
        QFETCH(double, rating);
        QFETCH(RatingScale, scale);
        QFETCH(QString, text);
        QCOMPARE(RatingView::shortText(rating, scale), text);
    }
};

QTEST_GUILESS_MAIN(TitleTextsTest)
#include "tst_titletexts.moc"
