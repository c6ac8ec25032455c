#include "sources/M3UParser.h"

#include "sources/PlaylistEntries.h"
#include "sources/PlaylistText.h"

using namespace PlaylistText;

namespace {

inline bool isKeySeparator(char16_t c)
{
    return c == u' ' || c == u':' || c == u',';
}

// Calls found(key, value) for every `key="value"` of the line, in order. The key runs from just
// after the nearest blank, colon or comma before the "=" (values included in that search), so
// the separator position is carried along instead of searched for backwards.
template<typename Found>
void forEachAttribute(QStringView line, Found &&found)
{
    const qsizetype size = line.size();
    qsizetype lastSeparator = -1;
    qsizetype i = 0;
    while (i < size) {
        const char16_t c = line[i].unicode();
        if (c == u'=' && i + 1 < size && line[i + 1] == u'"') {
            const QStringView key = line.sliced(lastSeparator + 1, i - lastSeparator - 1);
            const qsizetype valueStart = i + 2;
            qsizetype j = valueStart;
            while (j < size && line[j] != u'"') {
                if (isKeySeparator(line[j].unicode()))
                    lastSeparator = j;
                ++j;
            }
            if (!key.isEmpty())
                found(key, line.sliced(valueStart, j - valueStart));
            i = j + 1;
            continue;
        }
        if (isKeySeparator(c))
            lastSeparator = i;
        ++i;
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

// What an "#EXTINF" (and "#EXTGRP") line leaves for the address line that follows.
struct Pending
{
    QStringView title;
    std::optional<QStringView> groupTitleAttribute;
    std::optional<QStringView> tvgName;
    std::optional<QStringView> tvgLogo;
    std::optional<QStringView> tvgID;
    std::optional<QStringView> tvgChannelNumber;
    std::optional<QStringView> group;

    void clearAttributes()
    {
        tvgName.reset();
        tvgLogo.reset();
        tvgID.reset();
        tvgChannelNumber.reset();
        groupTitleAttribute.reset();
    }
    void clear()
    {
        clearAttributes();
        title = {};
        group.reset();
    }
};

void readExtinf(QStringView line, Pending &pending)
{
    pending.clearAttributes();
    forEachAttribute(line, [&pending](QStringView key, QStringView value) {
        if (!startsWithCaseless(key, QLatin1StringView("tvg-"))) {
            if (equalsCaseless(key, QLatin1StringView("group-title")))
                pending.groupTitleAttribute = value;
            return;
        }
        const QStringView rest = key.sliced(4);
        if (equalsCaseless(rest, QLatin1StringView("name")))
            pending.tvgName = value;
        else if (equalsCaseless(rest, QLatin1StringView("logo")))
            pending.tvgLogo = value;
        else if (equalsCaseless(rest, QLatin1StringView("id")))
            pending.tvgID = value;
        else if (equalsCaseless(rest, QLatin1StringView("chno")))
            pending.tvgChannelNumber = value;
    });
    pending.title = displayTitleView(line);
    pending.group = pending.groupTitleAttribute;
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
                    pending.group = trimmed(line.sliced(colon + 1));
            }
            return;
        }

        const std::optional<PlaylistEntries::Address> address = PlaylistEntries::parseAddress(line);
        if (!address) {
            ++rejected;
            pending.clear();
            return;
        }
        const qsizetype number = maker.next();
        QString name;
        if (!pending.title.isEmpty())
            name = pending.title.toString();
        else if (pending.tvgName)
            name = pending.tvgName->toString();
        else
            name = defaultNamePrefix + QString::number(number);

        const MediaKind kind = PlaylistParser::classifyPath(address->path, pending.group, name);
        QStringView groupName = pending.group ? trimmed(*pending.group) : QStringView();
        if (groupName.isEmpty())
            groupName = noCategory;
        MediaItem item = maker.item(kind, name, *address, maker.group(groupName));

        if (pending.tvgLogo) {
            const QStringView logo = trimmed(*pending.tvgLogo);
            if (!logo.isEmpty()) {
                if (std::optional<PlaylistEntries::Address> logoAddress = PlaylistEntries::parseAddress(logo))
                    item.logo = std::move(logoAddress->url);
            }
        }
        if (pending.tvgID)
            item.epgChannelID = pending.tvgID->toString();
        if (pending.tvgChannelNumber)
            item.number = decimalInteger(*pending.tvgChannelNumber);

        result.items.append(std::move(item));
        pending.clear();
    });

    if (stats)
        stats->rejected = rejected;
    return result;
}

} // namespace M3UParser
