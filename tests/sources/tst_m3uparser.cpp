#include "foundation/Localized.h"
#include "sources/M3UParser.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

using Attributes = QHash<QString, QString>;

namespace {

QStringList namesOf(const PlaylistParseResult &result)
{
    QStringList names;
    for (const MediaItem &item : result.items)
        names.append(item.name);
    return names;
}

QStringList idsOf(const PlaylistParseResult &result)
{
    QStringList ids;
    for (const MediaItem &item : result.items)
        ids.append(item.id);
    return ids;
}

const QString sampleList = QStringLiteral(u"#EXTM3U\n"
                                          u"#EXTINF:-1 tvg-id=\"uno.es\" group-title=\"Noticias\",Canal Uno\n"
                                          u"http://example.com/live/1.ts\n"
                                          u"#EXTINF:-1 tvg-id=\"dos.es\" group-title=\"Películas\",La película\n"
                                          u"http://example.com/movie/u/p/2.mkv\n");

} // namespace

class M3UParserTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Localized::setCurrent(AppLanguage::spanish); }

    void readsEveryLineEndingAlike_data()
    {
        QTest::addColumn<QString>("text");
        const QString lf = sampleList;
        QTest::newRow("line feeds") << lf;
        QTest::newRow("carriage return and line feed") << QString(lf).replace(u"\n"_s, u"\r\n"_s);
        QTest::newRow("carriage returns") << QString(lf).replace(u'\n', u'\r');
        QTest::newRow("byte-order mark, blank lines and trailing blanks")
            << QString(QChar(0xFEFF)) + QString(lf).replace(u"\n"_s, u"  \r\n\r\n\t"_s);
        QTest::newRow("no header") << QString(lf).remove(u"#EXTM3U\n"_s);
        QTest::newRow("byte-order mark before the first entry")
            << QString(QChar(0xFEFF)) + QString(lf).remove(u"#EXTM3U\n"_s);
        QTest::newRow("indented lines") << QString(lf).replace(u"\n"_s, u"\n    "_s);
    }
    void readsEveryLineEndingAlike()
    {
        QFETCH(QString, text);
        const PlaylistParseResult result = M3UParser::parse(text);
        QCOMPARE(namesOf(result), (QStringList{u"Canal Uno"_s, u"La película"_s}));
        QCOMPARE(idsOf(result), (QStringList{u"live-1"_s, u"movie-2"_s}));
        QCOMPARE(result.items.at(0).epgChannelID, u"uno.es"_s);
        QCOMPARE(result.items.at(1).group->groupTitle, u"Películas"_s);
        QVERIFY(result.warnings.isEmpty());
    }

    void keepsAGuideKeyAsWritten_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("ascii") << u"uno.es"_s;
        QTest::newRow("accented") << u"televisión.es"_s;
        QTest::newRow("byte-order mark first") << QString(QChar(0xFEFF)) + u"uno.es"_s;
        QTest::newRow("empty") << u""_s;
    }
    void keepsAGuideKeyAsWritten()
    {
        QFETCH(QString, key);
        const QString list = u"#EXTM3U\n#EXTINF:-1 tvg-id=\""_s + key + u"\",Uno\nhttp://example.com/1.ts\n"_s;
        const PlaylistParseResult result = M3UParser::parse(list);
        QCOMPARE(result.items.size(), 1);
        QVERIFY(result.items.first().epgChannelID.has_value());
        QCOMPARE(result.items.first().epgChannelID->toString(), key);

        // The same text as a name, from the title and from tvg-name.
        if (key.isEmpty())
            return;
        for (const QString &entry : { u"#EXTINF:-1,"_s + key, u"#EXTINF:-1 tvg-name=\""_s + key + u"\","_s }) {
            const PlaylistParseResult named = M3UParser::parse(u"#EXTM3U\n"_s + entry + u"\nhttp://example.com/1.ts\n"_s);
            QCOMPARE(named.items.size(), 1);
            QCOMPARE(named.items.first().name.toString(), key);
        }
    }

    void readsTheAttributesAndTitleOfAnEntry()
    {
        const PlaylistParseResult result = M3UParser::parse(
            u"#EXTINF:-1 tvg-id=\"a.b\" tvg-name=\"News\" tvg-logo=\" http://logos.example/bbc.png \" tvg-chno=\"007\" "
            "group-title=\"Noticias | HD\",BBC World\nhttp://example.com/stream/bbc.M3U8?token=1\n"_s);
        QCOMPARE(result.items.size(), 1);
        const MediaItem &item = result.items.first();
        QCOMPARE(item.name, u"BBC World"_s);
        QCOMPARE(item.id, u"live-1"_s);
        QCOMPARE(item.streamID, u"1"_s);
        QCOMPARE(item.kind, MediaKind::live);
        QCOMPARE(item.epgChannelID, u"a.b"_s);
        QCOMPARE(item.group->groupTitle, u"Noticias | HD"_s);
        QCOMPARE(item.group->categoryID, u"grp-noticias---hd"_s);
        QCOMPARE(urlOf(item.logo), QUrl(u"http://logos.example/bbc.png"_s));
        QCOMPARE(item.number, 7);
        QCOMPARE(urlOf(item.directURL), QUrl(u"http://example.com/stream/bbc.M3U8?token=1"_s));
        QCOMPARE(item.group->containerExtension, u"M3U8"_s);
        QCOMPARE(item.rating, std::nullopt);
        QCOMPARE(item.details->plot, std::nullopt);
    }

    void namesAnEntry_data()
    {
        QTest::addColumn<QString>("extinf");
        QTest::addColumn<QString>("name");
        QTest::newRow("title beats tvg-name") << u"#EXTINF:-1 tvg-name=\"Nombre\",Título"_s << u"Título"_s;
        QTest::newRow("tvg-name without a title") << u"#EXTINF:-1 tvg-name=\" Nombre \","_s << u" Nombre "_s;
        QTest::newRow("empty tvg-name stays empty") << u"#EXTINF:-1 tvg-name=\"\","_s << QString();
        QTest::newRow("neither gives the counter") << u"#EXTINF:-1,"_s << u"Canal 1"_s;
        QTest::newRow("no directive at all") << QString() << u"Canal 1"_s;
        QTest::newRow("comma inside the title after the quotes")
            << u"#EXTINF:-1 tvg-name=\"The Good, the Bad\",Location, location, location"_s << u"Location, location, location"_s;
        QTest::newRow("without quotes only the last comma counts") << u"#EXTINF:-1, name,with comma"_s << u"with comma"_s;
        QTest::newRow("blank before the comma") << u"#EXTINF:-1 group-title=\"A\" ,Título "_s << u"Título"_s;
        QTest::newRow("lower-case directive") << u"#extinf:-1,Pequeño"_s << u"Pequeño"_s;
    }
    void namesAnEntry()
    {
        QFETCH(QString, extinf);
        QFETCH(QString, name);
        const PlaylistParseResult result = M3UParser::parse(extinf + u"\nhttp://example.com/a.ts\n"_s);
        QCOMPARE(result.items.size(), 1);
        QCOMPARE(result.items.first().name, name);
    }

    void groupsAnEntry_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("categoryID");
        QTest::newRow("no group") << u"#EXTINF:-1,A"_s << u"Sin categoría"_s << u"grp-sin-categoría"_s;
        QTest::newRow("blank group") << u"#EXTINF:-1 group-title=\"  \",A"_s << u"Sin categoría"_s << u"grp-sin-categoría"_s;
        QTest::newRow("group trimmed and slugged")
            << u"#EXTINF:-1 group-title=\" Cine / Acción \",A"_s << u"Cine / Acción"_s << u"grp-cine---acción"_s;
        QTest::newRow("EXTGRP after EXTINF") << u"#EXTINF:-1,A\n#EXTGRP: Deportes "_s << u"Deportes"_s << u"grp-deportes"_s;
        QTest::newRow("EXTGRP replaces group-title")
            << u"#EXTINF:-1 group-title=\"Uno\",A\n#EXTGRP:Dos"_s << u"Dos"_s << u"grp-dos"_s;
        QTest::newRow("EXTGRP before EXTINF is overridden")
            << u"#EXTGRP:Deportes\n#EXTINF:-1,A"_s << u"Sin categoría"_s << u"grp-sin-categoría"_s;
        QTest::newRow("EXTGRP without a colon changes nothing")
            << u"#EXTINF:-1 group-title=\"Uno\",A\n#EXTGRP Dos"_s << u"Uno"_s << u"grp-uno"_s;
        QTest::newRow("upper-case key") << u"#EXTINF:-1 GROUP-TITLE=\"Kino\",A"_s << u"Kino"_s << u"grp-kino"_s;
        QTest::newRow("later key replaces earlier")
            << u"#EXTINF:-1 group-title=\"Uno\" group-title=\"Dos\",A"_s << u"Dos"_s << u"grp-dos"_s;
    }
    void groupsAnEntry()
    {
        QFETCH(QString, lines);
        QFETCH(QString, group);
        QFETCH(QString, categoryID);
        const PlaylistParseResult result = M3UParser::parse(lines + u"\nhttp://example.com/a.ts"_s);
        QCOMPARE(result.items.size(), 1);
        QCOMPARE(result.items.first().group->groupTitle, group);
        QCOMPARE(result.items.first().group->categoryID, categoryID);
    }

    void skipsOtherDirectivesBetweenTheEntryAndItsAddress()
    {
        const PlaylistParseResult result = M3UParser::parse(
            u"#EXTM3U x-tvg-url=\"http://guide.example/epg.xml\"\n"
            "#EXTVLCOPT:http-user-agent=Mozilla\n"
            "#EXTINF:-1 tvg-id=\"x.es\" group-title=\"Noticias\",Canal X\n"
            "#EXTVLCOPT:http-referrer=https://example.com/\n"
            "#KODIPROP:inputstream.adaptive.license_type=clearkey\n"
            "# a comment with an emoji 📺\n"
            "\n"
            "#EXTM3U\n"
            "https://example.com/x/index.m3u8|User-Agent=Mozilla\n"
            "#https://backup.example.com/x.m3u8\n"_s);
        QCOMPARE(result.items.size(), 1);
        QCOMPARE(result.items.first().name, u"Canal X"_s);
        QCOMPARE(result.items.first().group->groupTitle, u"Noticias"_s);
        QCOMPARE(result.items.first().epgChannelID, u"x.es"_s);
    }

    void dropsUnusableAddressLinesWithTheirPendingEntry()
    {
        PlaylistReadStats stats;
        const PlaylistParseResult result = M3UParser::parse(u"#EXTINF:-1 tvg-id=\"a\" group-title=\"G\",Relativa\n"
                                                            "stream/chunklist.m3u8\n"
                                                            "===sudan===\n"
                                                            "http://example.com/one.ts\n"
                                                            "#EXTINF:-1,Segunda\n"
                                                            "http://example.com/two.ts\n"_s,
                                                            &stats);
        QCOMPARE(namesOf(result), (QStringList{u"Canal 1"_s, u"Segunda"_s}));
        QCOMPARE(idsOf(result), (QStringList{u"live-1"_s, u"live-2"_s}));
        QCOMPARE(result.items.first().epgChannelID, std::nullopt);
        QCOMPARE(result.items.first().group->groupTitle, u"Sin categoría"_s);
        QCOMPARE(stats.rejected, 2);
    }

    void readsOnlyQuotedAttributes()
    {
        const PlaylistParseResult result = M3UParser::parse(u"#EXTINF:-1 tvg-id=EuronewsEnglish.fr\" status=\"online\" "
                                                            "tvg-logo='http://logo.example/x.png' group-title=Noticias,Euronews\n"
                                                            "http://example.com/euronews.m3u8\n"_s);
        QCOMPARE(result.items.size(), 1);
        const MediaItem &item = result.items.first();
        QCOMPARE(item.name, u"Euronews"_s);
        QCOMPARE(item.epgChannelID, std::nullopt);
        QCOMPARE(item.logo, std::nullopt);
        QCOMPARE(item.group->groupTitle, u"Sin categoría"_s);
    }

    void keepsAddressesOfAnyLength()
    {
        const QString address = u"http://cdn.example.com/hls/index.m3u8?token="_s + QString(20000, u'a');
        const PlaylistParseResult result = M3UParser::parse(u"#EXTINF:-1,Larga\n"_s + address + u"\n#EXTINF:-1,Corta\nhttp://example.com/b.ts"_s);
        QCOMPARE(namesOf(result), (QStringList{u"Larga"_s, u"Corta"_s}));
        QCOMPARE(result.items.first().directURL->text(), address);
    }

    void ignoresATruncatedLastEntry()
    {
        const PlaylistParseResult result = M3UParser::parse(u"#EXTM3U\n#EXTINF:0,Channel 1\nhttp://example.com/1.ts\n#EXTINF:0,Channel 2"_s);
        QCOMPARE(namesOf(result), QStringList{u"Channel 1"_s});
    }

    void readsChannelNumbers_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<std::optional<qint64>>("number");
        QTest::newRow("leading zeros") << u"007"_s << std::optional<qint64>(7);
        QTest::newRow("plus sign") << u"+5"_s << std::optional<qint64>(5);
        QTest::newRow("minus sign") << u"-3"_s << std::optional<qint64>(-3);
        QTest::newRow("letters") << u"7a"_s << std::optional<qint64>();
        QTest::newRow("blank") << u" 7"_s << std::optional<qint64>();
        QTest::newRow("empty") << QString() << std::optional<qint64>();
        QTest::newRow("beyond 64 bits") << u"99999999999999999999"_s << std::optional<qint64>();
        QTest::newRow("smallest 64-bit value") << u"-9223372036854775808"_s << std::optional<qint64>(std::numeric_limits<qint64>::min());
        QTest::newRow("largest 64-bit value") << u"9223372036854775807"_s << std::optional<qint64>(std::numeric_limits<qint64>::max());
        QTest::newRow("one beyond the largest") << u"9223372036854775808"_s << std::optional<qint64>();
        QTest::newRow("eighteen digits") << u"-999999999999999999"_s << std::optional<qint64>(-999'999'999'999'999'999);
        QTest::newRow("a sign alone") << u"-"_s << std::optional<qint64>();
    }
    void readsChannelNumbers()
    {
        QFETCH(QString, value);
        QFETCH(std::optional<qint64>, number);
        const PlaylistParseResult result = M3UParser::parse(u"#EXTINF:-1 tvg-chno=\""_s + value + u"\",A\nhttp://example.com/a.ts"_s);
        QCOMPARE(result.items.first().number, number);
    }

    void dropsALogoThatIsNotAnAddress()
    {
        const PlaylistParseResult result = M3UParser::parse(u"#EXTINF:-1 tvg-logo=\"logos/a.png\",A\nhttp://example.com/a.ts\n"
                                                            "#EXTINF:-1 tvg-logo=\"  \",B\nhttp://example.com/b.ts\n"_s);
        QCOMPARE(result.items.at(0).logo, std::nullopt);
        QCOMPARE(result.items.at(1).logo, std::nullopt);
    }

    void entriesOfOneGroupShareOneBlock_data()
    {
        QTest::addColumn<bool>("fromBytes");
        QTest::newRow("text") << false;
        QTest::newRow("UTF-8 bytes") << true;
    }
    void entriesOfOneGroupShareOneBlock()
    {
        QFETCH(bool, fromBytes);
        QString list = u"#EXTM3U\n"_s;
        for (int i = 0; i < 12; ++i) {
            const QString group = i % 2 ? u"Noticias"_s : u"Películas"_s;
            const QString extension = i % 3 == 0 ? u""_s : i % 3 == 1 ? u".ts"_s : u".mkv"_s;
            list += u"#EXTINF:-1 group-title=\"%1\",Canal %2\nhttp://example.com/live/%2%3\n"_s.arg(group).arg(i).arg(extension);
        }
        const PlaylistParseResult result = fromBytes ? M3UParser::parseUtf8(list.toUtf8()) : M3UParser::parse(list);
        QCOMPARE(result.items.size(), 12);
        QSet<const MediaGroup *> blocks;
        for (qsizetype i = 0; i < result.items.size(); ++i) {
            const MediaItem &item = result.items.at(i);
            QCOMPARE(item.group->groupTitle, i % 2 ? u"Noticias"_s : u"Películas"_s);
            QCOMPARE(item.group->containerExtension, i % 3 == 0 ? std::nullopt : std::optional(i % 3 == 1 ? u"ts"_s : u"mkv"_s));
            blocks.insert(&*item.group);
        }
        // Two groups, each with entries of three extensions (one of them none).
        QCOMPARE(blocks.size(), 6);
        QVERIFY(result.items.at(1).group.sharesBlockWith(result.items.at(7).group));
    }

    void leavesTheExtensionOfAddressesWithoutOne()
    {
        const PlaylistParseResult result = M3UParser::parse(u"http://example.com/live/stream\nhttp://example.com/\nrtmp://example.com/app/x.flv\n"_s);
        QCOMPARE(result.items.at(0).group->containerExtension, std::nullopt);
        QCOMPARE(result.items.at(1).group->containerExtension, std::nullopt);
        QCOMPARE(result.items.at(2).group->containerExtension, u"flv"_s);
    }

    void parsesAttributes_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<Attributes>("attributes");
        QTest::newRow("keys lower-cased, values untouched")
            << u"#EXTINF:-1 tvg-ID=\" A b \" Group-Title=\"X\",T"_s << Attributes{{u"tvg-id"_s, u" A b "_s}, {u"group-title"_s, u"X"_s}};
        QTest::newRow("key after a colon") << u"#EXTINF:tvg-id=\"1\",T"_s << Attributes{{u"tvg-id"_s, u"1"_s}};
        QTest::newRow("comma inside a value") << u"#EXTINF:-1 tvg-logo=\"http://x/a,b.png\" tvg-id=\"2\",T"_s
                                              << Attributes{{u"tvg-logo"_s, u"http://x/a,b.png"_s}, {u"tvg-id"_s, u"2"_s}};
        QTest::newRow("later key wins") << u"#EXTINF:-1 a=\"1\" A=\"2\",T"_s << Attributes{{u"a"_s, u"2"_s}};
        QTest::newRow("unclosed quote runs to the end") << u"#EXTINF:-1 a=\"open,T"_s << Attributes{{u"a"_s, u"open,T"_s}};
        QTest::newRow("unquoted and single-quoted values are not read") << u"#EXTINF:-1 a=1 b='2',T"_s << Attributes{};
        QTest::newRow("empty key is not stored") << u"#EXTINF:-1 =\"x\",T"_s << Attributes{};
        QTest::newRow("empty value") << u"#EXTINF:-1 tvg-name=\"\",T"_s << Attributes{{u"tvg-name"_s, QString()}};
    }
    void parsesAttributes()
    {
        QFETCH(QString, line);
        QFETCH(Attributes, attributes);
        QCOMPARE(M3UParser::parseAttributes(line), attributes);
    }

    void findsTheDisplayTitle_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("title");
        QTest::newRow("after the attributes") << u"#EXTINF:-1 tvg-id=\"x\",  Canal  "_s << u"Canal"_s;
        QTest::newRow("comma in an attribute") << u"#EXTINF:-1 tvg-name=\"A, B\",C, D"_s << u"C, D"_s;
        QTest::newRow("no comma after the last quote") << u"#EXTINF:-1 a=\"x,y\" b=\"z\""_s << u"y\" b=\"z\""_s;
        QTest::newRow("no quotes") << u"#EXTINF:-1,A,B"_s << u"B"_s;
        QTest::newRow("no comma") << u"#EXTINF:-1 Canal"_s << QString();
    }
    void findsTheDisplayTitle()
    {
        QFETCH(QString, line);
        QFETCH(QString, title);
        QCOMPARE(M3UParser::displayTitle(line), title);
    }

    void survivesHostileLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a long line of keys") << u"#EXTINF:"_s + QString(u"a=\"b\""_s).repeated(100000) + u",T\nhttp://e.com/a.ts"_s;
        QTest::newRow("a long line of equals") << QString(200000, u'=') + u"\nhttp://e.com/a.ts"_s;
        QTest::newRow("a long unclosed quote") << u"#EXTINF:-1 a=\""_s + QString(200000, u'x') + u"\nhttp://e.com/a.ts"_s;
        QTest::newRow("control characters") << QString(u"\u0000\u0001#EXTINF\u0000:-1,\u0007\nhttp://e.com/a.ts\u0000\n"_s);
        QTest::newRow("lone surrogates") << QString(u"#EXTINF:-1,"_s) + QChar(0xD800) + u"\nhttp://e.com/"_s + QChar(0xDC00) + u".ts"_s;
    }
    void survivesHostileLines()
    {
        QFETCH(QString, text);
        const PlaylistParseResult result = M3UParser::parse(text);
        QVERIFY(result.items.size() <= 1);
    }
};

QTEST_GUILESS_MAIN(M3UParserTest)
#include "tst_m3uparser.moc"
