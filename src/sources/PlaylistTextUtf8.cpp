#include "sources/PlaylistTextUtf8.h"

#include "sources/PlaylistText.h"

#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace PlaylistTextUtf8 {

namespace {

inline bool isContinuation(uchar c)
{
    return (c & 0xC0) == 0x80;
}

inline bool isAsciiSpace(uchar c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A code point of the text that trimming removes. Only code points of the Basic Multilingual Plane
// can be: a UTF-16 tool looks at the two halves of any other one apart, and neither is a space.
inline bool isSpaceAt(const char *p, const char *end, int *length)
{
    const uchar c = uchar(*p);
    if (c < 0x80) {
        *length = 1;
        return isAsciiSpace(c);
    }
    const char32_t codePoint = decodeAt(p, end, length);
    return codePoint <= 0xFFFF && QChar::isSpace(codePoint);
}

} // namespace


char32_t decodeAt(const char *p, const char *end, int *length)
{
    const auto *u = reinterpret_cast<const uchar *>(p);
    const qsizetype available = end - p;
    const uchar c = u[0];
    if (c < 0xC0 || (c < 0xE0 && available < 2) || (c >= 0xE0 && c < 0xF0 && available < 3) || (c >= 0xF0 && available < 4)) {
        *length = 1;
        return c;
    }
    if (c < 0xE0) {
        *length = 2;
        return (char32_t(c & 0x1F) << 6) | (u[1] & 0x3F);
    }
    if (c < 0xF0) {
        *length = 3;
        return (char32_t(c & 0x0F) << 12) | (char32_t(u[1] & 0x3F) << 6) | (u[2] & 0x3F);
    }
    *length = 4;
    return (char32_t(c & 0x07) << 18) | (char32_t(u[1] & 0x3F) << 12) | (char32_t(u[2] & 0x3F) << 6) | (u[3] & 0x3F);
}

char32_t decodeBefore(const char *begin, const char *end, const char **start)
{
    const char *p = end - 1;
    while (p > begin && end - p < 4 && isContinuation(uchar(*p)))
        --p;
    int length = 0;
    const char32_t codePoint = decodeAt(p, end, &length);
    if (p + length != end) {
        *start = end - 1;
        return uchar(end[-1]);
    }
    *start = p;
    return codePoint;
}

std::string_view trimmedEnds(std::string_view text)
{
    const char *begin = text.data();
    const char *end = begin + text.size();
    int length = 0;
    while (begin < end && isSpaceAt(begin, end, &length))
        begin += length;
    while (end > begin) {
        const uchar last = uchar(end[-1]);
        if (last < 0x80) {
            if (!isAsciiSpace(last))
                break;
            --end;
            continue;
        }
        const char *start = nullptr;
        const char32_t codePoint = decodeBefore(begin, end, &start);
        if (codePoint > 0xFFFF || !QChar::isSpace(codePoint))
            break;
        end = start;
    }
    return std::string_view(begin, size_t(end - begin));
}

std::string_view withoutByteOrderMark(std::string_view text)
{
    return text.substr(0, 3) == std::string_view("\xEF\xBB\xBF") ? text.substr(3) : text;
}


namespace {

// The line scan's checks of the bytes beyond ASCII. A sequence beyond ASCII is checked where it begins,
// and may run on past the bytes in view; its continuation bytes are passed over. None can hold a line
// break: a sequence cut by one is not valid.
class SequenceChecks
{
public:
    explicit SequenceChecks(const char *p, const char *end)
        : m_checkedTo(p)
        , m_end(end)
    {
    }

    bool check(const char *at)
    {
        if (at < m_checkedTo)
            return true;
        const int length = Utf8Bytes::sequenceLength(at, m_end);
        m_checkedTo = at + length;
        return length > 0;
    }

    // The sequences that begin at `piece`, a bit each in `beyondAscii`, before its first line break, a bit
    // each in `breaks`; false at one that is not valid.
    bool checkPiece(const char *piece, unsigned breaks, unsigned beyondAscii)
    {
        if (breaks != 0)
            beyondAscii &= (breaks & (0u - breaks)) - 1;
        for (; beyondAscii != 0; beyondAscii &= beyondAscii - 1) {
            if (!check(piece + __builtin_ctz(beyondAscii)))
                return false;
        }
        return true;
    }

private:
    const char *m_checkedTo;
    const char *const m_end;
};

// The scan from `p` on, sixteen bytes at a time and then byte by byte.
const char *checkedLineEndFrom(const char *p, const char *end, SequenceChecks &checks)
{
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const unsigned breaks = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, lineFeed), _mm_cmpeq_epi8(chunk, carriageReturn))));
        if (!checks.checkPiece(p, breaks, unsigned(_mm_movemask_epi8(chunk))))
            return nullptr;
        if (breaks != 0)
            return p + __builtin_ctz(breaks);
        p += 16;
    }
#endif
    for (; p < end && *p != '\n' && *p != '\r'; ++p) {
        if (uchar(*p) >= 0x80 && !checks.check(p))
            return nullptr;
    }
    return p;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define NABRIO_LINE_SCAN_AVX2 1

