#pragma once

#include "sources/PlaylistParser.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>

// The reader of M3U and M3U8 lists.
namespace M3UParser {

// One pass over the lines. Lines it cannot use are skipped; an address line without a usable
// address drops the entry being built, with its pending title, group and attributes.
PlaylistParseResult parse(QStringView text, PlaylistReadStats *stats = nullptr);
// (A text is read in its UTF-8 form, where a lone surrogate half, which no decoded list holds, stands
// as U+FFFD; so are the two helpers below.)
// The same over the list's UTF-8 bytes, which must be valid UTF-8 (PlaylistTextUtf8::isValid); only
// the texts an entry keeps are converted.
PlaylistParseResult parseUtf8(QByteArrayView utf8, PlaylistReadStats *stats = nullptr);
// The same over bytes not yet known to be UTF-8, checked as they are read: nothing when they are not.
std::optional<PlaylistParseResult> parseCheckedUtf8(QByteArrayView bytes, PlaylistReadStats *stats = nullptr);

// The quoted attributes of a directive line (key="value"), keys lower-cased. Unquoted values are
// not read; a later key replaces an earlier one.
QHash<QString, QString> parseAttributes(QStringView line);

// The title of an "#EXTINF" line: what follows the first comma after the last quote, or the last
// comma when there is no quote; empty when there is none.
QString displayTitle(QStringView line);

} // namespace M3UParser
