#pragma once

#include "app/shell/CategoryListModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The category sidebar's view model: its rows, the header's total and the no-match line, over the
// application's store. (The rows are handed out as a plain object: QML needs no more to show them.)
class CategorySidebarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QObject *rows READ rows CONSTANT)
    Q_PROPERTY(int total READ total NOTIFY totalChanged)
    Q_PROPERTY(bool showsNoMatch READ showsNoMatch NOTIFY showsNoMatchChanged)

public:
    explicit CategorySidebarModel(QObject *parent = nullptr);

    CategoryListModel *list() const { return m_rows; }
    QObject *rows() const { return m_rows; }
    int total() const { return m_rows->total(); }
    bool showsNoMatch() const { return m_rows->showsNoMatch(); }

    Q_INVOKABLE void choose(int row) { m_rows->choose(row); }

Q_SIGNALS:
    void totalChanged();
    void showsNoMatchChanged();

private:
    CategoryListModel *m_rows;
};
