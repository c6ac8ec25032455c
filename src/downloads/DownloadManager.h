#pragma once

#include "model/PlaybackRequest.h"

#include <QObject>
#include <QPointer>

#include <optional>

// The downloads engine: one per process. It reads the application store through a weak
// back-reference and never keeps the store alive.
class DownloadManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int badgeCount READ badgeCount NOTIFY badgeCountChanged)
public:
    // The one engine, created on first use; it lives until the application object goes.
    static DownloadManager &shared();

    QObject *store() const { return m_store; }
    void setStore(QObject *store) { m_store = store; }

    // The request with the address of the finished download of the same title when its file is on
    // disk; otherwise the request unchanged. Never fails.
    PlaybackRequest offlineVersion(const PlaybackRequest &request) const;

    // Deletes the downloads marked for deletion, except the one being played.
    void purgePending(const std::optional<PlaybackRequest> &keeping);

    // A title was watched to its end: lets the smart downloads react.
    void handleFinished(const PlaybackRequest &request);

    // The number the downloads tab shows on its badge; 0 until the queue counts its downloads.
    int badgeCount() const { return m_badgeCount; }

Q_SIGNALS:
    // A purge of the downloads marked for deletion was asked for, sparing the one with this
    // library key (empty when none is spared).
    void purgeRequested(const QString &keptKey);
    // A title was watched to its end.
    void titleFinished(const PlaybackRequest &request);
    void badgeCountChanged();

private:
    explicit DownloadManager(QObject *parent = nullptr);

    QPointer<QObject> m_store;
    int m_badgeCount = 0;
};
