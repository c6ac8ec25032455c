/*
 * Backs the downloads screen with values read from the engine whenever they are asked for, and
 * raises changed whenever the engine reports a tab, failure or record change. Deleting takes two
 * steps: an ask method stores the kind, the target and the texts and raises confirmationChanged,
 * then confirm runs the matching engine call or dismiss drops it. The owned FailedDownloadsModel
 * gets the same engine and language revision as this model.
 */
#include "DownloadsScreenModel.h"

#include "DownloadTextRules.h"
#include "FailedDownloadsModel.h"
#include "PosterImageProvider.h"
#include "app/RemoteImageProvider.h"
#include "downloads/DownloadManager.h"
#include "foundation/Localized.h"

using namespace Qt::StringLiterals;

DownloadsScreenModel::DownloadsScreenModel(QObject *parent)
    : QObject(parent)
    , m_failures(new FailedDownloadsModel(this))
{ }

DownloadManager *DownloadsScreenModel::engine() const
{
    return m_engine.data();
}

void DownloadsScreenModel::setEngine(DownloadManager *engine)
{
    if (m_engine == engine)
        return;
    // Drops every connection from the old engine to this object, so its signals no longer reach
    // changed.
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    m_failures->setEngine(engine);
    if (engine) {
        connect(engine, &DownloadManager::tabChanged, this, &DownloadsScreenModel::changed);
        connect(engine, &DownloadManager::failedCountChanged, this, &DownloadsScreenModel::changed);
        connect(engine, &DownloadManager::recordsChanged, this, &DownloadsScreenModel::changed);
    }
    Q_EMIT engineChanged();
    // changed follows engineChanged because every screen property reads the engine.
    Q_EMIT changed();
}

void DownloadsScreenModel::setLanguageRevision(int revision)
{
    if (m_languageRevision == revision)
        return;
    m_languageRevision = revision;
    m_failures->setLanguageRevision(revision);
    Q_EMIT changed();
}

QString DownloadsScreenModel::tab() const
{
    // Without an engine the tab reads "library" and setTab is ignored.
    return m_engine ? m_engine->tabName() : u"library"_s;
}

void DownloadsScreenModel::setTab(const QString &tab)
{
    if (m_engine)
        m_engine->setTabName(tab);
}

bool DownloadsScreenModel::showsFailed() const
{
    return m_engine && m_engine->tab() == DownloadManager::Tab::failed;
}

QString DownloadsScreenModel::libraryTabLabel() const
{
    return L("Descargas");
}

QString DownloadsScreenModel::failedTabLabel() const
{
    const int count = failedCount();
    if (count < 1)
        return L("Con error");
    // For example, three failures give "Con error (3)"; none gives the bare label.
    return L("Con error") + u" ("_s + QString::number(count) + u')';
}

int DownloadsScreenModel::failedCount() const
{
    return m_engine ? m_engine->failedCount() : 0;
}

QString DownloadsScreenModel::noticeText() const
{
    const int count = failedCount();
    return QString::number(count) + u' ' + (count == 1 ? L("descarga con error") : L("descargas con error"));
}

QString DownloadsScreenModel::failedHeaderCount() const
{
    // Unlike failedCount, this counts the engine's failed list itself, and gives an empty string
    // for zero.
    const int count = m_engine ? int(m_engine->failed().size()) : 0;
    if (count == 0)
        return {};
    return QString::number(count) + u' ' + (count == 1 ? L("descarga") : L("descargas"));
}

QString DownloadsScreenModel::confirmButton() const
{
    // Only "single" gets the one-item button; "group", "all" and no pending kind all read "Borrar
    // todas".
    return m_pending == u"single"_s ? L("Borrar") : L("Borrar todas");
}

void DownloadsScreenModel::setConfirmation(const QString &kind, const QString &title, const QString &message)
{
    m_pending = kind;
    m_title = title;
    m_message = message;
    Q_EMIT confirmationChanged();
}

void DownloadsScreenModel::askDelete(const QString &id)
{
    if (!m_engine)
        return;
    const std::optional<DownloadRecord> record = m_engine->record(id);
    // An unknown id opens no confirmation.
    if (!record)
        return;
    m_target = id;
    setConfirmation(u"single"_s, L("¿Borrar esta descarga?"),
        DownloadTextRules::displayName(*record) + u" · "_s + DownloadTextRules::sizeText(record->totalBytes) + u". "_s
            + L("Se borrará del aparato y tendrás que volver a descargarla."));
}

