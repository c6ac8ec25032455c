#pragma once

#include "model/MediaItem.h"

#include <QString>

#include <optional>

namespace YearBadge {

// The four-digit year shown on the badge of a movie or series: the entry's own year, else a
// year in its name, else the year of the metadata title already in memory. None for live
// channels and radio stations.
std::optional<QString> year(const MediaItem &item);

} // namespace YearBadge
