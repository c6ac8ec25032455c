/*
 * Checks HlsVariants on two jobs. parse reads master-playlist text into Entry values of width,
 * height, peak and average bandwidth. selectable turns those entries into the StreamVariant list a
 * user picks from. The parse case covers a byte-order mark, attributes in any order, CRLF endings,
 * a blank line before the address and quoted commas; the selection cases are data-driven rows
 * compared as whole lists.
 */
#include "playback/HlsVariants.h"

#include <QTest>

using Entry = HlsVariants::Entry;

class HlsVariantsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsEveryStreamEntryOfAMasterPlaylist()
    {
        // Only the three EXT-X-STREAM-INF entries count. The I-frame entry is skipped, a missing
        // attribute reads as 0, and the commas inside the quoted CODECS and inside the last
        // address split nothing.
        const QString master = QChar(0xFEFF) + QStringLiteral(
            "#EXTM3U\n"
            "#EXT-X-VERSION:3\n"
            "#EXT-X-STREAM-INF:BANDWIDTH=1060400,RESOLUTION=640x360,CODECS=\"avc1.64001e,mp4a.40.2\"\n"
            "v0/index.m3u8\n"
            "#EXT-X-I-FRAME-STREAM-INF:BANDWIDTH=90000,RESOLUTION=640x360,URI=\"iframes.m3u8\"\n"
            "#EXT-X-STREAM-INF:CODECS=\"mp4a.40.2\",AVERAGE-BANDWIDTH=96000\r\n"
            "audio/index.m3u8\r\n"
            "#EXT-X-STREAM-INF:RESOLUTION=1280x720,BANDWIDTH=2200000,AVERAGE-BANDWIDTH=1800000\n"
            "\n"
            "https://cdn.example/v2/index.m3u8?token=a,b\n");
        const QList<Entry> entries = HlsVariants::parse(master);
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.at(0), (Entry{640, 360, 1060400, 0}));
        QCOMPARE(entries.at(1), (Entry{0, 0, 0, 96000}));
        QCOMPARE(entries.at(2), (Entry{1280, 720, 2200000, 1800000}));
    }

    void findsNoVariantsOutsideAMasterPlaylist_data()
    {
        // Each row lacks something a master playlist needs: stream entries, an #EXTM3U header at
        // the start, an address after the entry, or any text at all.
        QTest::addColumn<QString>("text");
        QTest::newRow("media playlist") << QStringLiteral("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\nseg000.ts\n#EXT-X-ENDLIST\n");
        QTest::newRow("not a playlist") << QStringLiteral("<html>#EXT-X-STREAM-INF:BANDWIDTH=1\nv0.m3u8</html>");
        QTest::newRow("entry without address") << QStringLiteral("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1000\n");
        QTest::newRow("empty") << QString();
    }
    void findsNoVariantsOutsideAMasterPlaylist()
    {
        QFETCH(QString, text);
        QVERIFY(HlsVariants::parse(text).isEmpty());
    }

    void keepsTheFastestVariantOfEachHeight_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<QList<StreamVariant>>("expected");

        // Entries are Entry{width, height, peak, average}, while StreamVariant lists id, height,
        // width and rate, with height before width. Ids are v plus the entry's index in the input,
        // and the expected lists run from the highest rate down.
        QTest::newRow("one per height, audio-only kept")
            << QList<Entry>{{1920, 1080, 4000000, 0}, {1280, 720, 3000000, 0}, {0, 0, 100000, 0}, {1920, 1080, 6000000, 0}}
            << QList<StreamVariant>{{QStringLiteral("v3"), 1080, 1920, 6000000},
                                    {QStringLiteral("v1"), 720, 1280, 3000000},
                                    {QStringLiteral("v2"), 0, 0, 100000}};
        // An entry with no peak uses its average, so v0 is ranked at 800000.
        QTest::newRow("average rate stands in for a missing peak")
            << QList<Entry>{{640, 360, 0, 800000}, {320, 180, 250000, 0}}
            << QList<StreamVariant>{{QStringLiteral("v0"), 360, 640, 800000}, {QStringLiteral("v1"), 180, 320, 250000}};
        QTest::newRow("equal rates keep playlist order")
            << QList<Entry>{{0, 0, 500000, 0}, {0, 0, 500000, 0}}
            << QList<StreamVariant>{{QStringLiteral("v0"), 0, 0, 500000}, {QStringLiteral("v1"), 0, 0, 500000}};
        // An entry with no size and no rate is dropped, yet v1 and v2 keep their input indexes.
        QTest::newRow("ids count skipped entries")
            << QList<Entry>{{0, 0, 0, 0}, {1280, 720, 3000000, 0}, {640, 360, 1000000, 0}}
            << QList<StreamVariant>{{QStringLiteral("v1"), 720, 1280, 3000000}, {QStringLiteral("v2"), 360, 640, 1000000}};
        // Both 720 entries collapse to the 3000000 one; fewer than two variants leave the list
        // empty.
        QTest::newRow("collapsing to one offers no choice")
            << QList<Entry>{{1280, 720, 3000000, 0}, {1280, 720, 2000000, 0}} << QList<StreamVariant>{};
        QTest::newRow("a single variant offers no choice") << QList<Entry>{{1280, 720, 3000000, 0}} << QList<StreamVariant>{};
    }
    void keepsTheFastestVariantOfEachHeight()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(QList<StreamVariant>, expected);
        QCOMPARE(HlsVariants::selectable(entries), expected);
    }
};

QTEST_GUILESS_MAIN(HlsVariantsTest)
#include "tst_hlsvariants.moc"
