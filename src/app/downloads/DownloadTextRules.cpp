/*
 * Formats download figures for the views: percentages, sizes and speeds through ByteText, and a
 * progress fraction taken from the record's byte counts.
 */
#include "DownloadTextRules.h"

#include "downloads/DownloadRecord.h"
#include "foundation/ByteText.h"

#include <cmath>

namespace DownloadTextRules {

QString percent(double fraction)
{
    // std::round rounds halves away from zero.
    const auto whole = static_cast<qint64>(std::round(fraction * 100.0));
    // For example, 0.125 becomes 12.5, which rounds to "13 %".
    return QString::number(whole) + QStringLiteral(" %");
}

QString sizeText(qint64 bytes)
{
    return ByteText::size(bytes);
}

QString speedText(double bytesPerSecond)
{
    return ByteText::speed(std::trunc(bytesPerSecond));
}

QString displayName(const DownloadRecord &record)
{
    return record.displayName();
}

double fraction(const DownloadRecord &record)
{
    if (record.totalBytes <= 0)
        return 0.0;
    // Received bytes beyond the total clamp to 1, so 120 of 100 bytes gives 1.0.
    return qBound(0.0, double(record.receivedBytes) / double(record.totalBytes), 1.0);
}

} // namespace DownloadTextRules
