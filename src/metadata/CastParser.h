#pragma once

#include <QString>

// Reading people's names for the placeholders of missing pictures.
namespace CastParser {

// The upper-cased first characters of the first two space-separated words that begin with a
// letter ("maría josé" gives "MJ", "7 Mares" gives "M"); a middle dot when no word qualifies.
QString initials(const QString &name);

} // namespace CastParser
