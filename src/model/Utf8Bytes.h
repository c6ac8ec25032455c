#pragma once

#include <QByteArrayView>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Scans over UTF-8 bytes that every reader of outside text needs.
namespace Utf8Bytes {

// Whether the bytes are UTF-8 as a strict decoder reads it: no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing beyond U+10FFFF, no sequence cut at the end.
bool isValid(QByteArrayView bytes);

// The first byte at or after `p` that is not ASCII, or `end`.
const char *asciiEnd(const char *p, const char *end);

// Widens the ASCII bytes from `p` on into `out`, one unit a byte, up to the first byte beyond ASCII or
// `end`; gives where they stop and moves `out` past the units written.
inline const char *widenedAscii(const char *p, const char *end, char16_t *&out)
{
#if defined(__SSE2__)
    // Sixteen at a time: most texts are ASCII throughout, or nearly.
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        if (_mm_movemask_epi8(chunk) != 0)
            break;
        const __m128i zero = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(chunk, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(chunk, zero));
        p += 16;
        out += 16;
    }
#endif
    for (; p < end && static_cast<unsigned char>(*p) < 0x80; ++p)
        *out++ = char16_t(static_cast<unsigned char>(*p));
    return p;
}

// How many bytes the sequence that starts at the byte beyond ASCII `p` takes, as isValid reads it, or 0
// when it is not one.
inline int sequenceLength(const char *p, const char *end)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    const unsigned char c = u[0];
    int continuations = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        continuations = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        continuations = 2;
        if (c == 0xE0)
            low = 0xA0; // overlong below
        else if (c == 0xED)
            high = 0x9F; // surrogates above
    } else if (c >= 0xF0 && c <= 0xF4) {
        continuations = 3;
        if (c == 0xF0)
            low = 0x90; // overlong below
        else if (c == 0xF4)
            high = 0x8F; // beyond U+10FFFF above
    } else {
        return 0;
    }
    if (end - p <= continuations || u[1] < low || u[1] > high)
        return 0;
    for (int k = 2; k <= continuations; ++k) {
        if ((u[k] & 0xC0) != 0x80)
            return 0;
    }
    return continuations + 1;
}

} // namespace Utf8Bytes
