/*
 * Checks the index that CatalogueLookup::build makes from a PlaylistContent. The helpers build
 * content in which every kind has a list, even an empty one, and the items keep the order they are
 * given. Each test builds the lookup once and then asks it questions. item() must agree with a
 * plain hash of every identifier, and seriesNamed() must find series by lower-cased name.
 * describes() must be true only for the very lists the lookup was built from. tableBytes() must
 * stay small for large catalogues.
 */
#include "store/CatalogueLookup.h"

#include <QHash>
#include <QTest>

namespace {

// Only kind, id and name are set; every other field keeps its default, so the tests can tell items
// apart only by those three.
MediaItem item(MediaKind kind, const QString &id, const QString &name)
{
    MediaItem made;
    made.kind = kind;
    made.id = id;
    made.name = name;
    return made;
}

// An empty list goes in for every kind before any item is added, so each kind has a key even when
// no item has that kind. Items are then appended in the order given, so their order within a kind
// is the caller's order.
PlaylistContent contentOf(const QList<MediaItem> &items)
{
    PlaylistContent content;
    for (MediaKind kind : allMediaKinds())
        content.itemsByKind.insert(mediaKindRaw(kind), {});
    for (const MediaItem &entry : items)
        content.itemsByKind[mediaKindRaw(entry.kind)].append(entry);
    return content;
}

// Goes round the kinds by index modulo their count. With n kinds, index n + 1 gives the second
// kind again.
MediaKind kindFor(int index)
{
    const QList<MediaKind> kinds = allMediaKinds();
    return kinds.at(index % kinds.size());
}

} // namespace

