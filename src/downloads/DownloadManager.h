#pragma once

#include "downloads/DownloadMetadata.h"
#include "downloads/DownloadPreferences.h"
#include "downloads/DownloadProblem.h"
#include "downloads/DownloadRecord.h"
#include "downloads/DownloadStoreLink.h"
#include "downloads/DownloadTransfer.h"
#include "model/MediaItem.h"
#include "model/PlaybackRequest.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// The downloads engine: offline copies of movies and episodes in the folder "Downloads" of the data
// folder, a queue of them kept in "downloads.json", the user's download settings in
// "download-settings.json", a log per download and the failure alert. Everything runs on the
// main thread. The app has one (shared()); tests build their own on a folder of their own, and a
// second engine on the same folder is a restart.
class DownloadsFile;
class QNetworkAccessManager;

class DownloadManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int badgeCount READ badgeCount NOTIFY badgeCountChanged)
    Q_PROPERTY(int failedCount READ failedCount NOTIFY failedCountChanged)
    Q_PROPERTY(double totalSpeed READ totalSpeed NOTIFY totalSpeedChanged)
    Q_PROPERTY(QString tab READ tabName WRITE setTabName NOTIFY tabChanged)
    Q_PROPERTY(bool hasAlert READ hasAlert NOTIFY alertChanged)
    Q_PROPERTY(DownloadAlert alert READ alertValue NOTIFY alertChanged)
    Q_PROPERTY(DownloadPreferences preferences READ preferences WRITE setPreferences NOTIFY preferencesChanged)
