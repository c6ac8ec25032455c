#pragma once

#include "model/MediaKind.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

// One dated line of a download's own log.
struct DownloadLogEntry
{
    QDateTime date;
    QString text;

    bool operator==(const DownloadLogEntry &) const = default;
};

// One download of a movie or an episode, as "downloads.json" keeps it.
struct DownloadRecord
{
    enum class State { queued, preparing, downloading, paused, done, failed };

    // The playlist's upper-case UUID text, "|" and itemID.
    QString id;
    QUuid playlistID;
    // For an episode, the episode's item identifier.
    QString itemID;
    MediaKind kind = MediaKind::movie;
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> seriesItemID;
    // Present only for episodes: the title before its last " · T".
    std::optional<QString> seriesName;
    std::optional<qint64> seasonNumber;
    std::optional<qint64> episodeNumber;
    // Where the file comes from. A panel address is held without the account (PanelStreamAddress)
    // and rebuilt where it is used.
    QUrl remoteURL;
    // A bare file name inside the downloads folder.
    QString fileName;
    std::optional<QUrl> logo;
    // A bare file name inside the downloads folder.
    std::optional<QString> posterFile;
    std::optional<QString> episodeName;
    std::optional<double> durationSeconds;
    qint64 totalBytes = 0;
    qint64 receivedBytes = 0;
    State state = State::queued;
    std::optional<QString> errorText;
    // Orders the queue.
    QDateTime addedAt;
    std::optional<QDateTime> finishedAt;
    // Queued by a smart download rather than by the user.
    bool smart = false;
    // Watched and waiting to be deleted.
    bool pendingDeletion = false;
    // What an interrupted transfer needs to continue; opaque to everything but the transfer.
    std::optional<QByteArray> resumeData;
    std::optional<qint64> retryCount;
    std::optional<QString> errorTitle;
    // Oldest first, at most 80 lines.
    std::optional<QList<DownloadLogEntry>> log;

    bool operator==(const DownloadRecord &) const = default;

    // Preparing or downloading: it holds a transfer slot.
    bool isActive() const { return state == State::preparing || state == State::downloading; }
    // "T1 · E2" when both numbers are known, else the title.
    QString shortTitle() const;
    // shortTitle() and " · " and the episode name, for an episode whose name is known.
    QString episodeLabel() const;
    // The series name and the short title for an episode, else the title: what the failure banner
    // and the log call the download.
    QString displayName() const;
    // Finished downloads are grouped by series: the playlist's UUID text, "|" and the series item
    // identifier for an episode, else the record's id.
    QString groupKey() const;

    QJsonObject toJson() const;
    // Strict: every required field with its kind, every optional one absent or of its kind, and the
    // two file names bare names. Nothing otherwise.
    static std::optional<DownloadRecord> fromJson(const QJsonValue &value);
};

Q_DECLARE_METATYPE(DownloadRecord)

QString downloadStateRaw(DownloadRecord::State state);
std::optional<DownloadRecord::State> downloadStateFromRaw(const QString &raw);

namespace DownloadFileNames {

// True for a name that stays inside the folder it is joined to: not empty, no separators, no "..",
// no NUL.
bool isBareName(const QString &name);

} // namespace DownloadFileNames
