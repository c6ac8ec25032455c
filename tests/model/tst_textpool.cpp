// The texts a list or a panel answer repeats from entry to entry are shared: one QString per distinct text,
// equal to the text read on its own, whatever the number of texts and their lengths.

#include "model/TextPool.h"

#include <QTest>

#include <string>

class TextPoolTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void givesTheTextAsRead_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("digits") << QByteArray("12");
        QTest::newRow("accented") << QByteArray("Acci\xc3\xb3n");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("longest shared") << QByteArray(48, 'a');
        QTest::newRow("too long to share") << QByteArray(49, 'b');
    }

    void givesTheTextAsRead()
    {
        QFETCH(QByteArray, utf8);
        TextPool pool;
        const std::string_view bytes(utf8.constData(), size_t(utf8.size()));
        const QString first = pool.text(bytes);
        const QString second = pool.text(bytes);
        const QString alone = QString::fromUtf8(utf8.constData(), utf8.size());
        QCOMPARE(first, alone);
        QCOMPARE(second, alone);
        QCOMPARE(first.isNull(), alone.isNull());
        if (utf8.size() > 48)
            QVERIFY(first.constData() != second.constData());
        else if (!utf8.isEmpty())
            QCOMPARE(first.constData(), second.constData());
    }

    void keepsItsOwnCopyOfTheBytes()
    {
        TextPool pool;
        std::string bytes = "mkv";
        const QString first = pool.text(bytes);
        bytes = "mp4"; // the answer's bytes are gone or reused
        QCOMPARE(pool.text(bytes), QStringLiteral("mp4"));
        const QString again = pool.text("mkv");
        QCOMPARE(again, QStringLiteral("mkv"));
        QCOMPARE(again.constData(), first.constData());
    }

    void manyTextsKeepTheirValues()
    {
        // Past the texts it keeps, the pool still gives every text right, only no longer shared.
        TextPool pool;
        QList<QString> firsts;
        for (int i = 0; i < 6000; ++i)
            firsts.append(pool.text(std::to_string(i)));
        for (int i = 0; i < 6000; ++i) {
            const QString again = pool.text(std::to_string(i));
            QCOMPARE(again, QString::number(i));
            QCOMPARE(firsts.at(i), QString::number(i));
            if (i < 4096)
                QCOMPARE(again.constData(), firsts.at(i).constData());
        }
    }

    void textsThatDifferInOneByteStayApart()
    {
        TextPool pool;
        QCOMPARE(pool.text("2020"), QStringLiteral("2020"));
        QCOMPARE(pool.text("2021"), QStringLiteral("2021"));
        QCOMPARE(pool.text("202"), QStringLiteral("202"));
        QCOMPARE(pool.text(std::string_view("2020\0", 5)), QString::fromUtf8("2020\0", 5));
        QCOMPARE(pool.text("2020"), QStringLiteral("2020"));
    }
};

QTEST_GUILESS_MAIN(TextPoolTest)
#include "tst_textpool.moc"
