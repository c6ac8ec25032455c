#pragma once

#include "model/Utf8Bytes.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <string_view>

// The playlist text tools over UTF-8 bytes, so that a list is read where it lies instead of being
// decoded to UTF-16 first. Each gives what its UTF-16 twin in PlaylistText gives for the decoded
// text: spaces, letter case and line breaks are those of Unicode, compared unit by unit as the
// UTF-16 tools compare them.
namespace PlaylistTextUtf8 {

using Utf8Bytes::isValid;

// The code point whose (valid) UTF-8 sequence starts at `p`, and how many bytes it takes.
char32_t decodeAt(const char *p, const char *end, int *length);

// The code point whose (valid) UTF-8 sequence ends just before `end`, and where it starts.
char32_t decodeBefore(const char *begin, const char *end, const char **start);

// Without the white space of either end, as PlaylistText::trimmed.
std::string_view trimmedEnds(std::string_view text);
inline std::string_view trimmed(std::string_view text)
{
    // Most texts begin and end with a visible ASCII character: nothing to take away.
    if (!text.empty()) {
        const auto first = static_cast<unsigned char>(text.front());
        const auto last = static_cast<unsigned char>(text.back());
        if (first > ' ' && first < 0x80 && last > ' ' && last < 0x80)
            return text;
    }
    return trimmedEnds(text);
}

// Without a leading UTF-8 byte-order mark.
std::string_view withoutByteOrderMark(std::string_view text);

using Utf8Bytes::asciiEnd;

// The end of the line that starts at `p`: the next line feed or carriage return, or `end`; null when
// the bytes from `p` up to it are not valid UTF-8 (PlaylistTextUtf8::isValid).
const char *checkedLineEnd(const char *p, const char *end);
// The same, sixteen bytes at a time on any processor: what checkedLineEnd runs where there is no AVX2.
const char *checkedLineEndBy16(const char *p, const char *end);

// Calls `line` with every line of the text, trimmed, skipping empty ones, as PlaylistText::forEachLine.
// The bytes are checked in the same pass: false, and no more lines, at the first that is not valid UTF-8.
template<typename LineFunction>
bool forEachLine(std::string_view text, LineFunction &&line)
{
    text = withoutByteOrderMark(text);
    const char *p = text.data();
    const char *const end = p + text.size();
    while (p < end) {
        const char *const begin = p;
        p = checkedLineEnd(p, end);
        if (!p)
            return false;
        const std::string_view content = trimmed(std::string_view(begin, size_t(p - begin)));
        if (p < end)
            ++p;
        if (!content.empty())
            line(content);
    }
    return true;
}

// The length of the text's start that matches the ASCII text ignoring letter case, each code point of
// the text lower-cased as PlaylistText::folded lower-cases a UTF-16 unit (so "İ" matches "i"); -1 when
// it does not match.
qsizetype caselessPrefixLength(std::string_view text, std::string_view asciiLower);

inline bool startsWithCaseless(std::string_view text, std::string_view asciiLower)
{
    return caselessPrefixLength(text, asciiLower) >= 0;
}

inline bool equalsCaseless(std::string_view text, std::string_view asciiLower)
{
    return caselessPrefixLength(text, asciiLower) == qsizetype(text.size());
}

// A decimal whole number: an optional sign and digits, nothing else, within 64 bits.
std::optional<qint64> decimalInteger(std::string_view text);

// How often "#EXTINF" (as written) stands in the bytes.
qsizetype countExtinf(std::string_view text);
// About how often it stands in the whole text, counted in its first `sample` bytes; exact for a shorter text.
qsizetype estimatedExtinfCount(std::string_view text, qsizetype sample);

// Writes the (valid) UTF-8 text as UTF-16 into `out`, which has room for as many units as the text has
// bytes; gives the units written.
qsizetype writeUtf16(std::string_view text, char16_t *out);

// Appends the (valid) UTF-8 text to `out` as UTF-16.
void appendUtf16(QString &out, std::string_view text);

// The (valid) UTF-8 text as a QString, a leading U+FEFF kept as the character it is (QString::fromUtf8
// would take it for a byte-order mark and drop it).
QString toQString(std::string_view text);

} // namespace PlaylistTextUtf8
