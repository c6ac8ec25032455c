#include "TestServer.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>

TestResponse TestResponse::json(const QByteArray &body, int status)
{
    TestResponse response;
    response.status = status;
    response.body = body;
    response.contentType = "application/json";
    return response;
}

TestResponse TestResponse::text(const QByteArray &body, int status)
{
    TestResponse response;
    response.status = status;
    response.body = body;
    response.contentType = "text/plain; charset=utf-8";
    return response;
}

namespace {

// Reason text after the status code; codes not listed get "Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Applies a "bytes=a-b" range to a body of `total` bytes: the first byte and the length to send
// (the whole body when there is no usable range). Sets the status and Content-Range of the answer.
std::pair<qint64, qint64> applyRange(TestResponse &response, const QByteArray &rangeHeader, qint64 total)
{
    // Only "bytes=" ranges are handled, and only the first of a list: "bytes=0-99,200-299" becomes
    // "0-99".
    QByteArray spec = rangeHeader.trimmed();
    if (!spec.startsWith("bytes="))
        return {0, total};
    spec = spec.mid(6);
    if (spec.contains(','))
        spec = spec.left(spec.indexOf(','));
    const int dash = spec.indexOf('-');
    if (dash < 0)
        return {0, total};
    const QByteArray first = spec.left(dash).trimmed();
    const QByteArray last = spec.mid(dash + 1).trimmed();
    qint64 start = 0;
    qint64 end = total - 1;
    // Suffix form: "bytes=-500" on 1000 bytes gives start 500, end 999. A larger suffix clamps
    // start to 0, and "bytes=-" gives start 1000, which leads to 416.
    if (first.isEmpty()) {
        const qint64 suffix = last.toLongLong();
        start = qMax<qint64>(0, total - suffix);
    } else {
        // "bytes=100-" runs to the end; an end past the body clamps, so "bytes=0-5000" on 1000
        // bytes gives end 999.
        start = first.toLongLong();
        if (!last.isEmpty())
            end = qMin(total - 1, last.toLongLong());
    }
    // An unsatisfiable range clears both body sources, so only the headers go out.
    if (start >= total || start > end) {
        response.status = 416;
        response.headers.append({"Content-Range", "bytes */" + QByteArray::number(total)});
        response.body.clear();
        response.bodyFile.clear();
        return {0, 0};
    }
    response.status = 206;
    // For example "bytes 100-199/1000", which sends a length of 100.
    response.headers.append({"Content-Range", "bytes " + QByteArray::number(start) + '-' + QByteArray::number(end) + '/' + QByteArray::number(total)});
    return {start, end - start + 1};
}

} // namespace

// One client connection: reads one request, answers it, closes.
class TestServer::Connection : public QObject
{
public:
    // Parented to the server, so it is deleted with it. It owns the socket and deletes itself once
    // the client disconnects.
    Connection(TestServer *server, QTcpSocket *socket)
        : QObject(server)
        , m_server(server)
        , m_socket(socket)
    {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, &Connection::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        connect(socket, &QTcpSocket::bytesWritten, this, &Connection::onBytesWritten);
    }

private:
    void onReadyRead()
    {
        // Only one request per connection; later data is ignored.
        if (m_answered)
            return;
        m_buffer += m_socket->readAll();
        // Partial reads accumulate in `m_buffer` until the blank line that ends the headers
        // arrives.
        const int headerEnd = m_buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        RecordedRequest request;
        // Lines split on '\n' and trimmed, which also removes the '\r'.
        const QList<QByteArray> lines = m_buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        const QUrl target(QString::fromLatin1(requestLine.value(1)));
        // The path stays percent-encoded, and routes compare against this encoded form.
        request.path = target.path(QUrl::FullyEncoded);
        request.query = QUrlQuery(target.query(QUrl::FullyEncoded));
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const int colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        const qint64 length = request.headers.value("content-length").toLongLong();
        // Waits for the whole body; without Content-Length the length is 0.
        if (m_buffer.size() - (headerEnd + 4) < length)
            return;
        request.body = m_buffer.mid(headerEnd + 4, length);
        m_answered = true;
        // Recorded before answering, so held requests also show up in `requestsTo`.
        m_server->m_requests.append(request);

        m_response = m_server->answer(request);
        if (!m_response.bodyFile.isEmpty()) {
            m_source.setFileName(m_response.bodyFile);
            // A `bodyFile` that cannot be opened turns the answer into a 404.
            if (!m_source.open(QIODevice::ReadOnly))
                m_response = TestResponse::text("not found", 404);
        }
        const qint64 total = m_source.isOpen() ? m_source.size() : m_response.body.size();
        m_length = total;
        // Ranges apply only when the route set `acceptRanges`; a file is seeked, while an
        // in-memory body is sliced.
        if (m_response.acceptRanges && request.headers.contains("range")) {
            const auto [start, length] = applyRange(m_response, request.headers.value("range"), total);
            m_length = length;
            if (m_source.isOpen())
                m_source.seek(start);
            else
                m_response.body = m_response.body.mid(start, length);
        }
        m_headOnly = request.method == "HEAD";
        // A held answer parks a release callback under the path. The `QPointer` skips it if the
        // connection was already deleted.
        if (m_response.held) {
            QPointer<Connection> self(this);
            m_server->m_held.append({request.path, [self] {
                                         if (self)
                                             self->answerNow();
                                     }});
            return;
        }
        answerNow();
    }

