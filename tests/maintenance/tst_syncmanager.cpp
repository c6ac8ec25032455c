/*
 * Drives SyncManager end to end against a local test server running a fake sync service, using
 * manual timers and an in-memory library. init() resets the server, the service and the library
 * and builds a fresh client for every test. Scheduling arms the client's manual timer, and firing
 * it posts one exchange to /v1/sync. The exchanged signal then reports whether the answer was
 * merged into the library. The tests cover debouncing, schedules arriving mid-run or mid-merge,
 * dropped or refused answers, service address rules, the snapshot file and the stored device ID.
 */
#include "FakeSyncService.h"
#include "ManualTimers.h"
#include "TestServer.h"
#include "maintenance/ServiceAddress.h"
#include "maintenance/SyncKey.h"
#include "maintenance/SyncLibrary.h"
#include "maintenance/SyncManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// The store as the sync client sees it: playlists, a selection and one library per playlist.
class FakeLibrary : public QObject, public SyncLibrary
{
    Q_OBJECT
    Q_INTERFACES(SyncLibrary)
public:
    // Returns the selection the test controls. Changing it while a request is held makes the
    // answer belong to another playlist.
    std::optional<QUuid> selectedPlaylistID() const override { return selected; }
    const QList<Playlist> &playlists() const override { return list; }
    // Looks up the password by playlist id; a playlist without an entry gets an empty string.
    QString password(const Playlist &playlist) override { return passwords.value(playlist.id); }
    SyncEntries syncPhoto(const QUuid &playlistID) const override { return libraries.value(playlistID); }
    // Mimics a store taking a merged answer. Deletion markers are dropped, mark stamps are reset
    // to 0 and only prog: entries keep theirs. Then the playlist's whole library is replaced.
    void applySync(const QUuid &playlistID, const SyncEntries &entries) override
    {
        ++applied;
        SyncEntries merged;
        for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
            if (entry.value().isDeletion())
                continue;
            SyncEntry kept = entry.value();
            if (!entry.key().startsWith(QLatin1String("prog:")))
                kept.t = 0;
            merged.insert(entry.key(), kept);
        }
        libraries.insert(playlistID, merged);
        // Runs after the library is replaced, while the manager is still inside applySync, so a
        // test can act in the middle of a merge.
        if (duringApply)
            duringApply();
    }

    QList<Playlist> list;
    std::optional<QUuid> selected;
    QHash<QUuid, QString> passwords;
    QHash<QUuid, SyncEntries> libraries;
    // Counts applySync calls so a test can tell a merged answer from a dropped one.
    int applied = 0;
    std::function<void()> duringApply;
};

SyncEntry mark(const QString &title)
{
    SyncEntry entry;
    entry.title = title;
    entry.kind = QStringLiteral("live");
    return entry;
}

// These progress entries have no title or kind. dur is fixed at 3600, and only t and pos vary.
SyncEntry progressAt(qint64 t, double pos)
{
    SyncEntry entry;
    entry.t = t;
    entry.d = 0;
    entry.pos = pos;
    entry.dur = 3600;
    return entry;
}

