/*
 * Forwards each query from the downloads engine to the AppStore it was built with, held through a
 * QPointer, and gives a neutral answer once that store has been destroyed. The neutral answers are
 * the default settings' user agent, no playlist or item, an empty password, and a finished future
 * holding an empty season list. currentSeriesItem is the only query worked out here rather than
 * forwarded: it scans the store's current content.
 */
#include "store/AppStoreDownloadLink.h"

#include "store/AppStore.h"

#include <QFuture>

AppStoreDownloadLink::AppStoreDownloadLink(AppStore *store)
    : m_store(store)
{ }

QString AppStoreDownloadLink::userAgent() const
{
    // A default-constructed AppSettings supplies the user agent, so requests made after the store
    // has gone still send one.
    return m_store ? m_store->settings().userAgent : AppSettings {}.userAgent;
}

std::optional<Playlist> AppStoreDownloadLink::playlist(const QUuid &id) const
{
    return m_store ? m_store->playlist(id) : std::nullopt;
}

QString AppStoreDownloadLink::password(const Playlist &playlist)
{
    return m_store ? m_store->password(playlist) : QString();
}

std::optional<QUuid> AppStoreDownloadLink::selectedPlaylistID() const
{
    return m_store ? m_store->selectedPlaylistID() : std::nullopt;
}

std::optional<MediaItem> AppStoreDownloadLink::catalogItem(const QUuid &playlistID, const QString &id) const
{
    return m_store ? m_store->catalogItem(playlistID, id) : std::nullopt;
}

std::optional<MediaItem> AppStoreDownloadLink::currentSeriesItem(const QString &seriesID) const
{
    // No store or no loaded content gives nullopt. Otherwise the first series whose id equals
    // seriesID is returned, found by a linear scan.
    const PlaylistContent *content = m_store ? m_store->currentContent() : nullptr;
    if (!content)
        return std::nullopt;
    for (const MediaItem &item : content->items(MediaKind::series)) {
        if (item.id == seriesID)
            return item;
    }
    return std::nullopt;
}

QFuture<XtreamResult<QList<Season>>> AppStoreDownloadLink::loadSeasons(const MediaItem &series)
{
    // An already-finished future wrapping an empty list, so a caller that waits on it does not
    // hang once the store is gone.
    if (!m_store)
        return QtFuture::makeReadyFuture(XtreamResult<QList<Season>>(QList<Season> {}));
    return m_store->loadSeasons(series);
}

std::optional<PlaybackRequest> AppStoreDownloadLink::streamRequest(const Episode &episode, const MediaItem &series)
{
    return m_store ? m_store->streamRequest(episode, series) : std::nullopt;
}
