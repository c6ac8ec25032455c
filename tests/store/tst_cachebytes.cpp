/*
 * Pins the catalogue cache file to exact bytes by hashing it. Each list file, bouquet and JSON
 * playlist found in the shared corpus, each panel folder, each single movie-details answer, and
 * three built catalogues becomes a PlaylistContent. That content is written with toJsonBytes and
 * its SHA-256 hex is compared with a fixed table. The data function makes one row per source and
 * takes that source's digest out of the table, so a table entry with no source also fails the run.
 * The test function picks a builder from the row's prefix or name, then reads the bytes back and
 * requires them to be written again unchanged. Each builder stamps the same updatedAt, so the time
 * of the run cannot change a digest.
 */
#include "TestEnvironment.h"

#include "../../bench/CatalogueGenerator.h"

#include "foundation/Localized.h"
#include "sources/XtreamClient.h"
#include "store/AppStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringDecoder>
#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

// The catalogue cache files that the program writes, fixed byte for byte: every real list, bouquet and
// panel answer of the shared corpus and a generated catalogue give the same file as they always did,
// and a file read back is written again unchanged.
namespace {

// The single updatedAt given to every catalogue here, in UTC. With the current time instead, every
// digest would change from one run to the next.
const QDateTime fixedTime = QDateTime(QDate(2026, 12, 14), QTime(21, 30, 5), QTimeZone::utc());

// A file that cannot be opened gives an empty array instead of an error. The builders then work on
// empty input and the row fails only at the digest compare.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// As the store reads a list file, except that a list that is not UTF-8 is read as Latin-1 instead of refused.
QString readListText(const QString &path)
{
    const QByteArray bytes = readBytes(path);
    // Stateless decodes the whole array in one call. ConvertInitialBom keeps a leading byte-order
    // mark in the text as U+FEFF instead of dropping it, so the assembler sees the same characters
    // the file holds.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(bytes);
    // Since all bytes went through one call, hasError reports a bad sequence anywhere in the file.
    // The whole file is then read again as Latin-1, which maps each byte to one character and
    // cannot fail.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// Builds a list catalogue the way the store assembles a file. The automatic format lets the
// assembler choose the format from the text itself, and only the content part of the result is
// kept.
PlaylistContent listCatalogue(const QString &path)
{
    PlaylistContent content = AppStore::assembleFile(readListText(path), PlaylistFormat::automatic).content;
    // Set after assembly so that it replaces whatever time the assembler put there.
    content.updatedAt = fixedTime;
    return content;
}

// Decodes each of the six panel answers on its own and passes the results to the store's panel
// assembly. Each category answer is decoded with the kind it belongs to, so live, movie and series
// categories stay apart even when they share an id.
PlaylistContent panelCatalogue(const QByteArray &liveCategories, const QByteArray &live, const QByteArray &movieCategories,
    const QByteArray &movies, const QByteArray &seriesCategories, const QByteArray &series)
{
    PlaylistContent content = AppStore::assembleXtream(XtreamDecoding::categories(liveCategories, MediaKind::live),
        XtreamDecoding::liveStreams(live), XtreamDecoding::categories(movieCategories, MediaKind::movie), XtreamDecoding::movies(movies),
        XtreamDecoding::categories(seriesCategories, MediaKind::series), XtreamDecoding::series(series))
                                  .content;
    content.updatedAt = fixedTime;
    return content;
}

// The folder is relative to the corpus, and the six answer names are fixed. A folder that lacks
// one of them passes an empty array for that answer through readBytes.
PlaylistContent panelFolderCatalogue(const QString &folder)
{
    const auto answer = [&folder](const char *name) { return readBytes(corpusPath(folder + u'/' + QLatin1StringView(name))); };
    return panelCatalogue(answer("get_live_categories.json"), answer("get_live_streams.json"), answer("get_vod_categories.json"),
        answer("get_vod_streams.json"), answer("get_series_categories.json"), answer("get_series.json"));
}

// A movie's details as the only entry of a catalogue.
PlaylistContent movieDetailsCatalogue(const QString &path)
{
    // Starts empty so that an answer which fails to decode still gives a catalogue with no items
    // and a fixed digest.
    PlaylistContent content;
    // The stream id is larger than the 32-bit unsigned limit of 4294967295. Any narrowing of it on
    // the way into the file would change the digest.
    if (const std::optional<MediaItem> movie = XtreamDecoding::movieDetails(readBytes(path), u"4294967311"_s))
        content.itemsByKind.insert(u"movie"_s, { *movie });
    // Counts are derived from itemsByKind, so they are rebuilt after the hand-made insertion
    // above, not before it.
    content.rebuildCounts();
    content.updatedAt = fixedTime;
    return content;
}

// Panel answers whose values take every loose form a panel sends: numbers as text, texts as numbers,
// empty texts, nulls, missing fields, values beyond 32 bits, and numbers that JSON cannot hold.
PlaylistContent loosePanelCatalogue()
{
    // One category id arrives as text, one as a number, and the third category has both its id and
    // name empty.
    const QByteArray liveCategories = R"([{"category_id":"1","category_name":"Noticias «España»"},{"category_id":2,"category_name":"Radio FM"},
        {"category_id":"","category_name":""}])";
    // Row by row: ids as numbers and as text, and a null epg id. One entry has only empty texts
    // and a stream_id of 4294967296, which is 2^32. One entry has only a name and an id. The num
    // values are the qint64 maximum and minimum. There is also an icon that is not an address, and
    // one with spaces and non-ASCII characters.
    const QByteArray live = R"([
        {"num":1,"name":"Canal 1 HD","stream_id":101,"stream_icon":"http://logo.example.com/1.png","epg_channel_id":"canal1.es","category_id":"1"},
        {"num":"2","name":"Onda Cero FM","stream_id":"102","stream_icon":"","epg_channel_id":null,"category_id":2},
        {"num":"","name":"","stream_id":"4294967296","stream_icon":"no es una dirección","epg_channel_id":"","category_id":""},
        {"num":null,"name":"Sin nada","stream_id":104},
        {"num":9223372036854775807,"name":"Número grande ★","stream_id":105,"stream_icon":"https://logo.example.com/ñ é.png","category_id":"9"},
        {"num":-9223372036854775808,"name":"Número mínimo","stream_id":106,"category_id":1}])";
    const QByteArray movieCategories = R"([{"category_id":"10","category_name":"Cine"},{"category_id":"11","category_name":"Acción 🎬"}])";
    // The ratings and added times include "nan" and "inf" as text, 1e300 and 1.0e10 as numbers,
    // empty texts, zeros, and a category id given as a number. There are also nulls for plot, year
    // and genre, and a plot with a newline and escaped quotes.
    const QByteArray movies = R"([
        {"num":1,"name":"Película 4K","stream_id":201,"stream_icon":"http://img.example.com/p.jpg","rating":"7.5","added":"1700000017",
         "category_id":"10","container_extension":"mkv","plot":"Línea\nsegunda \"comillas\"","year":2008,"genre":"Drama"},
        {"num":2,"name":"Sin valores","stream_id":202,"rating":"","added":"","category_id":"11","container_extension":"","plot":"","year":"",
         "genre":""},
        {"num":3,"name":"Números raros","stream_id":203,"rating":"nan","added":"inf","category_id":10,"container_extension":"mp4",
         "year":"1999","rating_5based":4.5},
        {"num":4,"name":"Valores grandes","stream_id":204,"rating":1e300,"added":1.0e10,"plot":null,"year":null,"genre":null},
        {"num":5,"name":"Cero","stream_id":205,"rating":0,"added":0,"year":"0"}])";
    const QByteArray seriesCategories = R"([{"category_id":"20","category_name":"Series"}])";
    // The first series fills every field and has a one-element backdrop array. The second sends
    // every text empty and an empty backdrop array. The third has only a name and an id.
    const QByteArray series = R"([
        {"num":1,"name":"Serie completa","series_id":301,"cover":"http://img.example.com/s.jpg","plot":"Trama","cast":"Ana, Luis",
         "director":"Marta","genre":"Comedia","year":"2020","last_modified":"1609459200","rating":"8.25","backdrop_path":["http://img.example.com/b.jpg"],
         "category_id":"20"},
        {"num":2,"name":"Serie vacía","series_id":"302","cover":"","plot":"","cast":"","director":"","genre":"","year":"","last_modified":"",
         "rating":"","backdrop_path":[],"category_id":"20"},
        {"name":"Serie mínima","series_id":303}])";
    return panelCatalogue(liveCategories, live, movieCategories, movies, seriesCategories, series);
}

