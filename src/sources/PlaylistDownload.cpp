/*
 * Fetches a remote list with Qt networking and delivers its decoded text through a QFuture.
 * download builds a request that bypasses every cache and starts a GET on the caller's manager or
 * on one shared by the thread. The reply's signals feed lambdas that share one Transfer record:
 * the header, progress and readyRead handlers gather the body and set the size flag, a single-shot
 * timer sets the time flag, and cancelling the future sets the cancel flag, each then aborting the
 * reply. The finished handler turns those flags and the reply's status into one failure, or
 * decodes the body on the thread pool before fulfilling the promise.
 */
#include "sources/PlaylistDownload.h"

#include "foundation/Localized.h"
#include "foundation/Logging.h"
#include "foundation/Redaction.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPromise>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <QtConcurrent>

#include <memory>

namespace {

// One manager per thread, because a QNetworkAccessManager is used from the thread that owns it;
// the QPointer turns null once the manager is deleted, so the next call makes a new one.
QNetworkAccessManager *sharedNetworkManager()
{
    thread_local QPointer<QNetworkAccessManager> manager;
    if (manager)
        return manager;
    auto *created = new QNetworkAccessManager;
    created->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    QThread *thread = QThread::currentThread();
    // On the application's thread the manager lives as long as the application; on any other
    // thread it is deleted when that thread finishes.
    if (QCoreApplication *app = QCoreApplication::instance(); app && app->thread() == thread)
        created->setParent(app);
    else
        QObject::connect(thread, &QThread::finished, created, &QObject::deleteLater);
    manager = created;
    return created;
}

QString tooLargeMessage(qint64 maxBytes)
{
    // Whole mebibytes, truncated: the default limit of 512 * 1024 * 1024 bytes reads "512", and a
    // limit of 1.5 MiB would read "1".
    return L("La lista es demasiado grande: pasa de %d MB.").replace(QLatin1StringView("%d"), QString::number(maxBytes / (1024 * 1024)));
}

// UTF-8 when the bytes are UTF-8, ISO Latin-1 (which reads any bytes) otherwise; a byte-order
// mark stays in the text.
QString decodedBody(const QByteArray &body)
{
    // Stateless, so the whole body goes through one call and hasError speaks for every byte of it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(body);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(body);
}

// Shared by every handler of one reply; the flags keep why the reply was aborted, since an abort
// by itself only reports OperationCanceledError.
struct Transfer
{
    QByteArray body;
    bool tooLarge = false;
    bool outOfTime = false;
    bool cancelled = false;
};

} // namespace

namespace PlaylistParser {

QFuture<XtreamResult<QString>> download(const QUrl &url, const QString &userAgent, PlaylistDownloadOptions options)
{
    // Held by shared pointer so that the finished handler and the decoding continuation can still
    // fulfil the promise after download has returned.
    auto promise = std::make_shared<QPromise<XtreamResult<QString>>>();
    promise->start();
    QFuture<XtreamResult<QString>> future = promise->future();

    QNetworkRequest request(url);
    request.setTransferTimeout(int(options.idleTimeout.count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setRawHeader("Accept", "*/*");

    const QString shownAddress = Redaction::redact(url);
    qCDebug(lcSources) << "GET" << shownAddress;
    QNetworkAccessManager *network = options.network ? options.network : sharedNetworkManager();
    QNetworkReply *reply = network->get(request);
    auto transfer = std::make_shared<Transfer>();

    // Parented to the reply, so the timer is deleted with it and cannot fire at a reply that is
    // gone.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, transfer] {
        transfer->outOfTime = true;
        reply->abort();
    });
    deadline->start(options.totalTimeout);

    // Watches the returned future so that a caller's cancel reaches the reply and aborts it.
    auto *watcher = new QFutureWatcher<XtreamResult<QString>>(reply);
    QObject::connect(watcher, &QFutureWatcherBase::canceled, reply, [reply, transfer] {
        transfer->cancelled = true;
        reply->abort();
    });
    watcher->setFuture(future);

    const qint64 maxBytes = options.maxBytes;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, transfer, maxBytes, progress = options.progress](qint64 received, qint64 total) {
                         // A server that does not say sends total -1, which never passes the
                         // limit; one announcing 600 MiB under the default limit is stopped at its
                         // first progress report.
                         if (total > maxBytes) {
                             transfer->tooLarge = true;
                             reply->abort();
                             return;
                         }
                         if (progress && !transfer->tooLarge)
                             progress(received, total);
                     });
    // An announced length over the limit ends the download as soon as the headers are in, before
    // any byte of the body (a stalled server would otherwise hold it until the idle limit).
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, transfer, maxBytes] {
        // Headers that carry a redirect target describe the redirect, not the list, so their
        // length is not judged.
        if (transfer->tooLarge || reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
            return;
        bool known = false;
        const qint64 announced = reply->rawHeader("Content-Length").trimmed().toLongLong(&known);
        if (known && announced > maxBytes) {
            transfer->tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, transfer, maxBytes] {
        if (transfer->tooLarge)
            return;
        transfer->body.append(reply->readAll());
        // Once the body passes the limit it is dropped at once rather than kept until the reply
        // finishes.
        if (transfer->body.size() > maxBytes) {
            transfer->tooLarge = true;
            transfer->body.clear();
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, transfer, promise, maxBytes, shownAddress] {
        // deleteLater because the reply is still emitting this signal.
        reply->deleteLater();
        // A cancelled future gets no result, only its end.
        if (transfer->cancelled) {
            promise->finish();
            return;
        }
        // Bytes still buffered in the reply after the last readyRead.
        if (!transfer->tooLarge && reply->error() == QNetworkReply::NoError)
            transfer->body.append(reply->readAll());

        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        std::optional<XtreamResult<QString>> failure;
        // Checked before the time and error cases: each abort also leaves the reply with
        // OperationCanceledError, so the flags decide which failure is reported.
        if (transfer->tooLarge) {
            qCWarning(lcSources) << "list larger than" << maxBytes << "bytes at" << shownAddress;
            failure = TransportError{QNetworkReply::UnknownContentError, tooLargeMessage(maxBytes)};
        } else if (transfer->outOfTime || reply->error() == QNetworkReply::OperationCanceledError) {
            // The idle time-out of the request ends it as "cancelled"; nobody else cancelled it.
            qCWarning(lcSources) << "list download ran out of time at" << shownAddress;
            failure = TransportError{QNetworkReply::TimeoutError, transportErrorMessage(QNetworkReply::TimeoutError)};
        } else if (isRedirectFailure(reply->error())) {
            qCWarning(lcSources) << "redirect not followed from" << shownAddress;
            failure = TransportError{reply->error(), transportErrorMessage(reply->error())};
        } else if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
            qCWarning(lcSources) << "HTTP" << status.toInt() << "from" << shownAddress;
            failure = XtreamError::http(status.toInt());
        } else if (reply->error() != QNetworkReply::NoError) {
            qCWarning(lcSources) << "list download failed:" << Redaction::redact(reply->errorString());
            failure = TransportError{reply->error(), transportErrorMessage(reply->error())};
        }
        if (failure) {
            promise->addResult(std::move(*failure));
            promise->finish();
            return;
        }
        // A list can be hundreds of megabytes: it is decoded away from the thread that waits.
        QtConcurrent::run([body = std::move(transfer->body)] { return decodedBody(body); }).then([promise](QString text) {
            promise->addResult(XtreamResult<QString>(std::move(text)));
            promise->finish();
        });
    });
    return future;
}

} // namespace PlaylistParser
