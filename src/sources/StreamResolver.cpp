/*
 * Finds a working address for a remote media file whose extension may be wrong, by asking the
 * server for only the headers of a small byte range under a series of extensions. resolve answers
 * straight away for local files and for addresses whose working extension is already remembered.
 * Otherwise it orders the candidates and hands them to a Resolution, which runs on the application
 * thread and tries them one at a time through HeaderPeek, fulfilling a QPromise with an Outcome. A
 * 200 or 206 is stored in the shared, mutex-guarded Memory under an exact key and a folder key, so
 * later lookups skip probing. peek runs one HeaderPeek alone and reports what the headers say.
 */
#include "sources/StreamResolver.h"

#include "foundation/Localized.h"
#include "foundation/Logging.h"
#include "foundation/Redaction.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QTimer>

#include <functional>

namespace StreamResolver {

namespace {

// Qt reports its own time-out as a plain cancellation; the log should say what happened.
const char *const timedOutText = "Operation timed out";

struct SplitPath
{
    QString stem; // the path without ".extension"
    QString extension; // as written, without the dot
};

// Example: "/a/b.mkv" gives stem "/a/b" and "mkv". "/a/.hidden", "/a/b." and "/a.b/c" (dot before
// the last slash) keep the whole path with no extension.
SplitPath splitPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A name that begins with its only dot (".hidden") or ends with it has no extension.
    if (dot > slash + 1 && dot < path.size() - 1)
        return { path.left(dot), path.mid(dot + 1) };
    return { path, {} };
}

// Rounded, and at least 1 so a tiny or non-positive timeout still arms a timer: 0.0004 s gives 1
// ms, 2.5 s gives 2500 ms.
int milliseconds(double seconds)
{
    return qMax(1, qRound(seconds * 1000.0));
}

bool isHttp(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The range asks for at most the first 1024 bytes. Identity encoding keeps Content-Length and
// Content-Range in raw bytes. The cache is bypassed and cookies are set to manual, so each probe
// reaches the server.
QNetworkRequest rangedRequest(const QUrl &url, const QString &userAgent)
{
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", userAgent.toUtf8());
    request.setRawHeader("Range", "bytes=0-1023");
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    return request;
}

// Every probe and resolution runs on the application's thread, whatever thread asked:
// its network objects need an event loop, and the main one is always there.
template <typename Job> void startOnApplicationThread(Job *job)
{
    // Without an application instance the job stays on the caller's thread, and that thread then
    // needs a running event loop for the queued run().
    if (QCoreApplication *application = QCoreApplication::instance(); application && job->thread() != application->thread())
        job->moveToThread(application->thread());
    QMetaObject::invokeMethod(
        job, [job] { job->run(); }, Qt::QueuedConnection);
}

// What one ranged request revealed. Every field empty: no response and no error to report.
struct Answer
{
    std::optional<int> status;
    std::optional<QString> contentType;
    std::optional<qint64> contentLength;
    std::optional<qint64> totalLength;
    std::optional<QString> transportError;
};

// Sends one request on a session of its own, reads the response headers and drops the
// transfer, so no body is downloaded however large the file. Used once.
class HeaderPeek final : public QObject
{
public:
    using Done = std::function<void(const Answer &)>;

    HeaderPeek(const QNetworkRequest &request, int timeoutMs, Done done)
        : m_request(request)
        , m_timeoutMs(timeoutMs)
        , m_done(std::move(done))
    { }

    void run()
    {
        // The manager is a child of the peek, so the deleteLater in onFinished also frees it and
        // its reply. Redirects are followed except from HTTPS to HTTP.
        auto *network = new QNetworkAccessManager(this);
        network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        m_reply = network->get(m_request);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, &HeaderPeek::onHeaders);
        connect(m_reply, &QNetworkReply::finished, this, &HeaderPeek::onFinished);
        // The abort makes the reply emit finished, where m_timedOut turns into the time-out text,
        // unless the headers already decided the answer.
        auto *deadline = new QTimer(this);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, this, [this] {
            m_timedOut = true;
            m_reply->abort();
        });
        deadline->start(m_timeoutMs);
    }

private:
    // This can fire more than once, for instance once per redirect hop. An HTTP reply without a
    // status has no headers yet, so it is skipped. A non-HTTP reply gets an answer with no status.
    void onHeaders()
    {
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid() && isHttp(m_reply->url()))
            return;
        // A redirect is followed; the answer is the one at its end.
        if (status.isValid() && status.toInt() >= 300 && status.toInt() < 400 && status.toInt() != 304 && m_reply->hasRawHeader("Location"))
            return;
        Answer answer;
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() >= 0)
            answer.contentLength = length.toLongLong();
        if (status.isValid()) {
            answer.status = status.toInt();
            if (m_reply->hasRawHeader("Content-Type"))
                answer.contentType = QString::fromLatin1(m_reply->rawHeader("Content-Type"));
            const QByteArray range = m_reply->rawHeader("Content-Range");
            bool whole = false;
            const qint64 total = range.mid(range.lastIndexOf('/') + 1).trimmed().toLongLong(&whole);
            if (range.contains('/') && whole && total >= 0)
                answer.totalLength = total;
            else if (*answer.status == 200 && answer.contentLength.value_or(0) > 0)
                answer.totalLength = answer.contentLength;
        }
        finish(answer);
        // Dropped from the event loop, not from inside Qt's own header handling: a short
        // answer has finished by then, and Qt would otherwise report an error status on top
        // of the abort.
        QTimer::singleShot(0, m_reply, &QNetworkReply::abort);
    }

    // Also runs after the peek's own aborts, which end as OperationCanceledError and are not
    // reported as errors. This is the only place the peek deletes itself.
    void onFinished()
    {
        Answer answer;
        const QNetworkReply::NetworkError error = m_reply->error();
        if (m_timedOut)
            answer.transportError = QString::fromLatin1(timedOutText);
        else if (error != QNetworkReply::NoError && error != QNetworkReply::OperationCanceledError)
            answer.transportError = m_reply->errorString();
        finish(answer);
        deleteLater();
    }

    // The first of the two callbacks decides the answer.
    void finish(const Answer &answer)
    {
        // Exchanged with null, so the later of the two callbacks finds nothing to call.
        if (Done done = std::exchange(m_done, nullptr))
            done(answer);
    }

    QNetworkRequest m_request;
    int m_timeoutMs;
    Done m_done;
    QNetworkReply *m_reply = nullptr;
    bool m_timedOut = false;
};

