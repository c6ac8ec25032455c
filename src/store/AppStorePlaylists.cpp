#include "store/AppStore.h"

#include "foundation/JSONStore.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "foundation/Logging.h"
#include "foundation/Redaction.h"
#include "foundation/WhenFinished.h"
#include "model/UUIDText.h"
#include "store/Async.h"
#include "store/CatalogueCache.h"
#include "store/CatalogueCacheWriter.h"
#include "store/CatalogueLoad.h"

#include <QTimer>
#include <QtConcurrent/qtconcurrenttask.h>

#include <algorithm>
#include <utility>

namespace {

// A catalogue lifetime setting below this counts as this many minutes.
constexpr qint64 minimumCacheMinutes = 5;

const char *const keyringFailureText
    = "No se pudo guardar la contraseña en el llavero del sistema. La lista se ha guardado, pero tendrás que volver a escribir "
      "la contraseña la próxima vez que abras la aplicación.";

} // namespace

QString AppStore::emptyListMessage(const QStringList &warnings)
{
    return warnings.isEmpty() ? L("El archivo se leyó pero no se encontró ningún canal.") : warnings.constFirst();
}

std::optional<Playlist> AppStore::selectedPlaylist() const
{
    return m_selectedPlaylistID ? playlist(*m_selectedPlaylistID) : std::nullopt;
}

std::optional<Playlist> AppStore::playlist(const QUuid &id) const
{
    for (const Playlist &candidate : m_playlists) {
        if (candidate.id == id)
            return candidate;
    }
    return std::nullopt;
}

QString AppStore::password(const Playlist &playlist)
{
    const auto known = m_passwordCache.constFind(playlist.id);
    if (known != m_passwordCache.cend())
        return known.value();
    // A missing password is remembered as empty too, so the keyring is not asked again until the
    // playlist's password is set or removed.
    const QString password = Keychain::get(playlist.idText()).value_or(QString());
    Redaction::registerSecret(password);
    Redaction::registerSecret(playlist.username);
    m_passwordCache.insert(playlist.id, password);
    return password;
}

bool AppStore::isStale(const PlaylistContent &content, qint64 cacheMinutes, const QDateTime &now)
{
    if (content.isEmpty())
        return true;
    const qint64 lifetimeSeconds = qMax<qint64>(cacheMinutes, minimumCacheMinutes) * 60;
    return content.updatedAt.secsTo(now) > lifetimeSeconds;
}

bool AppStore::needsRefresh(const PlaylistContent &content) const
{
    return isStale(content, m_settings.cacheMinutes, QDateTime::currentDateTimeUtc());
}

void AppStore::storeContent(const QUuid &playlistID, PlaylistContent content)
{
    m_content.insert(playlistID, std::move(content));
    ++m_contentGeneration[playlistID];
    Q_EMIT contentChanged();
}

void AppStore::buildFoldedIndex(const QUuid &playlistID)
{
    const auto found = m_content.constFind(playlistID);
    if (found == m_content.cend())
        return;
    buildCatalogueFacts(playlistID);
    const quint64 generation = m_contentGeneration.value(playlistID);
    const PlaylistContent content = found.value();
    const QFuture<FoldedIndex> built
        = QtConcurrent::task([content] { return makeFolded(content); }).withPriority(TaskPriority::userInitiated).spawn();
    whenFinished(built, this, [this, playlistID, generation](const QFuture<FoldedIndex> &future) {
        // Another playlist chosen meanwhile, or this one's catalogue replaced: the index belongs
        // to what is no longer shown.
        if (future.isCanceled() || m_selectedPlaylistID != playlistID || m_contentGeneration.value(playlistID) != generation)
            return;
        // The rows do not depend on the index: whoever stored or chose the catalogue rebuilt them.
        m_foldedIndex = future.result();
        recomputeVisible();
    });
}

void AppStore::followWindowFrames()
{
    m_followsWindowFrames = true;
}

void AppStore::windowFrameShown()
{
    const QList<std::function<void()>> waiting = std::exchange(m_afterNextFrame, {});
    for (const std::function<void()> &work : waiting)
        work();
}

