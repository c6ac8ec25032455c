#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// The kind of a catalogue entry. The raw texts key the per-kind maps of a catalogue and begin item identifiers.
enum class MediaKind : quint8 { live, radio, movie, series };
inline size_t qHash(MediaKind value, size_t seed = 0) noexcept
{
    return qHash(int(value), seed);
}

QString mediaKindRaw(MediaKind kind);
// Exact, case-sensitive match of a raw text.
std::optional<MediaKind> mediaKindFromRaw(const QString &raw);
// The four kinds in declaration order, which is also the order every per-kind loop follows.
QList<MediaKind> allMediaKinds();

// Movies and series show posters on their cards; channels and stations show logos.
bool prefersPosters(MediaKind kind);
bool isLiveStream(MediaKind kind);
