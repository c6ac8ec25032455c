/*
 * Derives everything the catalogue grid shows around its cards from AppStore state, keeping
 * nothing but a guarded pointer to the store. The constructor forwards the relevant store signals,
 * plus the visible list model's itemsChanged, into the single changed() signal, so QML re-reads
 * every property together. Each getter recomputes from the store and returns an empty value when
 * there is no store. The row-based invokables resolve a row through the visible items model and
 * then act on the store. The layout helpers are static and need no store.
 */
#include "CatalogViewModel.h"

#include "app/Application.h"
#include "downloads/DownloadManager.h"
#include "foundation/Localized.h"
#include "model/PlaybackRequest.h"
#include "store/AppStore.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Movies and series use tall poster cards; cellHeight makes the whole grid tall when any visible
// item is one of these.
bool prefersPosterCards(MediaKind kind)
{
    return kind == MediaKind::movie || kind == MediaKind::series;
}

} // namespace

// The default constructor, used when QML creates the object, binds to the application's shared
// store.
CatalogViewModel::CatalogViewModel(QObject *parent)
    : CatalogViewModel(&NabrioApp::store(), parent)
{
}

CatalogViewModel::CatalogViewModel(AppStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    // Without a store nothing is connected, and every getter falls back to its empty value.
    if (!store)
        return;
    // All of these feed the one changed() signal because each property reads several of them; a
    // property that reads further store state needs its signal added here.
    for (auto signal : { &AppStore::sectionUpdated, &AppStore::genreFilterChanged, &AppStore::searchTextChanged,
             &AppStore::visibleTruncatedChanged, &AppStore::totalMatchingChanged, &AppStore::visibleRecomputed,
             &AppStore::loadingPlaylistIDsChanged, &AppStore::isPreparingChanged, &AppStore::statusMessageChanged,
             &AppStore::selectedPlaylistIDChanged, &AppStore::slotsChanged, &AppStore::layoutChanged,
             &AppStore::theaterChanged, &AppStore::stageExpandedChanged, &AppStore::languageRevisionChanged })
        connect(store, signal, this, &CatalogViewModel::changed);
    // Changes to the items themselves also count, since hasItems, cellHeight and the empty panel
    // depend on them.
    connect(store->visibleItemsModel(), &MediaListModel::itemsChanged, this, &CatalogViewModel::changed);
}

int CatalogViewModel::columnCount(double width, int minimum, int maximum, int spacing)
{
    Q_UNUSED(maximum)
    if (width <= minimum)
        return 1;
    // Each column takes minimum plus one spacing, with one spacing fewer overall, hence (width +
    // spacing) / (minimum + spacing): width 500, minimum 118 and spacing 13 give 513 / 131 = 3.9,
    // so 3 columns.
    return std::max(1, int(std::floor((width + spacing) / (minimum + spacing))));
}

double CatalogViewModel::columnWidth(double width, int minimum, int maximum, int spacing)
{
    const int count = columnCount(width, minimum, maximum, spacing);
    // The width left after count - 1 gaps is split evenly and clamped to 0..maximum: continuing
    // the example, (500 - 26) / 3 = 158, exactly the poster maximum; anything wider is capped and
    // leaves slack at the row's end.
    const double shared = (width - spacing * (count - 1)) / count;
    return std::clamp(shared, 0.0, double(maximum));
}

QString CatalogViewModel::titleCased(const QString &text)
{
    // Spanish case mapping applies whatever language the app is showing.
    static const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    QString result;
    result.reserve(text.size());
    QString word;
    // flush closes the word collected so far; it is called at each whitespace character and once
    // more after the loop for the last word.
    const auto flush = [&] {
        if (word.isEmpty())
            return;
        // The first character, whole even when it is outside the basic plane.
        const qsizetype firstLength = word.at(0).isHighSurrogate() && word.size() > 1 ? 2 : 1;
        result += spanish.toUpper(word.left(firstLength)) + spanish.toLower(word.mid(firstLength));
        word.clear();
    };
    // Whitespace is copied through unchanged, so "CIENCIA  ficción" becomes "Ciencia  Ficción"
    // with both spaces kept.
    for (const QChar c : text) {
        if (c.isSpace()) {
            flush();
            result += c;
        } else {
            word += c;
        }
    }
    flush();
    return result;
}

