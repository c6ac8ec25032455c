#include "store/AppStore.h"

#include "foundation/Logging.h"
#include "foundation/WhenFinished.h"
#include "maintenance/CacheManager.h"
#include "store/CatalogueCache.h"
#include "store/CatalogueCacheWriter.h"

// --- Clearing the caches by hand -----------------------------------------------------------------

void AppStore::clearCache(bool catalog, bool images, bool metadata)
{
    CacheManager &manager = CacheManager::shared();
    if (catalog) {
        qCInfo(lcStore) << "clearing the catalogue caches";
        QStringList paths;
        for (const Playlist &playlist : std::as_const(m_playlists))
            paths.append(CatalogueCache::path(playlist.id));
        // Through the writer, in order with the catalogue writes: the forced reload below may
        // write its new file before the old ones are gone, and that file stays.
        whenFinished(cacheWriter().removeLater(paths), &manager, [&manager] { manager.refresh(); });

        // Every catalogue in memory goes, and every load still running is superseded, so that
        // none of them brings an old catalogue back.
        QSet<QUuid> known(m_content.keyBegin(), m_content.keyEnd());
        for (const QUuid &id : std::as_const(m_loadingPlaylistIDs))
            known.insert(id);
        for (const Playlist &playlist : std::as_const(m_playlists))
            known.insert(playlist.id);
        for (const QUuid &id : std::as_const(known))
            forgetCatalogue(id);
        m_foldedIndex.clear();
        setVisibleResult({}, false, 0);
    }
    if (images)
        manager.clearImages();
    if (metadata)
        manager.clearTitleData();
    if (catalog)
        refreshSelected(true);
    if (images && metadata)
        manager.noteCleaned();
    manager.refresh();
}