    void answerNow()
    {
        // `delayMs` postpones the headers as well as the body.
        if (m_response.delayMs > 0)
            QTimer::singleShot(m_response.delayMs, this, &Connection::sendHeaders);
        else
            sendHeaders();
    }

    void sendHeaders()
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(m_response.status) + ' ' + reasonPhrase(m_response.status) + "\r\n";
        head += "Content-Type: " + m_response.contentType + "\r\n";
        // A route may announce a length of its own (a false one, to test a client's limits).
        const bool ownLength = std::any_of(m_response.headers.cbegin(), m_response.headers.cend(),
                                           [](const auto &header) { return header.first.toLower() == "content-length"; });
        // A close-delimited body sends no length, so it ends when the connection closes.
        if (!ownLength && !m_response.closeDelimited)
            head += "Content-Length: " + QByteArray::number(m_length) + "\r\n";
        if (m_response.acceptRanges)
            head += "Accept-Ranges: bytes\r\n";
        for (const auto &header : std::as_const(m_response.headers))
            head += header.first + ": " + header.second + "\r\n";
        // Every answer closes the connection.
        head += "Connection: close\r\n\r\n";
        m_socket->write(head);
        // HEAD sends only headers; a stall sends headers and optionally the first `cutAfterBytes`
        // of the body, then never finishes.
        if (m_headOnly || m_response.stall) {
            // A stall may come after the first bytes of the body.
            if (m_response.stall && !m_headOnly && m_response.cutAfterBytes > 0)
                m_socket->write(m_response.body.left(m_response.cutAfterBytes));
            if (!m_response.stall)
                finish();
            return;
        }
        if (m_source.isOpen()) {
            // A file body is streamed up to the cut, or up to the full length.
            m_toStream = m_response.cutAfterBytes >= 0 ? qMin(m_response.cutAfterBytes, m_length) : m_length;
            m_streaming = true;
            streamMore();
            return;
        }
        m_body = m_response.body;
        if (m_response.cutAfterBytes >= 0)
            m_body = m_body.left(m_response.cutAfterBytes);
        // Timer ticks every 50 ms, sending bytesPerSecond/20 bytes at least 1 byte each; 100000
        // B/s gives 5000 bytes per tick.
        if (m_response.bytesPerSecond > 0) {
            m_throttle = new QTimer(this);
            connect(m_throttle, &QTimer::timeout, this, &Connection::sendSlice);
            m_throttle->start(50);
            sendSlice();
            return;
        }
        m_socket->write(m_body);
        m_sent = m_body.size();
        finishWhenWritten();
    }

    void sendSlice()
    {
        const qint64 slice = qMax<qint64>(1, m_response.bytesPerSecond / 20);
        const QByteArray part = m_body.mid(m_sent, slice);
        m_socket->write(part);
        m_sent += part.size();
        if (m_sent >= m_body.size()) {
            m_throttle->stop();
            finishWhenWritten();
        }
    }

    // Closes only once the socket buffer is empty; otherwise `onBytesWritten` calls `finish`
    // later.
    void finishWhenWritten()
    {
        m_finishing = true;
        if (m_socket->bytesToWrite() == 0)
            finish();
    }

    // Keeps a few chunks of the file in the socket's buffer until the body has gone out.
    void streamMore()
    {
        // Keeps up to 4 chunks (1 MiB) queued; `onBytesWritten` refills them.
        constexpr qint64 chunk = 256 * 1024;
        while (m_streaming && m_socket->bytesToWrite() < 4 * chunk) {
            const QByteArray part = m_source.read(qMin(chunk, m_toStream - m_sent));
            // A file shorter than expected ends the stream early.
            if (part.isEmpty()) {
                m_streaming = false;
                finishWhenWritten();
                return;
            }
            m_socket->write(part);
            m_sent += part.size();
            if (m_sent >= m_toStream) {
                m_streaming = false;
                finishWhenWritten();
            }
        }
    }

    void onBytesWritten()
    {
        if (m_streaming) {
            streamMore();
            return;
        }
        if (m_finishing && m_socket->bytesToWrite() == 0)
            finish();
    }

    void finish()
    {
        m_finishing = false;
        // A cut shorter than the length aborts the socket, so the client sees a broken transfer
        // instead of a clean close.
        if (m_response.cutAfterBytes >= 0 && m_response.cutAfterBytes < m_length)
            m_socket->abort();
        else
            m_socket->disconnectFromHost();
    }

    TestServer *m_server;
    QTcpSocket *m_socket;
    QByteArray m_buffer;
    bool m_answered = false;
    bool m_headOnly = false;
    bool m_finishing = false;
    TestResponse m_response;
    QByteArray m_body;
    QFile m_source;
    qint64 m_length = 0;
    qint64 m_toStream = 0;
    bool m_streaming = false;
    qint64 m_sent = 0;
    QTimer *m_throttle = nullptr;
};

