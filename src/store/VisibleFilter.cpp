/*
 * Filters a list of media items by category, genre, blocked identifiers and folded search text,
 * counting every match but keeping at most VisibleFilter::cap of them in list order. With a search
 * text, the prepared folded names are scanned in one pass and the walk jumps from hit to hit, then
 * folds the remaining names one by one. Each distinct prepared genre text is tested against the
 * genre key once before the walk, so an item only looks up its text's answer.
 */
#include "store/VisibleFilter.h"

#include "foundation/SearchText.h"

#include <algorithm>
#include <vector>

namespace {

QString foldedGenreName(const QString &genre, QHash<QString, QString> *memo)
{
    // Without a memo every call folds again; with one, each distinct raw genre is folded once and
    // reused.
    if (!memo)
        return SearchText::foldTyped(genre);
    auto found = memo->find(genre);
    if (found == memo->end())
        found = memo->insert(genre, SearchText::foldTyped(genre));
    return found.value();
}

// Whether each distinct prepared genre text holds the genre filter's key, worked out once per walk.
struct GenreTexts
{
    // One entry per distinct text of source.foldedGenres, indexed by that text's number there;
    // nonzero when the text holds the key.
    std::vector<char> holdKey;
};

bool matchesGenre(
    const MediaItem &item, qsizetype position, const VisibleSource &source, const VisibleFilter &filter, const GenreTexts &texts)
{
    // Called only with a genre key set. A category listed for the genre matches first, then the
    // item's own genre text, then its metadata genres.
    const QString &key = *filter.genreKey;
    if (item.group->categoryID && filter.genreCategoryIDs.contains(*item.group->categoryID))
        return true;
    if (item.details->genre) {
        // Positions beyond the prepared genres fold the item's genre on the spot.
        const bool holds = position < source.foldedGenres.size() ? bool(texts.holdKey[source.foldedGenres.number(position)])
                                                                 : SearchText::foldTyped(*item.details->genre).contains(key);
        if (holds)
            return true;
    }
    if (filter.metadataGenres) {
        const auto genres = filter.metadataGenres->constFind(item.id);
        // An item listed in the metadata is decided by its genres there; one not listed fails.
        if (genres != filter.metadataGenres->cend()) {
            return std::any_of(genres->cbegin(), genres->cend(),
                [&](const QString &genre) { return foldedGenreName(genre, filter.foldedGenreNames).contains(key); });
        }
    }
    return false;
}

} // namespace

VisibleResult applyVisibleFilter(const VisibleSource &source, const VisibleFilter &filter)
{
    const QList<MediaItem> &items = source.items;
    const bool allCategories = filter.categoryID == PlaylistContent::allCategoriesID;

    GenreTexts genreTexts;
    if (filter.genreKey) {
        genreTexts.holdKey.reserve(std::size_t(source.foldedGenres.texts().size()));
        for (const QString &text : source.foldedGenres.texts())
            genreTexts.holdKey.push_back(text.contains(*filter.genreKey));
    }

    // With a search text, only the prepared names that hold it are walked (in order), then the
    // names beyond the prepared ones, folded on the spot.
    const qsizetype prepared = filter.search.isEmpty() ? 0 : std::min(source.foldedNames.size(), items.size());
    // An empty search gives `prepared` 0, so every item is walked and no name is tested.
    std::vector<qsizetype> searchHits;
    if (prepared > 0)
        searchHits = source.foldedNames.positionsContaining(FoldedNames::Needle(filter.search));
    std::size_t nextHit = 0;

    VisibleResult result;
    result.items.reserve(std::min<qsizetype>(items.size(), VisibleFilter::cap));
    QSet<QString> seen;
    if (!source.uniqueIDs)
        seen.reserve(std::min<qsizetype>(items.size(), VisibleFilter::cap));

    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i < prepared) {
            // With prepared 5 and hits 1 and 3, the walk visits 1, then 3; at 4 the hits are
            // spent, so i is set to 4 and the loop's increment goes on at 5.
            if (nextHit >= searchHits.size() || searchHits[nextHit] >= prepared) {
                i = prepared - 1;
                continue;
            }
            i = searchHits[nextHit++];
        }
        const MediaItem &item = items.at(i);
        if (!allCategories && (!item.group->categoryID || *item.group->categoryID != filter.categoryID))
            continue;
        if (filter.genreKey && !matchesGenre(item, i, source, filter, genreTexts))
            continue;
        if (filter.blocked && filter.blocked->contains(item.id))
            continue;
        // Prepared positions were matched by the scan already, so only later names are folded
        // here.
        if (!filter.search.isEmpty() && i >= prepared && !SearchText::fold(item.name).contains(filter.search))
            continue;
        // Repeated identifiers are dropped only after the other tests, so the first entry that
        // passes them keeps its place.
        if (!source.uniqueIDs) {
            const qsizetype before = seen.size();
            seen.insert(item.id);
            if (seen.size() == before)
                continue;
        }
        // The total counts every match, including those past the cap.
        ++result.totalMatching;
        if (result.items.size() < VisibleFilter::cap)
            result.items.append(item);
    }
    return result;
}
