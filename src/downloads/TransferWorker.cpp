/*
 * Runs one HTTP GET into a partial file. start builds the request and its idle and overall timers.
 * onMetaData judges the final headers and opens the partial and its sidecar. onReadyRead appends
 * bytes, or keeps the start of a failed answer's body. onFinished sorts the ending into an
 * Outcome, which finish hands to done before the worker deletes itself. Every abort goes through
 * abortWith, which keeps the first reason in m_reason. stop sets m_keep and m_stopped, so a
 * stopped transfer answers through stopped instead of done; m_ended makes the ending run once.
 */
#include "downloads/TransferWorker.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>

namespace {

// Caps how much the reply holds unread before reading pauses.
constexpr qint64 readBufferBytes = 4 * 1024 * 1024;
// How much of a non-success body is kept for Outcome::bodyStart.
constexpr qsizetype bodyStartBytes = 600;

// Maps connection-level errors to the codes an interruption carries; anything else becomes -1.
int networkCode(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::NetworkSessionFailedError:
        return -1005;
    case QNetworkReply::ConnectionRefusedError:
        return -1004;
    case QNetworkReply::HostNotFoundError:
        return -1003;
    case QNetworkReply::SslHandshakeFailedError:
        return -1200;
    default:
        return -1;
    }
}

// "bytes a-b/total": a and total; nothing for anything else.
std::optional<std::pair<qint64, qint64>> contentRange(const QByteArray &header)
{
    static const QRegularExpression pattern(QStringLiteral("^bytes\\s+(\\d+)-(\\d+)/(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(header.trimmed()));
    if (!match.hasMatch())
        return std::nullopt;
    return std::pair(match.captured(1).toLongLong(), match.captured(3).toLongLong());
}

std::optional<QString> headerText(const QNetworkReply *reply, const char *name)
{
    // An absent header gives nothing, so no empty validator is stored or sent later.
    const QByteArray value = reply->rawHeader(name);
    if (value.isEmpty())
        return std::nullopt;
    return QString::fromLatin1(value);
}

} // namespace

TransferWorker::TransferWorker(Job job, Progress progress, Done done)
    : m_job(std::move(job))
    , m_progress(std::move(progress))
    , m_done(std::move(done))
{ }

TransferWorker::~TransferWorker() = default;

void TransferWorker::start()
{
    m_network = new QNetworkAccessManager(this);
    // Identity encoding keeps the byte counts and Range offsets in terms of the file's own bytes.
    // The cache is bypassed so a resume always asks the server. A transfer timeout of 0 turns off
    // Qt's own limit, leaving it to the two timers.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkRequest request(m_job.url);
    request.setHeader(QNetworkRequest::UserAgentHeader, m_job.userAgent);
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(0);
    // If-Range makes a server whose validator no longer matches send the whole file with 200.
    // onMetaData then starts over from byte 0.
    if (m_job.resume) {
        request.setRawHeader("Range", "bytes=" + QByteArray::number(m_job.resume->offset) + '-');
        if (const std::optional<QString> validator = m_job.resume->validator())
            request.setRawHeader("If-Range", validator->toLatin1());
    }
    m_idle = new QTimer(this);
    m_idle->setSingleShot(true);
    m_idle->setInterval(m_job.idleMs);
    connect(m_idle, &QTimer::timeout, this, [this] { abortWith(-1001); });
    m_overall = new QTimer(this);
    m_overall->setSingleShot(true);
    // QTimer takes int milliseconds, so the overall limit is clamped to the int range.
    m_overall->setInterval(int(qMin<qint64>(m_job.overallMs, std::numeric_limits<int>::max())));
    connect(m_overall, &QTimer::timeout, this, [this] { abortWith(-1001); });

    m_reply = m_network->get(request);
    m_reply->setReadBufferSize(readBufferBytes);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &TransferWorker::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &TransferWorker::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &TransferWorker::onFinished);
    // The idle timer is restarted on headers and on every read, so it measures silence, not total
    // time.
    m_idle->start();
    m_overall->start();
}

void TransferWorker::stop(bool keep, std::function<void(const QByteArray &)> stopped)
{
    // Once the ending has run, stopped is answered at once with empty data.
    if (m_ended) {
        if (stopped)
            stopped({});
        return;
    }
    m_keep = keep;
    m_stopped = std::move(stopped);
    // Aborting a running reply leads to finished and so to onFinished. A reply that is not running
    // sends no finished signal, hence the direct call below.
    if (m_reply && m_reply->isRunning()) {
        abortWith(-999);
        return;
    }
    // Not started yet.
    m_reason = -999;
    onFinished();
}

