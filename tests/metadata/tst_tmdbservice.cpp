/*
 * Tests TMDBService against a local fake TMDB HTTPS server that records every request and can hold
 * replies until the test releases them. Each test gets a fresh temporary cache folder, a memory
 * keychain holding the key the fake accepts, and timers the test fires by hand. Lookups return
 * QFutures, so the helpers spin the event loop until they finish, and assertions then count the
 * requests the fake saw on each path. The tests cover query shape, retrying empty searches,
 * failure handling, the limit of four running requests, shared requests, the disk cache of titles,
 * misses, seasons and genres, debounced saving, and key handling.
 */
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "metadata/TMDBService.h"

#include "FakeTMDB.h"
#include "ManualTimers.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a minimal movie item. The id defaults to "movie-1", so two lookups by name alone share an
// id unless the caller passes another, as the shared-request test does with "movie-2".
MediaItem movie(const QString &name, const QString &id = QStringLiteral("movie-1"))
{
    MediaItem item;
    item.id = id;
    item.name = name;
    item.kind = MediaKind::movie;
    return item;
}

// Reuses movie() so the name goes through the same path, then changes only the kind and the fixed
// id "series-1".
MediaItem series(const QString &name)
{
    MediaItem item = movie(name, QStringLiteral("series-1"));
    item.kind = MediaKind::series;
    return item;
}

// Spins the event loop in slices of up to 20 ms until the future finishes or ms milliseconds pass.
// It returns whether the future finished, so QVERIFY(settle(...)) fails on a timeout instead of
// blocking forever in result().
template <typename T> bool settle(const QFuture<T> &future, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return future.isFinished();
}

// Same loop as settle for any predicate. The condition is checked once more after the loop, so a
// condition that turned true during the last slice still counts.
bool waitFor(const std::function<bool()> &condition, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Keychain backend that fails every write and remove and never finds anything, for the test where
// the key can't be stored.
class RefusingKeychain final : public KeychainBackend
{
public:
    bool write(const QString &, const QByteArray &) override { return false; }
    std::optional<QByteArray> read(const QString &) override { return std::nullopt; }
    bool remove(const QString &) override { return false; }
};

// Filled by captureLog while it is installed as the Qt message handler; it keeps only the text and
// drops the type and context.
QStringList capturedLog;
void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedLog.append(message);
}

// Returns an empty object when the file can't be opened, and also when it isn't valid JSON, since
// a null QJsonDocument yields an empty object().
QJsonObject readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Builds one cache entry as compact JSON. detailsVersion is left out when version is nullopt. For
// example, titleJson(12313, true, 3, {"Drama"}) gives id 12313, complete true, detailsVersion 3
// and genres ["Drama"], with empty cast and directors.
QByteArray titleJson(qint64 id, bool complete, std::optional<int> version, const QStringList &genres = {})
{
    QJsonObject title { { "id", id }, { "isSeries", false }, { "title", "T" }, { "genres", QJsonArray::fromStringList(genres) },
                        { "cast", QJsonArray() }, { "directors", QJsonArray() }, { "complete", complete } };
    if (version)
        title.insert("detailsVersion", *version);
    return QJsonDocument(title).toJson(QJsonDocument::Compact);
}

} // namespace

class TMDBServiceTest : public QObject
{
    Q_OBJECT

private:
    // Replaced in each init, so every test starts with no cache file.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<FakeTMDB> m_fake;
    // Shared with Keychain::setBackend, so the test reads and writes the same store the service
    // uses.
    std::shared_ptr<MemoryKeychain> m_keychain;
    // Records every timer the service creates through the factory, so tests can fire them and read
    // starts and lastDelay.
    ManualTimers m_timers;

