#pragma once

#include "model/MediaKind.h"
#include "model/Playlist.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

// One entry of the history of what was watched ("recents.json").
struct RecentEntry
{
    QUuid playlistID;
    // A MediaItem id, or "episode-" and the episode identifier.
    QString itemID;
    QString title;
    // `series` for an episode.
    MediaKind kind = MediaKind::movie;
    std::optional<QUrl> logo;
    // The remote stream address, never a downloaded file's. Panel addresses are kept here in their
    // stored form (see PanelStreamAddress) once the store has written the history.
    QUrl url;
    double position = 0;
    double duration = 0;
    QDateTime watchedAt;
    std::optional<QString> seriesItemID;
    std::optional<qint64> seasonNumber;
    std::optional<qint64> episodeNumber;

    bool operator==(const RecentEntry &) const = default;

    // The library key: the playlist identifier's text, "|" and itemID.
    QString id() const;
    // "quedan 12 min", "quedan 1 h 30 min", "quedan 2 h"; nothing for short titles or when almost done.
    std::optional<QString> remainingText() const;

    // The form to store: for a panel playlist, url without user name and password (PanelStreamAddress).
    // Addresses of list playlists stay as given: they cannot be rebuilt.
    RecentEntry withStrippedAddress(const Playlist &playlist) const;
    // The playable form of a stored entry, with the playlist's user name and its password from the keyring.
    RecentEntry withRebuiltAddress(const Playlist &playlist, const QString &password) const;

    QJsonObject toJson() const;
    // Strict: a missing required key makes the entry, and the file holding it, unreadable.
    static std::optional<RecentEntry> fromJson(const QJsonValue &value);
    static std::optional<QList<RecentEntry>> listFromJson(const QJsonValue &value);
    static QJsonValue listToJson(const QList<RecentEntry> &entries);
};

size_t qHash(const RecentEntry &entry, size_t seed = 0);