public:
    using Clock = std::function<QDateTime()>;
    // Which list the downloads screen shows.
    enum class Tab { library, failed };

    // Reads the two files of the data folder and prepares its "Downloads" folder. A missing link
    // or starter leaves the store's answers empty and the transfers unstarted.
    DownloadManager(const QString &dataFolder, Clock clock, std::shared_ptr<DownloadStoreLink> link,
        std::shared_ptr<TransferStarter> starter, QObject *parent = nullptr);
    ~DownloadManager() override;

    // The one engine of the app, created on first use on the data folder and reconciled at once (no
    // transfer outlives the process); it lives until the application object goes.
    static DownloadManager &shared();

    // The library store, held weakly; its link answers the engine's questions while it lives.
    QObject *store() const { return m_store; }
    void setStore(QObject *store, std::shared_ptr<DownloadStoreLink> link = {});

    // --- Records and files ---------------------------------------------------------------------

    // Every download, in creation order.
    const QList<DownloadRecord> &records() const { return m_records; }
    std::optional<qsizetype> index(const QString &id) const;
    std::optional<DownloadRecord> record(const QString &id) const;
    // The media and poster files' folder.
    QString folder() const { return m_folder; }
    // Tells the screens, and writes every record to "downloads.json" at the end of this turn of
    // the event loop (errors are ignored).
    void save();
    // Writes a save still waiting for the end of the turn now.
    void flush();

    // --- Preferences ---------------------------------------------------------------------------

    const DownloadPreferences &preferences() const { return m_preferences; }
    // An equal value does nothing; any other is written and starts waiting downloads.
    void setPreferences(const DownloadPreferences &preferences);

    // --- Published state -----------------------------------------------------------------------

    Tab tab() const { return m_tab; }
    void setTab(Tab tab);
    QString tabName() const;
    void setTabName(const QString &name);

    const std::optional<DownloadAlert> &alert() const { return m_alert; }
    bool hasAlert() const { return m_alert.has_value(); }
    DownloadAlert alertValue() const { return m_alert.value_or(DownloadAlert {}); }
    Q_INVOKABLE void clearAlert();

    const QHash<QString, double> &speeds() const { return m_speeds; }

    // --- Lists and figures ---------------------------------------------------------------------

    // Finished and not marked for deletion; by series name (or title), season and episode.
    QList<DownloadRecord> ready() const;
    // Queued, preparing, downloading or paused; oldest first.
    QList<DownloadRecord> unfinished() const;
    // Failed; newest first.
    QList<DownloadRecord> failed() const;
    int failedCount() const;
    // Every download that is not failed and not marked for deletion, finished ones included.
    int badgeCount() const;
    // Bytes per second of every running transfer together.
    double totalSpeed() const;
    // Seconds left of a running download at its present speed; nothing below 1000 bytes a second.
    std::optional<double> eta(const DownloadRecord &record) const;

    // --- Files and playback --------------------------------------------------------------------

    // The address of the record's poster while its file exists.
    std::optional<QUrl> posterURL(const DownloadRecord &record) const;
    // The catalogue entry through which a finished download is opened; its address is the
    // playable one.
    MediaItem mediaItem(const DownloadRecord &record) const;
    // The request rewritten to play the finished download of the same title when its file is on
    // disk, with the old address as its remote address; otherwise the request unchanged.
    PlaybackRequest offlineVersion(const PlaybackRequest &request) const;
    // The record's source with the account of its playlist put back in.
    QUrl playableRemoteURL(const DownloadRecord &record) const;
    // "<id>#<file name>", the description of the record's transfer.
    static QString transferDescription(const DownloadRecord &record);
    static std::optional<QString> seriesName(const QString &title, bool isEpisode);

    // --- Problems and log ----------------------------------------------------------------------

    // Appends a dated line to a record's log, keeping the newest 80; does not save.
    void log(const QString &id, const QString &text);
    // Fails a download that is still preparing or downloading; saves and starts the next one.
    void fail(const QString &id, const DownloadProblem &problem);
    // Puts a record into the failed state, logs the problem and raises the alert; does not save.
    void markFailed(qsizetype index, const DownloadProblem &problem);
    // The printable log: name, server, error, an empty line, then one dated line per entry.
    QString logText(const DownloadRecord &record) const;

    // --- Queue and the user's operations -------------------------------------------------------

    // Queues a download of the request's title, or asks again for its existing one.
    void download(const PlaybackRequest &request, bool smart = false);
    Q_INVOKABLE void pause(const QString &id);
    Q_INVOKABLE void resume(const QString &id);
    // Stops any transfer and removes the record and its files.
    Q_INVOKABLE void remove(const QString &id);
    Q_INVOKABLE void deleteAllReady();
    Q_INVOKABLE void deleteGroup(const QString &groupKey);
    Q_INVOKABLE void retryFailed();
    Q_INVOKABLE void removeFailed();
    // Starts queued records, oldest first, while transfer slots are free.
    void pump();
    // The application is quitting: every running transfer stops and hands over what continues
    // it (waiting a few seconds at most); those records go back to the queue and the list is
    // written at once. A transfer that hands over nothing is left to the start-up recovery.
    Q_INVOKABLE void stopForQuit();
    // Deletes the record's media and poster files, never anything outside the downloads folder.
    void removeFiles(const DownloadRecord &record) const;
    // Pairs the live transfers with their records: a transfer without its record is cancelled;
    // a record left preparing or downloading without a transfer, or paused while it waited for
    // an automatic retry, goes back to the queue; a finished download whose file has gone is
    // forgotten. Saves and starts what the slots allow.
    void reconcile(const QList<std::shared_ptr<DownloadTransfer>> &liveTransfers);

    // --- What the transfers report -------------------------------------------------------------

    // A record that is still preparing now has its transfer and is downloading; for any other the
    // transfer is cancelled. False when it was refused.
    bool attachTransfer(const QString &id, std::shared_ptr<DownloadTransfer> transfer);
    // Sizes of a running transfer; tells the screens about that one row only.
    void updateProgress(const QString &id, qint64 receivedBytes, qint64 totalBytes);
    void setSpeed(const QString &id, double bytesPerSecond);
    void dropSpeed(const QString &id);
    bool hasTransfer(const QString &id) const { return m_tasks.contains(id); }
    // Changes one record in place; false when it is gone. Does not save or tell the screens.
    bool editRecord(const QString &id, const std::function<void(DownloadRecord &)> &edit);
    // Forgets the record's live transfer without stopping it (it has ended on its own).
    void releaseTransfer(const QString &id) { m_tasks.remove(id); }
    // The user agent sent with every download request.
    QString userAgent() const;

    // --- Storage and smart downloads -----------------------------------------------------------

    struct DiskSpace
    {
        qint64 free = 0;
        qint64 total = 0;
    };
    using DiskSpaceProbe = std::function<std::optional<DiskSpace>(const QString &folder)>;

    // The space downloads take or are about to take: finished ones their size, unfinished ones
    // the larger of their expected and received sizes, failed ones nothing.
    qint64 usedBytes() const;
    // The free and total space of the volume of the downloads folder; nothing when unknown.
    std::optional<DiskSpace> diskSpace() const;
    static std::optional<DiskSpace> volumeSpace(const QString &folder);
    void setDiskSpaceProbe(DiskSpaceProbe probe);
    // Why a download of that many bytes may not start: past the storage limit (counting every
    // other download), or leaving less than 1 GB free on the disk. Nothing for an unknown size.
    std::optional<DownloadProblem> spaceProblem(qint64 adding, const QString &excluding) const;
    // Deletes the downloads marked for deletion, except the one being played.
    void purgePending(const std::optional<PlaybackRequest> &keeping);
    // A title was watched to its end: with smart downloads on, marks its download for deletion
    // (when asked to) and queues the next episodes of its series.
    void handleFinished(const PlaybackRequest &request);

    // --- Offline artwork -----------------------------------------------------------------------

    // Stores the picture at the address (else the record's logo) as "<file name>.poster" beside
    // the media file. Only http and https; bodies of 200 bytes or less, error answers and bodies
    // over 10 MB are dropped.
    void fetchPoster(const QString &id, const std::optional<QUrl> &from);
    // Once per record and run: fills a missing poster and a missing episode name from the
    // catalogue and the title metadata.
    Q_INVOKABLE void completeArtwork(const QString &id);
    void setMetadata(std::shared_ptr<DownloadMetadata> metadata) { m_metadata = std::move(metadata); }

