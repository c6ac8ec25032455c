// Reading a catalogue cache: the file is read where it lies, the many entries that carry the same short text
// share one copy of it, and an entry's panel identifier shares the text of its identifier.

#include "model/PlaylistContent.h"
#include "model/PlaylistContentBytes.h"

#include "../../bench/CatalogueGenerator.h"

#include "foundation/JSONStore.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTest>

namespace {

// Builds a whole cache with one live category; liveItems fills the live array, and moreLists, when
// given, is put straight after that array's closing bracket so a test can add more kind lists
// inside itemsByKind.
QByteArray document(const QByteArray &liveItems, const QByteArray &moreLists = {})
{
    return R"({"categoriesByKind":{"live":[{"id":"1","name":"Uno","kind":"live"}]},"categoryCounts":{"live|1":1},)"
           R"("itemsByKind":{"live":[)"
        + liveItems + "]" + moreLists + R"(},"updatedAt":"2026-03-05T10:00:07Z"})";
}

QByteArray item(const QByteArray &id, const QByteArray &streamID, const QByteArray &more = {})
{
    // more is appended raw before the closing brace, so a non-empty more must start with a comma.
    return R"({"id":")" + id + R"(","streamID":")" + streamID + R"(","name":"N","kind":"live")" + more + "}";
}

// The same bytes as the program's reader of JSON trees reads them.
std::optional<PlaylistContent> readAsTree(const QByteArray &bytes)
{
    const QJsonDocument parsed = QJsonDocument::fromJson(bytes);
    // A document that fails to parse gives nullopt, so a failed byte read can be compared with it
    // too.
    return parsed.isNull() ? std::nullopt : PlaylistContent::fromJson(parsed.object());
}

} // namespace

class CatalogueCacheReadingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Two entries carry the same five texts, one of them with an escape, and a third carries none
    // of them. Equal data pointers show the reader kept one copy of each text.
    void repeatedShortTextsShareOneCopy()
    {
        const QByteArray shared = R"(,"categoryID":"12","groupTitle":"Deportes \u00e9","containerExtension":"mkv","year":"2020","genre":"Drama")";
        const QByteArray bytes = document(item("live-1", "1", shared) + "," + item("live-2", "2", shared) + "," + item("live-3", "3"));
        const std::optional<PlaylistContent> content = PlaylistContent::fromJsonBytes(bytes);
        QVERIFY(content);
        const QList<MediaItem> items = content->items(MediaKind::live);
        QCOMPARE(items.size(), 3);
        const MediaItem &first = items.at(0);
        const MediaItem &second = items.at(1);
        QCOMPARE(first.group->categoryID, QStringLiteral("12"));
        QCOMPARE(first.group->groupTitle, QStringLiteral("Deportes é"));
        QCOMPARE(first.group->containerExtension, QStringLiteral("mkv"));
        QCOMPARE(first.details->year, QStringLiteral("2020"));
        QCOMPARE(first.details->genre, QStringLiteral("Drama"));
        // Pointers, not values, are compared: equal pointers mean the second entry holds the very
        // copy read for the first.
        QCOMPARE(second.group->categoryID->constData(), first.group->categoryID->constData());
        QCOMPARE(second.group->groupTitle->constData(), first.group->groupTitle->constData());
        QCOMPARE(second.group->containerExtension->constData(), first.group->containerExtension->constData());
        QCOMPARE(second.details->year->constData(), first.details->year->constData());
        QCOMPARE(second.details->genre->constData(), first.details->genre->constData());
        // The third entry has no categoryID key, so the field is none rather than an empty text.
        QVERIFY(!items.at(2).group->categoryID);
        // Sharing must not change the content: the result must equal the tree reader's result for
        // the same bytes.
        QVERIFY(*content == *readAsTree(bytes));
    }

    // Each row gives an entry, the id and streamID expected after reading, and whether streamID
    // should point into the id's own characters.
    void panelIdentifierSharesTheIdentifier_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("streamID");
        QTest::addColumn<bool>("shared");
        QTest::newRow("panel number") << item("movie-123", "123") << "movie-123" << "123" << true;
        QTest::newRow("one digit") << item("live-7", "7") << "live-7" << "7" << true;
        // A streamID equal to the whole id is not expected to share it.
        QTest::newRow("same as the identifier") << item("123", "123") << "123" << "123" << false;
        QTest::newRow("not its end") << item("live-12", "13") << "live-12" << "13" << false;
        QTest::newRow("longer than the identifier") << item("1", "live-1") << "1" << "live-1" << false;
        QTest::newRow("empty") << item("live-", "") << "live-" << "" << false;
        QTest::newRow("accented") << item("live-ñ", "ñ") << "live-ñ" << "ñ" << false;
        QTest::newRow("escaped") << item("live-12", "1\\u0032") << "live-12" << "12" << true;
        // With the streamID key written before the id key, no sharing is expected.
        QTest::newRow("panel identifier first") << QByteArray(R"({"streamID":"55","id":"live-55","name":"N","kind":"live"})")
                                                << "live-55" << "55" << false;
    }

    void panelIdentifierSharesTheIdentifier()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, id);
        QFETCH(QString, streamID);
        QFETCH(bool, shared);
        const QByteArray bytes = document(entry);
        std::optional<PlaylistContent> content = PlaylistContent::fromJsonBytes(bytes);
        QVERIFY(content);
        QList<MediaItem> items = content->items(MediaKind::live);
        // Dropping the catalogue leaves the entry's own texts as the holders of whatever they
        // share, so the edits below also check that each text outlives the other.
        content.reset();
        QCOMPARE(items.size(), 1);
        MediaItem read = items.takeFirst();
        QCOMPARE(read.id, id);
        QCOMPARE(read.streamID, streamID);
        // Example: id "movie-123" has 9 characters and streamID "123" has 3, so streamID is
        // expected at the id's data plus 6, where "123" begins.
        QCOMPARE(read.streamID.constData() == read.id.constData() + (id.size() - streamID.size()), shared);
        // Optionals are compared, so two failed reads would also count as equal.
        QVERIFY(PlaylistContent::fromJsonBytes(bytes) == readAsTree(bytes));

        // Each text changes on its own, and outlives the other.
        read.streamID.append(QLatin1Char('x'));
        QCOMPARE(read.id, id);
        QCOMPARE(read.streamID, streamID + QLatin1Char('x'));
        // A fresh read, so that id is changed while streamID still shares its characters.
        MediaItem again = PlaylistContent::fromJsonBytes(bytes)->items(MediaKind::live).first();
        again.id.prepend(QLatin1Char('>'));
        QCOMPARE(again.streamID, streamID);
        again.id = QString();
        QCOMPARE(again.streamID, streamID);
        QCOMPARE(QString(again.streamID + QLatin1Char('!')), streamID + QLatin1Char('!'));
    }

    // The live key appears twice in itemsByKind; the byte reader must settle the duplicate the
    // same way the tree reader does.
    void aKindListedTwiceReadsAsForTheTreeReader()
    {
        const QByteArray bytes = document(item("live-1", "1"), R"(,"live":[)" + item("live-2", "2") + "," + item("live-3", "3") + "]");
        const std::optional<PlaylistContent> fast = PlaylistContent::fromJsonBytes(bytes);
        const std::optional<PlaylistContent> tree = readAsTree(bytes);
        QVERIFY(fast);
        QVERIFY(tree);
        QCOMPARE(fast->items(MediaKind::live).size(), tree->items(MediaKind::live).size());
        QVERIFY(*fast == *tree);
    }

    void fileReadsAsItsBytes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("readable");
        // The size of a 60-entry cache as written; the rows pad it with spaces or cut it short.
        const int bytes = int(generatedCatalogue(60).toJsonBytes().size());
        // Ending anywhere in a page: the parser reads a little past the end of the bytes.
        QTest::newRow("as written") << bytes << true;
        // Example: a 10000-byte cache gives (2 + 1) * 4096 = 12288, the first multiple of 4096
        // past its end.
        QTest::newRow("ending a page") << (bytes / 4096 + 1) * 4096 << true;
        QTest::newRow("one short of a page") << (bytes / 4096 + 1) * 4096 - 1 << true;
        QTest::newRow("one past a page") << (bytes / 4096 + 1) * 4096 + 1 << true;
        // Dropping the last 100 bytes removes the closing braces, so the read must fail; an empty
        // file must fail too.
        QTest::newRow("cut short") << bytes - 100 << false;
        QTest::newRow("empty") << 0 << false;
    }

    void fileReadsAsItsBytes()
    {
        QFETCH(int, size);
        QFETCH(bool, readable);
        const PlaylistContent written = generatedCatalogue(60);
        QByteArray bytes = written.toJsonBytes();
        // Trailing spaces are valid JSON whitespace, so padding must not change the result, while
        // truncating must.
        if (size >= bytes.size())
            bytes.append(QByteArray(size - bytes.size(), ' '));
        else
            bytes.truncate(size);
        const QString path = m_data.path() + QStringLiteral("/cache-reading.json");
        QVERIFY(JSONStore::writeBytes(path, bytes));
        // The file must hold exactly size bytes, so its end falls where the row puts it.
        QCOMPARE(QFileInfo(path).size(), qint64(size));
        const std::optional<PlaylistContent> read = PlaylistContentBytes::readFile(path);
        QCOMPARE(read.has_value(), readable);
        if (readable) {
            QVERIFY(*read == written);
            // Writing again must give the same bytes, so the padding left no trace in what was
            // read.
            QCOMPARE(read->toJsonBytes(), written.toJsonBytes());
        }
    }

    void missingOrUnreadableFileReadsAsNothing()
    {
        QCOMPARE(PlaylistContentBytes::readFile(m_data.path() + QStringLiteral("/cache-none.json")), std::nullopt);
        // A path to nothing and a path to a folder both give nullopt.
        QCOMPARE(PlaylistContentBytes::readFile(m_data.path()), std::nullopt);
    }

    void readingAndWritingAgainGivesTheSameBytes()
    {
        const QByteArray bytes = generatedCatalogue(3000).toJsonBytes();
        const std::optional<PlaylistContent> read = PlaylistContent::fromJsonBytes(bytes);
        QVERIFY(read);
        // A round trip over 3000 generated entries must give identical bytes.
        QCOMPARE(read->toJsonBytes(), bytes);
    }

private:
    // The folder whose path holds the cache files that the file tests write.
    TestDataFolder m_data;
};

QTEST_GUILESS_MAIN(CatalogueCacheReadingTest)
#include "tst_cataloguecachereading.moc"
