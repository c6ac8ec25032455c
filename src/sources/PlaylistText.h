#pragma once

#include <QByteArray>
#include <QChar>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <limits>
#include <optional>

// Small text tools shared by the playlist readers. They work on views of the list's text so
// that a million-line list is read without building a string per line.
namespace PlaylistText {

// White space and line breaks in the Unicode sense (what trimming removes).
inline bool isSpace(char16_t c)
{
    if (c < 0x80)
        return c == u' ' || (c >= u'\t' && c <= u'\r');
    return QChar::isSpace(c);
}

inline QStringView trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text[begin].unicode()))
        ++begin;
    while (end > begin && isSpace(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin);
}

// A text without its leading byte-order mark.
inline QStringView withoutByteOrderMark(QStringView text)
{
    return (!text.isEmpty() && text.front() == QChar(0xFEFF)) ? text.sliced(1) : text;
}

inline bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The lower-case form of one UTF-16 unit; ASCII takes the short road.
inline char16_t folded(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    return QChar::toLower(c);
}

// The end of the line that starts at `p`: the next line feed or carriage return, or `end`.
const char16_t *lineEnd(const char16_t *p, const char16_t *end);

// Calls `line` with every line of the text, trimmed, skipping empty ones. A line ends at a line
// feed, a carriage return, or both; a byte-order mark at the start of the text is no content.
template<typename LineFunction>
void forEachLine(QStringView text, LineFunction &&line)
{
    text = withoutByteOrderMark(text);
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p < end) {
        const char16_t *const begin = p;
        p = lineEnd(p, end);
        const QStringView content = trimmed(QStringView(begin, p));
        if (p < end)
            ++p;
        if (!content.isEmpty())
            line(content);
    }
}

// True when the ASCII text stands at `at`, ignoring the case of letters.
inline bool matchesCaselessAt(QStringView text, qsizetype at, QLatin1StringView ascii)
{
    for (qsizetype k = 0; k < ascii.size(); ++k) {
        if (folded(text[at + k].unicode()) != folded(char16_t(uchar(ascii[k].toLatin1()))))
            return false;
    }
    return true;
}

// True when the text begins with the ASCII prefix, ignoring the case of letters.
inline bool startsWithCaseless(QStringView text, QLatin1StringView asciiPrefix)
{
    return text.size() >= asciiPrefix.size() && matchesCaselessAt(text, 0, asciiPrefix);
}

inline bool equalsCaseless(QStringView text, QLatin1StringView ascii)
{
    return text.size() == ascii.size() && matchesCaselessAt(text, 0, ascii);
}

// True when the ASCII needle occurs anywhere in the text, ignoring the case of letters.
bool containsCaseless(QStringView text, QLatin1StringView asciiNeedle);

// Letters, digits, marks and the underscore of any script: what a regular-expression word
// boundary separates from everything else.
bool isWordCharacter(char32_t codePoint);
// The code point that ends just before `index` / starts at `index` (surrogate pairs joined).
char32_t codePointBefore(QStringView text, qsizetype index);
char32_t codePointAt(QStringView text, qsizetype index);

// A decimal whole number: an optional sign and digits, nothing else, within 64 bits.
std::optional<qint64> decimalInteger(QStringView text);

inline char32_t characterCode(QChar c)
{
    return c.unicode();
}

inline char32_t characterCode(char c)
{
    return uchar(c);
}

// The same over UTF-16 or UTF-8 text.
template <typename Text> std::optional<qint64> decimalIntegerOf(const Text &text)
{
    const auto code = [&text](qsizetype i) { return characterCode(text[size_t(i)]); };
    const qsizetype size = qsizetype(text.size());
    qsizetype i = 0;
    bool negative = false;
    if (size > 0 && (code(0) == U'+' || code(0) == U'-')) {
        negative = code(0) == U'-';
        i = 1;
    }
    if (i == size)
        return std::nullopt;
    // Eighteen digits cannot go beyond 64 bits, nor reach their edges.
    if (size - i <= 18) {
        qint64 digits = 0;
        for (; i < size; ++i) {
            const char32_t c = code(i);
            if (c < U'0' || c > U'9')
                return std::nullopt;
            digits = digits * 10 + qint64(c - U'0');
        }
        return negative ? -digits : digits;
    }
    // Accumulate towards the negative side so that the smallest 64-bit value fits too.
    qint64 value = 0;
    for (; i < size; ++i) {
        const char32_t c = code(i);
        if (c < U'0' || c > U'9')
            return std::nullopt;
        const int digit = int(c - U'0');
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    if (value == std::numeric_limits<qint64>::min())
        return std::nullopt;
    return -value;
}

// Percent-decoding that fails, as a strict decoder does, on a "%" not followed by two hex
// digits or on bytes that are not UTF-8.
std::optional<QString> percentDecoded(QStringView text);

// The path of an absolute address written as text (percent-decoded when it holds "%"),
// and the extension of its last component.
QString addressPath(QStringView address);
QStringView pathExtension(QStringView path);

// The category identifier rule: "grp-" and the slug of the group name.
QString categoryID(QStringView groupName);

// "live-3", "movie-12": a kind word, a hyphen and the entry counter.
QString itemIdentifier(QLatin1StringView kindWord, qsizetype counter);

} // namespace PlaylistText
