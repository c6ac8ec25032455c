#include "store/FoldedNames.h"

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// UTF-8 of text already known to be valid UTF-16, appended in place.
void appendUtf8(QByteArray &out, QStringView text)
{
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t code = units[i];
        if (code < 0x80) {
            out.append(char(code));
            continue;
        }
        if (code < 0x800) {
            const char pair[2] = { char(0xC0 | (code >> 6)), char(0x80 | (code & 0x3F)) };
            out.append(pair, 2);
            continue;
        }
        if (QChar::isHighSurrogate(code)) {
            code = QChar::surrogateToUcs4(char16_t(code), units[++i]);
            const char four[4] = { char(0xF0 | (code >> 18)), char(0x80 | ((code >> 12) & 0x3F)), char(0x80 | ((code >> 6) & 0x3F)),
                char(0x80 | (code & 0x3F)) };
            out.append(four, 4);
            continue;
        }
        const char three[3] = { char(0xE0 | (code >> 12)), char(0x80 | ((code >> 6) & 0x3F)), char(0x80 | (code & 0x3F)) };
        out.append(three, 3);
    }
}

// Whether the `size` bytes at `a` and `b` are the same; short runs without a call.
inline bool sameBytes(const char *a, const char *b, qsizetype size)
{
    if (size > 16)
        return std::memcmp(a, b, std::size_t(size)) == 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// The first place at or after `from` where `needle` starts, whole before `end`; null when none.
// Compares the needle's first and last bytes with sixteen places at a time, then the rest of it
// where both agree.
const char *findBytes(const char *from, const char *end, QByteArrayView needle)
{
    const qsizetype size = needle.size();
    if (size == 0)
        return from;
    if (end - from < size)
        return nullptr;
    const char *const wanted = needle.data();
    if (size == 1)
        return static_cast<const char *>(std::memchr(from, wanted[0], std::size_t(end - from)));
    const char *const lastStart = end - size;
    const char *at = from;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(wanted[0]);
    const __m128i last = _mm_set1_epi8(wanted[size - 1]);
    // The places among the sixteen from `block` where the first and the last bytes agree.
    const auto candidates = [&](const char *block) {
        const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block));
        const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + size - 1));
        return unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(heads, first), _mm_cmpeq_epi8(tails, last))));
    };
    if (lastStart + 1 - from >= 16) {
        for (; at + 16 <= lastStart + 1; at += 16) {
            for (unsigned mask = candidates(at); mask; mask &= mask - 1) {
                const int bit = __builtin_ctz(mask);
                if (sameBytes(at + bit + 1, wanted + 1, size - 2))
                    return at + bit;
            }
        }
        // The last places, in one block that ends with the last place and overlaps the places
        // already looked at.
        if (at <= lastStart) {
            const char *const block = lastStart - 15;
            for (unsigned mask = candidates(block) & (0xFFFFu << (at - block)); mask; mask &= mask - 1) {
                const int bit = __builtin_ctz(mask);
                if (sameBytes(block + bit + 1, wanted + 1, size - 2))
                    return block + bit;
            }
        }
        return nullptr;
    }
#endif
    for (; at <= lastStart; ++at) {
        if (at[0] == wanted[0] && at[size - 1] == wanted[size - 1] && sameBytes(at + 1, wanted + 1, size - 2))
            return at;
    }
    return nullptr;
}

bool containsBytes(QByteArrayView haystack, QByteArrayView needle)
{
    return findBytes(haystack.data(), haystack.data() + haystack.size(), needle) != nullptr;
}

} // namespace

FoldedNames::Needle::Needle(const QString &text)
    : m_text(text)
    , m_bytewise(QStringView(text).isValidUtf16())
    , m_hasNul(text.contains(QChar(0)))
{
    if (m_bytewise)
        appendUtf8(m_utf8, text);
}

FoldedNames::FoldedNames(const QStringList &names)
{
    reserve(names.size(), 0);
    for (const QString &name : names)
        append(name);
}

FoldedNames::FoldedNames(std::initializer_list<QString> names)
{
    reserve(qsizetype(names.size()), 0);
    for (const QString &name : names)
        append(name);
}

