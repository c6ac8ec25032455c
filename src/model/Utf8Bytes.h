#pragma once

#include <QByteArrayView>

// Scans over UTF-8 bytes that every reader of outside text needs.
namespace Utf8Bytes {

// Whether the bytes are UTF-8 as a strict decoder reads it: no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing beyond U+10FFFF, no sequence cut at the end.
bool isValid(QByteArrayView bytes);

// The first byte at or after `p` that is not ASCII, or `end`.
const char *asciiEnd(const char *p, const char *end);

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
