#pragma once

#include "maintenance/SyncEntry.h"
#include "model/Playlist.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

// What the sync client needs of the store: the selected playlist, its password, the library as
// entries and the merge of an answer. The store implements it; tests fake it.
class SyncLibrary
{
public:
    virtual ~SyncLibrary() = default;

    virtual std::optional<QUuid> selectedPlaylistID() const = 0;
    virtual const QList<Playlist> &playlists() const = 0;
    // The panel password, the empty text when there is none.
    virtual QString password(const Playlist &playlist) = 0;
    // The playlist's library by entry key; marks with stamp 0, progress with its own stamp.
    virtual SyncEntries syncPhoto(const QUuid &playlistID) const = 0;
    // Takes the service's entries as the playlist's library.
    virtual void applySync(const QUuid &playlistID, const SyncEntries &entries) = 0;
};

#define SyncLibrary_iid "org.nabrio.SyncLibrary"
Q_DECLARE_INTERFACE(SyncLibrary, SyncLibrary_iid)
