// The engine's two files: the download settings and the list of downloads.
#include "DownloadTestSupport.h"

#include "downloads/DownloadsFile.h"
#include "foundation/JSONStore.h"
#include "foundation/Localized.h"
#include "model/PanelStreamAddress.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

class TestDownloadFiles : public QObject
{
    Q_OBJECT

private:
    static QStringList movedAside(const QString &folder, const QString &name)
    {
        // Matches any file named after the given name plus ".bad-" and any suffix; folders are
        // ignored.
        return QDir(folder).entryList({ name + QStringLiteral(".bad-*") }, QDir::Files);
    }

    static DownloadRecord fullRecord()
    {
        // Sets every optional field, so the round trip and the key count cover them all.
        DownloadRecord record = makeEpisode(QStringLiteral("Faro"), 2, 5, DownloadRecord::State::failed, 7);
        record.subtitle = QStringLiteral("La tormenta");
        record.logo = QUrl(QStringLiteral("http://img.example/faro.jpg"));
        record.posterFile = record.fileName + QStringLiteral(".poster");
        record.episodeName = QStringLiteral("La tormenta");
        record.durationSeconds = 2712.5;
        // Larger than 4,294,967,295, so it only survives if sizes are kept as 64-bit numbers.
        record.totalBytes = 5'000'000'000;
        record.receivedBytes = 1'234'567;
        record.errorText = QStringLiteral("El servidor ya no tiene este archivo.");
        record.errorTitle = QStringLiteral("Archivo no encontrado");
        record.finishedAt = QDateTime(QDate(2026, 3, 6), QTime(8, 30, 15), Qt::UTC);
        record.smart = true;
        record.pendingDeletion = true;
        // The explicit length of 9 keeps the embedded NUL and the 0xff byte, so binary data must
        // round-trip.
        record.resumeData = QByteArray("\x00\x01binary\xff", 9);
        record.retryCount = 2;
        record.log = QList<DownloadLogEntry> { { QDateTime(QDate(2026, 3, 5), QTime(10, 7, 1), Qt::UTC), QStringLiteral("Añadida a la cola.") },
            { QDateTime(QDate(2026, 3, 5), QTime(10, 9, 0), Qt::UTC), QStringLiteral("ERROR · Archivo no encontrado") } };
        return record;
    }

private Q_SLOTS:
    void initTestCase() { Localized::setCurrent(AppLanguage::spanish); }

    void readsPreferencesTolerantly_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("simultaneous");
        QTest::addColumn<int>("episodesAhead");
        QTest::addColumn<double>("limitGB");
        QTest::addColumn<bool>("smartEnabled");

