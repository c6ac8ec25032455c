#pragma once

#include <QByteArrayView>

// Scans over UTF-8 bytes that every reader of outside text needs.
namespace Utf8Bytes {

// Whether the bytes are UTF-8 as a strict decoder reads it: no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing beyond U+10FFFF, no sequence cut at the end.
bool isValid(QByteArrayView bytes);

// The first byte at or after `p` that is not ASCII, or `end`.
const char *asciiEnd(const char *p, const char *end);

} // namespace Utf8Bytes
