#pragma once

#include "metadata/TMDBRecords.h"
#include "model/Season.h"

#include <QString>

#include <optional>

// Readable episode titles and lengths from a panel's raw episode records, completed with what
// The Movie Database knows of the episode.
namespace EpisodeTitle {

// "Episodio" in the language in force, a space and the number.
QString genericLabel(qint64 number);

// The episode's title without the series name, season and episode marks, a year in parentheses
// or a bare generic label, trimmed of separators at both ends; the generic label when nothing is
// left.
QString display(const Episode &episode, const QString &series);
// The same, giving way to the TMDB name when the cleaned title is only the generic label.
QString display(const Episode &episode, const QString &series, const std::optional<TMDBEpisode> &tmdb);
// display() with TMDB, or none when that is the generic label.
std::optional<QString> realName(const Episode &episode, const QString &series, const std::optional<TMDBEpisode> &tmdb);

// A copy whose empty plot and missing length are completed from TMDB; present values stay.
Episode enriched(const Episode &episode, const std::optional<TMDBEpisode> &tmdb);

// "45 min", "1 h 30 min", "2 h"; none for a missing length, one of a minute or less, and one too
// large to count in minutes.
std::optional<QString> duration(std::optional<double> seconds);

// The text compared without case or accents: decomposed, marks dropped, case folded.
QString folded(const QString &text);

} // namespace EpisodeTitle
