#include "FuzzChecks.h"
#include "sources/M3UParser.h"
#include "sources/PlaylistEntries.h"

#include <QRegularExpression>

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
    // An address that parses strictly is read exactly as written, also when the reader already
    // knows its server from an earlier line; an address kept without parsing it is kept as Qt
    // writes what it reads in either mode.
    PlaylistEntries::AddressReader reader;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : text.split(lineBreak)) {
        const QString trimmed = line.trimmed();
        const QUrl strict(trimmed, QUrl::StrictMode);
        if (!trimmed.isEmpty() && strict.isValid() && !strict.scheme().isEmpty()) {
            const std::optional<AddressText> read = reader.url(line);
            FuzzChecks::require(read && read->encoded == strict.toEncoded());
        }
        if (const std::optional<AddressText> quick = AddressText::readQuickly(trimmed)) {
            const QUrl tolerant(trimmed, QUrl::TolerantMode);
            FuzzChecks::require(strict.isValid() && tolerant.isValid() && strict.toEncoded() == quick->encoded
                                && tolerant.toEncoded() == quick->encoded);
        }
    }
    return 0;
}
