// Times the global search over a 200,000-title catalogue and the rebuild of the catalogue grid
// for a category of 50,000 entries, once the catalogue's search index is built.

#include "foundation/JSONStore.h"
#include "foundation/Keychain.h"
#include "model/Playlist.h"
#include "store/AppStore.h"
#include "store/CatalogueCache.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QStringList firstWords = { "La", "El", "Los", "Noche", "Casa", "Amor", "Misión", "Última", "Guerra", "Ciudad", "Río", "Sombra",
    "Camino", "Tierra", "Fuego", "Corazón", "Viaje", "Secreto", "Canción", "Historia" };
const QStringList secondWords
    = { "de papel", "del tiempo", "perdida", "imposible", "en llamas", "sin fin", "del norte", "oscura", "de la muerte", "eterna",
          "salvaje", "de acero", "dorada", "prohibida", "del mar", "rota", "infinita", "de cristal", "del sur", "final" };

// Titles from a few words, a year and a number, spread over 20 categories per kind; movies fill
// one category with `bigCategory` entries.
PlaylistContent titles(int count, int bigCategory)
{
    PlaylistContent content;
    for (MediaKind kind : allMediaKinds()) {
        QList<MediaCategory> categories;
        for (int c = 0; c < 20; ++c)
            categories.append({ QString::number(c), QStringLiteral("Categoría %1").arg(c), kind });
        content.categoriesByKind.insert(mediaKindRaw(kind), categories);
        content.itemsByKind.insert(mediaKindRaw(kind), {});
    }
    for (int i = 0; i < count; ++i) {
        const MediaKind kind = i % 2 ? MediaKind::series : MediaKind::movie;
        MediaItem item;
        item.id = mediaKindRaw(kind) + QLatin1Char('-') + QString::number(i);
        item.streamID = QString::number(i);
        item.name = QStringLiteral("%1 %2 %3 (%4)")
                        .arg(firstWords.at(i % firstWords.size()), secondWords.at((i / 7) % secondWords.size()))
                        .arg(i % 997)
                        .arg(1950 + i % 75);
        item.kind = kind;
        const int position = i / 2;
        item.categoryID = kind == MediaKind::movie && position < bigCategory ? QStringLiteral("0") : QString::number(1 + i % 19);
        item.genre = i % 3 ? QStringLiteral("Drama, Acción") : QStringLiteral("Comedia");
        content.itemsByKind[mediaKindRaw(kind)].append(item);
    }
    content.rebuildCounts();
    content.updatedAt = QDateTime::currentDateTimeUtc();
    return content;
}

// Runs the event loop until `done` holds or the time runs out.
template <typename Condition> bool waitFor(Condition &&done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

template <typename Work> void timeIt(const char *what, int runs, Work &&work)
{
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("  %-58s median %7.2f ms   max %7.2f ms\n", what, times[times.size() / 2], times.back());
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir data;
    qputenv("NABRIO_DATA_DIR", data.path().toUtf8());
    QCoreApplication app(argc, argv);
    Keychain::setBackend(std::make_shared<MemoryKeychain>());

    const int count = 200000;
    const PlaylistContent content = titles(count, 50000);
    Playlist playlist;
    playlist.name = QStringLiteral("Bench");
    playlist.kind = PlaylistKind::remoteURL;
    JSONStore::writeBytes(
        data.filePath(QStringLiteral("playlists.json")), QJsonDocument(Playlist::listToJson({ playlist }).toArray()).toJson());
    CatalogueCache::write(CatalogueCache::path(playlist.id), content);

    QElapsedTimer ready;
    ready.start();
    AppStore store;
    if (!waitFor([&] { return store.currentContent() && store.foldedIndex().size() == 2; }, 60000)) {
        std::fprintf(stderr, "the catalogue was not shown\n");
        return 1;
    }
    std::printf("catalogue of %d titles shown with its search index after %lld ms\n", count, static_cast<long long>(ready.elapsed()));
    // The catalogue's other prepared texts arrive on the thread pool just after the index.
    waitFor([] { return false; }, 1500);

    std::printf("global search (movies and series, limit 30):\n");
    for (const char *query : { "casa", "noche de papel", "amor 42", "zzz", "de" }) {
        int found = 0;
        timeIt(qPrintable(QStringLiteral("\"%1\"").arg(QLatin1String(query))), 21, [&] {
            const GlobalSearchResult result = store.globalSearch(QLatin1String(query), 30);
            found = result.totalMovies + result.totalSeries;
        });
        std::printf("    %d hits\n", found);
    }

    std::printf("visible list, movie category of 50,000 entries:\n");
    store.setSection(AppSection::movies);
    store.setSelectedCategoryID(QStringLiteral("0"));
    timeIt("category only", 21, [&] { store.recomputeVisible(); });
    std::printf("    %d matching, %lld shown\n", store.totalMatching(), static_cast<long long>(store.visibleItems().size()));
    store.setGenreFilter(QStringLiteral("accion"));
    timeIt("category and genre", 21, [&] { store.recomputeVisible(); });
    std::printf("    %d matching\n", store.totalMatching());
    store.setGenreFilter(std::nullopt);
    store.setSearchText(QStringLiteral("casa"));
    waitFor([&] { return !store.debouncedSearch().isEmpty(); }, 2000);
    timeIt("category and search text \"casa\"", 21, [&] { store.recomputeVisible(); });
    std::printf("    %d matching\n", store.totalMatching());
    return 0;
}
