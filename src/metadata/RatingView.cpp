#include "metadata/RatingView.h"

#include <cmath>

namespace RatingView {

QString shortText(double rating, RatingScale scale)
{
    if (scale == RatingScale::ten)
        return QString::asprintf("%.1f", rating);
    const double five = std::round(rating * 0.5 * 10) / 10;
    return QString::asprintf("%.1f/5", five);
}

} // namespace RatingView
