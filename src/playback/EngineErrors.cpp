/*
 * Builds PlaybackErrorContext values from GStreamer error and missing-plugin reports and from
 * libVLC's logged lines. It also reads the missing media type back out of the `underlying` text
 * that missingPluginCause writes. Texts taken from the reports pass through nonEmpty, so blank
 * input leaves a field absent rather than empty.
 */
#include "playback/EngineErrors.h"

#include "foundation/Localized.h"

#include <gst/gst.h>

#include <QRegularExpression>

namespace {

// simplified() trims and collapses inner whitespace runs, so " a \n b " becomes "a b" and a blank
// text becomes nullopt.
std::optional<QString> nonEmpty(const QString &text)
{
    const QString simplified = text.simplified();
    return simplified.isEmpty() ? std::nullopt : std::optional<QString>(simplified);
}

} // namespace

namespace EngineErrors {

QString missingPluginCause(const GstMissingPlugin &missing)
{
    const QString description = missing.description.simplified();
    const QString type = missing.mediaType.simplified();
    // Gives the description alone, the type alone, or "description (type)"; when both are empty
    // the result is empty, which nonEmpty then drops.
    if (type.isEmpty())
        return description;
    return description.isEmpty() ? type : description + QStringLiteral(" (") + type + QLatin1Char(')');
}

PlaybackErrorContext fromGStreamer(const GstErrorReport &report, const std::optional<GstMissingPlugin> &missing)
{
    PlaybackErrorContext context;
    context.errorDescription = nonEmpty(report.message);
    // Domain and code are set together, so a code is never present without its domain.
    if (const auto domain = nonEmpty(report.domain)) {
        context.errorDomain = domain;
        context.errorCode = report.code;
    }
    if (missing)
        context.underlying = nonEmpty(missingPluginCause(*missing));
    if (report.httpStatus != 0)
        context.logStatusCode = report.httpStatus;
    // The source element's captured reason wins over the debug-text detail.
    context.logComment = nonEmpty(report.sourceError);
    if (!context.logComment)
        context.logComment = nonEmpty(report.detail);
    context.logDomain = nonEmpty(report.sourceElement);
    return context;
}

PlaybackErrorContext fromMissingPlugin(const GstMissingPlugin &missing)
{
    PlaybackErrorContext context;
    gchar *message = gst_error_get_message(GST_CORE_ERROR, GST_CORE_ERROR_MISSING_PLUGIN);
    context.errorDescription = QString::fromUtf8(message);
    // The message is newly allocated by GStreamer and is freed right after it is copied.
    g_free(message);
    context.errorDomain = QString::fromLatin1(gstCoreDomain);
    context.errorCode = GST_CORE_ERROR_MISSING_PLUGIN;
    context.underlying = nonEmpty(missingPluginCause(missing));
    return context;
}

PlaybackErrorContext fromVLC(const QStringList &errorLogLines)
{
    PlaybackErrorContext context;
    context.errorDescription = L("VLC no pudo abrir la emisión.");
    context.errorDomain = QString::fromLatin1(vlcDomain);
    QStringList lines;
    // Lines are simplified and duplicates dropped, keeping first-seen order; when no line is left,
    // logComment stays absent.
    for (const QString &line : errorLogLines) {
        const QString simplified = line.simplified();
        if (!simplified.isEmpty() && !lines.contains(simplified))
            lines.append(simplified);
    }
    if (!lines.isEmpty())
        context.logComment = lines.join(QStringLiteral(" · "));
    return context;
}

QString missingMediaType(const PlaybackErrorContext &context)
{
    if (!context.underlying)
        return {};
    // "<description> (<type>)", or the type alone.
    static const QRegularExpression pattern(QStringLiteral(R"((?:^|\()([a-z]+/[^\s()]+)\)?\s*$)"));
    // The text is lower-cased before matching. The capture is the type at the end, either inside
    // parentheses or as the whole text: "Dirac decoder (video/x-dirac)" gives "video/x-dirac", and
    // a description alone gives empty.
    const QRegularExpressionMatch match = pattern.match(context.underlying->toLower());
    return match.hasMatch() ? match.captured(1) : QString();
}

bool isNotAMediaStream(const PlaybackErrorContext &context)
{
    return missingMediaType(context).startsWith(QLatin1String("text/"));
}

} // namespace EngineErrors
