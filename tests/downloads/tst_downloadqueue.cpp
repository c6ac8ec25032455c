// The queue, the user's operations on downloads and the reconciliation at start-up, with a
// transfer starter that only records what it was asked to start.
#include "DownloadTestSupport.h"

#include "downloads/DownloadProblems.h"
#include "foundation/Localized.h"

#include <QSignalSpy>
#include <QJsonDocument>
#include <QtTest>

#include <thread>

using State = DownloadRecord::State;

namespace {

// Flattens a record's log into its texts in order; a record whose log is unset yields an empty
// list, so tests can compare lines without checking the optional first.
QStringList logLines(const DownloadRecord &record)
{
    QStringList lines;
    for (const DownloadLogEntry &entry : record.log.value_or(QList<DownloadLogEntry> {}))
        lines.append(entry.text);
    return lines;
}

// Gives a fixed failure, built from HTTP status 503, for tests that need a record to fail but do
// not care how.
DownloadProblem someProblem()
{
    return DownloadProblems::httpProblem(503, std::nullopt);
}

} // namespace

// Each test slot builds its own EngineFixture, so no records, files or clock time carry over
// between tests; the fixture's starter records every begun id and keeps the fake transfers by id
// for later inspection.
class TestDownloadQueue : public QObject
{
    Q_OBJECT

private:
    // Three movies asked for one minute apart.
    static QStringList askForThree(EngineFixture &fixture)
    {
        // Advancing the clock after each request gives the three records distinct, increasing
        // creation times, which is what makes the queue order in the tests below deterministic.
        QStringList ids;
        for (int i = 1; i <= 3; ++i) {
            fixture.engine().download(movieRequest(QStringLiteral("movie-%1").arg(i)));
            ids.append(recordID(QStringLiteral("movie-%1").arg(i)));
            fixture.clock.advance(60);
        }
        return ids;
    }

    // Dereferences the record without checking it, so callers must pass an id that exists.
    static State stateOf(EngineFixture &fixture, const QString &id) { return fixture.engine().record(id)->state; }

