#include "sources/M3UParser.h"

#include "sources/PlaylistEntries.h"
#include "sources/PlaylistText.h"

#include <algorithm>

using namespace PlaylistText;

namespace {

inline bool isKeySeparator(char16_t c)
{
    return c == u' ' || c == u':' || c == u',';
}

// The last blank, colon or comma in [begin, end), or -1.
qsizetype lastKeySeparator(QStringView line, qsizetype begin, qsizetype end)
{
    for (qsizetype i = end - 1; i >= begin; --i) {
        if (isKeySeparator(line[i].unicode()))
            return i;
    }
    return -1;
}

// Calls found(key, value) for every `key="value"` of the line, in order. The key runs from just
// after the nearest blank, colon or comma before the "=" (the text of earlier values included),
// or from the start of the line. Each character is looked at a bounded number of times, so a
// hostile line of a million "=" costs no more than reading it.
template<typename Found>
void forEachAttribute(QStringView line, Found &&found)
{
    const qsizetype size = line.size();
    qsizetype lastSeparator = -1; // the nearest separator before `scanned`
    qsizetype scanned = 0;
    qsizetype equals = line.indexOf(u'=');
    while (equals >= 0) {
        if (equals + 1 >= size)
            break;
        if (line[equals + 1] != u'"') {
            equals = line.indexOf(u'=', equals + 1);
            continue;
        }
        if (const qsizetype separator = lastKeySeparator(line, scanned, equals); separator >= 0)
            lastSeparator = separator;
        const QStringView key = line.sliced(lastSeparator + 1, equals - lastSeparator - 1);
        const qsizetype valueStart = equals + 2;
        qsizetype valueEnd = line.indexOf(u'"', valueStart);
        if (valueEnd < 0)
            valueEnd = size;
        if (!key.isEmpty())
            found(key, line.sliced(valueStart, valueEnd - valueStart));
        if (const qsizetype separator = lastKeySeparator(line, valueStart, valueEnd); separator >= 0)
            lastSeparator = separator;
        scanned = valueEnd + 1;
        if (scanned >= size)
            break;
        equals = line.indexOf(u'=', scanned);
    }
}

QStringView displayTitleView(QStringView line)
{
    const qsizetype lastQuote = line.lastIndexOf(u'"');
    if (lastQuote >= 0) {
        const QStringView afterQuote = line.sliced(lastQuote + 1);
        const qsizetype comma = afterQuote.indexOf(u',');
        if (comma >= 0)
            return trimmed(afterQuote.sliced(comma + 1));
    }
    const qsizetype lastComma = line.lastIndexOf(u',');
    if (lastComma < 0)
        return {};
    return trimmed(line.sliced(lastComma + 1));
}

// An attribute value as it stands in the line; an empty value is still a value.
struct Attribute
{
    QStringView value;
    bool present = false;

    void set(QStringView text)
    {
        value = text;
        present = true;
    }
};

// What an "#EXTINF" (and "#EXTGRP") line leaves for the address line that follows.
struct Pending
{
    QStringView title;
    Attribute tvgName;
    Attribute tvgLogo;
    Attribute tvgID;
    Attribute tvgChannelNumber;
    Attribute group;

    void clear() { *this = Pending(); }
};

void readExtinf(QStringView line, Pending &pending)
{
    Pending extinf;
    forEachAttribute(line, [&extinf](QStringView key, QStringView value) {
        if (!startsWithCaseless(key, QLatin1StringView("tvg-"))) {
            if (equalsCaseless(key, QLatin1StringView("group-title")))
                extinf.group.set(value);
            return;
        }
        const QStringView rest = key.sliced(4);
        if (equalsCaseless(rest, QLatin1StringView("name")))
            extinf.tvgName.set(value);
        else if (equalsCaseless(rest, QLatin1StringView("logo")))
            extinf.tvgLogo.set(value);
        else if (equalsCaseless(rest, QLatin1StringView("id")))
            extinf.tvgID.set(value);
        else if (equalsCaseless(rest, QLatin1StringView("chno")))
            extinf.tvgChannelNumber.set(value);
    });
    extinf.title = displayTitleView(line);
    // The attributes, title and group of an earlier "#EXTINF" or "#EXTGRP" are all replaced.
    pending = extinf;
}

} // namespace

namespace M3UParser {

QHash<QString, QString> parseAttributes(QStringView line)
{
    QHash<QString, QString> attributes;
    forEachAttribute(line, [&attributes](QStringView key, QStringView value) {
        QString lowered(key.size(), Qt::Uninitialized);
        for (qsizetype k = 0; k < key.size(); ++k)
            lowered[k] = QChar(folded(key[k].unicode()));
        attributes.insert(lowered, value.toString());
    });
    return attributes;
}

QString displayTitle(QStringView line)
{
    return displayTitleView(line).toString();
}

PlaylistParseResult parse(QStringView text, PlaylistReadStats *stats)
{
    PlaylistParseResult result;
    PlaylistEntries::Maker maker;
    const QString noCategory = PlaylistParser::noCategoryName();
    const QString defaultNamePrefix = QStringLiteral("Canal ");
    Pending pending;
    qsizetype rejected = 0;
    // An entry takes at least two lines in most lists. Reserving for that many keeps the list from
    // being moved as it grows; the pages of a reservation that stays unused are never touched.
    result.items.reserve(std::count(text.cbegin(), text.cend(), u'\n') / 2 + 1);

    forEachLine(text, [&](QStringView line) {
        if (line[0] == u'#') {
            if (startsWithCaseless(line, QLatin1StringView("#EXTM3U")))
                return;
            if (startsWithCaseless(line, QLatin1StringView("#EXTINF"))) {
                readExtinf(line, pending);
                return;
            }
            if (startsWithCaseless(line, QLatin1StringView("#EXTGRP"))) {
                const qsizetype colon = line.indexOf(u':');
                if (colon >= 0)
                    pending.group.set(trimmed(line.sliced(colon + 1)));
            }
            return;
        }

        const std::optional<PlaylistEntries::Address> address = maker.addresses.address(line);
        if (!address) {
            ++rejected;
            pending.clear();
            return;
        }
        const qsizetype number = maker.next();
        QString name;
        if (!pending.title.isEmpty())
            name = pending.title.toString();
        else if (pending.tvgName.present)
            name = pending.tvgName.value.toString();
        else
            name = defaultNamePrefix + QString::number(number);

        const std::optional<QStringView> group = pending.group.present ? std::optional(pending.group.value) : std::nullopt;
        const MediaKind kind = PlaylistParser::classifyPath(address->path, group, name);
        QStringView groupName = trimmed(pending.group.value);
        if (groupName.isEmpty())
            groupName = noCategory;
        MediaItem item = maker.item(kind, name, *address, maker.group(groupName));

        if (pending.tvgLogo.present) {
            const QStringView logo = trimmed(pending.tvgLogo.value);
            if (!logo.isEmpty()) {
                item.logo = maker.addresses.url(logo);
            }
        }
        if (pending.tvgID.present)
            item.epgChannelID = pending.tvgID.value.toString();
        if (pending.tvgChannelNumber.present)
            item.number = decimalInteger(pending.tvgChannelNumber.value);

        result.items.append(std::move(item));
        pending.clear();
    });

    if (stats)
        stats->rejected = rejected;
    return result;
}

} // namespace M3UParser