QJsonObject bodyOf(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

class SyncManagerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    TestServer m_server;
    FakeSyncService m_service;
    ManualTimers m_timers;
    FakeLibrary m_library;
    std::unique_ptr<SyncManager> m_sync;
    Playlist m_panel;
    Playlist m_other;

    // Clears the record of made timers first, so timer() refers to the one made for this client.
    // With no service given, the test server's address is used, and the snapshot file lives in the
    // temporary directory.
    std::unique_ptr<SyncManager> makeClient(std::optional<QUrl> service = std::nullopt)
    {
        m_timers.made.clear();
        auto client = std::make_unique<SyncManager>(SyncManager::Options {
            service ? service : std::optional<QUrl>(m_server.baseUrl()), photosPath(), m_timers.factory() });
        client->setAccountCode(QStringLiteral("CUENTA-7781"));
        client->setDeviceID(QStringLiteral("0b8f2a9e-1c3d-4e5f-8a7b-9c0d1e2f3a4b"));
        client->setStore(&m_library);
        return client;
    }

    QString photosPath() const { return m_dir.filePath(QStringLiteral("sync.json")); }
    // The first timer made since makeClient; every test drives scheduling through this single
    // timer.
    ManualTimer &timer() const { return *m_timers.made.front(); }

    // The key the panel's snapshot is stored under in photos(), and the key the request body must
    // carry.
    QString panelKey() const { return *SyncKey::key(m_panel, QStringLiteral("secreto")); }

    // Schedules, lets the delay run out and waits for the exchange to end.
    bool syncOnce(bool *merged = nullptr)
    {
        // The spy is created before the timer fires so that no emission of this exchange can be
        // missed.
        QSignalSpy exchanged(m_sync.get(), &SyncManager::exchanged);
        // The argument is in seconds, as the first test shows: schedule(8) sets an 8000 ms delay.
        m_sync->schedule(8);
        timer().fire();
        // Five seconds bounds a stuck exchange. On timeout the helper returns false, so the
        // caller's QVERIFY fails.
        if (!exchanged.wait(5000))
            return false;
        if (merged)
            *merged = exchanged.constFirst().constFirst().toBool();
        return true;
    }

    QList<RecordedRequest> syncRequests() const { return m_server.requestsTo(QStringLiteral("/v1/sync")); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The organisation and application names, together with the redirected user-scope path,
        // keep QSettings and the stored device ID inside the temporary directory.
        QCoreApplication::setOrganizationName(QStringLiteral("NabrioTest"));
        QCoreApplication::setApplicationName(QStringLiteral("SyncManagerTest"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
        QVERIFY(m_server.start());
        // From here on the fake service answers on the test server, and each test can script or
        // hold its replies.
        m_service.install(m_server);

        m_panel.kind = PlaylistKind::xtream;
        m_panel.serverURL = QStringLiteral("http://panel.example.com:8080");
        m_panel.username = QStringLiteral("ana");
        m_other.kind = PlaylistKind::remoteURL;
        m_other.sourceURLString = QStringLiteral("http://lists.example/otra.m3u");
    }

    void init()
    {
        // Removing the snapshot file means every client starts with no agreed snapshots.
        QFile::remove(photosPath());
        m_server.clearRequests();
        m_service.stored.clear();
        m_service.scripted.reset();
        m_service.hold = false;
        m_library.list = { m_panel, m_other };
        m_library.selected = m_panel.id;
        m_library.passwords = { { m_panel.id, QStringLiteral("secreto") } };
        // The panel starts with one mark and one progress entry; the other playlist has no
        // library.
        m_library.libraries = {
            { m_panel.id,
              SyncEntries { { QStringLiteral("fav:live-1"), mark(QStringLiteral("Canal Uno")) },
                            { QStringLiteral("prog:movie-4"), progressAt(1767000000000, 120) } } },
        };
        m_library.applied = 0;
        m_library.duringApply = nullptr;
        m_sync = makeClient();
    }

    void cleanup()
    {
        // An exchange still waiting for the server must not outlive its client's test.
        while (m_server.releaseHeld(QStringLiteral("/v1/sync"))) { }
        m_sync.reset();
    }

    void sendsKeyCodeDeviceAndEntries()
    {
        bool merged = false;
        QVERIFY(syncOnce(&merged));
        QVERIFY(merged);
        // schedule(8) became an 8000 ms delay on the manual timer.
        QCOMPARE(timer().lastDelay, std::chrono::milliseconds(8000));
        const QList<RecordedRequest> requests = syncRequests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray("POST"));
        QCOMPARE(requests.first().header("Content-Type"), QByteArray("application/json"));
        const QJsonObject body = bodyOf(requests.first());
        // QJsonObject keys are sorted, so this checks that exactly these four fields are sent.
        QCOMPARE(body.keys(), QStringList({ "code", "device", "entries", "key" }));
        QCOMPARE(body.value("key").toString(), panelKey());
        QCOMPARE(body.value("code").toString(), QStringLiteral("CUENTA-7781"));
        QCOMPARE(body.value("device").toString(), QStringLiteral("0b8f2a9e-1c3d-4e5f-8a7b-9c0d1e2f3a4b"));
        const QJsonObject entries = body.value("entries").toObject();
        QCOMPARE(entries.keys(), QStringList({ "fav:live-1", "prog:movie-4" }));
        // With no snapshot yet, the mark goes out stamped 1 and the progress entry keeps its own
        // stamp, matching the SyncDiff tests.
        QCOMPARE(entries.value("fav:live-1").toObject().value("t").toInteger(), qint64(1));
        QCOMPARE(entries.value("prog:movie-4").toObject().value("t").toInteger(), qint64(1767000000000));
        QCOMPARE(m_library.applied, 1);
        // After a merge, the snapshot stored for this key equals what the library now holds, so
        // the next diff starts from the merged state.
        QCOMPARE(m_sync->photos().value(panelKey()), m_library.libraries.value(m_panel.id));

        // In step: the next exchange sends nothing, and still asks.
        QVERIFY(syncOnce());
        QCOMPARE(bodyOf(syncRequests().at(1)).value("entries").toObject(), QJsonObject());
    }

    void burstGivesOneRequest()
    {
        // Five calls reuse one timer and restart it each time. The last call's 1 s delay wins, so
        // the burst ends in a single request.
        for (int i = 0; i < 5; ++i)
            m_sync->schedule(i == 4 ? 1 : 8);
        QCOMPARE(m_timers.made.size(), size_t(1));
        QCOMPARE(timer().starts, 5);
        QCOMPARE(timer().lastDelay, std::chrono::milliseconds(1000));
        QSignalSpy exchanged(m_sync.get(), &SyncManager::exchanged);
        timer().fire();
        QVERIFY(exchanged.wait(5000));
        // A short wait gives any stray second request time to reach the server before the count is
        // taken.
        QTest::qWait(50);
        QCOMPARE(syncRequests().size(), 1);
        QVERIFY(!m_sync->isRunning());
    }

    void scheduleDuringRunGivesOneMoreExchange()
    {
        // hold makes the fake service keep each request open until the test releases it, so the
        // exchange stays running.
        m_service.hold = true;
        QSignalSpy exchanged(m_sync.get(), &SyncManager::exchanged);
        m_sync->schedule(8);
        timer().fire();
        QVERIFY(QTest::qWaitFor([this] { return m_server.heldCount() == 1; }, 5000));
        QVERIFY(m_sync->isRunning());

        // A new request cancels the exchange under way; its delay ends while the run still goes.
        m_sync->schedule(8);
        timer().fire();
        // Firing during the run sends nothing yet; only the first request has reached the server.
        QCOMPARE(syncRequests().size(), 1);

        QVERIFY(m_server.releaseHeld(QStringLiteral("/v1/sync")));
        // Once the first request is released, its answer is discarded and the pending exchange
        // goes out and is held in turn.
        QVERIFY(QTest::qWaitFor([this] { return m_server.heldCount() == 1; }, 5000));
        QCOMPARE(exchanged.size(), 1);
        // The cancelled exchange reports false, and nothing has been applied.
        QCOMPARE(exchanged.at(0).at(0).toBool(), false);
        QCOMPARE(m_library.applied, 0);

        QVERIFY(m_server.releaseHeld(QStringLiteral("/v1/sync")));
        QVERIFY(QTest::qWaitFor([&] { return exchanged.size() == 2; }, 5000));
        QCOMPARE(exchanged.at(1).at(0).toBool(), true);
        QCOMPARE(m_library.applied, 1);
        QCOMPARE(syncRequests().size(), 2);
        QVERIFY(!m_sync->isRunning());
    }

    void scheduleDuringMergeIsIgnored()
    {
        int startsDuringApply = -1;
        // The hook runs inside applySync. A schedule() there must not restart the timer, so starts
        // stays at the 1 left by the first schedule.
        m_library.duringApply = [this, &startsDuringApply] {
            QVERIFY(m_sync->isApplying());
            m_sync->schedule(8);
            startsDuringApply = timer().starts;
        };
        QSignalSpy asked(m_sync.get(), &SyncManager::scheduleRequested);
        QVERIFY(syncOnce());
        QCOMPARE(m_library.applied, 1);
        // scheduleRequested is emitted for both calls, even though the one made during the merge
        // starts nothing.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(startsDuringApply, 1);
        // No timer is left running after the merge, so no second exchange follows.
        QVERIFY(!timer().isActive());
        QVERIFY(!m_sync->isApplying());
        QTest::qWait(50);
        QCOMPARE(syncRequests().size(), 1);
    }

    void playlistSwitchDropsTheAnswer()
    {
        m_service.hold = true;
        QSignalSpy exchanged(m_sync.get(), &SyncManager::exchanged);
        m_sync->schedule(1);
        timer().fire();
        QVERIFY(QTest::qWaitFor([this] { return m_server.heldCount() == 1; }, 5000));
        // Switching the selection while the request is held should make the manager drop the
        // answer rather than merge it into the wrong playlist.
        m_library.selected = m_other.id;
        QVERIFY(m_server.releaseHeld(QStringLiteral("/v1/sync")));
        QVERIFY(exchanged.wait(5000));
        QCOMPARE(exchanged.at(0).at(0).toBool(), false);
        QCOMPARE(m_library.applied, 0);
        QVERIFY(m_sync->photos().isEmpty());
        // No snapshot file is written when nothing was agreed.
        QVERIFY(!QFile::exists(photosPath()));
    }

    void errorAnswerSendsTheSameChangesAgain()
    {
        // An answer with an error field is not merged, so the snapshot stays empty and the next
        // diff resends the same entries.
        m_service.scripted = TestResponse::json(R"({"error":"cuenta desconocida"})");
        bool merged = true;
        QVERIFY(syncOnce(&merged));
        QVERIFY(!merged);
        QVERIFY(syncOnce(&merged));
        QVERIFY(!merged);
        const QList<RecordedRequest> requests = syncRequests();
        QCOMPARE(requests.size(), 2);
        // The same entries go out both times, because a failed exchange leaves the snapshot where
        // it was.
        QCOMPARE(bodyOf(requests.at(1)).value("entries"), bodyOf(requests.at(0)).value("entries"));
        QCOMPARE(m_library.applied, 0);
        QVERIFY(m_sync->photos().isEmpty());
    }

    void answersThatAreNotTaken_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        const QByteArray entries = R"({"entries":{"fav:live-9":{"t":5}}})";
        // Entries are taken only from a 2xx answer, so a 500 or a 404 carrying valid entries is
        // still refused.
        QTest::newRow("server error with entries") << 500 << entries;
        QTest::newRow("not found with entries") << 404 << entries;
        // An empty entries object is refused as well; it does not count as a successful exchange
        // with nothing to merge.
        QTest::newRow("empty entries") << 200 << QByteArray(R"({"entries":{}})");
        QTest::newRow("entries not an object") << 200 << QByteArray(R"({"entries":[]})");
        // One entry without a stamp rejects the whole answer, in line with SyncEntry::fromJson.
        QTest::newRow("an entry without a stamp") << 200 << QByteArray(R"({"entries":{"fav:live-9":{"title":"x"}}})");
        QTest::newRow("html page") << 200 << QByteArray("<html><body>Mantenimiento</body></html>");
        QTest::newRow("array") << 200 << QByteArray("[]");
    }

    void answersThatAreNotTaken()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // An earlier agreed snapshot stays as it was.
        QVERIFY(syncOnce());
        // Kept so the test can show that a refused answer leaves both the snapshot and the library
        // untouched.
        const QHash<QString, SyncEntries> agreed = m_sync->photos();
        const SyncEntries library = m_library.libraries.value(m_panel.id);
        QCOMPARE(m_library.applied, 1);

        m_service.scripted = TestResponse::json(body, status);
        bool merged = true;
        QVERIFY(syncOnce(&merged));
        QVERIFY(!merged);
        QCOMPARE(m_library.applied, 1);
        QCOMPARE(m_library.libraries.value(m_panel.id), library);
        QCOMPARE(m_sync->photos(), agreed);
    }

    void answerEntriesNeedA2xxObject()
    {
        // 201 counts as 2xx, and a null error field does not block the entries.
        QVERIFY(SyncManager::answerEntries(201, R"({"entries":{"seen:1":{"t":0}},"error":null})"));
        // A redirect status is refused even when it carries valid entries.
        QVERIFY(!SyncManager::answerEntries(302, R"({"entries":{"seen:1":{"t":0}}})"));
        // An object without entries yields nothing.
        QVERIFY(!SyncManager::answerEntries(200, R"({"error":"x"})"));
    }

    void nothingWithoutACode()
    {
        m_sync->setAccountCode(QString());
        QSignalSpy asked(m_sync.get(), &SyncManager::scheduleRequested);
        m_sync->schedule(2);
        // With no account code, schedule still emits scheduleRequested but never starts the timer,
        // so no request goes out.
        QCOMPARE(asked.size(), 1);
        QVERIFY(!timer().isActive());
        QCOMPARE(timer().starts, 0);
        QTest::qWait(50);
        QVERIFY(syncRequests().isEmpty());
    }

    void nothingWithoutAnIdentity_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("address");
        QTest::newRow("local file") << int(PlaylistKind::localFile) << "file:///home/ana/lista.m3u";
        QTest::newRow("blank remote address") << int(PlaylistKind::remoteURL) << "   ";
    }

    void nothingWithoutAnIdentity()
    {
        QFETCH(int, kind);
        QFETCH(QString, address);
        Playlist playlist;
        playlist.kind = PlaylistKind(kind);
        playlist.sourceURLString = address;
        m_library.list.append(playlist);
        // Selecting a playlist that has no key, then firing, must not start an exchange.
        m_library.selected = playlist.id;
        m_sync->schedule(1);
        timer().fire();
        QVERIFY(!m_sync->isRunning());
        // A random id matches no playlist in the list, which is a second way to have no identity.
        m_library.selected = QUuid::createUuid();
        m_sync->schedule(1);
        timer().fire();
        QVERIFY(!m_sync->isRunning());
        QTest::qWait(50);
        QVERIFY(syncRequests().isEmpty());
    }

    void serviceAddressRules_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://sync.example.com/api/" << true;
        QTest::newRow("http to another host") << "http://sync.example.com" << false;
        // Plain http is allowed only to loopback addresses, while https is allowed to any host.
        QTest::newRow("http to loopback") << "http://127.0.0.1:8080" << true;
        QTest::newRow("http to localhost") << "http://localhost:8080" << true;
        QTest::newRow("http to loopback v6") << "http://[::1]:8080" << true;
        QTest::newRow("http to a local network") << "http://192.168.1.10" << false;
        // Credentials in the URL are refused even over https.
        QTest::newRow("credentials") << "https://ana:x@sync.example.com" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("no scheme") << "sync.example.com" << false;
    }

    void serviceAddressRules()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        QCOMPARE(ServiceAddress::isAllowed(QUrl(address)), allowed);
        // base() reads the address from this environment variable and must apply the same rules.
        // The variable is unset afterwards so it does not reach later rows.
        qputenv("NABRIO_SERVICE_URL", address.toUtf8());
        QCOMPARE(ServiceAddress::base().has_value(), allowed);
        qunsetenv("NABRIO_SERVICE_URL");
    }

    void endpointAppendsOneComponent_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("root") << "https://h.example" << "https://h.example/v1/sync";
        // Exactly one slash joins the base and the endpoint, whether or not the base ends in one.
        QTest::newRow("folder") << "https://h.example/api" << "https://h.example/api/v1/sync";
        QTest::newRow("folder with slash") << "https://h.example/api/" << "https://h.example/api/v1/sync";
    }

    void endpointAppendsOneComponent()
    {
        QFETCH(QString, base);
        QTEST(ServiceAddress::endpoint(QUrl(base), QStringLiteral("v1/sync")).toString(), "endpoint");
    }

    void redirectsStayOnTheService()
    {
        TestServer elsewhere;
        QVERIFY(elsewhere.start());
        FakeSyncService other;
        other.install(elsewhere);
        TestResponse moved = TestResponse::text("moved", 307);
        // A 307 pointing at another server must not be followed, so the second fake service sees
        // no request and nothing is merged.
        moved.headers.append({ "Location", elsewhere.url(QStringLiteral("/v1/sync")).toEncoded() });
        m_service.scripted = moved;
        bool merged = true;
        QVERIFY(syncOnce(&merged));
        QVERIFY(!merged);
        QVERIFY(elsewhere.requests().isEmpty());
    }

    void unreachableServiceChangesNothing()
    {
        TestServer closed;
        QVERIFY(closed.start());
        const QUrl address = closed.baseUrl();
        // Starting and then closing a server gives a local address that refuses connections.
        closed.close();
        m_sync = makeClient(address);
        bool merged = true;
        QVERIFY(syncOnce(&merged));
        QVERIFY(!merged);
        QVERIFY(m_sync->photos().isEmpty());
        // A connection failure still ends the run, and exchanged reports false.
        QVERIFY(!m_sync->isRunning());
    }

    void snapshotsReadBackAfterARestart()
    {
        QVERIFY(syncOnce());
        m_library.selected = m_other.id;
        m_library.libraries.insert(m_other.id, SyncEntries { { QStringLiteral("seen:movie-7"), SyncEntry {} } });
        QVERIFY(syncOnce());
        QCOMPARE(m_sync->photos().size(), 2);
        const QHash<QString, SyncEntries> photos = m_sync->photos();
        // Two exchanges stored one snapshot per playlist key. waitForWrites lets the file write
        // finish before the client is destroyed, and the new client must read the same snapshots
        // back.
        m_sync->waitForWrites();
        m_sync.reset();

        m_sync = makeClient();
        QCOMPARE(m_sync->photos(), photos);

        // Known identity: only the new mark goes, stamped now.
        m_library.selected = m_panel.id;
        SyncEntries library = m_library.libraries.value(m_panel.id);
        library.insert(QStringLiteral("later:movie-8"), mark(QStringLiteral("Otra")));
        m_library.libraries.insert(m_panel.id, library);
        // The time is read before the exchange. A mark that is new against a known snapshot is
        // stamped with the current time, so its stamp cannot be earlier.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(syncOnce());
        const QJsonObject sent = bodyOf(syncRequests().last()).value("entries").toObject();
        QCOMPARE(sent.keys(), QStringList({ "later:movie-8" }));
        QVERIFY(sent.value("later:movie-8").toObject().value("t").toInteger() >= before);
    }

    void unreadableFileStartsEmpty_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("not json") << QByteArray("{ roto");
        QTest::newRow("array") << QByteArray("[]");
        // A single entry without a stamp makes the whole file unreadable, not just that entry.
        QTest::newRow("entry without a stamp") << QByteArray(R"({"k":{"fav:1":{"title":"x"}}})");
    }

    void unreadableFileStartsEmpty()
    {
        QFETCH(QByteArray, file);
        QFile out(photosPath());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        QVERIFY(SyncManager::readPhotos(photosPath()).isEmpty());
    }

    void deviceIDIsMadeOnceAndKept()
    {
        // An empty snapshot path and no service: only the device ID kept in settings is under test
        // here.
        SyncManager first(SyncManager::Options { std::nullopt, QString(), m_timers.factory() });
        const QString id = first.deviceID();
        QVERIFY(!QUuid::fromString(id).isNull());
        SyncManager second(SyncManager::Options { std::nullopt, QString(), m_timers.factory() });
        // The second client reads the ID the first one stored in QSettings instead of making a new
        // one.
        QCOMPARE(second.deviceID(), id);
        QCOMPARE(QSettings().value(QStringLiteral("nabrio.sync.deviceID")).toString(), id);
    }
};

QTEST_GUILESS_MAIN(SyncManagerTest)
#include "tst_syncmanager.moc"
