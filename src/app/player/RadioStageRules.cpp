/*
 * Formats a radio stream's stats for the radio stage and computes the heights of its animated
 * bars; the QVariant overloads unwrap StreamStats for QML.
 */
#include "RadioStageRules.h"

#include "foundation/Localized.h"

#include <QStringList>
#include <QVariantMap>

#include <cmath>

QString RadioStageRules::codecLine(const StreamStats &stats)
{
    QStringList parts;
    // Parts appear in a fixed order (codec, sample rate, channels, bitrate), each only when known,
    // and are joined with " · ". Example: 44100 Hz becomes "44.1 kHz" and 6 channels becomes "6
    // canales".
    if (stats.audioCodec)
        parts << *stats.audioCodec;
    if (stats.sampleRate > 0)
        parts << QString::asprintf("%.1f kHz", stats.sampleRate / 1000);
    if (stats.audioChannels == 1)
        parts << QStringLiteral("Mono");
    else if (stats.audioChannels == 2)
        parts << L("Estéreo");
    else if (stats.audioChannels > 2)
        parts << QString::number(stats.audioChannels) + QLatin1Char(' ') + L("canales");
    if (stats.observedBitrate > 0)
        parts << stats.bitrateText();
    // When no fact is known yet, the still-analysing text is shown.
    if (parts.isEmpty())
        return L("Analizando la emisión…");
    return parts.join(QStringLiteral(" · "));
}

QString RadioStageRules::codecLineOf(const QVariant &stats)
{
    return codecLine(stats.value<StreamStats>());
}

double RadioStageRules::barHeight(int index, double t, bool playing, bool compact)
{
    // While not playing, every bar is a flat 6.
    if (!playing)
        return 6;
    // Two sines at different speeds, with a phase offset per index so that neighbouring bars
    // differ. Their absolute average lies in 0…1, so heights range over 8…50 at full size and 5…29
    // when compact; at t = 0 bar 0 sits at its base.
    const double base = compact ? 5 : 8;
    const double amplitude = compact ? 24 : 42;
    const double e = index * 0.7;
    const double a = std::sin(t * 3.1 + e);
    const double b = std::sin(t * 1.7 + e * 1.9);
    return base + std::abs((a + b) / 2) * amplitude;
}

QVariantList RadioStageRules::rows(const QList<TechnicalLine> &lines)
{
    QVariantList list;
    // Each line becomes a map with "key" and "value" entries for QML rows.
    for (const TechnicalLine &line : lines)
        list << QVariantMap { { QStringLiteral("key"), line.key }, { QStringLiteral("value"), line.value } };
    return list;
}

QVariantList RadioStageRules::nerdRows(const QVariant &stats, const QString &engine, bool isLive, double position,
                                       const QString &variant)
{
    return rows(stats.value<StreamStats>().nerdLines(engine, isLive, position, variant));
}
