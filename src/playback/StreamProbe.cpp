/*
 * Probes a stream URL with one GET for its first 2,048 bytes and reports the status, selected
 * headers, final URL and, for error answers, a cleaned excerpt of the body through a
 * QFuture<ProbeResult>. A ProbeJob sends the request in its constructor and ignores the headers of
 * followed redirects. It finishes at once for an answer up to 399; for an error status it keeps
 * reading up to 1,200 bytes of body. A transport failure or either timer fills transportError and
 * transportCode instead. finish is the only exit: it runs once, publishes the result unless the
 * caller cancelled, and schedules the job's deletion.
 */
#include "playback/StreamProbe.h"

#include "foundation/Localized.h"
#include "playback/NetworkSession.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QPromise>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>

namespace {

// Bytes of an error body collected before finishing; snippetLimit is the number of characters kept
// after cleaning.
constexpr qsizetype errorBodyLimit = 1200;
constexpr qsizetype snippetLimit = 220;

bool isRedirect(int status)
{
    // 304 is not counted, and callers also require a Location header before skipping an answer.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Network, proxy and protocol failures, as opposed to the HTTP error statuses (content and
// server errors), which Qt also reports as errors. Qt reports 400 and 418 as a protocol error
// of its own, so that one is the answer's status too once an error status has arrived.
bool isTransportFailure(QNetworkReply::NetworkError error, bool errorStatusArrived)
{
    // Example: 404 (ContentNotFoundError) and 503 fall in the status ranges, so they are answers;
    // HostNotFoundError is a transport failure. Qt's protocol error counts as a status only once a
    // status above 399 has arrived.
    const bool httpStatus = (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError)
        || (errorStatusArrived && error == QNetworkReply::ProtocolInvalidOperationError);
    return error != QNetworkReply::NoError && !httpStatus;
}

std::optional<QString> header(const QNetworkReply *reply, const QByteArray &name)
{
    // Values are decoded as Latin-1; an absent header gives nothing, while a present but empty one
    // gives an empty string.
    return reply->hasRawHeader(name) ? std::optional<QString>(QString::fromLatin1(reply->rawHeader(name))) : std::nullopt;
}

// One probe: owns its network manager and deletes itself when the result is delivered.
class ProbeJob : public QObject
{
public:
    ProbeJob(const QUrl &url, const QString &userAgent, const StreamProbe::Timeouts &timeouts)
    {
        m_promise.start();
        m_watcher.setFuture(m_promise.future());
        // A cancelled future still runs finish, which then adds no result.
        connect(&m_watcher, &QFutureWatcher<ProbeResult>::canceled, this, [this] { finish(); });

        QNetworkRequest request = NetworkSession::request(url);
        request.setRawHeader("User-Agent", userAgent.toUtf8());
        request.setRawHeader("Accept", "*/*");
        request.setRawHeader("Range", "bytes=0-2047");

        m_requestTimer.setSingleShot(true);
        // The request timer measures silence and is restarted by progress and redirects; the
        // resource timer bounds the whole probe and never restarts.
        m_requestTimer.setInterval(timeouts.request);
        connect(&m_requestTimer, &QTimer::timeout, this, &ProbeJob::timeOut);
        m_resourceTimer.setSingleShot(true);
        m_resourceTimer.setInterval(timeouts.resource);
        connect(&m_resourceTimer, &QTimer::timeout, this, &ProbeJob::timeOut);

        // Started just before the request, so elapsed includes connecting and any redirects.
        m_clock.start();
        // The manager is a child of the job, so deleteLater removes it and its reply along with
        // the job.
        m_reply = NetworkSession::createManager(this)->get(request);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, &ProbeJob::onHeaders);
        connect(m_reply, &QNetworkReply::readyRead, this, &ProbeJob::onBody);
        connect(m_reply, &QNetworkReply::downloadProgress, &m_requestTimer, qOverload<>(&QTimer::start));
        connect(m_reply, &QNetworkReply::redirected, &m_requestTimer, qOverload<>(&QTimer::start));
        connect(m_reply, &QNetworkReply::finished, this, &ProbeJob::onFinished);
        m_requestTimer.start();
        m_resourceTimer.start();
    }

    QFuture<ProbeResult> future() const { return m_promise.future(); }

private:
    double elapsed() const { return m_clock.nsecsElapsed() / 1e9; }

    void onHeaders()
    {
        // Runs from metaDataChanged and possibly again from onFinished; m_answered makes the first
        // real headers the only ones recorded.
        if (m_answered || m_done)
            return;
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The answers of a redirect that is being followed are not the answer.
        if (status.isValid() && isRedirect(status.toInt()) && m_reply->hasRawHeader("Location"))
            return;
        m_answered = true;
        m_result.elapsed = elapsed();
        m_result.finalURL = m_reply->url();
        if (status.isValid()) {
            const int code = status.toInt();
            m_result.statusCode = code;
            m_result.statusText = StreamProbe::statusText(code);
            m_result.contentType = header(m_reply, "Content-Type");
            m_result.server = header(m_reply, "Server");
            // A success without a single byte is no stream at all, whatever the engine.
            if (code >= 200 && code <= 299) {
                const std::optional<QString> length = header(m_reply, "Content-Length");
                // Content-Length " 0 " counts as empty, and a missing Content-Length does not.
                m_result.emptyBody = length && length->trimmed() == QLatin1String("0");
            }
        }
        // An answer without a status, or with one up to 399, is complete now; an error status
        // stays open, and onBody is called here to read body bytes that are already buffered.
        if (!m_result.statusCode || *m_result.statusCode <= 399)
            finish();
        else
            onBody();
    }

    void onBody()
    {
        if (!m_answered || m_done)
            return;
        // Asks only for the room left, so the body never exceeds 1,200 bytes: with 1,000 held, at
        // most 200 more are read.
        m_body += m_reply->read(errorBodyLimit - m_body.size());
        // Once the limit is reached, the job finishes without waiting for the rest of the
        // transfer.
        if (m_body.size() >= errorBodyLimit) {
            m_result.bodySnippet = StreamProbe::cleanBody(m_body);
            finish();
        }
    }

    void onFinished()
    {
        if (m_done)
            return;
        const QNetworkReply::NetworkError error = m_reply->error();
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The status is read here so that Qt's protocol error for 400 or 418 is kept as an answer
        // rather than reported as a failure.
        if (isTransportFailure(error, status > 399)) {
            failWith(StreamProbe::transportCode(error), m_reply->errorString());
            return;
        }
        // When the transfer ends before metaDataChanged fired, the headers are taken now; a status
        // up to 399 finishes inside that call.
        if (!m_answered)
            onHeaders();
        if (m_done)
            return;
        // An error body shorter than the limit ends here; cleanBody may give nothing for an empty
        // or tags-only body.
        m_body += m_reply->read(errorBodyLimit - m_body.size());
        m_result.bodySnippet = StreamProbe::cleanBody(m_body);
        finish();
    }

    void timeOut()
    {
        if (m_done)
            return;
        // -1001 is the code transportCode gives for Qt's TimeoutError, so both timers report like
        // a network timeout.
        failWith(-1001, L("Se agotó el tiempo de espera de la solicitud."));
    }

    // The request failed, or the reading of the error body did: the snippet stays absent.
    void failWith(int code, const QString &description)
    {
        // Status fields already recorded are kept, so a result can carry both a statusCode and a
        // transportError.
        m_result.elapsed = elapsed();
        m_result.transportError = description;
        m_result.transportCode = code;
        m_result.bodySnippet.reset();
        finish();
    }

    void finish()
    {
        if (m_done)
            return;
        m_done = true;
        m_requestTimer.stop();
        m_resourceTimer.stop();
        // A cancelled future takes no result, but the promise is still finished so that its
        // watchers see the end.
        if (!m_promise.future().isCanceled())
            m_promise.addResult(m_result);
        m_promise.finish();
        // Deleting the manager with the job drops the transfer. An abort() would make Qt report
        // an HTTP error status that is still on its way as a second error.
        m_reply->disconnect();
        deleteLater();
    }

    QPromise<ProbeResult> m_promise;
    QFutureWatcher<ProbeResult> m_watcher;
    QNetworkReply *m_reply = nullptr;
    QTimer m_requestTimer;
    QTimer m_resourceTimer;
    QElapsedTimer m_clock;
    ProbeResult m_result;
    QByteArray m_body;
    bool m_answered = false;
    bool m_done = false;
};

} // namespace

