#include "model/PackedBytes.h"

#include <cstring>

namespace {

using Block = QTypedArrayData<char>;

} // namespace

PackedBytes::PackedBytes(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    take(copy);
}

PackedBytes::PackedBytes(QByteArray &&bytes)
{
    take(bytes);
}

void PackedBytes::take(QByteArray &bytes)
{
    if (bytes.isNull())
        return;
    const qsizetype size = bytes.size();
    if (size == 0) {
        m_bits = emptyBits;
        return;
    }
    const bool holdsZero = std::memchr(bytes.constData(), 0, size_t(size)) != nullptr;
    QByteArray::DataPointer &pointer = bytes.data_ptr();
    const auto at = [&pointer] { return quintptr(pointer.data()) - quintptr(pointer.d_ptr()); };
    // A block of one's own when the bytes cannot be read where they stand: raw or static data, a block Qt
    // wrote no zero after (never the case today), bytes too far into their block, a header beyond the
    // addresses the bits hold.
    const bool standsWell = pointer.d_ptr() && !holdsZero && pointer.data()[size] == '\0' && at() < (quintptr(1) << 16)
        && (quintptr(pointer.d_ptr()) & ~headerMask) == 0;
    if (!standsWell) {
        if (holdsZero) {
            QByteArray sized(qsizetype(sizeof(qsizetype)) + size, Qt::Uninitialized);
            std::memcpy(sized.data(), &size, sizeof(qsizetype));
            std::memcpy(sized.data() + sizeof(qsizetype), bytes.constData(), size_t(size));
            bytes = std::move(sized);
        } else {
            bytes = QByteArray(bytes.constData(), size);
        }
    }
    // A heap beyond 48 bits of address (never so on the systems this runs on) cannot be held here.
    if ((quintptr(pointer.d_ptr()) & ~headerMask) != 0)
        qFatal("PackedBytes: a block at an address beyond 48 bits");
    Q_ASSERT(pointer.d_ptr() && at() < (quintptr(1) << 16));
    m_bits = quintptr(pointer.d_ptr()) | (at() << offsetShift) | (holdsZero ? sizedFlag : 0);
    // The text's reference to its block moves to these bits.
    pointer.d = nullptr;
    pointer.ptr = nullptr;
    pointer.size = 0;
}

PackedBytes PackedBytes::adopted(QArrayData *block, char *at, qsizetype size, Zeros zeros)
{
    const quintptr offset = quintptr(at) - quintptr(block);
    if (size == 0 || offset >= (quintptr(1) << 16) || (quintptr(block) & ~headerMask) != 0
        || (zeros == mayHoldZero && std::memchr(at, 0, size_t(size)) != nullptr)) {
        QByteArray bytes(QByteArray::DataPointer(static_cast<Block *>(block), at, size));
        return PackedBytes(std::move(bytes));
    }
    PackedBytes packed;
    packed.m_bits = quintptr(block) | (offset << offsetShift);
    return packed;
}

void PackedBytes::release() noexcept
{
    if (QArrayData *block = header()) {
        if (!block->deref())
            Block::deallocate(block);
    }
    m_bits = nullBits;
}

QByteArrayView PackedBytes::view() const noexcept
{
    if (m_bits == nullBits)
        return QByteArrayView();
    if (m_bits == emptyBits)
        return QByteArrayView("", 0);
    const char *const at = reinterpret_cast<const char *>(m_bits & headerMask) + (m_bits >> offsetShift);
    if (m_bits & sizedFlag) {
        qsizetype size = 0;
        std::memcpy(&size, at, sizeof(qsizetype));
        return QByteArrayView(at + sizeof(qsizetype), size);
    }
    return QByteArrayView(at, qsizetype(std::strlen(at)));
}

QByteArray PackedBytes::bytes() const
{
    QArrayData *const block = header();
    if (!block)
        return m_bits == emptyBits ? QByteArray("") : QByteArray();
    const QByteArrayView text = view();
    block->ref();
    return QByteArray(QByteArray::DataPointer(static_cast<Block *>(block), const_cast<char *>(text.data()), text.size()));
}
