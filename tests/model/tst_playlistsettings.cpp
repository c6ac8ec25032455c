/*
 * Tests how Playlist, AppSettings, ParentalSettings and XtreamAccountInfo are stored. It covers
 * JSON round trips, defaults for missing or unreadable keys, fallback to older key names, the
 * parts that are read strictly, enum raw words, the adult-name check, and the expiry text. The
 * JSON text goes through a small parser helper, and settingsFrom turns a failed settings read into
 * the defaults. Identifiers that are generated on read are reported through an optional flag
 * pointer. cleanup resets both the current language and the test override of the system languages,
 * because several slots change them.
 */
#include "model/AppSettings.h"
#include "model/ParentalSettings.h"
#include "model/Playlist.h"
#include "model/XtreamAccountInfo.h"

#include "foundation/JSONStore.h"
#include "foundation/Localized.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>
#include <QTimeZone>

namespace {

// An array document becomes an array value and anything else becomes the document's object, so
// unparsable text yields an empty object.
QJsonValue json(const QByteArray &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// A failed read turns into default settings, so the rows only need to compare fields against the
// defaults.
AppSettings settingsFrom(const QByteArray &text)
{
    const auto settings = AppSettings::fromJson(json(text));
    return settings.value_or(AppSettings {});
}

} // namespace

class PlaylistSettingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Passing nullopt removes any system-language override a slot installed, so later slots see
    // the real system languages again.
    void cleanup()
    {
        Localized::setCurrent(AppLanguage::system);
        Localized::setSystemLanguagesForTesting(std::nullopt);
    }

    // Every field is set. The id is written as idText, which is upper case. Because the id is
    // present, reading reports that nothing was generated. The result equals the original and
    // hashes the same.
    void playlistRoundTripKeepsEveryField()
    {
        Playlist playlist;
        playlist.name = QStringLiteral("Mi panel ★");
        playlist.kind = PlaylistKind::xtream;
        playlist.format = PlaylistFormat::enigma2;
        playlist.serverURL = QStringLiteral("panel.example.com:8080");
        playlist.username = QStringLiteral("ana");
        playlist.sourceURLString = QStringLiteral("http://example.com/list.m3u");
        playlist.localFileName = QStringLiteral("A1B2.m3u");
        playlist.createdAt = QDateTime(QDate(2025, 12, 24), QTime(18, 0, 5), QTimeZone::utc());
        const QJsonObject written = playlist.toJson();
        QCOMPARE(written.value("id").toString(), playlist.idText());
        QCOMPARE(playlist.idText(), playlist.idText().toUpper());
        QCOMPARE(written.value("format").toString(), QStringLiteral("enigma2"));
        bool generated = true;
        const auto back = Playlist::fromJson(written, &generated);
        QVERIFY(back);
        QVERIFY(!generated);
        QCOMPARE(*back, playlist);
        QCOMPARE(qHash(*back), qHash(playlist));
    }

    // The kind word "m3uFile" is read here as localFile, even though playlistKindFromRaw rejects
    // it, so that mapping lives in fromJson. The missing id is generated and the flag is set. The
    // name falls back to the localised word, and createdAt becomes the current time, checked from
    // one second before the read.
    void oldLocalFilePlaylistReadsWithDefaults()
    {
        Localized::setCurrent(AppLanguage::spanish);
        bool generated = false;
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const auto playlist = Playlist::fromJson(json(R"({"kind":"m3uFile"})"), &generated);
        QVERIFY(playlist);
        QVERIFY(generated);
        QVERIFY(!playlist->id.isNull());
        QCOMPARE(playlist->name, QStringLiteral("Lista"));
        QCOMPARE(playlist->kind, PlaylistKind::localFile);
        QCOMPARE(playlist->format, PlaylistFormat::automatic);
        QVERIFY(playlist->serverURL.isEmpty() && playlist->username.isEmpty() && playlist->sourceURLString.isEmpty());
        QVERIFY(!playlist->localFileName);
        QVERIFY(playlist->createdAt >= before && playlist->createdAt <= QDateTime::currentDateTimeUtc());

        // Writing uses the current kind word and leaves out the older source key and the absent
        // localFileName, giving 8 keys.
        const QJsonObject written = playlist->toJson();
        QCOMPARE(written.value("kind").toString(), QStringLiteral("localFile"));
        QVERIFY(!written.contains("m3uURLString"));
        QVERIFY(!written.contains("localFileName"));
        QCOMPARE(written.size(), 8);
    }

