/*
 * Stateless rules that QML calls through a singleton for the loading overlay, the buffering badge
 * and the next-episode card. Localized number formats go through filled, which takes a translation
 * only if it still has exactly one "%.1f".
 */
#include "OverlayRules.h"

#include "foundation/Localized.h"


#include <algorithm>
#include <cmath>

namespace {

// Exactly one "%.1f" and no other conversion.
bool hasOneDecimalPlaceholder(const QString &format)
{
    // "%%" escapes are dropped first so that a literal percent is not counted; "%.1f%% s" passes,
    // while "%d s" or "%.1f %.1f" fail.
    QString rest = format;
    rest.replace(QLatin1String("%%"), QString());
    return rest.count(QLatin1String("%.1f")) == 1 && rest.count(QLatin1Char('%')) == 1;
}

QString fill(const QString &format, double value)
{
    QString text = format;
    // The placeholder is replaced before "%%" is turned into "%", so an escaped percent cannot be
    // mistaken for part of a placeholder.
    text.replace(QLatin1String("%.1f"), QString::number(value, 'f', 1));
    text.replace(QLatin1String("%%"), QStringLiteral("%"));
    return text;
}

} // namespace

QString OverlayRules::filled(const QString &format, double value)
{
    // The translation is tried first, then the untranslated format; if neither passes, the format
    // comes back unfilled.
    const QString looked = L(format);
    if (hasOneDecimalPlaceholder(looked))
        return fill(looked, value);
    if (hasOneDecimalPlaceholder(format))
        return fill(format, value);
    return format;
}

QString OverlayRules::elapsedText(int elapsedSeconds)
{
    // 0 and 1 s give no text, so the counter first appears at 2 s.
    if (elapsedSeconds <= 1)
        return {};
    return QString::number(elapsedSeconds) + QStringLiteral(" s");
}

bool OverlayRules::showsSlowHint(int elapsedSeconds, bool isLive, bool canSwitchFormat)
{
    return elapsedSeconds > 14 && isLive && canSwitchFormat;
}

QString OverlayRules::loadingBlock(bool showsBuffer, int phase, const QString &phaseLabel)
{
    if (showsBuffer)
        return QStringLiteral("buffer");
    if (phase >= 0 && !phaseLabel.isEmpty())
        return QStringLiteral("phase");
    return {};
}

double OverlayRules::bufferFillWidth(double buffered, double target)
{
    // A target that is zero, negative or NaN, or a non-finite buffer, gives the 2-wide minimum.
    // Example: buffered 3 of target 6 gives 150 × 0.5 = 75.
    if (!(target > 0) || !std::isfinite(buffered))
        return 2;
    return std::max(2.0, bufferBarWidth * std::clamp(buffered / target, 0.0, 1.0));
}

QString OverlayRules::loadingBufferText(double buffered)
{
    return buffered > 0 ? filled(QStringLiteral("búfer %.1f s"), buffered) : L("esperando datos…");
}

bool OverlayRules::showsBitrate(const QString &bitrateText, double buffered)
{
    return !bitrateText.isEmpty() && buffered > 0;
}

QString OverlayRules::badgeText(double buffered)
{
    return buffered > 0.1 ? filled(QStringLiteral("búfer %.1f s"), buffered) : L("esperando datos…");
}

int OverlayRules::countdown(double secondsLeft)
{
    if (!std::isfinite(secondsLeft) || secondsLeft <= 0)
        return 0;
    // Rounded up: 2.1 s left shows 3, while NaN and infinity show 0.
    return int(std::ceil(secondsLeft));
}

double OverlayRules::promptFraction(double secondsLeft, double window)
{
    if (!(window > 0) || !std::isfinite(secondsLeft))
        return 0;
    // Example: 3 s left of a 10 s window gives 0.7; more left than the window clamps to 0.
    return std::clamp(1 - secondsLeft / window, 0.0, 1.0);
}
