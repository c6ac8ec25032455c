#include "store/AppStore.h"

#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "foundation/Redaction.h"
#include "store/Async.h"
#include "store/CatalogueCache.h"

#include <QtConcurrent/qtconcurrenttask.h>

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

bool AppStore::needsRefresh(const PlaylistContent &content) const
{
    if (content.isEmpty())
        return true;
    const qint64 lifetimeSeconds = qMax<qint64>(m_settings.cacheMinutes, 5) * 60;
    return content.updatedAt.secsTo(QDateTime::currentDateTimeUtc()) > lifetimeSeconds;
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
        m_foldedIndex = future.result();
        rebuildLibraries();
        recomputeVisible();
    });
}

void AppStore::bootstrap(const QUuid &playlistID)
{
    setIsPreparing(true);
    const QString path = CatalogueCache::path(playlistID);
    const QFuture<std::optional<PlaylistContent>> read
        = QtConcurrent::task([path] { return CatalogueCache::read(path); }).withPriority(TaskPriority::userInitiated).spawn();
    whenFinished(read, this, [this, playlistID](const QFuture<std::optional<PlaylistContent>> &future) {
        std::optional<PlaylistContent> cached = future.isCanceled() ? std::nullopt : future.result();
        // The playlist was removed, or a load stored a newer catalogue while the file was read.
        if (!playlist(playlistID) || m_content.contains(playlistID)) {
            setIsPreparing(false);
            return;
        }
        if (!cached) {
            setIsPreparing(false);
            refresh(playlistID, false);
            return;
        }
        storeContent(playlistID, std::move(*cached));
        buildFoldedIndex(playlistID);
        rebuildLibraries();
        recomputeVisible();
        setIsPreparing(false);
        refresh(playlistID, false);
    });
}

void AppStore::refresh(const QUuid &playlistID, bool force)
{
    const std::optional<Playlist> target = playlist(playlistID);
    if (!target || m_loadingPlaylistIDs.contains(playlistID))
        return;
    if (!force) {
        const auto current = m_content.constFind(playlistID);
        if (current != m_content.cend() && !needsRefresh(current.value()))
            return;
    }

    m_loadingPlaylistIDs.insert(playlistID);
    Q_EMIT loadingPlaylistIDsChanged();
    setErrorMessage(std::nullopt);
    setStatusMessage(L("Actualizando") + QStringLiteral(" \u00AB") + target->name + QStringLiteral("\u00BB\u2026"));
    const quint64 generation = ++m_loadGeneration[playlistID];

    const QFuture<CatalogueLoad> load = target->kind == PlaylistKind::xtream ? loadXtream(*target) : loadFile(*target);
    whenFinished(load, this, [this, playlistID, generation](const QFuture<CatalogueLoad> &future) {
        // The playlist was removed, or its catalogue dropped, while this load ran: its result
        // belongs to nothing any more.
        if (m_loadGeneration.value(playlistID) != generation) {
            setStatusMessage(std::nullopt);
            return;
        }
        if (m_loadingPlaylistIDs.remove(playlistID))
            Q_EMIT loadingPlaylistIDsChanged();
        setStatusMessage(std::nullopt);
        CatalogueLoad result = future.resultCount() ? future.result() : CatalogueLoad::failed(CatalogueLoad::givenUp());
        if (!result.succeeded()) {
            setErrorMessage(result.errorMessage());
            return;
        }
        LoadedCatalog &catalog = *result.catalog;
        const PlaylistContent content = catalog.content;
        storeContent(playlistID, catalog.content);
        m_parseWarnings.insert(playlistID, catalog.warnings);
        Q_EMIT parseWarningsChanged();
        m_detectedFormats.insert(playlistID, catalog.format);
        Q_EMIT detectedFormatsChanged();
        if (m_selectedPlaylistID == playlistID) {
            m_foldedIndex = std::move(catalog.folded);
            rebuildLibraries();
            recomputeVisible();
        }
        const QString path = CatalogueCache::path(playlistID);
        QtConcurrent::task([path, content] { CatalogueCache::write(path, content); })
            .withPriority(TaskPriority::background)
            .spawn(QtConcurrent::FutureResult::Ignore);
    });
}

void AppStore::forgetCatalogue(const QUuid &playlistID)
{
    ++m_loadGeneration[playlistID];
    ++m_contentGeneration[playlistID];
    if (m_loadingPlaylistIDs.remove(playlistID))
        Q_EMIT loadingPlaylistIDsChanged();
    if (m_content.remove(playlistID))
        Q_EMIT contentChanged();
    if (m_accountInfo.remove(playlistID))
        Q_EMIT accountInfoChanged();
    if (m_parseWarnings.remove(playlistID))
        Q_EMIT parseWarningsChanged();
    if (m_detectedFormats.remove(playlistID))
        Q_EMIT detectedFormatsChanged();
}
