/*
 * Turns a typed query into what the home search panel shows. setQuery restarts a timer; when it
 * fires, settle runs the search once and stores the answer, and rebuild turns that answer into the
 * two SearchBlock objects and the suggestion list. rebuild also runs at construction and whenever
 * the store's settings, language or suggested lists change, so labels, rating scale and
 * suggestions follow them. The generation counter ties each timeout to the query that started it.
 */
#include "GlobalSearchModel.h"

#include "app/Application.h"
#include "foundation/Localized.h"
#include "metadata/RatingView.h"
#include "metadata/TMDBService.h"
#include "store/AppStore.h"

#include <algorithm>
#include <cmath>

SearchBlock::SearchBlock(QObject *parent)
    : QObject(parent)
    , m_rows(new SearchHitList(this))
{
}

// `same` is computed before any field is replaced, because the rows are compared against the list
// still held. Every field is still written, but `changed` fires only when something differs, so an
// identical rebuild does not wake the view.
void SearchBlock::set(const QString &title, int total, const QString &note, QList<SearchHitList::Row> rows)
{
    const bool same = title == m_title && total == m_total && note == m_note && rows == m_rows->rows();
    m_title = title;
    m_total = total;
    m_note = note;
    m_rows->setRows(std::move(rows));
    if (!same)
        Q_EMIT changed();
}

// One factory for the whole process, built on first use; it is returned by reference so a test can
// assign a manual factory before QML creates any model.
StoreTimerFactory &GlobalSearchModel::timerSource()
{
    static StoreTimerFactory factory = systemTimers();
    return factory;
}

GlobalSearchModel::GlobalSearchModel(QObject *parent)
    : GlobalSearchModel(&NabrioApp::store(), timerSource(), {}, {}, parent)
{
}

