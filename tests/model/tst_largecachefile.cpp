// A catalogue cache of many entries read where it lies: the pages already read go back to the system
// while the rest is read, and what is read is the same as from the bytes in memory or as a JSON tree.

#include "model/PlaylistContent.h"
#include "model/PlaylistContentBytes.h"

#include "../../bench/CatalogueGenerator.h"

#include "foundation/JSONStore.h"

#include "TestEnvironment.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Many live entries whose shared texts hold escapes, so that the texts shared among them are read
// from the parser's own buffer as well as from the file.
QByteArray escapedDocument(int entries)
{
    QByteArray items;
    for (int i = 0; i < entries; ++i) {
        if (i > 0)
            items += ",\n";
        const QByteArray n = QByteArray::number(i);
        items += "{\"id\":\"live-" + n + "\",\"streamID\":\"" + n + "\",\"name\":\"Canal \\u00e9 " + n
            + "\",\"kind\":\"live\",\"categoryID\":\"" + QByteArray::number(i % 3) + "\",\"groupTitle\":\"Deportes \\u00e9 \\\""
            + QByteArray::number(i % 5) + "\\\"\",\"logo\":\"http://img.example.com/" + n + ".png\"}";
    }
    return "{\"categoriesByKind\":{\"live\":[{\"id\":\"1\",\"name\":\"Uno\",\"kind\":\"live\"}]},\"categoryCounts\":{\"live|1\":1},"
           "\"itemsByKind\":{\"live\":["
        + items + "]},\"updatedAt\":\"2026-03-05T10:00:07Z\"}";
}

} // namespace

class LargeCacheFileTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;

private Q_SLOTS:
    void manyEntriesReadAsWritten_data()
    {
        QTest::addColumn<int>("entries");
        QTest::newRow("under one hand-back") << 2000;
        QTest::newRow("several hand-backs per kind") << 40000;
    }

    void manyEntriesReadAsWritten()
    {
        QFETCH(int, entries);
        const PlaylistContent written = generatedCatalogue(entries);
        const QString path = m_data.path() + QStringLiteral("/cache-large.json");
        QVERIFY(JSONStore::writeBytes(path, written.toJsonBytes()));
        const std::optional<PlaylistContent> read = PlaylistContentBytes::readFile(path);
        QVERIFY(read);
        QCOMPARE(read->items(MediaKind::live).size(), written.items(MediaKind::live).size());
        QVERIFY(*read == written);
        QCOMPARE(read->toJsonBytes(), written.toJsonBytes());
    }

    void sharedTextsWithEscapesReadAsTheTreeReaderReadsThem()
    {
        const QByteArray bytes = escapedDocument(9000);
        const QString path = m_data.path() + QStringLiteral("/cache-escaped.json");
        QVERIFY(JSONStore::writeBytes(path, bytes));
        const std::optional<PlaylistContent> read = PlaylistContentBytes::readFile(path);
        QVERIFY(read);
        const QJsonDocument tree = QJsonDocument::fromJson(bytes);
        QVERIFY(tree.isObject());
        const std::optional<PlaylistContent> expected = PlaylistContent::fromJson(tree.object());
        QVERIFY(expected);
        const QList<MediaItem> items = read->items(MediaKind::live);
        QCOMPARE(items.size(), 9000);
        QCOMPARE(items.last().group->groupTitle, QStringLiteral("Deportes é \"4\""));
        QVERIFY(*read == *expected);
        QCOMPARE(PlaylistContentBytes::read(bytes), expected);
    }
};

QTEST_GUILESS_MAIN(LargeCacheFileTest)
#include "tst_largecachefile.moc"
