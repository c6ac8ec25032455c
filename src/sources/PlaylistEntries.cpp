#include "sources/PlaylistEntries.h"

#include "sources/PlaylistText.h"

#include <array>

namespace PlaylistEntries {

namespace {

// RFC 3986: a letter, then letters, digits, "+", "-" or ".", then ":".
bool hasScheme(QStringView text)
{
    if (text.isEmpty())
        return false;
    const char16_t first = text[0].unicode();
    if (!((first >= u'a' && first <= u'z') || (first >= u'A' && first <= u'Z')))
        return false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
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
        m_groupTexts.push_back(GroupTexts{groupName.toString(), PlaylistText::categoryID(groupName)});
        found = m_groups.emplace(QStringView(m_groupTexts.back().groupTitle), &m_groupTexts.back()).first;
    }
    m_lastGroup = found->second;
    m_lastGroupKey = found->first;
    return *m_lastGroup;
}

QString Maker::extension(QStringView extension)
{
    auto found = m_extensionIndex.find(extension);
    if (found == m_extensionIndex.end()) {
        m_extensions.push_back(extension.toString());
        found = m_extensionIndex.emplace(QStringView(m_extensions.back()), &m_extensions.back()).first;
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
    item.categoryID = group.categoryID;
    item.groupTitle = group.groupTitle;
    item.directURL = address.text;
    const QStringView ext = PlaylistText::pathExtension(address.path);
    if (!ext.isEmpty())
        item.containerExtension = extension(ext);
    return item;
}

} // namespace PlaylistEntries
