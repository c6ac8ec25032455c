/*
 * Exposes a list of media items to QML and replaces it with the fewest model signals it can work
 * out. When the old and the new list each hold every identifier once, rows are matched by
 * identifier: removed in runs, moved around a longest increasing run, inserted in runs, then
 * refreshed where details differ. Otherwise only the stretch between the common equal beginning
 * and end is removed and inserted, or refreshed when it keeps the same identifiers. data() reads
 * one field of the row's item per role, giving an empty QVariant for absent values.
 */
#include "store/MediaListModel.h"

#include <QHash>
#include <QUrl>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

template <typename Optional> QVariant optionalValue(const Optional &value)
{
    // A text kept as UTF-8 would become a QVariant QML cannot read.
    static_assert(!std::is_same_v<typename Optional::value_type, PackedText>);
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

namespace {

// Each entry's position by identifier; false when an identifier comes twice.
bool positionsOf(const QList<MediaItem> &items, QHash<QString, int> &positions)
{
    positions.reserve(items.size());
    for (int i = 0; i < items.size(); ++i) {
        // Stops at the first repeat, leaving `positions` filled only up to it.
        if (positions.contains(items.at(i).id))
            return false;
        positions.insert(items.at(i).id, i);
    }
    return true;
}

// The places of one longest increasing run (not necessarily contiguous) of distinct keys.
std::vector<bool> longestIncreasing(const std::vector<int> &keys)
{
    // tails[k] is the row that ends an increasing run of length k+1 with the smallest last key;
    // previous[i] links a row to the one before it in its run.
    std::vector<int> tails;
    std::vector<int> previous(keys.size(), -1);
    for (int i = 0; i < int(keys.size()); ++i) {
        // lower_bound with a strict less finds the first tail whose key is not below this one, so
        // equal keys never extend a run. Keys 2,0,1,3 give tails {0}, {1}, {1,2}, {1,2,3}; the
        // walk back marks rows 3, 2 and 1, leaving row 0 (key 2) to move.
        const auto place = std::lower_bound(
            tails.begin(), tails.end(), keys[i], [&](int index, int key) { return keys[index] < key; });
        if (place != tails.begin())
            previous[i] = *(place - 1);
        if (place == tails.end())
            tails.push_back(i);
        else
            *place = i;
    }
    std::vector<bool> in(keys.size(), false);
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[i])
        in[i] = true;
    return in;
}

} // namespace

void MediaListModel::setItems(QList<MediaItem> items)
{
    // An equal list emits nothing, not even itemsChanged.
    if (m_items == items)
        return;
    const qsizetype oldSize = m_items.size();
    const qsizetype newSize = items.size();
    QHash<QString, int> oldPositions;
    QHash<QString, int> newPositions;
    // The keyed path needs both lists free of repeats; the new list is indexed only when the old
    // one has none.
    if (positionsOf(m_items, oldPositions) && positionsOf(items, newPositions))
        applyKeyed(std::move(items), newPositions);
    else
        replaceMiddle(std::move(items));
    if (oldSize != newSize)
        Q_EMIT countChanged();
    Q_EMIT itemsChanged();
}

