#pragma once

#include "model/UUIDText.h"

#include <QString>
#include <QUuid>

// Favourites, watch-later entries, watched marks and download records are keyed by the playlist
// identifier's canonical text, "|" and the item identifier.
namespace LibraryKey {

// The part every key of one playlist begins with.
inline QString prefix(const QUuid &playlistID)
{
    return uuidText(playlistID) + QLatin1Char('|');
}

inline QString make(const QUuid &playlistID, const QString &itemID)
{
    return prefix(playlistID) + itemID;
}

} // namespace LibraryKey
