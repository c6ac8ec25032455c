#pragma once

#include "model/PlaybackErrorContext.h"

#include <QString>
#include <QStringList>

#include <optional>

// How the engines' own reports become the facts of a PlaybackErrorContext, which the
// engine rule (EngineChooser::isFormatError), the certificate test
// (PlaybackErrorContext::isTLSProblem) and the failure diagnosis (FailureBuilder) read.
//
// GStreamer (the platform engine):
//   errorDescription  the GError message of the first ERROR on the bus (later ones only say
//                     "Internal data stream error.")
//   errorDomain       the GError domain's quark text, "gst-stream-error-quark" and so on
//   errorCode         the GError code within that domain
//   underlying        a missing plugin noticed before the error: its description and the media
//                     type it was wanted for, "Dirac decoder (video/x-dirac)"; absent otherwise
//   logStatusCode     "http-status-code" of the error details, when present and not 0
//   logComment        the source element's own reason, captured from its debug log
//                     ("Sending message failed: Unacceptable TLS certificate"), where the
//                     certificate test finds "TLS" or "certificate"; else the useful line of
//                     the error's debug text
//   logDomain         the name of the element that posted the error ("souphttpsrc")
//
// libVLC:
//   errorDescription  "VLC no pudo abrir la emisión." (through L)
//   errorDomain       "libVLC"
//   logComment        libVLC's error log lines of this media, where a refused certificate shows
//                     up as a TLS or certificate line
namespace EngineErrors {

inline constexpr const char *gstStreamDomain = "gst-stream-error-quark";
inline constexpr const char *gstCoreDomain = "gst-core-error-quark";
inline constexpr const char *gstResourceDomain = "gst-resource-error-quark";
inline constexpr const char *vlcDomain = "libVLC";

// A GStreamer missing-plugin element message.
struct GstMissingPlugin
{
    QString description; // gst_missing_plugin_message_get_description(): "Dirac decoder"
    QString mediaType; // the name of the caps in its "detail" field: "video/x-dirac", "text/html"

    bool operator==(const GstMissingPlugin &) const = default;
};

// The first informative GStreamer ERROR and what the bus handler noted around it.
struct GstErrorReport
{
    QString domain; // g_quark_to_string(error->domain)
    int code = 0; // error->code
    QString message; // error->message
    QString detail; // the useful line of the message's debug text
    int httpStatus = 0; // "http-status-code" of gst_message_parse_error_details(), 0 when absent
    QString sourceError; // the source element's captured reason
    QString sourceElement; // the name of the element that posted the error

    bool operator==(const GstErrorReport &) const = default;
};

// The `underlying` text of a missing plugin: "Dirac decoder (video/x-dirac)".
QString missingPluginCause(const GstMissingPlugin &missing);

// The context of a GStreamer ERROR, with the first missing plugin noticed before it, if any.
PlaybackErrorContext fromGStreamer(const GstErrorReport &report, const std::optional<GstMissingPlugin> &missing = {});

// The context of a missing plugin without an ERROR: playbin3 may go on playing nothing (an HTML
// page) or hang before the first picture (an undecodable video), so its watchdog reports this.
PlaybackErrorContext fromMissingPlugin(const GstMissingPlugin &missing);

// The context of a libVLC failure, with the error lines libVLC logged for the media.
PlaybackErrorContext fromVLC(const QStringList &errorLogLines);

// The media type of the missing plugin that `context.underlying` notes, or empty.
QString missingMediaType(const PlaybackErrorContext &context);

// A missing plugin for a text type: the server sent a web page or a text file instead of
// media. That is not a format libVLC would open, so it goes to the probe, not to libVLC.
bool isNotAMediaStream(const PlaybackErrorContext &context);

} // namespace EngineErrors
