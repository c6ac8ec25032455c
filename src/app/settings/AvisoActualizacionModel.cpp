/*
 * Turns UpdateChecker's pending notice into what the update alert shows. It follows the checker's
 * avisoChanged signal and re-emits it as changed. The message and the "Más tarde" button come from
 * the notice's version and its obligatorio flag. The download, postpone and close actions go
 * straight to the checker. windowShown starts the automatic check at most once per launch, by
 * marking the checker as checked before it asks.
 */
#include "AvisoActualizacionModel.h"

#include "foundation/Localized.h"
#include "maintenance/UpdateChecker.h"

AvisoActualizacionModel::AvisoActualizacionModel(QObject *parent)
    : QObject(parent)
{
    setChecker(&UpdateChecker::shared());
}

void AvisoActualizacionModel::setChecker(UpdateChecker *checker)
{
    // Drops the old checker's connection, so a replaced checker no longer drives changed. changed
    // is emitted even for a null checker, so bindings read the emptied state.
    disconnect(m_following);
    m_checker = checker;
    if (checker)
        m_following = connect(checker, &UpdateChecker::avisoChanged, this, &AvisoActualizacionModel::changed);
    Q_EMIT changed();
}

// The revision carries no data; moving it only makes bound texts read L again in the new language.
void AvisoActualizacionModel::setLanguageRevision(int revision)
{
    if (revision == m_languageRevision)
        return;
    m_languageRevision = revision;
    Q_EMIT changed();
}

bool AvisoActualizacionModel::presented() const
{
    return m_checker && m_checker->aviso().has_value();
}

QString AvisoActualizacionModel::title() const
{
    return L("Hay una versión nueva de Nabrio");
}

QString AvisoActualizacionModel::message() const
{
    if (!presented())
        return QString();
    const UpdateChecker::Aviso &aviso = *m_checker->aviso();
    // A mandatory notice ends with the must-install wording. An optional one says the update
    // installs over the current one and keeps lists and settings.
    const QString closing = aviso.obligatorio
        ? L("corrige un fallo importante. Descárgala e instálala para seguir usando Nabrio con normalidad.")
        : L("ya está disponible, con mejoras y correcciones. Descárgala e instálala encima de la que tienes: tus listas y ajustes se conservan.");
    return L("La versión") + QLatin1Char(' ') + aviso.version + QLatin1Char(' ') + closing;
}

QString AvisoActualizacionModel::downloadText() const
{
    return L("Descargar");
}

QString AvisoActualizacionModel::laterText() const
{
    return L("Más tarde");
}

bool AvisoActualizacionModel::showsLater() const
{
    return presented() && !m_checker->aviso()->obligatorio;
}

void AvisoActualizacionModel::windowShown()
{
    // Any earlier check in this launch, automatic or by hand, has already set comprobada, so the
    // automatic check is skipped.
    if (!m_checker || m_checker->comprobada())
        return;
    m_checker->setComprobada(true);
    // false asks for the automatic check; the settings button's check by hand passes true.
    m_checker->preguntar(false);
}

void AvisoActualizacionModel::descargar()
{
    if (m_checker)
        m_checker->descargar();
}

void AvisoActualizacionModel::masTarde()
{
    if (m_checker)
        m_checker->posponer();
}

bool AvisoActualizacionModel::closed()
{
    if (!m_checker)
        return false;
    m_checker->cerrar();
    // Read after cerrar: true while the checker still holds a notice, so the caller shows the
    // alert again.
    return presented();
}