void AppStore::afterNextFrame(std::function<void()> work)
{
    if (!m_followsWindowFrames) {
        work();
        return;
    }
    m_afterNextFrame.append(std::move(work));
    // A hidden or minimised window draws nothing: the work does not wait for it for long.
    QTimer::singleShot(1000, this, [this] { windowFrameShown(); });
}

void AppStore::bootstrap(const QUuid &playlistID)
{
    // Several playlists may be read at once after quick changes of the selection; the flag holds
    // until the last of them is done.
    ++m_preparing;
    setIsPreparing(true);
    const auto done = [this] { setIsPreparing(--m_preparing > 0); };
    const QString path = CatalogueCache::path(playlistID);
    // The lookup of the catalogue's items is built with it on the reading thread.
    const QFuture<std::optional<CachedCatalogue>> read
        = QtConcurrent::task([path] { return CachedCatalogue::read(path); }).withPriority(TaskPriority::userInitiated).spawn();
    whenFinished(read, this, [this, playlistID, done](const QFuture<std::optional<CachedCatalogue>> &future) {
        std::optional<CachedCatalogue> cached = future.isCanceled() ? std::nullopt : future.result();
        // The playlist was removed, or a load stored a newer catalogue while the file was read.
        if (!playlist(playlistID) || m_content.contains(playlistID)) {
            done();
            return;
        }
        if (!cached) {
            done();
            refresh(playlistID, false);
            return;
        }
        storeContent(playlistID, std::move(cached->content));
        if (m_selectedPlaylistID == playlistID)
            m_catalogueLookup = std::move(cached->lookup);
        cached.reset();
        // The search index and the facts serve searching and browsing: the first rows are drawn first.
        afterNextFrame([this, playlistID] {
            if (m_selectedPlaylistID == playlistID)
                buildFoldedIndex(playlistID);
        });
        rebuildLibraries();
        recomputeVisible();
        done();
        refresh(playlistID, false);
    });
}

QFuture<void> AppStore::refresh(const QUuid &playlistID, bool force)
{
    const std::optional<Playlist> target = playlist(playlistID);
    if (!target || m_loadingPlaylistIDs.contains(playlistID))
        return QtFuture::makeReadyFuture();
    if (!force) {
        const auto current = m_content.constFind(playlistID);
        if (current != m_content.cend() && !needsRefresh(current.value()))
            return QtFuture::makeReadyFuture();
    }
    return startLoad(*target);
}

QFuture<void> AppStore::startLoad(const Playlist &target)
{
    const QUuid playlistID = target.id;
    std::shared_ptr<QPromise<void>> &waiters = m_loadWaiters[playlistID];
    if (!waiters) {
        waiters = std::make_shared<QPromise<void>>();
        waiters->start();
    }
    const QFuture<void> finished = waiters->future();

    if (!m_loadingPlaylistIDs.contains(playlistID)) {
        m_loadingPlaylistIDs.insert(playlistID);
        Q_EMIT loadingPlaylistIDsChanged();
    }
    setErrorMessage(std::nullopt);
    setStatusMessage(L("Actualizando") + QStringLiteral(" \u00AB") + target.name + QStringLiteral("\u00BB\u2026"));
    // A load already running for the playlist (one started with its settings before an edit)
    // is superseded: its result is dropped when it arrives.
    const quint64 generation = ++m_loadGeneration[playlistID];

    const QFuture<CatalogueLoad> load = target.kind == PlaylistKind::xtream ? loadXtream(target) : loadFile(target);
    const bool isList = target.kind != PlaylistKind::xtream;
    whenFinished(load, this, [this, playlistID, generation, isList](const QFuture<CatalogueLoad> &future) {
        // The playlist was edited, removed or its catalogue dropped while this load ran: its
        // result belongs to nothing any more, and whoever superseded it ends the load.
        if (m_loadGeneration.value(playlistID) != generation)
            return;
        CatalogueLoad result = future.resultCount() ? future.result() : CatalogueLoad::failed(CatalogueLoad::givenUp());
        if (!result.succeeded()) {
            setErrorMessage(result.errorMessage());
            endLoad(playlistID);
            return;
        }
        LoadedCatalog &catalog = *result.catalog;
        // A list that yields nothing (a web page, an empty or unreadable file) is a failure to
        // report, and the catalogue it would replace stays.
        if (isList && catalog.content.isEmpty()) {
            setErrorMessage(emptyListMessage(catalog.warnings));
            endLoad(playlistID);
            return;
        }
        storeContent(playlistID, catalog.content);
        m_parseWarnings.insert(playlistID, catalog.warnings);
        Q_EMIT parseWarningsChanged();
        m_detectedFormats.insert(playlistID, catalog.format);
        Q_EMIT detectedFormatsChanged();
        if (m_selectedPlaylistID == playlistID) {
            // Built on the loading thread beside the catalogue; the rebuild below makes one only if it is missing.
            if (result.lookup)
                m_catalogueLookup = std::move(result.lookup);
            m_foldedIndex = std::move(catalog.folded);
            buildCatalogueFacts(playlistID);
            rebuildLibraries();
            recomputeVisible();
        }
        cacheWriter().write(CatalogueCache::path(playlistID), std::move(catalog.content));
        endLoad(playlistID);
    });
    return finished;
}

