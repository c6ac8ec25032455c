#include "store/AppStore.h"

#include "foundation/AppPaths.h"
#include "foundation/JSONStore.h"
#include "foundation/Logging.h"
#include "maintenance/SyncManager.h"
#include "foundation/DataFiles.h"
#include "foundation/LatestWinsWriter.h"
#include "store/LibraryFiles.h"

namespace {

const QString playlistsFile = QStringLiteral("playlists.json");
const QString settingsFile = QStringLiteral("settings.json");
const QString favoritesFile = QStringLiteral("favorites.json");
const QString watchLaterFile = QStringLiteral("watch-later.json");
const QString recentsFile = QStringLiteral("recents.json");
const QString watchedFile = QStringLiteral("watched.json");

// Library changes reach the other devices this long after the last of them.
constexpr double librarySyncDelay = 8;

void writeFile(const QString &name, const QJsonValue &value)
{
    // A failed write changes nothing in memory; the next write of the file tries again with
    // the whole field.
    if (!DataFiles::write(AppPaths::file(name), value))
        qCWarning(lcStore) << "could not write" << name;
}

} // namespace

void AppStore::readPlaylists()
{
    bool idGenerated = false;
    const std::optional<QList<Playlist>> playlists = DataFiles::read<QList<Playlist>>(
        AppPaths::file(playlistsFile), [&idGenerated](const QJsonValue &value) { return Playlist::listFromJson(value, &idGenerated); });
    if (!playlists)
        return;
    assign(m_playlists, *playlists, &AppStore::playlistsChanged);
    // A playlist read without an identifier got a new one; it has to stick, or its catalogue
    // cache, password and library entries would be orphaned at the next start.
    if (idGenerated)
        savePlaylists();
}

void AppStore::readSettings()
{
    const std::optional<AppSettings> settings
        = DataFiles::read<AppSettings>(AppPaths::file(settingsFile), [](const QJsonValue &value) { return AppSettings::fromJson(value); });
    if (settings)
        assign(m_settings, *settings, &AppStore::settingsChanged);
}

void AppStore::readLibrary()
{
    if (const auto favorites = DataFiles::read<QSet<QString>>(AppPaths::file(favoritesFile), LibraryFiles::keySetFromJson))
        assign(m_favorites, *favorites, &AppStore::favoritesChanged);
    if (const auto watchLater = DataFiles::read<QStringList>(AppPaths::file(watchLaterFile), LibraryFiles::keyListFromJson))
        assign(m_watchLater, *watchLater, &AppStore::watchLaterChanged);
    if (const auto recents = DataFiles::read<QList<RecentEntry>>(
            AppPaths::file(recentsFile), [](const QJsonValue &value) { return RecentEntry::listFromJson(value); }))
        assign(m_recents, *recents, &AppStore::recentsChanged);
    if (const auto watched = DataFiles::read<QSet<QString>>(AppPaths::file(watchedFile), LibraryFiles::keySetFromJson))
        assign(m_watched, *watched, &AppStore::watchedChanged);
}

void AppStore::writeLibraryFile(const QString &name, const QJsonValue &value)
{
    // Through the one writer of the library files, which orders this write after any older copy
    // still on its way to disk from the background.
    if (!m_libraryWriter->writeNow(AppPaths::file(name), JSONStore::encode(value)))
        qCWarning(lcStore) << "could not write" << name;
    Q_EMIT libraryFileWritten(name);
}

void AppStore::savePlaylists()
{
    writeFile(playlistsFile, Playlist::listToJson(m_playlists));
}

void AppStore::saveSettings()
{
    writeFile(settingsFile, m_settings.toJson());
}

void AppStore::saveKeySet(const QSet<QString> &keys, const QString &fileName)
{
    writeLibraryFile(fileName, LibraryFiles::keySetToJson(keys));
    SyncManager::shared().schedule(librarySyncDelay);
}

void AppStore::saveFavorites()
{
    saveKeySet(m_favorites, favoritesFile);
}

void AppStore::saveWatched()
{
    saveKeySet(m_watched, watchedFile);
}

void AppStore::saveWatchLater()
{
    writeLibraryFile(watchLaterFile, LibraryFiles::keyListToJson(m_watchLater));
    SyncManager::shared().schedule(librarySyncDelay);
}

void AppStore::saveRecents()
{
    writeLibraryFile(recentsFile, RecentEntry::listToJson(m_recents));
    SyncManager::shared().schedule(librarySyncDelay);
}
