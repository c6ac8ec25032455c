#pragma once

#include "model/MediaCategory.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class AppStore;

// The sheet that blocks categories one by one: the categories of one kind in the selected
// playlist's catalogue, filtered by what the user types, each marked when blocked and tagged when
// its name looks adult. Blocked identifiers are bare, so one blocks that identifier in every kind
// and every playlist.
class BlockedCategoriesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    // 0 "TV en vivo", 1 "Películas", 2 "Series", 3 "Radio".
    Q_PROPERTY(int kindIndex READ kindIndex WRITE setKindIndex NOTIFY kindIndexChanged)
    Q_PROPERTY(QStringList kindLabels READ kindLabels NOTIFY textsChanged)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY rowsChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY textsChanged)
    Q_PROPERTY(QString footer READ footer NOTIFY blockedChanged)
    Q_PROPERTY(bool canUnblockAll READ canUnblockAll NOTIFY blockedChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, BlockedRole, AdultRole };

    explicit BlockedCategoriesModel(QObject *parent = nullptr);
    explicit BlockedCategoriesModel(AppStore &store, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int kindIndex() const { return m_kindIndex; }
    void setKindIndex(int index);
    QStringList kindLabels() const;
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);
    QString emptyText() const;
    // The number of blocked identifiers over every playlist, then " bloqueada(s) en total".
    QString footer() const;
    bool canUnblockAll() const;

    // The categories of `kind` in `categories` whose name holds the typed filter, case and
    // accents aside; all of them when the filter is only blanks.
    static QList<MediaCategory> filtered(const QList<MediaCategory> &categories, const QString &filter);

    // Each opening starts with live TV and no filter.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void toggle(int row);
    Q_INVOKABLE void unblockAll();

Q_SIGNALS:
    void kindIndexChanged();
    void filterChanged();
    void rowsChanged();
    void textsChanged();
    void blockedChanged();

private:
    void rebuildRows();
    void blockedSetChanged();
    void writeBlocked(const QSet<QString> &blocked);

    QPointer<AppStore> m_store;
    QList<MediaCategory> m_rows;
    int m_kindIndex = 0;
    QString m_filter;
};
