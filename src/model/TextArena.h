#pragma once

#include "model/PackedText.h"
#include "model/SharedTail.h"
#include "model/Utf8Bytes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

// Keeps the many short texts of one catalogue (names, identifiers, addresses) side by side in shared
// blocks instead of one heap block each: a block of its own costs a text its header, its allocator's
// bookkeeping and its rounding, some 35 bytes, and a million-entry catalogue holds six million texts.
//
// What the arena hands out are ordinary QString and QByteArray values that each hold a reference to
// the block they point into, so they live on after the arena and may be copied, moved to other threads
// and changed like any other: a change copies while the block is shared, and a block is freed with the
// last text that points into it. Texts too long to be worth packing get a block of their own.
class TextArena
{
public:
    TextArena() = default;
    TextArena(const TextArena &) = delete;
    TextArena &operator=(const TextArena &) = delete;

    // As QString::fromUtf8 reads `utf8`.
    QString utf8(std::string_view utf8)
    {
        const char *const bytes = utf8.data();
        const qsizetype size = qsizetype(utf8.size());
        if (size == 0 || size > maxLength)
            return QString::fromUtf8(bytes, size);
        // A text never takes more UTF-16 units than UTF-8 bytes, so it is decoded where it will stay;
        // anything QString::fromUtf8 would repair or drop (a broken sequence, a leading byte-order mark)
        // is left to it.
        char16_t *const out = m_characters.room(size);
        const qsizetype units = decodedUtf8(bytes, size, out);
        if (units < 0)
            return packed(QString::fromUtf8(bytes, size));
        return m_characters.take<QString>(units);
    }

    // As QString::fromUtf8 reads `utf8`, kept as UTF-8.
    PackedText packedUtf8(std::string_view utf8)
    {
        const QByteArrayView view(utf8.data(), qsizetype(utf8.size()));
        if (!PackedText::readsAsItStands(view))
            return PackedText(QString::fromUtf8(view));
        return packedValidUtf8(utf8);
    }

    // The same for text already known to be valid UTF-8 without a leading byte-order mark.
    PackedText packedValidUtf8(std::string_view utf8)
    {
        const qsizetype size = qsizetype(utf8.size());
        if (size == 0 || size > maxLength)
            return PackedText::fromValidUtf8(size == 0 ? QByteArray("") : QByteArray(utf8.data(), size));
        std::memcpy(m_bytes.room(size), utf8.data(), size_t(size));
        return PackedText::fromValidUtf8(m_bytes.takePacked(size));
    }

    // Text known to be ASCII throughout (identifiers the program writes itself).
    QString ascii(std::string_view ascii)
    {
        const qsizetype size = qsizetype(ascii.size());
        if (size == 0 || size > maxLength)
            return QString::fromLatin1(ascii.data(), size);
        char16_t *const out = m_characters.room(size);
        for (qsizetype i = 0; i < size; ++i)
            out[i] = uchar(ascii[size_t(i)]);
        return m_characters.take<QString>(size);
    }

    // The same, with its last `tailSize` characters as a text that shares its storage, as sharedTail gives them.
    std::pair<QString, QString> asciiWithTail(std::string_view ascii, qsizetype tailSize)
    {
        QString text = this->ascii(ascii);
        if (ascii.empty() || qsizetype(ascii.size()) > maxLength || tailSize <= 0) {
            QString tail = sharedTail(text, tailSize);
            return {std::move(text), std::move(tail)};
        }
        return {std::move(text), m_characters.takeTail<QString>(std::min(tailSize, qsizetype(ascii.size())))};
    }

    // `prefix` followed by `text`.
    QString joined(QLatin1StringView prefix, QStringView text)
    {
        const qsizetype size = prefix.size() + text.size();
        if (size > maxLength)
            return QString(prefix).append(text);
        char16_t *const out = m_characters.room(size);
        for (qsizetype i = 0; i < prefix.size(); ++i)
            out[i] = uchar(prefix[i].toLatin1());
        std::memcpy(out + prefix.size(), text.utf16(), size_t(text.size()) * sizeof(char16_t));
        return m_characters.take<QString>(size);
    }

    // A copy of `text` kept in the arena; a null or empty text comes back as it was.
    QString packed(const QString &text)
    {
        const qsizetype size = text.size();
        if (size == 0 || size > maxLength)
            return text;
        std::memcpy(m_characters.room(size), text.utf16(), size_t(size) * sizeof(char16_t));
        return m_characters.take<QString>(size);
    }

    // The same for bytes.
    QByteArray packed(const QByteArray &bytes)
    {
        const qsizetype size = bytes.size();
        if (size == 0 || size > maxLength)
            return bytes;
        return this->bytes(QByteArrayView(bytes));
    }

    // A copy of `bytes`, which are not empty.
    QByteArray bytes(QByteArrayView bytes)
    {
        const qsizetype size = bytes.size();
        if (size == 0 || size > maxLength)
            return bytes.toByteArray();
        std::memcpy(m_bytes.room(size), bytes.data(), size_t(size));
        return m_bytes.take<QByteArray>(size);
    }

