/*
 * Passes JSON text to JSONPlaylistParser::parse and checks which items it finds, their ids, names,
 * groups and kinds, how fields and numbers are read, which warning explains an empty result, and
 * the nesting limit. initTestCase switches to Spanish because the expected default group names,
 * item names and warnings are Spanish text. describe turns each item into one line, "id name |
 * group title | category id", so whole results compare as string lists.
 */
#include "foundation/Localized.h"
#include "sources/JSONPlaylistParser.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList describe(const PlaylistParseResult &result)
{
    QStringList lines;
    for (const MediaItem &item : result.items)
        lines.append(item.id + u' ' + item.name + u" | "_s + item.group->groupTitle.value_or(u"-"_s) + u" | "_s
            + item.group->categoryID.value_or(u"-"_s));
    return lines;
}

// Expected wording under the Spanish language set in initTestCase.
const QString noAddressWarning = u"El JSON se leyó pero no se encontró ningún campo con una dirección de stream."_s;
const QString invalidWarning = u"El archivo no es JSON válido."_s;

} // namespace

class JSONPlaylistParserTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Localized::setCurrent(AppLanguage::spanish); }

    void walksTheDocument_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("items");
        // Ids are a kind prefix plus a running counter; items without a group get the default
        // category and its grp- id.
        QTest::newRow("array of objects")
            << u"[{\"url\":\"http://e.com/1.ts\",\"name\":\"Uno\"},{\"url\":\"http://e.com/2.ts\",\"name\":\"Dos\",\"group\":\"Deportes\"},"
               "{\"url\":\"http://e.com/3.ts\",\"name\":\"Tres\"}]"_s
            << QStringList{u"live-1 Uno | Sin categoría | grp-sin-categoría"_s, u"live-2 Dos | Deportes | grp-deportes"_s,
                           u"live-3 Tres | Sin categoría | grp-sin-categoría"_s};
        // Keys are matched regardless of letter case.
        QTest::newRow("keys in capitals") << u"[{\"URL\":\"http://e.com/1.ts\",\"Name\":\"Uno\",\"GROUP-TITLE\":\"G\"}]"_s
                                          << QStringList{u"live-1 Uno | G | grp-g"_s};
        // A url holding only a blank is skipped in favour of link, and title serves as the name.
        QTest::newRow("empty url, address under link") << u"[{\"url\":\" \",\"link\":\"http://e.com/1.ts\",\"title\":\"Uno\"}]"_s
                                                       << QStringList{u"live-1 Uno | Sin categoría | grp-sin-categoría"_s};
        // channels is treated as a generic list name and gives no group, while any other key, such
        // as Sports, becomes the group.
        QTest::newRow("generic list name keeps no group") << u"{\"channels\":[{\"url\":\"http://e.com/1.ts\",\"name\":\"Uno\"}]}"_s
                                                          << QStringList{u"live-1 Uno | Sin categoría | grp-sin-categoría"_s};
        QTest::newRow("other keys name the group") << u"{\"Sports\":[{\"url\":\"http://e.com/1.ts\",\"name\":\"Uno\"}]}"_s
                                                   << QStringList{u"live-1 Uno | Sports | grp-sports"_s};
        // The Cine group passes through the generic items list down to the item.
        QTest::newRow("group passes through generic lists")
            << u"{\"Cine\":{\"items\":[{\"url\":\"http://e.com/1.mkv\",\"name\":\"Uno\"}]}}"_s
            << QStringList{u"movie-1 Uno | Cine | grp-cine"_s};
        QTest::newRow("object group beats the inherited one")
            << u"{\"Cine\":[{\"url\":\"http://e.com/1.ts\",\"name\":\"Uno\",\"category\":\"Otra\"}]}"_s
            << QStringList{u"live-1 Uno | Otra | grp-otra"_s};
        // Only values that are absolute addresses become items, with the scheme in any case; the
        // nested lista yields nothing here.
        QTest::newRow("names mapped to addresses")
            << u"{\"La 1\":\"http://e.com/1.ts\",\"Radio 3\":\"HTTP://e.com/r3\",\"nota\":\"no es una dirección\",\"lista\":[{\"url\":\"http://e.com/x.ts\"}]}"_s
            << QStringList{u"live-1 La 1 | Sin categoría | grp-sin-categoría"_s, u"radio-2 Radio 3 | Sin categoría | grp-sin-categoría"_s};
        QTest::newRow("object with an address hides its nested lists")
            << u"{\"url\":\"http://e.com/1.ts\",\"name\":\"Padre\",\"items\":[{\"url\":\"http://e.com/2.ts\",\"name\":\"Hijo\"}]}"_s
            << QStringList{u"live-1 Padre | Sin categoría | grp-sin-categoría"_s};
        // The relative address is skipped and uses no number, so the last item is 3; unnamed items
        // are called Elemento plus that number.
        QTest::newRow("one counter across levels and kinds")
            << u"[{\"url\":\"http://e.com/1.ts\"},[{\"url\":\"http://e.com/movie/2.mkv\",\"name\":\"Peli\"}],{\"url\":\"relativo.ts\"},"
               "{\"url\":\"http://e.com/3.mp3\"}]"_s
            << QStringList{u"live-1 Elemento 1 | Sin categoría | grp-sin-categoría"_s, u"movie-2 Peli | Sin categoría | grp-sin-categoría"_s,
                           u"radio-3 Elemento 3 | Sin categoría | grp-sin-categoría"_s};
        // The list under name is not used and the number 42 becomes the name; the object under
        // group is not used, and the true under genre gives the group 1.
        QTest::newRow("names and groups of other kinds")
            << u"[{\"url\":\"http://e.com/1.ts\",\"name\":[\"x\"],\"title\":42,\"group\":{\"title\":\"G\"},\"genre\":true}]"_s
            << QStringList{u"live-1 42 | 1 | grp-1"_s};
        // A key that is only a blank gives no group.
        QTest::newRow("blank inherited key") << u"{\" \":[{\"url\":\"http://e.com/1.ts\",\"name\":\"Uno\"}]}"_s
                                             << QStringList{u"live-1 Uno | Sin categoría | grp-sin-categoría"_s};
    }
    void walksTheDocument()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, items);
        const PlaylistParseResult result = JSONPlaylistParser::parse(json);
        QCOMPARE(describe(result), items);
        // A successful parse carries no warnings.
        QVERIFY(result.warnings.isEmpty());
    }

    void readsTheKindWord_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<MediaKind>("kind");
        // Kind words are read regardless of case and surrounding blanks; a number or an unknown
        // word falls back to the kind the address gives, here radio for a.mp3.
        QTest::newRow("VOD") << u"\"VOD\""_s << MediaKind::movie;
        QTest::newRow("Película") << u"\"Película\""_s << MediaKind::movie;
        QTest::newRow("tvshow") << u"\" tvshow \""_s << MediaKind::series;
        QTest::newRow("audio") << u"\"audio\""_s << MediaKind::radio;
        QTest::newRow("canal") << u"\"Canal\""_s << MediaKind::live;
        QTest::newRow("a number falls back to the address") << u"3"_s << MediaKind::radio;
        QTest::newRow("an unknown word falls back to the address") << u"\"podcast\""_s << MediaKind::radio;
    }
    void readsTheKindWord()
    {
        QFETCH(QString, type);
        QFETCH(MediaKind, kind);
        const PlaylistParseResult result = JSONPlaylistParser::parse(u"[{\"url\":\"http://e.com/a.mp3\",\"type\":"_s + type + u"}]"_s);
        QCOMPARE(result.items.size(), 1);
        QCOMPARE(result.items.first().kind, kind);
    }

    void readsTheOtherFields()
    {
        // Uses the alternate keys stream_url, Title, stream_icon, epg_channel_id and the others;
        // the title is trimmed, num 007 reads as 7, the extension keeps its capitals, and the
        // number 1997 becomes the text year.
        const PlaylistParseResult result = JSONPlaylistParser::parse(
            u"[{\"stream_url\":\"http://e.com/movie/1.MKV\",\"Title\":\" Titanic \",\"stream_icon\":\"http://img.e.com/t.jpg\","
            "\"epg_channel_id\":\"t.es\",\"num\":\"007\",\"rating\":\"7.5\",\"overview\":\"Un barco.\",\"releasedate\":1997,"
            "\"genres\":\"Drama\"}]"_s);
        QCOMPARE(result.items.size(), 1);
        const MediaItem &item = result.items.first();
        QCOMPARE(item.id, u"movie-1"_s);
        QCOMPARE(item.streamID, u"1"_s);
        QCOMPARE(item.name, u"Titanic"_s);
        QCOMPARE(urlOf(item.logo), QUrl(u"http://img.e.com/t.jpg"_s));
        QCOMPARE(urlOf(item.directURL), QUrl(u"http://e.com/movie/1.MKV"_s));
        QCOMPARE(item.group->containerExtension, u"MKV"_s);
        QCOMPARE(item.epgChannelID, u"t.es"_s);
        QCOMPARE(item.number, 7);
        QCOMPARE(item.rating, 7.5);
        QCOMPARE(item.details->plot, u"Un barco."_s);
        QCOMPARE(item.details->year, u"1997"_s);
        QCOMPARE(item.details->genre, u"Drama"_s);
    }

    void readsNumbersLoosely_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<std::optional<qint64>>("number");
        QTest::addColumn<std::optional<double>>("rating");
        // 7a is not a number, so the next key, number, gives 8; x is not a rating, so score gives
        // 9.
        QTest::newRow("text that is not a number goes on to the next key")
            << u"\"num\":\"7a\",\"number\":\"8\",\"rating\":\"x\",\"score\":9"_s << std::optional<qint64>(8) << std::optional<double>(9);
        // -7.9 becomes -7, not -8.
        QTest::newRow("decimals truncated toward zero") << u"\"num\":-7.9,\"rating\":8"_s << std::optional<qint64>(-7) << std::optional<double>(8);
        QTest::newRow("signs in text") << u"\"num\":\"+12\",\"rating\":\"+1.5e1\""_s << std::optional<qint64>(12) << std::optional<double>(15);
        QTest::newRow("booleans") << u"\"num\":true,\"rating\":false"_s << std::optional<qint64>(1) << std::optional<double>(0);
        // A blank before or after the digits makes the text unreadable, so no value is set.
        QTest::newRow("blanks are not trimmed") << u"\"num\":\" 5\",\"rating\":\"5 \""_s << std::optional<qint64>() << std::optional<double>();
        // Twenty nines overflow 64 bits and nan is refused, so both stay empty.
        QTest::newRow("too large for 64 bits") << u"\"num\":\"99999999999999999999\",\"rating\":\"nan\""_s << std::optional<qint64>()
                                               << std::optional<double>();
        QTest::newRow("null and lists") << u"\"num\":null,\"rating\":[1]"_s << std::optional<qint64>() << std::optional<double>();
    }
    void readsNumbersLoosely()
    {
        QFETCH(QString, fields);
        QFETCH(std::optional<qint64>, number);
        QFETCH(std::optional<double>, rating);
        const PlaylistParseResult result = JSONPlaylistParser::parse(u"[{\"url\":\"http://e.com/1.ts\","_s + fields + u"}]"_s);
        QCOMPARE(result.items.size(), 1);
        QCOMPARE(result.items.first().number, number);
        QCOMPARE(result.items.first().rating, rating);
    }

    void explainsAnEmptyResult_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("warning");
        // Valid JSON without any absolute address gets the no-address warning; text that is not
        // JSON, is cut off, is empty or has a number or text at the top level gets the invalid
        // warning, in each case exactly one.
        QTest::newRow("no addresses") << u"{\"channels\":[{\"name\":\"Uno\",\"url\":\"canal.ts\"}]}"_s << noAddressWarning;
        QTest::newRow("empty array") << u"[]"_s << noAddressWarning;
        QTest::newRow("not JSON") << u"#EXTM3U"_s << invalidWarning;
        QTest::newRow("truncated") << u"[{\"url\":\"http://e.com/1.ts\""_s << invalidWarning;
        QTest::newRow("top-level number") << u"42"_s << invalidWarning;
        QTest::newRow("top-level text") << u"\"http://e.com/1.ts\""_s << invalidWarning;
        QTest::newRow("empty text") << QString() << invalidWarning;
    }
    void explainsAnEmptyResult()
    {
        QFETCH(QString, json);
        QFETCH(QString, warning);
        const PlaylistParseResult result = JSONPlaylistParser::parse(json);
        QVERIFY(result.items.isEmpty());
        QCOMPARE(result.warnings, QStringList{warning});
    }

    void stopsAtTheNestingLimit()
    {
        const auto nested = [](int depth) {
            // The object sits inside depth - 1 arrays, so it is at level depth: depth 3 gives
            // [[{...}]].
            return QString(depth - 1, u'[') + u"{\"url\":\"http://e.com/1.ts\"}"_s + QString(depth - 1, u']');
        };
        // maxDepth levels still produce the item, but one more level produces none.
        QCOMPARE(JSONPlaylistParser::parse(nested(JSONPlaylistParser::maxDepth)).items.size(), 1);
        QCOMPARE(JSONPlaylistParser::parse(nested(JSONPlaylistParser::maxDepth + 1)).items.size(), 0);
        // 100000 nested brackets give no items and exactly one warning.
        const PlaylistParseResult hostile = JSONPlaylistParser::parse(QString(100000, u'[') + QString(100000, u']'));
        QVERIFY(hostile.items.isEmpty());
        QCOMPARE(hostile.warnings.size(), 1);
    }
};

QTEST_GUILESS_MAIN(JSONPlaylistParserTest)
#include "tst_jsonplaylistparser.moc"
