// The metadata service's hot paths: turning catalogue names into search keys, answering from
// memory, and loading and saving a full cache file.
#include "foundation/Keychain.h"
#include "foundation/StoreTimer.h"
#include "metadata/TMDBCacheFile.h"
#include "metadata/TMDBService.h"
#include "metadata/TitleKey.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// StoreTimer that never fires on its own: start and stop only flip the active flag, and fire()
// clears the flag before emitting timeout. The bench therefore decides exactly when the service's
// timed work runs.
class HandTimer final : public StoreTimer
{
public:
    void start(std::chrono::milliseconds) override { m_active = true; }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void fire()
    {
        m_active = false;
        Q_EMIT timeout();
    }

private:
    bool m_active = false;
};

// Gives each name one of seven shapes, chosen by i % 7. For i = 23: title "Casa Sombra 23", shape
// "4K - %1 %2 Dual Audio 1080p", and %2 becomes 1950 + 23 % 70 = 1973, giving "4K - Casa Sombra 23
// 1973 Dual Audio 1080p". Multiples of 3 are series; all others are movies.
QList<MediaItem> catalogue(int count)
{
    static const char *const shapes[] = {
        "ES | %1 %2", "%1 (%2) [4K]", "4K - %1 %2 Dual Audio 1080p", "%1 (US)", "%1 %2 (%3)", "FHD – %1 Castellano %3", "%1",
    };
    static const char *const words[] = { "Luna", "Río", "Sombra", "Casa", "Cartón", "Faro", "Noche", "Marea", "Duna", "Eco" };
    QList<MediaItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString title = QString::fromUtf8(words[i % 10]) + QLatin1Char(' ') + QString::fromUtf8(words[(i / 10) % 10])
            + QLatin1Char(' ') + QString::number(i);
        MediaItem item;
        item.id = QStringLiteral("movie-%1").arg(i);
        item.kind = i % 3 ? MediaKind::movie : MediaKind::series;
        item.name = QString::fromUtf8(shapes[i % 7])
                        .replace(QLatin1String("%1"), title)
                        .replace(QLatin1String("%2"), QString::number(1950 + i % 70))
                        .replace(QLatin1String("%3"), QString::number(1951 + i % 70));
        item.details.set(&MediaDetails::year, QStringLiteral("2001-05-01"));
        items.append(item);
    }
    return items;
}

// Fills every field, including 15 cast members and a 400-character overview, so each cached title
// has a full-sized encoding.
TMDBTitle completeTitle(qint64 id)
{
    TMDBTitle title;
    title.id = id;
    title.title = QStringLiteral("Título %1").arg(id);
    title.overview = QString(400, QLatin1Char('x'));
    title.tagline = QStringLiteral("Una frase");
    title.poster = QUrl(QStringLiteral("https://image.tmdb.org/t/p/w500/abcdefghijklmnop%1.jpg").arg(id));
    title.backdrop = QUrl(QStringLiteral("https://image.tmdb.org/t/p/w1280/abcdefghijklmnop%1.jpg").arg(id));
    title.genres = { QStringLiteral("Drama"), QStringLiteral("Aventura") };
    title.runtime = 100;
    title.year = QStringLiteral("1999");
    title.rating = 7.5;
    for (int i = 0; i < 15; ++i)
        title.cast.append(TMDBPerson { i, QStringLiteral("Persona %1").arg(i), QStringLiteral("Papel"),
                                       QUrl(QStringLiteral("https://image.tmdb.org/t/p/w185/p%1.jpg").arg(i)) });
    title.directors = { QStringLiteral("Directora") };
    title.complete = true;
    title.voteCount = 1234;
    title.trailerKey = QStringLiteral("abcdefghijk");
    title.trailerKeys = QStringList { QStringLiteral("abcdefghijk"), QStringLiteral("bcdefghijkl") };
    title.detailsVersion = 3;
    return title;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Keychain::setBackend(std::make_shared<MemoryKeychain>());
    const QList<MediaItem> items = catalogue(200000);

    QElapsedTimer clock;
    clock.start();
    qsizetype keyChars = 0;
    // Key lengths are summed and printed so every query result is read; names that give no query
    // add nothing.
    for (const MediaItem &item : items) {
        if (const std::optional<TitleKey::Query> query = TitleKey::query(item))
            keyChars += query->key.size();
    }
    // Nanoseconds per name divided by 1000 give microseconds.
    const double perName = double(clock.nsecsElapsed()) / items.size() / 1000.0;
    std::printf("clean + query: %.2f us per name over %lld names (target < 5 us; %lld key characters)\n", perName,
                qlonglong(items.size()), qlonglong(keyChars));

    QTemporaryDir folder;
    TMDBCacheContent content;
    // The first 6,000 catalogue names are keyed by their query key; names without a query are
    // skipped.
    for (int i = 0; i < 6000; ++i) {
        const std::optional<TitleKey::Query> query = TitleKey::query(items.at(i));
        if (query)
            content.titles.insert(query->key, completeTitle(i));
    }
    for (int i = 0; i < 2000; ++i)
        content.misses.insert(QStringLiteral("movie|desconocida %1|").arg(i));
    const QByteArray encoded = TMDBCacheFile::encode(content);
    {
        QFile file(folder.path() + QStringLiteral("/tmdb-cache.json"));
        file.open(QIODevice::WriteOnly);
        file.write(encoded);
    }

    // Shared so the factory lambda copied into Options and this function see one list. The service
    // owns the timers; the list only points at them.
    auto timers = std::make_shared<std::vector<HandTimer *>>();
    clock.restart();
    // Construction is what gets timed as the load of the cache file in `folder`.
    auto service = std::make_unique<TMDBService>(TMDBService::Options { folder.path(), [timers] {
                                                                           auto timer = std::make_unique<HandTimer>();
                                                                           timers->push_back(timer.get());
                                                                           return std::unique_ptr<StoreTimer>(std::move(timer));
                                                                       } });
    const double loadMs = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    // Parsing the same bytes alone shows how much of the load is JSON parsing.
    const QJsonDocument parsedOnly = QJsonDocument::fromJson(encoded);
    const double parseMs = double(clock.nsecsElapsed()) / 1e6;
    std::printf("of which JSON parsing alone: %.1f ms\n", parseMs);
    std::printf("load: %.1f ms for %d titles, %.1f MB (target < 150 ms)\n", loadMs, service->titleCount(),
                double(encoded.size()) / 1e6);

    clock.restart();
    int hits = 0;
    for (const MediaItem &item : items)
        hits += service->cached(item) ? 1 : 0;
    std::printf("cached: %.2f us per name over %lld names, %d in memory\n", double(clock.nsecsElapsed()) / items.size() / 1000.0,
                qlonglong(items.size()), hits);

    clock.restart();
    // Fires the first timer the factory made. mainMs covers only the work done before that call
    // returns.
    timers->front()->fire();
    const double mainMs = double(clock.nsecsElapsed()) / 1e6;
    // Blocks until the background write is done; totalMs therefore includes mainMs.
    service->waitForWrites();
    const double totalMs = double(clock.nsecsElapsed()) / 1e6;
    std::printf("save: main thread %.3f ms (target < 5 ms), encoded and written in the background in %.1f ms\n", mainMs, totalMs);
    return 0;
}
