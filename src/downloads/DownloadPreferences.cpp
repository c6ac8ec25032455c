/*
 * Checks, reads and writes the user's download settings. clamped() pulls each count into the range
 * the screens offer. toJson() writes every field under a fixed key. fromJson() starts from the
 * defaults and overwrites only the keys that are present and not null. If a key of the wrong kind
 * turns up, the whole object is rejected rather than read in part.
 */
#include "downloads/DownloadPreferences.h"

#include "model/JsonFields.h"

#include <algorithm>
#include <limits>
#include <cmath>

using namespace Qt::StringLiterals;

// Only the three ranged fields change; the flags are copied as they are.
DownloadPreferences DownloadPreferences::clamped() const
{
    DownloadPreferences result = *this;
    result.simultaneous = std::clamp(simultaneous, 1, 3);
    result.episodesAhead = std::clamp(episodesAhead, 1, 5);
    // A limit that is NaN or infinite falls back to the default 20.0 rather than to a bound; 700
    // becomes 500 and 2 becomes 5.
    result.limitGB = std::isfinite(limitGB) ? std::clamp(limitGB, 5.0, 500.0) : DownloadPreferences {}.limitGB;
    return result;
}

QJsonObject DownloadPreferences::toJson() const
{
    return QJsonObject {
        { "smartEnabled"_L1, smartEnabled },
        { "episodesAhead"_L1, episodesAhead },
        { "deleteWatched"_L1, deleteWatched },
        { "simultaneous"_L1, simultaneous },
        { "limitGB"_L1, JsonFields::numberValue(limitGB) },
        { "wifiOnly"_L1, wifiOnly },
    };
}

namespace {

// Reads one optional key: an absent or null key leaves *target untouched and still succeeds, while
// a value the reader rejects fails without writing anything.
template <typename T> bool readInto(const QJsonObject &object, QLatin1String key, std::optional<T> (*reader)(const QJsonValue &), T *target)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    const std::optional<T> read = reader(value);
    if (!read)
        return false;
    *target = *read;
    return true;
}

// The count is read as a 64-bit whole number and then squeezed into int, so 5000000000 becomes
// 2147483647 instead of wrapping. The starting value is the current default, so a missing key
// keeps it.
bool readCount(const QJsonObject &object, QLatin1String key, int *target)
{
    qint64 wide = *target;
    if (!readInto<qint64>(object, key, &JsonFields::whole, &wide))
        return false;
    *target = int(std::clamp<qint64>(wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return true;
}

} // namespace

// Anything that is not a JSON object gives nothing.
std::optional<DownloadPreferences> DownloadPreferences::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    DownloadPreferences preferences;
    // The && chain stops at the first bad key, and the partly filled value is thrown away.
    const bool ok = readInto<bool>(object, "smartEnabled"_L1, &JsonFields::flag, &preferences.smartEnabled)
        && readCount(object, "episodesAhead"_L1, &preferences.episodesAhead)
        && readInto<bool>(object, "deleteWatched"_L1, &JsonFields::flag, &preferences.deleteWatched)
        && readCount(object, "simultaneous"_L1, &preferences.simultaneous)
        && readInto<double>(object, "limitGB"_L1, &JsonFields::number, &preferences.limitGB)
        && readInto<bool>(object, "wifiOnly"_L1, &JsonFields::flag, &preferences.wifiOnly);
    if (!ok)
        return std::nullopt;
    return preferences;
}
