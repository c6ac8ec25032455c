/*
 * Runs an update check by hand for the settings page and keeps its outcome for the line under the
 * button. buscar marks the checker as checked and asks it, passing a callback that clears the
 * running flag and stores the outcome. Every state change goes out through the single changed
 * signal.
 */
#include "BuscarActualizacionModel.h"

#include "foundation/Localized.h"

BuscarActualizacionModel::BuscarActualizacionModel(QObject *parent)
    : QObject(parent)
    , m_checker(&UpdateChecker::shared())
{
}

void BuscarActualizacionModel::setLanguageRevision(int revision)
{
    if (revision == m_languageRevision)
        return;
    m_languageRevision = revision;
    Q_EMIT changed();
}

QString BuscarActualizacionModel::buttonText() const
{
    return L("Buscar actualizaciones");
}

QString BuscarActualizacionModel::mensajeFor(UpdateChecker::Resultado outcome)
{
    switch (outcome) {
    case UpdateChecker::Resultado::nueva:
        // A newer build gives no line here; the update notice tells the user instead.
        return QString();
    case UpdateChecker::Resultado::alDia:
        return L("Tienes la última versión de Nabrio.");
    case UpdateChecker::Resultado::fallo:
        return L("No se pudo comprobar. Revisa tu conexión a internet e inténtalo de nuevo.");
    }
    // Reached only for a value outside the enumeration.
    return QString();
}

QString BuscarActualizacionModel::mensaje() const
{
    return m_outcome ? mensajeFor(*m_outcome) : QString();
}

void BuscarActualizacionModel::buscar()
{
    // A second press while a check runs, or a call with no checker, does nothing.
    if (m_buscando || !m_checker)
        return;
    m_buscando = true;
    // Clearing the old outcome hides the line while this check runs.
    m_outcome.reset();
    Q_EMIT changed();
    // Marked before asking, so a later windowShown does not start the automatic check too.
    m_checker->setComprobada(true);
    // The callback may run after this model is destroyed; the QPointer turns that case into a
    // no-op.
    m_checker->preguntar(true, [self = QPointer<BuscarActualizacionModel>(this)](UpdateChecker::Resultado outcome) {
        if (!self)
            return;
        self->m_buscando = false;
        self->m_outcome = outcome;
        Q_EMIT self->changed();
    });
}