class TestCatalogueLookup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every identifier of catalogues of many sizes is found as a plain hash of all of them finds
    // it, item for item, and identifiers the catalogue lacks are not.
    void findsWhatAHashOfEveryIdentifierFinds_data()
    {
        // The number of items generated. Identifiers repeat as i % distinct, so distinct is how
        // many different identifiers there are.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("distinct");
        QTest::newRow("empty") << 0 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("a dozen") << 12 << 12;
        QTest::newRow("seventeen") << 17 << 17;
        QTest::newRow("thousands") << 5000 << 5000;
        // Each of the 700 identifiers appears about seven times, in more than one kind, so the
        // lookup has to choose the right copy every time.
        QTest::newRow("thousands, many repeated") << 5000 << 700;
        // Seventy thousand items check that identifiers are still found when the catalogue holds
        // more than 65,536 items.
        QTest::newRow("past 65,536 positions") << 70000 << 70000;
    }
    void findsWhatAHashOfEveryIdentifierFinds()
    {
        QFETCH(int, count);
        QFETCH(int, distinct);
        QList<MediaItem> items;
        for (int i = 0; i < count; ++i)
            items.append(item(kindFor(i / 3), QStringLiteral("id-%1").arg(i % distinct), QStringLiteral("Name %1").arg(i)));
        const PlaylistContent content = contentOf(items);

        // The reference answer maps each identifier to the item a plain hash would keep.
        QHash<QString, const MediaItem *> expected;
        // The lists are kept here so that the addresses stored in expected point into storage that
        // lives until the test ends.
        QList<QList<MediaItem>> lists;
        for (MediaKind kind : allMediaKinds())
            lists.append(content.items(kind));
        // std::as_const stops range-for from detaching the shared lists. A detach would copy them
        // and leave the stored addresses pointing at the copies.
        for (const QList<MediaItem> &list : std::as_const(lists))
            for (const MediaItem &entry : list)
                expected.insert(entry.id, &entry);

        const std::shared_ptr<const CatalogueLookup> lookup = CatalogueLookup::build(content);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const MediaItem *found = lookup->item(it.key());
            // The missing identifier is printed in the failure message.
            QVERIFY2(found, qPrintable(it.key()));
            QCOMPARE(found->kind, it.value()->kind);
            QCOMPARE(found->name, it.value()->name);
        }
        // Generated identifiers run from id-0 to id-(distinct-1), so the 200 after them must be
        // absent. For example, with distinct 12 the probes are id-12 to id-211.
        for (int i = distinct; i < distinct + 200; ++i)
            QVERIFY(!lookup->item(QStringLiteral("id-%1").arg(i)));
        // No generated item has an empty identifier, so the null string must miss.
        QVERIFY(!lookup->item(QString()));
        // The lookup is case-sensitive: "ID-0" differs from the stored "id-0" only in case.
        QVERIFY(!lookup->item(QStringLiteral("ID-0")));
    }

    // An identifier met in several kinds resolves to the one met last in the order live, radio,
    // movie, series; within a kind, to the later item.
    void aLaterItemWithTheSameIdentifierWins()
    {
        // Series is listed first here, yet it wins for "7". This shows that the order of kinds
        // decides between kinds, not the order of the input list.
        const PlaylistContent content = contentOf({
            item(MediaKind::series, QStringLiteral("7"), QStringLiteral("Series seven")),
            item(MediaKind::live, QStringLiteral("7"), QStringLiteral("Channel seven")),
            item(MediaKind::movie, QStringLiteral("7"), QStringLiteral("Movie seven")),
            item(MediaKind::live, QStringLiteral("8"), QStringLiteral("Channel eight")),
            item(MediaKind::radio, QStringLiteral("8"), QStringLiteral("Radio eight")),
            item(MediaKind::radio, QStringLiteral("9"), QStringLiteral("First nine")),
            item(MediaKind::radio, QStringLiteral("9"), QStringLiteral("Second nine")),
            item(MediaKind::movie, QString(), QStringLiteral("No identifier")),
        });
        const std::shared_ptr<const CatalogueLookup> lookup = CatalogueLookup::build(content);
        // "7" is held by series, live and movie. Series comes last in the kind order, so its item
        // wins.
        QCOMPARE(lookup->item(QStringLiteral("7"))->name, QStringLiteral("Series seven"));
        // "8" is held by live and then radio, so radio wins.
        QCOMPARE(lookup->item(QStringLiteral("8"))->name, QStringLiteral("Radio eight"));
        // Both "9" items are radio, so the later one in the list wins.
        QCOMPARE(lookup->item(QStringLiteral("9"))->name, QStringLiteral("Second nine"));
        // A null and an empty identifier are the same key.
        QCOMPARE(lookup->item(QString())->name, QStringLiteral("No identifier"));
        QCOMPARE(lookup->item(QStringLiteral(""))->name, QStringLiteral("No identifier"));
        // The item found is the catalogue's own, not a copy.
        QCOMPARE(lookup->item(QStringLiteral("8")), &content.itemsByKind.value(mediaKindRaw(MediaKind::radio)).at(0));
    }

    // Series are found by their lower-cased name only; a later series with the same lower-cased
    // name replaces an earlier one, and other kinds are never found by name.
    void seriesAreFoundByLowerCasedName()
    {
        // The first and third names differ only in case, including the accented Ñ and Ú, so they
        // lower-case to the same key. The movie has a name too, which shows that other kinds are
        // not indexed by name.
        QList<MediaItem> items = {
            item(MediaKind::series, QStringLiteral("s1"), QStringLiteral("Ñandú Salvaje")),
            item(MediaKind::movie, QStringLiteral("m1"), QStringLiteral("Solo Película")),
            item(MediaKind::series, QStringLiteral("s2"), QStringLiteral("ÑANDÚ SALVAJE")),
            item(MediaKind::series, QStringLiteral("s3"), QStringLiteral("Otra")),
        };
        // Three thousand more series make the name table large enough that it is not a trivial
        // case.
        for (int i = 0; i < 3000; ++i)
            items.append(item(MediaKind::series, QStringLiteral("x%1").arg(i), QStringLiteral("Serie %1").arg(i)));
        const std::shared_ptr<const CatalogueLookup> lookup = CatalogueLookup::build(contentOf(items));
        // s2 replaces s1 because it comes later and lower-cases to the same text.
        QCOMPARE(lookup->seriesNamed(QStringLiteral("ñandú salvaje"))->id, QStringLiteral("s2"));
        QCOMPARE(lookup->seriesNamed(QStringLiteral("otra"))->id, QStringLiteral("s3"));
        QCOMPARE(lookup->seriesNamed(QStringLiteral("serie 2999"))->id, QStringLiteral("x2999"));
        // seriesNamed does not lower-case its argument; the caller must pass the text already
        // lower-cased.
        QVERIFY(!lookup->seriesNamed(QStringLiteral("Otra")));
        QVERIFY(!lookup->seriesNamed(QStringLiteral("solo película")));
        // The extra series run from 0 to 2999, so "serie 3000" must miss.
        QVERIFY(!lookup->seriesNamed(QStringLiteral("serie 3000")));
        QVERIFY(!lookup->seriesNamed(QString()));
    }

    // describes() is true for a copy, which shares the lists, and false for equal content built
    // anew. Equal values are therefore not enough; the lookup must have been built from these very
    // lists.
    void describesOnlyTheListsItWasBuiltFrom()
    {
        PlaylistContent content = contentOf({ item(MediaKind::live, QStringLiteral("1"), QStringLiteral("One")) });
        const std::shared_ptr<const CatalogueLookup> lookup = CatalogueLookup::build(content);
        QVERIFY(lookup->describes(content));
        const PlaylistContent copy = content;
        // A copy of the content still shares its lists with the original, so it is described too.
        QVERIFY(lookup->describes(copy));

        PlaylistContent equalButRebuilt = contentOf({ item(MediaKind::live, QStringLiteral("1"), QStringLiteral("One")) });
        // Same items but newly built lists: not described.
        QVERIFY(!lookup->describes(equalButRebuilt));
        // Appending detaches the movie list, so the content no longer holds the lists the lookup
        // was built from.
        content.itemsByKind[mediaKindRaw(MediaKind::movie)].append(item(MediaKind::movie, QStringLiteral("2"), QStringLiteral("Two")));
        QVERIFY(!lookup->describes(content));
        // The lookup keeps the lists it was built from: what it finds stays valid.
        QCOMPARE(lookup->item(QStringLiteral("1"))->name, QStringLiteral("One"));
        // "2" was added after the lookup was built, so it is not found.
        QVERIFY(!lookup->item(QStringLiteral("2")));
    }

    // The tables hold a few bytes per item, whatever the lengths of the texts.
    void holdsAFewBytesPerItem()
    {
        // The identifiers are long on purpose: the size bound must not grow with text length.
        QList<MediaItem> items;
        for (int i = 0; i < 100000; ++i)
            items.append(item(kindFor(i), QStringLiteral("a-rather-long-identifier-%1").arg(i), QStringLiteral("Name %1").arg(i)));
        const std::shared_ptr<const CatalogueLookup> lookup = CatalogueLookup::build(contentOf(items));
        // The bound is 16 × 100000 = 1,600,000 bytes. On failure the actual size is printed.
        QVERIFY2(lookup->tableBytes() <= 16 * 100000, qPrintable(QString::number(lookup->tableBytes())));
    }
};

// Runs the test slots without a GUI application. The .moc include supplies the meta-object code
// for a Q_OBJECT class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCatalogueLookup)
#include "tst_cataloguelookup.moc"
