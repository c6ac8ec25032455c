/*
 * Turns GStreamer caps into StreamFormat values, and those into an Inspection that updates
 * StreamStats. fromCaps reads only the first structure of the caps. It sorts that structure into
 * video or audio by its media type and derives the codec code through codecCode, which splits the
 * MPEG types by version and layer before it uses the lookup table and falls back to the subtype.
 * inspect keeps the first video and the first audio format, names their codecs through CodecNames
 * and decides whether the stream is audio-only. apply then copies the facts it found, without
 * overwriting a frame rate or resolution already known.
 */
#include "playback/StreamFormats.h"

#include "playback/CodecNames.h"

#include <gst/gst.h>

#include <QHash>

namespace {

// The table is built once, on the first call, and shared by every later call; both AC-3 spellings
// map to the same code.
const QHash<QString, QString> &codesByMediaType()
{
    static const QHash<QString, QString> codes = {
        { QStringLiteral("video/x-h264"), QStringLiteral("avc1") },
        { QStringLiteral("video/x-h265"), QStringLiteral("hvc1") },
        { QStringLiteral("video/x-vp8"), QStringLiteral("vp08") },
        { QStringLiteral("video/x-vp9"), QStringLiteral("vp09") },
        { QStringLiteral("video/x-av1"), QStringLiteral("av01") },
        { QStringLiteral("image/jpeg"), QStringLiteral("jpeg") },
        { QStringLiteral("audio/x-ac3"), QStringLiteral("ac-3") },
        { QStringLiteral("audio/ac3"), QStringLiteral("ac-3") },
        { QStringLiteral("audio/x-eac3"), QStringLiteral("ec-3") },
        { QStringLiteral("audio/x-dts"), QStringLiteral("dtsc") },
        { QStringLiteral("audio/x-opus"), QStringLiteral("opus") },
        { QStringLiteral("audio/x-vorbis"), QStringLiteral("vorb") },
        { QStringLiteral("audio/x-flac"), QStringLiteral("flac") },
        { QStringLiteral("audio/x-alac"), QStringLiteral("alac") },
        { QStringLiteral("audio/x-raw"), QStringLiteral("lpcm") },
    };
    return codes;
}

// A field that is missing or is not an int gives 0, so callers read 0 as unknown.
int intField(const GstStructure *structure, const char *name)
{
    int value = 0;
    return gst_structure_get_int(structure, name, &value) ? value : 0;
}

} // namespace