QList<CatalogViewModel::MenuEntry> CatalogViewModel::menuEntries(
    AppSection section, const MediaItem &item, bool isFavorite, bool hasRequest)
{
    QList<MenuEntry> entries;
    // Only the recents section offers forgetting, marked destructive and followed by a divider;
    // the favourite entry always comes next.
    if (section == AppSection::recents)
        entries.append({ QStringLiteral("forget"), L("Quitar de Continuar viendo"), true, true });
    entries.append({ QStringLiteral("favorite"), isFavorite ? L("Quitar de favoritos") : L("Agregar a favoritos") });
    // Live streams add playNext, plus openInWindow when the caller says a request can be built.
    if (isLiveStream(item.kind)) {
        entries.append({ QStringLiteral("playNext"), L("Abrir en una pantalla libre") });
        if (hasRequest)
            entries.append({ QStringLiteral("openInWindow"), L("Abrir en una ventana nueva") });
    }
    return entries;
}

bool CatalogViewModel::isLiveSection() const
{
    // Radio counts as live here, so both sections get the multi-view stage.
    return m_store && (m_store->section() == AppSection::live || m_store->section() == AppSection::radio);
}

bool CatalogViewModel::showsStage() const
{
    // The stage shows only once at least one slot is filled.
    return isLiveSection() && m_store->filledSlots() > 0;
}

bool CatalogViewModel::stageExpanded() const
{
    return showsStage() && m_store->stageExpanded();
}

int CatalogViewModel::stageSidePadding() const
{
    // Theater mode removes the side padding; otherwise it is 24.
    return m_store && m_store->theater() ? 0 : 24;
}

int CatalogViewModel::stageBottomPadding() const
{
    // This reads the store's flag directly rather than stageExpanded(), so it is 0 whenever the
    // store says expanded, even outside live sections.
    return m_store && m_store->stageExpanded() ? 0 : 14;
}

bool CatalogViewModel::showsBanner() const
{
    // The banner needs an active genre filter and hides while the expanded stage covers the
    // screen.
    return m_store && m_store->genreFilter() && !stageExpanded();
}

QString CatalogViewModel::bannerTitle() const
{
    return m_store && m_store->genreFilter() ? titleCased(*m_store->genreFilter()) : QString();
}

QString CatalogViewModel::bannerCount() const
{
    const int total = m_store ? m_store->totalMatching() : 0;
    // Singular only for exactly one, so zero reads as the plural form.
    return QString::number(total) + QLatin1Char(' ') + (total == 1 ? L("título") : L("títulos"));
}

bool CatalogViewModel::hasItems() const
{
    return m_store && !m_store->visibleItems().isEmpty();
}

bool CatalogViewModel::showsGrid() const
{
    return hasItems() && !stageExpanded();
}

QString CatalogViewModel::emptyCase() const
{
    // No panel without a store, while there are items, or while the expanded stage covers the
    // screen.
    if (!m_store || hasItems() || stageExpanded())
        return QString();
    const bool busy = m_store->isBusy();
    // The order decides the case: a genre filter with nothing loading wins, any busy state shows
    // loading even with a search typed, then search, else the section itself is empty.
    if (m_store->genreFilter() && !busy)
        return QStringLiteral("genre");
    if (busy)
        return QStringLiteral("loading");
    // Typed as it is: a search of spaces alone is a search.
    if (!m_store->searchText().isEmpty())
        return QStringLiteral("search");
    return QStringLiteral("section");
}

QString CatalogViewModel::emptySymbol() const
{
    const QString which = emptyCase();
    if (which == QLatin1String("genre"))
        return QStringLiteral("theatermasks");
    if (which == QLatin1String("search"))
        return QStringLiteral("magnifyingglass");
    // The section case borrows the section's own symbol; loading has none.
    if (which == QLatin1String("section"))
        return appSectionSymbol(m_store->section());
    return QString();
}

QString CatalogViewModel::emptyTitle() const
{
    const QString which = emptyCase();
    if (which == QLatin1String("genre") || which == QLatin1String("search"))
        return L("Sin resultados");
    if (which == QLatin1String("section"))
        return L("Nada por aquí");
    return QString();
}

QString CatalogViewModel::emptyMessage() const
{
    const QString which = emptyCase();
    // m_store is non-null here because emptyCase only returns a case when a store exists.
    if (which == QLatin1String("genre"))
        return L("No hay títulos del género") + QStringLiteral(" «") + m_store->genreFilter().value_or(QString())
            + QStringLiteral("» ") + L("en esta lista.");
    if (which == QLatin1String("search"))
        return L("Nada coincide con") + QStringLiteral(" «") + m_store->searchText() + QStringLiteral("».");
    if (which == QLatin1String("section"))
        return L("Esta sección no tiene contenido en la lista activa.");
    return QString();
}

QString CatalogViewModel::loadingText() const
{
    const std::optional<QString> status = m_store ? m_store->statusMessage() : std::nullopt;
    // The store's status message replaces the generic loading text whenever it has one.
    return status ? *status : L("Cargando…");
}

