// A fake Xtream-Codes panel for manual runs and benchmarks: see README.md.

#include "FakePanel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QUrlQuery>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

using StatusCode = QHttpServerResponder::StatusCode;

// Media files stay mapped for the life of the server, so a ranged read copies only its range.
class MappedFiles
{
public:
    // Opens and maps each file once, then caches it by path. The returned QByteArray wraps the
    // mapped memory without copying it. A file that cannot be opened or mapped yields an empty
    // array and is not cached, so it is tried again next time. An empty file is cached as an empty
    // array with no mapping.
    QByteArray bytes(const QString &path)
    {
        auto found = m_files.find(path);
        if (found == m_files.end()) {
            auto file = std::make_shared<QFile>(path);
            if (!file->open(QIODevice::ReadOnly))
                return {};
            uchar *data = file->size() > 0 ? file->map(0, file->size()) : nullptr;
            if (!data && file->size() > 0)
                return {};
            found = m_files.insert(path, { file, QByteArray::fromRawData(reinterpret_cast<const char *>(data), file->size()) });
        }
        return found->bytes;
    }

private:
    // Keeps the open QFile next to the raw view of its mapping. The shared_ptr keeps the file, and
    // with it the mapping, alive for as long as any copy of the entry exists.
    struct Mapped
    {
        std::shared_ptr<QFile> file;
        QByteArray bytes;
    };
    QHash<QString, Mapped> m_files;
};

// A byte range already clamped to the file.
struct Range
{
    qint64 start = 0;
    qint64 end = 0; // inclusive
};

// "bytes=a-b", "bytes=a-" or "bytes=-n"; nothing for another form, and an empty range when it
// cannot be satisfied.
std::optional<std::optional<Range>> requestedRange(const QByteArray &header, qint64 total)
{
    // Worked cases for total = 10000: "bytes=0-1023" gives 0..1023. "bytes=9000-" gives
    // 9000..9999. "bytes=-500" gives 9500..9999. "bytes=0-20000" clamps to 0..9999. "bytes=20000-"
    // gives the empty inner optional (416). A header without "bytes=" gives nullopt (full 200).
    if (!header.startsWith("bytes="))
        return std::nullopt;
    // Only the first range of a comma list is honoured.
    const QByteArray spec = header.mid(6).split(',').first().trimmed();
    const int dash = spec.indexOf('-');
    if (dash < 0)
        return std::nullopt;
    const QByteArray first = spec.left(dash).trimmed();
    const QByteArray last = spec.mid(dash + 1).trimmed();
    Range range { 0, total - 1 };
    if (first.isEmpty())
        range.start = qMax<qint64>(0, total - last.toLongLong());
    else {
        range.start = first.toLongLong();
        if (!last.isEmpty())
            range.end = qMin(total - 1, last.toLongLong());
    }
    // Also covers an empty file, whose default end of -1 makes any range unsatisfiable.
    if (range.start >= total || range.start > range.end)
        return std::optional<Range>();
    return std::optional<Range>(range);
}

