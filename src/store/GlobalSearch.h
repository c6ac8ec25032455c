#pragma once

#include "model/MediaItem.h"
#include "model/PlaylistContent.h"
#include "store/FoldedNames.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// One movie or series found by the global search. Lower scores are better: 0 when the name begins
// with the query, 1 when a later word of the name does, 2 otherwise.
struct GlobalSearchHit
{
    MediaItem item;
    int score = 2;

    // The kind's raw word, "|" and the item's identifier: "movie|movie-123".
    QString id() const;

    bool operator==(const GlobalSearchHit &) const = default;
};

// The best movie and series hits of a global search, with how many there were before the limit.
struct GlobalSearchResult
{
    QList<GlobalSearchHit> movies;
    QList<GlobalSearchHit> series;
    int totalMovies = 0;
    int totalSeries = 0;

    bool operator==(const GlobalSearchResult &) const = default;
};

namespace GlobalSearch {

// The shortest query that is searched, in characters after trimming and folding.
inline constexpr int minimumQueryLength = 2;

// The items of one kind to search, with the folded names prepared for them (position for
// position; a name beyond the end of the list is folded on the spot).
struct Source
{
    QList<MediaItem> items;
    FoldedNames foldedNames;
    // True only when the list is known to hold every identifier once.
    bool uniqueIDs = false;
    // The names' lengths (visibleLength), position for position; worked out on the spot where missing.
    QList<int> nameLengths;
};

// The hits of one kind for a query already trimmed and folded: every word of it must be in the
// name; best score first, then the shorter name, then catalogue order. `total` receives the number
// of hits before the limit. `blocked` (null while parental control is not in force) hides items.
QList<GlobalSearchHit> searchKind(const Source &source, const QString &queryKey, int limit, const QSet<QString> *blocked, int *total);

// The length of a name as the user sees it: in characters, not in UTF-16 units.
int visibleLength(const QString &name);

} // namespace GlobalSearch
