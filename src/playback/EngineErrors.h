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
//   underlying        a missing plugin noticed before the error ("missing-plugin decoder-video/x-dirac:
//                     Dirac decoder"), otherwise the error's debug text
//   logStatusCode     "http-status-code" of the error details, when present and not 0
//   logComment        the source element's own reason, captured from its debug log
//                     ("Sending message failed: Unacceptable TLS certificate"); the certificate
//                     test finds "TLS" or "certificate" here
//   logDomain         the factory name of the element that posted the error ("souphttpsrc")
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
    QString installerDetail; // gst_missing_plugin_message_get_installer_detail()
    QString description; // gst_missing_plugin_message_get_description()

    bool operator==(const GstMissingPlugin &) const = default;

    // The media type the missing decoder was wanted for ("video/x-dirac", "text/html");
    // empty when the missing piece is not a decoder (a source or an element).
    QString decoderMediaType() const;
};

// The first informative GStreamer ERROR and what the bus handler noted around it.
struct GstErrorReport
{
    QString domain; // g_quark_to_string(error->domain)
    int code = 0; // error->code
    QString message; // error->message
    QString debug; // the debug text of the message
    int httpStatus = 0; // "http-status-code" of gst_message_parse_error_details(), 0 when absent
    QString sourceError; // the source element's captured reason
    QString sourceElement; // factory name of the element that posted the error

    bool operator==(const GstErrorReport &) const = default;
};

// The context of a GStreamer ERROR, with the first missing plugin noticed before it, if any.
PlaybackErrorContext fromGStreamer(const GstErrorReport &report, const std::optional<GstMissingPlugin> &missing = {});

// The context of a missing plugin without an ERROR: playbin3 may go on playing nothing (an HTML
// page) or hang before the first picture (an undecodable video), so its watchdog reports this.
PlaybackErrorContext fromMissingPlugin(const GstMissingPlugin &missing);

// The context of a libVLC failure, with the error lines libVLC logged for the media.
PlaybackErrorContext fromVLC(const QStringList &errorLogLines);

// The media type of the missing decoder that `context.underlying` notes, or empty.
QString missingDecoderType(const PlaybackErrorContext &context);

// A missing decoder for a text type: the server sent a web page or a text file instead of
// media. That is not a format libVLC would open, so it goes to the probe, not to libVLC.
bool isNotAMediaStream(const PlaybackErrorContext &context);

} // namespace EngineErrors
