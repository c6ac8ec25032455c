#pragma once

#include "model/MediaItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariant>

#include <optional>

// A list of catalogue entries for QML. Replacing the list announces only what changed: rows
// inserted or removed where the new list differs, changed rows where entries kept their place,
// so that a grid keeps its scroll position and its delegates.
class MediaListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        StreamIDRole,
        NameRole,
        KindRole,
        LogoRole,
        CategoryIDRole,
        GroupTitleRole,
        DirectURLRole,
        ContainerExtensionRole,
        EpgChannelIDRole,
        NumberRole,
        RatingRole,
        PlotRole,
        YearRole,
        CastRole,
        DirectorRole,
        GenreRole,
        DurationSecondsRole,
        AddedAtRole,
        BackdropRole,
        QualityTagRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    const QList<MediaItem> &items() const { return m_items; }
    void setItems(QList<MediaItem> items);
    int count() const { return int(m_items.size()); }
    // The entry of a row; none outside the list.
    std::optional<MediaItem> item(int row) const;
    // For QML: the row's entry as an opaque value handed to a view model; undefined outside.
    Q_INVOKABLE QVariant itemAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();
    // After every replacement that changed the list.
    void itemsChanged();

private:
    QList<MediaItem> m_items;
};
