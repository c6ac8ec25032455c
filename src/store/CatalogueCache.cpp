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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read with room for the parser's padding after the bytes: the file is parsed where it lies.
    const qint64 size = file.size();
    QByteArray bytes;
    bytes.reserve(size + PlaylistContentBytes::paddingSize());
    bytes.resize(size);
    if (file.read(bytes.data(), size) != size || !file.atEnd())
        return std::nullopt;
    return PlaylistContentBytes::read(bytes);
}

bool write(const QString &path, const PlaylistContent &content)
{
    return DataFiles::writeBytes(path, content.toJsonBytes());
}

} // namespace CatalogueCache
