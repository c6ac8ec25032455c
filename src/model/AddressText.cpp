#include "model/AddressText.h"

#include "model/AddressTextScan.h"

#include <array>
#include <cstring>

namespace {

using AddressTextScan::PartByte;

constexpr bool isLower(unsigned c)
{
    return c >= 'a' && c <= 'z';
}

constexpr bool isDigit(unsigned c)
{
    return c >= '0' && c <= '9';
}

// A decimal number from 0 to 255 without leading zeros.
template <typename Char> bool isOctet(const Char *begin, const Char *end)
{
    const qsizetype size = end - begin;
    if (size < 1 || size > 3 || (size > 1 && begin[0] == '0'))
        return false;
    unsigned value = 0;
    for (const Char *c = begin; c != end; ++c) {
        if (!isDigit(unsigned(*c)))
            return false;
        value = value * 10 + (unsigned(*c) - '0');
    }
    return value <= 255;
}

// A host name of lower-case letters, digits and inner hyphens, or a dotted IPv4 address written the way Qt
// writes one. Whatever Qt could rewrite or refuse (upper case, international names and their "xn--" forms,
// short, octal or hexadecimal IPv4 forms, empty labels) is left to Qt.
template <typename Char> bool isWrittenHost(const Char *begin, const Char *end)
{
    if (begin == end || end - begin > 253)
        return false;
    bool everyLabelNumeric = true;
    bool octets = true;
    int labels = 0;
    const Char *label = begin;
    while (true) {
        const Char *labelEnd = label;
        while (labelEnd != end && *labelEnd != '.')
            ++labelEnd;
        const qsizetype size = labelEnd - label;
        if (size == 0 || size > 63 || label[0] == '-' || labelEnd[-1] == '-' || (size >= 4 && label[2] == '-' && label[3] == '-'))
            return false;
        for (const Char *c = label; c != labelEnd; ++c) {
            const unsigned u = unsigned(*c);
            if (!isLower(u) && !isDigit(u) && u != '-')
                return false;
        }
        // Qt reads a host whose every label begins with a digit as an IPv4 address, in several notations.
        everyLabelNumeric = everyLabelNumeric && isDigit(unsigned(label[0]));
        octets = octets && isOctet(label, labelEnd);
        ++labels;
        if (labelEnd == end)
            break;
        label = labelEnd + 1;
    }
    return !everyLabelNumeric || (octets && labels == 4);
}

template <typename Char> bool isWrittenPort(const Char *begin, const Char *end)
{
    const qsizetype size = end - begin;
    if (size < 1 || size > 5 || begin[0] == '0')
        return false;
    unsigned value = 0;
    for (const Char *c = begin; c != end; ++c) {
        if (!isDigit(unsigned(*c)))
            return false;
        value = value * 10 + (unsigned(*c) - '0');
    }
    return value <= 65535;
}

enum class Form { other, written, unicodeToEncode };

// Characters of the Basic Multilingual Plane that Qt writes as their UTF-8 bytes percent-encoded and reads back
// as the same character. Surrogates and the non-characters are left to Qt, which keeps some of them encoded.
bool isEncodedUnicode(unsigned c)
{
    return c >= 0x80 && (c < 0xD800 || c > 0xDFFF) && (c < 0xFDD0 || c > 0xFDEF) && c < 0xFFFE;
}

// "scheme://host[:port]" followed by a path, query and fragment of characters Qt keeps as they are, or, when
// `unicode` allows it, of those and characters of the Basic Multilingual Plane that Qt writes percent-encoded
// as UTF-8.
template <typename Char> Form addressForm(const Char *text, qsizetype size, bool unicode)
{
    const Char *const end = text + size;
    const Char *c = text;
    if (c == end || !isLower(unsigned(*c)))
        return Form::other;
    for (++c; c != end && *c != ':'; ++c) {
        const unsigned u = unsigned(*c);
        if (!isLower(u) && !isDigit(u) && u != '+' && u != '-' && u != '.')
            return Form::other;
    }
    if (end - c < 3 || c[1] != '/' || c[2] != '/')
        return Form::other;
    const Char *const hostBegin = c + 3;
    const Char *authorityEnd = hostBegin;
    while (authorityEnd != end && *authorityEnd != '/' && *authorityEnd != '?' && *authorityEnd != '#')
        ++authorityEnd;
    const Char *hostEnd = hostBegin;
    while (hostEnd != authorityEnd && *hostEnd != ':')
        ++hostEnd;
    if (!isWrittenHost(hostBegin, hostEnd))
        return Form::other;
    if (hostEnd != authorityEnd && !isWrittenPort(hostEnd + 1, authorityEnd))
        return Form::other;

    Form form = Form::written;
    enum class Part { path, query, fragment } part = Part::path;
    for (c = authorityEnd; c != end; ++c) {
        const unsigned u = unsigned(*c);
        const PartByte kind = u < 0x80 ? AddressTextScan::partBytes[u] : PartByte::rewritten;
        if (kind == PartByte::kept)
            continue;
        if (kind == PartByte::percent) {
            if (!AddressTextScan::isWrittenEscape(c, end))
                return Form::other;
            c += 2;
        } else if (kind == PartByte::question) {
            if (part == Part::path)
                part = Part::query;
        } else if (kind == PartByte::hash && part != Part::fragment) {
            part = Part::fragment;
        } else if (unicode && isEncodedUnicode(u)) {
            form = Form::unicodeToEncode;
        } else {
            return Form::other;
        }
    }
    return form;
}

// Where "scheme://host[:port]" ends when it begins the text as Qt writes it; null otherwise.
const char *checkedServerEnd(const char *text, const char *end)
{
    const char *c = text;
    if (c == end || !isLower(uchar(*c)))
        return nullptr;
    for (++c; c != end && *c != ':'; ++c) {
        const unsigned u = uchar(*c);
        if (!isLower(u) && !isDigit(u) && u != '+' && u != '-' && u != '.')
            return nullptr;
    }
    if (end - c < 3 || c[1] != '/' || c[2] != '/')
        return nullptr;
    const uchar *const hostBegin = reinterpret_cast<const uchar *>(c + 3);
    const uchar *authorityEnd = hostBegin;
    const uchar *const uend = reinterpret_cast<const uchar *>(end);
    while (authorityEnd != uend && *authorityEnd != '/' && *authorityEnd != '?' && *authorityEnd != '#')
        ++authorityEnd;
    const uchar *hostEnd = hostBegin;
    while (hostEnd != authorityEnd && *hostEnd != ':')
        ++hostEnd;
    if (!isWrittenHost(hostBegin, hostEnd))
        return nullptr;
    if (hostEnd != authorityEnd && !isWrittenPort(hostEnd + 1, authorityEnd))
        return nullptr;
    return reinterpret_cast<const char *>(authorityEnd);
}

// The servers ("scheme://host[:port]") most recently found written as Qt writes them, on this thread,
// the newest first. A catalogue's addresses come from a handful of servers, so each is checked about
// once. Plain bytes, so that the threads' copies need no construction.
struct KnownServers
{
    static constexpr int count = 4;
    static constexpr int longest = 96;
    char text[count][longest];
    uchar size[count];
    int filled;
};

thread_local KnownServers knownServers;

// Where the server part of the text ends when it is written as Qt writes it; null otherwise.
const char *writtenServerEnd(const char *text, const char *end)
{
    KnownServers &known = knownServers;
    const qsizetype size = end - text;
    for (int i = 0; i < known.filled; ++i) {
        const qsizetype serverSize = known.size[i];
        // The server's text only stands for this one when what follows it ends the authority.
        if (serverSize <= size && std::memcmp(text, known.text[i], size_t(serverSize)) == 0
            && (serverSize == size || text[serverSize] == '/' || text[serverSize] == '?' || text[serverSize] == '#'))
            return text + serverSize;
    }
    const char *const serverEnd = checkedServerEnd(text, end);
    if (serverEnd && serverEnd - text <= KnownServers::longest) {
        const int kept = known.filled < KnownServers::count ? known.filled++ : KnownServers::count - 1;
        std::memmove(known.text[1], known.text[0], size_t(kept) * KnownServers::longest);
        std::memmove(known.size + 1, known.size, size_t(kept));
        std::memcpy(known.text[0], text, size_t(serverEnd - text));
        known.size[0] = uchar(serverEnd - text);
    }
    return serverEnd;
}

// Whether the path, query and fragment in the bytes are written as Qt writes them: characters it keeps,
// escapes of reserved characters in upper-case hexadecimal, "?" anywhere and one "#".
bool isWrittenTail(const char *c, const char *end)
{
    bool fragment = false;
    while (c != end) {
        c = AddressTextScan::keptRunEnd(c, end);
        if (c == end)
            break;
        const uchar u = uchar(*c);
        if (u == '%') {
            if (!AddressTextScan::isWrittenEscape(c, end))
                return false;
            c += 3;
        } else if (u == '?' || (u == '#' && !fragment)) {
            fragment = fragment || u == '#';
            ++c;
        } else {
            return false;
        }
    }
    return true;
}

QByteArray unicodeEncoded(QStringView text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    qsizetype size = 0;
    for (const QChar character : text)
        size += character.unicode() < 0x80 ? 1 : character.unicode() < 0x800 ? 6 : 9;
    QByteArray encoded(size, Qt::Uninitialized);
    char *out = encoded.data();
    const auto escape = [&out](unsigned byte) {
        *out++ = '%';
        *out++ = hex[byte >> 4];
        *out++ = hex[byte & 15];
    };
    for (const QChar character : text) {
        const char16_t c = character.unicode();
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            escape(0xC0 | (c >> 6));
            escape(0x80 | (c & 0x3F));
        } else {
            escape(0xE0 | (c >> 12));
            escape(0x80 | ((c >> 6) & 0x3F));
            escape(0x80 | (c & 0x3F));
        }
    }
    return encoded;
}

} // namespace