GlobalSearchModel::GlobalSearchModel(AppStore *store, StoreTimerFactory timers, Search search, RatingLookup rating, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_search(std::move(search))
    , m_rating(std::move(rating))
    , m_timer(timers())
    , m_first(new SearchBlock(this))
    , m_second(new SearchBlock(this))
    , m_suggestions(new SearchHitList(this))
{
    // The default search goes through the QPointer, so once the store is destroyed it answers with
    // an empty GlobalSearchResult instead of calling into it.
    if (!m_search) {
        m_search = [this](const QString &query, int count) {
            return m_store ? m_store->globalSearch(query, count) : GlobalSearchResult();
        };
    }
    if (!m_rating) {
        m_rating = [](const MediaItem &item) -> std::optional<double> {
            const std::optional<TMDBTitle> title = TMDBService::shared().cached(item);
            return title ? title->rating : std::nullopt;
        };
    }
    connect(m_timer.get(), &StoreTimer::timeout, this, &GlobalSearchModel::settle);
    // Labels come from L() and ratings from the store's scale, so a settings or language change
    // must rebuild the rows; a change to either suggested list rebuilds the suggestions.
    if (store) {
        for (auto signal : { &AppStore::settingsChanged, &AppStore::languageRevisionChanged })
            connect(store, signal, this, &GlobalSearchModel::rebuild);
        for (MediaListModel *list : { store->suggestedMoviesModel(), store->suggestedSeriesModel() })
            connect(list, &MediaListModel::itemsChanged, this, &GlobalSearchModel::rebuild);
    }
    // Runs with the empty initial result, so both blocks start empty and the suggestions are
    // filled at once.
    rebuild();
}

GlobalSearchModel::~GlobalSearchModel() = default;

// Lower scores rank higher. With series best 2 and movies best 4, series come first; on a tie, or
// with both lists empty (9 against 9), movies stay first.
bool GlobalSearchModel::seriesFirst(const GlobalSearchResult &result)
{
    const int bestMovie = result.movies.isEmpty() ? 9 : result.movies.constFirst().score;
    const int bestSeries = result.series.isEmpty() ? 9 : result.series.constFirst().score;
    return bestSeries < bestMovie;
}

// Showing 30 of 42 gives the count 12 followed by the localized hint; with 42 of 42 or more shown
// the note is empty.
QString GlobalSearchModel::overflowNote(int shown, int total)
{
    if (shown >= total)
        return QString();
    return QString::number(total - shown) + QLatin1Char(' ') + L("más. Escribe más letras para afinar la búsqueda.");
}

QList<MediaItem> GlobalSearchModel::suggestions(const QList<MediaItem> &movies, const QList<MediaItem> &series)
{
    return movies.mid(0, 3) + series.mid(0, 3);
}

// "1999-2001" gives "1999"; "99" or "c. 1990" give none.
std::optional<QString> GlobalSearchModel::year(const MediaItem &item)
{
    if (!item.details->year || item.details->year->isEmpty())
        return std::nullopt;
    const QString first = item.details->year->left(4);
    if (first.size() != 4 || !std::all_of(first.cbegin(), first.cend(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    return first;
}

std::optional<double> GlobalSearchModel::rating(const MediaItem &item, const RatingLookup &lookup)
{
    if (item.rating && *item.rating > 0)
        return item.rating;
    const std::optional<double> remembered = lookup ? lookup(item) : std::nullopt;
    if (remembered && *remembered > 0)
        return remembered;
    return std::nullopt;
}

// Every real change bumps the generation and stops the pending timer, so only the last keystroke
// in a 180 ms burst reaches settle.
void GlobalSearchModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    ++m_generation;
    m_timer->stop();
    if (GlobalSearch::visibleLength(query.trimmed()) < GlobalSearch::minimumQueryLength) {
        // Too short: nothing is asked; the last answer is kept but not shown.
        m_searched.reset();
    } else {
        // Marks this generation as the one the next timeout belongs to; a short query leaves the
        // timer stopped, so no search runs for it.
        m_waitingFor = m_generation;
        m_timer->start(delay);
    }
    Q_EMIT queryChanged();
    Q_EMIT changed();
}

// Acts only when no other setQuery has bumped the generation since the timer started. The search
// runs synchronously here, then the answer is recorded together with the query it answers.
void GlobalSearchModel::settle()
{
    if (m_waitingFor != m_generation)
        return;
    m_result = m_search(m_query, limit);
    m_searched = m_query;
    rebuild();
}

// The order matters: a short query always shows the hint, even if an older answer is kept. While a
// newer query waits, m_searched still names the older one, so its blocks stay on screen rather
// than the spinner.
QString GlobalSearchModel::phase() const
{
    if (GlobalSearch::visibleLength(m_query.trimmed()) < GlobalSearch::minimumQueryLength)
        return QStringLiteral("hint");
    if (!m_searched)
        return QStringLiteral("progress");
    if (!m_result.movies.isEmpty() || !m_result.series.isEmpty())
        return QStringLiteral("blocks");
    return QStringLiteral("none");
}

QString GlobalSearchModel::noResultsTitle() const
{
    return L("Sin resultados para") + QStringLiteral(" \u201C") + m_query.trimmed() + QStringLiteral("\u201D");
}

SearchHitList::Row GlobalSearchModel::rowOf(const MediaItem &item) const
{
    SearchHitList::Row row;
    row.item = item;
    row.isSeries = item.kind == MediaKind::series;
    row.kindLabel = row.isSeries ? L("Serie") : L("Película");
    row.year = year(item).value_or(QString());
    // Without a store the rating is shown on the ten-point scale.
    const RatingScale scale = m_store ? m_store->settings().ratingScale : RatingScale::ten;
    if (const std::optional<double> score = rating(item, m_rating))
        row.rating = RatingView::shortText(*score, scale);
    return row;
}

void GlobalSearchModel::rebuild()
{
    const auto rowsOf = [this](const QList<GlobalSearchHit> &hits) {
        QList<SearchHitList::Row> rows;
        rows.reserve(hits.size());
        for (const GlobalSearchHit &hit : hits)
            rows.append(rowOf(hit.item));
        return rows;
    };
    const QString moviesTitle = L("Películas");
    const QString seriesTitle = L("Series");
    const QString moviesNote = overflowNote(int(m_result.movies.size()), m_result.totalMovies);
    const QString seriesNote = overflowNote(int(m_result.series.size()), m_result.totalSeries);
    if (seriesFirst(m_result)) {
        m_first->set(seriesTitle, m_result.totalSeries, seriesNote, rowsOf(m_result.series));
        m_second->set(moviesTitle, m_result.totalMovies, moviesNote, rowsOf(m_result.movies));
    } else {
        m_first->set(moviesTitle, m_result.totalMovies, moviesNote, rowsOf(m_result.movies));
        m_second->set(seriesTitle, m_result.totalSeries, seriesNote, rowsOf(m_result.series));
    }
    QList<SearchHitList::Row> suggested;
    if (m_store) {
        for (const MediaItem &item : suggestions(m_store->suggestedMoviesModel()->items(), m_store->suggestedSeriesModel()->items()))
            suggested.append(rowOf(item));
    }
    m_suggestions->setRows(std::move(suggested));
    Q_EMIT changed();
}

// Width 800: floor(812 / 392) = 2 columns; width 300 gives 0, raised to 1.
int GlobalSearchModel::columns(double width)
{
    return std::max(1, int(std::floor((width + 12) / (380 + 12))));
}

// Width 800: (800 - 12) / 2 = 394 per row; width 300 keeps its one row at 300.
double GlobalSearchModel::rowWidth(double width)
{
    const int count = columns(width);
    return std::max(0.0, (width - 12 * (count - 1)) / count);
}

// A QVariant holding anything but a MediaItem, or a missing store, is ignored.
void GlobalSearchModel::openInStore(const QVariant &item)
{
    if (m_store && item.metaType() == QMetaType::fromType<MediaItem>())
        m_store->open(item.value<MediaItem>());
}
