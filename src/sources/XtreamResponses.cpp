#include "sources/XtreamResponses.h"

#include "foundation/Localized.h"
#include "model/TextArena.h"
#include "model/TextPool.h"
#include "model/Utf8Bytes.h"
#include "sources/PlaylistTextUtf8.h"

#include <QDate>
#include <QTime>
#include <QUuid>

#include <simdjson.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace od = simdjson::ondemand;

namespace {

// ---------------------------------------------------------------------------------------
// Loose values and their readers

// The JSON value of one field, taken while its object is walked once. Views point into the
// body or into the parser's string buffer, both alive until the whole answer is read.
struct LooseValue
{
    enum class Kind : quint8 { absent, null, boolean, number, string, array, object };
    Kind kind = Kind::absent;
    bool boolean = false;
    std::string_view text; // a string's unescaped text, or a number's token
    std::vector<std::string_view> strings; // an array's elements, when all of them are strings
    bool onlyStrings = false;
};

std::string_view trimmedToken(std::string_view token)
{
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r'))
        token.remove_suffix(1);
    return token;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Optional sign, digits, optional fraction and exponent, nothing around it: the only texts
// read as numbers. "nan", "inf", hexadecimal and surrounding blanks are not numbers here.
bool looksLikeNumber(std::string_view text)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        size_t exponentDigits = 0;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    return i == text.size();
}

std::optional<double> parseDouble(std::string_view text)
{
    if (!looksLikeNumber(text))
        return std::nullopt;
    if (text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Optional sign and digits only; nothing when it does not fit in 64 bits.
std::optional<qint64> parseWholeInteger(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    if (text.front() == '+')
        text.remove_prefix(1);
    const size_t firstDigit = !text.empty() && text.front() == '-' ? 1 : 0;
    if (text.size() == firstDigit)
        return std::nullopt;
    for (size_t i = firstDigit; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            return std::nullopt;
    }
    qint64 value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool isIntegerToken(std::string_view token)
{
    return token.find_first_of(".eE") == std::string_view::npos;
}

// Truncated toward zero; nothing when the result does not fit in a signed 64-bit integer.
std::optional<qint64> truncated(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double whole = std::trunc(value);
    if (whole < -9223372036854775808.0 || whole >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(whole);
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::optional<QString> looseString(const LooseValue &value)
{
    switch (value.kind) {
    case LooseValue::Kind::string:
        return fromUtf8(value.text);
    case LooseValue::Kind::number: {
        if (isIntegerToken(value.text)) {
            // A JSON integer is written in its canonical decimal form, apart from "-0".
            if (const auto integer = parseWholeInteger(value.text))
                return *integer == 0 ? QStringLiteral("0") : QString::fromLatin1(value.text.data(), qsizetype(value.text.size()));
            // Beyond 64 bits: identifiers keep every digit.
            if (looksLikeNumber(value.text))
                return fromUtf8(value.text);
            return std::nullopt;
        }
        const auto number = parseDouble(value.text);
        if (!number)
            return std::nullopt;
        if (std::trunc(*number) == *number) {
            if (const auto whole = truncated(*number))
                return QString::number(*whole);
        }
        char buffer[32];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *number);
        if (error != std::errc())
            return std::nullopt;
        return QString::fromLatin1(buffer, end - buffer);
    }
    case LooseValue::Kind::boolean:
        return value.boolean ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return std::nullopt;
    }
}

// looseString, keeping the text in the answer's arena.
std::optional<QString> looseKeptString(const LooseValue &value, TextArena &arena)
{
    if (value.kind == LooseValue::Kind::string)
        return arena.utf8(value.text);
    std::optional<QString> text = looseString(value);
    if (text)
        *text = arena.packed(*text);
    return text;
}

// The same kept as UTF-8.
OptionalPackedText looseKeptPackedText(const LooseValue &value, TextArena &arena)
{
    if (value.kind == LooseValue::Kind::string)
        return arena.packedUtf8(value.text);
    std::optional<QString> text = looseString(value);
    return text ? OptionalPackedText(PackedText(*text)) : OptionalPackedText();
}

// looseString, sharing texts sent as JSON strings among the records of the answer.
std::optional<QString> looseSharedString(const LooseValue &value, TextPool &interner)
{
    if (value.kind == LooseValue::Kind::string)
        return interner.text(value.text);
    return looseString(value);
}

std::optional<qint64> looseInt(const LooseValue &value)
{
    switch (value.kind) {
    case LooseValue::Kind::number:
        if (isIntegerToken(value.text)) {
            if (const auto integer = parseWholeInteger(value.text))
                return integer;
        }
        if (const auto number = parseDouble(value.text))
            return truncated(*number);
        return std::nullopt;
    case LooseValue::Kind::string:
        if (const auto integer = parseWholeInteger(value.text))
            return integer;
        if (const auto number = parseDouble(value.text))
            return truncated(*number);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<double> looseDouble(const LooseValue &value)
{
    if (value.kind == LooseValue::Kind::number || value.kind == LooseValue::Kind::string)
        return parseDouble(value.text);
    return std::nullopt;
}

std::optional<bool> looseBool(const LooseValue &value)
{
    switch (value.kind) {
    case LooseValue::Kind::boolean:
        return value.boolean;
    case LooseValue::Kind::number: {
        // Whole numbers count as integers; a number with a fraction is no flag.
        const auto number = parseDouble(value.text);
        if (!number)
            return isIntegerToken(value.text) && looksLikeNumber(value.text) ? std::optional<bool>(true) : std::nullopt;
        if (std::trunc(*number) != *number)
            return std::nullopt;
        return *number != 0;
    }
    case LooseValue::Kind::string: {
        const QString lower = fromUtf8(value.text).toLower();
        return lower == QLatin1String("1") || lower == QLatin1String("true") || lower == QLatin1String("yes")
            || lower == QLatin1String("si") || lower == QStringLiteral("sí");
    }
    default:
        return std::nullopt;
    }
}

// Parsed as written, else once more with everything outside a query's allowed characters
// percent-encoded; no scheme is required.
std::optional<AddressText> parseAddress(const QString &trimmed)
{
    if (std::optional<AddressText> quick = AddressText::readQuickly(trimmed))
        return quick;
    QUrl url(trimmed, QUrl::StrictMode);
    if (url.isValid())
        return AddressText::of(url);
    const QByteArray encoded = QUrl::toPercentEncoding(trimmed, "!$&'()*+,/:;=?@");
    url = QUrl(QString::fromLatin1(encoded), QUrl::StrictMode);
    if (url.isValid())
        return AddressText::of(url);
    return std::nullopt;
}

std::optional<AddressText> looseURL(const LooseValue &value, TextArena *arena = nullptr)
{
    // Artwork addresses nearly always come written as Qt writes them: such a text is kept as it comes.
    const QByteArrayView bytes(value.text.data(), qsizetype(value.text.size()));
    if (value.kind == LooseValue::Kind::string && AddressText::isWrittenForm(bytes))
        return AddressText{arena ? arena->bytes(bytes) : bytes.toByteArray()};
    const auto text = looseString(value);
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return parseAddress(trimmed);
}

std::optional<AddressText> looseFirstURL(const LooseValue &value, TextArena *arena = nullptr)
{
    if (value.kind == LooseValue::Kind::array && value.onlyStrings) {
        for (const std::string_view element : value.strings) {
            const QString trimmed = fromUtf8(element).trimmed();
            if (!trimmed.toLower().startsWith(QLatin1String("http")))
                continue;
            if (auto url = parseAddress(trimmed))
                return arena ? AddressText(arena->packed(url->encoded())) : *url;
        }
        return std::nullopt;
    }
    auto url = looseURL(value, arena);
    if (url && url->scheme().startsWith(QLatin1String("http")))
        return url;
    return std::nullopt;
}

QStringList stringList(const LooseValue &value)
{
    QStringList list;
    if (value.kind != LooseValue::Kind::array || !value.onlyStrings)
        return list;
    list.reserve(qsizetype(value.strings.size()));
    for (const std::string_view element : value.strings)
        list.append(fromUtf8(element));
    return list;
}

// The fallback is a fixed Spanish text, localised only when it is needed.
QString trimmedOr(std::optional<QString> text, const char *fallback)
{
    return text ? std::move(*text).trimmed() : L(fallback).trimmed();
}

// trimmedOr for a name, kept as UTF-8 in the answer's shared blocks: well-formed UTF-8 is trimmed as
// bytes, as QString::trimmed trims its characters.
PackedText trimmedNameOr(const LooseValue &value, TextArena &arena, const char *fallback)
{
    if (value.kind == LooseValue::Kind::string && Utf8Bytes::isValid(value.text)) {
        const std::string_view trimmed = PlaylistTextUtf8::trimmed(value.text);
        // A mark that trimming brings to the front is a character of the name, which a read of the
        // bytes alone would drop.
        if (trimmed.substr(0, 3) != std::string_view("\xEF\xBB\xBF"))
            return arena.packedUtf8(trimmed);
    }
    return PackedText(trimmedOr(looseString(value), fallback));
}

// Seconds since 1970 as an instant; nothing for 0, negative values and values no date holds.
std::optional<QDateTime> instantFromSeconds(std::optional<double> seconds)
{
    if (!seconds || *seconds <= 0 || *seconds * 1000.0 >= 9.0e18)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(*seconds * 1000.0)), Qt::UTC);
}

// ---------------------------------------------------------------------------------------
// Walking the JSON

enum class Status { ok, notObject, broken };

// Keeps a failed read from the JSON walk: `broken` stops the whole answer.
Status statusOf(simdjson::error_code error)
{
    if (!error)
        return Status::ok;
    return error == simdjson::INCORRECT_TYPE ? Status::notObject : Status::broken;
}

// The first '"' or '\\' from `at` on, looked for eight bytes at a time. A text's closing quote is always there
// to be found, and the parser's padding lets a look run up to seven bytes past the last text of the answer.
const char *quoteOrEscape(const char *at)
{
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 highs = 0x8080808080808080ULL;
    for (;; at += 8) {
        quint64 word;
        std::memcpy(&word, at, sizeof word);
        const quint64 quotes = word ^ (ones * '"');
        const quint64 escapes = word ^ (ones * '\\');
        // A byte of zero in either marks a match; the lowest one found is exact.
        const quint64 found = (((quotes - ones) & ~quotes) | ((escapes - ones) & ~escapes)) & highs;
        if (found)
            return at + (std::countr_zero(found) >> 3);
    }
}

// The key as written, read in place; only a key with an escape is unescaped into the parser's buffer.
std::string_view keyOf(od::field &field, simdjson::error_code &error)
{
    error = simdjson::SUCCESS;
    const char *start = field.key().raw();
    const char *end = quoteOrEscape(start);
    if (*end == '"')
        return std::string_view(start, size_t(end - start));
    std::string_view key;
    error = field.unescaped_key().get(key);
    return key;
}

// A string's text read in place when it holds no escape; otherwise unescaped into the parser's buffer.
simdjson::error_code stringOf(od::value &value, std::string_view &text)
{
    const std::string_view token = trimmedToken(value.raw_json_token());
    if (token.size() >= 2 && token.back() == '"' && token.find('\\') == std::string_view::npos) {
        text = token.substr(1, token.size() - 2);
        return simdjson::SUCCESS;
    }
    return value.get_string().get(text);
}

// Takes a scalar, or an array's string elements, into `out`; objects are noted and skipped.
simdjson::error_code capture(od::value value, LooseValue &out)
{
    out = LooseValue();
    od::json_type type;
    if (auto error = value.type().get(type))
        return error;
    switch (type) {
    case od::json_type::null:
        out.kind = LooseValue::Kind::null;
        return simdjson::SUCCESS;
    case od::json_type::boolean:
        out.kind = LooseValue::Kind::boolean;
        return value.get_bool().get(out.boolean);
    case od::json_type::number: {
        out.kind = LooseValue::Kind::number;
        out.text = trimmedToken(value.raw_json_token());
        return simdjson::SUCCESS;
    }
    case od::json_type::string:
        out.kind = LooseValue::Kind::string;
        return stringOf(value, out.text);
    case od::json_type::array: {
        out.kind = LooseValue::Kind::array;
        out.onlyStrings = true;
        od::array array;
        if (auto error = value.get_array().get(array))
            return error;
        for (auto element : array) {
            od::value item;
            if (auto error = std::move(element).get(item))
                return error;
            od::json_type itemType;
            if (auto error = item.type().get(itemType))
                return error;
            if (itemType != od::json_type::string) {
                out.onlyStrings = false;
                continue;
            }
            std::string_view text;
            if (auto error = stringOf(item, text))
                return error;
            out.strings.push_back(text);
        }
        return simdjson::SUCCESS;
    }
    case od::json_type::object:
        out.kind = LooseValue::Kind::object;
        return simdjson::SUCCESS;
    }
    return simdjson::SUCCESS;
}

template <size_t N> int indexOf(const std::array<std::string_view, N> &keys, std::string_view key)
{
    for (size_t i = 0; i < N; ++i) {
        if (keys[i] == key)
            return int(i);
    }
    return -1;
}

// Walks one object: each key of `keys` is captured into `fields` (a later duplicate
// replaces an earlier one), unless `nested` takes its value; other keys are skipped.
// `nested(index, value)` returns false when it leaves the key to the capture.
template <size_t N, typename Nested>
Status walkObject(od::value value, const std::array<std::string_view, N> &keys, std::array<LooseValue, N> &fields, Nested &&nested)
{
    od::object object;
    if (auto error = value.get_object().get(object))
        return statusOf(error);
    for (auto result : object) {
        od::field field;
        if (std::move(result).get(field))
            return Status::broken;
        simdjson::error_code error;
        const std::string_view key = keyOf(field, error);
        if (error)
            return Status::broken;
        const int index = indexOf(keys, key);
        if (index < 0)
            continue;
        Status status = Status::ok;
        if (nested(index, field.value(), status)) {
            if (status == Status::broken)
                return status;
            continue;
        }
        if (capture(field.value(), fields[size_t(index)]))
            return Status::broken;
    }
    return Status::ok;
}

template <size_t N> Status walkObject(od::value value, const std::array<std::string_view, N> &keys, std::array<LooseValue, N> &fields)
{
    return walkObject(value, keys, fields, [](int, od::value, Status &) { return false; });
}

// Reads an optional nested record: a value that is not an object gives none without
// failing the parent; only a broken answer stops the walk.
template <typename Record, typename Reader> bool readNested(od::value value, std::optional<Record> &out, Status &status, Reader &&reader)
{
    Record record;
    const Status read = reader(value, record);
    if (read == Status::ok)
        out = std::move(record);
    else
        out.reset();
    status = read == Status::broken ? Status::broken : Status::ok;
    return true;
}

// Reads a JSON array whose elements are all records; one element that is not an object
// fails the list. `visit` gets each record as soon as it is read.
template <typename Record, typename Reader, typename Visit> Status readElements(od::array &array, Reader &&reader, Visit &&visit)
{
    for (auto element : array) {
        od::value item;
        if (std::move(element).get(item))
            return Status::broken;
        Record record;
        const Status status = reader(item, record);
        if (status != Status::ok)
            return status;
        visit(std::move(record));
    }
    return Status::ok;
}

template <typename Record, typename Reader, typename Visit> Status readArray(od::value value, Reader &&reader, Visit &&visit)
{
    od::array array;
    if (auto error = value.get_array().get(array))
        return statusOf(error);
    return readElements<Record>(array, reader, visit);
}

// ---------------------------------------------------------------------------------------
// The records

constexpr std::array<std::string_view, 7> userInfoKeys
    = { "auth", "status", "exp_date", "is_trial", "active_cons", "max_connections", "allowed_output_formats" };

Status readUserInfo(od::value value, RawUserInfo &out)
{
    std::array<LooseValue, userInfoKeys.size()> f;
    const Status status = walkObject(value, userInfoKeys, f);
    if (status != Status::ok)
        return status;
    out.auth = looseBool(f[0]).value_or(false);
    out.status = looseString(f[1]);
    out.expDate = instantFromSeconds(looseDouble(f[2]));
    out.isTrial = looseBool(f[3]).value_or(false);
    out.activeConnections = looseInt(f[4]).value_or(0);
    out.maxConnections = looseInt(f[5]).value_or(0);
    out.allowedFormats = stringList(f[6]);
    return Status::ok;
}

constexpr std::array<std::string_view, 1> authKeys = { "user_info" };

Status readAuth(od::value value, RawAuthResponse &out)
{
    std::array<LooseValue, authKeys.size()> f;
    return walkObject(
        value, authKeys, f, [&](int, od::value nested, Status &status) { return readNested(nested, out.userInfo, status, readUserInfo); });
}

constexpr std::array<std::string_view, 2> categoryKeys = { "category_id", "category_name" };

Status readCategory(od::value value, RawCategory &out)
{
    std::array<LooseValue, categoryKeys.size()> f;
    const Status status = walkObject(value, categoryKeys, f);
    if (status != Status::ok)
        return status;
    out.id = looseString(f[0]).value_or(QString());
    out.name = trimmedOr(looseString(f[1]), "Sin nombre");
    return Status::ok;
}

constexpr std::array<std::string_view, 6> liveKeys = { "stream_id", "name", "stream_icon", "category_id", "epg_channel_id", "num" };

Status readLiveStream(od::value value, RawLiveStream &out, TextPool &interner, TextArena &arena)
{
    std::array<LooseValue, liveKeys.size()> f;
    const Status status = walkObject(value, liveKeys, f);
    if (status != Status::ok)
        return status;
    out.streamID = looseString(f[0]).value_or(QString());
    out.name = trimmedNameOr(f[1], arena, "Canal");
    out.icon = looseURL(f[2], &arena);
    out.categoryID = looseSharedString(f[3], interner);
    out.epgChannelID = looseKeptPackedText(f[4], arena);
    out.number = looseInt(f[5]);
    return Status::ok;
}

constexpr std::array<std::string_view, 12> vodKeys = { "stream_id", "name", "added", "stream_icon", "category_id", "container_extension",
    "num", "rating", "plot", "genre", "year", "releaseDate" };

Status readVODStream(od::value value, RawVODStream &out, TextPool &interner, TextArena &arena)
{
    std::array<LooseValue, vodKeys.size()> f;
    const Status status = walkObject(value, vodKeys, f);
    if (status != Status::ok)
        return status;
    out.streamID = looseString(f[0]).value_or(QString());
    out.name = trimmedNameOr(f[1], arena, "Película");
    out.icon = looseURL(f[3], &arena);
    out.categoryID = looseSharedString(f[4], interner);
    out.containerExtension = looseSharedString(f[5], interner);
    out.number = looseInt(f[6]);
    out.rating = looseDouble(f[7]);
    out.plot = looseKeptString(f[8], arena);
    out.year = looseSharedString(f[10], interner);
    if (!out.year)
        out.year = looseSharedString(f[11], interner);
    out.genre = looseSharedString(f[9], interner);
    out.added = looseDouble(f[2]);
    return Status::ok;
}

constexpr std::array<std::string_view, 14> seriesKeys = { "series_id", "last_modified", "backdrop_path", "name", "cover", "plot", "cast",
    "director", "genre", "rating", "category_id", "num", "year", "releaseDate" };

Status readSeriesEntry(od::value value, RawSeries &out, TextPool &interner, TextArena &arena)
{
    std::array<LooseValue, seriesKeys.size()> f;
    const Status status = walkObject(value, seriesKeys, f);
    if (status != Status::ok)
        return status;
    out.seriesID = looseString(f[0]).value_or(QString());
    out.name = trimmedNameOr(f[3], arena, "Serie");
    out.cover = looseURL(f[4], &arena);
    out.categoryID = looseSharedString(f[10], interner);
    out.number = looseInt(f[11]);
    out.rating = looseDouble(f[9]);
    out.plot = looseKeptString(f[5], arena);
    out.year = looseSharedString(f[12], interner);
    if (!out.year)
        out.year = looseSharedString(f[13], interner);
    out.cast = looseKeptString(f[6], arena);
    out.director = looseKeptString(f[7], arena);
    out.genre = looseSharedString(f[8], interner);
    out.lastModified = looseDouble(f[1]);
    out.backdrop = looseFirstURL(f[2], &arena);
    return Status::ok;
}

constexpr std::array<std::string_view, 10> seriesInfoKeys
    = { "plot", "cast", "director", "genre", "rating", "cover", "releaseDate", "year", "release_date", "backdrop_path" };

Status readSeriesInfoBlock(od::value value, RawSeriesInfo &out)
{
    std::array<LooseValue, seriesInfoKeys.size()> f;
    const Status status = walkObject(value, seriesInfoKeys, f);
    if (status != Status::ok)
        return status;
    out.plot = looseString(f[0]);
    out.cast = looseString(f[1]);
    out.director = looseString(f[2]);
    out.genre = looseString(f[3]);
    out.year = looseString(f[7]);
    if (!out.year)
        out.year = looseString(f[6]);
    if (!out.year)
        out.year = looseString(f[8]);
    out.rating = looseDouble(f[4]);
    out.backdrop = looseFirstURL(f[9]);
    out.cover = looseURL(f[5]);
    return Status::ok;
}

constexpr std::array<std::string_view, 2> seasonKeys = { "season_number", "name" };

Status readSeason(od::value value, RawSeason &out)
{
    std::array<LooseValue, seasonKeys.size()> f;
    const Status status = walkObject(value, seasonKeys, f);
    if (status != Status::ok)
        return status;
    out.number = looseInt(f[0]);
    out.name = looseString(f[1]).value_or(QString()).trimmed();
    if (out.name.isEmpty())
        out.name = QStringLiteral("Temporada ") + QString::number(out.number.value_or(0));
    return Status::ok;
}

constexpr std::array<std::string_view, 4> episodeInfoKeys = { "plot", "duration_secs", "movie_image", "cover_big" };
constexpr std::array<std::string_view, 6> episodeKeys = { "id", "title", "season", "info", "episode_num", "container_extension" };

Status readEpisode(od::value value, RawEpisode &out)
{
    std::array<LooseValue, episodeKeys.size()> f;
    std::array<LooseValue, episodeInfoKeys.size()> info;
    const Status status = walkObject(value, episodeKeys, f, [&](int index, od::value nested, Status &nestedStatus) {
        if (episodeKeys[size_t(index)] != "info")
            return false;
        info = {};
        const Status read = walkObject(nested, episodeInfoKeys, info);
        if (read != Status::ok)
            info = {};
        nestedStatus = read == Status::broken ? Status::broken : Status::ok;
        return true;
    });
    if (status != Status::ok)
        return status;
    out.id = looseString(f[0]).value_or(QString());
    out.title = looseString(f[1]).value_or(QString()).trimmed();
    out.episodeNumber = looseInt(f[4]).value_or(0);
    out.season = looseInt(f[2]);
    out.containerExtension = looseString(f[5]).value_or(QStringLiteral("mp4"));
    out.plot = looseString(info[0]);
    out.durationSeconds = looseDouble(info[1]);
    out.still = looseURL(info[2]);
    if (!out.still)
        out.still = looseURL(info[3]);
    return Status::ok;
}

using EpisodeGroups = QMap<QString, QList<RawEpisode>>;

Status readEpisodeList(od::value value, QList<RawEpisode> &out)
{
    return readArray<RawEpisode>(value, readEpisode, [&](RawEpisode &&episode) { out.append(std::move(episode)); });
}

// Episodes keyed by season as an object, or as an array of arrays (the first array being
// season "1"); any other shape, or one element that is not an episode, gives no episodes.
Status readEpisodeGroups(od::value value, EpisodeGroups &out)
{
    out.clear();
    od::json_type type;
    if (value.type().get(type))
        return Status::broken;
    if (type == od::json_type::object) {
        od::object object;
        if (value.get_object().get(object))
            return Status::broken;
        for (auto result : object) {
            od::field field;
            if (std::move(result).get(field))
                return Status::broken;
            simdjson::error_code error;
            const std::string_view key = keyOf(field, error);
            if (error)
                return Status::broken;
            QList<RawEpisode> episodes;
            const Status status = readEpisodeList(field.value(), episodes);
            if (status != Status::ok) {
                out.clear();
                return status;
            }
            out.insert(fromUtf8(key), std::move(episodes));
        }
        return Status::ok;
    }
    if (type == od::json_type::array) {
        od::array array;
        if (value.get_array().get(array))
            return Status::broken;
        int position = 0;
        for (auto element : array) {
            od::value item;
            if (std::move(element).get(item))
                return Status::broken;
            QList<RawEpisode> episodes;
            const Status status = readEpisodeList(item, episodes);
            if (status != Status::ok) {
                out.clear();
                return status;
            }
            out.insert(QString::number(++position), std::move(episodes));
        }
        return Status::ok;
    }
    return Status::notObject;
}

constexpr std::array<std::string_view, 3> seriesInfoResponseKeys = { "episodes", "seasons", "info" };

Status readSeriesInfoResponse(od::value value, RawSeriesInfoResponse &out)
{
    std::array<LooseValue, seriesInfoResponseKeys.size()> f;
    return walkObject(value, seriesInfoResponseKeys, f, [&](int index, od::value nested, Status &status) {
        switch (index) {
        case 0: {
            EpisodeGroups groups;
            const Status read = readEpisodeGroups(nested, groups);
            out.episodes = read == Status::ok ? std::move(groups) : EpisodeGroups();
            status = read == Status::broken ? Status::broken : Status::ok;
            return true;
        }
        case 1: {
            QMap<qint64, QString> names;
            const Status read = readArray<RawSeason>(nested, readSeason, [&](RawSeason &&season) {
                if (season.number)
                    names.insert(*season.number, season.name);
            });
            out.seasonNames = read == Status::ok ? std::move(names) : QMap<qint64, QString>();
            status = read == Status::broken ? Status::broken : Status::ok;
            return true;
        }
        default:
            return readNested(nested, out.info, status, readSeriesInfoBlock);
        }
    });
}

constexpr std::array<std::string_view, 2> movieDataKeys = { "container_extension", "name" };

Status readMovieData(od::value value, RawMovieData &out)
{
    std::array<LooseValue, movieDataKeys.size()> f;
    const Status status = walkObject(value, movieDataKeys, f);
    if (status != Status::ok)
        return status;
    out.containerExtension = looseString(f[0]);
    out.name = looseString(f[1]);
    return Status::ok;
}

constexpr std::array<std::string_view, 13> vodInfoKeys = { "name", "plot", "cast", "director", "genre", "rating", "backdrop_path",
    "movie_image", "cover_big", "description", "releasedate", "year", "duration_secs" };

Status readVODInfoBlock(od::value value, RawVODInfo &out)
{
    std::array<LooseValue, vodInfoKeys.size()> f;
    const Status status = walkObject(value, vodInfoKeys, f);
    if (status != Status::ok)
        return status;
    out.name = looseString(f[0]);
    out.cover = looseURL(f[7]);
    if (!out.cover)
        out.cover = looseURL(f[8]);
    out.plot = looseString(f[1]);
    if (!out.plot)
        out.plot = looseString(f[9]);
    out.cast = looseString(f[2]);
    out.director = looseString(f[3]);
    out.genre = looseString(f[4]);
    out.rating = looseDouble(f[5]);
    out.year = looseString(f[11]);
    if (!out.year)
        out.year = looseString(f[10]);
    out.durationSeconds = looseDouble(f[12]);
    out.backdrop = looseFirstURL(f[6]);
    return Status::ok;
}

constexpr std::array<std::string_view, 2> vodInfoResponseKeys = { "info", "movie_data" };

Status readVODInfoResponse(od::value value, RawVODInfoResponse &out)
{
    std::array<LooseValue, vodInfoResponseKeys.size()> f;
    return walkObject(value, vodInfoResponseKeys, f, [&](int index, od::value nested, Status &status) {
        if (index == 0)
            return readNested(nested, out.info, status, readVODInfoBlock);
        return readNested(nested, out.movieData, status, readMovieData);
    });
}

constexpr std::array<std::string_view, 7> epgEntryKeys
    = { "id", "title", "description", "start_timestamp", "start", "stop_timestamp", "end" };

std::optional<QDateTime> guideTime(const LooseValue &timestamp, const LooseValue &text)
{
    if (auto instant = instantFromSeconds(looseDouble(timestamp)))
        return instant;
    if (const auto written = looseString(text))
        return RawEPGEntry::parseGuideTime(*written);
    return std::nullopt;
}

Status readEPGEntry(od::value value, RawEPGEntry &out)
{
    std::array<LooseValue, epgEntryKeys.size()> f;
    const Status status = walkObject(value, epgEntryKeys, f);
    if (status != Status::ok)
        return status;
    const auto id = looseString(f[0]);
    out.id = id ? *id : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    out.title = looseString(f[1]).value_or(QString());
    out.details = looseString(f[2]).value_or(QString());
    out.start = guideTime(f[3], f[4]);
    out.end = guideTime(f[5], f[6]);
    return Status::ok;
}

constexpr std::array<std::string_view, 1> epgKeys = { "epg_listings" };

Status readEPGResponse(od::value value, RawEPGResponse &out)
{
    std::array<LooseValue, epgKeys.size()> f;
    return walkObject(value, epgKeys, f, [&](int, od::value nested, Status &status) {
        QList<RawEPGEntry> listings;
        const Status read = readArray<RawEPGEntry>(nested, readEPGEntry, [&](RawEPGEntry &&entry) { listings.append(std::move(entry)); });
        out.listings = read == Status::ok ? std::move(listings) : QList<RawEPGEntry>();
        status = read == Status::broken ? Status::broken : Status::ok;
        return true;
    });
}

// ---------------------------------------------------------------------------------------
// Whole answers

// Runs `read` over the parsed body and requires that nothing but blanks follows the value.
// A body that is not valid UTF-8 is read once more with the faulty bytes replaced, so one
// badly encoded name does not cost the whole answer.
template <typename Read> bool readDocument(QByteArray &body, Read &&read)
{
    const qsizetype padding = XtreamResponses::parserPadding();
    od::parser parser;
    od::document document;
    const auto iterate = [&] {
        body.reserve(body.size() + padding);
        // A byte order mark before the answer (PHP files saved with one) is no part of the JSON.
        const qsizetype skipped = body.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        return parser
            .iterate(simdjson::padded_string_view(
                body.constData() + skipped, size_t(body.size() - skipped), size_t(body.size() - skipped + padding)))
            .get(document);
    };
    simdjson::error_code error = iterate();
    if (error == simdjson::UTF8_ERROR) {
        // The whole body is checked before any value is read, so nothing was visited yet.
        body = QString::fromUtf8(body).toUtf8();
        error = iterate();
    }
    if (error)
        return false;
    od::value value;
    if (document.get_value().get(value))
        return false;
    if (read(value) != Status::ok)
        return false;
    // Anything after the value makes the body something other than JSON.
    return document.current_location().error() == simdjson::OUT_OF_BOUNDS;
}

template <typename Record, typename Reader> std::optional<Record> readWhole(QByteArray &body, Reader &&reader)
{
    Record record;
    if (!readDocument(body, [&](od::value value) { return reader(value, record); }))
        return std::nullopt;
    return record;
}

std::atomic<qsizetype> listPieceBytes { qsizetype(1) << 20 };

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The comma that ends the piece starting at `from`: the first one between two records ("}", ",", "{", blanks
// allowed between them) at least `piece` bytes further; -1 when the rest of the answer is the last piece. Such a
// comma may also stand inside a text or a nested list: the reading of the piece then fails, and tells so.
qsizetype pieceEnd(const char *data, qsizetype size, qsizetype from, qsizetype piece)
{
    qsizetype at = from + piece;
    while (at < size) {
        const void *found = std::memchr(data + at, '}', size_t(size - at));
        if (!found)
            return -1;
        const qsizetype close = static_cast<const char *>(found) - data;
        qsizetype i = close + 1;
        while (i < size && isBlank(data[i]))
            ++i;
        if (i < size && data[i] == ',') {
            const qsizetype comma = i++;
            while (i < size && isBlank(data[i]))
                ++i;
            if (i < size && data[i] == '{')
                return comma;
        }
        at = close + 1;
    }
    return -1;
}

enum class PiecesRead { whole, ok, failed, badlyEncoded };

// A long list answer read a piece at a time, so the parser indexes about a megabyte at once instead of the whole
// answer: four bytes of index per JSON token would otherwise take as much memory as the answer itself. Each piece
// is read as a list of its own, its first comma standing in for "[" and the comma after it for "]" while it is read.
// A first walk counts the records and proves every cut to lie between two records (a cut inside a text leaves an
// unclosed text, one inside a nested value leaves brackets open); nothing is visited before it succeeds. It also
// checks the encoding, piece by piece, as the parser of the whole answer would: `badlyEncoded` asks for the faulty
// bytes to be replaced first. `whole` means the answer could not be cut so: it is then read whole, with the same
// result.
template <typename Record, typename Reader>
PiecesRead readListInPieces(QByteArray &body, qsizetype start, Reader &reader, const std::function<void(Record &&)> &visit,
    const std::function<void(qsizetype)> &expect)
{
    const qsizetype size = body.size();
    const qsizetype piece = std::max<qsizetype>(listPieceBytes.load(), 1);
    if (size - start < 2 * piece)
        return PiecesRead::whole;
    char *const data = body.data();
    while (start < size && isBlank(data[start]))
        ++start;
    if (start >= size || data[start] != '[')
        return PiecesRead::whole;
    std::vector<qsizetype> cuts;
    for (qsizetype from = start, cut; (cut = pieceEnd(data, size, from, piece)) >= 0; from = cut)
        cuts.push_back(cut);
    if (cuts.empty())
        return PiecesRead::whole;

    const qsizetype capacity = size + XtreamResponses::parserPadding();
    od::parser parser;
    bool badlyEncoded = false;
    // Runs `work` over piece k as a list of its own and puts the commas back.
    const auto inPiece = [&](size_t k, auto &&work) {
        const qsizetype begin = k == 0 ? start : cuts[k - 1];
        const qsizetype end = k < cuts.size() ? cuts[k] + 1 : size;
        data[begin] = '[';
        if (k < cuts.size())
            data[end - 1] = ']';
        od::document document;
        od::array array;
        Status status = Status::broken;
        const simdjson::error_code error
            = parser.iterate(simdjson::padded_string_view(data + begin, size_t(end - begin), size_t(capacity - begin))).get(document);
        if (error == simdjson::UTF8_ERROR)
            badlyEncoded = true;
        else if (!error && !document.get_array().get(array))
            status = work(document, array);
        if (k > 0)
            data[begin] = ',';
        if (k < cuts.size())
            data[end - 1] = ',';
        return status;
    };

    qsizetype count = 0;
    for (size_t k = 0; k <= cuts.size(); ++k) {
        const Status counted = inPiece(k, [&count](od::document &, od::array &array) {
            size_t elements = 0;
            if (array.count_elements().get(elements))
                return Status::broken;
            count += qsizetype(elements);
            return Status::ok;
        });
        if (badlyEncoded)
            return PiecesRead::badlyEncoded;
        if (counted != Status::ok)
            return PiecesRead::whole;
    }
    if (expect)
        expect(count);
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    uintptr_t released = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    for (size_t k = 0; k <= cuts.size(); ++k) {
        const Status read = inPiece(k, [&](od::document &document, od::array &array) {
            const Status status = readElements<Record>(array, reader, visit);
            if (status != Status::ok)
                return status;
            // Anything after the list's end makes the body something other than JSON.
            return document.current_location().error() == simdjson::OUT_OF_BOUNDS ? Status::ok : Status::broken;
        });
        if (read != Status::ok)
            return PiecesRead::failed;
        if (k == cuts.size())
            break;
        // The answer is consumed as it is read: the pages wholly before the next piece go back to the system.
        const uintptr_t next = reinterpret_cast<uintptr_t>(data + cuts[k]) & ~(page - 1);
        if (next > released) {
            madvise(reinterpret_cast<void *>(released), next - released, MADV_DONTNEED);
            released = next;
        }
    }
    return PiecesRead::ok;
}

template <typename Record, typename Reader>
bool readList(QByteArray &body, Reader &&reader, const std::function<void(Record &&)> &visit, const std::function<void(qsizetype)> &expect)
{
    if (body.size() >= 2 * listPieceBytes.load()) {
        body.reserve(body.size() + XtreamResponses::parserPadding());
        const qsizetype skipped = body.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        PiecesRead read = readListInPieces<Record>(body, skipped, reader, visit, expect);
        if (read == PiecesRead::badlyEncoded) {
            // A faulty byte is replaced, as for an answer read whole; nothing was visited yet.
            body = QString::fromUtf8(body).toUtf8();
            body.reserve(body.size() + XtreamResponses::parserPadding());
            read = readListInPieces<Record>(body, body.startsWith("\xEF\xBB\xBF") ? 3 : 0, reader, visit, expect);
        }
        if (read == PiecesRead::ok || read == PiecesRead::failed)
            return read == PiecesRead::ok;
    }
    return readDocument(body, [&](od::value value) {
        od::array array;
        if (auto error = value.get_array().get(array))
            return statusOf(error);
        if (expect) {
            size_t count = 0;
            if (array.count_elements().get(count))
                return Status::broken;
            expect(qsizetype(count));
        }
        return readElements<Record>(array, reader, visit);
    });
}

} // namespace

std::optional<QDateTime> RawEPGEntry::parseGuideTime(const QString &text)
{
    // Read field by field so no local time zone ever takes part.
    if (text.size() != 19 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-') || text.at(10) != QLatin1Char(' ')
        || text.at(13) != QLatin1Char(':') || text.at(16) != QLatin1Char(':'))
        return std::nullopt;
    for (const int i : { 0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18 }) {
        if (!text.at(i).isDigit() || text.at(i).unicode() > 127)
            return std::nullopt;
    }
    const QDate date(text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
    const QTime time(text.mid(11, 2).toInt(), text.mid(14, 2).toInt(), text.mid(17, 2).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

namespace XtreamResponses {

qsizetype parserPadding()
{
    return simdjson::SIMDJSON_PADDING;
}

void setListPieceSize(qsizetype bytes)
{
    listPieceBytes = std::max<qsizetype>(bytes, 1);
}

std::optional<RawAuthResponse> readAuthResponse(QByteArray body)
{
    return readWhole<RawAuthResponse>(body, readAuth);
}

bool readCategories(QByteArray body, const std::function<void(RawCategory &&)> &visit, const std::function<void(qsizetype)> &expect)
{
    return readList<RawCategory>(body, readCategory, visit, expect);
}

bool readLiveStreams(QByteArray body, const std::function<void(RawLiveStream &&)> &visit, const std::function<void(qsizetype)> &expect)
{
    TextPool interner;
    TextArena arena;
    return readList<RawLiveStream>(body, [&](od::value value, RawLiveStream &out) { return readLiveStream(value, out, interner, arena); }, visit, expect);
}

bool readVODStreams(QByteArray body, const std::function<void(RawVODStream &&)> &visit, const std::function<void(qsizetype)> &expect)
{
    TextPool interner;
    TextArena arena;
    return readList<RawVODStream>(body, [&](od::value value, RawVODStream &out) { return readVODStream(value, out, interner, arena); }, visit, expect);
}

bool readSeries(QByteArray body, const std::function<void(RawSeries &&)> &visit, const std::function<void(qsizetype)> &expect)
{
    TextPool interner;
    TextArena arena;
    return readList<RawSeries>(body, [&](od::value value, RawSeries &out) { return readSeriesEntry(value, out, interner, arena); }, visit, expect);
}

std::optional<RawSeriesInfoResponse> readSeriesInfo(QByteArray body)
{
    return readWhole<RawSeriesInfoResponse>(body, readSeriesInfoResponse);
}

std::optional<RawVODInfoResponse> readVODInfo(QByteArray body)
{
    return readWhole<RawVODInfoResponse>(body, readVODInfoResponse);
}

std::optional<RawEPGResponse> readEPG(QByteArray body)
{
    return readWhole<RawEPGResponse>(body, readEPGResponse);
}

} // namespace XtreamResponses
