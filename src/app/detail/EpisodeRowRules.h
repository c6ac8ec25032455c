#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// What the episode rows of the series page show, worked out from the facts of one episode.
namespace EpisodeRowRules {

// Width of the thumbnail of a large row.
inline constexpr double thumbnailWidth = 210;

// The meta line of a large row: the length ("45 min") and, past 1 % watched, the time left,
// joined by " · "; none when neither is there.
std::optional<QString> meta(std::optional<double> durationSeconds, double progress, const std::optional<QString> &remaining);
// The thumbnail's progress bar shows past 1 % watched, and always for a watched episode.
bool showsProgressBar(bool watched, double progress);
// The width of its fill: the whole thumbnail when watched, else the watched share of it, not
// clamped (the thumbnail's clip cuts what is wider).
double progressFill(bool watched, double progress);
// A plot shows when it holds anything but blanks and line breaks.
bool showsPlot(const std::optional<QString> &plot);

// The compact row's resume bar shows strictly between 2 % and 95 %.
bool showsResumeBar(double resume);
// The "CONTINUAR" pill of the compact row: pending, not playing.
bool showsCompactPill(bool pending, bool playing);
// The compact row's title in the secondary colour: watched and not playing.
bool compactTitleSecondary(bool watched, bool playing);
// The compact row's length as a clock ("45:00", "1:02:03"); empty without a positive length.
QString compactDuration(std::optional<double> durationSeconds);

// Only web addresses reach the image loader.
std::optional<QUrl> webAddress(const std::optional<QUrl> &address);

} // namespace EpisodeRowRules