void FoldedNames::reserve(qsizetype count, qsizetype bytes)
{
    m_ends.reserve(count);
    m_bytes.reserve(bytes);
}

void FoldedNames::append(QStringView folded)
{
    // At most three bytes per UTF-16 unit, and the NUL.
    const bool fits = quint64(m_bytes.size()) + quint64(folded.size()) * 3 + 1 < std::numeric_limits<quint32>::max();
    if (!fits || !folded.isValidUtf16())
        m_exact.insert(m_ends.size(), folded.toString());
    else
        appendUtf8(m_bytes, folded);
    m_bytes.append('\0');
    m_ends.append(quint32(m_bytes.size()));
}

void FoldedNames::squeeze()
{
    m_bytes.squeeze();
    m_ends.squeeze();
}

QString FoldedNames::at(qsizetype position) const
{
    if (!m_exact.isEmpty()) {
        const auto found = m_exact.constFind(position);
        if (found != m_exact.cend())
            return found.value();
    }
    const QByteArrayView bytes = bytesAt(position);
    return QString::fromUtf8(bytes.data(), bytes.size());
}

QStringList FoldedNames::toList() const
{
    QStringList names;
    names.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        names.append(at(i));
    return names;
}

bool FoldedNames::contains(qsizetype position, const Needle &needle) const
{
    if (!needle.m_bytewise || (!m_exact.isEmpty() && m_exact.contains(position)))
        return at(position).contains(needle.m_text);
    return containsBytes(bytesAt(position), needle.m_utf8);
}

bool FoldedNames::startsWith(qsizetype position, const Needle &needle) const
{
    if (!needle.m_bytewise || (!m_exact.isEmpty() && m_exact.contains(position)))
        return at(position).startsWith(needle.m_text);
    return bytesAt(position).startsWith(needle.m_utf8);
}

std::vector<qsizetype> FoldedNames::positionsContaining(const Needle &needle) const
{
    std::vector<qsizetype> positions;
    if (!needle.m_bytewise || needle.m_hasNul || needle.m_utf8.isEmpty()) {
        for (qsizetype i = 0; i < size(); ++i) {
            if (contains(i, needle))
                positions.push_back(i);
        }
        return positions;
    }

    // One walk over the whole buffer: each match names the position whose bytes hold it (a match
    // cannot run over a NUL), and the walk goes on after that name.
    const char *const begin = m_bytes.constData();
    const char *const end = begin + m_bytes.size();
    const QByteArrayView wanted = needle.m_utf8;
    const char *from = begin;
    qsizetype position = 0;
    while (from < end) {
        const char *found = findBytes(from, end, wanted);
        if (!found)
            break;
        const quint32 offset = quint32(found - begin);
        // The first name that ends after the match: a search that starts where the last match
        // was and doubles its step, as matches mostly come a few names apart.
        qsizetype step = 1;
        while (position + step < m_ends.size() && m_ends.at(position + step) <= offset)
            step *= 2;
        const auto first = m_ends.cbegin() + position + step / 2;
        const auto last = m_ends.cbegin() + std::min(position + step + 1, m_ends.size());
        position = std::upper_bound(first, last, offset) - m_ends.cbegin();
        positions.push_back(position);
        from = begin + m_ends.at(position);
        ++position;
    }

    // The names outside the buffer have an empty place in it, so no match above names them.
    if (!m_exact.isEmpty()) {
        const qsizetype before = qsizetype(positions.size());
        for (auto it = m_exact.cbegin(); it != m_exact.cend(); ++it) {
            if (it.value().contains(needle.m_text))
                positions.push_back(it.key());
        }
        if (qsizetype(positions.size()) != before)
            std::sort(positions.begin(), positions.end());
    }
    return positions;
}

qsizetype FoldedNames::heapBytes() const
{
    qsizetype bytes = m_bytes.capacity() + m_ends.capacity() * qsizetype(sizeof(quint32));
    for (const QString &name : m_exact)
        bytes += name.capacity() * 2;
    return bytes;
}

bool operator==(const FoldedNames &names, const QStringList &list)
{
    if (names.size() != list.size())
        return false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (names.at(i) != list.at(i))
            return false;
    }
    return true;
}
