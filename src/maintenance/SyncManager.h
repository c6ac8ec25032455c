#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

// The library synchronisation client: one per process. It reads the application store through
// a weak back-reference and never keeps the store alive.
class SyncManager : public QObject
{
    Q_OBJECT
public:
    // The one client, created on first use; it lives until the application object goes.
    static SyncManager &shared();

    QObject *store() const { return m_store; }
    void setStore(QObject *store) { m_store = store; }

    // The code of the sync account; nothing is synchronised without one.
    QString accountCode() const { return m_accountCode; }
    void setAccountCode(const QString &code) { m_accountCode = code; }

    bool isApplying() const { return m_applying; }
    bool isRunning() const { return m_running; }

    // Synchronises the selected playlist after the delay. A later request replaces one that is
    // still waiting; requests made while a run is going are coalesced into one more run. Does
    // nothing while an answer is being merged or without an account code.
    void schedule(double seconds);

    // One synchronisation of the selected playlist, when everything it needs is there.
    void syncSelected();

Q_SIGNALS:
    // Every request, whether or not it leads to a run; the delay in seconds.
    void scheduleRequested(double seconds);

private:
    explicit SyncManager(QObject *parent = nullptr);
    void pendingElapsed();

    QPointer<QObject> m_store;
    QString m_accountCode;
    QTimer m_pending;
    bool m_applying = false;
    bool m_running = false;
    bool m_again = false;
};
