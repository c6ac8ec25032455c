#pragma once

#include "model/PlaybackRequest.h"

#include <QString>

#include <functional>

class AppStore;
class DownloadManager;
class QObject;
struct DownloadRecord;

// Playing a finished download, from the downloads screen and from the home screen alike. A
// download of the selected playlist opens as its catalogue entry in the main window, where the
// store swaps in the local file. One of another playlist cannot go that way (the store would
// build its address from the selected playlist): it plays its own request in a player window.
namespace DownloadPlayback {

using WindowOpener = std::function<void(const PlaybackRequest &)>;

// The request of a finished download: its local file (the remote address beside it), its
// playlist and item, and where its history entry left off.
PlaybackRequest request(const DownloadManager &engine, const AppStore *store, const DownloadRecord &record);

// True when the download belongs to the store's selected playlist.
bool opensInMainWindow(const AppStore &store, const DownloadRecord &record);

// Plays the finished download with this id; false when there is none.
bool play(AppStore &store, const DownloadManager &engine, const QString &id, const WindowOpener &openWindow);

// Opens player windows through the QML engine that runs `context`.
WindowOpener windowOpener(QObject *context);

} // namespace DownloadPlayback
