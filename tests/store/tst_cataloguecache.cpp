/*
 * Checks the on-disk catalogue cache: writing then reading gives back equal content, damaged or
 * missing files read as nothing, and files are named after the playlist id and readable by the
 * owner only. The full sample item fills every field with text and numbers that are easy to get
 * wrong in JSON.
 */
#include "StoreTestSupport.h"
#include "TestEnvironment.h"

#include "store/CatalogueCache.h"

#include <QFileInfo>
#include <QTest>

using namespace StoreTest;

class CatalogueCacheTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;

    static MediaItem fullItem()
    {
        // Quotes, a non-ASCII star, a percent-encoded query, and a plot with a newline, tab and
        // backslash test escaping. The number 9007199254740993 is 2^53+1, which a double cannot
        // hold exactly, so the round trip also proves that large integers stay exact.
        MediaItem entry = item(MediaKind::movie, QStringLiteral("42"), QStringLiteral("Película \"con\" comillas ★"), QStringLiteral("7"));
        entry.logo = AddressText::of(QUrl(QStringLiteral("http://img.example.com/posters/42.jpg?size=large&x=%C3%A9")));
        entry.group.set(&MediaGroup::groupTitle, QStringLiteral("Cine español"));
        entry.directURL = AddressText::of(QUrl(QStringLiteral("https://cdn.example.com/movie/42.mkv")));
        entry.group.set(&MediaGroup::containerExtension, QStringLiteral("mkv"));
        entry.epgChannelID = QStringLiteral("cine.es");
        entry.number = 9007199254740993LL;
        entry.rating = 7.25;
        entry.details.edit().plot = QStringLiteral("Línea uno\nlínea dos\t\\ fin");
        entry.details.edit().year = QStringLiteral("2021");
        entry.details.edit().cast = QStringLiteral("Ana, Luis");
        entry.details.edit().director = QStringLiteral("Marta");
        entry.details.edit().genre = QStringLiteral("Drama");
        entry.details.edit().durationSeconds = 5400.5;
        entry.addedAt = 1700000017;
        entry.details.edit().backdrop = AddressText::of(QUrl(QStringLiteral("http://img.example.com/backdrops/42.jpg")));
        return entry;
    }

private Q_SLOTS:
    void readsBackWhatItWrites()
    {
        PlaylistContent content = catalogue({ fullItem(), item(MediaKind::live, QStringLiteral("1"), QStringLiteral("Canal"), QString()) });
        content.categoriesByKind[QStringLiteral("movie")]
            = { MediaCategory { QStringLiteral("7"), QStringLiteral("Cine"), MediaKind::movie } };
        const QString path = AppPaths::file(QStringLiteral("cache-roundtrip.json"));
        QVERIFY(CatalogueCache::write(path, content));
        // The whole content, categories included, must compare equal after the round trip.
        QCOMPARE(CatalogueCache::read(path), std::optional(content));
    }

    void unreadableFileReadsAsNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("{\"itemsByKind\": ");
        // Valid JSON whose only item lacks a name; the whole file must read as nothing rather than
        // as a partial catalogue.
        QTest::newRow("an item without its name")
            << QByteArray("{\"categoriesByKind\": {}, \"categoryCounts\": {}, \"updatedAt\": \"2026-01-01T00:00:00Z\","
                          " \"itemsByKind\": {\"live\": [{\"id\": \"live-1\", \"streamID\": \"1\", \"kind\": \"live\"}]}}");
    }

    void unreadableFileReadsAsNothing()
    {
        QFETCH(QByteArray, bytes);
        writeFile(QStringLiteral("cache-bad.json"), bytes);
        QCOMPARE(CatalogueCache::read(AppPaths::file(QStringLiteral("cache-bad.json"))), std::nullopt);
    }

    void missingFileReadsAsNothing() { QCOMPARE(CatalogueCache::read(AppPaths::file(QStringLiteral("cache-nothing.json"))), std::nullopt); }

    void fileIsNamedAfterThePlaylistAndOwnerOnly()
    {
        const QUuid id = QUuid::fromString(QStringLiteral("6f1c9f00-0000-4000-8000-00000000abcd"));
        // A lowercase id still gives an uppercase, brace-free name.
        QCOMPARE(CatalogueCache::fileName(id), QStringLiteral("cache-6F1C9F00-0000-4000-8000-00000000ABCD.json"));
        const PlaylistContent content = catalogue({ fullItem() });
        QVERIFY(CatalogueCache::write(CatalogueCache::path(id), content));
        QCOMPARE(CatalogueCache::read(CatalogueCache::path(id)), std::optional(content));
        const QFileDevice::Permissions permissions = QFileInfo(CatalogueCache::path(id)).permissions();
        // No group or other read or write bit may be set on the written file.
        QVERIFY(!(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther)));
    }
};

QTEST_GUILESS_MAIN(CatalogueCacheTest)
#include "tst_cataloguecache.moc"
