/*
 * Keeps the row keys in step with a wanted list through single-row removals, moves and insertions,
 * each wrapped in the matching begin and end calls so views see every step. touchAll instead
 * reports that every row's data changed.
 */
#include "KeyedListModel.h"

#include <QSet>

bool KeyedListModel::followKeys(const QStringList &target)
{
    bool changed = false;
    const QSet<QString> wanted(target.cbegin(), target.cend());
    // Rows are removed from the last one down, so an erased row never shifts the rows still to be
    // checked.
    for (int row = int(m_keys.size()) - 1; row >= 0; --row) {
        if (!wanted.contains(m_keys.at(row))) {
            beginRemoveRows({}, row, row);
            m_keys.removeAt(row);
            endRemoveRows();
            changed = true;
        }
    }
    // Example: keys [a,b,c] and target [c,a]: b is removed, giving [a,c]; c is moved from row 1 to
    // row 0, giving [c,a]; row 1 already matches.
    for (int row = 0; row < target.size(); ++row) {
        const QString &key = target.at(row);
        if (row < m_keys.size() && m_keys.at(row) == key)
            continue;
        // The search starts at row because earlier rows already equal the target, and unique keys
        // cannot repeat there.
        const qsizetype at = m_keys.indexOf(key, row);
        if (at >= 0) {
            // A move to an earlier place: the destination is the row it will take.
            beginMoveRows({}, int(at), int(at), {}, row);
            m_keys.move(at, row);
            endMoveRows();
        } else {
            beginInsertRows({}, row, row);
            m_keys.insert(row, key);
            endInsertRows();
        }
        changed = true;
    }
    return changed;
}

void KeyedListModel::touchAll()
{
    if (!m_keys.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_keys.size()) - 1));
}
