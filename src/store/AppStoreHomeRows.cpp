/*
 * Builds the home screen rows for the selected playlist: favourites, watch later, continue
 * watching, seen series and movies, suggestions, newest and premieres. rebuildLibraries resolves
 * library keys through a CatalogueLookup cached on the store, which is rebuilt only when it no
 * longer describes the loaded content. It then calls rebuildBlocked and rebuildSeen for the rows
 * that depend on history and parental control. RowSource lets the ranking helpers walk a whole
 * kind's list or a filtered subset by pointer. reorderContinueWatching is a cheaper path for
 * history changes that keep the same cards; a false result tells the caller to run the full
 * rebuild.
 */
#include "store/AppStore.h"

#include "foundation/Localized.h"
#include "store/CatalogueLookup.h"
#include "model/LibraryKey.h"
#include "foundation/SearchText.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Row lengths: suggestions per kind, newest per kind, and the most items a premiere row takes from
// its matched category.
constexpr int suggestionCount = 10;
constexpr int newestCount = 16;
constexpr int premiereCount = 40;

// Item IDs starting with this mark episodes; historyItem labels such entries as episodes instead
// of by their kind.
const QString episodePrefix = QStringLiteral("episode-");

// Keeps the keys' order. A key without the playlist's prefix belongs to another playlist and is
// skipped, as is a key whose item the lookup no longer knows. For keys [prefix+"a", other+"b",
// prefix+"gone"], only a's item comes back when "gone" is not in the catalogue.
QList<MediaItem> resolved(const QStringList &keys, const QString &prefix, const CatalogueLookup &lookup)
{
    QList<MediaItem> items;
    for (const QString &key : keys) {
        if (!key.startsWith(prefix))
            continue;
        if (const MediaItem *item = lookup.item(key.mid(prefix.size())))
            items.append(*item);
    }
    return items;
}

// Plain text order by Unicode scalar values, case-sensitive, whatever the locale.
bool scalarLess(const QString &a, const QString &b)
{
    // Comparing UCS-4 values instead of QString's UTF-16 units keeps characters outside the Basic
    // Multilingual Plane in scalar order.
    const QList<uint> left = a.toUcs4();
    const QList<uint> right = b.toUcs4();
    return std::lexicographical_compare(left.cbegin(), left.cend(), right.cbegin(), right.cend());
}

void sortByName(QList<MediaItem> &items)
{
    // A stable sort, so items with equal names keep the order they were appended in.
    std::stable_sort(items.begin(), items.end(), [](const MediaItem &a, const MediaItem &b) { return scalarLess(a.name, b.name); });
}

