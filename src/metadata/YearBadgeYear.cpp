/*
 * Tries three sources in turn and stops at the first four-digit year; only the last asks the
 * metadata service, and only its memory.
 */
#include "metadata/YearBadgeYear.h"

#include "metadata/TMDBService.h"

namespace YearBadge {

std::optional<QString> year(const MediaItem &item)
{
    if (isLiveStream(item.kind))
        return std::nullopt;
    if (item.details->year) {
        const QString first = item.details->year->trimmed().left(4);
        const bool digits = std::all_of(first.cbegin(), first.cend(), [](QChar c) { return c.isDigit(); });
        // The size check rejects short values such as "98", which pass the digit test.
        if (first.size() == 4 && digits)
            return first;
    }
    if (std::optional<QString> named = TMDBService::clean(item.name).year)
        return named;
    if (const std::optional<TMDBTitle> known = TMDBService::shared().cached(item); known && known->year && known->year->size() == 4)
        return known->year;
    return std::nullopt;
}

} // namespace YearBadge
