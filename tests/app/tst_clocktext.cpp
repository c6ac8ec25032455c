// The top bar clock's texts in both languages, and its 10-second refresh.
#include "shell/ClockText.h"

#include "ManualTimers.h"
#include "foundation/Localized.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Tuesday 14 January 2025, 21:05:30, and Saturday 6 September 2025, 09:05, in local time.
QDateTime evening()
{
    // The 30 seconds show that the clock drops seconds: 21:05:30 is "21:05" or "9:05 PM", and 40
    // seconds later (21:06:10) it is "9:06 PM".
    return QDateTime(QDate(2025, 1, 14), QTime(21, 5, 30));
}
QDateTime morning()
{
    // A single-digit hour and day, and a month whose short form differs by language ("Sept" in
    // Spanish, "Sep" in English).
    return QDateTime(QDate(2025, 9, 6), QTime(9, 5));
}

} // namespace

// The language-dependent tests change the global Localized state, so each one relies on cleanup to
// put it back.
class ClockTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after every test function, so a language setting or fake system language
    // list never leaks into the next test.
    void cleanup()
    {
        Localized::setCurrent(AppLanguage::system);
        Localized::setSystemLanguagesForTesting(std::nullopt);
    }

    // One row per language and instant; the columns are the bar's time, its short date and the
    // long date that joins both.
    void textsForAFixedInstant_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<bool>("spanish");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("fullDate");
        // Spanish uses 24-hour time and English 12-hour with AM/PM; each word is capitalised, even
        // "De" and "At".
        QTest::newRow("spanish evening") << evening() << true << "21:05"
                                         << "Mar, 14 Ene"
                                         << "Martes, 14 De Enero De 2025, 21:05";
        QTest::newRow("english evening") << evening() << false << "9:05 PM"
                                         << "Tue, Jan 14"
                                         << "Tuesday, January 14, 2025 At 9:05 PM";
        QTest::newRow("spanish morning") << morning() << true << "9:05"
                                         << "Sáb, 6 Sept"
                                         << "Sábado, 6 De Septiembre De 2025, 9:05";
        QTest::newRow("english morning") << morning() << false << "9:05 AM"
                                         << "Sat, Sep 6"
                                         << "Saturday, September 6, 2025 At 9:05 AM";
    }
    void textsForAFixedInstant()
    {
        QFETCH(QDateTime, when);
        QFETCH(bool, spanish);
        QFETCH(QString, time);
        QFETCH(QString, date);
        QFETCH(QString, fullDate);
        // The static formatters take the language as a flag, so no timer or Localized setting
        // takes part here.
        QCOMPARE(ClockFormat::time(when, spanish), time);
        QCOMPARE(ClockFormat::date(when, spanish), date);
        QCOMPARE(ClockFormat::fullDate(when, spanish), fullDate);
    }

    // Each word gets a capital first letter and lowercase for the rest, accented letters included.
    void capitalisesEveryWord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("prepositions too") << "martes, 14 de enero de 2025"
                                          << "Martes, 14 De Enero De 2025";
        QTest::newRow("rest lowered") << "sÁBADO ÉPICO"
                                      << "Sábado Épico";
        // The letter after a dot stays lowercase unless a space precedes it, so a dot does not
        // start a word.
        QTest::newRow("abbreviation with dot") << "mié. 3 sept."
                                               << "Mié. 3 Sept.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void capitalisesEveryWord()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ClockFormat::capitalized(text), expected);
    }

    // An explicit setting wins over the system list; with the system setting, the first system
    // language decides.
    void languageFollowsTheTextsRule_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QString>("time");
        QTest::newRow("spanish setting") << AppLanguage::spanish << QStringList { "en-US" } << "21:05";
        QTest::newRow("english setting") << AppLanguage::english << QStringList { "es-ES" } << "9:05 PM";
        // "es-MX" comes before "en-US", so the Spanish time wins although English is listed too;
        // the next row is the reverse.
        QTest::newRow("system spanish") << AppLanguage::system << QStringList { "es-MX", "en-US" } << "21:05";
        QTest::newRow("system english") << AppLanguage::system << QStringList { "en-GB", "es-ES" } << "9:05 PM";
        // With no system languages the clock falls back to the Spanish 24-hour time.
        QTest::newRow("system with no languages") << AppLanguage::system << QStringList {} << "21:05";
    }
    void languageFollowsTheTextsRule()
    {
        QFETCH(AppLanguage, language);
        QFETCH(QStringList, system);
        QFETCH(QString, time);
        // Both are set before the clock is built, because the constructor already computes its
        // texts.
        Localized::setCurrent(language);
        Localized::setSystemLanguagesForTesting(system);
        ManualTimers timers;
        // Passing evening as the source fixes the instant the clock reads.
        ClockText clock(timers.factory(), evening);
        QCOMPARE(clock.time(), time);
    }

    void languageChangeShowsAtTheNextRefresh()
    {
        Localized::setCurrent(AppLanguage::spanish);
        ManualTimers timers;
        QDateTime now = evening();
        ClockText clock(timers.factory(), [&now] { return now; });
        // The constructor makes exactly one timer through the factory and starts it at
        // ClockText::interval.
        QCOMPARE(timers.made.size(), size_t(1));
        ManualTimer *timer = timers.made.front();
        QVERIFY(timer->isActive());
        QCOMPARE(timer->lastDelay, ClockText::interval);
        QCOMPARE(clock.time(), QStringLiteral("21:05"));
        QCOMPARE(clock.date(), QStringLiteral("Mar, 14 Ene"));

        QSignalSpy changed(&clock, &ClockText::changed);
        // A language change alone neither rebuilds the texts nor emits changed; it waits for the
        // next tick.
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(clock.time(), QStringLiteral("21:05"));
        QCOMPARE(changed.count(), 0);

        // The tick rebuilds all three texts in English and emits changed once.
        timer->fire();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(clock.time(), QStringLiteral("9:05 PM"));
        QCOMPARE(clock.date(), QStringLiteral("Tue, Jan 14"));
        QCOMPARE(clock.fullDate(), QStringLiteral("Tuesday, January 14, 2025 At 9:05 PM"));
        QVERIFY2(timer->isActive(), "the clock keeps ticking every 10 s");
        // The timer is restarted after each tick: one start at construction and one after this
        // firing.
        QCOMPARE(timer->starts, 2);

        // 21:05:30 plus 40 s is 21:06:10, so the time moves to "9:06 PM" and the timer counts its
        // third start.
        now = now.addSecs(40);
        timer->fire();
        QCOMPARE(clock.time(), QStringLiteral("9:06 PM"));
        QCOMPARE(timer->starts, 3);
    }

    // Same instant and same language give identical texts, so a tick announces nothing.
    void unchangedTextsAnnounceNothing()
    {
        Localized::setCurrent(AppLanguage::spanish);
        ManualTimers timers;
        ClockText clock(timers.factory(), evening);
        QSignalSpy changed(&clock, &ClockText::changed);
        timers.made.front()->fire();
        QCOMPARE(changed.count(), 0);
    }
};

// No windows are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(ClockTextTest)
#include "tst_clocktext.moc"
