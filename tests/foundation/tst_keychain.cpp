#include "foundation/Keychain.h"

#include <QTest>
#include <QUuid>

// Runs every case against the in-memory store and against the system keyring
// (Secret Service on the test's private D-Bus session).
class KeychainTest : public QObject
{
    Q_OBJECT

private:
    void useBackend(const QString &kind)
    {
        if (kind == QLatin1String("memory")) {
            Keychain::setBackend(std::make_shared<MemoryKeychain>());
            return;
        }
        auto system = std::make_shared<SecretServiceKeychain>();
        const QString probe = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (!system->write(probe, "probe")) {
            if (qEnvironmentVariableIsSet("NABRIO_REQUIRE_KEYRING"))
                QFAIL("the system keyring is required here but cannot be written");
            QSKIP("no Secret Service keyring on this session");
        }
        system->remove(probe);
        Keychain::setBackend(system);
    }

    static QString account() { return QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

    void addBackends()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("memory") << QStringLiteral("memory");
        QTest::newRow("secret service") << QStringLiteral("system");
    }

private Q_SLOTS:
    void cleanup() { Keychain::setBackend(nullptr); }

    void roundTrip_data() { addBackends(); }
    void roundTrip()
    {
        QFETCH(QString, kind);
        useBackend(kind);
        const QString name = account();
        QVERIFY(Keychain::set(QStringLiteral("contraseña+/&#"), name));
        QCOMPARE(Keychain::get(name), std::optional<QString>(QStringLiteral("contraseña+/&#")));
        QVERIFY(Keychain::remove(name));
        QCOMPARE(Keychain::get(name), std::nullopt);
    }

    void secondSetReplacesTheFirst_data() { addBackends(); }
    void secondSetReplacesTheFirst()
    {
        QFETCH(QString, kind);
        useBackend(kind);
        const QString name = account();
        QVERIFY(Keychain::set(QStringLiteral("one"), name));
        QVERIFY(Keychain::set(QStringLiteral("two"), name));
        QCOMPARE(Keychain::get(name), std::optional<QString>(QStringLiteral("two")));
        QVERIFY(Keychain::remove(name));
        QVERIFY(!Keychain::remove(name));
    }

    void deletingAMissingItemFails_data() { addBackends(); }
    void deletingAMissingItemFails()
    {
        QFETCH(QString, kind);
        useBackend(kind);
        QVERIFY(!Keychain::remove(account()));
        QCOMPARE(Keychain::get(account()), std::nullopt);
    }

    void bytesThatAreNotUtf8GiveNothing_data() { addBackends(); }
    void bytesThatAreNotUtf8GiveNothing()
    {
        QFETCH(QString, kind);
        useBackend(kind);
        const QString name = account();
        QVERIFY(Keychain::backend().write(name, QByteArray("\xff\xfe\x80", 3)));
        QCOMPARE(Keychain::get(name), std::nullopt);
        Keychain::remove(name);
    }
};

QTEST_GUILESS_MAIN(KeychainTest)
#include "tst_keychain.moc"