void TransferWorker::abortWith(int code)
{
    // The first reason wins: a timeout after a stop stays -999.
    if (m_reason == 0)
        m_reason = code;
    if (m_reply)
        m_reply->abort();
}

void TransferWorker::onMetaData()
{
    // Only the first final headers count; metaDataChanged can repeat, and onReadyRead also calls
    // this.
    if (m_headersSeen || !m_reply)
        return;
    const QVariant statusValue = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusValue.isValid())
        return;
    const int status = statusValue.toInt();
    // m_headersSeen stays false across redirects.
    if (status >= 300 && status < 400)
        return; // a redirect being followed
    m_headersSeen = true;
    m_idle->start();
    if (status == 416) {
        m_rangeRejected = true;
        return;
    }
    // For other non-success answers m_writing stays false, so onReadyRead keeps the body start
    // instead of writing.
    if (status < 200 || status > 299)
        return;

    m_etag = headerText(m_reply, "ETag");
    m_lastModified = headerText(m_reply, "Last-Modified");
    // Decides whether blob() offers resume data.
    m_rangeSupport = status == 206 || m_reply->rawHeader("Accept-Ranges").trimmed().toLower() == "bytes";
    const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).isValid()
        ? m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()
        : -1;
    qint64 start = 0;
    // A 206 must continue exactly at the resume offset, and with the same total when one was
    // known. Offset 5000 of 10000 accepts "bytes 5000-9999/10000" but rejects "bytes
    // 0-9999/10000", which drops the partial.
    if (status == 206) {
        const std::optional<std::pair<qint64, qint64>> range = contentRange(m_reply->rawHeader("Content-Range"));
        const bool continues = m_job.resume && range && range->first == m_job.resume->offset
            && (m_job.resume->total <= 0 || range->second == m_job.resume->total);
        if (!continues) {
            m_rangeRejected = true;
            abortWith(-999);
            return;
        }
        start = range->first;
        m_total = range->second;
    } else {
        // Without Content-Length the probe's size is used, which may be 0 for unknown.
        m_total = length >= 0 ? length : m_job.expectedTotal;
    }

    QDir().mkpath(QFileInfo(m_job.partialPath).absolutePath());
    m_file.setFileName(m_job.partialPath);
    // Resuming opens without truncating, then cuts the file to the offset and seeks there,
    // dropping any bytes past it. A fresh start truncates.
    const bool opened = start > 0 ? m_file.open(QIODevice::ReadWrite) && m_file.resize(start) && m_file.seek(start)
                                  : m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (!opened) {
        m_writeFailed = true;
        m_writeError = m_file.errorString();
        abortWith(-999);
        return;
    }
    m_writing = true;
    m_written = start;
    ResumeBlob sidecar { 0, m_etag, m_lastModified, m_total };
    // QSaveFile replaces the sidecar in one step; a failure here is ignored and the transfer
    // continues.
    QSaveFile file(sidecarPath(m_job.partialPath));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(sidecar.toSidecar());
        file.commit();
    }
}

void TransferWorker::onReadyRead()
{
    if (!m_reply)
        return;
    // Bytes can arrive before the headers were handled; this makes sure the file is open before
    // they are written.
    if (!m_headersSeen)
        onMetaData();
    m_idle->start();
    const QByteArray bytes = m_reply->readAll();
    if (!m_writing) {
        // Example: reads of 400 then 400 bytes keep 400 plus 200; the rest is dropped.
        if (m_bodyStart.size() < bodyStartBytes)
            m_bodyStart += bytes.left(bodyStartBytes - m_bodyStart.size());
        return;
    }
    // After a failure, the bytes still arriving are dropped while the abort completes.
    if (m_writeFailed)
        return;
    if (m_file.write(bytes) != bytes.size()) {
        m_writeFailed = true;
        m_writeError = m_file.errorString();
        abortWith(-999);
        return;
    }
    m_written += bytes.size();
    if (m_progress)
        m_progress(m_written, m_total);
}

std::optional<QByteArray> TransferWorker::blob() const
{
    // m_written counts from the resume offset on, so the blob's offset is where the next run
    // continues.
    if (!m_rangeSupport || m_written <= 0)
        return std::nullopt;
    return ResumeBlob { m_written, m_etag, m_lastModified, m_total }.toData();
}

void TransferWorker::discardPartial()
{
    if (m_file.isOpen())
        m_file.close();
    QFile::remove(m_job.partialPath);
    QFile::remove(sidecarPath(m_job.partialPath));
}

