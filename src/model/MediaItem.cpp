/*
 * Derives a quality label from an entry's name and converts entries to and from JSON, where the
 * four identity fields are required and every other field is optional and left out when absent.
 * Group and details fields live in shared blocks but are written and read as plain keys of the
 * entry's own object. On each read the group is rebuilt and passed to a pool. The hash walks the
 * same fields, reaching through both blocks.
 */
#include "model/MediaItem.h"

#include "model/Hashing.h"
#include "model/JsonFields.h"

using namespace Qt::StringLiterals;
using namespace JsonFields;

std::optional<QString> MediaItem::qualityTag() const
{
    // Tested in this order, so that "fhd" wins over "hd" and "1080p" over a later "hd".
    static const QLatin1String tokens[]
        = { "2160p"_L1, "4k"_L1, "uhd"_L1, "1080p"_L1, "fhd"_L1, "720p"_L1, "hd"_L1, "576p"_L1, "480p"_L1, "sd"_L1 };
    // Matching is by substring on the lowercased name, so "Movie FHD" passes over 2160p, 4k, uhd
    // and 1080p, then matches "fhd" and gives "FHD".
    const QString lowered = name.toString().toLower();
    for (QLatin1String token : tokens) {
        if (lowered.contains(token))
            return QString(token).toUpper();
    }
    return std::nullopt;
}

QJsonObject MediaItem::toJson() const
{
    QJsonObject object { { "id"_L1, id }, { "streamID"_L1, streamID }, { "name"_L1, name.toString() }, { "kind"_L1, mediaKindRaw(kind) } };
    putAddress(object, "logo"_L1, logo);
    putText(object, "categoryID"_L1, group->categoryID);
    putText(object, "groupTitle"_L1, group->groupTitle);
    putAddress(object, "directURL"_L1, directURL);
    putText(object, "containerExtension"_L1, group->containerExtension);
    putText(object, "epgChannelID"_L1, epgChannelID ? std::optional<QString>(epgChannelID->toString()) : std::nullopt);
    putWhole(object, "number"_L1, number);
    putNumber(object, "rating"_L1, rating);
    putText(object, "plot"_L1, details->plot);
    putText(object, "year"_L1, details->year);
    putText(object, "cast"_L1, details->cast);
    putText(object, "director"_L1, details->director);
    putText(object, "genre"_L1, details->genre);
    putNumber(object, "durationSeconds"_L1, details->durationSeconds);
    putNumber(object, "addedAt"_L1, addedAt);
    putAddress(object, "backdrop"_L1, details->backdrop);
    return object;
}

std::optional<MediaItem> MediaItem::fromJson(const QJsonValue &value)
{
    // This call gets a pool of its own, so the entry's group block is shared with no other entry.
    MediaGroupPool groups;
    return fromJson(value, groups);
}

std::optional<MediaItem> MediaItem::fromJson(const QJsonValue &value, MediaGroupPool &groups)
{
    StrictObject object(value);
    MediaItem item;
    item.id = object.text("id"_L1);
    item.streamID = object.text("streamID"_L1);
    item.name = object.text("name"_L1);
    item.kind = object.enumeration("kind"_L1, &mediaKindFromRaw);
    item.logo = object.optionalAddressText("logo"_L1);
    MediaGroup group { .categoryID = object.optionalText("categoryID"_L1), .groupTitle = object.optionalText("groupTitle"_L1) };
    item.directURL = object.optionalAddressText("directURL"_L1);
    group.containerExtension = object.optionalText("containerExtension"_L1);
    item.epgChannelID = object.optionalText("epgChannelID"_L1);
    item.number = object.optionalWhole("number"_L1);
    item.rating = object.optionalNumber("rating"_L1);
    item.details.set(&MediaDetails::plot, object.optionalText("plot"_L1));
    item.details.set(&MediaDetails::year, object.optionalText("year"_L1));
    item.details.set(&MediaDetails::cast, object.optionalText("cast"_L1));
    item.details.set(&MediaDetails::director, object.optionalText("director"_L1));
    item.details.set(&MediaDetails::genre, object.optionalText("genre"_L1));
    item.details.set(&MediaDetails::durationSeconds, object.optionalNumber("durationSeconds"_L1));
    item.addedAt = object.optionalNumber("addedAt"_L1);
    item.details.set(&MediaDetails::backdrop, object.optionalAddressText("backdrop"_L1));
    // The group goes to the pool only once the whole record has read well, so a rejected entry
    // leaves no block in the pool.
    if (!object.ok())
        return std::nullopt;
    item.group = groups.shared(std::move(group));
    return item;
}

size_t qHash(const MediaItem &item, size_t seed)
{
    // The hash is built in two rounds, with the first result seeding the second; group and details
    // fields are hashed by value through their blocks, not by block.
    seed = qHashMulti(seed, item.id, item.streamID, item.name, item.kind, qHashOptional(item.logo), qHashOptional(item.group->categoryID),
        qHashOptional(item.group->groupTitle), qHashOptional(item.directURL), qHashOptional(item.group->containerExtension),
        qHashOptional(item.epgChannelID));
    const MediaDetails &details = *item.details;
    return qHashMulti(seed, qHashOptional(item.number), qHashOptional(item.rating), qHashOptional(details.plot),
        qHashOptional(details.year), qHashOptional(details.cast), qHashOptional(details.director), qHashOptional(details.genre),
        qHashOptional(details.durationSeconds), qHashOptional(item.addedAt), qHashOptional(details.backdrop));
}
