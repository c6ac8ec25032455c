/*
 * Converts history entries to and from their JSON form, builds their display key and
 * remaining-time text, and switches panel stream addresses between stored and playable form.
 * fromJson reads every field through one StrictObject and checks ok() only afterwards, so any bad
 * field drops the entry, and listFromJson drops the whole list on one bad entry.
 * withStrippedAddress and withRebuiltAddress both act only on xtream playlists and leave every
 * other field as copied.
 */
#include "model/RecentEntry.h"

#include "foundation/Localized.h"
#include "model/Hashing.h"
#include "model/JsonFields.h"
#include "model/PanelStreamAddress.h"
#include "model/UUIDText.h"

#include <QJsonArray>

#include <cmath>
#include <initializer_list>

using namespace Qt::StringLiterals;
using namespace JsonFields;

namespace {

// Fills the "%d" placeholders of a localised format in order. Done by hand rather than through printf so
// that a format from the text table can never read arguments that are not there.
QString withWholeNumbers(QString format, std::initializer_list<qint64> numbers)
{
    // Searching resumes after the inserted text, so a filled placeholder is never matched again:
    // with "quedan %d h %d min" and {1, 30}, the first "%d" at 7 becomes "1", the search resumes
    // at 8 and finds the second. Numbers beyond the placeholders are ignored, and placeholders
    // beyond the numbers stay as "%d".
    qsizetype from = 0;
    for (qint64 number : numbers) {
        const qsizetype at = format.indexOf("%d"_L1, from);
        if (at < 0)
            break;
        const QString text = QString::number(number);
        format.replace(at, 2, text);
        from = at + text.size();
    }
    return format;
}

} // namespace

QString RecentEntry::id() const
{
    return uuidText(playlistID) + QLatin1Char('|') + itemID;
}

std::optional<QString> RecentEntry::remainingText() const
{
    // Titles lasting a minute or less never get a remaining-time text, whatever the position.
    if (duration <= 60)
        return std::nullopt;
    const double remaining = duration - position;
    // A non-finite result, such as one from a NaN position, gives no text, and neither does 30
    // seconds or less left.
    if (!std::isfinite(remaining) || remaining <= 30)
        return std::nullopt;
    // Rounded to whole minutes before choosing the form: 3570 s left is 59.5, rounded to 60, so it
    // reads "quedan 1 h" rather than 60 min; 4800 s gives 80, shown as "quedan 1 h 20 min".
    const auto minutes = qint64(std::round(remaining / 60));
    if (minutes < 60)
        return withWholeNumbers(L("quedan %d min"), { std::max<qint64>(minutes, 1) });
    if (minutes % 60 != 0)
        return withWholeNumbers(L("quedan %d h %d min"), { minutes / 60, minutes % 60 });
    return withWholeNumbers(L("quedan %d h"), { minutes / 60 });
}

RecentEntry RecentEntry::withStrippedAddress(const Playlist &playlist) const
{
    RecentEntry entry = *this;
    // Only panel playlists change; for any other kind the copy keeps url exactly as it was.
    if (playlist.kind == PlaylistKind::xtream)
        entry.url = PanelStreamAddress::stripped(url);
    return entry;
}

RecentEntry RecentEntry::withRebuiltAddress(const Playlist &playlist, const QString &password) const
{
    RecentEntry entry = *this;
    // The user name comes from the playlist, but the password must be passed in, since the
    // playlist value does not supply it here.
    if (playlist.kind == PlaylistKind::xtream)
        entry.url = PanelStreamAddress::rebuilt(url, playlist.username, password);
    return entry;
}

QJsonObject RecentEntry::toJson() const
{
    QJsonObject object { { "playlistID"_L1, identifierValue(playlistID) }, { "itemID"_L1, itemID }, { "title"_L1, title },
        { "kind"_L1, mediaKindRaw(kind) }, { "url"_L1, addressValue(url) }, { "position"_L1, numberValue(position) },
        { "duration"_L1, numberValue(duration) }, { "watchedAt"_L1, instantValue(watchedAt) } };
    // The optional fields go through the put helpers, matching the optional readers in fromJson,
    // while the required ones above are always written.
    putAddress(object, "logo"_L1, logo);
    putText(object, "seriesItemID"_L1, seriesItemID);
    putWhole(object, "seasonNumber"_L1, seasonNumber);
    putWhole(object, "episodeNumber"_L1, episodeNumber);
    return object;
}

std::optional<RecentEntry> RecentEntry::fromJson(const QJsonValue &value)
{
    StrictObject object(value);
    RecentEntry entry;
    entry.playlistID = object.identifier("playlistID"_L1);
    entry.itemID = object.text("itemID"_L1);
    entry.title = object.text("title"_L1);
    entry.kind = object.enumeration("kind"_L1, &mediaKindFromRaw);
    entry.logo = object.optionalAddress("logo"_L1);
    entry.url = object.address("url"_L1);
    entry.position = object.number("position"_L1);
    entry.duration = object.number("duration"_L1);
    entry.watchedAt = object.instant("watchedAt"_L1);
    entry.seriesItemID = object.optionalText("seriesItemID"_L1);
    entry.seasonNumber = object.optionalWhole("seasonNumber"_L1);
    entry.episodeNumber = object.optionalWhole("episodeNumber"_L1);
    // One check after all reads: a failure in any field, required or optional, makes the whole
    // entry unreadable.
    if (!object.ok())
        return std::nullopt;
    return entry;
}

std::optional<QList<RecentEntry>> RecentEntry::listFromJson(const QJsonValue &value)
{
    // A non-array yields nothing, an empty array yields an empty list, and the first entry that
    // fails discards the entries already read.
    if (!value.isArray())
        return std::nullopt;
    QList<RecentEntry> entries;
    for (const QJsonValue &item : value.toArray()) {
        std::optional<RecentEntry> entry = fromJson(item);
        if (!entry)
            return std::nullopt;
        entries.append(std::move(*entry));
    }
    return entries;
}

QJsonValue RecentEntry::listToJson(const QList<RecentEntry> &entries)
{
    QJsonArray array;
    // Array order follows list order, so a write and read round trip keeps the history's order.
    for (const RecentEntry &entry : entries)
        array.append(entry.toJson());
    return array;
}

size_t qHash(const RecentEntry &entry, size_t seed)
{
    // Every member that the defaulted == compares is mixed in across two chained qHashMulti calls,
    // the optional ones through qHashOptional, so equal entries hash alike.
    seed = qHashMulti(seed, entry.playlistID, entry.itemID, entry.title, entry.kind, qHashOptional(entry.logo), entry.url);
    return qHashMulti(seed, entry.position, entry.duration, entry.watchedAt, qHashOptional(entry.seriesItemID),
        qHashOptional(entry.seasonNumber), qHashOptional(entry.episodeNumber));
}
