#include "PinSetupModel.h"

#include "app/Application.h"
#include "foundation/Localized.h"
#include "maintenance/ParentalPin.h"
#include "store/AppStore.h"

PinSetupModel::PinSetupModel(QObject *parent)
    : PinSetupModel(NabrioApp::store(), parent)
{
}

PinSetupModel::PinSetupModel(AppStore &store, QObject *parent)
    : QObject(parent)
    , m_store(&store)
{
}

void PinSetupModel::setPin(const QString &text)
{
    const QString cleaned = ParentalPin::clean(text);
    // Always notifies, so that a field holding a dropped character is given the clean text back.
    m_pin = cleaned;
    Q_EMIT entriesChanged();
    setError(QString());
}

void PinSetupModel::setRepeated(const QString &text)
{
    m_repeated = ParentalPin::clean(text);
    Q_EMIT entriesChanged();
    setError(QString());
}

bool PinSetupModel::valid() const
{
    return m_pin.size() >= ParentalPin::minLength && m_repeated == m_pin;
}

void PinSetupModel::reset()
{
    m_pin.clear();
    m_repeated.clear();
    Q_EMIT entriesChanged();
    setError(QString());
}

bool PinSetupModel::save()
{
    if (m_pin.size() < ParentalPin::minLength) {
        setError(L("El PIN necesita al menos 4 cifras."));
        return false;
    }
    if (m_pin != m_repeated) {
        setError(L("Los dos PIN no coinciden."));
        return false;
    }
    if (!ParentalPin::store(m_pin)) {
        // Without the PIN in the keyring every later prompt would fail and lock the user out.
        setError(L("No se pudo guardar el PIN en el llavero del sistema."));
        return false;
    }
    if (m_store)
        m_store->setHasParentalPIN(true);
    Q_EMIT saved();
    return true;
}

void PinSetupModel::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}
