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
    // An address that parses strictly is read exactly as written.
    const QString trimmed = text.trimmed();
    const QUrl strict(trimmed, QUrl::StrictMode);
    if (strict.isValid() && !strict.scheme().isEmpty() && !trimmed.isEmpty())
        FuzzChecks::require(PlaylistParser::makeURL(text) == strict);
    return 0;
}
