#pragma once

#include "model/Playlist.h"
#include "model/PlaylistContent.h"
#include "store/FoldedNames.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Search index of a catalogue: for each kind with items, the kind's raw word maps to the item
// names folded for search, position for position with the kind's items.
using FoldedIndex = QHash<QString, FoldedNames>;

// What the store's loaders return.
struct LoadedCatalog
{
    PlaylistContent content;
    FoldedIndex folded;
    // Messages of the list readers; always empty for a panel.
    QStringList warnings;
    // The format the list was read as; `automatic` for a panel.
    PlaylistFormat format = PlaylistFormat::automatic;

    bool operator==(const LoadedCatalog &) const = default;
};