    // Passes the cache folder, the timer factory and an optional write sink (empty by default),
    // then points the API base, the image base and TLS at the fake before any lookup is issued.
    std::unique_ptr<TMDBService> makeService(LatestWinsWriter::Sink sink = {})
    {
        auto service = std::make_unique<TMDBService>(TMDBService::Options { m_folder->path(), m_timers.factory(), std::move(sink) });
        service->requests().setBasesForTesting(m_fake->apiBase(), m_fake->imageBase(), m_fake->tls());
        return service;
    }
    // Writes raw bytes to tmdb-cache.json. Tests call it before makeService so the new service
    // loads them. A failed QVERIFY only returns from this helper.
    void writeCache(const QByteArray &json)
    {
        QFile file(m_folder->path() + QStringLiteral("/tmdb-cache.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json);
    }
    // Fires every timer the service made, then waits for the writes, so the save has finished
    // before the test reads the file.
    void fireSave(TMDBService &service)
    {
        for (ManualTimer *timer : m_timers.made)
            timer->fire();
        service.waitForWrites();
    }

private Q_SLOTS:
    // Spanish is the default language, so the expected messages and the es-MX query item match.
    // Storing the valid key lets makeService start with a key. Clearing made keeps timer counts to
    // this test only.
    void init()
    {
        Localized::setCurrent(AppLanguage::spanish);
        m_folder = std::make_unique<QTemporaryDir>();
        m_fake = std::make_unique<FakeTMDB>();
        QVERIFY(m_fake->start());
        m_keychain = std::make_shared<MemoryKeychain>();
        m_keychain->write(QString::fromLatin1(TMDBService::keyAccount), FakeTMDB::validKey);
        Keychain::setBackend(m_keychain);
        m_timers.made.clear();
    }
    // Detaches the shared keychain and stops the fake. The temporary folder lives on until the
    // next init replaces it.
    void cleanup()
    {
        Keychain::setBackend(nullptr);
        m_fake.reset();
    }

    void searchSendsTheLanguageAndKeyLast()
    {
        auto service = makeService();
        QVERIFY(service->hasKey());
        QFuture<std::optional<TMDBTitle>> found = service->basic(movie(QStringLiteral("El club (1999) [4K]")));
        QVERIFY(settle(found));
        QVERIFY(found.result());
        QCOMPARE(found.result()->id, 550);
        QCOMPARE(found.result()->poster->host(), QStringLiteral("127.0.0.1"));
        const QList<RecordedRequest> requests = m_fake->requestsTo(QStringLiteral("/3/search/movie"));
        QCOMPARE(requests.size(), 1);
        const QUrlQuery query = requests.first().query;
        QCOMPARE(query.queryItemValue("query"), QStringLiteral("El club"));
        QCOMPARE(query.queryItemValue("language"), QStringLiteral("es-MX"));
        QCOMPARE(query.queryItemValue("include_adult"), QStringLiteral("false"));
        QCOMPARE(query.queryItemValue("year"), QStringLiteral("1999"));
        QCOMPARE(query.queryItems().last().first, QStringLiteral("api_key"));
        QCOMPARE(requests.first().header("accept"), QByteArray("application/json"));
        QCOMPARE(service->cached(movie(QStringLiteral("El club (1999) [4K]"))), found.result());
    }

    // English maps to en-US and to the video languages "en,en,null". full() asks for details of id
    // 550, the id the fake's search returns, with credits and videos appended in one request.
    void detailsSendTheVideoLanguages()
    {
        Localized::setCurrent(AppLanguage::english);
        auto service = makeService();
        QFuture<std::optional<TMDBTitle>> found = service->full(movie(QStringLiteral("Cristal")));
        QVERIFY(settle(found));
        QVERIFY(found.result() && found.result()->complete);
        const QList<RecordedRequest> details = m_fake->requestsTo(QStringLiteral("/3/movie/550"));
        QCOMPARE(details.size(), 1);
        QCOMPARE(details.first().query.queryItemValue("language"), QStringLiteral("en-US"));
        QCOMPARE(details.first().query.queryItemValue("include_video_language"), QStringLiteral("en,en,null"));
        QCOMPARE(details.first().query.queryItemValue("append_to_response"), QStringLiteral("credits,videos"));
    }

    // yearItem names the query item that carries the year: "year" for movies,
    // "first_air_date_year" for series. The row with no year in its name has no retry to check.
    void emptySearchWithAYearIsRetriedOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isSeries");
        QTest::addColumn<QString>("yearItem"); // empty: no year sent
        QTest::newRow("movie with year") << "Niebla 2003" << false << "year";
        QTest::newRow("series with year") << "Niebla 2003" << true << "first_air_date_year";
        QTest::newRow("no year") << "Niebla" << false << "";
    }
    // Every search here answers with no results. With a year, the search is sent again without it,
    // for 2 requests in all. With no year there is 1. A second lookup of the same name adds no
    // request, so the miss was remembered.
    void emptySearchWithAYearIsRetriedOnce()
    {
        QFETCH(QString, name);
        QFETCH(bool, isSeries);
        QFETCH(QString, yearItem);
        const QString path = isSeries ? QStringLiteral("/3/search/tv") : QStringLiteral("/3/search/movie");
        m_fake->answer(path, TestResponse::json(R"({"results":[]})"));
        auto service = makeService();
        QFuture<std::optional<TMDBTitle>> found = service->basic(isSeries ? series(name) : movie(name));
        QVERIFY(settle(found));
        QVERIFY(!found.result());
        const QList<RecordedRequest> requests = m_fake->requestsTo(path);
        QCOMPARE(requests.size(), yearItem.isEmpty() ? 1 : 2);
        if (!yearItem.isEmpty()) {
            QCOMPARE(requests.at(0).query.queryItemValue(yearItem), QStringLiteral("2003"));
            QVERIFY(!requests.at(1).query.hasQueryItem(yearItem));
        }
        // A miss: asked no more.
        QVERIFY(settle(service->basic(isSeries ? series(name) : movie(name))));
        QCOMPARE(m_fake->requestsTo(path).size(), requests.size());
    }

    // Rows cover refused key, not found, server error, an empty 204 body, and a 200 whose id is a
    // string where a number is expected.
    void failuresFreeTheirSlot_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("401") << 401 << QByteArray("{}");
        QTest::newRow("404") << 404 << QByteArray("{}");
        QTest::newRow("500") << 500 << QByteArray("{}");
        QTest::newRow("204") << 204 << QByteArray();
        QTest::newRow("wrong type") << 200 << QByteArray(R"({"results":[{"id":"550"}]})");
    }
    // Every failure must finish with no title and leave nothing running or waiting. Only 401 drops
    // the key and emits hasKeyChanged once. The other failures are not stored as misses, so asking
    // again sends a second search.
    void failuresFreeTheirSlot()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_fake->answer(QStringLiteral("/3/search/movie"), TestResponse::json(body, status));
        auto service = makeService();
        QSignalSpy keyChanges(service.get(), &TMDBService::hasKeyChanged);
        QFuture<std::optional<TMDBTitle>> found = service->basic(movie(QStringLiteral("Ruido")));
        QVERIFY(settle(found));
        QVERIFY(!found.result());
        QCOMPARE(service->requests().running(), 0);
        QCOMPARE(service->requests().waiting(), 0);
        // Nothing remembered: a failure is no miss.
        QCOMPARE(service->hasKey(), status != 401);
        QCOMPARE(keyChanges.size(), status == 401 ? 1 : 0);
        if (status != 401) {
            QVERIFY(settle(service->basic(movie(QStringLiteral("Ruido")))));
            QCOMPARE(m_fake->requestsTo(QStringLiteral("/3/search/movie")).size(), 2);
        }
    }

    // Three failures in a row: a 500, truncated JSON, and a transfer to port 1 of the loopback
    // host. The handler is restored before the checks so a failing QVERIFY can't leave it
    // installed. At least one line must be logged, and no line may contain the key or the host
    // address.
    void transferFailureReportsNoAddress()
    {
        capturedLog.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureLog);
        auto service = makeService();
        m_fake->answer(QStringLiteral("/3/search/movie"), TestResponse::json("{}", 500));
        QVERIFY(settle(service->basic(movie(QStringLiteral("Eco")))));
        m_fake->answer(QStringLiteral("/3/search/movie"), TestResponse::json("{"));
        QVERIFY(settle(service->basic(movie(QStringLiteral("Eco")))));
        // A server that is gone: a transfer failure.
        service->requests().setBasesForTesting(QUrl(QStringLiteral("https://127.0.0.1:1/3")), m_fake->imageBase(), m_fake->tls());
        QVERIFY(settle(service->basic(movie(QStringLiteral("Eco")))));
        qInstallMessageHandler(previous);
        QVERIFY(!capturedLog.isEmpty());
        for (const QString &line : std::as_const(capturedLog)) {
            QVERIFY2(!line.contains(QLatin1String(FakeTMDB::validKey)), qPrintable(line));
            QVERIFY2(!line.contains(QLatin1String("127.0.0.1")), qPrintable(line));
        }
    }

    // A plain TestServer with no TLS serves as both bases. The lookup still finishes, but the
    // server must get no request and nothing may stay running.
    void plainHttpIsRefused()
    {
        TestServer plain;
        QVERIFY(plain.start());
        auto service = makeService();
        service->requests().setBasesForTesting(plain.url(QStringLiteral("/3")), plain.baseUrl(), m_fake->tls());
        QVERIFY(settle(service->basic(movie(QStringLiteral("Eco")))));
        QCOMPARE(plain.requests().size(), 0);
        QCOMPARE(service->requests().running(), 0);
    }

    // The fake holds six searches, but only four reach it while two wait. Releasing one held
    // search lets exactly one more start, and it is "Película E", the fifth queued, so waiting
    // requests start in arrival order. The loop releases the rest and checks that running never
    // goes above four.
    void fourRequestsAtOnceInArrivalOrder()
    {
        m_fake->setHolding(true);
        auto service = makeService();
        QList<QFuture<std::optional<TMDBTitle>>> lookups;
        for (int i = 0; i < 6; ++i)
            lookups.append(service->basic(movie(QStringLiteral("Película %1").arg(QChar(u'A' + i)))));
        QVERIFY(waitFor([&] { return m_fake->server().heldCount() == 4; }));
        QCOMPARE(service->requests().running(), 4);
        QCOMPARE(service->requests().waiting(), 2);
        QVERIFY(m_fake->server().releaseHeld(QStringLiteral("/3/search/movie")));
        QVERIFY(waitFor([&] { return m_fake->requestsTo(QStringLiteral("/3/search/movie")).size() == 5; }));
        QCOMPARE(m_fake->requestsTo(QStringLiteral("/3/search/movie")).last().query.queryItemValue("query"), QStringLiteral("Película E"));
        QCOMPARE(service->requests().running(), 4);
        m_fake->setHolding(false);
        while (m_fake->server().heldCount() > 0 || m_fake->requestsTo(QStringLiteral("/3/search/movie")).size() < 6) {
            m_fake->server().releaseHeld(QStringLiteral("/3/search/movie"));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QVERIFY(service->requests().running() <= 4);
        }
        for (const auto &lookup : lookups)
            QVERIFY(settle(lookup));
        QCOMPARE(service->requests().running(), 0);
        QCOMPARE(service->requests().waiting(), 0);
    }

    // Two items with the same name but different ids share one search. Cancelling the first future
    // doesn't stop the second, and only one title is stored. Two simultaneous requests for season
    // 1 of 1399 also share one request, and a later call is answered from the cache with no new
    // request.
    void simultaneousLookupsShareOneRequest()
    {
        auto service = makeService();
        QFuture<std::optional<TMDBTitle>> first = service->basic(movie(QStringLiteral("Cristal")));
        QFuture<std::optional<TMDBTitle>> second = service->basic(movie(QStringLiteral("Cristal"), QStringLiteral("movie-2")));
        first.cancel(); // a caller that goes away stops nobody else
        QVERIFY(settle(second));
        QCOMPARE(m_fake->requestsTo(QStringLiteral("/3/search/movie")).size(), 1);
        QVERIFY(second.result());
        QCOMPARE(service->titleCount(), 1);

        QFuture<TMDBService::Episodes> seasonA = service->episodes(1399, 1);
        QFuture<TMDBService::Episodes> seasonB = service->episodes(1399, 1);
        QVERIFY(settle(seasonA) && settle(seasonB));
        QCOMPARE(seasonA.result().size(), 10);
        QCOMPARE(seasonB.result(), seasonA.result());
        QCOMPARE(m_fake->requestsTo(QStringLiteral("/3/tv/1399/season/1")).size(), 1);
        QVERIFY(settle(service->episodes(1399, 1)));
        QCOMPARE(m_fake->requestsTo(QStringLiteral("/3/tv/1399/season/1")).size(), 1);
    }

    // Season 1 answers null and season 2 answers 500. Both give no episodes and are not stored, so
    // each asked twice reaches the fake twice. Season 3 repeats episode number 1; the result keyed
    // by episode number keeps "a", the first.
    void seasonThatIsNullOrFailsIsNotStored()
    {
        auto service = makeService();
        m_fake->answer(QStringLiteral("/3/tv/7/season/1"), TestResponse::json("null"));
        m_fake->answer(QStringLiteral("/3/tv/7/season/2"), TestResponse::json("{}", 500));
        m_fake->answer(QStringLiteral("/3/tv/7/season/3"), TestResponse::json(R"({"episodes":[{"episode_number":1,"name":"a"},{"episode_number":1,"name":"b"}]})"));
        for (int season = 1; season <= 2; ++season) {
            QFuture<TMDBService::Episodes> episodes = service->episodes(7, season);
            QVERIFY(settle(episodes));
            QVERIFY(episodes.result().isEmpty());
            QVERIFY(settle(service->episodes(7, season)));
            QCOMPARE(m_fake->requestsTo(QStringLiteral("/3/tv/7/season/%1").arg(season)).size(), 2);
        }
        QFuture<TMDBService::Episodes> twice = service->episodes(7, 3);
        QVERIFY(settle(twice));
        QCOMPARE(twice.result().value(1).name, QStringLiteral("a"));
    }

    // The miss is saved under "movie|desconocida|": kind, lowercased name and an empty last field.
    // A new service loads it and sends no search. clearCache removes the file once the writes
    // finish and forgets the miss, so the next lookup searches again.
    void aMissSurvivesANewService()
    {
        m_fake->answer(QStringLiteral("/3/search/movie"), TestResponse::json(R"({"results":[]})"));
        {
            auto service = makeService();
            QVERIFY(settle(service->basic(movie(QStringLiteral("Desconocida")))));
            fireSave(*service);
        }
        QVERIFY(readFile(m_folder->path() + "/tmdb-cache.json").value("misses").toArray().contains(QStringLiteral("movie|desconocida|")));
        auto again = makeService();
        QVERIFY(settle(again->basic(movie(QStringLiteral("Desconocida")))));
        QCOMPARE(m_fake->requestsTo(QStringLiteral("/3/search/movie")).size(), 1);

        again->clearCache();
        again->waitForWrites();
        QVERIFY(!QFile::exists(again->cacheFilePath()));
        QVERIFY(settle(again->basic(movie(QStringLiteral("Desconocida")))));
        QCOMPARE(m_fake->requestsTo(QStringLiteral("/3/search/movie")).size(), 2);
    }

    // The sink removes the file for empty bytes. For any other bytes it signals entered, then
    // blocks until proceed. The test fires the save, waits until the write is inside the sink,
    // clears the cache, then lets the write go on. Exactly one write with content runs, and no
    // file is left after it.
    void clearingDuringAHeldWriteLeavesNoFile()
    {
        auto entered = std::make_shared<QSemaphore>();
        auto proceed = std::make_shared<QSemaphore>();
        auto writes = std::make_shared<std::atomic<int>>(0);
        auto service = makeService([entered, proceed, writes](const QString &path, const QByteArray &bytes) {
            if (bytes.isEmpty()) {
                QFile::remove(path);
                return true;
            }
            entered->release();
            proceed->acquire();
            ++*writes;
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        });
        QVERIFY(settle(service->basic(movie(QStringLiteral("Cristal")))));
        for (ManualTimer *timer : m_timers.made)
            timer->fire();
        QVERIFY(entered->tryAcquire(1, 5000));
        service->clearCache();
        proceed->release();
        service->waitForWrites();
        QCOMPARE(writes->load(), 1);
        QVERIFY(!QFile::exists(service->cacheFilePath()));
    }

    // Stored complete titles with detailsVersion 3 are trusted. A complete title with version 2,
    // or a basic one, gets its details asked again once.
    void completeTitlesAreNotAskedAgain_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("detailsRequests");
        QTest::newRow("version 3") << titleJson(12313, true, 3, { "Drama" }) << 0;
        QTest::newRow("version 2") << titleJson(12313, true, 2, { "Drama" }) << 1;
        QTest::newRow("basic") << titleJson(12313, false, std::nullopt) << 1;
    }
    // Only the cache is used to find the title, so no search is sent. Refetched details add
    // "Adventure" ahead of "Drama". Genres are recorded under the item id movie-77 with one
    // itemGenresChanged. A second full() with the same genres emits nothing and doesn't restart
    // the save timer.
    void completeTitlesAreNotAskedAgain()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, detailsRequests);
        writeCache(R"({"titles":{"movie|cristal|":)" + stored + R"(},"misses":[],"seasons":{}})");
        auto service = makeService();
        QSignalSpy genreChanges(service.get(), &TMDBService::itemGenresChanged);
        QFuture<std::optional<TMDBTitle>> found = service->full(movie(QStringLiteral("Cristal"), QStringLiteral("movie-77")));
        QVERIFY(settle(found));
        QCOMPARE(m_fake->requestsTo(QStringLiteral("/3/movie/12313")).size(), detailsRequests);
        QCOMPARE(m_fake->requestsTo(QStringLiteral("/3/search/movie")).size(), 0);
        QVERIFY(found.result()->complete);
        const QStringList expected = detailsRequests ? QStringList { "Adventure", "Drama" } : QStringList { "Drama" };
        QCOMPARE(service->itemGenres().value(QStringLiteral("movie-77")), expected);
        QCOMPARE(genreChanges.size(), 1);
        // The same genres again: no change, no save.
        const int starts = m_timers.made.front()->starts;
        QVERIFY(settle(service->full(movie(QStringLiteral("Cristal"), QStringLiteral("movie-77")))));
        QCOMPARE(genreChanges.size(), 1);
        QCOMPARE(m_timers.made.front()->starts, starts);
    }

    // When details fail, full() returns the basic title with complete false, and no genres are
    // recorded. Details that arrive with an empty genre list also record none.
    void genresOnlyFromCompleteTitles()
    {
        m_fake->answer(QStringLiteral("/3/movie/550"), TestResponse::json("{}", 500));
        auto service = makeService();
        QFuture<std::optional<TMDBTitle>> found = service->full(movie(QStringLiteral("Cristal")));
        QVERIFY(settle(found));
        QVERIFY(found.result() && !found.result()->complete); // the basic title
        QVERIFY(service->itemGenres().isEmpty());
        m_fake->answer(QStringLiteral("/3/movie/550"), TestResponse::json(R"({"id":550,"genres":[]})"));
        QVERIFY(settle(service->full(movie(QStringLiteral("Cristal")))));
        QVERIFY(service->itemGenres().isEmpty());
    }

    // 6001 titles are one more than 6000. They all load, but the save after a lookup writes no
    // titles while keeping the one miss, the season "1|1" and an itemGenres key. The file must not
    // be readable by group or others.
    void moreThan6000TitlesEmptyTheTitles()
    {
        QByteArray titles;
        for (int i = 0; i < 6001; ++i)
            titles += (i ? "," : "") + QByteArray("\"movie|t") + QByteArray::number(i) + "|\":" + titleJson(i, false, std::nullopt);
        writeCache("{\"titles\":{" + titles + R"(},"misses":["movie|x y|"],"seasons":{"1|1":[]})" + "}");
        auto service = makeService();
        QCOMPARE(service->titleCount(), 6001);
        QVERIFY(settle(service->basic(movie(QStringLiteral("Cristal")))));
        fireSave(*service);
        QCOMPARE(service->titleCount(), 0);
        const QJsonObject file = readFile(service->cacheFilePath());
        QVERIFY(file.value("titles").toObject().isEmpty());
        QCOMPARE(file.value("misses").toArray().size(), 1);
        QVERIFY(file.value("seasons").toObject().contains("1|1"));
        QVERIFY(file.contains("itemGenres"));
        QCOMPARE(QFile::permissions(service->cacheFilePath()) & (QFile::ReadOther | QFile::ReadGroup), QFileDevice::Permissions());
    }

    // A file without itemGenres still loads its title. A missing misses list, a string id, or text
    // that isn't JSON each give no titles.
    void cacheFileShapes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("titles");
        QTest::newRow("no itemGenres") << QByteArray(R"({"titles":{"movie|a|":)" + titleJson(1, false, std::nullopt) + R"(},"misses":[],"seasons":{}})") << 1;
        QTest::newRow("no misses") << QByteArray(R"({"titles":{"movie|a|":)" + titleJson(1, false, std::nullopt) + R"(},"seasons":{}})") << 0;
        QTest::newRow("wrong type inside") << QByteArray(R"({"titles":{"movie|a|":{"id":"1"}},"misses":[],"seasons":{}})") << 0;
        QTest::newRow("not JSON") << QByteArray("{") << 0;
    }
    void cacheFileShapes()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, titles);
        writeCache(json);
        auto service = makeService();
        QCOMPARE(service->titleCount(), titles);
        QVERIFY(service->itemGenres().isEmpty());
    }

    // Ten lookups restart the same single timer ten times with a 2000 ms delay. Nothing is written
    // until it fires, and then there is exactly one write.
    void aBurstOfChangesIsOneWrite()
    {
        auto writes = std::make_shared<std::atomic<int>>(0);
        auto service = makeService([writes](const QString &, const QByteArray &) {
            ++*writes;
            return true;
        });
        for (int i = 0; i < 10; ++i)
            QVERIFY(settle(service->basic(movie(QStringLiteral("Título %1").arg(i)))));
        QCOMPARE(m_timers.made.size(), size_t(1));
        QCOMPARE(m_timers.made.front()->starts, 10);
        QCOMPARE(m_timers.made.front()->lastDelay, std::chrono::milliseconds(2000));
        QCOMPARE(writes->load(), 0);
        fireSave(*service);
        QCOMPARE(writes->load(), 1);
    }

    // Without a key, basic() returns an already finished future with no title, and episodes() is
    // empty at once. full() also finishes, and the fake never sees an API request.
    void withoutAKeyNothingIsAsked()
    {
        m_keychain->remove(QString::fromLatin1(TMDBService::keyAccount));
        auto service = makeService();
        QVERIFY(!service->hasKey());
        QFuture<std::optional<TMDBTitle>> found = service->basic(movie(QStringLiteral("Cristal")));
        QVERIFY(found.isFinished() && !found.result());
        QVERIFY(service->episodes(1399, 1).result().isEmpty());
        QVERIFY(settle(service->full(movie(QStringLiteral("Cristal")))));
        QCOMPARE(m_fake->apiRequestCount(), 0);
    }

    // A blank key is rejected with a message and no request. The fake refuses the all-f key, which
    // is then neither stored nor used. The valid key padded with spaces and a newline is trimmed
    // and stored exactly. Each of the two non-blank attempts asks /3/configuration once.
    // hasKeyChanged fires only when the state flips: once on saving and once on removeKey.
    void settingTheKey()
    {
        m_keychain->remove(QString::fromLatin1(TMDBService::keyAccount));
        auto service = makeService();
        QSignalSpy keyChanges(service.get(), &TMDBService::hasKeyChanged);

        QFuture<TMDBService::KeyOutcome> empty = service->setKey(QStringLiteral("   "));
        QCOMPARE(empty.result().message, QStringLiteral("Pega la clave primero."));
        QCOMPARE(m_fake->apiRequestCount(), 0);

        QFuture<TMDBService::KeyOutcome> wrong = service->setKey(QStringLiteral("ffffffffffffffffffffffffffffffff"));
        QVERIFY(settle(wrong));
        QVERIFY(!wrong.result().saved);
        QCOMPARE(wrong.result().message, QStringLiteral("TMDB no acepta esa clave. Revisa que la copiaste entera."));
        QVERIFY(!m_keychain->read(QString::fromLatin1(TMDBService::keyAccount)));
        QVERIFY(!service->hasKey());

        QFuture<TMDBService::KeyOutcome> right = service->setKey(QStringLiteral("  %1\n").arg(QLatin1String(FakeTMDB::validKey)));
        QVERIFY(settle(right));
        QVERIFY(right.result().saved);
        QCOMPARE(right.result().message, QStringLiteral("Clave guardada. Las fichas ya se completan con TMDB."));
        QCOMPARE(m_fake->requestsTo(QStringLiteral("/3/configuration")).size(), 2);
        QCOMPARE(m_keychain->read(QString::fromLatin1(TMDBService::keyAccount)), QByteArray(FakeTMDB::validKey));
        QVERIFY(service->hasKey());
        QCOMPARE(keyChanges.size(), 1);
        QVERIFY(settle(service->basic(movie(QStringLiteral("Cristal")))));
        QCOMPARE(m_fake->requestsTo(QStringLiteral("/3/search/movie")).size(), 1);

        service->removeKey();
        QVERIFY(!service->hasKey());
        QCOMPARE(keyChanges.size(), 2);
        QVERIFY(!m_keychain->read(QString::fromLatin1(TMDBService::keyAccount)));
    }

    // The stored all-f key is one the fake refuses. A search sent with it is held, the valid key
    // is set, and only then is the held search released and refused. hasKey must stay true, and
    // the next search must carry the new key.
    void aLateRefusalOfAReplacedKeyKeepsTheNewOne()
    {
        m_keychain->write(QString::fromLatin1(TMDBService::keyAccount), "ffffffffffffffffffffffffffffffff");
        auto service = makeService();
        QVERIFY(service->hasKey());
        m_fake->setHolding(true);
        QFuture<std::optional<TMDBTitle>> old = service->basic(movie(QStringLiteral("Cristal")));
        QVERIFY(waitFor([&] { return m_fake->server().heldCount() == 1; }));
        m_fake->setHolding(false);
        QFuture<TMDBService::KeyOutcome> outcome = service->setKey(QLatin1String(FakeTMDB::validKey));
        QVERIFY(settle(outcome));
        QVERIFY(outcome.result().saved);
        // The request that went with the old key is refused only now.
        QVERIFY(m_fake->server().releaseHeld(QStringLiteral("/3/search/movie")));
        QVERIFY(settle(old));
        QVERIFY(service->hasKey());
        QVERIFY(settle(service->basic(movie(QStringLiteral("Cristal")))));
        QCOMPARE(m_fake->requestsTo(QStringLiteral("/3/search/movie")).last().query.queryItemValue(QStringLiteral("api_key")),
                 QLatin1String(FakeTMDB::validKey));
    }

    // The keychain refuses the write, yet setKey reports saved with a message about the keychain.
    // The key stays in use for this service, so a search is sent.
    void aRefusingKeyringKeepsTheKeyForThisRun()
    {
        Keychain::setBackend(std::make_shared<RefusingKeychain>());
        auto service = makeService();
        QFuture<TMDBService::KeyOutcome> outcome = service->setKey(QLatin1String(FakeTMDB::validKey));
        QVERIFY(settle(outcome));
        QVERIFY(outcome.result().saved);
        QVERIFY(outcome.result().message.contains(QLatin1String("llavero")));
        QVERIFY(service->hasKey());
        QVERIFY(settle(service->basic(movie(QStringLiteral("Cristal")))));
        QCOMPARE(m_fake->requestsTo(QStringLiteral("/3/search/movie")).size(), 1);
    }
};

// Creates a QCoreApplication without a GUI, which the processEvents loops in settle and waitFor
// need.
QTEST_GUILESS_MAIN(TMDBServiceTest)
#include "tst_tmdbservice.moc"
