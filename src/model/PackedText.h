#pragma once

#include "model/PackedBytes.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// A text kept as UTF-8 in eight bytes (PackedBytes.h), for a text that every entry of a catalogue
// holds, such as its name or a channel's guide key: the same text held as a QString takes twenty-four
// bytes and two bytes a character. Each read makes a QString, so code that reads one many times reads it
// once into a QString. It reads back as exactly the QString it was made from, null and empty included.
class PackedText
{
public:
    PackedText() noexcept = default;
    PackedText(const QString &text);
    PackedText(const char *utf8)
        : PackedText(QString::fromUtf8(utf8))
    {
    }
    // UTF-8 that QString::fromUtf8 reads as it stands, kept as it is given.
    static PackedText fromValidUtf8(QByteArray utf8);
    static PackedText fromValidUtf8(PackedBytes utf8)
    {
        PackedText text;
        text.m_bytes = std::move(utf8);
        return text;
    }
    // True when QString::fromUtf8 reads `utf8` as it stands: well formed, without a leading byte-order mark.
    static bool readsAsItStands(QByteArrayView utf8) noexcept;

    bool isNull() const noexcept { return m_bytes.isNull(); }
    bool isEmpty() const noexcept { return m_bytes.isEmpty(); }
    // The bytes kept: never fewer than the text's UTF-16 units, so room enough to reserve for it.
    qsizetype keptSize() const noexcept { return m_bytes.size(); }
    QString toString() const;
    operator QString() const { return toString(); }

    friend bool operator==(const PackedText &a, const PackedText &b) noexcept { return a.m_bytes == b.m_bytes; }
    friend bool operator==(const PackedText &a, const QString &b);
    friend size_t qHash(const PackedText &text, size_t seed = 0) { return qHash(text.m_bytes, seed); }

private:
    // UTF-8, or, for a text its UTF-8 would not read back as (a lone surrogate, a leading byte-order
    // mark), a byte UTF-8 never has followed by the text's UTF-16 units.
    PackedBytes m_bytes;
};

static_assert(sizeof(PackedText) == 8);
