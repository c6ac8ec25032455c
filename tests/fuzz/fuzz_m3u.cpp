#include "FuzzChecks.h"
#include "sources/M3UParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = FuzzChecks::text(data, size);
    const PlaylistParseResult result = M3UParser::parse(text);
    FuzzChecks::checkResult(result);
    FuzzChecks::require(result.warnings.isEmpty());
    (void)PlaylistParser::detectFormat(text);
    (void)M3UParser::parseAttributes(text);
    (void)M3UParser::displayTitle(text);
    (void)PlaylistParser::xtreamCredentials(text);
    return 0;
}