// Trims spaces and tabs but keeps line breaks, as category names are compared.
QString trimmedOfSpaces(const QString &text)
{
    // Tabs and Unicode space separators only; QString::trimmed would also drop line breaks.
    const auto isSpace = [](QChar ch) { return ch == QLatin1Char('\t') || ch.category() == QChar::Separator_Space; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text.at(begin)))
        ++begin;
    while (end > begin && isSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// With nothing blocked the input list is returned unchanged, so no filtered copy is built.
QList<MediaItem> withoutBlocked(const QList<MediaItem> &items, const QSet<QString> &blocked)
{
    if (blocked.isEmpty())
        return items;
    QList<MediaItem> kept;
    kept.reserve(items.size());
    for (const MediaItem &item : items)
        if (!blocked.contains(item.id))
            kept.append(item);
    return kept;
}

// The entries a home row picks from: a kind's whole list, shared, or the entries of it that
// parental control leaves, by pointer, in the list's order. No entry is copied.
class RowSource
{
public:
    // Unfiltered: size and at read the list directly.
    explicit RowSource(const QList<MediaItem> &items)
        : m_items(items)
    { }
    // Filtering happens only for a non-empty block set; an empty set behaves like the unfiltered
    // constructor.
    RowSource(const QList<MediaItem> &items, const QSet<QString> &blocked)
        : m_items(items)
        , m_filtered(!blocked.isEmpty())
    {
        if (!m_filtered)
            return;
        m_kept.reserve(m_items.size());
        // Pointers are taken from m_items, the member's shared data, so they stay valid for the
        // RowSource's life.
        for (const MediaItem &item : m_items)
            if (!blocked.contains(item.id))
                m_kept.append(&item);
    }

    // Some entries of `items`, which the pointers point into.
    RowSource(const QList<MediaItem> &items, QList<const MediaItem *> entries)
        : m_items(items)
        , m_filtered(true)
        , m_kept(std::move(entries))
    { }

    // Counts the kept entries when filtered, otherwise the whole list.
    qsizetype size() const { return m_filtered ? m_kept.size() : m_items.size(); }
    bool isEmpty() const { return size() == 0; }
    // When filtered, `position` indexes the kept pointers, not the underlying list.
    const MediaItem &at(qsizetype position) const { return m_filtered ? *m_kept.at(position) : m_items.at(position); }

private:
    // Shares the list the pointers point into.
    const QList<MediaItem> m_items;
    // True when m_kept, not m_items, decides size and order.
    bool m_filtered = false;
    // Entries of m_items in list order; used only when m_filtered is set.
    QList<const MediaItem *> m_kept;
};

// Candidates are entries that are not excluded and have a logo. Without liked genres, only
// positively rated candidates are ranked, by rating. With liked genres, each candidate scores the
// sum of its genre words' weights, and positive scores are ranked by score, then rating. Any
// remaining room is filled with the best-rated candidates not yet taken. Example: weights
// {drama:2, comedy:1} give a "Drama / Comedy" item a score of 3, placed ahead of a "Drama" item
// scoring 2.
QList<MediaItem> suggestionsFrom(const RowSource &items, const QHash<QString, int> &likedGenres, const QSet<QString> &excluding, int limit)
{
    QList<const MediaItem *> candidates;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const MediaItem &item = items.at(i);
        if (!excluding.contains(item.id) && item.logo)
            candidates.append(&item);
    }
    // No candidates, or a limit of zero or less, gives an empty row.
    if (candidates.isEmpty() || limit < 1)
        return {};

    // A missing rating counts as 0.
    const auto rating = [](const MediaItem *item) { return item->rating.value_or(0); };
    const auto byRating = [&](const MediaItem *a, const MediaItem *b) { return rating(a) > rating(b); };
    QList<MediaItem> result;

    // In this branch, unrated or zero-rated titles never appear, so the row can be shorter than
    // `limit`, or empty.
    if (likedGenres.isEmpty()) {
        QList<const MediaItem *> rated;
        for (const MediaItem *item : std::as_const(candidates))
            if (item->rating && *item->rating > 0)
                rated.append(item);
        // Stable, so equal ratings keep the source's order.
        std::stable_sort(rated.begin(), rated.end(), byRating);
        for (qsizetype i = 0; i < rated.size() && result.size() < limit; ++i)
            result.append(*rated.at(i));
        return result;
    }

    struct Scored
    {
        const MediaItem *item;
        int score;
    };
    QList<Scored> scored;
    for (const MediaItem *item : std::as_const(candidates)) {
        int score = 0;
        for (const QString &word : AppStore::splitGenres(item->details->genre))
            score += likedGenres.value(word);
        // Titles sharing no liked genre score 0 and can only come back through the padding below.
        if (score > 0)
            scored.append({ item, score });
    }
    std::stable_sort(scored.begin(), scored.end(), [&](const Scored &a, const Scored &b) {
        if (a.score != b.score)
            return a.score > b.score;
        return rating(a.item) > rating(b.item);
    });
    QSet<QString> taken;
    for (qsizetype i = 0; i < scored.size() && result.size() < limit; ++i) {
        result.append(*scored.at(i).item);
        taken.insert(scored.at(i).item->id);
    }
    if (result.size() >= limit)
        return result;

    // Padding ranks every candidate by rating, including unrated and zero-score ones; `taken`
    // keeps titles already chosen from appearing twice.
    std::stable_sort(candidates.begin(), candidates.end(), byRating);
    for (const MediaItem *item : std::as_const(candidates)) {
        if (result.size() >= limit)
            break;
        if (taken.contains(item->id))
            continue;
        result.append(*item);
        taken.insert(item->id);
    }
    return result;
}

