/*
 * Keeps the subtitle extensions, in lower case and without dots, in one list that is built on
 * first use.
 */
#include "model/SubtitleFile.h"

namespace SubtitleFile {

const QStringList &extensions()
{
    static const QStringList list = {QStringLiteral("srt"), QStringLiteral("ass"), QStringLiteral("ssa"),
                                     QStringLiteral("sub"), QStringLiteral("vtt"), QStringLiteral("idx")};
    return list;
}

} // namespace SubtitleFile
