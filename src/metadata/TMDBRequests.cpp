/*
 * Reads The Movie Database's JSON answers into the response structs, turns them into TMDBTitle and
 * TMDBEpisode records, and sends requests through one gated network path. A caller gets an Answer
 * from TMDBRequestCore::get and decodes its body with decodeSearch, decodeDetails or decodeSeason.
 * It then maps the result with searchRecord, detailsRecord or seasonEpisodes, which build image
 * addresses with image and trailer lists with rankTrailers. Every decoder threads one ok flag
 * through each StrictObject read, so one failure anywhere drops the whole body. TMDBRequestGate
 * limits how many transfers run at once, and each transfer holds a GateSlot that gives its place
 * back.
 */
#include "metadata/TMDBRequests.h"

#include "foundation/Localized.h"
#include "foundation/Logging.h"
#include "foundation/Redaction.h"
#include "metadata/StrictJson.h"
#include "sources/XtreamError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <algorithm>

namespace {

using namespace TMDBResponses;

// Wraps a key literal for the StrictObject lookups below as a Latin-1 view, without building a
// QString.
QLatin1String k(const char *key)
{
    return QLatin1String(key);
}

// Any JSON value at the top, the null included: the body is read as the one element of an array.
std::optional<QJsonValue> parseBody(const QByteArray &body)
{
    QJsonParseError error;
    // Wrapping the body in brackets lets scalars and null parse as well. An empty body becomes
    // "[]" with no element, and a body such as "1,2" becomes a two-element array; the size check
    // turns both into nothing.
    const QJsonDocument document = QJsonDocument::fromJson('[' + body + ']', &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    return document.array().at(0);
}

// Each element goes through read, which clears the shared ok on failure. An absent array gives
// nothing rather than an empty list. The first failing element ends the loop with nothing, and ok
// stays false so the caller's decode fails too.
template <typename T, typename Read> std::optional<QList<T>> listOf(const std::optional<QJsonArray> &array, bool &ok, Read read)
{
    if (!array)
        return std::nullopt;
    QList<T> list;
    list.reserve(array->size());
    for (const QJsonValue &element : *array) {
        list.append(read(element, ok));
        if (!ok)
            return std::nullopt;
    }
    return list;
}

// Collects the required name of each object in the array. An absent array gives an empty list. A
// failing element also gives an empty list, but ok is left false, so the whole decode fails.
QStringList namesOf(const std::optional<QJsonArray> &array, bool &ok)
{
    return listOf<QString>(array, ok, [](const QJsonValue &element, bool &ok) {
               return StrictObject(element, ok).text(k("name"), true).value_or(QString());
           }).value_or(QStringList());
}

// Surrounding white space and line breaks go; nothing left is nothing.
std::optional<QString> trimmedText(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    // For example " \n" trims to empty and reads as absent.
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// The release date wins over the first air date, and only its first four characters are kept, so
// "2019-05-01" gives "2019". A date that is present but empty gives an empty year, not nothing.
std::optional<QString> yearOf(const std::optional<QString> &releaseDate, const std::optional<QString> &firstAirDate)
{
    if (releaseDate)
        return releaseDate->left(4);
    if (firstAirDate)
        return firstAirDate->left(4);
    return std::nullopt;
}

} // namespace

// The http kind leaves the switch and ends in the status sentence, so status 503 ends with "503.".
// Status 0, used when no address was formed, shows as code 0. Transport errors go to
// transportErrorMessage with the Qt error code.
QString TMDBError::description() const
{
    switch (kind) {
    case Kind::noKey:
        return L("Falta la clave de TMDB.");
    case Kind::badKey:
        return L("TMDB no acepta esa clave. Revisa que la copiaste entera.");
    case Kind::transport:
        return transportErrorMessage(transport);
    case Kind::decode:
        return L("TMDB envió una respuesta que no se puede leer.");
    case Kind::http:
        break;
    }
    return L("TMDB respondió con el código") + QLatin1Char(' ') + QString::number(status) + QLatin1Char('.');
}

namespace TMDBResponses {

// The results array is required, and each result needs an integer id; every other field is
// optional. A bad field in any result makes the whole answer nothing, not a shorter list.
std::optional<SearchResponse> decodeSearch(const QByteArray &body)
{
    const std::optional<QJsonValue> value = parseBody(body);
    if (!value)
        return std::nullopt;
    bool ok = true;
    const StrictObject root(*value, ok);
    SearchResponse response;
    response.results = listOf<SearchResult>(root.array(k("results"), true), ok, [](const QJsonValue &element, bool &ok) {
                           const StrictObject o(element, ok);
                           SearchResult result;
                           result.id = o.integer(k("id"), true).value_or(0);
                           result.title = o.text(k("title"));
                           result.name = o.text(k("name"));
                           result.overview = o.text(k("overview"));
                           result.posterPath = o.text(k("poster_path"));
                           result.backdropPath = o.text(k("backdrop_path"));
                           result.releaseDate = o.text(k("release_date"));
                           result.firstAirDate = o.text(k("first_air_date"));
                           result.voteAverage = o.number(k("vote_average"));
                           return result;
                       }).value_or(QList<SearchResult>());
    return ok ? std::optional(response) : std::nullopt;
}

// Optional blocks are read only when present: genres and created_by through namesOf, credits with
// cast and crew, and videos with their results. Fields passed true are the required ones: cast
// entries need id and name, crew entries and genres a name, videos a key. One bad element anywhere
// clears ok, and the answer gives nothing.
std::optional<DetailsResponse> decodeDetails(const QByteArray &body)
{
    const std::optional<QJsonValue> value = parseBody(body);
    if (!value)
        return std::nullopt;
    bool ok = true;
    const StrictObject o(*value, ok);
    DetailsResponse response;
    response.id = o.integer(k("id"), true).value_or(0);
    response.title = o.text(k("title"));
    response.name = o.text(k("name"));
    response.overview = o.text(k("overview"));
    response.tagline = o.text(k("tagline"));
    response.posterPath = o.text(k("poster_path"));
    response.backdropPath = o.text(k("backdrop_path"));
    if (const std::optional<QJsonArray> genres = o.array(k("genres")))
        response.genres = namesOf(genres, ok);
    response.runtime = o.integer(k("runtime"));
    // Each episode run time must be an integer. An absent array leaves episodeRunTime absent
    // rather than an empty list.
    response.episodeRunTime = listOf<qint64>(o.array(k("episode_run_time")), ok, [](const QJsonValue &element, bool &ok) {
        return StrictObject::integerOf(element, ok).value_or(0);
    });
    response.releaseDate = o.text(k("release_date"));
    response.firstAirDate = o.text(k("first_air_date"));
    response.voteAverage = o.number(k("vote_average"));
    response.voteCount = o.integer(k("vote_count"));
    if (const std::optional<QJsonValue> credits = o.object(k("credits"))) {
        // hasCredits records that a credits object came back, even when it holds neither cast nor
        // crew.
        response.hasCredits = true;
        const StrictObject c(*credits, ok);
        response.cast = listOf<Cast>(c.array(k("cast")), ok, [](const QJsonValue &element, bool &ok) {
            const StrictObject e(element, ok);
            Cast cast;
            cast.id = e.integer(k("id"), true).value_or(0);
            cast.name = e.text(k("name"), true).value_or(QString());
            cast.character = e.text(k("character"));
            cast.profilePath = e.text(k("profile_path"));
            return cast;
        });
        response.crew = listOf<Crew>(c.array(k("crew")), ok, [](const QJsonValue &element, bool &ok) {
            const StrictObject e(element, ok);
            Crew crew;
            crew.name = e.text(k("name"), true).value_or(QString());
            crew.job = e.text(k("job"));
            return crew;
        });
    }
    if (const std::optional<QJsonValue> videos = o.object(k("videos"))) {
        const StrictObject v(*videos, ok);
        response.videos = listOf<Video>(v.array(k("results")), ok, [](const QJsonValue &element, bool &ok) {
            const StrictObject e(element, ok);
            Video video;
            video.key = e.text(k("key"), true).value_or(QString());
            video.site = e.text(k("site"));
            video.type = e.text(k("type"));
            video.official = e.boolean(k("official"));
            video.iso6391 = e.text(k("iso_639_1"));
            return video;
        });
    }
    if (const std::optional<QJsonArray> creators = o.array(k("created_by")))
        response.createdBy = namesOf(creators, ok);
    return ok ? std::optional(response) : std::nullopt;
}

// Three outcomes: false for a body that does not parse or does not match, true with season empty
// for the JSON null, and true with a season otherwise. season is cleared first, so neither of the
// first two leaves an older value behind.
bool decodeSeason(const QByteArray &body, std::optional<SeasonResponse> &season)
{
    season.reset();
    const std::optional<QJsonValue> value = parseBody(body);
    if (!value)
        return false;
    if (value->isNull())
        return true;
    bool ok = true;
    const StrictObject o(*value, ok);
    SeasonResponse response;
    // An absent episodes array is allowed and leaves episodes absent. Each episode that is present
    // needs its episode number.
    response.episodes = listOf<SeasonEpisode>(o.array(k("episodes")), ok, [](const QJsonValue &element, bool &ok) {
        const StrictObject e(element, ok);
        SeasonEpisode episode;
        episode.episodeNumber = e.integer(k("episode_number"), true).value_or(0);
        episode.name = e.text(k("name"));
        episode.overview = e.text(k("overview"));
        episode.stillPath = e.text(k("still_path"));
        episode.runtime = e.integer(k("runtime"));
        return episode;
    });
    if (!ok)
        return false;
    season = response;
    return true;
}

} // namespace TMDBResponses

namespace TMDBMapping {

bool spanishInterface()
{
    return Localized::usesSpanish(Localized::current(), Localized::systemLanguages());
}

QString requestLanguage()
{
    return spanishInterface() ? QStringLiteral("es-MX") : QStringLiteral("en-US");
}

std::optional<QUrl> image(const std::optional<QString> &path, const QString &size, const QUrl &imageBase)
{
    if (!path || path->isEmpty())
        return std::nullopt;
    const QUrl address(imageBase.toString(QUrl::FullyEncoded) + QLatin1String("/t/p/") + size + *path, QUrl::StrictMode);
    // Port and user info are checked as well as scheme and host. A path that would move the
    // address to another port or add a user gives nothing.
    if (!address.isValid() || address.scheme() != imageBase.scheme() || address.host() != imageBase.host()
        || address.port() != imageBase.port() || !address.userInfo().isEmpty())
        return std::nullopt;
    return address;
}

QStringList rankTrailers(const std::optional<QList<Video>> &videos, bool spanish)
{
    const QString first = spanish ? QStringLiteral("es") : QStringLiteral("en");
    const QString second = spanish ? QStringLiteral("en") : QStringLiteral("es");
    struct Scored
    {
        int score;
        QString key;
    };
    QList<Scored> scored;
    for (const Video &video : videos.value_or(QList<Video>())) {
        if (video.site != QLatin1String("YouTube") || video.key.isEmpty())
            continue;
        // Only YouTube entries with a key typed Trailer or Teaser count. A trailer starts at 100
        // and a teaser at 40; official adds 10, the first language 40 and the second 20. For a
        // Spanish interface an official Spanish trailer scores 150, and the best teaser, at 90,
        // ranks below every trailer. An unofficial first-language trailer at 140 beats an official
        // second-language one at 130.
        int score = 0;
        if (video.type == QLatin1String("Trailer"))
            score = 100;
        else if (video.type == QLatin1String("Teaser"))
            score = 40;
        else
            continue;
        if (video.official.value_or(false))
            score += 10;
        if (video.iso6391 == first)
            score += 40;
        else if (video.iso6391 == second)
            score += 20;
        scored.append({ score, video.key });
    }
    // stable_sort keeps TMDB's order among equal scores.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored &a, const Scored &b) { return a.score > b.score; });
    QStringList keys;
    // A key seen again keeps only its first, highest-scored place. The list stops at six distinct
    // keys.
    for (const Scored &entry : scored) {
        if (keys.contains(entry.key))
            continue;
        keys.append(entry.key);
        if (keys.size() == 6)
            break;
    }
    return keys;
}

std::optional<TMDBTitle> searchRecord(const SearchResponse &response, const TitleKey::Query &query, const QUrl &imageBase)
{
    if (response.results.isEmpty())
        return std::nullopt;
    // Only the first hit is used. The name field stands in for answers without a title, and the
    // query's own title fills in when both are absent. The record stays incomplete, with no
    // genres, cast, directors or trailers.
    const SearchResult &hit = response.results.first();
    TMDBTitle title;
    title.id = hit.id;
    title.isSeries = query.isSeries;
    title.title = hit.title ? *hit.title : hit.name ? *hit.name : query.title;
    title.overview = trimmedText(hit.overview);
    title.backdrop = image(hit.backdropPath, QStringLiteral("w1280"), imageBase);
    title.poster = image(hit.posterPath, QStringLiteral("w500"), imageBase);
    title.year = yearOf(hit.releaseDate, hit.firstAirDate);
    title.rating = hit.voteAverage;
    return title;
}

TMDBTitle detailsRecord(const DetailsResponse &response, bool isSeries, const QUrl &imageBase, bool spanish)
{
    TMDBTitle title;
    title.id = response.id;
    title.isSeries = isSeries;
    title.title = response.title ? *response.title : response.name.value_or(QString());
    title.overview = trimmedText(response.overview);
    title.tagline = trimmedText(response.tagline);
    title.backdrop = image(response.backdropPath, QStringLiteral("w1280"), imageBase);
    title.poster = image(response.posterPath, QStringLiteral("w500"), imageBase);
    title.genres = response.genres.value_or(QStringList());
    title.runtime = response.runtime;
    // When runtime is absent, the first episode run time stands in, so [45, 60] gives 45. An empty
    // list leaves the runtime absent.
    if (!title.runtime && response.episodeRunTime && !response.episodeRunTime->isEmpty())
        title.runtime = response.episodeRunTime->first();
    title.year = yearOf(response.releaseDate, response.firstAirDate);
    title.rating = response.voteAverage;
    // At most fifteen cast members are kept, in the answer's order. Character names are trimmed,
    // and photos use the w185 size.
    for (const Cast &member : response.cast.value_or(QList<Cast>())) {
        if (title.cast.size() == 15)
            break;
        title.cast.append(TMDBPerson { member.id, member.name, trimmedText(member.character),
                                       image(member.profilePath, QStringLiteral("w185"), imageBase) });
    }
    // Series take the first three creators as directors. Movies take the first three crew entries
    // whose job is exactly Director and skip every other job.
    if (isSeries) {
        title.directors = response.createdBy.value_or(QStringList()).mid(0, 3);
    } else {
        for (const Crew &member : response.crew.value_or(QList<Crew>())) {
            if (title.directors.size() == 3)
                break;
            if (member.job == QLatin1String("Director"))
                title.directors.append(member.name);
        }
    }
    // Marking the record complete with the current details version is what lets fullLookup answer
    // from the cache next time.
    title.complete = true;
    title.voteCount = response.voteCount;
    // trailerKeys is set even when empty, while trailerKey is set only when there is a first key.
    // A record that has been through details therefore never has trailerKeys absent.
    const QStringList keys = rankTrailers(response.videos, spanish);
    if (!keys.isEmpty())
        title.trailerKey = keys.first();
    title.trailerKeys = keys;
    title.detailsVersion = TMDBTitle::currentDetailsVersion;
    return title;
}

// Keeps the answer's order and any repeated numbers; an absent episodes list gives an empty list.
// Names and overviews are trimmed, and stills use the w300 size.
QList<TMDBEpisode> seasonEpisodes(const SeasonResponse &response, const QUrl &imageBase)
{
    QList<TMDBEpisode> episodes;
    for (const SeasonEpisode &episode : response.episodes.value_or(QList<SeasonEpisode>())) {
        episodes.append(TMDBEpisode { episode.episodeNumber, trimmedText(episode.name), trimmedText(episode.overview),
                                      image(episode.stillPath, QStringLiteral("w300"), imageBase), episode.runtime });
    }
    return episodes;
}

} // namespace TMDBMapping

// With a slot free, the count goes up and granted runs inside this call, before acquire returns.
// Otherwise granted waits at the back of the queue.
void TMDBRequestGate::acquire(std::function<void()> granted)
{
    if (m_running >= m_capacity) {
        m_waiting.push_back(std::move(granted));
        return;
    }
    ++m_running;
    granted();
}

// With a waiter, the running count stays the same because the slot moves to it, and the waiter's
// callback runs inside this call. With no waiter and nothing running, a release leaves the count
// at zero.
void TMDBRequestGate::release()
{
    if (!m_waiting.empty()) {
        // The slot passes straight on: nobody arriving now can overtake the waiters.
        std::function<void()> next = std::move(m_waiting.front());
        m_waiting.pop_front();
        next();
        return;
    }
    if (m_running > 0)
        --m_running;
}

namespace {

// Gives its slot back exactly once: when told to, or when it goes without having been told.
class GateSlot
{
public:
    explicit GateSlot(TMDBRequestGate &gate)
        : m_gate(&gate)
    { }
    ~GateSlot() { release(); }
    GateSlot(const GateSlot &) = delete;
    GateSlot &operator=(const GateSlot &) = delete;
    // std::exchange clears the pointer before the release, so a later call or the destructor finds
    // nothing to give back.
    void release()
    {
        if (TMDBRequestGate *gate = std::exchange(m_gate, nullptr))
            gate->release();
    }

private:
    TMDBRequestGate *m_gate;
};

} // namespace

TMDBRequestCore::TMDBRequestCore(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_apiBase(QStringLiteral("https://api.themoviedb.org/3"))
    , m_imageBase(QStringLiteral("https://image.tmdb.org"))
{
    // The manager is a child of this object and is destroyed with it. The policy refuses redirects
    // that lower security, such as https to http; get sets the same policy on each request again.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

// The TLS configuration is kept and applied in get to every request formed afterwards.
void TMDBRequestCore::setBasesForTesting(const QUrl &apiBase, const QUrl &imageBase, const QSslConfiguration &tls)
{
    m_apiBase = apiBase;
    m_imageBase = imageBase;
    m_tls = tls;
}

void TMDBRequestCore::setKey(const QString &key)
{
    m_key = key;
    Redaction::registerSecret(key);
}

void TMDBRequestCore::get(const QString &path, const Items &items, const std::optional<QString> &key, Done done)
{
    // A key passed in overrides the stored one for this request only, as the service's key check
    // does. With neither, done runs at once with noKey and nothing is sent.
    const QString usedKey = key.value_or(m_key);
    if (usedKey.isEmpty()) {
        done(Answer { TMDBError { TMDBError::Kind::noKey }, {} });
        return;
    }
    // The key in use is registered again, since a key passed in may never have gone through
    // setKey.
    Redaction::registerSecret(usedKey);

    // The path is appended to the fully encoded base. An address that is invalid, not https or
    // without a host is reported as the http kind with status 0, before anything is queued.
    QUrl address(m_apiBase.toString(QUrl::FullyEncoded) + path, QUrl::StrictMode);
    if (!address.isValid() || address.scheme() != QLatin1String("https") || address.host().isEmpty()) {
        qCWarning(lcMetadata) << "TMDB request not formed for" << path;
        done(Answer { TMDBError { TMDBError::Kind::http, 0 }, {} });
        return;
    }
    QUrlQuery query;
    // Each plus in names and values becomes %2B before adding, because a bare plus in a query is
    // commonly read as a space.
    for (const auto &[name, value] : items)
        query.addQueryItem(QString(name).replace(QLatin1Char('+'), QLatin1String("%2B")),
                           QString(value).replace(QLatin1Char('+'), QLatin1String("%2B")));
    // api_key is added after the caller's items, so it ends the query.
    query.addQueryItem(QStringLiteral("api_key"), usedKey);
    address.setQuery(query);

    QNetworkRequest request(address);
    // The transfer is aborted after 15000 ms pass with no data.
    request.setTransferTimeout(15000);
    request.setRawHeader("Accept", "application/json");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (m_tls)
        request.setSslConfiguration(*m_tls);

    // The request is built now, but the transfer starts only when the gate grants a slot, which
    // may be much later. The slot is shared with the finished handler, so it comes back whether
    // the handler runs or is discarded.
    m_gate.acquire([this, request, path, usedKey, done = std::move(done)]() mutable {
        auto slot = std::make_shared<GateSlot>(m_gate);
        QNetworkReply *reply = m_network->get(request);
        // With this object as context, the handler never runs after this object is destroyed.
        connect(reply, &QNetworkReply::finished, this, [reply, slot, path, usedKey, done = std::move(done)] {
            reply->deleteLater();
            // Qt reports 4xx and 5xx as errors too: the status decides first.
            const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // A reply with no HTTP status, such as a refused connection, reads as status 0.
            const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
            Answer answer;
            answer.key = usedKey;
            // Status 0, or a Qt error alongside a 2xx or 3xx status, counts as transport. A
            // refused insecure redirect therefore lands here. 401 gives badKey, a 2xx with no
            // error gives the body, and 404, 500 or an unflagged 3xx give http with that status.
            if (status == 0 || (reply->error() != QNetworkReply::NoError && status >= 200 && status < 400)) {
                // Neither the address nor Qt's own text is logged: both may carry the key.
                qCWarning(lcMetadata) << "TMDB transfer failed for" << path << "code" << int(reply->error());
                answer.error = TMDBError { TMDBError::Kind::transport, 0, reply->error() };
            } else if (status == 401) {
                qCWarning(lcMetadata) << "TMDB refused the key for" << path;
                answer.error = TMDBError { TMDBError::Kind::badKey, 401 };
            } else if (status >= 200 && status <= 299) {
                answer.body = reply->readAll();
            } else {
                qCWarning(lcMetadata) << "TMDB answered" << status << "for" << path;
                answer.error = TMDBError { TMDBError::Kind::http, status };
            }
            // The slot comes back before done runs, so a request that done starts can take it,
            // such as the search retried without a year.
            slot->release();
            done(answer);
        });
    });
}
