#include "store/CatalogueFacts.h"

#include "store/GlobalSearch.h"
#include "foundation/SearchText.h"

CatalogueFacts CatalogueFacts::of(const PlaylistContent &content)
{
    CatalogueFacts facts;
    for (MediaKind kind : allMediaKinds()) {
        const QString key = mediaKindRaw(kind);
        const QList<MediaCategory> categories = content.categoriesByKind.value(key);
        if (!categories.isEmpty()) {
            QStringList names;
            names.reserve(categories.size());
            for (const MediaCategory &category : categories)
                names.append(SearchText::fold(category.name));
            facts.foldedCategoryNames.insert(key, std::move(names));
        }
        const auto found = content.itemsByKind.constFind(key);
        if (found == content.itemsByKind.cend() || found->isEmpty())
            continue;
        QStringList genres;
        genres.reserve(found->size());
        QList<int> lengths;
        lengths.reserve(found->size());
        QSet<QString> ids;
        ids.reserve(found->size());
        bool duplicates = false;
        for (const MediaItem &item : *found) {
            genres.append(item.genre ? SearchText::foldTyped(*item.genre) : QString());
            lengths.append(GlobalSearch::visibleLength(item.name));
            if (!duplicates) {
                const qsizetype before = ids.size();
                ids.insert(item.id);
                duplicates = ids.size() == before;
            }
        }
        facts.foldedGenres.insert(key, std::move(genres));
        facts.nameLengths.insert(key, std::move(lengths));
        if (duplicates)
            facts.kindsWithDuplicates.insert(key);
    }
    return facts;
}
