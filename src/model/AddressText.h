#pragma once

#include "model/PackedBytes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

// An address held as the fully encoded text Qt writes for it. A catalogue holds hundreds of thousands of
// addresses that are mostly written back to disk unchanged, and a QUrl costs a parse and several
// allocations each: the QUrl is made from the text only where an address is used. The text is ASCII,
// kept one byte a character, in eight bytes of the entry (PackedBytes.h).
struct AddressText
{
    AddressText() = default;
    explicit AddressText(QByteArray encoded)
        : m_encoded(std::move(encoded))
    {
    }
    explicit AddressText(PackedBytes encoded)
        : m_encoded(std::move(encoded))
    {
    }

    // What `QUrl::toEncoded()` gives for the address, sharing the bytes kept.
    QByteArray encoded() const { return m_encoded.bytes(); }
    // The same where it stands, for as long as this address lives.
    QByteArrayView encodedView() const noexcept { return m_encoded.view(); }
    bool isNull() const noexcept { return m_encoded.isNull(); }

    // The text of `url`; an empty text for an invalid address.
    static AddressText of(const QUrl &url);
    // The text of the address Qt reads from `text` in `mode`; nothing for an empty text or one that Qt
    // reads as no valid address.
    static std::optional<AddressText> read(QStringView text, QUrl::ParsingMode mode = QUrl::TolerantMode);
    // The same from UTF-8.
    static std::optional<AddressText> readUtf8(QByteArrayView text, QUrl::ParsingMode mode = QUrl::TolerantMode);

    // The text Qt writes for `text` when that can be told without parsing it: a scheme and a host that Qt
    // keeps as they are, then characters that Qt keeps or only percent-encodes. Nothing only says that the
    // text has to go through QUrl.
    static std::optional<AddressText> readQuickly(QStringView text);

    // True when Qt reads the UTF-8 `text`, in either parsing mode, as a valid address with a scheme and a host and writes
    // it back exactly as it stands, so that the text can be kept without making a QUrl. False only says that
    // the text has to go through QUrl to know.
    static bool isWrittenForm(QByteArrayView text);

    QUrl url() const;
    QString text() const;
    // The scheme, in lower case as Qt writes it; empty for an address without one.
    QLatin1StringView scheme() const;

    bool operator==(const AddressText &) const = default;

private:
    PackedBytes m_encoded;
};

static_assert(sizeof(AddressText) == 8);

size_t qHash(const AddressText &address, size_t seed = 0);

// The QUrl of an address that may be absent.
std::optional<QUrl> urlOf(const std::optional<AddressText> &address);
std::optional<AddressText> addressOf(const std::optional<QUrl> &url);