namespace StreamProbe {

QFuture<ProbeResult> run(const QUrl &url, const QString &userAgent, const Timeouts &timeouts)
{
    return (new ProbeJob(url, userAgent, timeouts))->future();
}

// Unlisted errors give -1; the temporary network and session failures share -1009.
int transportCode(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
        return -1001;
    case QNetworkReply::HostNotFoundError:
        return -1003;
    case QNetworkReply::ConnectionRefusedError:
        return -1004;
    case QNetworkReply::RemoteHostClosedError:
        return -1005;
    case QNetworkReply::TooManyRedirectsError:
        return -1007;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return -1009;
    case QNetworkReply::SslHandshakeFailedError:
        return -1200;
    case QNetworkReply::OperationCanceledError:
        return -999;
    default:
        return -1;
    }
}

// Codes not listed, such as 418 or 306, give an empty string, which onHeaders still stores as the
// status text.
QString statusText(int statusCode)
{
    switch (statusCode) {
    case 100:
        return QStringLiteral("Continue");
    case 101:
        return QStringLiteral("Switching Protocols");
    case 200:
        return QStringLiteral("OK");
    case 201:
        return QStringLiteral("Created");
    case 202:
        return QStringLiteral("Accepted");
    case 203:
        return QStringLiteral("Non-Authoritative Information");
    case 204:
        return QStringLiteral("No Content");
    case 205:
        return QStringLiteral("Reset Content");
    case 206:
        return QStringLiteral("Partial Content");
    case 300:
        return QStringLiteral("Multiple Choices");
    case 301:
        return QStringLiteral("Moved Permanently");
    case 302:
        return QStringLiteral("Found");
    case 303:
        return QStringLiteral("See Other");
    case 304:
        return QStringLiteral("Not Modified");
    case 305:
        return QStringLiteral("Use Proxy");
    case 307:
        return QStringLiteral("Temporary Redirect");
    case 308:
        return QStringLiteral("Permanent Redirect");
    case 400:
        return QStringLiteral("Bad Request");
    case 401:
        return QStringLiteral("Unauthorized");
    case 402:
        return QStringLiteral("Payment Required");
    case 403:
        return QStringLiteral("Forbidden");
    case 404:
        return QStringLiteral("Not Found");
    case 405:
        return QStringLiteral("Method Not Allowed");
    case 406:
        return QStringLiteral("Not Acceptable");
    case 407:
        return QStringLiteral("Proxy Authentication Required");
    case 408:
        return QStringLiteral("Request Timeout");
    case 409:
        return QStringLiteral("Conflict");
    case 410:
        return QStringLiteral("Gone");
    case 411:
        return QStringLiteral("Length Required");
    case 412:
        return QStringLiteral("Precondition Failed");
    case 413:
        return QStringLiteral("Content Too Large");
    case 414:
        return QStringLiteral("URI Too Long");
    case 415:
        return QStringLiteral("Unsupported Media Type");
    case 416:
        return QStringLiteral("Range Not Satisfiable");
    case 417:
        return QStringLiteral("Expectation Failed");
    case 421:
        return QStringLiteral("Misdirected Request");
    case 422:
        return QStringLiteral("Unprocessable Content");
    case 426:
        return QStringLiteral("Upgrade Required");
    case 428:
        return QStringLiteral("Precondition Required");
    case 429:
        return QStringLiteral("Too Many Requests");
    case 431:
        return QStringLiteral("Request Header Fields Too Large");
    case 451:
        return QStringLiteral("Unavailable For Legal Reasons");
    case 500:
        return QStringLiteral("Internal Server Error");
    case 501:
        return QStringLiteral("Not Implemented");
    case 502:
        return QStringLiteral("Bad Gateway");
    case 503:
        return QStringLiteral("Service Unavailable");
    case 504:
        return QStringLiteral("Gateway Timeout");
    case 505:
        return QStringLiteral("HTTP Version Not Supported");
    case 511:
        return QStringLiteral("Network Authentication Required");
    default:
        return {};
    }
}

// Example: "<h1>Not&nbsp; Found</h1>\n" becomes "Not Found" after tags, &nbsp; and runs of white
// space turn into single spaces and the ends are trimmed.
std::optional<QString> cleanBody(const QByteArray &data)
{
    // Stateful, so that a character cut at the end of the excerpt is dropped, not an error.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(data);
    // Invalid UTF-8 falls back to Latin-1, which accepts any byte.
    if (utf8.hasError())
        text = QString::fromLatin1(data);
    static const QRegularExpression tags(QStringLiteral("<[^>]+>"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    text.replace(tags, QStringLiteral(" "));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(blanks, QStringLiteral(" "));
    text = text.trimmed();
    // Nothing readable is left, so bodySnippet stays absent.
    if (text.isEmpty())
        return std::nullopt;
    return text.left(snippetLimit);
}

} // namespace StreamProbe
