#pragma once

#include "foundation/StoreTimer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AppStore;

// The parental PIN prompt for the store's pending request: the typed PIN, the failure message,
// the wait after too many wrong PINs and the biometric check. A right PIN leaves the request's
// action in the store and clears the request, which closes the prompt.
class PinPromptModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY requestChanged)
    Q_PROPERTY(QString message READ message NOTIFY requestChanged)
    Q_PROPERTY(QString pin READ pin NOTIFY pinChanged)
    Q_PROPERTY(bool wrong READ wrong NOTIFY failureChanged)
    Q_PROPERTY(int attempts READ attempts NOTIFY failureChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY failureChanged)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY canConfirmChanged)
    Q_PROPERTY(int waitSeconds READ waitSeconds NOTIFY waitChanged)
    Q_PROPERTY(QString waitText READ waitText NOTIFY waitChanged)
    Q_PROPERTY(bool offersBiometry READ offersBiometry CONSTANT)
    Q_PROPERTY(QString biometryLabel READ biometryLabel NOTIFY requestChanged)
    Q_PROPERTY(QString biometrySymbol READ biometrySymbol CONSTANT)

public:
    explicit PinPromptModel(QObject *parent = nullptr);
    // For tests: a prompt over a store of their own.
    explicit PinPromptModel(AppStore &store, QObject *parent = nullptr);
    ~PinPromptModel() override;

    // Where the countdown takes its timers; tests drive them by hand.
    static StoreTimerFactory &timers();

    QString title() const;
    QString message() const;
    QString pin() const { return m_pin; }
    bool wrong() const { return m_wrong; }
    int attempts() const { return m_attempts; }
    // "PIN incorrecto." for the first two failures of this prompt, the long text from the third.
    QString failureText() const;
    static QString failureText(int attempts);
    bool canConfirm() const;
    // Whole seconds, rounded up, before the next check may run.
    int waitSeconds() const { return m_waitSeconds; }
    QString waitText() const;
    // "m:ss".
    static QString countdown(int seconds);
    bool offersBiometry() const;
    QString biometryLabel() const;
    QString biometrySymbol() const;

    // Each showing starts afresh: no PIN, no message, no failures, no biometric try yet.
    Q_INVOKABLE void reset();
    // The user typed, deleted or pasted: keeps the digits (8 at most) and drops the message.
    Q_INVOKABLE void edit(const QString &text);
    // Checks the PIN; nothing with fewer than 4 digits or while the wait runs.
    Q_INVOKABLE void confirm();
    // The automatic check when the prompt appears, at most once per showing.
    Q_INVOKABLE void tryBiometryOnShow();
    // The biometric button: a new check every time.
    Q_INVOKABLE void tryBiometry();
    // Cancel, Escape or any other closing: the request goes, nothing is left to run.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void requestChanged();
    void pinChanged();
    void failureChanged();
    void canConfirmChanged();
    void waitChanged();
    // A biometric check failed or was cancelled: the PIN field takes the focus.
    void focusRequested();

private:
    void setPin(const QString &pin);
    void succeed();
    void updateWait();

    QPointer<AppStore> m_store;
    std::unique_ptr<StoreTimer> m_tick;
    // The request being answered; another one starts the prompt afresh.
    QUuid m_requestID;
    QString m_pin;
    bool m_wrong = false;
    int m_attempts = 0;
    bool m_biometryTried = false;
    int m_waitSeconds = 0;
};
