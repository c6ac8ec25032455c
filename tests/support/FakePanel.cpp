/*
 * Generates the JSON answers of an Xtream-Codes style player API and serves stream files, for
 * tests. answer() is the single entry point: paths ending in /player_api.php are parsed PHP-style
 * into a key map, checked for the HTML-error quirk and for the credentials, and then apiAnswer
 * dispatches on the action to generators that build JSON by concatenating strings. Other paths go
 * to streamAnswer, which maps /kind/user/password/file to a file in the media folder. The number,
 * decimal, optionalText and emptyObject helpers apply the configured quirks, so every generator
 * switches encodings through them. The three list answers are cached per action behind a mutex,
 * and install() registers one handler on four routes that turns each answer into a TestResponse.
 */
#include "FakePanel.h"

#include "TestServer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace {

// Body for refused credentials; answer() sends it with the default status 200 and JSON content
// type, so clients must read auth rather than the HTTP status.
const QByteArray refusedLogin = "{\"user_info\":{\"auth\":0}}";

QByteArray htmlErrorPage()
{
    return "<!DOCTYPE html><html><head><title>Error</title></head><body><h1>Database error</h1>"
           "<p>Too many connections</p></body></html>";
}

// Serialises a one-element JSON array and strips the brackets, leaving a quoted, escaped JSON
// string: the text Ab"c becomes ["Ab\"c"] and then "Ab\"c" with its quotes.
QByteArray quoted(const QString &text)
{
    // QJsonValue writes the escapes JSON needs.
    QByteArray json = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return json.mid(1, json.size() - 2);
}

// Always indexed with a modulo of 6, so the list must keep exactly six entries.
const char *const genres[] = { "Acción", "Comedia", "Drama", "Terror", "Documental", "Ciencia ficción" };

// A fixed moment so that answers never change between runs.
constexpr qint64 epoch = 1735689600; // 2025-01-01 00:00:00 UTC

} // namespace

FakePanel::FakePanel(FakePanelOptions options)
    : m_options(std::move(options))
{ }

QString FakePanel::episodeID(int series, int season, int episode)
{
    // Packs the three numbers by place value: series 2, season 1, episode 3 gives 700000 + 2000 +
    // 100 + 3 = 702103.
    return QString::number(700000 + series * 1000 + season * 100 + episode);
}

