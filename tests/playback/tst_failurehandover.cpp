/*
 * Checks FailureHandover's pure decisions: which step follows an engine error (decide), whether a
 * content type is a web page, and whether a probe result still allows a late hand-over. Error
 * contexts are made by EngineErrors from GStreamer-style reports, so rows test the same
 * classification as real errors. The table-driven test covers all four inputs of decide: error,
 * address, whether insecure retries are allowed and whether one was tried.
 */
#include "playback/EngineErrors.h"
#include "playback/FailureHandover.h"

#include <gst/gst.h>

#include <QTest>

// Step must be a registered metatype to serve as a QTest data column.
Q_DECLARE_METATYPE(FailureHandover::Step)

namespace {

// Builds a report as the HTTP source element would send it, turning the domain quark into its
// string name before EngineErrors classifies it.
PlaybackErrorContext gstError(GQuark domain, int code, const QString &sourceError = {}, int httpStatus = 0)
{
    EngineErrors::GstErrorReport report;
    report.domain = QString::fromUtf8(g_quark_to_string(domain));
    report.code = code;
    report.message = QStringLiteral("Internal data stream error.");
    report.sourceError = sourceError;
    report.httpStatus = httpStatus;
    report.sourceElement = QStringLiteral("souphttpsrc");
    return EngineErrors::fromGStreamer(report);
}

// The refusal shows up only in the source's error text, under a generic stream failure.
PlaybackErrorContext refusedCertificate()
{
    return gstError(GST_STREAM_ERROR, GST_STREAM_ERROR_FAILED, QStringLiteral("Sending message failed: Unacceptable TLS certificate"));
}

PlaybackRequest request(const QString &url, bool live = false)
{
    PlaybackRequest request;
    request.url = QUrl(url);
    request.isLive = live;
    return request;
}

} // namespace

class FailureHandoverTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // GStreamer is initialised once before any row resolves its error-domain quarks.
    void initTestCase() { gst_init(nullptr, nullptr); }

    void choosesTheFirstStepThatApplies_data()
    {
        QTest::addColumn<PlaybackErrorContext>("context");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowInsecure");
        QTest::addColumn<bool>("triedInsecure");
        QTest::addColumn<FailureHandover::Step>("step");

        using FailureHandover::Step;
        const PlaybackErrorContext refused
            = gstError(GST_STREAM_ERROR, GST_STREAM_ERROR_FAILED, QStringLiteral("Could not connect: Connection refused"));
        // Both are missing-plugin errors; only the media type tells a video decoder from an HTML
        // page.
        const PlaybackErrorContext missingVideo
            = EngineErrors::fromMissingPlugin({ QStringLiteral("Lossless zlib video decoder"), QStringLiteral("video/x-zmbv") });
        const PlaybackErrorContext htmlPage
            = EngineErrors::fromMissingPlugin({ QStringLiteral("text/html decoder"), QStringLiteral("text/html") });

        // A demuxer error hands over at once, even with insecure retries disallowed.
        QTest::newRow("demuxer cannot take it")
            << gstError(GST_STREAM_ERROR, GST_STREAM_ERROR_DEMUX) << "http://h/a" << false << false << Step::handOverNow;
        QTest::newRow("missing video decoder") << missingVideo << "http://h/a" << false << false << Step::handOverNow;
        // The row expects the extension to match in upper case and with a query string, and to win
        // over a refused connection.
        QTest::newRow("listed extension") << refused << "http://h/movie.MKV?x=1" << true << false << Step::handOverNow;
        QTest::newRow("web page is no format for libVLC") << htmlPage << "http://h/a.mp4" << true << false << Step::diagnose;
        // An HTTP retry is chosen only for https, when allowed and not yet tried; each row below
        // drops one condition and falls back to diagnosis.
        QTest::newRow("refused certificate, allowed")
            << refusedCertificate() << "https://h/live.m3u8" << true << false << Step::retryInsecure;
        QTest::newRow("refused certificate, not allowed")
            << refusedCertificate() << "https://h/live.m3u8" << false << false << Step::diagnose;
        QTest::newRow("refused certificate, already retried")
            << refusedCertificate() << "https://h/live.m3u8" << true << true << Step::diagnose;
        QTest::newRow("certificate text on http") << refusedCertificate() << "http://h/live.m3u8" << true << false << Step::diagnose;
        QTest::newRow("refused connection") << refused << "https://h/live.m3u8" << true << false << Step::diagnose;
        QTest::newRow("not found") << gstError(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND, {}, 404) << "http://h/a.mp4" << true
                                   << false << Step::diagnose;
        // The type finder had nothing to look at: only the probe tells an empty answer from a stream.
        auto typeFinder = [](const char *message) {
            EngineErrors::GstErrorReport report;
            report.domain = QString::fromUtf8(g_quark_to_string(GST_STREAM_ERROR));
            report.code = GST_STREAM_ERROR_TYPE_NOT_FOUND;
            report.message = QString::fromLatin1(message);
            report.sourceElement = QStringLiteral("typefind");
            return EngineErrors::fromGStreamer(report);
        };
        QTest::newRow("no data to find a type in")
            << typeFinder("Stream doesn't contain enough data.") << "http://h/a.mp4" << false << false << Step::diagnose;
        QTest::newRow("type not found in data")
            << typeFinder("Could not determine type of stream.") << "http://h/a.mp4" << false << false << Step::handOverNow;
    }

    void choosesTheFirstStepThatApplies()
    {
        QFETCH(PlaybackErrorContext, context);
        QFETCH(QString, url);
        QFETCH(bool, allowInsecure);
        QFETCH(bool, triedInsecure);
        QFETCH(FailureHandover::Step, step);
        const FailureHandover::Decision decision = FailureHandover::decide(context, request(url), allowInsecure, triedInsecure);
        QCOMPARE(decision.step, step);
        // An insecure request is present exactly when the step is retryInsecure.
        QCOMPARE(decision.insecureRequest.has_value(), step == FailureHandover::Step::retryInsecure);
    }

    // The retry swaps the scheme alone: port, path, query, title and isLive are all kept.
    void retryKeepsTheRequestOverHttp()
    {
        PlaybackRequest secure = request(QStringLiteral("https://host:8443/live/ch1.m3u8?token=a"), true);
        secure.title = QStringLiteral("Canal");
        const FailureHandover::Decision decision = FailureHandover::decide(refusedCertificate(), secure, true, false);
        QVERIFY(decision.insecureRequest);
        QCOMPARE(decision.insecureRequest->url, QUrl(QStringLiteral("http://host:8443/live/ch1.m3u8?token=a")));
        QCOMPARE(decision.insecureRequest->title, QStringLiteral("Canal"));
        QVERIFY(decision.insecureRequest->isLive);
    }

    void recognisesWebPagesAndJson_data()
    {
        // The column is optional so a missing Content-Type can be tested apart from an empty one.
        QTest::addColumn<std::optional<QString>>("contentType");
        QTest::addColumn<bool>("page");
        QTest::newRow("absent") << std::optional<QString>() << false;
        // Matching ignores case and parameters, and JSON counts as a page while plain text does
        // not.
        QTest::newRow("html") << std::optional<QString>(QStringLiteral("Text/HTML; charset=utf-8")) << true;
        QTest::newRow("json") << std::optional<QString>(QStringLiteral("application/json")) << true;
        QTest::newRow("transport stream") << std::optional<QString>(QStringLiteral("video/mp2t")) << false;
        QTest::newRow("plain text") << std::optional<QString>(QStringLiteral("text/plain")) << false;
    }

    void recognisesWebPagesAndJson()
    {
        QFETCH(std::optional<QString>, contentType);
        QFETCH(bool, page);
        QCOMPARE(FailureHandover::looksLikeWebPage(contentType), page);
    }

    // A late hand-over needs both a media answer and an engine able to take it.
    void handsOverLateOnlyForMediaAnswers()
    {
        ProbeResult media;
        media.statusCode = 200;
        media.contentType = QStringLiteral("video/mp2t");
        QVERIFY(FailureHandover::handOverAfterProbe(media, true));
        QVERIFY(!FailureHandover::handOverAfterProbe(media, false));
        ProbeResult partial = media;
        partial.statusCode = 206;
        // A 206 answer with no content type still counts as media.
        partial.contentType.reset();
        QVERIFY(FailureHandover::handOverAfterProbe(partial, true));
        ProbeResult page = media;
        page.contentType = QStringLiteral("text/html");
        QVERIFY(!FailureHandover::handOverAfterProbe(page, true));
        ProbeResult missing = media;
        missing.statusCode = 404;
        QVERIFY(!FailureHandover::handOverAfterProbe(missing, true));
        // A probe that never connected carries only its transport error.
        ProbeResult unreachable;
        unreachable.transportError = QStringLiteral("Connection refused");
        QVERIFY(!FailureHandover::handOverAfterProbe(unreachable, true));
        ProbeResult empty = media;
        empty.emptyBody = true;
        QVERIFY(!FailureHandover::handOverAfterProbe(empty, true));
    }
};

QTEST_GUILESS_MAIN(FailureHandoverTest)
#include "tst_failurehandover.moc"
