#pragma once

#include "sources/PlaylistParser.h"

#include <QStringView>

// The reader of Enigma2 bouquets ("userbouquet.*.tv"): "#NAME" names the group, "#SERVICE" lines
// carry the stream addresses, "#DESCRIPTION" may name the entry before it.
namespace Enigma2Parser {

PlaylistParseResult parse(QStringView text, PlaylistReadStats *stats = nullptr);

// A bouquet or service name as shown: percent-decoded, "_" as blanks, without a trailing
// "(TV)" or "(RADIO)".
QString cleanedDisplayName(QStringView name);

} // namespace Enigma2Parser
