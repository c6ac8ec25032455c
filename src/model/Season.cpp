/*
 * Converts episodes and seasons to and from JSON and hashes them; a season's JSON holds its
 * episodes as an array of episode objects. Both fromJson functions read every field through a
 * StrictObject and check ok() only afterwards, and a season is rejected outright if any one of its
 * episodes fails to read.
 */
#include "model/Season.h"

#include "model/Hashing.h"
#include "model/JsonFields.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;
using namespace JsonFields;

QJsonObject Episode::toJson() const
{
    QJsonObject object { { "id"_L1, id }, { "episodeID"_L1, episodeID }, { "title"_L1, title }, { "seasonNumber"_L1, seasonNumber },
        { "episodeNumber"_L1, episodeNumber }, { "containerExtension"_L1, containerExtension } };
    // plot, durationSeconds and still are the optional fields, written through the put helpers and
    // read back by the optional readers in fromJson.
    putText(object, "plot"_L1, plot);
    putNumber(object, "durationSeconds"_L1, durationSeconds);
    putAddress(object, "still"_L1, still);
    return object;
}

std::optional<Episode> Episode::fromJson(const QJsonValue &value)
{
    StrictObject object(value);
    Episode episode;
    episode.id = object.text("id"_L1);
    episode.episodeID = object.text("episodeID"_L1);
    episode.title = object.text("title"_L1);
    episode.seasonNumber = object.whole("seasonNumber"_L1);
    episode.episodeNumber = object.whole("episodeNumber"_L1);
    episode.containerExtension = object.text("containerExtension"_L1);
    episode.plot = object.optionalText("plot"_L1);
    episode.durationSeconds = object.optionalNumber("durationSeconds"_L1);
    episode.still = object.optionalAddress("still"_L1);
    if (!object.ok())
        return std::nullopt;
    return episode;
}

size_t qHash(const Episode &episode, size_t seed)
{
    return qHashMulti(seed, episode.id, episode.episodeID, episode.title, episode.seasonNumber, episode.episodeNumber,
        episode.containerExtension, qHashOptional(episode.plot), qHashOptional(episode.durationSeconds), qHashOptional(episode.still));
}

QJsonObject Season::toJson() const
{
    QJsonArray list;
    for (const Episode &episode : episodes)
        list.append(episode.toJson());
    return QJsonObject { { "id"_L1, id }, { "number"_L1, number }, { "name"_L1, name }, { "episodes"_L1, list } };
}

std::optional<Season> Season::fromJson(const QJsonValue &value)
{
    StrictObject object(value);
    Season season;
    season.id = object.text("id"_L1);
    season.number = object.whole("number"_L1);
    season.name = object.text("name"_L1);
    // Both checks are needed: ok() covers a missing key or an earlier failed field, and isArray()
    // rejects an episodes value of another type.
    const QJsonValue list = object.required("episodes"_L1);
    if (!object.ok() || !list.isArray())
        return std::nullopt;
    // Episodes are appended in array order, keeping the order that toJson wrote.
    for (const QJsonValue &entry : list.toArray()) {
        std::optional<Episode> episode = Episode::fromJson(entry);
        if (!episode)
            return std::nullopt;
        season.episodes.append(std::move(*episode));
    }
    return season;
}

size_t qHash(const Season &season, size_t seed)
{
    // qHashRange makes the hash depend on episode order, just as the defaulted == on the list
    // does.
    return qHashMulti(seed, season.id, season.number, season.name, qHashRange(season.episodes.begin(), season.episodes.end()));
}
