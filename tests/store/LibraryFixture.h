#pragma once

#include "StoreTestSupport.h"

#include "foundation/Keychain.h"
#include "model/PanelStreamAddress.h"
#include "model/PlaybackRequest.h"
#include "model/UUIDText.h"

#include <QDate>

#include <memory>

// A store with one selected panel playlist (its password in an in-memory keyring) and a small
// catalogue, for the tests of the user's library and the home rows.
namespace LibraryFixture {

inline const QString password = QStringLiteral("secreto");

inline MediaItem movie(const QString &number, const QString &name)
{
    return StoreTest::item(MediaKind::movie, number, name);
}

inline MediaItem series(const QString &number, const QString &name)
{
    return StoreTest::item(MediaKind::series, number, name);
}

// An address the panel client builds: the account sits in the path.
inline QUrl panelAddress(const QString &kind, const QString &file)
{
    return QUrl(QStringLiteral("http://panel.example:8080/%1/usuario/%2/%3").arg(kind, password, file));
}

inline PlaybackRequest movieRequest(const QUuid &playlistID, const QString &number, const QString &title)
{
    PlaybackRequest request;
    request.url = panelAddress(QStringLiteral("movie"), number + QStringLiteral(".mkv"));
    request.title = title;
    request.playlistID = playlistID;
    request.itemID = QStringLiteral("movie-") + number;
    request.itemKey = uuidText(playlistID) + QLatin1Char('|') + *request.itemID;
    request.kind = MediaKind::movie;
    return request;
}

// An episode as the store's stream request builds it: "<series> · T<season>E<episode>".
inline PlaybackRequest episodeRequest(const QUuid &playlistID, const std::optional<QString> &seriesItemID, const QString &seriesName,
    const QString &episodeID, qint64 season, qint64 episode)
{
    PlaybackRequest request;
    request.url = panelAddress(QStringLiteral("series"), episodeID + QStringLiteral(".mp4"));
    request.title = QStringLiteral("%1 \u00B7 T%2E%3").arg(seriesName).arg(season).arg(episode);
    request.playlistID = playlistID;
    request.itemID = QStringLiteral("episode-") + episodeID;
    request.itemKey = uuidText(playlistID) + QLatin1Char('|') + *request.itemID;
    request.kind = MediaKind::series;
    request.seriesItemID = seriesItemID;
    if (seriesItemID) {
        request.seasonNumber = season;
        request.episodeNumber = episode;
    }
    return request;
}

inline QString key(const QUuid &playlistID, const QString &itemID)
{
    return uuidText(playlistID) + QLatin1Char('|') + itemID;
}

inline QStringList ids(const QList<MediaItem> &items)
{
    QStringList result;
    for (const MediaItem &item : items)
        result.append(item.id);
    return result;
}

struct Store
{
    Playlist playlist;
    std::unique_ptr<AppStore> store;

    // Starts a store on an empty data folder and selects the playlist with this catalogue.
    explicit Store(const PlaylistContent &content, const Playlist &chosen = StoreTest::panelPlaylist(QStringLiteral("Panel")))
        : playlist(chosen)
    {
        Keychain::set(password, playlist.idText());
        store = std::make_unique<AppStore>();
        AppStoreTestAccess::setPlaylists(*store, { playlist });
        AppStoreTestAccess::storeContent(*store, playlist.id, content);
        store->setSelectedPlaylistID(playlist.id);
        store->rebuildLibraries();
    }

    QUuid id() const { return playlist.id; }
    AppStore *operator->() const { return store.get(); }
    AppStore &operator*() const { return *store; }
};

} // namespace LibraryFixture
