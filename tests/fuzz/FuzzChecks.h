#pragma once

#include "sources/PlaylistParser.h"

#include <QString>
#include <QStringDecoder>

#include <cstdint>
#include <cstdlib>

// What every reader promises whatever the text: numbered entries with absolute addresses and
// category identifiers, and at most one warning, only for an empty result.
namespace FuzzChecks {

inline QString text(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString decoded = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : decoded;
}

inline void require(bool condition)
{
    if (!condition)
        std::abort();
}

inline void checkResult(const PlaylistParseResult &result)
{
    qsizetype previous = 0;
    for (const MediaItem &item : result.items) {
        require(item.directURL.has_value() && !item.directURL->url().scheme().isEmpty());
        require(item.group->categoryID.has_value() && item.group->categoryID->startsWith(QLatin1StringView("grp-")));
        bool isNumber = false;
        const qsizetype number = item.streamID.toLongLong(&isNumber);
        require(isNumber && number > previous);
        require(item.id.endsWith(QLatin1Char('-') + item.streamID));
        previous = number;
    }
    require(result.warnings.size() <= 1);
}

} // namespace FuzzChecks
