/*
 * Builds the home screen. HomeViewModel takes a snapshot of the store and the download source into
 * HomeInputs; HomeContent::make turns that snapshot into plain banner and row data; rebuild pushes
 * the data into eight HomeRowModel rows, which compare cards by key. Lookups caches catalogue
 * searches and resume entries for one make call. Store, list and download signals only schedule a
 * rebuild, and the scheduled rebuild runs once per event-loop turn, while changing the premiere
 * kind rebuilds at once. Card presses, row links and the banner's play and info buttons come back
 * here as store calls such as open, setSection and setAutoplayNextOpen.
 */
#include "HomeViewModel.h"

#include "HomeDownloads.h"
#include "app/Application.h"
#include "downloads/DownloadManager.h"
#include "foundation/ByteText.h"
#include "foundation/Localized.h"
#include "model/PlaylistContent.h"
#include "store/AppStore.h"
#include "store/MediaListModel.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace {

// These caps limit the cards shown, but the continue row's count detail still counts the whole
// history.
constexpr int continueCap = 16;
constexpr int downloadsCap = 14;
constexpr int slideCap = 6;
constexpr int slidesPerKind = 6;
constexpr int channelCap = 14;

// The resume entries and catalogue lookups of one rebuild.
class Lookups
{
public:
    // Lookups keeps a reference to the inputs, so it must not outlive the HomeInputs it was built
    // from; in make it lives beside them for a single call.
    explicit Lookups(const HomeInputs &inputs)
        : m_inputs(inputs)
    {
    }

    // Finds the resume entry in three steps: none without a selected playlist, then the store's
    // entry for the item's id, and, for a series only, the most recently watched recent of the
    // same playlist whose seriesItemID is the series. Example: two such recents watched at 100 and
    // 250 give the one at 250.
    std::optional<RecentEntry> avance(const MediaItem &item) const
    {
        if (!m_inputs.playlistID)
            return std::nullopt;
        if (m_inputs.recentEntry) {
            if (std::optional<RecentEntry> entry = m_inputs.recentEntry(item.id))
                return entry;
        }
        if (item.kind != MediaKind::series)
            return std::nullopt;
        const RecentEntry *latest = nullptr;
        for (const RecentEntry &entry : m_inputs.recents) {
            if (entry.playlistID != *m_inputs.playlistID || entry.seriesItemID != item.id)
                continue;
            // The strict comparison keeps the first entry seen when two entries share a watchedAt.
            if (!latest || entry.watchedAt > latest->watchedAt)
                latest = &entry;
        }
        return latest ? std::optional<RecentEntry>(*latest) : std::nullopt;
    }

    std::optional<MediaItem> serie(const std::optional<RecentEntry> &entry) const
    {
        // Finds the catalogue series that an episode's entry belongs to. The result is none when
        // there is no entry, the entry names no series, or no content is loaded.
        if (!entry || !entry->seriesItemID || !m_inputs.hasContent)
            return std::nullopt;
        return find(m_inputs.catalogueSeries, *entry->seriesItemID, m_series);
    }

    std::optional<MediaItem> pelicula(const QString &id) const
    {
        // Only ids with the movie- prefix are looked up in the movie catalogue.
        if (!id.startsWith(QLatin1String("movie-")) || !m_inputs.hasContent)
            return std::nullopt;
        return find(m_inputs.catalogueMovies, id, m_movies);
    }

private:
    // The first item of the list with the identifier; each identifier is searched for once per rebuild.
    static std::optional<MediaItem> find(const QList<MediaItem> *list, const QString &id, QHash<QString, std::optional<MediaItem>> &known)
    {
        // A cached result is returned even when it is a cached miss, so an id that is absent from
        // the list also costs only one scan.
        const auto found = known.constFind(id);
        if (found != known.cend())
            return *found;
        std::optional<MediaItem> made;
        if (list) {
            const auto hit = std::find_if(list->cbegin(), list->cend(), [&id](const MediaItem &item) { return item.id == id; });
            if (hit != list->cend())
                made = *hit;
        }
        known.insert(id, made);
        return made;
    }

