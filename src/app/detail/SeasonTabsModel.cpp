/*
 * List model behind the season tabs. setSeasons rebuilds the rows with a full reset, while
 * setSelectedID only repaints the selected role across all rows. The selection is kept as an
 * optional season identifier rather than a row, so it survives a rebuild and may name no tab. The
 * row accessors let QML read a tab outside a delegate and give empty or false for any row out of
 * range.
 */
#include "SeasonTabsModel.h"

SeasonTabsModel::SeasonTabsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int SeasonTabsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_tabs.size());
}

QVariant SeasonTabsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_tabs.size())
        return {};
    const Tab &tab = m_tabs.at(index.row());
    switch (role) {
    case SeasonIDRole:
        return tab.id;
    case NameRole:
        return tab.name;
    case SelectedRole:
        // Computed on each read from the stored identifier, which is why one selection change must
        // refresh every row.
        return isSelected(m_selectedID, tab.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> SeasonTabsModel::roleNames() const
{
    return { { SeasonIDRole, "seasonID" }, { NameRole, "name" }, { SelectedRole, "selected" } };
}

void SeasonTabsModel::setSeasons(const QList<Season> &seasons, const std::optional<QString> &selectedID)
{
    // Taken before the reset clears the rows. countChanged fires only when the size differs, e.g.
    // three tabs replaced by three others emit none.
    const bool countChanges = seasons.size() != m_tabs.size();
    beginResetModel();
    m_tabs.clear();
    for (const Season &season : seasons)
        m_tabs.append({ season.id, season.name });
    m_selectedID = selectedID;
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

void SeasonTabsModel::setSelectedID(const std::optional<QString> &selectedID)
{
    if (selectedID == m_selectedID)
        return;
    m_selectedID = selectedID;
    // With no tabs there is no valid range to announce, so the new selection is only stored.
    if (!m_tabs.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_tabs.size()) - 1), { SelectedRole });
}

bool SeasonTabsModel::isSelected(const std::optional<QString> &selectedID, const QString &seasonID)
{
    return selectedID && *selectedID == seasonID;
}

QString SeasonTabsModel::seasonID(int row) const
{
    return row >= 0 && row < m_tabs.size() ? m_tabs.at(row).id : QString();
}

bool SeasonTabsModel::selectedAt(int row) const
{
    return row >= 0 && row < m_tabs.size() && isSelected(m_selectedID, m_tabs.at(row).id);
}

QString SeasonTabsModel::nameAt(int row) const
{
    return row >= 0 && row < m_tabs.size() ? m_tabs.at(row).name : QString();
}