// Tries candidate extensions in order and owns the promise until deliver, which also deletes it.
class Resolution final : public QObject
{
public:
    Resolution(const QUrl &url, const QString &userAgent, int timeoutMs, const QStringList &candidates, QPromise<Outcome> promise)
        : m_url(url)
        , m_userAgent(userAgent)
        , m_timeoutMs(timeoutMs)
        , m_candidates(candidates)
        , m_promise(std::move(promise))
    {
        m_outcome.url = url;
    }

    void run() { tryNext(); }

private:
    void tryNext()
    {
        // Cancellation is noticed only between probes. The outcome then still holds the original
        // address and changed stays false.
        if (m_promise.isCanceled() || m_next >= m_candidates.size()) {
            qCDebug(lcSources) << "no other extension found for" << Redaction::redact(m_url) << "tried" << m_outcome.tried;
            deliver();
            return;
        }
        const QString candidate = m_candidates.at(m_next++);
        const QUrl address = withExtension(m_url, candidate);
        m_outcome.tried.append(candidate);
        auto *peek = new HeaderPeek(rangedRequest(address, m_userAgent), m_timeoutMs,
            [this, candidate, address](const Answer &answer) { onAnswer(candidate, address, answer); });
        peek->run();
    }

    void onAnswer(const QString &candidate, const QUrl &address, const Answer &answer)
    {
        qCDebug(lcSources) << "probe" << Redaction::redact(address) << "status" << answer.status.value_or(0)
                           << Redaction::redact(answer.transportError.value_or(QString()));
        // No status means a time-out, a transport error or a non-HTTP reply, and each of these
        // moves on to the next extension.
        if (!answer.status) {
            tryNext();
            return;
        }
        const int status = *answer.status;
        m_outcome.lastStatus = status;
        if (status == 200 || status == 206) {
            const QString given = pathExtension(m_url).toLower();
            // Stored under the extension-less address and under the folder plus the extension as
            // given. Other files in that folder written with the same extension then try this one
            // right after their own.
            memory().remember(addressKey(m_url), folderKey(m_url, given), candidate);
            m_outcome.url = address;
            m_outcome.changed = candidate != given;
            deliver();
            return;
        }
        // A refused account fails under every extension, so probing stops here.
        if (status == 401 || status == 403) {
            m_outcome.note = L("El servidor rechazó la cuenta, así que no es cosa del formato.");
            deliver();
            return;
        }
        tryNext();
    }

