#include "maintenance/CacheManager.h"

#include <QCoreApplication>

#include <chrono>

CacheManager &CacheManager::shared()
{
    static CacheManager *const instance = [] {
        auto *manager = new CacheManager;
        if (QCoreApplication *application = QCoreApplication::instance()) {
            manager->moveToThread(application->thread());
            manager->setParent(application);
        }
        return manager;
    }();
    return *instance;
}

CacheManager::CacheManager(QObject *parent)
    : QObject(parent)
{
    connect(&m_repeat, &QTimer::timeout, this, &CacheManager::runMaintenance);
}

void CacheManager::start()
{
    if (m_started)
        return;
    m_started = true;
    runMaintenance();
    m_repeat.start(std::chrono::seconds(maintenanceIntervalSeconds));
}

void CacheManager::runMaintenance()
{
    // The storage budgets and what a pass trims arrive with the storage settings; a pass has
    // nothing to trim before them.
}