// Returns an empty text that is not null, unlike QString(), which is null. The builders below use
// both so that a field can be absent, null or present and empty.
QString emptyPresent()
{
    return QString(u""_s);
}

// Every field of every kind absent, present but empty, and present with odd texts and numbers, in many mixes.
PlaylistContent oddCatalogue()
{
    // Control characters, a quote, a backslash and both slashes test the writer's escaping. The
    // emoji lie outside the 16-bit range. The last text sits at the edges of UTF-8 lengths: U+007F
    // is the last one-byte code point, U+0080 and U+07FF bound two bytes, U+0800 starts three
    // bytes, and U+FFFF ends the 16-bit range.
    static const QString texts[] = { u"Canal «Ñandú» ÄÖÜ"_s, u"Tab\tquote\" back\\slash /slash"_s, u"emoji 🎬📺 y \x01\x1f control"_s,
        u"中文 العربية ελληνικά"_s, u"  espacios  "_s, u"\u007f\u0080\u07ff\u0800\uffff"_s };
    // Fifteen values. They cover both signed zeros, a repeating fraction, and values printed with
    // exponents. They include the smallest subnormal and the largest double. 9007199254740993.0 is
    // 2^53+1, which rounds to 2^53 as a double. NaN and both infinities have no JSON number form.
    static const double numbers[] = { 0.0, -0.0, 0.1, 1.0 / 3, 7.25, -5.5, 1e21, 1e-7, 5e-324, std::numeric_limits<double>::max(),
        9007199254740993.0, 1700000017.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity() };
    // Seven values: 2^32, 2^53+1 (exact in qint64 but not in a double), and the qint64 extremes.
    static const qint64 wholes[] = { 0, 1, -5, 4294967296LL, 9007199254740993LL, std::numeric_limits<qint64>::max(),
        std::numeric_limits<qint64>::min() };
    constexpr int textCount = int(std::size(texts));

    PlaylistContent content;
    // Six categories per kind. Index 0 has a null id, the others have ids "1" to "5". Index 5 gets
    // an empty-present name, and indexes 0 to 4 take texts[0] to texts[4].
    const QList<MediaKind> kinds = allMediaKinds();
    for (MediaKind kind : kinds) {
        QList<MediaCategory> categories;
        for (int i = 0; i < 6; ++i)
            categories.append({ i == 0 ? QString() : QString::number(i), i == 5 ? emptyPresent() : texts[i % textCount], kind });
        content.categoriesByKind.insert(mediaKindRaw(kind), categories);
    }
    // Picks one of nine cases from (i + salt) % 9. Residues 0 and 1 leave the field absent, 2
    // gives an empty-present text, and 3 gives a null QString. The rest give a text with i % 13
    // appended. For example, i = 10 and salt = 3 give residue 4 and texts[(3 + 3) % 6] + "10",
    // that is texts[0] + "10".
    const auto text = [](int i, int salt) -> std::optional<QString> {
        switch ((i + salt) % 9) {
        case 0:
        case 1:
            return std::nullopt;
        case 2:
            return emptyPresent();
        case 3:
            return QString();
        default:
            return texts[(i / 3 + salt) % textCount] + QString::number(i % 13);
        }
    };
    // Seven cases from (i + salt) % 7. Residues 0 and 1 are absent, 2 is a default AddressText and
    // 3 is one made from an empty byte array. Residue 4 is a URL with a port, a space, non-ASCII
    // text and an escaped query, built with of(QUrl). Residue 5 is a text built with read, and 6
    // is an https URL with a fragment.
    const auto address = [](int i, int salt) -> std::optional<AddressText> {
        switch ((i + salt) % 7) {
        case 0:
        case 1:
            return std::nullopt;
        case 2:
            return AddressText {};
        case 3:
            return AddressText { QByteArray("") };
        case 4:
            return AddressText::of(QUrl(u"http://img.example.com:8080/a b/ñ_%1.png?x=%2F&y=é"_s.arg(i)));
        case 5:
            return AddressText::read(u"rtmp://192.168.1.%1/live/stream"_s.arg(i % 256));
        default:
            return AddressText::of(QUrl(u"https://cdn.example.org/%1.m3u8#frag"_s.arg(i)));
        }
    };
    // One call in four, when (i + salt) % 4 is 0, gives no value; the others cycle through
    // numbers. For example, i = 14 and salt = 1 give 15 % 4 = 3, so the value is present and is
    // numbers[15 % 15], which is 0.0.
    const auto number = [](int i, int salt) -> std::optional<double> {
        if ((i + salt) % 4 == 0)
            return std::nullopt;
        return numbers[(i + salt) % std::size(numbers)];
    };
    // 2400 items spread over the kinds by i % kinds.size(). Each field uses its own salt, so the
    // fields of one item land in different cases of the same pattern.
    for (int i = 0; i < 2400; ++i) {
        const MediaKind kind = kinds.at(i % kinds.size());
        MediaItem item;
        item.kind = kind;
        // Every 17th item has a null stream id and the next one an empty one. Because the id is
        // built from it, items of one kind in those two cases share the id made from an empty
        // stream id. The others exceed 32 bits for two indexes in three. For example, i = 5 gives
        // 4294967296 * 2 + 5 = 8589934597.
        item.streamID = i % 17 == 0 ? QString() : i % 17 == 1 ? emptyPresent() : QString::number(4294967296LL * (i % 3) + i);
        item.id = mediaKindRaw(kind) + u'-' + item.streamID;
        // Every 23rd name is null. When text() gives no value the name falls back to "Nombre", and
        // " HD" is appended in all other cases, so an empty-present text still yields " HD".
        item.name = i % 23 == 0 ? QString() : (text(i, 4).value_or(u"Nombre"_s) + u" HD"_s);
        item.logo = address(i, 0);
        // Absent when i % 6 is 0, empty-present when it is 1, and "2" to "5" otherwise.
        item.group.set(&MediaGroup::categoryID,
            i % 6 == 0       ? std::nullopt
                : i % 6 == 1 ? std::optional(emptyPresent())
                             : std::optional(QString::number(i % 6)));
        item.group.set(&MediaGroup::groupTitle, text(i, 1));
        item.directURL = address(i, 3);
        // Absent for every fifth item, empty-present when i % 5 is 1, and "mkv" otherwise.
        item.group.set(&MediaGroup::containerExtension, i % 5 == 0 ? std::nullopt : std::optional(i % 5 == 1 ? emptyPresent() : u"mkv"_s));
        item.epgChannelID = text(i, 2);
        // Items with i % 3 == 0 keep no number, and the others take wholes[i % 7]. For example, i
        // = 4 takes 9007199254740993, which a double could not hold exactly.
        if (i % 3 != 0)
            item.number = wholes[i % std::size(wholes)];
        item.rating = number(i, 1);
        item.details.edit().plot = text(i, 3);
        item.details.edit().year = i % 4 == 0 ? std::nullopt : std::optional(i % 4 == 1 ? emptyPresent() : QString::number(1900 + i % 130));
        item.details.edit().cast = text(i, 5);
        item.details.edit().director = text(i, 6);
        item.details.edit().genre = text(i, 7);
        item.details.edit().durationSeconds = number(i, 2);
        item.addedAt = number(i, 3);
        item.details.edit().backdrop = address(i, 5);
        content.itemsByKind[mediaKindRaw(kind)].append(item);
    }
    // Counts are rebuilt from the 2400 items before the two extra entries below. The rebuild
    // therefore does not replace the hand-set negative count and does not see the extra list.
    content.rebuildCounts();
    // A negative count under a key with a non-ASCII character, which no real assembly would
    // produce.
    content.categoryCounts.insert(u"Live|Ä"_s, -1);
    // An empty item list under an extra key, so the writer must handle a kind entry with nothing
    // in it.
    content.itemsByKind.insert(u"otro"_s, {});
    content.updatedAt = fixedTime;
    return content;
}

