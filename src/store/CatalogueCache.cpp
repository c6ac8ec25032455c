/*
 * Names, locates, reads and writes one playlist's catalogue cache file. The name comes from the
 * playlist identifier's text, the path puts that name in the data folder, and reading and writing
 * pass the JSON bytes to the shared file helpers.
 */
#include "store/CatalogueCache.h"

#include "foundation/AppPaths.h"
#include "model/PlaylistContentBytes.h"
#include "model/UUIDText.h"
#include "foundation/DataFiles.h"

#include <QFile>

namespace CatalogueCache {

QString fileName(const QUuid &playlistID)
{
    return QStringLiteral("cache-") + uuidText(playlistID) + QStringLiteral(".json");
}

QString path(const QUuid &playlistID)
{
    return AppPaths::file(fileName(playlistID));
}

std::optional<PlaylistContent> read(const QString &path)
{
    return PlaylistContentBytes::readFile(path);
}

bool write(const QString &path, const PlaylistContent &content)
{
    return DataFiles::writeBytes(path, content.toJsonBytes());
}

} // namespace CatalogueCache
