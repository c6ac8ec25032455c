#pragma once

#include "model/MediaItem.h"
#include "model/PlaybackRequest.h"
#include "model/Playlist.h"
#include "model/Season.h"
#include "sources/XtreamError.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// What the downloads engine asks of the library store. The store implements it; tests fake it.
// Every answer copes with a store that has gone: empty answers, no playlist, no item.
class DownloadStoreLink
{
public:
    virtual ~DownloadStoreLink() = default;

    // The user agent of the settings, sent with every download request.
    virtual QString userAgent() const = 0;
    virtual std::optional<Playlist> playlist(const QUuid &id) const = 0;
    // The panel password of a playlist; the empty text when none is stored.
    virtual QString password(const Playlist &playlist) = 0;
    virtual std::optional<QUuid> selectedPlaylistID() const = 0;
    // The movie or series with that identifier in the selected playlist's catalogue.
    virtual std::optional<MediaItem> catalogItem(const QUuid &playlistID, const QString &id) const = 0;
    // The first series of the selected playlist's catalogue with that identifier.
    virtual std::optional<MediaItem> currentSeriesItem(const QString &seriesID) const = 0;
    // The seasons of a series of the selected playlist, as its panel delivers them.
    virtual QFuture<XtreamResult<QList<Season>>> loadSeasons(const MediaItem &series) = 0;
    // The request that plays one episode of a series of the selected playlist.
    virtual std::optional<PlaybackRequest> streamRequest(const Episode &episode, const MediaItem &series) = 0;
};