AddressText AddressText::of(const QUrl &url)
{
    if (!url.isValid() || url.isEmpty())
        return {};
    return AddressText(url.toEncoded());
}

std::optional<AddressText> AddressText::readQuickly(QStringView text)
{
    switch (addressForm(text.utf16(), text.size(), true)) {
    case Form::written:
        return AddressText{text.toLatin1()};
    case Form::unicodeToEncode:
        return AddressText{unicodeEncoded(text)};
    case Form::other:
        break;
    }
    return std::nullopt;
}

std::optional<AddressText> AddressText::read(QStringView text, QUrl::ParsingMode mode)
{
    if (std::optional<AddressText> quick = readQuickly(text))
        return quick;
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text.toString(), mode);
    if (!url.isValid())
        return std::nullopt;
    return AddressText{url.toEncoded()};
}

std::optional<AddressText> AddressText::readUtf8(QByteArrayView text, QUrl::ParsingMode mode)
{
    if (isWrittenForm(text))
        return AddressText{text.toByteArray()};
    return read(QString::fromUtf8(text), mode);
}

bool AddressText::isWrittenForm(QByteArrayView text)
{
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    const char *const serverEnd = writtenServerEnd(begin, end);
    return serverEnd && isWrittenTail(serverEnd, end);
}

QUrl AddressText::url() const
{
    return QUrl::fromEncoded(encoded());
}

QString AddressText::text() const
{
    return QString::fromLatin1(encodedView());
}

QLatin1StringView AddressText::scheme() const
{
    // Qt refuses an address without a scheme whose path has a ":" before any "/", so in the text of a valid
    // address, scheme characters followed by ":" can only be its scheme.
    const QByteArrayView encoded = encodedView();
    const qsizetype colon = encoded.indexOf(':');
    if (colon <= 0 || !isLower(uchar(encoded.at(0))))
        return {};
    for (qsizetype i = 1; i < colon; ++i) {
        const uchar c = uchar(encoded.at(i));
        if (!isLower(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
            return {};
    }
    return QLatin1StringView(encoded.constData(), colon);
}

size_t qHash(const AddressText &address, size_t seed)
{
    return qHash(address.encodedView(), seed);
}

std::optional<QUrl> urlOf(const std::optional<AddressText> &address)
{
    if (!address)
        return std::nullopt;
    return address->url();
}

std::optional<AddressText> addressOf(const std::optional<QUrl> &url)
{
    if (!url)
        return std::nullopt;
    return AddressText::of(*url);
}