TestServer::TestServer(QObject *parent)
    : QTcpServer(parent)
{
}

TestServer::~TestServer() = default;

bool TestServer::start()
{
    // Port 0 lets the system pick one; `serverPort()` reports it.
    return listen(QHostAddress::LocalHost, 0);
}

bool TestServer::startTls()
{
    // The folder is removed on return, after the key and certificate have been read into memory.
    QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    const QString keyPath = dir.filePath(QStringLiteral("key.pem"));
    const QString certPath = dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certPath,
                   QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return false;
    QFile keyFile(keyPath);
    QFile certFile(certPath);
    if (!keyFile.open(QIODevice::ReadOnly) || !certFile.open(QIODevice::ReadOnly))
        return false;
    m_key = QSslKey(keyFile.readAll(), QSsl::Rsa);
    m_certificate = QSslCertificate(certFile.readAll());
    if (m_key.isNull() || m_certificate.isNull())
        return false;
    // Set before listening so `baseUrl` reports https.
    m_tls = true;
    return start();
}

QUrl TestServer::baseUrl() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(serverPort()));
}

QUrl TestServer::url(const QString &pathAndQuery) const
{
    // Plain concatenation, so `pathAndQuery` needs its leading '/'.
    return QUrl(baseUrl().toString() + pathAndQuery);
}

void TestServer::route(const QString &path, TestResponse response)
{
    // Every request gets this same captured response.
    route(path, [response](const RecordedRequest &) { return response; });
}

void TestServer::route(const QString &path, Handler handler)
{
    // A later route for the same path replaces the earlier one.
    for (auto &existing : m_routes) {
        // A replaced route keeps its original position in the list.
        if (existing.first == path) {
            existing.second = std::move(handler);
            return;
        }
    }
    m_routes.append({path, std::move(handler)});
}

QByteArray TestServer::contentTypeFor(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("mp4") || suffix == QLatin1String("m4v"))
        return "video/mp4";
    if (suffix == QLatin1String("ts"))
        return "video/mp2t";
    if (suffix == QLatin1String("m3u8"))
        return "application/vnd.apple.mpegurl";
    if (suffix == QLatin1String("mkv"))
        return "video/x-matroska";
    if (suffix == QLatin1String("json"))
        return "application/json";
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "image/jpeg";
    return "application/octet-stream";
}

