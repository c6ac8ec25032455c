/*
 * Table-driven checks of SyncDiff::changes, which compares the current entries with the last
 * agreed snapshot and returns only what must be sent. The rows cover a first sync with no
 * snapshot, an empty snapshot and unchanged data. They also cover removals, which become deletion
 * markers, and which field changes count as a change. Entries under prog: keys carry their own
 * stamps, while the fav:, later: and seen: entries used here are marks whose stamps the diff
 * assigns.
 */
#include "maintenance/SyncDiff.h"

#include <QTest>

// Registers SyncEntries with Qt's meta-type system so QTest can hold it in data columns and QFETCH
// it.
Q_DECLARE_METATYPE(SyncEntries)

namespace {

// A fixed clock passed to changes(), so the expected stamps of new marks and deletions can be
// written as constants.
constexpr qint64 now = 1767225600000;

SyncEntry mark(const QString &title = QStringLiteral("Canal Uno"))
{
    SyncEntry entry;
    entry.title = title;
    entry.kind = QStringLiteral("live");
    return entry;
}

// Builds a progress entry with d = 0 and fixed title and kind. Only t, pos and dur vary between
// rows, and dur defaults to 2700.
SyncEntry progress(qint64 t, double pos, double dur = 2700)
{
    SyncEntry entry;
    entry.t = t;
    entry.d = 0;
    entry.title = QStringLiteral("Película");
    entry.kind = QStringLiteral("movie");
    entry.pos = pos;
    entry.dur = dur;
    return entry;
}

SyncEntry stamped(SyncEntry entry, qint64 t)
{
    entry.t = t;
    return entry;
}

// A deletion marker carries only the stamp now and d = 1, with no title, kind or position.
SyncEntry deletion()
{
    SyncEntry entry;
    entry.t = now;
    entry.d = 1;
    return entry;
}

} // namespace

class SyncDiffTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changes_data()
    {
        QTest::addColumn<SyncEntries>("current");
        QTest::addColumn<bool>("hasLast");
        QTest::addColumn<SyncEntries>("last");
        QTest::addColumn<SyncEntries>("sent");

        const SyncEntries library {
            { QStringLiteral("fav:live-1"), mark() },
            { QStringLiteral("later:movie-4"), mark(QStringLiteral("Película")) },
            { QStringLiteral("seen:movie-5"), SyncEntry {} },
            { QStringLiteral("prog:movie-4"), progress(1767000000000, 120) },
        };
        // With no last snapshot, marks go out stamped 1 rather than now. The prog: entry keeps its
        // own stamp of 1767000000000.
        QTest::newRow("first sync: marks stamped 1, progress keeps its stamp")
            << library << false << SyncEntries {}
            << SyncEntries {
                   { QStringLiteral("fav:live-1"), stamped(mark(), 1) },
                   { QStringLiteral("later:movie-4"), stamped(mark(QStringLiteral("Película")), 1) },
                   { QStringLiteral("seen:movie-5"), stamped(SyncEntry {}, 1) },
                   { QStringLiteral("prog:movie-4"), progress(1767000000000, 120) },
               };
        // An empty but present snapshot is not the same as no snapshot. Every mark is then new and
        // is stamped with now.
        QTest::newRow("empty last snapshot: marks stamped now")
            << library << true << SyncEntries {}
            << SyncEntries {
                   { QStringLiteral("fav:live-1"), stamped(mark(), now) },
                   { QStringLiteral("later:movie-4"), stamped(mark(QStringLiteral("Película")), now) },
                   { QStringLiteral("seen:movie-5"), stamped(SyncEntry {}, now) },
                   { QStringLiteral("prog:movie-4"), progress(1767000000000, 120) },
               };
        QTest::newRow("in step: nothing") << library << true << library << SyncEntries {};
        // A key that is in last but missing from current becomes a deletion marker stamped now,
        // keeping none of the old entry's fields.
        QTest::newRow("removed favourite: a bare deletion marker")
            << SyncEntries {} << true << SyncEntries { { QStringLiteral("fav:live-1"), mark() } }
            << SyncEntries { { QStringLiteral("fav:live-1"), deletion() } };
        QTest::newRow("removed progress: a bare deletion marker")
            << SyncEntries {} << true << SyncEntries { { QStringLiteral("prog:movie-4"), progress(5, 120) } }
            << SyncEntries { { QStringLiteral("prog:movie-4"), deletion() } };
        QTest::newRow("changed position goes with its own stamp")
            << SyncEntries { { QStringLiteral("prog:movie-4"), progress(7000, 300) } } << true
            << SyncEntries { { QStringLiteral("prog:movie-4"), progress(7000, 120) } }
            << SyncEntries { { QStringLiteral("prog:movie-4"), progress(7000, 300) } };
        QTest::newRow("changed stamp goes")
            << SyncEntries { { QStringLiteral("prog:movie-4"), progress(9000, 120) } } << true
            << SyncEntries { { QStringLiteral("prog:movie-4"), progress(7000, 120) } }
            << SyncEntries { { QStringLiteral("prog:movie-4"), progress(9000, 120) } };
        // Only the stamp and position of a prog: entry decide a change. A new duration with the
        // same t and pos sends nothing.
        QTest::newRow("changed duration alone stays")
            << SyncEntries { { QStringLiteral("prog:movie-4"), progress(7000, 120, 5400) } } << true
            << SyncEntries { { QStringLiteral("prog:movie-4"), progress(7000, 120, 2700) } } << SyncEntries {};
        // A mark's title is not compared either; for marks only the key being present matters.
        QTest::newRow("renamed favourite stays")
            << SyncEntries { { QStringLiteral("fav:live-1"), mark(QStringLiteral("Canal 1 HD")) } } << true
            << SyncEntries { { QStringLiteral("fav:live-1"), mark() } } << SyncEntries {};
        // Under a later: key the entry is treated as a mark even though it holds progress fields,
        // so the changed position is ignored.
        QTest::newRow("position of a mark is not looked at")
            << SyncEntries { { QStringLiteral("later:movie-4"), progress(0, 300) } } << true
            << SyncEntries { { QStringLiteral("later:movie-4"), progress(0, 120) } } << SyncEntries {};
    }

    void changes()
    {
        QFETCH(SyncEntries, current);
        QFETCH(bool, hasLast);
        QFETCH(SyncEntries, last);
        // hasLast chooses between an empty snapshot and no snapshot at all, which is the
        // difference the first two rows depend on.
        const SyncEntries sent = SyncDiff::changes(current, hasLast ? std::optional<SyncEntries>(last) : std::nullopt, now);
        QTEST(sent, "sent");
    }
};

QTEST_GUILESS_MAIN(SyncDiffTest)
#include "tst_syncdiff.moc"