    // One byte is enough for the file to exist and for the downloads folder to count as non-empty
    // in later QDir checks.
    static void writeInDownloads(EngineFixture &fixture, const QString &name)
    {
        QFile file(fixture.downloads() + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

private Q_SLOTS:
    // Log texts are compared as literal Spanish strings throughout, so the language must be set
    // before any engine writes a log line.
    void initTestCase() { Localized::setCurrent(AppLanguage::spanish); }

    void startsTheOldestWhileSlotsAreFree()
    {
        EngineFixture fixture;
        const QStringList ids = askForThree(fixture);
        // The expectation rests on the default preferences allowing two simultaneous transfers:
        // the first two by creation time begin and the third waits.
        QCOMPARE(fixture.starter->begun, ids.mid(0, 2));
        QCOMPARE(stateOf(fixture, ids[0]), State::downloading);
        QCOMPARE(stateOf(fixture, ids[1]), State::downloading);
        QCOMPARE(stateOf(fixture, ids[2]), State::queued);

        // One ends: the third starts.
        fixture.engine().fail(ids[0], someProblem());
        // Failing the first frees its slot and the engine starts the next queued record at once,
        // so begun now holds all three ids in creation order.
        QCOMPARE(fixture.starter->begun, ids);
        QCOMPARE(stateOf(fixture, ids[2]), State::downloading);
    }

    void raisingTheSlotsStartsAtOnceLoweringStopsNothing()
    {
        EngineFixture fixture;
        const QStringList ids = askForThree(fixture);
        DownloadPreferences preferences = fixture.engine().preferences();
        preferences.simultaneous = 3;
        fixture.engine().setPreferences(preferences);
        // Raising the limit from two to three starts the waiting record immediately, without a
        // separate pump.
        QCOMPARE(fixture.starter->begun, ids);

        // Lowering the limit below the number running must not cancel anything: all three stay
        // downloading with zero cancels; the limit only governs new starts.
        preferences.simultaneous = 1;
        fixture.engine().setPreferences(preferences);
        for (const QString &id : ids) {
            QCOMPARE(stateOf(fixture, id), State::downloading);
            QCOMPARE(fixture.starter->transfers.value(id)->cancels, 0);
        }
    }

    void queueFollowsCreationTimeNotListOrder()
    {
        // Seeded in list order late, early, alsoEarly with creation times 9, 1 and 1, so list
        // order and time order disagree.
        DownloadRecord late = makeRecord(QStringLiteral("movie-late"), State::queued, 9);
        DownloadRecord early = makeRecord(QStringLiteral("movie-early"), State::queued, 1);
        DownloadRecord alsoEarly = makeRecord(QStringLiteral("movie-also"), State::queued, 1);
        EngineFixture fixture;
        fixture.seed({ late, early, alsoEarly });
        // Seeding alone is not expected to start anything, so the start pass is run explicitly.
        fixture.engine().pump();
        // With two slots the two records at time 1 begin and late waits; the tie between them is
        // expected to follow their seed order.
        QCOMPARE(fixture.starter->begun, (QStringList { early.id, alsoEarly.id }));
    }

    void askingTwiceMakesOneRecordAndChangesNothing()
    {
        EngineFixture fixture;
        // With attaches off a begun transfer never reports progress, so the record stays in
        // preparing, which the next check relies on.
        fixture.starter->attaches = false;
        fixture.engine().download(movieRequest(QStringLiteral("movie-1")));
        const DownloadRecord first = *fixture.engine().record(recordID(QStringLiteral("movie-1")));
        QCOMPARE(first.state, State::preparing);
        QCOMPARE(logLines(first), QStringList { QStringLiteral("Añadida a la cola.") });
        QCOMPARE(first.remoteURL, QUrl(QStringLiteral("http://panel.example:8080/movie/ana/secreta/42.mkv")));
        // The file name is derived from the record id and the extension of the requested URL.
        QCOMPARE(first.fileName, DownloadTexts::fileName(first.id, QStringLiteral("mkv")));
        // A movie request carries no series, unlike episodeRequest below.
        QVERIFY(!first.seriesName);

        // The clock moves before the second request so that any timestamp rewrite would make the
        // record differ from the copy taken above.
        fixture.clock.advance(30);
        fixture.engine().download(movieRequest(QStringLiteral("movie-1")));
        // Repeating the request for a record already in progress changes no field, adds no log
        // line and creates no second record.
        QCOMPARE(fixture.engine().records(), QList<DownloadRecord> { first });
        QCOMPARE(fixture.starter->begun.size(), 1);
    }

    void askingAgainRequeues_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("pendingDeletion");
        QTest::addColumn<bool>("withFile");
        // State values travel as ints because the data table holds plain ints and they are cast
        // back with State(state) and compared with int(after.state).
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("logged");

        QTest::newRow("paused") << int(State::paused) << false << false << int(State::queued) << true;
        QTest::newRow("failed") << int(State::failed) << false << false << int(State::queued) << true;
        // A finished record marked for deletion that is asked for again keeps its file and stays
        // done; only the mark is cleared.
        QTest::newRow("finished, marked for deletion") << int(State::done) << true << true << int(State::done) << false;
        QTest::newRow("finished with its file") << int(State::done) << false << true << int(State::done) << false;
        // A finished record whose file has vanished is treated like a failed one and downloaded
        // again.
        QTest::newRow("finished, file gone") << int(State::done) << false << false << int(State::queued) << true;
    }
    void askingAgainRequeues()
    {
        QFETCH(int, state);
        QFETCH(bool, pendingDeletion);
        QFETCH(bool, withFile);
        QFETCH(int, expected);
        QFETCH(bool, logged);

        // Error texts, resume data and a retry count are filled in so the checks below can tell
        // which fields a renewed request clears and which it keeps.
        DownloadRecord record = makeRecord(QStringLiteral("movie-1"), State(state));
        record.pendingDeletion = pendingDeletion;
        record.errorTitle = QStringLiteral("Error del servidor");
        record.errorText = QStringLiteral("El servidor falló al responder (HTTP 503).");
        record.resumeData = QByteArray("blob");
        record.retryCount = 1;
        EngineFixture fixture;
        fixture.seed({ record });
        fixture.starter->attaches = false;
        DownloadPreferences none = fixture.engine().preferences();
        none.simultaneous = 1;
        // With one slot and movie-0 taking it, a record put back in the queue cannot start, so its
        // state stays observable as queued.
        fixture.engine().setPreferences(none);
        // The one slot is taken, so what is queued again stays queued.
        fixture.engine().download(movieRequest(QStringLiteral("movie-0")));
        if (withFile)
            fixture.putMedia(record.id);

        // The remote address of a request already rewritten to the local copy names the title.
        PlaybackRequest request = movieRequest(QStringLiteral("movie-1"));
        request.remoteURL = request.url;
        request.url = QUrl::fromLocalFile(fixture.downloads() + QStringLiteral("/x.mp4"));
        // This request keeps the remote address in remoteURL while url points into the downloads
        // folder; it must still reach the movie-1 record and not be ignored as a local file.
        fixture.engine().download(request);

        const DownloadRecord after = *fixture.engine().record(record.id);
        QCOMPARE(int(after.state), expected);
        // The deletion mark is cleared in every row, including those that stay done.
        QVERIFY(!after.pendingDeletion);
        QCOMPARE(logLines(after).contains(QStringLiteral("Descarga pedida de nuevo.")), logged);
        if (logged) {
            // Requeuing clears the error title and text but keeps resume data and the retry count;
            // resume() below clears the retry count too.
            QVERIFY(!after.errorTitle && !after.errorText);
            QCOMPARE(after.resumeData, std::optional(QByteArray("blob")));
            QCOMPARE(after.retryCount, std::optional<qint64>(1));
        }
        // movie-0 and movie-1 only: asking again never adds a record.
        QCOMPARE(fixture.engine().records().size(), 2);
    }

    void requestsThatCannotBeDownloadedAreIgnored_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::newRow("live") << "live";
        QTest::newRow("no playlist") << "noPlaylist";
        QTest::newRow("no item") << "noItem";
        // A request whose url is a local file and which has no remote address is not downloadable.
        QTest::newRow("local file") << "local";
    }
    void requestsThatCannotBeDownloadedAreIgnored()
    {
        QFETCH(QString, shape);
        PlaybackRequest request = movieRequest(QStringLiteral("movie-1"));
        if (shape == QLatin1String("live"))
            request.isLive = true;
        else if (shape == QLatin1String("noPlaylist"))
            request.playlistID.reset();
        else if (shape == QLatin1String("noItem"))
            request.itemID.reset();
        else
            request.url = QUrl::fromLocalFile(QStringLiteral("/tmp/x.mp4"));
        EngineFixture fixture;
        QSignalSpy changes(&fixture.engine(), &DownloadManager::recordsChanged);
        fixture.engine().download(request);
        QVERIFY(fixture.engine().records().isEmpty());
        // Rejected requests must leave no record and emit no recordsChanged.
        QCOMPARE(changes.size(), 0);
    }