    void deliver()
    {
        m_promise.addResult(m_outcome);
        m_promise.finish();
        deleteLater();
    }

    QUrl m_url;
    QString m_userAgent;
    int m_timeoutMs;
    QStringList m_candidates;
    qsizetype m_next = 0;
    QPromise<Outcome> m_promise;
    Outcome m_outcome;
};

} // namespace

const QStringList &candidates()
{
    static const QStringList fixed = { QStringLiteral("mkv"), QStringLiteral("mp4"), QStringLiteral("avi"), QStringLiteral("ts") };
    return fixed;
}

// The value is copied out while the lock is held.
std::optional<QString> Memory::exactExtension(const QString &key) const
{
    QMutexLocker lock(&m_lock);
    const auto found = m_exact.constFind(key);
    return found == m_exact.constEnd() ? std::nullopt : std::optional<QString>(found.value());
}

std::optional<QString> Memory::hintExtension(const QString &key) const
{
    QMutexLocker lock(&m_lock);
    const auto found = m_hint.constFind(key);
    return found == m_hint.constEnd() ? std::nullopt : std::optional<QString>(found.value());
}

void Memory::remember(const QString &exactKey, const QString &hintKey, const QString &extension)
{
    QMutexLocker lock(&m_lock);
    m_exact.insert(exactKey, extension);
    m_hint.insert(hintKey, extension);
}

// A test-and-insert under one lock: true only for the first caller with a given key.
bool Memory::insertAttempted(const QString &key)
{
    QMutexLocker lock(&m_lock);
    if (m_attempted.contains(key))
        return false;
    m_attempted.insert(key);
    return true;
}

bool Memory::wasAttempted(const QString &key) const
{
    QMutexLocker lock(&m_lock);
    return m_attempted.contains(key);
}

void Memory::clear()
{
    QMutexLocker lock(&m_lock);
    m_exact.clear();
    m_hint.clear();
    m_attempted.clear();
}

// A function-local static, so it is built once and shared by every thread.
Memory &memory()
{
    static Memory shared;
    return shared;
}

// Taken from the encoded path with its case as written; callers lower-case it themselves.
QString pathExtension(const QUrl &url)
{
    return splitPath(url.path(QUrl::FullyEncoded)).extension;
}

// An empty extension strips the existing one. "/v/12.avi" with "mkv" gives "/v/12.mkv", and the
// query and fragment are kept.
QUrl withExtension(const QUrl &url, const QString &extension)
{
    QString path = splitPath(url.path(QUrl::FullyEncoded)).stem;
    if (!extension.isEmpty())
        path += QLatin1Char('.') + extension;
    QUrl result = url;
    result.setPath(path, QUrl::TolerantMode);
    return result;
}

// The same key for every extension of one address: "/v/12.avi" and "/v/12.mp4" match.
QString addressKey(const QUrl &url)
{
    return withExtension(url, QString()).toString(QUrl::FullyEncoded);
}

