#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppStore;

// The sheet that chooses a new parental PIN: two entries of 4 to 8 digits that must match. Saving
// stores the PIN in the keyring; only when the keyring took it does the store learn that a PIN
// exists and `saved` tell the caller.
class PinSetupModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString pin READ pin WRITE setPin NOTIFY entriesChanged)
    Q_PROPERTY(QString repeated READ repeated WRITE setRepeated NOTIFY entriesChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY entriesChanged)

public:
    explicit PinSetupModel(QObject *parent = nullptr);
    explicit PinSetupModel(AppStore &store, QObject *parent = nullptr);

    QString pin() const { return m_pin; }
    // Keeps the digits (8 at most) and drops the message.
    void setPin(const QString &text);
    QString repeated() const { return m_repeated; }
    void setRepeated(const QString &text);
    QString error() const { return m_error; }
    bool valid() const;

    // Each showing starts with empty entries and no message.
    Q_INVOKABLE void reset();
    // True when the PIN is stored; the sheet then closes.
    Q_INVOKABLE bool save();

Q_SIGNALS:
    void entriesChanged();
    void errorChanged();
    void saved();

private:
    void setError(const QString &error);

    QPointer<AppStore> m_store;
    QString m_pin;
    QString m_repeated;
    QString m_error;
};
