/*
 * Turns one playlist's favourites, watch-later list, watched marks and playback history into sync
 * entries keyed by a tag, a colon and an item identifier, and merges entries received for that
 * playlist back into those collections. syncPhoto builds the outgoing snapshot from the stored
 * collections and the loaded catalogue. applySync replaces the playlist's favourite and watched
 * keys with the received ones, reorders watch-later and merges history by timestamp. Each
 * collection is saved only when assign returns true, and the libraries and the visible grid are
 * rebuilt afterwards. syncURL rebuilds the playable address that a received history entry needs.
 */
#include "store/AppStore.h"

#include "model/JsonFields.h"
#include "model/LibraryKey.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

const QString favoriteTag = QStringLiteral("fav");
const QString watchLaterTag = QStringLiteral("later");
const QString watchedTag = QStringLiteral("seen");
const QString progressTag = QStringLiteral("prog");

// Builds the key of one sync entry: for example, the favourite tag with the item "movie-7" gives
// the tag, a colon, then "movie-7".
QString entryKey(const QString &tag, const QString &itemID)
{
    return tag + QLatin1Char(':') + itemID;
}

// The item identifiers of the keys of one playlist, in the collection's order.
template <typename Keys> QStringList itemIDsOf(const Keys &keys, const QString &prefix)
{
    // Keys that start with the playlist prefix lose it: the prefix followed by "movie-7" gives
    // "movie-7"; keys of other playlists are skipped.
    QStringList itemIDs;
    for (const QString &key : keys) {
        if (key.startsWith(prefix))
            itemIDs.append(key.mid(prefix.size()));
    }
    return itemIDs;
}

// What the sync client and the other devices know of a file's type: the extension of the
// address's last path segment, nothing when it has none.
std::optional<QString> pathExtension(const QUrl &url)
{
    const QString name = url.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 or at the end, or no dot at all, gives nothing: "a.b.mp4" gives "mp4",
    // while ".mp4" and "clip." give nothing.
    if (dot <= 0 || dot == name.size() - 1)
        return std::nullopt;
    return name.mid(dot + 1);
}

SyncEntry itemEntry(const MediaItem *item)
{
    SyncEntry entry;
    // An item missing from the loaded catalogue still gets an entry, with every field empty.
    if (!item)
        return entry;
    entry.title = item->name;
    entry.kind = mediaKindRaw(item->kind);
    if (item->logo)
        entry.logo = item->logo->text();
    // The extension comes from the item's group, not from its address as in progressEntry.
    entry.ext = item->group->containerExtension;
    return entry;
}

SyncEntry progressEntry(const RecentEntry &recent)
{
    SyncEntry entry;
    // Milliseconds since the epoch; applySync compares these stamps and keeps only whole seconds
    // of them.
    entry.t = recent.watchedAt.toMSecsSinceEpoch();
    entry.d = 0;
    entry.title = recent.title;
    entry.kind = mediaKindRaw(recent.kind);
    if (recent.logo)
        entry.logo = recent.logo->toString(QUrl::FullyEncoded);
    // Whole seconds, halves away from zero.
    entry.pos = std::round(recent.position);
    entry.dur = std::round(recent.duration);
    entry.ext = pathExtension(recent.url);
    entry.sid = recent.seriesItemID;
    entry.s = recent.seasonNumber;
    entry.e = recent.episodeNumber;
    return entry;
}

// The identifiers received under a tag that are not deletions, with their stamps.
QHash<QString, qint64> receivedIDs(const SyncEntries &entries, const QString &tag)
{
    const QString keyPrefix = tag + QLatin1Char(':');
    QHash<QString, qint64> received;
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        // Deletion entries are left out, so an identifier deleted remotely is simply absent from
        // the result.
        if (entry.key().startsWith(keyPrefix) && !entry.value().isDeletion())
            received.insert(entry.key().mid(keyPrefix.size()), entry.value().t);
    }
    return received;
}

// The playlist's keys replaced by the received ones; other playlists' keys stay.
QSet<QString> mergedKeySet(const QSet<QString> &keys, const QString &prefix, const QHash<QString, qint64> &received)
{
    // Keys of this playlist that were not received are dropped, so the received set replaces the
    // local one instead of adding to it.
    QSet<QString> merged;
    for (const QString &key : keys) {
        if (!key.startsWith(prefix))
            merged.insert(key);
    }
    for (auto id = received.cbegin(); id != received.cend(); ++id)
        merged.insert(prefix + id.key());
    return merged;
}

} // namespace

