#include "sources/M3UParser.h"

#include "sources/PlaylistEntries.h"
#include "sources/PlaylistText.h"
#include "sources/LongListReserve.h"
#include "sources/PlaylistTextUtf8.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace PlaylistText;

namespace {

inline bool isKeySeparator(char c)
{
    return c == char(' ') || c == char(':') || c == char(',');
}

// The bytes of `word` that are zero, each as its top bit, exactly (no borrow runs into the next byte).
inline quint64 zeroBytes(quint64 word)
{
    constexpr quint64 low7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((word & low7) + low7) | word | low7);
}

// The last blank, colon or comma in [begin, end), or -1. Eight bytes at a time: the key before every
// "=" of a line is searched.
qsizetype lastKeySeparator(std::string_view line, qsizetype begin, qsizetype end)
{
    constexpr quint64 ones = 0x0101010101010101ull;
    while (end - begin >= 8) {
        quint64 word;
        std::memcpy(&word, line.data() + end - 8, 8);
        const quint64 found = zeroBytes(word ^ (ones * ' ')) | zeroBytes(word ^ (ones * ':')) | zeroBytes(word ^ (ones * ','));
        if (found)
            return end - 8 + (63 - __builtin_clzll(found)) / 8;
        end -= 8;
    }
    for (qsizetype i = end - 1; i >= begin; --i) {
        if (isKeySeparator(line[size_t(i)]))
            return i;
    }
    return -1;
}

// Sixteen bytes at a time, in line: what is searched for is most often a few bytes away, where a call
// into the C library costs more than the search.
qsizetype indexOf(std::string_view line, char c, qsizetype from)
{
    const qsizetype size = qsizetype(line.size());
    const char *const data = line.data();
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c);
    for (; size - from >= 16; from += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + from));
        if (const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted)))
            return from + __builtin_ctz(unsigned(found));
    }
#endif
    for (; from < size; ++from) {
        if (data[from] == c)
            return from;
    }
    return -1;
}

qsizetype lastIndexOf(std::string_view line, char c)
{
    const void *at = line.empty() ? nullptr : memrchr(line.data(), c, line.size());
    return at ? static_cast<const char *>(at) - line.data() : -1;
}

// The attributes the reader keeps.
enum class Key { other, tvgName, tvgLogo, tvgID, tvgChannelNumber, group };

// One of the attribute names the reader keeps, as lists nearly always write it; nothing for any other name.
inline std::optional<Key> usualKey(std::string_view key)
{
    switch (key.size()) {
    case 6:
        if (key == "tvg-id")
            return Key::tvgID;
        break;
    case 8:
        if (key == "tvg-name")
            return Key::tvgName;
        if (key == "tvg-logo")
            return Key::tvgLogo;
        if (key == "tvg-chno")
            return Key::tvgChannelNumber;
        break;
    case 11:
        if (key == "group-title")
            return Key::group;
        break;
    default:
        break;
    }
    return std::nullopt;
}

// Calls found(key, value, usual) for every `key="value"` of the line, in order, `usual` being what
// `usualKey` gives for the key when it has been asked already. The key runs from just
// after the nearest blank, colon or comma before the "=" (the text of earlier values included),
// or from the start of the line. Each character is looked at a bounded number of times, so a
// hostile line of a million "=" costs no more than reading it: a value is only searched for a
// separator when the text between it and the next key holds none.
template<typename Found>
void forEachAttribute(std::string_view line, Found &&found)
{
    const qsizetype size = qsizetype(line.size());
    qsizetype lastSeparator = -1; // the nearest separator before the value not yet searched
    qsizetype unsearchedBegin = 0; // that value, not searched for separators yet
    qsizetype unsearchedEnd = 0;
    qsizetype scanned = 0;
    qsizetype equals = indexOf(line, char('='), 0);
    while (equals >= 0) {
        if (equals + 1 >= size)
            break;
        if (line[size_t(equals + 1)] != char('"')) {
            equals = indexOf(line, char('='), equals + 1);
            continue;
        }
        std::optional<Key> usual;
        if (scanned > 0 && isKeySeparator(line[size_t(scanned)])
            && (usual = usualKey(line.substr(size_t(scanned + 1), size_t(equals - scanned - 1))))) {
            // The usual names hold no separator: the one just before them is the last.
            lastSeparator = scanned;
        } else if (const qsizetype separator = lastKeySeparator(line, scanned, equals); separator >= 0) {
            lastSeparator = separator;
        } else if (const qsizetype inValue = lastKeySeparator(line, unsearchedBegin, unsearchedEnd); inValue >= 0) {
            lastSeparator = inValue;
        }
        const std::string_view key = line.substr(size_t(lastSeparator + 1), size_t(equals - lastSeparator - 1));
        const qsizetype valueStart = equals + 2;
        qsizetype valueEnd = indexOf(line, char('"'), valueStart);
        if (valueEnd < 0)
            valueEnd = size;
        if (!key.empty())
            found(key, line.substr(size_t(valueStart), size_t(valueEnd - valueStart)), usual);
        unsearchedBegin = valueStart;
        unsearchedEnd = valueEnd;
        scanned = valueEnd + 1;
        if (scanned >= size)
            break;
        equals = indexOf(line, char('='), scanned);
    }
}

