/*
 * Tracks whether the system lock is engaged, reading it from the store at construction and again
 * whenever the settings, the parental unlock or the PIN's presence change. lockedChanged fires
 * only on a real change, and closeRequested fires only when the lock turns on.
 */
#include "SettingsWindowModel.h"

#include "app/Application.h"
#include "app/shell/Navigation.h"
#include "store/AppStore.h"

SettingsWindowModel::SettingsWindowModel(QObject *parent)
    : SettingsWindowModel(&NabrioApp::store(), parent)
{
}

SettingsWindowModel::SettingsWindowModel(AppStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    // Without a store nothing is connected and locked stays false.
    if (!m_store)
        return;
    m_locked = Navigation::systemLocked(*m_store);
    for (auto signal : { &AppStore::settingsChanged, &AppStore::parentalUnlockedChanged,
             &AppStore::hasParentalPINChanged })
        connect(m_store, signal, this, &SettingsWindowModel::follow);
}

void SettingsWindowModel::follow()
{
    // A store that has gone away counts as unlocked.
    const bool locked = m_store && Navigation::systemLocked(*m_store);
    if (locked == m_locked)
        return;
    m_locked = locked;
    Q_EMIT lockedChanged();
    if (m_locked)
        Q_EMIT closeRequested();
}
