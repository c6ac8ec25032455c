#pragma once

#include <QObject>
#include <QPointer>

// The programme guide: one per process. It reads the application store through a weak
// back-reference and never keeps the store alive.
class EPGStore : public QObject
{
    Q_OBJECT
public:
    // The one guide, created on first use; it lives until the application object goes.
    static EPGStore &shared();

    QObject *store() const { return m_store; }
    void setStore(QObject *store) { m_store = store; }

private:
    explicit EPGStore(QObject *parent = nullptr);

    QPointer<QObject> m_store;
};