    void smartFlagFollowsTheUser_data()
    {
        QTest::addColumn<bool>("firstSmart");
        QTest::addColumn<bool>("secondSmart");
        QTest::addColumn<bool>("expected");
        // The smart flag survives only while every request for the title is smart; one request
        // from the user clears it for good, in either order.
        QTest::newRow("user, then smart") << false << true << false;
        QTest::newRow("smart, then user") << true << false << false;
        QTest::newRow("smart twice") << true << true << true;
        QTest::newRow("user twice") << false << false << false;
    }
    void smartFlagFollowsTheUser()
    {
        QFETCH(bool, firstSmart);
        QFETCH(bool, secondSmart);
        QFETCH(bool, expected);
        EngineFixture fixture;
        const PlaybackRequest request = episodeRequest(QStringLiteral("Faro"), 1, 2);
        // Episode records are keyed by playlist and item id through LibraryKey rather than through
        // recordID.
        const QString id = LibraryKey::make(*request.playlistID, *request.itemID);
        fixture.engine().download(request, firstSmart);
        QCOMPARE(fixture.engine().record(id)->smart, firstSmart);
        QCOMPARE(logLines(*fixture.engine().record(id)).first(),
            firstSmart ? QStringLiteral("Añadida a la cola por la descarga inteligente.") : QStringLiteral("Añadida a la cola."));
        QCOMPARE(fixture.engine().record(id)->seriesName, std::optional(QStringLiteral("Faro")));
        fixture.engine().download(request, secondSmart);
        QCOMPARE(fixture.engine().record(id)->smart, expected);
    }