void AppStore::endLoad(const QUuid &playlistID)
{
    if (m_loadingPlaylistIDs.remove(playlistID))
        Q_EMIT loadingPlaylistIDsChanged();
    setStatusMessage(std::nullopt);
    if (const std::shared_ptr<QPromise<void>> waiters = m_loadWaiters.take(playlistID))
        waiters->finish();
}

CatalogueCacheWriter &AppStore::cacheWriter()
{
    if (!m_cacheWriter)
        m_cacheWriter = std::make_shared<CatalogueCacheWriter>();
    return *m_cacheWriter;
}

void AppStore::forgetCatalogue(const QUuid &playlistID)
{
    ++m_loadGeneration[playlistID];
    ++m_contentGeneration[playlistID];
    if (m_loadingPlaylistIDs.contains(playlistID))
        endLoad(playlistID);
    if (m_content.remove(playlistID))
        Q_EMIT contentChanged();
    if (m_accountInfo.remove(playlistID))
        Q_EMIT accountInfoChanged();
    if (m_parseWarnings.remove(playlistID))
        Q_EMIT parseWarningsChanged();
    if (m_detectedFormats.remove(playlistID))
        Q_EMIT detectedFormatsChanged();
}

// --- Adding, editing, renaming and removing ----------------------------------------------------

bool AppStore::keepPassword(const Playlist &playlist, const std::optional<QString> &password)
{
    Redaction::registerSecret(playlist.username);
    if (!password || password->isEmpty())
        return true;
    Redaction::registerSecret(*password);
    // Kept in memory whatever the keyring says, so that the playlist works until the program ends.
    m_passwordCache.insert(playlist.id, *password);
    if (Keychain::set(*password, playlist.idText()))
        return true;
    qCWarning(lcStore) << "the keyring did not take the password of a playlist";
    return false;
}

void AppStore::addPlaylist(const Playlist &playlist, const std::optional<QString> &password)
{
    m_playlists.append(playlist);
    Q_EMIT playlistsChanged();
    const bool passwordKept = keepPassword(playlist, password);
    savePlaylists();
    setSelectedPlaylistID(playlist.id);

    const QUuid id = playlist.id;
    QMetaObject::invokeMethod(
        this,
        [this, id, passwordKept] {
            QFuture<void> loaded = refresh(id, true);
            // Told after the load has started, which clears the previous message.
            if (!passwordKept)
                setErrorMessage(L(keyringFailureText));
            // A playlist removed while it loaded has nothing to show at home.
            whenFinished(loaded, this, [this, id] {
                if (this->playlist(id))
                    setSection(AppSection::home);
            });
        },
        Qt::QueuedConnection);
}