// toHex gives lowercase hex, which is the form the table of expected digests is written in.
QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

} // namespace

// QtTest runs initTestCase first and then each slot in order. cacheFileStaysTheSame runs once for
// each row that its _data function adds.
class CacheBytesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fixes the current language for every row built afterwards, so the builders run under one
    // language whatever the machine uses. The README check stops the run at once when the corpus
    // is not there, instead of letting each row fail on its own.
    void initTestCase()
    {
        Localized::setCurrent(AppLanguage::spanish);
        QVERIFY2(QFile::exists(corpusPath(u"README.md"_s)), "the shared corpus is missing");
    }

    void cacheFileStaysTheSame_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("digest");

        // Only files that are found become rows. The lower bound on their count makes a partly
        // missing corpus fail here, instead of quietly running fewer rows.
        const QStringList lists = corpusFiles(u"m3u"_s, { u"*.m3u"_s, u"*.m3u8"_s, u"*.m3u.excerpt"_s }) + corpusFiles(u"enigma2"_s, {})
            + corpusFiles(u"json-playlists"_s, {});
        QVERIFY(lists.size() > 140);
        QHash<QString, QByteArray> expected = expectedDigests();
        for (const QString &path : lists) {
            // Keeps the last two path parts, which form the table key. For example, a path ending
            // in free-tv/playlist.m3u8 gives the key "free-tv/playlist.m3u8".
            const QString name = path.section(u'/', -2);
            // take removes each digest as it is used. A file with no entry gets an empty digest,
            // so its row fails the compare and shows the new hex.
            QTest::newRow(qPrintable(name)) << (u"list:"_s + path) << expected.take(name);
        }
        // These names serve as both table key and row source. The panel and movie paths are
        // relative to the corpus.
        for (const QString &name : { u"panel:xtream/worldofiptv-docs"_s, u"panel:xtream/xc_vm-docs"_s,
                 u"movie:xtream/worldofiptv-docs/get_vod_info.json"_s, u"movie:xtream/xc_vm-docs/get_vod_info.json"_s,
                 u"movie:xtream/provider-captures/media24_get_vod_info.json"_s, u"loose panel"_s, u"odd catalogue"_s,
                 u"generated catalogue"_s })
            QTest::newRow(qPrintable(name)) << name << expected.take(name);
        // Anything still in the table names a source that produced no row. The failure message
        // lists those keys.
        QVERIFY2(expected.isEmpty(), qPrintable(expected.keys().join(u", "_s)));
    }
    void cacheFileStaysTheSame()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, digest);
        PlaylistContent content;
        // mid(5) strips "list:" and mid(6) strips "panel:" or "movie:", each of which is six
        // characters long. The list path is already absolute, while the panel and movie paths go
        // through corpusPath. Any other name, which here is only "generated catalogue", falls to
        // the last branch.
        if (source.startsWith(u"list:"_s))
            content = listCatalogue(source.mid(5));
        else if (source.startsWith(u"panel:"_s))
            content = panelFolderCatalogue(source.mid(6));
        else if (source.startsWith(u"movie:"_s))
            content = movieDetailsCatalogue(corpusPath(source.mid(6)));
        else if (source == u"loose panel"_s)
            content = loosePanelCatalogue();
        else if (source == u"odd catalogue"_s)
            content = oddCatalogue();
        else
            content = generatedCatalogue(4000);

        // The whole file is hashed, so a change in order, spacing, escaping or number form changes
        // the digest.
        const QByteArray bytes = content.toJsonBytes();
        QCOMPARE(sha256(bytes), digest);

        // Reading the written bytes must succeed, and writing the result again must give the same
        // bytes. This shows that reading keeps everything the writer needs to reproduce the file.
        const std::optional<PlaylistContent> back = PlaylistContent::fromJsonBytes(bytes);
        QVERIFY(back);
        QCOMPARE(back->toJsonBytes(), bytes);
    }

    // The loose panel answers and the generated catalogues hold what they are meant to test.
    void oddValuesReachTheFile()
    {
        // The fragments include the writer's "key": value spacing. The two qint64 extremes must
        // appear as whole numbers, in full. The empty-text fragments show that empty-present
        // values reach the file and are not dropped.
        const QByteArray odd = oddCatalogue().toJsonBytes();
        for (const char *fragment : { "\"plot\": \"\"", "\"categoryID\": \"\"", "\"year\": \"\"",
                 "\"containerExtension\": \"\"", "\"number\": -9223372036854775808", "\"number\": 9223372036854775807",
                 "\"rating\": 0", "\"streamID\": \"\"", "\"name\": \"\"" })
            QVERIFY2(odd.contains(fragment), fragment);
        const QByteArray loose = loosePanelCatalogue().toJsonBytes();
        // The second live stream, whose stream_id arrives as the text "102", must be written with
        // the id radio-102.
        QVERIFY(loose.contains("\"radio-102\""));
        // The empty plot and cast come from the answers that send those fields as empty texts,
        // such as the second series.
        QVERIFY(loose.contains("\"plot\": \"\""));
        QVERIFY(loose.contains("\"cast\": \"\""));
    }