// What follows the first comma after the last quote, or the last comma when there is no quote
// (or no comma after it), untrimmed; nothing when there is no such comma.
std::optional<std::string_view> displayTitleSpan(std::string_view line)
{
    const qsizetype lastQuote = lastIndexOf(line, char('"'));
    if (lastQuote >= 0) {
        const qsizetype comma = indexOf(line, char(','), lastQuote + 1);
        if (comma >= 0)
            return line.substr(size_t(comma + 1));
    }
    const qsizetype lastComma = lastIndexOf(line, char(','));
    if (lastComma < 0)
        return std::nullopt;
    return line.substr(size_t(lastComma + 1));
}

// An attribute value as it stands in the line; an empty value is still a value.
struct Attribute
{
    std::string_view value;
    bool present = false;

    void set(std::string_view text)
    {
        value = text;
        present = true;
    }
};

// What an "#EXTINF" (and "#EXTGRP") line leaves for the address line that follows.
struct Pending
{
    std::string_view title;
    Attribute tvgName;
    Attribute tvgLogo;
    Attribute tvgID;
    Attribute tvgChannelNumber;
    Attribute group;

    void clear() { *this = Pending(); }
};

// ASCII letters compared lower-cased; both texts ASCII.
bool asciiEqualsCaseless(std::string_view text, std::string_view asciiLower)
{
    if (text.size() != asciiLower.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const uchar c = uchar(text[i]);
        if (((c >= 'A' && c <= 'Z') ? c + 32 : c) != uchar(asciiLower[i]))
            return false;
    }
    return true;
}

// The key of an all-ASCII attribute name that `usualKey` did not know, its letters compared in either case.
Key asciiKey(std::string_view key)
{
    switch (key.size()) {
    case 6:
        return asciiEqualsCaseless(key, "tvg-id") ? Key::tvgID : Key::other;
    case 8:
        if (!asciiEqualsCaseless(key.substr(0, 4), "tvg-"))
            return Key::other;
        if (asciiEqualsCaseless(key.substr(4), "name"))
            return Key::tvgName;
        if (asciiEqualsCaseless(key.substr(4), "logo"))
            return Key::tvgLogo;
        if (asciiEqualsCaseless(key.substr(4), "chno"))
            return Key::tvgChannelNumber;
        return Key::other;
    case 11:
        return asciiEqualsCaseless(key, "group-title") ? Key::group : Key::other;
    default:
        return Key::other;
    }
}

// Any attribute name: letters beyond ASCII lower-case as PlaylistText::folded does, so that one of
// them (the Kelvin sign) stands for an ASCII letter.
Key keyOf(std::string_view key)
{
    if (const std::optional<Key> usual = usualKey(key))
        return *usual;
    uchar any = 0;
    for (const char c : key)
        any |= uchar(c);
    if (any < 0x80)
        return asciiKey(key);
    const qsizetype prefix = PlaylistTextUtf8::caselessPrefixLength(key, "tvg-");
    if (prefix < 0)
        return PlaylistTextUtf8::equalsCaseless(key, "group-title") ? Key::group : Key::other;
    const std::string_view rest = key.substr(size_t(prefix));
    if (PlaylistTextUtf8::equalsCaseless(rest, "name"))
        return Key::tvgName;
    if (PlaylistTextUtf8::equalsCaseless(rest, "logo"))
        return Key::tvgLogo;
    if (PlaylistTextUtf8::equalsCaseless(rest, "id"))
        return Key::tvgID;
    if (PlaylistTextUtf8::equalsCaseless(rest, "chno"))
        return Key::tvgChannelNumber;
    return Key::other;
}