QString CatalogViewModel::footer() const
{
    // Shown only when the store reports the visible list as cut, as the count shown out of the
    // total matching.
    if (!m_store || !m_store->visibleTruncated())
        return QString();
    return L("Mostrando") + QLatin1Char(' ') + QString::number(m_store->visibleItems().size()) + QStringLiteral(" / ")
        + QString::number(m_store->totalMatching()) + QStringLiteral(". ") + L("Usa el buscador para afinar.");
}

int CatalogViewModel::minColumnWidth() const
{
    // Poster grids use narrower columns (118 to 158) than logo grids (172 to 230).
    return m_store && m_store->gridUsesPosters() ? 118 : 172;
}

int CatalogViewModel::maxColumnWidth() const
{
    return m_store && m_store->gridUsesPosters() ? 158 : 230;
}

int CatalogViewModel::cellHeight() const
{
    // A single movie or series among the visible items makes every row tall: 237 + 14 = 251,
    // otherwise 141 + 14 = 155.
    const bool tall = m_store
        && std::any_of(m_store->visibleItems().cbegin(), m_store->visibleItems().cend(),
            [](const MediaItem &item) { return prefersPosterCards(item.kind); });
    return (tall ? tallCardHeight : shortCardHeight) + rowSpacing;
}

int CatalogViewModel::columns(double width) const
{
    // Both this and cellWidth use the default spacing of 13 with the current poster or logo
    // bounds.
    return columnCount(width, minColumnWidth(), maxColumnWidth());
}

double CatalogViewModel::cellWidth(double width) const
{
    return columnWidth(width, minColumnWidth(), maxColumnWidth());
}

double CatalogViewModel::stageHeight(double width, double height) const
{
    // Expanded, the stage takes the full height less the top padding of 4 and the bottom padding,
    // never going below zero.
    if (stageExpanded())
        return std::max(0.0, height - stageTopPadding() - stageBottomPadding());
    // A 16:9 picture of the stage's width, leaving room for a row of cards below.
    const double picture = (width - 2 * stageSidePadding()) * 9 / 16;
    // For example, width 1000 with side padding 24 gives (1000 - 48) * 9 / 16 = 535.5, and a
    // height of 800 caps it at 480.
    return std::max(0.0, std::min(picture, height * 0.6));
}

std::optional<MediaItem> CatalogViewModel::itemAt(int row) const
{
    // No store, or a row the model has no item for, yields nothing, and each row action below then
    // stops.
    return m_store ? m_store->visibleItemsModel()->item(row) : std::nullopt;
}

QVariantList CatalogViewModel::menuFor(int row) const
{
    const std::optional<MediaItem> item = itemAt(row);
    if (!item)
        return {};
    // The request is looked up only for live streams, matching menuEntries, which ignores
    // hasRequest for anything else.
    const bool hasRequest = isLiveStream(item->kind) && m_store->streamRequest(*item).has_value();
    QVariantList list;
    // Each entry becomes a map with the keys the QML menu reads.
    for (const MenuEntry &entry : menuEntries(m_store->section(), *item, m_store->isFavorite(*item), hasRequest))
        list.append(QVariantMap { { QStringLiteral("action"), entry.action }, { QStringLiteral("title"), entry.title },
            { QStringLiteral("destructive"), entry.destructive }, { QStringLiteral("dividerAfter"), entry.dividerAfter } });
    return list;
}

void CatalogViewModel::trigger(int row, const QString &action)
{
    const std::optional<MediaItem> item = itemAt(row);
    if (!item)
        return;
    // Unknown actions do nothing; openInWindow is not handled here but through windowRequest.
    if (action == QLatin1String("forget"))
        m_store->forgetFromHistory(*item);
    else if (action == QLatin1String("favorite"))
        m_store->toggleFavorite(*item);
    else if (action == QLatin1String("playNext"))
        m_store->playNext(*item);
}

QVariant CatalogViewModel::windowRequest(int row) const
{
    const std::optional<MediaItem> item = itemAt(row);
    if (!item)
        return {};
    const std::optional<PlaybackRequest> request = m_store->streamRequest(*item);
    if (!request)
        return {};
    // The result is wrapped for QML; the empty returns above give an invalid QVariant, which QML
    // sees as undefined.
    return QVariant::fromValue(DownloadManager::shared().offlineVersion(*request));
}

void CatalogViewModel::open(int row)
{
    if (const std::optional<MediaItem> item = itemAt(row))
        m_store->open(*item);
}

void CatalogViewModel::clearGenre()
{
    // Clearing the filter makes the store emit genreFilterChanged, which reaches changed() through
    // the constructor's connections.
    if (m_store)
        m_store->setGenreFilter(std::nullopt);
}
