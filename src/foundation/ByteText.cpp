/*
 * Formats byte counts as text with a decimal unit chosen within a range. Trailing zeros are
 * dropped, and a comma is used when the interface speaks Spanish.
 */
#include "foundation/ByteText.h"

#include "foundation/Localized.h"

#include <cmath>

namespace ByteText {

namespace {

double unitBytes(Unit unit)
{
    switch (unit) {
    case Unit::KB:
        return 1e3;
    case Unit::MB:
        return 1e6;
    case Unit::GB:
        return 1e9;
    }
    return 1;
}

int digits(Unit unit)
{
    switch (unit) {
    case Unit::KB:
        return 0;
    case Unit::MB:
        return 1;
    case Unit::GB:
        return 2;
    }
    return 0;
}

QString unitName(Unit unit)
{
    switch (unit) {
    case Unit::KB:
        return QStringLiteral("KB");
    case Unit::MB:
        return QStringLiteral("MB");
    case Unit::GB:
        return QStringLiteral("GB");
    }
    return {};
}

bool spanishSeparator()
{
    return Localized::usesSpanish(Localized::current(), Localized::systemLanguages());
}

} // namespace

QString format(double bytes, Units units)
{
    if (!std::isfinite(bytes) || bytes < 0)
        bytes = 0;
    Unit unit = units.smallest;
    // The largest unit with a value of at least 1 wins. 1234567 bytes as MB–GB gives "1.2 MB". 500
    // bytes falls below MB and stays in MB, giving "0 MB".
    for (int candidate = int(units.largest); candidate >= int(units.smallest); --candidate) {
        if (bytes / unitBytes(Unit(candidate)) >= 1) {
            unit = Unit(candidate);
            break;
        }
    }
    QString number = QString::number(bytes / unitBytes(unit), 'f', digits(unit));
    // Only decimals are stripped, so KB's "10" keeps its zero. "2.0" becomes "2".
    if (number.contains(QLatin1Char('.'))) {
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(QLatin1Char('.')))
            number.chop(1);
    }
    // Spanish uses a comma: "1,2 MB".
    if (spanishSeparator())
        number.replace(QLatin1Char('.'), QLatin1Char(','));
    return number + QLatin1Char(' ') + unitName(unit);
}

QString size(qint64 bytes)
{
    return format(double(bytes), { Unit::MB, Unit::GB });
}

QString speed(double bytesPerSecond)
{
    return format(bytesPerSecond, { Unit::KB, Unit::GB }) + QStringLiteral("/s");
}

QString cache(qint64 bytes)
{
    return format(double(bytes), { Unit::KB, Unit::GB });
}

} // namespace ByteText
