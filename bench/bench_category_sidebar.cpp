// Times the category sidebar over 2,000 live categories: one keystroke in its filter (the store's
// filtering and the rows that leave and come), and the counts of every row.

#include "app/shell/CategoryListModel.h"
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

// Prints one aligned result row: the step padded to 44 columns and its time in milliseconds with
// three decimals.
void report(const char *step, double milliseconds)
{
    std::printf("  %-44s %8.3f ms\n", step, milliseconds);
}

// Category names pair a country with a word and the index; with 8 of each, category 13 takes
// countries[13 % 8] and words[(13 / 8) % 8] and is named "UK | Noticias 13".
const QStringList words { QStringLiteral("Deportes"), QStringLiteral("Noticias"), QStringLiteral("Películas"),
    QStringLiteral("Música"), QStringLiteral("Infantil"), QStringLiteral("Documentales"), QStringLiteral("Acción"),
    QStringLiteral("Series") };
const QStringList countries { QStringLiteral("ES"), QStringLiteral("MX"), QStringLiteral("AR"), QStringLiteral("CO"),
    QStringLiteral("US"), QStringLiteral("UK"), QStringLiteral("FR"), QStringLiteral("DE") };

// Only the live kind gets categories and items; every other kind still gets an empty list of each,
// so every kind key is present. Category IDs start at 1, item IDs are "live-c-i", and channel
// names repeat in every category.
PlaylistContent catalogue(int categoryCount, int itemsPerCategory)
{
    PlaylistContent content;
    for (MediaKind kind : allMediaKinds()) {
        content.itemsByKind.insert(mediaKindRaw(kind), {});
        content.categoriesByKind.insert(mediaKindRaw(kind), {});
    }
    // These references into the two hashes stay valid because no key is inserted into either hash
    // while they are in use.
    QList<MediaItem> &live = content.itemsByKind[QStringLiteral("live")];
    QList<MediaCategory> &categories = content.categoriesByKind[QStringLiteral("live")];
    for (int c = 0; c < categoryCount; ++c) {
        const QString id = QString::number(c + 1);
        categories.append({ id,
            QStringLiteral("%1 | %2 %3").arg(countries.at(c % countries.size()), words.at((c / 8) % words.size())).arg(c),
            MediaKind::live });
        for (int i = 0; i < itemsPerCategory; ++i) {
            MediaItem item;
            item.id = QStringLiteral("live-%1-%2").arg(c).arg(i);
            item.streamID = item.id;
            item.name = QStringLiteral("Canal %1").arg(i);
            item.kind = MediaKind::live;
            item.group.set(&MediaGroup::categoryID, id);
            live.append(item);
        }
    }
    // Runs once, after every item has been appended.
    content.rebuildCounts();
    content.updatedAt = QDateTime::currentDateTimeUtc();
    return content;
}

// Passes the round number to the work so that it can cycle through inputs, and returns the mean
// per round: 80 rounds taking 40 ms in all give 0.5 ms.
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
    QTemporaryDir folder;
    qputenv("NABRIO_DATA_DIR", folder.path().toUtf8());
    QCoreApplication app(argc, argv);
    Keychain::setBackend(std::make_shared<MemoryKeychain>());
    // A non-numeric argument makes toInt return 0, giving a catalogue with no categories.
    const int categoryCount = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;

    Playlist playlist;
    playlist.name = QStringLiteral("Bench");
    playlist.kind = PlaylistKind::remoteURL;
    // The playlist list and its cached catalogue are written before the store is constructed, so
    // both are on disk when it starts.
    JSONStore::write(AppPaths::file(QStringLiteral("playlists.json")), Playlist::listToJson({ playlist }));
    CatalogueCache::write(CatalogueCache::path(playlist.id), catalogue(categoryCount, 10));
    AppStore store;
    QElapsedTimer waited;
    waited.start();
    // The same timer also bounds the two-second wait below, so if loading takes more than two
    // seconds that wait does not run at all.
    while (!store.content().contains(playlist.id) && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!store.content().contains(playlist.id)) {
        std::fprintf(stderr, "the catalogue did not load\n");
        return 1;
    }
    // The section is switched to live before the model is built.
    store.setSection(AppSection::live);
    // The folded category names are worked out in the background once the catalogue shows.
    while (waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    CategoryListModel model(&store);
    std::printf("%d live categories, %lld rows\n", categoryCount, qlonglong(model.rowCount()));

    // Typing "mx | mus" and deleting it again, one character at a time.
    const QString typed = QStringLiteral("mx | mus");
    QStringList steps;
    // Steps run "m", "mx", ... up to "mx | mus" (8 steps), then "mx | mu" back down to "" (8
    // more): 16 steps, cycled five times below for 80 rounds.
    for (qsizetype n = 1; n <= typed.size(); ++n)
        steps.append(typed.left(n));
    for (qsizetype n = typed.size() - 1; n >= 0; --n)
        steps.append(typed.left(n));
    report("filter keystroke (typing and deleting)", averageMs(int(steps.size()) * 5, [&](int round) {
        store.setCategoryFilter(steps.at(round % steps.size()));
    }));
    store.setCategoryFilter(QString());
    // Twenty rounds alternate between "m" and an empty filter, ten of each.
    report("filter keystroke, \"m\" and back to empty", averageMs(20, [&](int round) {
        store.setCategoryFilter(round % 2 == 0 ? QStringLiteral("m") : QString());
    }));
    // The filter is set once outside the timing, so only the filtering call is measured and no
    // rows change during it; its result is discarded.
    store.setCategoryFilter(QStringLiteral("mus"));
    report("filteredCategories() alone (\"mus\")", averageMs(50, [&](int) { store.filteredCategories(); }));
    store.setCategoryFilter(QString());

    // Accumulates over all 20 rounds, so the printed figure is 20 times the sum of one pass over
    // the rows.
    qint64 total = 0;
    report("counts of every row", averageMs(20, [&](int) {
        for (int row = 0; row < model.rowCount(); ++row)
            total += model.index(row).data(CategoryListModel::CountRole).toLongLong();
    }));
    std::printf("  (%lld items counted)\n", qlonglong(total));
    return 0;
}
