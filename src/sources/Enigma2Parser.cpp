/*
 * Turns the lines of an Enigma2 bouquet into playlist entries. A #NAME line sets the group for the
 * entries after it, and each #SERVICE line whose eleventh colon field holds an http address
 * becomes an entry. A #DESCRIPTION line may rename the entry just before it. Names go through
 * cleanedDisplayName, and services without a usable address are counted as rejected instead of
 * being kept.
 */
#include "sources/Enigma2Parser.h"

#include "foundation/Localized.h"
#include "sources/PlaylistEntries.h"
#include "sources/PlaylistText.h"

using namespace PlaylistText;

namespace {

// The text after the first `fieldCount` colon-separated fields, or nothing when there are fewer.
std::optional<QStringView> afterFields(QStringView text, int fieldCount)
{
    // Example: with fieldCount 2, 'a:b:c:d' skips two colons and yields 'c:d', while 'a:b' has
    // only one colon and yields nothing.
    qsizetype at = 0;
    for (int field = 0; field < fieldCount; ++field) {
        const qsizetype colon = text.indexOf(u':', at);
        if (colon < 0)
            return std::nullopt;
        at = colon + 1;
    }
    return text.sliced(at);
}

// The 11th field, and the text after it when there is a 12th (nothing with exactly 11 fields).
struct ServiceFields
{
    QStringView address;
    std::optional<QStringView> name;
};

std::optional<ServiceFields> serviceFields(QStringView service)
{
    // Example: after ten fields, 'http%3a//h/x:News' gives the address 'http%3a//h/x' and the name
    // 'News'.
    const std::optional<QStringView> fromAddress = afterFields(service, 10);
    if (!fromAddress)
        return std::nullopt;
    const qsizetype colon = fromAddress->indexOf(u':');
    if (colon < 0)
        return ServiceFields{*fromAddress, std::nullopt};
    return ServiceFields{fromAddress->first(colon), fromAddress->sliced(colon + 1)};
}

// Removes a trailing "(TV)" or "(RADIO)", in any case, with the blanks around it.
void removeKindSuffix(QString &name)
{
    qsizetype end = name.size();
    // Example: 'News (TV) ' ends at 9 past the trailing blank, the word 'TV' starts at 6 behind
    // '(' at 5, and cutting the blank before it leaves 'News'.
    while (end > 0 && isSpace(name[end - 1].unicode()))
        --end;
    if (end == 0 || name[end - 1] != u')')
        return;
    const QStringView inner = QStringView(name).first(end - 1);
    for (const QLatin1StringView word : {QLatin1StringView("tv"), QLatin1StringView("radio")}) {
        const qsizetype wordStart = inner.size() - word.size();
        // A wordStart below 1 leaves no room for the '('. A bare '(TV)' has it at 0, which leaves
        // an empty name.
        if (wordStart < 1 || inner[wordStart - 1] != u'(' || !equalsCaseless(inner.sliced(wordStart), word))
            continue;
        qsizetype cut = wordStart - 1;
        while (cut > 0 && isSpace(name[cut - 1].unicode()))
            --cut;
        name.truncate(cut);
        return;
    }
}

} // namespace

namespace Enigma2Parser {

QString cleanedDisplayName(QStringView name)
{
    // Text that does not percent-decode is kept as given. The suffix is removed after '_' has
    // become blanks, so 'BBC_(TV)' also loses it.
    QString cleaned = percentDecoded(name).value_or(name.toString());
    cleaned.replace(u'_', u' ');
    removeKindSuffix(cleaned);
    return trimmed(cleaned).toString();
}

PlaylistParseResult parse(QStringView text, PlaylistReadStats *stats)
{
    PlaylistParseResult result;
    PlaylistEntries::Maker maker;
    QString currentGroup = PlaylistParser::noCategoryName();
    qsizetype pending = -1; // the entry a "#DESCRIPTION" line may still name
    qsizetype rejected = 0;

    forEachLine(text, [&](QStringView line) {
        if (startsWithCaseless(line, QLatin1StringView("#NAME"))) {
            // 5, 12 and 8 below are the lengths of the markers, so only the text after each one is
            // read. A #NAME with nothing after it keeps the current group.
            const QStringView bouquetName = trimmed(line.sliced(5));
            if (!bouquetName.isEmpty())
                currentGroup = cleanedDisplayName(bouquetName);
            return;
        }
        if (startsWithCaseless(line, QLatin1StringView("#DESCRIPTION"))) {
            const QStringView description = trimmed(line.sliced(12));
            if (pending >= 0 && !description.isEmpty()) {
                MediaItem &item = result.items[pending];
                // Only a name starting with 'Canal ', as made for services without one, is
                // replaced.
                if (item.name.toString().startsWith(QLatin1StringView("Canal ")))
                    item.name = description.toString();
            }
            // Any #DESCRIPTION line ends the chance, so a second one cannot rename the entry
            // again.
            pending = -1;
            return;
        }
        if (!startsWithCaseless(line, QLatin1StringView("#SERVICE")))
            return;

        const std::optional<ServiceFields> fields = serviceFields(trimmed(line.sliced(8)));
        // A service line with fewer than eleven fields is skipped without being counted as
        // rejected.
        if (!fields)
            return;
        // Receiver services (DVB references) carry no address: they are not entries here.
        if (!containsCaseless(fields->address, QLatin1StringView("http"))) {
            ++rejected;
            return;
        }
        const QString decoded = percentDecoded(fields->address).value_or(fields->address.toString());
        const std::optional<PlaylistEntries::Address> address = maker.addresses.address(decoded);
        if (!address) {
            ++rejected;
            return;
        }

        const qsizetype number = maker.next();
        const QStringView givenName = fields->name ? trimmed(*fields->name) : QStringView();
        const QString name =
            cleanedDisplayName(givenName.isEmpty() ? QString(QStringLiteral("Canal ") + QString::number(number)) : givenName.toString());
        const MediaKind kind = PlaylistParser::classifyPath(address->path, QStringView(currentGroup), name);
        MediaItem item = maker.item(kind, name, *address, maker.group(currentGroup));
        item.number = number;
        pending = result.items.size();
        result.items.append(std::move(item));
    });

    // This check is case-sensitive, unlike the per-line markers.
    if (result.items.isEmpty() && text.contains(QLatin1StringView("#SERVICE"))) {
        result.warnings.append(L("Se encontraron líneas #SERVICE pero ninguna traía una dirección http. Los bouquets que apuntan a "
                                 "servicios DVB del receptor no se pueden reproducir desde este equipo."));
    }
    if (stats)
        stats->rejected = rejected;
    return result;
}

} // namespace Enigma2Parser
