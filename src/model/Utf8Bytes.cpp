#include "model/Utf8Bytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Utf8Bytes {

const char *asciiEnd(const char *p, const char *end)
{
#if defined(__SSE2__)
    while (end - p >= 32) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16));
        if (_mm_movemask_epi8(_mm_or_si128(first, second)) != 0)
            break;
        p += 32;
    }
    while (end - p >= 16) {
        const int mask = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
        if (mask != 0)
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    while (p < end && uchar(*p) < 0x80)
        ++p;
    return p;
}

bool isValid(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *const end = p + bytes.size();
    while (p < end) {
        // Most of a list is ASCII.
        p = reinterpret_cast<const uchar *>(asciiEnd(reinterpret_cast<const char *>(p), reinterpret_cast<const char *>(end)));
        if (p == end)
            break;
        const uchar c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int continuations = 0;
        uchar low = 0x80;
        uchar high = 0xBF;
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
            return false;
        }
        if (end - p <= continuations)
            return false;
        if (p[1] < low || p[1] > high)
            return false;
        for (int k = 2; k <= continuations; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
        }
        p += continuations + 1;
    }
    return true;
}

} // namespace Utf8Bytes
