/*
 * Serves one results block to QML as a flat list model. setRows swaps the whole list in a single
 * reset. data answers each role from the stored Row and works out the logo URL, the fallback
 * symbol, the initials and the accessible name at read time instead of keeping them in the row.
 */
#include "SearchHitList.h"

#include "metadata/CastParser.h"

#include <QUrl>

namespace {

// Symbol shown when a title has no logo. A kind outside the four cases gets the movie symbol.
QString fallbackSymbolOf(MediaKind kind)
{
    switch (kind) {
    case MediaKind::live:
        return QStringLiteral("play.tv.fill");
    case MediaKind::radio:
        return QStringLiteral("dot.radiowaves.left.and.right");
    case MediaKind::movie:
        return QStringLiteral("film.fill");
    case MediaKind::series:
        return QStringLiteral("rectangle.stack.fill");
    }
    return QStringLiteral("film.fill");
}

} // namespace

void SearchHitList::setRows(QList<Row> rows)
{
    // An equal list resets nothing, so a rebuild that finds the same hits leaves QML's delegates
    // in place.
    if (rows == m_rows)
        return;
    // Measured before the move, because rows is moved-from afterwards. Three rows replaced by
    // three others reset the model but emit no countChanged.
    const bool counted = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (counted)
        Q_EMIT countChanged();
}

int SearchHitList::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SearchHitList::data(const QModelIndex &index, int role) const
{
    // Rejects foreign or out-of-range indexes before at() reads the row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case ItemIDRole:
        return row.item.id;
    case Qt::DisplayRole:
    case NameRole:
        return row.item.name.toString();
    case KindLabelRole:
        return row.kindLabel;
    case IsSeriesRole:
        return row.isSeries;
    case YearRole:
        return row.year;
    case RatingRole:
        return row.rating;
    case LogoRole:
        return urlOf(row.item.logo).value_or(QUrl());
    case FallbackSymbolRole:
        return fallbackSymbolOf(row.item.kind);
    case InitialsRole:
        return CastParser::initials(row.item.name);
    case ItemRole:
        return QVariant::fromValue(row.item);
    case AccessibleNameRole:
        // For example "Name, Serie".
        return row.item.name + QStringLiteral(", ") + row.kindLabel;
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchHitList::roleNames() const
{
    return {
        { ItemIDRole, "itemID" },
        { NameRole, "name" },
        { KindLabelRole, "kindLabel" },
        { IsSeriesRole, "isSeries" },
        { YearRole, "year" },
        { RatingRole, "rating" },
        { LogoRole, "logo" },
        { FallbackSymbolRole, "fallbackSymbol" },
        { InitialsRole, "initials" },
        { ItemRole, "item" },
        { AccessibleNameRole, "accessibleName" },
    };
}
