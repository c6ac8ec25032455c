#pragma once

#include "metadata/TMDBRecords.h"
#include "metadata/TitleKey.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

// Why a request to The Movie Database gave nothing.
struct TMDBError
{
    enum class Kind {
        http,      // a status outside 200-299 other than 401; 0 when no address or no HTTP answer
        noKey,     // no key is set: nothing was sent
        badKey,    // 401
        transport, // the transfer failed (no connection, time-out, refused certificate, redirect to http)
        decode,    // a 2xx body that does not read as the expected answer
    };
    Kind kind = Kind::http;
    int status = 0;
    QNetworkReply::NetworkError transport = QNetworkReply::NoError;

    // In the language in force at the moment of asking.
    QString description() const;

    bool operator==(const TMDBError &) const = default;
};

// The answers, read strictly by hand: a required field missing or any field of the wrong type,
// anywhere in the body, fails the whole body; null is absent; unknown keys are ignored.
namespace TMDBResponses {

struct SearchResult
{
    qint64 id = 0;
    std::optional<QString> title, name, overview, posterPath, backdropPath, releaseDate, firstAirDate;
    std::optional<double> voteAverage;
};
struct SearchResponse
{
    QList<SearchResult> results;
};

struct Cast
{
    qint64 id = 0;
    QString name;
    std::optional<QString> character, profilePath;
};
struct Crew
{
    QString name;
    std::optional<QString> job;
};
struct Video
{
    QString key;
    std::optional<QString> site, type, iso6391;
    std::optional<bool> official;
};
struct DetailsResponse
{
    qint64 id = 0;
    std::optional<QString> title, name, overview, tagline, posterPath, backdropPath, releaseDate, firstAirDate;
    std::optional<QStringList> genres;
    std::optional<qint64> runtime;
    std::optional<QList<qint64>> episodeRunTime;
    std::optional<double> voteAverage;
    std::optional<qint64> voteCount;
    bool hasCredits = false;
    std::optional<QList<Cast>> cast;
    std::optional<QList<Crew>> crew;
    std::optional<QList<Video>> videos;
    std::optional<QStringList> createdBy;
};

struct SeasonEpisode
{
    qint64 episodeNumber = 0;
    std::optional<QString> name, overview, stillPath;
    std::optional<qint64> runtime;
};
struct SeasonResponse
{
    std::optional<QList<SeasonEpisode>> episodes;
};

std::optional<SearchResponse> decodeSearch(const QByteArray &body);
std::optional<DetailsResponse> decodeDetails(const QByteArray &body);
// False when the body does not read; a body that is the JSON null reads as no season.
bool decodeSeason(const QByteArray &body, std::optional<SeasonResponse> &season);

} // namespace TMDBResponses

// Turning answers into records, and the rules they share.
namespace TMDBMapping {

// "es-MX" for a Spanish interface, else "en-US"; worked out afresh at every call.
QString requestLanguage();
bool spanishInterface();

// base + "/t/p/" + size + path; nothing for an absent or empty path, or when the result would
// leave the base's scheme and host.
std::optional<QUrl> image(const std::optional<QString> &path, const QString &size, const QUrl &imageBase);

// Trailer keys, best first, at most six: YouTube trailers before teasers, official and the
// interface's language before English (or Spanish) before others; TMDB's order breaks ties.
QStringList rankTrailers(const std::optional<QList<TMDBResponses::Video>> &videos, bool spanish);

// The basic record of the first hit, or nothing for no hit.
std::optional<TMDBTitle> searchRecord(const TMDBResponses::SearchResponse &response, const TitleKey::Query &query,
                                      const QUrl &imageBase);
TMDBTitle detailsRecord(const TMDBResponses::DetailsResponse &response, bool isSeries, const QUrl &imageBase, bool spanish);
QList<TMDBEpisode> seasonEpisodes(const TMDBResponses::SeasonResponse &response, const QUrl &imageBase);

} // namespace TMDBMapping

// At most `capacity` requests at once; a freed slot passes straight to the oldest waiter.
class TMDBRequestGate
{
public:
    explicit TMDBRequestGate(int capacity = 4)
        : m_capacity(capacity)
    { }

    // Runs `granted` once the caller holds a slot: at once when one is free.
    void acquire(std::function<void()> granted);
    void release();

    int running() const { return m_running; }
    int waiting() const { return int(m_waiting.size()); }

private:
    int m_capacity;
    int m_running = 0;
    std::deque<std::function<void()>> m_waiting;
};

// The one way requests reach The Movie Database: https only, no redirect to http, 15 s time-out,
// the key last in the query and registered for redaction, a gate of four, the status read first.
class TMDBRequestCore : public QObject
{
    Q_OBJECT
public:
    using Items = QList<QPair<QString, QString>>;
    struct Answer
    {
        std::optional<TMDBError> error;
        // The body of a 2xx answer.
        QByteArray body;
        // The key the request went with (a refusal withdraws only that key).
        QString key;
    };
    using Done = std::function<void(const Answer &)>;

    explicit TMDBRequestCore(QObject *parent = nullptr);

    QUrl apiBase() const { return m_apiBase; }
    QUrl imageBase() const { return m_imageBase; }
    // Tests point the service at a local https server and trust its certificate.
    void setBasesForTesting(const QUrl &apiBase, const QUrl &imageBase, const QSslConfiguration &tls);

    // The key used when a request names none; empty: requests fail with noKey and send nothing.
    void setKey(const QString &key);
    QString key() const { return m_key; }

    // `done` runs on this object's thread, exactly once, unless this object goes first.
    void get(const QString &path, const Items &items, const std::optional<QString> &key, Done done);

    int running() const { return m_gate.running(); }
    int waiting() const { return m_gate.waiting(); }

private:
    QNetworkAccessManager *m_network;
    QUrl m_apiBase;
    QUrl m_imageBase;
    std::optional<QSslConfiguration> m_tls;
    QString m_key;
    TMDBRequestGate m_gate;
};
