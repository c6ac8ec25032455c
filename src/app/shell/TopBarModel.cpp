#include "app/shell/TopBarModel.h"

#include "app/Application.h"
#include "app/shell/Navigation.h"
#include "downloads/DownloadManager.h"
#include "foundation/Localized.h"
#include "foundation/Notifications.h"
#include "store/AppStore.h"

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

TopBarModel::TopBarModel(AppStore *store, StoreTimerFactory timers, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_timers(std::move(timers))
{
    watch();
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
        connect(store, signal, this, &TopBarModel::changed);
    for (MediaListModel *list : { store->recentListModel(), store->seenSeriesListModel(), store->seenMoviesListModel() })
        connect(list, &MediaListModel::countChanged, this, &TopBarModel::changed);
    connect(&DownloadManager::shared(), &DownloadManager::badgeCountChanged, this, &TopBarModel::changed);
    // Every real change of section closes the popover; the first appearance does not.
    connect(store, &AppStore::sectionUpdated, this, [this] { setSearchPopover(false); });
    connect(&Notifications::instance(), &Notifications::focusSearchRequested, this, &TopBarModel::focusSearchRequested);
}

// --- Rules -------------------------------------------------------------------------------------

QList<AppSection> TopBarModel::tabs(const AppStore &store)
{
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
    return librarySections().contains(current) ? appSectionTitle(current) : L("Mi lista");
}

QString TopBarModel::badgeText(int count)
{
    if (count < 1)
        return QString();
    return count < 100 ? QString::number(count) : QStringLiteral("99+");
}

QList<TopBarModel::Action> TopBarModel::actions(AppSection section, int playlistCount, bool busy, bool locked)
{
    QList<Action> row;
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
    row.append({ QStringLiteral("shortcuts"), QStringLiteral("command"), L("Atajos de teclado") });
    row.append({ QStringLiteral("playlists"), QStringLiteral("list.bullet.rectangle"), L("Mis listas"), false,
        section == AppSection::playlists, locked });
    row.append({ QStringLiteral("settings"), QStringLiteral("gearshape"), L("Ajustes"), false, section == AppSection::settings, locked });
    return row;
}

QString TopBarModel::playlistSymbol(PlaylistKind kind)
{
    switch (kind) {
    case PlaylistKind::xtream:
        return QStringLiteral("key.horizontal.fill");
    case PlaylistKind::remoteURL:
        return QStringLiteral("link");
    case PlaylistKind::localFile:
        return QStringLiteral("doc.text.fill");
    }
    return QStringLiteral("link");
}

QString TopBarModel::searchHelp(const QString &searchText)
{
    return searchText.isEmpty() ? L("Buscar (⌘F)") : L("Buscando") + QStringLiteral(": ") + searchText;
}

// --- For the bar -------------------------------------------------------------------------------

QVariantList TopBarModel::tabsForView() const
{
    QVariantList list;
    if (!m_store)
        return list;
    for (AppSection section : tabs(*m_store)) {
        QVariantMap entry = sectionEntry(section, appSectionTitle(section));
        entry.insert(QStringLiteral("selected"), m_store->section() == section);
        list.append(entry);
    }
    return list;
}

bool TopBarModel::systemLocked() const
{
    return m_store && Navigation::systemLocked(*m_store);
}

QString TopBarModel::libraryTitle() const
{
    return libraryLabel(m_store ? m_store->section() : AppSection::home);
}

bool TopBarModel::librarySelected() const
{
    return m_store && librarySections().contains(m_store->section());
}

QVariantList TopBarModel::libraryEntriesForView() const
{
    QVariantList list;
    if (!m_store)
        return list;
    for (AppSection section : librarySections())
        list.append(sectionEntry(section, menuTitle(*m_store, section)));
    return list;
}

QString TopBarModel::downloadsTitle() const
{
    return appSectionTitle(AppSection::downloads);
}

bool TopBarModel::downloadsSelected() const
{
    return m_store && m_store->section() == AppSection::downloads;
}

QString TopBarModel::downloadsBadge() const
{
    return badgeText(DownloadManager::shared().badgeCount());
}

QVariantList TopBarModel::actionsForView() const
{
    QVariantList list;
    if (!m_store)
        return list;
    for (const Action &action : actions(m_store->section(), int(m_store->playlists().size()), m_store->isBusy(), systemLocked())) {
        list.append(QVariantMap {
            { QStringLiteral("kind"), action.kind },
            { QStringLiteral("symbol"), action.symbol },
            { QStringLiteral("help"), action.help },
            { QStringLiteral("prominent"), action.prominent },
            { QStringLiteral("selected"), action.selected },
            { QStringLiteral("locked"), action.locked },
            { QStringLiteral("enabled"), action.enabled },
        });
    }
    return list;
}

QString TopBarModel::playlistLabel() const
{
    const std::optional<Playlist> selected = m_store ? m_store->selectedPlaylist() : std::nullopt;
    return selected ? selected->name : L("Lista");
}

QVariantList TopBarModel::playlistEntriesForView() const
{
    QVariantList list;
    if (!m_store)
        return list;
    for (const Playlist &playlist : m_store->playlists())
        list.append(QVariantMap { { QStringLiteral("name"), playlist.name }, { QStringLiteral("symbol"), playlistSymbol(playlist.kind) } });
    return list;
}

QString TopBarModel::brandHelp() const
{
    const std::optional<Playlist> selected = m_store ? m_store->selectedPlaylist() : std::nullopt;
    return selected ? selected->name : QStringLiteral("Nabrio");
}

bool TopBarModel::searchable() const
{
    return m_store && Navigation::searchable(m_store->section());
}

bool TopBarModel::searching() const
{
    return m_store && !m_store->searchText().isEmpty();
}

QString TopBarModel::searchHelp() const
{
    return searchHelp(m_store ? m_store->searchText() : QString());
}

void TopBarModel::setSearchPopover(bool open)
{
    if (m_searchPopover == open)
        return;
    m_searchPopover = open;
    if (!open && m_focusTimer)
        m_focusTimer->stop();
    Q_EMIT searchPopoverChanged();
}

void TopBarModel::go(const QString &section)
{
    const std::optional<AppSection> target = appSectionFromRaw(section);
    if (m_store && target)
        Navigation::go(*m_store, *target);
}

void TopBarModel::runAction(const QString &kind)
{
    if (!m_store)
        return;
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
    if (!m_store || index < 0 || index >= m_store->playlists().size())
        return;
    m_store->setSelectedPlaylistID(m_store->playlists().at(index).id);
}

void TopBarModel::popoverShown()
{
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
    if (!searchable())
        return;
    setSearchPopover(true);
    Q_EMIT focusSearchField();
}

QVariantMap TopBarModel::layout(
    double bar, double brand, double regularTabs, double compactTabs, double clock, double field, double trailing, bool searchable)
{
    const TopBarLayout::Choice choice = TopBarLayout::choose({ bar, brand, regularTabs, compactTabs, clock, field, trailing, searchable });
    return { { QStringLiteral("compactTabs"), choice.compactTabs }, { QStringLiteral("area"), int(choice.area) } };
}
