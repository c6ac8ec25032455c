#pragma once

#include "model/MediaItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The rows of one block of the global search results (or of its suggestions): each title with
// what its row shows, worked out by the results model.
class SearchHitList : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    struct Row
    {
        MediaItem item;
        // The kind badge: "Serie" or "Película".
        QString kindLabel;
        bool isSeries = false;
        // Empty when there is none.
        QString year;
        QString rating;

        bool operator==(const Row &) const = default;
    };

    enum Role {
        ItemIDRole = Qt::UserRole + 1,
        NameRole,
        KindLabelRole,
        IsSeriesRole,
        YearRole,
        RatingRole,
        LogoRole,
        FallbackSymbolRole,
        InitialsRole,
        ItemRole,
        AccessibleNameRole,
    };

    using QAbstractListModel::QAbstractListModel;

    const QList<Row> &rows() const { return m_rows; }
    // Replaced as a whole: a block holds at most a few dozen rows.
    void setRows(QList<Row> rows);
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<Row> m_rows;
};
