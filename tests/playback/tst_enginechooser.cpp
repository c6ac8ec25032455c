/*
 * Tests two parts of engine handling. EngineChooser::engineFor picks the libVLC or avkit engine
 * kind from the user setting. Under automatic it decides by the extension of the URL path alone,
 * so the query, the fragment and folder names are ignored. The EngineErrors helpers turn a
 * GStreamer bus report, with an optional missing-plugin notice, or a list of libVLC log lines into
 * a PlaybackErrorContext. The other tests check what that context yields: whether it counts as a
 * format error, whether the stream is not media at all, which media type a missing plugin wanted,
 * and whether it is a TLS certificate failure.
 */
#include "playback/EngineChooser.h"
#include "playback/EngineErrors.h"

#include <gst/gst.h>

#include <QTest>

// Registers both enums with the meta-type system so they can serve as QTest data columns and
// QFETCH targets.
Q_DECLARE_METATYPE(VideoEngine)
Q_DECLARE_METATYPE(PlaybackEngineKind)

namespace {

using EngineErrors::GstErrorReport;
using EngineErrors::GstMissingPlugin;

// Fills in only the domain, code and message; cases that need an HTTP status, detail or source
// fields set them on the result.
GstErrorReport gstError(const char *domain, int code, const QString &message)
{
    GstErrorReport report;
    report.domain = QString::fromLatin1(domain);
    report.code = code;
    report.message = message;
    return report;
}

// GstMissingPlugin is brace-initialised with the description first and the media type second, the
// reverse of this helper's parameter order.
GstMissingPlugin missing(const QString &mediaType, const QString &description)
{
    return { description, mediaType };
}

} // namespace

class EngineChooserTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void engineRuleFollowsSettingAndPathExtension_data()
    {
        QTest::addColumn<VideoEngine>("setting");
        QTest::addColumn<QString>("address");
        QTest::addColumn<PlaybackEngineKind>("expected");
        const auto automatic = VideoEngine::automatic;
        // Extensions match regardless of case, so ".MKV" still goes to libVLC.
        QTest::newRow("auto mkv in capitals") << automatic << "http://h:8080/movie/u/p/12.MKV" << PlaybackEngineKind::vlc;
        QTest::newRow("auto ts") << automatic << "http://h/live/u/p/7.ts" << PlaybackEngineKind::vlc;
        // Under automatic, .m3u8, .mp4 and a path with no extension all stay on the avkit kind.
        QTest::newRow("auto m3u8") << automatic << "http://h/live/u/p/7.m3u8" << PlaybackEngineKind::avkit;
        QTest::newRow("auto mp4") << automatic << "http://h/movie/u/p/9.mp4" << PlaybackEngineKind::avkit;
        QTest::newRow("auto without extension") << automatic << "http://h/live/u/p/7" << PlaybackEngineKind::avkit;
        // The path is play.php, so "a.mkv" inside the query is ignored and the result stays avkit.
        QTest::newRow("auto query does not count") << automatic << "http://h/play.php?file=a.mkv" << PlaybackEngineKind::avkit;
        // The path ends in .webm, which sends the stream to libVLC even though the query mentions
        // .mp4.
        QTest::newRow("auto extension before query") << automatic << "http://h/a.webm?token=x.mp4" << PlaybackEngineKind::vlc;
        QTest::newRow("auto fragment does not count") << automatic << "http://h/a.mp4#b.avi" << PlaybackEngineKind::avkit;
        // The dot is in a folder name; the last segment "stream" has no extension, so the result
        // is avkit.
        QTest::newRow("auto dot in folder only") << automatic << "http://h/v1.ts/stream" << PlaybackEngineKind::avkit;
        // A local file is judged by its extension just like a network address.
        QTest::newRow("auto local file") << automatic << "file:///home/u/Videos/clip.avi" << PlaybackEngineKind::vlc;
        // An explicit setting beats the extension in both directions: avkit keeps an mkv, and vlc
        // keeps an m3u8.
        QTest::newRow("avkit even for mkv") << VideoEngine::avkit << "http://h/a.mkv" << PlaybackEngineKind::avkit;
        QTest::newRow("vlc even for m3u8") << VideoEngine::vlc << "http://h/a.m3u8" << PlaybackEngineKind::vlc;
    }

    void engineRuleFollowsSettingAndPathExtension()
    {
        QFETCH(VideoEngine, setting);
        QFETCH(QString, address);
        QFETCH(PlaybackEngineKind, expected);
        QCOMPARE(EngineChooser::engineFor(setting, QUrl(address)), expected);
    }

    void everyUnsupportedExtensionGoesToVLC()
    {
        // The list is written out in full, so adding or dropping an extension in
        // unsupportedByAVKit breaks the size check.
        const QStringList expected
            = { "mkv", "avi", "flv", "wmv", "mpg", "mpeg", "vob", "divx", "rmvb", "rm", "ogv", "webm", "ts", "m2ts", "mts", "asf", "3gp" };
        QCOMPARE(EngineChooser::unsupportedByAVKit().size(), expected.size());
        for (const QString &extension : expected) {
            // Each extension is upper-cased to check it still matches regardless of case.
            const QUrl url(QStringLiteral("http://h/x.") + extension.toUpper());
            QCOMPARE(EngineChooser::engineFor(VideoEngine::automatic, url), PlaybackEngineKind::vlc);
        }
    }

    // GStreamer's reports as the platform engine's bus handler gathers them.
    void formatErrorsAreGStreamersCannotOpenOrDecode_data()
    {
        QTest::addColumn<PlaybackErrorContext>("context");
        QTest::addColumn<bool>("formatError");
        const char *stream = EngineErrors::gstStreamDomain;
        QTest::newRow("typefind failed") << EngineErrors::fromGStreamer(
            gstError(stream, GST_STREAM_ERROR_TYPE_NOT_FOUND, "Could not determine type of stream."))
                                         << true;
        QTest::newRow("wrong type") << EngineErrors::fromGStreamer(gstError(stream, GST_STREAM_ERROR_WRONG_TYPE, "x")) << true;
        QTest::newRow("demux") << EngineErrors::fromGStreamer(gstError(stream, GST_STREAM_ERROR_DEMUX, "x")) << true;
        QTest::newRow("format") << EngineErrors::fromGStreamer(gstError(stream, GST_STREAM_ERROR_FORMAT, "x")) << true;
        QTest::newRow("codec not found") << EngineErrors::fromGStreamer(gstError(stream, GST_STREAM_ERROR_CODEC_NOT_FOUND, "x")) << true;
        QTest::newRow("decode") << EngineErrors::fromGStreamer(gstError(stream, GST_STREAM_ERROR_DECODE, "x")) << true;
        // The missing decoder turns a generic internal data stream error into a format error; the
        // same message with no plugin, further down, is not one.
        QTest::newRow("missing video decoder then internal error") << EngineErrors::fromGStreamer(
            gstError(stream, GST_STREAM_ERROR_FAILED, "Internal data stream error."), missing("video/x-dirac", "Dirac decoder"))
                                                                   << true;
        // A missing decoder is enough even without any bus error.
        QTest::newRow("missing audio decoder, no error")
            << EngineErrors::fromMissingPlugin(missing("audio/x-eac3", "E-AC-3 decoder")) << true;
        // A missing-plugin core error counts when the missing plugin is a decoder for video.
        QTest::newRow("missing plugin core error for a decoder") << EngineErrors::fromGStreamer(
            gstError(EngineErrors::gstCoreDomain, GST_CORE_ERROR_MISSING_PLUGIN, "Your GStreamer installation is missing a plug-in."),
            missing("video/x-dirac", "Dirac decoder")) << true;

        // A missing text/html decoder means the server sent a page rather than media, so this is
        // not a format error.
        QTest::newRow("html page: missing text decoder") << EngineErrors::fromGStreamer(
            gstError(EngineErrors::gstCoreDomain, GST_CORE_ERROR_MISSING_PLUGIN, "x"), missing("text/html", "text/html decoder"))
                                                         << false;
        // The html plugin outweighs the stream error, even though type-not-found alone counts as a
        // format error.
        QTest::newRow("html page wins over a stream format error") << EngineErrors::fromGStreamer(
            gstError(stream, GST_STREAM_ERROR_TYPE_NOT_FOUND, "x"), missing("text/html", "text/html decoder"))
                                                                   << false;
        QTest::newRow("html page, no error") << EngineErrors::fromMissingPlugin(missing("text/html", "text/html decoder")) << false;
        // A missing source element for a protocol is not a decoding problem.
        QTest::newRow("missing source, not a decoder") << EngineErrors::fromMissingPlugin(missing("rtmp", "RTMP protocol source")) << false;
        // With no missing decoder this generic message is not a format error; the TLS case in the
        // certificate test carries the same bus message.
        QTest::newRow("internal data stream error (refused, TLS)")
            << EngineErrors::fromGStreamer(gstError(stream, GST_STREAM_ERROR_FAILED, "Internal data stream error.")) << false;
        QTest::newRow("not enough data") << EngineErrors::fromGStreamer(
            gstError(stream, GST_STREAM_ERROR_FAILED, "Stream doesn't contain enough data."))
                                         << false;
        // Resource codes reuse the stream codes' numbers.
        QTest::newRow("resource code with a format number")
            << EngineErrors::fromGStreamer(gstError(EngineErrors::gstResourceDomain, GST_STREAM_ERROR_DECODE, "x")) << false;
        // Resource-domain codes are not format errors, and a 404 status does not change that.
        GstErrorReport notFound = gstError(EngineErrors::gstResourceDomain, GST_RESOURCE_ERROR_NOT_FOUND, "Not Found");
        notFound.httpStatus = 404;
        QTest::newRow("404") << EngineErrors::fromGStreamer(notFound) << false;
        // libVLC contexts never count here, not even a demux failure.
        QTest::newRow("libVLC") << EngineErrors::fromVLC({ QStringLiteral("main: no suitable demux module") }) << false;
        // An empty context is not a format error.
        QTest::newRow("nothing known") << PlaybackErrorContext {} << false;
    }

    void formatErrorsAreGStreamersCannotOpenOrDecode()
    {
        QFETCH(PlaybackErrorContext, context);
        QFETCH(bool, formatError);
        QCOMPARE(EngineChooser::isFormatError(context), formatError);
    }

    void notAMediaStreamIsAMissingTextDecoder()
    {
        // Only a missing decoder for a text type marks the stream as not media; a missing video
        // decoder and an empty context do not.
        QVERIFY(EngineErrors::isNotAMediaStream(EngineErrors::fromMissingPlugin(missing("text/plain", "text/plain decoder"))));
        QVERIFY(!EngineErrors::isNotAMediaStream(EngineErrors::fromMissingPlugin(missing("video/x-dirac", "Dirac decoder"))));
        QVERIFY(!EngineErrors::isNotAMediaStream(PlaybackErrorContext {}));
    }

    void gstreamerReportFillsTheContext()
    {
        // Sets every optional field so each can be traced to its own field in the context.
        GstErrorReport report = gstError(EngineErrors::gstResourceDomain, GST_RESOURCE_ERROR_NOT_AUTHORIZED, "Forbidden");
        report.httpStatus = 403;
        report.detail = QStringLiteral("Forbidden (403), URL: http://h/x.ts");
        report.sourceError = QStringLiteral("Sending message failed: boom");
        report.sourceElement = QStringLiteral("souphttpsrc");
        // The missing plugin ends up in underlying as "description (media type)".
        const PlaybackErrorContext context = EngineErrors::fromGStreamer(report, missing("video/x-dirac", "Dirac decoder"));
        QCOMPARE(context.errorDescription, QStringLiteral("Forbidden"));
        // The domain keeps the quark name string it was given.
        QCOMPARE(context.errorDomain, QStringLiteral("gst-resource-error-quark"));
        QCOMPARE(context.errorCode, int(GST_RESOURCE_ERROR_NOT_AUTHORIZED));
        QCOMPARE(context.underlying, QStringLiteral("Dirac decoder (video/x-dirac)"));
        QCOMPARE(context.logStatusCode, 403);
        QCOMPARE(context.logComment, QStringLiteral("Sending message failed: boom"));
        QCOMPARE(context.logDomain, QStringLiteral("souphttpsrc"));

        // Without a source error, logComment falls back to the detail text.
        report.sourceError.clear();
        QCOMPARE(EngineErrors::fromGStreamer(report).logComment, QStringLiteral("Forbidden (403), URL: http://h/x.ts"));

        // With no status, detail, source error or plugin, none of logStatusCode, logComment or
        // underlying is set.
        const PlaybackErrorContext bare
            = EngineErrors::fromGStreamer(gstError(EngineErrors::gstStreamDomain, GST_STREAM_ERROR_FAILED, "x"));
        QVERIFY(!bare.logStatusCode);
        QVERIFY(!bare.logComment);
        QVERIFY(!bare.underlying);
    }

    void missingPluginTypeIsReadBackFromTheCause_data()
    {
        QTest::addColumn<QString>("underlying");
        QTest::addColumn<QString>("mediaType");
        // missingMediaType takes the type from the last parenthesised part of underlying; a bare
        // type string is returned whole.
        QTest::newRow("description and type") << "Dirac decoder (video/x-dirac)"
                                              << "video/x-dirac";
        // The earlier "(High Profile)" is skipped; only the final group is read.
        QTest::newRow("parentheses in the description") << "H.264 (High Profile) decoder (video/x-h264)"
                                                        << "video/x-h264";
        QTest::newRow("type alone") << "text/html"
                                    << "text/html";
        // "High Profile" contains no slash, so no type is returned.
        QTest::newRow("description alone") << "H.264 (High Profile) decoder"
                                           << "";
        // "rtmp" contains no slash either, so a protocol name gives an empty result.
        QTest::newRow("protocol, not a type") << "RTMP protocol source (rtmp)"
                                              << "";
    }

    void missingPluginTypeIsReadBackFromTheCause()
    {
        QFETCH(QString, underlying);
        PlaybackErrorContext context;
        context.underlying = underlying;
        // QTEST compares directly against the mediaType column, so that column needs no QFETCH.
        QTEST(EngineErrors::missingMediaType(context), "mediaType");
    }

    // The certificate test reads the captured source text (GStreamer) or the error log (libVLC).
    void certificateFailuresReachTheTLSTest_data()
    {
        QTest::addColumn<PlaybackErrorContext>("context");
        QTest::addColumn<bool>("tls");
        GstErrorReport tls = gstError(EngineErrors::gstStreamDomain, GST_STREAM_ERROR_FAILED, "Internal data stream error.");
        // The certificate failure appears only in the source element's text; the bus message
        // itself is the generic one.
        tls.sourceError = QStringLiteral("Sending message failed: Unacceptable TLS certificate");
        QTest::newRow("gstreamer tls") << EngineErrors::fromGStreamer(tls) << true;
        // Copies the TLS report and changes only the source text, so the result depends on that
        // text alone.
        GstErrorReport refused = tls;
        refused.sourceError = QStringLiteral("Sending message failed: Could not connect to 127.0.0.1: Connection refused");
        QTest::newRow("gstreamer refused") << EngineErrors::fromGStreamer(refused) << false;
        // For libVLC the check reads the collected log lines, and a gnutls certificate line is
        // enough.
        QTest::newRow("vlc certificate") << EngineErrors::fromVLC(
            { QStringLiteral("gnutls: Certificate verification failure: The certificate is NOT trusted."),
                QStringLiteral("main: TLS session handshake error") })
                                         << true;
        // A demux failure in the log is not a TLS problem.
        QTest::newRow("vlc demux") << EngineErrors::fromVLC({ QStringLiteral("main: no suitable demux module for `http://h/x'") }) << false;
    }

    void certificateFailuresReachTheTLSTest()
    {
        QFETCH(PlaybackErrorContext, context);
        QFETCH(bool, tls);
        QCOMPARE(context.isTLSProblem(), tls);
    }

    void vlcErrorLinesAreJoinedOnceEach()
    {
        // Four lines, including an exact repeat and a blank. The blank is dropped and the repeat
        // appears once. The rest are joined with " · " in the order first seen.
        const PlaybackErrorContext context = EngineErrors::fromVLC({ QStringLiteral("access: HTTP 404 error"), QStringLiteral("  "),
            QStringLiteral("access: HTTP 404 error"), QStringLiteral("main: EOF") });
        QCOMPARE(context.errorDomain, QStringLiteral("libVLC"));
        // libVLC contexts carry no numeric code.
        QVERIFY(!context.errorCode);
        QCOMPARE(context.logComment, QStringLiteral("access: HTTP 404 error · main: EOF"));
        // An empty list of lines leaves logComment unset.
        QVERIFY(!EngineErrors::fromVLC({}).logComment);
    }
};

QTEST_GUILESS_MAIN(EngineChooserTest)
#include "tst_enginechooser.moc"
