#include "sources/M3UParser.h"
#include "sources/PlaylistEntries.h"
#include "sources/PlaylistTextUtf8.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Addresses read from a list's UTF-8 bytes give what the same address gives read as text, whether
// its server was met before or not; attribute names run from the separator nearest their "=".
namespace {

std::string_view viewOf(const QByteArray &bytes)
{
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}

QString textOf(const std::optional<AddressText> &address)
{
    return address ? address->text() : u"<none>"_s;
}

} // namespace

class ListAddressesTest : public QObject
{
    Q_OBJECT

private:
    static QList<QByteArray> addresses()
    {
        return {
            "http://proveedor.example.com:8080/live/usuario/contrase\xC3\xB1" "a/1.ts",
            "http://proveedor.example.com:8080/movie/u/p/2.mkv?token=abc#part",
            "https://logos.example.com/es/canal_1_logo.png",
            "http://Example.COM/upper.ts",
            "HTTP://example.com/upper-scheme.ts",
            "http://example.com",
            "http://example.com?only=query",
            "http://example.com#only-fragment",
            "http://example.com/a?b?c#d?e",
            "http://example.com/a#b#c",
            "http://example.com/%41%42.ts",
            "http://example.com/%e2%82%ac.ts",
            "http://example.com/%C3%B1.ts",
            "http://example.com/%zz.ts",
            "http://example.com/%4",
            "http://example.com/a b.ts",
            "http://example.com/x\"y<z>.ts",
            "http://example.com/{a}|b^`\\.ts",
            "http://example.com/\xF0\x9F\x98\x80/radio.mp3",
            "http://example.com/\xEF\xBF\xBE.ts",
            "http://example.com/\xEF\xB7\x90.ts",
            "http://example.com/\xC3\xB1?q=\xC3\xA9#\xC3\xBC",
            "http://1.2.3.4:80/ip.ts",
            "http://1.2.3.4.5/too-many.ts",
            "http://127.1/short-ip.ts",
            "http://256.1.1.1/big-octet.ts",
            "http://example.com:0/port-zero.ts",
            "http://example.com:65536/port-too-big.ts",
            "http://example.com:/empty-port.ts",
            "http://user:secret@example.com/userinfo.ts",
            "http://[::1]:8080/v6.ts",
            "http://b\xC3\xBC" "cher.example/idn.ts",
            "http://xn--bcher-kva.example/punycode.ts",
            "http://-bad.example.com/hyphen.ts",
            "http://a..b/empty-label.ts",
            "http:///no-host.ts",
            "http://",
            "rtmp://live.example.com/app/stream",
            "udp://@239.0.0.1:1234",
            "mailto:someone@example.com",
            "no scheme at all",
            "/relative/path.ts",
            "1http://digit-first.example.com/x.ts",
        };
    }

    static QList<QByteArray> serversThatShareAStart()
    {
        return {
            "http://a.example.com/first.ts",
            "http://a.example.com.evil/second.ts",
            "http://a.example.com:8080/third.ts",
            "http://a.example.comx/fourth.ts",
            "http://a.example.com",
            "http://a.example.com?q",
            "http://a.example.com#f",
            "http://A.example.com/upper.ts",
            "http://a.example.com/%zz.ts",
            "http://a.example.com/again.ts",
        };
    }

private Q_SLOTS:
    void readsAnAddressAsItsTextReads_data()
    {
        QTest::addColumn<QByteArray>("address");
        for (const QByteArray &address : addresses())
            QTest::newRow(address.constData()) << address;
    }
    void readsAnAddressAsItsTextReads()
    {
        QFETCH(QByteArray, address);
        const QString text = QString::fromUtf8(address);

        PlaylistEntries::AddressReader bytesReader;
        PlaylistEntries::AddressReader textReader;
        QCOMPARE(textOf(bytesReader.urlUtf8(viewOf(address))), textOf(textReader.url(text)));

        PlaylistEntries::AddressReader pathReader;
        PlaylistEntries::AddressPath path;
        const std::optional<AddressText> read = pathReader.addressUtf8(viewOf(address), path);
        const std::optional<PlaylistEntries::Address> expected = PlaylistEntries::parseAddress(text);
        QCOMPARE(textOf(read), expected ? expected->text.text() : u"<none>"_s);
        if (expected) {
            QCOMPARE(path.text, expected->path);
            if (path.verbatim)
                QCOMPARE(PlaylistTextUtf8::toQString(*path.verbatim), expected->path);
        }
    }

    // One reader keeps the servers it met; every address must read as it does with a fresh reader,
    // also where a server's text begins another's.
    void aServerMetBeforeReadsTheSame()
    {
        QList<QByteArray> all = addresses();
        all += serversThatShareAStart();
        PlaylistEntries::AddressReader shared;
        for (int round = 0; round < 2; ++round) {
            for (const QByteArray &address : all) {
                PlaylistEntries::AddressReader fresh;
                PlaylistEntries::AddressPath sharedPath;
                PlaylistEntries::AddressPath freshPath;
                const std::optional<AddressText> fromShared = shared.addressUtf8(viewOf(address), sharedPath);
                const std::optional<AddressText> fromFresh = fresh.addressUtf8(viewOf(address), freshPath);
                QCOMPARE(textOf(fromShared), textOf(fromFresh));
                QCOMPARE(sharedPath.text, freshPath.text);
                QCOMPARE(sharedPath.verbatim.has_value(), freshPath.verbatim.has_value());
                PlaylistEntries::AddressReader freshForUrl;
                QCOMPARE(textOf(shared.urlUtf8(viewOf(address))), textOf(freshForUrl.urlUtf8(viewOf(address))));
            }
        }
    }

