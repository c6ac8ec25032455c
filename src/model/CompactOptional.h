#pragma once

#include "model/AddressText.h"
#include "model/PackedText.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QString>

#include <bit>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

// An optional value that spends no extra bytes on saying whether it is there: a value the type can hold
// but never holds as a real value marks "none" (a null text, a null address, a NaN with its own payload).
// A catalogue entry holds a dozen optional texts, and std::optional would add eight bytes to each.
//
// It offers what the code uses of std::optional: has_value(), bool, *, ->, value(), value_or(), reset(),
// emplace(), assignment of a value or of std::nullopt, comparisons, and conversion from and to
// std::optional. A present value that looks like "none" (an empty text that happens to be null) is kept as
// present: it is stored in a form that is not "none" and compares equal to it.
//
// Writing "none" through the reference that * or -> gives (assigning a null text to *x) empties the
// optional; std::optional would keep an empty value.
template <typename T, typename Traits> class CompactOptional
{
public:
    using value_type = T;

    CompactOptional() noexcept = default;
    CompactOptional(std::nullopt_t) noexcept { }
    CompactOptional(const T &value)
        : m_value(Traits::present(value))
    {
    }
    CompactOptional(T &&value)
        : m_value(Traits::present(std::move(value)))
    {
    }
    template <typename U>
        requires(!std::same_as<std::remove_cvref_t<U>, CompactOptional> && !std::same_as<std::remove_cvref_t<U>, T>
                    && !std::same_as<std::remove_cvref_t<U>, std::nullopt_t> && !std::same_as<std::remove_cvref_t<U>, std::optional<T>>
                    && std::is_constructible_v<T, U &&>)
    explicit(!std::is_convertible_v<U &&, T>) CompactOptional(U &&value)
        : m_value(Traits::present(T(std::forward<U>(value))))
    {
    }
    CompactOptional(const std::optional<T> &value)
        : m_value(value ? Traits::present(*value) : T(Traits::none()))
    {
    }
    CompactOptional(std::optional<T> &&value)
        : m_value(value ? Traits::present(std::move(*value)) : T(Traits::none()))
    {
    }

    // From an optional of another type the value is made from (a text kept as UTF-8 from a QString); as
    // explicit as that making is, and never between numbers, where it could round.
    template <typename U>
        requires(!std::same_as<U, T> && !std::is_arithmetic_v<T> && std::is_constructible_v<T, const U &>)
    explicit(!std::is_convertible_v<const U &, T>) CompactOptional(const std::optional<U> &value)
        : m_value(value ? Traits::present(T(*value)) : T(Traits::none()))
    {
    }

    CompactOptional &operator=(std::nullopt_t) noexcept
    {
        reset();
        return *this;
    }

    bool has_value() const noexcept { return !Traits::isNone(m_value); }
    explicit operator bool() const noexcept { return has_value(); }

    T &operator*() & noexcept { return m_value; }
    const T &operator*() const & noexcept { return m_value; }
    T &&operator*() && noexcept { return std::move(m_value); }
    T *operator->() noexcept { return &m_value; }
    const T *operator->() const noexcept { return &m_value; }

    T &value() &
    {
        check();
        return m_value;
    }
    const T &value() const &
    {
        check();
        return m_value;
    }
    T &&value() &&
    {
        check();
        return std::move(m_value);
    }

    template <typename U> T value_or(U &&fallback) const &
    {
        return has_value() ? m_value : T(std::forward<U>(fallback));
    }
    template <typename U> T value_or(U &&fallback) &&
    {
        return has_value() ? std::move(m_value) : T(std::forward<U>(fallback));
    }

    void reset() noexcept { m_value = Traits::none(); }

    template <typename... Args> T &emplace(Args &&...args)
    {
        m_value = Traits::present(T(std::forward<Args>(args)...));
        return m_value;
    }

    operator std::optional<T>() const & { return has_value() ? std::optional<T>(m_value) : std::nullopt; }
    operator std::optional<T>() && { return has_value() ? std::optional<T>(std::move(m_value)) : std::nullopt; }

    friend bool operator==(const CompactOptional &a, const CompactOptional &b)
    {
        const bool present = a.has_value();
        return present == b.has_value() && (!present || a.m_value == b.m_value);
    }
    friend bool operator==(const CompactOptional &a, std::nullopt_t) noexcept { return !a.has_value(); }
    friend bool operator==(const CompactOptional &a, const std::optional<T> &b)
    {
        return a.has_value() == b.has_value() && (!b || a.m_value == *b);
    }

private:
    void check() const
    {
        if (!has_value())
            throw std::bad_optional_access();
    }

    T m_value = Traits::none();
};

// Comparison with a plain value, as std::optional compares: false when "none". Not a hidden friend, so that
// the first argument is deduced and types that merely mention the optional (its iterators) never reach the
// constraint.
template <typename T, typename Traits, typename U>
    requires(!std::same_as<std::remove_cvref_t<U>, CompactOptional<T, Traits>> && !std::same_as<std::remove_cvref_t<U>, std::nullopt_t>
                && !std::same_as<std::remove_cvref_t<U>, std::optional<T>> && requires(const T &t, const U &u) { t == u; })
bool operator==(const CompactOptional<T, Traits> &a, const U &b)
{
    return a.has_value() && *a == b;
}

// Text: a null QString is "none"; a present empty text is held non-null.
struct OptionalTextTraits
{
    static QString none() { return QString(); }
    static bool isNone(const QString &text) noexcept { return text.isNull(); }
    static QString present(QString text) { return text.isNull() ? QString(QLatin1StringView("")) : std::move(text); }
};

// The same for a text kept as UTF-8.
struct OptionalPackedTextTraits
{
    static PackedText none() { return PackedText(); }
    static bool isNone(const PackedText &text) noexcept { return text.isNull(); }
    static PackedText present(PackedText text) { return text.isNull() ? PackedText(QString(QLatin1StringView(""))) : std::move(text); }
};

// Address: a null encoded text is "none"; a present empty address is held non-null.
struct OptionalAddressTraits
{
    static AddressText none() { return AddressText {}; }
    static bool isNone(const AddressText &address) noexcept { return address.isNull(); }
    static AddressText present(AddressText address)
    {
        if (address.isNull())
            address = AddressText(QByteArray(""));
        return address;
    }
};

// Decimal: one NaN whose payload no arithmetic or reading makes is "none"; every other NaN is a value.
struct OptionalNumberTraits
{
    static constexpr std::uint64_t noneBits = 0x7ff80000'6e6f6e65ULL;
    static double none() noexcept { return std::bit_cast<double>(noneBits); }
    static bool isNone(double value) noexcept { return std::bit_cast<std::uint64_t>(value) == noneBits; }
    static double present(double value) noexcept
    {
        return isNone(value) ? std::numeric_limits<double>::quiet_NaN() : value;
    }
};

using OptionalText = CompactOptional<QString, OptionalTextTraits>;
using OptionalPackedText = CompactOptional<PackedText, OptionalPackedTextTraits>;
using OptionalAddress = CompactOptional<AddressText, OptionalAddressTraits>;
using OptionalNumber = CompactOptional<double, OptionalNumberTraits>;

template <typename T, typename Traits> size_t qHashOptional(const CompactOptional<T, Traits> &value, size_t seed = 0)
{
    return value ? qHashMulti(seed, true, *value) : qHash(false, seed);
}
