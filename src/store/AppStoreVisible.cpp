/*
 * Works out what the main grid, the category sidebar and the global search show for the selected
 * playlist and section. The section chooses a media kind and a source of items, either the
 * catalogue itself or one of the library lists. recomputeVisible joins that source with the
 * category, genre, search and parental filters and hands the result to setVisibleResult. Catalogue
 * facts such as folded names are built on a worker thread and used only while they match the
 * selected playlist and its content generation; until then names are folded on the spot. The
 * parental block set is cached against the catalogue and the parental settings that produced it.
 */
#include "store/AppStore.h"

#include "foundation/WhenFinished.h"
#include "metadata/TMDBService.h"
#include "store/Async.h"
#include "foundation/SearchText.h"
#include "store/VisibleFilter.h"

#include <QtConcurrent/qtconcurrenttask.h>

#include <algorithm>

namespace {

// The sections whose grid shows the catalogue itself.
bool showsCatalogue(AppSection section)
{
    // Library sections such as favourites and recents are not included here.
    return section == AppSection::live || section == AppSection::movies || section == AppSection::series || section == AppSection::radio;
}

bool hasCategories(AppSection section)
{
    // Seen series and seen movies get categories even though they do not show the catalogue
    // itself.
    return showsCatalogue(section) || section == AppSection::seenSeries || section == AppSection::seenMovies;
}

bool isAdult(const std::optional<QString> &text)
{
    return text && ParentalSettings::looksAdult(*text);
}

} // namespace

const PlaylistContent *AppStore::currentContent() const
{
    if (!m_selectedPlaylistID)
        return nullptr;
    const auto found = m_content.constFind(*m_selectedPlaylistID);
    return found == m_content.cend() ? nullptr : &found.value();
}

