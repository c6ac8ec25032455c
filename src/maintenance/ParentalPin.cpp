/*
 * Handles the parental PIN. clean keeps at most eight digits of typed text. matches compares it
 * with the keyring's copy by a comparison that does not stop early. PinAttemptGuard spaces out
 * checks after repeated wrong PINs on a millisecond clock.
 */
#include "maintenance/ParentalPin.h"

#include "foundation/Keychain.h"

#include <QElapsedTimer>

#include <algorithm>

namespace ParentalPin {

QString clean(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        // The cap is checked before each character, so "123456789" gives "12345678" and nothing
        // after the eighth digit is looked at.
        if (digits.size() == maxLength)
            break;
        if (c.isDigit())
            digits.append(c);
    }
    return digits;
}

bool equalInConstantTime(const QString &a, const QString &b)
{
    const qsizetype length = std::max(a.size(), b.size());
    // A length mismatch alone marks the texts different; the loop still runs over the longer
    // length, reading 0 past the shorter one's end.
    char16_t difference = a.size() == b.size() ? 0 : 1;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t left = i < a.size() ? a.at(i).unicode() : 0;
        const char16_t right = i < b.size() ? b.at(i).unicode() : 0;
        difference |= char16_t(left ^ right);
    }
    return difference == 0;
}

bool matches(const QString &typed)
{
    const std::optional<QString> stored = Keychain::get(QString::fromLatin1(Keychain::parentalPinAccount));
    // An empty stored PIN counts as none, so an empty typed text never matches.
    return stored && !stored->isEmpty() && equalInConstantTime(*stored, typed);
}

bool store(const QString &pin)
{
    return Keychain::set(pin, QString::fromLatin1(Keychain::parentalPinAccount));
}

} // namespace ParentalPin

PinAttemptGuard &PinAttemptGuard::shared()
{
    static PinAttemptGuard guard([] {
        // The monotonic timer starts on the clock's first call, so times count from then and never
        // jump with the wall clock.
        static QElapsedTimer started = [] {
            QElapsedTimer timer;
            timer.start();
            return timer;
        }();
        return std::chrono::milliseconds(started.elapsed());
    });
    return guard;
}

PinAttemptGuard::PinAttemptGuard(Clock clock)
    : m_clock(std::move(clock))
{
}

std::chrono::milliseconds PinAttemptGuard::remaining() const
{
    return std::max(std::chrono::milliseconds(0), m_until - m_clock());
}

std::chrono::milliseconds PinAttemptGuard::waitAfter(int failures)
{
    // Failures one to four wait nothing; the 5th gives 30 s, the 6th 60 s, the 7th 120 s; from the
    // 10th (960 s) the 15 min cap applies.
    if (failures < freeFailures)
        return std::chrono::milliseconds(0);
    // 30 s after the fifth, doubling; the shift stops well before it could overflow.
    const int doublings = std::min(failures - freeFailures, 10);
    return std::min<std::chrono::milliseconds>(firstWait * (1 << doublings), longestWait);
}

void PinAttemptGuard::recordFailure()
{
    ++m_failures;
    // The wait counts from this failure and replaces any earlier deadline.
    m_until = m_clock() + waitAfter(m_failures);
}

void PinAttemptGuard::recordSuccess()
{
    m_failures = 0;
    m_until = std::chrono::milliseconds(0);
}

void PinAttemptGuard::setClock(Clock clock)
{
    m_clock = std::move(clock);
    // A deadline read on the old clock means nothing on the new one, so it is dropped; the failure
    // count stays.
    m_until = std::chrono::milliseconds(0);
}

void PinAttemptGuard::reset()
{
    m_failures = 0;
    m_until = std::chrono::milliseconds(0);
}
