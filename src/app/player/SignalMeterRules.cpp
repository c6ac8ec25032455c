/*
 * Turns a raw quality number into the meter's lit bars, sizes, tone and texts. Every entry point
 * maps the raw value through qualityOf, so a value that signalQualityFromRaw rejects behaves as
 * unknown.
 */
#include "SignalMeterRules.h"

#include "foundation/Localized.h"
#include "model/SignalQuality.h"

namespace {

SignalQuality qualityOf(int raw)
{
    return signalQualityFromRaw(raw).value_or(SignalQuality::unknown);
}

} // namespace

bool SignalMeterRules::isLit(int bar, int quality)
{
    // Bars below 1 never light; the upper limit is the rank that signalQualityRaw gives back.
    return bar >= 1 && bar <= signalQualityRaw(qualityOf(quality));
}

double SignalMeterRules::barHeight(int bar, bool compact)
{
    // For example, bar 4 is 4 * 3 + 7 = 19 when regular and 4 * 2.2 + 5 = 13.8 when compact.
    return compact ? bar * 2.2 + 5 : bar * 3 + 7;
}

QString SignalMeterRules::tone(int quality)
{
    switch (qualityOf(quality)) {
    case SignalQuality::poor:
        return QStringLiteral("red");
    case SignalQuality::fair:
        return QStringLiteral("orange");
    case SignalQuality::good:
        return QStringLiteral("yellow");
    case SignalQuality::excellent:
        return QStringLiteral("green");
    case SignalQuality::unknown:
        break;
    }
    // Unknown falls through to the neutral tone.
    return QStringLiteral("secondary");
}

QString SignalMeterRules::title(int quality)
{
    return signalQualityTitle(qualityOf(quality));
}

QString SignalMeterRules::toolTip(int quality)
{
    return L("Calidad de la señal:") + QLatin1Char(' ') + title(quality);
}
