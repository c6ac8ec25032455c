#include "sources/PlaylistEntries.h"

#include "model/AddressTextScan.h"
#include "model/SharedTail.h"
#include "sources/PlaylistText.h"
#include "sources/PlaylistTextUtf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <tuple>

namespace PlaylistEntries {

namespace {

using AddressTextScan::PartByte;

inline char16_t unit(QChar c)
{
    return c.unicode();
}

inline char16_t unit(char c)
{
    return uchar(c);
}

// RFC 3986: a letter, then letters, digits, "+", "-" or ".", then ":".
template<typename Text>
bool hasScheme(Text text)
{
    if (text.empty())
        return false;
    const char16_t first = unit(text[0]);
    if (!((first >= u'a' && first <= u'z') || (first >= u'A' && first <= u'Z')))
        return false;
    for (size_t i = 1; i < size_t(text.size()); ++i) {
        const char16_t c = unit(text[i]);
        if (c == u':')
            return true;
        const bool schemeCharacter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'+'
            || c == u'-' || c == u'.';
        if (!schemeCharacter)
            return false;
    }
    return false;
}

// No blank, control character, character an address may never hold, or broken "%" escape. For
// such a text the tolerant parse of an address gives exactly what the strict one gives (it only
// differs in how it repairs those characters), and it is quicker.
bool holdsOnlyAddressCharacters(QStringView text)
{
    // ASCII characters that may stand in an address as they are ("%" is checked apart).
    static constexpr auto plain = [] {
        std::array<bool, 128> table{};
        for (int c = 0x21; c < 0x7F; ++c)
            table[c] = true;
        for (const char c : {'"', '<', '>', '\\', '^', '`', '{', '|', '}', '%'})
            table[uchar(c)] = false;
        return table;
    }();
    const qsizetype size = text.size();
    const char16_t *characters = text.utf16();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = characters[i];
        if (c >= 0x80 || plain[c])
            continue;
        if (c != u'%' || i + 2 >= size || !PlaylistText::isHexDigit(characters[i + 1]) || !PlaylistText::isHexDigit(characters[i + 2]))
            return false;
    }
    return true;
}

// The characters an address fragment may hold as they are; everything else is percent-encoded.
bool fragmentAllowed(uchar c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-': case '.': case '_': case '~':
    case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',': case ';': case '=':
    case ':': case '@': case '/': case '?':
        return true;
    default:
        return false;
    }
}

QString fragmentEncoded(QStringView text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QString encoded;
    encoded.reserve(utf8.size() + 16);
    for (const char byte : utf8) {
        const uchar c = uchar(byte);
        if (fragmentAllowed(c)) {
            encoded.append(QChar(c));
        } else {
            encoded.append(u'%');
            encoded.append(QChar(hex[c >> 4]));
            encoded.append(QChar(hex[c & 15]));
        }
    }
    return encoded;
}

QLatin1StringView kindWord(MediaKind kind)
{
    switch (kind) {
    case MediaKind::live:
        return QLatin1StringView("live");
    case MediaKind::radio:
        return QLatin1StringView("radio");
    case MediaKind::movie:
        return QLatin1StringView("movie");
    case MediaKind::series:
        return QLatin1StringView("series");
    }
    return QLatin1StringView("live");
}

// Where the parts of an address stand in its text.
struct AddressParts
{
    QStringView origin; // "scheme://authority"
    QStringView path;
    std::optional<QStringView> query;
    std::optional<QStringView> fragment;
};

// Only for addresses with an authority ("scheme://…"); `text` begins with a scheme.
std::optional<AddressParts> splitAddress(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0 || text.size() < colon + 3 || text[colon + 1] != u'/' || text[colon + 2] != u'/')
        return std::nullopt;
    qsizetype pathStart = colon + 3;
    while (pathStart < text.size() && text[pathStart] != u'/' && text[pathStart] != u'?' && text[pathStart] != u'#')
        ++pathStart;
    if (pathStart == colon + 3)
        return std::nullopt;
    AddressParts parts;
    parts.origin = text.first(pathStart);
    const qsizetype hash = text.indexOf(u'#', pathStart);
    const QStringView beforeFragment = hash < 0 ? text : text.first(hash);
    if (hash >= 0)
        parts.fragment = text.sliced(hash + 1);
    const qsizetype question = beforeFragment.indexOf(u'?', pathStart);
    if (question >= 0)
        parts.query = beforeFragment.sliced(question + 1);
    parts.path = beforeFragment.sliced(pathStart, (question >= 0 ? question : beforeFragment.size()) - pathStart);
    return parts;
}

