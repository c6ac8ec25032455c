#pragma once

#include "sources/PlaylistParser.h"

#include <QStringView>

// The reader of free-form JSON lists: any document in which channel objects carry a stream
// address under one of several customary key names, at any depth.
namespace JSONPlaylistParser {

// Values nested deeper than this are not visited, so a hostile document cannot exhaust the stack.
inline constexpr int maxDepth = 64;

PlaylistParseResult parse(QStringView text, PlaylistReadStats *stats = nullptr);

} // namespace JSONPlaylistParser
