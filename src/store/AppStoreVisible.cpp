#include "store/AppStore.h"

#include "store/SearchText.h"

namespace {

constexpr int visibleCap = 900;

MediaKind kindOf(AppSection section)
{
    switch (section) {
    case AppSection::movies:
    case AppSection::seenMovies:
        return MediaKind::movie;
    case AppSection::series:
    case AppSection::seenSeries:
        return MediaKind::series;
    case AppSection::radio:
        return MediaKind::radio;
    default:
        return MediaKind::live;
    }
}

} // namespace

void AppStore::recomputeVisible()
{
    // The plain form of the grid: the selected playlist's entries of the section's kind, in the
    // chosen category, whose folded name holds the search text. The genre filter, parental
    // control and the library sections come with the full visible-list rules.
    QList<MediaItem> visible;
    int total = 0;
    const auto found = m_selectedPlaylistID ? m_content.constFind(*m_selectedPlaylistID) : m_content.cend();
    if (found != m_content.cend()) {
        const MediaKind kind = kindOf(m_section);
        const QList<MediaItem> items = found->items(kind);
        const QStringList folded = m_foldedIndex.value(mediaKindRaw(kind));
        const bool allCategories = m_selectedCategoryID == PlaylistContent::allCategoriesID;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const MediaItem &item = items.at(i);
            if (!allCategories && item.categoryID != m_selectedCategoryID)
                continue;
            if (!m_debouncedSearch.isEmpty()) {
                const QString name = i < folded.size() ? folded.at(i) : SearchText::fold(item.name);
                if (!name.contains(m_debouncedSearch))
                    continue;
            }
            ++total;
            if (visible.size() < visibleCap)
                visible.append(item);
        }
    }
    setVisibleResult(std::move(visible), total > visibleCap, total);
    Q_EMIT visibleRecomputed();
}
