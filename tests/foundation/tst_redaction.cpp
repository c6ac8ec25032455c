#include "foundation/Redaction.h"

#include <QTest>

class RedactionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Redaction::clearSecretsForTesting(); }

    void masksCredentials_data()
    {
        QTest::addColumn<QStringList>("secrets");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        QTest::newRow("live path") << QStringList{}
            << "http://panel.example:8080/live/juan/s3cret/1234.ts"
            << "http://panel.example:8080/live/***/***/1234.ts";
        QTest::newRow("movie path") << QStringList{}
            << "http://panel.example/movie/juan/s3cret/77.mkv"
            << "http://panel.example/movie/***/***/77.mkv";
        QTest::newRow("series path") << QStringList{}
            << "http://panel.example/series/juan/s3cret/9.mp4"
            << "http://panel.example/series/***/***/9.mp4";
        QTest::newRow("timeshift path") << QStringList{}
            << "http://panel.example/timeshift/juan/s3cret/60/2026-03-05:10-00/5.ts"
            << "http://panel.example/timeshift/***/***/60/2026-03-05:10-00/5.ts";
        QTest::newRow("percent-encoded slash in the password") << QStringList{}
            << "http://panel.example/live/juan/a%2Fb%3Fc/1.m3u8"
            << "http://panel.example/live/***/***/1.m3u8";
        QTest::newRow("password in a query") << QStringList{}
            << "http://panel.example/player_api.php?username=juan&password=s3cret&action=get_live_streams"
            << "http://panel.example/player_api.php?username=***&password=***&action=get_live_streams";
        QTest::newRow("token and key") << QStringList{}
            << "https://cdn.example/x.m3u8?token=abc123&api_key=zzz&lang=es"
            << "https://cdn.example/x.m3u8?token=***&api_key=***&lang=es";
        QTest::newRow("user info") << QStringList{}
            << "http://juan:s3cret@panel.example/list.m3u"
            << "http://***@panel.example/list.m3u";
        QTest::newRow("registered secret without /live/") << QStringList{"juan", "s3cret"}
            << "http://panel.example:8080/juan/s3cret/1234"
            << "http://panel.example:8080/***/***/1234";
        QTest::newRow("registered secret in an error text") << QStringList{"p+ss&word"}
            << "El servidor rechazó p+ss&word y p%2Bss%26word"
            << "El servidor rechazó *** y ***";
        QTest::newRow("harmless text unchanged") << QStringList{}
            << "http://example.com/stream/1.ts?quality=hd"
            << "http://example.com/stream/1.ts?quality=hd";
    }

    void masksCredentials()
    {
        QFETCH(QStringList, secrets);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        for (const QString &secret : secrets)
            Redaction::registerSecret(secret);
        QCOMPARE(Redaction::redact(input), expected);
    }

    void ignoresSecretsTooShortToMask()
    {
        Redaction::registerSecret(QStringLiteral("a"));
        Redaction::registerSecret(QString());
        QCOMPARE(Redaction::redact(QStringLiteral("a banana")), QStringLiteral("a banana"));
    }
};

QTEST_GUILESS_MAIN(RedactionTest)
#include "tst_redaction.moc"
