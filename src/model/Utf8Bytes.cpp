/*
 * Finds the first byte beyond ASCII, 32 or 16 bytes at a time when SSE2 is available. It checks
 * strict UTF-8 by skipping ASCII runs and passing each other sequence to sequenceLength.
 */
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
        // OR-ing two chunks tests 32 bytes for a set top bit at once; on a hit, the 16-byte loop
        // below finds the exact byte.
        if (_mm_movemask_epi8(_mm_or_si128(first, second)) != 0)
            break;
        p += 32;
    }
    while (end - p >= 16) {
        const int mask = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
        // The lowest set mask bit marks the first byte beyond ASCII: a mask of 0b100 gives p + 2.
        if (mask != 0)
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    // Handles the remainder shorter than 16 bytes, or the whole text when SSE2 is not available.
    while (p < end && uchar(*p) < 0x80)
        ++p;
    return p;
}

bool isValid(QByteArrayView bytes)
{
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p < end) {
        // Most of a list is ASCII.
        p = asciiEnd(p, end);
        if (p == end)
            break;
        const int length = sequenceLength(p, end);
        if (length == 0)
            return false;
        p += length;
    }
    return true;
}

} // namespace Utf8Bytes
