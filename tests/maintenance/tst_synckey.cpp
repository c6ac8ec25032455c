/*
 * Tests SyncKey, which derives a 64-character key from a playlist's identity. For Xtream panels
 * the server address is normalised first. Different spellings of one account therefore give one
 * key, while a different password, user, path case or scheme gives another. Remote lists are keyed
 * by their trimmed address without further normalisation, and local files and blank addresses get
 * no key. The expected keys are fixed constants, so any change to the hashed text or its order
 * fails here.
 */
#include "maintenance/SyncKey.h"

#include <QTest>

namespace {

// Builds an Xtream playlist where only server and user vary. The password is passed to key()
// separately.
Playlist panel(const QString &server, const QString &user = QStringLiteral("ana"))
{
    Playlist playlist;
    playlist.kind = PlaylistKind::xtream;
    playlist.serverURL = server;
    playlist.username = user;
    return playlist;
}

Playlist remote(const QString &address, PlaylistKind kind = PlaylistKind::remoteURL)
{
    Playlist playlist;
    playlist.kind = kind;
    playlist.sourceURLString = address;
    return playlist;
}

// SHA-256 of "kavrix-pair-4\nxtream\nhttp://panel.example.com:8080/iptv\nana\nsecreto".
const QString panelKey = QStringLiteral("b5591cf683f460dd8beca13555bc20a102e9f446f20bbf19de027ac419dbac61");

} // namespace

class SyncKeyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneKeyPerPanelAccount_data()
    {
        QTest::addColumn<QString>("server");
        QTest::newRow("as stored") << "http://panel.example.com:8080/iptv";
        // The host is folded to lower case, whereas the path keeps its case, as the path case row
        // below shows.
        QTest::newRow("host case") << "http://PANEL.Example.COM:8080/iptv";
        // A trailing player_api.php is removed in any letter case, and so is any query string.
        QTest::newRow("panel script") << "http://panel.example.com:8080/iptv/player_api.php";
        QTest::newRow("panel script in capitals") << "http://panel.example.com:8080/iptv/PLAYER_API.PHP";
        QTest::newRow("query") << "http://panel.example.com:8080/iptv?username=ana&password=x";
        QTest::newRow("script and query") << "http://panel.example.com:8080/iptv/player_api.php?action=x";
        QTest::newRow("trailing slashes") << "http://panel.example.com:8080/iptv//";
        QTest::newRow("blanks around") << "  http://panel.example.com:8080/iptv \n";
        // With no scheme, http is assumed.
        QTest::newRow("no scheme") << "panel.example.com:8080/iptv";
        QTest::newRow("scheme in capitals") << "HTTP://panel.example.com:8080/iptv";
    }

    void oneKeyPerPanelAccount()
    {
        QFETCH(QString, server);
        // The password goes into the hash, so it must be the one the panelKey constant was made
        // from.
        QCOMPARE(SyncKey::key(panel(server), QStringLiteral("secreto")), std::optional<QString>(panelKey));
    }

    void otherAccountsOtherKeys_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("other password") << "http://panel.example.com:8080/iptv" << "ana" << "otro";
        // The username is taken exactly as typed: a case change or a trailing blank both change
        // the key, unlike blanks around the server address.
        QTest::newRow("user case") << "http://panel.example.com:8080/iptv" << "Ana" << "secreto";
        QTest::newRow("user with a blank") << "http://panel.example.com:8080/iptv" << "ana " << "secreto";
        QTest::newRow("path case") << "http://panel.example.com:8080/IPTV" << "ana" << "secreto";
        // The scheme stays part of the identity, so the https form of the same host counts as a
        // different account.
        QTest::newRow("https") << "https://panel.example.com:8080/iptv" << "ana" << "secreto";
    }

    void otherAccountsOtherKeys()
    {
        QFETCH(QString, server);
        QFETCH(QString, user);
        QFETCH(QString, password);
        const std::optional<QString> key = SyncKey::key(panel(server, user), password);
        QVERIFY(key);
        QCOMPARE(key->size(), 64);
        QVERIFY(*key != panelKey);
    }

    void normalizedServer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normal");
        // The default port for the scheme is dropped, and the trailing slash goes with it.
        QTest::newRow("default http port") << "http://h.example:80/" << "http://h.example";
        QTest::newRow("default https port") << "https://H.example:443/x/" << "https://h.example/x";
        // A port is dropped only when it is the default for that URL's own scheme.
        QTest::newRow("https port on http stays") << "http://h.example:443" << "http://h.example:443";
        QTest::newRow("http port on https stays") << "https://h.example:80" << "https://h.example:80";
        QTest::newRow("no scheme") << "h.example" << "http://h.example";
        QTest::newRow("scheme in capitals") << "HTTPS://h.example" << "https://h.example";
        QTest::newRow("path keeps its case") << "http://h.example/Path/player_api.php" << "http://h.example/Path";
        // Only a path component exactly equal to the script name is removed, so a longer name that
        // starts with it stays.
        QTest::newRow("only the script goes") << "http://h.example/player_api.php.bak" << "http://h.example/player_api.php.bak";
        QTest::newRow("other scheme taken as a host") << "ftp://h.example" << "http://ftp://h.example";
        QTest::newRow("empty") << "   " << "http://";
    }

    void normalizedServer()
    {
        QFETCH(QString, text);
        QTEST(SyncKey::normalizedServer(text), "normal");
    }

    // An empty password still yields a key. The :443 port and the trailing slash are normalised
    // away, as in normalizedServer.
    void emptyPasswordStillKeys()
    {
        // SHA-256 of "kavrix-pair-4\nxtream\nhttps://panel.example.com\nana\n".
        QCOMPARE(SyncKey::key(panel(QStringLiteral("https://panel.example.com:443/")), QString()),
                 std::optional<QString>(QStringLiteral("c5e0725e22649dae2962b9be066917f29acecc0c201374c90aa5ad5056f37474")));
    }

    void remoteListKey_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("as typed") << "http://lists.example/a.m3u?x=1";
        QTest::newRow("blanks around") << " \thttp://lists.example/a.m3u?x=1\n";
    }

    void remoteListKey()
    {
        // SHA-256 of "kavrix-pair-4\nm3u\nhttp://lists.example/a.m3u?x=1": the address is not normalised.
        QFETCH(QString, address);
        Playlist playlist = remote(address);
        // The password argument is not used for remote lists, so any value gives the same key as
        // the fixed constant.
        playlist.format = PlaylistFormat::automatic;
        QCOMPARE(SyncKey::key(playlist, QStringLiteral("ignored")),
                 std::optional<QString>(QStringLiteral("f421f335eb7d216b05172a862c264d11346501f1f922fcef2e3c9263e3f961d9")));
    }

    void noKey_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("kind");
        QTest::newRow("blank remote address") << " \n " << int(PlaylistKind::remoteURL);
        QTest::newRow("empty remote address") << "" << int(PlaylistKind::remoteURL);
        // A local file gets no key even though it has an address.
        QTest::newRow("local file") << "file:///home/ana/lista.m3u" << int(PlaylistKind::localFile);
    }

    void noKey()
    {
        QFETCH(QString, address);
        QFETCH(int, kind);
        // The kind travels through the data table as an int and is cast back to PlaylistKind here.
        QCOMPARE(SyncKey::key(remote(address, PlaylistKind(kind)), QString()), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(SyncKeyTest)
#include "tst_synckey.moc"
