/*
 * Lists the engine's unfinished downloads as a keyed list of ids and reads each row's texts and
 * progress from the engine when asked. recordsChanged runs follow, which hands the id list to
 * followKeys, snapshots the speeds and touches every row. recordUpdated refreshes one row.
 * totalSpeedChanged refreshes only the rows whose own speed moved and raises speedChanged for the
 * header. toggle and cancel pass straight to the engine.
 */
#include "InProgressDownloadsModel.h"

#include "DownloadTextRules.h"
#include "downloads/DownloadManager.h"
#include "downloads/DownloadTexts.h"
#include "foundation/Localized.h"

using namespace Qt::StringLiterals;
using State = DownloadRecord::State;

InProgressDownloadsModel::InProgressDownloadsModel(QObject *parent)
    : KeyedListModel(parent)
{ }

void InProgressDownloadsModel::setEngine(DownloadManager *engine)
{
    if (m_engine == engine)
        return;
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    if (engine) {
        connect(engine, &DownloadManager::recordsChanged, this, &InProgressDownloadsModel::follow);
        connect(engine, &DownloadManager::recordUpdated, this, &InProgressDownloadsModel::refresh);
        connect(engine, &DownloadManager::totalSpeedChanged, this, &InProgressDownloadsModel::followSpeeds);
    }
    follow();
    Q_EMIT engineChanged();
    // showsSpeed and speedText read the engine, so they change with it.
    Q_EMIT speedChanged();
}

void InProgressDownloadsModel::setLanguageRevision(int revision)
{
    if (m_languageRevision == revision)
        return;
    m_languageRevision = revision;
    Q_EMIT languageRevisionChanged();
    touchAll();
    // The speed header is raised again along with the rows.
    Q_EMIT speedChanged();
}

void InProgressDownloadsModel::follow()
{
    QStringList target;
    if (m_engine) {
        for (const DownloadRecord &record : m_engine->unfinished())
            target.append(record.id);
    }
    const int before = rowCount();
    followKeys(target);
    // followSpeeds compares the next speed report against this snapshot.
    m_shownSpeeds = m_engine ? m_engine->speeds() : QHash<QString, double>();
    // States change without a progress report (paused, resumed, started).
    touchAll();
    // countChanged is raised only when the number of rows differs.
    if (before != rowCount())
        Q_EMIT countChanged();
}

void InProgressDownloadsModel::refresh(const QString &id)
{
    const int row = rowOf(id);
    if (row >= 0)
        Q_EMIT dataChanged(index(row), index(row));
}

void InProgressDownloadsModel::followSpeeds()
{
    const QHash<QString, double> speeds = m_engine ? m_engine->speeds() : QHash<QString, double>();
    for (const QString &id : keys()) {
        // -1 stands for no entry, so a speed that appears or vanishes also counts. For example,
        // old {a: 100} and new {a: 100, b: 50} refresh only b.
        if (speeds.value(id, -1.0) != m_shownSpeeds.value(id, -1.0))
            refresh(id);
    }
    m_shownSpeeds = speeds;
    Q_EMIT speedChanged();
}

bool InProgressDownloadsModel::showsSpeed() const
{
    return m_engine && m_engine->totalSpeed() > 0;
}

QString InProgressDownloadsModel::speedText() const
{
    return showsSpeed() ? DownloadTextRules::speedText(m_engine->totalSpeed()) : QString();
}

QString InProgressDownloadsModel::stateText(const DownloadManager &engine, const DownloadRecord &record)
{
    switch (record.state) {
    case State::queued:
        return record.smart ? L("En cola · la pidió la descarga inteligente") : L("En cola");
    case State::preparing:
        return L("Comprobando el archivo…");
    case State::paused:
        return L("En pausa") + u" · "_s + DownloadTextRules::percent(DownloadTextRules::fraction(record));
    case State::downloading:
        break;
    case State::done:
    case State::failed:
        return {};
    }
    // Only the downloading state gets here; a missing speed counts as zero and leaves out the
    // speed part.
    const double speed = engine.speeds().value(record.id, 0.0);
    const bool hasSpeed = speed > 0;
    // An unknown total gives no sizes and no percentage.
    if (record.totalBytes < 1)
        return hasSpeed ? L("Descargando…") + u" · "_s + DownloadTextRules::speedText(speed) : L("Descargando…");
    QString text = DownloadTextRules::sizeText(record.receivedBytes) + u' ' + L("de") + u' '
        + DownloadTextRules::sizeText(record.totalBytes) + u" · "_s
        + DownloadTextRules::percent(DownloadTextRules::fraction(record));
    if (hasSpeed)
        text += u" · "_s + DownloadTextRules::speedText(speed);
    // The remaining time is added only when the engine can estimate one.
    if (const std::optional<double> left = engine.eta(record))
        text += u" · "_s + DownloadTexts::formatDuration(*left) + u' ' + L("restantes");
    return text;
}

QVariant InProgressDownloadsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || !m_engine)
        return {};
    const QString &id = keys().at(index.row());
    const std::optional<DownloadRecord> record = m_engine->record(id);
    if (!record)
        return {};
    const bool paused = record->state == State::paused;
    switch (role) {
    case RecordIdRole:
        return id;
    case NameRole:
        return DownloadTextRules::displayName(*record);
    case StateTextRole:
        return stateText(*m_engine, *record);
    case ShowsBarRole:
        // The bar shows for downloading and paused rows only; queued and preparing rows have none.
        return record->state == State::downloading || paused;
    case FractionRole:
        return DownloadTextRules::fraction(*record);
    case StateSymbolRole:
        // The symbol and the help name the action toggle would take: resume for a paused row,
        // pause otherwise.
        return paused ? u"arrow.down"_s : u"pause.fill"_s;
    case StateHelpRole:
        return paused ? L("Reanudar") : L("Pausar");
    case IsLastRole:
        return index.row() == rowCount() - 1;
    default:
        return {};
    }
}

QHash<int, QByteArray> InProgressDownloadsModel::roleNames() const
{
    return {
        { RecordIdRole, "recordId" },
        { NameRole, "name" },
        { StateTextRole, "stateText" },
        { ShowsBarRole, "showsBar" },
        { FractionRole, "fraction" },
        { StateSymbolRole, "stateSymbol" },
        { StateHelpRole, "stateHelp" },
        { IsLastRole, "isLast" },
    };
}

void InProgressDownloadsModel::toggle(const QString &id)
{
    if (!m_engine)
        return;
    const std::optional<DownloadRecord> record = m_engine->record(id);
    if (!record)
        return;
    // Any state other than paused, queued included, is sent to pause.
    if (record->state == State::paused)
        m_engine->resume(id);
    else
        m_engine->pause(id);
}

void InProgressDownloadsModel::cancel(const QString &id)
{
    // Cancelling removes the download from the engine.
    if (m_engine)
        m_engine->remove(id);
}
