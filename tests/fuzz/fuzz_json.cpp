/*
 * Reads decoded fuzz bytes as a JSON playlist and requires exactly one warning precisely when no
 * entries come out.
 */
#include "FuzzChecks.h"
#include "sources/JSONPlaylistParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const PlaylistParseResult result = JSONPlaylistParser::parse(FuzzChecks::text(data, size));
    FuzzChecks::checkResult(result);
    FuzzChecks::require(result.items.isEmpty() == (result.warnings.size() == 1));
    return 0;
}
