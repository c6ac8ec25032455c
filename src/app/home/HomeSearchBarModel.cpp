/*
 * Derives the home search bar's state from the store's search text. It passes the application-wide
 * focus request on only while the home section is shown. With no store, both queries return false
 * and clear does nothing.
 */
#include "HomeSearchBarModel.h"

#include "app/Application.h"
#include "foundation/Notifications.h"
#include "store/AppStore.h"

HomeSearchBarModel::HomeSearchBarModel(QObject *parent)
    : HomeSearchBarModel(&NabrioApp::store(), parent)
{
}

HomeSearchBarModel::HomeSearchBarModel(AppStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    // showsClear and showsResults both notify through showsClearChanged, so this one connection
    // refreshes both.
    if (store)
        connect(store, &AppStore::searchTextChanged, this, &HomeSearchBarModel::showsClearChanged);
    connect(&Notifications::instance(), &Notifications::focusSearchRequested, this, &HomeSearchBarModel::focusSearchRequested);
}

bool HomeSearchBarModel::showsClear() const
{
    return m_store && !m_store->searchText().isEmpty();
}

bool HomeSearchBarModel::showsResults() const
{
    return m_store && !m_store->searchText().trimmed().isEmpty();
}

void HomeSearchBarModel::clear()
{
    if (m_store)
        m_store->setSearchText(QString());
}

void HomeSearchBarModel::focusSearchRequested()
{
    if (m_store && m_store->section() == AppSection::home)
        Q_EMIT focusRequested();
}
