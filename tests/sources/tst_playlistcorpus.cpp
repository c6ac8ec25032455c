/*
 * Checks the playlist readers against a corpus of real M3U, Enigma2 bouquet and JSON lists read
 * from disk. readText turns a file into text, and addressLines re-derives independently which M3U
 * lines should become entries. The broad tests run every corpus file through automatic detection
 * and check the shape of each entry. The per-line test checks that entries appear in the order of
 * their lines and that every line is either read or counted as rejected. The remaining tests pin
 * exact counts, names and fields for a few chosen files.
 */
#include "TestEnvironment.h"
#include "foundation/Localized.h"
#include "sources/M3UParser.h"
#include "sources/PlaylistParser.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTest>

using namespace Qt::StringLiterals;

// Real lists written by others, read in place from the shared corpus.
namespace {

// Returns an empty string when the file cannot be opened. Bytes that are not valid UTF-8 fall back
// to Latin-1 for the whole file, so a list with one stray byte such as 0xF1 is still read rather
// than garbled.
QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// Lines that are neither blank nor directives: what the M3U reader treats as addresses.
QStringList addressLines(const QString &text)
{
    // Splits on CRLF before lone CR or LF, so a Windows line ending yields one break and not an
    // extra empty line.
    static const QRegularExpression lineBreak(u"\r\n|\r|\n"_s);
    QStringList lines;
    QString body = text;
    // A leading byte-order mark would otherwise stick to the first line; it is also dropped so a
    // first line of '#EXTM3U' is still seen as a directive.
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);
    for (const QString &line : body.split(lineBreak)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(u'#'))
            lines.append(trimmed);
    }
    return lines;
}

// The '.excerpt' pattern picks up corpus files cut down from larger lists.
const QStringList m3uFilters = {u"*.m3u"_s, u"*.m3u8"_s, u"*.m3u.excerpt"_s};

} // namespace

class PlaylistCorpusTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Localized::setCurrent(AppLanguage::spanish);
        // The readers' warnings and messages come from the Spanish strings set here. The corpus is
        // located only through corpusPath, so this check stops the run early when it is absent.
        QVERIFY2(QFile::exists(corpusPath(u"README.md"_s)), "the shared corpus is missing");
    }

    void readsEveryRealList_data()
    {
        QTest::addColumn<QString>("path");
        QStringList files = corpusFiles(u"m3u"_s, m3uFilters);
        files += corpusFiles(u"enigma2"_s, {});
        files += corpusFiles(u"json-playlists"_s, {});
        // Guards against the corpus lookup silently yielding few or no files, which would make the
        // data-driven test pass vacuously.
        QVERIFY(files.size() > 140);
        for (const QString &file : files)
            QTest::newRow(qPrintable(file.section(u'/', -2))) << file;
    }
    void readsEveryRealList()
    {
        QFETCH(QString, path);
        const QString text = readText(path);
        const PlaylistParseResult result = PlaylistParser::parse(text, PlaylistFormat::automatic);
        QVERIFY(result.detectedFormat != PlaylistFormat::automatic);
        // One warning is tolerated because some real lists, such as the lookup list or the
        // satellite bouquet below, legitimately produce one.
        QVERIFY(result.warnings.size() <= 1);
        for (const MediaItem &item : result.items) {
            QVERIFY(item.directURL && item.directURL->url().isValid() && !item.directURL->url().scheme().isEmpty());
            QVERIFY(item.group->categoryID && item.group->categoryID->startsWith(u"grp-"_s));
        }
    }

    void accountsForEveryAddressLine_data()
    {
        QTest::addColumn<QString>("path");
        for (const QString &file : corpusFiles(u"m3u"_s, m3uFilters))
            QTest::newRow(qPrintable(file.section(u'/', -2))) << file;
    }
    void accountsForEveryAddressLine()
    {
        QFETCH(QString, path);
        const QString text = readText(path);
        PlaylistReadStats stats;
        const PlaylistParseResult result = M3UParser::parse(text, &stats);
        const QStringList lines = addressLines(text);
        // Every address line must end up either as an entry or as a rejection. For
        // 'input__base.m3u', the 4 entries plus 3 rejections must equal its 7 address lines.
        QCOMPARE(result.items.size() + stats.rejected, lines.size());

        // Each entry's address is its line read on its own, and a line that is a valid address
        // as written is read exactly as Qt reads it.
        qsizetype next = 0;
        for (const QString &line : lines) {
            const std::optional<QUrl> url = PlaylistParser::makeURL(line);
            if (!url)
                continue;
            QCOMPARE(urlOf(result.items.at(next++).directURL), url);
            const QUrl strict(line, QUrl::StrictMode);
            if (strict.isValid())
                QCOMPARE(*url, strict);
        }
        // No entries may remain beyond those matched to accepted lines.
        QCOMPARE(next, result.items.size());
    }

    void readsKnownListsExactly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<PlaylistFormat>("format");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("rejected");
        QTest::addColumn<int>("warnings");
        // Each row gives the detected format and the exact entry, rejection and warning counts. An
        // HLS master playlist yields only rejections, and a satellite bouquet yields rejections
        // plus one warning.
        QTest::newRow("empty list") << u"m3u/iptv-org-current/ag.m3u"_s << PlaylistFormat::m3u << 0 << 0 << 0;
        QTest::newRow("last entry without an address") << u"m3u/other/iptvnator/web-e2e_fixtures_test.m3u"_s << PlaylistFormat::m3u << 3 << 0 << 0;
        QTest::newRow("relative addresses and junk") << u"m3u/other/iptv-playlist-parser/input__base.m3u"_s << PlaylistFormat::m3u << 4 << 3 << 0;
        QTest::newRow("header without its hash") << u"m3u/iptv-org-history/2022-02-06_channels_jp__header-missing-hash.m3u"_s
                                                 << PlaylistFormat::m3u << 100 << 1 << 0;
        QTest::newRow("carriage returns") << u"m3u/iptv-org-history/2021-06-18_channels_us__crlf.m3u"_s << PlaylistFormat::m3u << 3492 << 0 << 0;
        QTest::newRow("HLS master playlist") << u"m3u/iptv-org-tests/playlist_update__playlist.m3u8"_s << PlaylistFormat::m3u << 0 << 4 << 0;
        QTest::newRow("VOD bouquet") << u"enigma2/ciefp_userbouquet.CiefpSettings IPTV - Andor.tv"_s << PlaylistFormat::enigma2 << 24 << 0 << 0;
        QTest::newRow("live bouquet") << u"enigma2/djgueto_userbouquet.iptv.tv.excerpt"_s << PlaylistFormat::enigma2 << 45 << 0 << 0;
        QTest::newRow("satellite bouquet") << u"enigma2/jkubin_userbouquet.zpravy__tv_.tv"_s << PlaylistFormat::enigma2 << 0 << 19 << 1;
        QTest::newRow("stream objects") << u"json-playlists/iptv-org-api_streams.json"_s << PlaylistFormat::json << 15155 << 0 << 0;
        QTest::newRow("older stream objects") << u"json-playlists/iptv-org-api_streams_2022-02-21.json"_s << PlaylistFormat::json << 11678 << 0 << 0;
        QTest::newRow("app playlist holding M3U text") << u"json-playlists/iptvnator_mocks_playlist.json"_s << PlaylistFormat::json << 4 << 0 << 1;
        QTest::newRow("lookup list without addresses") << u"json-playlists/iptv-org-api_countries.json"_s << PlaylistFormat::json << 0 << 0 << 1;
    }
    void readsKnownListsExactly()
    {
        QFETCH(QString, file);
        QFETCH(PlaylistFormat, format);
        QFETCH(int, items);
        QFETCH(int, rejected);
        QFETCH(int, warnings);
        PlaylistReadStats stats;
        // Detection is left automatic, so the row's format column also checks what the parser
        // chose.
        const PlaylistParseResult result = PlaylistParser::parse(readText(corpusPath(file)), PlaylistFormat::automatic, &stats);
        QCOMPARE(result.detectedFormat, format);
        QCOMPARE(result.items.size(), items);
        QCOMPARE(stats.rejected, rejected);
        QCOMPARE(result.warnings.size(), warnings);
    }

    void readsTheEntriesOfAMessyListAsWritten()
    {
        const PlaylistParseResult result = PlaylistParser::parse(readText(corpusPath(u"m3u/other/iptv-playlist-parser/input__base.m3u"_s)),
                                                                 PlaylistFormat::automatic);
        QCOMPARE(result.items.size(), 4);
        QStringList names;
        for (const MediaItem &item : result.items)
            names.append(item.name);
        QCOMPARE(names, (QStringList{u"Channel 1 (Tested)"_s, u"=>(★ TURKİYE ★)<="_s, u"TRT 1 HD"_s, u"with comma"_s}));
        const MediaItem &first = result.items.at(0);
        QCOMPARE(first.group->groupTitle, u"Только Android"_s);
        QCOMPARE(first.epgChannelID, u"CH1"_s);
        // The comma inside the logo address is kept, so the attribute value is not cut at the
        // comma that separates the title.
        QCOMPARE(urlOf(first.logo), QUrl(u"http://www.rtvchannel.com.au/wp-content/uploads/2017/04/xshow_08.png,Mic_.2KNN9OHw1p.png.pagespeed.ce.2KNN9OHw1p.png"_s));
        QCOMPARE(result.items.at(1).id, u"movie-2"_s);
        QCOMPARE(result.items.at(1).group->containerExtension, u"mp4"_s);
    }

    void namesBouquetEntriesFromTheirServiceLines()
    {
        const PlaylistParseResult result =
            PlaylistParser::parse(readText(corpusPath(u"enigma2/ciefp_userbouquet.CiefpSettings IPTV - Andor.tv"_s)), PlaylistFormat::automatic);
        QVERIFY(!result.items.isEmpty());
        const MediaItem &first = result.items.first();
        QCOMPARE(first.name, u"Andor  S01E Kassa.mkv"_s);
        QCOMPARE(first.group->groupTitle, u"CiefpSettings IPTV - Andor"_s);
        QCOMPARE(first.directURL->url().path(), u"/tv/Other/Andor/Season 01/Andor - S01E01 - Kassa.mkv"_s);
        // The first bouquet entry is numbered from 1, not 0.
        QCOMPARE(first.number, 1);
    }
};

QTEST_GUILESS_MAIN(PlaylistCorpusTest)
#include "tst_playlistcorpus.moc"
