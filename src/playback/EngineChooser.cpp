#include "playback/EngineChooser.h"

#include "playback/EngineErrors.h"

#include <gst/gst.h>

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

// GStreamer's stream errors that mean "cannot open this format or decode its codecs":
// typefinding failed, the demuxer cannot take the container, no decoder, the decoder fails.
// Codes of other domains (resource, core) and the plain "Internal data stream error."
// (GST_STREAM_ERROR_FAILED, which also stands for refused connections) are no format errors.
constexpr std::array<int, 6> gstFormatErrorCodes = {
    GST_STREAM_ERROR_TYPE_NOT_FOUND,
    GST_STREAM_ERROR_WRONG_TYPE,
    GST_STREAM_ERROR_DEMUX,
    GST_STREAM_ERROR_FORMAT,
    GST_STREAM_ERROR_CODEC_NOT_FOUND,
    GST_STREAM_ERROR_DECODE,
};

} // namespace

namespace EngineChooser {

const QSet<QString> &unsupportedByAVKit()
{
    static const QSet<QString> extensions = {
        QStringLiteral("mkv"),
        QStringLiteral("avi"),
        QStringLiteral("flv"),
        QStringLiteral("wmv"),
        QStringLiteral("mpg"),
        QStringLiteral("mpeg"),
        QStringLiteral("vob"),
        QStringLiteral("divx"),
        QStringLiteral("rmvb"),
        QStringLiteral("rm"),
        QStringLiteral("ogv"),
        QStringLiteral("webm"),
        QStringLiteral("ts"),
        QStringLiteral("m2ts"),
        QStringLiteral("mts"),
        QStringLiteral("asf"),
        QStringLiteral("3gp"),
    };
    return extensions;
}

QString pathExtension(const QUrl &url)
{
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QString fileName = QFileInfo(path).fileName();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? QString() : fileName.mid(dot + 1).toLower();
}

PlaybackEngineKind engineFor(VideoEngine setting, const QUrl &url)
{
    switch (setting) {
    case VideoEngine::avkit:
        return PlaybackEngineKind::avkit;
    case VideoEngine::vlc:
        return PlaybackEngineKind::vlc;
    case VideoEngine::automatic:
        break;
    }
    return unsupportedByAVKit().contains(pathExtension(url)) ? PlaybackEngineKind::vlc : PlaybackEngineKind::avkit;
}

bool isFormatError(const PlaybackErrorContext &context)
{
    // A web page served as video also ends in GStreamer's format errors, but libVLC would not
    // play it either: the probe and the diagnosis explain it.
    if (EngineErrors::isNotAMediaStream(context))
        return false;
    // Codes are only meaningful within their domain: resource and core codes reuse the numbers.
    if (context.errorDomain == QLatin1String(EngineErrors::gstStreamDomain) && context.errorCode
        && std::find(gstFormatErrorCodes.begin(), gstFormatErrorCodes.end(), *context.errorCode) != gstFormatErrorCodes.end())
        return true;
    const QString missing = EngineErrors::missingMediaType(context);
    return missing.startsWith(QLatin1String("video/")) || missing.startsWith(QLatin1String("audio/"));
}

} // namespace EngineChooser
