#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

// The cast helpers: names from a free-text cast list, the initials of a name, and a stable tint
// per name for avatars without a photo.
namespace CastParser {

inline constexpr int maximumNames = 15;

// The names of a cast text split at ",", ";", "|" and line feeds, trimmed, of two characters or
// more, without repeats (compared in lower case, the first form wins), at most fifteen.
QStringList names(const std::optional<QString> &text);

// One or two upper-case initials of the first two words that begin with a letter; "·" when none.
QString initials(const QString &name);

// The index (0-5) into the avatar tints: a djb2 hash of the name's Unicode scalars on 32 bits;
// 5 for an empty name.
int tintIndex(const QString &name);
QColor tint(const QString &name);

} // namespace CastParser