namespace StreamFormats {

QString codecCode(const QString &mediaType, int mpegVersion, int layer)
{
    // MPEG video: version 4 gives "mp4v" and 2 gives "mp2v"; any other version, including 0 for a
    // missing field, gives "mpgv".
    if (mediaType == QLatin1String("video/mpeg")) {
        switch (mpegVersion) {
        case 4:
            return QStringLiteral("mp4v");
        case 2:
            return QStringLiteral("mp2v");
        default:
            return QStringLiteral("mpgv");
        }
    }
    // MPEG audio: versions 2 and 4 give "mp4a". Otherwise layer 1 gives "mp1" and layer 2 gives
    // "mp2", and any other layer, a missing one (0) included, gives "mp3".
    if (mediaType == QLatin1String("audio/mpeg")) {
        if (mpegVersion == 2 || mpegVersion == 4)
            return QStringLiteral("mp4a");
        return layer == 1 || layer == 2 ? QStringLiteral("mp%1").arg(layer) : QStringLiteral("mp3");
    }
    if (const auto found = codesByMediaType().constFind(mediaType); found != codesByMediaType().cend())
        return found.value();
    // Fallback example: "audio/x-wma" gives "wma" and "video/theora" gives "theora"; a type
    // without a slash gives an empty string.
    QString subtype = mediaType.section(QLatin1Char('/'), 1);
    if (subtype.startsWith(QLatin1String("x-")))
        subtype.remove(0, 2);
    return subtype;
}

std::optional<StreamFormat> fromCaps(const GstCaps *caps)
{
    // Null, empty or ANY caps have no concrete structure to read; later alternative structures in
    // the caps are ignored.
    if (!caps || gst_caps_is_empty(caps) || gst_caps_is_any(caps))
        return std::nullopt;
    const GstStructure *structure = gst_caps_get_structure(caps, 0);
    StreamFormat format;
    format.mediaType = QString::fromUtf8(gst_structure_get_name(structure));
    // image/jpeg counts as a picture stream, so it is video here as well.
    if (format.mediaType.startsWith(QLatin1String("video/")) || format.mediaType == QLatin1String("image/jpeg"))
        format.kind = StreamFormat::Kind::video;
    else if (format.mediaType.startsWith(QLatin1String("audio/")))
        format.kind = StreamFormat::Kind::audio;
    else
        return std::nullopt;
    // Absent fields come in as 0, so audio/mpeg caps without "layer" and version become "mp3".
    format.codecCode = codecCode(format.mediaType, intField(structure, "mpegversion"), intField(structure, "layer"));
    format.width = intField(structure, "width");
    format.height = intField(structure, "height");
    int numerator = 0;
    int denominator = 0;
    // A missing or 0/1 (variable) frame rate leaves 0; 30000/1001 gives about 29.97.
    if (gst_structure_get_fraction(structure, "framerate", &numerator, &denominator) && numerator > 0 && denominator > 0)
        format.frameRate = double(numerator) / denominator;
    format.channels = intField(structure, "channels");
    format.sampleRate = intField(structure, "rate");
    return format;
}

Inspection inspect(const QList<StreamFormat> &formats, bool hasVideoStream, QSize presentationSize)
{
    Inspection inspection;
    const StreamFormat *video = nullptr;
    const StreamFormat *audio = nullptr;
    // Only the first format of each kind counts; later ones of the same kind are skipped.
    for (const StreamFormat &format : formats) {
        if (format.kind == StreamFormat::Kind::video && !video)
            video = &format;
        else if (format.kind == StreamFormat::Kind::audio && !audio)
            audio = &format;
    }
    if (video) {
        inspection.videoCodec = CodecNames::readable(video->codecCode);
        inspection.frameRate = video->frameRate > 0 ? video->frameRate : 0;
        // Only the width is checked; the height is taken as it comes.
        if (video->width > 0)
            inspection.naturalSize = QSizeF(video->width, video->height);
    }
    if (audio) {
        inspection.audioCodec = CodecNames::readable(audio->codecCode);
        inspection.audioChannels = audio->channels;
        inspection.sampleRate = audio->sampleRate;
    }
    const bool hasPicture = presentationSize.width() > 0 && presentationSize.height() > 0;
    // A stream whose picture is known only from the presentation size, or only from the engine's
    // video stream flag, is not audio-only.
    inspection.isAudioOnly = audio && !video && !hasVideoStream && !hasPicture;
    return inspection;
}

// Absent or zero values keep the earlier statistics, and isAudioOnly is only ever raised here,
// never cleared.
void apply(StreamStats &stats, const Inspection &inspection)
{
    if (inspection.videoCodec)
        stats.videoCodec = inspection.videoCodec;
    if (inspection.audioCodec)
        stats.audioCodec = inspection.audioCodec;
    if (inspection.audioChannels != 0)
        stats.audioChannels = inspection.audioChannels;
    if (inspection.sampleRate > 0)
        stats.sampleRate = inspection.sampleRate;
    if (inspection.frameRate > 0 && stats.frameRate == 0)
        stats.frameRate = inspection.frameRate;
    if (inspection.naturalSize && !stats.resolution)
        stats.resolution = inspection.naturalSize;
    if (inspection.isAudioOnly)
        stats.isAudioOnly = true;
}

} // namespace StreamFormats