void TestServer::serveFile(const QString &path, const QString &filePath, const QByteArray &contentType)
{
    // An empty type is guessed from the file suffix.
    const QByteArray type = contentType.isEmpty() ? contentTypeFor(filePath) : contentType;
    route(path, [filePath, type](const RecordedRequest &) {
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly))
            return TestResponse::text("not found", 404);
        TestResponse response;
        // Reads the whole file per request, whereas `streamFile` sets `bodyFile` so `Connection`
        // streams it in chunks.
        response.body = file.readAll();
        response.contentType = type;
        response.acceptRanges = true;
        return response;
    });
}

void TestServer::streamFile(const QString &path, const QString &filePath, const QByteArray &contentType)
{
    const QByteArray type = contentType.isEmpty() ? contentTypeFor(filePath) : contentType;
    route(path, [filePath, type](const RecordedRequest &) {
        TestResponse response;
        response.bodyFile = filePath;
        response.contentType = type;
        response.acceptRanges = true;
        return response;
    });
}

void TestServer::serveDirectory(const QString &prefix, const QString &folder)
{
    QString base = prefix;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    route(base + QLatin1Char('*'), [base, folder](const RecordedRequest &request) {
        // With base "/media/", "/media/hls/index.m3u8" gives "hls/index.m3u8", decoded from
        // percent encoding.
        const QString relative = QUrl::fromPercentEncoding(request.path.mid(base.size()).toUtf8());
        const QString filePath = QDir::cleanPath(folder + QLatin1Char('/') + relative);
        // `cleanPath` folds "..", so a path leading outside the folder fails the prefix check and
        // gets 403.
        if (!filePath.startsWith(QDir::cleanPath(folder) + QLatin1Char('/')))
            return TestResponse::text("forbidden", 403);
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly))
            return TestResponse::text("not found", 404);
        TestResponse response;
        response.body = file.readAll();
        response.contentType = contentTypeFor(filePath);
        response.acceptRanges = true;
        return response;
    });
}

bool TestServer::releaseHeld(const QString &path)
{
    // Releases the earliest held request for the path, one per call; returns false when none is
    // waiting.
    for (qsizetype i = 0; i < m_held.size(); ++i) {
        if (m_held.at(i).first == path) {
            const auto release = m_held.takeAt(i).second;
            release();
            return true;
        }
    }
    return false;
}

QList<RecordedRequest> TestServer::requestsTo(const QString &path) const
{
    QList<RecordedRequest> matching;
    for (const auto &request : m_requests) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

TestResponse TestServer::answer(const RecordedRequest &request) const
{
    // Exact matches are tried first, in the order the routes were added.
    for (const auto &route : m_routes) {
        if (route.first == request.path)
            return route.second(request);
    }
    // Longest matching prefix route.
    const Handler *best = nullptr;
    qsizetype bestLength = -1;
    for (const auto &route : m_routes) {
        if (!route.first.endsWith(QLatin1String("/*")))
            continue;
        const QString prefix = route.first.left(route.first.size() - 1);
        if (request.path.startsWith(prefix) && prefix.size() > bestLength) {
            best = &route.second;
            bestLength = prefix.size();
        }
    }
    if (best)
        return (*best)(request);
    return TestResponse::text("not found", 404);
}

void TestServer::incomingConnection(qintptr socketDescriptor)
{
    if (!m_tls) {
        auto *socket = new QTcpSocket;
        socket->setSocketDescriptor(socketDescriptor);
        new Connection(this, socket);
        return;
    }
    auto *socket = new QSslSocket;
    socket->setSocketDescriptor(socketDescriptor);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(m_certificate);
    configuration.setPrivateKey(m_key);
    // The client is not asked for a certificate, and any SSL errors are ignored.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->setSslConfiguration(configuration);
    QObject::connect(socket, &QSslSocket::sslErrors, socket, [socket](const QList<QSslError> &) { socket->ignoreSslErrors(); });
    new Connection(this, socket);
    // The `Connection` exists before the handshake starts, so its `readyRead` handler is already
    // connected.
    socket->startServerEncryption();
}