private:
    // Defined below the class so that the long table stays out of the test slots. Each key must
    // match exactly one row name built in cacheFileStaysTheSame_data.
    static QHash<QString, QByteArray> expectedDigests();
};

// Keys are either the last two path parts of a corpus file or a row name. Several keys share one
// digest because their sources give identical cache bytes. After a deliberate change to the
// writer, each failing row's compare prints the new hex to put here.
QHash<QString, QByteArray> CacheBytesTest::expectedDigests()
{
    return {
        { u"free-tv/playlist.m3u8"_s, "1f07b4638c02ecc1fdcb2d2679783fb829658231c697f6ba4d52f62b3a897ec5" },
        { u"free-tv/playlist_italy.m3u8"_s, "72861181b8310d0f7964bf82f757e384038ee687fe4ac7d943a3586e5f7ba813" },
        { u"free-tv/playlist_japan.m3u8"_s, "e8e30225838848895be6ed55a43b54e156a81aeea44a043c4c2652f22c204af2" },
        { u"free-tv/playlist_uk.m3u8"_s, "649be34e2cf195b0d03c6f0ef99f9a99bf94985ba99f58536325a46b06926a6f" },
        { u"free-tv/playlist_usa.m3u8"_s, "ff6e421ba3c15f4a6f02dd39bc730e29d9b7b41f19307efe50446b2a0acd1ef4" },
        { u"free-tv/playlist_zz_movies.m3u8"_s, "5aed44afd77c82cefe1bc1d15dbb426ff715f6b32f5e52b6655a9978a5dd0e8a" },
        { u"free-tv/playlist_zz_news_en.m3u8"_s, "56ece3641d938f0b3bd630e15677f85cfba557e0db7b644f108502cc0f4b7ee1" },
        { u"free-tv/playlist_zz_vod_it.m3u8"_s, "fe16c9cbf55bcf2f20aeb0f0f7b9ee5a1ac170a0c0c7915e9237b11732c49b79" },
        { u"iptv-org-current/ae.m3u"_s, "1f9540b8091b4eb64e6b56b09fa0b3874efe475d1b2a60ce086da6548c2f55f5" },
        { u"iptv-org-current/ag.m3u"_s, "3f185655abaac87f7b8eff0e16eac0ce3128210ba3bf39ff23d486941a96e2a9" },
        { u"iptv-org-current/am.m3u"_s, "a9cfcd372605a8cb0b999dd034ce92c8c154b847b141ec190d8f841696f49dcb" },
        { u"iptv-org-current/at_pluto.m3u"_s, "3f185655abaac87f7b8eff0e16eac0ce3128210ba3bf39ff23d486941a96e2a9" },
        { u"iptv-org-current/br.m3u"_s, "fcfe1c44a3ecce5bf473eb013876172ef93c1f386a6deec66bd7a13393d90599" },
        { u"iptv-org-current/ch_netplus.m3u"_s, "cc974f764050f658c429e57499ca85ff4dd7e359638b82537085573d9296960c" },
        { u"iptv-org-current/cn.m3u"_s, "611b78c35bccad4a0e359d523dac70689dd0ea97f475970cff5ab026ab536e03" },
        { u"iptv-org-current/de.m3u"_s, "86572264f284a21ed97c1fb827344dad4f7eaa3152ea6a6cb047881281b5adcd" },
        { u"iptv-org-current/do.m3u"_s, "ed48860b7770613a6bb64a8d83420bfa829a6776f91dcf9e01477454880a296e" },
        { u"iptv-org-current/es.m3u"_s, "7b52dbb04c8897b13526743b74b4c8cb51197c631a87d7aebd6709468861ec52" },
        { u"iptv-org-current/fr.m3u"_s, "5f478181c096abe1d4e25bb80d9a9a20f574c8316e14c396141e8c4cc1cfd584" },
        { u"iptv-org-current/ge.m3u"_s, "80575c261e1b3f4b67a0aed86eb3c28428b264a37e5bec2952a6f95a436e1d20" },
        { u"iptv-org-current/gr.m3u"_s, "2ead599f832f5cb1253a93770a3e8ec309649a8335fd9f9de7a853818bf2ee77" },
        { u"iptv-org-current/id.m3u"_s, "c7ee723e458faf167f8becdbf8034a0fb609b531d5bc3a9f7a69165fc61b9da2" },
        { u"iptv-org-current/id_denstv.m3u"_s, "f51194d3ebe1d717326201792f289f8cd4208c01f54372dcd31fc6c61011490e" },
        { u"iptv-org-current/il.m3u"_s, "6898f55d35a292d3318dc489971bc1a9448772be50f615ac7a380438e83bdb21" },
        { u"iptv-org-current/in.m3u"_s, "abeaecb3039cd23f81f1dde8fcbb656a999472efa03b154177d6a9d1f630a8ee" },
        { u"iptv-org-current/in_distro.m3u"_s, "cfba15445200721dbc880faed09bbfd9313192648042db969925c6b34604a1e5" },
        { u"iptv-org-current/iq.m3u"_s, "e3fac5eb87b2678bfe93b0ab48b89646821e4708dfa7362cd5dbedd410a9985e" },
        { u"iptv-org-current/ir.m3u"_s, "dff7324b8496b817708df643c13b20bd02d930a2fdc1a5db9652dc0c0feadcae" },
        { u"iptv-org-current/it.m3u"_s, "c4910261c749697e9195b2ae5a7f1d855c30586e34d82e0407cd2478bec19a14" },
        { u"iptv-org-current/jp.m3u"_s, "0b7642d9c13001a89c01f540ef07f7f85ae500b9d26d5ec299cdd5d7a9f4e5db" },
        { u"iptv-org-current/kr.m3u"_s, "ef678a14214cd56c8a95c5a9d0d2681af2e9ca2acae47e225f192a9704ba4f88" },
        { u"iptv-org-current/mn_skygo.m3u"_s, "e2f27bfca2743c58b63e55f2de907a8e3584274b7f372d3406e7dea108c96208" },
        { u"iptv-org-current/nl.m3u"_s, "2691ca49775c349885bb94e4d233180f311820ac62449c043426fc4b5f0db688" },
        { u"iptv-org-current/rs.m3u"_s, "adb0ec117c28e49f84bb7dffbb26cc0aec709e74be905ad0d9466b001f9a58c0" },
        { u"iptv-org-current/ru.m3u"_s, "70c182675b9035f9944e4069da1a7fa0c5ce6b3e7f9331dcd189dd7103988e45" },
        { u"iptv-org-current/ru_smotrim.m3u"_s, "2d9950a70c310ea92a89cfca4f4fbd6a179766095d16b54d4a297c57f31ea4c6" },
        { u"iptv-org-current/sa.m3u"_s, "10a5a312559025fb54aef1e630ae2622021886a82e7b3f5faeff61cba53c6bc1" },
        { u"iptv-org-current/th.m3u"_s, "ec31258db53811817acf6490fd7cefac855ba428da60a058018bb64dc4c4a6d9" },
        { u"iptv-org-current/tr.m3u"_s, "764308a1adfa4bbac2a37f4acfd780ef9516811183772ed1a91d9d3ed67aa1bd" },
        { u"iptv-org-current/tw.m3u"_s, "40099da45923f64c71d9eda7c95006d7ce8d6a184330c30e65ac5c3a10900d08" },
        { u"iptv-org-current/ua.m3u"_s, "d93daaeb29a4acd53cdb5c1bd6e183487ec5fff1ca8c7bfb1b2d8597e750ff3b" },
        { u"iptv-org-current/uk_bbc.m3u"_s, "e88b5ae7cdf9c355d7117f1307866e1a57092a3c3073ef39d1c18adaa153ad17" },
        { u"iptv-org-current/uk_samsung.m3u"_s, "a695fedd1c25d9b9e1f7720d734bec36982829873c3f816c25da44f48d35b268" },
        { u"iptv-org-current/us.m3u"_s, "a24bbdde2b8418f4e4b6674563b1017fb4c7ddadfa2c00b9c24e58a810ca82b4" },
        { u"iptv-org-current/us_distro.m3u"_s, "b7398f5d9b9cd8b6e6a8cd38fa51e72a1b74c0fd247f159ff8b237d162506628" },
        { u"iptv-org-current/us_local.m3u"_s, "07cccd5904e4cdb81160e173296f420d47c2067082dd2ba8fe6c25c20835fbce" },
        { u"iptv-org-current/us_pluto.m3u"_s, "885dafc979a024549dc8a227891e2dd9006c4a48e7ea93f2546029309e138a7a" },
        { u"iptv-org-current/us_samsung.m3u"_s, "c88d5ffada7d9f8e89950409ce43a684ee72e4cf834c4bc1c25c3480d0d26f17" },
        { u"iptv-org-current/us_tubi.m3u"_s, "e38b69123e8ef6ea7e2f48bc63bcee026aab2607d2f12b11a2d5d9c349252b01" },
        { u"iptv-org-history/2018-11-16_index__group-title-tvg-name.m3u"_s, "354198be795853f8ad16aea6eac019092be22bd80b86dc02fafbf5d2feb90bc4" },
        { u"iptv-org-history/2018-11-18_index__extinf-no-duration.m3u"_s, "1492ef86a6a7b17c787adb195e2270505eda5ab0586a4b4d72038994c9f5abc1" },
        { u"iptv-org-history/2018-12-18_channels_vn__gruop-title-typo.m3u"_s, "a13f06c57c224730b8a4e714b9d4a0b9ff8ca786f878c096ee7a4be1aab249e0" },
        { u"iptv-org-history/2018-12-23_channels_ua__header-trailing-garbage.m3u"_s, "4c09a4782626f9bd62a5a4548c466219a6745a00dd6e629076d9f8cfc079015d" },
        { u"iptv-org-history/2019-03-12_channels_unsorted__description-logo-attrs.m3u"_s, "8afc14ef1ef653bbdb1d6fab088b09e1facc9f0e087aa84083f40b71502b243c" },
        { u"iptv-org-history/2019-04-25_channels_cl__channelId-type-attrs.m3u"_s, "4f7825af1cfc960282912d9ed775d5dd13035ba96ccfe96e20305f924cdd11f8" },
        { u"iptv-org-history/2019-04-28_index.all__tvg-chno-pltv-subgroup.m3u"_s, "f6aabf439b867672ae629799f61c87d02287d5ecf220e1c2b0c6b8d519e124cc" },
        { u"iptv-org-history/2019-04-30_channels_id__era.m3u"_s, "b5811115efa0ffcddf5884ba2a441c1eef03a02a3ff855a6895e51c6bb8711fa" },
        { u"iptv-org-history/2019-04-30_channels_ru__era.m3u"_s, "281c904ee9e8f6414bad2629c3fbc04bcc22a6083c025c2f10623c97abe330fa" },
        { u"iptv-org-history/2020-01-30_channels_unsorted__extgrp-exinf.m3u"_s, "ca51f03c56e37255dc4f8a92ce1291409a550c4ff64a4c5962754e63edd8427d" },
        { u"iptv-org-history/2020-03-12_channels_unsorted__tvg-rec.m3u"_s, "8aadbd158c43ad5b6d35254a3cca54ee32780a99d52187abfd882aff5cc7b533" },
        { u"iptv-org-history/2020-04-19_channels_in__extinf-space-before-duration.m3u"_s, "51f3dab9b85b504e222c68b2892e80d54e57c5ee3dddf84f6d8b841c810a136e" },
        { u"iptv-org-history/2020-04-29_channels_ae__x-tvg-url-header.m3u"_s, "3e3b593923ceb9697fd66f867185f072241cdc9e6207a2efec6808ebef7c6ce1" },
        { u"iptv-org-history/2020-05-31_channels_in__era.m3u"_s, "9c0978aae7ac5cf7ece8b352c46b758ff45fc1e97a46dc34431aaa27984e2134" },
        { u"iptv-org-history/2020-09-11_channels_unsorted__category-comment-lines.m3u"_s, "8a6d7a708814fded9a7750391d74d4d7fa2451d03109b5d5145ec75425af020f" },
        { u"iptv-org-history/2021-02-28_channels_unsorted__radio-tvg-shift-typo-attrs.m3u"_s, "85e205e9603efcc2d24fa703106aa20f1c068ba817fc99c61a66d4d6806e3838" },
        { u"iptv-org-history/2021-02-28_channels_us__era.m3u"_s, "5c5d6c4b0d15d520de54b6a8510babd4e16e18655814c175ba080a3cc81532be" },
        { u"iptv-org-history/2021-05-12_channels_Ni__no-header.m3u"_s, "fc1fa346b213e75ec153fdd3eff2885770564601a454b6a5b34570043c6c98ad" },
        { u"iptv-org-history/2021-05-25_channels_ke__tvg-url-attr.m3u"_s, "b47bcb0cd0e7c397fd8d10aa3233194d41de2f57a129182a69fe5baed709c019" },
        { u"iptv-org-history/2021-06-18_channels_us__crlf.m3u"_s, "7d9f8f423d8bfd3f657e9c5520d60682882320f4b1d4c4d3887e681a18afa77a" },
        { u"iptv-org-history/2021-07-02_channels_us__leading-space-header.m3u"_s, "531ae0b7a7e6d0d556df4ae70a51937c684be7ea1e6915b28e1504a3fca8eee2" },
        { u"iptv-org-history/2021-07-02_channels_us__tvg-ID-uppercase.m3u"_s, "7a228d8ccddccdf6a5d38eb6138fa83c9527021e3197edc617afd73153b65d95" },
        { u"iptv-org-history/2021-09-29_channels_in__era.m3u"_s, "e3929c01b3f87c79478e8d105b107bbeba8cc77c0a7b41c9c3298dd473811fac" },
        { u"iptv-org-history/2021-09-30_channels_ru__era.m3u"_s, "915bba72189fb65e29a0c35e1c35f4434359f389867eace4a64f008e31592bd0" },
        { u"iptv-org-history/2021-10-10_channels_br_pluto__tvg-chno.m3u"_s, "143b6b08fd0d6b414ee3830ac8f9f9cee693ccf759ccb1d082d5823ff1194376" },
        { u"iptv-org-history/2021-10-16_channels_pe__commas-in-title-2.m3u"_s, "1d7a63abe70351ad1800453b44500d066ccd4a50b249e968781c3ee4b5d123cc" },
        { u"iptv-org-history/2021-12-10_channels_us_plex__logo-description-attrs.m3u"_s, "47a98f34c36821ffe926b54f2c933a9fa7c71e56261854fa924b676338827eef" },
        { u"iptv-org-history/2022-02-06_channels_jp__header-missing-hash.m3u"_s, "35be9246bfa203d6298da9b4a8e9f1278b094e2024c873f6822e0d6e3990ca2b" },
        { u"iptv-org-history/2022-02-06_channels_jp__header-typo-GEXTM3U.m3u"_s, "35be9246bfa203d6298da9b4a8e9f1278b094e2024c873f6822e0d6e3990ca2b" },
        { u"iptv-org-history/2022-02-07_gh-pages-expected_categories_legislative__empty-x-tvg-url.m3u"_s, "3f185655abaac87f7b8eff0e16eac0ce3128210ba3bf39ff23d486941a96e2a9" },
        { u"iptv-org-history/2022-05-25_streams_euronews__blank-first-line-unbalanced-quote.m3u"_s, "6b1b78cb1c2fdd5dc5d4bc596370aa2b922ebf2a6c3080a4e7c4715ed463fba4" },
        { u"iptv-org-history/2022-06-01_streams_us__era.m3u"_s, "1be6362b96c75c4b3bb2972a760630696335beab78e13f279e098913a06005fe" },
        { u"iptv-org-history/2022-07-02_streams_bq__extinf-no-colon.m3u"_s, "598db2073f629b8d4efabcaa69071aee643a18bbb319e5d8f97c3d42a2c99c5a" },
        { u"iptv-org-history/2022-07-20_gh-pages-expected_categories_general__generated-x-tvg-url.m3u"_s, "b874b4556b58eb97bb3c58ba6edbf14fbbfd263bc678948468b5e239347165c0" },
        { u"iptv-org-history/2022-11-27_streams_uk_pluto__commas-in-title.m3u"_s, "6d0c1315f7179620a6fbecd656a37def4bb6ae369c22b0cd19c121b5a7ab8fa4" },
        { u"iptv-org-history/2023-01-27_streams_ro__blank-lines.m3u"_s, "4176d9e1beae3cdf70d04f3ba0712a663d89ab5f2b15532f48fec3faf0e4c4c8" },
        { u"iptv-org-history/2023-01-31_streams_us_pluto__era.m3u"_s, "9e5201f8382285a8287f5492ac04a5912f0336b57340351f3dea272f15a63f18" },
        { u"iptv-org-tests/playlist_edit__playlist.m3u"_s, "f4831744e14810a2d95ab21b07e22d7cc80bdbd9d32a3019c8b6e6c57faca414" },
        { u"iptv-org-tests/playlist_export__ad.m3u"_s, "5db4c9e0fa85e97dafa7ee530db5df290f4589064dd7a419ac7d6b89943580f4" },
        { u"iptv-org-tests/playlist_export__ca.m3u"_s, "ed4cbf68460c6047531fbdadc75838566f38f41aca39e2b7ec64876246ee1f26" },
        { u"iptv-org-tests/playlist_export__in.m3u"_s, "119155203f2ef6526d0e61524af5cb205ca7e03823973da95cfc3e8b57b76b94" },
        { u"iptv-org-tests/playlist_export__uk.m3u"_s, "3e423cb865909e36c88e03305366174cdc52bb1ee35336220581b6b113251211" },
        { u"iptv-org-tests/playlist_export__unsorted.m3u"_s, "469e5e936abc276fddb25ab1640390ba88096a1e064daf802eb20d168df78041" },
        { u"iptv-org-tests/playlist_format__at.m3u"_s, "9c15de939f2b50febf3c4782cf5aebca13a6d9dec6def212436efba48ecc50e3" },
        { u"iptv-org-tests/playlist_format__in.m3u"_s, "0d25bd8de4fd58417d80e4e42aa4a3eaf25179180c7b4db63cc71d90311b1276" },
        { u"iptv-org-tests/playlist_format__nl.m3u"_s, "5860cd64a083ddef488902c103300477c19949e4f8e8157db7870388ea9e391c" },
        { u"iptv-org-tests/playlist_generate__ad.m3u"_s, "fa8ed08f56b5f4ec79f049886c2c297b80233a94cc121c43aec0cf6b82be863d" },
        { u"iptv-org-tests/playlist_generate__ca.m3u"_s, "5147dec2f2ba0d5c9d23e9bec418ebf2c0e4ba130ddf6a4b41d28cd4589e21fc" },
        { u"iptv-org-tests/playlist_generate__id_denstv.m3u"_s, "c308b7df86a52d480c7b68be791183e44f38d1f470c2bc83ac72cc69f9b7a754" },
        { u"iptv-org-tests/playlist_generate__in.m3u"_s, "119155203f2ef6526d0e61524af5cb205ca7e03823973da95cfc3e8b57b76b94" },
        { u"iptv-org-tests/playlist_generate__kg.m3u"_s, "bb3a031948afe68196ed882b4000c68d7b33c0a979eaa717bc0cc8391176e9ef" },
        { u"iptv-org-tests/playlist_generate__qa.m3u"_s, "a8671038f3096c8e6a9acbc54c18b6fb3f24fbbc6793489842e6179701fa9695" },
        { u"iptv-org-tests/playlist_generate__uk.m3u"_s, "3e423cb865909e36c88e03305366174cdc52bb1ee35336220581b6b113251211" },
        { u"iptv-org-tests/playlist_generate__unsorted.m3u"_s, "421240ab11062ed645dd30aa9fdf061fb35d8fb5448142b3bd902ef68927a402" },
        { u"iptv-org-tests/playlist_test__streams__af.m3u"_s, "bc508aa9450dbf446252c81895ee806aae66c5730c22a0ecc9a723260943b06d" },
        { u"iptv-org-tests/playlist_test__streams__ag.m3u"_s, "0c4b27cb979710444da6533dc1b81248dd68099d16ca0bf491c0a336d77c8b6d" },
        { u"iptv-org-tests/playlist_update__playlist.m3u8"_s, "3f185655abaac87f7b8eff0e16eac0ce3128210ba3bf39ff23d486941a96e2a9" },
        { u"iptv-org-tests/playlist_update__streams__br.m3u"_s, "c64458ca812a904d8f147ec2ef460343261b6c04aaf0e0877d64653035bb78a5" },
        { u"iptv-org-tests/playlist_update__streams__br_example.m3u"_s, "f4906c654fc115dfd503f2d2d26e1c33225b650cd70b382a6f6e9a0c33012ce6" },
        { u"iptv-org-tests/playlist_update__streams__bz.m3u"_s, "3f185655abaac87f7b8eff0e16eac0ce3128210ba3bf39ff23d486941a96e2a9" },
        { u"iptv-org-tests/playlist_update__streams__cy.m3u"_s, "070856877c9f8b13a2b9b60c888737bf73b608411528b47ef7075438fa4962af" },
        { u"iptv-org-tests/playlist_update__streams__uk.m3u"_s, "2a765e01856719e69a4e964cf484417fe1a2b98f05d93567ee838103d342cfdf" },
        { u"iptv-org-tests/playlist_validate__invalid_url.m3u"_s, "e46a4ed4cfaefd0ad460e062c5490e72aaa1a6b7e971cbd7b0bba7f60c570eff" },
        { u"iptv-org-tests/playlist_validate__us_blocked.m3u"_s, "5981d97658dd20acd940efeb264e322f5e84c187c854cfc60c72878dc9e2bfed" },
        { u"iptv-org-tests/playlist_validate__wrong_id.m3u"_s, "a20bae1a62c23b0cf54dc36ba2814ff02f3c8773f6e4967f02283e2a2769bf1e" },
        { u"iptv-org-tests/report_create__br.m3u"_s, "fc8b7dbf6baf5f13396fd977b53b63e6ad7b4046307aa607dbf98a2d4226612a" },
        { u"iptv-org-tests/report_create__cy.m3u"_s, "baa5bf691f71d7a6805e5cf0bbc5b50879d853b9153c111ec57ac7e8dc5777e6" },
        { u"iptv-org-tests/report_create__uk.m3u"_s, "2a765e01856719e69a4e964cf484417fe1a2b98f05d93567ee838103d342cfdf" },
        { u"iptv-org-tests/report_create__us.m3u"_s, "40755f0fe5a5342b4f6bf4510d59dc6f27a3a62b6792a4e52c3bd302acc1b5f2" },
        { u"M3UPT/M3UPT.m3u.excerpt"_s, "23fa83e0f1dc855439576b3de5daae7b930808db766bd56e3e7d9283ffef84f0" },
        { u"fanmingming/ipv6.m3u.excerpt"_s, "77137455798e4be17921a5de52bf477efb0e8d51b843dfade39352bee27ec706" },
        { u"iptv-playlist-parser/input__base.m3u"_s, "e655572c44039de2e3934741964e0af1566f443ccaf29b7682c2935cb2f17df3" },
        { u"iptv-playlist-parser/input__comment.m3u"_s, "1515c6609080b076dc9436d6ff1f17127179144947c5762dd0b3854ceca9699a" },
        { u"iptv-playlist-parser/input__duplicate.m3u"_s, "a623423d44ac03d2c140d830ad693a7c0649a1f27c18b8b40904ca5b5e52b81d" },
        { u"iptv-playlist-parser/input__kodi.m3u"_s, "31f2f3661245b96a414ed144ce839ec3fabb048282706bbf6eaa0c8b61cea623" },
        { u"iptv-playlist-parser/input__pipe.m3u"_s, "fe5b83f2715f59d3848846494a7662d1dea45f1100f58cb76c6068ddbd3fcd27" },
        { u"iptv-playlist-parser/input__url_tvg.m3u"_s, "dbb0dfe0fd205baf0f8aa6d681d6d8658f15ea5aaa941bf90d38c4bdae38c623" },
        { u"iptv-playlist-parser/input__user_agent.m3u"_s, "dbb0dfe0fd205baf0f8aa6d681d6d8658f15ea5aaa941bf90d38c4bdae38c623" },
        { u"iptv-playlist-parser/input__vlcopt.m3u"_s, "c6d65a1e73715ba3033b6666cf037e81045e0622f7134c49ea33d2bf0ba9cf10" },
        { u"iptvnator/web-e2e_fixtures_test.m3u"_s, "1ae281d85050dae36ca21eaecef702db0b341a7fd8a958af645e3f526b72d7e5" },
        { u"smolnp/IPTVru.m3u.excerpt"_s, "64a84f2596dee5ac8830ae565db116efe4054cea2739436dbd066af511ead590" },
        { u"enigma2/ciefp_userbouquet.CiefpSettings IPTV - Andor.tv"_s, "d288f18d7779657b4b5bc5f6fa96d71164ed33b972b98087f67da0deb5cae3d2" },
        { u"enigma2/djgueto_userbouquet.iptv.tv.excerpt"_s, "273f4a552b54155979ca3882d1234893192124bdfa1ca2fd214c1d962822994a" },
        { u"enigma2/horsti58_userbouquet.favourites.tv"_s, "3f185655abaac87f7b8eff0e16eac0ce3128210ba3bf39ff23d486941a96e2a9" },
        { u"enigma2/jkubin_bouquets.tv"_s, "3f185655abaac87f7b8eff0e16eac0ce3128210ba3bf39ff23d486941a96e2a9" },
        { u"enigma2/jkubin_userbouquet.zpravy__tv_.tv"_s, "3f185655abaac87f7b8eff0e16eac0ce3128210ba3bf39ff23d486941a96e2a9" },
        { u"json-playlists/iptv-org-api_categories.json"_s, "3f185655abaac87f7b8eff0e16eac0ce3128210ba3bf39ff23d486941a96e2a9" },
        { u"json-playlists/iptv-org-api_countries.json"_s, "3f185655abaac87f7b8eff0e16eac0ce3128210ba3bf39ff23d486941a96e2a9" },
        { u"json-playlists/iptv-org-api_streams.json"_s, "7f3617f90c111de8ad8e6f74789f8458e3d00b0ade6e05dba39677659470a47c" },
        { u"json-playlists/iptv-org-api_streams_2022-02-21.json"_s, "145045ebfb68dacd1b2176bcf3a7c6234a026fde2908305dc0dfaaad0528bb46" },
        { u"json-playlists/iptvnator_mocks_playlist.json"_s, "ef3f47de6bb5095e034ea80b5349e2aa27b600bd0e922be552a800bef4b2e852" },
        { u"json-playlists/mlapinm_d02b02d.excerpt.json"_s, "a3cac398c7f709885fb8829f62c7532f442b02474a6a5c28b137c6fb734e7cff" },
        { u"panel:xtream/worldofiptv-docs"_s, "517f82edf7de75d5fc683876a0ef208c4299b62fd99964e1e87e47e941815783" },
        { u"panel:xtream/xc_vm-docs"_s, "7bba14587797b5fe299ff439ab5be84d418d17a49edae15f30850d0f6617e843" },
        { u"movie:xtream/worldofiptv-docs/get_vod_info.json"_s, "b60e524ac08cf4818e44e87213b20c4bdaec3f11b9f7f1ddfbe708edc705c40c" },
        { u"movie:xtream/xc_vm-docs/get_vod_info.json"_s, "8099e213bf7667916eca2ecf48feeb8fbe7aa62b8d720f7ac9b1181e9b36d866" },
        { u"movie:xtream/provider-captures/media24_get_vod_info.json"_s, "3af841979012b9b55ea18b885f792afb5c3e3bb086b65ae9c7c4787fa57a20d0" },
        { u"loose panel"_s, "2aa5a6f4dad838a22487a669c702eb8ecae8a0d32628d35d3d0c387aee8a86a9" },
        { u"odd catalogue"_s, "7f319a886dad4f060c12e875a938e85e64c86495d838cdbb0e644ec7899bd657" },
        { u"generated catalogue"_s, "59dbd8514f5d1f26ff39ebcec63a563b0ac4b7d0b1b41338a727f8bfafc52213" },
    };
}

// Runs the tests with a QCoreApplication and no GUI. The moc include below is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(CacheBytesTest)
#include "tst_cachebytes.moc"
