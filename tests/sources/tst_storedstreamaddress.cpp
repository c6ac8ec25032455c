/*
 * Checks that Xtream stream addresses survive storage without their credentials. Each row builds a
 * client from a server, user and password, makes two live addresses (ts and HLS), a movie address
 * and an episode address, and stores each one two ways: as a history entry in a JSONStore file and
 * as a player request in JSON. Neither stored form may hold the raw or percent-encoded password,
 * and the stored file name must match the original. Rebuilding with the playlist, which supplies
 * the user name, and the password separately must restore the exact URL or request.
 */
#include "sources/XtreamClient.h"

#include "foundation/JSONStore.h"
#include "model/PanelStreamAddress.h"
#include "model/PlaybackRequest.h"
#include "model/Playlist.h"
#include "model/RecentEntry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

// Panel stream addresses as the panel client builds them go into history entries and stored player requests
// without their credentials, and come back playable.
class StoredStreamAddressTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void panelAddressesRoundTripWithoutCredentials_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << "panel.example.com:8080"
                               << "ana"
                               << "secreto";
        // Passwords full of URL-reserved characters, blanks and non-ASCII text check that
        // stripping and rebuilding survive any escaping.
        QTest::newRow("reserved characters") << "https://panel.example.com/iptv/"
                                             << "ana@mail.com"
                                             << "p/a?s#s%w:o;r=d&+";
        QTest::newRow("blanks") << "http://10.0.0.2:25461"
                                << "ana maría"
                                << "  dos  espacios ";
        QTest::newRow("unicode") << "panel.example.com"
                                 << "josé"
                                 << "contraseña€🎬";
        QTest::newRow("placeholder itself") << "panel.example.com"
                                            << "-"
                                            << "-";
    }

    void panelAddressesRoundTripWithoutCredentials()
    {
        QFETCH(QString, server);
        QFETCH(QString, user);
        QFETCH(QString, password);
        // `normalizedServerURL` must accept a bare host with a port, a URL with a path and
        // trailing slash, and an IP with a port. Otherwise the row stops here.
        const std::optional<QUrl> base = XtreamClient::normalizedServerURL(server);
        QVERIFY(base);
        const XtreamClient client({ *base, user, password }, QStringLiteral("UA"));
        Playlist playlist;
        playlist.kind = PlaylistKind::xtream;
        playlist.username = user;

        const QList<QUrl> addresses = { client.liveURL(QStringLiteral("17"), LiveFormat::ts),
            client.liveURL(QStringLiteral("17"), LiveFormat::hls), client.movieURL(QStringLiteral("9000000001"), QStringLiteral("mkv")),
            client.episodeURL(QStringLiteral("55"), std::nullopt) };
        for (const QUrl &address : addresses) {
            QVERIFY2(PanelStreamAddress::holdsCredentials(address) || user == QLatin1String("-"), qPrintable(address.toString()));

            RecentEntry entry;
            entry.playlistID = playlist.id;
            entry.itemID = QStringLiteral("movie-1");
            entry.url = address;
            entry.watchedAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
            const QByteArray file = JSONStore::encode(RecentEntry::listToJson({ entry.withStrippedAddress(playlist) }));
            // One-character passwords skip the byte search, since a single character like "-" can
            // appear in the JSON without being the password.
            if (password.size() > 1) {
                QVERIFY(!file.contains(password.toUtf8()));
                QVERIFY(!file.contains(QUrl::toPercentEncoding(password)));
            }
            const auto stored = RecentEntry::listFromJson(QJsonDocument::fromJson(file).array());
            QVERIFY(stored);
            QCOMPARE(QUrl(stored->first().url).fileName(), address.fileName());
            // Only the file name survives stripping unchanged. The full URL comes back only when
            // the playlist and password are supplied again.
            QCOMPARE(stored->first().withRebuiltAddress(playlist, password).url, address);

            PlaybackRequest request;
            request.url = address;
            const auto storedRequest = PlaybackRequest::fromJson(
                QJsonDocument::fromJson(JSONStore::encode(request.withStrippedAddresses(playlist).toJson())).object());
            QVERIFY(storedRequest);
            // The whole request is compared, so any field changed by stripping and rebuilding
            // fails the row.
            QCOMPARE(storedRequest->withRebuiltAddresses(playlist, password), request);
        }
    }
};

QTEST_GUILESS_MAIN(StoredStreamAddressTest)
#include "tst_storedstreamaddress.moc"
