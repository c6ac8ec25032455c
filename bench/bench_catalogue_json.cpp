// Writes a 200,000-entry catalogue cache and reads it back, printing the time of each step.

#include "CatalogueGenerator.h"

#include "foundation/JSONStore.h"
#include "model/PlaylistContent.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

void report(const char *step, qint64 milliseconds)
{
    // The step name is padded to 34 columns so the times line up, and the qint64 is cast to long
    // long so that it matches %lld whatever type qint64 is on the platform.
    std::printf("  %-34s %6lld ms\n", step, static_cast<long long>(milliseconds));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // QByteArray::toInt gives 0 for text that is not a number, so the count comes only from a
    // numeric first argument.
    const int itemCount = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cache-bench.json"));

    QElapsedTimer timer;
    timer.start();
    const PlaylistContent content = generatedCatalogue(itemCount);
    std::printf("catalogue of %d entries\n", itemCount);
    // QElapsedTimer::restart returns the milliseconds since the last start or restart and starts
    // again, so each report covers only the step just before it.
    report("generate", timer.restart());

    const QByteArray bytes = content.toJsonBytes();
    report("encode (toJsonBytes)", timer.restart());
    if (!JSONStore::writeBytes(path, bytes)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    report("write file (atomic)", timer.restart());
    std::printf("  file size %.1f MB\n", bytes.size() / 1e6);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray read = file.readAll();
    report("read file", timer.restart());
    const std::optional<PlaylistContent> back = PlaylistContent::fromJsonBytes(read);
    report("decode (fromJsonBytes)", timer.restart());
    // The decoded catalogue is compared whole with the one that was encoded, and a mismatch or a
    // failed decode exits with 1.
    if (!back || !(*back == content)) {
        std::fprintf(stderr, "the catalogue did not survive the round trip\n");
        return 1;
    }
    // The clock was last restarted after decoding, so this figure is the time of the comparison
    // above.
    report("compare", timer.restart());
    return 0;
}
