/*
 * Backs the parental-control section of the settings. Every getter reads the store live, so the
 * model keeps only a guarded pointer to it and re-emits changed whenever one of five store signals
 * fires. Actions that loosen the control do not change settings themselves: they put a PIN request
 * on the store, and that request's onSuccess callback does the work once the PIN is confirmed.
 * Other changes copy the whole settings, replace the parental part and write them back, then have
 * the store rebuild the blocked set and recompute what is visible.
 */
#include "ParentalSectionModel.h"

#include "app/Application.h"
#include "foundation/Localized.h"
#include "store/AppStore.h"

ParentalSectionModel::ParentalSectionModel(QObject *parent)
    : ParentalSectionModel(NabrioApp::store(), parent)
{
}

ParentalSectionModel::ParentalSectionModel(AppStore &store, QObject *parent)
    : QObject(parent)
    , m_store(&store)
{
    // Any of these store signals can change a getter's result, so each is forwarded to changed,
    // the one notify signal of every property.
    for (auto signal : { &AppStore::settingsChanged, &AppStore::hasParentalPINChanged, &AppStore::parentalUnlockedChanged,
             &AppStore::blockedItemIDsChanged, &AppStore::languageRevisionChanged })
        connect(&store, signal, this, &ParentalSectionModel::changed);
}

// The order of checks matters. Without a PIN the state is noPin even if the enabled flag is set,
// and off is tested before the unlock flag. For example, PIN set, enabled and not unlocked gives
// locked; the same with unlocked set gives unlocked.
QString ParentalSectionModel::state() const
{
    if (!hasPIN())
        return QStringLiteral("noPin");
    if (!enabled())
        return QStringLiteral("off");
    return m_store->parentalUnlocked() ? QStringLiteral("unlocked") : QStringLiteral("locked");
}

bool ParentalSectionModel::hasPIN() const
{
    // A destroyed store turns the guarded pointer null, so this and the other readers report false
    // instead of dereferencing it.
    return m_store && m_store->hasParentalPIN();
}

bool ParentalSectionModel::enabled() const
{
    return m_store && m_store->settings().parental.enabled;
}

bool ParentalSectionModel::hideAdult() const
{
    return m_store && m_store->settings().parental.hideAdult;
}

bool ParentalSectionModel::lockSystem() const
{
    return m_store && m_store->settings().parental.lockSystem;
}

bool ParentalSectionModel::rowsEditable() const
{
    // Rows take changes only while the store does not report the control active; with no store
    // nothing is editable.
    return m_store && !m_store->parentalActive();
}

QString ParentalSectionModel::pinDetail() const
{
    return hasPIN() ? L("Con el PIN puesto, el contenido bloqueado no aparece ni en el catálogo ni en las búsquedas.")
                    : L("Crea un PIN para esconder categorías y proteger los ajustes.");
}

QString ParentalSectionModel::blockedDetail() const
{
    // With no store the count is 0. For example, three vetoed IDs give "3", a space and the
    // localized suffix.
    const qsizetype count = m_store ? m_store->settings().parental.blockedCategoryIDs.size() : 0;
    if (count == 0)
        return L("Ninguna por ahora. Puedes vetar categorías concretas además del filtro automático.");
    return QString::number(count) + QLatin1Char(' ') + L("categoría(s) vetada(s) a mano.");
}

QString ParentalSectionModel::stateDetail() const
{
    // While active, the text counts the store's blocked item IDs, which are titles, not the vetoed
    // categories counted in blockedDetail.
    if (m_store && m_store->parentalActive())
        return L("Bloqueado. Hay") + QLatin1Char(' ') + QString::number(m_store->blockedItemIDs().size()) + QLatin1Char(' ')
            + L("título(s) escondidos del catálogo.");
    if (enabled())
        return L("Desbloqueado para esta sesión. Al cerrar la app se vuelve a bloquear.");
    return L("El control parental está apagado.");
}

QString ParentalSectionModel::stateAction() const
{
    // Without a PIN there is no button. The unguarded m_store below relies on hasPIN() having
    // returned true, which needs a live store.
    if (!hasPIN())
        return QString();
    if (m_store->parentalActive())
        return QStringLiteral("unlock");
    return enabled() ? QStringLiteral("lock") : QString();
}

// The store takes settings only as a whole, so the current copy is edited and written back.
// Callers must have checked m_store.
void ParentalSectionModel::writeParental(const ParentalSettings &parental)
{
    AppSettings settings = m_store->settings();
    settings.parental = parental;
    m_store->setSettings(settings);
}

