#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppStore;

// The settings window's rules: its fixed size, and that it closes when the system lock engages
// (parental control on, locked, with "Sistema" protected), just as the lock leaves the main
// window's settings section.
class SettingsWindowModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int width READ width CONSTANT)
    Q_PROPERTY(int height READ height CONSTANT)
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)

public:
    explicit SettingsWindowModel(QObject *parent = nullptr);
    explicit SettingsWindowModel(AppStore *store, QObject *parent = nullptr);

    int width() const { return 560; }
    int height() const { return 480; }
    bool locked() const { return m_locked; }

Q_SIGNALS:
    void lockedChanged();
    // The lock engaged: the window should close.
    void closeRequested();

private:
    void follow();

    QPointer<AppStore> m_store;
    bool m_locked = false;
};
