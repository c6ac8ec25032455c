/*
 * Owns a CategoryListModel over the application store, parented to this object, and forwards its
 * total and no-match notifications as its own.
 */
#include "app/shell/CategorySidebarModel.h"

#include "app/Application.h"

CategorySidebarModel::CategorySidebarModel(QObject *parent)
    : QObject(parent)
    , m_rows(new CategoryListModel(&NabrioApp::store(), this))
{
    connect(m_rows, &CategoryListModel::totalChanged, this, &CategorySidebarModel::totalChanged);
    connect(m_rows, &CategoryListModel::showsNoMatchChanged, this, &CategorySidebarModel::showsNoMatchChanged);
}
