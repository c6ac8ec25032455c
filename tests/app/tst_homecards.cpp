// The rules of the home rows and cards, and where a title's backdrop is drawn.
#include "components/HeroBackdropGeometry.h"
#include "components/SoftPicture.h"
#include "home/HomeCardItem.h"
#include "home/HomeCards.h"

#include "TestEnvironment.h"
#include "foundation/Keychain.h"

#include <QColor>
#include <QImage>
#include <QTest>

class HomeCardsTest : public QObject
{
    Q_OBJECT

    // The year badge may look in the metadata service's memory, which reads the data folder.
    TestDataFolder m_data;

private Q_SLOTS:
    // Qt Test calls initTestCase before the first test and cleanupTestCase after the last, so
    // every test below runs against the in-memory keychain, and the process-wide backend is
    // cleared again at the end.
    void initTestCase() { Keychain::setBackend(std::make_shared<MemoryKeychain>()); }
    void cleanupTestCase() { Keychain::setBackend(nullptr); }

    // The four rows cover every pairing of an empty or non-empty title with the action flag; the
    // link is expected only when both are present.
    void rowLink_data()
    {
        QTest::addColumn<QString>("actionTitle");
        QTest::addColumn<bool>("hasAction");
        QTest::addColumn<bool>("shown");
        QTest::newRow("both") << QStringLiteral("Ver todo") << true << true;
        QTest::newRow("title without action") << QStringLiteral("Ver todo") << false << false;
        QTest::newRow("action without title") << QString() << true << false;
        QTest::newRow("neither") << QString() << false << false;
    }
    void rowLink()
    {
        QFETCH(QString, actionTitle);
        QFETCH(bool, hasAction);
        QFETCH(bool, shown);
        QCOMPARE(HomeCards::showsLink(actionTitle, hasAction), shown);
    }

