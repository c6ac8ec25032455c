/*
 * Works out, for each media kind in allMediaKinds order, the folded category names, the folded
 * genre texts, the name lengths, and whether some item identifier repeats. A kind without
 * categories gets no category entry. A kind without items gets no genre, length or duplicate
 * entry. A hash from raw genre text to text number lets each distinct genre be folded once per
 * kind.
 */
#include "store/CatalogueFacts.h"

#include "store/GlobalSearch.h"
#include "foundation/SearchText.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Whether some identifier comes twice. The identifiers' hashes are sorted beside their positions
// and only equal hashes have their texts compared: far less memory than a set of a big
// catalogue's identifiers.
bool hasDuplicateIDs(const QList<MediaItem> &items)
{
    std::vector<std::pair<size_t, qsizetype>> hashes;
    hashes.reserve(std::size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        hashes.emplace_back(qHash(items.at(i).id), i);
    // Sorting the pairs puts equal hashes side by side, so each run of equal hashes is one group
    // of candidates; for example, hashes 7, 3, 7 sort to 3, 7, 7, and only the two 7s are
    // compared.
    std::sort(hashes.begin(), hashes.end());
    for (std::size_t run = 0; run < hashes.size();) {
        std::size_t end = run + 1;
        while (end < hashes.size() && hashes[end].first == hashes[run].first)
            ++end;
        // Every pair within a run is compared, because equal hashes need not mean equal
        // identifiers.
        for (std::size_t a = run; a + 1 < end; ++a) {
            for (std::size_t b = a + 1; b < end; ++b) {
                if (items.at(hashes[a].second).id == items.at(hashes[b].second).id)
                    return true;
            }
        }
        run = end;
    }
    return false;
}

} // namespace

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
        FoldedGenres genres;
        genres.reserve(found->size());
        // Each distinct genre text is folded once; items without one share the empty text.
        QHash<QString, quint32> numbers;
        // The number of the empty text, added only when the first item without a genre is met.
        std::optional<quint32> none;
        QList<int> lengths;
        lengths.reserve(found->size());
        for (const MediaItem &item : *found) {
            if (!item.details->genre) {
                if (!none)
                    none = genres.addText(QString());
                genres.append(*none);
            } else {
                auto number = numbers.constFind(*item.details->genre);
                if (number == numbers.cend())
                    number = numbers.insert(*item.details->genre, genres.addText(SearchText::foldTyped(*item.details->genre)));
                genres.append(*number);
            }
            lengths.append(GlobalSearch::visibleLength(item.name));
        }
        facts.foldedGenres.insert(key, std::move(genres));
        facts.nameLengths.insert(key, std::move(lengths));
        // Checked only for kinds that have items, since kinds without items are skipped above.
        if (hasDuplicateIDs(*found))
            facts.kindsWithDuplicates.insert(key);
    }
    return facts;
}