    void pauseStopsAndFreesTheSlot()
    {
        EngineFixture fixture;
        const QStringList ids = askForThree(fixture);
        // A non-zero speed is set first so that totalSpeed dropping to zero shows that pausing
        // discards the transfer's speed.
        fixture.engine().setSpeed(ids[0], 5000);
        QSignalSpy changes(&fixture.engine(), &DownloadManager::recordsChanged);

        fixture.engine().pause(ids[0]);
        const DownloadRecord paused = *fixture.engine().record(ids[0]);
        QCOMPARE(paused.state, State::paused);
        QCOMPARE(logLines(paused).last(), QStringLiteral("Pausada."));
        // Pausing cancels the transfer exactly once and, unlike remove, installs a handler to
        // receive resume data.
        QCOMPARE(fixture.starter->transfers.value(ids[0])->cancels, 1);
        QVERIFY(fixture.starter->transfers.value(ids[0])->resumeDataHandler);
        QVERIFY(!fixture.engine().hasTransfer(ids[0]));
        QCOMPARE(fixture.engine().totalSpeed(), 0.0);
        // Only at least one change is required, not an exact count.
        QVERIFY(changes.size() >= 1);
        // The freed slot goes to the third.
        QCOMPARE(stateOf(fixture, ids[2]), State::downloading);

        // Pausing a queued record frees no slot; pausing twice does nothing.
        fixture.engine().download(movieRequest(QStringLiteral("movie-4")));
        const QString fourth = recordID(QStringLiteral("movie-4"));
        QCOMPARE(stateOf(fixture, fourth), State::queued);
        fixture.engine().pause(fourth);
        QCOMPARE(stateOf(fixture, fourth), State::paused);
        const DownloadRecord before = *fixture.engine().record(fourth);
        fixture.engine().pause(fourth);
        // The second pause leaves the record equal to the snapshot taken after the first.
        QCOMPARE(*fixture.engine().record(fourth), before);
    }