void readExtinf(std::string_view line, Pending &pending)
{
    Pending extinf;
    forEachAttribute(line, [&extinf](std::string_view key, std::string_view value, std::optional<Key> usual) {
        switch (usual ? *usual : keyOf(key)) {
        case Key::tvgName:
            extinf.tvgName.set(value);
            break;
        case Key::tvgLogo:
            extinf.tvgLogo.set(value);
            break;
        case Key::tvgID:
            extinf.tvgID.set(value);
            break;
        case Key::tvgChannelNumber:
            extinf.tvgChannelNumber.set(value);
            break;
        case Key::group:
            extinf.group.set(value);
            break;
        case Key::other:
            break;
        }
    });
    if (const std::optional<std::string_view> title = displayTitleSpan(line))
        extinf.title = PlaylistTextUtf8::trimmed(*title);
    // The attributes, title and group of an earlier "#EXTINF" or "#EXTGRP" are all replaced.
    pending = extinf;
}

// "Sin categoría" in the list's own encoding, for entries without a group.
constexpr std::string_view noCategoryUtf8("Sin categor\xC3\xAD" "a");

// A text of the list (valid UTF-8, as every line the reader is handed) as `PlaylistTextUtf8::toQString`
// reads it, kept as UTF-8 in the list's arena.
PackedText keptPackedText(TextArena &texts, std::string_view text)
{
    if (text.substr(0, 3) == std::string_view("\xEF\xBB\xBF"))
        return PackedText(PlaylistTextUtf8::toQString(text));
    return texts.packedValidUtf8(text);
}

} // namespace

