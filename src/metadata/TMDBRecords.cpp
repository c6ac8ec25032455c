/*
 * Converts the TMDB records (people, episodes and titles) to and from the JSON objects kept in the
 * cache file. Writing leaves absent optional fields out. Reading goes through StrictObject with
 * one shared flag per record, so an absent field reads back as none. A present field of the wrong
 * type, or an unreadable cast member, rejects the whole record. Addresses are written fully
 * encoded, and only http or https addresses with a host are read back.
 */
#include "metadata/TMDBRecords.h"

#include "metadata/StrictJson.h"

#include <QJsonArray>

namespace {

// The put helpers skip an absent value rather than writing null; StrictObject reads a missing key
// and a null the same way, as none.
void putText(QJsonObject &object, QLatin1String key, const std::optional<QString> &text)
{
    if (text)
        object.insert(key, *text);
}

void putAddress(QJsonObject &object, QLatin1String key, const std::optional<QUrl> &address)
{
    if (address)
        object.insert(key, address->toString(QUrl::FullyEncoded));
}

void putInteger(QJsonObject &object, QLatin1String key, const std::optional<qint64> &number)
{
    if (number)
        object.insert(key, *number);
}

// Only web addresses are taken from the file: it is written by this program, but stays a file.
std::optional<QUrl> address(const StrictObject &object, QLatin1String key)
{
    const std::optional<QString> text = object.text(key);
    if (!text)
        return std::nullopt;
    // A bad address yields none without clearing the flag, so the record still loads, just without
    // that picture. A value that is not text does clear the flag, through object.text().
    const QUrl url(*text, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return std::nullopt;
    return url;
}

} // namespace

namespace TMDBRecords {

QJsonObject toJson(const TMDBPerson &person)
{
    QJsonObject object { { QLatin1String("id"), person.id }, { QLatin1String("name"), person.name } };
    putText(object, QLatin1String("character"), person.character);
    putAddress(object, QLatin1String("photo"), person.photo);
    return object;
}

QJsonObject toJson(const TMDBEpisode &episode)
{
    QJsonObject object { { QLatin1String("number"), episode.number } };
    putText(object, QLatin1String("name"), episode.name);
    putText(object, QLatin1String("overview"), episode.overview);
    putAddress(object, QLatin1String("still"), episode.still);
    putInteger(object, QLatin1String("runtime"), episode.runtime);
    return object;
}

QJsonObject toJson(const TMDBTitle &title)
{
    QJsonArray cast;
    for (const TMDBPerson &person : title.cast)
        cast.append(toJson(person));
    QJsonObject object {
        { QLatin1String("id"), title.id },
        { QLatin1String("isSeries"), title.isSeries },
        { QLatin1String("title"), title.title },
        { QLatin1String("genres"), QJsonArray::fromStringList(title.genres) },
        { QLatin1String("cast"), cast },
        { QLatin1String("directors"), QJsonArray::fromStringList(title.directors) },
        { QLatin1String("complete"), title.complete },
    };
    putText(object, QLatin1String("overview"), title.overview);
    putText(object, QLatin1String("tagline"), title.tagline);
    putAddress(object, QLatin1String("backdrop"), title.backdrop);
    putAddress(object, QLatin1String("poster"), title.poster);
    putInteger(object, QLatin1String("runtime"), title.runtime);
    putText(object, QLatin1String("year"), title.year);
    if (title.rating)
        object.insert(QLatin1String("rating"), *title.rating);
    putInteger(object, QLatin1String("voteCount"), title.voteCount);
    putText(object, QLatin1String("trailerKey"), title.trailerKey);
    // Written only when present, so the difference between none and an empty list survives the
    // round trip.
    if (title.trailerKeys)
        object.insert(QLatin1String("trailerKeys"), QJsonArray::fromStringList(*title.trailerKeys));
    putInteger(object, QLatin1String("detailsVersion"), title.detailsVersion);
    return object;
}

std::optional<TMDBPerson> personFromJson(const QJsonValue &value)
{
    bool ok = true;
    const StrictObject object(value, ok);
    TMDBPerson person;
    // The fallbacks only fill the fields. When a required value is missing, the flag is already
    // off and the whole person is discarded.
    person.id = object.integer(QLatin1String("id"), true).value_or(0);
    person.name = object.text(QLatin1String("name"), true).value_or(QString());
    person.character = object.text(QLatin1String("character"));
    person.photo = address(object, QLatin1String("photo"));
    return ok ? std::optional(person) : std::nullopt;
}

std::optional<TMDBEpisode> episodeFromJson(const QJsonValue &value)
{
    bool ok = true;
    const StrictObject object(value, ok);
    TMDBEpisode episode;
    episode.number = object.integer(QLatin1String("number"), true).value_or(0);
    episode.name = object.text(QLatin1String("name"));
    episode.overview = object.text(QLatin1String("overview"));
    episode.still = address(object, QLatin1String("still"));
    // A fractional or out-of-range runtime fails the episode, since integer() refuses fractions
    // and magnitudes above 9e15.
    episode.runtime = object.integer(QLatin1String("runtime"));
    return ok ? std::optional(episode) : std::nullopt;
}

std::optional<TMDBTitle> titleFromJson(const QJsonValue &value)
{
    bool ok = true;
    const StrictObject object(value, ok);
    TMDBTitle title;
    title.id = object.integer(QLatin1String("id"), true).value_or(0);
    title.isSeries = object.boolean(QLatin1String("isSeries"), true).value_or(false);
    title.title = object.text(QLatin1String("title"), true).value_or(QString());
    title.overview = object.text(QLatin1String("overview"));
    title.tagline = object.text(QLatin1String("tagline"));
    title.backdrop = address(object, QLatin1String("backdrop"));
    title.poster = address(object, QLatin1String("poster"));
    // "genres" must be an array of texts. A missing array clears the flag through array(), so the
    // empty fallback never reaches a returned title.
    title.genres = StrictObject::textsOf(object.array(QLatin1String("genres"), true).value_or(QJsonArray()), ok);
    title.runtime = object.integer(QLatin1String("runtime"));
    title.year = object.text(QLatin1String("year"));
    // Read as a floating number, so an integer rating such as 8 also reads.
    title.rating = object.number(QLatin1String("rating"));
    // Unlike the text lists, a bad cast member returns at once.
    for (const QJsonValue &element : object.array(QLatin1String("cast"), true).value_or(QJsonArray())) {
        std::optional<TMDBPerson> person = personFromJson(element);
        if (!person)
            return std::nullopt;
        title.cast.append(std::move(*person));
    }
    title.directors = StrictObject::textsOf(object.array(QLatin1String("directors"), true).value_or(QJsonArray()), ok);
    title.complete = object.boolean(QLatin1String("complete"), true).value_or(false);
    title.voteCount = object.integer(QLatin1String("voteCount"));
    title.trailerKey = object.text(QLatin1String("trailerKey"));
    // An absent or null "trailerKeys" stays none, which is different from an empty list written as
    // [].
    if (const std::optional<QJsonArray> keys = object.array(QLatin1String("trailerKeys")))
        title.trailerKeys = StrictObject::textsOf(*keys, ok);
    title.detailsVersion = object.integer(QLatin1String("detailsVersion"));
    return ok ? std::optional(title) : std::nullopt;
}

} // namespace TMDBRecords
