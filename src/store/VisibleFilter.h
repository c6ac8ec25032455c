#pragma once

#include "model/MediaItem.h"
#include "model/PlaylistContent.h"
#include "store/FoldedGenres.h"
#include "store/FoldedNames.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The filters of the catalogue grid, applied in one walk over a source list: category, genre,
// parental control, search text and duplicates, in that order. The grid shows at most `cap`
// entries; every match is still counted.
struct VisibleFilter
{
    static constexpr int cap = 900;

    // `PlaylistContent::allCategoriesID` keeps every item, also those without a category.
    QString categoryID = PlaylistContent::allCategoriesID;
    // The genre filter, trimmed and folded, when one is set; with the identifiers of the
    // categories of the kind whose folded names hold it.
    std::optional<QString> genreKey;
    QSet<QString> genreCategoryIDs;
    // The metadata service's genre names by item identifier; may be null.
    const QHash<QString, QStringList> *metadataGenres = nullptr;
    // Genre names already trimmed and folded, kept from one filtering to the next (there are only
    // a few dozen distinct names); may be null.
    QHash<QString, QString> *foldedGenreNames = nullptr;
    // Items hidden by parental control; null while it is not in force.
    const QSet<QString> *blocked = nullptr;
    // The debounced search text, already folded; matched as one piece.
    QString search;
};

// A list to filter, with what was prepared for it. The prepared lists go position for position
// with the items; an entry missing from them is worked out on the spot.
struct VisibleSource
{
    QList<MediaItem> items;
    FoldedNames foldedNames;
    FoldedGenres foldedGenres;
    // True only when the list is known to hold every identifier once.
    bool uniqueIDs = false;
};

struct VisibleResult
{
    QList<MediaItem> items;
    int totalMatching = 0;

    bool truncated() const { return items.size() < totalMatching; }
    bool operator==(const VisibleResult &) const = default;
};

VisibleResult applyVisibleFilter(const VisibleSource &source, const VisibleFilter &filter);
