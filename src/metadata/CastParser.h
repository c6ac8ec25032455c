#pragma once

#include <QString>

// Text helpers for the people of a title and for the placeholders of missing pictures.
namespace CastParser {

// The initials of a name: the first character of each of the first two space-separated words
// that begin with a letter, upper-cased and joined; "·" when no word begins with a letter.
// Never empty, so a picture's placeholder always has a text.
QString initials(const QString &name);

} // namespace CastParser
