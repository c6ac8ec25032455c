#include "store/VisibleFilter.h"

#include "foundation/SearchText.h"

#include <algorithm>

namespace {

QString foldedGenreName(const QString &genre, QHash<QString, QString> *memo)
{
    if (!memo)
        return SearchText::foldTyped(genre);
    auto found = memo->find(genre);
    if (found == memo->end())
        found = memo->insert(genre, SearchText::foldTyped(genre));
    return found.value();
}

bool matchesGenre(const MediaItem &item, qsizetype position, const VisibleSource &source, const VisibleFilter &filter)
{
    const QString &key = *filter.genreKey;
    if (item.categoryID && filter.genreCategoryIDs.contains(*item.categoryID))
        return true;
    if (item.genre) {
        const QString folded
            = position < source.foldedGenres.size() ? source.foldedGenres.at(position) : SearchText::foldTyped(*item.genre);
        if (folded.contains(key))
            return true;
    }
    if (filter.metadataGenres) {
        const auto genres = filter.metadataGenres->constFind(item.id);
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

    VisibleResult result;
    result.items.reserve(std::min<qsizetype>(items.size(), VisibleFilter::cap));
    QSet<QString> seen;
    if (!source.uniqueIDs)
        seen.reserve(std::min<qsizetype>(items.size(), VisibleFilter::cap));

    for (qsizetype i = 0; i < items.size(); ++i) {
        const MediaItem &item = items.at(i);
        if (!allCategories && (!item.categoryID || *item.categoryID != filter.categoryID))
            continue;
        if (filter.genreKey && !matchesGenre(item, i, source, filter))
            continue;
        if (filter.blocked && filter.blocked->contains(item.id))
            continue;
        if (!filter.search.isEmpty()) {
            const QString name = i < source.foldedNames.size() ? source.foldedNames.at(i) : SearchText::fold(item.name);
            if (!name.contains(filter.search))
                continue;
        }
        if (!source.uniqueIDs) {
            const qsizetype before = seen.size();
            seen.insert(item.id);
            if (seen.size() == before)
                continue;
        }
        ++result.totalMatching;
        if (result.items.size() < VisibleFilter::cap)
            result.items.append(item);
    }
    return result;
}
