/*
 * Groups the DownloadManager's ready downloads into one row per group key, sorted by name with the
 * interface language's collation. Each group has a DownloadGroupRows child model. follow rebuilds
 * groups, counts and byte totals when the records, engine, store or language change. touchRows
 * only refreshes the text that depends on history and watched marks. Child models are kept by
 * group key and fed the new records, so their row views survive a rebuild; models of vanished
 * groups are deleted later.
 */
#include "DownloadLibraryModel.h"

#include "DownloadGroupRows.h"
#include "DownloadPlayback.h"
#include "DownloadTextRules.h"
#include "downloads/DownloadManager.h"
#include "foundation/Localized.h"
#include "model/LibraryKey.h"
#include "store/AppStore.h"

#include <QCollator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QLocale interfaceLocale()
{
    // Spanish interfaces sort with Spain's collation; every other language uses US English.
    if (Localized::usesSpanish(Localized::current(), Localized::systemLanguages()))
        return QLocale(QLocale::Spanish, QLocale::Spain);
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

DownloadLibraryModel::DownloadLibraryModel(QObject *parent)
    : KeyedListModel(parent)
{ }

void DownloadLibraryModel::setEngine(DownloadManager *engine)
{
    if (m_engine == engine)
        return;
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    if (engine)
        connect(engine, &DownloadManager::recordsChanged, this, &DownloadLibraryModel::follow);
    follow();
    Q_EMIT engineChanged();
}

AppStore *DownloadLibraryModel::store() const
{
    return m_store.data();
}

void DownloadLibraryModel::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (store) {
        connect(store, &AppStore::recentsChanged, this, &DownloadLibraryModel::touchRows);
        connect(store, &AppStore::watchedChanged, this, &DownloadLibraryModel::touchRows);
    }
    // The rows read the new store.
    follow();
    Q_EMIT storeChanged();
}

void DownloadLibraryModel::setLanguageRevision(int revision)
{
    if (m_languageRevision == revision)
        return;
    m_languageRevision = revision;
    Q_EMIT languageRevisionChanged();
    // The order follows the language's collation.
    follow();
}

