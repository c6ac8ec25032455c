#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstring>
#include <string_view>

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
        if (size == 0 || size > maxLength || !isAscii(bytes, size))
            return packed(QString::fromUtf8(bytes, size));
        char16_t *const out = m_characters.take(size);
        for (qsizetype i = 0; i < size; ++i)
            out[i] = uchar(bytes[i]);
        return m_characters.text<QString>(out, size);
    }

    // `prefix` followed by `text`.
    QString joined(QLatin1StringView prefix, QStringView text)
    {
        const qsizetype size = prefix.size() + text.size();
        if (size > maxLength)
            return QString(prefix).append(text);
        char16_t *const out = m_characters.take(size);
        for (qsizetype i = 0; i < prefix.size(); ++i)
            out[i] = uchar(prefix[i].toLatin1());
        std::memcpy(out + prefix.size(), text.utf16(), size_t(text.size()) * sizeof(char16_t));
        return m_characters.text<QString>(out, size);
    }

    // A copy of `text` kept in the arena; a null or empty text comes back as it was.
    QString packed(const QString &text)
    {
        const qsizetype size = text.size();
        if (size == 0 || size > maxLength)
            return text;
        char16_t *const out = m_characters.take(size);
        std::memcpy(out, text.utf16(), size_t(size) * sizeof(char16_t));
        return m_characters.text<QString>(out, size);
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
        char *const out = m_bytes.take(size);
        std::memcpy(out, bytes.data(), size_t(size));
        return m_bytes.text<QByteArray>(out, size);
    }

    // `size` bytes that `write` writes, given where to write them.
    template <typename Write> QByteArray writtenBytes(qsizetype size, Write write)
    {
        if (size == 0 || size > maxLength) {
            QByteArray bytes(size, Qt::Uninitialized);
            write(bytes.data());
            return bytes;
        }
        char *const out = m_bytes.take(size);
        write(out);
        return m_bytes.text<QByteArray>(out, size);
    }

private:
    // Texts longer than this get a block of their own; a block holds at least sixteen of the longest.
    static constexpr qsizetype maxLength = 512;

    static bool isAscii(const char *bytes, qsizetype size)
    {
        uchar any = 0;
        for (qsizetype i = 0; i < size; ++i)
            any |= uchar(bytes[i]);
        return any < 0x80;
    }

    template <typename Unit> class Blocks
    {
    public:
        // Room for `size` units and the terminating zero both classes keep after their text.
        Unit *take(qsizetype size)
        {
            if (m_free < size + 1) {
                const auto [header, data] = QTypedArrayData<Unit>::allocate(blockUnits);
                m_block = QArrayDataPointer<Unit>(header, data, 0);
                m_next = data;
                m_free = blockUnits;
            }
            Unit *const at = m_next;
            at[size] = Unit(0);
            m_next += size + 1;
            m_free -= size + 1;
            return at;
        }

        template <typename Text> Text text(Unit *at, qsizetype size)
        {
            m_block.d_ptr()->ref(); // the text's own reference to the block
            return Text(typename Text::DataPointer(m_block.d_ptr(), at, size));
        }

    private:
        // About 8 KB a block: a few texts that outlive their catalogue keep little memory with them.
        static constexpr qsizetype blockUnits = 8192 / sizeof(Unit) - 16;

        // The arena's own reference to the block it fills.
        QArrayDataPointer<Unit> m_block;
        Unit *m_next = nullptr;
        qsizetype m_free = 0;
    };

    Blocks<char16_t> m_characters;
    Blocks<char> m_bytes;
};
