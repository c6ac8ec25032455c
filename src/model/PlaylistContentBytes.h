#pragma once

#include "model/PlaylistContent.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The catalogue cache file without an intermediate JSON tree: a catalogue of a big panel holds hundreds of
// thousands of entries, and building QJsonObjects for them costs seconds and gigabytes. The bytes written
// are those of JSONStore's encoder for PlaylistContent::toJson(), and reading follows the same rules as
// PlaylistContent::fromJson().
namespace PlaylistContentBytes {

QByteArray write(const PlaylistContent &content);
// Reads in place when the array's capacity leaves paddingSize() bytes after its end; copies otherwise.
std::optional<PlaylistContent> read(const QByteArray &bytes);
qsizetype paddingSize();
// Reads the file where the system keeps it, without copying it into memory of its own; nothing when the file
// is missing, cannot be read or does not decode.
std::optional<PlaylistContent> readFile(const QString &path);

} // namespace PlaylistContentBytes
