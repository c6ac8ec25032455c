#include "model/MediaGroup.h"
#include "model/MediaItem.h"
#include "model/PlaylistContent.h"

#include <QJsonDocument>
#include <QSet>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// Texts built one by one, so that nothing is shared before a reader shares it.
QString fresh(QStringView text)
{
    return QString(text.data(), text.size());
}

MediaItem entry(int number, QStringView category, std::optional<QStringView> extension)
{
    MediaItem item;
    item.id = u"movie-%1"_s.arg(number);
    item.streamID = QString::number(number);
    item.name = u"Película %1"_s.arg(number);
    item.kind = MediaKind::movie;
    MediaGroup group { .categoryID = fresh(category), .groupTitle = u"Grupo "_s + fresh(category) };
    if (extension)
        group.containerExtension = fresh(*extension);
    item.group = group;
    return item;
}

qsizetype blockCount(const QList<MediaItem> &items)
{
    QSet<const MediaGroup *> blocks;
    for (const MediaItem &item : items) {
        if (item.group.hasBlock())
            blocks.insert(&*item.group);
    }
    return blocks.size();
}

} // namespace

// An entry's category, group title and extension live in a block that the entries of one group share, one
// block per distinct group of a read.
class MediaGroupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void thePoolHandsOutOneBlockPerGroup()
    {
        MediaGroupPool pool;
        const SharedMediaGroup mkv = pool.shared({ .categoryID = fresh(u"7"), .containerExtension = fresh(u"mkv") });
        const SharedMediaGroup mp4 = pool.shared({ .categoryID = fresh(u"7"), .containerExtension = fresh(u"mp4") });
        const SharedMediaGroup mkvAgain = pool.shared({ .categoryID = fresh(u"7"), .containerExtension = fresh(u"mkv") });
        QVERIFY(mkvAgain.sharesBlockWith(mkv));
        QVERIFY(!mp4.sharesBlockWith(mkv));
        QCOMPARE(pool.size(), 2);

        // A present empty text is a group of its own; nothing at all is no block.
        const SharedMediaGroup emptyCategory = pool.shared({ .categoryID = u""_s });
        QVERIFY(emptyCategory.hasBlock());
        QVERIFY(!emptyCategory.sharesBlockWith(pool.shared({})));
        QVERIFY(!pool.shared({}).hasBlock());
        QCOMPARE(pool.size(), 3);
    }

    // A reader hands one block to thousands of entries, counting them a batch at a time: the block lives
    // exactly as long as the last entry that holds it.
    void aSourceHandsOutCopiesThatHoldTheBlockExactly()
    {
        const QString title = fresh(u"Noticias");
        std::vector<SharedMediaGroup> copies;
        {
            SharedRecordSource<MediaGroup> source(SharedMediaGroup(MediaGroup{.groupTitle = title}));
            for (int i = 0; i < 2500; ++i)
                copies.push_back(source.copy());
            QVERIFY(!SharedRecordSource<MediaGroup>(SharedMediaGroup()).copy().hasBlock());
        }
        QCOMPARE(copies.back()->groupTitle, title);
        QVERIFY(copies.front().sharesBlockWith(copies.back()));
        copies.resize(1);
        QVERIFY(!title.isDetached());
        copies.clear();
        QVERIFY(title.isDetached());
    }

    void equalityAndHashFollowTheContents()
    {
        MediaGroupPool pool;
        MediaItem pooled = entry(1, u"12", u"mkv");
        pooled.group = pool.shared(*pooled.group);

        // The same fields written one by one into the entry's own block.
        MediaItem written = entry(1, u"12", std::nullopt);
        written.group = {};
        written.group.set(&MediaGroup::categoryID, u"12"_s);
        written.group.set(&MediaGroup::groupTitle, u"Grupo 12"_s);
        written.group.set(&MediaGroup::containerExtension, u"mkv"_s);
        QVERIFY(!written.group.sharesBlockWith(pooled.group));
        QCOMPARE(written, pooled);
        QCOMPARE(qHash(written, 5), qHash(pooled, 5));

        // Writing into a shared block leaves the other entries of the group as they were.
        MediaItem other = pooled;
        other.group.set(&MediaGroup::containerExtension, std::nullopt);
        QCOMPARE(pooled.group->containerExtension, u"mkv"_s);
        QVERIFY(other != pooled);
        QVERIFY(qHash(other, 5) != qHash(pooled, 5));

        // No group at all: no block, and equal to a block whose fields are all empty.
        MediaItem none = entry(2, u"1", std::nullopt);
        none.group = {};
        QVERIFY(!none.group.hasBlock());
        MediaItem emptied = none;
        emptied.group.edit();
        QCOMPARE(emptied, none);
    }

    void readersShareOneBlockPerGroup_data()
    {
        QTest::addColumn<bool>("fromCacheFile");
        QTest::newRow("cache file") << true;
        QTest::newRow("JSON") << false;
    }
    void readersShareOneBlockPerGroup()
    {
        QFETCH(bool, fromCacheFile);
        PlaylistContent content;
        QList<MediaItem> movies;
        QList<MediaItem> series;
        for (int i = 0; i < 12; ++i)
            movies.append(entry(i, i % 2 ? u"1" : u"2", i % 3 ? std::optional<QStringView>(u"mkv") : std::nullopt));
        for (int i = 0; i < 4; ++i) {
            series.append(entry(100 + i, u"1", std::nullopt));
            series.last().kind = MediaKind::series;
        }
        MediaItem ungrouped = entry(200, u"", std::nullopt);
        ungrouped.group = {};
        series.append(ungrouped);
        content.itemsByKind.insert(u"movie"_s, movies);
        content.itemsByKind.insert(u"series"_s, series);
        content.rebuildCounts();
        content.updatedAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());

        const std::optional<PlaylistContent> read
            = fromCacheFile ? PlaylistContent::fromJsonBytes(content.toJsonBytes()) : PlaylistContent::fromJson(content.toJson());
        QVERIFY(read);
        QCOMPARE(*read, content);
        const QList<MediaItem> readMovies = read->items(MediaKind::movie);
        const QList<MediaItem> readSeries = read->items(MediaKind::series);
        QCOMPARE(blockCount(readMovies), 4);
        QCOMPARE(blockCount(readSeries), 1);
        // One block per group across the kinds of one read.
        QVERIFY(readSeries.at(0).group.sharesBlockWith(readMovies.at(3).group));
        QVERIFY(!readSeries.last().group.hasBlock());
    }
};

QTEST_GUILESS_MAIN(MediaGroupTest)
#include "tst_mediagroup.moc"
