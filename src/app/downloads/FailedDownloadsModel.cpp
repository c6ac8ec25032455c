/*
 * Mirrors the engine's failed downloads as a list of ids and reads every displayed value back from
 * the engine when a row is asked for. recordsChanged runs follow, which turns the difference in
 * the id list into row removals, moves and insertions. recordUpdated runs refresh for the single
 * row with that id. The row actions pass straight to the engine, and the rows change only when the
 * engine reports back.
 */
#include "FailedDownloadsModel.h"

#include "DownloadTextRules.h"
#include "downloads/DownloadManager.h"
#include "foundation/Localized.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace Qt::StringLiterals;

FailedDownloadsModel::FailedDownloadsModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

void FailedDownloadsModel::setEngine(DownloadManager *engine)
{
    if (m_engine == engine)
        return;
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    if (engine) {
        connect(engine, &DownloadManager::recordsChanged, this, &FailedDownloadsModel::follow);
        connect(engine, &DownloadManager::recordUpdated, this, &FailedDownloadsModel::refresh);
    }
    // Runs before engineChanged, so the rows already match the new engine, or are emptied when it
    // is null.
    follow();
    Q_EMIT engineChanged();
}

void FailedDownloadsModel::setLanguageRevision(int revision)
{
    if (m_languageRevision == revision)
        return;
    m_languageRevision = revision;
    Q_EMIT languageRevisionChanged();
    // data builds its texts at read time, so touching every row is enough to show them in the new
    // language.
    if (!m_ids.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_ids.size()) - 1));
}

void FailedDownloadsModel::follow()
{
    QStringList target;
    if (m_engine) {
        for (const DownloadRecord &record : m_engine->failed())
            target.append(record.id);
    }
    const int before = int(m_ids.size());
    // Rows that left.
    for (int row = int(m_ids.size()) - 1; row >= 0; --row) {
        if (!target.contains(m_ids.at(row))) {
            beginRemoveRows({}, row, row);
            m_ids.removeAt(row);
            endRemoveRows();
        }
    }
    // Rows that came or moved, in the engine's order.
    for (int row = 0; row < target.size(); ++row) {
        const QString &id = target.at(row);
        if (row < m_ids.size() && m_ids.at(row) == id)
            continue;
        const qsizetype at = m_ids.indexOf(id);
        if (at >= 0) {
            beginMoveRows({}, int(at), int(at), {}, row);
            m_ids.move(at, row);
            endMoveRows();
        } else {
            beginInsertRows({}, row, row);
            m_ids.insert(row, id);
            endInsertRows();
        }
    }
    // Rows that did not move are touched too, so fields that changed along with the list are read
    // again.
    if (!m_ids.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_ids.size()) - 1));
    // A removal and an insertion that leave the size unchanged raise no countChanged.
    if (before != m_ids.size())
        Q_EMIT countChanged();
}

void FailedDownloadsModel::refresh(const QString &id)
{
    const qsizetype row = m_ids.indexOf(id);
    if (row >= 0)
        Q_EMIT dataChanged(index(int(row)), index(int(row)));
}

int FailedDownloadsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

QVariant FailedDownloadsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_ids.size() || !m_engine)
        return {};
    const QString &id = m_ids.at(index.row());
    // Each read fetches the record anew; an id the engine no longer knows gives an empty value.
    const std::optional<DownloadRecord> record = m_engine->record(id);
    if (!record)
        return {};
    const int entries = record->log ? int(record->log->size()) : 0;
    switch (role) {
    case RecordIdRole:
        return id;
    case NameRole:
        return DownloadTextRules::displayName(*record);
    case ErrorTitleRole:
        // When the record carries no error title of its own, a generic failure title is shown.
        return record->errorTitle ? *record->errorTitle : L("Falló la descarga");
    case ErrorTextRole:
        return record->errorText.value_or(QString());
    case LogCountRole:
        return entries;
    case LogToggleRole:
        return L("Registro de la descarga") + u" · "_s + QString::number(entries);
    default:
        return {};
    }
}

QHash<int, QByteArray> FailedDownloadsModel::roleNames() const
{
    return {
        { RecordIdRole, "recordId" },
        { NameRole, "name" },
        { ErrorTitleRole, "errorTitle" },
        { ErrorTextRole, "errorText" },
        { LogCountRole, "logCount" },
        { LogToggleRole, "logToggle" },
    };
}

QString FailedDownloadsModel::logText(const QString &id) const
{
    if (!m_engine)
        return {};
    const std::optional<DownloadRecord> record = m_engine->record(id);
    return record ? m_engine->logText(*record) : QString();
}

void FailedDownloadsModel::copyLog(const QString &id) const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    // The clipboard takes ownership of the mime data.
    auto *plain = new QMimeData;
    plain->setText(logText(id));
    clipboard->clear();
    clipboard->setMimeData(plain);
}

void FailedDownloadsModel::retry(const QString &id)
{
    // Retrying asks the engine to resume the failed download.
    if (m_engine)
        m_engine->resume(id);
}

void FailedDownloadsModel::remove(const QString &id)
{
    if (m_engine)
        m_engine->remove(id);
}

void FailedDownloadsModel::retryAll()
{
    if (m_engine)
        m_engine->retryFailed();
}

void FailedDownloadsModel::removeAll()
{
    if (m_engine)
        m_engine->removeFailed();
}
