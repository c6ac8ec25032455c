/*
 * Lists the categories of one media kind from the store's current playlist, narrowed by a typed
 * filter, for blocking one by one. Each row reports its identifier, its name, whether that
 * identifier is in the parental blocked set, and whether the name looks adult. Catalogue and
 * playlist changes rebuild the rows. Settings changes only refresh the blocked role and the
 * footer. Toggling writes a new blocked set into the settings and asks the store to recompute what
 * is blocked and visible. Unblocking, one by one or all at once, is refused while the parental
 * control is locked.
 */
#include "BlockedCategoriesModel.h"

#include "app/Application.h"
#include "foundation/Localized.h"
#include "model/ParentalSettings.h"
#include "model/PlaylistContent.h"
#include "store/AppStore.h"
#include "foundation/SearchText.h"

namespace {

// Indexed by kindIndex, and the two arrays must stay in the same order: index 2 is both
// MediaKind::series and "Series".
constexpr MediaKind kinds[] = { MediaKind::live, MediaKind::movie, MediaKind::series, MediaKind::radio };
constexpr const char *kindTitles[] = { "TV en vivo", "Películas", "Series", "Radio" };

} // namespace

BlockedCategoriesModel::BlockedCategoriesModel(QObject *parent)
    : BlockedCategoriesModel(NabrioApp::store(), parent)
{
}

BlockedCategoriesModel::BlockedCategoriesModel(AppStore &store, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(&store)
{
    // Rows depend on the catalogue and on the selected playlist, so either change rebuilds them.
    connect(&store, &AppStore::contentChanged, this, &BlockedCategoriesModel::rebuildRows);
    connect(&store, &AppStore::selectedPlaylistIDChanged, this, &BlockedCategoriesModel::rebuildRows);
    // Settings changes can alter only which rows are blocked, not which rows exist.
    connect(&store, &AppStore::settingsChanged, this, &BlockedCategoriesModel::blockedSetChanged);
    // The parental lock state feeds canUnblockAll, and through it the footer group's
    // notifications.
    connect(&store, &AppStore::parentalUnlockedChanged, this, &BlockedCategoriesModel::blockedChanged);
    connect(&store, &AppStore::hasParentalPINChanged, this, &BlockedCategoriesModel::blockedChanged);
    // A language change re-reads the kind labels, the empty text and the footer, which carry
    // translated words.
    connect(&store, &AppStore::languageRevisionChanged, this, [this] {
        Q_EMIT textsChanged();
        Q_EMIT blockedChanged();
    });
    // First fill, so the model is not empty before any store signal arrives.
    rebuildRows();
}

int BlockedCategoriesModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: valid parents have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BlockedCategoriesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MediaCategory &category = m_rows.at(index.row());
    switch (role) {
    case IdRole:
        return category.id;
    case Qt::DisplayRole:
    case NameRole:
        return category.name;
    case BlockedRole:
        // Membership is by bare identifier, so a category with the same identifier in another kind
        // or playlist shows as blocked too.
        return m_store && m_store->settings().parental.blockedCategoryIDs.contains(category.id);
    case AdultRole:
        // Judged from the name on each read; nothing is stored.
        return ParentalSettings::looksAdult(category.name);
    default:
        return {};
    }
}

QHash<int, QByteArray> BlockedCategoriesModel::roleNames() const
{
    return { { IdRole, "categoryID" }, { NameRole, "name" }, { BlockedRole, "blocked" }, { AdultRole, "adult" } };
}

void BlockedCategoriesModel::setKindIndex(int index)
{
    // Out-of-range values and the current value are ignored, so no signal fires and no rebuild
    // runs.
    if (index < 0 || index >= int(std::size(kinds)) || index == m_kindIndex)
        return;
    m_kindIndex = index;
    Q_EMIT kindIndexChanged();
    rebuildRows();
}

QStringList BlockedCategoriesModel::kindLabels() const
{
    QStringList labels;
    for (const char *title : kindTitles)
        labels.append(L(title));
    return labels;
}