    void pauseIgnoresFinishedAndFailed_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("done") << int(State::done);
        QTest::newRow("failed") << int(State::failed);
    }
    void pauseIgnoresFinishedAndFailed()
    {
        QFETCH(int, state);
        const DownloadRecord record = makeRecord(QStringLiteral("movie-1"), State(state));
        EngineFixture fixture;
        fixture.seed({ record });
        QSignalSpy changes(&fixture.engine(), &DownloadManager::recordsChanged);
        fixture.engine().pause(record.id);
        // Finished and failed records are left exactly as seeded and no change is signalled.
        QCOMPARE(*fixture.engine().record(record.id), record);
        QCOMPARE(changes.size(), 0);
    }

    void pauseWhileWaitingForARetryClearsTheRetry()
    {
        DownloadRecord waiting = makeRecord(QStringLiteral("movie-1"), State::queued);
        // A queued record with a retry count is the one waiting for an automatic retry; pausing it
        // drops the count.
        waiting.retryCount = 2;
        EngineFixture fixture;
        fixture.seed({ waiting });
        fixture.engine().pause(waiting.id);
        QVERIFY(!fixture.engine().record(waiting.id)->retryCount);
    }

    void resumeDataArrivesWhereTheRecordIsNow_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QByteArray>("arriving");
        QTest::addColumn<bool>("stored");
        QTest::newRow("still paused") << "nothing" << QByteArray("resume-1") << true;
        QTest::newRow("resumed before it came") << "resume" << QByteArray("resume-2") << true;
        // An empty payload counts as no resume data, so nothing is stored.
        QTest::newRow("nothing came") << "nothing" << QByteArray() << false;
        // When the record is deleted first, the late payload must not bring it back.
        QTest::newRow("deleted before it came") << "delete" << QByteArray("resume-3") << false;
    }
    void resumeDataArrivesWhereTheRecordIsNow()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QByteArray, arriving);
        QFETCH(bool, stored);

        EngineFixture fixture;
        fixture.engine().download(movieRequest(QStringLiteral("movie-1")));
        const QString id = recordID(QStringLiteral("movie-1"));
        const std::shared_ptr<FakeTransfer> transfer = fixture.starter->transfers.value(id);
        fixture.engine().pause(id);
        if (meanwhile == QLatin1String("resume"))
            fixture.engine().resume(id);
        else if (meanwhile == QLatin1String("delete"))
            fixture.engine().remove(id);

        // Off the main thread, as the transfer hands it over.
        std::thread([handler = transfer->resumeDataHandler, arriving] { handler(arriving); }).join();
        // QTRY_VERIFY spins the event loop until the payload lands; a missing record also ends the
        // wait, for the delete row.
        QTRY_VERIFY(!fixture.engine().record(id) || fixture.engine().record(id)->resumeData.has_value() == stored);
        // A short extra wait lets any later delivery land before the final checks, so a late
        // overwrite would be caught.
        QTest::qWait(20);
        if (meanwhile == QLatin1String("delete")) {
            QVERIFY(!fixture.engine().record(id));
            return;
        }
        QCOMPARE(fixture.engine().record(id)->resumeData, stored ? std::optional(arriving) : std::nullopt);
        fixture.start();
        // The same value must hold after fixture.start().
        QCOMPARE(fixture.engine().record(id)->resumeData, stored ? std::optional(arriving) : std::nullopt);
    }

    void resumeRequeues_data()
    {
        QTest::addColumn<int>("state");
        // Rows whose line is empty expect resume to leave the record unchanged and start nothing.
        QTest::addColumn<QString>("line"); // empty: nothing happens
        QTest::newRow("paused") << int(State::paused) << "Reanudada.";
        // A failed record is resumed with a different log line than a paused one.
        QTest::newRow("failed") << int(State::failed) << "Reintento pedido por el usuario.";
        QTest::newRow("downloading") << int(State::downloading) << "";
        QTest::newRow("done") << int(State::done) << "";
        QTest::newRow("queued") << int(State::queued) << "";
    }
    void resumeRequeues()
    {
        QFETCH(int, state);
        QFETCH(QString, line);
        DownloadRecord record = makeRecord(QStringLiteral("movie-1"), State(state));
        record.errorTitle = QStringLiteral("t");
        record.errorText = QStringLiteral("m");
        record.retryCount = 3;
        record.resumeData = QByteArray("blob");
        EngineFixture fixture;
        fixture.seed({ record });
        // With attaches off the started record stays in preparing, which the check below expects.
        fixture.starter->attaches = false;
        fixture.engine().resume(record.id);
        const DownloadRecord after = *fixture.engine().record(record.id);
        if (line.isEmpty()) {
            QCOMPARE(after, record);
            QVERIFY(fixture.starter->begun.isEmpty());
            return;
        }
        // Queued, then started at once by the pump.
        QCOMPARE(after.state, State::preparing);
        QCOMPARE(fixture.starter->begun, QStringList { record.id });
        // The seeded record has no log, so the new line is the only one.
        QCOMPARE(logLines(after), QStringList { line });
        // Resuming clears the error texts and the retry count but keeps the resume data for the
        // next transfer.
        QVERIFY(!after.errorTitle && !after.errorText && !after.retryCount);
        QCOMPARE(after.resumeData, std::optional(QByteArray("blob")));
    }

    void deleteStopsRemovesAndClosesItsBanner()
    {
        EngineFixture fixture;
        const QStringList ids = askForThree(fixture);
        // The file written under the first record's name lets the test see removal delete it.
        writeInDownloads(fixture, fixture.engine().record(ids[0])->fileName);
        // A failure raises the alert banner, and its freed slot starts the third record.
        fixture.engine().fail(ids[1], someProblem());
        QVERIFY(fixture.engine().hasAlert());

        // Deleting another record leaves the banner.
        fixture.engine().remove(ids[0]);
        QVERIFY(!fixture.engine().record(ids[0]));
        QCOMPARE(fixture.starter->transfers.value(ids[0])->cancels, 1);
        // Unlike pause, removal cancels without asking for resume data.
        QVERIFY(!fixture.starter->transfers.value(ids[0])->resumeDataHandler);
        QVERIFY(QDir(fixture.downloads()).isEmpty());
        // The banner belongs to the failed record, so deleting a different one leaves it open.
        QVERIFY(fixture.engine().hasAlert());

        fixture.engine().remove(ids[1]);
        // Deleting the failed record closes its banner.
        QVERIFY(!fixture.engine().hasAlert());
        fixture.start();
        // After a fresh start only the third record remains, so both removals were saved.
        QCOMPARE(fixture.engine().records().size(), 1);
    }

    void deleteAllReadyTakesOnlyTheLibrary()
    {
        DownloadRecord marked = makeRecord(QStringLiteral("movie-marked"), State::done);
        marked.pendingDeletion = true;
        const DownloadRecord ready = makeRecord(QStringLiteral("movie-ready"), State::done);
        DownloadRecord withPoster = makeEpisode(QStringLiteral("Faro"), 1, 1, State::done);
        // The poster file name is derived from the media file name; its file is written below so
        // its removal can be seen.
        withPoster.posterFile = withPoster.fileName + QStringLiteral(".poster");
        const DownloadRecord failed = makeRecord(QStringLiteral("movie-failed"), State::failed);
        const DownloadRecord paused = makeRecord(QStringLiteral("movie-paused"), State::paused);
        EngineFixture fixture;
        fixture.seed({ marked, ready, withPoster, failed, paused });
        // Media files are put only for the three finished records; the failed and paused ones have
        // none.
        for (const DownloadRecord &record : { marked, ready, withPoster })
            fixture.putMedia(record.id);
        writeInDownloads(fixture, *withPoster.posterFile);

        fixture.engine().deleteAllReady();
        QStringList left;
        for (const DownloadRecord &record : fixture.engine().records())
            left.append(record.id);
        // Only finished records not marked for deletion go; the marked one, the failed one and the
        // paused one stay, in seed order.
        QCOMPARE(left, (QStringList { marked.id, failed.id, paused.id }));
        // The marked record keeps its media file, while the ready record's media and the episode's
        // media and poster are deleted.
        QCOMPARE(QDir(fixture.downloads()).entryList(QDir::Files), QStringList { marked.fileName });

        QSignalSpy changes(&fixture.engine(), &DownloadManager::recordsChanged);
        fixture.engine().deleteAllReady();
        // A second pass has nothing ready to remove and emits no change.
        QCOMPARE(changes.size(), 0);
    }

    void deleteGroupTakesOneSeriesAndKeepsTheBanner()
    {
        const DownloadRecord e1 = makeEpisode(QStringLiteral("Faro"), 1, 1, State::done);
        const DownloadRecord e2 = makeEpisode(QStringLiteral("Faro"), 1, 2, State::done);
        // An episode of the same series that is still downloading is kept by the group delete.
        const DownloadRecord running = makeEpisode(QStringLiteral("Faro"), 1, 3, State::downloading);
        const DownloadRecord other = makeEpisode(QStringLiteral("Luna"), 1, 1, State::done);
        const DownloadRecord movie = makeRecord(QStringLiteral("movie-1"), State::done);
        const DownloadRecord failing = makeRecord(QStringLiteral("movie-2"), State::downloading);
        EngineFixture fixture;
        fixture.seed({ e1, e2, running, other, movie, failing });
        // Raises the banner so the test can show that deleting a group leaves it open.
        fixture.engine().markFailed(5, someProblem());

        // Only the finished Faro episodes e1 and e2 go; the other series and the movies stay.
        fixture.engine().deleteGroup(e1.groupKey());
        QStringList left;
        for (const DownloadRecord &record : fixture.engine().records())
            left.append(record.id);
        QCOMPARE(left, (QStringList { running.id, other.id, movie.id, failing.id }));
        QVERIFY(fixture.engine().hasAlert());

        // A movie's group key is its own id, so deleting that group removes just the movie.
        fixture.engine().deleteGroup(movie.id);
        QVERIFY(!fixture.engine().record(movie.id));
        QSignalSpy changes(&fixture.engine(), &DownloadManager::recordsChanged);
        // An unknown group key removes nothing and signals nothing.
        fixture.engine().deleteGroup(QStringLiteral("nothing"));
        QCOMPARE(changes.size(), 0);
    }

    void retryFailedRequeuesAllAndClosesTheBanner()
    {
        // Creation times 1, 2 and 3 fix the order in which the requeued records start.
        DownloadRecord f1 = makeRecord(QStringLiteral("movie-1"), State::failed, 1);
        f1.retryCount = 3;
        f1.resumeData = QByteArray("blob");
        const DownloadRecord f2 = makeRecord(QStringLiteral("movie-2"), State::failed, 2);
        const DownloadRecord f3 = makeRecord(QStringLiteral("movie-3"), State::failed, 3);
        EngineFixture fixture;
        fixture.seed({ f1, f2, f3 });
        fixture.engine().markFailed(0, someProblem());

        fixture.engine().retryFailed();
        QVERIFY(!fixture.engine().hasAlert());
        // All three are requeued, but with the default two slots only the two oldest begin.
        QCOMPARE(fixture.starter->begun, (QStringList { f1.id, f2.id }));
        QCOMPARE(stateOf(fixture, f3.id), State::queued);
        const DownloadRecord first = *fixture.engine().record(f1.id);
        QCOMPARE(logLines(first).last(), QStringLiteral("Reintento pedido por el usuario."));
        // Retrying clears the error and the retry count but keeps the resume data.
        QVERIFY(!first.errorTitle && !first.retryCount);
        QCOMPARE(first.resumeData, std::optional(QByteArray("blob")));
    }

    void retryFailedWithoutFailuresClosesTheBannerOnly()
    {
        EngineFixture fixture;
        fixture.seed({ makeRecord(QStringLiteral("movie-1"), State::downloading) });
        fixture.engine().markFailed(0, someProblem());
        // Resuming a downloading record is a no-op, so the banner opened by markFailed stays.
        fixture.engine().resume(recordID(QStringLiteral("movie-1")));
        QVERIFY(fixture.engine().hasAlert());
        QSignalSpy changes(&fixture.engine(), &DownloadManager::recordsChanged);
        fixture.engine().retryFailed();
        QVERIFY(!fixture.engine().hasAlert());
        // With no failed records, retryFailed only closes the banner and emits no change.
        QCOMPARE(changes.size(), 0);
    }

    void removeFailedDeletesWithoutStartingAnything()
    {
        DownloadRecord failed = makeRecord(QStringLiteral("movie-1"), State::failed);
        failed.posterFile = failed.fileName + QStringLiteral(".poster");
        const DownloadRecord queued = makeRecord(QStringLiteral("movie-2"), State::queued);
        EngineFixture fixture;
        fixture.seed({ failed, queued });
        writeInDownloads(fixture, failed.fileName);
        writeInDownloads(fixture, *failed.posterFile);
        fixture.engine().markFailed(0, someProblem());

        fixture.engine().removeFailed();
        // Failed records go with their media and poster; the queued record stays untouched.
        QCOMPARE(fixture.engine().records(), QList<DownloadRecord> { queued });
        QVERIFY(QDir(fixture.downloads()).isEmpty());
        QVERIFY(!fixture.engine().hasAlert());
        // Freeing the failed record does not start the queued one, even though a slot is free.
        QVERIFY(fixture.starter->begun.isEmpty());
    }

    void removeFailedWithoutFailuresKeepsTheBanner()
    {
        EngineFixture fixture;
        fixture.seed({ makeRecord(QStringLiteral("movie-1"), State::downloading) });
        fixture.engine().markFailed(0, someProblem());
        fixture.engine().resume(recordID(QStringLiteral("movie-1")));
        QVERIFY(fixture.engine().hasAlert());
        // Unlike retryFailed, removeFailed keeps the banner when there is nothing failed to
        // remove.
        fixture.engine().removeFailed();
        QVERIFY(fixture.engine().hasAlert());
    }

    void reconciliationRequeuesAndForgets()
    {
        // Creation times 1 to 6 make running the oldest of the records that need a slot.
        DownloadRecord running = makeRecord(QStringLiteral("movie-running"), State::downloading, 1);
        running.resumeData = QByteArray("blob");
        const DownloadRecord preparing = makeRecord(QStringLiteral("movie-preparing"), State::preparing, 2);
        DownloadRecord waitingRetry = makeRecord(QStringLiteral("movie-retry"), State::paused, 3);
        waitingRetry.retryCount = 1;
        const DownloadRecord paused = makeRecord(QStringLiteral("movie-paused"), State::paused, 4);
        const DownloadRecord gone = makeRecord(QStringLiteral("movie-gone"), State::done, 5);
        const DownloadRecord kept = makeRecord(QStringLiteral("movie-kept"), State::done, 6);

        EngineFixture fixture;
        fixture.seed({ running, preparing, waitingRetry, paused, gone, kept });
        fixture.putMedia(kept.id);
        fixture.starter->attaches = false;
        DownloadPreferences one = fixture.engine().preferences();
        one.simultaneous = 1;
        // The settings are written before restart so the restarted engine reads one slot.
        fixture.writeFile(QStringLiteral("download-settings.json"), QJsonDocument(one.toJson()).toJson());

        fixture.restart();
        fixture.starter->attaches = false;
        DownloadManager &engine = fixture.engine();
        // A finished record whose media file is missing is forgotten at start-up, while kept,
        // whose file was put, stays.
        QVERIFY(!engine.record(gone.id));
        QVERIFY(engine.record(kept.id));
        // The oldest went back to the queue and started once; the others wait.
        QCOMPARE(fixture.starter->begun, QStringList { running.id });
        QCOMPARE(engine.record(running.id)->resumeData, std::optional(QByteArray("blob")));
        QCOMPARE(engine.record(preparing.id)->state, State::queued);
        QCOMPARE(engine.record(waitingRetry.id)->state, State::queued);
        // A plain paused record stays paused.
        QCOMPARE(engine.record(paused.id)->state, State::paused);
        // Saved.
        fixture.start();
        // The forgotten record is still absent after a fresh start, so the reconciliation was
        // saved.
        QVERIFY(!fixture.engine().record(gone.id));
    }

    void reconciliationPairsLiveTransfers()
    {
        const DownloadRecord running = makeRecord(QStringLiteral("movie-running"), State::downloading, 1);
        const DownloadRecord paused = makeRecord(QStringLiteral("movie-paused"), State::paused, 2);
        const DownloadRecord queued = makeRecord(QStringLiteral("movie-queued"), State::queued, 3);
        EngineFixture fixture;
        fixture.seed({ running, paused, queued });

        auto forRunning = std::make_shared<FakeTransfer>(DownloadManager::transferDescription(running));
        // Two live transfers carry the same record's description; one is paired and the duplicate
        // must be cancelled.
        auto duplicate = std::make_shared<FakeTransfer>(DownloadManager::transferDescription(running));
        auto forPaused = std::make_shared<FakeTransfer>(DownloadManager::transferDescription(paused));
        auto forQueued = std::make_shared<FakeTransfer>(DownloadManager::transferDescription(queued));
        // A transfer whose description names an id no seeded record has.
        auto orphan = std::make_shared<FakeTransfer>(recordID(QStringLiteral("movie-nobody")) + QStringLiteral("#x.mp4"));
        // A transfer whose description the engine does not recognize is left alone.
        auto foreign = std::make_shared<FakeTransfer>(QStringLiteral("no description of ours"));
        fixture.restart({ forRunning, duplicate, forPaused, forQueued, orphan, foreign });

        DownloadManager &engine = fixture.engine();
        QCOMPARE(forRunning->cancels, 0);
        QVERIFY(engine.hasTransfer(running.id));
        QCOMPARE(engine.record(running.id)->state, State::downloading);
        // Of the two transfers for running, the first is kept and the second cancelled once.
        QCOMPARE(duplicate->cancels, 1);
        // A live transfer for a paused record is cancelled and the record stays paused.
        QCOMPARE(forPaused->cancels, 1);
        QCOMPARE(engine.record(paused.id)->state, State::paused);
        // A queued record whose transfer still runs goes on with it rather than starting again.
        QCOMPARE(forQueued->cancels, 0);
        QCOMPARE(engine.record(queued.id)->state, State::downloading);
        // The orphan is cancelled, while the foreign transfer is never touched.
        QCOMPARE(orphan->cancels, 1);
        QCOMPARE(foreign->cancels, 0);
        // Nothing was started twice.
        QVERIFY(fixture.starter->begun.isEmpty());
    }

    void removeFilesNeverLeavesTheDownloadsFolder()
    {
        EngineFixture fixture;
        const QString outside = fixture.dataFolder() + QStringLiteral("/playlists.json");
        fixture.writeFile(QStringLiteral("playlists.json"), "[]");
        DownloadRecord record = makeRecord(QStringLiteral("movie-1"), State::done);
        // Each name tries to escape the downloads folder: a relative parent path, an absolute path
        // to the data folder, the parent itself, and a path that climbs back out through a
        // subfolder.
        for (const QString &name : { QStringLiteral("../playlists.json"), fixture.dataFolder() + QStringLiteral("/playlists.json"),
                 QStringLiteral(".."), QStringLiteral("sub/../../playlists.json") }) {
            record.fileName = name;
            record.posterFile = name;
            fixture.engine().removeFiles(record);
            // The file outside the downloads folder must survive each attempt; the name is printed
            // if it does not.
            QVERIFY2(QFile::exists(outside), qPrintable(name));
        }
        // Passing ".." must not delete the downloads folder itself.
        QVERIFY(QDir(fixture.downloads()).exists());
    }
};

// Runs the tests without a GUI application; the event loop still turns for QTRY_VERIFY, qWait and
// QSignalSpy.
QTEST_GUILESS_MAIN(TestDownloadQueue)
#include "tst_downloadqueue.moc"
