#pragma once

#include <QString>
#include <QtGlobal>

// Byte counts as the user reads them: decimal units (1 KB = 1,000 bytes), the largest allowed unit
// in which the value is at least 1 (else the smallest allowed one), no decimals in KB, one in MB,
// two in GB, trailing zeros dropped, and the decimal separator of the interface language
// ("1,5 GB" in Spanish, "1.5 GB" in English).
namespace ByteText {

enum class Unit { KB, MB, GB };

// The units a figure may use, smallest first.
struct Units
{
    Unit smallest;
    Unit largest;
};

QString format(double bytes, Units units);

// Download sizes and storage problems: MB and GB ("0 MB" for nothing).
QString size(qint64 bytes);
// Transfer speeds: KB, MB and GB, followed by "/s".
QString speed(double bytesPerSecond);
// Cache and disk figures: KB, MB and GB.
QString cache(qint64 bytes);

} // namespace ByteText
