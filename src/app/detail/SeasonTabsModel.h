#pragma once

#include "model/Season.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The season tabs of the series page: one per season in the panel's order, with whether it is the
// selected one. Clicking a tab asks the page to select it; the tabs never select by themselves.
class SeasonTabsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the series page")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { SeasonIDRole = Qt::UserRole + 1, NameRole, SelectedRole };

    explicit SeasonTabsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setSeasons(const QList<Season> &seasons, const std::optional<QString> &selectedID);
    void setSelectedID(const std::optional<QString> &selectedID);

    // A tab is selected when the selection names its season; an absent selection, or one naming no
    // season, selects none.
    static bool isSelected(const std::optional<QString> &selectedID, const QString &seasonID);

    Q_INVOKABLE QString seasonID(int row) const;
    Q_INVOKABLE bool selectedAt(int row) const;
    Q_INVOKABLE QString nameAt(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    struct Tab
    {
        QString id;
        QString name;
    };
    QList<Tab> m_tabs;
    std::optional<QString> m_selectedID;
};
