#pragma once

// The answers of an Xtream-Codes panel's "player_api.php", one record per answer shape.
//
// Panels agree on the shape of their answers but not on value types: the same field comes
// as a number from one panel and as text from another, flags come as true, 1 or "yes",
// lists come as [] where an object belongs. Every field is therefore read on its own by a
// loose reader and falls back to its default; a record only fails when the JSON value in
// its place is not an object.

#include "model/AddressText.h"
#include "model/CompactOptional.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

struct RawUserInfo
{
    bool auth = false;
    std::optional<QString> status;
    std::optional<QDateTime> expDate;
    bool isTrial = false;
    qint64 activeConnections = 0;
    qint64 maxConnections = 0;
    QStringList allowedFormats;

    bool operator==(const RawUserInfo &) const = default;
};

// The answer to the login request (no action).
struct RawAuthResponse
{
    std::optional<RawUserInfo> userInfo;

    bool operator==(const RawAuthResponse &) const = default;
};

// One live, movie or series category.
struct RawCategory
{
    QString id;
    QString name;

    bool operator==(const RawCategory &) const = default;
};

struct RawLiveStream
{
    QString streamID;
    PackedText name;
    std::optional<AddressText> icon;
    std::optional<QString> categoryID;
    OptionalPackedText epgChannelID;
    std::optional<qint64> number;

    bool operator==(const RawLiveStream &) const = default;
};

struct RawVODStream
{
    QString streamID;
    PackedText name;
    std::optional<AddressText> icon;
    std::optional<QString> categoryID;
    std::optional<QString> containerExtension;
    std::optional<qint64> number;
    std::optional<double> rating;
    std::optional<QString> plot;
    std::optional<QString> year;
    std::optional<QString> genre;
    // Seconds since 1970, as the panel sends them.
    std::optional<double> added;

    bool operator==(const RawVODStream &) const = default;
};

struct RawSeries
{
    QString seriesID;
    PackedText name;
    std::optional<AddressText> cover;
    std::optional<QString> categoryID;
    std::optional<qint64> number;
    std::optional<double> rating;
    std::optional<QString> plot;
    std::optional<QString> year;
    std::optional<QString> cast;
    std::optional<QString> director;
    std::optional<QString> genre;
    std::optional<double> lastModified;
    std::optional<AddressText> backdrop;

    bool operator==(const RawSeries &) const = default;
};

// The "info" block of a series.
struct RawSeriesInfo
{
    std::optional<QString> plot;
    std::optional<QString> cast;
    std::optional<QString> director;
    std::optional<QString> genre;
    std::optional<QString> year;
    std::optional<double> rating;
    std::optional<AddressText> backdrop;
    std::optional<AddressText> cover;

    bool operator==(const RawSeriesInfo &) const = default;
};

struct RawSeason
{
    std::optional<qint64> number;
    QString name;

    bool operator==(const RawSeason &) const = default;
};

struct RawEpisode
{
    QString id;
    QString title;
    qint64 episodeNumber = 0;
    std::optional<qint64> season;
    QString containerExtension;
    std::optional<QString> plot;
    std::optional<double> durationSeconds;
    std::optional<AddressText> still;

    bool operator==(const RawEpisode &) const = default;
};

// The answer to "get_series_info".
struct RawSeriesInfoResponse
{
    // Episode groups keyed by the panel's season key ("1", "01", ...).
    QMap<QString, QList<RawEpisode>> episodes;
    QMap<qint64, QString> seasonNames;
    std::optional<RawSeriesInfo> info;

    bool operator==(const RawSeriesInfoResponse &) const = default;
};

struct RawMovieData
{
    std::optional<QString> containerExtension;
    std::optional<QString> name;

    bool operator==(const RawMovieData &) const = default;
};

// The "info" block of a movie.
struct RawVODInfo
{
    std::optional<QString> name;
    std::optional<AddressText> cover;
    std::optional<QString> plot;
    std::optional<QString> cast;
    std::optional<QString> director;
    std::optional<QString> genre;
    std::optional<double> rating;
    std::optional<QString> year;
    std::optional<double> durationSeconds;
    std::optional<AddressText> backdrop;

    bool operator==(const RawVODInfo &) const = default;
};

// The answer to "get_vod_info".
struct RawVODInfoResponse
{
    std::optional<RawVODInfo> info;
    std::optional<RawMovieData> movieData;

    bool operator==(const RawVODInfoResponse &) const = default;
};

struct RawEPGEntry
{
    QString id;
    // Title and description as sent; the client decodes them from Base64 when it can.
    QString title;
    QString details;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;

    bool operator==(const RawEPGEntry &) const = default;

    // "yyyy-MM-dd HH:mm:ss" read in UTC; nothing for any other form.
    static std::optional<QDateTime> parseGuideTime(const QString &text);
};

// The answer to "get_short_epg".
struct RawEPGResponse
{
    QList<RawEPGEntry> listings;

    bool operator==(const RawEPGResponse &) const = default;
};

// Readers of whole answers. They take the body as received and never throw; nothing (or
// false) means the answer is not JSON or the value where the record belongs is not an
// object. The list readers hand each element to `visit` as soon as it is read, so a long
// list is converted in one pass; when they return false, what was visited must be dropped.
// `expect`, when given, learns the number of elements before the first one is visited.
namespace XtreamResponses {

std::optional<RawAuthResponse> readAuthResponse(QByteArray body);
bool readCategories(QByteArray body, const std::function<void(RawCategory &&)> &visit, const std::function<void(qsizetype)> &expect = {});
bool readLiveStreams(
    QByteArray body, const std::function<void(RawLiveStream &&)> &visit, const std::function<void(qsizetype)> &expect = {});
bool readVODStreams(QByteArray body, const std::function<void(RawVODStream &&)> &visit, const std::function<void(qsizetype)> &expect = {});
bool readSeries(QByteArray body, const std::function<void(RawSeries &&)> &visit, const std::function<void(qsizetype)> &expect = {});
std::optional<RawSeriesInfoResponse> readSeriesInfo(QByteArray body);
std::optional<RawVODInfoResponse> readVODInfo(QByteArray body);
std::optional<RawEPGResponse> readEPG(QByteArray body);

// The padding the JSON parser reads past the end of a body. A body whose capacity already
// holds it is parsed without a copy.
qsizetype parserPadding();

// Long list answers are parsed a piece of about this many bytes at a time (1 MB), which bounds the parser's
// memory; the records and their order are the same whatever the size. Tests make pieces small.
void setListPieceSize(qsizetype bytes);

} // namespace XtreamResponses
