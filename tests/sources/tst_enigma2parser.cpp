/*
 * Checks how Enigma2Parser reads bouquet text: which #SERVICE lines become MediaItems, and how
 * their names, groups, ids, numbers and URLs come out. It also checks when the warning about
 * receiver-only services appears, and how display names are cleaned. describe flattens each item
 * into a single "id name | group title | category id | URL" line, so each data row states the
 * whole parse result as a string list. initTestCase selects Spanish because the default group and
 * the warning are compared as Spanish text.
 */
#include "foundation/Localized.h"
#include "sources/Enigma2Parser.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A missing group title or category id prints as "-"; group and directURL are dereferenced for
// every item.
QStringList describe(const PlaylistParseResult &result)
{
    QStringList lines;
    for (const MediaItem &item : result.items) {
        lines.append(item.id + u' ' + item.name + u" | "_s + item.group->groupTitle.value_or(u"-"_s) + u" | "_s
            + item.group->categoryID.value_or(u"-"_s) + u" | "_s + item.directURL->url().toString());
    }
    return lines;
}

// The exact Spanish warning the parser must emit when no #SERVICE line yields an http address.
const QString serviceWarning = u"Se encontraron líneas #SERVICE pero ninguna traía una dirección http. Los bouquets que apuntan a "
                               "servicios DVB del receptor no se pueden reproducir desde este equipo."_s;

} // namespace

