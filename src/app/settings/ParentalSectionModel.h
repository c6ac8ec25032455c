#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppStore;
struct ParentalSettings;

// The "Control parental" group of the settings: its state (no PIN, locked, unlocked, off), the
// detail texts of its rows, the PIN requests its buttons put on the store and the actions those
// requests run. While the control is locked, the rows that would loosen it take no changes: they
// need "Desbloquear…" first.
class ParentalSectionModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(bool hasPIN READ hasPIN NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(bool hideAdult READ hideAdult NOTIFY changed)
    Q_PROPERTY(bool lockSystem READ lockSystem NOTIFY changed)
    Q_PROPERTY(bool rowsEditable READ rowsEditable NOTIFY changed)
    Q_PROPERTY(QString pinDetail READ pinDetail NOTIFY changed)
    Q_PROPERTY(QString blockedDetail READ blockedDetail NOTIFY changed)
    Q_PROPERTY(QString stateDetail READ stateDetail NOTIFY changed)
    // "unlock", "lock" or "" for no button.
    Q_PROPERTY(QString stateAction READ stateAction NOTIFY changed)

public:
    explicit ParentalSectionModel(QObject *parent = nullptr);
    explicit ParentalSectionModel(AppStore &store, QObject *parent = nullptr);

    // "noPin", "locked", "unlocked" or "off".
    QString state() const;
    bool hasPIN() const;
    bool enabled() const;
    bool hideAdult() const;
    bool lockSystem() const;
    bool rowsEditable() const;
    QString pinDetail() const;
    QString blockedDetail() const;
    QString stateDetail() const;
    QString stateAction() const;

    // Switching on locks at once and asks nothing; switching off asks for the PIN first.
    Q_INVOKABLE void setEnabled(bool on);
    Q_INVOKABLE void setHideAdult(bool on);
    Q_INVOKABLE void setLockSystem(bool on);
    Q_INVOKABLE void askUnlock();
    Q_INVOKABLE void askChange();
    Q_INVOKABLE void askRemove();
    Q_INVOKABLE void lockNow();
    // A new PIN was stored: the control is on and open for this run.
    Q_INVOKABLE void pinSaved();

Q_SIGNALS:
    void changed();
    // The PIN setup sheet should open (after "Cambiar…" and the right PIN).
    void setupRequested();

private:
    void writeParental(const ParentalSettings &parental);
    void rebuild();

    QPointer<AppStore> m_store;
};
