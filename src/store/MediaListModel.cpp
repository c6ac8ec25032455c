#include "store/MediaListModel.h"

#include <QUrl>

namespace {

template <typename T> QVariant optionalValue(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

void MediaListModel::setItems(QList<MediaItem> items)
{
    const qsizetype oldSize = m_items.size();
    const qsizetype newSize = items.size();

    qsizetype prefix = 0;
    while (prefix < oldSize && prefix < newSize && m_items.at(prefix) == items.at(prefix))
        ++prefix;
    if (prefix == oldSize && prefix == newSize)
        return;
    qsizetype suffix = 0;
    while (suffix < oldSize - prefix && suffix < newSize - prefix && m_items.at(oldSize - 1 - suffix) == items.at(newSize - 1 - suffix))
        ++suffix;

    const qsizetype oldMiddle = oldSize - prefix - suffix;
    const qsizetype newMiddle = newSize - prefix - suffix;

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
            m_items = std::move(items);
            endInsertRows();
        } else {
            m_items = std::move(items);
        }
    }
    if (oldSize != newSize)
        Q_EMIT countChanged();
    Q_EMIT itemsChanged();
}

int MediaListModel::rowCount(const QModelIndex &parent) const
{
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
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MediaItem &item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return item.name;
    case IdRole:
        return item.id;
    case StreamIDRole:
        return item.streamID;
    case KindRole:
        return mediaKindRaw(item.kind);
    case LogoRole:
        return optionalValue(urlOf(item.logo));
    case CategoryIDRole:
        return optionalValue(item.categoryID);
    case GroupTitleRole:
        return optionalValue(item.groupTitle);
    case DirectURLRole:
        return optionalValue(urlOf(item.directURL));
    case ContainerExtensionRole:
        return optionalValue(item.containerExtension);
    case EpgChannelIDRole:
        return optionalValue(item.epgChannelID);
    case NumberRole:
        return optionalValue(item.number);
    case RatingRole:
        return optionalValue(item.rating);
    case PlotRole:
        return optionalValue(item.plot);
    case YearRole:
        return optionalValue(item.year);
    case CastRole:
        return optionalValue(item.cast);
    case DirectorRole:
        return optionalValue(item.director);
    case GenreRole:
        return optionalValue(item.genre);
    case DurationSecondsRole:
        return optionalValue(item.durationSeconds);
    case AddedAtRole:
        return optionalValue(item.addedAt);
    case BackdropRole:
        return optionalValue(urlOf(item.backdrop));
    case QualityTagRole:
        return optionalValue(item.qualityTag());
    default:
        return {};
    }
}

QHash<int, QByteArray> MediaListModel::roleNames() const
{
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
