#pragma once

#include "model/PlaylistContent.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>

// The catalogue cache: one file per playlist in the data folder, "cache-<ID>.json", holding the
// JSON form of one PlaylistContent (read with simdjson's On-Demand parser, written without a JSON
// tree: a big panel's catalogue is tens of megabytes). One unreadable item or category makes the
// whole file unreadable. Safe on any thread; the store calls it off the main thread.
namespace CatalogueCache {

QString fileName(const QUuid &playlistID);
QString path(const QUuid &playlistID);

// Nothing when the file is missing, unreadable or does not decode.
std::optional<PlaylistContent> read(const QString &path);

// Atomic, owner-only. False when it could not be written.
bool write(const QString &path, const PlaylistContent &content);

} // namespace CatalogueCache