    void attributeNamesRunFromTheNearestSeparator_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected"); // key=value

        QTest::newRow("blank inside the value before") << u"#EXTINF:-1 tvg-name=\"a b\"tvg-id=\"x\",T"_s
                                                       << QStringList{u"b\"tvg-id=x"_s, u"tvg-name=a b"_s};
        QTest::newRow("no separator since the line's blank")
            << u"#EXTINF:-1 tvg-name=\"ab\"tvg-id=\"x\",T"_s << QStringList{u"tvg-name=ab"_s, u"tvg-name=\"ab\"tvg-id=x"_s};
        QTest::newRow("separator between the values wins") << u"#EXTINF:-1 tvg-name=\"a:b,c\"x=y tvg-id=\"x\",T"_s
                                                            << QStringList{u"tvg-id=x"_s, u"tvg-name=a:b,c"_s};
        QTest::newRow("a chain without separators") << u"#EXTINF:-1 a=\"1\"b=\"2\"c=\"3\",T"_s
                                                     << QStringList{u"a=1"_s, u"a=\"1\"b=2"_s, u"a=\"1\"b=\"2\"c=3"_s};
        QTest::newRow("key made of the value's end") << u"#EXTINF:-1 a=\"x y\"=\"2\",T"_s << QStringList{u"a=x y"_s, u"y\"=2"_s};
        QTest::newRow("unquoted equals inside the key")
            << u"#EXTINF:-1 a=\"x y\"b=c=\"2\",T"_s << QStringList{u"a=x y"_s, u"y\"b=c=2"_s};
        QTest::newRow("after the title comma") << u"#EXTINF:-1,tvg-id=\"x\""_s << QStringList{u"tvg-id=x"_s};
    }
    void attributeNamesRunFromTheNearestSeparator()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        expected.sort();
        const QHash<QString, QString> attributes = M3UParser::parseAttributes(line);
        QStringList found;
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
            found.append(it.key() + u'=' + it.value());
        found.sort();
        QCOMPARE(found, expected);
    }

    // The reader's keys as a list carries them, in any letter case.
    void keepsTheAttributesItReads_data()
    {
        QTest::addColumn<QByteArray>("extinf");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("guideID");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<qint64>("number");

        QTest::newRow("lower case") << QByteArray("#EXTINF:-1 tvg-id=\"g\" tvg-name=\"N\" tvg-logo=\"http://l.example.com/a.png\" "
                                                  "tvg-chno=\"7\" group-title=\"G\"")
                                    << u"N"_s << u"g"_s << u"G"_s << u"http://l.example.com/a.png"_s << qint64(7);
        QTest::newRow("upper case") << QByteArray("#EXTINF:-1 TVG-ID=\"g\" TVG-NAME=\"N\" TVG-LOGO=\"http://l.example.com/a.png\" "
                                                  "TVG-CHNO=\"-7\" GROUP-TITLE=\"G\"")
                                    << u"N"_s << u"g"_s << u"G"_s << u"http://l.example.com/a.png"_s << qint64(-7);
        // A dotted capital I stays itself when lower-cased one letter at a time: no key matches.
        QTest::newRow("dotted capital I is no i")
            << QByteArray("#EXTINF:-1 tvg-\xC4\xB0" "d=\"g\" tvg-name=\"N\" group-t\xC4\xB0tle=\"G\" tvg-logo=\"x\"")
            << u"N"_s << QString() << u"Sin categoría"_s << u"<none>"_s << qint64(0);
        QTest::newRow("same length, other key") << QByteArray("#EXTINF:-1 tvg-nome=\"N\" tvg-ix=\"g\" group-tiDle=\"G\" tvg-chnx=\"3\"")
                                                << u"Canal 1"_s << QString() << u"Sin categoría"_s << u"<none>"_s << qint64(0);
    }
    void keepsTheAttributesItReads()
    {
        QFETCH(QByteArray, extinf);
        QFETCH(QString, name);
        QFETCH(QString, guideID);
        QFETCH(QString, group);
        QFETCH(QString, logo);
        QFETCH(qint64, number);

        const PlaylistParseResult result = M3UParser::parseUtf8(extinf + "\nhttp://example.com/live/1.ts\n");
        QCOMPARE(result.items.size(), 1);
        const MediaItem &item = result.items.first();
        QCOMPARE(item.name, name);
        QCOMPARE(item.epgChannelID.value_or(QString()), guideID);
        QCOMPARE(item.group->groupTitle.value_or(QString()), group);
        QCOMPARE(item.logo ? item.logo->text() : u"<none>"_s, logo);
        QCOMPARE(item.number.value_or(0), number);
        QCOMPARE(item.streamID, u"1"_s);
        QCOMPARE(item.group->containerExtension.value_or(QString()), u"ts"_s);
    }
};

QTEST_GUILESS_MAIN(ListAddressesTest)
#include "tst_listaddresses.moc"
