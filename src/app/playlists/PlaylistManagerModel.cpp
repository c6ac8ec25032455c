/*
 * Builds the manager on the application's store by default, or on a given one, and relays the
 * cards' count changes as its own.
 */
#include "PlaylistManagerModel.h"

#include "app/Application.h"

PlaylistManagerModel::PlaylistManagerModel(QObject *parent)
    : PlaylistManagerModel(NabrioApp::store(), parent)
{
}

PlaylistManagerModel::PlaylistManagerModel(AppStore &store, QObject *parent)
    : QObject(parent)
    , m_cards(store)
{
    connect(&m_cards, &PlaylistCardsModel::countChanged, this, &PlaylistManagerModel::countChanged);
}