    // Expected heights are width × 9/16 rounded to the nearest integer: 300 × 0.5625 = 168.75
    // gives 169, and 240 gives exactly 135.
    void wideImageHeight_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("300 wide") << 300.0 << 169; // 168.75
        QTest::newRow("240 wide") << 240.0 << 135;
        // 8 × 0.5625 = 4.5 expects 5, so an exact half rounds up.
        QTest::newRow("half rounds up") << 8.0 << 5; // 4.5
        QTest::newRow("below half rounds down") << 260.0 << 146; // 146.25
    }
    void wideImageHeight()
    {
        QFETCH(double, width);
        QFETCH(int, height);
        QCOMPARE(HomeCards::wideImageHeight(width), height);
    }

    // The 0.01 row expects no bar, while 0.011 expects one, so the bar needs progress strictly
    // above 0.01. The fill is 0 there although 300 × 0.01 would be 3, so a hidden bar also has no
    // fill.
    void progressBar_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<double>("fill");
        QTest::newRow("exactly 0.01") << 0.01 << false << 0.0;
        // 300 × 0.011 = 3.3; QCOMPARE on doubles allows a tiny relative error, so the match does
        // not hinge on exact floating-point rounding.
        QTest::newRow("just above") << 0.011 << true << 3.3;
        QTest::newRow("half") << 0.5 << true << 150.0;
        QTest::newRow("all") << 1.0 << true << 300.0;
        // 300 × 1.4 would be 420, but the fill is capped at the full 300-pixel width.
        QTest::newRow("past the end") << 1.4 << true << 300.0;
        QTest::newRow("none") << 0.0 << false << 0.0;
    }
    void progressBar()
    {
        QFETCH(double, progress);
        QFETCH(bool, shown);
        QFETCH(double, fill);
        QCOMPARE(HomeCards::showsProgress(progress), shown);
        QCOMPARE(HomeCards::progressFill(300, progress), fill);
    }

    // The symbol is expected only together with the text. A symbol alone hides both the badge and
    // the symbol.
    void badge_data()
    {
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("badgeShown");
        QTest::addColumn<bool>("symbolShown");
        QTest::newRow("text alone") << QStringLiteral("Descargado") << QString() << true << false;
        QTest::newRow("text and symbol") << QStringLiteral("2,1 GB") << QStringLiteral("arrow.down.circle.fill") << true << true;
        QTest::newRow("symbol without text") << QString() << QStringLiteral("arrow.down.circle.fill") << false << false;
        QTest::newRow("neither") << QString() << QString() << false << false;
    }
    void badge()
    {
        QFETCH(QString, badge);
        QFETCH(QString, symbol);
        QFETCH(bool, badgeShown);
        QFETCH(bool, symbolShown);
        QCOMPARE(HomeCards::showsBadge(badge), badgeShown);
        QCOMPARE(HomeCards::showsBadgeSymbol(badge, symbol), symbolShown);
    }

    // Each kind maps to its own poster symbol. Expected initials are the first letters of the
    // words, upper-cased, with at most two kept ("la casa de papel" gives "LC"), and words that
    // open with a digit are skipped ("24 Horas" gives "H").
    void cardItem_data()
    {
        QTest::addColumn<MediaKind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("initials");
        QTest::newRow("live") << MediaKind::live << QStringLiteral("24 Horas") << QStringLiteral("play.tv.fill") << QStringLiteral("H");
        QTest::newRow("radio") << MediaKind::radio << QStringLiteral("Radio Nacional")
                               << QStringLiteral("dot.radiowaves.left.and.right") << QStringLiteral("RN");
        // "1917" has no word that opens with a letter, so the expected initials are "·".
        QTest::newRow("movie") << MediaKind::movie << QStringLiteral("1917") << QStringLiteral("film.fill") << QStringLiteral("·");
        QTest::newRow("series") << MediaKind::series << QStringLiteral("la casa de papel") << QStringLiteral("rectangle.stack.fill")
                                << QStringLiteral("LC");
        // The catalogue card would give "BH" here; the home cards take the first letter of each word.
        QTest::newRow("not the catalogue's initials") << MediaKind::live << QStringLiteral("BBC 1 HD") << QStringLiteral("play.tv.fill")
                                                      << QStringLiteral("BH");
        // The only word here starts with '<', so the expected result is "·", the same as for
        // "1917".
        QTest::newRow("markup") << MediaKind::movie << QStringLiteral("<b>x</b>") << QStringLiteral("film.fill") << QStringLiteral("·");
    }
    // The same name goes through both HomeCardItem and the free HomeCards::initials, so the card
    // and the function must agree. A card built from a bare item has no logo.
    void cardItem()
    {
        QFETCH(MediaKind, kind);
        QFETCH(QString, name);
        QFETCH(QString, symbol);
        QFETCH(QString, initials);
        MediaItem item;
        item.id = QStringLiteral("movie-1");
        item.name = name;
        item.kind = kind;
        HomeCardItem card;
        card.setItem(item);
        QCOMPARE(card.name(), name);
        QCOMPARE(card.posterSymbol(), symbol);
        QCOMPARE(card.initials(), initials);
        QCOMPARE(HomeCards::initials(name), initials);
        QVERIFY(card.logo().isEmpty());
    }

    // The year comes from the item's own date when there is one ("2018-08-30" shows "2018").
    // Without one, it comes from a year in parentheses in the name, and otherwise it is an empty
    // string.
    void yearOfAPoster_data()
    {
        QTest::addColumn<MediaKind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("year");
        QTest::addColumn<QString>("shown");
        QTest::newRow("own year") << MediaKind::movie << QStringLiteral("Roma") << std::optional(QStringLiteral("2018-08-30"))
                                  << QStringLiteral("2018");
        QTest::newRow("year in the name") << MediaKind::series << QStringLiteral("Dark (2017)") << std::optional<QString>()
                                          << QStringLiteral("2017");
        QTest::newRow("no year") << MediaKind::movie << QStringLiteral("Sin fecha") << std::optional<QString>() << QString();
    }
    void yearOfAPoster()
    {
        QFETCH(MediaKind, kind);
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, year);
        QFETCH(QString, shown);
        MediaItem item;
        item.id = QStringLiteral("movie-2");
        item.name = name;
        item.kind = kind;
        // An empty optional leaves the details without a year, which sends the card to its
        // fallback.
        item.details.edit().year = year;
        HomeCardItem card;
        card.setItem(item);
        QCOMPARE(card.year(), shown);
    }

    // Sharp pictures are width × 0.5625 tall and rise by 30 % of their overflow, with no blur and
    // full opacity. Soft ones are width × 1.5 tall, rise by 20 %, and get blur 10 and opacity
    // 0.75.
    void backdropPlacement_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("sharp");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("pictureHeight");
        QTest::addColumn<double>("blur");
        QTest::addColumn<double>("opacity");
        // 1400 × 0.5625 = 787.5; overflow 267.5, 30 % of it is 80.25.
        QTest::newRow("sharp backdrop") << 1400.0 << 520.0 << true << -80.25 << 787.5 << 0.0 << 1.0;
        // 1400 × 1.5 = 2100; overflow 1580, 20 % of it is 316.
        QTest::newRow("soft stand-in") << 1400.0 << 520.0 << false << -316.0 << 2100.0 << 10.0 << 0.75;
        // 600 × 0.5625 = 337.5 is shorter than the 520 area, so the picture takes the area's 520
        // and, with no overflow, stays at y 0.
        QTest::newRow("taller than 16:9") << 600.0 << 520.0 << true << 0.0 << 520.0 << 0.0 << 1.0;
        // A zero-size area places nothing, yet blur and opacity still follow the soft flag.
        QTest::newRow("empty area") << 0.0 << 0.0 << false << 0.0 << 0.0 << 10.0 << 0.75;
    }
    void backdropPlacement()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, sharp);
        QFETCH(double, y);
        QFETCH(double, pictureHeight);
        QFETCH(double, blur);
        QFETCH(double, opacity);
        const HeroBackdropGeometry::Placement placement = HeroBackdropGeometry::place(width, height, sharp);
        QCOMPARE(placement.y, y);
        QCOMPARE(placement.height, pictureHeight);
        QCOMPARE(placement.blur, blur);
        QCOMPARE(placement.opacity, opacity);
    }

    // The source is 200 × 100 and is blurred into a 400 × 200 target with radius 10.
    void softPictureBlursEdges()
    {
        // Half black, half white: blurred, the border turns grey and the far sides stay.
        QImage source(200, 100, QImage::Format_RGB32);
        source.fill(Qt::black);
        for (int y = 0; y < 100; ++y)
            for (int x = 100; x < 200; ++x)
                source.setPixel(x, y, qRgb(255, 255, 255));
        const QImage soft = SoftPicture::blurred(source, QSize(400, 200), 10);
        // The result takes the target size divided by SoftPicture::reduction, not the source size.
        QCOMPARE(soft.size(), QSize(400 / SoftPicture::reduction, 200 / SoftPicture::reduction));
        const int middle = soft.width() / 2;
        // The middle pixel lies on the black/white border, so blurring must leave it between the
        // two extremes.
        const int grey = qGray(soft.pixel(middle, soft.height() / 2));
        QVERIFY2(grey > 60 && grey < 200, qPrintable(QString::number(grey)));
        // The outer columns must stay pure black and pure white, so the blur may not carry one
        // half's colour across the whole picture.
        QCOMPARE(qGray(soft.pixel(0, 10)), 0);
        QCOMPARE(qGray(soft.pixel(soft.width() - 1, 10)), 255);
        // A sharp picture stays as it is; nothing gives nothing.
        QCOMPARE(SoftPicture::blurred(source, QSize(400, 200), 0), source);
        QVERIFY(SoftPicture::blurred(QImage(), QSize(400, 200), 10).isNull());
        QVERIFY(SoftPicture::blurred(source, QSize(), 10).isNull());
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication. The moc include supplies the
// meta-object code for a Q_OBJECT class declared in a .cpp file.
QTEST_GUILESS_MAIN(HomeCardsTest)
#include "tst_homecards.moc"
