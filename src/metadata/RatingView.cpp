/*
 * Turns a rating on the 0–10 scale into badge text, star symbols and a tooltip, on either the ten
 * or the five scale.
 */
#include "RatingView.h"

#include "foundation/Localized.h"

#include <cmath>

namespace RatingView {

double fiveValue(double rating)
{
    return rating * 0.5;
}

QString scoreText(double rating, RatingScale scale)
{
    if (scale == RatingScale::ten)
        return QString::asprintf("%.1f", rating);
    // Rounded before formatting: 7.5 halves to 3.75, and 37.5 rounds away from zero to 38, giving
    // "3.8".
    return QString::asprintf("%.1f", std::round(fiveValue(rating) * 10.0) / 10.0);
}

QString shortText(double rating, RatingScale scale)
{
    return scale == RatingScale::ten ? scoreText(rating, scale) : scoreText(rating, scale) + QLatin1String("/5");
}

QString scaleMark(RatingScale scale)
{
    return scale == RatingScale::ten ? QStringLiteral("/10") : QStringLiteral("/5");
}

QStringList stars(double value)
{
    QStringList symbols;
    for (int i = 0; i < 5; ++i) {
        // d is how much of star i the value covers. For 3.6 the fourth star gets 0.6, a half, and
        // the fifth gets -0.4, which leaves it empty.
        const double d = value - i;
        symbols.append(d >= 0.75 ? QStringLiteral("star.fill") : d >= 0.25 ? QStringLiteral("star.leadinghalf.filled") : QStringLiteral("star"));
    }
    return symbols;
}

QString ayuda(double rating, RatingScale scale, const std::optional<QString> &source, std::optional<qint64> votes)
{
    QString text = scoreText(rating, scale) + (scale == RatingScale::ten ? QLatin1String(" / 10") : QLatin1String(" / 5"));
    if (source)
        text += QStringLiteral(" \u00b7 ") + *source;
    if (votes && *votes > 0)
        text += QStringLiteral(" \u00b7 ") + QString::number(*votes) + u' ' + L("votos");
    return text;
}

} // namespace RatingView
