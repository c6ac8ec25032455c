/*
 * Reads and writes the user's cache settings as a JSON object. fromJson starts from the defaults
 * and replaces each key that is present. load falls back to the defaults, flagged for writing,
 * when the file cannot be read or is refused. save writes toJson through JSONStore. A present key
 * of the wrong kind refuses the whole object, so a half-read file is never used.
 */
#include "maintenance/CachePreferences.h"

#include "foundation/JSONStore.h"

#include <QJsonValue>

#include <cmath>

namespace {

// An integral JSON number that fits a 64-bit integer.
std::optional<qint64> integerValue(const QJsonValue &value)
{
    // Only a JSON number passes; a string such as "500" or a boolean yields nothing, and fromJson
    // then refuses the object.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 2^63 is exactly representable; anything from there on does not fit.
    if (!std::isfinite(number) || number != std::trunc(number) || number >= 9223372036854775808.0 || number < -9223372036854775808.0)
        return std::nullopt;
    // Reached only for whole numbers in range, so toInteger gives the same value: 1e3 gives 1000,
    // while 2.5 and 1e19 were refused above.
    return value.toInteger();
}

bool isAbsent(const QJsonValue &value)
{
    // Null counts as missing, so {"limitMB": null} keeps the default 500 instead of failing.
    return value.isUndefined() || value.isNull();
}

} // namespace

CachePreferences CachePreferences::defaults(const QDateTime &now)
{
    CachePreferences preferences;
    preferences.since = now;
    return preferences;
}

QJsonObject CachePreferences::toJson() const
{
    QJsonObject object {
        { QStringLiteral("limitMB"), limitMB },
        { QStringLiteral("interval"), CacheIntervals::rawValue(interval) },
        { QStringLiteral("since"), JSONStore::dateText(since) },
    };
    // While nothing was ever cleaned the key is left out, and fromJson then leaves lastCleaned
    // empty.
    if (lastCleaned)
        object.insert(QStringLiteral("lastCleaned"), JSONStore::dateText(*lastCleaned));
    return object;
}

std::optional<CachePreferences> CachePreferences::fromJson(const QJsonObject &object, const QDateTime &now)
{
    CachePreferences preferences = defaults(now);

    if (const QJsonValue value = object.value(QStringLiteral("limitMB")); !isAbsent(value)) {
        const std::optional<qint64> limit = integerValue(value);
        if (!limit)
            return std::nullopt;
        // An out-of-range limit is clamped, not refused: 50 becomes 100 and 9000 becomes 5000.
        preferences.limitMB = qBound(limitMinimumMB, *limit, limitMaximumMB);
    }
    if (const QJsonValue value = object.value(QStringLiteral("interval")); !isAbsent(value)) {
        // A non-string or an unknown interval name yields nothing, and the whole read fails.
        const std::optional<CacheInterval> interval = value.isString() ? CacheIntervals::fromRaw(value.toString()) : std::nullopt;
        if (!interval)
            return std::nullopt;
        preferences.interval = *interval;
    }
    if (const QJsonValue value = object.value(QStringLiteral("lastCleaned")); !isAbsent(value)) {
        const std::optional<QDateTime> date = value.isString() ? JSONStore::dateFromText(value.toString()) : std::nullopt;
        if (!date)
            return std::nullopt;
        preferences.lastCleaned = *date;
    }
    // Without this key, since keeps the `now` given to defaults, so counting starts from the load
    // time.
    if (const QJsonValue value = object.value(QStringLiteral("since")); !isAbsent(value)) {
        const std::optional<QDateTime> date = value.isString() ? JSONStore::dateFromText(value.toString()) : std::nullopt;
        if (!date)
            return std::nullopt;
        preferences.since = *date;
    }
    return preferences;
}

CachePreferences::Loaded CachePreferences::load(const QString &path, const QDateTime &now)
{
    const std::optional<QJsonValue> json = JSONStore::read(path);
    // A missing file, unparsable JSON or a top level that is not an object all fall through to the
    // defaults with needsWrite set.
    if (json && json->isObject()) {
        if (std::optional<CachePreferences> read = fromJson(json->toObject(), now))
            return { *read, false };
    }
    return { defaults(now), true };
}

bool CachePreferences::save(const QString &path) const
{
    return JSONStore::write(path, toJson());
}
