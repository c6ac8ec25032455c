// The library tab of the downloads section: the downloads in progress, the offline library, the
// storage and smart-download cards and the play action, over a real engine on a temporary folder.

#include "../downloads/DownloadTestSupport.h"
#include "ManualTimers.h"
#include "TestEnvironment.h"

#include "DownloadLibraryModel.h"
#include "DownloadPlayback.h"
#include "DownloadTextRules.h"
#include "InProgressDownloadsModel.h"
#include "SmartCardModel.h"
#include "StorageCardModel.h"
#include "foundation/ByteText.h"
#include "foundation/Localized.h"
#include "store/AppStore.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using State = DownloadRecord::State;

namespace {

// Decimal gigabyte, so sizes such as 2 * GB appear in the summaries as whole gigabytes.
constexpr qint64 GB = 1'000'000'000;

// Returns a copy with the total and received byte counts set; received defaults to zero, as for a
// download not yet started.
DownloadRecord sized(DownloadRecord record, qint64 total, qint64 received = 0)
{
    record.totalBytes = total;
    record.receivedBytes = received;
    return record;
}

DownloadRecord named(DownloadRecord record, const QString &title)
{
    record.title = title;
    return record;
}

// Built once on first call and shared; the "one series from two playlists" row shows it yields
// groups apart from the test playlist's.
const QUuid &otherPlaylistID()
{
    static const QUuid id = QUuid::fromString(u"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"_s);
    return id;
}

// Moves a record into the second playlist, rebuilding its library key and file name from that
// playlist so it can sit beside the same item from the test playlist.
DownloadRecord fromOtherPlaylist(DownloadRecord record)
{
    record.playlistID = otherPlaylistID();
    record.id = LibraryKey::make(otherPlaylistID(), record.itemID);
    record.fileName = DownloadTexts::fileName(record.id, u"mp4"_s);
    return record;
}

// One library group flattened to what the tests compare: the name, the row labels and whether the
// trash button shows.
struct GroupView
{
    QString name;
    QStringList labels;
    bool trash = false;
};

// Walks each top-level row and reads the "label" entry of every map in its RowsRole list.
QList<GroupView> groupsOf(const DownloadLibraryModel &model)
{
    QList<GroupView> groups;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex at = model.index(row);
        GroupView group;
        group.name = at.data(DownloadLibraryModel::NameRole).toString();
        group.trash = at.data(DownloadLibraryModel::ShowsTrashRole).toBool();
        for (const QVariant &line : at.data(DownloadLibraryModel::RowsRole).toList())
            group.labels.append(line.toMap().value(u"label"_s).toString());
        groups.append(group);
    }
    return groups;
}

// Builds the request the store records progress against, carrying the record's playlist and item
// ids so the store's entry matches that record later.
PlaybackRequest requestOf(const DownloadRecord &record)
{
    PlaybackRequest request;
    request.url = record.remoteURL;
    request.title = record.title;
    request.isLive = false;
    request.playlistID = record.playlistID;
    request.itemID = record.itemID;
    request.itemKey = record.id;
    request.kind = record.kind;
    return request;
}

} // namespace

class TestDownloadLibrary : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Drives every AppStore made in these tests, so none of them runs real timers.
    ManualTimers m_timers;

