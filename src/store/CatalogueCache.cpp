#include "store/CatalogueCache.h"

#include "foundation/AppPaths.h"
#include "model/UUIDText.h"
#include "store/DataFiles.h"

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
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return PlaylistContent::fromJsonBytes(bytes);
}

bool write(const QString &path, const PlaylistContent &content)
{
    return DataFiles::writeBytes(path, content.toJsonBytes());
}

} // namespace CatalogueCache
