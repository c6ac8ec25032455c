#pragma once

#include "metadata/TMDBRecords.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// What "tmdb-cache.json" keeps across launches.
struct TMDBCacheContent
{
    // By query key.
    QHash<QString, TMDBTitle> titles;
    // Query keys TMDB had no match for.
    QSet<QString> misses;
    // By season key ("1399|1"), in the order of the answer.
    QHash<QString, QList<TMDBEpisode>> seasons;
    // Genre names by catalogue item identifier.
    QHash<QString, QStringList> itemGenres;
};

namespace TMDBCacheFile {

inline constexpr const char *fileName = "tmdb-cache.json";

// Pretty-printed, keys sorted, always with all four keys. Safe on any thread.
QByteArray encode(const TMDBCacheContent &content);
// Nothing when the text is not JSON, "titles", "misses" or "seasons" is missing, or anything has
// the wrong type; "itemGenres" may be absent.
std::optional<TMDBCacheContent> decode(const QByteArray &bytes);

} // namespace TMDBCacheFile
