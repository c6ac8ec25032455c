/*
 * Tests the parental PIN helpers and the attempt guard against keychain backends that can be
 * swapped. The pure functions are checked through data rows: digit cleaning, constant-time
 * equality and the wait table. Storing and matching go through Keychain's global backend. Each
 * test installs its own backend, and cleanup() resets it afterwards. The system-keyring round trip
 * is skipped when the session cannot write, unless an environment variable demands it. The guard
 * is driven by an injected clock lambda, so its countdown can be stepped without sleeping.
 */
#include "foundation/Keychain.h"
#include "maintenance/ParentalPin.h"

#include <QTest>
#include <QUuid>

using namespace std::chrono_literals;

// A keyring that refuses every write, as one with no Secret Service or a locked collection does.
class RefusingKeychain final : public KeychainBackend
{
public:
    // Refusing every write and finding nothing on read lets the test check two things: store()
    // reports the refusal, and matches() finds nothing afterwards.
    bool write(const QString &, const QByteArray &) override { return false; }
    std::optional<QByteArray> read(const QString &) override { return std::nullopt; }
    bool remove(const QString &) override { return false; }
};

class ParentalPinTest : public QObject
{
    Q_OBJECT

    static QString pinAccount() { return QString::fromLatin1(Keychain::parentalPinAccount); }

private Q_SLOTS:
    // Runs after each test function and clears the backend that test installed, so no backend
    // carries over into the next test.
    void cleanup() { Keychain::setBackend(nullptr); }

    void cleanKeepsTheFirstEightDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits") << "1234" << "1234";
        QTest::newRow("letters, spaces and signs") << "1a2 3-4.+b" << "1234";
        QTest::newRow("only letters") << "abcd" << "";
        // Twelve digits shrink to the first eight. The cut is made after non-digits are dropped,
        // as the next row shows with ten digits split by dashes.
        QTest::newRow("twelve digits pasted") << "123456789012" << "12345678";
        QTest::newRow("digits after noise past the eighth") << "12-34-56-78-90" << "12345678";
        QTest::newRow("empty") << "" << "";
    }
    void cleanKeepsTheFirstEightDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(ParentalPin::clean(typed), kept);
    }

    void constantTimeComparison_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same") << "1234" << "1234" << true;
        QTest::newRow("last digit differs") << "1234" << "1235" << false;
        // A length difference in either order must compare unequal, so a prefix of the right PIN
        // never counts as a match.
        QTest::newRow("prefix") << "1234" << "12345" << false;
        QTest::newRow("longer first") << "12345" << "1234" << false;
        // Two empty strings compare equal here, yet matches() still refuses an empty entry when no
        // PIN is stored.
        QTest::newRow("both empty") << "" << "" << true;
    }
    void constantTimeComparison()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, equal);
        QCOMPARE(ParentalPin::equalInConstantTime(a, b), equal);
    }

    void matchesOnlyTheStoredPIN()
    {
        // A fresh in-memory backend keeps this test away from the real keyring and from anything
        // stored by earlier tests.
        auto keychain = std::make_shared<MemoryKeychain>();
        Keychain::setBackend(keychain);
        // Without a stored PIN nothing matches, not even an empty entry.
        QVERIFY(!ParentalPin::matches(QStringLiteral("1234")));
        QVERIFY(!ParentalPin::matches(QString()));
        QVERIFY(ParentalPin::store(QStringLiteral("1234")));
        QVERIFY(ParentalPin::matches(QStringLiteral("1234")));
        QVERIFY(!ParentalPin::matches(QStringLiteral("12345")));
        // A new PIN replaces the old one.
        QVERIFY(ParentalPin::store(QStringLiteral("87654321")));
        QVERIFY(ParentalPin::matches(QStringLiteral("87654321")));
        QVERIFY(!ParentalPin::matches(QStringLiteral("1234")));
    }

    void refusedWriteIsReported()
    {
        Keychain::setBackend(std::make_shared<RefusingKeychain>());
        QVERIFY(!ParentalPin::store(QStringLiteral("1234")));
        QVERIFY(!ParentalPin::matches(QStringLiteral("1234")));
    }

    void roundTripThroughTheSystemKeyring()
    {
        // The probe write under a random account name shows whether this session has a writable
        // Secret Service before any PIN is stored. The probe is removed right after.
        auto system = std::make_shared<SecretServiceKeychain>(QStringLiteral("NabrioIPTVPlayerTest"));
        const QString probe = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (!system->write(probe, "probe")) {
            // When this variable is set, a missing keyring fails the test instead of skipping it.
            if (qEnvironmentVariableIsSet("NABRIO_REQUIRE_KEYRING"))
                QFAIL("the system keyring is required here but cannot be written");
            QSKIP("no Secret Service keyring on this session");
        }
        system->remove(probe);
        Keychain::setBackend(system);
        QVERIFY(ParentalPin::store(QStringLiteral("246810")));
        // Reads the raw keychain value under the PIN account, showing the PIN is kept as the given
        // digit string.
        QCOMPARE(Keychain::get(pinAccount()).value_or(QString()), QStringLiteral("246810"));
        QVERIFY(ParentalPin::matches(QStringLiteral("246810")));
        QVERIFY(!ParentalPin::matches(QStringLiteral("2468")));
        // The entry is removed directly, bypassing ParentalPin. The next match must still fail, so
        // matches() reads the keychain each time it is called.
        QVERIFY(Keychain::remove(pinAccount()));
        QVERIFY(!ParentalPin::matches(QStringLiteral("246810")));
    }

    void waitAfterRepeatedFailures_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("one") << 1 << qint64(0);
        QTest::newRow("four") << 4 << qint64(0);
        // From the fifth failure the wait doubles from 30 s, that is 30 × 2^(failures − 5). Nine
        // failures give 30 × 16 = 480 s. Ten would give 960 s and are held at the 900 s cap.
        QTest::newRow("five") << 5 << qint64(30);
        QTest::newRow("six") << 6 << qint64(60);
        QTest::newRow("seven") << 7 << qint64(120);
        QTest::newRow("nine") << 9 << qint64(480);
        QTest::newRow("ten, capped") << 10 << qint64(900);
        QTest::newRow("forty, capped") << 40 << qint64(900);
    }
    void waitAfterRepeatedFailures()
    {
        QFETCH(int, failures);
        QFETCH(qint64, seconds);
        QCOMPARE(PinAttemptGuard::waitAfter(failures), std::chrono::milliseconds(seconds * 1000));
    }

    void guardFollowsItsClock()
    {
        std::chrono::milliseconds now = 1000ms;
        // The guard reads time only through this lambda, which captures now by reference, so
        // adding to now moves the guard's clock.
        PinAttemptGuard guard([&now] { return now; });
        for (int i = 0; i < 4; ++i) {
            guard.recordFailure();
            QCOMPARE(guard.remaining(), 0ms);
        }
        // The fifth failure starts a 30 s wait counted from the clock's value at that moment,
        // which is 1000 ms here.
        guard.recordFailure();
        QCOMPARE(guard.remaining(), 30s);
        now += 29s;
        QCOMPARE(guard.remaining(), 1s);
        now += 1s;
        QCOMPARE(guard.remaining(), 0ms);
        // Once the wait has run out, a sixth failure gives 60 s, so the failure count was kept
        // while the wait was running.
        guard.recordFailure();
        QCOMPARE(guard.remaining(), 60s);
        // A right PIN ends the run of failures: the next wrong one is free again.
        guard.recordSuccess();
        QCOMPARE(guard.remaining(), 0ms);
        guard.recordFailure();
        QCOMPARE(guard.remaining(), 0ms);
        // After recordSuccess the count restarts, so only the one failure since then is counted.
        QCOMPARE(guard.failures(), 1);
    }
};

QTEST_GUILESS_MAIN(ParentalPinTest)
#include "tst_parentalpin.moc"
