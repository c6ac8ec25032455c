#pragma once

#include <QList>
#include <QString>

#include <optional>

// How often the artwork and the title data are cleaned by themselves.
enum class CacheInterval { never, daily, weekly, biweekly, monthly };

namespace CacheIntervals {

// The five intervals in the order the settings list them.
const QList<CacheInterval> &all();

QString rawValue(CacheInterval interval);
// Exact match of a raw text.
std::optional<CacheInterval> fromRaw(const QString &raw);

// The name the settings show, in the language in force.
QString title(CacheInterval interval);

// Seconds between two cleanings; none for `never`. A fortnight is 15 days and a month 30.
std::optional<qint64> periodSeconds(CacheInterval interval);

} // namespace CacheIntervals