void TransferWorker::onFinished()
{
    // onFinished can be reached both from stop's direct call and from the finished signal.
    if (m_ended)
        return;
    m_ended = true;
    if (m_idle)
        m_idle->stop();
    if (m_overall)
        m_overall->stop();
    // Bytes still buffered are written unless the transfer was aborted.
    if (m_reply && m_reply->bytesAvailable() > 0 && m_reason == 0)
        onReadyRead();
    if (m_file.isOpen()) {
        // A failed flush counts as a write failure unless an earlier failure already holds its
        // text.
        if (!m_file.flush() && !m_writeFailed) {
            m_writeFailed = true;
            m_writeError = m_file.errorString();
        }
        m_file.close();
    }

    Outcome outcome;
    if (m_reply) {
        // The status is 0 when no HTTP answer came.
        outcome.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        outcome.contentType = QString::fromLatin1(m_reply->rawHeader("Content-Type")).toLower();
        outcome.server = QString::fromLatin1(m_reply->rawHeader("Server"));
        outcome.message = m_reply->errorString();
    }
    outcome.size = m_written;

    if (m_writeFailed) {
        discardPartial();
        if (m_stopped && m_keep) {
            // A pause that met a failed write: nothing continues it.
        }
        outcome.kind = Outcome::Kind::finished;
        outcome.writeFailed = true;
        outcome.writeError = m_writeError;
        return finish(outcome);
    }
    if (m_rangeRejected) {
        discardPartial();
        outcome.kind = Outcome::Kind::rangeRejected;
        return finish(outcome);
    }
    // A stop clears done so it never runs. With keep set, stopped gets the blob; without resume
    // data, the partial is deleted.
    if (m_reason == -999 && m_keep.has_value()) {
        std::optional<QByteArray> data = *m_keep ? blob() : std::nullopt;
        // Stopped before this run wrote anything: the partial continues from where it was.
        if (!data && *m_keep && m_job.resume && !m_writing)
            data = m_job.resume->toData();
        if (!data)
            discardPartial();
        if (m_stopped)
            m_stopped(data.value_or(QByteArray()));
        m_done = nullptr;
        deleteLater();
        return;
    }

    const QNetworkReply::NetworkError error = m_reply ? m_reply->error() : QNetworkReply::UnknownNetworkError;
    // Qt numbers network and proxy errors below 200. An abort reason, or no final headers seen,
    // also counts as transport.
    const bool transport = (error > QNetworkReply::NoError && error < 200) || m_reason != 0 || !m_headersSeen;
    if (transport) {
        outcome.kind = Outcome::Kind::interrupted;
        outcome.code = m_reason != 0 ? m_reason : networkCode(error);
        outcome.resumeData = blob();
        // A fresh transfer without resume data drops its partial.
        if (!outcome.resumeData && !m_job.resume)
            discardPartial();
        else if (!outcome.resumeData && m_job.resume && !m_writing)
            outcome.resumeData = m_job.resume->toData(); // nothing written yet: the old blob still holds
        return finish(outcome);
    }
    // The partial is left as it was, and the body start lets the caller explain the answer.
    if (outcome.status < 200 || outcome.status > 299) {
        // An error body never goes into the partial; a resumed one stays as it was.
        outcome.kind = Outcome::Kind::finished;
        outcome.bodyStart = m_bodyStart;
        if (m_job.resume)
            outcome.resumeData = m_job.resume->toData();
        return finish(outcome);
    }
    // Example: total 10000 and written 8000 gives an interruption with resume data at 8000, built
    // even without shown range support.
    if (m_total > 0 && m_written != m_total) {
        // A body that ended early without a network error.
        outcome.kind = Outcome::Kind::interrupted;
        outcome.code = -1005;
        outcome.message = QStringLiteral("The connection closed before the whole file arrived");
        outcome.resumeData = blob();
        if (!outcome.resumeData)
            outcome.resumeData = ResumeBlob { m_written, m_etag, m_lastModified, m_total }.toData();
        return finish(outcome);
    }
    // With an unknown total (0), any length counts as whole.
    outcome.kind = Outcome::Kind::finished;
    return finish(outcome);
}

void TransferWorker::finish(Outcome outcome)
{
    // A stop that arrived while another path was ending the transfer, such as a failed write or a
    // rejected range, gets empty data, and done is skipped.
    if (m_reason == -999 && m_keep.has_value() && m_stopped)
        m_stopped(QByteArray());
    else if (m_done)
        m_done(outcome);
    // The worker deletes itself after its last callback, so no caller may use it afterwards.
    m_done = nullptr;
    deleteLater();
}
