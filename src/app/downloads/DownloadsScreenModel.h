#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class DownloadManager;
#include "FailedDownloadsModel.h"
struct DownloadRecord;

// The frame of the downloads section: the tab and its labels, the failure notice and the failed
// tab's header, the two delete confirmations, the unfolded logs and the thumbnails' sources. It
// reads the engine on every question and keeps no copy of its records.
class DownloadsScreenModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DownloadManager *engine READ engine WRITE setEngine NOTIFY engineChanged)
    // The failed downloads, following the same engine.
    Q_PROPERTY(FailedDownloadsModel *failures READ failures CONSTANT)
    Q_PROPERTY(int languageRevision READ languageRevision WRITE setLanguageRevision NOTIFY changed)
    // "library" or "failed", the engine's own.
    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY changed)
    Q_PROPERTY(bool showsFailed READ showsFailed NOTIFY changed)
    Q_PROPERTY(QString libraryTabLabel READ libraryTabLabel NOTIFY changed)
    Q_PROPERTY(QString failedTabLabel READ failedTabLabel NOTIFY changed)
    Q_PROPERTY(int failedCount READ failedCount NOTIFY changed)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY changed)
    Q_PROPERTY(QString failedHeaderCount READ failedHeaderCount NOTIFY changed)
    // "", "single", "group" or "all": the confirmation waiting for an answer.
    Q_PROPERTY(QString pendingDeletion READ pendingDeletion NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmMessage READ confirmMessage NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmButton READ confirmButton NOTIFY confirmationChanged)
    // Bumps whenever a log is folded or unfolded.
    Q_PROPERTY(int openRevision READ openRevision NOTIFY openChanged)
public:
    explicit DownloadsScreenModel(QObject *parent = nullptr);

    DownloadManager *engine() const;
    FailedDownloadsModel *failures() const { return m_failures; }
    void setEngine(DownloadManager *engine);
    int languageRevision() const { return m_languageRevision; }
    void setLanguageRevision(int revision);

    QString tab() const;
    void setTab(const QString &tab);
    bool showsFailed() const;
    QString libraryTabLabel() const;
    QString failedTabLabel() const;
    int failedCount() const;
    QString noticeText() const;
    QString failedHeaderCount() const;

    QString pendingDeletion() const { return m_pending; }
    QString confirmTitle() const { return m_title; }
    QString confirmMessage() const { return m_message; }
    QString confirmButton() const;
    int openRevision() const { return m_openRevision; }

    // Asks before deleting one finished download; the texts are those of this moment.
    Q_INVOKABLE void askDelete(const QString &id);
    // Asks before deleting the finished downloads of a library group.
    Q_INVOKABLE void askDeleteGroup(const QString &groupKey, const QString &name);
    // Asks before deleting every finished download.
    Q_INVOKABLE void askDeleteAll();
    // Runs the deletion waiting for its answer, on the engine's records of now, and closes.
    Q_INVOKABLE void confirm();
    // Closes the confirmation without deleting anything.
    Q_INVOKABLE void dismiss();

    Q_INVOKABLE bool isOpen(const QString &id) const { return m_open.contains(id); }
    Q_INVOKABLE void toggleLog(const QString &id);

    Q_INVOKABLE static QString percent(double fraction);
    Q_INVOKABLE static QString sizeText(double bytes);
    Q_INVOKABLE static QString speedText(double bytesPerSecond);

    // Thumbnail of a record: the poster file's source (keyed by its modification time), the
    // logo's, and the placeholder's symbol ("film" for a movie, "rectangle.stack" for an episode).
    Q_INVOKABLE QUrl posterSource(const QString &id) const;
    Q_INVOKABLE QUrl logoSource(const QString &id) const;
    Q_INVOKABLE QString placeholderSymbol(const QString &id) const;

Q_SIGNALS:
    void engineChanged();
    void changed();
    void confirmationChanged();
    void openChanged();

private:
    void setConfirmation(const QString &kind, const QString &title, const QString &message);

    QPointer<DownloadManager> m_engine;
    FailedDownloadsModel *m_failures;
    int m_languageRevision = 0;
    QString m_pending;
    QString m_target;
    QString m_title;
    QString m_message;
    QSet<QString> m_open;
    int m_openRevision = 0;
};