private Q_SLOTS:
    // Reset before and after each test because some tests switch the language.
    void init() { Localized::setCurrent(AppLanguage::spanish); }
    void cleanup() { Localized::setCurrent(AppLanguage::spanish); }

    // --- Offline library -----------------------------------------------------------------------

    void library_data()
    {
        // Each row seeds records and lists, per shown group, its name, its row labels and its
        // trash flag, plus the summary and the delete-all text, empty when none is shown.
        QTest::addColumn<QList<DownloadRecord>>("records");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<QStringList>>("labels");
        QTest::addColumn<QList<bool>>("trash");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("deleteAll");

        // A single movie makes one group labelled as a movie, with no trash button and no
        // delete-all.
        QTest::newRow("one movie") << QList { sized(named(makeRecord(u"m1"_s, State::done), u"Amanecer"_s), 2 * GB) }
                                   << QStringList { u"Amanecer"_s } << QList<QStringList> { { u"Película"_s } }
                                   << QList<bool> { false } << u"1 título · 2 GB"_s << QString();
        // Two episodes of one series fold into one group, ordered by season and episode although
        // E2 is seeded first; the group shows trash, and delete-all counts both downloads.
        QTest::newRow("two episodes of one series")
            << QList { sized(makeEpisode(u"Casa"_s, 1, 2, State::done), GB), sized(makeEpisode(u"Casa"_s, 1, 1, State::done), GB) }
            << QStringList { u"Casa"_s } << QList<QStringList> { { u"T1 · E1"_s, u"T1 · E2"_s } } << QList<bool> { true }
            << u"1 título · 2 GB"_s << u"Borrar todas (2)"_s;
        // The same series name from two playlists stays two groups of one row each, so neither
        // shows trash, the summary counts two titles, and delete-all still counts the two
        // downloads.
        QTest::newRow("one series from two playlists")
            << QList { sized(makeEpisode(u"Casa"_s, 1, 1, State::done), GB), sized(fromOtherPlaylist(makeEpisode(u"Casa"_s, 1, 1, State::done)), GB) }
            << QStringList { u"Casa"_s, u"Casa"_s } << QList<QStringList> { { u"T1 · E1"_s }, { u"T1 · E1"_s } }
            << QList<bool> { false, false } << u"2 títulos · 2 GB"_s << u"Borrar todas (2)"_s;
        // A series episode without a series name falls back to its own title and is labelled as a
        // movie.
        DownloadRecord nameless = sized(makeEpisode(u"Casa"_s, 2, 1, State::done), GB);
        nameless.seriesName.reset();
        nameless.title = u"Episodio suelto"_s;
        QTest::newRow("a series item without a series name")
            << QList { nameless } << QStringList { u"Episodio suelto"_s } << QList<QStringList> { { u"Película"_s } }
            << QList<bool> { false } << u"1 título · 1 GB"_s << QString();
        // Queued, failed and done-but-pending-deletion records never reach the library, which
        // leaves the summary empty.
        QTest::newRow("unfinished, failed and watched-for-deletion stay out")
            << QList { makeRecord(u"q"_s, State::queued), makeRecord(u"f"_s, State::failed), [] {
                   DownloadRecord gone = makeRecord(u"p"_s, State::done);
                   gone.pendingDeletion = true;
                   return gone;
               }() }
            << QStringList {} << QList<QStringList> {} << QList<bool> {} << QString() << QString();
    }
    void library()
    {
        QFETCH(QList<DownloadRecord>, records);
        QFETCH(QStringList, names);
        QFETCH(QList<QStringList>, labels);
        QFETCH(QList<bool>, trash);
        QFETCH(QString, summary);
        QFETCH(QString, deleteAll);
        // The engine is seeded before the model is attached, so the model builds from records
        // already present.
        EngineFixture fixture;
        fixture.seed(records);
        DownloadLibraryModel model;
        // The tester checks the model's invariants on every change for the whole test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setEngine(&fixture.engine());
        const QList<GroupView> groups = groupsOf(model);
        QStringList shownNames;
        QList<QStringList> shownLabels;
        QList<bool> shownTrash;
        for (const GroupView &group : groups) {
            shownNames.append(group.name);
            shownLabels.append(group.labels);
            shownTrash.append(group.trash);
        }
        QCOMPARE(shownNames, names);
        QCOMPARE(shownLabels, labels);
        QCOMPARE(shownTrash, trash);
        QCOMPARE(model.summary(), summary);
        QCOMPARE(model.showsDeleteAll(), !deleteAll.isEmpty());
        if (!deleteAll.isEmpty())
            QCOMPARE(model.deleteAllText(), deleteAll);
        QCOMPARE(model.isEmpty(), names.isEmpty());
    }

    // The expected order puts "Ábaco" first, ahead of "Alpha" and "beta", which a plain code-point
    // comparison would place last; the same order holds in both languages.
    void groupsSortByNameIgnoringCase_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("spanish") << u"spanish"_s;
        QTest::newRow("english") << u"english"_s;
    }
    void groupsSortByNameIgnoringCase()
    {
        QFETCH(QString, language);
        // The raw names in the rows are valid, so the optional returned by appLanguageFromRaw is
        // dereferenced directly.
        Localized::setCurrent(*appLanguageFromRaw(language));
        EngineFixture fixture;
        fixture.seed({ named(makeRecord(u"b"_s, State::done), u"beta"_s), named(makeRecord(u"a"_s, State::done), u"Alpha"_s),
            named(makeRecord(u"c"_s, State::done), u"Ábaco"_s) });
        DownloadLibraryModel model;
        model.setEngine(&fixture.engine());
        QStringList order;
        for (const GroupView &group : groupsOf(model))
            order.append(group.name);
        QCOMPARE(order, (QStringList { u"Ábaco"_s, u"Alpha"_s, u"beta"_s }));
    }

    void groupCardTexts()
    {
        EngineFixture fixture;
        // Group size is the sum of its downloads: 1.5 GB plus 1 GB gives the 2.5 GB text.
        fixture.seed({ sized(makeEpisode(u"Casa"_s, 1, 1, State::done), 1'500'000'000),
            sized(makeEpisode(u"Casa"_s, 1, 2, State::done), GB) });
        DownloadLibraryModel model;
        model.setEngine(&fixture.engine());
        const QModelIndex group = model.index(0);
        QCOMPARE(group.data(DownloadLibraryModel::SizeTextRole).toString(), ByteText::size(2'500'000'000));
        QCOMPARE(group.data(DownloadLibraryModel::TrashHelpRole).toString(), u"Borrar todos los episodios descargados de Casa"_s);
        // The group key joins the test playlist with the series name behind a "series-" prefix.
        QCOMPARE(group.data(DownloadLibraryModel::GroupKeyRole).toString(), LibraryKey::make(testPlaylistID(), u"series-Casa"_s));
        const QVariantList rows = group.data(DownloadLibraryModel::RowsRole).toList();
        QCOMPARE(rows.size(), 2);
        // Each row carries its own play label and an isLast flag that is true only for the final
        // row.
        QCOMPARE(rows.at(0).toMap().value(u"playLabel"_s).toString(), u"Ver Casa · T1 · E1"_s);
        QCOMPARE(rows.at(0).toMap().value(u"isLast"_s).toBool(), false);
        QCOMPARE(rows.at(1).toMap().value(u"isLast"_s).toBool(), true);
        // After the language changes, a new language revision makes the model rewrite its texts,
        // so the trash help is no longer the Spanish one.
        Localized::setCurrent(AppLanguage::english);
        model.setLanguageRevision(1);
        QVERIFY(!model.index(0).data(DownloadLibraryModel::TrashHelpRole).toString().startsWith(u"Borrar"_s));
    }

    // Engine changes must reach the model as row inserts and removes, never as a reset.
    void libraryFollowsTheEngineWithoutResetting()
    {
        EngineFixture fixture;
        fixture.seed({ named(makeRecord(u"b"_s, State::done), u"Bravo"_s), named(makeRecord(u"d"_s, State::downloading), u"Alfa"_s) });
        DownloadLibraryModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setEngine(&fixture.engine());
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // The download finishes: its group comes in front of "Bravo".
        fixture.engine().editRecord(recordID(u"d"_s), [](DownloadRecord &record) { record.state = State::done; });
        fixture.engine().save();
        QCOMPARE(groupsOf(model).size(), 2);
        QCOMPARE(groupsOf(model).first().name, u"Alfa"_s);
        // Exactly one insertion, for the newly finished group, which sorts before "Bravo".
        QCOMPARE(inserted.size(), 1);
        fixture.engine().remove(recordID(u"b"_s));
        QCOMPARE(groupsOf(model).size(), 1);
        QCOMPARE(resets.size(), 0);
    }

    // --- Row detail ----------------------------------------------------------------------------

    void detail_data()
    {
        // A position of -1 means no progress is recorded; durations are in seconds.
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<bool>("watched");
        QTest::addColumn<QString>("detail");
        const QString size = ByteText::size(GB);
        QTest::newRow("never played") << -1.0 << 0.0 << false << u"Sin ver · "_s + size;
        // 1800 of 3600 seconds leaves 1800 s, shown as 30 minutes left.
        QTest::newRow("halfway") << 1800.0 << 3600.0 << false << u"Viendo · quedan 30 min · "_s + size;
        QTest::newRow("watched") << -1.0 << 0.0 << true << u"Visto · "_s + size;
        // 280 of 300 leaves 20 s, under 30 s, so no "watching" text; the row falls back to the
        // watched flag.
        QTest::newRow("under 30 s left, not watched") << 280.0 << 300.0 << false << u"Sin ver · "_s + size;
        QTest::newRow("under 30 s left, watched") << 280.0 << 300.0 << true << u"Visto · "_s + size;
    }
    void detail()
    {
        QFETCH(double, position);
        QFETCH(double, duration);
        QFETCH(bool, watched);
        QFETCH(QString, detail);
        AppStore store(m_timers.factory());
        Localized::setCurrent(AppLanguage::spanish);
        // The store keeps its history in the shared data folder: each row has a title of its own.
        const DownloadRecord record = sized(makeRecord(QString::fromLatin1(QTest::currentDataTag()), State::done), GB);
        if (position >= 0) {
            store.recordProgress(requestOf(record), position, duration);
            // The entry is there: the detail falls through only for want of a remaining time.
            QVERIFY(store.recentEntry(record.playlistID, record.itemID).has_value());
        }
        if (watched)
            store.setWatched(true, record.playlistID, record.itemID);
        // detail() is static and reads only the store and the record it is given.
        QCOMPARE(DownloadLibraryModel::detail(&store, record), detail);
    }

    // The attached store drives the detail text: marking watched gives "Visto", recorded progress
    // gives "Viendo".
    void detailFollowsTheStore()
    {
        AppStore store(m_timers.factory());
        Localized::setCurrent(AppLanguage::spanish);
        EngineFixture fixture;
        fixture.seed({ sized(makeRecord(u"followed"_s, State::done), GB) });
        DownloadLibraryModel model;
        model.setEngine(&fixture.engine());
        // Attached after the engine; the store is what the row detail reads.
        model.setStore(&store);
        const auto shownDetail = [&model] {
            return model.index(0).data(DownloadLibraryModel::RowsRole).toList().first().toMap().value(u"detail"_s).toString();
        };
        QVERIFY(shownDetail().startsWith(u"Sin ver"_s));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        store.setWatched(true, testPlaylistID(), u"followed"_s);
        QVERIFY(!changed.isEmpty());
        QVERIFY(shownDetail().startsWith(u"Visto"_s));
        store.recordProgress(requestOf(*fixture.engine().record(recordID(u"followed"_s))), 600, 3600);
        QVERIFY(shownDetail().startsWith(u"Viendo"_s));

        // The card's own rows model is the same object throughout and updates its rows in place,
        // so the card keeps its row views.
        auto *rows = qobject_cast<QAbstractItemModel *>(model.index(0).data(DownloadLibraryModel::RowsModelRole).value<QObject *>());
        QVERIFY(rows);
        QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
        QSignalSpy rowChanged(rows, &QAbstractItemModel::dataChanged);
        store.setWatched(false, testPlaylistID(), u"followed"_s);
        // Unwatching and recording 1200 of 3600 seconds must change rows in place, with no removal
        // or reset.
        store.recordProgress(requestOf(*fixture.engine().record(recordID(u"followed"_s))), 1200, 3600);
        QCOMPARE(model.index(0).data(DownloadLibraryModel::RowsModelRole).value<QObject *>(), rows);
        QVERIFY(!rowChanged.isEmpty());
        QCOMPARE(removed.count() + reset.count(), 0);
        // The "detail" role is looked up by name through roleNames, as a view would.
        QVERIFY(rows->index(0, 0).data(rows->roleNames().key("detail")).toString().startsWith(u"Viendo"_s));
    }

    // --- In progress ---------------------------------------------------------------------------

    void stateText_data()
    {
        // The state text and bar depend on the record's state, its sizes and the speed the engine
        // reports.
        QTest::addColumn<DownloadRecord>("record");
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bar");
        DownloadRecord smart = makeRecord(u"s"_s, State::queued);
        smart.smart = true;
        // A queued download requested by smart downloads gets an extra note; one queued by the
        // user does not.
        QTest::newRow("queued by smart downloads") << smart << 0.0 << u"En cola · la pidió la descarga inteligente"_s << false;
        QTest::newRow("queued by the user") << makeRecord(u"q"_s, State::queued) << 0.0 << u"En cola"_s << false;
        QTest::newRow("preparing") << makeRecord(u"p"_s, State::preparing) << 0.0 << u"Comprobando el archivo…"_s << false;
        // 250 MB of 1 GB is 25 %; the remaining 750 MB at 5 MB/s takes 150 s, written here as "2
        // min 30 s" and swapped below for the engine's own text.
        QTest::newRow("downloading with size, speed and time left")
            << sized(makeRecord(u"d"_s, State::downloading), 1000 * 1000 * 1000, 250 * 1000 * 1000) << 5'000'000.0
            << ByteText::size(250'000'000) + u" de "_s + ByteText::size(GB) + u" · 25 % · "_s + ByteText::speed(5'000'000)
                + u" · 2 min 30 s restantes"_s
            << true;
        // Without a total there is no percentage and no time left, only the speed.
        QTest::newRow("downloading without a size, with a speed")
            << makeRecord(u"d"_s, State::downloading) << 2'000'000.0 << u"Descargando… · "_s + ByteText::speed(2'000'000) << true;
        QTest::newRow("downloading without a size or a speed") << makeRecord(u"d"_s, State::downloading) << 0.0 << u"Descargando…"_s << true;
        // 250 of 1000 bytes shows 25 % and keeps the bar while paused.
        QTest::newRow("paused") << sized(makeRecord(u"z"_s, State::paused), 1000, 250) << 0.0 << u"En pausa · 25 %"_s << true;
    }
    void stateText()
    {
        QFETCH(DownloadRecord, record);
        QFETCH(double, speed);
        QFETCH(QString, text);
        QFETCH(bool, bar);
        EngineFixture fixture;
        fixture.starter->attaches = false;
        fixture.seed({ record });
        // A speed is set only when the row gives one; with none, no speed text appears.
        if (speed > 0)
            fixture.engine().setSpeed(record.id, speed);
        InProgressDownloadsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setEngine(&fixture.engine());
        QCOMPARE(model.rowCount(), 1);
        const QModelIndex row = model.index(0);
        QString shown = row.data(InProgressDownloadsModel::StateTextRole).toString();
        // The time left is written by the engine's duration text.
        if (text.endsWith(u" restantes"_s))
            text.replace(u"2 min 30 s"_s, DownloadTexts::formatDuration(150));
        QCOMPARE(shown, text);
        QCOMPARE(row.data(InProgressDownloadsModel::ShowsBarRole).toBool(), bar);
        // The bar's fraction must match the shared text rules, so the model holds no rule of its
        // own.
        if (bar)
            QCOMPARE(row.data(InProgressDownloadsModel::FractionRole).toDouble(), DownloadTextRules::fraction(record));
    }

    // A queued row offers pause and a paused row offers resume; toggling pauses the first and
    // moves the second to any state other than paused. The seeded order puts q at row 0 and z at
    // row 1.
    void stateButton()
    {
        EngineFixture fixture;
        fixture.starter->attaches = false;
        fixture.seed({ makeRecord(u"q"_s, State::queued, 0), sized(makeRecord(u"z"_s, State::paused, 1), 1000, 10) });
        InProgressDownloadsModel model;
        model.setEngine(&fixture.engine());
        QCOMPARE(model.index(0).data(InProgressDownloadsModel::StateSymbolRole).toString(), u"pause.fill"_s);
        QCOMPARE(model.index(0).data(InProgressDownloadsModel::StateHelpRole).toString(), u"Pausar"_s);
        QCOMPARE(model.index(1).data(InProgressDownloadsModel::StateSymbolRole).toString(), u"arrow.down"_s);
        QCOMPARE(model.index(1).data(InProgressDownloadsModel::StateHelpRole).toString(), u"Reanudar"_s);
        model.toggle(recordID(u"q"_s));
        QCOMPARE(fixture.engine().record(recordID(u"q"_s))->state, State::paused);
        model.toggle(recordID(u"z"_s));
        QVERIFY(fixture.engine().record(recordID(u"z"_s))->state != State::paused);
    }

    // The header speed stays hidden at zero; going to 3 MB/s emits speedChanged once and shows it,
    // and back to zero hides it again.
    void headerSpeedHidesAtZero()
    {
        EngineFixture fixture;
        fixture.seed({ sized(makeRecord(u"d"_s, State::downloading), 1000, 10) });
        InProgressDownloadsModel model;
        model.setEngine(&fixture.engine());
        QCOMPARE(model.showsSpeed(), false);
        QCOMPARE(model.speedText(), QString());
        QSignalSpy speed(&model, &InProgressDownloadsModel::speedChanged);
        fixture.engine().setSpeed(recordID(u"d"_s), 3'000'000);
        QCOMPARE(speed.size(), 1);
        QCOMPARE(model.showsSpeed(), true);
        QCOMPARE(model.speedText(), ByteText::speed(3'000'000));
        fixture.engine().setSpeed(recordID(u"d"_s), 0);
        QCOMPARE(model.showsSpeed(), false);
    }

    // Cancelling removes the record from the engine at once and drops only its row, leaving the
    // queued one and emitting no reset.
    void cancelDeletesAtOnce()
    {
        EngineFixture fixture;
        fixture.seed({ sized(makeRecord(u"d"_s, State::downloading), 1000, 10), makeRecord(u"q"_s, State::queued, 1) });
        InProgressDownloadsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setEngine(&fixture.engine());
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.cancel(recordID(u"d"_s));
        QVERIFY(!fixture.engine().record(recordID(u"d"_s)));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0).data(InProgressDownloadsModel::RecordIdRole).toString(), recordID(u"q"_s));
        QCOMPARE(resets.size(), 0);
    }

    // Six records, the first three downloading; progress and speed updates on those three must
    // touch rows 0 to 2 only, with no moves or reset.
    void aProgressTickChangesOnlyItsRows()
    {
        EngineFixture fixture;
        QList<DownloadRecord> records;
        for (int at = 0; at < 6; ++at)
            records.append(sized(makeRecord(u"r%1"_s.arg(at), at < 3 ? State::downloading : State::queued, at), 1000, 0));
        fixture.seed(records);
        InProgressDownloadsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setEngine(&fixture.engine());
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        for (int at = 0; at < 3; ++at) {
            fixture.engine().updateProgress(recordID(u"r%1"_s.arg(at)), 500, 1000);
            fixture.engine().setSpeed(recordID(u"r%1"_s.arg(at)), 2'000'000);
        }
        QSet<int> touched;
        // Collects every row covered by each dataChanged range from its top-left to bottom-right
        // index.
        for (const QList<QVariant> &signal : changed) {
            const QModelIndex from = signal.at(0).toModelIndex();
            const QModelIndex to = signal.at(1).toModelIndex();
            for (int row = from.row(); row <= to.row(); ++row)
                touched.insert(row);
        }
        QCOMPARE(touched, (QSet<int> { 0, 1, 2 }));
        QCOMPARE(resets.size(), 0);
        QCOMPARE(moved.size(), 0);
        QVERIFY(model.index(1).data(InProgressDownloadsModel::StateTextRole).toString().contains(ByteText::speed(2'000'000)));
    }

    // A running download shows in progress while the library stays empty, since only finished
    // downloads enter it.
    void inProgressDoesNotHideTheEmptyLibrary()
    {
        EngineFixture fixture;
        fixture.seed({ sized(makeRecord(u"d"_s, State::downloading), 1000, 10) });
        InProgressDownloadsModel running;
        running.setEngine(&fixture.engine());
        DownloadLibraryModel library;
        library.setEngine(&fixture.engine());
        QCOMPARE(running.count(), 1);
        QVERIFY(library.isEmpty());
    }

    // --- Storage card --------------------------------------------------------------------------

    void shares_data()
    {
        // Shares are fractions of the disk total; the widths are the same shares of a 300-wide
        // bar.
        QTest::addColumn<qint64>("used");
        QTest::addColumn<qint64>("free");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("downloadsShare");
        QTest::addColumn<double>("otherShare");
        QTest::addColumn<double>("downloadsWidth");
        QTest::addColumn<double>("otherWidth");
        // A bar 300 wide.
        QTest::newRow("a quarter each") << 25 * GB << 50 * GB << 100 * GB << 0.25 << 0.25 << 75.0 << 75.0;
        // Downloads of 60 GB exceed the 50 GB the disk counts as used, so other clamps to 0 and
        // downloads take 0.6, or 180.
        QTest::newRow("used above what the disk calls used") << 60 * GB << 50 * GB << 100 * GB << 0.6 << 0.0 << 180.0 << 0.0;
        // Downloads above the disk total clamp to a full share of 1.0, filling all 300.
        QTest::newRow("used above the total") << 150 * GB << 50 * GB << 100 * GB << 1.0 << 0.0 << 300.0 << 0.0;
        // 1000 bytes of 1000 GB is a 1e-9 share, which would round to nothing, yet the bar gets a
        // 3-wide sliver; other stays at about 0.5, or 150.
        QTest::newRow("a tiny share still shows") << qint64(1000) << 500 * GB << 1000 * GB << 1e-9 << 0.5 << 3.0 << 150.0;
        // With nothing seeded, downloads take no share and no width while other is still drawn.
        QTest::newRow("no downloads") << qint64(0) << 50 * GB << 100 * GB << 0.0 << 0.5 << 0.0 << 150.0;
    }
    void shares()
    {
        QFETCH(qint64, used);
        QFETCH(qint64, free);
        QFETCH(qint64, total);
        QFETCH(double, downloadsShare);
        QFETCH(double, otherShare);
        QFETCH(double, downloadsWidth);
        QFETCH(double, otherWidth);
        EngineFixture fixture;
        fixture.seed(used > 0 ? QList { sized(makeRecord(u"m"_s, State::done), used) } : QList<DownloadRecord> {});
        // Replaces the disk query with fixed figures, so the shares do not depend on the machine's
        // disk.
        fixture.engine().setDiskSpaceProbe([free, total](const QString &) { return std::optional(DownloadManager::DiskSpace { free, total }); });
        StorageCardModel card;
        card.setEngine(&fixture.engine());
        QVERIFY(card.showsBar());
        QVERIFY(qAbs(card.downloadsShare() - downloadsShare) < 1e-12);
        QVERIFY(qAbs(card.otherShare() - otherShare) < 1e-6);
        QCOMPARE(card.downloadsWidth(300), downloadsWidth);
        QVERIFY(qAbs(card.otherWidth(300) - otherWidth) < 1e-6);
        QCOMPARE(card.diskText(), ByteText::size(free) + u" libres de "_s + ByteText::size(total));
        QCOMPARE(card.usedLegend(), u"Nabrio · "_s + ByteText::size(used));
        QCOMPARE(card.barLabel(), u"Nabrio ocupa "_s + ByteText::size(used));
    }

    // When the probe gives no figures there is no disk text; a total of zero still gives text.
    // Neither shows the bar, and the limit stepper works either way.
    void withoutDiskFigures_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("diskText");
        QTest::newRow("the disk cannot tell") << false << QString();
        QTest::newRow("a total of nothing") << true << ByteText::size(0) + u" libres de "_s + ByteText::size(0);
    }
    void withoutDiskFigures()
    {
        QFETCH(bool, known);
        QFETCH(QString, diskText);
        EngineFixture fixture;
        fixture.engine().setDiskSpaceProbe([known](const QString &) -> std::optional<DownloadManager::DiskSpace> {
            if (!known)
                return std::nullopt;
            return DownloadManager::DiskSpace { 0, 0 };
        });
        StorageCardModel card;
        card.setEngine(&fixture.engine());
        QCOMPARE(card.diskText(), diskText);
        QCOMPARE(card.showsBar(), false);
        QCOMPARE(card.limitText(), ByteText::size(20 * GB));
        card.stepLimit(-1);
        // The limit starts at 20 GB and one step down lands on 15, a 5 GB step.
        QCOMPARE(fixture.engine().preferences().limitGB, 15.0);
    }

    // The limit moves 5 GB per step: 20 down to 15, then two steps up to 25.
    void limitStepper()
    {
        EngineFixture fixture;
        StorageCardModel card;
        card.setEngine(&fixture.engine());
        QCOMPARE(card.limitText(), ByteText::size(20'000'000'000));
        card.stepLimit(-1);
        QCOMPARE(fixture.engine().preferences().limitGB, 15.0);
        QCOMPARE(card.limitText(), ByteText::size(15 * GB));
        card.stepLimit(1);
        card.stepLimit(1);
        QCOMPARE(fixture.engine().preferences().limitGB, 25.0);
    }

    // Each stepper's ends: limit 5 to 500 GB, episodes 1 to 5, downloads at a time 1 to 3; at an
    // end the matching can-flag is false and a step writes nothing.
    void stepperEndsDoNothing_data()
    {
        QTest::addColumn<QString>("stepper");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("direction");
        QTest::newRow("limit at 5, minus") << u"limit"_s << 5.0 << -1;
        QTest::newRow("limit at 500, plus") << u"limit"_s << 500.0 << 1;
        QTest::newRow("episodes at 1, minus") << u"episodes"_s << 1.0 << -1;
        QTest::newRow("episodes at 5, plus") << u"episodes"_s << 5.0 << 1;
        QTest::newRow("at once at 1, minus") << u"simultaneous"_s << 1.0 << -1;
        QTest::newRow("at once at 3, plus") << u"simultaneous"_s << 3.0 << 1;
    }
    void stepperEndsDoNothing()
    {
        QFETCH(QString, stepper);
        QFETCH(double, value);
        QFETCH(int, direction);
        EngineFixture fixture;
        // The preference under test is placed at its end before either card is built.
        DownloadPreferences preferences = fixture.engine().preferences();
        if (stepper == u"limit"_s)
            preferences.limitGB = value;
        else if (stepper == u"episodes"_s)
            preferences.episodesAhead = int(value);
        else
            preferences.simultaneous = int(value);
        fixture.engine().setPreferences(preferences);
        StorageCardModel storage;
        storage.setEngine(&fixture.engine());
        SmartCardModel smart;
        smart.setEngine(&fixture.engine());
        // The spy is attached after setup, so only writes from the step itself count.
        QSignalSpy written(&fixture.engine(), &DownloadManager::preferencesChanged);
        if (stepper == u"limit"_s) {
            QCOMPARE(direction < 0 ? storage.canLowerLimit() : storage.canRaiseLimit(), false);
            storage.stepLimit(direction);
        } else if (stepper == u"episodes"_s) {
            QCOMPARE(direction < 0 ? smart.canLowerEpisodes() : smart.canRaiseEpisodes(), false);
            smart.stepEpisodes(direction);
        } else {
            QCOMPARE(direction < 0 ? smart.canLowerSimultaneous() : smart.canRaiseSimultaneous(), false);
            smart.stepSimultaneous(direction);
        }
        QCOMPARE(written.size(), 0);
        QCOMPARE(fixture.engine().preferences(), preferences);
    }

    // --- Smart-downloads card ------------------------------------------------------------------

    void smartOffDisablesTwoControls()
    {
        EngineFixture fixture;
        SmartCardModel card;
        card.setEngine(&fixture.engine());
        // Smart downloads start on.
        QVERIFY(card.smartEnabled());
        card.setSmartEnabled(false);
        QCOMPARE(fixture.engine().preferences().smartEnabled, false);
        // With smart downloads off, the episode stepper and the delete-watched switch are locked,
        // and using them leaves the preferences unchanged.
        QCOMPARE(card.canLowerEpisodes(), false);
        QCOMPARE(card.canRaiseEpisodes(), false);
        const DownloadPreferences before = fixture.engine().preferences();
        card.stepEpisodes(1);
        card.setDeleteWatched(!before.deleteWatched);
        QCOMPARE(fixture.engine().preferences(), before);
        // The downloads at a time still change.
        QVERIFY(card.canRaiseSimultaneous());
        card.stepSimultaneous(1);
        QCOMPARE(fixture.engine().preferences().simultaneous, before.simultaneous + 1);
        // Turning it off kept the other two values.
        QCOMPARE(before.episodesAhead, DownloadPreferences {}.episodesAhead);
        QCOMPARE(before.deleteWatched, DownloadPreferences {}.deleteWatched);
    }

    void valuesSurviveARestart()
    {
        EngineFixture fixture;
        {
            SmartCardModel smart;
            smart.setEngine(&fixture.engine());
            StorageCardModel storage;
            storage.setEngine(&fixture.engine());
            smart.stepEpisodes(1);
            smart.setDeleteWatched(false);
            smart.stepSimultaneous(1);
            storage.stepLimit(1);
            smart.setSmartEnabled(false);
        }
        fixture.restart();
        SmartCardModel smart;
        smart.setEngine(&fixture.engine());
        StorageCardModel storage;
        storage.setEngine(&fixture.engine());
        QCOMPARE(smart.smartEnabled(), false);
        // One step up on each stepper from the defaults, with episodes ending at 3, simultaneous
        // at 3 and the limit at 25 GB.
        QCOMPARE(smart.episodesAhead(), 3);
        QCOMPARE(smart.deleteWatched(), false);
        QCOMPARE(smart.simultaneous(), 3);
        QCOMPARE(storage.limitText(), ByteText::size(25 * GB));
    }

    // Cells are at least 330 wide with a 16 gap: 700 fits two at (700 - 16) / 2 = 342, 1184 fits
    // three at (1184 - 32) / 3 = 384, and 500 fits one.
    void cellWidth_data()
    {
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("width");
        QTest::newRow("one column") << 500.0 << 500.0;
        QTest::newRow("two columns") << 700.0 << 342.0;
        QTest::newRow("three columns") << 1184.0 << 384.0;
        // Narrower than one minimum cell, the whole available width is used.
        QTest::newRow("narrower than one") << 200.0 << 200.0;
    }
    void cellWidth()
    {
        QFETCH(double, available);
        QFETCH(double, width);
        QCOMPARE(DownloadLibraryModel::cellWidth(available, 330, 16), width);
    }

    // --- Playing -------------------------------------------------------------------------------

    void playsFromTheSelectedPlaylistThroughTheStore()
    {
        AppStore store(m_timers.factory());
        Localized::setCurrent(AppLanguage::spanish);
        // Selecting the test playlist makes its download playable inside the store rather than in
        // a window.
        store.setSelectedPlaylistID(testPlaylistID());
        EngineFixture fixture;
        fixture.seed({ sized(makeRecord(u"m1"_s, State::done), GB) });
        fixture.putMedia(recordID(u"m1"_s));
        QList<PlaybackRequest> windows;
        // Playing a download from the selected playlist opens the title in the store and never
        // calls the window callback.
        QVERIFY(DownloadPlayback::play(store, fixture.engine(), recordID(u"m1"_s), [&windows](const PlaybackRequest &request) { windows.append(request); }));
        QVERIFY(windows.isEmpty());
        QVERIFY(store.openedItem());
        QCOMPARE(store.openedItem()->id, u"m1"_s);
    }

    // A download from a playlist other than the selected one opens through the callback instead,
    // leaving the store closed.
    void playsAnotherPlaylistsDownloadInAWindow()
    {
        AppStore store(m_timers.factory());
        Localized::setCurrent(AppLanguage::spanish);
        store.setSelectedPlaylistID(testPlaylistID());
        EngineFixture fixture;
        const DownloadRecord other = sized(fromOtherPlaylist(makeEpisode(u"Casa"_s, 1, 3, State::done)), GB);
        fixture.seed({ other });
        fixture.putMedia(other.id);
        // Progress is recorded first so the request can carry resumeAt of 700.
        store.recordProgress(requestOf(other), 700, 3000);
        QList<PlaybackRequest> windows;
        QVERIFY(DownloadPlayback::play(store, fixture.engine(), other.id, [&windows](const PlaybackRequest &request) { windows.append(request); }));
        QVERIFY(!store.openedItem());
        QCOMPARE(windows.size(), 1);
        const PlaybackRequest &request = windows.first();
        QVERIFY(request.url.isLocalFile());
        // The request plays the local file in the downloads folder while keeping the remote URL,
        // the ids, the season and the episode.
        QCOMPARE(request.url.toLocalFile(), fixture.downloads() + u'/' + other.fileName);
        QCOMPARE(request.remoteURL, std::optional(other.remoteURL));
        QCOMPARE(request.playlistID, std::optional(otherPlaylistID()));
        QCOMPARE(request.itemID, std::optional(other.itemID));
        QCOMPARE(request.resumeAt, std::optional(700.0));
        QCOMPARE(request.seasonNumber, std::optional<qint64>(1));
        QCOMPARE(request.episodeNumber, std::optional<qint64>(3));
        QCOMPARE(request.kind, MediaKind::series);
    }

    // play() returns false for an unfinished download and for an unknown id, calls the callback in
    // neither case and opens nothing.
    void playsNothingForAnUnfinishedDownload()
    {
        AppStore store(m_timers.factory());
        EngineFixture fixture;
        fixture.seed({ makeRecord(u"q"_s, State::queued) });
        int opened = 0;
        QVERIFY(!DownloadPlayback::play(store, fixture.engine(), recordID(u"q"_s), [&opened](const PlaybackRequest &) { ++opened; }));
        QVERIFY(!DownloadPlayback::play(store, fixture.engine(), u"gone"_s, [&opened](const PlaybackRequest &) { ++opened; }));
        QCOMPARE(opened, 0);
        QVERIFY(!store.openedItem());
    }

};

QTEST_MAIN(TestDownloadLibrary)
#include "tst_downloadlibrary.moc"