// Returns up to `count` items, ordered by addedAt descending. Ties go to the larger stream number,
// or to the larger list position when streamID is not numeric. Example with count 2: A(5, "3"),
// B(7), C(5, "12") gives [B] after B, [B, A] after A. C ties A on date and wins on number, so A is
// dropped and C inserted after B: [B, C].
QList<MediaItem> newestFrom(const RowSource &items, int count)
{
    if (count < 1 || items.isEmpty())
        return {};
    struct Ranked
    {
        double addedAt;
        qint64 number;
        const MediaItem *item;
    };
    const auto greater = [](const Ranked &a, const Ranked &b) {
        if (a.addedAt != b.addedAt)
            return a.addedAt > b.addedAt;
        return a.number > b.number;
    };
    // Only the best `count` are kept while walking, in order, greatest first.
    QList<Ranked> best;
    best.reserve(std::min<qsizetype>(count, items.size()));
    for (qsizetype position = 0; position < items.size(); ++position) {
        const MediaItem &item = items.at(position);
        // A missing date counts as -1, below any date of zero or later.
        const double addedAt = item.addedAt.value_or(-1);
        // Most items of a big list lose on their date alone; their number is never read.
        if (best.size() >= count && addedAt < best.constLast().addedAt)
            continue;
        bool numeric = false;
        const qint64 streamNumber = item.streamID.toLongLong(&numeric);
        const Ranked ranked { addedAt, numeric ? streamNumber : qint64(position), &item };
        // With the row full, an entry replaces the smallest kept one only when it ranks strictly
        // above it.
        if (best.size() >= count) {
            if (!greater(ranked, best.constLast()))
                continue;
            best.removeLast();
        }
        // After every kept item that is not smaller: equal keys keep the list's order.
        const auto at = std::upper_bound(best.begin(), best.end(), ranked, greater);
        best.insert(at, ranked);
    }
    QList<MediaItem> result;
    result.reserve(best.size());
    for (const Ranked &ranked : std::as_const(best))
        result.append(*ranked.item);
    return result;
}

} // namespace

// librariesRebuilt is emitted before any row changes. With no selected playlist, or no content for
// it, this path empties the favourite, recent, watch-later, latest and premiere rows and clears
// both premiere categories.
void AppStore::rebuildLibraries()
{
    Q_EMIT librariesRebuilt();
    const auto found = m_selectedPlaylistID ? m_content.constFind(*m_selectedPlaylistID) : m_content.cend();
    if (found == m_content.cend()) {
        m_favoriteList->setItems({});
        m_recentList->setItems({});
        m_watchLaterList->setItems({});
        m_latestSeries->setItems({});
        m_latestMovies->setItems({});
        m_premiereMovies->setItems({});
        m_premiereSeries->setItems({});
        assign(m_premiereMoviesCategory, std::optional<MediaCategory>(), &AppStore::premiereCategoriesChanged);
        assign(m_premiereSeriesCategory, std::optional<MediaCategory>(), &AppStore::premiereCategoriesChanged);
        return;
    }
    // A copy shares the catalogue's data and keeps it whole for the whole rebuild.
    const PlaylistContent loaded = found.value();
    const QUuid playlistID = *m_selectedPlaylistID;
    const QString prefix = LibraryKey::prefix(playlistID);
    // The cached lookup is rebuilt only when it is missing or describes other content, so repeated
    // rebuilds on the same catalogue reuse it.
    if (!m_catalogueLookup || !m_catalogueLookup->describes(loaded))
        m_catalogueLookup = CatalogueLookup::build(loaded);
    // Held for the whole rebuild, whatever the lists' observers do meanwhile.
    const std::shared_ptr<const CatalogueLookup> lookup = m_catalogueLookup;

    QStringList favoriteKeys(m_favorites.cbegin(), m_favorites.cend());
    // Any order that stays put while the favourites do not change will do; sorted is the plain one.
    std::sort(favoriteKeys.begin(), favoriteKeys.end());
    m_favoriteList->setItems(resolved(favoriteKeys, prefix, *lookup));
    // Watch later keeps its stored order, newest first, as toggleWatchLater prepends.
    m_watchLaterList->setItems(resolved(m_watchLater, prefix, *lookup));

    // Continue watching must be set before rebuildSeen, because seenRows reads m_recentList's
    // items.
    m_recentList->setItems(continueWatchingCards(playlistID, *lookup));

    // Parental control's block set has to be current before the rows that leave blocked titles out.
    rebuildBlocked();
    rebuildSeen(playlistID, *lookup, loaded);
}

