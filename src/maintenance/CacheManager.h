#pragma once

#include <QObject>
#include <QTimer>

// Storage budgets and the periodic cache maintenance: one per process.
class CacheManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int maintenanceIntervalSeconds = 1800;

    // The one manager, created on first use; it lives until the application object goes.
    static CacheManager &shared();

    // Runs one maintenance pass at once and then every half hour. Only the first call does anything.
    void start();
    bool isStarted() const { return m_started; }

    // One maintenance pass.
    void runMaintenance();

private:
    explicit CacheManager(QObject *parent = nullptr);

    QTimer m_repeat;
    bool m_started = false;
};