        QTest::newRow("one key, the rest defaults") << QByteArray(R"({"simultaneous": 3})") << 3 << 2 << 20.0 << true;
        // One key of the wrong type rejects the whole file, so even the valid smartEnabled false
        // is dropped.
        QTest::newRow("a key as text makes it all defaults") << QByteArray(R"({"simultaneous": "3", "smartEnabled": false})") << 2 << 2 << 20.0 << true;
        QTest::newRow("not JSON") << QByteArray("{simultaneous") << 2 << 2 << 20.0 << true;
        QTest::newRow("every key") << QByteArray(R"({"smartEnabled": false, "episodesAhead": 4, "deleteWatched": false, "simultaneous": 1, "limitGB": 50.5, "wifiOnly": false})")
                                   << 1 << 4 << 50.5 << false;
        // Together with the next row this shows the ranges: simultaneous 1 to 3, episodesAhead 1
        // to 5 and limitGB 5 to 500.
        QTest::newRow("clamped above") << QByteArray(R"({"simultaneous": 9, "episodesAhead": 12, "limitGB": 100000})") << 3 << 5 << 500.0 << true;
        QTest::newRow("clamped below") << QByteArray(R"({"simultaneous": 0, "episodesAhead": -1, "limitGB": 0.5})") << 1 << 1 << 5.0 << true;
    }
    void readsPreferencesTolerantly()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, simultaneous);
        QFETCH(int, episodesAhead);
        QFETCH(double, limitGB);
        QFETCH(bool, smartEnabled);

        EngineFixture fixture;
        fixture.writeFile(QStringLiteral("download-settings.json"), file);
        // Restarted after the write so the new engine reads the file.
        fixture.start();
        const DownloadPreferences &read = fixture.engine().preferences();
        QCOMPARE(read.simultaneous, simultaneous);
        QCOMPARE(read.episodesAhead, episodesAhead);
        QCOMPARE(read.limitGB, limitGB);
        QCOMPARE(read.smartEnabled, smartEnabled);
        // What is in force is what the file says from now on.
        if (read != DownloadPreferences {})
            QCOMPARE(DownloadPreferences::fromJson(QJsonDocument::fromJson(fixture.readFile(QStringLiteral("download-settings.json"))).object()),
                std::optional(read));
    }

    void equalPreferencesWriteAndStartNothing()
    {
        EngineFixture fixture;
        fixture.seed({ makeRecord(QStringLiteral("movie-1"), DownloadRecord::State::queued) });
        QSignalSpy changes(&fixture.engine(), &DownloadManager::preferencesChanged);

        // Reading the files starts nothing: the reconciliation does, once.
        QVERIFY(fixture.starter->begun.isEmpty());
        // Equal to the current preferences, so nothing is written, signalled or started.
        fixture.engine().setPreferences(DownloadPreferences {});
        QVERIFY(!QFile::exists(fixture.dataFolder() + QStringLiteral("/download-settings.json")));
        QVERIFY(fixture.starter->begun.isEmpty());
        QCOMPARE(changes.size(), 0);

        DownloadPreferences more;
        more.simultaneous = 3;
        // One more simultaneous slot lets the queued movie begin right away.
        fixture.engine().setPreferences(more);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(fixture.starter->begun, QStringList { recordID(QStringLiteral("movie-1")) });
        QVERIFY(fixture.readFile(QStringLiteral("download-settings.json")).contains("\"simultaneous\": 3"));

        DownloadPreferences tooMany = more;
        tooMany.simultaneous = 40;
        // 40 is clamped to 3, which equals the current value, so no signal follows and changes
        // stays at 1.
        fixture.engine().setPreferences(tooMany);
        QCOMPARE(fixture.engine().preferences().simultaneous, 3);
        QCOMPARE(changes.size(), 1);
    }

    void recordsRoundTrip_data()
    {
        QTest::addColumn<DownloadRecord>("record");
        QTest::newRow("every field") << fullRecord();
        QTest::newRow("no optional field") << makeRecord(QStringLiteral("movie-3"), DownloadRecord::State::queued);
    }
    void recordsRoundTrip()
    {
        QFETCH(DownloadRecord, record);
        QCOMPARE(DownloadRecord::fromJson(record.toJson()), std::optional(record));

        EngineFixture fixture;
        fixture.seed({ record });
        QCOMPARE(fixture.engine().records(), QList<DownloadRecord> { record });
        // Saved and reread by a fresh engine, so the record survives a real write and read, not
        // only the in-memory round trip.
        fixture.engine().save();
        fixture.start();
        QCOMPARE(fixture.engine().records(), QList<DownloadRecord> { record });
    }

    void writesTheFieldsUnderTheirNames()
    {
        const QJsonObject json = fullRecord().toJson();
        QCOMPARE(json.value(QStringLiteral("state")).toString(), QStringLiteral("failed"));
        QCOMPARE(json.value(QStringLiteral("kind")).toString(), QStringLiteral("series"));
        // Written upper-case and without braces, though testPlaylistID parses it from lower-case
        // text.
        QCOMPARE(json.value(QStringLiteral("playlistID")).toString(), QStringLiteral("6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B"));
        QCOMPARE(json.value(QStringLiteral("finishedAt")).toString(), QStringLiteral("2026-03-06T08:30:15Z"));
        QCOMPARE(json.value(QStringLiteral("resumeData")).toString(), QString::fromLatin1(QByteArray("\x00\x01binary\xff", 9).toBase64()));
        // fullRecord sets every field, so this counts every key a record can write.
        QCOMPARE(json.size(), 28);
        // An absent optional field writes no key at all.
        QVERIFY(!makeRecord(QStringLiteral("movie-3"), DownloadRecord::State::queued).toJson().contains(QStringLiteral("log")));
    }

    void oneBadElementCostsOnlyItself_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        // Undefined stands for removing the key rather than setting it.
        QTest::newRow("no smart flag") << "smart" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("unknown state") << "state" << QJsonValue(QStringLiteral("stalled"));
        QTest::newRow("unknown kind") << "kind" << QJsonValue(QStringLiteral("tv"));
        QTest::newRow("size as text") << "totalBytes" << QJsonValue(QStringLiteral("12"));
        // File names must be a single plain name: no folders, either slash, "..", NUL or empty
        // text.
        QTest::newRow("file name climbing out") << "fileName" << QJsonValue(QStringLiteral("../../.bashrc"));
        QTest::newRow("file name with a folder") << "fileName" << QJsonValue(QStringLiteral("sub/file.mp4"));
        QTest::newRow("file name with a backslash") << "fileName" << QJsonValue(QStringLiteral("sub\\file.mp4"));
        QTest::newRow("poster two dots") << "posterFile" << QJsonValue(QStringLiteral(".."));
        QTest::newRow("file name with NUL") << "fileName" << QJsonValue(QStringLiteral("a") + QChar(0) + QStringLiteral(".mp4"));
        QTest::newRow("empty file name") << "fileName" << QJsonValue(QString());
        QTest::newRow("log not a list") << "log" << QJsonValue(QStringLiteral("line"));
        QTest::newRow("resume data not Base64") << "resumeData" << QJsonValue(QStringLiteral("%%%"));
    }
    void oneBadElementCostsOnlyItself()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);

        const DownloadRecord first = makeRecord(QStringLiteral("movie-1"), DownloadRecord::State::done);
        const DownloadRecord third = makeRecord(QStringLiteral("movie-3"), DownloadRecord::State::queued);
        // The bad record sits between two good ones, so reading must carry on past it.
        QJsonObject bad = makeRecord(QStringLiteral("movie-2"), DownloadRecord::State::done).toJson();
        if (value.isUndefined())
            bad.remove(key);
        else
            bad.insert(key, value);

        EngineFixture fixture;
        fixture.writeFile(QStringLiteral("downloads.json"), QJsonDocument(QJsonArray { first.toJson(), bad, third.toJson() }).toJson());
        fixture.start();
        // The extra parentheses keep the braced list's comma from splitting the macro's arguments.
        QCOMPARE(fixture.engine().records(), (QList<DownloadRecord> { first, third }));
        // The original is kept aside, and the readable part is on disk at once.
        QCOMPARE(movedAside(fixture.dataFolder(), QStringLiteral("downloads.json")).size(), 1);
        // The rewritten list is readable, so a second start moves nothing further aside.
        fixture.start();
        QCOMPARE(fixture.engine().records().size(), 2);
        QCOMPARE(movedAside(fixture.dataFolder(), QStringLiteral("downloads.json")).size(), 1);
    }

    void listIsWrittenInTheSharedLayout()
    {
        const auto shared = [](const QList<DownloadRecord> &records) {
            QJsonArray array;
            for (const DownloadRecord &record : records)
                array.append(record.toJson());
            return JSONStore::encode(array);
        };
        // Only encode is used, so no path is needed.
        DownloadsFile file(QString {});
        QCOMPARE(file.encode({}), shared({}));
        QList<DownloadRecord> records { fullRecord(), makeRecord(QStringLiteral("movie-3"), DownloadRecord::State::queued) };
        QCOMPARE(file.encode(records), shared(records));
        // A changed record is written anew, a removed one is gone.
        records[1].state = DownloadRecord::State::done;
        // log holds a value here because fullRecord set it.
        records[0].log->append({ QDateTime(QDate(2026, 3, 7), QTime(9, 0), Qt::UTC), QStringLiteral("Pausada.") });
        QCOMPARE(file.encode(records), shared(records));
        records.removeFirst();
        QCOMPARE(file.encode(records), shared(records));
    }

    void savesOfOneTurnAreWrittenAtItsEnd()
    {
        EngineFixture fixture;
        const QString path = fixture.dataFolder() + QStringLiteral("/downloads.json");
        fixture.engine().download(movieRequest(QStringLiteral("movie-1")));
        fixture.engine().download(movieRequest(QStringLiteral("movie-2")));
        // Neither download has been written yet; the save waits for the event loop, which
        // QTRY_VERIFY runs.
        QVERIFY(!QFile::exists(path));
        QTRY_VERIFY(QFile::exists(path));
        // Both downloads land in one write.
        QCOMPARE(QJsonDocument::fromJson(fixture.readFile(QStringLiteral("downloads.json"))).array().size(), 2);

        // A save still waiting is written when the engine goes.
        fixture.engine().remove(recordID(QStringLiteral("movie-1")));
        // Destroying the old engine writes the pending removal, so the new engine reads one
        // record.
        fixture.start();
        QCOMPARE(fixture.engine().records().size(), 1);
    }

    void unreadableListIsMovedAsideAndEmpty()
    {
        EngineFixture fixture;
        fixture.writeFile(QStringLiteral("downloads.json"), "{\"not\": \"a list\"}");
        fixture.start();
        QVERIFY(fixture.engine().records().isEmpty());
        QCOMPARE(movedAside(fixture.dataFolder(), QStringLiteral("downloads.json")).size(), 1);
    }

    void noPanelPasswordReachesTheFile()
    {
        EngineFixture fixture;
        Playlist panel;
        panel.id = testPlaylistID();
        panel.kind = PlaylistKind::xtream;
        panel.username = QStringLiteral("ana");
        // A panel playlist with a username and a stored password, so the engine has credentials it
        // could write into the address.
        fixture.link->playlists = { panel };
        fixture.link->passwords.insert(panel.id, QStringLiteral("secreta"));
        fixture.start();

        fixture.engine().download(movieRequest(QStringLiteral("movie-42")));
        // readFile flushes, so the record just added is on disk.
        const QByteArray file = fixture.readFile(QStringLiteral("downloads.json"));
        // The host stays in the saved address, while the password and the user path segment do
        // not.
        QVERIFY(file.contains("panel.example:8080"));
        QVERIFY(!file.contains("secreta"));
        QVERIFY(!file.contains("/ana/"));

        // Where it is used, the address is whole again.
        const DownloadRecord record = *fixture.engine().record(recordID(QStringLiteral("movie-42")));
        QVERIFY(PanelStreamAddress::holdsPlaceholder(record.remoteURL));
        // mediaItem puts the credentials back from the link's playlist and password.
        QCOMPARE(fixture.engine().mediaItem(record).directURL->url(), QUrl(QStringLiteral("http://panel.example:8080/movie/ana/secreta/42.mkv")));
    }

    void listPlaylistAddressesStayAsGiven()
    {
        // A list playlist's address cannot be rebuilt, so it is kept whole.
        EngineFixture fixture;
        // Here the link lists no playlists at all, unlike noPanelPasswordReachesTheFile.
        fixture.engine().download(movieRequest(QStringLiteral("movie-42")));
        QCOMPARE(fixture.engine().record(recordID(QStringLiteral("movie-42")))->remoteURL,
            QUrl(QStringLiteral("http://panel.example:8080/movie/ana/secreta/42.mkv")));
    }
};

// Same GUI-less entry point as the artwork tests; the moc include serves the Q_OBJECT class
// defined here.
QTEST_GUILESS_MAIN(TestDownloadFiles)
#include "tst_downloadfiles.moc"
