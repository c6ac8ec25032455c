/*
 * Keeps a QML list model of home cards in step with each new card list by comparing keys, so views
 * see row removals, moves, inserts and per-row data changes rather than a reset. The heading text
 * is stored beside the cards and signals only when it changes. Presses, links and removals go to
 * callbacks set by the owner, and nothing happens while a callback is unset.
 */
#include "HomeRowModel.h"

#include <QSet>

HomeRowModel::HomeRowModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void HomeRowModel::setCards(const QList<HomeCard> &cards)
{
    const int before = count();
    // Holds the keys of the new list, so each membership test in the removal pass takes constant
    // time.
    QSet<QString> wanted;
    wanted.reserve(cards.size());
    for (const HomeCard &card : cards)
        wanted.insert(card.key);

    // Gone cards leave, from the end so that the rows above keep their place.
    for (int row = count() - 1; row >= 0; --row) {
        if (wanted.contains(m_cards.at(row).key))
            continue;
        int first = row;
        // Widens the range downward over neighbouring gone cards so that one remove call covers
        // the whole run. Example: with keys a, b, c, d and only a wanted, row 3 widens to first 1,
        // and rows 1 to 3 are removed together.
        while (first > 0 && !wanted.contains(m_cards.at(first - 1).key))
            --first;
        beginRemoveRows({}, first, row);
        m_cards.remove(first, row - first + 1);
        endRemoveRows();
        // Setting row to first, followed by the loop's decrement, resumes the pass just above the
        // removed run.
        row = first;
    }

    // Then each position takes its card: kept in place, moved up from further down, or new.
    for (int row = 0; row < cards.size(); ++row) {
        const HomeCard &card = cards.at(row);
        // After the removal pass every remaining key is in the new list, so a mismatch here means
        // the card is either further down or new.
        if (row < count() && m_cards.at(row).key == card.key) {
            if (!(m_cards.at(row) == card)) {
                m_cards[row] = card;
                Q_EMIT dataChanged(index(row), index(row));
            }
            continue;
        }
        int found = -1;
        for (int other = row + 1; other < count(); ++other) {
            if (m_cards.at(other).key == card.key) {
                found = other;
                break;
            }
        }
        if (found >= 0) {
            // The moved card is always found below its target, so Qt's destination index is simply
            // the row it lands on, and m_cards.move(found, row) performs the same step.
            beginMoveRows({}, found, found, {}, row);
            m_cards.move(found, row);
            endMoveRows();
            if (!(m_cards.at(row) == card)) {
                m_cards[row] = card;
                Q_EMIT dataChanged(index(row), index(row));
            }
        } else {
            // No later card has this key, so the card is inserted here and the old cards below
            // shift down one row.
            beginInsertRows({}, row, row);
            m_cards.insert(row, card);
            endInsertRows();
        }
    }
    // This signal fires at most once per call, and only when the net size differs, even if cards
    // were both removed and inserted.
    if (count() != before)
        Q_EMIT countChanged();
}

void HomeRowModel::setHeading(const QString &title, const QString &detail, const QString &actionTitle)
{
    if (title == m_title && detail == m_detail && actionTitle == m_actionTitle)
        return;
    m_title = title;
    m_detail = detail;
    m_actionTitle = actionTitle;
    Q_EMIT headingChanged();
}

void HomeRowModel::activate(int row)
{
    if (row >= 0 && row < count() && onActivate)
        onActivate(m_cards.at(row));
}

void HomeRowModel::follow()
{
    if (onFollow)
        onFollow();
}

void HomeRowModel::remove(int row)
{
    if (row >= 0 && row < count() && onRemove)
        onRemove(m_cards.at(row));
}

int HomeRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant HomeRowModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes and any index that has a parent, because the list is flat.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HomeCard &card = m_cards.at(index.row());
    switch (role) {
    case KeyRole:
        return card.key;
    // The default display role also returns the title.
    case Qt::DisplayRole:
    case TitleRole:
        return card.title;
    case SubtitleRole:
        return card.subtitle;
    case ArtRole:
        return card.art;
    case ProgressRole:
        return card.progress;
    case BadgeRole:
        return card.badge;
    case ItemRole:
        return QVariant::fromValue(card.item);
    case AutoplayRole:
        return card.autoplay;
    case RecordIDRole:
        return card.recordID;
    default:
        return {};
    }
}

QHash<int, QByteArray> HomeRowModel::roleNames() const
{
    return {
        { KeyRole, "key" },
        { TitleRole, "title" },
        { SubtitleRole, "subtitle" },
        { ArtRole, "art" },
        { ProgressRole, "progress" },
        { BadgeRole, "badge" },
        { ItemRole, "item" },
        { AutoplayRole, "autoplay" },
        { RecordIDRole, "recordID" },
    };
}