QString FakePanel::phpDecoded(const QString &encoded)
{
    QByteArray bytes = encoded.toLatin1();
    // Plus signs become blanks before percent-decoding, so an escaped %2B still ends up as a
    // literal plus: "a+b%2Bc" gives "a b+c".
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

bool FakePanel::acceptsCredentials(const QString &username, const QString &password) const
{
    // The wrongPassword quirk refuses even matching credentials, and both the API and the stream
    // paths use this one check.
    return !m_options.wrongPassword && username == m_options.username && password == m_options.password;
}

FakePanelAnswer FakePanel::answer(const QString &path, const QString &rawQuery) const
{
    if (path.endsWith(QLatin1String("/player_api.php"))) {
        QHash<QString, QString> query;
        // Empty pairs from "&&" are skipped, and QHash::insert replaces, so for a repeated key the
        // last value wins. A pair without "=" (for example "flag") has its whole text as the key,
        // because left(-1) returns the whole string, and maps to an empty value.
        for (const QString &pair : rawQuery.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            const qsizetype equals = pair.indexOf(QLatin1Char('='));
            query.insert(phpDecoded(pair.left(equals)), equals < 0 ? QString() : phpDecoded(pair.mid(equals + 1)));
        }
        FakePanelAnswer result;
        // Checked before the credentials, so this quirk answers every API request, even one with
        // wrong credentials, with HTML and status 200.
        if (m_options.htmlErrorPage) {
            result.contentType = "text/html; charset=UTF-8";
            result.body = htmlErrorPage();
            return result;
        }
        if (!acceptsCredentials(query.value(QStringLiteral("username")), query.value(QStringLiteral("password")))) {
            result.body = refusedLogin;
            return result;
        }
        result.body = apiAnswer(query.value(QStringLiteral("action")), query);
        return result;
    }
    return streamAnswer(path);
}

QByteArray FakePanel::apiAnswer(const QString &action, const QHash<QString, QString> &query) const
{
    // A request with no action is the login call; it still answers when the account is disabled,
    // reporting the status "Disabled".
    if (action.isEmpty())
        return login();
    // Returned before the cache lookup, so a disabled account never fills the cache.
    if (m_options.disabledAccount)
        return "[]";

    // Big lists are generated once; the per-title answers are cheap.
    const bool cached = action == QLatin1String("get_live_streams") || action == QLatin1String("get_vod_streams")
        || action == QLatin1String("get_series");
    // These lists depend only on the options, so a cached copy stays valid for the panel's life.
    // The lock is not held while a list is generated, so two first calls can both generate it; the
    // second insert replaces the first with the same bytes.
    if (cached) {
        QMutexLocker lock(&m_cacheLock);
        const auto found = m_cache.constFind(action);
        if (found != m_cache.cend())
            return *found;
    }
    QByteArray body;
    // The identifier key depends on the action, and stream_id serves get_short_epg. A missing key
    // reads as 0, which after the offset subtraction below gives a negative index and the empty
    // answer.
    const int id = query
                       .value(action == QLatin1String("get_series_info") ? QStringLiteral("series_id")
                               : action == QLatin1String("get_vod_info") ? QStringLiteral("vod_id")
                                                                         : QStringLiteral("stream_id"))
                       .toInt();
    if (action == QLatin1String("get_live_categories"))
        body = categories(1, QStringLiteral("Canales"));
    else if (action == QLatin1String("get_vod_categories"))
        body = categories(101, QStringLiteral("Películas"));
    else if (action == QLatin1String("get_series_categories"))
        body = categories(201, QStringLiteral("Series"));
    else if (action == QLatin1String("get_live_streams"))
        body = liveStreams();
    else if (action == QLatin1String("get_vod_streams"))
        body = vodStreams();
    else if (action == QLatin1String("get_series"))
        body = seriesList();
    else if (action == QLatin1String("get_series_info"))
        body = seriesInfo(id - 5000);
    else if (action == QLatin1String("get_vod_info"))
        body = vodInfo(id - 100000);
    else if (action == QLatin1String("get_short_epg"))
        body = shortEPG(id - 1000, query.value(QStringLiteral("limit"), QStringLiteral("4")).toInt());
    else
        body = "[]";
    if (cached) {
        QMutexLocker lock(&m_cacheLock);
        m_cache.insert(action, body);
    }
    return body;
}

QByteArray FakePanel::number(qint64 value) const
{
    // With numbersAsText, 42 is written as "42" including the quotes.
    return m_options.numbersAsText ? '"' + QByteArray::number(value) + '"' : QByteArray::number(value);
}

QByteArray FakePanel::decimal(double value) const
{
    // Always one decimal, so 7 is written as 7.0.
    const QByteArray text = QByteArray::number(value, 'f', 1);
    return m_options.numbersAsText ? '"' + text + '"' : text;
}

QByteArray FakePanel::optionalText(const QByteArray &text, int index) const
{
    // Callers pass the row index plus different offsets, so different fields become null on
    // different rows. In vodStreams the icon is null on row 0, the rating (i + 1) on row 2 and the
    // extension (i + 2) on row 1.
    if (m_options.nulls && index % 3 == 0)
        return "null";
    return text;
}

QByteArray FakePanel::emptyObject() const
{
    return m_options.emptyAsArray ? "[]" : "{}";
}

QByteArray FakePanel::login() const
{
    const QByteArray status = m_options.disabledAccount ? "Disabled" : "Active";
    // exp_date lies ten 365-day years after the fixed epoch, and created_at one day before it.
    // timestamp_now uses QByteArray::number directly, so it stays a JSON number even with
    // numbersAsText.
    QByteArray body = "{\"user_info\":{\"username\":" + quoted(m_options.username) + ",\"password\":" + quoted(m_options.password)
        + ",\"message\":\"Bienvenido\",\"auth\":" + number(1) + ",\"status\":\"" + status
        + "\",\"exp_date\":" + (m_options.nulls ? QByteArray("null") : number(epoch + 10LL * 365 * 86400)) + ",\"is_trial\":" + number(0)
        + ",\"active_cons\":" + number(0) + ",\"created_at\":" + number(epoch - 86400) + ",\"max_connections\":" + number(2)
        + ",\"allowed_output_formats\":[\"m3u8\",\"ts\"]},"
          "\"server_info\":{\"url\":\"127.0.0.1\",\"port\":\"80\",\"https_port\":\"443\",\"server_protocol\":\"http\","
          "\"timezone\":\"UTC\",\"timestamp_now\":"
        + QByteArray::number(epoch) + ",\"time_now\":\"2025-01-01 00:00:00\"}}";
    return body;
}

QByteArray FakePanel::categories(int firstID, const QString &prefix) const
{
    QByteArray body = "[";
    // Identifiers run from firstID to firstID + categories - 1 and are sent as strings. With zero
    // categories the answer is "[]".
    for (int i = 0; i < m_options.categories; ++i) {
        if (i)
            body += ',';
        body += "{\"category_id\":\"" + QByteArray::number(firstID + i)
            + "\",\"category_name\":" + quoted(QStringLiteral("%1 %2").arg(prefix).arg(i + 1)) + ",\"parent_id\":" + number(0) + '}';
    }
    return body + ']';
}

QByteArray FakePanel::liveStreams() const
{
    QByteArray body = "[";
    // Reserves about 300 bytes per entry, so that large lists are built without repeated
    // reallocation.
    body.reserve(qsizetype(m_options.liveChannels) * 300);
    for (int i = 0; i < m_options.liveChannels; ++i) {
        if (i)
            body += ',';
        const QByteArray id = liveStreamID(i).toLatin1();
        const QByteArray name
            = i % 10 == 9 ? quoted(QStringLiteral("Radio %1 FM").arg(i + 1)) : quoted(QStringLiteral("ES: Canal %1 HD").arg(i + 1));
        body += "{\"num\":" + number(i + 1) + ",\"name\":" + name + ",\"stream_type\":\"live\",\"stream_id\":" + number(id.toLongLong())
            + ",\"stream_icon\":" + optionalText("\"" + m_options.logoBase.toUtf8() + id + ".png\"", i)
            + ",\"epg_channel_id\":" + optionalText("\"canal" + id + ".fake\"", i) + ",\"added\":\"" + QByteArray::number(epoch - i)
            + "\",\"category_id\":\"" + QByteArray::number(1 + i % qMax(1, m_options.categories))
            + "\",\"custom_sid\":\"\",\"tv_archive\":" + number(0) + ",\"direct_source\":\"\",\"tv_archive_duration\":" + number(0) + '}';
    }
    return body + ']';
}

QByteArray FakePanel::vodStreams() const
{
    QByteArray body = "[";
    body.reserve(qsizetype(m_options.movies) * 330);
    for (int i = 0; i < m_options.movies; ++i) {
        if (i)
            body += ',';
        const QByteArray id = movieStreamID(i).toLatin1();
        body += "{\"num\":" + number(i + 1) + ",\"name\":" + quoted(QStringLiteral("Película %1 (%2)").arg(i + 1).arg(1980 + i % 45))
            + ",\"stream_type\":\"movie\",\"stream_id\":" + number(id.toLongLong())
            + ",\"stream_icon\":" + optionalText("\"http://fakepanel.invalid/posters/" + id + ".jpg\"", i)
            + ",\"rating\":" + optionalText(decimal(1 + (i % 90) / 10.0), i + 1) + ",\"rating_5based\":"
            + QByteArray::number((1 + (i % 90) / 10.0) / 2, 'f', 2) + ",\"added\":\"" + QByteArray::number(epoch - i * 60)
            + "\",\"category_id\":\"" + QByteArray::number(101 + i % qMax(1, m_options.categories)) + "\",\"container_extension\":"
            + optionalText(i % 2 ? "\"mkv\"" : "\"mp4\"", i + 2) + ",\"custom_sid\":\"\",\"direct_source\":\"\"}";
    }
    return body + ']';
}

QByteArray FakePanel::seriesList() const
{
    QByteArray body = "[";
    for (int i = 0; i < m_options.series; ++i) {
        if (i)
            body += ',';
        const QByteArray id = seriesID(i).toLatin1();
        body += "{\"num\":" + number(i + 1) + ",\"name\":" + quoted(QStringLiteral("Serie %1").arg(i + 1)) + ",\"series_id\":"
            + number(id.toLongLong()) + ",\"cover\":" + optionalText("\"http://fakepanel.invalid/covers/" + id + ".jpg\"", i)
            + ",\"plot\":" + optionalText(quoted(QStringLiteral("Argumento de la serie %1.").arg(i + 1)), i + 1)
            + ",\"cast\":\"Reparto\",\"director\":\"Dirección\"," + "\"genre\":" + quoted(QString::fromUtf8(genres[i % 6]))
            + ",\"releaseDate\":\"" + QByteArray::number(2000 + i % 25) + "-01-01\",\"last_modified\":\""
            + QByteArray::number(epoch - i * 3600) + "\",\"rating\":" + decimal(5 + i % 5) + ",\"backdrop_path\":"
            + (m_options.nulls && i % 3 == 0 ? QByteArray("null") : "[\"http://fakepanel.invalid/backdrops/" + id + ".jpg\"]")
            + ",\"category_id\":\"" + QByteArray::number(201 + i % qMax(1, m_options.categories)) + "\"}";
    }
    return body + ']';
}

QByteArray FakePanel::seriesInfo(int index) const
{
    // An index out of range, including the negative index from a missing series_id, yields an
    // empty series, whose empty objects follow the emptyAsArray quirk.
    if (index < 0 || index >= m_options.series)
        return "{\"seasons\":[],\"info\":" + emptyObject() + ",\"episodes\":" + emptyObject() + '}';
    // Under emptyAsArray, every fifth series (index 0, 5, …) comes back entirely as arrays, the
    // way empty PHP arrays serialise.
    const bool bare = m_options.emptyAsArray && index % 5 == 0;
    if (bare)
        return "{\"seasons\":[],\"info\":[],\"episodes\":[]}";
    QByteArray seasons = "[";
    QByteArray episodes = "{";
    for (int s = 1; s <= m_options.seasonsPerSeries; ++s) {
        if (s > 1) {
            seasons += ',';
            episodes += ',';
        }
        seasons += "{\"season_number\":" + number(s) + ",\"name\":\"Temporada " + QByteArray::number(s)
            + "\",\"episode_count\":" + number(m_options.episodesPerSeason) + '}';
        // Episodes are an object keyed by the season number as a string ("1", "2", …), each
        // holding an array of that season's episodes.
        episodes += "\"" + QByteArray::number(s) + "\":[";
        for (int e = 1; e <= m_options.episodesPerSeason; ++e) {
            if (e > 1)
                episodes += ',';
            // Under emptyAsArray, even-numbered episodes get [] instead of an info object.
            const QByteArray info = m_options.emptyAsArray && e % 2 == 0 ? QByteArray("[]")
                                                                         : "{\"plot\":"
                    + optionalText("\"Episodio " + QByteArray::number(e) + ".\"", e) + ",\"duration_secs\":" + number(1200 + e * 60)
                    + ",\"movie_image\":\"http://fakepanel.invalid/stills/" + episodeID(index, s, e).toLatin1() + ".jpg\"}";
            // The title pads season and episode to two digits, so it reads "Serie 1 - S01E03".
            // Extensions cycle by episode: with {"mkv","avi"}, episode 3 takes index (3 - 1) % 2 =
            // 0, which is mkv.
            episodes += "{\"id\":\"" + episodeID(index, s, e).toLatin1() + "\",\"episode_num\":" + number(e) + ",\"title\":"
                + quoted(QStringLiteral("Serie %1 - S%2E%3").arg(index + 1).arg(s, 2, 10, QLatin1Char('0')).arg(e, 2, 10, QLatin1Char('0')))
                + ",\"container_extension\":"
                + optionalText(m_options.episodeExtensions.isEmpty()
                        ? QByteArray("\"mp4\"")
                        : '"' + m_options.episodeExtensions.at((e - 1) % m_options.episodeExtensions.size()).toLatin1() + '"',
                    e) + ",\"info\":" + info + ",\"season\":" + number(s) + '}';
        }
        episodes += ']';
    }
    seasons += ']';
    episodes += '}';
    return "{\"seasons\":" + seasons + ",\"info\":{\"name\":" + quoted(QStringLiteral("Serie %1").arg(index + 1))
        + ",\"plot\":\"Argumento.\",\"genre\":" + quoted(QString::fromUtf8(genres[index % 6]))
        + ",\"releaseDate\":\"2010-01-01\",\"rating\":" + decimal(7) + ",\"backdrop_path\":[\"http://fakepanel.invalid/backdrops/"
        + seriesID(index).toLatin1() + ".jpg\"]},\"episodes\":" + episodes + '}';
}

QByteArray FakePanel::vodInfo(int index) const
{
    // Uses the same empty-answer rule as seriesInfo: out of range, or every fifth movie under
    // emptyAsArray.
    if (index < 0 || index >= m_options.movies || (m_options.emptyAsArray && index % 5 == 0))
        return "{\"info\":" + emptyObject() + ",\"movie_data\":" + emptyObject() + '}';
    const QByteArray id = movieStreamID(index).toLatin1();
    return "{\"info\":{\"name\":" + quoted(QStringLiteral("Película %1 (%2)").arg(index + 1).arg(1980 + index % 45))
        + ",\"movie_image\":\"http://fakepanel.invalid/posters/" + id
        + ".jpg\",\"plot\":" + optionalText("\"Argumento de la película.\"", index)
        + ",\"cast\":\"Reparto\",\"director\":\"Dirección\",\"genre\":" + quoted(QString::fromUtf8(genres[index % 6]))
        + ",\"releasedate\":\"" + QByteArray::number(1980 + index % 45) + "-06-01\",\"rating\":" + decimal(1 + (index % 90) / 10.0)
        + ",\"duration_secs\":" + number(5400 + index % 3600) + ",\"backdrop_path\":[\"http://fakepanel.invalid/backdrops/" + id
        + ".jpg\"]},\"movie_data\":{\"stream_id\":" + number(id.toLongLong()) + ",\"name\":"
        + quoted(QStringLiteral("Película %1").arg(index + 1)) + ",\"container_extension\":\"" + (index % 2 ? "mkv" : "mp4") + "\"}}";
}

QByteArray FakePanel::shortEPG(int index, int limit) const
{
    if (index < 0 || index >= m_options.liveChannels || (m_options.emptyAsArray && index % 5 == 0))
        return "{\"epg_listings\":[]}";
    QByteArray body = "{\"epg_listings\":[";
    // Programmes of half an hour around the present, so that "now" always has one.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Rounds the current time down to the half hour and steps back one slot. At 10:47 the first
    // programme runs from 10:00 to 10:30 and the second covers the present.
    const qint64 first = now - now % 1800 - 1800;
    // A limit of zero or less means the full guide. Any limit is capped at guideEntries, so with 8
    // entries a limit of 4 gives 4 and a limit of 20 gives 8.
    const int count = qMin(limit > 0 ? limit : m_options.guideEntries, m_options.guideEntries);
    for (int p = 0; p < count; ++p) {
        if (p)
            body += ',';
        const qint64 start = first + p * 1800;
        // Title and description are sent Base64-encoded, so clients must decode them; only the
        // timestamps follow the current time, not the fixed epoch.
        const QByteArray title = QStringLiteral("Programa %1 del canal %2").arg(p + 1).arg(index + 1).toUtf8().toBase64();
        const QByteArray description = QStringLiteral("Descripción del programa %1.").arg(p + 1).toUtf8().toBase64();
        body += "{\"id\":\"" + QByteArray::number(index * 100 + p) + "\",\"epg_id\":\"1\",\"title\":\"" + title
            + "\",\"lang\":\"es\",\"start\":\""
            + QDateTime::fromSecsSinceEpoch(start, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + "\",\"end\":\""
            + QDateTime::fromSecsSinceEpoch(start + 1800, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1()
            + "\",\"description\":\"" + description + "\",\"channel_id\":\"canal" + liveStreamID(index).toLatin1()
            + ".fake\",\"start_timestamp\":" + number(start) + ",\"stop_timestamp\":" + number(start + 1800) + '}';
    }
    return body + "]}";
}

FakePanelAnswer FakePanel::streamAnswer(const QString &path) const
{
    FakePanelAnswer result;
    result.contentType = "text/plain";
    // "/live/demo/secret/1003.ts" splits into five parts, the first empty because of the leading
    // slash.
    const QStringList segments = path.split(QLatin1Char('/'));
    // "", kind, user name, password, file
    if (segments.size() != 5
        || !(segments.at(1) == QLatin1String("live") || segments.at(1) == QLatin1String("movie")
            || segments.at(1) == QLatin1String("series"))) {
        result.status = 404;
        result.body = "not found";
        return result;
    }
    // Path segments are decoded without the plus-as-blank rule that phpDecoded applies to the
    // query.
    const auto decoded = [](const QString &segment) { return QUrl::fromPercentEncoding(segment.toLatin1()); };
    if (!acceptsCredentials(decoded(segments.at(2)), decoded(segments.at(3)))) {
        result.status = 401;
        result.body = "unauthorized";
        return result;
    }
    const QString fileName = decoded(segments.at(4));
    const QDir folder(m_options.mediaFolder);
    // After decoding, a name holding "/" (for example from %2F) or starting with "." is refused,
    // and so is any name when no media folder is set.
    if (m_options.mediaFolder.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.startsWith(QLatin1Char('.'))) {
        result.status = 404;
        result.body = "not found";
        return result;
    }
    QString file = folder.filePath(fileName);
    if (!QFileInfo(file).isFile()) {
        const QString suffix = QFileInfo(fileName).suffix();
        // When no file has the exact name, the first file with the same extension in name order is
        // served. A request for 1003.ts with a.ts and b.ts in the folder gets a.ts.
        const QStringList candidates = folder.entryList({ QStringLiteral("*.") + suffix }, QDir::Files, QDir::Name);
        if (candidates.isEmpty()) {
            result.status = 404;
            result.body = "not found";
            return result;
        }
        file = folder.filePath(candidates.first());
    }
    result.contentType = TestServer::contentTypeFor(file);
    result.filePath = file;
    return result;
}

void FakePanel::install(TestServer &server) const
{
    const auto handler = [this](const RecordedRequest &request) {
        // The query is passed in its fully encoded form, so that answer() can apply the PHP
        // decoding itself.
        const FakePanelAnswer answer = this->answer(request.path, request.query.toString(QUrl::FullyEncoded));
        TestResponse response;
        response.status = answer.status;
        response.contentType = answer.contentType;
        response.body = answer.body;
        // File answers are read whole into the body on each request. If the file cannot be opened,
        // the body stays empty and the status from the answer is kept.
        if (!answer.filePath.isEmpty()) {
            QFile file(answer.filePath);
            if (file.open(QIODevice::ReadOnly))
                response.body = file.readAll();
            response.acceptRanges = true;
        }
        return response;
    };
    // All four routes share one handler, since answer() dispatches on the path itself.
    server.route(QStringLiteral("/player_api.php"), handler);
    server.route(QStringLiteral("/live/*"), handler);
    server.route(QStringLiteral("/movie/*"), handler);
    server.route(QStringLiteral("/series/*"), handler);
}