    // This reference ties every lookup to the inputs of the current rebuild.
    const HomeInputs &m_inputs;
    // The caches are mutable because the lookup methods are const but still fill them.
    mutable QHash<QString, std::optional<MediaItem>> m_series;
    mutable QHash<QString, std::optional<MediaItem>> m_movies;
};

QUrl logoOf(const MediaItem &item)
{
    return item.logo ? item.logo->url() : QUrl();
}

HomeCard posterCard(const MediaItem &item, const QString &badge)
{
    HomeCard card;
    card.key = item.id;
    card.title = item.name;
    card.art = logoOf(item);
    card.badge = badge;
    card.item = item;
    return card;
}

QList<HomeCard> posterCards(const QList<MediaItem> &items, const QString &badge)
{
    QList<HomeCard> cards;
    cards.reserve(items.size());
    for (const MediaItem &item : items)
        cards.append(posterCard(item, badge));
    return cards;
}

QList<HomeFeature> novedades(const HomeInputs &inputs)
{
    // Keeps the first items that have a logo and stops at slidesPerKind. Example: 10 items whose
    // 2nd, 5th and 9th have logos give those three items in that order.
    auto withLogo = [](const QList<MediaItem> &items) {
        QList<MediaItem> kept;
        for (const MediaItem &item : items) {
            if (item.logo) {
                kept.append(item);
                if (kept.size() == slidesPerKind)
                    break;
            }
        }
        return kept;
    };
    const QList<MediaItem> series = withLogo(inputs.latestSeries);
    const QList<MediaItem> movies = withLogo(inputs.latestMovies);
    QList<HomeFeature> slides;
    // Alternates series and movie at each index until there are six slides or both lists are used
    // up. Example: 4 series and 2 movies give s0, m0, s1, m1, s2, s3.
    for (qsizetype i = 0; slides.size() < slideCap && (i < series.size() || i < movies.size()); ++i) {
        for (const QList<MediaItem> *list : { &series, &movies }) {
            // The size check also stops a movie slide when the series slide before it reached the
            // cap.
            if (i >= list->size() || slides.size() == slideCap)
                continue;
            const MediaItem &item = list->at(i);
            // The caption follows the item's own kind, not the list it came from.
            QString kicker = item.kind == MediaKind::series ? L("Nuevo en Series") : L("Nuevo en Películas");
            // The date suffix is added only when addedAt is present and positive.
            if (item.addedAt && *item.addedAt > 0)
                kicker += QStringLiteral(" · ") + L("Añadida el") + QLatin1Char(' ') + HomeContent::addedDate(*item.addedAt);
            // A slide presents and opens the same item and carries no resume entry.
            slides.append({ item, item, std::nullopt, kicker });
        }
    }
    return slides;
}

// Builds the single banner used when there are no slides. The first recent is resumed when there
// is history; otherwise the banner shows a recommended series, then a recommended movie; with
// neither there is no banner.
std::optional<HomeFeature> featured(const HomeInputs &inputs, const Lookups &lookups)
{
    if (!inputs.recentList.isEmpty()) {
        const MediaItem &first = inputs.recentList.constFirst();
        const std::optional<RecentEntry> entrada = lookups.avance(first);
        MediaItem ficha = first;
        // For a recent that is not a series, the detail target is the catalogue series named by
        // its resume entry, otherwise the catalogue movie with the same id, otherwise the recent
        // item itself.
        if (first.kind != MediaKind::series) {
            if (const std::optional<MediaItem> series = lookups.serie(entrada))
                ficha = *series;
            else if (const std::optional<MediaItem> movie = lookups.pelicula(first.id))
                ficha = *movie;
        }
        // The caption follows ficha's kind, so a resumed episode whose series was found gets the
        // series prefix.
        const QString kicker = ficha.kind == MediaKind::series
            ? L("Serie") + QStringLiteral(" · ") + L("Continúa donde lo dejaste")
            : L("Continúa donde lo dejaste");
        return HomeFeature { first, ficha, entrada, kicker };
    }
    // Returns the first suggested item, or else the store's single top highlight of that kind. It
    // returns none when both are empty or no highlights function was given.
    auto firstOf = [&](const QList<MediaItem> &suggested, MediaKind kind) -> std::optional<MediaItem> {
        if (!suggested.isEmpty())
            return suggested.constFirst();
        const QList<MediaItem> some = inputs.highlights ? inputs.highlights(kind, 1) : QList<MediaItem>();
        return some.isEmpty() ? std::nullopt : std::optional<MediaItem>(some.constFirst());
    };
    if (const std::optional<MediaItem> series = firstOf(inputs.suggestedSeries, MediaKind::series))
        return HomeFeature { *series, *series, std::nullopt, L("Serie recomendada") };
    if (const std::optional<MediaItem> movie = firstOf(inputs.suggestedMovies, MediaKind::movie))
        return HomeFeature { *movie, *movie, std::nullopt, L("Película recomendada") };
    return std::nullopt;
}

