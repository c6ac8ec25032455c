#include "playback/EngineErrors.h"

#include "foundation/Localized.h"

#include <gst/gst.h>

#include <QRegularExpression>

namespace {

const QString missingPrefix = QStringLiteral("missing-plugin ");
const QString decoderPrefix = QStringLiteral("decoder-");

// The installer detail is "gstreamer|1.0|<application>|<description>|<kind>-<details>".
QString missingKind(const QString &installerDetail)
{
    const QStringList fields = installerDetail.split(QLatin1Char('|'));
    return fields.size() >= 5 ? fields.mid(4).join(QLatin1Char('|')).trimmed() : QString();
}

std::optional<QString> nonEmpty(const QString &text)
{
    const QString simplified = text.simplified();
    return simplified.isEmpty() ? std::nullopt : std::optional<QString>(simplified);
}

QString missingCause(const EngineErrors::GstMissingPlugin &missing)
{
    QString cause = missingPrefix + missingKind(missing.installerDetail);
    if (!missing.description.isEmpty())
        cause += QStringLiteral(": ") + missing.description;
    return cause;
}

// The media type of caps text such as "audio/mpeg, mpegversion=(int)4".
QString capsMediaType(const QString &caps)
{
    static const QRegularExpression end(QStringLiteral("[,:;\\s]"));
    const qsizetype cut = caps.indexOf(end);
    return (cut < 0 ? caps : caps.left(cut)).toLower();
}

} // namespace

namespace EngineErrors {

QString GstMissingPlugin::decoderMediaType() const
{
    const QString kind = missingKind(installerDetail);
    return kind.startsWith(decoderPrefix) ? capsMediaType(kind.mid(decoderPrefix.size())) : QString();
}

PlaybackErrorContext fromGStreamer(const GstErrorReport &report, const std::optional<GstMissingPlugin> &missing)
{
    PlaybackErrorContext context;
    context.errorDescription = nonEmpty(report.message);
    context.errorDomain = nonEmpty(report.domain);
    context.errorCode = report.code;
    context.underlying = missing ? std::optional<QString>(missingCause(*missing)) : nonEmpty(report.debug);
    if (report.httpStatus != 0)
        context.logStatusCode = report.httpStatus;
    context.logComment = nonEmpty(report.sourceError);
    context.logDomain = nonEmpty(report.sourceElement);
    return context;
}

PlaybackErrorContext fromMissingPlugin(const GstMissingPlugin &missing)
{
    PlaybackErrorContext context;
    gchar *message = gst_error_get_message(GST_CORE_ERROR, GST_CORE_ERROR_MISSING_PLUGIN);
    context.errorDescription = QString::fromUtf8(message);
    g_free(message);
    context.errorDomain = QString::fromLatin1(gstCoreDomain);
    context.errorCode = GST_CORE_ERROR_MISSING_PLUGIN;
    context.underlying = missingCause(missing);
    return context;
}

PlaybackErrorContext fromVLC(const QStringList &errorLogLines)
{
    PlaybackErrorContext context;
    context.errorDescription = L("VLC no pudo abrir la emisión.");
    context.errorDomain = QString::fromLatin1(vlcDomain);
    QStringList lines;
    for (const QString &line : errorLogLines) {
        const QString simplified = line.simplified();
        if (!simplified.isEmpty() && !lines.contains(simplified))
            lines.append(simplified);
    }
    if (!lines.isEmpty())
        context.logComment = lines.join(QStringLiteral(" · "));
    return context;
}

QString missingDecoderType(const PlaybackErrorContext &context)
{
    if (!context.underlying || !context.underlying->startsWith(missingPrefix))
        return {};
    const QString kind = context.underlying->mid(missingPrefix.size());
    return kind.startsWith(decoderPrefix) ? capsMediaType(kind.mid(decoderPrefix.size())) : QString();
}

bool isNotAMediaStream(const PlaybackErrorContext &context)
{
    return missingDecoderType(context).startsWith(QLatin1String("text/"));
}

} // namespace EngineErrors
