/*
 * Drives the parental PIN prompt over the store's current request. `edit` filters typed text, and
 * `confirm` checks it with ParentalPin and records the outcome in the shared PinAttemptGuard. A
 * success parks the request's onSuccess in the store as its pending action, then clears the
 * request. The guard's remaining lockout becomes whole seconds that block confirming, refreshed by
 * a tick timer at each second boundary. A request with a new id from the store resets the typed
 * PIN, the failures and the biometric try.
 */
#include "PinPromptModel.h"

#include "app/Application.h"
#include "foundation/Localized.h"
#include "foundation/Platform.h"
#include "maintenance/ParentalPin.h"
#include "store/AppStore.h"

PinPromptModel::PinPromptModel(QObject *parent)
    : PinPromptModel(NabrioApp::store(), parent)
{
}

PinPromptModel::PinPromptModel(AppStore &store, QObject *parent)
    : QObject(parent)
    , m_store(&store)
    , m_tick(timers()())
{
    // Adopts an already pending request's id, so a later pinRequestChanged for that same request
    // does not reset the prompt.
    if (store.pinRequest())
        m_requestID = store.pinRequest()->id;
    connect(&store, &AppStore::pinRequestChanged, this, [this] {
        // Only a different id resets; a cleared request or a change within the same request keeps
        // the typed state, yet requestChanged still fires so title and message refresh.
        if (m_store && m_store->pinRequest() && m_store->pinRequest()->id != m_requestID) {
            m_requestID = m_store->pinRequest()->id;
            reset();
        }
        Q_EMIT requestChanged();
    });
    // Every text comes from L(), so a language change re-emits each signal whose properties carry
    // text.
    connect(&store, &AppStore::languageRevisionChanged, this, [this] {
        Q_EMIT requestChanged();
        Q_EMIT failureChanged();
        Q_EMIT waitChanged();
    });
    connect(m_tick.get(), &StoreTimer::timeout, this, &PinPromptModel::updateWait);
    // Picks up a wait already running in the shared guard when the prompt is built.
    updateWait();
}

PinPromptModel::~PinPromptModel() = default;

StoreTimerFactory &PinPromptModel::timers()
{
    // Built once on first call and returned by reference, so it can be replaced; prompts
    // constructed afterwards take their tick timer from the replacement.
    static StoreTimerFactory factory = systemTimers();
    return factory;
}

QString PinPromptModel::title() const
{
    return m_store && m_store->pinRequest() ? m_store->pinRequest()->title : QString();
}

QString PinPromptModel::message() const
{
    return m_store && m_store->pinRequest() ? m_store->pinRequest()->message : QString();
}

QString PinPromptModel::failureText() const
{
    return failureText(m_attempts);
}

QString PinPromptModel::failureText(int attempts)
{
    // Counts only this prompt's failures, which reset with each new request.
    if (attempts < 3)
        return L("PIN incorrecto.");
    return L("PIN incorrecto. Si no lo recuerdas, puedes borrarlo desde Ajustes con la contraseña de tu Mac.");
}

bool PinPromptModel::canConfirm() const
{
    return m_pin.size() >= ParentalPin::minLength && m_waitSeconds == 0;
}

QString PinPromptModel::waitText() const
{
    if (m_waitSeconds == 0)
        return QString();
    return L("Demasiados intentos. Vuelve a probar dentro de") + QLatin1Char(' ') + countdown(m_waitSeconds) + QLatin1Char('.');
}

