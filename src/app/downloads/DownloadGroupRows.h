#pragma once

#include "KeyedListModel.h"

#include "downloads/DownloadRecord.h"

#include <QHash>
#include <QPointer>

class AppStore;

// The downloads of one group of the offline library, one row per download, keyed by its id: a
// change of the records, the history or the watched marks updates the rows in place, so the
// card keeps its row views (and a click on one of them is never lost to a rebuild).
class DownloadGroupRows : public KeyedListModel
{
    Q_OBJECT
public:
    enum Role {
        RecordIdRole = Qt::UserRole + 1,
        LabelRole,
        DetailRole,
        PlayLabelRole,
        IsLastRole,
    };

    using KeyedListModel::KeyedListModel;

    // The group's downloads, in order; the detail lines read the store.
    void setRecords(const QList<DownloadRecord> &records, const AppStore *store);
    // The history or the watched marks changed.
    void refresh() { touchAll(); }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // The row as a map of its role names, for callers outside a view.
    QVariantMap row(int at) const;

private:
    QHash<QString, DownloadRecord> m_records;
    QPointer<AppStore> m_store;
};
