#pragma once

#include "foundation/StoreTimer.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>

// The texts of the top bar's clock. Qt has no date skeletons, so each language has its patterns
// written out: Spanish (es_ES) with a 24-hour clock, English (en_US) with a 12-hour clock.
namespace ClockFormat {

// Hour and minutes in the language's own style ("21:05", "9:05 PM").
QString time(const QDateTime &when, bool spanish);
// Abbreviated weekday, day and abbreviated month, capitalised ("Mar, 14 Ene", "Tue, Jan 14").
QString date(const QDateTime &when, bool spanish);
// The full date with the short time, its words capitalised; the AM/PM marker stays as written.
QString fullDate(const QDateTime &when, bool spanish);
// Every word's first letter in upper case and its other letters in lower case.
QString capitalized(const QString &text);
// Whether the clock speaks Spanish now, by the same rule as the program's texts.
bool spanishNow();

} // namespace ClockFormat

// The clock's texts for QML, worked out afresh every 10 s from its creation, so a new minute or
// a new language shows at most 10 s late.
class ClockText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString time READ time NOTIFY changed)
    Q_PROPERTY(QString date READ date NOTIFY changed)
    Q_PROPERTY(QString fullDate READ fullDate NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds interval { 10000 };
    using Clock = std::function<QDateTime()>;

    explicit ClockText(QObject *parent = nullptr);
    ClockText(StoreTimerFactory timers, Clock now, QObject *parent = nullptr);

    QString time() const { return m_time; }
    QString date() const { return m_date; }
    QString fullDate() const { return m_fullDate; }

    // Reads the clock and the language again.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<StoreTimer> m_timer;
    Clock m_now;
    QString m_time;
    QString m_date;
    QString m_fullDate;
};
