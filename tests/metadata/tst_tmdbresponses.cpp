/*
 * Tests the TMDB layer. It decodes raw JSON bodies into search, details and season responses, then
 * maps those responses into the app's TMDBTitle and TMDBEpisode records with full image addresses.
 * Corpus files from the test environment cover real response shapes, while inline bodies cover
 * fallbacks, limits and strict type checking. Further slots check trailer ranking, image address
 * building, localized error texts, and the request language chosen when the system reports no
 * languages.
 */
#include "foundation/Localized.h"
#include "metadata/TMDBRequests.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QTest>

using namespace TMDBResponses;

namespace {

// Base for every mapped image address; the mapper appends /t/p/, the size and the image path to
// it.
const QUrl imageBase(QStringLiteral("https://image.tmdb.org"));

// Reads a recorded response from the tmdb folder of the test corpus; a missing file aborts the
// whole test run through qFatal rather than failing a single slot.
QByteArray corpus(const QString &name)
{
    QFile file(corpusPath(QStringLiteral("tmdb/") + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing corpus file");
    return file.readAll();
}

// Builds a video for ranking; by default it is unofficial and its site is YouTube spelled with
// that exact case.
Video video(const QString &key, const QString &type, const QString &language, bool official = false,
            const QString &site = QStringLiteral("YouTube"))
{
    Video v;
    v.key = key;
    v.type = type;
    v.iso6391 = language;
    v.official = official;
    v.site = site;
    return v;
}

} // namespace

class TMDBResponsesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void movieSearchTakesTheFirstHit()
    {
        const std::optional<SearchResponse> response = decodeSearch(corpus(QStringLiteral("search_movie.json")));
        QVERIFY(response);
        // The corpus page holds 20 results and searchRecord keeps only the first; the query
        // carries the key, the fallback title, no year and the series flag.
        QCOMPARE(response->results.size(), 20);
        const TitleKey::Query query { QStringLiteral("movie|fight club|"), QStringLiteral("Fight Club"), std::nullopt, false };
        const std::optional<TMDBTitle> title = TMDBMapping::searchRecord(*response, query, imageBase);
        QVERIFY(title);
        QCOMPARE(title->id, 550);
        QCOMPARE(title->title, QStringLiteral("Fight Club"));
        QCOMPARE(title->year, QStringLiteral("1999"));
        QCOMPARE(title->rating, 8.433);
        QCOMPARE(title->poster, QUrl(QStringLiteral("https://image.tmdb.org/t/p/w500/pB8BM7pdSp6B6Ih7QZ4DrQ3PmJK.jpg")));
        QCOMPARE(title->backdrop, QUrl(QStringLiteral("https://image.tmdb.org/t/p/w1280/hZkgoQYus5vegHoetLkCJzb17zJ.jpg")));
        // A search hit is marked incomplete and has no genres, cast, details version or vote count
        // until its details are fetched.
        QVERIFY(!title->complete);
        QVERIFY(title->genres.isEmpty() && title->cast.isEmpty() && !title->detailsVersion && !title->voteCount);
    }

    void seriesSearchReadsNameAndFirstAirDate()
    {
        const std::optional<SearchResponse> response = decodeSearch(corpus(QStringLiteral("search_tv.json")));
        QVERIFY(response);
        const TitleKey::Query query { QStringLiteral("tv|breaking bad|"), QStringLiteral("Breaking Bad"), std::nullopt, true };
        const std::optional<TMDBTitle> title = TMDBMapping::searchRecord(*response, query, imageBase);
        QVERIFY(title);
        QCOMPARE(title->title, QStringLiteral("Breaking Bad"));
        QCOMPARE(title->year, QStringLiteral("2008"));
        QVERIFY(title->isSeries);
    }

    void searchFallbacks()
    {
        // The first result has no title, a blank overview, an empty release date and a first air
        // date; the second result is never reached.
        const QByteArray body = "{\"results\":[{\"id\":1,\"overview\":\" \\n \",\"release_date\":\"\","
                               "\"first_air_date\":\"2008-01-20\"},{\"id\":2,\"title\":\"Better\"}]}";
        const std::optional<SearchResponse> response = decodeSearch(body);
        QVERIFY(response);
        const TitleKey::Query query { QStringLiteral("movie|sombra|"), QStringLiteral("Sombra"), std::nullopt, false };
        const std::optional<TMDBTitle> title = TMDBMapping::searchRecord(*response, query, imageBase);
        QCOMPARE(title->id, 1);
        // A missing title falls back to the query's title, and an overview of only whitespace
        // becomes absent.
        QCOMPARE(title->title, QStringLiteral("Sombra"));
        QVERIFY(!title->overview);
        QCOMPARE(title->year, QString()); // a present empty date wins over the first air date
        // An empty results list maps to no record.
        QVERIFY(!TMDBMapping::searchRecord(*decodeSearch(R"({"results":[]})"), query, imageBase));
    }

    void movieDetailsFromTheCorpus()
    {
        Localized::setCurrent(AppLanguage::spanish);
        const std::optional<DetailsResponse> response = decodeDetails(corpus(QStringLiteral("movies_details_with_append_to_response.json")));
        QVERIFY(response);
        // The false second argument selects movie handling; the same body mapped as a series
        // handles directors differently, as seriesWithoutCredits shows.
        const TMDBTitle title = TMDBMapping::detailsRecord(*response, false, imageBase, true);
        QCOMPARE(title.id, 12313);
        QCOMPARE(title.cast.size(), 15); // of 25
        QCOMPARE(title.cast.first().name, QStringLiteral("Dana Vávrová"));
        QCOMPARE(title.cast.first().character, QStringLiteral("Susanne"));
        QCOMPARE(title.cast.first().photo, QUrl(QStringLiteral("https://image.tmdb.org/t/p/w185/wH1wu9Ld0px9a903uKTuBSUtca0.jpg")));
        QCOMPARE(title.cast.last().name, QStringLiteral("Jürgen Schornagel"));
        QCOMPARE(title.directors, QStringList { QStringLiteral("Joseph Vilsmaier") }); // not "Director of Photography"
        QVERIFY(!title.tagline); // sent empty
        QCOMPARE(title.runtime, 92);
        QCOMPARE(title.year, QStringLiteral("2004"));
        QCOMPARE(title.genres, (QStringList { QStringLiteral("Adventure"), QStringLiteral("Drama") }));
        QCOMPARE(title.voteCount, 5);
        // Only one video in this corpus qualifies, and trailerKey is the first entry of
        // trailerKeys.
        QCOMPARE(title.trailerKeys, QStringList { QStringLiteral("LgZ2MDuJvhc") });
        QCOMPARE(title.trailerKey, QStringLiteral("LgZ2MDuJvhc"));
        QVERIFY(title.complete);
        QCOMPARE(title.detailsVersion, 3);
    }

    void seriesDetailsFromTheCorpus()
    {
        const std::optional<DetailsResponse> response = decodeDetails(corpus(QStringLiteral("tv_series_details_with_append_to_response.json")));
        QVERIFY(response);
        // Here the series directors are the show's creators.
        const TMDBTitle title = TMDBMapping::detailsRecord(*response, true, imageBase, false);
        QCOMPARE(title.title, QStringLiteral("Game of Thrones"));
        QCOMPARE(title.directors, (QStringList { QStringLiteral("David Benioff"), QStringLiteral("D.B. Weiss") }));
        QCOMPARE(title.runtime, 60); // from episode_run_time
        QCOMPARE(title.tagline, QStringLiteral("Winter Is Coming"));
        QCOMPARE(title.year, QStringLiteral("2011"));
        // Trailers before the teaser; the opening credits are no trailer.
        QCOMPARE(title.trailerKeys, (QStringList { QStringLiteral("b4doITNi2RE"), QStringLiteral("5KZ3MKraNKY"),
                                                   QStringLiteral("WZ2v5eMlcrY"), QStringLiteral("jFs3yGdvGyw") }));
    }

    void seriesWithoutCredits()
    {
        const std::optional<DetailsResponse> response = decodeDetails(corpus(QStringLiteral("tv_series_details.json")));
        QVERIFY(response);
        // Without credits the cast is empty and no trailer is found, yet two directors are still
        // mapped; the same body mapped as a movie has no directors.
        const TMDBTitle title = TMDBMapping::detailsRecord(*response, true, imageBase, true);
        QVERIFY(title.cast.isEmpty());
        QCOMPARE(title.directors.size(), 2);
        QVERIFY(!title.trailerKey);
        QCOMPARE(title.trailerKeys, QStringList());
        const TMDBTitle asMovie = TMDBMapping::detailsRecord(*response, false, imageBase, true);
        QVERIFY(asMovie.directors.isEmpty());
    }

    void detailsEdgeShapes()
    {
        QByteArray crew;
        // Five crew entries whose job is exactly Director, placed after one with a lower-case
        // director and one with no job.
        for (int i = 0; i < 5; ++i)
            crew += QByteArray(i ? "," : "") + "{\"name\":\"D" + QByteArray::number(i) + "\",\"job\":\"Director\"}";
        const QByteArray body = R"({"id":5,"runtime":null,"episode_run_time":[],"credits":{"crew":[{"name":"x","job":"director"},{"name":"y"},)"
            + crew + R"(]},"created_by":[{"name":"Creator"}]})";
        const std::optional<DetailsResponse> response = decodeDetails(body);
        QVERIFY(response);
        const TMDBTitle movie = TMDBMapping::detailsRecord(*response, false, imageBase, true);
        // Only the exact job matches, and the list stops at three names; a null runtime and an
        // empty episode_run_time both leave runtime absent, and a missing title maps to an empty
        // string.
        QCOMPARE(movie.directors, (QStringList { QStringLiteral("D0"), QStringLiteral("D1"), QStringLiteral("D2") }));
        QVERIFY(!movie.runtime);
        QCOMPARE(movie.title, QString());
        const TMDBTitle series = TMDBMapping::detailsRecord(*response, true, imageBase, true);
        // As a series, the created_by names replace the crew entirely.
        QCOMPARE(series.directors, QStringList { QStringLiteral("Creator") });
        // When there are several episode run times, the first one, 42, is used.
        QCOMPARE(TMDBMapping::detailsRecord(*decodeDetails(R"({"id":1,"episode_run_time":[42,45]})"), true, imageBase, true).runtime, 42);
    }

    void seasonFromTheCorpus()
    {
        std::optional<SeasonResponse> season;
        // decodeSeason reports success through its return value and writes the season through its
        // second argument.
        QVERIFY(decodeSeason(corpus(QStringLiteral("tv_seasons_details.json")), season));
        QVERIFY(season);
        const QList<TMDBEpisode> episodes = TMDBMapping::seasonEpisodes(*season, imageBase);
        QCOMPARE(episodes.size(), 10);
        QCOMPARE(episodes.first().number, 1);
        QCOMPARE(episodes.first().name, QStringLiteral("Winter Is Coming"));
        QCOMPARE(episodes.first().runtime, 62);
        QCOMPARE(episodes.first().still, QUrl(QStringLiteral("https://image.tmdb.org/t/p/w300/9hGF3WUkBf7cSjMg0cdMDHJkByd.jpg")));
    }

    void seasonShapes()
    {
        std::optional<SeasonResponse> season;
        // A literal null body decodes but gives no season; a body without episodes maps to an
        // empty list; an empty body fails to decode.
        QVERIFY(decodeSeason("null", season));
        QVERIFY(!season);
        QVERIFY(decodeSeason(R"({"name":"Season 1"})", season));
        QVERIFY(season);
        QVERIFY(TMDBMapping::seasonEpisodes(*season, imageBase).isEmpty());
        QVERIFY(!decodeSeason("", season));
    }

    void strictDecoding_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decodes");
        // Decoding is strict: a member of the wrong type, even inside a nested list, or a missing
        // required member rejects the whole body, while JSON null counts as absent.
        QTest::newRow("complete") << QByteArray(R"({"id":1,"credits":{"cast":[{"id":2,"name":"A"}]}})") << true;
        QTest::newRow("nulls are absent") << QByteArray(R"({"id":1,"title":null,"credits":null,"genres":null})") << true;
        // 1.5 is refused for an integer field, but a whole number is accepted where a float is
        // expected.
        QTest::newRow("float as integer") << QByteArray(R"({"id":1.5})") << false;
        QTest::newRow("integer as float") << QByteArray(R"({"id":1,"vote_average":7})") << true;
        QTest::newRow("wrong nested type") << QByteArray(R"({"id":1,"credits":{"cast":[{"id":2,"name":"A"},{"id":"3","name":"B"}]}})") << false;
        QTest::newRow("missing required nested") << QByteArray(R"({"id":1,"videos":{"results":[{"site":"YouTube"}]}})") << false;
        QTest::newRow("optional of wrong type") << QByteArray(R"({"id":1,"tagline":5})") << false;
        QTest::newRow("missing id") << QByteArray(R"({"title":"A"})") << false;
        // An empty body, non-JSON text, and extra data after the first value all fail.
        QTest::newRow("empty body, as a 204") << QByteArray() << false;
        QTest::newRow("not JSON") << QByteArray("<html>") << false;
        QTest::newRow("two values") << QByteArray(R"({"id":1}],[{"id":2})") << false;
    }
    void strictDecoding()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, decodes);
        QCOMPARE(decodeDetails(body).has_value(), decodes);
    }

    void rankingTrailers_data()
    {
        QTest::addColumn<QList<Video>>("videos");
        QTest::addColumn<bool>("spanish");
        QTest::addColumn<QStringList>("keys");
        // Clips, other sites and repeated keys are dropped; trailers rank before teasers, and
        // among trailers the preferred language comes first, which is Spanish when the flag is set
        // and English otherwise.
        const QList<Video> example {
            video("A", "Teaser", "es", true), video("B", "Trailer", "en"), video("C", "Trailer", "es"),
            video("D", "Clip", "es"), video("E", "Trailer", "es", false, "Vimeo"), video("C", "Trailer", "es"),
        };
        QTest::newRow("spanish") << example << true << QStringList { "C", "B", "A" };
        QTest::newRow("english") << example << false << QStringList { "B", "C", "A" };
        // The site must match in exact case, and an empty key never counts.
        QTest::newRow("site in lower case") << QList<Video> { video("Y", "Trailer", "es", true, "youtube") } << true << QStringList();
        QTest::newRow("empty key") << QList<Video> { video("", "Trailer", "es") } << true << QStringList();
        QList<Video> eight;
        for (int i = 0; i < 8; ++i)
            eight.append(video(QString::number(i), "Trailer", "fr"));
        // At most six keys are kept, in input order when nothing else tells them apart.
        QTest::newRow("eight trailers") << eight << true << QStringList { "0", "1", "2", "3", "4", "5" };
        // A Spanish official teaser still ranks after a French unofficial trailer.
        QTest::newRow("teaser after any trailer") << QList<Video> { video("T", "Teaser", "es", true), video("R", "Trailer", "fr") } << true
                                                 << QStringList { "R", "T" };
    }
    void rankingTrailers()
    {
        QFETCH(QList<Video>, videos);
        QFETCH(bool, spanish);
        QFETCH(QStringList, keys);
        QCOMPARE(TMDBMapping::rankTrailers(videos, spanish), keys);
    }

    void imageAddresses_data()
    {
        QTest::addColumn<QString>("path"); // "-": absent
        QTest::addColumn<QString>("address"); // empty: none
        // The size w500 and the path are appended to the base; an absent or empty path, or one
        // that does not form a valid address, gives no address.
        QTest::newRow("path") << "/abc.jpg" << "https://image.tmdb.org/t/p/w500/abc.jpg";
        QTest::newRow("absent") << "-" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("not an address") << "/a b.jpg" << "";
    }
    void imageAddresses()
    {
        QFETCH(QString, path);
        QFETCH(QString, address);
        const std::optional<QUrl> url
            = TMDBMapping::image(path == QLatin1String("-") ? std::nullopt : std::optional(path), QStringLiteral("w500"), imageBase);
        QCOMPARE(url.has_value(), !address.isEmpty());
        if (url)
            QCOMPARE(url->toString(), address);
    }

    void errorTexts()
    {
        Localized::setCurrent(AppLanguage::spanish);
        // The description follows the current language and includes the HTTP code.
        QCOMPARE((TMDBError { TMDBError::Kind::http, 404 }).description(), QStringLiteral("TMDB respondió con el código 404."));
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE((TMDBError { TMDBError::Kind::http, 404 }).description(), QStringLiteral("TMDB answered with code 404."));
        QCOMPARE((TMDBError { TMDBError::Kind::badKey }).description(),
                 QStringLiteral("TMDB doesn't accept that key. Check that you copied all of it."));
        // With the system language selected and no system languages reported, requests fall back
        // to Mexican Spanish; passing nullopt afterwards clears the testing override set just
        // above.
        Localized::setCurrent(AppLanguage::system);
        Localized::setSystemLanguagesForTesting(QStringList());
        QCOMPARE(TMDBMapping::requestLanguage(), QStringLiteral("es-MX"));
        Localized::setSystemLanguagesForTesting(std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TMDBResponsesTest)
#include "tst_tmdbresponses.moc"