SyncEntries AppStore::syncPhoto(const QUuid &playlistID) const
{
    const QString prefix = LibraryKey::prefix(playlistID);
    const QStringList favoriteIDs = itemIDsOf(m_favorites, prefix);
    const QStringList watchLaterIDs = itemIDsOf(m_watchLater, prefix);

    // Catalogue items are looked up only when some favourite or watch-later entry needs them and
    // the playlist's content is loaded; otherwise every such entry is sent empty.
    QHash<QString, MediaItem> items;
    const auto content = m_content.constFind(playlistID);
    if ((!favoriteIDs.isEmpty() || !watchLaterIDs.isEmpty()) && content != m_content.cend()) {
        QSet<QString> wanted(favoriteIDs.cbegin(), favoriteIDs.cend());
        wanted.unite(QSet<QString>(watchLaterIDs.cbegin(), watchLaterIDs.cend()));
        for (MediaKind kind : allMediaKinds()) {
            for (const MediaItem &item : content->items(kind)) {
                if (wanted.contains(item.id))
                    items.insert(item.id, item);
            }
        }
    }
    // The returned pointer points into items, which is not changed after this point.
    const auto lookedUp = [&items](const QString &itemID) {
        const auto found = items.constFind(itemID);
        return found == items.cend() ? nullptr : &found.value();
    };

    SyncEntries photo;
    for (const QString &itemID : favoriteIDs)
        photo.insert(entryKey(favoriteTag, itemID), itemEntry(lookedUp(itemID)));
    for (const QString &itemID : watchLaterIDs)
        photo.insert(entryKey(watchLaterTag, itemID), itemEntry(lookedUp(itemID)));
    // Watched entries carry no fields; only the presence of the key matters.
    for (const QString &itemID : itemIDsOf(m_watched, prefix))
        photo.insert(entryKey(watchedTag, itemID), SyncEntry {});
    // Only history of this playlist is sent; if two recents share an item identifier, the later
    // one in m_recents overwrites the earlier.
    for (const RecentEntry &recent : m_recents) {
        if (recent.playlistID == playlistID)
            photo.insert(entryKey(progressTag, recent.itemID), progressEntry(recent));
    }
    return photo;
}

