// The failure path and the per-download log of the downloads engine.
#include "downloads/DownloadManager.h"

#include "downloads/DownloadProblems.h"
#include "foundation/Localized.h"

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype logCap = 80;

} // namespace

void DownloadManager::log(const QString &id, const QString &text)
{
    // Unknown ids are ignored. Each entry is stamped with now() and only the last 80 are kept, so
    // an 81st entry removes the oldest; nothing is saved here.
    const std::optional<qsizetype> at = index(id);
    if (!at)
        return;
    QList<DownloadLogEntry> entries = m_records.at(*at).log.value_or(QList<DownloadLogEntry> {});
    entries.append(DownloadLogEntry { now(), text });
    if (entries.size() > logCap)
        entries.remove(0, entries.size() - logCap);
    m_records[*at].log = std::move(entries);
}

void DownloadManager::fail(const QString &id, const DownloadProblem &problem)
{
    // The task and speed are dropped even when the record is gone or no longer active. Only an
    // active record is marked failed, saved and followed by pump.
    m_tasks.remove(id);
    dropSpeed(id);
    const std::optional<qsizetype> at = index(id);
    if (!at || !m_records.at(*at).isActive())
        return;
    markFailed(*at, problem);
    save();
    pump();
}

void DownloadManager::markFailed(qsizetype index, const DownloadProblem &problem)
{
    // Out-of-range indexes do nothing.
    if (index < 0 || index >= m_records.size())
        return;
    DownloadRecord &record = m_records[index];
    const QString id = record.id;
    record.state = DownloadRecord::State::failed;
    record.errorTitle = problem.title;
    record.errorText = problem.fullText();
    // The log receives the title, the message, the optional hint and each detail line, in that
    // order.
    log(id, u"ERROR · "_s + problem.title);
    log(id, problem.message);
    if (problem.hint)
        log(id, *problem.hint);
    for (const QString &line : problem.details)
        log(id, line);
    const DownloadRecord &failed = m_records.at(index);
    // A new UUID for each failure keeps setAlert from ignoring an alert equal to the previous one.
    setAlert(DownloadAlert { QUuid::createUuid(), id, failed.displayName(), problem.title, problem.fullText() });
}

QString DownloadManager::logText(const DownloadRecord &record) const
{
    // The text is a header of name, server host and any error title, then a blank line, then each
    // entry with its local time.
    QStringList lines { record.displayName(), L("Servidor") + u": "_s + DownloadProblems::hostLabel(record.remoteURL) };
    if (record.errorTitle)
        lines.append(L("Error") + u": "_s + *record.errorTitle);
    lines.append(QString());
    for (const DownloadLogEntry &entry : record.log.value_or(QList<DownloadLogEntry> {}))
        lines.append(entry.date.toLocalTime().toString(u"dd/MM HH:mm:ss"_s) + u"  "_s + entry.text);
    return lines.join(QLatin1Char('\n'));
}
