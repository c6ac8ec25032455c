/*
 * Derives the download control's phase, texts, icon and menu from the DownloadManager record of
 * the current PlaybackRequest. Every getter reads the record afresh through record(), which builds
 * the id from the request's playlist and item and asks the engine. All properties share the one
 * changed signal. It fires on engine record or speed changes, on an update of this request's
 * record, and on any setter change. tap and trigger turn the phase or an action name into an
 * engine call, or into a signal for the view.
 */
#include "DownloadButtonModel.h"

#include "DownloadTextRules.h"
#include "downloads/DownloadManager.h"
#include "foundation/Localized.h"
#include "foundation/Notifications.h"
#include "model/LibraryKey.h"

using namespace Qt::StringLiterals;
using State = DownloadRecord::State;

namespace {

// One menu entry; an empty action marks a plain text line.
QVariantMap item(const QString &text, const QString &symbol, const QString &action, bool destructive = false)
{
    return { { u"text"_s, text }, { u"symbol"_s, symbol }, { u"action"_s, action }, { u"destructive"_s, destructive } };
}

} // namespace

DownloadButtonModel::DownloadButtonModel(QObject *parent)
    : QObject(parent)
{ }

void DownloadButtonModel::setEngine(DownloadManager *engine)
{
    if (m_engine == engine)
        return;
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    if (engine) {
        connect(engine, &DownloadManager::recordsChanged, this, &DownloadButtonModel::changed);
        // Record updates are filtered in onRecordUpdated, so only the watched title's updates
        // re-emit changed.
        connect(engine, &DownloadManager::recordUpdated, this, &DownloadButtonModel::onRecordUpdated);
        connect(engine, &DownloadManager::totalSpeedChanged, this, &DownloadButtonModel::changed);
    }
    Q_EMIT changed();
}

QVariant DownloadButtonModel::requestValue() const
{
    return m_request ? QVariant::fromValue(*m_request) : QVariant();
}

void DownloadButtonModel::setRequestValue(const QVariant &value)
{
    std::optional<PlaybackRequest> request;
    // A null or non-PlaybackRequest value leaves the request empty, which hides the control.
    if (value.canConvert<PlaybackRequest>() && value.isValid() && !value.isNull())
        request = value.value<PlaybackRequest>();
    if (request == m_request)
        return;
    m_request = request;
    Q_EMIT changed();
}

void DownloadButtonModel::setLanguageRevision(int revision)
{
    if (m_languageRevision == revision)
        return;
    m_languageRevision = revision;
    Q_EMIT changed();
}

void DownloadButtonModel::onRecordUpdated(const QString &id)
{
    // Updates of other titles' records are ignored.
    if (m_request && id == recordID(*m_request))
        Q_EMIT changed();
}

QString DownloadButtonModel::recordID(const PlaybackRequest &request)
{
    // Without both ids there is no record id; record() then returns nothing and the phase is
    // "none".
    if (!request.playlistID || !request.itemID)
        return {};
    return LibraryKey::make(*request.playlistID, *request.itemID);
}

std::optional<DownloadRecord> DownloadButtonModel::record() const
{
    if (!m_engine || !m_request)
        return std::nullopt;
    const QString id = recordID(*m_request);
    if (id.isEmpty())
        return std::nullopt;
    return m_engine->record(id);
}

bool DownloadButtonModel::isVisible() const
{
    return m_request && !m_request->isLive;
}

QString DownloadButtonModel::phase() const
{
    const std::optional<DownloadRecord> found = record();
    // A record pending deletion reads as "none", so the control offers downloading again.
    if (!found || found->pendingDeletion)
        return u"none"_s;
    return downloadStateRaw(found->state);
}

double DownloadButtonModel::fraction() const
{
    const std::optional<DownloadRecord> found = record();
    return found ? DownloadTextRules::fraction(*found) : 0.0;
}

QString DownloadButtonModel::speedSuffix() const
{
    const std::optional<DownloadRecord> found = record();
    if (!found || !m_engine)
        return {};
    // Speeds are looked up by record id; a missing entry counts as 0, and any speed of 0 or below
    // adds no suffix.
    const double speed = m_engine->speeds().value(found->id, 0.0);
    if (speed <= 0)
        return {};
    return u" · "_s + DownloadTextRules::speedText(speed);
}

QString DownloadButtonModel::text() const
{
    if (!isVisible())
        return {};
    const QString now = phase();
    if (now == u"queued")
        return L("En cola");
    if (now == u"preparing")
        return L("Preparando…");
    if (now == u"downloading")
        return L("Descargando") + u" · "_s + DownloadTextRules::percent(fraction()) + speedSuffix();
    if (now == u"paused")
        return L("En pausa") + u" · "_s + DownloadTextRules::percent(fraction());
    if (now == u"done") {
        // The done phase only comes from a found record, so record() holds a value here. An empty
        // size text leaves just "Descargado".
        const QString size = DownloadTextRules::sizeText(record()->totalBytes);
        return size.isEmpty() ? L("Descargado") : L("Descargado") + u" · "_s + size;
    }
    if (now == u"failed")
        return L("Error · Reintentar");
    return L("Descargar");
}