    void generatedIdentifierDiffersOnEveryReadingUntilWrittenBack()
    {
        // The first id is a lower-case string and reads in upper case. The second id is a number,
        // so it cannot be read and a new one is made. That new id differs on every read until the
        // list is written back, after which a read generates nothing and the lists compare equal.
        const QJsonValue stored = json(R"([{"id":"6f1c2e0a-1b2c-4d3e-8f4a-5b6c7d8e9f00","name":"A"},{"name":"B","id":42}])");
        bool generated = false;
        const auto first = Playlist::listFromJson(stored, &generated);
        QVERIFY(first);
        QVERIFY(generated);
        const auto second = Playlist::listFromJson(stored);
        QVERIFY(second);
        QCOMPARE(first->at(0).idText(), QStringLiteral("6F1C2E0A-1B2C-4D3E-8F4A-5B6C7D8E9F00"));
        QCOMPARE(first->at(0).id, second->at(0).id);
        QVERIFY(first->at(1).id != second->at(1).id);

        const auto rewritten = Playlist::listFromJson(Playlist::listToJson(*first), &generated);
        QVERIFY(rewritten);
        QVERIFY(!generated);
        QCOMPARE(*rewritten, *first);
    }

    // Written in whole seconds, the creation time must also be read in whole seconds, or the
    // playlist in memory differs from the one the file gives back after it is saved.
    void playlistReadWithAFractionalCreationTimeEqualsItselfWrittenBack()
    {
        // The time +02:00 plus 0.250 s is read as UTC in whole seconds, which is two hours earlier
        // and on the previous day. Writing the result and reading it again gives an equal list,
        // and a second write gives identical bytes.
        const auto read = Playlist::listFromJson(
            json(R"([{"id":"6f1c2e0a-1b2c-4d3e-8f4a-5b6c7d8e9f00","name":"A","createdAt":"2024-01-01T00:00:00.250+02:00"}])"));
        QVERIFY(read);
        QCOMPARE(read->at(0).createdAt, QDateTime(QDate(2023, 12, 31), QTime(22, 0), QTimeZone::utc()));
        const QByteArray written = JSONStore::encode(Playlist::listToJson(*read));
        const auto again = Playlist::listFromJson(json(written));
        QVERIFY(again);
        QCOMPARE(*again, *read);
        QCOMPARE(JSONStore::encode(Playlist::listToJson(*again)), written);
    }

    // A single element that is not an object makes the whole list unreadable. A lone object in
    // place of the list fails too, and so does a string passed to fromJson.
    void playlistListWithANonObjectIsUnreadable()
    {
        QVERIFY(!Playlist::listFromJson(json(R"([{"name":"A"}, 3])")));
        QVERIFY(!Playlist::listFromJson(json(R"({"name":"A"})")));
        QVERIFY(!Playlist::fromJson(QJsonValue(QStringLiteral("A"))));
    }

