#pragma once

#include <QString>

#include <optional>

namespace EpisodeNames {

// An episode name worth showing: trimmed, without the series name in front (compared without
// case or accents), without parenthesised text and season-and-episode codes ("S01E02"), without
// separators at its ends; nothing when what is left is one character or a bare episode number
// ("Episodio 5", "Ep. 3").
std::optional<QString> useful(const std::optional<QString> &candidate, const QString &seriesName);

} // namespace EpisodeNames
