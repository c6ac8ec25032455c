#pragma once

#include "model/AppSettings.h"

#include <QString>

// The texts of a title's rating.
namespace RatingView {

// The compact score of a 0-10 rating on the user's scale: "7.4" on ten, "3.7/5" on five (the
// half of the rating rounded to one decimal, halves away from zero).
QString shortText(double rating, RatingScale scale);

} // namespace RatingView
