#pragma once

#include <QHashFunctions>
#include <QtGlobal>

#include <compare>
#include <concepts>
#include <cstring>
#include <optional>
#include <stdexcept>

// A whole number or none, as std::optional<qint64> but aligned to four bytes: twelve bytes that fit in
// the padding after a one-byte field, where std::optional takes sixteen aligned to eight. Every 64-bit
// value is a possible number, so "none" needs its own flag.
//
// It offers what the code uses of std::optional: has_value(), bool, * (by value), value(), value_or(),
// reset(), assignment of a number, of std::nullopt or of a std::optional, comparisons (none before any
// number) and conversion to std::optional.
class OptionalWhole
{
public:
    using value_type = qint64;

    constexpr OptionalWhole() noexcept = default;
    constexpr OptionalWhole(std::nullopt_t) noexcept { }
    OptionalWhole(qint64 value) noexcept { set(value); }
    template <std::integral T> OptionalWhole(const std::optional<T> &value) noexcept
    {
        if (value)
            set(qint64(*value));
    }

    bool has_value() const noexcept { return m_present; }
    explicit operator bool() const noexcept { return m_present; }

    qint64 operator*() const noexcept
    {
        qint64 value;
        std::memcpy(&value, m_bytes, sizeof value);
        return value;
    }
    qint64 value() const
    {
        if (!m_present)
            throw std::bad_optional_access();
        return **this;
    }
    qint64 value_or(qint64 fallback) const noexcept { return m_present ? **this : fallback; }

    void reset() noexcept { *this = OptionalWhole(); }

    operator std::optional<qint64>() const noexcept { return m_present ? std::optional<qint64>(**this) : std::nullopt; }

    friend bool operator==(const OptionalWhole &a, const OptionalWhole &b) noexcept
    {
        return a.m_present == b.m_present && (!a.m_present || *a == *b);
    }
    friend bool operator==(const OptionalWhole &a, std::nullopt_t) noexcept { return !a.m_present; }
    friend bool operator==(const OptionalWhole &a, qint64 b) noexcept { return a.m_present && *a == b; }
    friend bool operator==(const OptionalWhole &a, const std::optional<qint64> &b) noexcept
    {
        return a.m_present == b.has_value() && (!b || *a == *b);
    }
    friend std::strong_ordering operator<=>(const OptionalWhole &a, const OptionalWhole &b) noexcept
    {
        if (a.m_present != b.m_present)
            return a.m_present <=> b.m_present;
        return a.m_present ? *a <=> *b : std::strong_ordering::equal;
    }

private:
    void set(qint64 value) noexcept
    {
        m_present = true;
        std::memcpy(m_bytes, &value, sizeof value);
    }

    // The number's bytes, in the order of a qint64 of this machine.
    alignas(4) unsigned char m_bytes[sizeof(qint64)] = {};
    bool m_present = false;
};

static_assert(sizeof(OptionalWhole) == 12 && alignof(OptionalWhole) == 4);

// As qHashOptional hashes a std::optional<qint64>.
inline size_t qHashOptional(const OptionalWhole &value, size_t seed = 0)
{
    return value ? qHashMulti(seed, true, *value) : qHash(false, seed);
}