// This playlist's history, newest first, becomes one card per title. An entry's series is found by
// seriesItemID, or else by the series name parsed from a title like "Name · T2E5". A series card
// is a copy of the series, with a group title such as "Vas por S2E5 · <remaining>". Other entries
// use the catalogue item or a built history item. Because cards are deduplicated by id and the
// newest comes first, the latest episode of a series is the one shown.
QList<MediaItem> AppStore::continueWatchingCards(const QUuid &playlistID, const CatalogueLookup &lookup)
{
    QList<const RecentEntry *> history;
    for (const RecentEntry &entry : m_recents)
        if (entry.playlistID == playlistID)
            history.append(&entry);
    std::stable_sort(
        history.begin(), history.end(), [](const RecentEntry *a, const RecentEntry *b) { return a->watchedAt > b->watchedAt; });

    // The season letter is T for Spanish and S otherwise.
    const QString episodeLetter
        = Localized::usesSpanish(Localized::current(), Localized::systemLanguages()) ? QStringLiteral("T") : QStringLiteral("S");
    QList<MediaItem> cards;
    QSet<QString> produced;
    for (const RecentEntry *entry : std::as_const(history)) {
        const MediaItem *series = entry->seriesItemID ? lookup.item(*entry->seriesItemID) : nullptr;
        std::optional<qint64> season = entry->seasonNumber;
        std::optional<qint64> episode = entry->episodeNumber;
        if (!series) {
            if (const std::optional<EpisodeTitle> parsed = parseEpisodeTitle(entry->title)) {
                series = lookup.seriesNamed(parsed->name.toLower());
                // Numbers stored on the entry take precedence over those parsed from its title.
                season = season.value_or(parsed->season);
                episode = episode.value_or(parsed->episode);
            }
        }
        const std::optional<QString> remaining = entry->remainingText();
        MediaItem card;
        if (series) {
            card = *series;
            QStringList parts;
            if (season && episode)
                parts.append(L("Vas por") + QLatin1Char(' ') + episodeLetter + QString::number(*season) + QLatin1Char('E')
                    + QString::number(*episode));
            if (remaining)
                parts.append(*remaining);
            if (!parts.isEmpty())
                card.group.set(&MediaGroup::groupTitle, parts.join(QStringLiteral(" \u00B7 ")));
        } else {
            const MediaItem *known = lookup.item(entry->itemID);
            card = known ? *known : historyItem(*entry);
            if (remaining)
                card.group.set(&MediaGroup::groupTitle, remaining);
        }
        // An id already produced means an older entry of the same title, which is dropped.
        if (produced.contains(card.id))
            continue;
        produced.insert(card.id);
        cards.append(std::move(card));
    }
    return cards;
}

// Returns true when the rows are current, and false when the caller must run rebuildLibraries.
// With no content loaded there is nothing to reorder, so it returns true. A stale lookup returns
// false.
bool AppStore::reorderContinueWatching()
{
    const auto found = m_selectedPlaylistID ? m_content.constFind(*m_selectedPlaylistID) : m_content.cend();
    // Without a catalogue the rows wait for it, and the catalogue's arrival rebuilds them.
    if (found == m_content.cend())
        return true;
    if (!m_catalogueLookup || !m_catalogueLookup->describes(found.value()))
        return false;
    const std::shared_ptr<const CatalogueLookup> lookup = m_catalogueLookup;
    const QUuid playlistID = *m_selectedPlaylistID;
    QList<MediaItem> cards = continueWatchingCards(playlistID, *lookup);
    // Other cards than before change what the other rows leave out: those need the whole rebuild.
    const auto idsOf = [](const QList<MediaItem> &items) {
        QSet<QString> ids;
        for (const MediaItem &item : items)
            ids.insert(item.id);
        return ids;
    };
    // A different set of card ids changes what suggestions exclude, so only a pure reordering is
    // handled here.
    if (idsOf(cards) != idsOf(m_recentList->items()))
        return false;
    m_recentList->setItems(std::move(cards));
    // The seen lists take history's order among titles of the same name; the other rows only its set of titles.
    SeenRows seen = seenRows(playlistID, *lookup);
    m_seenSeriesList->setItems(std::move(seen.series));
    m_seenMoviesList->setItems(std::move(seen.movies));
    return true;
}

