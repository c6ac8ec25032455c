/*
 * Tests the catalogue model. It covers the MediaKind helpers, reading and writing MediaItem as
 * JSON, and quality tags. For PlaylistContent it checks counts, emptiness, and round trips through
 * JSONStore files and bytes. It also checks that the byte reader fromJsonBytes and the
 * QJsonDocument-based fromJson accept and reject the same documents and agree on content. Season,
 * EPGEntry, MediaCategory and the UUID text helpers get round-trip and refusal checks. Large
 * inputs come from the bench catalogue generator.
 */
#include "model/EPGEntry.h"
#include "model/MediaCategory.h"
#include "model/MediaItem.h"
#include "model/MediaKind.h"
#include "model/PlaylistContent.h"
#include "model/Season.h"
#include "model/UUIDText.h"

#include "../../bench/CatalogueGenerator.h"

#include "foundation/JSONStore.h"

#include "TestEnvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>
#include <QTimeZone>

namespace {

QJsonObject object(const char *json)
{
    // If the literal were not valid JSON this would give an empty object, so callers pass only
    // well-formed literals.
    return QJsonDocument::fromJson(json).object();
}

QStringList sortedKeys(const QJsonObject &object)
{
    // The keys are sorted so that comparisons against expected lists ignore key order.
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

// Sets twenty fields, matching the twenty keys the round-trip test expects from toJson. The name
// has non-ASCII letters and the logo contains %20.
MediaItem fullItem()
{
    MediaItem item;
    item.id = QStringLiteral("movie-9876543210");
    item.streamID = QStringLiteral("9876543210");
    item.name = QStringLiteral("Película «Ñandú» 4K");
    item.kind = MediaKind::movie;
    item.logo = AddressText::of(QUrl(QStringLiteral("http://img.example.com/poster%20one.jpg")));
    item.group.set(&MediaGroup::categoryID, QStringLiteral("12"));
    item.group.set(&MediaGroup::groupTitle, QStringLiteral("Cine"));
    item.directURL = AddressText::of(QUrl(QStringLiteral("http://panel.example.com:8080/movie/u/p/9876543210.mkv")));
    item.group.set(&MediaGroup::containerExtension, QStringLiteral("mkv"));
    item.epgChannelID = QStringLiteral("cine.es");
    // 5000000000 is larger than 2^32 (4294967296), so it checks that a 64-bit number survives.
    item.number = 5000000000LL;
    item.rating = 7.3;
    item.details.edit().plot = QStringLiteral("Una historia");
    item.details.edit().year = QStringLiteral("2019");
    item.details.edit().cast = QStringLiteral("Ana, Luis");
    item.details.edit().director = QStringLiteral("Marta");
    item.details.edit().genre = QStringLiteral("Drama");
    item.details.edit().durationSeconds = 6123.5;
    item.addedAt = 1700000017;
    item.details.edit().backdrop = AddressText::of(QUrl(QStringLiteral("https://image.example.org/w1280/b.jpg")));
    return item;
}

} // namespace

// m_data supplies the folder path that file-based tests write under.
class CatalogueTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;

private Q_SLOTS:
    void kindsKeepTheirOrderAndFlags()
    {
        // The order is fixed: live, radio, movie, series. Each raw form must read back to the same
        // kind.
        QCOMPARE(allMediaKinds(), (QList<MediaKind> { MediaKind::live, MediaKind::radio, MediaKind::movie, MediaKind::series }));
        for (MediaKind kind : allMediaKinds())
            QCOMPARE(mediaKindFromRaw(mediaKindRaw(kind)), kind);
        QVERIFY(!prefersPosters(MediaKind::live) && !prefersPosters(MediaKind::radio));
        QVERIFY(prefersPosters(MediaKind::movie) && prefersPosters(MediaKind::series));
        QVERIFY(isLiveStream(MediaKind::live) && isLiveStream(MediaKind::radio));
        QVERIFY(!isLiveStream(MediaKind::movie) && !isLiveStream(MediaKind::series));
    }

