#include "foundation/Localized.h"
#include "sources/M3UParser.h"
#include "sources/PlaylistParser.h"
#include "sources/PlaylistText.h"
#include "sources/PlaylistTextUtf8.h"

#include <QStringDecoder>
#include <QTest>

using namespace Qt::StringLiterals;

// Lists read from their bytes: what a reader that decodes the whole list first would give, entry
// for entry, including the quirks that depend on how the text is encoded.
namespace {

QString decodedAsListDownload(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

class M3UBytesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Localized::setCurrent(AppLanguage::spanish); }

    void readsBytesAsTheDecodedText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("kind");

        const QByteArray address = "http://example.com/live/1.ts";
        const QString encoded = u"http://example.com/live/1.ts"_s;
        const int live = int(MediaKind::live);
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF#EXTM3U\n#EXTINF:-1 group-title=\"G\",Uno\n") + address << u"Uno"_s
                                         << u"G"_s << encoded << live;
        QTest::newRow("carriage returns only") << QByteArray("#EXTM3U\r#EXTINF:-1 group-title=\"G\",Uno\r") + address + "\r" << u"Uno"_s
                                               << u"G"_s << encoded << live;
        // Letters are compared lower-cased one by one; a dotted capital I stays itself, so neither the
        // directive nor the key match.
        QTest::newRow("dotted capital I is no i")
            << QByteArray("#EXT\xC4\xB0NF:-1 group-title=\"Cine\",Uno\n#EXTINF:-1 group-t\xC4\xB0tle=\"Cine\",Dos\n") + address
            << u"Dos"_s << u"Sin categoría"_s << encoded << live;
        QTest::newRow("no-break and ideographic spaces are trimmed")
            << QByteArray("#EXTINF:-1 group-title=\"\xC2\xA0G\xE3\x80\x80\",\xC2\xA0Uno\xE2\x80\xA8\n\xE3\x80\x80") + address + "\xC2\xA0"
            << u"Uno"_s << u"G"_s << encoded << live;
        QTest::newRow("a group of blanks is no group")
            << QByteArray("#EXTINF:-1 group-title=\" \xC2\xA0 \",Uno\n") + address << u"Uno"_s << u"Sin categoría"_s << encoded << live;
        QTest::newRow("bytes that are not UTF-8 read as Latin-1")
            << QByteArray("#EXTINF:-1 group-title=\"Espa\xF1" "a\",Canal \xD1\n") + address << u"Canal Ñ"_s << u"España"_s << encoded << live;
        QTest::newRow("accented path encoded, decoded for the kind")
            << QByteArray("#EXTINF:-1,Peli\nhttp://example.com/movie/contrase\xC3\xB1" "a/2.mkv") << u"Peli"_s << u"Sin categoría"_s
            << u"http://example.com/movie/contrase%C3%B1a/2.mkv"_s << int(MediaKind::movie);
        QTest::newRow("character outside the Basic Multilingual Plane in the address")
            << QByteArray("#EXTINF:-1,Uno\nhttp://example.com/\xF0\x9F\x98\x80/radio.mp3") << u"Uno"_s << u"Sin categoría"_s
            << u"http://example.com/%F0%9F%98%80/radio.mp3"_s << int(MediaKind::radio);
        QTest::newRow("non-character in the address")
            << QByteArray("#EXTINF:-1,Uno\nhttp://example.com/\xEF\xBF\xBE.ts") << u"Uno"_s << u"Sin categoría"_s
            << u"http://example.com/%EF%BF%BE.ts"_s << live;
        QTest::newRow("U+FEFF beginning a title or a group is kept")
            << QByteArray("#EXTINF:-1 group-title=\"\xEF\xBB\xBFG\",\xEF\xBB\xBFUno\n") + address << QString(QChar(0xFEFF)) + u"Uno"_s
            << QString(QChar(0xFEFF)) + u"G"_s << encoded << live;
        QTest::newRow("empty tvg-name without a title") << QByteArray("#EXTINF:-1 tvg-name=\"\"\n") + address << QString() << u"Sin categoría"_s
                                                        << encoded << live;
        // Paths are read for their kind byte by byte unless a character beyond ASCII lower-cases to a letter.
        QTest::newRow("Kelvin sign in an extension reads as k")
            << QByteArray("#EXTINF:-1,Uno\nhttp://example.com/a/1.m\xE2\x84\xAAv") << u"Uno"_s << u"Sin categoría"_s
            << u"http://example.com/a/1.m%E2%84%AAv"_s << int(MediaKind::movie);
        QTest::newRow("capital extension after an accented folder")
            << QByteArray("#EXTINF:-1,Uno\nhttp://example.com/canci\xC3\xB3n/SERIES/1.MP3") << u"Uno"_s << u"Sin categoría"_s
            << u"http://example.com/canci%C3%B3n/SERIES/1.MP3"_s << int(MediaKind::radio);
        QTest::newRow("accented folder before a series folder")
            << QByteArray("#EXTINF:-1,Uno\nhttp://example.com/a\xC3\xB1o/Series/1") << u"Uno"_s << u"Sin categoría"_s
            << u"http://example.com/a%C3%B1o/Series/1"_s << int(MediaKind::series);
        QTest::newRow("U+FEFF beginning an extension")
            << QByteArray("#EXTINF:-1,Uno\nhttp://example.com/1.\xEF\xBB\xBFmp4") << u"Uno"_s << u"Sin categoría"_s
            << u"http://example.com/1.%EF%BB%BFmp4"_s << live;
        QTest::newRow("directive and names in other cases, names after long text")
            << QByteArray("#ExtInf:-1 x-abcdefghijklmnop=\"a b\" GROUP-TITLE=\"G\" Tvg-Name=\"n\",Uno\n") + address << u"Uno"_s << u"G"_s
            << encoded << live;
        QTest::newRow("name whose key follows a long run without separators")
            << QByteArray("#EXTINF:-1 abcdefghijklmnopqrstuvwxyz0123456789group-title=\"G\",Uno\n") + address << u"Uno"_s
            << u"Sin categoría"_s << encoded << live;
        QTest::newRow("neither title nor tvg-name") << QByteArray("#EXTINF:-1\n") + address << u"Canal 1"_s << u"Sin categoría"_s << encoded
                                                    << live;
    }
    void readsBytesAsTheDecodedText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QString, group);
        QFETCH(QString, address);
        QFETCH(int, kind);

        PlaylistReadStats bytesStats;
        const PlaylistParseResult fromBytes = PlaylistParser::parseBytes(bytes, PlaylistFormat::automatic, &bytesStats);
        PlaylistReadStats textStats;
        const PlaylistParseResult fromText = PlaylistParser::parse(decodedAsListDownload(bytes), PlaylistFormat::automatic, &textStats);
        QCOMPARE(fromBytes, fromText);
        QCOMPARE(bytesStats.rejected, textStats.rejected);

        QCOMPARE(fromBytes.items.size(), 1);
        const MediaItem &item = fromBytes.items.first();
        QCOMPARE(item.name, name);
        QCOMPARE(item.group->groupTitle.value_or(QString()), group);
        QCOMPARE(item.directURL ? item.directURL->text() : QString(), address);
        QCOMPARE(int(item.kind), kind);
    }

    void otherFormatsReadFromBytesToo_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("format");
        QTest::newRow("json") << QByteArray("[{\"name\":\"Uno\",\"url\":\"http://example.com/1.ts\"}]") << int(PlaylistFormat::json);
        QTest::newRow("enigma2") << QByteArray("#NAME Lista\n#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//example.com/1.ts:Uno\n")
                                 << int(PlaylistFormat::enigma2);
        QTest::newRow("json with a byte-order mark") << QByteArray("\xEF\xBB\xBF[{\"name\":\"Uno\",\"url\":\"http://example.com/1.ts\"}]")
                                                     << int(PlaylistFormat::json);
    }
    void otherFormatsReadFromBytesToo()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, format);
        const PlaylistParseResult fromBytes = PlaylistParser::parseBytes(bytes, PlaylistFormat::automatic);
        QCOMPARE(fromBytes, PlaylistParser::parse(decodedAsListDownload(bytes), PlaylistFormat::automatic));
        QCOMPARE(int(fromBytes.detectedFormat), format);
    }

    void webPageFromBytesIsNamed()
    {
        const QByteArray page("<!DOCTYPE html><html><body>Acceso denegado</body></html>");
        const PlaylistParseResult result = PlaylistParser::parseBytes(page, PlaylistFormat::automatic);
        QCOMPARE(result, PlaylistParser::parse(QString::fromUtf8(page), PlaylistFormat::automatic));
        QVERIFY(result.items.isEmpty());
        QCOMPARE(result.warnings.size(), 1);
    }

    void comparesLettersAsTheUtf16ToolsDo_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("asciiLower");
        QTest::newRow("upper case") << QByteArray("#EXTINF:-1") << QByteArray("#extinf");
        QTest::newRow("Kelvin sign lower-cases to k") << QByteArray("\xE2\x84\xAA" "EY") << QByteArray("key");
        QTest::newRow("dotted capital I") << QByteArray("\xC4\xB0" "d") << QByteArray("id");
        QTest::newRow("too short") << QByteArray("#EXT") << QByteArray("#extinf");
        QTest::newRow("emoji") << QByteArray("\xF0\x9F\x98\x80") << QByteArray("a");
    }
    void comparesLettersAsTheUtf16ToolsDo()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, asciiLower);
        const std::string_view bytes(text.constData(), size_t(text.size()));
        const std::string_view ascii(asciiLower.constData(), size_t(asciiLower.size()));
        const QString wide = QString::fromUtf8(text);
        const QLatin1StringView latin(asciiLower);
        QCOMPARE(PlaylistTextUtf8::startsWithCaseless(bytes, ascii), PlaylistText::startsWithCaseless(wide, latin));
        QCOMPARE(PlaylistTextUtf8::equalsCaseless(bytes, ascii), PlaylistText::equalsCaseless(wide, latin));
    }

    void tellsUtf8AsTheDecoderDoes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QByteArray("#EXTM3U abc");
        QTest::newRow("two, three and four bytes") << QByteArray("\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80");
        QTest::newRow("non-characters") << QByteArray("\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xB7\x90");
        QTest::newRow("highest code point") << QByteArray("\xF4\x8F\xBF\xBF");
        QTest::newRow("stray continuation") << QByteArray("a\x80z");
        QTest::newRow("overlong two bytes") << QByteArray("\xC0\xAF");
        QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF");
        QTest::newRow("overlong four bytes") << QByteArray("\xF0\x80\x80\xAF");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
        QTest::newRow("lead byte beyond F4") << QByteArray("\xF5\x80\x80\x80");
        QTest::newRow("cut at the end") << QByteArray("abcdefgh\xE2\x82");
        QTest::newRow("missing continuation") << QByteArray("\xE2" "abcdefghij");
        QTest::newRow("Latin-1") << QByteArray("Espa\xF1" "a");
        QTest::newRow("cut by a line feed") << QByteArray("\xE2\x82\n\xAC");
        QTest::newRow("cut by a carriage return") << QByteArray("\xC3\r\xB1");
    }
    void tellsUtf8AsTheDecoderDoes()
    {
        QFETCH(QByteArray, bytes);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder(bytes);
        QCOMPARE(PlaylistTextUtf8::isValid(bytes), !decoder.hasError());

        // The lines are checked sixteen or thirty-two bytes at a time, as the processor allows: the bytes
        // stand at every place in such a piece, between lines of text beyond ASCII.
        const auto readsWhole = [](const QByteArray &text, auto scan) {
            const char *const end = text.constData() + text.size();
            for (const char *p = text.constData(); p < end; ++p) {
                p = scan(p, end);
                if (!p)
                    return false;
            }
            return true;
        };
        for (int offset = 0; offset < 72; ++offset) {
            const QByteArray text = "\xC3\xB1\n" + QByteArray(offset, 'x') + bytes + "\r\n" + QByteArray(offset % 7, 'y') + "\xE2\x82\xAC";
            QStringDecoder whole(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString wholeText = whole(text);
            const bool read = PlaylistTextUtf8::forEachLine(std::string_view(text.constData(), size_t(text.size())), [](std::string_view) {});
            QVERIFY2(read == !whole.hasError(), qPrintable(u"offset %1"_s.arg(offset)));
            QVERIFY2(readsWhole(text, PlaylistTextUtf8::checkedLineEndBy16) == read, qPrintable(u"offset %1, by sixteen"_s.arg(offset)));
        }
    }

    // A list is checked as it is read: one that is not UTF-8 is read as Latin-1 whole, wherever the first
    // broken byte stands, and its format is the one its beginning shows when read as Latin-1.
    void listsThatAreNotUtf8AreReadAsLatin1Whole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("detected");

        QByteArray accented = "#EXTM3U\n";
        for (int entry = 1; entry <= 40; ++entry)
            accented += "#EXTINF:-1 group-title=\"Espa\xC3\xB1" "a\",Canal " + QByteArray::number(entry) + " \xE2\x82\xAC\nhttp://example.com/contrase\xC3\xB1" "a/"
                        + QByteArray::number(entry) + ".ts\n";
        const int automatic = int(PlaylistFormat::automatic);
        const int m3u = int(PlaylistFormat::m3u);
        QTest::newRow("valid") << accented << automatic << m3u;
        QTest::newRow("a broken byte in the last title") << accented + "#EXTINF:-1,Canal \xD1\nhttp://example.com/41.ts\n" << automatic << m3u;
        QTest::newRow("a broken byte in a comment") << accented + "# \xFF\n" << automatic << m3u;
        QTest::newRow("a broken byte in an address") << accented + "#EXTINF:-1,Uno\nhttp://example.com/\xE9.ts" << m3u << m3u;
        QTest::newRow("a sequence cut at the end") << accented + "\xE2\x82" << automatic << m3u;
        QTest::newRow("a sequence cut by a line break") << accented + "#EXTINF:-1,Espa\xC3\n\xB1" "a\nhttp://example.com/41.ts\n" << automatic
                                                        << m3u;
        QTest::newRow("a broken byte in the first line") << "#EXTM3U \xF1\n" + accented << automatic << m3u;
        // Read as UTF-8 the no-break space before the bracket is trimmed, and the list taken for JSON.
        const QByteArray json("\xC2\xA0[{\"name\":\"Uno\",\"url\":\"http://example.com/1.ts\"}]\n");
        QTest::newRow("a beginning that shows another format as Latin-1") << json + "http://example.com/\xF1.ts\n" << automatic << m3u;
        QTest::newRow("the same, valid") << json << automatic << int(PlaylistFormat::json);
    }
    void listsThatAreNotUtf8AreReadAsLatin1Whole()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, format);
        QFETCH(int, detected);
        PlaylistReadStats bytesStats;
        const PlaylistParseResult fromBytes = PlaylistParser::parseBytes(bytes, PlaylistFormat(format), &bytesStats);
        PlaylistReadStats textStats;
        const PlaylistParseResult fromText = PlaylistParser::parse(decodedAsListDownload(bytes), PlaylistFormat(format), &textStats);
        QCOMPARE(fromBytes, fromText);
        QCOMPARE(int(fromBytes.detectedFormat), detected);
        QCOMPARE(fromBytes.detectedFormat, fromText.detectedFormat);
        QCOMPARE(bytesStats.rejected, textStats.rejected);
    }

    // Room for the entries is made from a count over the list's first megabytes; a list that holds more
    // further on is still read whole, in order.
    void listDenserAfterItsBeginningIsReadWhole()
    {
        QByteArray list = "#EXTM3U\n";
        const QByteArray comment = "# " + QByteArray(8000, 'c') + "\n";
        int entries = 0;
        while (list.size() < (qsizetype(5) << 20)) {
            ++entries;
            list += comment + "#EXTINF:-1,Canal " + QByteArray::number(entries) + "\nhttp://example.com/" + QByteArray::number(entries) + ".ts\n";
        }
        const int sparse = entries;
        while (entries < 60'000) {
            ++entries;
            list += "#EXTINF:-1,Canal " + QByteArray::number(entries) + "\nhttp://example.com/" + QByteArray::number(entries) + ".ts\n";
        }
        const PlaylistParseResult result = PlaylistParser::parseBytes(list, PlaylistFormat::automatic);
        QCOMPARE(result.items.size(), entries);
        for (const int entry : {1, sparse, sparse + 1, entries}) {
            const MediaItem &item = result.items.at(entry - 1);
            QCOMPARE(item.name, u"Canal %1"_s.arg(entry));
            QCOMPARE(item.streamID, QString::number(entry));
        }
    }
};

QTEST_GUILESS_MAIN(M3UBytesTest)
#include "tst_m3ubytes.moc"