void AppStore::updatePlaylist(const Playlist &playlist, const std::optional<QString> &password)
{
    const auto found
        = std::find_if(m_playlists.begin(), m_playlists.end(), [&playlist](const Playlist &stored) { return stored.id == playlist.id; });
    if (found == m_playlists.end())
        return;
    *found = playlist;
    Q_EMIT playlistsChanged();
    const bool passwordKept = keepPassword(playlist, password);
    savePlaylists();

    const QUuid id = playlist.id;
    QMetaObject::invokeMethod(
        this,
        [this, id, passwordKept] {
            // A load still running was started with the old address and credentials: the new
            // settings load now instead of waiting for the next refresh.
            const std::optional<Playlist> edited = this->playlist(id);
            if (edited && m_loadingPlaylistIDs.contains(id))
                startLoad(*edited);
            else
                refresh(id, true);
            if (!passwordKept)
                setErrorMessage(L(keyringFailureText));
        },
        Qt::QueuedConnection);
}

void AppStore::rename(const QUuid &playlistID, const QString &name)
{
    const auto found
        = std::find_if(m_playlists.begin(), m_playlists.end(), [&playlistID](const Playlist &stored) { return stored.id == playlistID; });
    const QString trimmed = name.trimmed();
    if (found == m_playlists.end() || trimmed.isEmpty())
        return;
    found->name = trimmed;
    Q_EMIT playlistsChanged();
    savePlaylists();
}

void AppStore::removePlaylist(const QUuid &id)
{
    // Only a bare file name inside the data folder is ever deleted, whatever the stored name says.
    if (const std::optional<Playlist> removed = playlist(id)) {
        if (const std::optional<QString> copy = localFilePath(*removed))
            JSONStore::remove(*copy);
    }
    if (m_playlists.removeIf([&id](const Playlist &stored) { return stored.id == id; }) > 0)
        Q_EMIT playlistsChanged();
    forgetCatalogue(id);

    if (m_recents.removeIf([&id](const RecentEntry &entry) { return entry.playlistID == id; }) > 0)
        Q_EMIT recentsChanged();
    const QString prefix = uuidText(id) + QLatin1Char('|');
    if (m_favorites.removeIf([&prefix](const QString &key) { return key.startsWith(prefix); }) > 0)
        Q_EMIT favoritesChanged();
    if (m_watchLater.removeIf([&prefix](const QString &key) { return key.startsWith(prefix); }) > 0)
        Q_EMIT watchLaterChanged();
    saveWatchLater();

    Keychain::remove(uuidText(id));
    m_passwordCache.remove(id);
    cacheWriter().remove(CatalogueCache::path(id));

    savePlaylists();
    saveRecents();
    saveFavorites();
    closeAllSlots();
    if (m_selectedPlaylistID == id) {
        // Nothing of a removed playlist stays on show: not its lists and rows, not even the seen
        // lists and suggestions that a playlist keeps while its own catalogue is on its way.
        rebuildLibraries();
        for (MediaListModel *row : { m_seenSeriesList, m_seenMoviesList, m_suggestedSeries, m_suggestedMovies })
            row->setItems({});
        rebuildBlocked();
        m_catalogueLookup.reset();
        setSelectedPlaylistID(m_playlists.isEmpty() ? std::nullopt : std::optional<QUuid>(m_playlists.constFirst().id));
    }
    if (m_playlists.isEmpty())
        setSection(AppSection::playlists);
}

// --- Refreshing several ------------------------------------------------------------------------

void AppStore::refreshSelected(bool force)
{
    if (!m_selectedPlaylistID)
        return;
    const QUuid id = *m_selectedPlaylistID;
    QMetaObject::invokeMethod(
        this, [this, id, force] { refresh(id, force); }, Qt::QueuedConnection);
}

void AppStore::refreshAll()
{
    for (const Playlist &each : std::as_const(m_playlists)) {
        const QUuid id = each.id;
        QMetaObject::invokeMethod(
            this, [this, id] { refresh(id, true); }, Qt::QueuedConnection);
    }
}

bool AppStore::isBusy() const
{
    return m_isPreparing || (m_selectedPlaylistID && m_loadingPlaylistIDs.contains(*m_selectedPlaylistID));
}