    // expected never sets kind, yet it equals an item read with kind "live", so live must be
    // MediaItem's default kind. toJson must then write only the four required keys.
    void minimalItemReadsAndWritesOnlyItsFourKeys()
    {
        const auto item = MediaItem::fromJson(object(R"({"id":"live-1","streamID":"1","name":"Uno","kind":"live"})"));
        QVERIFY(item);
        MediaItem expected;
        expected.id = QStringLiteral("live-1");
        expected.streamID = QStringLiteral("1");
        expected.name = QStringLiteral("Uno");
        QCOMPARE(*item, expected);
        QCOMPARE(sortedKeys(item->toJson()), (QStringList { "id", "kind", "name", "streamID" }));
    }

    void fullItemSurvivesARoundTrip()
    {
        const MediaItem item = fullItem();
        const QJsonObject json = item.toJson();
        QCOMPARE(json.size(), 20);
        // toInteger must keep the full 64-bit value rather than a double that has lost precision.
        QCOMPARE(json.value("number").toInteger(), 5000000000LL);
        // Bytes are written by JSONStore and parsed back by QJsonDocument, so writer and reader
        // are different code paths, and the hash must survive too.
        const QByteArray bytes = JSONStore::encode(json);
        const auto back = MediaItem::fromJson(QJsonDocument::fromJson(bytes).object());
        QVERIFY(back);
        QCOMPARE(*back, item);
        QCOMPARE(qHash(*back), qHash(item));
    }