    // `size` bytes that `write` writes, given where to write them; none of them is zero (the text of an
    // address never holds one).
    template <typename Write> PackedBytes writtenBytes(qsizetype size, Write write)
    {
        if (size == 0 || size > maxLength) {
            QByteArray bytes(size, Qt::Uninitialized);
            write(bytes.data());
            return PackedBytes(std::move(bytes));
        }
        char *const at = m_bytes.room(size);
        write(at);
        Q_ASSERT(std::memchr(at, 0, size_t(size)) == nullptr);
        return m_bytes.takePacked(size, PackedBytes::withoutZero);
    }

private:
    // Texts longer than this get a block of their own; a block holds at least sixteen of the longest.
    static constexpr qsizetype maxLength = 512;

    // Decodes UTF-8 that QString::fromUtf8 reads as it stands into `out`, giving the units written, or -1
    // for any other text.
    static qsizetype decodedUtf8(const char *p, qsizetype size, char16_t *out)
    {
        const auto *u = reinterpret_cast<const uchar *>(p);
        const uchar *const end = u + size;
        char16_t *o = out;
        if (size >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF)
            return -1;
        while (u < end) {
            u = reinterpret_cast<const uchar *>(
                Utf8Bytes::widenedAscii(reinterpret_cast<const char *>(u), reinterpret_cast<const char *>(end), o));
            if (u == end)
                break;
            const uchar c = *u;
            if (c >= 0xC2 && c <= 0xDF) {
                if (end - u < 2 || (u[1] & 0xC0) != 0x80)
                    return -1;
                *o++ = char16_t((char16_t(c & 0x1F) << 6) | (u[1] & 0x3F));
                u += 2;
            } else if (c >= 0xE0 && c <= 0xEF) {
                if (end - u < 3 || (u[1] & 0xC0) != 0x80 || (u[2] & 0xC0) != 0x80)
                    return -1;
                const char16_t unit = char16_t((char16_t(c & 0x0F) << 12) | (char16_t(u[1] & 0x3F) << 6) | (u[2] & 0x3F));
                // Overlong forms and surrogates are not text.
                if (unit < 0x800 || (unit >= 0xD800 && unit <= 0xDFFF))
                    return -1;
                *o++ = unit;
                u += 3;
            } else if (c >= 0xF0 && c <= 0xF4) {
                if (end - u < 4 || (u[1] & 0xC0) != 0x80 || (u[2] & 0xC0) != 0x80 || (u[3] & 0xC0) != 0x80)
                    return -1;
                const char32_t point
                    = (char32_t(c & 0x07) << 18) | (char32_t(u[1] & 0x3F) << 12) | (char32_t(u[2] & 0x3F) << 6) | (u[3] & 0x3F);
                if (point < 0x10000 || point > 0x10FFFF)
                    return -1;
                *o++ = QChar::highSurrogate(point);
                *o++ = QChar::lowSurrogate(point);
                u += 4;
            } else {
                return -1;
            }
        }
        return o - out;
    }

    template <typename Unit> class Blocks
    {
    public:
        Blocks() = default;
        Blocks(const Blocks &) = delete;
        Blocks &operator=(const Blocks &) = delete;
        ~Blocks() { release(); }

        // Room for `size` units and the terminating zero both classes keep after their text.
        Unit *room(qsizetype size)
        {
            if (m_free < size + 1) {
                release();
                const auto [header, data] = QTypedArrayData<Unit>::allocate(blockUnits);
                // One reference for every text the block can hold, taken at once: a text handed out
                // then costs no atomic operation. Those left unused are given back with the block.
                header->ref_.storeRelaxed(1 + int(blockUnits));
                m_block = QArrayDataPointer<Unit>(header, data, 0);
                m_next = data;
                m_free = blockUnits;
                m_handedOut = 0;
            }
            return m_next;
        }

        // The first `size` units of the room last asked for, as a text.
        template <typename Text> Text take(qsizetype size)
        {
            return Text(typename Text::DataPointer(m_block.d_ptr(), handOut(size), size));
        }

        // The last `size` units of the text handed out last, which came from the block, as a text of
        // their own with another of the block's references: that text took at least two units, its zero
        // included, so the references taken with the block still cover every text handed out.
        template <typename Text> Text takeTail(qsizetype size)
        {
            ++m_handedOut;
            return Text(typename Text::DataPointer(m_block.d_ptr(), m_next - 1 - size, size));
        }

        // The same bytes, packed.
        PackedBytes takePacked(qsizetype size, PackedBytes::Zeros zeros = PackedBytes::mayHoldZero)
        {
            static_assert(std::is_same_v<Unit, char>);
            Unit *const at = handOut(size);
            return PackedBytes::adopted(m_block.d_ptr(), at, size, zeros);
        }

    private:
        // Hands out the first `size` units of the room last asked for, a zero after them, with one of the
        // block's references.
        Unit *handOut(qsizetype size)
        {
            Unit *const at = m_next;
            at[size] = Unit(0);
            m_next += size + 1;
            m_free -= size + 1;
            ++m_handedOut;
            return at;
        }

        // About 8 KB a block: a few texts that outlive their catalogue keep little memory with them.
        static constexpr qsizetype blockUnits = 8192 / sizeof(Unit) - 16;

        void release()
        {
            if (m_block.d_ptr())
                m_block.d_ptr()->ref_.fetchAndSubRelease(int(blockUnits - m_handedOut));
            m_block = QArrayDataPointer<Unit>();
        }

        // The arena's own reference to the block it fills, with those of the texts not handed out yet.
        QArrayDataPointer<Unit> m_block;
        Unit *m_next = nullptr;
        qsizetype m_free = 0;
        qsizetype m_handedOut = 0;
    };

    Blocks<char16_t> m_characters;
    Blocks<char> m_bytes;
};
