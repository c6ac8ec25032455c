/*
 * Helpers the list readers share for scanning text: finding line ends, caseless ASCII search,
 * reading whole code points around surrogate pairs, percent decoding, and taking the path and
 * extension out of an address. It also builds the category and entry identifiers. The functions
 * stand alone; only `percentDecoded` uses the local hex-digit helper.
 */
#include "sources/PlaylistText.h"

#include <QStringDecoder>

#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace PlaylistText {

namespace {

// The value of one hex digit in either case, or -1 for any other character so the caller can
// reject the escape.
int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

const char16_t *lineEnd(const char16_t *p, const char16_t *end)
{
#if defined(__SSE2__)
    // Eight units at a time: this loop touches every character of a list.
    const __m128i lineFeed = _mm_set1_epi16(u'\n');
    const __m128i carriageReturn = _mm_set1_epi16(u'\r');
    // The vector loop runs only while eight whole units remain. The plain loop below finishes the
    // tail, or does all the work without SSE2.
    while (end - p >= 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i hits = _mm_or_si128(_mm_cmpeq_epi16(chunk, lineFeed), _mm_cmpeq_epi16(chunk, carriageReturn));
        const int mask = _mm_movemask_epi8(hits);
        // The mask holds two bits per 16-bit unit, so the lowest set bit halved is the unit's
        // index. For example, a '\r' in unit 3 sets bits 6 and 7; ctz gives 6, and the shift gives
        // 3.
        if (mask != 0)
            return p + (__builtin_ctz(unsigned(mask)) >> 1);
        p += 8;
    }
#endif
    while (p < end && *p != u'\n' && *p != u'\r')
        ++p;
    return p;
}

bool containsCaseless(QStringView text, QLatin1StringView asciiNeedle)
{
    if (asciiNeedle.isEmpty())
        return true;
    const char16_t first = folded(char16_t(uchar(asciiNeedle[0].toLatin1())));
    // This is negative when the needle is longer than the text, so the loop never runs and the
    // result is false.
    const qsizetype last = text.size() - asciiNeedle.size();
    for (qsizetype i = 0; i <= last; ++i) {
        // The cheap test on the first folded character runs before the full comparison at each
        // position.
        if (folded(text[i].unicode()) == first && matchesCaselessAt(text, i, asciiNeedle))
            return true;
    }
    return false;
}

bool isWordCharacter(char32_t codePoint)
{
    // ASCII is settled by ranges. Beyond it, letters, numbers, combining marks and connector
    // punctuation count as word characters.
    if (codePoint < 0x80) {
        return (codePoint >= U'a' && codePoint <= U'z') || (codePoint >= U'A' && codePoint <= U'Z')
            || (codePoint >= U'0' && codePoint <= U'9') || codePoint == U'_';
    }
    if (QChar::isLetterOrNumber(codePoint))
        return true;
    switch (QChar::category(codePoint)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Punctuation_Connector:
        return true;
    default:
        return false;
    }
}

char32_t codePointBefore(QStringView text, qsizetype index)
{
    const char16_t low = text[index - 1].unicode();
    // `index` must be at least 1. A low surrogate preceded by a high one is joined into one code
    // point; a lone surrogate is returned as it stands.
    if (QChar::isLowSurrogate(low) && index >= 2 && QChar::isHighSurrogate(text[index - 2].unicode()))
        return QChar::surrogateToUcs4(text[index - 2].unicode(), low);
    return low;
}

char32_t codePointAt(QStringView text, qsizetype index)
{
    const char16_t high = text[index].unicode();
    if (QChar::isHighSurrogate(high) && index + 1 < text.size() && QChar::isLowSurrogate(text[index + 1].unicode()))
        return QChar::surrogateToUcs4(high, text[index + 1].unicode());
    return high;
}

std::optional<qint64> decimalInteger(QStringView text)
{
    return decimalIntegerOf(text);
}

std::optional<QString> percentDecoded(QStringView text)
{
    // Text without '%' comes back unchanged. Otherwise the text is encoded as UTF-8, so characters
    // beyond ASCII pass through as their own bytes.
    if (!text.contains(u'%'))
        return text.toString();
    QByteArray bytes;
    bytes.reserve(text.size());
    const QByteArray utf8 = text.toUtf8();
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c != '%') {
            bytes.append(c);
            continue;
        }
        // An escape needs two characters after the '%', so text ending in "%4" gives nothing.
        if (i + 2 >= utf8.size())
            return std::nullopt;
        const int high = hexValue(uchar(utf8[i + 1]));
        const int low = hexValue(uchar(utf8[i + 2]));
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString decoded = decoder(bytes);
    // The decoded bytes must form valid UTF-8, or there is no result.
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

QString addressPath(QStringView address)
{
    const qsizetype colon = address.indexOf(u':');
    // The scheme ends at the first colon; an address without one has no path.
    if (colon < 0)
        return {};
    const qsizetype size = address.size();
    qsizetype begin = colon + 1;
    if (begin + 1 < size && address[begin] == u'/' && address[begin + 1] == u'/') {
        begin += 2;
        while (begin < size && address[begin] != u'/' && address[begin] != u'?' && address[begin] != u'#')
            ++begin;
    }
    qsizetype end = begin;
    while (end < size && address[end] != u'?' && address[end] != u'#')
        ++end;
    const QStringView path = address.sliced(begin, end - begin);
    if (!path.contains(u'%'))
        return path.toString();
    return QString::fromUtf8(QByteArray::fromPercentEncoding(path.toUtf8()));
}

QStringView pathExtension(QStringView path)
{
    qsizetype end = path.size();
    while (end > 0 && path[end - 1] == u'/')
        --end;
    // Trailing slashes are ignored, so "/films/a.MKV/" gives "MKV". A name ending in a dot ("a.")
    // gives nothing.
    const QStringView trimmedPath = path.first(end);
    const QStringView component = trimmedPath.sliced(trimmedPath.lastIndexOf(u'/') + 1);
    const qsizetype dot = component.lastIndexOf(u'.');
    // A name that only begins with a dot (".hidden") has no extension.
    if (dot <= 0 || dot + 1 == component.size())
        return {};
    return component.sliced(dot + 1);
}

QString categoryID(QStringView groupName)
{
    // For example, "Cine / HD" becomes "grp-cine---hd", and an empty group becomes
    // "grp-sin-categoria".
    QString slug = groupName.toString().toLower();
    for (QChar &c : slug) {
        if (c == u' ' || c == u'/' || c == u'|')
            c = u'-';
    }
    if (slug.isEmpty())
        slug = QStringLiteral("sin-categoria");
    return QStringLiteral("grp-") + slug;
}

QString itemIdentifier(QLatin1StringView kindWord, qsizetype counter)
{
    // Written in place: one allocation per identifier, and a list has one per entry.
    char16_t digits[24];
    qsizetype digitCount = 0;
    quint64 value = quint64(counter < 0 ? -counter : counter);
    // Digits are collected lowest first and written out in reverse. Twenty-four units hold the
    // twenty digits of any 64-bit value.
    do {
        digits[digitCount++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    QString id(kindWord.size() + 1 + digitCount + (counter < 0 ? 1 : 0), Qt::Uninitialized);
    QChar *out = id.data();
    for (const char c : kindWord)
        *out++ = QLatin1Char(c);
    *out++ = u'-';
    // A negative counter adds a second hyphen: kind "movie" with -7 gives "movie--7", and with 42
    // gives "movie-42".
    if (counter < 0)
        *out++ = u'-';
    while (digitCount > 0)
        *out++ = QChar(digits[--digitCount]);
    return id;
}

} // namespace PlaylistText
