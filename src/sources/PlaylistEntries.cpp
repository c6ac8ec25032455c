#include "sources/PlaylistEntries.h"

#include "sources/PlaylistText.h"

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
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c <= 0x20 || c == 0x7F)
            return false;
        switch (c) {
        case u'"': case u'<': case u'>': case u'\\': case u'^': case u'`': case u'{': case u'|': case u'}':
            return false;
        case u'%':
            if (i + 2 >= size || !PlaylistText::isHexDigit(text[i + 1].unicode()) || !PlaylistText::isHexDigit(text[i + 2].unicode()))
                return false;
            break;
        default:
            break;
        }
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

} // namespace

namespace {

// The address, and the text it was read from (the given one, or its percent-encoded form).
std::optional<QUrl> readAddress(QStringView address, QString *encodedText)
{
    // Percent-encoding leaves a scheme as it is, so without one neither attempt can succeed.
    if (!hasScheme(address))
        return std::nullopt;
    QUrl url(address.toString(), holdsOnlyAddressCharacters(address) ? QUrl::TolerantMode : QUrl::StrictMode);
    if (url.isValid())
        return url;
    QString encoded = fragmentEncoded(address);
    url = QUrl(encoded, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    if (encodedText)
        *encodedText = std::move(encoded);
    return url;
}

} // namespace

std::optional<QUrl> makeURL(QStringView text)
{
    return readAddress(PlaylistText::trimmed(text), nullptr);
}

std::optional<Address> parseAddress(QStringView text)
{
    const QStringView address = PlaylistText::trimmed(text);
    QString encoded;
    std::optional<QUrl> url = readAddress(address, &encoded);
    if (!url)
        return std::nullopt;
    return Address{std::move(*url), PlaylistText::addressPath(encoded.isNull() ? address : QStringView(encoded))};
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
    item.directURL = address.url;
    const QStringView ext = PlaylistText::pathExtension(address.path);
    if (!ext.isEmpty())
        item.containerExtension = extension(ext);
    return item;
}

} // namespace PlaylistEntries
