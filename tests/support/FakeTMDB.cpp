#include "FakeTMDB.h"

#include "TestEnvironment.h"

#include <QFile>

namespace {

// Reads "tmdb/<name>" from the corpus; an unopenable file gives an empty array, which is then
// served as a 200 JSON answer with an empty body.
QByteArray corpusFile(const QString &name)
{
    QFile file(corpusPath(QStringLiteral("tmdb/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

FakeTMDB::FakeTMDB(QObject *parent)
    : QObject(parent)
{
    m_server.route(QStringLiteral("/*"), [this](const RecordedRequest &request) { return respond(request); });
}

bool FakeTMDB::start()
{
    return m_server.startTls();
}

QUrl FakeTMDB::apiBase() const
{
    return m_server.url(QStringLiteral("/3"));
}

QUrl FakeTMDB::imageBase() const
{
    QUrl base = m_server.baseUrl();
    base.setPath(QString());
    return base;
}

// Keeps the default CA list and adds the server's self-signed certificate, which exists only once
// `start()` has succeeded.
QSslConfiguration FakeTMDB::tls() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(m_server.certificate());
    return configuration;
}

void FakeTMDB::answer(const QString &path, const TestResponse &response)
{
    // Inserting again under the same path replaces the earlier answer.
    m_answers.insert(path, response);
}

int FakeTMDB::apiRequestCount() const
{
    int count = 0;
    // Only "/3/" paths count, so image fetches are left out of the total.
    for (const RecordedRequest &request : m_server.requests())
        count += request.path.startsWith(QLatin1String("/3/")) ? 1 : 0;
    return count;
}

QByteArray FakeTMDB::png()
{
    // 1×1 opaque pixel.
    return QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
}

TestResponse FakeTMDB::respond(const RecordedRequest &request) const
{
    const QString path = request.path;
    TestResponse response;
    // Image paths are checked before the key, so they are answered without one.
    if (path.startsWith(QLatin1String("/t/p/"))) {
        response = TestResponse { 200, png(), "image/png" };
    } else if (!path.startsWith(QLatin1String("/3/"))) {
        response = TestResponse::text("not found", 404);
    } else if (request.query.queryItemValue(QStringLiteral("api_key")) != QLatin1String(validKey)) {
        response = TestResponse::json(R"({"status_code":7,"status_message":"Invalid API key","success":false})", 401);
    } else if (m_answers.contains(path)) {
        response = m_answers.value(path);
    } else {
        QString prefixMatch;
        for (auto it = m_answers.cbegin(); it != m_answers.cend(); ++it) {
            const QString &key = it.key();
            if (key.endsWith(QLatin1String("/*")) && path.startsWith(key.chopped(1)) && key.size() > prefixMatch.size())
                prefixMatch = key;
        }
        if (!prefixMatch.isEmpty()) {
            response = m_answers.value(prefixMatch);
        } else {
            // `mid(3)` drops "/3/". For example, "/3/tv/1399/season/2" becomes
            // ["tv","1399","season","2"], which has size 4 and picks the seasons file, while
            // "/3/movie/603" has size 2 and picks the movie details.
            const QStringList parts = path.mid(3).split(QLatin1Char('/'), Qt::SkipEmptyParts);
            QString file;
            if (parts == QStringList { QStringLiteral("search"), QStringLiteral("movie") })
                file = QStringLiteral("search_movie.json");
            else if (parts == QStringList { QStringLiteral("search"), QStringLiteral("tv") })
                file = QStringLiteral("search_tv.json");
            else if (parts.value(0) == QLatin1String("configuration"))
                file = QStringLiteral("configuration_details.json");
            else if (parts.value(0) == QLatin1String("movie") && parts.size() == 2)
                file = QStringLiteral("movies_details_with_append_to_response.json");
            else if (parts.value(0) == QLatin1String("tv") && parts.size() == 2)
                file = QStringLiteral("tv_series_details_with_append_to_response.json");
            else if (parts.value(0) == QLatin1String("tv") && parts.value(2) == QLatin1String("season") && parts.size() == 4)
                file = QStringLiteral("tv_seasons_details.json");
            // Any path shape not listed gets a 404 JSON error.
            response = file.isEmpty() ? TestResponse::json(R"({"success":false,"status_code":34})", 404)
                                      : TestResponse::json(corpusFile(file));
        }
    }
    // The OR keeps an override that was already marked held; turning holding off does not clear
    // that mark.
    response.held = response.held || m_holding;
    return response;
}