class Enigma2ParserTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Localized::setCurrent(AppLanguage::spanish); }

    void readsBouquets_data()
    {
        QTest::addColumn<QString>("bouquet");
        QTest::addColumn<QStringList>("items");
        // No twelfth field, so the first #DESCRIPTION names the service, trimmed, and the second
        // is ignored; %3a in the eleventh field decodes to a colon.
        QTest::newRow("service without a name, renamed once by its description")
            << u"#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//e.com/1.ts\n#DESCRIPTION  La 1 \n#DESCRIPTION Otra\n"_s
            << QStringList{u"live-1 La 1 | Sin categoría | grp-sin-categoría | http://e.com/1.ts"_s};
        // A name in the twelfth field wins over #DESCRIPTION and is cleaned: the underscore
        // becomes a blank and the trailing "(TV)" is dropped.
        QTest::newRow("named service keeps its name")
            << u"#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//e.com/1.ts:Tele_Sur (TV)\n#DESCRIPTION Otro nombre\n"_s
            << QStringList{u"live-1 Tele Sur | Sin categoría | grp-sin-categoría | http://e.com/1.ts"_s};
        // Only the first ten colons split fields, so "Hora: 24h" stays whole; the encoded %3a
        // inside the address becomes the port colon.
        QTest::newRow("name with colons and an encoded port")
            << u"#SERVICE 4097:0:1:0:0:0:0:0:0:0:https%3a//e.com%3a8080/live/1.m3u8:Hora: 24h\n"_s
            << QStringList{u"live-1 Hora: 24h | Sin categoría | grp-sin-categoría | https://e.com:8080/live/1.m3u8"_s};
        // #NAME becomes the group title after the same cleaning; the category id is "grp-" plus
        // the lowercased title with the blank turned into a hyphen and the accent kept.
        QTest::newRow("bouquet name cleaned into the group")
            << u"#NAME Deportes_España (TV)\n#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//e.com/1.ts:Uno\n"_s
            << QStringList{u"live-1 Uno | Deportes España | grp-deportes-españa | http://e.com/1.ts"_s};
        // Cleaning "(Radio)" leaves an empty title, printed empty between the bars. The category
        // id is then grp-sin-categoria, without the accent the default group has elsewhere.
        QTest::newRow("bouquet name of only a kind suffix empties the group")
            << u"#NAME (Radio)\n#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//e.com/1.ts:Uno\n"_s
            << QStringList{u"live-1 Uno |  | grp-sin-categoria | http://e.com/1.ts"_s};
        // A blank #NAME leaves the earlier "Cine" in force; the .mkv address gives a movie- id.
        QTest::newRow("empty bouquet name is ignored")
            << u"#NAME Cine\n#NAME   \n#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//e.com/1.mkv:Uno\n"_s
            << QStringList{u"movie-1 Uno | Cine | grp-cine | http://e.com/1.mkv"_s};
        // The receiver service is skipped, so the #DESCRIPTION still renames the previous kept
        // item, which has no name of its own.
        QTest::newRow("a description after an ignored service renames the last default name")
            << u"#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//e.com/1.ts\n#SERVICE 1:0:19:1:1:1:C00000:0:0:0:\n#DESCRIPTION Uno\n"_s
            << QStringList{u"live-1 Uno | Sin categoría | grp-sin-categoría | http://e.com/1.ts"_s};
        // Lower-case prefixes and CRLF line ends are read like the usual forms.
        QTest::newRow("prefixes in any case, carriage returns")
            << u"#name Noticias\r\n#service 4097:0:1:0:0:0:0:0:0:0:http%3a//e.com/1.ts\r\n#description Uno\r\n"_s
            << QStringList{u"live-1 Uno | Noticias | grp-noticias | http://e.com/1.ts"_s};
        // A receiver service, a separator line and a 4097 line without an address are all skipped
        // and do not advance the counter, so the one kept service is number 1 and gets a radio-
        // id.
        QTest::newRow("receiver services skipped, counter unmoved")
            << u"#SERVICE 1:0:1:445D:453:1:C00000:0:0:0:\n#SERVICE 1:64:0:0:0:0:0:0:0:0::--- Separador ---\n"
               "#SERVICE 4097:0:1:0:0:0:0:0:0:0:notanaddress\n#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//e.com/radio/2:Dos\n"_s
            << QStringList{u"radio-1 Dos | Sin categoría | grp-sin-categoría | http://e.com/radio/2"_s};
        QTest::newRow("fewer than eleven fields") << u"#SERVICE 4097:0:1:http://e.com/1.ts\n"_s << QStringList{};
        // A malformed escape (%zz) in the address drops the whole service.
        QTest::newRow("address whose encoding is broken") << u"#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//e.com/100%zz.ts:Uno\n"_s
                                                          << QStringList{};
        // The bare colon splits the address, leaving "http" alone as the eleventh field, so the
        // service is dropped.
        QTest::newRow("unencoded colon in the address") << u"#SERVICE 4097:0:1:0:0:0:0:0:0:0:http://e.com/1.ts:Uno\n"_s << QStringList{};
    }
    void readsBouquets()
    {
        QFETCH(QString, bouquet);
        QFETCH(QStringList, items);
        QCOMPARE(describe(Enigma2Parser::parse(bouquet)), items);
    }

    // The receiver line between the two kept services takes no number, so the second is 2. That
    // .mp4 named with S01E02 gets the series- id and the mp4 extension, and has no logo or guide
    // id.
    void numbersServicesByTheCounter()
    {
        const PlaylistParseResult result = Enigma2Parser::parse(u"#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//e.com/1.ts:Uno\n"
                                                                "#SERVICE 1:0:1:445D:453:1:C00000:0:0:0:\n"
                                                                "#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//e.com/2.mp4:Dos S01E02\n"_s);
        QCOMPARE(result.items.size(), 2);
        QCOMPARE(result.items.at(0).number, 1);
        QCOMPARE(result.items.at(1).number, 2);
        QCOMPARE(result.items.at(1).id, u"series-2"_s);
        QCOMPARE(result.items.at(1).group->containerExtension, u"mp4"_s);
        QCOMPARE(result.items.at(1).logo, std::nullopt);
        QCOMPARE(result.items.at(1).epgChannelID, std::nullopt);
    }

    // Only upper-case #SERVICE lines that all fail to give an address produce the warning;
    // lower-case-only services and a bouquet with no services give none.
    void explainsABouquetOfReceiverServices_data()
    {
        QTest::addColumn<QString>("bouquet");
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("receiver services") << u"#NAME Zprávy (TV)\n#SERVICE 1:0:1:445D:453:1:C00000:0:0:0:\n"_s
                                           << QStringList{serviceWarning};
        QTest::newRow("only lower-case prefixes") << u"#service 1:0:1:445D:453:1:C00000:0:0:0:\n"_s << QStringList{};
        QTest::newRow("no services") << u"#NAME Vacío\n"_s << QStringList{};
    }
    void explainsABouquetOfReceiverServices()
    {
        QFETCH(QString, bouquet);
        QFETCH(QStringList, warnings);
        const PlaylistParseResult result = Enigma2Parser::parse(bouquet);
        QVERIFY(result.items.isEmpty());
        QCOMPARE(result.warnings, warnings);
    }

    // Only one trailing kind suffix is removed, in any case and with or without a blank before it,
    // and one followed by more text stays. Valid percent escapes are decoded, an invalid one is
    // kept as it is, and underscores still become blanks.
    void cleansDisplayNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("underscores and suffix") << u"Canal_Sur_Andalucía (TV)"_s << u"Canal Sur Andalucía"_s;
        QTest::newRow("suffix in any case") << u"Cadena SER(radio)  "_s << u"Cadena SER"_s;
        QTest::newRow("only the last suffix") << u"A (TV) (TV)"_s << u"A (TV)"_s;
        QTest::newRow("suffix not at the end") << u"A (TV) HD"_s << u"A (TV) HD"_s;
        QTest::newRow("percent-encoded") << u"Caf%C3%A9%20Noir"_s << u"Café Noir"_s;
        QTest::newRow("undecodable kept") << u"100%_Hits"_s << u"100% Hits"_s;
    }
    void cleansDisplayNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, cleaned);
        QCOMPARE(Enigma2Parser::cleanedDisplayName(name), cleaned);
    }
};

QTEST_GUILESS_MAIN(Enigma2ParserTest)
#include "tst_enigma2parser.moc"
