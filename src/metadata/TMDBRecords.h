#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// One person of a title's cast.
struct TMDBPerson
{
    qint64 id = 0;
    QString name;
    std::optional<QString> character;
    std::optional<QUrl> photo;

    bool operator==(const TMDBPerson &) const = default;
};

// One episode of a season as The Movie Database describes it.
struct TMDBEpisode
{
    qint64 number = 0;
    std::optional<QString> name;
    std::optional<QString> overview;
    std::optional<QUrl> still;
    // Minutes.
    std::optional<qint64> runtime;

    bool operator==(const TMDBEpisode &) const = default;
};

// What The Movie Database knows of one movie or series. A record from a search is not complete
// and has no genres, cast or directors; one from a details answer is complete, version 3.
struct TMDBTitle
{
    static constexpr qint64 currentDetailsVersion = 3;

    qint64 id = 0;
    bool isSeries = false;
    QString title;
    std::optional<QString> overview;
    std::optional<QString> tagline;
    std::optional<QUrl> backdrop;
    std::optional<QUrl> poster;
    QStringList genres;
    // Minutes.
    std::optional<qint64> runtime;
    // Four characters when known.
    std::optional<QString> year;
    // On the 0-10 scale.
    std::optional<double> rating;
    QList<TMDBPerson> cast;
    QStringList directors;
    bool complete = false;
    std::optional<qint64> voteCount;
    std::optional<QString> trailerKey;
    std::optional<QStringList> trailerKeys;
    std::optional<qint64> detailsVersion;

    bool operator==(const TMDBTitle &) const = default;
};

// The records as the cache file keeps them: keys named as the fields, optional fields only when
// present. Reading is strict (a required field missing or any field of the wrong type gives
// nothing); an address other than http or https reads as absent.
namespace TMDBRecords {

QJsonObject toJson(const TMDBPerson &person);
QJsonObject toJson(const TMDBEpisode &episode);
QJsonObject toJson(const TMDBTitle &title);

std::optional<TMDBPerson> personFromJson(const QJsonValue &value);
std::optional<TMDBEpisode> episodeFromJson(const QJsonValue &value);
std::optional<TMDBTitle> titleFromJson(const QJsonValue &value);

} // namespace TMDBRecords
