#pragma once

#include "model/MediaItem.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QVariant>

#include <optional>

// A list of catalogue entries for QML. Replacing the list announces only what changed, keyed by
// the entries' identifiers: rows removed, inserted and moved, and changed rows where an entry's
// details changed, so that a grid keeps the delegates (and their artwork) of the entries it keeps.
// A list that holds an identifier twice is replaced by its changed middle instead.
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
    // Both lists hold every identifier once: removals, insertions and moves by identifier.
    void applyKeyed(QList<MediaItem> items, const QHash<QString, int> &target);
    // The rows between the common beginning and end are replaced.
    void replaceMiddle(QList<MediaItem> items);

    QList<MediaItem> m_items;
};
