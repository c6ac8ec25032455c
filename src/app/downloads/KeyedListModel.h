#pragma once

#include <QAbstractListModel>
#include <QStringList>

// A list model whose rows are identified by text keys. Following a new list of keys removes the
// rows that left, moves the ones that changed place and inserts the new ones, one row at a time,
// so views keep their delegates; it never resets.
class KeyedListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_keys.size()); }
    const QStringList &keys() const { return m_keys; }
    int rowOf(const QString &key) const { return int(m_keys.indexOf(key)); }

protected:
    // Brings the rows to `target` (keys unique); true when a row came, went or moved.
    bool followKeys(const QStringList &target);
    // Tells the views that every row's data changed.
    void touchAll();

private:
    QStringList m_keys;
};