void AppStore::applySync(const QUuid &playlistID, const SyncEntries &entries)
{
    const std::optional<Playlist> owner = playlist(playlistID);
    // Entries for an unknown playlist change nothing.
    if (!owner)
        return;
    const QString prefix = LibraryKey::prefix(playlistID);

    if (assign(m_favorites, mergedKeySet(m_favorites, prefix, receivedIDs(entries, favoriteTag)), &AppStore::favoritesChanged))
        saveFavorites();
    if (assign(m_watched, mergedKeySet(m_watched, prefix, receivedIDs(entries, watchedTag)), &AppStore::watchedChanged))
        saveWatched();

    const QHash<QString, qint64> later = receivedIDs(entries, watchLaterTag);
    QStringList watchLater;
    // Local order is kept for every key of another playlist and for every key of this playlist
    // that was received again; the others are dropped.
    for (const QString &key : std::as_const(m_watchLater)) {
        if (!key.startsWith(prefix) || later.contains(key.mid(prefix.size())))
            watchLater.append(key);
    }
    // Identifiers received but not yet in the list are collected with their stamps so they can be
    // placed in front.
    QList<std::pair<qint64, QString>> added;
    for (auto id = later.cbegin(); id != later.cend(); ++id) {
        if (!m_watchLater.contains(prefix + id.key()))
            added.append({ id.value(), prefix + id.key() });
    }
    // Newest stamp first; the stable sort keeps the hash's iteration order among equal stamps.
    std::stable_sort(added.begin(), added.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    // Prepending from the last element backwards leaves the added keys in sorted order: stamps 300
    // and 100 end up as 300, 100, then the kept keys.
    for (qsizetype i = added.size() - 1; i >= 0; --i)
        watchLater.prepend(added.at(i).second);
    if (assign(m_watchLater, std::move(watchLater), &AppStore::watchLaterChanged))
        saveWatchLater();

    // A copy is edited so that assign can compare it with the stored list as a whole.
    QList<RecentEntry> recents = m_recents;
    const QString progressPrefix = progressTag + QLatin1Char(':');
    for (auto received = entries.cbegin(); received != entries.cend(); ++received) {
        if (!received.key().startsWith(progressPrefix))
            continue;
        const QString itemID = received.key().mid(progressPrefix.size());
        const SyncEntry &entry = received.value();
        const auto local = std::find_if(recents.begin(), recents.end(),
            [&](const RecentEntry &recent) { return recent.playlistID == playlistID && recent.itemID == itemID; });
        const bool known = local != recents.end();
        // A local entry that is absent counts as stamp 0, so any received entry with a later stamp
        // is taken.
        const qint64 localStamp = known ? local->watchedAt.toMSecsSinceEpoch() : 0;

        if (entry.isDeletion()) {
            // A deletion removes the local entry only when it is at least as new as that entry.
            if (known && entry.t >= localStamp)
                recents.erase(local);
            continue;
        }
        // Equal stamps keep the local entry.
        if (known && localStamp >= entry.t)
            continue;
        // Entries whose address cannot be rebuilt, for example because the catalogue is not
        // loaded, are skipped and leave the local entry unchanged.
        const std::optional<QUrl> address = syncURL(*owner, itemID, entry.ext);
        if (!address)
            continue;

        RecentEntry merged;
        merged.playlistID = playlistID;
        merged.itemID = itemID;
        merged.title = entry.title.value_or(QString());
        // A missing or unreadable kind becomes a movie.
        merged.kind = mediaKindFromRaw(entry.kind.value_or(QString())).value_or(MediaKind::movie);
        if (entry.logo)
            merged.logo = JsonFields::address(*entry.logo);
        merged.url = *address;
        merged.position = entry.pos.value_or(0);
        merged.duration = entry.dur.value_or(0);
        // Whole seconds, as "recents.json" keeps them: the entry read back at the next start is
        // the same entry, so the next snapshot does not report it as changed.
        merged.watchedAt = QDateTime::fromSecsSinceEpoch(entry.t / 1000, QTimeZone::utc());
        merged.seriesItemID = entry.sid;
        merged.seasonNumber = entry.s;
        merged.episodeNumber = entry.e;
        // The history keeps panel addresses without the account; they are rebuilt to be played.
        merged = merged.withStrippedAddress(*owner);
        if (known)
            *local = std::move(merged);
        else
            recents.append(std::move(merged));
    }
    // History ends newest first; entries with equal times keep their relative order.
    std::stable_sort(recents.begin(), recents.end(), [](const RecentEntry &a, const RecentEntry &b) { return a.watchedAt > b.watchedAt; });
    if (assign(m_recents, std::move(recents), &AppStore::recentsChanged))
        saveRecents();

    // Runs after every collection has been assigned, so both rebuilds see the merged state.
    rebuildLibraries();
    recomputeVisible();
}

std::optional<QUrl> AppStore::syncURL(const Playlist &playlist, const QString &itemID, const std::optional<QString> &ext)
{
    // An Xtream identifier carries its kind as a prefix, and the rest is the panel's stream
    // identifier; live streams use the format chosen in the settings and the others use the
    // received extension.
    if (playlist.kind == PlaylistKind::xtream) {
        const XtreamResult<XtreamClient> panel = client(playlist);
        if (panel) {
            const auto rest = [&itemID](const QString &prefix) { return itemID.mid(prefix.size()); };
            if (itemID.startsWith(QLatin1String("live-")))
                return panel.value().liveURL(rest(QStringLiteral("live-")), m_settings.liveFormat);
            if (itemID.startsWith(QLatin1String("movie-")))
                return panel.value().movieURL(rest(QStringLiteral("movie-")), ext);
            if (itemID.startsWith(QLatin1String("episode-")))
                return panel.value().episodeURL(rest(QStringLiteral("episode-")), ext);
            // With a working panel client, an identifier without a known prefix gives no address
            // and the catalogue is not searched.
            return std::nullopt;
        }
    }
    // Other playlists, and Xtream playlists whose client could not be made, use the direct address
    // of the matching item in the loaded catalogue.
    const auto content = m_content.constFind(playlist.id);
    if (content == m_content.cend())
        return std::nullopt;
    for (MediaKind kind : allMediaKinds()) {
        for (const MediaItem &item : content->items(kind)) {
            if (item.id == itemID)
                return urlOf(item.directURL);
        }
    }
    return std::nullopt;
}
