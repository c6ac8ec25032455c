#pragma once

#include "model/MediaCategory.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppStore;

// The category sidebar's rows: "Todo" first, then the store's filtered categories of the current
// section with their counts. A change of the filter is announced as the rows that leave and the
// rows that come; a change of the selection as a change of the rows' selected flag.
class CategoryListModel : public QAbstractListModel
{
    Q_OBJECT

    // Every category of the section, whatever the filter.
    Q_PROPERTY(int total READ total NOTIFY totalChanged)
    // A filter is typed and no category matches it.
    Q_PROPERTY(bool showsNoMatch READ showsNoMatch NOTIFY showsNoMatchChanged)

public:
    enum Role {
        CategoryIDRole = Qt::UserRole + 1,
        TitleRole,
        SymbolRole,
        CountRole,
        CountTextRole,
        SelectedRole,
    };

    explicit CategoryListModel(AppStore *store, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int total() const { return int(m_base.size()); }
    bool showsNoMatch() const { return m_showsNoMatch; }

    // The category of a row ("__todas__" for the first).
    QString categoryID(int row) const;
    // Makes the row's category the selected one; the store works the catalogue out again only
    // when the selection really changes.
    Q_INVOKABLE void choose(int row);

Q_SIGNALS:
    void totalChanged();
    void showsNoMatchChanged();

private:
    // The store's lists changed in a way that may touch every row (section, playlist, catalogue,
    // parental control): the rows start again.
    void reload();
    // Only the filter changed: the rows that leave and those that come are announced.
    void refilter();
    void updateFlags();
    // Positions of `rows` in m_base, in order; empty when they are not an ordered part of it.
    std::optional<QList<qsizetype>> positions(const QList<MediaCategory> &rows) const;

    QPointer<AppStore> m_store;
    QList<MediaCategory> m_base;
    QList<MediaCategory> m_rows;
    bool m_showsNoMatch = false;
};