namespace M3UParser {

QHash<QString, QString> parseAttributes(QStringView line)
{
    const QByteArray utf8 = line.toUtf8();
    QHash<QString, QString> attributes;
    forEachAttribute(std::string_view(utf8.constData(), size_t(utf8.size())), [&attributes](std::string_view key, std::string_view value, auto) {
        QString lowered = PlaylistTextUtf8::toQString(key);
        for (QChar &c : lowered)
            c = QChar(folded(c.unicode()));
        attributes.insert(lowered, PlaylistTextUtf8::toQString(value));
    });
    return attributes;
}

QString displayTitle(QStringView line)
{
    const QByteArray utf8 = line.toUtf8();
    const std::optional<std::string_view> title = displayTitleSpan(std::string_view(utf8.constData(), size_t(utf8.size())));
    return title ? PlaylistTextUtf8::toQString(PlaylistTextUtf8::trimmed(*title)) : QString();
}

PlaylistParseResult parse(QStringView text, PlaylistReadStats *stats)
{
    const QByteArray utf8 = text.toUtf8();
    return parseUtf8(utf8, stats);
}

PlaylistParseResult parseUtf8(QByteArrayView utf8, PlaylistReadStats *stats)
{
    return parseCheckedUtf8(utf8, stats).value_or(PlaylistParseResult());
}

std::optional<PlaylistParseResult> parseCheckedUtf8(QByteArrayView bytes, PlaylistReadStats *stats)
{
    const std::string_view text(bytes.data(), size_t(bytes.size()));
    PlaylistParseResult result;
    PlaylistEntries::Maker maker;
    Pending pending;
    qsizetype rejected = 0;
    PlaylistEntries::AddressPath path;
    path.bytesWillDo = true;
    // The name as the kind rules read it: decoded into `nameUnits`, which grows to the longest name, or the
    // name made for an entry without one.
    std::vector<char16_t> nameUnits;
    QString madeName;
    // Nearly every entry of a list that has titles follows one "#EXTINF". They are counted in the list's
    // first megabytes and room is made for twice as many as that promises for the whole list: counting
    // them all would read every byte once more, which takes as long as the reading itself, and the pages
    // of a reservation that stays unused are never touched. A list that holds more gets room for what is
    // left, counted then. A list of bare addresses grows as it goes.
    constexpr qsizetype countedBytes = qsizetype(4) << 20;
    bool estimated = false;
    if (const qsizetype titled = PlaylistTextUtf8::estimatedExtinfCount(text, countedBytes); titled > 0) {
        estimated = qsizetype(text.size()) > countedBytes;
        reserveLongList(result.items, estimated ? 2 * titled : titled);
    }
    const auto makeRoom = [&result, &estimated, text](std::string_view line) {
        if (!estimated || result.items.size() < result.items.capacity())
            return;
        estimated = false;
        const std::string_view rest = text.substr(size_t(line.data() + line.size() - text.data()));
        reserveLongList(result.items, result.items.size() + PlaylistTextUtf8::countExtinf(rest) + 1);
    };

    const bool valid = PlaylistTextUtf8::forEachLine(text, [&](std::string_view line) {
        if (line[0] == '#') {
            // Lists nearly always write their directives in capitals; the caseless checks are for the rest.
            if (line.substr(0, 7) == "#EXTINF") {
                readExtinf(line, pending);
                return;
            }
            if (PlaylistTextUtf8::startsWithCaseless(line, "#extm3u"))
                return;
            if (PlaylistTextUtf8::startsWithCaseless(line, "#extinf")) {
                readExtinf(line, pending);
                return;
            }
            if (PlaylistTextUtf8::startsWithCaseless(line, "#extgrp")) {
                const size_t colon = line.find(':');
                if (colon != std::string_view::npos)
                    pending.group.set(PlaylistTextUtf8::trimmed(line.substr(colon + 1)));
            }
            return;
        }

        std::optional<AddressText> address = maker.addresses.addressUtf8(line, path);
        if (!address) {
            ++rejected;
            pending.clear();
            return;
        }
        const qsizetype number = maker.next();
        // The name is kept as UTF-8; the kind rules read it as text.
        PackedText name;
        QStringView nameText;
        if (!pending.title.empty() || pending.tvgName.present) {
            const std::string_view title = !pending.title.empty() ? pending.title : pending.tvgName.value;
            name = keptPackedText(maker.texts, title);
            if (nameUnits.size() < title.size())
                nameUnits.resize(title.size());
            nameText = QStringView(nameUnits.data(), PlaylistTextUtf8::writeUtf16(title, nameUnits.data()));
        } else {
            madeName = QLatin1StringView("Canal ") + QString::number(number);
            name = PackedText(madeName);
            nameText = madeName;
        }

        // The kind rules read the group untrimmed; trimming only takes away blanks, which no rule
        // looks at, so the shared trimmed title reads the same.
        const std::string_view groupName = PlaylistTextUtf8::trimmed(pending.group.value);
        const PlaylistEntries::GroupTexts &group = maker.groupUtf8(groupName.empty() ? noCategoryUtf8 : groupName);
        // An empty group has no words, and an entry without a group none either.
        const PlaylistParser::KindWords groupWords = pending.group.present && !groupName.empty() ? group.words : PlaylistParser::KindWords();
        const PlaylistParser::PathFacts pathFacts = path.bytewise
            ? PlaylistParser::pathFacts(QLatin1StringView(path.verbatim->data(), qsizetype(path.verbatim->size())))
            : PlaylistParser::pathFacts(QStringView(path.text));
        const MediaKind kind = PlaylistParser::classifyPath(pathFacts, groupWords, nameText);

        makeRoom(line);
        MediaItem &item = result.items.emplace_back();
        maker.fill(item, kind, std::move(name), std::move(*address), path, group);
        if (pending.tvgLogo.present) {
            const std::string_view logo = PlaylistTextUtf8::trimmed(pending.tvgLogo.value);
            if (!logo.empty())
                item.logo = maker.addresses.urlUtf8(logo);
        }
        if (pending.tvgID.present)
            item.epgChannelID = keptPackedText(maker.texts, pending.tvgID.value);
        if (pending.tvgChannelNumber.present)
            item.number = PlaylistTextUtf8::decimalInteger(pending.tvgChannelNumber.value);
        pending.clear();
    });

    if (!valid)
        return std::nullopt;
    if (stats)
        stats->rejected = rejected;
    return result;
}

} // namespace M3UParser