// Builds a continue card. A series card opens with autoplay, and its title is the series name,
// either the item's own or the catalogue series found through the resume entry.
HomeCard continuarCard(const MediaItem &item, const Lookups &lookups)
{
    const std::optional<RecentEntry> entry = lookups.avance(item);
    HomeCard card;
    card.key = item.id;
    card.item = item;
    card.autoplay = item.kind == MediaKind::series;
    if (item.kind == MediaKind::series) {
        card.title = item.name;
    } else if (const std::optional<MediaItem> series = lookups.serie(entry)) {
        card.title = series->name;
    } else {
        // Without a catalogue series, the title comes from DownloadManager::seriesName, given the
        // item name and whether the entry has a season number; when that returns nothing, the item
        // name is used.
        card.title = DownloadManager::seriesName(item.name, entry && entry->seasonNumber).value_or(item.name);
    }
    // Example: season 2, episode 5 gives T2 · E5; an entry missing either number gets the
    // localised movie label.
    if (entry && entry->seasonNumber && entry->episodeNumber)
        card.subtitle = QStringLiteral("T%1 · E%2").arg(*entry->seasonNumber).arg(*entry->episodeNumber);
    else
        card.subtitle = L("Película");
    card.art = logoOf(item);
    // A duration of 1 or less shows no bar, which also keeps the division away from zero. Example:
    // position 1200 of 2400 gives 0.5, and a position past the end clamps to 1.
    if (entry && entry->duration > 1)
        card.progress = std::clamp(entry->position / entry->duration, 0.0, 1.0);
    // When the entry has no remaining text the badge is empty, and HomeCards then hides the badge.
    if (entry)
        card.badge = entry->remainingText().value_or(QString());
    return card;
}

// Builds a card for a finished download. Both its key and its recordID are the record's id, and
// that recordID is what lets openCard play the download directly.
HomeCard descargaCard(const DownloadRecord &record, const HomeInputs &inputs)
{
    HomeCard card;
    card.key = record.id;
    card.recordID = record.id;
    card.title = record.seriesName.value_or(record.title);
    const QString size = ByteText::size(record.totalBytes);
    if (record.seriesName)
        card.subtitle = record.episodeName ? record.episodeLabel() : record.shortTitle() + QStringLiteral(" · ") + size;
    else
        card.subtitle = L("Película") + QStringLiteral(" · ") + size;
    // The art is the source's poster URL, else the record's logo, else an empty URL.
    const std::optional<QUrl> poster = inputs.posterURL ? inputs.posterURL(record) : std::nullopt;
    card.art = poster ? *poster : record.logo.value_or(QUrl());
    card.badge = L("Sin conexión");
    // Without a mediaItem function the card keeps a default item.
    if (inputs.mediaItem)
        card.item = inputs.mediaItem(record);
    return card;
}

} // namespace

QString HomeContent::addedDate(double secondsSince1970)
{
    // The seconds are cut to whole seconds and read as a local date. English shows the month
    // before the day; every other language uses the Spanish locale with the day first.
    const QDate date = QDateTime::fromSecsSinceEpoch(qint64(secondsSince1970)).date();
    if (Localized::current() == AppLanguage::english)
        return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("MMM d"));
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(date, QStringLiteral("d MMM"));
}