// This is the same order the disable callback uses: first the blocked set, then the visible items.
void ParentalSectionModel::rebuild()
{
    m_store->rebuildBlocked();
    m_store->recomputeVisible();
}

void ParentalSectionModel::setEnabled(bool on)
{
    // This does nothing without a store or a PIN, or when the switch already matches the setting,
    // so a repeated toggle writes nothing.
    if (!m_store || !hasPIN() || on == enabled())
        return;
    if (on) {
        ParentalSettings parental = m_store->settings().parental;
        parental.enabled = true;
        writeParental(parental);
        // Switching on clears any earlier unlock so the control applies at once, then the blocked
        // set is rebuilt for the new setting.
        m_store->setParentalUnlocked(false);
        rebuild();
        return;
    }
    AppStore::PINRequest request;
    request.purpose = AppStore::PINRequest::Purpose::disable;
    request.title = L("Apagar el control parental");
    request.message = L("Teclea el PIN para dejar de esconder contenido.");
    // The callback captures the store's guarded pointer and does all its work through it, so it
    // still runs correctly after this model is destroyed.
    request.onSuccess = [self = QPointer<ParentalSectionModel>(this), store = m_store] {
        if (!store)
            return;
        AppSettings settings = store->settings();
        settings.parental.enabled = false;
        store->setSettings(settings);
        store->setParentalUnlocked(true);
        store->rebuildBlocked();
        store->recomputeVisible();
    };
    m_store->setPinRequest(request);
    // The switch goes back to what the store says until the PIN is confirmed.
    Q_EMIT changed();
}

void ParentalSectionModel::setHideAdult(bool on)
{
    // When locked the write is refused, and changed is emitted so a switch the user already
    // flipped snaps back to the stored value.
    if (!m_store || !rowsEditable()) {
        Q_EMIT changed();
        return;
    }
    ParentalSettings parental = m_store->settings().parental;
    parental.hideAdult = on;
    writeParental(parental);
    rebuild();
}

void ParentalSectionModel::setLockSystem(bool on)
{
    if (!m_store || !rowsEditable()) {
        Q_EMIT changed();
        return;
    }
    ParentalSettings parental = m_store->settings().parental;
    parental.lockSystem = on;
    // Unlike hideAdult, this flag is written without a rebuild of the blocked set or the visible
    // items.
    writeParental(parental);
}

void ParentalSectionModel::askUnlock()
{
    if (!m_store)
        return;
    AppStore::PINRequest request;
    request.purpose = AppStore::PINRequest::Purpose::unlock;
    request.title = L("Desbloquear");
    request.message = L("Se mostrará todo el contenido hasta que cierres la app.");
    // Only the unlock flag and visibility change here; the settings keep the control enabled.
    request.onSuccess = [store = m_store] {
        if (!store)
            return;
        store->setParentalUnlocked(true);
        store->recomputeVisible();
    };
    m_store->setPinRequest(request);
}

void ParentalSectionModel::askChange()
{
    if (!m_store)
        return;
    AppStore::PINRequest request;
    request.purpose = AppStore::PINRequest::Purpose::change;
    request.title = L("Cambiar el PIN");
    request.message = L("Teclea el PIN actual para poder elegir uno nuevo.");
    // The right PIN only opens the setup sheet through setupRequested; the guarded self skips that
    // if the model is gone.
    request.onSuccess = [self = QPointer<ParentalSectionModel>(this)] {
        if (self)
            Q_EMIT self->setupRequested();
    };
    m_store->setPinRequest(request);
}

void ParentalSectionModel::askRemove()
{
    if (!m_store)
        return;
    AppStore::PINRequest request;
    request.purpose = AppStore::PINRequest::Purpose::disable;
    request.title = L("Quitar el PIN");
    request.message = L("Se borrará del Llavero y el control parental quedará apagado.");
    // Removing the PIN is left wholly to the store once the current PIN is confirmed.
    request.onSuccess = [store = m_store] {
        if (store)
            store->removeParentalPIN();
    };
    m_store->setPinRequest(request);
}

void ParentalSectionModel::lockNow()
{
    if (m_store)
        m_store->lockParental();
}

// Runs after a new PIN is stored. It turns the control on but leaves it unlocked for this run,
// then rebuilds the blocked set for the enabled setting.
void ParentalSectionModel::pinSaved()
{
    if (!m_store)
        return;
    ParentalSettings parental = m_store->settings().parental;
    parental.enabled = true;
    writeParental(parental);
    m_store->setParentalUnlocked(true);
    rebuild();
}
