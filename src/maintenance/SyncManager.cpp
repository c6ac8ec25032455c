#include "maintenance/SyncManager.h"

#include <QCoreApplication>

#include <chrono>

SyncManager &SyncManager::shared()
{
    static SyncManager *const instance = [] {
        auto *client = new SyncManager;
        if (QCoreApplication *application = QCoreApplication::instance()) {
            client->moveToThread(application->thread());
            client->setParent(application);
        }
        return client;
    }();
    return *instance;
}

SyncManager::SyncManager(QObject *parent)
    : QObject(parent)
{
    m_pending.setSingleShot(true);
    connect(&m_pending, &QTimer::timeout, this, &SyncManager::pendingElapsed);
}

void SyncManager::schedule(double seconds)
{
    Q_EMIT scheduleRequested(seconds);
    if (m_applying || m_accountCode.isEmpty())
        return;
    m_pending.start(std::chrono::milliseconds(qint64(qMax(0.0, seconds) * 1000)));
}

void SyncManager::pendingElapsed()
{
    if (m_running) {
        m_again = true;
        return;
    }
    syncSelected();
}

void SyncManager::syncSelected()
{
    // The exchange with the sync service (snapshot, changes, merge of the answer) arrives with the
    // sync client itself; until then a run has nothing to send.
}
