// Writes starting inputs for the fuzz targets that have no seed folder of their own:
//   write_fuzz_seeds <output folder> [playlist folder…]
// <output>/xtream: panel answers of every kind, with the value types panels disagree on;
// <output>/catalogue: catalogue cache files, made by the program's own writer from made-up entries
//   and from the first entries of every list found in the playlist folders;
// <output>/datafiles: playlist, settings, history and library files as the store writes them, and
//   older forms.

#include "foundation/JSONStore.h"
#include "model/AppSettings.h"
#include "model/MediaCategory.h"
#include "model/MediaItem.h"
#include "model/Playlist.h"
#include "model/PlaylistContent.h"
#include "model/LibraryKey.h"
#include "model/RecentEntry.h"
#include "sources/PlaylistParser.h"
#include "store/LibraryFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTimeZone>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Writes one seed file under folder, creating the folder and any parents first. Empty bytes count
// as a failure, so a catalogue builder that returns nothing is reported instead of leaving a
// zero-length seed.
bool writeSeed(const QString &folder, const QString &name, const QByteArray &bytes)
{
    if (bytes.isEmpty() || !QDir().mkpath(folder))
        return false;
    QFile file(folder + QLatin1Char('/') + name);
    // An existing file of the same name is truncated; success needs both the open and a write of
    // every byte, so a short write also returns false.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// ---- Panel answers ----

const char *const panelAnswers[][2] = {
    { "account.json",
        R"j({"user_info":{"username":"u","password":"p","auth":1,"status":"Active","exp_date":"1735689600","is_trial":"0",)j"
        R"j("active_cons":"1","max_connections":2,"allowed_output_formats":["m3u8","ts"]},)j"
        R"j("server_info":{"url":"panel.example","port":"80","timestamp_now":1700000000}})j" },
    { "account-null-expiry.json", R"j({"user_info":{"auth":true,"status":"Expired","exp_date":null,"is_trial":"yes","max_connections":"1"}})j" },
    { "account-refused.json", R"j({"user_info":{"auth":0}})j" },
    { "categories.json",
        R"j([{"category_id":"4","category_name":"Deportes | Fútbol","parent_id":0},{"category_id":3,"category_name":"  "},)j"
        R"j({"category_id":null,"category_name":null}])j" },
    { "live.json",
        "\xEF\xBB\xBF"
        R"j([{"num":1,"name":" Canal \u00dcno HD ","stream_type":"live","stream_id":101,"stream_icon":"http://img.example/a b.png",)j"
        R"j("epg_channel_id":"uno.es","added":"1660568200","category_id":"4","custom_sid":"","tv_archive":0},)j"
        R"j({"num":"2","name":"","stream_id":"102","stream_icon":"","category_id":4,"epg_channel_id":null}])j" },
    { "movies.json",
        R"j([{"num":1,"name":"Película (2008)","stream_id":201,"stream_icon":"https://img.example/p.jpg","rating":"7.5",)j"
        R"j("rating_5based":3.8,"added":1757343129,"category_id":"9","container_extension":"mkv","plot":"Texto","genre":"Drama",)j"
        R"j("year":2008,"releaseDate":"2008-07-16","episode_run_time":"152"},)j"
        R"j({"stream_id":202,"name":null,"rating":8.52,"added":"0","year":"","container_extension":null,"category_ids":[1,2]}])j" },
    { "series.json",
        R"j([{"num":1,"name":"Serie","series_id":301,"cover":"http://img.example/c.jpg","plot":"P","cast":"A, B","director":"D",)j"
        R"j("genre":"Drama","releaseDate":"2019-01-01","release_date":"2019","last_modified":"1660568200","rating":"8",)j"
        R"j("backdrop_path":["http://img.example/b1.jpg","http://img.example/b2.jpg"],"youtube_trailer":null,"category_id":"5"},)j"
        R"j({"series_id":"302","name":"Otra","backdrop_path":[],"cover":null,"last_modified":1.5e9}])j" },
    { "series-info.json",
        R"j({"seasons":[{"season_number":1,"name":"Temporada 1","vote_average":7},{"season_number":"2","name":""}],)j"
        R"j("info":{"name":"Serie","cover":"http://img.example/c.jpg","plot":"P","cast":"A","director":"D","genre":"G",)j"
        R"j("releaseDate":"2019-01-01","rating":"8.7","backdrop_path":["http://img.example/b.jpg"]},)j"
        R"j("episodes":{"1":[{"id":"11","episode_num":"1","title":" Uno ","container_extension":"mp4",)j"
        R"j("info":{"plot":"E","duration_secs":2700,"movie_image":"http://img.example/e.jpg"},"season":1},)j"
        R"j({"id":12,"episode_num":2,"title":"Dos","info":[],"season":"1"}],"02":[{"id":"21","episode_num":1,"info":{}}]}})j" },
    { "series-info-lists.json",
        R"j({"episodes":[[{"id":"1","episode_num":1,"title":"A"}],[{"id":"2","episode_num":1,"title":"B"}]],"seasons":[],"info":[]})j" },
    { "series-info-empty.json", R"j([])j" },
    { "movie-info.json",
        R"j({"info":{"name":"Película","movie_image":"http://img.example/p.jpg","cover_big":"http://img.example/big.jpg",)j"
        R"j("description":"D","plot":"","cast":"C","director":"R","genre":"G","rating":"6.1","releasedate":"2001-02-03",)j"
        R"j("year":"2001","duration_secs":"5400","backdrop_path":"http://img.example/b.jpg","video":[],"audio":{}},)j"
        R"j("movie_data":{"stream_id":201,"name":"Película","container_extension":"avi"}})j" },
    { "guide.json",
        R"j({"epg_listings":[{"id":"1","title":"VGl0dWxv","description":"RGVzY3JpcGNpw7Nu","start":"2026-03-05 10:00:00",)j"
        R"j("end":"2026-03-05 11:00:00","start_timestamp":"1772704800","stop_timestamp":1772708400},)j"
        R"j({"id":2,"title":"Plain","description":"","start":"2026-13-40 25:61:61"},{"title":"Sin id"}]})j" },
};

// ---- Catalogue cache files ----

QJsonObject item(const QString &kind, int index, bool full)
{
    // Builds one entry in the catalogue's item form, its id being the kind, a hyphen and the
    // index: item("movie", 5, …) gives id "movie-5" and streamID "5". The full name mixes quotes,
    // a backslash, an emoji, Arabic script and a tab, so the writer's escaping is exercised.
    QJsonObject object { { "id"_L1, kind + QLatin1Char('-') + QString::number(index) }, { "streamID"_L1, QString::number(index) },
        { "name"_L1, full ? QStringLiteral("Título \"%1\" \\ 🎬 عربي\t") .arg(index) : QStringLiteral("N") }, { "kind"_L1, kind } };
    // A short entry stops at the four fields above, leaving every optional field absent.
    if (!full)
        return object;
    // The remaining fields give the writer percent-escapes, a query with an ampersand, a control
    // character in the plot and fractional numbers to encode.
    object.insert("logo"_L1, "http://img.example/logo%20one.png"_L1);
    object.insert("categoryID"_L1, "grp-1"_L1);
    object.insert("groupTitle"_L1, "Grupo / Uno"_L1);
    object.insert("directURL"_L1, "https://stream.example:8443/live/u/p/101.m3u8?token=a&b=%C3%A9"_L1);
    object.insert("containerExtension"_L1, "mkv"_L1);
    object.insert("epgChannelID"_L1, "uno.es"_L1);
    object.insert("number"_L1, index);
    object.insert("rating"_L1, 7.25);
    object.insert("plot"_L1, "Línea uno\nLínea dos\u0001"_L1);
    object.insert("year"_L1, "2008"_L1);
    object.insert("cast"_L1, "A, B"_L1);
    object.insert("director"_L1, "D"_L1);
    object.insert("genre"_L1, "Drama"_L1);
    object.insert("durationSeconds"_L1, 5400.5);
    object.insert("addedAt"_L1, 1757343129.0);
    object.insert("backdrop"_L1, "http://img.example/b.jpg"_L1);
    return object;
}

// Builds a catalogue of two entries per kind by passing JSON through the program's own reader and
// writer, so the seed has the layout toJsonBytes produces.
QByteArray madeUpCatalogue(bool full)
{
    QJsonObject items;
    QJsonObject categories;
    int index = 0;
    // index runs across all kinds: live gets 1 and 2, radio 3 and 4, movie 5 and 6, series 7 and
    // 8. A braced list is evaluated left to right, so the first entry of each pair has the lower
    // number.
    for (const QString kind : { u"live"_s, u"radio"_s, u"movie"_s, u"series"_s }) {
        // Both forms appear in every kind; full only chooses which comes first, so with full true
        // entry 1 is full and entry 2 short, and with full false the reverse.
        items.insert(kind, QJsonArray { item(kind, ++index, full), item(kind, ++index, !full) });
        // Every kind gets a single category grp-1, the identifier the full entries point to.
        categories.insert(kind, QJsonArray { QJsonObject { { "id"_L1, "grp-1"_L1 }, { "name"_L1, "Grupo / Uno"_L1 }, { "kind"_L1, kind } } });
    }
    // The counts are given empty, left for rebuildCounts below to set on the read content, and the
    // date is fixed so the bytes come out the same on every run.
    const QJsonObject json { { "categoriesByKind"_L1, categories }, { "itemsByKind"_L1, items }, { "categoryCounts"_L1, QJsonObject {} },
        { "updatedAt"_L1, "2026-03-05T10:00:00Z"_L1 } };
    std::optional<PlaylistContent> content = PlaylistContent::fromJson(json);
    // If the reader rejects this object, the empty result makes writeSeed report a failure.
    if (!content)
        return {};
    content->rebuildCounts();
    return content->toJsonBytes();
}

// The first entries of a list, as a list playlist's catalogue holds them.
std::optional<QByteArray> catalogueOfList(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened returns nothing and is skipped without failing the run.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The bytes are decoded as UTF-8 whatever the list's own encoding, and automatic format
    // detection then picks the reader.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(file.readAll());
    const PlaylistParseResult result = PlaylistParser::parse(text, PlaylistFormat::automatic);
    // A file whose parse yields no entries produces no seed and is not counted.
    if (result.items.isEmpty())
        return std::nullopt;
    // Keeps at most the first 24 entries; mid returns fewer when the list is shorter, so a
    // 10-entry list keeps all 10.
    const QList<MediaItem> first = result.items.mid(0, 24);
    PlaylistContent content;
    // Entries are grouped under the raw name of their kind, the key the catalogue's item map uses.
    for (const MediaItem &entry : first)
        content.itemsByKind[mediaKindRaw(entry.kind)].append(entry);
    for (const MediaKind kind : { MediaKind::live, MediaKind::radio, MediaKind::movie, MediaKind::series }) {
        // Categories are derived from the same kept entries, not the whole list, and a kind with
        // none gets no key at all.
        const QList<MediaCategory> categories = PlaylistParser::categories(first, kind);
        if (!categories.isEmpty())
            content.categoriesByKind.insert(mediaKindRaw(kind), categories);
    }
    // Same fixed instant as the made-up catalogues, so rerunning on the same folders rewrites
    // identical bytes.
    content.updatedAt = QDateTime(QDate(2026, 3, 5), QTime(10, 0), QTimeZone::utc());
    content.rebuildCounts();
    return content.toJsonBytes();
}

// ---- Data files ----

QByteArray playlistsFile()
{
    // Three playlists, one of each kind, encoded by the store's own writer. Each later one starts
    // as a copy of the one before, so list keeps the panel's server address, username and creation
    // time, and local keeps list's identifier, name and source address.
    Playlist panel;
    // This identifier is reused by recentsFile and libraryKeys, so the seeds refer to the same
    // playlist across files.
    panel.id = QUuid::fromString(u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"_s);
    panel.name = u"Panel"_s;
    panel.kind = PlaylistKind::xtream;
    panel.serverURL = u"http://panel.example:8080"_s;
    panel.username = u"usuario"_s;
    panel.createdAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
    Playlist list = panel;
    list.id = QUuid::fromString(u"{00000000-0000-0000-0000-000000000001}"_s);
    // The name holds a quote that the JSON writer must escape and a non-ASCII letter.
    list.name = u"Lista \"ñ\""_s;
    list.kind = PlaylistKind::remoteURL;
    list.format = PlaylistFormat::enigma2;
    list.sourceURLString = u"https://lists.example/a.m3u?x=1"_s;
    Playlist local = list;
    local.kind = PlaylistKind::localFile;
    local.format = PlaylistFormat::json;
    local.localFileName = u"lista.json"_s;
    return JSONStore::encode(Playlist::listToJson({ panel, list, local }));
}

QByteArray settingsFile()
{
    // Starts from defaults and changes a spread of fields, so this file differs from
    // settings-defaults.json, which main writes from an untouched AppSettings.
    AppSettings settings;
    settings.liveFormat = LiveFormat::ts;
    // A fractional buffer length, while cacheMinutes stays whole.
    settings.vodBufferSeconds = 12.5;
    settings.cacheMinutes = 5;
    settings.parental.enabled = true;
    // One identifier of each style seen elsewhere in the seeds: a panel category number and a grp-
    // identifier.
    settings.parental.blockedCategoryIDs = { u"4"_s, u"grp-2"_s };
    settings.appearance = AppearanceMode::dark;
    settings.videoEngine = VideoEngine::vlc;
    settings.darkPalette = DarkPalette::black;
    settings.ratingScale = RatingScale::five;
    return JSONStore::encode(settings.toJson());
}

QByteArray recentsFile()
{
    // One movie entry and one episode copied from it, both under the panel playlist's identifier.
    RecentEntry movie;
    movie.playlistID = QUuid::fromString(u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"_s);
    movie.itemID = u"movie-201"_s;
    movie.title = u"Película"_s;
    movie.url = QUrl(u"http://panel.example:8080/movie/201.mkv"_s);
    movie.logo = QUrl(u"http://img.example/p.jpg"_s);
    movie.position = 1234.5;
    movie.duration = 5400;
    movie.watchedAt = QDateTime(QDate(2026, 3, 5), QTime(10, 0), QTimeZone::utc());
    RecentEntry episode = movie;
    episode.itemID = u"episode-11"_s;
    episode.kind = MediaKind::series;
    // The episode drops its logo, so one entry is written with that optional field absent, and it
    // adds the series fields the movie lacks.
    episode.logo.reset();
    episode.seriesItemID = u"series-301"_s;
    episode.seasonNumber = 1;
    episode.episodeNumber = 2;
    return JSONStore::encode(RecentEntry::listToJson({ movie, episode }));
}

// Keys of the favourites, watched and watch-later files: one per playlist and item.
QStringList libraryKeys()
{
    // The two identifiers match the panel and list playlists written by playlistsFile.
    const QUuid panel = QUuid::fromString(u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"_s);
    const QUuid list = QUuid::fromString(u"{00000000-0000-0000-0000-000000000001}"_s);
    // Five keys; the last item identifier holds a quote, a non-ASCII letter and an emoji to
    // exercise key encoding.
    return { LibraryKey::make(panel, u"movie-201"_s), LibraryKey::make(panel, u"series-301"_s),
        LibraryKey::make(list, u"live-7"_s), LibraryKey::make(panel, u"episode-11"_s),
        LibraryKey::make(list, u"movie-Película \"ñ\" 🎬"_s) };
}

// Hand-written files in shapes the store's writer does not produce: numbers given as text or as
// floats, a playlist with no identifier and one whose identifier is not a UUID, a null field, a
// duplicated and an empty key, and an empty list.
const char *const olderDataFiles[][2] = {
    { "playlists-older.json",
        R"j([{"name":"Vieja","kind":"m3uURL","m3uURLString":"http://lists.example/a.m3u","createdAt":"2024-01-01T00:00:00.250+02:00"},)j"
        R"j({"id":"not-an-id","kind":"m3uFile","format":"m3u","localFileName":null}])j" },
    { "settings-older.json",
        R"j({"autoplayOnSelect":false,"vodBufferSeconds":"30","cacheMinutes":2.0,"language":"english",)j"
        R"j("parental":{"enabled":true,"hideAdult":false,"blockedCategoryIDs":["1"],"lockSystem":false}})j" },
    { "recents-minimal.json",
        R"j([{"playlistID":"00000000-0000-0000-0000-000000000001","itemID":"live-1","title":"","kind":"radio",)j"
        R"j("url":"rtmp://r.example/a","position":0,"duration":0,"watchedAt":"0001-01-01T00:00:00Z"}])j" },
    { "favorites-unsorted.json", R"j(["b|2","a|1","b|2",""])j" },
    { "watch-later-empty.json", R"j([])j" },
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Exit status 2 means bad usage, 1 that some seed could not be written, and 0 that all were.
    if (argc < 2) {
        std::fprintf(stderr, "usage: write_fuzz_seeds <output folder> [playlist folder...]\n");
        return 2;
    }
    // The output path is decoded with the system's local 8-bit encoding.
    const QString output = QString::fromLocal8Bit(argv[1]);
    bool ok = true;

    // writeSeed is called before && ok, so one failure still lets every later seed be written
    // while ok stays false.
    for (const auto &answer : panelAnswers)
        ok = writeSeed(output + u"/xtream"_s, QString::fromLatin1(answer[0]), answer[1]) && ok;

    // A default PlaylistContent gives the smallest catalogue the writer produces.
    ok = writeSeed(output + u"/catalogue"_s, u"empty.json"_s, PlaylistContent().toJsonBytes()) && ok;
    ok = writeSeed(output + u"/catalogue"_s, u"made-up-full.json"_s, madeUpCatalogue(true)) && ok;
    ok = writeSeed(output + u"/catalogue"_s, u"made-up-short.json"_s, madeUpCatalogue(false)) && ok;
    int lists = 0;
    QStringList paths;
    // Every argument after the output folder is walked recursively for regular files.
    for (int folder = 2; folder < argc; ++folder) {
        QDirIterator files(QString::fromLocal8Bit(argv[folder]), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            paths.append(files.next());
    }
    // Sorting makes the list-N numbering independent of the order in which the file system returns
    // entries.
    paths.sort();
    for (const QString &path : std::as_const(paths)) {
        // lists grows only when a file yields a catalogue, so names run list-1, list-2, … without
        // gaps, and skipped files leave ok untouched.
        if (const std::optional<QByteArray> bytes = catalogueOfList(path))
            ok = writeSeed(output + u"/catalogue"_s, u"list-%1.json"_s.arg(++lists), *bytes) && ok;
    }

    ok = writeSeed(output + u"/datafiles"_s, u"playlists.json"_s, playlistsFile()) && ok;
    ok = writeSeed(output + u"/datafiles"_s, u"settings.json"_s, settingsFile()) && ok;
    ok = writeSeed(output + u"/datafiles"_s, u"settings-defaults.json"_s, JSONStore::encode(AppSettings().toJson())) && ok;
    ok = writeSeed(output + u"/datafiles"_s, u"recents.json"_s, recentsFile()) && ok;
    // The three library files share these five keys: favourites holds all of them as a set,
    // watched starts at cbegin() + 1 and so leaves out the first, keeping four, and watch-later
    // keeps all five as a list in the order given.
    const QStringList keys = libraryKeys();
    ok = writeSeed(output + u"/datafiles"_s, u"favorites.json"_s,
             JSONStore::encode(LibraryFiles::keySetToJson(QSet<QString>(keys.cbegin(), keys.cend()))))
        && ok;
    ok = writeSeed(output + u"/datafiles"_s, u"watched.json"_s,
             JSONStore::encode(LibraryFiles::keySetToJson(QSet<QString>(keys.cbegin() + 1, keys.cend()))))
        && ok;
    ok = writeSeed(output + u"/datafiles"_s, u"watch-later.json"_s, JSONStore::encode(LibraryFiles::keyListToJson(keys))) && ok;
    // The older files are written byte for byte as given, not through the store's writer.
    for (const auto &file : olderDataFiles)
        ok = writeSeed(output + u"/datafiles"_s, QString::fromLatin1(file[0]), file[1]) && ok;

    // The count reports how many playlist files gave a catalogue.
    std::printf("seeds written to %s (%d from lists)\n", argv[1], lists);
    return ok ? 0 : 1;
}
