#pragma once

#include "foundation/StoreTimer.h"
#include "maintenance/SyncEntry.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <optional>

class LatestWinsWriter;
class QNetworkAccessManager;
class QNetworkReply;
class SyncLibrary;

// The library synchronisation client: one per process. It keeps the selected playlist's
// favourites, watch-later and watched marks and viewing progress in step with the program's web
// service, sending only what changed since the last exchange for that playlist's identity. It
// reads the application store through a weak back-reference and never keeps the store alive.
// Nothing of it is shown: no messages, no progress, no settings.
class SyncManager : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        // Where the service lives; nothing: no sync.
        std::optional<QUrl> service;
        // "sync.json": the last snapshot per identity.
        QString photosPath;
        StoreTimerFactory timers;
    };

    // The one client, created on first use; it lives until the application object goes.
    static SyncManager &shared();

    explicit SyncManager(Options options, QObject *parent = nullptr);
    ~SyncManager() override;

    // The store, as a QObject implementing SyncLibrary; without one no sync runs.
    QObject *store() const { return m_store; }
    void setStore(QObject *store) { m_store = store; }

    // The code of the sync account, from the keyring item "sync-account-code" when first asked;
    // nothing is synchronised without one.
    QString accountCode();
    void setAccountCode(const QString &code);
    // This installation's identifier, made once and kept in the settings.
    QString deviceID();
    void setDeviceID(const QString &id) { m_deviceID = id; }

    bool isApplying() const { return m_applying; }
    bool isRunning() const { return m_running; }

    // Synchronises the selected playlist after the delay. A new request replaces the one waiting
    // and cancels an exchange under way (its answer is dropped); a request that finds a run going
    // when its delay ends makes the run do one more exchange. Does nothing while an answer is
    // being merged or without an account code.
    void schedule(double seconds);

    // The last snapshot the service agreed with, per sync key.
    const QHash<QString, SyncEntries> &photos() const { return m_photos; }
    // Blocks until "sync.json" holds the last map written.
    void waitForWrites();

    // The body of one request.
    static QByteArray body(const QString &key, const QString &code, const QString &device, const SyncEntries &entries);
    // The entries of an answer: only a 2xx answer holding a JSON object whose "entries" is a
    // non-empty object of readable entries counts. Anything else (an "error" alone, an empty
    // "entries", an error page) is no answer, so the library is not replaced by it.
    static std::optional<SyncEntries> answerEntries(int status, const QByteArray &body);

    static QHash<QString, SyncEntries> readPhotos(const QString &path);

    static constexpr const char *accountCodeItem = "sync-account-code";

Q_SIGNALS:
    // Every request, whether or not it leads to a run; the delay in seconds.
    void scheduleRequested(double seconds);
    // An exchange ended: with the answer merged or not.
    void exchanged(bool merged);

private:
    struct Exchange
    {
        quint64 generation = 0;
        QUuid playlistID;
        QString key;
    };

    void pendingElapsed();
    // Starts one exchange for the selected playlist; false when there is nothing to send it for.
    bool startExchange();
    void finishExchange(QNetworkReply *reply, const Exchange &exchange);
    void runEnded();
    SyncLibrary *library() const;
    void writePhotos();

    Options m_options;
    QPointer<QObject> m_store;
    std::optional<QString> m_accountCode;
    QString m_deviceID;
    StoreTimer *m_pending = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    std::unique_ptr<LatestWinsWriter> m_writer;
    QHash<QString, SyncEntries> m_photos;
    // Raised by every request to schedule: an exchange started under an older number was cancelled.
    quint64 m_generation = 0;
    bool m_applying = false;
    bool m_running = false;
    bool m_again = false;
};
