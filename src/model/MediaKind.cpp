/*
 * Maps each kind to its raw word and back by scanning the four kinds in order, and sorts kinds for
 * two yes-or-no questions.
 */
#include "model/MediaKind.h"

QString mediaKindRaw(MediaKind kind)
{
    switch (kind) {
    case MediaKind::live:
        return QStringLiteral("live");
    case MediaKind::radio:
        return QStringLiteral("radio");
    case MediaKind::movie:
        return QStringLiteral("movie");
    case MediaKind::series:
        return QStringLiteral("series");
    }
    // Reached only for a value outside the four enumerators, which then reads as live.
    return QStringLiteral("live");
}

std::optional<MediaKind> mediaKindFromRaw(const QString &raw)
{
    for (MediaKind kind : allMediaKinds()) {
        if (raw == mediaKindRaw(kind))
            return kind;
    }
    return std::nullopt;
}

QList<MediaKind> allMediaKinds()
{
    return { MediaKind::live, MediaKind::radio, MediaKind::movie, MediaKind::series };
}

bool prefersPosters(MediaKind kind)
{
    return kind == MediaKind::movie || kind == MediaKind::series;
}

bool isLiveStream(MediaKind kind)
{
    return kind == MediaKind::live || kind == MediaKind::radio;
}