// No playlists returns a default HomeContent. Playlists with no current content give only the
// loading body. All rows are filled only when content is loaded.
HomeContent HomeContent::make(const HomeInputs &inputs, MediaKind tipoEstrenos)
{
    HomeContent made;
    if (!inputs.hasPlaylists)
        return made;
    if (!inputs.hasContent) {
        made.body = Body::loading;
        return made;
    }
    made.body = Body::content;
    // Counts only text with more than white space, as HomeSearchBarModel::showsResults does.
    made.showsResults = !inputs.searchText.trimmed().isEmpty();

    const Lookups lookups(inputs);
    // The banner is computed only when the carousel is empty, so at most one of the two is filled.
    made.slides = novedades(inputs);
    if (made.slides.isEmpty())
        made.destacado = featured(inputs, lookups);

    // Row 1: what the user was watching.
    for (int i = 0; i < std::min<qsizetype>(inputs.recentList.size(), continueCap); ++i)
        made.continuar.append(continuarCard(inputs.recentList.at(i), lookups));
    const qsizetype watched = inputs.recentList.size();
    // Counts the whole history, not only the 16 cards shown. Example: 20 watched gives 20 with the
    // plural word.
    made.continuarDetail = QString::number(watched) + QLatin1Char(' ') + (watched == 1 ? L("título") : L("títulos"));

    // Row 2: the finished downloads.
    for (int i = 0; i < std::min<qsizetype>(inputs.ready.size(), downloadsCap); ++i)
        made.descargas.append(descargaCard(inputs.ready.at(i), inputs));
    made.descargasDetail = ByteText::size(inputs.usedBytes);

    // Row 3: the premieres block.
    MediaKind visible = tipoEstrenos;
    // Falls back to the other kind when the chosen kind has no premieres. If both kinds are empty,
    // the kind still switches, but no premiere cards are made.
    if (tipoEstrenos == MediaKind::movie && inputs.premiereMovies.isEmpty())
        visible = MediaKind::series;
    else if (tipoEstrenos == MediaKind::series && inputs.premiereSeries.isEmpty())
        visible = MediaKind::movie;
    made.tipoEstrenosVisible = visible;
    made.premiereMoviesEnabled = !inputs.premiereMovies.isEmpty();
    made.premiereSeriesEnabled = !inputs.premiereSeries.isEmpty();
    // The tooltip follows the visible kind, not the chosen one.
    made.estrenosToolTip = visible == MediaKind::movie ? L("Ver todas las películas de estreno") : L("Ver todas las series de estreno");
    if (made.premiereMoviesEnabled || made.premiereSeriesEnabled)
        made.estrenos = posterCards(visible == MediaKind::movie ? inputs.premiereMovies : inputs.premiereSeries, L("ESTRENO"));

    // Rows 4 to 7.
    made.latestSeries = posterCards(inputs.latestSeries, L("NUEVO"));
    made.latestMovies = posterCards(inputs.latestMovies, L("NUEVO"));
    made.suggestedSeries = posterCards(inputs.suggestedSeries, QString());
    made.suggestedMovies = posterCards(inputs.suggestedMovies, QString());
    // The detail text depends on whether either seen list has any entry.
    made.suggestedSeriesDetail = inputs.historial ? L("Parecidas a las que has visto") : L("Lo mejor valorado de tu catálogo");
    made.suggestedMoviesDetail = inputs.historial ? L("Por el género de lo que ya viste") : L("Lo mejor valorado de tu catálogo");

    // Row 8: the favourite channels, else the first channels of the catalogue.
    QList<MediaItem> channels;
    // Only live items are taken from the favourites.
    for (const MediaItem &item : inputs.favoriteList) {
        if (item.kind == MediaKind::live)
            channels.append(item);
    }
    // Favourites win even when there are fewer of them than the cap. The store's highlights are
    // used only when there are none, and the row stays empty if no highlights function was given.
    const bool favourites = !channels.isEmpty();
    if (favourites)
        channels = channels.mid(0, channelCap);
    else if (inputs.highlights)
        channels = inputs.highlights(MediaKind::live, channelCap);
    made.canales = posterCards(channels, QString());
    // The detail text stays empty when the channels come from the catalogue.
    made.canalesDetail = favourites ? L("Tus canales favoritos") : QString();
    return made;
}

