// The home carousel: slides, wrap-around, hover and the 8-second advance on a driven timer.
#include "home/CarouselModel.h"

#include "ManualTimers.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Builds count features whose ids run from prefix+1 to prefix+count and whose names are "Título
// n", all movies with the "Estreno" kicker; slides(3) gives movie-1, movie-2 and movie-3, so slide
// index i always carries id number i + 1.
QList<HomeFeature> slides(int count, const QString &prefix = QStringLiteral("movie-"))
{
    QList<HomeFeature> made;
    for (int i = 0; i < count; ++i) {
        MediaItem item;
        item.id = prefix + QString::number(i + 1);
        item.name = QStringLiteral("Título ") + QString::number(i + 1);
        item.kind = MediaKind::movie;
        made.append(HomeFeature { item, item, std::nullopt, QStringLiteral("Estreno") });
    }
    return made;
}

} // namespace

class CarouselModelTest : public QObject
{
    Q_OBJECT

    ManualTimers m_timers;

    // m_timers lives for the whole test object, so made keeps growing across tests; back() is the
    // timer of the newest carousel and is only valid once that carousel has created one.
    ManualTimer *timer() const { return m_timers.made.back(); }

private Q_SLOTS:
    // With a single slide neither a tick nor an arrow step may leave index 0, and the controls
    // stay hidden.
    void oneSlideShowsNoControlsAndStays()
    {
        CarouselModel carousel(m_timers.factory());
        carousel.setSlides(slides(1));
        QVERIFY(!carousel.showsControls());
        QCOMPARE(carousel.indice(), 0);
        timer()->fire();
        QCOMPARE(carousel.indice(), 0);
        carousel.move(1);
        QCOMPARE(carousel.indice(), 0);
        QCOMPARE(HomeFeature::fromVariant(carousel.current())->ficha.id, QStringLiteral("movie-1"));
    }

    void wrapsBothWays_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("to");
        // With six slides the index wraps modulo 6: 5 + 1 gives 0 and 0 - 1 gives 5.
        QTest::newRow("right from the last") << 5 << 1 << 0;
        QTest::newRow("left from the first") << 0 << -1 << 5;
        QTest::newRow("right in the middle") << 2 << 1 << 3;
        QTest::newRow("left in the middle") << 3 << -1 << 2;
        // Steps longer than the list still wrap: 4 + 8 = 12 gives 0, and 1 - 9 = -8 gives 4.
        QTest::newRow("a long step") << 4 << 8 << 0;
        QTest::newRow("a long step back") << 1 << -9 << 4;
    }
    void wrapsBothWays()
    {
        QFETCH(int, from);
        QFETCH(int, step);
        QFETCH(int, to);
        CarouselModel carousel(m_timers.factory());
        carousel.setSlides(slides(6));
        QVERIFY(carousel.showsControls());
        carousel.select(from);
        QCOMPARE(carousel.indice(), from);
        carousel.move(step);
        QCOMPARE(carousel.indice(), to);
        // Checks that the current feature follows the index, using the id numbering from slides().
        QCOMPARE(HomeFeature::fromVariant(carousel.current())->ficha.id, QStringLiteral("movie-") + QString::number(to + 1));
    }

    void selectOutOfRangeDoesNothing()
    {
        CarouselModel carousel(m_timers.factory());
        carousel.setSlides(slides(3));
        // Index 2 is valid for three slides; 3 and -1 are out of range and must leave it at 2.
        carousel.select(2);
        carousel.select(3);
        carousel.select(-1);
        QCOMPARE(carousel.indice(), 2);
        QCOMPARE(carousel.names(), QStringList({ QStringLiteral("Título 1"), QStringLiteral("Título 2"), QStringLiteral("Título 3") }));
    }

    void advancesEveryEightSecondsUnlessHovered()
    {
        CarouselModel carousel(m_timers.factory());
        carousel.setSlides(slides(6));
        QVERIFY(timer()->isActive());
        // The carousel starts its timer as soon as it has slides, with an 8000 ms delay.
        QCOMPARE(timer()->lastDelay, std::chrono::milliseconds(8000));
        timer()->fire();
        QCOMPARE(carousel.indice(), 1);
        QVERIFY(timer()->isActive());

        // Ticks while the pointer is over the carousel are skipped, not postponed.
        carousel.setEncima(true);
        timer()->fire();
        timer()->fire();
        QCOMPARE(carousel.indice(), 1);
        // Leaving the carousel neither advances at once nor stops the timer; the next tick moves
        // on from 1 to 2.
        carousel.setEncima(false);
        QCOMPARE(carousel.indice(), 1);
        QVERIFY(timer()->isActive());
        timer()->fire();
        QCOMPARE(carousel.indice(), 2);
    }

    void arrowsAndDotsKeepTheRhythm()
    {
        CarouselModel carousel(m_timers.factory());
        carousel.setSlides(slides(6));
        // Records the start count so that arrows and dots can be shown not to restart the timer.
        const int starts = timer()->starts;
        carousel.move(1);
        carousel.select(4);
        carousel.move(-1);
        // move(1) gives 1, select(4) gives 4, and move(-1) gives 3; the next tick then goes to 4.
        QCOMPARE(carousel.indice(), 3);
        QCOMPARE(timer()->starts, starts);
        timer()->fire();
        QCOMPARE(carousel.indice(), 4);
    }

    void newListGoesBackToTheFirstSlide()
    {
        CarouselModel carousel(m_timers.factory());
        carousel.setSlides(slides(6));
        carousel.select(3);
        // Created after select(3) so that only the index changes made by the later setSlides calls
        // are counted.
        QSignalSpy moved(&carousel, &CarouselModel::indiceChanged);
        const int starts = timer()->starts;

        // The same identifiers with other contents keep the slide and the rhythm.
        QList<HomeFeature> renamed = slides(6);
        // Only the kicker changes, so the ids match and neither the index nor the timer is
        // touched.
        renamed[3].kicker = QStringLiteral("Otro");
        carousel.setSlides(renamed);
        QCOMPARE(carousel.indice(), 3);
        QCOMPARE(timer()->starts, starts);

        // New ids reset the index to 0 and restart the timer exactly once.
        carousel.setSlides(slides(4, QStringLiteral("series-")));
        QCOMPARE(carousel.indice(), 0);
        QCOMPARE(carousel.count(), 4);
        QCOMPARE(timer()->starts, starts + 1);
        QVERIFY(moved.count() >= 1);

        // An emptied list stops the advance.
        carousel.setSlides({});
        // With no slides the timer is stopped, current() is an invalid variant and move() leaves
        // the index at 0.
        QVERIFY(!timer()->isActive());
        QVERIFY(!carousel.current().isValid());
        carousel.move(1);
        QCOMPARE(carousel.indice(), 0);
    }
};

QTEST_GUILESS_MAIN(CarouselModelTest)
#include "tst_carouselmodel.moc"
