#include "model/AddressTextScan.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace AddressTextScan {

namespace {

constexpr std::array<bool, 256> keptBytes = [] {
    std::array<bool, 256> table {};
    for (unsigned c = 0; c < 256; ++c)
        table[c] = partBytes[c] == PartByte::kept;
    return table;
}();

} // namespace

bool isKept(unsigned char c)
{
    return keptBytes[c];
}

const char *keptRunEnd(const char *c, const char *end)
{
#if defined(__SSE2__)
    // Sixteen bytes at a time: the kept characters are three ranges and five single ones. A range
    // [low, high] is tested as a signed comparison after moving `low` to -128.
    const auto inRange = [](__m128i bytes, char low, char high) {
        const __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(char(-128 - low)));
        return _mm_cmplt_epi8(moved, _mm_set1_epi8(char(-128 + (high - low) + 1)));
    };
    while (end - c >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c));
        __m128i kept = _mm_or_si128(_mm_or_si128(inRange(bytes, '&', ';'), inRange(bytes, '@', 'Z')), inRange(bytes, 'a', 'z'));
        kept = _mm_or_si128(kept, _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('!')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('$'))));
        kept = _mm_or_si128(kept, _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('=')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('_'))));
        kept = _mm_or_si128(kept, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('~')));
        const unsigned others = ~unsigned(_mm_movemask_epi8(kept)) & 0xFFFFu;
        if (others != 0)
            return c + __builtin_ctz(others);
        c += 16;
    }
#endif
    while (c < end && keptBytes[static_cast<unsigned char>(*c)])
        ++c;
    return c;
}

} // namespace AddressTextScan
