/*
 * Runs the Enigma2 reader on decoded fuzz bytes, checks the shared result promises, and also
 * exercises the display-name cleaner.
 */
#include "FuzzChecks.h"
#include "sources/Enigma2Parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = FuzzChecks::text(data, size);
    const PlaylistParseResult result = Enigma2Parser::parse(text);
    FuzzChecks::checkResult(result);
    (void)Enigma2Parser::cleanedDisplayName(text);
    return 0;
}