void MediaListModel::applyKeyed(QList<MediaItem> items, const QHash<QString, int> &target)
{
    // Each row's place in the new list, or -1 for a row that goes; kept beside m_items.
    std::vector<int> keys(m_items.size());
    // kept[j] tells whether new position j is filled by an existing row; the others are inserted
    // in step 3.
    std::vector<bool> kept(items.size(), false);
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        keys[row] = target.value(m_items.at(row).id, -1);
        if (keys[row] >= 0)
            kept[keys[row]] = true;
    }
    const auto moveRow = [&](qsizetype from, qsizetype to) {
        if (from == to)
            return;
        // Qt's destination counts rows before the move, so a move down names the row after the
        // target, while QList::move takes the index the row has after the move.
        beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(to > from ? to + 1 : to));
        m_items.move(from, to);
        // keys is shifted the same way so that it stays beside m_items.
        const int key = keys[from];
        keys.erase(keys.begin() + from);
        keys.insert(keys.begin() + to, key);
        endMoveRows();
    };

    // 1. Rows that go, in runs from the end.
    for (qsizetype end = qsizetype(keys.size()); end > 0;) {
        if (keys[end - 1] >= 0) {
            --end;
            continue;
        }
        // Working back from the end keeps the rows before each run at their indices. Keys
        // -1,3,-1,-1,0 remove rows 2 to 3, then row 0: two signals.
        qsizetype first = end - 1;
        while (first > 0 && keys[first - 1] < 0)
            --first;
        beginRemoveRows(QModelIndex(), int(first), int(end - 1));
        m_items.remove(first, end - first);
        keys.erase(keys.begin() + first, keys.begin() + end);
        endRemoveRows();
        end = first;
    }

    // 2. The longest run already in order stays. Each other kept row moves once, in the new
    // order, to just after the row that precedes it there (already in place by then).
    const std::vector<bool> stays = longestIncreasing(keys);
    // After the removals every key is a distinct new position, so the run has no ties.
    std::vector<int> moving;
    for (std::size_t row = 0; row < keys.size(); ++row) {
        if (!stays[row])
            moving.push_back(keys[row]);
    }
    std::sort(moving.begin(), moving.end());
    for (const int key : moving) {
        // The kept entry just before it in the new list; none when it is the first kept one.
        int before = key - 1;
        while (before >= 0 && !kept[before])
            --before;
        const qsizetype from = std::find(keys.begin(), keys.end(), key) - keys.begin();
        // With no kept entry before it, the row goes to the top.
        qsizetype to = 0;
        if (before >= 0) {
            const qsizetype after = std::find(keys.begin(), keys.end(), before) - keys.begin();
            // Taking row `from` out shifts a later `after` down by one, so `after` is then the
            // slot just behind it. Keys 2,0,1: rows 1 and 2 stay; key 2 moves from row 0 to follow
            // key 1 at row 2, so `to` is 2 and Qt is told 3.
            to = after < from ? after + 1 : after;
        }
        moveRow(from, to);
    }

    // 3. The kept rows are in the new order; the new entries go between them.
    for (qsizetype i = 0; i < items.size();) {
        // The kept rows fill exactly the positions before i that `kept` marks, so i is both the
        // new and the current row of each run of new entries.
        if (kept[i]) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < items.size() && !kept[end])
            ++end;
        beginInsertRows(QModelIndex(), int(i), int(end - 1));
        // Default entries are inserted and overwritten before endInsertRows, so views only read
        // the new values.
        m_items.insert(i, end - i, MediaItem());
        for (qsizetype j = i; j < end; ++j)
            m_items[j] = items.at(j);
        endInsertRows();
        i = end;
    }

    // 4. Entries that kept their identifier but changed their details.
    for (qsizetype i = 0; i < items.size();) {
        // Every row now holds the identifier of the same position in `items`; full equality finds
        // the changed details, and each run of them gets one dataChanged.
        if (m_items.at(i) == items.at(i)) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < items.size() && !(m_items.at(end) == items.at(end)))
            ++end;
        for (qsizetype j = i; j < end; ++j)
            m_items[j] = items.at(j);
        Q_EMIT dataChanged(index(int(i)), index(int(end - 1)));
        i = end;
    }
}

