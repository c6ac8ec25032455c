#pragma once

#include <array>

// Byte scans over the fully encoded text of an address, shared by everything that reads addresses
// without making a QUrl.
namespace AddressTextScan {

// RFC 3986 unreserved characters: Qt writes them decoded even where they arrive percent-encoded.
constexpr bool isUnreserved(unsigned c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
}

constexpr bool isUpperHex(unsigned c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

constexpr unsigned hexValue(unsigned c)
{
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

// Whether the escape that begins at `c` (a "%") is one Qt writes as it stands: two upper-case hexadecimal
// digits of a character that is not unreserved.
template <typename Char> constexpr bool isWrittenEscape(const Char *c, const Char *end)
{
    return end - c >= 3 && isUpperHex(unsigned(c[1])) && isUpperHex(unsigned(c[2]))
        && !isUnreserved(hexValue(unsigned(c[1])) * 16 + hexValue(unsigned(c[2])));
}

// How Qt treats each byte in a fully encoded path, query and fragment: ASCII as it writes it, every other
// byte as part of a character to percent-encode.
enum class PartByte : unsigned char { rewritten, kept, percent, question, hash, unicode };

inline constexpr std::array<PartByte, 256> partBytes = [] {
    std::array<PartByte, 256> table {};
    for (unsigned c = 0; c < 128; ++c) {
        if (isUnreserved(c))
            table[c] = PartByte::kept;
    }
    for (const char c : { '!', '$', '&', '\'', '(', ')', '*', '+', ',', ';', '=', ':', '@', '/' })
        table[static_cast<unsigned char>(c)] = PartByte::kept;
    table['%'] = PartByte::percent;
    table['?'] = PartByte::question;
    table['#'] = PartByte::hash;
    for (unsigned c = 128; c < 256; ++c)
        table[c] = PartByte::unicode;
    return table;
}();

// Whether Qt keeps the ASCII byte as it is in a fully encoded path, query or fragment: an unreserved
// character, a sub-delimiter, ":", "@" or "/".
bool isKept(unsigned char c);

// The first byte at or after `c` that Qt does not keep as it is in a path, query or fragment, or `end`.
const char *keptRunEnd(const char *c, const char *end);

} // namespace AddressTextScan
