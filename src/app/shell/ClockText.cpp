/*
 * Formats the clock texts with fixed per-language patterns and a hand-written capitaliser.
 * ClockText refreshes them from an injectable clock on an injectable timer. Each refresh reads
 * both the time and the current language, and changed fires only when one of the three texts
 * differs.
 */
#include "ClockText.h"

#include "foundation/Localized.h"

#include <QLocale>

namespace ClockFormat {

namespace {

QLocale localeFor(bool spanish)
{
    return spanish ? QLocale(QLocale::Spanish, QLocale::Spain) : QLocale(QLocale::English, QLocale::UnitedStates);
}

QString timePattern(bool spanish)
{
    return spanish ? QStringLiteral("H:mm") : QStringLiteral("h:mm AP");
}

} // namespace

QString time(const QDateTime &when, bool spanish)
{
    return localeFor(spanish).toString(when, timePattern(spanish));
}

QString date(const QDateTime &when, bool spanish)
{
    const QString pattern = spanish ? QStringLiteral("ddd, d MMM") : QStringLiteral("ddd, MMM d");
    return capitalized(localeFor(spanish).toString(when, pattern));
}

QString fullDate(const QDateTime &when, bool spanish)
{
    // Only the date and its joining words are capitalised: "PM" must not become "Pm".
    const QString datePart = spanish ? QStringLiteral("dddd, d 'de' MMMM 'de' yyyy, ") : QStringLiteral("dddd, MMMM d, yyyy 'at' ");
    // The trailing ", " or " at " is part of the capitalised date, so joining words become "De"
    // and "At".
    return capitalized(localeFor(spanish).toString(when, datePart)) + time(when, spanish);
}

QString capitalized(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    for (const QChar c : text) {
        if (c.isLetter()) {
            result += wordStart ? c.toUpper() : c.toLower();
            wordStart = false;
        } else {
            result += c;
            // A letter after a digit continues the word, so "14th" stays "14th"; any other
            // non-letter starts a new word, so "o'clock" becomes "O'Clock".
            wordStart = !c.isNumber();
        }
    }
    return result;
}

bool spanishNow()
{
    return Localized::usesSpanish(Localized::current(), Localized::systemLanguages());
}

} // namespace ClockFormat

ClockText::ClockText(QObject *parent)
    : ClockText(
        systemTimers(), [] { return QDateTime::currentDateTime(); }, parent)
{ }

ClockText::ClockText(StoreTimerFactory timers, Clock now, QObject *parent)
    : QObject(parent)
    , m_timer(timers())
    , m_now(std::move(now))
{
    // Each timeout schedules the next tick before refreshing, so updates keep coming every
    // interval.
    connect(m_timer.get(), &StoreTimer::timeout, this, [this] {
        m_timer->start(interval);
        refresh();
    });
    // The texts are filled before QML first reads them, and only then does the timer start.
    refresh();
    m_timer->start(interval);
}

void ClockText::refresh()
{
    const QDateTime when = m_now();
    const bool spanish = ClockFormat::spanishNow();
    QString time = ClockFormat::time(when, spanish);
    QString date = ClockFormat::date(when, spanish);
    QString fullDate = ClockFormat::fullDate(when, spanish);
    // Ticks within the same minute and language change nothing and emit nothing.
    if (time == m_time && date == m_date && fullDate == m_fullDate)
        return;
    m_time = std::move(time);
    m_date = std::move(date);
    m_fullDate = std::move(fullDate);
    Q_EMIT changed();
}