    // Types must match exactly and kind is case-sensitive: "7" as text, 7.5 for number, a text
    // rating and an empty logo are all refused.
    void unreadableItems_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("capitalised kind") << QByteArray(R"({"id":"a","streamID":"1","name":"n","kind":"Live"})");
        QTest::newRow("unknown kind") << QByteArray(R"({"id":"a","streamID":"1","name":"n","kind":"tv"})");
        QTest::newRow("missing id") << QByteArray(R"({"streamID":"1","name":"n","kind":"live"})");
        QTest::newRow("null name") << QByteArray(R"({"id":"a","streamID":"1","name":null,"kind":"live"})");
        QTest::newRow("numeric streamID") << QByteArray(R"({"id":"a","streamID":1,"name":"n","kind":"live"})");
        QTest::newRow("number as text") << QByteArray(R"({"id":"a","streamID":"1","name":"n","kind":"live","number":"7"})");
        QTest::newRow("number with a fraction") << QByteArray(R"({"id":"a","streamID":"1","name":"n","kind":"live","number":7.5})");
        QTest::newRow("rating as text") << QByteArray(R"({"id":"a","streamID":"1","name":"n","kind":"movie","rating":"7.1"})");
        QTest::newRow("logo not an address") << QByteArray(R"({"id":"a","streamID":"1","name":"n","kind":"live","logo":""})");
        QTest::newRow("not an object") << QByteArray(R"(["id"])");
    }

    void unreadableItems()
    {
        QFETCH(QByteArray, json);
        const QJsonDocument document = QJsonDocument::fromJson(json);
        // The "not an object" row parses as an array and is passed as an array value, so fromJson
        // sees a non-object rather than an empty object.
        const QJsonValue value = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
        QVERIFY(!MediaItem::fromJson(value));
    }

    // A null optional field reads as absent, whereas a null required field, as in the "null name"
    // row, makes the item unreadable.
    void nullOptionalFieldsReadAsAbsent()
    {
        const auto item
            = MediaItem::fromJson(object(R"({"id":"a","streamID":"1","name":"n","kind":"radio","logo":null,"number":null,"plot":null})"));
        QVERIFY(item);
        QVERIFY(!item->logo && !item->number && !item->details->plot);
        QCOMPARE(item->kind, MediaKind::radio);
    }

    // Precedence is not position in the name. "UHD 2160P 4k" gives 2160P, "HD Sport 1080p" gives
    // 1080P, and FHD and UHD are not reported as HD. HDR counts as HD, matching ignores case, tags
    // come back upper case, and "Tuesday" gives SD through the letters "sd" inside it.
    void qualityTag_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tag");
        QTest::newRow("4K") << "Cine 4K HDR"
                            << "4K";
        QTest::newRow("SD") << "Canal SD"
                            << "SD";
        QTest::newRow("substring") << "Tuesday Night"
                                   << "SD";
        QTest::newRow("none") << "News"
                              << "";
        QTest::newRow("fhd before hd") << "Deportes FHD"
                                       << "FHD";
        QTest::newRow("uhd before hd") << "Cine UHD"
                                       << "UHD";
        QTest::newRow("1080p before hd") << "HD Sport 1080p"
                                         << "1080P";
        QTest::newRow("2160p first") << "UHD 2160P 4k"
                                     << "2160P";
        QTest::newRow("720p") << "Canal 720P"
                              << "720P";
        QTest::newRow("hdr is hd") << "Naturaleza HDR"
                                   << "HD";
        QTest::newRow("576p") << "Uno 576p"
                              << "576P";
        QTest::newRow("480p") << "Dos 480p"
                              << "480P";
    }

    void qualityTag()
    {
        QFETCH(QString, name);
        QFETCH(QString, tag);
        MediaItem item;
        item.name = name;
        // A name with no tag gives nullopt, compared here as an empty string.
        QCOMPARE(item.qualityTag().value_or(QString()), tag);
    }

    // a and b have category 7 while c never had one set, so c counts only toward the live total:
    // live|7 is 2 and live|__todas__ is 3. The stale entry is dropped, and each kind with no list
    // still gets a total of 0.
    void rebuildCountsCountsCategoriesAndEveryKind()
    {
        PlaylistContent content;
        MediaItem a, b, c;
        a.group.set(&MediaGroup::categoryID, QStringLiteral("7"));
        b.group = a.group;
        content.itemsByKind.insert("live", { a, b, c });
        content.categoryCounts.insert("live|stale", 9);
        content.rebuildCounts();
        const QHash<QString, qint64> expected { { "live|7", 2 }, { "live|__todas__", 3 }, { "radio|__todas__", 0 },
            { "movie|__todas__", 0 }, { "series|__todas__", 0 } };
        QCOMPARE(content.categoryCounts, expected);
        QCOMPARE(content.count(MediaKind::live, "7"), 2);
        // A category with no entry counts 0.
        QCOMPARE(content.count(MediaKind::live, "8"), 0);
        QCOMPARE(content.count(MediaKind::live, PlaylistContent::allCategoriesID), 3);
    }

    // Unlike an item that never had a category set, an explicitly empty identifier gets its own
    // count: movie with an empty category gives 1.
    void emptyCategoryIdentifierCountsLikeAnyOther()
    {
        PlaylistContent content;
        MediaItem item;
        item.group.set(&MediaGroup::categoryID, QString());
        content.itemsByKind.insert("movie", { item });
        content.rebuildCounts();
        QCOMPARE(content.count(MediaKind::movie, QString()), 1);
    }

    // Only items matter: empty lists and categories keep the content empty, and a kind with no
    // list gives an empty list rather than failing.
    void isEmptyLooksOnlyAtEntries()
    {
        PlaylistContent content;
        QVERIFY(content.isEmpty());
        content.itemsByKind.insert("live", {});
        content.itemsByKind.insert("movie", {});
        content.categoriesByKind.insert("live", { MediaCategory { "1", "Uno", MediaKind::live } });
        QVERIFY(content.isEmpty());
        content.itemsByKind["series"].append(MediaItem {});
        QVERIFY(!content.isEmpty());
        QCOMPARE(content.items(MediaKind::series).size(), 1);
        QVERIFY(content.items(MediaKind::radio).isEmpty());
        QCOMPARE(content.categories(MediaKind::live).size(), 1);
        QVERIFY(content.categories(MediaKind::movie).isEmpty());
    }

    // A default PlaylistContent writes updatedAt as 0001-01-01T00:00:00Z, and reading the file
    // back must give distantPast() exactly.
    void newContentKeepsItsDistantPastThroughAFile()
    {
        const PlaylistContent content;
        const QString path = m_data.path() + "/cache-new.json";
        QVERIFY(JSONStore::write(path, content.toJson()));
        const auto value = JSONStore::read(path);
        QVERIFY(value);
        QCOMPARE(value->toObject().value("updatedAt").toString(), QStringLiteral("0001-01-01T00:00:00Z"));
        const auto back = PlaylistContent::fromJson(*value);
        QVERIFY(back);
        QCOMPARE(back->updatedAt, PlaylistContent::distantPast());
        QVERIFY(back->isEmpty());
    }

    // 10:00:07.750 comes back as 10:00:07, so the fraction is dropped rather than rounded up.
    void updateTimeLosesItsFraction()
    {
        PlaylistContent content;
        const QDateTime whole(QDate(2026, 3, 5), QTime(10, 0, 7), QTimeZone::utc());
        content.updatedAt = whole.addMSecs(750);
        const auto back = PlaylistContent::fromJsonBytes(content.toJsonBytes());
        QVERIFY(back);
        QCOMPARE(back->updatedAt, whole);
    }

    void generatedCatalogueSurvivesARoundTrip()
    {
        const PlaylistContent content = generatedCatalogue(4000);
        // With 4000 entries the generator gives 1000 live items, as this count shows.
        QCOMPARE(content.count(MediaKind::live, PlaylistContent::allCategoriesID), 1000);
        const QString path = m_data.path() + "/cache-generated.json";
        QVERIFY(JSONStore::writeBytes(path, content.toJsonBytes()));
        // The bytes are read with QFile rather than JSONStore::read, so fromJsonBytes receives
        // exactly what was written.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto back = PlaylistContent::fromJsonBytes(file.readAll());
        QVERIFY(back);
        QCOMPARE(back->updatedAt, content.updatedAt);
        QCOMPARE(back->categoryCounts, content.categoryCounts);
        QCOMPARE(back->categoriesByKind, content.categoriesByKind);
        for (MediaKind kind : allMediaKinds()) {
            const QList<MediaItem> expected = content.items(kind);
            const QList<MediaItem> actual = back->items(kind);
            QCOMPARE(actual.size(), expected.size());
            // Comparing item by item first names the first item that changed, before the
            // whole-content comparison.
            for (qsizetype i = 0; i < expected.size(); ++i) {
                if (!(actual.at(i) == expected.at(i)))
                    QFAIL(qPrintable(QStringLiteral("item %1 of %2 changed").arg(i).arg(mediaKindRaw(kind))));
            }
        }
        QVERIFY(*back == content);
    }

    // toJsonBytes must match JSONStore::encode(toJson()) byte for byte. The odd item adds a lone
    // high surrogate, characters at the edges of the one-, two- and three-byte UTF-8 forms, a
    // negative number, a rating of 1e21 and a duration of one third. An extra "zz" kind with no
    // items and a count key with upper case and non-ASCII letters are added too.
    void cacheBytesAreThoseOfTheSharedEncoder()
    {
        PlaylistContent content = generatedCatalogue(400);
        MediaItem odd;
        odd.id = QStringLiteral("live-odd");
        odd.name = QString(QChar(0xd83c)) + QStringLiteral("lone surrogate, \u00ff\u0800\u07ff\x7f / end");
        odd.number = -5;
        odd.rating = 1e21;
        odd.details.edit().durationSeconds = 1.0 / 3;
        content.itemsByKind["live"].append(odd);
        content.itemsByKind.insert(QStringLiteral("zz"), {});
        content.categoryCounts.insert(QStringLiteral("Live|Ä"), 1);
        QCOMPARE(content.toJsonBytes(), JSONStore::encode(content.toJson()));
        QCOMPARE(PlaylistContent().toJsonBytes(), JSONStore::encode(PlaylistContent().toJson()));
    }

    // item is placed inside a catalogue document, and tail is appended after it. Numbers written
    // 7.0 and 1e3 count as whole, while 2^63 and 7.5 do not. A logo QUrl rewrites is accepted, but
    // a port of 99999 that QUrl refuses is not.
    void bothReadersAgree_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<bool>("readable");
        const QByteArray base = R"("id":"live-1","streamID":"1","name":"Uno","kind":"live")";
        QTest::newRow("minimal") << "{" + base + "}" << QByteArray() << true;
        QTest::newRow("escapes") << QByteArray(
            "{\"id\":\"a\\u00e9\\ud83c\\udfac\\n\\\"\",\"streamID\":\"1\",\"name\":\"\\\\\",\"kind\":\"radio\"}")
                                 << QByteArray() << true;
        QTest::newRow("fields in another order")
            << QByteArray(R"({"kind":"movie","name":"n","number":3,"streamID":"9","id":"m"})") << QByteArray() << true;
        QTest::newRow("unknown nested key") << "{" + base + R"(,"extra":{"a":[1,{"b":null}]}})" << QByteArray() << true;
        QTest::newRow("nulls") << "{" + base + R"(,"logo":null,"number":null,"rating":null})" << QByteArray() << true;
        QTest::newRow("whole number written 7.0") << "{" + base + R"(,"number":7.0})" << QByteArray() << true;
        QTest::newRow("whole number written 1e3") << "{" + base + R"(,"number":1e3})" << QByteArray() << true;
        QTest::newRow("negative number") << "{" + base + R"(,"number":-12})" << QByteArray() << true;
        QTest::newRow("number beyond 64 bits") << "{" + base + R"(,"number":9223372036854775808})" << QByteArray() << false;
        QTest::newRow("number with fraction") << "{" + base + R"(,"number":7.5})" << QByteArray() << false;
        QTest::newRow("number as text") << "{" + base + R"(,"number":"7"})" << QByteArray() << false;
        QTest::newRow("rating as text") << "{" + base + R"(,"rating":"7"})" << QByteArray() << false;
        QTest::newRow("integer rating") << "{" + base + R"(,"rating":7})" << QByteArray() << true;
        QTest::newRow("empty logo") << "{" + base + R"(,"logo":""})" << QByteArray() << false;
        QTest::newRow("logo as number") << "{" + base + R"(,"logo":1})" << QByteArray() << false;
        QTest::newRow("logo as Qt writes it") << "{" + base + R"(,"logo":"http://img.example/a%20b.png"})" << QByteArray() << true;
        QTest::newRow("logo Qt rewrites") << "{" + base + R"(,"logo":"HTTP://Img.Example/a b.png"})" << QByteArray() << true;
        QTest::newRow("address Qt refuses") << "{" + base + R"(,"directURL":"http://h.example:99999/"})" << QByteArray() << false;
        QTest::newRow("capitalised kind") << QByteArray(R"({"id":"a","streamID":"1","name":"n","kind":"Live"})") << QByteArray() << false;
        QTest::newRow("missing name") << QByteArray(R"({"id":"a","streamID":"1","kind":"live"})") << QByteArray() << false;
        QTest::newRow("null id") << QByteArray(R"({"id":null,"streamID":"1","name":"n","kind":"live"})") << QByteArray() << false;
        QTest::newRow("item not an object") << QByteArray(R"(["id"])") << QByteArray() << false;
        QTest::newRow("trailing text") << "{" + base + "}" << QByteArray(" x") << false;
        QTest::newRow("second document") << "{" + base + "}" << QByteArray("{}") << false;
        // Here "\x01" is a marker rather than text: the test cuts off the last third of the
        // document instead of appending it.
        QTest::newRow("truncated") << "{" + base + "}" << QByteArray("\x01") << false;
        QTest::newRow("invalid UTF-8") << QByteArray("{\"id\":\"a\xff\",\"streamID\":\"1\",\"name\":\"n\",\"kind\":\"live\"}")
                                       << QByteArray() << false;
    }

    void bothReadersAgree()
    {
        QFETCH(QByteArray, item);
        QFETCH(QByteArray, tail);
        QFETCH(bool, readable);
        QByteArray document = R"({"categoriesByKind":{"live":[{"id":"1","name":"Uno","kind":"live"}]},"categoryCounts":{"live|1":1},)"
                              R"("itemsByKind":{"live":[)"
            + item + R"(],"movie":[]},"updatedAt":"2026-03-05T10:00:07Z"})";
        if (tail == "\x01")
            document.chop(document.size() / 3);
        else
            document += tail;
        const std::optional<PlaylistContent> fast = PlaylistContent::fromJsonBytes(document);
        const QJsonDocument parsed = QJsonDocument::fromJson(document);
        // The tree reader runs only when QJsonDocument could parse the bytes; unparsable bytes
        // count as refused by it.
        const std::optional<PlaylistContent> tree = parsed.isNull() ? std::nullopt : PlaylistContent::fromJson(parsed.object());
        QCOMPARE(fast.has_value(), readable);
        QCOMPARE(tree.has_value(), readable);
        // When both readers accept, they must also produce equal content, not just agree on
        // accepting.
        if (readable)
            QVERIFY(*fast == *tree);
    }

    void addressesAreWrittenBackAsQtWritesThem_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("as Qt writes it") << QStringLiteral("http://img.example.com:8080/a/b.png?x=1&y=%2F#f");
        QTest::newRow("accented letters") << QStringLiteral("http://proveedor.example.com/usuario/contraseña/1.ts");
        QTest::newRow("upper case and blanks") << QStringLiteral("HTTP://Img.Example.COM/logo 1.png");
        QTest::newRow("encoded unreserved letters") << QStringLiteral("http://h.example/%7Ea%41");
        QTest::newRow("short IPv4 form") << QStringLiteral("http://127.1:80/x");
        QTest::newRow("international host") << QStringLiteral("http://bücher.example/x");
        QTest::newRow("no authority") << QStringLiteral("rtsp:stream");
    }

    // Each address is stored under logo, directURL and backdrop. After writing with either
    // encoder, QUrl's written form must appear exactly three times, and reading those bytes and
    // writing again must reproduce them unchanged.
    void addressesAreWrittenBackAsQtWritesThem()
    {
        QFETCH(QString, address);
        // written is QUrl's FullyEncoded form; for example the space in "logo 1.png" becomes %20.
        const QByteArray written = QUrl(address).toEncoded(QUrl::FullyEncoded);
        QJsonObject fields = object(R"({"id":"live-1","streamID":"1","name":"Uno","kind":"live"})");
        for (const char *key : { "logo", "directURL", "backdrop" })
            fields.insert(QLatin1String(key), address);
        const std::optional<MediaItem> item = MediaItem::fromJson(fields);
        QVERIFY(item);
        PlaylistContent content;
        content.itemsByKind.insert(QStringLiteral("live"), { *item });
        for (const QByteArray &bytes : { content.toJsonBytes(), JSONStore::encode(content.toJson()) }) {
            QCOMPARE(bytes.count("\"" + written + "\""), 3);
            const std::optional<PlaylistContent> back = PlaylistContent::fromJsonBytes(bytes);
            QVERIFY(back);
            QCOMPARE(back->toJsonBytes(), bytes);
        }
    }

    void catalogueWithoutOneOfItsKeysIsUnreadable_data()
    {
        QTest::addColumn<QString>("key");
        for (const char *key : { "categoriesByKind", "itemsByKind", "categoryCounts", "updatedAt" })
            QTest::newRow(key) << QString::fromLatin1(key);
    }

    // A default catalogue is readable, so removing the key is the only reason it then fails.
    void catalogueWithoutOneOfItsKeysIsUnreadable()
    {
        QFETCH(QString, key);
        QJsonObject json = PlaylistContent().toJson();
        QVERIFY(PlaylistContent::fromJson(json));
        json.remove(key);
        QVERIFY(!PlaylistContent::fromJson(json));
    }

    void oneBadRecordAnywhereMakesTheCatalogueUnreadable_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("index");
        QTest::newRow("last series item") << "itemsByKind"
                                          << "series" << 999;
        QTest::newRow("first live item") << "itemsByKind"
                                         << "live" << 0;
        QTest::newRow("a radio category") << "categoriesByKind"
                                          << "radio" << 3;
    }

    // Changing a single kind to "Live" anywhere makes the whole catalogue unreadable, whether it
    // is the last of 1000 series items, the first live item or the fourth radio category.
    void oneBadRecordAnywhereMakesTheCatalogueUnreadable()
    {
        QFETCH(QString, map);
        QFETCH(QString, kind);
        QFETCH(int, index);
        QJsonObject json = generatedCatalogue(4000).toJson();
        QJsonObject lists = json.value(map).toObject();
        QJsonArray list = lists.value(kind).toArray();
        QJsonObject record = list.at(index).toObject();
        record.insert("kind", "Live");
        list.replace(index, record);
        lists.insert(kind, list);
        json.insert(map, lists);
        QVERIFY(!PlaylistContent::fromJson(json));
    }

    void countsThatAreNotWholeNumbersAreUnreadable()
    {
        QJsonObject json = PlaylistContent().toJson();
        // Counts must be JSON numbers; the text "3" makes the catalogue unreadable, and bytes that
        // are not JSON are refused outright.
        json.insert("categoryCounts", QJsonObject { { "live|__todas__", "3" } });
        QVERIFY(!PlaylistContent::fromJson(json));
        QVERIFY(!PlaylistContent::fromJsonBytes("{not json"));
    }

    void seasonsAndEpisodesRoundTrip()
    {
        Episode first { "ep-1", "1", "Piloto", 1, 1, "mkv", QStringLiteral("Empieza"), 2700.0, QUrl("http://img.example.com/1.jpg") };
        // The second episode leaves its optional fields empty, so toJson writes only its six
        // required keys.
        Episode second { "ep-2", "2", "Dos", 1, 2, "mp4", std::nullopt, std::nullopt, std::nullopt };
        const Season season { "s-1", 1, "Temporada 1", { first, second } };
        const auto back = Season::fromJson(QJsonDocument::fromJson(JSONStore::encode(season.toJson())).object());
        QVERIFY(back);
        QCOMPARE(*back, season);
        QCOMPARE(sortedKeys(second.toJson()),
            (QStringList { "containerExtension", "episodeID", "episodeNumber", "id", "seasonNumber", "title" }));

        // Removing a required key from one episode makes the whole season unreadable.
        QJsonObject broken = season.toJson();
        QJsonArray episodes = broken.value("episodes").toArray();
        QJsonObject badEpisode = episodes.at(1).toObject();
        badEpisode.remove("containerExtension");
        episodes.replace(1, badEpisode);
        broken.insert("episodes", episodes);
        QVERIFY(!Season::fromJson(broken));
    }

    // Times are written in UTC with a Z suffix and whole seconds, and a start that cannot be
    // parsed as a time makes fromJson fail.
    void guideEntriesRoundTripInWholeSeconds()
    {
        const QDateTime start(QDate(2026, 1, 2), QTime(20, 30), QTimeZone::utc());
        const EPGEntry entry { "e1", "Noticias", "", start, start.addSecs(3600) };
        const QJsonObject json = entry.toJson();
        QCOMPARE(json.value("start").toString(), QStringLiteral("2026-01-02T20:30:00Z"));
        QCOMPARE(EPGEntry::fromJson(json), entry);
        QVERIFY(!EPGEntry::fromJson(object(R"({"id":"e1","title":"t","details":"","start":"mañana","end":"2026-01-02T20:30:00Z"})")));
    }

    // kind takes part in both equality and hashing, so a and b stay distinct and the set {a, b, a}
    // holds 2.
    void categoriesAreHashedByAllFields()
    {
        const MediaCategory a { "1", "Uno", MediaKind::live };
        const MediaCategory b { "1", "Uno", MediaKind::radio };
        QVERIFY(a != b);
        QCOMPARE(QSet<MediaCategory>({ a, b, a }).size(), 2);
        QCOMPARE(MediaCategory::fromJson(a.toJson()), a);
    }

    // uuidText writes upper case without braces, while uuidFromText accepts either case but
    // refuses braces and text that is not a UUID.
    void identifiersAreWrittenUpperCaseAndReadInEitherCase()
    {
        const QUuid id = QUuid::fromString(QStringLiteral("6f1c2e0a-1b2c-4d3e-8f4a-5b6c7d8e9f00"));
        QCOMPARE(uuidText(id), QStringLiteral("6F1C2E0A-1B2C-4D3E-8F4A-5B6C7D8E9F00"));
        QCOMPARE(uuidFromText(QStringLiteral("6f1c2e0a-1b2c-4d3e-8f4a-5b6c7d8e9f00")), id);
        QCOMPARE(uuidFromText(uuidText(id)), id);
        QVERIFY(!uuidFromText(QStringLiteral("{6f1c2e0a-1b2c-4d3e-8f4a-5b6c7d8e9f00}")));
        QVERIFY(!uuidFromText(QStringLiteral("not-a-uuid")));
        QCOMPARE(uuidFromText(QStringLiteral("00000000-0000-0000-0000-000000000000")), QUuid());
    }
};

QTEST_GUILESS_MAIN(CatalogueTest)
#include "tst_catalogue.moc"
