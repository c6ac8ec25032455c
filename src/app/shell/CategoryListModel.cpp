#include "app/shell/CategoryListModel.h"

#include "foundation/Localized.h"
#include "model/PlaylistContent.h"
#include "store/AppStore.h"

#include <QSet>

CategoryListModel::CategoryListModel(AppStore *store, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(store)
{
    if (!m_store)
        return;
    for (auto signal : { &AppStore::sectionUpdated, &AppStore::selectedPlaylistIDChanged, &AppStore::contentChanged,
             &AppStore::settingsChanged, &AppStore::parentalUnlockedChanged, &AppStore::hasParentalPINChanged })
        connect(store, signal, this, &CategoryListModel::reload);
    connect(store, &AppStore::categoryFilterChanged, this, &CategoryListModel::refilter);
    // The old and the new selection may be any rows, so every row's SelectedRole is re-announced.
    connect(store, &AppStore::selectedCategoryIDChanged, this, [this] {
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0), index(rowCount() - 1), { SelectedRole });
    });
    // Only row 0's title is localised; category names are shown as the store gives them.
    connect(store, &AppStore::languageRevisionChanged, this, [this] { Q_EMIT dataChanged(index(0), index(0), { TitleRole }); });
    m_base = m_store->currentCategories();
    m_rows = m_store->filteredCategories();
    updateFlags();
}

int CategoryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size()) + 1;
}

QString CategoryListModel::categoryID(int row) const
{
    if (row == 0)
        return PlaylistContent::allCategoriesID;
    // Out-of-range rows give an empty id, which choose ignores.
    return row > 0 && row <= m_rows.size() ? m_rows.at(row - 1).id : QString();
}

QVariant CategoryListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_store)
        return {};
    const int row = index.row();
    const QString id = categoryID(row);
    switch (role) {
    case CategoryIDRole:
        return id;
    case Qt::DisplayRole:
    case TitleRole:
        return row == 0 ? L("Todo") : m_rows.at(row - 1).name;
    case SymbolRole:
        return row == 0 ? QStringLiteral("square.grid.2x2") : QString();
    case CountRole:
        return m_store->count(id);
    case CountTextRole: {
        const qint64 count = m_store->count(id);
        // A zero count shows no text at all.
        return count > 0 ? QString::number(count) : QString();
    }
    case SelectedRole:
        return m_store->selectedCategoryID() == id;
    default:
        return {};
    }
}

QHash<int, QByteArray> CategoryListModel::roleNames() const
{
    return {
        { CategoryIDRole, "categoryID" },
        { TitleRole, "title" },
        { SymbolRole, "symbol" },
        { CountRole, "count" },
        { CountTextRole, "countText" },
        { SelectedRole, "selected" },
    };
}

void CategoryListModel::choose(int row)
{
    const QString id = categoryID(row);
    if (m_store && !id.isEmpty())
        m_store->setSelectedCategoryID(id);
}

void CategoryListModel::reload()
{
    if (!m_store)
        return;
    beginResetModel();
    m_base = m_store->currentCategories();
    m_rows = m_store->filteredCategories();
    endResetModel();
    Q_EMIT totalChanged();
    updateFlags();
}

// Greedy scan: each entry of rows is matched at the next equal entry of m_base. Example: m_base
// [A, B, C, D] with rows [B, D] gives {1, 3}, while rows [D, B] gives nullopt because no B follows
// D. Empty rows give an empty list, not nullopt.
std::optional<QList<qsizetype>> CategoryListModel::positions(const QList<MediaCategory> &rows) const
{
    QList<qsizetype> found;
    found.reserve(rows.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < m_base.size() && next < rows.size(); ++i) {
        if (m_base.at(i) == rows.at(next)) {
            found.append(i);
            ++next;
        }
    }
    if (next < rows.size())
        return std::nullopt;
    return found;
}

void CategoryListModel::refilter()
{
    if (!m_store)
        return;
    const QList<MediaCategory> next = m_store->filteredCategories();
    const std::optional<QList<qsizetype>> before = positions(m_rows);
    const std::optional<QList<qsizetype>> after = positions(next);
    // If either list is not an ordered part of m_base, or the unfiltered categories themselves
    // changed, the positions mean nothing and the model resets instead.
    if (!before || !after || m_store->currentCategories() != m_base) {
        reload();
        return;
    }
    const QSet<qsizetype> kept(after->cbegin(), after->cend());
    const QSet<qsizetype> had(before->cbegin(), before->cend());

    // Rows that leave, from the last, in runs. Model rows are shifted by the "Todo" row.
    for (qsizetype i = before->size() - 1; i >= 0;) {
        if (kept.contains(before->at(i))) {
            --i;
            continue;
        }
        // Extends the run backwards while earlier rows also leave. Example: positions [0, 1, 2, 3]
        // with kept {0, 3} remove m_rows 1..2, which are model rows 2..3, in one notification.
        qsizetype first = i;
        while (first > 0 && !kept.contains(before->at(first - 1)))
            --first;
        beginRemoveRows(QModelIndex(), int(first) + 1, int(i) + 1);
        m_rows.remove(first, i - first + 1);
        endRemoveRows();
        // Working from the end keeps the indexes of earlier rows in m_rows valid.
        i = first - 1;
    }
    // Rows that come, from the first, in runs; what is left is in the new order already.
    for (qsizetype i = 0; i < after->size();) {
        if (had.contains(after->at(i))) {
            ++i;
            continue;
        }
        qsizetype last = i;
        while (last + 1 < after->size() && !had.contains(after->at(last + 1)))
            ++last;
        beginInsertRows(QModelIndex(), int(i) + 1, int(last) + 1);
        // After the removals m_rows holds the kept rows in base order, and every entry before k
        // already matches next. Inserting next[k] at k therefore rebuilds next's exact order.
        for (qsizetype k = i; k <= last; ++k)
            m_rows.insert(k, next.at(k));
        endInsertRows();
        i = last + 1;
    }
    updateFlags();
}

void CategoryListModel::updateFlags()
{
    // A whitespace-only filter counts as no filter, so it never shows the no-match line.
    const bool noMatch = m_store && m_rows.isEmpty() && !m_store->categoryFilter().trimmed().isEmpty();
    if (noMatch != m_showsNoMatch) {
        m_showsNoMatch = noMatch;
        Q_EMIT showsNoMatchChanged();
    }
}
