#pragma once

#include "model/MediaKind.h"
#include "model/Playlist.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

// Everything a player needs to play one stream. Also the value of a player window.
struct PlaybackRequest
{
    // A stream address, or the local file of a finished download.
    QUrl url;
    QString title;
    std::optional<QString> subtitle;
    // Live channels and radio stations: no progress or history is kept for them.
    bool isLive = false;
    std::optional<double> resumeAt;
    // The playlist identifier's text, "|" and itemID.
    std::optional<QString> itemKey;
    std::optional<QUuid> playlistID;
    // A MediaItem id, or "episode-" and the episode identifier.
    std::optional<QString> itemID;
    std::optional<QUrl> logo;
    // An episode carries `series`.
    MediaKind kind = MediaKind::live;
    std::optional<QString> seriesItemID;
    std::optional<qint64> seasonNumber;
    std::optional<qint64> episodeNumber;
    // The remote address, present only when url was replaced by a downloaded file.
    std::optional<QUrl> remoteURL;
    std::optional<QString> episodeName;

    bool operator==(const PlaybackRequest &) const = default;

    // Identity in lists and slots: itemKey (empty when absent), "|", the address's text.
    QString id() const;
    // The second line the player shows under the title ("T2 · E5" for a named episode).
    std::optional<QString> shownSubtitle() const;
    // The same request over http, for the one insecure retry; nothing unless the address is https.
    std::optional<PlaybackRequest> withInsecureScheme() const;

    // The form to store: for a panel playlist, the stream addresses in url and remoteURL without user name
    // and password (PanelStreamAddress). Addresses of list playlists stay as given: they cannot be rebuilt.
    PlaybackRequest withStrippedAddresses(const Playlist &playlist) const;
    // The playable form of a stored request, with the playlist's user name and its password from the keyring.
    PlaybackRequest withRebuiltAddresses(const Playlist &playlist, const QString &password) const;

    QJsonObject toJson() const;
    static std::optional<PlaybackRequest> fromJson(const QJsonValue &value);
};

size_t qHash(const PlaybackRequest &request, size_t seed = 0);

Q_DECLARE_METATYPE(PlaybackRequest)
