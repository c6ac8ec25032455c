#pragma once

// The arithmetic of a seek track that spans [lower, upper]: where a pointer lands in time and how
// much of the track the played and buffered parts cover.
namespace ScrubBarMath {

// upper - lower, never below 0.001 (and 0.001 when either end is not a number).
double span(double lower, double upper);
// The time under a pointer at x on a track w wide: lower + clamp(x / w, 0, 1) * span.
double timeAt(double x, double width, double lower, double upper);
// (value - lower) / span, clamped to 0...1; 0 for a value that is not a number.
double fraction(double value, double lower, double upper);
// 0 unless the buffer is known and more than 0; else the fraction of position + bufferedAhead.
double bufferedFraction(double position, double bufferedAhead, bool knowsBuffer, double lower, double upper);

} // namespace ScrubBarMath
