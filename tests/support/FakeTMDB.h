#pragma once

#include "TestServer.h"

#include <QHash>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

// A local stand-in for The Movie Database over https: search, details, season and configuration
// answered with real TMDB answers from the corpus, a small PNG for every image under "/t/p/", and
// 401 for any key but `validKey`. Paths can be given other answers (exact, or a prefix ending "/*").
class FakeTMDB : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *validKey = "0123456789abcdef0123456789abcdef";

    explicit FakeTMDB(QObject *parent = nullptr);

    bool start();

    TestServer &server() { return m_server; }
    QUrl apiBase() const;   // https://127.0.0.1:port/3
    QUrl imageBase() const; // https://127.0.0.1:port
    // Trusts the server's certificate.
    QSslConfiguration tls() const;

    // Answers a path ("/3/search/movie", "/3/tv/*") with this instead of the corpus.
    void answer(const QString &path, const TestResponse &response);
    // Holds every answer (true) until releaseHeld(path), or stops holding new ones (false).
    void setHolding(bool holding) { m_holding = holding; }

    // The requests that reached an API path ("/3/search/movie").
    QList<RecordedRequest> requestsTo(const QString &path) const { return m_server.requestsTo(path); }
    int apiRequestCount() const;

    static QByteArray png();

private:
    TestResponse respond(const RecordedRequest &request) const;

    TestServer m_server;
    QHash<QString, TestResponse> m_answers;
    bool m_holding = false;
};
