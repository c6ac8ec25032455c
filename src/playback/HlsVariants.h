#pragma once

#include "model/StreamVariant.h"

#include <QList>
#include <QString>

// The variants of an adaptive (HLS) stream, read from its master playlist.
namespace HlsVariants {

// One #EXT-X-STREAM-INF entry of a master playlist, in playlist order.
struct Entry {
    int width = 0;               // from RESOLUTION; 0 without one (an audio-only variant)
    int height = 0;
    double peakBitRate = 0;      // BANDWIDTH, bits per second
    double averageBitRate = 0;   // AVERAGE-BANDWIDTH

    bool operator==(const Entry &) const = default;
};

// The entries of a master playlist; empty for a media playlist or anything that is not HLS.
QList<Entry> parse(const QString &playlist);

// The variants a user can choose from: ids "v<position in the playlist>", highest rate first,
// one per picture height (the fastest), every variant without picture kept; empty unless at
// least two remain.
QList<StreamVariant> selectable(const QList<Entry> &entries);

} // namespace HlsVariants