QString folderKey(const QUrl &url, const QString &extension)
{
    const QString path = url.path(QUrl::FullyEncoded);
    QUrl folder = url;
    folder.setPath(path.left(path.lastIndexOf(QLatin1Char('/')) + 1), QUrl::TolerantMode);
    folder.setQuery(QString());
    folder.setFragment(QString());
    return folder.toString(QUrl::FullyEncoded) + QLatin1Char('|') + extension.toLower();
}

std::optional<QUrl> knownGoodURL(const QUrl &url)
{
    const std::optional<QString> remembered = memory().exactExtension(addressKey(url));
    // No address is given when the remembered extension is the one already written, since nothing
    // would change.
    if (!remembered || *remembered == pathExtension(url).toLower())
        return std::nullopt;
    return withExtension(url, *remembered);
}

QFuture<Outcome> resolve(const QUrl &url, const QString &userAgent, double timeoutSeconds)
{
    QPromise<Outcome> promise;
    QFuture<Outcome> future = promise.future();
    promise.start();

    // Local files are never probed, and their empty tried list makes summary empty.
    if (url.isLocalFile()) {
        promise.addResult(Outcome { url, false, {}, std::nullopt, std::nullopt });
        promise.finish();
        return future;
    }
    if (const std::optional<QUrl> known = knownGoodURL(url)) {
        // Reported as a 200 without any request, with the remembered extension as the only one
        // tried.
        promise.addResult(Outcome { *known, true, { pathExtension(*known) }, 200, std::nullopt });
        promise.finish();
        return future;
    }

    // Example: given "avi" with a folder hint "mkv" gives avi, mkv, mp4, ts. With no extension and
    // no hint, the order is the fixed list.
    const QString given = pathExtension(url).toLower();
    QStringList order;
    if (!given.isEmpty())
        order.append(given);
    if (const std::optional<QString> hint = memory().hintExtension(folderKey(url, given)); hint && !order.contains(*hint))
        order.append(*hint);
    for (const QString &candidate : candidates()) {
        if (!order.contains(candidate))
            order.append(candidate);
    }
    startOnApplicationThread(new Resolution(url, userAgent, milliseconds(timeoutSeconds), order, std::move(promise)));
    return future;
}

QString summary(const Outcome &outcome)
{
    // Empty when nothing was probed. When the address changed, it names the extension found.
    // Otherwise it lists every tried extension with its dot.
    if (outcome.tried.isEmpty())
        return {};
    if (outcome.changed)
        return L("El proveedor cambió el formato de este archivo. Nabrio lo encontró como") + QStringLiteral(" .")
            + pathExtension(outcome.url);
    QStringList dotted;
    for (const QString &extension : outcome.tried)
        dotted.append(QLatin1Char('.') + extension);
    return L("Se probó también con") + QLatin1Char(' ') + dotted.join(QStringLiteral(", ")) + QLatin1Char(' ')
        + L("y el servidor no reconoce ninguna.");
}

QFuture<Peek> peek(const QUrl &url, const QString &userAgent, double timeoutSeconds)
{
    // Held by a shared pointer because std::function needs a copyable callable and QPromise can
    // only be moved.
    auto promise = std::make_shared<QPromise<Peek>>();
    QFuture<Peek> future = promise->future();
    promise->start();
    auto *job = new HeaderPeek(rangedRequest(url, userAgent), milliseconds(timeoutSeconds), [promise, url](const Answer &answer) {
        qCDebug(lcSources) << "peek" << Redaction::redact(url) << "status" << answer.status.value_or(0)
                           << Redaction::redact(answer.transportError.value_or(QString()));
        // The content length is not passed on, only the total length worked out in onHeaders.
        promise->addResult(Peek { answer.status, answer.contentType, answer.totalLength, answer.transportError });
        promise->finish();
    });
    startOnApplicationThread(job);
    return future;
}

} // namespace StreamResolver