// The default constructor uses the application's store and the shared download adapter.
HomeViewModel::HomeViewModel(QObject *parent)
    : HomeViewModel(&NabrioApp::store(), HomeDownloads::engine(), parent)
{
}

HomeViewModel::HomeViewModel(AppStore *store, HomeDownloads *downloads, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_downloads(downloads)
    , m_continuar(new HomeRowModel(this))
    , m_descargas(new HomeRowModel(this))
    , m_estrenos(new HomeRowModel(this))
    , m_latestSeries(new HomeRowModel(this))
    , m_latestMovies(new HomeRowModel(this))
    , m_suggestedSeries(new HomeRowModel(this))
    , m_suggestedMovies(new HomeRowModel(this))
    , m_canales(new HomeRowModel(this))
{
    const auto open = [this](const HomeCard &card) { openCard(card); };
    // Seven rows open their cards through openCard. The channels row switches to the live section
    // first and then opens the channel.
    for (HomeRowModel *row : { m_continuar, m_descargas, m_estrenos, m_latestSeries, m_latestMovies, m_suggestedSeries, m_suggestedMovies })
        row->onActivate = open;
    m_canales->onActivate = [this](const HomeCard &card) {
        goTo(AppSection::live);
        if (m_store)
            m_store->open(card.item);
    };
    // Only the continue row handles removal, by dropping the item from the history.
    m_continuar->onRemove = [this](const HomeCard &card) {
        if (m_store)
            m_store->forgetFromHistory(card.item);
    };
    m_continuar->onFollow = [this] { goTo(AppSection::recents); };
    m_descargas->onFollow = [this] { goTo(AppSection::downloads); };
    m_estrenos->onFollow = [this] { seeAllPremieres(); };
    m_latestSeries->onFollow = [this] { goTo(AppSection::series); };
    m_latestMovies->onFollow = [this] { goTo(AppSection::movies); };
    m_suggestedSeries->onFollow = [this] { goTo(AppSection::series); };
    m_suggestedMovies->onFollow = [this] { goTo(AppSection::movies); };
    m_canales->onFollow = [this] { goTo(AppSection::live); };
    // Sources are connected before the first rebuild, and that rebuild runs synchronously, so the
    // rows are filled at construction.
    connectSources();
    rebuild();
}

void HomeViewModel::connectSources()
{
    if (m_store) {
        AppStore *store = m_store;
        // Each listed store signal and each list's itemsChanged only asks for a rebuild, and
        // scheduleRebuild merges a burst of these into one pass.
        for (auto signal : { &AppStore::playlistsChanged, &AppStore::contentChanged, &AppStore::searchTextChanged,
                 &AppStore::selectedPlaylistIDChanged, &AppStore::recentsChanged, &AppStore::favoritesChanged,
                 &AppStore::premiereCategoriesChanged, &AppStore::languageRevisionChanged, &AppStore::isPreparingChanged })
            connect(store, signal, this, &HomeViewModel::scheduleRebuild);
        for (MediaListModel *list : { store->recentListModel(), store->favoriteListModel(), store->seenSeriesListModel(),
                 store->seenMoviesListModel(), store->suggestedSeriesModel(), store->suggestedMoviesModel(),
                 store->latestSeriesModel(), store->latestMoviesModel(), store->premiereMoviesModel(), store->premiereSeriesModel() })
            connect(list, &MediaListModel::itemsChanged, this, &HomeViewModel::scheduleRebuild);
    }
    if (m_downloads)
        connect(m_downloads, &HomeDownloads::changed, this, &HomeViewModel::scheduleRebuild);
}

void HomeViewModel::scheduleRebuild()
{
    // Only the first request of a burst queues a call. rebuild clears the flag, so if rebuild runs
    // directly before the queued call, that queued call does nothing.
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(this, [this] {
        if (m_pending)
            rebuild();
    }, Qt::QueuedConnection);
}

// Takes a snapshot of the store and the download source. The captured functions keep pointers to
// both, and the catalogue pointers point into the current content's itemsByKind, so the result is
// meant to be used at once, within the same rebuild.
HomeInputs HomeViewModel::inputs(const AppStore &store, const HomeDownloads *downloads)
{
    HomeInputs in;
    in.hasPlaylists = !store.playlists().isEmpty();
    const PlaylistContent *content = store.currentContent();
    in.hasContent = content != nullptr;
    in.searchText = store.searchText();
    in.playlistID = store.selectedPlaylistID();
    in.recentList = store.recentListModel()->items();
    in.favoriteList = store.favoriteListModel()->items();
    in.suggestedSeries = store.suggestedSeriesModel()->items();
    in.suggestedMovies = store.suggestedMoviesModel()->items();
    in.latestSeries = store.latestSeriesModel()->items();
    in.latestMovies = store.latestMoviesModel()->items();
    in.premiereMovies = store.premiereMoviesModel()->items();
    in.premiereSeries = store.premiereSeriesModel()->items();
    in.premiereMoviesCategory = store.premiereMoviesCategory();
    in.premiereSeriesCategory = store.premiereSeriesCategory();
    // History counts as present when either the seen-series list or the seen-movies list is
    // non-empty.
    in.historial = store.seenSeriesListModel()->count() > 0 || store.seenMoviesListModel()->count() > 0;
    in.recents = store.recents();
    const AppStore *from = &store;
    // The recentEntry function is set only when a playlist is selected, and it captures a copy of
    // that playlist id.
    if (in.playlistID) {
        const QUuid playlist = *in.playlistID;
        in.recentEntry = [from, playlist](const QString &itemID) { return from->recentEntry(playlist, itemID); };
    }
    in.highlights = [from](MediaKind kind, int limit) { return from->highlights(kind, limit); };
    if (content) {
        // A kind that is missing from the content leaves its pointer null, and Lookups::find then
        // returns none.
        const auto series = content->itemsByKind.constFind(mediaKindRaw(MediaKind::series));
        if (series != content->itemsByKind.cend())
            in.catalogueSeries = &*series;
        const auto movies = content->itemsByKind.constFind(mediaKindRaw(MediaKind::movie));
        if (movies != content->itemsByKind.cend())
            in.catalogueMovies = &*movies;
    }
    if (downloads) {
        in.ready = downloads->ready();
        in.usedBytes = downloads->usedBytes();
        in.posterURL = [downloads](const DownloadRecord &record) { return downloads->posterURL(record); };
        in.mediaItem = [downloads](const DownloadRecord &record) { return downloads->mediaItem(record); };
    }
    return in;
}

void HomeViewModel::rebuild()
{
    // Clearing the flag first lets a request made during this pass queue a new pass.
    m_pending = false;
    // Without a store, the rows keep their earlier cards and changed is not emitted.
    if (!m_store)
        return;
    m_content = HomeContent::make(inputs(*m_store, m_downloads), m_tipoEstrenos);
    const HomeContent &c = m_content;
    // Each row compares cards by key, so cards that stay keep their delegates. The headings are
    // set on every pass but signal only when their text differs.
    m_continuar->setCards(c.continuar);
    m_continuar->setHeading(L("Continuar viendo"), c.continuarDetail, L("Ver todo"));
    m_descargas->setCards(c.descargas);
    m_descargas->setHeading(L("Descargado para ver sin conexión"), c.descargasDetail, L("Gestionar descargas"));
    m_estrenos->setCards(c.estrenos);
    m_estrenos->setHeading(L("Estrenos"), QString(), L("Ver todo"));
    m_latestSeries->setCards(c.latestSeries);
    m_latestSeries->setHeading(L("Series añadidas recientemente"), L("Lo último de tu proveedor"), L("Ver todo"));
    m_latestMovies->setCards(c.latestMovies);
    m_latestMovies->setHeading(L("Películas añadidas recientemente"), L("Lo último de tu proveedor"), L("Ver todo"));
    m_suggestedSeries->setCards(c.suggestedSeries);
    m_suggestedSeries->setHeading(L("Series para ti"), c.suggestedSeriesDetail, L("Ver todo"));
    m_suggestedMovies->setCards(c.suggestedMovies);
    m_suggestedMovies->setHeading(L("Películas para ti"), c.suggestedMoviesDetail, L("Ver todo"));
    m_canales->setCards(c.canales);
    m_canales->setHeading(L("TV en vivo"), c.canalesDetail, L("Toda la TV en vivo"));
    // Emitted once, after all rows have been updated, for the properties read from m_content.
    Q_EMIT changed();
}

QString HomeViewModel::bodyName() const
{
    switch (m_content.body) {
    case HomeContent::Body::empty:
        return QStringLiteral("empty");
    case HomeContent::Body::loading:
        return QStringLiteral("loading");
    case HomeContent::Body::content:
        break;
    }
    return QStringLiteral("content");
}

// QML receives each slide as a HomeFeature variant and hands it back unchanged to play or info.
QVariantList HomeViewModel::slidesValue() const
{
    QVariantList values;
    for (const HomeFeature &slide : m_content.slides)
        values.append(slide.toVariant());
    return values;
}

QVariant HomeViewModel::destacadoValue() const
{
    return m_content.destacado ? m_content.destacado->toVariant() : QVariant();
}

void HomeViewModel::setTipoEstrenos(MediaKind kind)
{
    // Only movie and series are accepted as the premiere kind; any other kind is ignored.
    if (kind != MediaKind::movie && kind != MediaKind::series)
        return;
    if (kind == m_tipoEstrenos)
        return;
    m_tipoEstrenos = kind;
    Q_EMIT tipoEstrenosChanged();
    // Rebuilds at once so that the visible kind and the premiere cards follow the change without
    // waiting for the event loop.
    rebuild();
}

QString HomeViewModel::tipoEstrenosName() const
{
    return mediaKindRaw(m_tipoEstrenos);
}

void HomeViewModel::setTipoEstrenosName(const QString &name)
{
    // A name that mediaKindFromRaw does not recognise is ignored.
    if (const std::optional<MediaKind> kind = mediaKindFromRaw(name))
        setTipoEstrenos(*kind);
}

QString HomeViewModel::tipoEstrenosVisibleName() const
{
    return mediaKindRaw(m_content.tipoEstrenosVisible);
}

void HomeViewModel::play(const QVariant &feature)
{
    // A variant that does not hold a HomeFeature is ignored.
    const std::optional<HomeFeature> found = HomeFeature::fromVariant(feature);
    if (!found || !m_store)
        return;
    // The autoplay request is set before open so that the detail page it opens starts playing.
    m_store->setAutoplayNextOpen(true);
    m_store->open(found->abrir);
}

void HomeViewModel::info(const QVariant &feature)
{
    const std::optional<HomeFeature> found = HomeFeature::fromVariant(feature);
    if (found && m_store)
        m_store->open(found->ficha);
}

void HomeViewModel::seeAllPremieres()
{
    if (!m_store)
        return;
    // Uses the visible kind, so the link leads to the kind whose posters are shown.
    const bool movies = m_content.tipoEstrenosVisible == MediaKind::movie;
    goTo(movies ? AppSection::movies : AppSection::series);
    const std::optional<MediaCategory> &category = movies ? m_store->premiereMoviesCategory() : m_store->premiereSeriesCategory();
    // Without a premiere category for that kind, only the section changes.
    if (category)
        m_store->setSelectedCategoryID(category->id);
}

void HomeViewModel::completeArtwork(const QString &recordID)
{
    // Empty record ids, as on cards that are not downloads, are ignored.
    if (m_downloads && !recordID.isEmpty())
        m_downloads->completeArtwork(recordID);
}

void HomeViewModel::goTo(AppSection section)
{
    // The store's setter runs its change handler: filters reset, detail page closed.
    if (m_store)
        m_store->setSection(section);
}

void HomeViewModel::openCard(const HomeCard &card)
{
    if (!m_store)
        return;
    // The autoplay request is made before either of the two ways of opening below.
    if (card.autoplay)
        m_store->setAutoplayNextOpen(true);
    // A downloaded title plays the way the downloads screen plays it.
    if (!card.recordID.isEmpty() && m_downloads && m_downloads->play(*m_store, card.recordID, this))
        return;
    m_store->open(card.item);
}