QString DownloadButtonModel::help() const
{
    if (!isVisible())
        return {};
    const QString now = phase();
    if (now == u"queued")
        return L("En cola: empezará en cuanto haya hueco");
    if (now == u"preparing")
        return L("Comprobando el archivo y el espacio");
    if (now == u"downloading")
        return L("Descargando") + u' ' + DownloadTextRules::percent(fraction()) + speedSuffix() + u". "_s + L("Pulsa para pausar.");
    if (now == u"paused")
        return L("En pausa") + u' ' + DownloadTextRules::percent(fraction()) + u". "_s + L("Pulsa para seguir.");
    if (now == u"done")
        return text();
    if (now == u"failed") {
        const std::optional<DownloadRecord> found = record();
        QStringList parts;
        if (found && found->errorTitle)
            parts.append(*found->errorTitle);
        if (found && found->errorText)
            parts.append(*found->errorText);
        // The error title and text are joined with ". ", either one alone if only one exists, or a
        // fixed line if there is neither.
        return parts.isEmpty() ? L("Falló la descarga") : parts.join(u". "_s);
    }
    return L("Descargar para ver sin conexión");
}

QString DownloadButtonModel::icon() const
{
    if (!isVisible())
        return {};
    const QString now = phase();
    if (now == u"queued")
        return u"clock"_s;
    // Preparing has no symbol.
    if (now == u"preparing")
        return {};
    if (now == u"downloading")
        return u"pause.fill"_s;
    if (now == u"paused")
        return u"arrow.down"_s;
    if (now == u"done")
        return u"checkmark.circle.fill"_s;
    if (now == u"failed")
        return u"exclamationmark.circle.fill"_s;
    return u"arrow.down.circle"_s;
}

bool DownloadButtonModel::showsRing() const
{
    const QString now = phase();
    // isVisible is checked as well, so a live request never shows a ring whatever its record says.
    return isVisible() && (now == u"downloading" || now == u"paused");
}

double DownloadButtonModel::ringFraction() const
{
    // The arc never drops below 3 %: a fraction of 0.01, or 0 without a record, draws 0.03.
    return std::max(fraction(), 0.03);
}

bool DownloadButtonModel::opensMenu() const
{
    const QString now = phase();
    return now == u"done" || now == u"failed";
}

QVariantList DownloadButtonModel::menuItems() const
{
    if (!isVisible())
        return {};
    const QString now = phase();
    // Queued and preparing downloads get the same pause and cancel items as a running one.
    if (now == u"queued" || now == u"preparing" || now == u"downloading")
        return { item(L("Pausar"), u"pause"_s, u"pause"_s), item(L("Cancelar descarga"), u"xmark"_s, u"delete"_s, true) };
    if (now == u"paused")
        return { item(L("Reanudar"), u"arrow.down.circle"_s, u"resume"_s), item(L("Cancelar descarga"), u"xmark"_s, u"delete"_s, true) };
    // The first item repeats the button text as a non-clickable line.
    if (now == u"done")
        return { item(text(), {}, {}), item(L("Borrar descarga"), u"trash"_s, u"askDelete"_s, true) };
    if (now == u"failed") {
        const std::optional<DownloadRecord> found = record();
        const QString title = found && found->errorTitle ? *found->errorTitle : L("Falló la descarga");
        return { item(title, {}, {}), item(L("Reintentar"), u"arrow.clockwise"_s, u"resume"_s),
            item(L("Ver detalles del error"), u"list.bullet.rectangle"_s, u"showFailed"_s),
            item(L("Quitar"), u"xmark"_s, u"delete"_s, true) };
    }
    return { item(L("Descargar"), u"arrow.down.circle"_s, u"download"_s) };
}

void DownloadButtonModel::tap()
{
    if (!isVisible())
        return;
    const QString now = phase();
    // Done and failed do nothing on a click; their menu handles them.
    if (now == u"none")
        trigger(u"download"_s);
    else if (now == u"queued" || now == u"preparing" || now == u"downloading")
        trigger(u"pause"_s);
    else if (now == u"paused")
        trigger(u"resume"_s);
}

void DownloadButtonModel::trigger(const QString &action)
{
    if (!m_engine || !m_request)
        return;
    const QString id = recordID(*m_request);
    if (action == u"download") {
        m_engine->download(*m_request, false);
    } else if (action == u"pause") {
        m_engine->pause(id);
    } else if (action == u"resume") {
        m_engine->resume(id);
    } else if (action == u"delete") {
        m_engine->remove(id);
    } else if (action == u"askDelete") {
        // askDelete removes nothing; the view confirms and then calls confirmDelete.
        Q_EMIT deleteConfirmationRequested();
    } else if (action == u"showFailed") {
        m_engine->setTab(DownloadManager::Tab::failed);
        // Same request as the failure banner's "Ver detalles", but the alert is left as it is.
        Notifications::instance().post(QString::fromLatin1(Notifications::showDownloadsRequestedName));
    }
}

void DownloadButtonModel::confirmDelete()
{
    // The record is read again at confirmation; if it is gone by then, nothing is removed.
    const std::optional<DownloadRecord> found = record();
    if (found && m_engine)
        m_engine->remove(found->id);
}
