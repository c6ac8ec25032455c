/*
 * Sums up the downloads of a season's episodes and turns that sum into a button's text, symbol and
 * help. Nothing is cached: every property read recomputes the summary from the requests and the
 * engine's current records. The single changed signal covers changes to the engine, requests,
 * language and records. click asks the engine for each episode that the summary counts as missing.
 */
#include "SeasonDownloadModel.h"

#include "DownloadButtonModel.h"
#include "downloads/DownloadManager.h"
#include "foundation/Localized.h"

using namespace Qt::StringLiterals;
using State = DownloadRecord::State;

SeasonDownloadModel::SeasonDownloadModel(QObject *parent)
    : QObject(parent)
{ }

void SeasonDownloadModel::setEngine(DownloadManager *engine)
{
    if (m_engine == engine)
        return;
    // All connections to the old engine are dropped first, so a replaced engine no longer fires
    // changed here.
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    if (engine)
        connect(engine, &DownloadManager::recordsChanged, this, &SeasonDownloadModel::changed);
    Q_EMIT changed();
}

QVariantList SeasonDownloadModel::requestValues() const
{
    QVariantList values;
    for (const PlaybackRequest &request : m_requests)
        values.append(QVariant::fromValue(request));
    return values;
}

void SeasonDownloadModel::setRequestValues(const QVariantList &values)
{
    QList<PlaybackRequest> requests;
    for (const QVariant &value : values) {
        // Values that are not a PlaybackRequest are skipped, so the stored list can be shorter
        // than the one given.
        if (value.canConvert<PlaybackRequest>())
            requests.append(value.value<PlaybackRequest>());
    }
    setRequests(requests);
}

void SeasonDownloadModel::setRequests(const QList<PlaybackRequest> &requests)
{
    if (requests == m_requests)
        return;
    m_requests = requests;
    Q_EMIT changed();
}

void SeasonDownloadModel::setLanguageRevision(int revision)
{
    if (m_languageRevision == revision)
        return;
    m_languageRevision = revision;
    Q_EMIT changed();
}

SeasonDownloadModel::Summary SeasonDownloadModel::summary() const
{
    Summary summary;
    for (const PlaybackRequest &request : m_requests) {
        const QString id = DownloadButtonModel::recordID(request);
        // A request with no record id, or a model with no engine, counts the same as an episode
        // with no record.
        const std::optional<DownloadRecord> record = id.isEmpty() || !m_engine ? std::nullopt : m_engine->record(id);
        // A record waiting for deletion counts as missing, like no record at all.
        if (!record || record->pendingDeletion) {
            summary.missing.append(request);
            continue;
        }
        switch (record->state) {
        case State::done:
            ++summary.done;
            break;
        case State::paused:
            ++summary.paused;
            break;
        // A failed episode is counted both as failed and as missing, so a click asks for it again.
        case State::failed:
            ++summary.failed;
            summary.missing.append(request);
            break;
        case State::queued:
        case State::preparing:
        case State::downloading:
            ++summary.running;
            break;
        }
    }
    return summary;
}

SeasonDownloadModel::Label SeasonDownloadModel::label() const
{
    if (m_requests.isEmpty())
        return {};
    const Summary now = summary();
    const int total = int(m_requests.size());
    const QString progress = QString::number(now.done) + u' ' + L("de") + u' ' + QString::number(total);
    const QString errors = now.failed >= 1 ? u" · "_s + QString::number(now.failed) + u' ' + L("con error") : QString();
    const QString missingHelp = QString::number(now.missing.size()) + u' ' + L("episodios por descargar");
    // The checks run in order and the first match wins, so a fully downloaded season is reported
    // before anything else is looked at.
    if (now.done == total)
        return { L("Temporada descargada"), u"checkmark.circle"_s, L("Todos los episodios están descargados") };
    // A sum of zero means no episode is done, running or paused, so every episode is missing,
    // failed ones included.
    if (!now.missing.isEmpty() && now.done + now.running + now.paused == 0)
        return { L("Descargar temporada"), u"arrow.down.circle"_s, missingHelp };
    // Example: 10 requests with 3 done, 2 running, 1 failed and 4 with no record give "Descargar
    // el resto · 3 de 10 · 1 con error", with help "5 episodios por descargar".
    if (!now.missing.isEmpty())
        return { L("Descargar el resto") + u" · "_s + progress + errors, u"arrow.down.circle"_s, missingHelp };
    // Reaching here means nothing is missing and not every episode is done, so the rest are
    // running or paused; with none running, all of them are paused.
    if (now.running == 0)
        return { L("En pausa") + u" · "_s + progress, u"pause.circle"_s, L("Reanuda las descargas desde la pestaña Descargas") };
    return { L("Descargando") + u" · "_s + progress, u"arrow.down.circle"_s, L("Los episodios se están descargando") };
}

// Each of the three accessors builds the whole label, so each read costs a full summary.
QString SeasonDownloadModel::text() const
{
    return label().text;
}

QString SeasonDownloadModel::symbol() const
{
    return label().symbol;
}

QString SeasonDownloadModel::help() const
{
    return label().help;
}

void SeasonDownloadModel::click()
{
    if (!m_engine)
        return;
    // Missing episodes, failed ones included, are handed to the engine one by one in request
    // order.
    for (const PlaybackRequest &request : summary().missing)
        m_engine->download(request, false);
}
