/*
 * Rows of one offline-library group, one per download and keyed by its id. setRecords stores the
 * records in a hash by id and hands their order to followKeys, then touches every row. data finds
 * the record for the key at the row and answers each role from it, the label and detail through
 * DownloadLibraryModel's rules. row flattens one row into a map named by roleNames for callers
 * outside a view.
 */
#include "DownloadGroupRows.h"

#include "DownloadLibraryModel.h"
#include "DownloadTextRules.h"
#include "downloads/DownloadManager.h"
#include "foundation/Localized.h"
#include "store/AppStore.h"

using namespace Qt::StringLiterals;

void DownloadGroupRows::setRecords(const QList<DownloadRecord> &records, const AppStore *store)
{
    // The pointer is only passed on to DownloadLibraryModel::detail, which takes a const store.
    m_store = const_cast<AppStore *>(store);
    QStringList order;
    order.reserve(records.size());
    QHash<QString, DownloadRecord> byId;
    for (const DownloadRecord &record : records) {
        order.append(record.id);
        byId.insert(record.id, record);
    }
    // The hash is replaced before followKeys so that data reads the new records as the key list
    // changes.
    m_records = std::move(byId);
    followKeys(order);
    touchAll();
}

QVariant DownloadGroupRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto found = m_records.constFind(keys().at(index.row()));
    if (found == m_records.cend())
        return {};
    const DownloadRecord &record = *found;
    switch (role) {
    case RecordIdRole:
        return record.id;
    case LabelRole:
        return DownloadLibraryModel::rowLabel(record);
    case DetailRole:
        return DownloadLibraryModel::detail(m_store, record);
    case PlayLabelRole:
        return L("Ver") + u' ' + DownloadTextRules::displayName(record);
    case IsLastRole:
        // Only the final row is last; touchAll after each setRecords refreshes it when rows come
        // or go.
        return index.row() == rowCount() - 1;
    default:
        return {};
    }
}

QHash<int, QByteArray> DownloadGroupRows::roleNames() const
{
    return {
        { RecordIdRole, "recordId" },
        { LabelRole, "label" },
        { DetailRole, "detail" },
        { PlayLabelRole, "playLabel" },
        { IsLastRole, "isLast" },
    };
}

QVariantMap DownloadGroupRows::row(int at) const
{
    QVariantMap map;
    const QHash<int, QByteArray> names = roleNames();
    for (auto name = names.cbegin(); name != names.cend(); ++name)
        map.insert(QString::fromLatin1(name.value()), data(index(at), name.key()));
    return map;
}
