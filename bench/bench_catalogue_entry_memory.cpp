// The memory one catalogue entry takes once its cache file is read, for two shapes of catalogue.
//
//   bench_catalogue_entry_memory [COUNT]     200,000 entries by default
//
// "list" entries carry what an M3U list gives (logo, category, group title, address, guide key,
// number); "panel" entries what a panel's lists give (posters, categories, extensions, ratings,
// years, genres, dates). Each catalogue is written as cache bytes, the bytes are read back, and
// the resident memory the read catalogue holds is divided by the number of entries.

#include "ProcessMeasures.h"

#include "model/PlaylistContent.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimeZone>
#include <QUrl>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

PlaylistContent listCatalogue(int count)
{
    PlaylistContent content;
    QList<MediaItem> items;
    items.reserve(count);
    QList<MediaCategory> categories;
    // As the readers do: the entries of one group share its block.
    MediaGroupPool groups;
    for (int g = 0; g < 40; ++g)
        categories.append({ QStringLiteral("grp-grupo-%1").arg(g), QStringLiteral("Grupo %1 | España").arg(g), MediaKind::live });
    for (int i = 0; i < count; ++i) {
        MediaItem item;
        item.streamID = QString::number(i + 1);
        item.id = QStringLiteral("live-") + item.streamID;
        item.name = QStringLiteral("ES: Canal %1 HD").arg(i + 1);
        item.kind = MediaKind::live;
        item.logo = AddressText::of(QUrl(QStringLiteral("http://logos.example.tv/%1.png").arg(i)));
        item.group = groups.shared(MediaGroup { .categoryID = categories.at(i % 40).id, .groupTitle = categories.at(i % 40).name });
        item.directURL = AddressText::of(QUrl(QStringLiteral("http://panel.example.tv:8080/user/pass/%1.ts").arg(i + 1)));
        item.epgChannelID = QStringLiteral("canal%1.es").arg(i);
        item.number = i + 1;
        items.append(std::move(item));
    }
    content.itemsByKind.insert(QStringLiteral("live"), items);
    content.categoriesByKind.insert(QStringLiteral("live"), categories);
    content.rebuildCounts();
    content.updatedAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    return content;
}

PlaylistContent panelCatalogue(int count)
{
    PlaylistContent content;
    QList<MediaItem> movies;
    QList<MediaItem> series;
    MediaGroupPool groups;
    for (int i = 0; i < count; ++i) {
        MediaItem item;
        const bool movie = i % 5 != 0;
        item.kind = movie ? MediaKind::movie : MediaKind::series;
        item.streamID = QString::number(100000 + i);
        item.id = (movie ? QStringLiteral("movie-") : QStringLiteral("series-")) + item.streamID;
        item.name = QStringLiteral("Película nº %1 (%2) 4K").arg(i + 1).arg(1980 + i % 45);
        item.logo = AddressText::of(QUrl(QStringLiteral("https://image.tmdb.org/t/p/w600_and_h900_bestv2/%1abcdefghijk.jpg").arg(i)));
        MediaGroup group { .categoryID = QString::number(1001 + i % 60) };
        if (movie)
            group.containerExtension = i % 4 ? QStringLiteral("mkv") : QStringLiteral("mp4");
        item.group = groups.shared(std::move(group));
        item.number = i + 1;
        item.rating = (i % 90) / 10.0 + 1;
        item.details.set(&MediaDetails::year, QString::number(1980 + i % 45));
        if (!movie) {
            item.details.set(&MediaDetails::genre, QStringLiteral("Drama, Acción"));
            item.details.set(&MediaDetails::plot, QStringLiteral("Una familia se enfrenta a su pasado."));
        }
        item.addedAt = 1600000000 + i * 37;
        (movie ? movies : series).append(std::move(item));
    }
    content.itemsByKind.insert(QStringLiteral("movie"), movies);
    content.itemsByKind.insert(QStringLiteral("series"), series);
    content.rebuildCounts();
    content.updatedAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    return content;
}

void measure(const char *shape, const PlaylistContent &generated, int count)
{
    QByteArray bytes = generated.toJsonBytes();
    bytes.reserve(bytes.size() + 64);
    const double before = double(residentBytes());
    QElapsedTimer clock;
    clock.start();
    std::optional<PlaylistContent> read = PlaylistContent::fromJsonBytes(bytes);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    const double after = double(residentBytes());
    std::printf("%-6s %7d entries   cache %6.1f MB   read %7.1f ms   %6.0f bytes per entry\n", shape, count, double(bytes.size()) / 1e6,
        ms, (after - before) / count);
    if (!read)
        std::printf("  the cache bytes could not be read\n");
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::stoi(argv[1]) : 200000;
    std::printf("sizeof(MediaItem) = %zu bytes\n", sizeof(MediaItem));
    measure("list", listCatalogue(count), count);
    measure("panel", panelCatalogue(count), count);
    return 0;
}
