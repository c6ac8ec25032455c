/*
 * Feeds the top bar's QML from the store. `workOut` snapshots everything the bar shows into a
 * View. `update` is wired to the store, list-count and download-badge signals that affect it; it
 * recomputes the snapshot and emits only the signals whose group of fields changed. The static
 * rules (tabs, menu titles, badges, actions) depend only on their arguments. User actions go back
 * through Navigation::go or store calls, and focusing the search popover's field waits on a timer
 * from the injected factory.
 */
#include "app/shell/TopBarModel.h"

#include "app/playlists/PlaylistCardsModel.h"

#include "app/Application.h"
#include "app/shell/Navigation.h"
#include "downloads/DownloadManager.h"
#include "foundation/Localized.h"
#include "foundation/Notifications.h"
#include "store/AppStore.h"

#include <utility>

namespace {

QVariantMap sectionEntry(AppSection section, const QString &title)
{
    return {
        { QStringLiteral("section"), appSectionRaw(section) },
        { QStringLiteral("title"), title },
        { QStringLiteral("symbol"), appSectionSymbol(section) },
    };
}

} // namespace

TopBarModel::TopBarModel(QObject *parent)
    : TopBarModel(&NabrioApp::store(), systemTimers(), parent)
{
}

// The store may be null; methods that touch it then return early, and workOut yields an empty
// View.
TopBarModel::TopBarModel(AppStore *store, StoreTimerFactory timers, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_timers(std::move(timers))
{
    // Connections come first, then the initial View, which is built without emitting any change
    // signal.
    watch();
    m_view = workOut();
}

TopBarModel::~TopBarModel() = default;

void TopBarModel::watch()
{
    if (!m_store)
        return;
    AppStore *store = m_store;
    for (auto signal : { &AppStore::sectionUpdated, &AppStore::selectedPlaylistIDChanged, &AppStore::contentChanged,
             &AppStore::settingsChanged, &AppStore::parentalUnlockedChanged, &AppStore::hasParentalPINChanged,
             &AppStore::favoritesChanged, &AppStore::watchLaterChanged, &AppStore::playlistsChanged,
             &AppStore::loadingPlaylistIDsChanged, &AppStore::isPreparingChanged, &AppStore::searchTextChanged,
             &AppStore::languageRevisionChanged })
        connect(store, signal, this, &TopBarModel::update);
    // The library menu titles show these lists' counts, so a count change triggers an update too.
    for (MediaListModel *list : { store->recentListModel(), store->seenSeriesListModel(), store->seenMoviesListModel() })
        connect(list, &MediaListModel::countChanged, this, &TopBarModel::update);
    connect(&DownloadManager::shared(), &DownloadManager::badgeCountChanged, this, &TopBarModel::update);
    // Every real change of section closes the popover; the first appearance does not.
    connect(store, &AppStore::sectionUpdated, this, [this] { setSearchPopover(false); });
    // Notifications' focus request is acted on only in a searchable section.
    connect(&Notifications::instance(), &Notifications::focusSearchRequested, this, &TopBarModel::focusSearchRequested);
}

// --- Rules -------------------------------------------------------------------------------------

QList<AppSection> TopBarModel::tabs(const AppStore &store)
{
    // Four fixed tabs; Radio is added only when the selected playlist's loaded content holds at
    // least one radio item, and a selected id with no content counts as none.
    QList<AppSection> shown { AppSection::home, AppSection::live, AppSection::movies, AppSection::series };
    if (const std::optional<QUuid> id = store.selectedPlaylistID()) {
        const auto content = store.content().constFind(*id);
        if (content != store.content().cend() && !content->itemsByKind.value(mediaKindRaw(MediaKind::radio)).isEmpty())
            shown.append(AppSection::radio);
    }
    return shown;
}

QList<AppSection> TopBarModel::librarySections()
{
    return { AppSection::favorites, AppSection::watchLater, AppSection::recents, AppSection::seenSeries, AppSection::seenMovies };
}

QString TopBarModel::menuTitle(const AppStore &store, AppSection section)
{
    // Sections without a counter keep 0 and show their bare title; a title T with 3 items reads "T
    // (3)", with two spaces.
    int count = 0;
    switch (section) {
    case AppSection::favorites:
        count = store.favoritesTotal();
        break;
    case AppSection::watchLater:
        count = store.watchLaterTotal();
        break;
    case AppSection::recents:
        count = store.recentListModel()->count();
        break;
    case AppSection::seenSeries:
        count = store.seenSeriesListModel()->count();
        break;
    case AppSection::seenMovies:
        count = store.seenMoviesListModel()->count();
        break;
    default:
        break;
    }
    const QString title = appSectionTitle(section);
    return count > 0 ? title + QStringLiteral("  (") + QString::number(count) + QLatin1Char(')') : title;
}

QString TopBarModel::libraryLabel(AppSection current)
{
    // Outside the library sections the menu shows the generic label.
    return librarySections().contains(current) ? appSectionTitle(current) : L("Mi lista");
}

QString TopBarModel::badgeText(int count)
{
    // Zero or negative hides the badge; 99 reads "99", and 100 and up read "99+".
    if (count < 1)
        return QString();
    return count < 100 ? QString::number(count) : QStringLiteral("99+");
}

QList<TopBarModel::Action> TopBarModel::actions(AppSection section, int playlistCount, bool busy, bool locked)
{
    QList<Action> row;
    // The playlists section gets refresh-all and add. Elsewhere the playlist menu appears with two
    // or more playlists, and refresh with at least one, disabled while the store is busy.
    if (section == AppSection::playlists) {
        row.append({ QStringLiteral("refreshAll"), QStringLiteral("arrow.clockwise"), L("Volver a descargar todas las listas") });
        row.append({ QStringLiteral("add"), QStringLiteral("plus"), L("Agregar una lista nueva (⌘N)"), true });
    } else {
        if (playlistCount >= 2)
            row.append({ QStringLiteral("playlistMenu"), QStringLiteral("rectangle.stack"), L("Cambiar de lista") });
        if (playlistCount >= 1) {
            Action refresh { QStringLiteral("refresh"), QStringLiteral("arrow.clockwise"), L("Volver a descargar el catálogo (⌘R)") };
            refresh.enabled = !busy;
            row.append(refresh);
        }
    }
    // Shortcuts, playlists and settings always close the row; the last two carry whether they are
    // the current section and the lock state.
    row.append({ QStringLiteral("shortcuts"), QStringLiteral("command"), L("Atajos de teclado") });
    row.append({ QStringLiteral("playlists"), QStringLiteral("list.bullet.rectangle"), L("Mis listas"), false,
        section == AppSection::playlists, locked });
    row.append({ QStringLiteral("settings"), QStringLiteral("gearshape"), L("Ajustes"), false, section == AppSection::settings, locked });
    return row;
}

QString TopBarModel::playlistSymbol(PlaylistKind kind)
{
    // The playlist menu shows each kind as its card in the manager does.
    return PlaylistCardsModel::kindSymbol(kind);
}

QString TopBarModel::searchHelp(const QString &searchText)
{
    return searchText.isEmpty() ? L("Buscar (⌘F)") : L("Buscando") + QStringLiteral(": ") + searchText;
}

// --- For the bar -------------------------------------------------------------------------------

TopBarModel::View TopBarModel::workOut() const
{
    // With no store a default View comes back, which update compares against like any other.
    View view;
    if (!m_store)
        return view;
    const AppStore &store = *m_store;
    const AppSection current = store.section();
    view.currentSection = appSectionRaw(current);
    for (AppSection section : tabs(store))
        view.tabs.append(sectionEntry(section, appSectionTitle(section)));

    // Computed once and passed on to the action row, so the lock marks on the actions match
    // systemLocked.
    view.systemLocked = Navigation::systemLocked(store);
    view.libraryTitle = libraryLabel(current);
    view.librarySelected = librarySections().contains(current);
    for (AppSection section : librarySections())
        view.libraryEntries.append(sectionEntry(section, menuTitle(store, section)));

    view.downloadsTitle = appSectionTitle(AppSection::downloads);
    view.downloadsSelected = current == AppSection::downloads;
    view.downloadsBadge = badgeText(DownloadManager::shared().badgeCount());

    // The playlist menu is taken out of the action list and shown by its own control, keeping only
    // its help text.
    for (const Action &action : actions(current, int(store.playlists().size()), store.isBusy(), view.systemLocked)) {
        if (action.kind == QLatin1String("playlistMenu")) {
            view.showsPlaylistMenu = true;
            view.playlistMenuHelp = action.help;
            continue;
        }
        view.actions.append(QVariantMap {
            { QStringLiteral("kind"), action.kind },
            { QStringLiteral("symbol"), action.symbol },
            { QStringLiteral("help"), action.help },
            { QStringLiteral("prominent"), action.prominent },
            { QStringLiteral("selected"), action.selected },
            { QStringLiteral("locked"), action.locked },
            { QStringLiteral("enabled"), action.enabled },
        });
    }

    // Without a selected playlist, the label and the brand's help fall back to fixed texts.
    const std::optional<Playlist> selected = store.selectedPlaylist();
    view.playlistLabel = selected ? selected->name : L("Lista");
    view.brandHelp = selected ? selected->name : QStringLiteral("Nabrio");
    for (const Playlist &playlist : store.playlists())
        view.playlistEntries.append(
            QVariantMap { { QStringLiteral("name"), playlist.name }, { QStringLiteral("symbol"), playlistSymbol(playlist.kind) } });

    view.searchable = Navigation::searchable(current);
    view.searching = !store.searchText().isEmpty();
    view.searchHelp = searchHelp(store.searchText());
    return view;
}

void TopBarModel::update()
{
    // The old snapshot is kept for comparison; several changed groups emit several signals, and an
    // unchanged View emits none.
    const View before = std::exchange(m_view, workOut());
    const View &now = m_view;
    if (before.tabs != now.tabs || before.currentSection != now.currentSection)
        Q_EMIT tabsChanged();
    if (before.libraryTitle != now.libraryTitle || before.librarySelected != now.librarySelected
        || before.libraryEntries != now.libraryEntries)
        Q_EMIT libraryChanged();
    if (before.downloadsTitle != now.downloadsTitle || before.downloadsSelected != now.downloadsSelected
        || before.downloadsBadge != now.downloadsBadge)
        Q_EMIT downloadsChanged();
    if (before.systemLocked != now.systemLocked || before.actions != now.actions || before.showsPlaylistMenu != now.showsPlaylistMenu
        || before.playlistMenuHelp != now.playlistMenuHelp)
        Q_EMIT actionsChanged();
    if (before.playlistLabel != now.playlistLabel || before.playlistEntries != now.playlistEntries || before.brandHelp != now.brandHelp)
        Q_EMIT playlistsChanged();
    if (before.searchable != now.searchable || before.searching != now.searching || before.searchHelp != now.searchHelp)
        Q_EMIT searchChanged();
}

void TopBarModel::setSearchPopover(bool open)
{
    // Returns early so searchPopoverChanged fires only on a real change.
    if (m_searchPopover == open)
        return;
    m_searchPopover = open;
    // Closing stops a pending focus delay; the timer's handler also checks that the popover is
    // still open.
    if (!open && m_focusTimer)
        m_focusTimer->stop();
    Q_EMIT searchPopoverChanged();
}

void TopBarModel::go(const QString &section)
{
    // Unknown section strings are ignored.
    const std::optional<AppSection> target = appSectionFromRaw(section);
    if (m_store && target)
        Navigation::go(*m_store, *target);
}

void TopBarModel::runAction(const QString &kind)
{
    if (!m_store)
        return;
    // Unknown kinds do nothing; playlists and settings go through Navigation so the PIN lock
    // applies.
    if (kind == QLatin1String("refreshAll"))
        m_store->refreshAll();
    else if (kind == QLatin1String("add"))
        Q_EMIT newPlaylistRequested();
    else if (kind == QLatin1String("refresh"))
        m_store->refreshSelected(true);
    else if (kind == QLatin1String("shortcuts"))
        m_store->setShowShortcuts(true);
    else if (kind == QLatin1String("playlists"))
        Navigation::go(*m_store, AppSection::playlists);
    else if (kind == QLatin1String("settings"))
        Navigation::go(*m_store, AppSection::settings);
}

void TopBarModel::choosePlaylist(int index)
{
    // Out-of-range indices are ignored.
    if (!m_store || index < 0 || index >= m_store->playlists().size())
        return;
    m_store->setSelectedPlaylistID(m_store->playlists().at(index).id);
}

void TopBarModel::popoverShown()
{
    // The timer is made on the first showing and reused; each showing restarts it, so only the
    // latest delay ends in a focus.
    if (!m_focusTimer) {
        m_focusTimer = m_timers();
        connect(m_focusTimer.get(), &StoreTimer::timeout, this, [this] {
            if (m_searchPopover)
                Q_EMIT focusSearchField();
        });
    }
    m_focusTimer->start(popoverFocusDelay);
}

void TopBarModel::focusSearchRequested()
{
    // Outside a searchable section the request is dropped; otherwise the popover opens and the
    // field is focused at once, without the delay.
    if (!m_store || !Navigation::searchable(m_store->section()))
        return;
    setSearchPopover(true);
    Q_EMIT focusSearchField();
}

QVariantMap TopBarModel::layout(
    double bar, double brand, double regularTabs, double compactTabs, double clock, double field, double trailing, bool searchable)
{
    // Wraps TopBarLayout::choose for QML; the area comes back as the enum's integer: 0 clock and
    // field, 1 single, 2 minimal.
    const TopBarLayout::Choice choice = TopBarLayout::choose({ bar, brand, regularTabs, compactTabs, clock, field, trailing, searchable });
    return { { QStringLiteral("compactTabs"), choice.compactTabs }, { QStringLiteral("area"), int(choice.area) } };
}