// Thirty-two bytes at a time where the processor can, the rest as above: lines run to hundreds of bytes.
__attribute__((target("avx2"))) const char *checkedLineEndAvx2(const char *p, const char *end)
{
    SequenceChecks checks(p, end);
    const __m256i lineFeed = _mm256_set1_epi8('\n');
    const __m256i carriageReturn = _mm256_set1_epi8('\r');
    while (end - p >= 32) {
        const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        const unsigned breaks
            = unsigned(_mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(chunk, lineFeed), _mm256_cmpeq_epi8(chunk, carriageReturn))));
        if (!checks.checkPiece(p, breaks, unsigned(_mm256_movemask_epi8(chunk))))
            return nullptr;
        if (breaks != 0)
            return p + __builtin_ctz(breaks);
        p += 32;
    }
    return checkedLineEndFrom(p, end, checks);
}

using LineScan = const char *(*)(const char *, const char *);

LineScan chosenLineScan()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? checkedLineEndAvx2 : checkedLineEndBy16;
}
#endif

} // namespace

const char *checkedLineEnd(const char *p, const char *end)
{
#if defined(NABRIO_LINE_SCAN_AVX2)
    static const LineScan lineScan = chosenLineScan();
    return lineScan(p, end);
#else
    return checkedLineEndBy16(p, end);
#endif
}

const char *checkedLineEndBy16(const char *p, const char *end)
{
    SequenceChecks checks(p, end);
    return checkedLineEndFrom(p, end, checks);
}

qsizetype caselessPrefixLength(std::string_view text, std::string_view asciiLower)
{
    // Most texts are ASCII where they are compared: letters fold to lower case on their own.
    if (text.size() >= asciiLower.size()) {
        size_t i = 0;
        for (; i < asciiLower.size(); ++i) {
            const uchar c = uchar(text[i]);
            if (c >= 0x80)
                break;
            if (((c >= 'A' && c <= 'Z') ? c + 32 : c) != uchar(asciiLower[i]))
                return -1;
        }
        if (i == asciiLower.size())
            return qsizetype(i);
    }
    const char *p = text.data();
    const char *const end = p + text.size();
    for (const char wanted : asciiLower) {
        if (p == end)
            return -1;
        const uchar c = uchar(*p);
        if (c < 0x80) {
            if (PlaylistText::folded(c) != char16_t(uchar(wanted)))
                return -1;
            ++p;
            continue;
        }
        // A few letters outside ASCII lower-case to an ASCII one ("İ" to "i", the Kelvin sign to "k").
        int length = 0;
        const char32_t codePoint = decodeAt(p, end, &length);
        if (codePoint > 0xFFFF || PlaylistText::folded(char16_t(codePoint)) != char16_t(uchar(wanted)))
            return -1;
        p += length;
    }
    return p - text.data();
}

std::optional<qint64> decimalInteger(std::string_view text)
{
    return PlaylistText::decimalIntegerOf(text);
}

qsizetype countExtinf(std::string_view text)
{
    static constexpr std::string_view directive("#EXTINF");
    qsizetype count = 0;
    const char *p = text.data();
    const char *const end = p + text.size();
    while (end - p >= qsizetype(directive.size())) {
        const void *hash = std::memchr(p, '#', size_t(end - p));
        if (!hash)
            break;
        p = static_cast<const char *>(hash);
        if (end - p >= qsizetype(directive.size()) && std::memcmp(p, directive.data(), directive.size()) == 0)
            ++count;
        ++p;
    }
    return count;
}

qsizetype estimatedExtinfCount(std::string_view text, qsizetype sample)
{
    if (qsizetype(text.size()) <= sample)
        return countExtinf(text);
    const qsizetype counted = countExtinf(text.substr(0, size_t(sample)));
    return qsizetype(double(counted) * double(text.size()) / double(sample));
}

qsizetype writeUtf16(std::string_view text, char16_t *out)
{
    char16_t *o = out;
    const char *p = text.data();
    const char *const end = p + text.size();
    while (p < end) {
        p = Utf8Bytes::widenedAscii(p, end, o);
        if (p == end)
            break;
        int length = 0;
        const char32_t codePoint = decodeAt(p, end, &length);
        p += length;
        if (codePoint > 0xFFFF) {
            *o++ = QChar::highSurrogate(codePoint);
            *o++ = QChar::lowSurrogate(codePoint);
        } else {
            *o++ = char16_t(codePoint);
        }
    }
    return o - out;
}

void appendUtf16(QString &out, std::string_view text)
{
    const qsizetype start = out.size();
    out.resize(start + qsizetype(text.size()));
    out.truncate(start + writeUtf16(text, reinterpret_cast<char16_t *>(out.data()) + start));
}

QString toQString(std::string_view text)
{
    if (text.substr(0, 3) != std::string_view("\xEF\xBB\xBF"))
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    QString converted;
    appendUtf16(converted, text);
    return converted;
}

} // namespace PlaylistTextUtf8
