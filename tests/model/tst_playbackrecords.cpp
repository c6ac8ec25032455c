/*
 * Tests the playback record types. It covers PlaybackRequest identity, its shown subtitle, its
 * insecure-scheme variant and its JSON round trips. It covers how RecentEntry history lists are
 * read, its remaining-time text, and how it copes with odd values. It covers PanelStreamAddress,
 * which strips stream credentials to placeholders and rebuilds them, and the default
 * PlaybackNavigation. The helpers parse JSON text, push values through JSONStore to imitate a
 * saved and reloaded file, and build a panel-kind Playlist and a fully filled series entry that
 * several tests share. Data-driven slots pair a `_data` table with a slot that fetches each column
 * by name, and cleanup restores the system language after every slot.
 */
#include "model/PanelStreamAddress.h"
#include "model/PlaybackNavigation.h"
#include "model/PlaybackRequest.h"
#include "model/Playlist.h"
#include "model/RecentEntry.h"

#include "foundation/JSONStore.h"
#include "foundation/Localized.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace {

// Shared playlist identifier written in lower case here; the tests expect it in upper case
// wherever it appears in keys or in written JSON.
const QUuid playlistID = QUuid::fromString(QStringLiteral("6f1c2e0a-1b2c-4d3e-8f4a-5b6c7d8e9f00"));

// An array document becomes an array value and anything else becomes the document's object.
// Unparsable text therefore yields an empty object rather than a null value, and strict readers
// reject it because of its contents.
QJsonValue json(const QByteArray &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// Encodes with JSONStore and parses the bytes again, so a test fails if a value does not survive a
// real write-and-read cycle.
QJsonValue reread(const QJsonValue &value)
{
    return json(JSONStore::encode(value));
}

// A panel stream address as the panel client builds it: each credential is one path segment.
QUrl panelAddress(const QString &base, const QString &kind, const QString &user, const QString &password, const QString &file)
{
    // toPercentEncoding escapes '/', '?', '#', '%' and non-ASCII bytes, so a user such as "a/b"
    // becomes "a%2Fb" and stays a single segment. The base, kind and file are joined unescaped,
    // which lets the file carry a query.
    return QUrl(base + QLatin1Char('/') + kind + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(user)) + QLatin1Char('/')
        + QString::fromLatin1(QUrl::toPercentEncoding(password)) + QLatin1Char('/') + file);
}

// Only the kind, identifier and username are set. The password is never stored on the playlist and
// is passed separately to the rebuilding methods.
Playlist panelPlaylist(const QString &user)
{
    Playlist playlist;
    playlist.id = playlistID;
    playlist.kind = PlaylistKind::xtream;
    playlist.username = user;
    return playlist;
}

// Every optional field is filled so that equality after a round trip checks them all. The url
// carries a user and a password as the two segments after the kind word, which gives stripping
// something to remove.
RecentEntry episodeEntry()
{
    RecentEntry entry;
    entry.playlistID = playlistID;
    entry.itemID = QStringLiteral("episode-5000000001");
    entry.title = QStringLiteral("Serie · T1 E2");
    entry.kind = MediaKind::series;
    entry.logo = QUrl(QStringLiteral("http://img.example.com/cover.jpg"));
    entry.url = QUrl(QStringLiteral("http://panel.example.com:8080/series/ana/secreto/5000000001.mkv"));
    entry.position = 1234.5;
    entry.duration = 2700;
    entry.watchedAt = QDateTime(QDate(2026, 2, 1), QTime(21, 15, 3), QTimeZone::utc());
    entry.seriesItemID = QStringLiteral("series-77");
    entry.seasonNumber = 1;
    entry.episodeNumber = 2;
    return entry;
}

} // namespace

class PlaybackRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every slot. Several slots switch the current language, and resetting it keeps one
    // slot's language from changing another slot's expected text.
    void cleanup() { Localized::setCurrent(AppLanguage::system); }

    // id() is itemKey, then "|", then the url text, so an empty key gives a leading "|". resumeAt
    // is left out of id() but counts for equality. The set built from request, resumed and request
    // therefore holds 2: the repeated request collapses, while resumed stays separate.
    void requestIdentityIsKeyAndAddress()
    {
        PlaybackRequest request;
        request.url = QUrl(QStringLiteral("http://example.com/live/1.m3u8"));
        QCOMPARE(request.id(), QStringLiteral("|http://example.com/live/1.m3u8"));
        request.itemKey = QStringLiteral("6F1C2E0A-1B2C-4D3E-8F4A-5B6C7D8E9F00|live-1");
        PlaybackRequest resumed = request;
        resumed.resumeAt = 42;
        QCOMPARE(resumed.id(), request.id());
        QVERIFY(resumed != request);
        QCOMPARE(QSet<PlaybackRequest>({ request, resumed, request }).size(), 2);
    }

    // The rows expect the subtitle to be shown as given unless both season and episode are set.
    // With both set, a named episode shows "T1 · E10" and an unnamed one shows nothing.
    void shownSubtitle_data()
    {
        QTest::addColumn<bool>("hasSeason");
        QTest::addColumn<bool>("hasEpisode");
        QTest::addColumn<bool>("hasEpisodeName");
        QTest::addColumn<QString>("shown");
        QTest::newRow("movie") << false << false << false << "Subtítulo";
        QTest::newRow("season only") << true << false << true << "Subtítulo";
        QTest::newRow("episode without name") << true << true << false << "";
        QTest::newRow("named episode") << true << true << true << "T1 · E10";
    }

    void shownSubtitle()
    {
        QFETCH(bool, hasSeason);
        QFETCH(bool, hasEpisode);
        QFETCH(bool, hasEpisodeName);
        QFETCH(QString, shown);
        PlaybackRequest request;
        request.subtitle = QStringLiteral("Subtítulo");
        if (hasSeason)
            request.seasonNumber = 1;
        if (hasEpisode)
            request.episodeNumber = 10;
        if (hasEpisodeName)
            request.episodeName = QStringLiteral("El regreso");
        // value_or turns an absent subtitle into an empty string, so the row for an unnamed
        // episode can compare against "".
        QCOMPARE(request.shownSubtitle().value_or(QString()), shown);
    }

    // Only an https scheme, in any letter case, gives a variant, and that variant keeps the host,
    // port, path, query and fragment. The rows for http, file, another scheme and no scheme expect
    // none.
    void insecureSchemeVariant_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("insecure");
        QTest::newRow("https") << "https://cdn.example.com:8443/live/a/b/1.m3u8?x=1#t"
                               << "http://cdn.example.com:8443/live/a/b/1.m3u8?x=1#t";
        QTest::newRow("capitals") << "HTTPS://cdn.example.com/v.mp4"
                                  << "http://cdn.example.com/v.mp4";
        QTest::newRow("already http") << "http://cdn.example.com/v.mp4"
                                      << "";
        QTest::newRow("local file") << "file:///home/user/Downloads/v.mp4"
                                    << "";
        QTest::newRow("other scheme") << "rtmp://cdn.example.com/live"
                                      << "";
        QTest::newRow("no scheme") << "stream.m3u8"
                                   << "";
    }

    void insecureSchemeVariant()
    {
        QFETCH(QString, address);
        QFETCH(QString, insecure);
        PlaybackRequest request;
        request.url = QUrl(address);
        request.title = QStringLiteral("Canal");
        // Title and remoteURL are set so that the whole-request comparison below proves the
        // variant copies every other field and changes only url.
        request.remoteURL = QUrl(QStringLiteral("https://remote.example.com/v.mp4"));
        const auto variant = request.withInsecureScheme();
        if (insecure.isEmpty()) {
            QVERIFY(!variant);
            return;
        }
        QVERIFY(variant);
        QCOMPARE(variant->url.toString(), insecure);
        PlaybackRequest expected = request;
        expected.url = variant->url;
        QCOMPARE(*variant, expected);
    }

    // url, title, isLive and kind are required, and kind must be a known word: a missing kind and
    // the word "episode" both fail. toJson writes exactly those four keys back, so optional fields
    // that are absent are left out of the output.
    void minimalRequestReadsWithEveryOptionalAbsent()
    {
        const auto request = PlaybackRequest::fromJson(json(R"({"url":"x","title":"T","isLive":true,"kind":"radio"})"));
        QVERIFY(request);
        PlaybackRequest expected;
        expected.url = QUrl(QStringLiteral("x"));
        expected.title = QStringLiteral("T");
        expected.isLive = true;
        expected.kind = MediaKind::radio;
        QCOMPARE(*request, expected);
        QCOMPARE(request->toJson().size(), 4);
        QVERIFY(!PlaybackRequest::fromJson(json(R"({"url":"x","title":"T","isLive":true})")));
        QVERIFY(!PlaybackRequest::fromJson(json(R"({"url":"x","title":"T","isLive":true,"kind":"episode"})")));
    }

    // All 15 fields are set, the written object has 15 keys, and playlistID is written in upper
    // case. The file url keeps its "%20" through the reread, and fromJson gives back an equal
    // request.
    void fullRequestRoundTrips()
    {
        PlaybackRequest request;
        request.url = QUrl(QStringLiteral("file:///home/ana/.local/share/NabrioIPTVPlayer/Downloads/ep%201.mkv"));
        request.title = QStringLiteral("Serie · T1 E2");
        request.subtitle = QStringLiteral("Temporada 1");
        request.resumeAt = 125.25;
        request.itemKey = QStringLiteral("6F1C2E0A-1B2C-4D3E-8F4A-5B6C7D8E9F00|episode-9");
        request.playlistID = playlistID;
        request.itemID = QStringLiteral("episode-9");
        request.logo = QUrl(QStringLiteral("http://img.example.com/c.jpg"));
        request.kind = MediaKind::series;
        request.seriesItemID = QStringLiteral("series-77");
        request.seasonNumber = 1;
        request.episodeNumber = 2;
        request.remoteURL = QUrl(QStringLiteral("http://panel.example.com/series/ana/-/9.mkv"));
        request.episodeName = QStringLiteral("Dos");
        const QJsonValue written = reread(request.toJson());
        QCOMPARE(written.toObject().size(), 15);
        QCOMPARE(written.toObject().value("playlistID").toString(), QStringLiteral("6F1C2E0A-1B2C-4D3E-8F4A-5B6C7D8E9F00"));
        QCOMPARE(PlaybackRequest::fromJson(written), request);
    }

    // Remaining time is duration minus position. An empty format means no text is expected; that
    // holds for 25 s left, for a position past the end, for NaN or infinite durations, and for a
    // 60-second item watched from the start. From 31 s left the text appears. It rounds to whole
    // minutes with half rounding up, so 89 s gives 1 and 90 s gives 2. Whole hours drop the
    // minutes: 119 min 40 s rounds to 120 min, which shows as "2 h".
    void remainingText_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("position");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("sixty seconds long") << 60.0 << 0.0 << "" << QList<int> {};
        QTest::newRow("25 s left") << 3600.0 << 3575.0 << "" << QList<int> {};
        QTest::newRow("past the end") << 3600.0 << 3700.0 << "" << QList<int> {};
        QTest::newRow("31 s left") << 3600.0 << 3569.0 << "quedan %d min" << QList<int> { 1 };
        QTest::newRow("89 s left") << 3600.0 << 3511.0 << "quedan %d min" << QList<int> { 1 };
        QTest::newRow("90 s left") << 3600.0 << 3510.0 << "quedan %d min" << QList<int> { 2 };
        QTest::newRow("59 min left") << 3600.0 << 60.0 << "quedan %d min" << QList<int> { 59 };
        QTest::newRow("60 min left") << 7200.0 << 3600.0 << "quedan %d h" << QList<int> { 1 };
        QTest::newRow("90 min left") << 7200.0 << 1800.0 << "quedan %d h %d min" << QList<int> { 1, 30 };
        QTest::newRow("119 min 40 s left") << 7200.0 << 20.0 << "quedan %d h" << QList<int> { 2 };
        QTest::newRow("not a number") << std::nan("") << 0.0 << "" << QList<int> {};
        QTest::newRow("endless") << std::numeric_limits<double>::infinity() << 0.0 << "" << QList<int> {};
    }

    // Each row runs in Spanish and in English. The English expectation is the Spanish format
    // looked up in Localized::english(), falling back to the format itself. Each "%d" is then
    // filled in order: "quedan %d h %d min" with {1, 30} becomes "quedan 1 h 30 min".
    void remainingText()
    {
        QFETCH(double, duration);
        QFETCH(double, position);
        QFETCH(QString, format);
        QFETCH(QList<int>, numbers);
        RecentEntry entry;
        entry.duration = duration;
        entry.position = position;
        for (AppLanguage language : { AppLanguage::spanish, AppLanguage::english }) {
            Localized::setCurrent(language);
            const std::optional<QString> text = entry.remainingText();
            if (format.isEmpty()) {
                QVERIFY(!text);
                continue;
            }
            QString expected = language == AppLanguage::spanish ? format : Localized::english().value(format, format);
            for (int number : numbers)
                expected.replace(expected.indexOf(QLatin1String("%d")), 2, QString::number(number));
            QCOMPARE(text.value_or(QString()), expected);
        }
    }

    // The key is the upper-case playlist identifier, "|", and itemID. The list is written holding
    // the same entry twice and reads back with both copies, so list reading does not remove
    // duplicates. The hash of an entry read back matches the hash of the original.
    void historyEntryRoundTripsAndKeysByUpperCaseIdentifier()
    {
        const RecentEntry entry = episodeEntry();
        QCOMPARE(entry.id(), QStringLiteral("6F1C2E0A-1B2C-4D3E-8F4A-5B6C7D8E9F00|episode-5000000001"));
        const QJsonValue written = reread(RecentEntry::listToJson({ entry, entry }));
        const auto back = RecentEntry::listFromJson(written);
        QVERIFY(back);
        QCOMPARE(*back, (QList<RecentEntry> { entry, entry }));
        QCOMPARE(qHash(back->first()), qHash(entry));
    }

    // A null seasonNumber is accepted and read as absent. Removing watchedAt from one element
    // makes the whole list unreadable, and so does passing an object instead of an array.
    void historyIsReadStrictly()
    {
        QJsonArray entries = RecentEntry::listToJson({ episodeEntry(), episodeEntry() }).toArray();
        QJsonObject second = entries.at(1).toObject();
        second.insert("seasonNumber", QJsonValue::Null);
        entries.replace(1, second);
        const auto withNullSeason = RecentEntry::listFromJson(entries);
        QVERIFY(withNullSeason);
        QVERIFY(!withNullSeason->at(1).seasonNumber);

        second.remove("watchedAt");
        entries.replace(1, second);
        QVERIFY(!RecentEntry::listFromJson(entries));
        QVERIFY(!RecentEntry::listFromJson(QJsonObject {}));
    }

    // JSON has no NaN. A NaN position must not make the list unreadable, and it comes back as 0.0.
    void positionThatIsNotANumberKeepsTheHistoryReadable()
    {
        RecentEntry entry = episodeEntry();
        entry.position = std::nan("");
        const auto back = RecentEntry::listFromJson(reread(RecentEntry::listToJson({ entry })));
        QVERIFY(back);
        QCOMPARE(back->first().position, 0.0);
    }

    // A watched time taken from a sync answer can lie past the year 9999.
    void watchedTimeFarInTheFutureKeepsTheHistoryReadable()
    {
        RecentEntry entry = episodeEntry();
        // Nine trillion seconds after the epoch lies far past the year 9999. Next to a normal
        // entry, both entries still read back, and the far one is held at the end of year 9999.
        entry.watchedAt = QDateTime::fromSecsSinceEpoch(9'000'000'000'000, QTimeZone::utc());
        const auto back = RecentEntry::listFromJson(reread(RecentEntry::listToJson({ episodeEntry(), entry })));
        QVERIFY(back);
        QCOMPARE(back->size(), 2);
        QCOMPARE(back->at(1).watchedAt.date(), QDate(9999, 12, 31));
    }

    // Each row is a credential pair that must survive stripping and rebuilding unchanged. The rows
    // cover reserved URL characters, blanks and plus signs, non-ASCII text, text that already
    // looks percent-encoded, the "-" placeholder itself, and dot segments.
    void strippedAddressRebuildsWithAwkwardCredentials_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << "ana"
                               << "secreto";
        QTest::newRow("reserved characters") << "ana@mail.com"
                                             << "p/a?s#s%w:o;r=d&";
        QTest::newRow("blanks and plus") << "ana maría"
                                         << " a b+c ";
        QTest::newRow("unicode") << "josé"
                                 << "contraseña€🎬";
        QTest::newRow("encoded-looking") << "%2F"
                                         << "%41%";
        QTest::newRow("same as the placeholder") << "-"
                                                 << "-";
        QTest::newRow("dots") << "."
                              << "..";
    }

    // Stripping replaces both credential segments with "-" and keeps the scheme, port, leading
    // path, file and query, so the file extension is still readable. Rebuilding must restore the
    // exact original. Splitting "/prefix/movie/u/p/file" on '/' gives an empty first item, so the
    // user is at index 3 and the password at index 4.
    void strippedAddressRebuildsWithAwkwardCredentials()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        const QUrl original = panelAddress("https://panel.example.com:8443/prefix", "movie", user, password, "5000000123.mkv?x=1");
        QVERIFY(PanelStreamAddress::isPanelStreamAddress(original));

        // For the row whose credentials are both "-", the stripped form looks unchanged, yet
        // holdsPlaceholder is true and rebuilding still returns the original.
        const QUrl stored = PanelStreamAddress::stripped(original);
        QCOMPARE(stored.toString(QUrl::FullyEncoded), QStringLiteral("https://panel.example.com:8443/prefix/movie/-/-/5000000123.mkv?x=1"));
        QCOMPARE(QFileInfo(stored.path()).suffix(), QStringLiteral("mkv"));
        QVERIFY(PanelStreamAddress::holdsPlaceholder(stored));
        QVERIFY(!PanelStreamAddress::holdsCredentials(stored));

        const QUrl rebuilt = PanelStreamAddress::rebuilt(stored, user, password);
        QCOMPARE(rebuilt, original);
        const QStringList segments = rebuilt.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
        QCOMPARE(QUrl::fromPercentEncoding(segments.at(3).toLatin1()), user);
        QCOMPARE(QUrl::fromPercentEncoding(segments.at(4).toLatin1()), password);
    }

    // For a panel playlist, the history is written with placeholders, and neither the password nor
    // the user segment appears anywhere in the file bytes. Rebuilding after reading takes the user
    // from the playlist and the password from the argument, and restores the entry exactly.
    void historyEntryIsStoredWithoutPanelCredentials()
    {
        const Playlist playlist = panelPlaylist(QStringLiteral("ana"));
        const RecentEntry entry = episodeEntry();
        QVERIFY(PanelStreamAddress::holdsCredentials(entry.url));

        const RecentEntry stored = entry.withStrippedAddress(playlist);
        const QByteArray file = JSONStore::encode(RecentEntry::listToJson({ stored }));
        QVERIFY(!file.contains("secreto"));
        QVERIFY(!file.contains("/ana/"));
        QVERIFY(file.contains("http://panel.example.com:8080/series/-/-/5000000001.mkv"));

        const auto back = RecentEntry::listFromJson(json(file));
        QVERIFY(back);
        QCOMPARE(back->first().withRebuiltAddress(playlist, QStringLiteral("secreto")), entry);
    }

    // An entry that still carries credentials reads normally and is recognised as holding them.
    // Stripping it later removes them.
    void historyWrittenWithCredentialsStillReadsAndIsRecognised()
    {
        const Playlist playlist = panelPlaylist(QStringLiteral("ana"));
        const QJsonValue oldFile = reread(RecentEntry::listToJson({ episodeEntry() }));
        const auto entries = RecentEntry::listFromJson(oldFile);
        QVERIFY(entries);
        QVERIFY(PanelStreamAddress::holdsCredentials(entries->first().url));
        // Not a stored form: rebuilding leaves it as it was.
        QCOMPARE(entries->first().withRebuiltAddress(playlist, QStringLiteral("other")), entries->first());
        QVERIFY(!PanelStreamAddress::holdsCredentials(entries->first().withStrippedAddress(playlist).url));
    }

    // For a playlist that is not of the panel kind, both stripping and rebuilding leave the entry
    // untouched, even when the url has the panel shape or the placeholder shape.
    void listPlaylistAddressesStayAsGiven()
    {
        Playlist list;
        list.kind = PlaylistKind::remoteURL;
        RecentEntry entry = episodeEntry();
        QCOMPARE(entry.withStrippedAddress(list), entry);
        entry.url = QUrl(QStringLiteral("http://panel.example.com/movie/-/-/1.mp4"));
        QCOMPARE(entry.withRebuiltAddress(list, QStringLiteral("secreto")), entry);
    }

    // An address counts as a panel stream only when all of the following hold: the scheme is http
    // or https, the fourth path segment from the end is a lower-case kind word (live, movie or
    // series), and the last segment is non-empty. The rows show that "vod", a capitalised "Live",
    // a short path and a file url all fail.
    void onlyPanelStreamAddressesAreStripped_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("panel");
        QTest::newRow("live") << "http://h:8080/live/u/p/1.ts" << true;
        QTest::newRow("series https") << "https://h/series/u/p/1.mp4" << true;
        QTest::newRow("too short") << "http://h/live/1.ts" << false;
        QTest::newRow("other kind word") << "http://h/vod/u/p/1.mkv" << false;
        QTest::newRow("kind word not fourth from the end") << "http://h/movie/u/p/x/1.mkv" << false;
        QTest::newRow("local file") << "file:///home/u/live/u/p/1.ts" << false;
        QTest::newRow("no file") << "http://h/live/u/p/" << false;
        QTest::newRow("capitalised kind") << "http://h/Live/u/p/1.ts" << false;
    }

    // Stripping changes the url exactly when it is a panel address. Rebuilding returns every url
    // unchanged, since none of these rows holds the placeholder.
    void onlyPanelStreamAddressesAreStripped()
    {
        QFETCH(QString, address);
        QFETCH(bool, panel);
        const QUrl url(address);
        QCOMPARE(PanelStreamAddress::isPanelStreamAddress(url), panel);
        QCOMPARE(PanelStreamAddress::stripped(url) != url, panel);
        QCOMPARE(PanelStreamAddress::rebuilt(url, QStringLiteral("x"), QStringLiteral("y")), url);
    }

    // url and remoteURL are stripped separately. The local file url is kept even though its path
    // has the panel shape, because its scheme is file. A request with no remoteURL stays without
    // one after stripping, its written JSON lacks the password, and rebuilding restores the
    // original.
    void storedRequestStripsBothAddresses()
    {
        const Playlist playlist = panelPlaylist(QStringLiteral("ana"));
        PlaybackRequest request;
        request.url = QUrl(QStringLiteral("file:///home/ana/Downloads/movie/x/y/9.mkv"));
        request.remoteURL = QUrl(QStringLiteral("http://panel.example.com/movie/ana/secreto/9.mkv"));
        request.title = QStringLiteral("Peli");
        request.kind = MediaKind::movie;
        const PlaybackRequest stored = request.withStrippedAddresses(playlist);
        QCOMPARE(stored.url, request.url);
        QCOMPARE(stored.remoteURL->toString(), QStringLiteral("http://panel.example.com/movie/-/-/9.mkv"));
        QCOMPARE(stored.withRebuiltAddresses(playlist, QStringLiteral("secreto")), request);

        PlaybackRequest live;
        live.url = QUrl(QStringLiteral("http://panel.example.com/live/ana/secreto/3.m3u8"));
        const PlaybackRequest storedLive = live.withStrippedAddresses(playlist);
        QVERIFY(!storedLive.remoteURL);
        QVERIFY(!JSONStore::encode(storedLive.toJson()).contains("secreto"));
        QCOMPARE(storedLive.withRebuiltAddresses(playlist, QStringLiteral("secreto")), live);
    }

    // A default navigation has no neighbours, titles or callbacks, but autoPlayNext starts true.
    void emptyNavigationPlaysNextByItself()
    {
        const PlaybackNavigation navigation;
        QVERIFY(!navigation.canPrevious && !navigation.canNext);
        QVERIFY(!navigation.previousTitle && !navigation.nextTitle && !navigation.nextPlainTitle);
        QVERIFY(!navigation.onPrevious && !navigation.onNext);
        QVERIFY(navigation.autoPlayNext);
    }
};

// QTEST_GUILESS_MAIN runs the slots with a QCoreApplication. The moc include is required because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(PlaybackRecordsTest)
#include "tst_playbackrecords.moc"
