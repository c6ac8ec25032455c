/*
 * Converts the TMDB cache between its in-memory form and the JSON text of its file. encode()
 * writes each map as a JSON object by key, turning records into JSON through TMDBRecords. decode()
 * reads the same shape back and returns nothing on any wrong type or unreadable record, so a
 * partly broken file yields no content at all.
 */
#include "metadata/TMDBCacheFile.h"

#include "foundation/JSONStore.h"
#include "metadata/StrictJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace TMDBCacheFile {

QByteArray encode(const TMDBCacheContent &content)
{
    QJsonObject titles;
    for (auto it = content.titles.cbegin(); it != content.titles.cend(); ++it)
        titles.insert(it.key(), TMDBRecords::toJson(it.value()));
    // The set has no order of its own; sorting keeps the written file the same for the same
    // content.
    QStringList misses(content.misses.cbegin(), content.misses.cend());
    std::sort(misses.begin(), misses.end());
    QJsonObject seasons;
    for (auto it = content.seasons.cbegin(); it != content.seasons.cend(); ++it) {
        QJsonArray episodes;
        for (const TMDBEpisode &episode : it.value())
            episodes.append(TMDBRecords::toJson(episode));
        seasons.insert(it.key(), episodes);
    }
    QJsonObject genres;
    for (auto it = content.itemGenres.cbegin(); it != content.itemGenres.cend(); ++it)
        genres.insert(it.key(), QJsonArray::fromStringList(it.value()));
    return JSONStore::encode(QJsonObject {
        { QLatin1String("titles"), titles },
        { QLatin1String("misses"), QJsonArray::fromStringList(misses) },
        { QLatin1String("seasons"), seasons },
        { QLatin1String("itemGenres"), genres },
    });
}

std::optional<TMDBCacheContent> decode(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonValue titles = root.value(QLatin1String("titles"));
    const QJsonValue misses = root.value(QLatin1String("misses"));
    const QJsonValue seasons = root.value(QLatin1String("seasons"));
    const QJsonValue genres = root.value(QLatin1String("itemGenres"));
    // The three required keys must be present with the right type. "itemGenres" may be absent or
    // null; toObject() below then yields an empty object, so no genres are read.
    if (!titles.isObject() || !misses.isArray() || !seasons.isObject())
        return std::nullopt;
    if (!genres.isUndefined() && !genres.isNull() && !genres.isObject())
        return std::nullopt;

    // Shared by the textsOf() calls: a non-text element anywhere only clears it, and the whole
    // result is dropped at the end.
    bool ok = true;
    TMDBCacheContent content;
    const QJsonObject titleObject = titles.toObject();
    content.titles.reserve(titleObject.size());
    for (auto it = titleObject.constBegin(); it != titleObject.constEnd(); ++it) {
        std::optional<TMDBTitle> title = TMDBRecords::titleFromJson(it.value());
        // One unreadable title rejects the file rather than being skipped.
        if (!title)
            return std::nullopt;
        content.titles.insert(it.key(), std::move(*title));
    }
    const QStringList missList = StrictObject::textsOf(misses.toArray(), ok);
    // Duplicate miss entries collapse into one.
    content.misses = QSet<QString>(missList.cbegin(), missList.cend());
    const QJsonObject seasonObject = seasons.toObject();
    for (auto it = seasonObject.constBegin(); it != seasonObject.constEnd(); ++it) {
        // A season entry that is not an array also rejects the file.
        if (!it.value().isArray())
            return std::nullopt;
        QList<TMDBEpisode> episodes;
        for (const QJsonValue &element : it.value().toArray()) {
            std::optional<TMDBEpisode> episode = TMDBRecords::episodeFromJson(element);
            if (!episode)
                return std::nullopt;
            episodes.append(std::move(*episode));
        }
        content.seasons.insert(it.key(), episodes);
    }
    const QJsonObject genreObject = genres.toObject();
    for (auto it = genreObject.constBegin(); it != genreObject.constEnd(); ++it) {
        if (!it.value().isArray())
            return std::nullopt;
        content.itemGenres.insert(it.key(), StrictObject::textsOf(it.value().toArray(), ok));
    }
    return ok ? std::optional(content) : std::nullopt;
}

} // namespace TMDBCacheFile
