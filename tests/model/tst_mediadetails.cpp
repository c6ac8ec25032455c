/*
 * Tests the details block of a MediaItem. A block exists only once some detail holds a value, and
 * copies share it until one of them writes through edit(). Equality, hashing and JSON depend on
 * the contents, not on whether a block exists. plainChannel gives each test an entry without
 * details to start from.
 */
#include "model/MediaDetails.h"
#include "model/MediaItem.h"

#include <QJsonDocument>
#include <QList>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Leaves the details at their default, so the entry starts with no block.
MediaItem plainChannel()
{
    MediaItem item;
    item.id = u"live-7"_s;
    item.streamID = u"7"_s;
    item.name = u"La 1 HD"_s;
    item.kind = MediaKind::live;
    item.number = 7;
    return item;
}

} // namespace

// An entry's details live in a block of their own that exists only once one of them holds a value, and
// that copies share until one of them writes.
class MediaDetailsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anEntryWithoutDetailsHoldsNoBlock()
    {
        MediaItem item = plainChannel();
        QVERIFY(!item.details.hasBlock());
        QVERIFY(!item.details->plot);
        QVERIFY(!item.details->durationSeconds);
        QVERIFY(!item.details->backdrop);

        // Writing "none" makes nothing; so do details that are all empty.
        item.details.set(&MediaDetails::plot, std::optional<QString>());
        item.details.set(&MediaDetails::backdrop, std::optional<AddressText>());
        QVERIFY(!item.details.hasBlock());
        item.details = MediaDetails {};
        QVERIFY(!item.details.hasBlock());

        // A present empty text is a value, as anywhere else in the entry.
        item.details.set(&MediaDetails::genre, u""_s);
        QVERIFY(item.details.hasBlock());
        QVERIFY(item.details->genre.has_value());
    }

    void copiesShareTheBlockUntilOneWrites()
    {
        MediaItem first = plainChannel();
        first.details = MediaDetails { .plot = u"Una historia"_s, .year = u"2019"_s };
        const MediaItem second = first;
        // The copy points at the same MediaDetails as the original, so the block is shared.
        QCOMPARE(&*second.details, &*first.details);

        // Writing through edit() must copy the shared block first, so second keeps its plot while
        // first keeps its year.
        first.details.edit().plot = u"Otra historia"_s;
        QCOMPARE(second.details->plot, u"Una historia"_s);
        QCOMPARE(first.details->plot, u"Otra historia"_s);
        QCOMPARE(first.details->year, u"2019"_s);
        QVERIFY(first != second);
    }

    void equalityAndHashFollowTheContents_data()
    {
        QTest::addColumn<MediaDetails>("details");
        QTest::newRow("nothing") << MediaDetails {};
        QTest::newRow("plot") << MediaDetails { .plot = u"P"_s };
        // A present empty genre is a value, so this row must give a block while "nothing" gives
        // none.
        QTest::newRow("empty genre") << MediaDetails { .genre = u""_s };
        QTest::newRow("duration") << MediaDetails { .durationSeconds = 5400.5 };
        QTest::newRow("backdrop") << MediaDetails { .backdrop = AddressText::of(QUrl(u"https://img.example.org/b ñ.jpg"_s)) };
    }
    void equalityAndHashFollowTheContents()
    {
        QFETCH(MediaDetails, details);
        MediaItem built = plainChannel();
        built.details = details;

        // The same contents written field by field into a block made first.
        MediaItem edited = plainChannel();
        // edit() alone makes a block even when nothing is written, so edited always has one while
        // built has one only for non-empty details; the two must still compare and hash equal.
        edited.details.edit();
        QVERIFY(edited.details.hasBlock());
        edited.details.edit() = details;
        QVERIFY(edited.details.hasBlock());

        QCOMPARE(built, edited);
        // Any fixed seed will do, as long as both hashes use the same one.
        QCOMPARE(qHash(built, 11), qHash(edited, 11));
        QCOMPARE(built.details.hasBlock(), !details.isEmpty());

        MediaItem other = plainChannel();
        other.details.edit().director = u"Pedro Almodóvar"_s;
        QVERIFY(built != other);
    }

    void jsonKeepsEveryDetail()
    {
        MediaItem item = plainChannel();
        item.kind = MediaKind::series;
        item.details = MediaDetails { .plot = u"Línea uno\nLínea dos"_s,
            .year = u"2008"_s,
            .cast = u""_s,
            .director = u"D"_s,
            .genre = u"Drama / Comedia"_s,
            .durationSeconds = 2700,
            .backdrop = AddressText::of(QUrl(u"http://x.example/bd.jpg"_s)) };
        const QByteArray bytes = QJsonDocument(item.toJson()).toJson(QJsonDocument::Compact);
        const std::optional<MediaItem> read = MediaItem::fromJson(QJsonDocument::fromJson(bytes).object());
        QVERIFY(read);
        QCOMPARE(*read, item);
        // The present empty cast must come back through JSON as an empty text, not as none.
        QCOMPARE(read->details->cast, u""_s);

        // An entry without details reads back without a block.
        const MediaItem plain = plainChannel();
        const std::optional<MediaItem> readPlain = MediaItem::fromJson(plain.toJson());
        QVERIFY(readPlain);
        // With no details, toJson writes no plot key, and reading it back creates no block.
        QVERIFY(!readPlain->details.hasBlock());
        QCOMPARE(*readPlain, plain);
        QVERIFY(!plain.toJson().contains(u"plot"_s));
    }
};

QTEST_GUILESS_MAIN(MediaDetailsTest)
#include "tst_mediadetails.moc"
