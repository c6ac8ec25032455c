#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>

#include <utility>

// Bytes held in eight bytes where a QByteArray takes twenty-four: a reference to the block they stand
// in (a QByteArray's own, or one a TextArena shares between many texts) and where they start in it. A
// catalogue entry holds two addresses and a guide key, and a million-entry catalogue a million of each.
//
// The bytes end at the zero Qt keeps after them; bytes that hold a zero themselves are kept in a block of
// their own that begins with their size. Null and empty are told apart as QByteArray tells them apart,
// and compare equal as QByteArray compares them. The bytes never change: what `bytes()` gives shares
// the block, and changing it copies, as for any shared QByteArray.
class PackedBytes
{
public:
    PackedBytes() noexcept = default;
    PackedBytes(const QByteArray &bytes);
    PackedBytes(QByteArray &&bytes);
    // Whether bytes handed over may hold a zero, or are known to hold none.
    enum Zeros { mayHoldZero, withoutZero };
    // The `size` bytes at `at` in `block`, followed by a zero, taking over one reference to the block: how
    // a TextArena hands out the texts it packs into its shared blocks, without a QByteArray between.
    static PackedBytes adopted(QArrayData *block, char *at, qsizetype size, Zeros zeros = mayHoldZero);
    PackedBytes(const PackedBytes &other) noexcept
        : m_bits(other.m_bits)
    {
        if (QArrayData *header = other.header())
            header->ref();
    }
    PackedBytes(PackedBytes &&other) noexcept
        : m_bits(std::exchange(other.m_bits, 0))
    {
    }
    PackedBytes &operator=(const PackedBytes &other) noexcept
    {
        PackedBytes copy(other);
        std::swap(m_bits, copy.m_bits);
        return *this;
    }
    PackedBytes &operator=(PackedBytes &&other) noexcept
    {
        std::swap(m_bits, other.m_bits);
        return *this;
    }
    ~PackedBytes()
    {
        if (m_bits > emptyBits)
            release();
    }

    bool isNull() const noexcept { return m_bits == nullBits; }
    bool isEmpty() const noexcept { return view().isEmpty(); }
    qsizetype size() const noexcept { return view().size(); }
    // The bytes, followed by a zero; an empty text for null bytes, as QByteArray gives.
    const char *constData() const noexcept
    {
        const char *const data = view().data();
        return data ? data : "";
    }
    QByteArrayView view() const noexcept;
    // The same bytes as a QByteArray that shares their block; a null QByteArray for null bytes.
    QByteArray bytes() const;

    friend bool operator==(const PackedBytes &a, const PackedBytes &b) noexcept { return a.view() == b.view(); }

private:
    // 0: null. 1: empty. Otherwise the block's header in the low 48 bits, with the lowest set when the
    // bytes hold a zero and so begin with their size, and where they begin, counted from the header, in
    // the top 16.
    static constexpr quintptr nullBits = 0;
    static constexpr quintptr emptyBits = 1;
    static constexpr quintptr sizedFlag = 1;
    static constexpr int offsetShift = 48;
    static constexpr quintptr headerMask = ((quintptr(1) << offsetShift) - 1) & ~sizedFlag;

    QArrayData *header() const noexcept { return m_bits > emptyBits ? reinterpret_cast<QArrayData *>(m_bits & headerMask) : nullptr; }
    // Takes over the reference `bytes` holds, leaving it null.
    void take(QByteArray &bytes);
    void release() noexcept;

    quintptr m_bits = nullBits;
};

static_assert(sizeof(PackedBytes) == 8);

inline size_t qHash(const PackedBytes &bytes, size_t seed = 0)
{
    return qHash(bytes.view(), seed);
}
