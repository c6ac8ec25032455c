#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

class TestServer;

// What the fake panel is made of and how it misbehaves.
struct FakePanelOptions
{
    QString username = QStringLiteral("demo");
    QString password = QStringLiteral("secret");

    int categories = 5; // per kind
    int liveChannels = 50;
    int movies = 100; // up to 200,000
    int series = 10;
    int seasonsPerSeries = 2;
    int episodesPerSeason = 5;
    int guideEntries = 8; // programmes of each channel's short guide
    // Where the channels' logos point: this, the stream identifier and ".png".
    QString logoBase = QStringLiteral("http://fakepanel.invalid/logos/");

    // Files served at the stream addresses ("/live/...", "/movie/...", "/series/..."): the file
    // named as asked when there is one (HLS segments), else the first file with the asked extension.
    QString mediaFolder;

    // Quirks of real panels.
    bool numbersAsText = false; // every number sent as a JSON string
    bool nulls = false; // optional fields sent as null
    bool emptyAsArray = false; // some titles without details or episodes, their empty objects sent as []
    bool disabledAccount = false; // the account reports the status "Disabled"
    bool wrongPassword = false; // every request is refused as if the password were wrong
    bool htmlErrorPage = false; // every API answer is an HTML error page with status 200
    // The episodes' container extensions in turn (episode 1 the first, …); empty: "mp4".
    QStringList episodeExtensions;
};

// One answer of the fake panel, ready for any HTTP server.
struct FakePanelAnswer
{
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    // For stream addresses: the file to serve, with Range support. The body is then empty.
    QString filePath;
};

// A generated account on an Xtream-Codes panel that answers "player_api.php" as real panels do
// (credentials in the query, read the way PHP reads a query) and serves its stream addresses
// from a folder of media files. Answers are generated once and kept; everything is deterministic.
class FakePanel
{
public:
    explicit FakePanel(FakePanelOptions options = {});

    const FakePanelOptions &options() const { return m_options; }

    // `rawQuery` is the query as it arrived, percent-encoded.
    FakePanelAnswer answer(const QString &path, const QString &rawQuery) const;

    // Routes "/player_api.php" and the stream addresses of `server` to this panel, which must
    // outlive the server's use of it.
    void install(TestServer &server) const;

    // Identifiers of the generated catalogue, for tests.
    static QString liveStreamID(int index) { return QString::number(1000 + index); }
    static QString movieStreamID(int index) { return QString::number(100000 + index); }
    static QString seriesID(int index) { return QString::number(5000 + index); }
    static QString episodeID(int series, int season, int episode);

    // A query value as a PHP panel reads it: "+" is a blank, then %XX escapes.
    static QString phpDecoded(const QString &encoded);

private:
    bool acceptsCredentials(const QString &username, const QString &password) const;
    QByteArray apiAnswer(const QString &action, const QHash<QString, QString> &query) const;
    FakePanelAnswer streamAnswer(const QString &path) const;

    QByteArray login() const;
    QByteArray categories(int kindOffset, const QString &prefix) const;
    QByteArray liveStreams() const;
    QByteArray vodStreams() const;
    QByteArray seriesList() const;
    QByteArray seriesInfo(int index) const;
    QByteArray vodInfo(int index) const;
    QByteArray shortEPG(int index, int limit) const;

    QByteArray number(qint64 value) const;
    QByteArray decimal(double value) const;
    QByteArray optionalText(const QByteArray &text, int index) const;
    QByteArray emptyObject() const;

    FakePanelOptions m_options;
    mutable QMutex m_cacheLock;
    mutable QHash<QString, QByteArray> m_cache;
};
