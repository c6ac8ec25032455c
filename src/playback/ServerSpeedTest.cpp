#include "playback/ServerSpeedTest.h"

#include "playback/NetworkSession.h"

#include <QFutureWatcher>
#include <QNetworkReply>
#include <QPromise>
#include <QTimer>

#include <chrono>

namespace {

constexpr qint64 block = 65536;

std::function<double()> clockOrSteady(const ServerSpeedTest::Options &options)
{
    if (options.clock)
        return options.clock;
    return [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
}

void setUserAgent(QNetworkRequest &request, const QString &userAgent)
{
    if (!userAgent.trimmed().isEmpty())
        request.setRawHeader("User-Agent", userAgent.toUtf8());
}

std::chrono::milliseconds secondsToMs(double seconds)
{
    return std::chrono::milliseconds(static_cast<qint64>(seconds * 1000));
}

bool isRedirect(const QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) && reply->hasRawHeader("Location");
}

// Common frame of both jobs: a promise, a watcher for the caller's cancel, one reply and
// the two time limits. Deletes itself once it has answered.
template <typename T> class Job : public QObject
{
public:
    QFuture<T> future() const { return m_promise.future(); }

protected:
    Job()
    {
        m_promise.start();
        m_watcher.setFuture(m_promise.future());
        QObject::connect(&m_watcher, &QFutureWatcher<T>::canceled, this, [this] { answer(T {}); });
        m_requestTimer.setSingleShot(true);
        m_resourceTimer.setSingleShot(true);
        QObject::connect(&m_requestTimer, &QTimer::timeout, this, [this] { onTimeout(); });
        QObject::connect(&m_resourceTimer, &QTimer::timeout, this, [this] { onTimeout(); });
    }

    void send(const QNetworkRequest &request, std::chrono::milliseconds requestTimeout, std::chrono::milliseconds resourceTimeout)
    {
        m_reply = NetworkSession::createManager(this)->get(request);
        // The request limit is one of silence: any arriving data restarts it.
        QObject::connect(m_reply, &QNetworkReply::downloadProgress, &m_requestTimer, qOverload<>(&QTimer::start));
        QObject::connect(m_reply, &QNetworkReply::redirected, &m_requestTimer, qOverload<>(&QTimer::start));
        m_requestTimer.start(requestTimeout);
        m_resourceTimer.start(resourceTimeout);
    }

    virtual void onTimeout() { answer(T {}); }

    void answer(const T &value)
    {
        if (m_done)
            return;
        m_done = true;
        m_requestTimer.stop();
        m_resourceTimer.stop();
        if (!m_promise.future().isCanceled())
            m_promise.addResult(value);
        m_promise.finish();
        // Deleting the manager with the job drops the transfer. An abort() would make Qt report
        // an HTTP error status that is still on its way as a second error.
        if (m_reply)
            m_reply->disconnect();
        deleteLater();
    }

    QNetworkReply *m_reply = nullptr;
    bool m_done = false;

private:
    QPromise<T> m_promise;
    QFutureWatcher<T> m_watcher;
    QTimer m_requestTimer;
    QTimer m_resourceTimer;
};

class RequiredRateJob : public Job<std::optional<double>>
{
public:
    RequiredRateJob(const QUrl &url, const QString &userAgent, double seconds)
        : m_seconds(seconds)
    {
        QNetworkRequest request = NetworkSession::request(url);
        setUserAgent(request, userAgent);
        request.setRawHeader("Range", "bytes=0-0");
        send(request, std::chrono::seconds(12), std::chrono::seconds(15));
        connect(m_reply, &QNetworkReply::metaDataChanged, this, &RequiredRateJob::onHeaders);
        connect(m_reply, &QNetworkReply::finished, this, [this] {
            if (m_reply->error() != QNetworkReply::NoError)
                answer(std::nullopt);
            else
                onHeaders();
        });
    }

private:
    // Only the headers are needed: the size comes from them, and the transfer is dropped, so a
    // server that ignores the range does not send its whole file.
    void onHeaders()
    {
        if (m_done || isRedirect(m_reply))
            return;
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // An error page's size says nothing about the file.
        if (status < 200 || status > 299) {
            answer(std::nullopt);
            return;
        }
        qint64 total = 0;
        const QList<QByteArray> pieces = m_reply->rawHeader("Content-Range").split('/');
        for (auto piece = pieces.crbegin(); piece != pieces.crend(); ++piece) {
            if (piece->isEmpty())
                continue;
            bool ok = false;
            const qint64 value = piece->trimmed().toLongLong(&ok);
            total = ok && value > 0 ? value : 0;
            break;
        }
        if (total == 0) {
            // A one-byte answer to the one-byte range says nothing about the file.
            const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            total = length >= 2 ? length : 0;
        }
        answer(total > 0 ? std::optional<double>(total * 8.0 / m_seconds / 1e6) : std::nullopt);
    }