QString PinPromptModel::countdown(int seconds)
{
    // Minutes unpadded, seconds padded to two digits: 75 gives "1:15", 9 gives "0:09".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool PinPromptModel::offersBiometry() const
{
    return Platform::biometryName().has_value();
}

QString PinPromptModel::biometryLabel() const
{
    const std::optional<QString> name = Platform::biometryName();
    return name ? L("Usar") + QLatin1Char(' ') + *name : QString();
}

QString PinPromptModel::biometrySymbol() const
{
    const std::optional<QString> name = Platform::biometryName();
    if (!name)
        return QString();
    // Any biometry name other than Face ID gets the touchid symbol.
    return *name == QStringLiteral("Face ID") ? QStringLiteral("faceid") : QStringLiteral("touchid");
}

void PinPromptModel::reset()
{
    setPin(QString());
    m_biometryTried = false;
    // failureChanged fires only when something was actually cleared.
    if (m_wrong || m_attempts != 0) {
        m_wrong = false;
        m_attempts = 0;
        Q_EMIT failureChanged();
    }
    updateWait();
}

void PinPromptModel::edit(const QString &text)
{
    // ParentalPin::clean decides what survives of the text; editing drops the wrong flag but keeps
    // the attempt count.
    setPin(ParentalPin::clean(text));
    if (m_wrong) {
        m_wrong = false;
        Q_EMIT failureChanged();
    }
}

void PinPromptModel::setPin(const QString &pin)
{
    // Compares before and after, so canConfirmChanged fires only on a real flip, such as reaching
    // the minimum length.
    const bool could = canConfirm();
    if (m_pin != pin) {
        m_pin = pin;
        Q_EMIT pinChanged();
    }
    if (canConfirm() != could)
        Q_EMIT canConfirmChanged();
}

void PinPromptModel::confirm()
{
    if (!m_store || !m_store->pinRequest())
        return;
    // The guard's wait may have started since the last tick, so it is read afresh before
    // canConfirm decides.
    updateWait();
    if (!canConfirm())
        return;
    PinAttemptGuard &guard = PinAttemptGuard::shared();
    if (ParentalPin::matches(m_pin)) {
        guard.recordSuccess();
        succeed();
        return;
    }
    guard.recordFailure();
    // recordFailure may start a lockout, so after counting and emptying the field the wait is read
    // again.
    ++m_attempts;
    m_wrong = true;
    setPin(QString());
    Q_EMIT failureChanged();
    updateWait();
}

void PinPromptModel::succeed()
{
    setPin(QString());
    // onSuccess is read while the request still exists; clearing the request afterwards closes the
    // prompt.
    m_store->setPendingPINAction(m_store->pinRequest()->onSuccess);
    m_store->setPinRequest(std::nullopt);
}

void PinPromptModel::tryBiometryOnShow()
{
    if (m_biometryTried)
        return;
    // Set before the check, so a second call during the same showing starts nothing; reset clears
    // it.
    m_biometryTried = true;
    tryBiometry();
}

void PinPromptModel::tryBiometry()
{
    if (!m_store || !m_store->pinRequest() || !Platform::biometryName())
        return;
    // The request id is captured so the callback can tell whether the same request is still open
    // when the platform answers.
    const QUuid asked = m_store->pinRequest()->id;
    Platform::authenticate(m_store->pinRequest()->message, [self = QPointer<PinPromptModel>(this), asked](bool ok) {
        // The prompt may have gone, or now answer another request, by the time the check ends.
        if (!self || !self->m_store || !self->m_store->pinRequest() || self->m_store->pinRequest()->id != asked)
            return;
        if (!ok) {
            // A failed or cancelled check counts nothing against the guard; it only sends the user
            // back to typing.
            Q_EMIT self->focusRequested();
            return;
        }
        // A biometric success is recorded in the guard like a right PIN.
        PinAttemptGuard::shared().recordSuccess();
        self->succeed();
    });
}

void PinPromptModel::cancel()
{
    // Clears the request without parking its action, so onSuccess never runs.
    if (m_store)
        m_store->setPinRequest(std::nullopt);
}

void PinPromptModel::updateWait()
{
    const qint64 left = PinAttemptGuard::shared().remaining().count();
    // Rounds milliseconds up to whole seconds: 1001 gives 2, 1000 gives 1, 0 gives 0.
    const int seconds = int((left + 999) / 1000);
    const bool could = canConfirm();
    if (seconds != m_waitSeconds) {
        m_waitSeconds = seconds;
        Q_EMIT waitChanged();
    }
    if (canConfirm() != could)
        Q_EMIT canConfirmChanged();
    if (seconds > 0) {
        // Ticks on the next whole second, so the countdown reads true.
        const qint64 toNext = left % 1000 == 0 ? 1000 : left % 1000;
        m_tick->start(std::chrono::milliseconds(toNext));
    } else {
        // With no wait left the tick stops, so the wait is next read on confirm or reset.
        m_tick->stop();
    }
}
