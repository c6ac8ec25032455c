#pragma once

#include <QHashFunctions>
#include <QtGlobal>

#include <compare>
#include <concepts>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

// A whole number or none, as std::optional<qint64> but in seven bytes aligned to one, which fit in the
// padding after a one-byte field, where std::optional takes sixteen aligned to eight. A number that
// takes more than 48 bits (no channel number does) is kept on its own, with its address in the seven.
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
    OptionalWhole(qint64 value) { set(value); }
    template <std::integral T> OptionalWhole(const std::optional<T> &value)
    {
        if (value)
            set(qint64(*value));
    }
    OptionalWhole(const OptionalWhole &other)
    {
        if (other.m_form == Form::apart) {
            set(*other);
        } else {
            m_form = other.m_form;
            std::memcpy(m_bits, other.m_bits, sizeof m_bits);
        }
    }
    OptionalWhole(OptionalWhole &&other) noexcept
        : m_form(std::exchange(other.m_form, Form::none))
    {
        std::memcpy(m_bits, other.m_bits, sizeof m_bits);
    }
    OptionalWhole &operator=(const OptionalWhole &other)
    {
        OptionalWhole copy(other);
        swap(copy);
        return *this;
    }
    OptionalWhole &operator=(OptionalWhole &&other) noexcept
    {
        swap(other);
        return *this;
    }
    ~OptionalWhole()
    {
        if (m_form == Form::apart)
            delete apart();
    }

    bool has_value() const noexcept { return m_form != Form::none; }
    explicit operator bool() const noexcept { return has_value(); }

    qint64 operator*() const noexcept
    {
        if (m_form == Form::apart)
            return *apart();
        // The 48 bits, widened with their sign.
        return qint64(quint64(bits()) << 16) >> 16;
    }
    qint64 value() const
    {
        if (!has_value())
            throw std::bad_optional_access();
        return **this;
    }
    qint64 value_or(qint64 fallback) const noexcept { return has_value() ? **this : fallback; }

    void reset() noexcept { *this = OptionalWhole(); }

    operator std::optional<qint64>() const noexcept { return has_value() ? std::optional<qint64>(**this) : std::nullopt; }

    friend bool operator==(const OptionalWhole &a, const OptionalWhole &b) noexcept
    {
        return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
    }
    friend bool operator==(const OptionalWhole &a, std::nullopt_t) noexcept { return !a.has_value(); }
    friend bool operator==(const OptionalWhole &a, qint64 b) noexcept { return a.has_value() && *a == b; }
    friend bool operator==(const OptionalWhole &a, const std::optional<qint64> &b) noexcept
    {
        return a.has_value() == b.has_value() && (!b || *a == *b);
    }
    friend std::strong_ordering operator<=>(const OptionalWhole &a, const OptionalWhole &b) noexcept
    {
        if (a.has_value() != b.has_value())
            return a.has_value() <=> b.has_value();
        return a.has_value() ? *a <=> *b : std::strong_ordering::equal;
    }

private:
    enum class Form : unsigned char { none, inside, apart };

    static constexpr qint64 insideLimit = qint64(1) << 47;

    void set(qint64 value)
    {
        if (value >= -insideLimit && value < insideLimit) {
            setBits(quint64(value));
            m_form = Form::inside;
        } else {
            const quintptr address = quintptr(new qint64(value));
            // A heap beyond 48 bits of address (never so on the systems this runs on) cannot be held here.
            if (address >> 48 != 0)
                qFatal("OptionalWhole: a number kept at an address beyond 48 bits");
            setBits(quint64(address));
            m_form = Form::apart;
        }
    }
    void setBits(quint64 bits) noexcept
    {
        for (int i = 0; i < 6; ++i)
            m_bits[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    quint64 bits() const noexcept
    {
        quint64 bits = 0;
        for (int i = 0; i < 6; ++i)
            bits |= quint64(m_bits[i]) << (8 * i);
        return bits;
    }
    qint64 *apart() const noexcept { return reinterpret_cast<qint64 *>(quintptr(bits())); }
    void swap(OptionalWhole &other) noexcept
    {
        std::swap(m_form, other.m_form);
        std::swap(m_bits, other.m_bits);
    }

    Form m_form = Form::none;
    // The low 48 bits of the number, or the address of the number kept apart, least significant first.
    unsigned char m_bits[6] = {};
};

static_assert(sizeof(OptionalWhole) == 7 && alignof(OptionalWhole) == 1);

// As qHashOptional hashes a std::optional<qint64>.
inline size_t qHashOptional(const OptionalWhole &value, size_t seed = 0)
{
    return value ? qHashMulti(seed, true, *value) : qHash(false, seed);
}
