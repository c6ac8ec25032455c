/*
 * Maps between pointer positions, times and 0...1 shares of a seek track. Every path divides by
 * span, so a collapsed or reversed range still divides by at least 0.001, and non-finite inputs
 * are pinned to the track's ends before clamping.
 */
#include "ScrubBarMath.h"

#include <algorithm>
#include <cmath>

namespace ScrubBarMath {

namespace {
// The smallest width a range may have; it keeps division by span away from zero.
constexpr double minimumSpan = 0.001;

double clamped01(double value)
{
    // Positive infinity maps to the track's end and negative infinity to its start, before
    // std::clamp sees them.
    if (!std::isfinite(value))
        return value > 0 ? 1 : 0; // NaN compares false and lands on 0
    return std::clamp(value, 0.0, 1.0);
}
} // namespace

double span(double lower, double upper)
{
    const double width = upper - lower;
    if (!std::isfinite(width))
        return minimumSpan;
    // A reversed or empty range also gives 0.001; for example, lower 5 and upper 5 gives 0.001.
    return std::max(minimumSpan, width);
}

double timeAt(double x, double width, double lower, double upper)
{
    // An infinite or NaN lower end starts the track at 0. Example: x 50 on a width of 200 with
    // range 10...30 gives 10 + 0.25 * 20 = 15.
    const double base = std::isfinite(lower) ? lower : 0;
    // A zero or negative width puts the pointer at the start.
    const double share = width > 0 ? clamped01(x / width) : 0;
    return base + share * span(lower, upper);
}

double fraction(double value, double lower, double upper)
{
    if (std::isnan(value) || !std::isfinite(lower))
        return 0;
    return clamped01((value - lower) / span(lower, upper));
}

double bufferedFraction(double position, double bufferedAhead, bool knowsBuffer, double lower, double upper)
{
    // The negated comparison also rejects a NaN buffer.
    if (!knowsBuffer || !(bufferedAhead > 0))
        return 0;
    return fraction(position + bufferedAhead, lower, upper);
}

} // namespace ScrubBarMath
