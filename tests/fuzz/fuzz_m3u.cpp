#include "FuzzChecks.h"
#include "sources/M3UParser.h"
#include "sources/PlaylistEntries.h"

namespace {

// Qt gives a text a scheme only when its first ":" follows an ASCII letter and then only ASCII
// letters, digits, "+", "-" and "." (a "?" or "#" before it ends the search for one). Any other
// text is read with an empty scheme, so it needs no QUrl to know that.
bool mayHaveScheme(QStringView text)
{
    if (text.isEmpty() || !((text[0] >= u'a' && text[0] <= u'z') || (text[0] >= u'A' && text[0] <= u'Z')))
        return false;
    for (const QChar c : text.sliced(1)) {
        const char16_t u = c.unicode();
        if (u == u':')
            return true;
        const bool schemeCharacter = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'+' || u == u'-' || u == u'.';
        if (!schemeCharacter)
            return false;
    }
    return false;
}

// The lines of a text, split at "\r\n", "\r" and "\n".
template <typename Visit> void forEachLine(QStringView text, Visit &&visit)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        visit(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    visit(text.sliced(start));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = FuzzChecks::text(data, size);
    const PlaylistParseResult result = M3UParser::parse(text);
    FuzzChecks::checkResult(result);
    FuzzChecks::require(result.warnings.isEmpty());
    (void)PlaylistParser::detectFormat(text);
    // The bytes read where they lie, checked as they are read, give what the text decoded from them gives.
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    FuzzChecks::require(PlaylistParser::parseBytes(bytes, PlaylistFormat::automatic) == PlaylistParser::parse(text, PlaylistFormat::automatic));
    (void)M3UParser::parseAttributes(text);
    (void)M3UParser::displayTitle(text);
    (void)PlaylistParser::xtreamCredentials(text);
    // An address that parses strictly is read exactly as written, also when the reader already
    // knows its server from an earlier line; an address kept without parsing it is kept as Qt
    // writes what it reads in either mode. Lines Qt cannot give a scheme are not parsed.
    PlaylistEntries::AddressReader reader;
    forEachLine(text, [&reader](QStringView line) {
        const QStringView trimmed = line.trimmed();
        const std::optional<AddressText> quick = AddressText::readQuickly(trimmed);
        if (!quick && !mayHaveScheme(trimmed))
            return;
        const QString trimmedText = trimmed.toString();
        const QUrl strict(trimmedText, QUrl::StrictMode);
        if (!trimmed.isEmpty() && strict.isValid() && !strict.scheme().isEmpty()) {
            const std::optional<AddressText> read = reader.url(line);
            FuzzChecks::require(read && read->encoded() == strict.toEncoded());
        }
        if (quick) {
            const QUrl tolerant(trimmedText, QUrl::TolerantMode);
            FuzzChecks::require(strict.isValid() && tolerant.isValid() && strict.toEncoded() == quick->encoded()
                                && tolerant.toEncoded() == quick->encoded());
        }
    });
    return 0;
}