void DownloadLibraryModel::follow()
{
    QHash<QString, Group> groups;
    QStringList order;
    m_readyCount = 0;
    m_totalBytes = 0;
    if (m_engine) {
        for (const DownloadRecord &record : m_engine->ready()) {
            const QString key = record.groupKey();
            auto found = groups.find(key);
            if (found == groups.end()) {
                // The first record of a group names it: its series name, or its title for a movie.
                found = groups.insert(key, Group { record.seriesName.value_or(record.title), {}, 0 });
                // Groups are listed in order of first appearance, as the base for the sort.
                order.append(key);
            }
            found->items.append(record);
            found->bytes += record.totalBytes;
            ++m_readyCount;
            m_totalBytes += record.totalBytes;
        }
    }
    QCollator collator(interfaceLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The sort is stable: groups whose names compare equal ignoring case, such as "alien" and
    // "Alien", keep the engine's order.
    std::stable_sort(order.begin(), order.end(), [&](const QString &a, const QString &b) {
        return collator.compare(groups.value(a).name, groups.value(b).name) < 0;
    });
    // The groups are replaced before followKeys so that data reads the new groups as the keys
    // change.
    m_groups = std::move(groups);
    followKeys(order);
    for (auto rows = m_rowModels.begin(); rows != m_rowModels.end();) {
        if (m_groups.contains(rows.key())) {
            ++rows;
        } else {
            // A card may still hold it until the view drops the group's row.
            rows.value()->deleteLater();
            rows = m_rowModels.erase(rows);
        }
    }
    for (auto group = m_groups.cbegin(); group != m_groups.cend(); ++group) {
        // operator[] inserts a null entry for a new key, which is filled with a model owned by
        // this one.
        DownloadGroupRows *&rows = m_rowModels[group.key()];
        if (!rows)
            rows = new DownloadGroupRows(this);
        // Every surviving child gets its records again, even if they did not change.
        rows->setRecords(group->items, m_store);
    }
    touchAll();
    // headerChanged follows the recount so summary and deleteAllText read the new totals.
    Q_EMIT headerChanged();
}

void DownloadLibraryModel::touchRows()
{
    // The records stay; only their watch state moved.
    for (DownloadGroupRows *rows : std::as_const(m_rowModels))
        rows->refresh();
    // Only the rows role changes, since it is built from the child models just refreshed; an empty
    // list is skipped because index(-1) is not valid.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), { RowsRole });
}

QString DownloadLibraryModel::summary() const
{
    if (rowCount() == 0)
        return {};
    // Counts groups, not downloads: two series with five episodes in all read "2 títulos", while
    // deleteAllText reads "Borrar todas (5)".
    return QString::number(rowCount()) + u' ' + (rowCount() == 1 ? L("título") : L("títulos")) + u" · "_s
        + DownloadTextRules::sizeText(m_totalBytes);
}

QString DownloadLibraryModel::deleteAllText() const
{
    return L("Borrar todas") + u" ("_s + QString::number(m_readyCount) + u')';
}

QString DownloadLibraryModel::rowLabel(const DownloadRecord &record)
{
    // Episodes show their episode label; anything without a series is a movie.
    return record.seriesName ? record.episodeLabel() : L("Película");
}

QString DownloadLibraryModel::detail(const AppStore *store, const DownloadRecord &record)
{
    const QString size = DownloadTextRules::sizeText(record.totalBytes);
    if (store) {
        // An entry in progress with a remaining time comes first, then a watched mark; otherwise
        // the title is unwatched.
        if (const std::optional<RecentEntry> entry = store->recentEntry(record.playlistID, record.itemID)) {
            if (const std::optional<QString> remaining = entry->remainingText())
                return L("Viendo") + u" · "_s + *remaining + u" · "_s + size;
        }
        if (store->watched().contains(LibraryKey::make(record.playlistID, record.itemID)))
            return L("Visto") + u" · "_s + size;
    }
    return L("Sin ver") + u" · "_s + size;
}

QVariantList DownloadLibraryModel::rows(const QString &key) const
{
    QVariantList rows;
    if (const DownloadGroupRows *model = m_rowModels.value(key)) {
        for (int at = 0; at < model->rowCount(); ++at)
            rows.append(model->row(at));
    }
    return rows;
}

QVariant DownloadLibraryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const QString &key = keys().at(index.row());
    const auto found = m_groups.constFind(key);
    if (found == m_groups.cend())
        return {};
    const Group &group = *found;
    switch (role) {
    case GroupKeyRole:
        return key;
    case NameRole:
        return group.name;
    case SizeTextRole:
        return DownloadTextRules::sizeText(group.bytes);
    case DownloadCountRole:
        return int(group.items.size());
    case ShowsTrashRole:
        // The group trash only appears with two or more downloads.
        return group.items.size() >= 2;
    case TrashHelpRole:
        return L("Borrar todos los episodios descargados de") + u' ' + group.name;
    case FirstRecordIdRole:
        return group.items.isEmpty() ? QString() : group.items.constFirst().id;
    case RowsRole:
        return rows(key);
    case RowsModelRole:
        // The child model is handed out as a bare pointer and stays owned by this model.
        return QVariant::fromValue<QObject *>(m_rowModels.value(key));
    default:
        return {};
    }
}

QHash<int, QByteArray> DownloadLibraryModel::roleNames() const
{
    return {
        { GroupKeyRole, "groupKey" },
        { NameRole, "name" },
        { SizeTextRole, "sizeText" },
        { DownloadCountRole, "downloadCount" },
        { ShowsTrashRole, "showsTrash" },
        { TrashHelpRole, "trashHelp" },
        { FirstRecordIdRole, "firstRecordId" },
        { RowsRole, "rows" },
        { RowsModelRole, "rowsModel" },
    };
}

void DownloadLibraryModel::rowShown(const QString &id)
{
    if (m_engine)
        m_engine->completeArtwork(id);
}

void DownloadLibraryModel::play(const QString &id)
{
    if (m_engine && m_store)
        DownloadPlayback::play(*m_store, *m_engine, id, DownloadPlayback::windowOpener(this));
}

double DownloadLibraryModel::cellWidth(double available, double minimum, double spacing)
{
    if (available <= 0)
        return 0;
    // At least one column fits: 1000 available, 200 minimum and 20 spacing give int(1020 / 220) =
    // 4 columns of (1000 − 60) / 4 = 235. A width of 100 still gives one column of 100.
    const int columns = std::max(1, int((available + spacing) / (minimum + spacing)));
    return (available - spacing * (columns - 1)) / columns;
}