// Characters of the Basic Multilingual Plane that Qt writes as their UTF-8 bytes percent-encoded and
// reads back as the same character (surrogates cannot stand in valid UTF-8).
bool isEncodedUnicode(char32_t c)
{
    return c >= 0x80 && (c < 0xFDD0 || c > 0xFDEF) && c < 0xFFFE;
}

// The text Qt writes for a UTF-8 address when that can be told without parsing it, as
// `AddressText::readQuickly` tells it for the same address in UTF-16: either the address as it stands
// or, when its only other characters are ones Qt percent-encodes as UTF-8, the address with their
// bytes encoded.
std::optional<AddressText> readQuicklyUtf8(std::string_view address)
{
    qsizetype encodedSize = 0;
    const char *p = address.data();
    const char *const end = p + address.size();
    while (p < end) {
        // Eight ASCII bytes at a time: most addresses are ASCII throughout.
        quint64 word;
        if (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ull) == 0)) {
            p += 8;
            encodedSize += 8;
            continue;
        }
        if (uchar(*p) < 0x80) {
            ++p;
            ++encodedSize;
            continue;
        }
        int length = 0;
        if (!isEncodedUnicode(PlaylistTextUtf8::decodeAt(p, end, &length)))
            return std::nullopt;
        p += length;
        encodedSize += 3 * length;
    }
    if (encodedSize == qsizetype(address.size())) {
        if (!AddressText::isWrittenForm(QByteArrayView(address.data(), qsizetype(address.size()))))
            return std::nullopt;
        return AddressText{QByteArray(address.data(), qsizetype(address.size()))};
    }
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray encoded(encodedSize, Qt::Uninitialized);
    char *out = encoded.data();
    for (const char c : address) {
        const uchar byte = uchar(c);
        if (byte < 0x80) {
            *out++ = c;
        } else {
            *out++ = '%';
            *out++ = hex[byte >> 4];
            *out++ = hex[byte & 15];
        }
    }
    if (!AddressText::isWrittenForm(encoded))
        return std::nullopt;
    return AddressText{std::move(encoded)};
}

// Where the server's part ("scheme://authority") of an address ends; npos when it has no "://" after its
// first colon.
size_t originEndOf(std::string_view address)
{
    const size_t colon = address.find(':');
    const size_t size = address.size();
    if (colon == std::string_view::npos || colon + 2 >= size || address[colon + 1] != '/' || address[colon + 2] != '/')
        return std::string_view::npos;
    size_t end = colon + 3;
    while (end < size && address[end] != '/' && address[end] != '?' && address[end] != '#')
        ++end;
    return end;
}

// Whether the path, query and fragment of an address (what follows its origin) are written as Qt writes
// them once their characters beyond ASCII are percent-encoded as UTF-8, as `AddressText::isWrittenForm`
// reads the encoded text; `encodedSize` grows by the bytes the encoding adds, and `split` learns where the
// path ends (at the first "?" or "#", counted from the tail's start) and what it holds.
bool isWrittenTail(std::string_view tail, qsizetype &encodedSize, OriginSplit &split)
{
    size_t pathEnd = tail.size();
    bool percent = false;
    bool kelvinSign = false;
    enum class Part { path, query, fragment } part = Part::path;
    const char *c = tail.data();
    const char *const end = c + tail.size();
    while (c < end) {
        switch (AddressTextScan::partBytes[uchar(*c)]) {
        case PartByte::kept:
            c = AddressTextScan::keptRunEnd(c + 1, end);
            continue;
        case PartByte::percent:
            if (!AddressTextScan::isWrittenEscape(c, end))
                return false;
            percent |= part == Part::path;
            c += 3;
            continue;
        case PartByte::question:
            if (part == Part::path) {
                part = Part::query;
                pathEnd = size_t(c - tail.data());
            }
            ++c;
            continue;
        case PartByte::hash:
            if (part == Part::fragment)
                return false;
            if (part == Part::path)
                pathEnd = size_t(c - tail.data());
            part = Part::fragment;
            ++c;
            continue;
        case PartByte::unicode: {
            int length = 0;
            const char32_t point = PlaylistTextUtf8::decodeAt(c, end, &length);
            if (!isEncodedUnicode(point))
                return false;
            kelvinSign |= point == 0x212A && part == Part::path;
            c += length;
            encodedSize += 2 * length;
            continue;
        }
        case PartByte::rewritten:
            return false;
        }
    }
    split.pathEnd = pathEnd;
    split.pathHasPercent = percent;
    split.pathHasKelvinSign = kelvinSign;
    return true;
}