void DownloadsScreenModel::askDeleteGroup(const QString &groupKey, const QString &name)
{
    if (!m_engine)
        return;
    int count = 0;
    qint64 bytes = 0;
    // Only the engine's ready records with this group key are counted and summed; the name only
    // shapes the texts.
    for (const DownloadRecord &record : m_engine->ready()) {
        if (record.groupKey() == groupKey) {
            ++count;
            bytes += record.totalBytes;
        }
    }
    m_target = groupKey;
    setConfirmation(u"group"_s, L("¿Borrar todas las descargas de") + u' ' + name + u'?',
        name + u": "_s + QString::number(count) + u' ' + L("descargas") + u" · "_s + DownloadTextRules::sizeText(bytes)
            + u". "_s + L("Se borrarán del aparato y tendrás que volver a descargarlas."));
}

void DownloadsScreenModel::askDeleteAll()
{
    if (!m_engine)
        return;
    const QList<DownloadRecord> ready = m_engine->ready();
    qint64 bytes = 0;
    for (const DownloadRecord &record : ready)
        bytes += record.totalBytes;
    // Deleting everything needs no target, so any leftover id or group key is cleared.
    m_target.clear();
    setConfirmation(u"all"_s, L("¿Borrar todas las descargas?"),
        QString::number(ready.size()) + u' ' + L("descargas") + u" · "_s + DownloadTextRules::sizeText(bytes) + u". "_s
            + L("Se borrarán del aparato y tendrás que volver a descargarlas."));
}

void DownloadsScreenModel::confirm()
{
    // Both values are copied first because dismiss clears the pending kind and the target before
    // the deletion runs.
    const QString kind = m_pending;
    const QString target = m_target;
    dismiss();
    if (!m_engine)
        return;
    // An empty or unknown kind deletes nothing.
    if (kind == u"single"_s)
        m_engine->remove(target);
    else if (kind == u"group"_s)
        m_engine->deleteGroup(target);
    else if (kind == u"all"_s)
        m_engine->deleteAllReady();
}

void DownloadsScreenModel::dismiss()
{
    // The target is cleared even when nothing is pending, but confirmationChanged is raised only
    // when a confirmation was showing.
    m_target.clear();
    if (m_pending.isEmpty())
        return;
    setConfirmation({}, {}, {});
}

void DownloadsScreenModel::toggleLog(const QString &id)
{
    // QSet::remove returns false when the id was not open, so the same call unfolds a closed log
    // and folds an open one.
    if (!m_open.remove(id))
        m_open.insert(id);
    // isOpen is a plain call, so views ask it again when openRevision changes.
    ++m_openRevision;
    Q_EMIT openChanged();
}

QString DownloadsScreenModel::percent(double fraction)
{
    return DownloadTextRules::percent(fraction);
}

QString DownloadsScreenModel::sizeText(double bytes)
{
    // The double from QML is cut to whole bytes.
    return DownloadTextRules::sizeText(qint64(bytes));
}

QString DownloadsScreenModel::speedText(double bytesPerSecond)
{
    return DownloadTextRules::speedText(bytesPerSecond);
}

QUrl DownloadsScreenModel::posterSource(const QString &id) const
{
    if (!m_engine)
        return {};
    const std::optional<DownloadRecord> record = m_engine->record(id);
    if (!record)
        return {};
    const std::optional<QUrl> poster = m_engine->posterURL(*record);
    if (!poster)
        return {};
    // The poster URL is turned into a local file path for the image provider.
    return PosterImageProvider::imageSource(poster->toLocalFile());
}

QUrl DownloadsScreenModel::logoSource(const QString &id) const
{
    if (!m_engine)
        return {};
    const std::optional<DownloadRecord> record = m_engine->record(id);
    if (!record || !record->logo)
        return {};
    return RemoteImageProvider::imageSource(*record->logo);
}

QString DownloadsScreenModel::placeholderSymbol(const QString &id) const
{
    const std::optional<DownloadRecord> record = m_engine ? m_engine->record(id) : std::nullopt;
    // A missing engine or record falls back to "film".
    return record && record->seriesName ? u"rectangle.stack"_s : u"film"_s;
}
