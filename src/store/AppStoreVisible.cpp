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

bool AppStore::parentalActive() const
{
    return m_settings.parental.enabled && m_hasParentalPIN && !m_parentalUnlocked;
}

void AppStore::rebuildBlocked()
{
    // Worked out while the lock is open too, so that locking again only has to filter.
    const auto found = m_selectedPlaylistID ? m_content.constFind(*m_selectedPlaylistID) : m_content.cend();
    if (!m_settings.parental.enabled || !m_hasParentalPIN || found == m_content.cend()) {
        if (!m_blockedItemIDs.isEmpty())
            assign(m_blockedItemIDs, QSet<QString>(), &AppStore::blockedItemIDsChanged);
        return;
    }
    const ParentalSettings &parental = m_settings.parental;
    const auto looksAdult = [](const std::optional<QString> &text) { return text && ParentalSettings::looksAdult(*text); };
    QSet<QString> blocked;
    for (MediaKind kind : allMediaKinds()) {
        for (const MediaItem &item : found->items(kind)) {
            if ((item.categoryID && parental.blockedCategoryIDs.contains(*item.categoryID))
                || (parental.hideAdult
                    && (ParentalSettings::looksAdult(item.name) || looksAdult(item.groupTitle) || looksAdult(item.genre))))
                blocked.insert(item.id);
        }
    }
    assign(m_blockedItemIDs, blocked, &AppStore::blockedItemIDsChanged);
}
