/*
 * Checks PlaylistParser's static helpers: format detection, parsing with a fallback reader,
 * building absolute URLs, sorting entries into media kinds, spotting episode names, listing
 * categories and pulling panel accounts out of list addresses. Each `_data` slot fills a table of
 * rows, and the matching slot reads one row with QFETCH and compares it against a single parser
 * call. Spanish is made current once for the whole run, so every expected warning and category
 * name is Spanish. After each test, `cleanup` empties the Redaction secrets, because finding an
 * account registers it there and would otherwise mask text in later tests.
 */
#include "foundation/Localized.h"
#include "foundation/Redaction.h"
#include "sources/PlaylistParser.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds a bare MediaItem whose id, streamID and name are the same string, so the categories tests
// vary only the kind and the category ID and group title set on its group.
MediaItem entry(const QString &id, MediaKind kind, const std::optional<QString> &categoryID, const std::optional<QString> &groupTitle)
{
    MediaItem item;
    item.id = id;
    item.streamID = id;
    item.name = id;
    item.kind = kind;
    // Passing std::nullopt for both the category ID and the group title gives an entry that
    // `categories` files under the no-category entry, as live-2 shows below.
    item.group.set(&MediaGroup::categoryID, categoryID);
    item.group.set(&MediaGroup::groupTitle, groupTitle);
    return item;
}

// Two M3U entries. When this text is read as JSON it falls back to M3U and yields 2 items.
const QString m3uList = u"#EXTM3U\n#EXTINF:-1,Uno\nhttp://example.com/1.ts\n#EXTINF:-1,Dos\nhttp://example.com/2.ts\n"_s;
// One JSON object with a name and a url field, which gives exactly 1 item.
const QString jsonList = u"[{\"name\": \"Uno\", \"url\": \"http://example.com/1.ts\"}]"_s;
// One bouquet whose #SERVICE line carries a percent-encoded address among colon-separated fields.
// It yields 1 item.
const QString bouquet = u"#NAME Favoritos (TV)\n#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//example.com/1.ts:Uno\n"_s;

} // namespace

class PlaylistParserTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Set once for the whole run. The expected warnings and the "Sin categoría" name only match
    // while Spanish is current.
    void initTestCase() { Localized::setCurrent(AppLanguage::spanish); }
    // Runs after every test function. It drops any user name or password that `xtreamCredentials`
    // registered, so masking from one test cannot change the strings another test compares.
    void cleanup() { Redaction::clearSecretsForTesting(); }

    void detectsTheFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<PlaylistFormat>("format");
        // The rows show that a leading byte-order mark and blank lines are skipped. A `#EXTINF`
        // inside JSON braces still means M3U. `#NAME` needs a blank after it, and `#SERVICE` must
        // be upper case, to mean Enigma2. A leading `{` or `[` means JSON, and empty text or bare
        // addresses fall back to M3U.
        QTest::newRow("byte-order mark and header") << QString(QChar(0xFEFF)) + u"#EXTM3U\n"_s << PlaylistFormat::m3u;
        QTest::newRow("header after blank lines") << u"\n\n  #EXTM3U"_s << PlaylistFormat::m3u;
        QTest::newRow("EXTINF inside braces") << u"{ \"x\": \"#EXTINF:-1,A\" }"_s << PlaylistFormat::m3u;
        // The marker starts at index 5,001, past the 4,096-character window, so only the opening
        // bracket decides and the text is JSON.
        QTest::newRow("EXTINF only after the first 4,096 characters") << u"["_s + QString(5000, u' ') + u"#EXTINF"_s << PlaylistFormat::json;
        QTest::newRow("bouquet name") << u"#NAME Favoritos\n"_s << PlaylistFormat::enigma2;
        QTest::newRow("NAME followed by a line break") << u"#NAME\nFavoritos"_s << PlaylistFormat::m3u;
        QTest::newRow("service line") << u"#SERVICE 1:0:1:0:0:0:0:0:0:0:\n"_s << PlaylistFormat::enigma2;
        QTest::newRow("lower-case service line") << u"#service 1:0:1\n"_s << PlaylistFormat::m3u;
        QTest::newRow("object") << u"  {\"channels\": []}"_s << PlaylistFormat::json;
        QTest::newRow("array") << u"[]"_s << PlaylistFormat::json;
        QTest::newRow("empty") << QString() << PlaylistFormat::m3u;
        QTest::newRow("bare addresses") << u"http://example.com/1.ts"_s << PlaylistFormat::m3u;
    }
    void detectsTheFormat()
    {
        QFETCH(QString, text);
        QFETCH(PlaylistFormat, format);
        QCOMPARE(PlaylistParser::detectFormat(text), format);
    }

    void fallsBackToAReaderThatFindsEntries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<PlaylistFormat>("chosen");
        QTest::addColumn<PlaylistFormat>("detected");
        QTest::addColumn<int>("items");
        QTest::addColumn<QStringList>("warnings");
        // When the chosen reader finds nothing, `parse` tries the detected one and adds a warning
        // naming both formats. `detectedFormat` then reports the reader that produced the items,
        // for example 2 items read as M3U when JSON was chosen.
        QTest::newRow("M3U chosen as JSON") << m3uList << PlaylistFormat::json << PlaylistFormat::m3u << 2
                                            << QStringList{u"El contenido no coincidía con JSON; se leyó como M3U."_s};
        QTest::newRow("JSON chosen as M3U") << jsonList << PlaylistFormat::m3u << PlaylistFormat::json << 1
                                            << QStringList{u"El contenido no coincidía con M3U; se leyó como JSON."_s};
        QTest::newRow("bouquet chosen as JSON") << bouquet << PlaylistFormat::json << PlaylistFormat::enigma2 << 1
                                                << QStringList{u"El contenido no coincidía con JSON; se leyó como Enigma2."_s};
        // With automatic choice, or a choice that matches the content, no warning is added.
        QTest::newRow("each detected") << bouquet << PlaylistFormat::automatic << PlaylistFormat::enigma2 << 1 << QStringList{};
        QTest::newRow("matching choice") << jsonList << PlaylistFormat::json << PlaylistFormat::json << 1 << QStringList{};
        // Empty text is detected as M3U and gives zero items without any warning.
        QTest::newRow("empty text") << QString() << PlaylistFormat::automatic << PlaylistFormat::m3u << 0 << QStringList{};
        // `{"a": 1}` is valid JSON with no stream field and M3U finds nothing either. Only the
        // JSON reader's own warning survives, not a fallback message.
        QTest::newRow("nothing anywhere keeps the first reader's warning")
            << u"{\"a\": 1}"_s << PlaylistFormat::automatic << PlaylistFormat::json << 0
            << QStringList{u"El JSON se leyó pero no se encontró ningún campo con una dirección de stream."_s};
        // Text that is not valid JSON, read as JSON, keeps the format it was given and reports the
        // parse error as its only warning.
        QTest::newRow("invalid JSON") << u"[{"_s << PlaylistFormat::json << PlaylistFormat::json << 0
                                      << QStringList{u"El archivo no es JSON válido."_s};
    }
    void fallsBackToAReaderThatFindsEntries()
    {
        QFETCH(QString, text);
        QFETCH(PlaylistFormat, chosen);
        QFETCH(PlaylistFormat, detected);
        QFETCH(int, items);
        QFETCH(QStringList, warnings);
        const PlaylistParseResult result = PlaylistParser::parse(text, chosen);
        QCOMPARE(result.detectedFormat, detected);
        QCOMPARE(result.items.size(), items);
        // The warning lists are compared whole, so any extra or reordered warning fails the row.
        QCOMPARE(result.warnings, warnings);
    }

    void makesAbsoluteAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        // `makeURL` trims whitespace and percent-encodes blanks and braces. It keeps IPv6 brackets
        // and ports and accepts any scheme. Text without a scheme, such as a relative or absolute
        // path, a bare file name, blanks or junk, gives no URL.
        QTest::newRow("plain") << u"http://example.com/a.ts"_s << u"http://example.com/a.ts"_s;
        QTest::newRow("trimmed") << u" \thttp://example.com/a.ts \n"_s << u"http://example.com/a.ts"_s;
        QTest::newRow("blank encoded") << u"http://example.com/a b.ts"_s << u"http://example.com/a%20b.ts"_s;
        QTest::newRow("braces encoded") << u"http://example.com/{PSID}/x"_s << u"http://example.com/%7BPSID%7D/x"_s;
        QTest::newRow("IPv6 literal") << u"http://[2409:8087::e5]:6610/x.m3u8"_s << u"http://[2409:8087::e5]:6610/x.m3u8"_s;
        QTest::newRow("other schemes") << u"rtmp://example.com/live/x"_s << u"rtmp://example.com/live/x"_s;
        QTest::newRow("any scheme-like word") << u"new: https://example.com/x"_s << u"new:%20https://example.com/x"_s;
        QTest::newRow("relative path") << u"stream/chunklist.m3u8"_s << QString();
        QTest::newRow("absolute path") << u"/media/x.ts"_s << QString();
        QTest::newRow("file name") << u"canal.ts"_s << QString();
        QTest::newRow("empty") << u"   "_s << QString();
        QTest::newRow("junk") << u"===sudan==="_s << QString();
    }
    void makesAbsoluteAddresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, address);
        const std::optional<QUrl> url = PlaylistParser::makeURL(text);
        // An empty expected address marks rows where `makeURL` must return std::nullopt.
        if (address.isEmpty()) {
            QCOMPARE(url, std::nullopt);
            return;
        }
        QVERIFY(url);
        // FullyEncoded is used so escapes such as %20 and %7B appear in the compared text instead
        // of being shown decoded.
        QCOMPARE(url->toString(QUrl::FullyEncoded), address);
    }

    void classifiesEntries_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("name");
        QTest::addColumn<MediaKind>("kind");
        // `live` sits in a /live/ folder as a .ts file, so only the name and group decide its
        // kind. `mkv` is a video file in a neutral folder, so the file rules apply to it.
        const QString live = u"http://example.com/live/u/p/1.ts"_s;
        const QString mkv = u"http://example.com/files/x.mkv"_s;
        // The rows show an audio extension (in any case) or a Radio folder giving radio. So does
        // "radio" in the name or group, or FM or AM standing alone between blanks, bars or a
        // hyphen. "am" joined to ASCII, accented or CJK letters, or to an underscore, stays live.
        QTest::newRow("audio extension") << u"http://example.com/a/stream.MP3"_s << QString() << u"Canal"_s << MediaKind::radio;
        QTest::newRow("radio folder") << u"http://example.com/Radio/x"_s << QString() << u"Canal"_s << MediaKind::radio;
        QTest::newRow("radio in the name") << live << u"Noticias"_s << u"Cadena RADIO uno"_s << MediaKind::radio;
        QTest::newRow("radio in the group") << live << u"Radios de México"_s << u"Canal"_s << MediaKind::radio;
        QTest::newRow("fm between bars") << mkv << u"Música|FM|"_s << u"Canal"_s << MediaKind::radio;
        QTest::newRow("FM as a word") << live << QString() << u"Kiss FM"_s << MediaKind::radio;
        QTest::newRow("fm after a hyphen") << live << QString() << u"fm-latina"_s << MediaKind::radio;
        QTest::newRow("AM as a word") << live << QString() << u"La Super AM 1010"_s << MediaKind::radio;
        QTest::newRow("am inside a word") << live << QString() << u"Amazonas TV"_s << MediaKind::live;
        QTest::newRow("am after an accented letter") << live << QString() << u"Ñam"_s << MediaKind::live;
        QTest::newRow("am after other letters") << live << QString() << u"日本am"_s << MediaKind::live;
        QTest::newRow("am joined by an underscore") << live << QString() << u"am_tv"_s << MediaKind::live;
        // A film file named "I Am Legend" is a movie and "FM S01E02" in an .mp4 is a series, so a
        // video file address overrides the AM and FM words in the name.
        QTest::newRow("Am in a film file") << u"http://example.com/films/I%20Am%20Legend.mkv"_s << QString() << u"I Am Legend"_s
                                           << MediaKind::movie;
        QTest::newRow("FM in an episode file") << u"http://example.com/x.mp4"_s << QString() << u"FM S01E02"_s << MediaKind::series;
        QTest::newRow("series folder") << u"http://example.com/series/u/p/9.mp4"_s << QString() << u"Canal"_s << MediaKind::series;
        // A movie folder wins over an episode-looking name in an .mkv. Outside such folders the
        // .mkv rows pick series for episode or resolution names and movie otherwise, even in a
        // group called "Series".
        QTest::newRow("movie folder beats mkv") << u"http://example.com/movie/u/p/S01E02.mkv"_s << QString() << u"S01E02"_s
                                                << MediaKind::movie;
        QTest::newRow("vod folder") << u"http://example.com/VOD/x.ts"_s << QString() << u"Canal"_s << MediaKind::movie;
        QTest::newRow("episode file") << mkv << QString() << u"Élite S01E02"_s << MediaKind::series;
        QTest::newRow("resolution counts as an episode") << mkv << QString() << u"Film 1920x1080"_s << MediaKind::series;
        QTest::newRow("film file") << mkv << u"Series"_s << u"Titanic"_s << MediaKind::movie;
        // For plain live addresses, group or name words decide. Series, novela and anime give
        // series, while película, cine and estreno give movie, ignoring case and accents on
        // PELÍCULAS.
        QTest::newRow("series group") << live << u"Series turcas"_s << u"Canal"_s << MediaKind::series;
        QTest::newRow("novela in the name") << live << QString() << u"Telenovela"_s << MediaKind::series;
        QTest::newRow("anime group") << live << u"ANIME"_s << u"Canal"_s << MediaKind::series;
        QTest::newRow("película group") << live << u"PELÍCULAS"_s << u"Canal"_s << MediaKind::movie;
        QTest::newRow("cine in the name") << live << QString() << u"Cinema"_s << MediaKind::movie;
        QTest::newRow("estreno group") << live << u"Estrenos"_s << u"Canal"_s << MediaKind::movie;
        // Without any address, the group "VOD" alone still gives movie.
        QTest::newRow("no address") << QString() << u"VOD"_s << u"Canal"_s << MediaKind::movie;
        QTest::newRow("plain channel") << live << u"Noticias"_s << u"La 1 HD"_s << MediaKind::live;
    }
    void classifiesEntries()
    {
        QFETCH(QString, address);
        QFETCH(QString, group);
        QFETCH(QString, name);
        QFETCH(MediaKind, kind);
        // An empty address becomes std::nullopt rather than a `makeURL` call. Rows written as
        // QString() are null, and `isNull` turns them into a missing group, not an empty one.
        const std::optional<QUrl> url = address.isEmpty() ? std::nullopt : PlaylistParser::makeURL(address);
        QCOMPARE(PlaylistParser::classify(url, group.isNull() ? std::nullopt : std::optional(group), name), kind);
    }


    // Long names are searched several characters at a time: every word is placed at every position of
    // such a piece, next to plain letters and to letters beyond ASCII.
    void findsWordsAnywhereInALongName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<MediaKind>("kind");
        const std::pair<QString, MediaKind> words[] = {
            {u"RADIO"_s, MediaKind::radio},    {u"|fm|"_s, MediaKind::radio},     {u" FM "_s, MediaKind::radio},
            {u" am "_s, MediaKind::radio},     {u"Anime"_s, MediaKind::series},   {u"serie"_s, MediaKind::series},
            {u"NOVELA"_s, MediaKind::series},  {u"vod"_s, MediaKind::movie},      {u"Movie"_s, MediaKind::movie},
            {u"película"_s, MediaKind::movie}, {u"PELICULA"_s, MediaKind::movie}, {u"cine"_s, MediaKind::movie},
            {u"estreno"_s, MediaKind::movie},  {u"Amazonas"_s, MediaKind::live},  {u"rad io"_s, MediaKind::live},
        };
        // Each word is padded with plain ASCII 'x' or with 'ñ', at offsets 0 to 17, with 20
        // padding characters in total. For example, "vod" at offset 5 is 5 paddings, "vod", then
        // 15 paddings. That makes 2 × 15 × 18 = 540 rows.
        for (const QChar padding : {u'x', u'ñ'}) {
            for (const auto &[word, kind] : words) {
                for (int offset = 0; offset <= 17; ++offset) {
                    // Glued words like RADIO, serie or cine still count inside these names, while
                    // "Amazonas" and "rad io" must stay live whatever surrounds them.
                    const QString name = QString(offset, padding) + word + QString(20 - offset, padding);
                    QTest::addRow("%s at %d among %s", qPrintable(word), offset, qPrintable(QString(padding))) << name << kind;
                }
            }
        }
    }
    void findsWordsAnywhereInALongName()
    {
        QFETCH(QString, name);
        QFETCH(MediaKind, kind);
        // `classifyPath` takes a path instead of a URL. /live/u/p/1.ts suggests no kind of its
        // own, so only the name decides.
        QCOMPARE(PlaylistParser::classifyPath(u"/live/u/p/1.ts", std::nullopt, name), kind);
    }
    void recognisesEpisodes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("episode");
        // The rows show SxxEyy matching with an optional blank in between. A three-digit season or
        // a missing episode number is rejected. NxNN matches, and so does a resolution such as
        // 1920x1080. Temporada counts only together with Capítulo.
        QTest::newRow("S01E02") << u"La Casa de Papel S01E02"_s << true;
        QTest::newRow("blank between") << u"s1 e10"_s << true;
        QTest::newRow("three-digit season") << u"S123E4"_s << false;
        QTest::newRow("no episode digits") << u"S01E"_s << false;
        QTest::newRow("1x05") << u"Friends 1x05"_s << true;
        QTest::newRow("resolution") << u"1920x1080"_s << true;
        QTest::newRow("temporada and capítulo") << u"Temporada 2 Capítulo 3"_s << true;
        QTest::newRow("temporada alone") << u"Temporada 2"_s << false;
        QTest::newRow("plain title") << u"Sesame Street"_s << false;
    }
    void recognisesEpisodes()
    {
        QFETCH(QString, name);
        QFETCH(bool, episode);
        QCOMPARE(PlaylistParser::looksLikeEpisode(name), episode);
    }

    void listsTheCategoriesOfAKind()
    {
        // grp-10 appears twice with different titles and yields one category named "10", the title
        // of its first item. movie-3 belongs to another kind, and live-2, with no group, lands in
        // the no-category entry.
        const QList<MediaItem> items = {
            entry(u"live-1"_s, MediaKind::live, u"grp-10"_s, u"10"_s),
            entry(u"live-2"_s, MediaKind::live, std::nullopt, std::nullopt),
            entry(u"movie-3"_s, MediaKind::movie, u"grp-cine"_s, u"Cine"_s),
            entry(u"live-4"_s, MediaKind::live, u"grp-2"_s, u"2"_s),
            entry(u"live-5"_s, MediaKind::live, u"grp-10"_s, u"Otro nombre"_s),
            entry(u"live-6"_s, MediaKind::live, u"grp-b"_s, u"b"_s),
            entry(u"live-7"_s, MediaKind::live, u"grp-a"_s, u"A"_s),
        };
        // The order shown puts "2" before "10", so number runs compare by value, and "A" before
        // the lower-case "b".
        const QList<MediaCategory> expected = {
            {u"grp-2"_s, u"2"_s, MediaKind::live},
            {u"grp-10"_s, u"10"_s, MediaKind::live},
            {u"grp-a"_s, u"A"_s, MediaKind::live},
            {u"grp-b"_s, u"b"_s, MediaKind::live},
            {u"grp-sin-categoría"_s, u"Sin categoría"_s, MediaKind::live},
        };
        QCOMPARE(PlaylistParser::categories(items, MediaKind::live), expected);
        // A kind with no items gives an empty list, not a lone no-category entry.
        QCOMPARE(PlaylistParser::categories(items, MediaKind::series), QList<MediaCategory>{});
    }

    void namesTheCategoryWithoutAGroupInTheLanguageInForce()
    {
        // Built while English is current, the category gets an English name but keeps the same id,
        // so ids do not depend on the language. Spanish is restored before the comparisons so a
        // failure cannot leave English in force for later tests.
        Localized::setCurrent(AppLanguage::english);
        const QList<MediaCategory> categories = PlaylistParser::categories({entry(u"live-1"_s, MediaKind::live, std::nullopt, std::nullopt)}, MediaKind::live);
        Localized::setCurrent(AppLanguage::spanish);
        QCOMPARE(categories.size(), 1);
        QCOMPARE(categories.first().name, u"No category"_s);
        QCOMPARE(categories.first().id, u"grp-sin-categoría"_s);
    }

    void findsPanelAccountsInListAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("account");
        // The rows show the server reduced to scheme, host and port, lower-cased, with any path
        // dropped and the input trimmed. Query names match in any case and values are
        // percent-decoded, and the first of repeated names wins. get.php, player_api.php and
        // playlist.php are accepted, while list.m3u, an empty password, a missing user name or a
        // missing scheme give nothing.
        QTest::newRow("get.php") << u" http://panel.example.com:8080/get.php?username=juan&password=s3cret&type=m3u_plus "_s
                                 << QStringList{u"http://panel.example.com:8080"_s, u"juan"_s, u"s3cret"_s};
        QTest::newRow("names in any case") << u"HTTPS://Panel.Example.com/Player_API.php?USERNAME=a&Password=b"_s
                                           << QStringList{u"https://panel.example.com"_s, u"a"_s, u"b"_s};
        QTest::newRow("path prefix dropped, values decoded")
            << u"http://panel.example.com/iptv/playlist.php?username=j%20p&password=p%40ss"_s
            << QStringList{u"http://panel.example.com"_s, u"j p"_s, u"p@ss"_s};
        QTest::newRow("first of repeated names") << u"http://p.example.com/get.php?username=a&username=b&password=c"_s
                                                 << QStringList{u"http://p.example.com"_s, u"a"_s, u"c"_s};
        QTest::newRow("empty password") << u"http://p.example.com/get.php?username=a&password="_s << QStringList{};
        QTest::newRow("missing user name") << u"http://p.example.com/get.php?password=b"_s << QStringList{};
        QTest::newRow("other path") << u"http://p.example.com/list.m3u?username=a&password=b"_s << QStringList{};
        QTest::newRow("no address") << u"get.php?username=a&password=b"_s << QStringList{};
    }
    void findsPanelAccountsInListAddresses()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, account);
        const std::optional<XtreamListAccount> found = PlaylistParser::xtreamCredentials(text);
        if (account.isEmpty()) {
            QCOMPARE(found, std::nullopt);
            return;
        }
        QVERIFY(found);
        // The three fields are compared as one list so a mismatch shows all of them together.
        QCOMPARE((QStringList{found->server, found->username, found->password}), account);
    }

    void masksTheAccountFoundInLaterLogs()
    {
        // Finding an account also registers it with Redaction. A later log line carrying the user
        // name and password as path segments comes back with each replaced by `***`.
        QVERIFY(PlaylistParser::xtreamCredentials(u"http://p.example.com/get.php?username=juanito&password=s3cretito"_s));
        QCOMPARE(Redaction::redact(u"playing http://p.example.com/juanito/s3cretito/1.ts"_s),
                 u"playing http://p.example.com/***/***/1.ts"_s);
    }
};

// Builds a main that uses a QCoreApplication, so the tests need no GUI.
QTEST_GUILESS_MAIN(PlaylistParserTest)
#include "tst_playlistparser.moc"
