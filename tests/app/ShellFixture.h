/*
 * Builds the data folders that shell tests start a real store from: a playlists file and, when
 * asked, a cached catalogue for the first playlist. It then waits until the store has shown that
 * catalogue. catalogueWith gives a fixed catalogue whose categories include empty ones and one
 * with markup in its name. Setup chooses how many playlists and which catalogue state, and
 * makeStore writes it all before creating the store. lockParental turns parental control on over a
 * store already made.
 */
#pragma once

// Stores for the top bar's and the sidebar's tests: a temporary data folder with playlists and a
// cached catalogue, read by a real store at start-up.

#include "../store/StoreTestSupport.h"

#include "foundation/Keychain.h"
#include "store/CatalogueCache.h"
#include "model/LibraryKey.h"

namespace ShellFixture {

using namespace StoreTest;

// Live channels (with a radio station when asked), movies and series with named categories.
inline PlaylistContent catalogueWith(bool radio)
{
    // The last argument of each item is its category identifier, matching the lists below; two
    // live channels share l1, so that category holds two items.
    QList<MediaItem> items {
        item(MediaKind::live, QStringLiteral("1"), QStringLiteral("Canal Uno"), QStringLiteral("l1")),
        item(MediaKind::live, QStringLiteral("2"), QStringLiteral("Canal Dos"), QStringLiteral("l1")),
        item(MediaKind::live, QStringLiteral("3"), QStringLiteral("Noticias 24"), QStringLiteral("l2")),
        item(MediaKind::movie, QStringLiteral("4"), QStringLiteral("Misión imposible"), QStringLiteral("m1")),
        item(MediaKind::movie, QStringLiteral("5"), QStringLiteral("Casa de campo"), QStringLiteral("m2")),
        item(MediaKind::series, QStringLiteral("6"), QStringLiteral("La casa"), QStringLiteral("s1")),
    };
    if (radio)
        items.append(item(MediaKind::radio, QStringLiteral("7"), QStringLiteral("Radio Uno"), QStringLiteral("r1")));
    PlaylistContent content = catalogue(items);
    // Live categories l3 and l4 have no items, and l3's name carries markup; "ACCIÓN" here and
    // "Acción" among the movies differ only in case and accent, across kinds.
    content.categoriesByKind[QStringLiteral("live")] = {
        { QStringLiteral("l1"), QStringLiteral("ACCIÓN"), MediaKind::live },
        { QStringLiteral("l2"), QStringLiteral("Noticias"), MediaKind::live },
        { QStringLiteral("l3"), QStringLiteral("Deportes <b>en vivo</b>"), MediaKind::live },
        { QStringLiteral("l4"), QStringLiteral("Música"), MediaKind::live },
    };
    content.categoriesByKind[QStringLiteral("movie")] = {
        { QStringLiteral("m1"), QStringLiteral("Acción"), MediaKind::movie },
        { QStringLiteral("m2"), QStringLiteral("Comedia"), MediaKind::movie },
    };
    content.categoriesByKind[QStringLiteral("series")] = { { QStringLiteral("s1"), QStringLiteral("Drama"), MediaKind::series } };
    if (radio)
        content.categoriesByKind[QStringLiteral("radio")] = { { QStringLiteral("r1"), QStringLiteral("FM"), MediaKind::radio } };
    // Runs last, after every kind's category list is set, so it works from the final items and
    // categories.
    content.rebuildCounts();
    return content;
}

// none writes no playlists; notLoaded writes playlists but no cache; the other two write a cache
// for the first playlist, with or without the radio station.
enum class Catalogue { none, notLoaded, withoutRadio, withRadio };

struct Setup
{
    Catalogue catalogue = Catalogue::withoutRadio;
    int playlists = 1;
    // When set, replaces the catalogue from catalogueWith in the cached cases; ignored for none
    // and notLoaded.
    std::optional<PlaylistContent> content;
};

// A store started over the data folder that `setup` describes; its first playlist is selected.
inline std::unique_ptr<AppStore> makeStore(ManualTimers &timers, const Setup &setup, QList<Playlist> *made = nullptr)
{
    // Starts from an empty folder so that files left by an earlier test are not read.
    clearDataFolder();
    QList<Playlist> playlists;
    const int count = setup.catalogue == Catalogue::none ? 0 : setup.playlists;
    for (int i = 0; i < count; ++i) {
        Playlist playlist = panelPlaylist(QStringLiteral("Lista %1").arg(i + 1));
        // Kinds alternate by position: the first and third playlists are panel accounts, the
        // second a remote list.
        playlist.kind = i % 2 == 0 ? PlaylistKind::xtream : PlaylistKind::remoteURL;
        playlists.append(playlist);
    }
    if (made)
        *made = playlists;
    // Written for every setup, as an empty array for none.
    writeFile(QStringLiteral("playlists.json"), QJsonDocument(Playlist::listToJson(playlists).toArray()).toJson());
    const bool cached = setup.catalogue == Catalogue::withoutRadio || setup.catalogue == Catalogue::withRadio;
    if (cached) {
        const PlaylistContent content = setup.content.value_or(catalogueWith(setup.catalogue == Catalogue::withRadio));
        // Cached setups need at least one playlist, since the cache goes under the first
        // playlist's identifier; a failed write aborts the test run.
        if (!CatalogueCache::write(CatalogueCache::path(playlists.constFirst().id), content))
            qFatal("cannot write the catalogue cache");
    }
    auto store = std::make_unique<AppStore>(timers.factory());
    // Waits for the store to read the cache and finish preparing it; a timeout aborts the run.
    if (cached && !QTest::qWaitFor([&] { return store->currentContent() && !store->isPreparing(); }))
        qFatal("the cached catalogue was not shown");
    // The wait's result is dropped: a store still busy after the timeout does not stop the test.
    if (setup.catalogue == Catalogue::notLoaded)
        (void)QTest::qWaitFor([&] { return !store->isBusy(); });
    // The texts the tests compare are the Spanish ones, whatever the machine's language.
    AppSettings settings = store->settings();
    settings.language = AppLanguage::spanish;
    store->setSettings(settings);
    return store;
}

// Parental control on, with a PIN in the keyring, still locked.
inline void lockParental(AppStore &store, bool lockSystem)
{
    // The PIN goes into the keyring and the store is told it has one before the settings enable
    // parental control.
    Keychain::set(QStringLiteral("1234"), QString::fromLatin1(Keychain::parentalPinAccount));
    store.setHasParentalPIN(true);
    AppSettings settings = store.settings();
    settings.parental.enabled = true;
    settings.parental.lockSystem = lockSystem;
    store.setSettings(settings);
}

} // namespace ShellFixture
