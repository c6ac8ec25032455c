#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

// The downloads engine's pure text helpers; safe on any thread.
namespace DownloadTexts {

// For an episode, the title before its last " · T", trimmed of spaces and tabs; the whole title
// when nothing stands before it. Nothing when it is not an episode.
std::optional<QString> seriesName(const QString &title, bool isEpisode);

// "45 s", "12 min", "1 h 05 min": rounded to whole seconds (at least 1).
QString formatDuration(double seconds);

// The media file name of a record: every character of the id that is neither a letter nor a
// number becomes "-", then "." and the extension.
QString fileName(const QString &recordID, const QString &extension);

// The extension a download is stored with: the address's lower-cased extension when it is 1 to 8
// letters or digits, else "mp4".
QString fileExtension(const QUrl &source);

// The record id and the file name of a transfer's description ("<id>#<file name>"), split at the
// last "#"; nothing when either part is empty.
std::optional<std::pair<QString, QString>> parse(const std::optional<QString> &description);

} // namespace DownloadTexts
