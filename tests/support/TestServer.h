#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

// One request as the server received it. Header names are lower-cased.
struct RecordedRequest {
    QByteArray method;
    QString path;
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
};

// What a route answers, and how.
struct TestResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/octet-stream";
    QList<QPair<QByteArray, QByteArray>> headers;
    bool acceptRanges = false;    // answer "Range: bytes=a-b" with 206 and Content-Range
    int delayMs = 0;              // wait before answering at all
    qint64 cutAfterBytes = -1;    // close the connection after this many body bytes
    bool stall = false;           // send the headers (and cutAfterBytes of the body), then nothing, and keep the connection open
    qint64 bytesPerSecond = 0;    // throttle the body to this rate (0: as fast as possible)
    bool held = false;            // answer only when the test calls releaseHeld() for this path
    bool closeDelimited = false;  // send no Content-Length: the body ends when the connection closes
    QString bodyFile;             // stream the body from this file instead of `body` (large files)

    static TestResponse json(const QByteArray &body, int status = 200);
    static TestResponse text(const QByteArray &body, int status = 200);
};

// A small HTTP/1.1 server on 127.0.0.1 (port 0) for tests: scripted routes, Range,
// delays, cut connections, stalls, throttling, an https listener with a certificate
// made at test time, and a record of every request.
class TestServer : public QTcpServer
{
    Q_OBJECT
public:
    using Handler = std::function<TestResponse(const RecordedRequest &)>;

    explicit TestServer(QObject *parent = nullptr);
    ~TestServer() override;

    bool start();
    // https with a self-signed certificate for 127.0.0.1 and localhost, made with openssl.
    bool startTls();

    quint16 port() const { return serverPort(); }
    QUrl baseUrl() const;
    QUrl url(const QString &pathAndQuery) const;
    QSslCertificate certificate() const { return m_certificate; }

    // An exact path ("/player_api.php") or a prefix ending in "/*" ("/media/*").
    void route(const QString &path, TestResponse response);
    void route(const QString &path, Handler handler);
    // Serves the file with Range support.
    void serveFile(const QString &path, const QString &filePath, const QByteArray &contentType = {});
    // The same, read from disk as the body goes out (for files too large to hold in memory).
    void streamFile(const QString &path, const QString &filePath, const QByteArray &contentType = {});
    // Serves every file under the folder at prefix + relative path, with Range support.
    void serveDirectory(const QString &prefix, const QString &folder);

    // Answers the oldest held request to this path; false when none is waiting.
    bool releaseHeld(const QString &path);
    int heldCount() const { return int(m_held.size()); }

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString &path) const;
    void clearRequests() { m_requests.clear(); }

    static QByteArray contentTypeFor(const QString &fileName);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    class Connection;
    friend class Connection;
    TestResponse answer(const RecordedRequest &request) const;

    QList<QPair<QString, Handler>> m_routes;
    QList<RecordedRequest> m_requests;
    QList<QPair<QString, std::function<void()>>> m_held;
    bool m_tls = false;
    QSslCertificate m_certificate;
    QSslKey m_key;
};