    double m_seconds;
};

class ThroughputJob : public Job<std::optional<ServerSpeedTest::Result>>
{
public:
    ThroughputJob(const QUrl &url, const QString &userAgent, double duration, std::stop_token stop, std::function<double()> clock)
        : m_duration(duration)
        , m_stop(std::move(stop))
        , m_clock(std::move(clock))
    {
        QNetworkRequest request = NetworkSession::request(url);
        setUserAgent(request, userAgent);
        request.setRawHeader("Accept", "*/*");
        m_start = m_clock();
        send(request, secondsToMs(8 + duration), secondsToMs(duration + 12));
        connect(m_reply, &QNetworkReply::readyRead, this, &ThroughputJob::onData);
        connect(m_reply, &QNetworkReply::finished, this, &ThroughputJob::onFinished);
    }

private:
    void onData()
    {
        while (!m_done && m_reply->bytesAvailable() > 0) {
            // Read up to the next block boundary at most, so the clock is read at every one.
            const qint64 wanted = block - m_count % block;
            const qint64 read = m_reply->read(m_buffer, wanted);
            if (read <= 0)
                return;
            m_count += read;
            if (m_count % block == 0 && (m_clock() - m_start >= m_duration || m_stop.stop_requested())) {
                finishWithCount();
                return;
            }
        }
    }

    void onFinished()
    {
        if (m_done)
            return;
        onData();
        if (m_done)
            return;
        if (m_reply->error() != QNetworkReply::NoError && m_count < block)
            answer(std::nullopt);
        else
            finishWithCount();
    }

    // A stalled transfer that runs into a time limit still counts what came before.
    void onTimeout() override
    {
        if (m_count < block)
            answer(std::nullopt);
        else
            finishWithCount();
    }

    void finishWithCount()
    {
        if (m_count == 0) {
            answer(std::nullopt);
            return;
        }
        ServerSpeedTest::Result result;
        result.seconds = std::max(0.001, m_clock() - m_start);
        result.bytes = m_count;
        result.megabitsPerSecond = m_count * 8.0 / 1e6 / result.seconds;
        answer(result);
    }

    double m_duration;
    std::stop_token m_stop;
    std::function<double()> m_clock;
    double m_start = 0;
    qint64 m_count = 0;
    char m_buffer[block];
};

} // namespace

namespace ServerSpeedTest {

QFuture<std::optional<double>> requiredMbps(const QUrl &url, const QString &userAgent, double seconds, const Options &)
{
    if (!(seconds > 1))
        return QtFuture::makeReadyFuture(std::optional<double>());
    return (new RequiredRateJob(url, userAgent, seconds))->future();
}

QFuture<std::optional<Result>> run(const QUrl &url, const QString &userAgent, double duration, std::stop_token stop, const Options &options)
{
    return (new ThroughputJob(url, userAgent, duration, std::move(stop), clockOrSteady(options)))->future();
}

} // namespace ServerSpeedTest
