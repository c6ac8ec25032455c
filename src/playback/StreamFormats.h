#pragma once

#include "model/StreamStats.h"

#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

typedef struct _GstCaps GstCaps;

// The format of one elementary stream, as its caps describe it where it enters its decoder.
struct StreamFormat
{
    enum class Kind { video, audio };

    Kind kind = Kind::video;
    QString mediaType; // "video/x-h264"
    QString codecCode; // the four-character code the codec table knows: "avc1", "mp4a"
    int width = 0;
    int height = 0;
    double frameRate = 0; // 0 when the caps give none or a variable rate
    int channels = 0;
    int sampleRate = 0; // Hz

    bool operator==(const StreamFormat &) const = default;
};

namespace StreamFormats {

// The format of audio or video caps; nothing for any other caps.
std::optional<StreamFormat> fromCaps(const GstCaps *caps);

// The codec code of a media type and the fields that tell its variants apart (MPEG versions and
// layers); for a type the table does not know, its subtype without the "x-" prefix.
QString codecCode(const QString &mediaType, int mpegVersion = 0, int layer = 0);

// What the format inspection found.
struct Inspection
{
    std::optional<QString> videoCodec;
    std::optional<QString> audioCodec;
    int audioChannels = 0;
    int sampleRate = 0;
    double frameRate = 0;
    std::optional<QSizeF> naturalSize;
    bool isAudioOnly = false;

    bool operator==(const Inspection &) const = default;
};

// Codecs (named from the codec table), sound and picture facts from the first video and the first
// audio format. Audio-only: sound, no video stream and no picture size.
Inspection inspect(const QList<StreamFormat> &formats, bool hasVideoStream, QSize presentationSize);

// Writes an inspection into the statistics. The frame rate and the picture size measured while
// playing take precedence: they are filled only while still unknown.
void apply(StreamStats &stats, const Inspection &inspection);

} // namespace StreamFormats