// Builds a playable item for a history entry the catalogue lacks, with the entry's itemID as both
// id and streamID. Its group title comes from the entry's kind, or reads "Episodio" for an episode
// ID.
MediaItem AppStore::historyItem(const RecentEntry &entry)
{
    MediaItem item;
    item.id = entry.itemID;
    item.streamID = entry.itemID;
    item.name = entry.title;
    item.logo = addressOf(entry.logo);
    // The history keeps panel addresses without the account; the item is played, so it gets it back.
    RecentEntry playable = entry;
    // Only xtream playlists get their stored address rebuilt with the account's password; other
    // entries play their stored url as is.
    if (const std::optional<Playlist> owner = playlist(entry.playlistID); owner && owner->kind == PlaylistKind::xtream)
        playable = entry.withRebuiltAddress(*owner, password(*owner));
    item.directURL = AddressText::of(playable.url);
    // An episode entry becomes a movie-kind item whatever kind the entry holds.
    if (entry.itemID.startsWith(episodePrefix)) {
        item.kind = MediaKind::movie;
        item.group.set(&MediaGroup::groupTitle, L("Episodio"));
        return item;
    }
    item.kind = entry.kind;
    switch (entry.kind) {
    case MediaKind::live:
        item.group.set(&MediaGroup::groupTitle, L("TV en vivo"));
        break;
    case MediaKind::radio:
        item.group.set(&MediaGroup::groupTitle, L("Radio"));
        break;
    case MediaKind::movie:
        item.group.set(&MediaGroup::groupTitle, L("Películas"));
        break;
    case MediaKind::series:
        item.group.set(&MediaGroup::groupTitle, L("Series"));
        break;
    }
    return item;
}

// Every watched key of this playlist excludes its item from suggestions, even when the lookup does
// not know it, as with episode keys. Known watched movies and series fill the seen rows. Each
// continue-watching card is excluded as well, and a series card adds its series unless it is
// already there. Both rows are sorted by name, so m_recentList must already be current.
AppStore::SeenRows AppStore::seenRows(const QUuid &playlistID, const CatalogueLookup &lookup) const
{
    const QString prefix = LibraryKey::prefix(playlistID);
    SeenRows seen;
    QSet<QString> seenSeriesIDs;
    for (const QString &key : std::as_const(m_watched)) {
        if (!key.startsWith(prefix))
            continue;
        const QString itemID = key.mid(prefix.size());
        seen.excluded.insert(itemID);
        const MediaItem *item = lookup.item(itemID);
        if (!item)
            continue;
        if (item->kind == MediaKind::movie) {
            seen.movies.append(*item);
        } else if (item->kind == MediaKind::series) {
            seen.series.append(*item);
            seenSeriesIDs.insert(item->id);
        }
    }
    for (const MediaItem &card : m_recentList->items()) {
        seen.excluded.insert(card.id);
        if (card.kind != MediaKind::series || seenSeriesIDs.contains(card.id))
            continue;
        if (const MediaItem *series = lookup.item(card.id)) {
            seen.series.append(*series);
            seenSeriesIDs.insert(series->id);
        }
    }
    sortByName(seen.series);
    sortByName(seen.movies);
    return seen;
}

void AppStore::rebuildSeen(const QUuid &playlistID, const CatalogueLookup &lookup, const PlaylistContent &loaded)
{
    SeenRows seen = seenRows(playlistID, lookup);
    const QList<MediaItem> &seenSeries = seen.series;
    const QList<MediaItem> &seenMovies = seen.movies;
    const QSet<QString> &excluded = seen.excluded;

    // A home screen must not offer a child what parental control hides: blocked titles leave the
    // candidates before the rows are cut to their length, so that the rows stay full.
    const bool parental = parentalActive();
    // With parental control off, an empty set is used so that nothing is filtered.
    const QSet<QString> noBlocked;
    const QSet<QString> &blocked = parental ? m_blockedItemIDs : noBlocked;
    const RowSource series(loaded.items(MediaKind::series), blocked);
    const RowSource movies(loaded.items(MediaKind::movie), blocked);

    // Genre weights come from the seen rows, so suggestions lean toward genres watched most.
    const QList<MediaItem> suggestedSeries = suggestionsFrom(series, genreWeights(seenSeries), excluded, suggestionCount);
    const QList<MediaItem> suggestedMovies = suggestionsFrom(movies, genreWeights(seenMovies), excluded, suggestionCount);
    const QList<MediaItem> latestSeries = newestFrom(series, newestCount);
    const QList<MediaItem> latestMovies = newestFrom(movies, newestCount);

    const int year = QDate::currentDate().year();
    Premieres moviePremieres = premieres(loaded, MediaKind::movie, year);
    Premieres seriesPremieres = premieres(loaded, MediaKind::series, year);
    // Premieres are cut to premiereCount on the unfiltered category before blocked entries are
    // removed, so these rows can hold fewer items.
    moviePremieres.items = withoutBlocked(moviePremieres.items, blocked);
    seriesPremieres.items = withoutBlocked(seriesPremieres.items, blocked);

    // All rows are computed before any is set.
    m_seenSeriesList->setItems(seenSeries);
    m_seenMoviesList->setItems(seenMovies);
    m_suggestedSeries->setItems(suggestedSeries);
    m_suggestedMovies->setItems(suggestedMovies);
    m_latestSeries->setItems(latestSeries);
    m_latestMovies->setItems(latestMovies);
    assign(m_premiereMoviesCategory, moviePremieres.category, &AppStore::premiereCategoriesChanged);
    assign(m_premiereSeriesCategory, seriesPremieres.category, &AppStore::premiereCategoriesChanged);
    m_premiereMovies->setItems(moviePremieres.items);
    m_premiereSeries->setItems(seriesPremieres.items);
}

