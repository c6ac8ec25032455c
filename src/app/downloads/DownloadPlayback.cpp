/*
 * Turns a finished download into playback. request copies the record into a PlaybackRequest, adds
 * the history position and passes it through the engine's offlineVersion. play either opens the
 * catalogue entry through the store or hands that request to a window opener. windowOpener builds
 * such an opener on the QML engine that runs a given object.
 */
#include "DownloadPlayback.h"

#include "app/player/PlayerWindows.h"
#include "downloads/DownloadManager.h"
#include "model/LibraryKey.h"
#include "store/AppStore.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcDownloadPlayback, "nabrio.app.downloadplayback")

namespace DownloadPlayback {

PlaybackRequest request(const DownloadManager &engine, const AppStore *store, const DownloadRecord &record)
{
    PlaybackRequest request;
    request.url = engine.playableRemoteURL(record);
    request.title = record.title;
    request.subtitle = record.subtitle;
    request.isLive = false;
    request.playlistID = record.playlistID;
    request.itemID = record.itemID;
    request.itemKey = LibraryKey::make(record.playlistID, record.itemID);
    request.logo = record.logo;
    request.kind = record.kind;
    request.seriesItemID = record.seriesItemID;
    request.seasonNumber = record.seasonNumber;
    request.episodeNumber = record.episodeNumber;
    request.episodeName = record.episodeName;
    if (store) {
        // Without a store or a history entry, resumeAt keeps the default that PlaybackRequest
        // gives it.
        if (const std::optional<RecentEntry> entry = store->recentEntry(record.playlistID, record.itemID))
            request.resumeAt = entry->position;
    }
    // The request goes through the engine's offlineVersion as the last step, with the resume point
    // already set.
    return engine.offlineVersion(request);
}

bool opensInMainWindow(const AppStore &store, const DownloadRecord &record)
{
    return store.selectedPlaylistID() == record.playlistID;
}

bool play(AppStore &store, const DownloadManager &engine, const QString &id, const WindowOpener &openWindow)
{
    const std::optional<DownloadRecord> record = engine.record(id);
    // Only a record in the done state plays; a missing id, or a record still queued, running,
    // paused or failed, returns false without touching the store.
    if (!record || record->state != DownloadRecord::State::done)
        return false;
    // An empty opener also takes this route, even for a download of another playlist.
    if (opensInMainWindow(store, *record) || !openWindow) {
        store.open(engine.mediaItem(*record));
        return true;
    }
    openWindow(request(engine, &store, *record));
    return true;
}

WindowOpener windowOpener(QObject *context)
{
    // The context is held through a QPointer, so if it is destroyed before the opener runs, the
    // call only logs a warning.
    return [context = QPointer<QObject>(context)](const PlaybackRequest &request) {
        QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
        if (!engine) {
            qCWarning(lcDownloadPlayback) << "no QML engine to open a player window with";
            return;
        }
        const int type = qmlTypeId("Nabrio", 1, 0, "PlayerWindows");
        auto *windows = engine->singletonInstance<PlayerWindows *>(type);
        if (!windows) {
            qCWarning(lcDownloadPlayback) << "no player windows in this engine";
            return;
        }
        windows->open(*engine, request);
    };
}

} // namespace DownloadPlayback