// Every section not listed, including favourites, watch-later and recents, maps to live.
MediaKind AppStore::currentKind() const
{
    switch (m_section) {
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

bool AppStore::parentalActive() const
{
    // An entered PIN unlocks the filters; without a PIN set, parental settings have no effect.
    return m_settings.parental.enabled && m_hasParentalPIN && !m_parentalUnlocked;
}

const CatalogueFacts *AppStore::currentFacts() const
{
    if (!m_selectedPlaylistID || !m_catalogueFactsOf)
        return nullptr;
    // Facts count only when they were built for this playlist at its current content generation; a
    // missing generation reads as 0.
    const std::pair<QUuid, quint64> current { *m_selectedPlaylistID, m_contentGeneration.value(*m_selectedPlaylistID) };
    return *m_catalogueFactsOf == current ? &m_catalogueFacts : nullptr;
}

void AppStore::buildCatalogueFacts(const QUuid &playlistID)
{
    const auto found = m_content.constFind(playlistID);
    if (found == m_content.cend())
        return;
    const quint64 generation = m_contentGeneration.value(playlistID);
    // The content is copied so the worker owns its own value while the store keeps changing.
    const PlaylistContent content = found.value();
    const QFuture<CatalogueFacts> built
        = QtConcurrent::task([content] { return CatalogueFacts::of(content); }).withPriority(TaskPriority::userInitiated).spawn();
    whenFinished(built, this, [this, playlistID, generation](const QFuture<CatalogueFacts> &future) {
        // A result that arrives after the selection changed or the content was reloaded is thrown
        // away.
        if (future.isCanceled() || m_selectedPlaylistID != playlistID || m_contentGeneration.value(playlistID) != generation)
            return;
        // Only faster from now on: what the filters and the searches find stays the same.
        m_catalogueFacts = future.result();
        m_catalogueFactsOf = std::pair { playlistID, generation };
    });
}

void AppStore::recomputeVisible()
{
    const PlaylistContent *content = currentContent();
    const bool librarySection = m_section == AppSection::favorites || m_section == AppSection::watchLater
        || m_section == AppSection::recents || m_section == AppSection::seenSeries || m_section == AppSection::seenMovies;
    // With no loaded content, even the library sections show an empty grid.
    if (!content || !(showsCatalogue(m_section) || librarySection)) {
        setVisibleResult({}, false, 0);
        Q_EMIT visibleRecomputed();
        return;
    }

    const MediaKind kind = currentKind();
    const QString kindKey = mediaKindRaw(kind);
    VisibleSource source;
    switch (m_section) {
    case AppSection::favorites:
        source.items = m_favoriteList->items();
        break;
    case AppSection::watchLater:
        source.items = m_watchLaterList->items();
        break;
    case AppSection::recents:
        source.items = m_recentList->items();
        break;
    case AppSection::seenSeries:
        source.items = m_seenSeriesList->items();
        break;
    case AppSection::seenMovies:
        source.items = m_seenMoviesList->items();
        break;
    default:
        // Only the catalogue sections get the folded-name index and the facts; library lists are
        // filtered without them.
        source.items = content->items(kind);
        source.foldedNames = m_foldedIndex.value(kindKey);
        if (const CatalogueFacts *facts = currentFacts()) {
            source.foldedGenres = facts->foldedGenres.value(kindKey);
            // IDs are treated as unique only when the facts prove the kind has no duplicates;
            // without facts the flag is left at its default.
            source.uniqueIDs = !facts->kindsWithDuplicates.contains(kindKey);
        }
        break;
    }

    VisibleFilter filter;
    filter.categoryID = m_selectedCategoryID;
    if (m_genreFilter) {
        const QString key = SearchText::foldTyped(*m_genreFilter);
        const QList<MediaCategory> categories = content->categories(kind);
        const CatalogueFacts *facts = currentFacts();
        // The folded names are read by index, so they must be in the same order as the categories;
        // any index past their end is folded here.
        const QStringList folded = facts ? facts->foldedCategoryNames.value(kindKey) : QStringList();
        for (qsizetype i = 0; i < categories.size(); ++i) {
            const QString name = i < folded.size() ? folded.at(i) : SearchText::fold(categories.at(i).name);
            // A substring match: the genre "drama" selects every category whose folded name
            // contains it.
            if (name.trimmed().contains(key))
                filter.genreCategoryIDs.insert(categories.at(i).id);
        }
        filter.genreKey = key;
        filter.metadataGenres = &TMDBService::shared().itemGenres();
        filter.foldedGenreNames = &m_foldedGenreNames;
    }
    // The block set is passed only while parental filtering is active, so unlocking shows blocked
    // items again.
    if (parentalActive())
        filter.blocked = &m_blockedItemIDs;
    filter.search = m_debouncedSearch;

    VisibleResult result = applyVisibleFilter(source, filter);
    // Read before the items are moved out of the result.
    const bool truncated = result.truncated();
    setVisibleResult(std::move(result.items), truncated, result.totalMatching);
    Q_EMIT visibleRecomputed();
}

QList<MediaCategory> AppStore::currentCategories() const
{
    const PlaylistContent *content = currentContent();
    if (!hasCategories(m_section) || !content)
        return {};
    QList<MediaCategory> categories = content->categories(currentKind());
    // Categories blocked by ID or, with adult hiding on, by a name that looks adult are left out.
    if (parentalActive())
        categories.removeIf([this](const MediaCategory &category) { return hiddenByParental(category); });
    return categories;
}

bool AppStore::hiddenByParental(const MediaCategory &category) const
{
    const ParentalSettings &parental = m_settings.parental;
    return parental.blockedCategoryIDs.contains(category.id) || (parental.hideAdult && ParentalSettings::looksAdult(category.name));
}

QList<MediaCategory> AppStore::filteredCategories() const
{
    const QString typed = m_categoryFilter.trimmed();
    // An empty or blank filter gives the same list as currentCategories().
    if (typed.isEmpty())
        return currentCategories();
    const PlaylistContent *content = currentContent();
    if (!hasCategories(m_section) || !content)
        return {};
    // The same walk as currentCategories(), with the names folded once per catalogue.
    const QString key = SearchText::fold(typed);
    const QList<MediaCategory> categories = content->categories(currentKind());
    const CatalogueFacts *facts = currentFacts();
    const QStringList folded = facts ? facts->foldedCategoryNames.value(mediaKindRaw(currentKind())) : QStringList();
    const bool parental = parentalActive();
    QList<MediaCategory> matching;
    for (qsizetype i = 0; i < categories.size(); ++i) {
        const MediaCategory &category = categories.at(i);
        if (parental && hiddenByParental(category))
            continue;
        const QString name = i < folded.size() ? folded.at(i) : SearchText::fold(category.name);
        // Unlike the genre filter, the folded name is not trimmed here.
        if (name.contains(key))
            matching.append(category);
    }
    return matching;
}

bool AppStore::showsCategorySidebar() const
{
    return showsCatalogue(m_section) && !currentCategories().isEmpty();
}

qint64 AppStore::count(const QString &categoryID) const
{
    const PlaylistContent *content = currentContent();
    if (!content)
        return 0;
    // The all-categories entry counts every item of the kind; a kind with no item list gives 0.
    if (categoryID == PlaylistContent::allCategoriesID)
        return content->itemsByKind.value(mediaKindRaw(currentKind())).size();
    return content->count(currentKind(), categoryID);
}

std::optional<MediaItem> AppStore::catalogItem(const QUuid &playlistID, const QString &id) const
{
    // Only the selected playlist's catalogue is searched; any other playlist gives nothing.
    if (!m_selectedPlaylistID || *m_selectedPlaylistID != playlistID)
        return std::nullopt;
    const PlaylistContent *content = currentContent();
    if (!content)
        return std::nullopt;
    // Series are searched before movies, so an identifier present in both returns the series item.
    for (MediaKind kind : { MediaKind::series, MediaKind::movie }) {
        const auto items = content->itemsByKind.constFind(mediaKindRaw(kind));
        if (items == content->itemsByKind.cend())
            continue;
        const auto found = std::find_if(items->cbegin(), items->cend(), [&id](const MediaItem &item) { return item.id == id; });
        if (found != items->cend())
            return *found;
    }
    return std::nullopt;
}

void AppStore::rebuildBlocked()
{
    const PlaylistContent *content = currentContent();
    // Without enabled parental settings, a PIN and loaded content, the cache is dropped and the
    // set is emptied, notifying only when it held something.
    if (!(m_settings.parental.enabled && m_hasParentalPIN && content)) {
        m_blockedInputs.reset();
        if (!m_blockedItemIDs.isEmpty())
            assign(m_blockedItemIDs, QSet<QString>(), &AppStore::blockedItemIDsChanged);
        return;
    }
    // Every rebuild of the library lists asks for the set again; walking a big catalogue through
    // the adult words takes far longer than the rest of that rebuild, and the same catalogue
    // and settings give the same set. (Lists that still share their data compare at once.)
    if (m_blockedInputs && m_blockedInputs->parental == m_settings.parental && m_blockedInputs->items == content->itemsByKind)
        return;
    const QSet<QString> &blockedCategories = m_settings.parental.blockedCategoryIDs;
    const bool hideAdult = m_settings.parental.hideAdult;
    QSet<QString> blocked;
    for (MediaKind kind : allMediaKinds()) {
        const auto items = content->itemsByKind.constFind(mediaKindRaw(kind));
        if (items == content->itemsByKind.cend())
            continue;
        for (const MediaItem &item : *items) {
            // An item is blocked when its group's category is blocked, or, with adult hiding on,
            // when its name, group title or genre looks adult.
            const bool inBlockedCategory = item.group->categoryID && blockedCategories.contains(*item.group->categoryID);
            if (inBlockedCategory
                || (hideAdult
                    && (ParentalSettings::looksAdult(item.name) || isAdult(item.group->groupTitle) || isAdult(item.details->genre))))
                blocked.insert(item.id);
        }
    }
    assign(m_blockedItemIDs, std::move(blocked), &AppStore::blockedItemIDsChanged);
    // Remembers the inputs so the next call with the same catalogue and settings returns at once.
    m_blockedInputs = BlockedInputs { content->itemsByKind, m_settings.parental };
}

void AppStore::browseGenre(const QString &genre, MediaKind kind)
{
    closeDetail();
    // Any kind other than series opens the movies section.
    const AppSection target = kind == MediaKind::series ? AppSection::series : AppSection::movies;
    if (m_section != target)
        setSection(target);
    // Shows all categories first so that the genre filter is the only filter narrowing the grid.
    setSelectedCategoryID(PlaylistContent::allCategoriesID);
    setGenreFilter(genre);
}

bool AppStore::gridUsesPosters() const
{
    if (prefersPosters(currentKind()))
        return true;
    // Only the mixed library sections go on to check their items; other sections use list tiles.
    if (m_section != AppSection::favorites && m_section != AppSection::watchLater && m_section != AppSection::recents)
        return false;
    const QList<MediaItem> &items = visibleItems();
    // A mixed library uses posters only when every visible item's kind prefers them; an empty grid
    // uses list tiles.
    return !items.isEmpty() && std::all_of(items.cbegin(), items.cend(), [](const MediaItem &item) { return prefersPosters(item.kind); });
}

GlobalSearchResult AppStore::globalSearch(const QString &query, int limit) const
{
    const QString key = SearchText::foldTyped(query);
    const PlaylistContent *content = currentContent();
    // Queries shorter than the minimum visible length, or no loaded content, give an empty result.
    if (GlobalSearch::visibleLength(key) < GlobalSearch::minimumQueryLength || !content)
        return {};
    const QSet<QString> *blocked = parentalActive() ? &m_blockedItemIDs : nullptr;
    const CatalogueFacts *facts = currentFacts();
    // Duplicate-free IDs and name lengths come from the facts only while they are current;
    // otherwise the search runs without them.
    const auto sourceOf = [&](MediaKind kind) {
        const QString kindKey = mediaKindRaw(kind);
        return GlobalSearch::Source { content->items(kind), m_foldedIndex.value(kindKey),
            facts && !facts->kindsWithDuplicates.contains(kindKey), facts ? facts->nameLengths.value(kindKey) : QList<int>() };
    };
    GlobalSearchResult result;
    // Movies and series are each capped at limit, and the full match counts are written into the
    // result's totals.
    result.movies = GlobalSearch::searchKind(sourceOf(MediaKind::movie), key, limit, blocked, &result.totalMovies);
    result.series = GlobalSearch::searchKind(sourceOf(MediaKind::series), key, limit, blocked, &result.totalSeries);
    return result;
}