void BlockedCategoriesModel::setFilter(const QString &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    Q_EMIT filterChanged();
    rebuildRows();
}

QString BlockedCategoriesModel::emptyText() const
{
    return L("No hay categorías que mostrar aquí.");
}

QString BlockedCategoriesModel::footer() const
{
    const qsizetype count = m_store ? m_store->settings().parental.blockedCategoryIDs.size() : 0;
    // Counts every blocked identifier in the settings, not just this kind's rows, e.g. 3 gives "3
    // bloqueada(s) en total". With no store the count is 0.
    return QString::number(count) + L(" bloqueada(s) en total");
}

bool BlockedCategoriesModel::canUnblockAll() const
{
    // Needs something to unblock and the parental control not locked, the same conditions
    // unblockAll checks.
    return m_store && !m_store->settings().parental.blockedCategoryIDs.isEmpty() && !m_store->parentalActive();
}

QList<MediaCategory> BlockedCategoriesModel::filtered(const QList<MediaCategory> &categories, const QString &filter)
{
    // foldTyped and fold put the typed text and each name into comparable form for a substring
    // match. A filter that folds to empty keeps every category.
    const QString wanted = SearchText::foldTyped(filter);
    if (wanted.isEmpty())
        return categories;
    QList<MediaCategory> kept;
    for (const MediaCategory &category : categories) {
        if (SearchText::fold(category.name).contains(wanted))
            kept.append(category);
    }
    return kept;
}

void BlockedCategoriesModel::reset()
{
    // The old values are taken first, so each signal fires only for a property that really moved.
    // The rows are rebuilt once for both changes.
    const bool kindMoved = m_kindIndex != 0;
    const bool filterMoved = !m_filter.isEmpty();
    m_kindIndex = 0;
    m_filter.clear();
    if (kindMoved)
        Q_EMIT kindIndexChanged();
    if (filterMoved)
        Q_EMIT filterChanged();
    rebuildRows();
}

void BlockedCategoriesModel::rebuildRows()
{
    const PlaylistContent *content = m_store ? m_store->currentContent() : nullptr;
    // No store or no current playlist gives an empty list.
    QList<MediaCategory> rows = content ? filtered(content->categories(kinds[m_kindIndex]), m_filter) : QList<MediaCategory>();
    // Equal rows skip the model reset, so views keep their position when an unrelated change comes
    // in.
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    // Drives the count property, which reads rowCount.
    Q_EMIT rowsChanged();
}

void BlockedCategoriesModel::blockedSetChanged()
{
    // Only the blocked flag can have changed, so one dataChanged covers every row for that role
    // alone. The empty list is skipped because index(-1) is not a valid end.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), { BlockedRole });
    Q_EMIT blockedChanged();
}

void BlockedCategoriesModel::writeBlocked(const QSet<QString> &blocked)
{
    // Requires a store; toggle and unblockAll check for one before calling. The whole settings
    // value is copied, its blocked set is replaced, and it is written back. The store is then
    // asked to rebuild its blocked data and recompute what is visible.
    AppSettings settings = m_store->settings();
    settings.parental.blockedCategoryIDs = blocked;
    m_store->setSettings(settings);
    m_store->rebuildBlocked();
    m_store->recomputeVisible();
}

void BlockedCategoriesModel::toggle(int row)
{
    if (!m_store || row < 0 || row >= m_rows.size())
        return;
    QSet<QString> blocked = m_store->settings().parental.blockedCategoryIDs;
    const QString &id = m_rows.at(row).id;
    // Blocking more never needs the PIN; unblocking does, so not while the control is locked.
    if (blocked.contains(id) && m_store->parentalActive())
        return;
    // remove returns false when the identifier was absent, and then it is inserted: one call flips
    // the row.
    if (!blocked.remove(id))
        blocked.insert(id);
    writeBlocked(blocked);
}

void BlockedCategoriesModel::unblockAll()
{
    // Blocked only while locked, matching the per-row rule in toggle.
    if (m_store && !m_store->parentalActive())
        writeBlocked({});
}