    // sourceURLString is used when it holds a string. Otherwise the older m3uURLString is used,
    // and with neither key the source stays empty.
    void sourceAddressFallsBackToTheOlderKey_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("source");
        QTest::newRow("older key only") << QByteArray("{\"m3uURLString\":\"http://old/list.m3u\"}") << "http://old/list.m3u";
        QTest::newRow("both keys") << QByteArray("{\"m3uURLString\":\"http://old\",\"sourceURLString\":\"http://new\"}") << "http://new";
        QTest::newRow("new key unreadable") << QByteArray("{\"m3uURLString\":\"http://old\",\"sourceURLString\":5}") << "http://old";
        QTest::newRow("neither") << QByteArray(R"({})") << "";
    }

    void sourceAddressFallsBackToTheOlderKey()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, source);
        QCOMPARE(Playlist::fromJson(json(text))->sourceURLString, source);
    }

    // Kind and format words must match exactly in letter case. "m3uURL" is still read as
    // remoteURL. Unknown words, numbers and null fall back to remoteURL and automatic.
    void playlistKindAndFormatTexts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<PlaylistKind>("kind");
        QTest::addColumn<PlaylistFormat>("format");
        QTest::newRow("xtream") << QByteArray(R"({"kind":"xtream","format":"m3u"})") << PlaylistKind::xtream << PlaylistFormat::m3u;
        QTest::newRow("older remote") << QByteArray(R"({"kind":"m3uURL","format":"json"})") << PlaylistKind::remoteURL
                                      << PlaylistFormat::json;
        QTest::newRow("local") << QByteArray(R"({"kind":"localFile","format":"auto"})") << PlaylistKind::localFile
                               << PlaylistFormat::automatic;
        QTest::newRow("unknown words") << QByteArray(R"({"kind":"Xtream","format":"M3U"})") << PlaylistKind::remoteURL
                                       << PlaylistFormat::automatic;
        QTest::newRow("wrong kinds") << QByteArray(R"({"kind":1,"format":null})") << PlaylistKind::remoteURL << PlaylistFormat::automatic;
    }

    void playlistKindAndFormatTexts()
    {
        QFETCH(QByteArray, text);
        QFETCH(PlaylistKind, kind);
        QFETCH(PlaylistFormat, format);
        const auto playlist = Playlist::fromJson(json(text));
        QCOMPARE(playlist->kind, kind);
        QCOMPARE(playlist->format, format);
        QVERIFY(!playlistKindFromRaw(QStringLiteral("m3uFile")));
        // The automatic case is written as the word "auto", not as its case name.
        QCOMPARE(playlistFormatRaw(PlaylistFormat::automatic), QStringLiteral("auto"));
    }

    // An empty object reads as the full defaults, while an array is rejected.
    void emptySettingsObjectGivesTheDefaults()
    {
        const auto settings = AppSettings::fromJson(QJsonObject {});
        QVERIFY(settings);
        QCOMPARE(*settings, AppSettings {});
        QVERIFY(!AppSettings::fromJson(QJsonArray {}));
    }

    void defaultsAreTheDocumentedOnes()
    {
        const AppSettings settings;
        QCOMPARE(settings.liveFormat, LiveFormat::hls);
        QCOMPARE(settings.vodBufferSeconds, 30.0);
        QCOMPARE(settings.nextEpisodeLeadSeconds, 60.0);
        // The default user agent string is fixed here and is also the value that an unreadable
        // userAgent key falls back to, as the later table checks.
        QCOMPARE(settings.userAgent, QStringLiteral("VLC/3.0.20 LibVLC/3.0.20"));
        QCOMPARE(settings.cacheMinutes, 180);
        QVERIFY(settings.autoplay && settings.showPosters && !settings.showChannelNumbers && settings.showSignalMeter);
        QVERIFY(!settings.openInspectorOnPlay);
        QVERIFY(!settings.allowInsecureFallback);
        QCOMPARE(settings.videoEngine, VideoEngine::automatic);
        QCOMPARE(settings.darkPalette, DarkPalette::night);
        QCOMPARE(settings.ratingScale, RatingScale::ten);
        QCOMPARE(settings.parental, ParentalSettings {});
    }

    // All 17 keys are written, and autoplayOnSelect never is. The blocked set is written sorted as
    // text, so "12" comes before "9". A negative buffer and a two-minute cache survive both
    // writing and reading, so neither step clamps those values.
    void settingsWriteEverySeventeenKeysAndReadThemBack()
    {
        AppSettings settings;
        settings.liveFormat = LiveFormat::ts;
        settings.vodBufferSeconds = -4.5;
        settings.nextEpisodeLeadSeconds = 15;
        settings.language = AppLanguage::english;
        settings.parental.enabled = true;
        settings.parental.blockedCategoryIDs = { "9", "12", "adultos" };
        settings.userAgent = QStringLiteral("Mozilla/5.0");
        settings.autoplay = false;
        settings.showPosters = false;
        settings.showChannelNumbers = true;
        settings.cacheMinutes = 2;
        settings.appearance = AppearanceMode::dark;
        settings.showSignalMeter = false;
        settings.openInspectorOnPlay = true;
        settings.allowInsecureFallback = true;
        settings.videoEngine = VideoEngine::vlc;
        settings.darkPalette = DarkPalette::black;
        settings.ratingScale = RatingScale::five;
        const QJsonObject written = settings.toJson();
        QCOMPARE(written.size(), 17);
        QVERIFY(!written.contains("autoplayOnSelect"));
        QCOMPARE(written.value("liveFormat").toString(), QStringLiteral("ts"));
        QCOMPARE(written.value("videoEngine").toString(), QStringLiteral("vlc"));
        QCOMPARE(written.value("parental").toObject().value("blockedCategoryIDs").toArray(), (QJsonArray { "12", "9", "adultos" }));
        const auto back = AppSettings::fromJson(QJsonDocument::fromJson(JSONStore::encode(written)).object());
        QCOMPARE(back, settings);
        // The default hls case is written as the word "m3u8", and automatic is written as "auto".
        QCOMPARE(AppSettings {}.toJson().value("liveFormat").toString(), QStringLiteral("m3u8"));
        QCOMPARE(AppSettings {}.toJson().value("videoEngine").toString(), QStringLiteral("auto"));
    }

    // autoplay is used when it is a boolean. Otherwise autoplayOnSelect is used if it is a
    // boolean, and otherwise the default, true, applies. For example, "yes" under the new key
    // falls through to the older false.
    void autoplayReadsTheOlderKeyOnlyAsAFallback_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("autoplay");
        QTest::newRow("older key alone") << QByteArray(R"({"autoplayOnSelect":false})") << false;
        QTest::newRow("new key wins") << QByteArray(R"({"autoplayOnSelect":false,"autoplay":true})") << true;
        QTest::newRow("new key as text") << QByteArray(R"({"autoplayOnSelect":false,"autoplay":"yes"})") << false;
        QTest::newRow("both unreadable") << QByteArray(R"({"autoplayOnSelect":0,"autoplay":null})") << true;
    }

    void autoplayReadsTheOlderKeyOnlyAsAFallback()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, autoplay);
        const AppSettings settings = settingsFrom(text);
        QCOMPARE(settings.autoplay, autoplay);
        AppSettings expected;
        expected.autoplay = autoplay;
        // The whole-settings comparison proves the older key changes nothing besides autoplay.
        QCOMPARE(settings, expected);
    }

    // One bad key resets only its own field. Each row checks the written value of that field and
    // then compares every other key with the defaults. liveFormat is read by raw word, so "hls" is
    // unknown and writes back as "m3u8". cacheMinutes accepts 2 but rejects 2.5, which gives 180.
    void unreadableSettingKeysFallBackOneByOne_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("raw live format") << QByteArray(R"({"liveFormat":"ts"})") << "liveFormat"
                                         << "ts";
        QTest::newRow("case name is not raw") << QByteArray(R"({"liveFormat":"hls"})") << "liveFormat"
                                              << "m3u8";
        QTest::newRow("engine in capitals") << QByteArray(R"({"videoEngine":"VLC"})") << "videoEngine"
                                            << "auto";
        QTest::newRow("buffer as text") << QByteArray(R"({"vodBufferSeconds":"45"})") << "vodBufferSeconds"
                                        << "30";
        QTest::newRow("cache below limit") << QByteArray(R"({"cacheMinutes":2})") << "cacheMinutes"
                                           << "2";
        QTest::newRow("cache with fraction") << QByteArray(R"({"cacheMinutes":2.5})") << "cacheMinutes"
                                             << "180";
        QTest::newRow("unknown language") << QByteArray(R"({"language":"french"})") << "language"
                                          << "system";
        QTest::newRow("palette") << QByteArray(R"({"darkPalette":"black"})") << "darkPalette"
                                 << "black";
        QTest::newRow("user agent as number") << QByteArray(R"({"userAgent":3})") << "userAgent"
                                              << "VLC/3.0.20 LibVLC/3.0.20";
    }

    void unreadableSettingKeysFallBackOneByOne()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, field);
        QFETCH(QString, value);
        const QJsonObject written = settingsFrom(text).toJson();
        // toVariant().toString() turns numbers into text, so the default buffer 30.0 compares as
        // "30".
        QCOMPARE(written.value(field).toVariant().toString(), value);
        QJsonObject others = written;
        others.remove(field);
        QJsonObject defaults = AppSettings {}.toJson();
        defaults.remove(field);
        QCOMPARE(others, defaults);
    }

    // The setting is on only when it is stored as the boolean true. Both the text "true" and a
    // missing key leave it off.
    void insecureFallbackIsOffUnlessStoredOn_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("missing") << QByteArray("{}") << false;
        QTest::newRow("stored true") << QByteArray(R"({"allowInsecureFallback":true})") << true;
        QTest::newRow("stored false") << QByteArray(R"({"allowInsecureFallback":false})") << false;
        QTest::newRow("unreadable") << QByteArray(R"({"allowInsecureFallback":"true"})") << false;
    }

    void insecureFallbackIsOffUnlessStoredOn()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, allowed);
        QCOMPARE(settingsFrom(text).allowInsecureFallback, allowed);
    }

    // All four parental keys are needed with their exact types, and the list may hold strings
    // only. Any failure resets the whole parental object to its defaults, while sibling keys such
    // as showPosters are still read.
    void parentalSettingsAreReadStrictly_data()
    {
        QTest::addColumn<QByteArray>("parental");
        QTest::addColumn<bool>("readable");
        QTest::newRow("complete") << QByteArray(R"({"enabled":true,"hideAdult":false,"blockedCategoryIDs":["3","4"],"lockSystem":false})")
                                  << true;
        QTest::newRow("no lockSystem") << QByteArray(R"({"enabled":true,"hideAdult":false,"blockedCategoryIDs":["3"]})") << false;
        QTest::newRow("no blocked list") << QByteArray(R"({"enabled":true,"hideAdult":false,"lockSystem":false})") << false;
        QTest::newRow("number in list") << QByteArray(R"({"enabled":true,"hideAdult":false,"blockedCategoryIDs":[3],"lockSystem":false})")
                                        << false;
        QTest::newRow("flag as text") << QByteArray(R"({"enabled":"true","hideAdult":false,"blockedCategoryIDs":[],"lockSystem":false})")
                                      << false;
    }

    void parentalSettingsAreReadStrictly()
    {
        QFETCH(QByteArray, parental);
        QFETCH(bool, readable);
        const AppSettings settings = settingsFrom("{\"showPosters\":false,\"parental\":" + parental + "}");
        QVERIFY(!settings.showPosters);
        if (readable) {
            QVERIFY(settings.parental.enabled);
            QVERIFY(!settings.parental.hideAdult && !settings.parental.lockSystem);
            QCOMPARE(settings.parental.blockedCategoryIDs, (QSet<QString> { "3", "4" }));
        } else {
            QCOMPARE(settings.parental, ParentalSettings {});
            QVERIFY(!settings.parental.enabled);
        }
    }

    // Each list gives its cases in declaration order, and every raw word reads back to the same
    // case. The order of the playlist formats is not checked.
    void enumerationsListTheirCasesInOrder()
    {
        QCOMPARE(allLiveFormats(), (QList<LiveFormat> { LiveFormat::hls, LiveFormat::ts }));
        QCOMPARE(allVideoEngines(), (QList<VideoEngine> { VideoEngine::automatic, VideoEngine::avkit, VideoEngine::vlc }));
        QCOMPARE(allAppearanceModes(), (QList<AppearanceMode> { AppearanceMode::system, AppearanceMode::light, AppearanceMode::dark }));
        QCOMPARE(allDarkPalettes(), (QList<DarkPalette> { DarkPalette::night, DarkPalette::black }));
        QCOMPARE(allRatingScales(), (QList<RatingScale> { RatingScale::ten, RatingScale::five }));
        QCOMPARE(allPlaylistKinds(), (QList<PlaylistKind> { PlaylistKind::xtream, PlaylistKind::remoteURL, PlaylistKind::localFile }));
        for (LiveFormat value : allLiveFormats())
            QCOMPARE(liveFormatFromRaw(liveFormatRaw(value)), value);
        for (VideoEngine value : allVideoEngines())
            QCOMPARE(videoEngineFromRaw(videoEngineRaw(value)), value);
        for (AppearanceMode value : allAppearanceModes())
            QCOMPARE(appearanceModeFromRaw(appearanceModeRaw(value)), value);
        for (DarkPalette value : allDarkPalettes())
            QCOMPARE(darkPaletteFromRaw(darkPaletteRaw(value)), value);
        for (RatingScale value : allRatingScales())
            QCOMPARE(ratingScaleFromRaw(ratingScaleRaw(value)), value);
        for (PlaylistFormat value : allPlaylistFormats())
            QCOMPARE(playlistFormatFromRaw(playlistFormatRaw(value)), value);
    }

    // The rows fix the expected answers: an empty name is not adult, "Hotel" and "Sussex" are not,
    // while "Hot Wheels", "Essex Live" and "Sex Education" are. Matching ignores letter case, as
    // "ADULTOS" shows.
    void looksAdult_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("adult");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("Hotel") << "Hotel" << false;
        QTest::newRow("Sussex") << "Sussex" << false;
        QTest::newRow("Canal XXX") << "Canal XXX" << true;
        QTest::newRow("ADULTOS") << "ADULTOS" << true;
        QTest::newRow("Erótica TV") << "Erótica TV" << true;
        QTest::newRow("Sex Education") << "Sex Education" << true;
        QTest::newRow("Hot Wheels") << "Hot Wheels" << true;
        QTest::newRow("Essex Live") << "Essex Live" << true;
        QTest::newRow("+18") << "Cine +18" << true;
        QTest::newRow("Playboy TV") << "PLAYBOY TV" << true;
        QTest::newRow("Noticias") << "Noticias 24h" << false;
    }

    void looksAdult()
    {
        QFETCH(QString, name);
        QFETCH(bool, adult);
        QCOMPARE(ParentalSettings::looksAdult(name), adult);
        // Pins the word list at 18 entries, so any change to the list must also update this count.
        QCOMPARE(ParentalSettings::adultWords().size(), 18);
    }

    void expiryIsALongSpanishDateWhateverTheLanguage_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::newRow("spanish") << AppLanguage::spanish;
        QTest::newRow("english") << AppLanguage::english;
    }

    // The expiry text is a long Spanish date in both app languages.
    void expiryIsALongSpanishDateWhateverTheLanguage()
    {
        QFETCH(AppLanguage, language);
        Localized::setCurrent(language);
        XtreamAccountInfo info;
        // Midday UTC is 5 March in every time zone from UTC-11 to UTC+11.
        info.expiresAt = QDateTime(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc());
        QCOMPARE(info.expiresText(), QStringLiteral("5 de marzo de 2026"));
    }

    // 23:30 UTC falls on the next day in zones east of UTC, so the expected text is built from the
    // local date with the same Spanish pattern.
    void expiryFollowsTheSystemTimeZone()
    {
        XtreamAccountInfo info;
        const QDateTime utc(QDate(2026, 12, 31), QTime(23, 30), QTimeZone::utc());
        info.expiresAt = utc;
        const QDate local = utc.toLocalTime().date();
        QCOMPARE(info.expiresText(), QLocale(QLocale::Spanish).toString(local, QStringLiteral("d 'de' MMMM 'de' yyyy")));
    }

    // With no expiry, Spanish gives the fixed text, and English gives its dictionary entry,
    // falling back to the Spanish text.
    void noExpiryIsLocalised()
    {
        XtreamAccountInfo info;
        Localized::setCurrent(AppLanguage::spanish);
        QCOMPARE(info.expiresText(), QStringLiteral("Sin vencimiento"));
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(info.expiresText(), Localized::english().value(QStringLiteral("Sin vencimiento"), QStringLiteral("Sin vencimiento")));
    }

    // The count 5000000000 does not fit in 32 bits and must survive encoding as a JSON number. An
    // absent expiresAt is left out when written and still reads back. The object that fails to
    // read lacks only the list of formats, so that list is required.
    void accountInfoRoundTripsWith64BitCounts()
    {
        XtreamAccountInfo info { "Active", QDateTime(QDate(2027, 1, 1), QTime(0, 0), QTimeZone::utc()), true, 1, 5000000000LL,
            { "m3u8", "ts" } };
        const auto back = XtreamAccountInfo::fromJson(QJsonDocument::fromJson(JSONStore::encode(info.toJson())).object());
        QCOMPARE(back, info);
        info.expiresAt.reset();
        QVERIFY(!info.toJson().contains("expiresAt"));
        QCOMPARE(XtreamAccountInfo::fromJson(info.toJson()), info);
        QVERIFY(!XtreamAccountInfo::fromJson(json(R"({"status":"Active","isTrial":false,"activeConnections":0,"maxConnections":1})")));
    }
};

// Same runner as the other test: a QCoreApplication without a GUI, plus the moc include for the
// Q_OBJECT class declared in this .cpp file.
QTEST_GUILESS_MAIN(PlaylistSettingsTest)
#include "tst_playlistsettings.moc"