// --- Row rules ---------------------------------------------------------------------------------

QStringList AppStore::splitGenres(const std::optional<QString> &genre)
{
    // Splits on , / | & and ; only. Each piece is trimmed and lowercased, and kept only if longer
    // than two characters. Example: "Acción, Drama / TV" gives ["acción", "drama"]; "tv" is too
    // short. Spaces do not split, so "ciencia ficción" stays one word.
    if (!genre || genre->isEmpty())
        return {};
    QStringList words;
    const auto take = [&](qsizetype from, qsizetype to) {
        const QString word = QStringView(*genre).mid(from, to - from).trimmed().toString().toLower();
        if (word.size() > 2)
            words.append(word);
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < genre->size(); ++i) {
        switch (genre->at(i).unicode()) {
        case ',':
        case '/':
        case '|':
        case '&':
        case ';':
            take(start, i);
            start = i + 1;
            break;
        default:
            break;
        }
    }
    take(start, genre->size());
    return words;
}

// Counts how many items carry each genre word. Two dramas and one drama-comedy give {drama:3,
// comedy:1}.
QHash<QString, int> AppStore::genreWeights(const QList<MediaItem> &items)
{
    QHash<QString, int> weights;
    for (const MediaItem &item : items)
        for (const QString &word : splitGenres(item.details->genre))
            ++weights[word];
    return weights;
}

QList<MediaItem> AppStore::suggestions(
    const QList<MediaItem> &items, const QHash<QString, int> &likedGenres, const QSet<QString> &excluding, int limit)
{
    // Whole list, with no parental filtering.
    return suggestionsFrom(RowSource(items), likedGenres, excluding, limit);
}

QList<MediaItem> AppStore::newest(const QList<MediaItem> &items, int count)
{
    return newestFrom(RowSource(items), count);
}

// Looks for a premiere category among the kind's categories, trying the current year and then the
// one before it. For each year the candidate names are tried in order: an exact match of the
// folded, space-trimmed name first, then the first name containing the candidate. The first
// matched category with any items wins, and its newest premiereCount items are returned. No match
// gives an empty Premieres.
AppStore::Premieres AppStore::premieres(const PlaylistContent &content, MediaKind kind, int currentYear)
{
    const QList<MediaCategory> categories = content.categories(kind);
    QStringList folded;
    folded.reserve(categories.size());
    for (const MediaCategory &category : categories)
        folded.append(trimmedOfSpaces(SearchText::fold(category.name)));
    const QList<MediaItem> items = content.items(kind);

    for (const int year : { currentYear, currentYear - 1 }) {
        const QString y = QString::number(year);
        const QStringList names = kind == MediaKind::series
            ? QStringList { QStringLiteral("nuevas series ") + y, QStringLiteral("series nuevas ") + y, QStringLiteral("estrenos ") + y,
                  QStringLiteral("series ") + y }
            : QStringList { QStringLiteral("estrenos ") + y, QStringLiteral("estrenos cine ") + y };
        for (const QString &name : names) {
            qsizetype match = folded.indexOf(name);
            if (match < 0)
                match = std::find_if(folded.cbegin(), folded.cend(), [&](const QString &text) { return text.contains(name); })
                    - folded.cbegin();
            if (match >= folded.size())
                continue;
            const MediaCategory &category = categories.at(match);
            // The category's entries by pointer: only the row's few are copied out.
            QList<const MediaItem *> inCategory;
            QSet<QString> seen;
            for (const MediaItem &item : items) {
                // Items listed more than once are taken only once.
                if (item.group->categoryID != category.id || seen.contains(item.id))
                    continue;
                seen.insert(item.id);
                inCategory.append(&item);
            }
            // A matched but empty category moves on to the next candidate name.
            if (!inCategory.isEmpty())
                return Premieres { category, newestFrom(RowSource(items, std::move(inCategory)), premiereCount) };
        }
    }
    return {};
}
