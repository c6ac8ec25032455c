#include "foundation/AppPaths.h"
#include "foundation/JSONStore.h"
#include "foundation/Notifications.h"
#include "foundation/Platform.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

class JSONStoreTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;

private Q_SLOTS:
    void dataFolderComesFromTheEnvironmentAndIsPrivate()
    {
        QCOMPARE(AppPaths::folder(), QDir::cleanPath(m_data.path()));
        QVERIFY(QFileInfo(AppPaths::folder()).isDir());
        QCOMPARE(AppPaths::file(QStringLiteral("settings.json")), AppPaths::folder() + QStringLiteral("/settings.json"));
    }

    void newFolderIsCreatedOwnerOnly()
    {
        QTemporaryDir parent;
        const QString target = parent.filePath(QStringLiteral("a/b/NabrioIPTVPlayer"));
        QVERIFY(AppPaths::createPrivateFolder(target));
        QVERIFY(QFileInfo(target).isDir());
        QCOMPARE(QFileInfo(target).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
    }

    void encoderSortsKeysAndPrettyPrints()
    {
        const QJsonObject object{{"zeta", 1}, {"alpha", QJsonArray{1, 2}}, {"mid", "x"}};
        const QByteArray text = JSONStore::encode(object);
        QVERIFY(text.indexOf("\"alpha\"") < text.indexOf("\"mid\""));
        QVERIFY(text.indexOf("\"mid\"") < text.indexOf("\"zeta\""));
        QVERIFY(text.contains('\n'));
    }

    void writeIsAtomicAndReadable()
    {
        const QString path = AppPaths::file(QStringLiteral("x/state.json"));
        QVERIFY(JSONStore::write(path, QJsonObject{{"a", 1}}));
        QCOMPARE(JSONStore::read(path)->toObject().value("a").toInt(), 1);
        QVERIFY(JSONStore::write(path, QJsonArray{1, 2, 3}));
        QCOMPARE(JSONStore::read(path)->toArray().size(), 3);
        // No temporary files are left beside it.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{"state.json"});
    }

    void failedWriteKeepsTheOldFile()
    {
        const QString folder = AppPaths::file(QStringLiteral("readonly"));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/keep.json");
        QVERIFY(JSONStore::write(path, QJsonObject{{"v", 1}}));
        // A path whose parent is a file cannot be written; the existing file stays whole.
        QVERIFY(!JSONStore::write(path + QStringLiteral("/child.json"), QJsonObject{{"v", 2}}));
        QCOMPARE(JSONStore::read(path)->toObject().value("v").toInt(), 1);
    }

    void unreadableFilesGiveNothing()
    {
        const QString path = AppPaths::file(QStringLiteral("broken.json"));
        QVERIFY(JSONStore::writeBytes(path, "{\"a\": [1, 2"));
        QVERIFY(!JSONStore::read(path));
        QVERIFY(!JSONStore::read(AppPaths::file(QStringLiteral("missing.json"))));
    }

    void removeDeletesFilesAndFoldersAndIgnoresErrors()
    {
        const QString folder = AppPaths::file(QStringLiteral("gone"));
        QVERIFY(JSONStore::write(folder + QStringLiteral("/a.json"), QJsonObject{}));
        JSONStore::remove(folder);
        QVERIFY(!QFileInfo::exists(folder));
        JSONStore::remove(folder); // already gone: no error
    }

    void datesAreIsoInWholeSeconds()
    {
        const QDateTime date(QDate(2026, 3, 5), QTime(10, 0, 0, 750), QTimeZone::utc());
        QCOMPARE(JSONStore::dateText(date), QStringLiteral("2026-03-05T10:00:00Z"));
        QCOMPARE(JSONStore::dateFromText(QStringLiteral("2026-03-05T10:00:00Z")), std::optional<QDateTime>(date.addMSecs(-750)));
        QCOMPARE(JSONStore::dateFromText(QStringLiteral("2026-03-05T11:00:00+01:00"))->toUTC(), date.addMSecs(-750));
        QVERIFY(!JSONStore::dateFromText(QStringLiteral("yesterday")));
    }

    // Files from elsewhere may carry fractions of a second; a date keeps only what its file will hold
    // once written back, so what was read equals what is read again.
    void datesReadWithAFractionKeepWholeSeconds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("milliseconds") << "2026-03-05T10:00:00.750Z" << "2026-03-05T10:00:00Z";
        QTest::newRow("offset") << "2024-01-01T00:00:00.250+02:00" << "2023-12-31T22:00:00Z";
        QTest::newRow("before 1970") << "1969-12-31T23:59:59.500Z" << "1969-12-31T23:59:59Z";
        QTest::newRow("whole seconds") << "2026-03-05T10:00:59Z" << "2026-03-05T10:00:59Z";
    }

    void datesReadWithAFractionKeepWholeSeconds()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        const std::optional<QDateTime> read = JSONStore::dateFromText(text);
        QVERIFY(read);
        QCOMPARE(read->time().msec(), 0);
        QCOMPARE(JSONStore::dateText(*read), written);
        QCOMPARE(JSONStore::dateFromText(JSONStore::dateText(*read)), read);
    }

    // A date from outside (a sync stamp, a panel's expiry) may lie beyond what the text form holds;
    // written as an empty text it would make the whole file that holds it unreadable.
    void datesBeyondTheTextFormAreWrittenAtItsLimits_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("year 10000") << qint64(253402300800) << "9999-12-31T23:59:59Z";
        QTest::newRow("millions of years ahead") << qint64(9'000'000'000'000) << "9999-12-31T23:59:59Z";
        QTest::newRow("before year 1") << qint64(-62135596801) << "0001-01-01T00:00:00Z";
        QTest::newRow("last second of year 9999") << qint64(253402300799) << "9999-12-31T23:59:59Z";
        QTest::newRow("first second of year 1") << qint64(-62135596800) << "0001-01-01T00:00:00Z";
    }

    void datesBeyondTheTextFormAreWrittenAtItsLimits()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, expected);
        const QString text = JSONStore::dateText(QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()));
        QCOMPARE(text, expected);
        QVERIFY(JSONStore::dateFromText(text));
    }

    void notificationsReachTheirSignals()
    {
        auto &hub = Notifications::instance();
        QSignalSpy add(&hub, &Notifications::addPlaylistRequested);
        QSignalSpy refresh(&hub, &Notifications::refreshRequested);
        QSignalSpy focus(&hub, &Notifications::focusSearchRequested);
        hub.post(QStringLiteral("NabrioIPTVPlayer.addPlaylist"));
        hub.post(QStringLiteral("NabrioIPTVPlayer.refresh"));
        hub.post(QStringLiteral("NabrioIPTVPlayer.focusSearch"));
        hub.post(QStringLiteral("something.else"));
        QCOMPARE(add.count(), 1);
        QCOMPARE(refresh.count(), 1);
        QCOMPARE(focus.count(), 1);
    }

    void platformWithoutDesktopOffersNothing()
    {
        struct Cancelling : PlatformServices {
            std::optional<QString> chooseFile(const QString &, const QStringList &) override { return std::nullopt; }
        };
        QCOMPARE(Platform::chooseFile(QStringLiteral("x"), {}), std::nullopt);
        QVERIFY(!Platform::openUrl(QUrl(QStringLiteral("https://example.org/"))));
        Platform::setServices(std::make_shared<Cancelling>());
        QCOMPARE(Platform::chooseFile(QStringLiteral("x"), {}), std::nullopt);
        QVERIFY(!Platform::openUrl(QUrl(QStringLiteral("https://example.org/"))));
        Platform::setServices(nullptr);
        QCOMPARE(Platform::biometryName(), std::nullopt);
        std::optional<bool> outcome;
        Platform::authenticate(QStringLiteral("x"), [&outcome](bool ok) { outcome = ok; });
        QCOMPARE(outcome, std::optional<bool>(false));
        Platform::setServices(std::make_shared<Cancelling>());
        QCOMPARE(Platform::biometryName(), std::nullopt);
        outcome.reset();
        Platform::authenticate(QStringLiteral("x"), [&outcome](bool ok) { outcome = ok; });
        QCOMPARE(outcome, std::optional<bool>(false));
        Platform::setServices(nullptr);
    }
};

QTEST_GUILESS_MAIN(JSONStoreTest)
#include "tst_jsonstore.moc"