// Writes the status, type, length and extra headers, then the body. Content-Length always equals
// the size of the body passed in.
void respond(QHttpServerResponder &responder, StatusCode status, const QByteArray &contentType, const QByteArray &body,
    const QList<std::pair<QByteArray, QByteArray>> &extraHeaders = {})
{
    responder.writeStatusLine(status);
    responder.writeHeader("Content-Type", contentType);
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    for (const auto &[name, value] : extraHeaders)
        responder.writeHeader(name, value);
    responder.writeBody(body);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fakepanel"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A fake Xtream-Codes panel answering player_api.php and serving stream addresses."));
    parser.addHelpOption();
    const QCommandLineOption host({ "H", "host" }, "Address to listen on.", "address", "127.0.0.1");
    const QCommandLineOption port({ "p", "port" }, "Port to listen on (0: any free port).", "port", "8080");
    const QCommandLineOption user({ "u", "username" }, "Account user name.", "name", "demo");
    const QCommandLineOption password({ "P", "password" }, "Account password.", "password", "secret");
    const QCommandLineOption categories("categories", "Categories per kind.", "count", "5");
    const QCommandLineOption live("live", "Live channels.", "count", "50");
    const QCommandLineOption movies("movies", "Movies (up to 200000).", "count", "100");
    const QCommandLineOption series("series", "Series.", "count", "10");
    const QCommandLineOption seasons("seasons", "Seasons per series.", "count", "2");
    const QCommandLineOption episodes("episodes", "Episodes per season.", "count", "5");
    const QCommandLineOption media("media", "Folder of media files served at the stream addresses.", "folder");
    const QCommandLineOption quirk("quirk",
        "A quirk of real panels, repeatable: numbers-as-text, nulls, empty-as-array, disabled, wrong-password, html-error.", "name");
    parser.addOptions({ host, port, user, password, categories, live, movies, series, seasons, episodes, media, quirk });
    parser.process(app);

    // Counts that are not numbers become 0. Movies are clamped to 0..200000.
    FakePanelOptions options;
    options.username = parser.value(user);
    options.password = parser.value(password);
    options.categories = parser.value(categories).toInt();
    options.liveChannels = parser.value(live).toInt();
    options.movies = qBound(0, parser.value(movies).toInt(), 200000);
    options.series = parser.value(series).toInt();
    options.seasonsPerSeries = parser.value(seasons).toInt();
    options.episodesPerSeason = parser.value(episodes).toInt();
    options.mediaFolder = parser.value(media);
    // Any unknown quirk name ends the program with code 2 before a socket is opened.
    for (const QString &name : parser.values(quirk)) {
        if (name == QLatin1String("numbers-as-text"))
            options.numbersAsText = true;
        else if (name == QLatin1String("nulls"))
            options.nulls = true;
        else if (name == QLatin1String("empty-as-array"))
            options.emptyAsArray = true;
        else if (name == QLatin1String("disabled"))
            options.disabledAccount = true;
        else if (name == QLatin1String("wrong-password"))
            options.wrongPassword = true;
        else if (name == QLatin1String("html-error"))
            options.htmlErrorPage = true;
        else {
            std::fprintf(stderr, "unknown quirk %s\n", qPrintable(name));
            return 2;
        }
    }

    const FakePanel panel(options);
    MappedFiles files;
    QHttpServer server;
    // No routes are registered, so every request lands here and is answered by the panel's path
    // and query logic.
    server.setMissingHandler([&](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        const QUrl url = request.url();
        const FakePanelAnswer answer = panel.answer(url.path(QUrl::FullyEncoded), url.query(QUrl::FullyEncoded));
        // Stream paths carry the account; the log shows only the kind and the file.
        QStringList shown = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
        if (shown.size() == 5)
            shown[2] = shown[3] = QStringLiteral("***");
        // Any method other than HEAD is logged as GET. The action is shown only when there is a
        // query.
        std::printf("%s %s %s -> %d\n", request.method() == QHttpServerRequest::Method::Head ? "HEAD" : "GET",
            qPrintable(shown.join(QLatin1Char('/'))),
            qPrintable(
                url.query().isEmpty() ? QString() : QStringLiteral("action=") + QUrlQuery(url).queryItemValue(QStringLiteral("action"))),
            answer.status);
        std::fflush(stdout);
        // Answers without a file go out as a plain body with the panel's status.
        if (answer.filePath.isEmpty()) {
            respond(responder, StatusCode(answer.status), answer.contentType, answer.body);
            return;
        }
        const QByteArray bytes = files.bytes(answer.filePath);
        const auto range = requestedRange(request.value("Range"), bytes.size());
        // With no Range header, or one in another form, the whole file is sent with status 200.
        // HEAD gets an empty body.
        if (!range) {
            respond(responder, StatusCode::Ok, answer.contentType,
                request.method() == QHttpServerRequest::Method::Head ? QByteArray() : bytes, { { "Accept-Ranges", "bytes" } });
            return;
        }
        if (!*range) {
            respond(responder, StatusCode::RequestRangeNotSatisfiable, "text/plain", QByteArray(),
                { { "Content-Range", "bytes */" + QByteArray::number(bytes.size()) } });
            return;
        }
        const Range r = **range;
        // The length is end - start + 1, so "bytes=0-1023" returns 1024 bytes.
        respond(responder, StatusCode::PartialContent, answer.contentType, bytes.mid(r.start, r.end - r.start + 1),
            { { "Accept-Ranges", "bytes" },
                { "Content-Range",
                    "bytes " + QByteArray::number(r.start) + '-' + QByteArray::number(r.end) + '/' + QByteArray::number(bytes.size()) } });
    });
    // listen returns the bound port, or 0 on failure. Port option 0 picks a free port, and the
    // printed line shows the real one.
    const quint16 listening = server.listen(QHostAddress(parser.value(host)), parser.value(port).toUShort());
    if (!listening) {
        std::fprintf(stderr, "cannot listen on %s:%s\n", qPrintable(parser.value(host)), qPrintable(parser.value(port)));
        return 1;
    }
    std::printf("fake panel at http://%s:%u for the user %s\n", qPrintable(parser.value(host)), listening, qPrintable(options.username));
    std::fflush(stdout);
    return app.exec();
}
