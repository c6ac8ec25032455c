// Times building the store's lookup of a catalogue's items by identifier and of its series by name,
// and the memory the lookup holds beside the catalogue, for a catalogue of N entries (1,000,000
// unless --entries says otherwise): half live channels, the rest movies and series, with panel-like
// identifiers. Also times a million look-ups of known and unknown identifiers.
//
//   bench_catalogue_lookup [--entries N]
//
// Run it on one core (`taskset -c 2 bench_catalogue_lookup`) for steady figures.

#include "ProcessMeasures.h"

#include "store/CatalogueLookup.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace {

PlaylistContent catalogue(int count)
{
    PlaylistContent content;
    QHash<MediaKind, QList<MediaItem>> lists;
    for (int i = 0; i < count; ++i) {
        const MediaKind kind = i % 2 ? MediaKind::live : (i % 4 ? MediaKind::movie : MediaKind::series);
        MediaItem item;
        item.id = mediaKindRaw(kind) + QLatin1Char('-') + QString::number(100000 + i * 7);
        item.name = QStringLiteral("Título número %1 de la lista").arg(i);
        item.kind = kind;
        lists[kind].append(std::move(item));
    }
    for (MediaKind kind : allMediaKinds())
        content.itemsByKind.insert(mediaKindRaw(kind), lists.value(kind));
    return content;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int entries = 1'000'000;
    const QStringList arguments = app.arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--entries")); at >= 0 && at + 1 < arguments.size())
        entries = arguments.at(at + 1).toInt();

    const PlaylistContent content = catalogue(entries);
    QStringList probes;
    probes.reserve(entries);
    for (int i = 0; i < entries; ++i) {
        const MediaKind kind = i % 2 ? MediaKind::live : (i % 4 ? MediaKind::movie : MediaKind::series);
        // Every second probe names no item.
        probes.append(mediaKindRaw(kind) + QLatin1Char('-') + QString::number(100000 + i * 7 + (i % 2 ? 0 : 3)));
    }

    const double before = double(residentBytes());
    QElapsedTimer timer;
    timer.start();
    std::shared_ptr<const CatalogueLookup> lookup = CatalogueLookup::build(content);
    const double buildMs = double(timer.nsecsElapsed()) / 1e6;
    const double held = double(residentBytes()) - before;

    timer.restart();
    qsizetype found = 0;
    for (const QString &id : std::as_const(probes))
        found += lookup->item(id) != nullptr;
    const double findMs = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    const MediaItem *series = lookup->seriesNamed(QStringLiteral("título número 0 de la lista"));
    const double seriesMs = double(timer.nsecsElapsed()) / 1e6;

    std::printf("entries                 %d\n", entries);
    std::printf("build                   %.1f ms\n", buildMs);
    std::printf("held beside catalogue   %.1f MB (%.1f B/entry)\n", held / 1e6, held / entries);
    std::printf("%d look-ups            %.1f ms (%lld found)\n", entries, findMs, qlonglong(found));
    std::printf("one series by name      %.3f ms (%s)\n", seriesMs, series ? "found" : "missing");
    return found == entries / 2 && series ? 0 : 1;
}