void MediaListModel::replaceMiddle(QList<MediaItem> items)
{
    const qsizetype oldSize = m_items.size();
    const qsizetype newSize = items.size();

    // Old A,B,C,D and new A,X,D give prefix 1 and suffix 1, middles of 2 and 1: rows 1 to 2 are
    // removed, then row 1 inserted.
    qsizetype prefix = 0;
    while (prefix < oldSize && prefix < newSize && m_items.at(prefix) == items.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    // The suffix stops at the prefix on both sides, so no entry is counted twice.
    while (suffix < oldSize - prefix && suffix < newSize - prefix && m_items.at(oldSize - 1 - suffix) == items.at(newSize - 1 - suffix))
        ++suffix;

    const qsizetype oldMiddle = oldSize - prefix - suffix;
    const qsizetype newMiddle = newSize - prefix - suffix;

    // Middles of equal size with the same identifiers in order differ only in details, since the
    // prefix and suffix stopped at unequal entries.
    bool samePlaces = oldMiddle == newMiddle;
    for (qsizetype i = 0; samePlaces && i < oldMiddle; ++i)
        samePlaces = m_items.at(prefix + i).id == items.at(prefix + i).id;

    if (samePlaces) {
        // The same entries in the same places, some of them with new details.
        m_items = std::move(items);
        Q_EMIT dataChanged(index(int(prefix)), index(int(prefix + oldMiddle - 1)));
    } else {
        if (oldMiddle > 0) {
            beginRemoveRows(QModelIndex(), int(prefix), int(prefix + oldMiddle - 1));
            m_items.remove(prefix, oldMiddle);
            endRemoveRows();
        }
        if (newMiddle > 0) {
            beginInsertRows(QModelIndex(), int(prefix), int(prefix + newMiddle - 1));
            // After the removal m_items is the prefix plus the suffix, which the new list also
            // begins and ends with, so assigning the whole list is exactly the insertion of the
            // new middle.
            m_items = std::move(items);
            endInsertRows();
        } else {
            // Nothing to insert: after the removal the rows already equal the new list.
            m_items = std::move(items);
        }
    }
}

int MediaListModel::rowCount(const QModelIndex &parent) const
{
    // A list has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_items.size());
}

std::optional<MediaItem> MediaListModel::item(int row) const
{
    if (row < 0 || row >= m_items.size())
        return std::nullopt;
    return m_items.at(row);
}

QVariant MediaListModel::itemAt(int row) const
{
    const std::optional<MediaItem> found = item(row);
    return found ? QVariant::fromValue(*found) : QVariant();
}

QVariant MediaListModel::data(const QModelIndex &index, int role) const
{
    // Indexes of other models, rows out of range and child indexes get an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MediaItem &item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    // The display role and the name role give the same text.
    case NameRole:
        return item.name.toString();
    case IdRole:
        return item.id;
    case StreamIDRole:
        return item.streamID;
    case KindRole:
        return mediaKindRaw(item.kind);
    case LogoRole:
        return optionalValue(urlOf(item.logo));
    case CategoryIDRole:
        return optionalValue(item.group->categoryID);
    case GroupTitleRole:
        return optionalValue(item.group->groupTitle);
    case DirectURLRole:
        return optionalValue(urlOf(item.directURL));
    case ContainerExtensionRole:
        return optionalValue(item.group->containerExtension);
    case EpgChannelIDRole:
        return item.epgChannelID ? QVariant(item.epgChannelID->toString()) : QVariant();
    case NumberRole:
        return optionalValue(item.number);
    case RatingRole:
        return optionalValue(item.rating);
    case PlotRole:
        return optionalValue(item.details->plot);
    case YearRole:
        return optionalValue(item.details->year);
    case CastRole:
        return optionalValue(item.details->cast);
    case DirectorRole:
        return optionalValue(item.details->director);
    case GenreRole:
        return optionalValue(item.details->genre);
    case DurationSecondsRole:
        return optionalValue(item.details->durationSeconds);
    case AddedAtRole:
        return optionalValue(item.addedAt);
    case BackdropRole:
        return optionalValue(urlOf(item.details->backdrop));
    case QualityTagRole:
        return optionalValue(item.qualityTag());
    default:
        return {};
    }
}

QHash<int, QByteArray> MediaListModel::roleNames() const
{
    // QML delegates read IdRole as itemID; the other roles use the field's own name.
    return {
        { IdRole, "itemID" },
        { StreamIDRole, "streamID" },
        { NameRole, "name" },
        { KindRole, "kind" },
        { LogoRole, "logo" },
        { CategoryIDRole, "categoryID" },
        { GroupTitleRole, "groupTitle" },
        { DirectURLRole, "directURL" },
        { ContainerExtensionRole, "containerExtension" },
        { EpgChannelIDRole, "epgChannelID" },
        { NumberRole, "number" },
        { RatingRole, "rating" },
        { PlotRole, "plot" },
        { YearRole, "year" },
        { CastRole, "cast" },
        { DirectorRole, "director" },
        { GenreRole, "genre" },
        { DurationSecondsRole, "durationSeconds" },
        { AddedAtRole, "addedAt" },
        { BackdropRole, "backdrop" },
        { QualityTagRole, "qualityTag" },
    };
}