// The address's bytes with those beyond ASCII percent-encoded.
AddressText percentEncodedBeyondAscii(std::string_view address, qsizetype encodedSize, TextArena *arena)
{
    const auto write = [address, encodedSize](char *out) {
        if (encodedSize == qsizetype(address.size())) {
            std::memcpy(out, address.data(), address.size());
            return;
        }
        static constexpr char hex[] = "0123456789ABCDEF";
        const char *p = address.data();
        const char *const end = p + address.size();
        while (p < end) {
            const char *const ascii = PlaylistTextUtf8::asciiEnd(p, end);
            std::memcpy(out, p, size_t(ascii - p));
            out += ascii - p;
            for (p = ascii; p < end && uchar(*p) >= 0x80; ++p) {
                *out++ = '%';
                *out++ = hex[uchar(*p) >> 4];
                *out++ = hex[uchar(*p) & 15];
            }
        }
    };
    if (arena)
        return AddressText(arena->writtenBytes(encodedSize, write));
    QByteArray encoded(encodedSize, Qt::Uninitialized);
    write(encoded.data());
    return AddressText(std::move(encoded));
}

// The percent-decoded path of an address, written into `path`; whether it holds a percent sign or the
// Kelvin sign is looked for unless the caller knows.
void setPathUtf8(std::string_view part, AddressPath &path, std::optional<bool> percent = {}, std::optional<bool> kelvinSign = {})
{
    // Most paths of a list leave the text empty; resizing it costs a call even then.
    if (!path.text.isEmpty())
        path.text.resize(0);
    path.verbatim.reset();
    path.bytewise = false;
    if (!(percent ? *percent : std::memchr(part.data(), '%', part.size()) != nullptr)) {
        path.verbatim = part;
        // The Kelvin sign is the one character beyond ASCII that the rules' lower case makes a letter.
        if (path.bytesWillDo && !(kelvinSign ? *kelvinSign : part.find("\xE2\x84\xAA") != std::string_view::npos))
            path.bytewise = true;
        else
            PlaylistTextUtf8::appendUtf16(path.text, part);
        return;
    }
    path.text = QString::fromUtf8(QByteArray::fromPercentEncoding(QByteArray(part.data(), qsizetype(part.size()))));
}

// `PlaylistText::addressPath` over UTF-8, written into `path`.
void addressPathUtf8(std::string_view address, AddressPath &path)
{
    path.text.resize(0);
    path.verbatim.reset();
    path.bytewise = false;
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos)
        return;
    const size_t size = address.size();
    size_t begin = colon + 1;
    if (begin + 1 < size && address[begin] == '/' && address[begin + 1] == '/') {
        begin += 2;
        while (begin < size && address[begin] != '/' && address[begin] != '?' && address[begin] != '#')
            ++begin;
    }
    size_t end = begin;
    while (end < size && address[end] != '?' && address[end] != '#')
        ++end;
    setPathUtf8(address.substr(begin, end - begin), path);
}

// `PlaylistText::pathExtension` over UTF-8.
std::string_view pathExtensionUtf8(std::string_view path)
{
    size_t end = path.size();
    while (end > 0 && path[end - 1] == '/')
        --end;
    const std::string_view trimmedPath = path.substr(0, end);
    const size_t slash = trimmedPath.rfind('/');
    const std::string_view component = slash == std::string_view::npos ? trimmedPath : trimmedPath.substr(slash + 1);
    const size_t dot = component.rfind('.');
    // A name that only begins with a dot (".hidden") has no extension.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == component.size())
        return {};
    return component.substr(dot + 1);
}

// A present but empty part stays present: "…?" differs from "…".
QString presentText(QStringView part)
{
    return part.isEmpty() ? QStringLiteral("") : part.toString();
}

} // namespace

