#pragma once

#include <QString>

#include <chrono>
#include <functional>

// The parental PIN: 4 to 8 digits kept as plain text in the keyring item "parental-pin".
namespace ParentalPin {

inline constexpr int minLength = 4;
inline constexpr int maxLength = 8;

// The decimal digits of `text`, in their order, at most `maxLength` of them.
QString clean(const QString &text);

// Whether `typed` is the stored PIN. Without a stored PIN nothing matches. The comparison takes
// the same time wherever the texts differ.
bool matches(const QString &typed);

// Stores `pin` in place of any earlier one. False when the keyring refused it.
bool store(const QString &pin);

// Equal texts, compared without stopping at the first difference.
bool equalInConstantTime(const QString &a, const QString &b);

} // namespace ParentalPin

// How long PIN checks must wait after repeated wrong PINs. The count covers the whole run of the
// program, not one prompt, so closing and reopening a prompt does not reset it: after 5 wrong PINs
// in a row each further check waits 30 s, doubling up to 15 min. A right PIN ends the run of
// failures.
class PinAttemptGuard
{
public:
    using Clock = std::function<std::chrono::milliseconds()>;

    static constexpr int freeFailures = 5;
    static constexpr std::chrono::seconds firstWait { 30 };
    static constexpr std::chrono::seconds longestWait { 15 * 60 };

    // The guard of this process, on a monotonic clock.
    static PinAttemptGuard &shared();

    explicit PinAttemptGuard(Clock clock);

    // Time left before the next check may run; zero when it may run now.
    std::chrono::milliseconds remaining() const;
    void recordFailure();
    void recordSuccess();
    int failures() const { return m_failures; }

    // The wait that follows the `failures`-th wrong PIN in a row.
    static std::chrono::milliseconds waitAfter(int failures);

    // Tests: another clock, and a fresh count.
    void setClock(Clock clock);
    void reset();

private:
    Clock m_clock;
    int m_failures = 0;
    std::chrono::milliseconds m_until { 0 };
};
