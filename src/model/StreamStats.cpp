/*
 * Turns the measured stream figures into the texts of the statistics overlay. Each number is
 * filled into a translated format, and a value that is missing or not positive shows as a dash.
 * nerdLines gathers these texts, together with the engine, variant and position that the caller
 * passes, into ordered key-value rows.
 */
#include "model/StreamStats.h"

#include "foundation/Localized.h"
#include "foundation/TextFunctions.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

const QString missing = QStringLiteral("—");

// Formats are looked up before their numbers are filled in, so a translation may reword them.
QString formatted(const char *format, double value)
{
    // The translated format reaches asprintf as UTF-8 with `value` as its only argument, so it
    // must keep exactly one double conversion, such as %.1f.
    return QString::asprintf(L(format).toUtf8().constData(), value);
}

} // namespace

std::optional<QString> StreamStats::resolutionText() const
{
    // Written as !(x > 0), so a NaN width or height also counts as no picture.
    if (!resolution || !(resolution->width() > 0) || !(resolution->height() > 0))
        return std::nullopt;
    // Truncates rather than rounds: a width of 1919.6 shows as 1919.
    return QString::number(qint64(std::trunc(resolution->width()))) + QStringLiteral("×")
        + QString::number(qint64(std::trunc(resolution->height())));
}

QString StreamStats::bufferText() const
{
    return bufferUnknown ? missing : formatted("%.1f s", bufferedSeconds);
}

QString StreamStats::bitrateText() const
{
    if (!(observedBitrate > 0))
        return missing;
    // Uses decimal units: 850 000 b/s is 0.85, which is below 1, so it shows as "850 kb/s"; 5 200
    // 000 b/s shows as "5.2 Mb/s".
    const double megabits = observedBitrate / 1'000'000;
    if (megabits >= 1)
        return formatted("%.1f Mb/s", megabits);
    return formatted("%.0f kb/s", observedBitrate / 1000);
}

QString StreamStats::transferredText() const
{
    if (transferredBytes <= 0)
        return missing;
    // Uses binary units under the MB and GB labels: 1 610 612 736 bytes is 1536 MiB, which is at
    // least 1024, so it shows as "1.50 GB".
    const double mebibytes = double(transferredBytes) / 1'048'576;
    if (mebibytes >= 1024)
        return formatted("%.2f GB", mebibytes / 1024);
    return formatted("%.1f MB", mebibytes);
}

std::optional<QString> StreamStats::qualityLabel() const
{
    if (!resolution || !(resolution->height() > 0))
        return std::nullopt;
    const qint64 height = qint64(std::trunc(resolution->height()));
    // Each threshold sits below its nominal height, so a cropped picture keeps its class: 1036
    // gives 1080p and 2000 gives 4K. Below 500 the height itself is shown, so 480 gives 480p.
    if (height > 1999)
        return QStringLiteral("4K");
    if (height > 1399)
        return QStringLiteral("1440p");
    if (height > 999)
        return QStringLiteral("1080p");
    if (height > 699)
        return QStringLiteral("720p");
    if (height > 499)
        return QStringLiteral("576p");
    return QString::number(height) + QLatin1Char('p');
}

QList<TechnicalLine> StreamStats::nerdLines(const QString &engine, bool isLive, double position,
                                            const QString &variant) const
{
    QStringList codecs;
    if (videoCodec)
        codecs << *videoCodec;
    if (audioCodec)
        codecs << *audioCodec;
    const QString codecText = codecs.join(QStringLiteral(" / "));

    QList<TechnicalLine> lines;
    const auto add = [&lines](const char *key, const QString &value) { lines.append({L(key), value}); };

    add("Motor", engine);
    // Without a size, an audio-only stream reads "solo audio"; any other stream shows a dash.
    add("Resolución", resolutionText().value_or(isAudioOnly ? L("solo audio") : missing));
    add("Calidad", variant);
    add("Códecs", codecText.isEmpty() ? missing : codecText);
    add("Caudal", bitrateText());
    // Capped at 1, so the row never exceeds 100 %; a rate of 0.93 gives 93 %.
    add("Fluidez", playbackRate > 0 ? formatted("%.0f %%", std::min(1.0, playbackRate) * 100) : missing);
    // The declared bitrate and startup rows appear only when measured, so the number of rows
    // varies.
    if (indicatedBitrate > 0)
        add("Declarado", formatted("%.1f Mb/s", indicatedBitrate / 1'000'000));
    add("Cuadros/s", frameRate > 0 ? formatted("%.0f", frameRate) : missing);
    add("Perdidos", QString::number(droppedFrames));
    add("Búfer", bufferText());
    add("Cortes", QString::number(stalls));
    if (startupSeconds > 0)
        add("Arranque", formatted("%.2f s", startupSeconds));
    add("Descargado", transferredText());
    // A live stream shows "en directo" in place of the position clock.
    add("Posición", isLive ? QStringLiteral("en directo") : asClock(position));
    if (serverAddress)
        add("Servidor", *serverAddress);
    return lines;
}