Q_SIGNALS:
    // The list of records changed (a record came, went or changed state).
    void recordsChanged();
    // Progress of one record.
    void recordUpdated(const QString &id);
    void badgeCountChanged();
    void failedCountChanged();
    void totalSpeedChanged();
    void tabChanged();
    void alertChanged();
    void preferencesChanged();
    // A purge of the downloads marked for deletion was asked for, sparing the one with this
    // library key (empty when none is spared).
    void purgeRequested(const QString &keptKey);
    // A title was watched to its end.
    void titleFinished(const PlaybackRequest &request);

private:
    void readRecords();
    void readPreferences();
    void writePreferences() const;
    QString pathInFolder(const QString &name) const;
    bool fileExists(const QString &name) const;
    void publishCounts();
    void setAlert(std::optional<DownloadAlert> alert);
    DownloadStoreLink *link() const { return m_link.get(); }
    QDateTime now() const { return m_clock(); }
    void topUp(const QString &seriesID, const QUuid &playlistID, qint64 season, qint64 episode, std::function<void()> done);
    void findArtwork(const DownloadRecord &record, bool needsImage,
        std::function<void(const std::optional<QUrl> &image, const std::optional<QString> &name)> done);
    QNetworkAccessManager *network();

    QString m_dataFolder;
    QString m_folder;
    Clock m_clock;
    std::shared_ptr<DownloadStoreLink> m_link;
    std::shared_ptr<TransferStarter> m_starter;
    QPointer<QObject> m_store;
    std::unique_ptr<DownloadsFile> m_recordsFile;

    QList<DownloadRecord> m_records;
    DownloadPreferences m_preferences;
    QHash<QString, double> m_speeds;
    std::optional<DownloadAlert> m_alert;
    Tab m_tab = Tab::library;
    QHash<QString, std::shared_ptr<DownloadTransfer>> m_tasks;

    DiskSpaceProbe m_diskSpace;
    // Series being topped up: playlist, series, season and episode of the watched one.
    QSet<QString> m_smartInFlight;
    std::shared_ptr<DownloadMetadata> m_metadata;
    // Records whose artwork lookup has run in this process.
    QSet<QString> m_artworkTried;
    QNetworkAccessManager *m_network = nullptr;

    bool m_writePending = false;
    int m_publishedBadgeCount = 0;
    int m_publishedFailedCount = 0;
};
