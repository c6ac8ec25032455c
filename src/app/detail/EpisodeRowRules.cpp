/*
 * Pure functions that turn one episode's facts into what its row shows. None of them keeps state,
 * so the list model can call them on every read.
 */
#include "EpisodeRowRules.h"

#include "foundation/TextFunctions.h"
#include "metadata/EpisodeTitle.h"

#include <QStringList>

namespace EpisodeRowRules {

std::optional<QString> meta(std::optional<double> durationSeconds, double progress, const std::optional<QString> &remaining)
{
    QStringList parts;
    if (const std::optional<QString> length = EpisodeTitle::duration(durationSeconds))
        parts.append(*length);
    // The time left joins only past 1 % watched. Example: a known length with progress 0.5 and a
    // remaining text gives two parts joined by " · ".
    if (remaining && progress > 0.01)
        parts.append(*remaining);
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

bool showsProgressBar(bool watched, double progress)
{
    return watched || progress > 0.01;
}

double progressFill(bool watched, double progress)
{
    // Example: progress 0.5 gives 105 of the 210 units of width.
    return watched ? thumbnailWidth : progress * thumbnailWidth;
}

bool showsPlot(const std::optional<QString> &plot)
{
    return plot && !plot->trimmed().isEmpty();
}

bool showsResumeBar(double resume)
{
    return resume > 0.02 && resume < 0.95;
}

bool showsCompactPill(bool pending, bool playing)
{
    return pending && !playing;
}

bool compactTitleSecondary(bool watched, bool playing)
{
    return watched && !playing;
}

QString compactDuration(std::optional<double> durationSeconds)
{
    // The negated comparison also rejects NaN, since NaN > 0 is false.
    if (!durationSeconds || !(*durationSeconds > 0))
        return QString();
    return asClock(*durationSeconds);
}

std::optional<QUrl> webAddress(const std::optional<QUrl> &address)
{
    if (!address)
        return std::nullopt;
    const QString scheme = address->scheme().toLower();
    // The scheme is compared in lower case, so "HTTPS" passes; every other scheme, file included,
    // gives none.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    return address;
}

} // namespace EpisodeRowRules
