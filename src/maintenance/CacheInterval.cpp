#include "maintenance/CacheInterval.h"

#include "foundation/Localized.h"

namespace CacheIntervals {

const QList<CacheInterval> &all()
{
    static const QList<CacheInterval> intervals {
        CacheInterval::never,
        CacheInterval::daily,
        CacheInterval::weekly,
        CacheInterval::biweekly,
        CacheInterval::monthly,
    };
    return intervals;
}

QString rawValue(CacheInterval interval)
{
    switch (interval) {
    case CacheInterval::never:
        return QStringLiteral("never");
    case CacheInterval::daily:
        return QStringLiteral("daily");
    case CacheInterval::weekly:
        return QStringLiteral("weekly");
    case CacheInterval::biweekly:
        return QStringLiteral("biweekly");
    case CacheInterval::monthly:
        return QStringLiteral("monthly");
    }
    return QStringLiteral("weekly");
}

std::optional<CacheInterval> fromRaw(const QString &raw)
{
    for (CacheInterval interval : all()) {
        if (rawValue(interval) == raw)
            return interval;
    }
    return std::nullopt;
}

QString title(CacheInterval interval)
{
    switch (interval) {
    case CacheInterval::never:
        return L("Nunca");
    case CacheInterval::daily:
        return L("Cada día");
    case CacheInterval::weekly:
        return L("Cada semana");
    case CacheInterval::biweekly:
        return L("Cada 15 días");
    case CacheInterval::monthly:
        return L("Cada mes");
    }
    return {};
}

std::optional<qint64> periodSeconds(CacheInterval interval)
{
    constexpr qint64 day = 86'400;
    switch (interval) {
    case CacheInterval::never:
        return std::nullopt;
    case CacheInterval::daily:
        return day;
    case CacheInterval::weekly:
        return 7 * day;
    case CacheInterval::biweekly:
        return 15 * day;
    case CacheInterval::monthly:
        return 30 * day;
    }
    return std::nullopt;
}

} // namespace CacheIntervals
