/*
 * Lists a failure's technical details in display order. The key-sorted QMap is copied into
 * TechnicalLine values, and a stable sort then puts keys that start with a number first, in
 * numeric order.
 */
#include "model/PlaybackFailure.h"

#include <algorithm>
#include <optional>

namespace {

// The whole number a key starts with ("10. Causa" gives 10); nothing when it starts otherwise.
std::optional<qint64> leadingNumber(const QString &key)
{
    qsizetype digits = 0;
    // Reads at most 18 digits, which always fit in a qint64; any digits after that are ignored.
    while (digits < key.size() && digits < 18 && key.at(digits) >= QLatin1Char('0') && key.at(digits) <= QLatin1Char('9'))
        ++digits;
    if (digits == 0)
        return std::nullopt;
    return key.left(digits).toLongLong();
}

} // namespace

QList<TechnicalLine> PlaybackFailure::technicalLines() const
{
    QList<TechnicalLine> lines;
    lines.reserve(technical.size());
    for (auto it = technical.cbegin(); it != technical.cend(); ++it)
        lines.append({it.key(), it.value()});
    // QMap order would put "10. …" before "2. …"; the numeric comparison puts "2. …" first. Keys
    // without a number go after all numbered ones.
    std::stable_sort(lines.begin(), lines.end(), [](const TechnicalLine &a, const TechnicalLine &b) {
        const auto na = leadingNumber(a.key);
        const auto nb = leadingNumber(b.key);
        if (na.has_value() != nb.has_value())
            return na.has_value();
        if (na && *na != *nb)
            return *na < *nb;
        // Keys with the same number, or with no number, fall back to text order.
        return a.key < b.key;
    });
    return lines;
}
