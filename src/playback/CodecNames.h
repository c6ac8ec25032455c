#pragma once

#include <QString>

#include <cstdint>

// Readable names for the four-character codec codes that the engines report,
// shown in the stream statistics.
namespace CodecNames {

// The four characters of a code, most significant byte first, trimmed of spaces and NULs.
QString fourCC(std::uint32_t code);

// The readable name of a four-character code text; an unknown code comes back upper-cased,
// an empty one as "Desconocido".
QString readable(const QString &code);

// The readable name of a libVLC codec code, whose characters come least significant byte first.
QString readableVLC(std::uint32_t code);

} // namespace CodecNames
