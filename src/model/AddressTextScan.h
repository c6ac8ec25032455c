#pragma once

// Byte scans over the fully encoded text of an address, shared by everything that reads addresses
// without making a QUrl.
namespace AddressTextScan {

// Whether Qt keeps the ASCII byte as it is in a fully encoded path, query or fragment: an unreserved
// character, a sub-delimiter, ":", "@" or "/".
bool isKept(unsigned char c);

// The first byte at or after `c` that Qt does not keep as it is in a path, query or fragment, or `end`.
const char *keptRunEnd(const char *c, const char *end);

} // namespace AddressTextScan
