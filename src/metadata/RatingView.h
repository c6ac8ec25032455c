#pragma once

#include "model/AppSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

// The rules of the rating badge: the score text on either scale, the stars and the tooltip.
namespace RatingView {

// The score on the 0-5 scale (not rounded).
double fiveValue(double rating);
// "%.1f" of the rating on ten, or of the five-scale value rounded to one decimal on five.
QString scoreText(double rating, RatingScale scale);
// The score alone on ten, "3.5/5" on five.
QString shortText(double rating, RatingScale scale);
// "/10" or "/5"; not translated.
QString scaleMark(RatingScale scale);
// The five star symbols for a 0-5 value: "star.fill", "star.leadinghalf.filled" or "star".
QStringList stars(double value);
// The tooltip and accessibility label: "7.3 / 10 · TMDB · 1234 votos".
QString ayuda(double rating, RatingScale scale, const std::optional<QString> &source, std::optional<qint64> votes);

} // namespace RatingView
