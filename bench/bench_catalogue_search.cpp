// Times the global search over a catalogue of 200,000 titles (or the count given as the first
// argument, e.g. 1000000) and the rebuild of the catalogue grid for a category of 50,000 entries and
// for every movie, once the catalogue's search index is built; prints the resident memory the
// loaded catalogue and its prepared texts hold, per title.

#include "foundation/JSONStore.h"
#include "foundation/Keychain.h"
#include "foundation/SearchText.h"
#include "model/Playlist.h"
#include "store/AppStore.h"
#include "store/CatalogueCache.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <malloc.h>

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
        item.group.set(&MediaGroup::categoryID,
            kind == MediaKind::movie && position < bigCategory ? QStringLiteral("0") : QString::number(1 + i % 19));
        item.details.set(&MediaDetails::genre, i % 3 ? QStringLiteral("Drama, Acción") : QStringLiteral("Comedia"));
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

// The process's resident bytes, after handing freed memory back to the system.
qint64 statusBytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

qint64 residentBytes()
{
    malloc_trim(0);
    return statusBytes("VmRSS:");
}

// Starts the count of the process's peak resident bytes afresh.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void printResident(const char *what, qint64 bytes, qint64 base, int count)
{
    std::printf("  %-44s %8.1f MB   %6.0f bytes per title\n", what, bytes / 1048576.0, double(bytes - base) / count);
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

    const int count = argc > 1 ? std::max(2, QByteArray(argv[1]).toInt()) : 200000;
    {
        const PlaylistContent content = titles(count, 50000);
        Playlist playlist;
        playlist.name = QStringLiteral("Bench");
        playlist.kind = PlaylistKind::remoteURL;
        JSONStore::writeBytes(
            data.filePath(QStringLiteral("playlists.json")), QJsonDocument(Playlist::listToJson({ playlist }).toArray()).toJson());
        CatalogueCache::write(CatalogueCache::path(playlist.id), content);
    }
    const qint64 base = residentBytes();

    // Parental control has a PIN; it is switched on after the catalogue is shown.
    Keychain::set(QStringLiteral("1234"), QString::fromLatin1(Keychain::parentalPinAccount));

    QElapsedTimer ready;
    ready.start();
    AppStore store;
    if (!waitFor([&] { return store.currentContent() && store.foldedIndex().size() == 2; }, 60000)) {
        std::fprintf(stderr, "the catalogue was not shown\n");
        return 1;
    }
    std::printf("catalogue of %d titles shown with its search index after %lld ms\n", count, static_cast<long long>(ready.elapsed()));
    // The catalogue's other prepared texts arrive on the thread pool just after the index.
    waitFor([] { return false; }, count > 200000 ? 8000 : 1500);
    std::printf("resident memory (growth over the start divided by the titles):\n");
    printResident("catalogue, search index and prepared texts", residentBytes(), base, count);
    // The names' own text blocks as the allocator hands them out (header, text and NUL, rounded
    // to 16 bytes with its 8-byte tag), against what the folded names take.
    const auto blockBytes = [](const QString &text) { return (16 + (text.capacity() + 1) * 2 + 8 + 15) / 16 * 16; };
    qint64 nameBytes = 0;
    // One string per name in a list: the list's slot, and a block of its own unless folding left
    // the name as it was.
    qint64 listBytes = 0;
    for (const QList<MediaItem> &items : store.currentContent()->itemsByKind) {
        for (const MediaItem &item : items) {
            nameBytes += blockBytes(item.name);
            const QString folded = SearchText::fold(item.name);
            listBytes += qint64(sizeof(QString)) + (folded.isSharedWith(item.name) ? 0 : blockBytes(folded));
        }
    }
    qint64 indexBytes = 0;
    for (const FoldedNames &names : store.foldedIndex())
        indexBytes += names.heapBytes();
    std::printf("  %-44s %8.1f bytes per title\n", "folded names (search index)", double(indexBytes) / count);
    std::printf("  %-44s %8.1f bytes per title\n", "the same as one string per name", double(listBytes) / count);
    std::printf("  %-44s %8.1f bytes per title\n", "the names' own text blocks", double(nameBytes) / count);

    std::printf("global search (movies and series, limit 30):\n");
    for (const char *query : { "casa", "noche de papel", "amor 42", "zzz", "de" }) {
        int found = 0;
        timeIt(qPrintable(QStringLiteral("\"%1\"").arg(QLatin1String(query))), 21, [&] {
            const GlobalSearchResult result = store.globalSearch(QLatin1String(query), 30);
            found = result.totalMovies + result.totalSeries;
        });
        std::printf("    %d hits\n", found);
    }

    std::printf("visible list, every movie (\"all\" category):\n");
    store.setSection(AppSection::movies);
    store.setSelectedCategoryID(PlaylistContent::allCategoriesID);
    timeIt("all movies", 21, [&] { store.recomputeVisible(); });
    std::printf("    %d matching, %lld shown\n", store.totalMatching(), static_cast<long long>(store.visibleItems().size()));
    printResident("with every movie selected", residentBytes(), base, count);

    std::printf("visible list, movie category of 50,000 entries:\n");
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

    std::printf("home rows with parental control in force (one category of 19 blocked):\n");
    store.setSearchText(QString());
    AppSettings settings = store.settings();
    settings.parental.enabled = true;
    settings.parental.hideAdult = false;
    settings.parental.blockedCategoryIDs = { QStringLiteral("7") };
    store.setSettings(settings);
    store.rebuildBlocked();
    std::printf("    %lld titles blocked\n", static_cast<long long>(store.blockedItemIDs().size()));
    const qint64 before = residentBytes();
    resetPeak();
    timeIt("rebuild of the library lists and home rows", 5, [&] { store.rebuildLibraries(); });
    std::printf("  %-44s %8.1f MB\n", "peak growth while rebuilding", (statusBytes("VmHWM:") - before) / 1048576.0);
    return 0;
}