std::optional<QUrl> AddressReader::fromKnownOrigin(QStringView address)
{
    const std::optional<AddressParts> parts = splitAddress(address);
    if (!parts)
        return std::nullopt;
    auto known = m_origins.find(parts->origin);
    if (known == m_origins.end()) {
        if (m_origins.size() >= maxOrigins)
            return std::nullopt;
        QUrl origin(parts->origin.toString(), QUrl::TolerantMode);
        if (!origin.isValid() || !origin.path().isEmpty())
            return std::nullopt;
        m_originTexts.push_back(parts->origin.toString());
        known = m_origins.emplace(QStringView(m_originTexts.back()), origin).first;
    }
    QUrl url = known->second;
    url.setPath(parts->path.toString(), QUrl::TolerantMode);
    if (parts->query)
        url.setQuery(presentText(*parts->query), QUrl::TolerantMode);
    if (parts->fragment)
        url.setFragment(presentText(*parts->fragment), QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<AddressText> AddressReader::read(QStringView address, QString *encodedText)
{
    // Percent-encoding leaves a scheme as it is, so without one neither attempt can succeed.
    if (!hasScheme(address))
        return std::nullopt;
    // Most addresses of a list are already written as Qt writes them, or only lack the encoding of their
    // accented letters: their text is known without parsing them.
    if (std::optional<AddressText> quick = AddressText::readQuickly(address))
        return quick;
    const bool plain = holdsOnlyAddressCharacters(address);
    if (plain) {
        if (std::optional<QUrl> url = fromKnownOrigin(address))
            return AddressText::of(*url);
    }
    QUrl url(address.toString(), plain ? QUrl::TolerantMode : QUrl::StrictMode);
    if (url.isValid())
        return AddressText::of(url);
    QString encoded = fragmentEncoded(address);
    url = QUrl(encoded, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    if (encodedText)
        *encodedText = std::move(encoded);
    return AddressText::of(url);
}

std::optional<AddressText> AddressReader::url(QStringView text)
{
    return read(PlaylistText::trimmed(text), nullptr);
}

std::optional<Address> AddressReader::address(QStringView text)
{
    const QStringView address = PlaylistText::trimmed(text);
    QString encoded;
    std::optional<AddressText> read = this->read(address, &encoded);
    if (!read)
        return std::nullopt;
    return Address{std::move(*read), PlaylistText::addressPath(encoded.isNull() ? address : QStringView(encoded))};
}

bool AddressReader::isWrittenOrigin(std::string_view origin)
{
    for (const char c : origin) {
        if (uchar(c) >= 0x80)
            return false;
    }
    if (!AddressText::isWrittenForm(QByteArrayView(origin.data(), qsizetype(origin.size()))))
        return false;
    // A list's addresses come from a handful of servers; the newest ones are looked at first.
    if (m_writtenOrigins.size() < maxWrittenOrigins)
        m_writtenOrigins.emplace_back();
    std::rotate(m_writtenOrigins.rbegin(), m_writtenOrigins.rbegin() + 1, m_writtenOrigins.rend());
    m_writtenOrigins.front().assign(origin);
    return true;
}

std::optional<AddressText> AddressReader::readUtf8(std::string_view address, OriginSplit *where)
{
    // The server's part is checked once per server; one pass reads what follows it.
    size_t originEnd = std::string_view::npos;
    for (const std::string &known : m_writtenOrigins) {
        // The byte after a server's part tells most other servers apart before their bytes are compared.
        const size_t size = known.size();
        if (address.size() >= size
            && (address.size() == size || address[size] == '/' || address[size] == '?' || address[size] == '#')
            && std::memcmp(address.data(), known.data(), size) == 0) {
            originEnd = known.size();
            break;
        }
    }
    if (originEnd == std::string_view::npos) {
        const size_t end = originEndOf(address);
        if (end != std::string_view::npos && isWrittenOrigin(address.substr(0, end)))
            originEnd = end;
    }
    if (originEnd != std::string_view::npos) {
        qsizetype encodedSize = qsizetype(address.size());
        OriginSplit split;
        if (isWrittenTail(address.substr(originEnd), encodedSize, split)) {
            if (where) {
                *where = split;
                where->originEnd = originEnd;
                where->pathEnd += originEnd;
            }
            return percentEncodedBeyondAscii(address, encodedSize, m_arena);
        }
    }
    if (!hasScheme(address))
        return std::nullopt;
    return readQuicklyUtf8(address);
}

std::optional<AddressText> AddressReader::urlUtf8(std::string_view text)
{
    const std::string_view address = PlaylistTextUtf8::trimmed(text);
    if (std::optional<AddressText> quick = readUtf8(address, nullptr))
        return quick;
    if (!hasScheme(address))
        return std::nullopt;
    return url(PlaylistTextUtf8::toQString(address));
}

std::optional<AddressText> AddressReader::addressUtf8(std::string_view text, AddressPath &path)
{
    const std::string_view address = PlaylistTextUtf8::trimmed(text);
    OriginSplit split;
    if (std::optional<AddressText> quick = readUtf8(address, &split)) {
        if (split.originEnd == std::string_view::npos)
            addressPathUtf8(address, path);
        else
            setPathUtf8(address.substr(split.originEnd, split.pathEnd - split.originEnd), path, split.pathHasPercent, split.pathHasKelvinSign);
        return quick;
    }
    if (!hasScheme(address))
        return std::nullopt;
    std::optional<Address> read = this->address(PlaylistTextUtf8::toQString(address));
    if (!read)
        return std::nullopt;
    path.text = std::move(read->path);
    path.verbatim.reset();
    path.bytewise = false;
    return std::move(read->text);
}

std::optional<QUrl> makeURL(QStringView text)
{
    return urlOf(AddressReader().url(text));
}

std::optional<Address> parseAddress(QStringView text)
{
    return AddressReader().address(text);
}

const GroupTexts &Maker::group(QStringView groupName)
{
    if (m_lastGroup && m_lastGroupKey == groupName)
        return *m_lastGroup;
    auto found = m_groups.find(groupName);
    if (found == m_groups.end()) {
        const GroupTexts &made = *m_groupTexts.emplace_back(
            std::make_unique<GroupTexts>(GroupTexts{groupName.toString(), PlaylistText::categoryID(groupName), PlaylistParser::kindWords(groupName)}));
        found = m_groups.emplace(QStringView(made.groupTitle), &made).first;
    }
    m_lastGroup = found->second;
    m_lastGroupKey = found->first;
    return *m_lastGroup;
}

namespace {

// A group name's hash from its length and its first and last eight bytes: names differ there, and it
// costs the same for any length.
size_t groupHash(std::string_view name)
{
    quint64 head = 0;
    quint64 tail = 0;
    const size_t size = name.size();
    if (size >= 8) {
        std::memcpy(&head, name.data(), 8);
        std::memcpy(&tail, name.data() + size - 8, 8);
    } else {
        std::memcpy(&head, name.data(), size);
    }
    quint64 hash = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ size;
    hash ^= hash >> 29;
    return size_t(hash);
}

} // namespace

const GroupTexts &Maker::groupUtf8(std::string_view groupName)
{
    if (m_lastUtf8Group && m_lastUtf8GroupKey == groupName)
        return *m_lastUtf8Group;
    if (m_utf8Groups.empty())
        m_utf8Groups.resize(64);
    const size_t hash = groupHash(groupName);
    const size_t mask = m_utf8Groups.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Utf8Group &slot = m_utf8Groups[at];
        if (!slot.texts)
            return addUtf8Group(hash, groupName);
        if (slot.hash == hash && slot.key == groupName) {
            m_lastUtf8Group = slot.texts;
            m_lastUtf8GroupKey = slot.key;
            return *slot.texts;
        }
    }
}

const GroupTexts &Maker::addUtf8Group(size_t hash, std::string_view groupName)
{
    // The pool reads its texts with QString::fromUtf8, which drops a leading U+FEFF.
    const QString title = groupName.substr(0, 3) == std::string_view("\xEF\xBB\xBF") ? PlaylistTextUtf8::toQString(groupName)
                                                                                     : m_texts.text(groupName);
    const GroupTexts &made = *m_groupTexts.emplace_back(
        std::make_unique<GroupTexts>(GroupTexts{title, PlaylistText::categoryID(title), PlaylistParser::kindWords(title)}));
    // Kept at most half full, so that a lookup ends after a few slots.
    if (++m_utf8GroupCount * 2 > m_utf8Groups.size()) {
        std::vector<Utf8Group> old(m_utf8Groups.size() * 2);
        old.swap(m_utf8Groups);
        const size_t mask = m_utf8Groups.size() - 1;
        for (const Utf8Group &slot : old) {
            if (!slot.texts)
                continue;
            size_t at = slot.hash & mask;
            while (m_utf8Groups[at].texts)
                at = (at + 1) & mask;
            m_utf8Groups[at] = slot;
        }
    }
    const size_t mask = m_utf8Groups.size() - 1;
    size_t at = hash & mask;
    while (m_utf8Groups[at].texts)
        at = (at + 1) & mask;
    m_utf8Groups[at] = Utf8Group{hash, groupName, &made};
    m_lastUtf8Group = &made;
    m_lastUtf8GroupKey = groupName;
    return made;
}

const QString &Maker::extensionUtf8(std::string_view extension)
{
    for (const RecentExtension &recent : m_recentExtensions) {
        if (recent.bytes.size() == extension.size() && !recent.bytes.empty() && recent.bytes == extension)
            return recent.text;
    }
    RecentExtension &slot = m_recentExtensions[m_nextRecentExtension];
    m_nextRecentExtension = (m_nextRecentExtension + 1) % m_recentExtensions.size();
    slot.bytes = extension;
    slot.text = m_texts.text(extension);
    return slot.text;
}

QString Maker::extension(QStringView extension)
{
    auto found = m_extensionIndex.find(extension);
    if (found == m_extensionIndex.end()) {
        const QString &made = *m_extensions.emplace_back(std::make_unique<QString>(extension.toString()));
        found = m_extensionIndex.emplace(QStringView(made), &made).first;
    }
    return *found->second;
}

MediaItem Maker::item(MediaKind kind, const QString &name, const Address &address, const GroupTexts &group)
{
    MediaItem item;
    item.id = PlaylistText::itemIdentifier(kindWord(kind), m_counter);
    item.streamID = QString::number(m_counter);
    item.name = name;
    item.kind = kind;
    item.directURL = address.text;
    const QStringView ext = PlaylistText::pathExtension(address.path);
    item.group = sharedGroup(group, ext.isEmpty() ? QString() : extension(ext));
    return item;
}

void Maker::fill(MediaItem &item, MediaKind kind, PackedText name, AddressText address, const AddressPath &path, const GroupTexts &group)
{
    // "live-12": the kind's word, a dash and the counter, whose digits are the stream identifier.
    char text[32];
    const QLatin1StringView word = kindWord(kind);
    std::memcpy(text, word.data(), size_t(word.size()));
    text[word.size()] = '-';
    char *const digits = text + word.size() + 1;
    const auto written = std::to_chars(digits, text + sizeof(text), m_counter);
    std::tie(item.id, item.streamID) = texts.asciiWithTail(std::string_view(text, size_t(written.ptr - text)), written.ptr - digits);
    item.name = std::move(name);
    item.kind = kind;
    item.directURL = std::move(address);
    // The pool reads its texts with QString::fromUtf8, which drops a leading U+FEFF.
    if (path.verbatim) {
        const std::string_view ext = pathExtensionUtf8(*path.verbatim);
        if (!ext.empty() && ext.substr(0, 3) != std::string_view("\xEF\xBB\xBF")) {
            item.group = sharedGroup(group, extensionUtf8(ext));
            return;
        }
    }
    QString widened;
    if (path.bytewise)
        PlaylistTextUtf8::appendUtf16(widened, *path.verbatim);
    const QStringView ext = PlaylistText::pathExtension(path.bytewise ? widened : path.text);
    item.group = sharedGroup(group, ext.isEmpty() ? QString() : extension(ext));
}

SharedMediaGroup Maker::sharedGroup(const GroupTexts &group, const QString &extension)
{
    // Beyond this many extensions in one group the list is not one that repeats them.
    constexpr size_t maxBlocks = 32;
    std::vector<SharedRecordSource<MediaGroup>> &blocks = group.blocks;
    for (SharedRecordSource<MediaGroup> &block : blocks) {
        const OptionalText &known = block.record()->containerExtension;
        // The extensions of a list are shared texts: the same one is most often the very same text.
        if (extension.isNull() ? !known : known && (known->constData() == extension.constData() || *known == extension))
            return block.copy();
    }
    MediaGroup made { .categoryID = group.categoryID, .groupTitle = group.groupTitle };
    if (!extension.isNull())
        made.containerExtension = extension;
    if (blocks.size() == maxBlocks)
        return made;
    return blocks.emplace_back(SharedMediaGroup(std::move(made))).copy();
}

} // namespace PlaylistEntries
