#pragma once

#include "model/MediaItem.h"
#include "model/PlaylistContent.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

// The catalogue's items by identifier, and its series by lower-cased name, for resolving the
// library's keys and history entries. Building it for a big catalogue costs far more than the rest
// of a rebuild of the library lists, so the store keeps it while the catalogue stays the same.
class CatalogueLookup
{
public:
    static std::shared_ptr<const CatalogueLookup> build(const PlaylistContent &content);

    // True while `content` still holds the very item lists this lookup was built from.
    bool describes(const PlaylistContent &content) const;

    // The item with this identifier; for an identifier met in several kinds, the one met last in
    // the order live, radio, movie, series.
    const MediaItem *item(const QString &id) const { return m_byID.value(id); }
    // A later series with the same lower-cased name replaces an earlier one.
    const MediaItem *seriesNamed(const QString &lowerName) const { return m_seriesByName.value(lowerName); }

private:
    // Shares the catalogue's lists: the pointers below point into them, and they cannot change
    // while shared.
    QList<QList<MediaItem>> m_itemsByKind;
    QHash<QString, const MediaItem *> m_byID;
    QHash<QString, const MediaItem *> m_seriesByName;
};
