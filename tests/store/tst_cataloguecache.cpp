#include "StoreTestSupport.h"
#include "TestEnvironment.h"

#include "store/CatalogueCache.h"

#include <QFileInfo>
#include <QTest>

using namespace StoreTest;

// The fast reader of the catalogue cache must read exactly what the record's own strict JSON
// reader reads, and refuse exactly what it refuses.
class CatalogueCacheTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;

    static MediaItem fullItem()
    {
        MediaItem entry = item(MediaKind::movie, QStringLiteral("42"), QStringLiteral("Película \"con\" comillas ★"), QStringLiteral("7"));
        entry.logo = QUrl(QStringLiteral("http://img.example.com/posters/42.jpg?size=large&x=%C3%A9"));
        entry.groupTitle = QStringLiteral("Cine español");
        entry.directURL = QUrl(QStringLiteral("https://cdn.example.com/movie/42.mkv"));
        entry.containerExtension = QStringLiteral("mkv");
        entry.epgChannelID = QStringLiteral("cine.es");
        entry.number = 9007199254740993LL;
        entry.rating = 7.25;
        entry.plot = QStringLiteral("Línea uno\nlínea dos\t\\ fin");
        entry.year = QStringLiteral("2021");
        entry.cast = QStringLiteral("Ana, Luis");
        entry.director = QStringLiteral("Marta");
        entry.genre = QStringLiteral("Drama");
        entry.durationSeconds = 5400.5;
        entry.addedAt = 1700000017;
        entry.backdrop = QUrl(QStringLiteral("http://img.example.com/backdrops/42.jpg"));
        return entry;
    }

    static QByteArray withItem(const QByteArray &itemJson)
    {
        return "{\"categoriesByKind\": {}, \"categoryCounts\": {}, \"updatedAt\": \"2026-01-01T00:00:00Z\", \"itemsByKind\": {\"movie\": ["
            + itemJson + "]}}";
    }

