#pragma once

#include "downloads/DownloadStoreLink.h"

#include <QPointer>

class AppStore;

// The downloads engine's view of the store. It holds the store weakly and answers nothing once the
// store has gone.
class AppStoreDownloadLink final : public DownloadStoreLink
{
public:
    explicit AppStoreDownloadLink(AppStore *store);

    QString userAgent() const override;
    std::optional<Playlist> playlist(const QUuid &id) const override;
    QString password(const Playlist &playlist) override;
    std::optional<QUuid> selectedPlaylistID() const override;
    std::optional<MediaItem> catalogItem(const QUuid &playlistID, const QString &id) const override;
    std::optional<MediaItem> currentSeriesItem(const QString &seriesID) const override;
    QFuture<XtreamResult<QList<Season>>> loadSeasons(const MediaItem &series) override;
    std::optional<PlaybackRequest> streamRequest(const Episode &episode, const MediaItem &series) override;

private:
    QPointer<AppStore> m_store;
};
