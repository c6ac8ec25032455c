/*
 * Converts the connection grade to and from its raw integer, lists every grade in raw order, and
 * gives each grade a localized title.
 */
#include "model/SignalQuality.h"

#include "foundation/Localized.h"

int signalQualityRaw(SignalQuality quality)
{
    return int(quality);
}

std::optional<SignalQuality> signalQualityFromRaw(int raw)
{
    // The accepted range is exactly the enumerators' values, so -1 or 5 gives nothing.
    if (raw < 0 || raw > 4)
        return std::nullopt;
    return SignalQuality(raw);
}

QList<SignalQuality> allSignalQualities()
{
    return {SignalQuality::unknown, SignalQuality::poor, SignalQuality::fair, SignalQuality::good,
            SignalQuality::excellent};
}

QString signalQualityTitle(SignalQuality quality)
{
    switch (quality) {
    case SignalQuality::unknown:
        return L("Midiendo");
    case SignalQuality::poor:
        return L("Débil");
    case SignalQuality::fair:
        return L("Regular");
    case SignalQuality::good:
        return L("Buena");
    case SignalQuality::excellent:
        return L("Excelente");
    }
    // Reached only for a value outside the enumerators, such as a cast integer; it shows the
    // unknown grade's title.
    return L("Midiendo");
}
