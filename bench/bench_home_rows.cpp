// Times the library lists and home rows over a 200,000-entry catalogue: the row rules on their own,
// a whole rebuild of the store's lists, and progress reports that add titles to the history.

#include "CatalogueGenerator.h"

#include "foundation/AppPaths.h"
#include "foundation/JSONStore.h"
#include "foundation/Keychain.h"
#include "store/AppStore.h"
#include "store/CatalogueCache.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Prints one line per measured step: the step's name padded to 40 columns, then its time in
// milliseconds with two decimals.
void report(const char *step, double milliseconds)
{
    std::printf("  %-40s %8.2f ms\n", step, milliseconds);
}

// Times all rounds as one span and divides by their count, so each result is a mean that also
// carries the loop's own small cost. For example, 20 rounds taking 50,000,000 ns give 50,000,000 /
// 1e6 / 20 = 2.5 ms. The round index is passed to `work` so that a step can vary its input from
// round to round.
template <typename Work> double averageMs(int rounds, Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        work(i);
    return timer.nsecsElapsed() / 1e6 / rounds;
}

} // namespace

int main(int argc, char **argv)
{
    // The store keeps its files in a folder of its own for the run.
    QTemporaryDir folder;
    // QTemporaryDir deletes the folder when `folder` is destroyed at the end of main. The variable
    // is set before the application and the store exist.
    qputenv("NABRIO_DATA_DIR", folder.path().toUtf8());
    QCoreApplication app(argc, argv);
    Keychain::setBackend(std::make_shared<MemoryKeychain>());
    // The optional first argument sets the catalogue size. Text that is not a number turns into 0
    // entries.
    const int itemCount = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;

    PlaylistContent content = generatedCatalogue(itemCount);
    content.updatedAt = QDateTime::currentDateTimeUtc();
    std::printf("catalogue of %d entries\n", itemCount);
    // The movie list is taken once, outside the timed work, so the row timings below do not
    // include pulling it out of the catalogue.
    const QList<MediaItem> movies = content.items(MediaKind::movie);
    const QHash<QString, int> liked { { QStringLiteral("drama"), 3 }, { QStringLiteral("comedia"), 1 } };

    // Each row rule runs 20 times on the same inputs and its result is thrown away, so only its
    // cost is measured.
    report("newest (16 of the movies)", averageMs(20, [&](int) { AppStore::newest(movies, 16); }));
    report("suggestions (10, liked genres)", averageMs(20, [&](int) { AppStore::suggestions(movies, liked, {}, 10); }));
    report("premieres (movies)", averageMs(20, [&](int) { AppStore::premieres(content, MediaKind::movie, 2026); }));

    Playlist playlist;
    playlist.name = QStringLiteral("Bench");
    // The playlist list and its cached catalogue are written before the store is built, so the
    // store finds them when it starts. The catalogue then loads in the background, which is why
    // main waits for it below.
    JSONStore::write(AppPaths::file(QStringLiteral("playlists.json")), Playlist::listToJson({ playlist }));
    CatalogueCache::write(CatalogueCache::path(playlist.id), content);
    AppStore store;
    QElapsedTimer waited;
    waited.start();
    // Runs the event loop for at most 60 s, blocking up to 50 ms per call, until the playlist's
    // content is present.
    while (!store.content().contains(playlist.id) && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!store.content().contains(playlist.id)) {
        std::fprintf(stderr, "the catalogue did not load\n");
        return 1;
    }

    report("rebuildLibraries", averageMs(10, [&](int) { store.rebuildLibraries(); }));

    // With parental control on, a rebuild also needs the block set: worked out once for the
    // catalogue and the settings, then kept.
    AppSettings parental = store.settings();
    parental.parental.enabled = true;
    store.setSettings(parental);
    store.setHasParentalPIN(true);
    // A single round, so the first rebuild's extra work of building the block set is not averaged
    // away by the later cheap rebuilds.
    report("rebuildLibraries, parental on, first", averageMs(1, [&](int) { store.rebuildLibraries(); }));
    report("rebuildLibraries, parental on, again", averageMs(10, [&](int) { store.rebuildLibraries(); }));
    // Parental control is switched back off, so the progress reports below run without it.
    parental.parental.enabled = false;
    store.setSettings(parental);

    // Each round uses a different address, title and item (`round % movies.size()`), so every
    // report adds a new entry to the history.
    report("progress report of a new title", averageMs(50, [&](int round) {
        PlaybackRequest request;
        request.url = QUrl(QStringLiteral("http://example.com/%1.mkv").arg(round));
        request.title = QStringLiteral("Película %1").arg(round);
        request.playlistID = playlist.id;
        request.itemID = movies.at(round % movies.size()).id;
        request.kind = MediaKind::movie;
        store.recordProgress(request, 600, 5400);
    }));
    // Every round reports the same item and address, with the first number going up by one (600 to
    // 799). Each call updates an existing entry instead of adding one.
    report("progress report of the same title", averageMs(200, [&](int round) {
        PlaybackRequest request;
        request.url = QUrl(QStringLiteral("http://example.com/same.mkv"));
        request.title = QStringLiteral("Película");
        request.playlistID = playlist.id;
        request.itemID = movies.constFirst().id;
        request.kind = MediaKind::movie;
        store.recordProgress(request, 600 + round, 5400);
    }));
    // Waits for the store's pending library writes before main returns and the temporary folder is
    // removed.
    store.waitForLibraryWrites();
    return 0;
}