private Q_SLOTS:
    void readsBackWhatTheCatalogueWrites()
    {
        PlaylistContent content = catalogue({ fullItem(), item(MediaKind::live, QStringLiteral("1"), QStringLiteral("Canal"), QString()) });
        content.categoriesByKind[QStringLiteral("movie")]
            = { MediaCategory { QStringLiteral("7"), QStringLiteral("Cine"), MediaKind::movie } };
        const QByteArray bytes = content.toJsonBytes();
        const std::optional<PlaylistContent> read = CatalogueCache::decode(bytes);
        QVERIFY(read);
        QCOMPARE(*read, content);
        QCOMPARE(*read, *PlaylistContent::fromJsonBytes(bytes));
    }

    void readsAsTheStrictReaderDoes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        const QByteArray minimal = "{\"id\": \"movie-1\", \"streamID\": \"1\", \"name\": \"Uno\", \"kind\": \"movie\"";
        QTest::newRow("only the four required fields") << withItem(minimal + "}") << true;
        QTest::newRow("unknown keys are ignored") << withItem(minimal + ", \"extra\": {\"a\": [1, 2]}}") << true;
        QTest::newRow("an optional null reads as absent") << withItem(minimal + ", \"logo\": null, \"rating\": null}") << true;
        QTest::newRow("escaped texts") << withItem(
            "{\"id\": \"movie-1\", \"streamID\": \"1\", \"name\": \"A\\u00e9\\\"\\\\\\n\\ud83c\\udfac\", \"kind\": \"movie\"}")
                                       << true;
        QTest::newRow("whole number written with a zero fraction") << withItem(minimal + ", \"number\": 3.0}") << true;
        QTest::newRow("integral decimal in a number field") << withItem(minimal + ", \"rating\": 8}") << true;
        QTest::newRow("a required field missing") << withItem("{\"id\": \"movie-1\", \"streamID\": \"1\", \"kind\": \"movie\"}") << false;
        QTest::newRow("a required field null") << withItem(
            "{\"id\": \"movie-1\", \"streamID\": \"1\", \"name\": null, \"kind\": \"movie\"}")
                                               << false;
        QTest::newRow("a capitalised kind") << withItem(
            "{\"id\": \"movie-1\", \"streamID\": \"1\", \"name\": \"Uno\", \"kind\": \"Movie\"}")
                                            << false;
        QTest::newRow("a number given as text") << withItem(minimal + ", \"rating\": \"8.1\"}") << false;
        QTest::newRow("a whole number with a fraction") << withItem(minimal + ", \"number\": 3.5}") << false;
        QTest::newRow("an empty address") << withItem(minimal + ", \"logo\": \"\"}") << false;
        QTest::newRow("an address of the wrong kind") << withItem(minimal + ", \"backdrop\": 5}") << false;
        QTest::newRow("an item that is not an object") << withItem("\"movie-1\"") << false;
        QTest::newRow("a list that is not an array") << QByteArray(
            "{\"categoriesByKind\": {}, \"categoryCounts\": {}, \"updatedAt\": \"2026-01-01T00:00:00Z\", \"itemsByKind\": {\"movie\": {}}}")
                                                     << false;
        QTest::newRow("a count that is not whole") << QByteArray("{\"categoriesByKind\": {}, \"itemsByKind\": {}, \"categoryCounts\": "
                                                                 "{\"live|1\": 1.5}, \"updatedAt\": \"2026-01-01T00:00:00Z\"}")
                                                   << false;
        QTest::newRow("a category without its kind") << QByteArray(
            "{\"itemsByKind\": {}, \"categoryCounts\": {}, \"updatedAt\": \"2026-01-01T00:00:00Z\", \"categoriesByKind\": {\"live\": "
            "[{\"id\": \"1\", \"name\": \"A\"}]}}") << false;
        QTest::newRow("no update time") << QByteArray("{\"categoriesByKind\": {}, \"itemsByKind\": {}, \"categoryCounts\": {}}") << false;
        QTest::newRow("an update time that is no date")
            << QByteArray("{\"categoriesByKind\": {}, \"itemsByKind\": {}, \"categoryCounts\": {}, \"updatedAt\": \"ayer\"}") << false;
        QTest::newRow("content after the object") << QByteArray(
            "{\"categoriesByKind\": {}, \"itemsByKind\": {}, \"categoryCounts\": {}, \"updatedAt\": \"2026-01-01T00:00:00Z\"} {}")
                                                  << false;
        QTest::newRow("cut short") << withItem(minimal + "}").chopped(3) << false;
        QTest::newRow("an array at the top") << QByteArray("[]") << false;
        QTest::newRow("nothing at all") << QByteArray() << false;
    }

    void readsAsTheStrictReaderDoes()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        const std::optional<PlaylistContent> fast = CatalogueCache::decode(json);
        const std::optional<PlaylistContent> strict = PlaylistContent::fromJsonBytes(json);
        QCOMPARE(strict.has_value(), readable);
        QCOMPARE(fast.has_value(), readable);
        if (readable)
            QCOMPARE(*fast, *strict);
    }

    void missingFileReadsAsNothing() { QCOMPARE(CatalogueCache::read(AppPaths::file(QStringLiteral("cache-nothing.json"))), std::nullopt); }

    void fileIsNamedAfterThePlaylistAndOwnerOnly()
    {
        const QUuid id = QUuid::fromString(QStringLiteral("6f1c9f00-0000-4000-8000-00000000abcd"));
        QCOMPARE(CatalogueCache::fileName(id), QStringLiteral("cache-6F1C9F00-0000-4000-8000-00000000ABCD.json"));
        const PlaylistContent content = catalogue({ fullItem() });
        QVERIFY(CatalogueCache::write(CatalogueCache::path(id), content));
        QCOMPARE(CatalogueCache::read(CatalogueCache::path(id)), std::optional(content));
        const QFileDevice::Permissions permissions = QFileInfo(CatalogueCache::path(id)).permissions();
        QVERIFY(!(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther)));
    }
};

QTEST_GUILESS_MAIN(CatalogueCacheTest)
#include "tst_cataloguecache.moc"
