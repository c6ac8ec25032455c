// The header of a title's overview: what it derives from the catalogue entry and the TMDB record,
// its metadata task, and its genre chips.
#include "ShellFixture.h"
#include "TestEnvironment.h"

#include "app/detail/CastSectionModel.h"
#include "app/detail/TitleHeroModel.h"
#include "foundation/Localized.h"

#include <QPromise>
#include <QSignalSpy>
#include <QTest>

using namespace ShellFixture;

// Registers the enums as metatypes so they can serve as QTest data columns in
// genreChipClosesThePageAndFilters.
Q_DECLARE_METATYPE(MediaKind)
Q_DECLARE_METATYPE(AppSection)

namespace {

// The stream id is the part after the first '-': "movie-1" gives "1".
MediaItem movie(const QString &id = QStringLiteral("movie-1"))
{
    MediaItem item;
    item.id = id;
    item.streamID = id.section(QLatin1Char('-'), 1);
    item.name = QStringLiteral("El Laberinto");
    item.kind = MediaKind::movie;
    return item;
}

// A minimal TMDB record. Each test fills in only the fields it examines.
TMDBTitle title()
{
    TMDBTitle found;
    found.id = 7;
    found.title = QStringLiteral("Found");
    return found;
}

AddressText address(const char *text)
{
    return AddressText::of(QUrl(QString::fromLatin1(text)));
}

} // namespace

class TitleHeroModelTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;

private Q_SLOTS:
    void initTestCase()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        // The expected texts, such as "Ver más de Drama", are Spanish.
        Localized::setCurrent(AppLanguage::spanish);
    }
    void cleanupTestCase() { Keychain::setBackend(nullptr); }

    void backdrop_data()
    {
        QTest::addColumn<bool>("tmdbBackdrop");
        QTest::addColumn<bool>("logo");
        QTest::addColumn<QUrl>("picture");
        QTest::addColumn<bool>("sharp");
        QTest::addColumn<bool>("poster");
        QTest::addColumn<int>("margin");

        // A TMDB backdrop gives a sharp picture, no poster and a top margin of 206. A catalogue
        // logo alone is shown, not sharp, beside the poster, with a margin of 96. With neither
        // there is no picture and no poster, and the margin stays 96.
        QTest::newRow("TMDB backdrop") << true << true << QUrl(QStringLiteral("https://img.test/b.jpg")) << true << false << 206;
        QTest::newRow("logo only") << false << true << QUrl(QStringLiteral("https://img.test/logo.jpg")) << false << true << 96;
        QTest::newRow("neither") << false << false << QUrl() << false << false << 96;
    }
    void backdrop()
    {
        QFETCH(QUrl, picture);
        QFETCH(bool, sharp);
        QFETCH(bool, poster);
        QFETCH(int, margin);
        QFETCH(bool, tmdbBackdrop);
        QFETCH(bool, logo);
        MediaItem item = movie();
        if (logo)
            item.logo = address("https://img.test/logo.jpg");
        std::optional<TMDBTitle> info = title();
        if (tmdbBackdrop)
            info->backdrop = QUrl(QStringLiteral("https://img.test/b.jpg"));
        // facts takes the catalogue item, the optional TMDB record, extra meta strings and a
        // progress value, without needing a model instance.
        const TitleHeroModel::Facts facts = TitleHeroModel::facts(item, info, {}, 0);
        QCOMPARE(facts.pictureAddress.value_or(QUrl()), picture);
        QCOMPARE(facts.sharp, sharp);
        QCOMPARE(facts.showsPoster, poster);
        QCOMPARE(facts.topMargin, margin);
    }

    void year_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("shown");
        // A full date is cut to its year. Short or non-numeric text is shown unchanged, and an
        // empty catalogue year falls back to TMDB's 2018.
        QTest::newRow("date") << QStringLiteral("2019-05-03") << QStringLiteral("2019");
        QTest::newRow("short") << QStringLiteral("19") << QStringLiteral("19");
        QTest::newRow("not numeric") << QStringLiteral("20a9") << QStringLiteral("20a9");
        QTest::newRow("empty gives TMDB's") << QString() << QStringLiteral("2018");
    }
    void year()
    {
        QFETCH(QString, year);
        QFETCH(QString, shown);
        MediaItem item = movie();
        item.details.edit().year = year;
        TMDBTitle info = title();
        info.year = QStringLiteral("2018");
        QCOMPARE(TitleHeroModel::facts(item, info, {}, 0).meta.value_or(QString()), shown);
    }

    void meta_data()
    {
        QTest::addColumn<qint64>("runtime");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("meta");
        // Parts are joined with "  ·  ". 105 minutes reads as "1 h 45 min", extra strings take the
        // runtime's place, and a 1-minute runtime is left out.
        QTest::newRow("runtime") << qint64(105) << QStringList() << QStringLiteral("2020  ·  1 h 45 min");
        QTest::newRow("extra hides runtime") << qint64(105) << QStringList { QStringLiteral("T1") } << QStringLiteral("2020  ·  T1");
        QTest::newRow("one minute") << qint64(1) << QStringList() << QStringLiteral("2020");
    }
    void meta()
    {
        QFETCH(qint64, runtime);
        QFETCH(QStringList, extra);
        QFETCH(QString, meta);
        MediaItem item = movie();
        item.details.edit().year = QStringLiteral("2020");
        TMDBTitle info = title();
        info.runtime = runtime;
        QCOMPARE(TitleHeroModel::facts(item, info, extra, 0).meta.value_or(QString()), meta);
    }

    void genres_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QStringList>("tmdb");
        QTest::addColumn<QStringList>("chips");
        // The catalogue genre is split on '/', ';', ',' and '|' and trimmed. Empty and one-letter
        // parts such as "X" are dropped, and a non-empty TMDB genre list replaces the catalogue
        // genres entirely.
        QTest::newRow("separators") << QStringLiteral("Drama / Acción; Crimen") << QStringList()
                                    << QStringList { QStringLiteral("Drama"), QStringLiteral("Acción"), QStringLiteral("Crimen") };
        QTest::newRow("one letter") << QStringLiteral("Drama, X ,Terror|") << QStringList()
                                    << QStringList { QStringLiteral("Drama"), QStringLiteral("Terror") };
        QTest::newRow("TMDB replaces") << QStringLiteral("Drama") << QStringList { QStringLiteral("Misterio") }
                                       << QStringList { QStringLiteral("Misterio") };
    }
    void genres()
    {
        QFETCH(QString, genre);
        QFETCH(QStringList, tmdb);
        QFETCH(QStringList, chips);
        MediaItem item = movie();
        item.details.edit().genre = genre;
        TMDBTitle info = title();
        info.genres = tmdb;
        QCOMPARE(TitleHeroModel::facts(item, info, {}, 0).genres, chips);
    }

    void sevenGenresShowFiveChips()
    {
        // An empty lookup and no store are enough for setItem to derive the genres.
        TitleHeroModel model({}, nullptr);
        MediaItem item = movie();
        item.details.edit().genre = QStringLiteral("Uno, Dos, Tres, Cuatro, Cinco, Seis, Siete");
        model.setItem(item);
        // Seven genres are cut to the first five, in order, ending at "Cinco".
        QCOMPARE(model.genres().size(), 5);
        QCOMPARE(model.genres().constLast(), QStringLiteral("Cinco"));
    }

    void score_data()
    {
        QTest::addColumn<double>("tmdb");
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("source");
        // A TMDB rating of 0 counts as absent, so the catalogue's 7.5 is shown with no source. A
        // nonzero 6.8 wins and is credited to TMDB.
        QTest::newRow("TMDB 0") << 0.0 << 7.5 << QString();
        QTest::newRow("TMDB 6.8") << 6.8 << 6.8 << QStringLiteral("TMDB");
    }
    void score()
    {
        QFETCH(double, tmdb);
        QFETCH(double, score);
        QFETCH(QString, source);
        MediaItem item = movie();
        item.rating = 7.5;
        TMDBTitle info = title();
        info.rating = tmdb;
        const TitleHeroModel::Facts facts = TitleHeroModel::facts(item, info, {}, 0);
        QCOMPARE(facts.score.value_or(-1), score);
        QCOMPARE(facts.scoreSource.value_or(QString()), source);
    }

    void blankPlotAndDirectorFallBackToTMDB()
    {
        MediaItem item = movie();
        // Whitespace-only text counts as blank. The TMDB overview fills the plot, and the
        // directors are joined with ", ".
        item.details.edit().plot = QStringLiteral("   \n");
        item.details.edit().director = QStringLiteral("  ");
        TMDBTitle info = title();
        info.overview = QStringLiteral("Una historia.");
        info.directors = { QStringLiteral("Ana"), QStringLiteral("Luis") };
        const TitleHeroModel::Facts facts = TitleHeroModel::facts(item, info, {}, 0);
        QCOMPARE(facts.plot.value_or(QString()), QStringLiteral("Una historia."));
        QCOMPARE(facts.direccion.value_or(QString()), QStringLiteral("Ana, Luis"));
        // Catalogue text that is present is trimmed and wins over TMDB's overview.
        item.details.edit().plot = QStringLiteral(" Propia ");
        QCOMPARE(TitleHeroModel::facts(item, info, {}, 0).plot.value_or(QString()), QStringLiteral("Propia"));
    }

    void progress_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("shows");
        QTest::addColumn<double>("fill");
        // The fill is progress times 240, capped at 240: 0.005 gives 1.2, and 1.3 gives 240. At
        // 0.005 the bar is hidden.
        QTest::newRow("0.005") << 0.005 << false << 1.2;
        QTest::newRow("1.3") << 1.3 << true << 240.0;
    }
    void progress()
    {
        QFETCH(double, progress);
        QFETCH(bool, shows);
        QFETCH(double, fill);
        const TitleHeroModel::Facts facts = TitleHeroModel::facts(movie(), std::nullopt, {}, progress);
        QCOMPARE(facts.showsProgress, shows);
        QCOMPARE(facts.progressFill, fill);
    }

    // "-" for an absent list or key.
    void trailerKeys_data()
    {
        QTest::addColumn<bool>("withInfo");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("shown");
        // A non-empty list wins over the single key, and an empty list falls back to the key.
        // Without a record there are no trailers.
        QTest::newRow("empty list, one key") << true << QStringList() << QStringLiteral("abc") << QStringList { QStringLiteral("abc") };
        QTest::newRow("list wins") << true << QStringList { QStringLiteral("x"), QStringLiteral("y") } << QStringLiteral("abc")
                                   << QStringList { QStringLiteral("x"), QStringLiteral("y") };
        QTest::newRow("none") << true << QStringList { QStringLiteral("-") } << QStringLiteral("-") << QStringList();
        QTest::newRow("no record") << false << QStringList() << QStringLiteral("abc") << QStringList();
    }
    void trailerKeys()
    {
        QFETCH(bool, withInfo);
        QFETCH(QStringList, keys);
        QFETCH(QString, key);
        QFETCH(QStringList, shown);
        std::optional<TMDBTitle> info;
        if (withInfo) {
            info = title();
            // "-" leaves the field at the default from title().
            if (keys != QStringList { QStringLiteral("-") })
                info->trailerKeys = keys;
            if (key != QLatin1String("-"))
                info->trailerKey = key;
        }
        QCOMPARE(TitleHeroModel::facts(movie(), info, {}, 0).trailerKeys, shown);
    }

    // The memory lookup shows at once, the full one replaces it; an answer for an item the
    // header no longer shows is dropped; a change of the key's presence runs the task again.
    void metadataTask()
    {
        // Captured by reference, so flipping it later changes what the model sees on its next
        // identity check.
        bool hasKey = true;
        int fullCalls = 0;
        QList<std::shared_ptr<QPromise<std::optional<TMDBTitle>>>> promises;
        // The three callables answer, in order: whether a key is present, a synchronous memory
        // lookup, and a full lookup returned as a future. Each full lookup's promise is kept so
        // the test decides when and how it completes.
        TitleHeroModel::Lookup lookup {
            [&] { return hasKey; },
            [](const MediaItem &item) {
                TMDBTitle cached = title();
                cached.tagline = QStringLiteral("cached ") + item.id;
                return std::optional(cached);
            },
            [&](const MediaItem &) {
                ++fullCalls;
                // Held in a shared_ptr because the promise must outlive the lambda until the test
                // finishes it.
                auto promise = std::make_shared<QPromise<std::optional<TMDBTitle>>>();
                promise->start();
                promises.append(promise);
                return promise->future();
            },
        };
        TitleHeroModel model(lookup, nullptr);
        CastSectionModel cast;
        model.setCastSection(&cast);
        model.setItem(movie(QStringLiteral("movie-1")));
        QCOMPARE(model.tagline(), QStringLiteral("cached movie-1"));
        // setItem shows the memory answer at once and starts exactly one full lookup.
        QCOMPARE(fullCalls, 1);

        model.setItem(movie(QStringLiteral("movie-2")));
        QCOMPARE(model.tagline(), QStringLiteral("cached movie-2"));
        // The first item's answer comes late: nothing changes.
        TMDBTitle late = title();
        late.tagline = QStringLiteral("late");
        // Promise 0 belongs to movie-1, which the header no longer shows.
        promises.at(0)->addResult(std::optional(late));
        promises.at(0)->finish();
        // Lets any queued continuation run, so the unchanged tagline proves the late answer was
        // dropped rather than not yet delivered.
        QTest::qWait(50);
        QCOMPARE(model.tagline(), QStringLiteral("cached movie-2"));

        TMDBTitle full = title();
        full.tagline = QStringLiteral("full");
        full.cast = { TMDBPerson { 1, QStringLiteral("Ana Torres"), QStringLiteral("Rosa"), std::nullopt } };
        promises.at(1)->addResult(std::optional(full));
        promises.at(1)->finish();
        // The full answer arrives through the event loop. It replaces the tagline and also fills
        // the attached cast section.
        QTRY_COMPARE(model.tagline(), QStringLiteral("full"));
        QCOMPARE(cast.people().size(), 1);

        // The same identity runs nothing; the key going away runs the task again.
        model.restartIfIdentityChanged();
        // Nothing changed since the last start, so the call count stays at 2.
        QCOMPARE(fullCalls, 2);
        hasKey = false;
        model.restartIfIdentityChanged();
        QCOMPARE(fullCalls, 3);
        // The restart shows the memory answer again while the third full lookup is still pending.
        QCOMPARE(model.tagline(), QStringLiteral("cached movie-2"));
    }

    void genreChipClosesThePageAndFilters_data()
    {
        QTest::addColumn<MediaKind>("kind");
        QTest::addColumn<AppSection>("section");
        QTest::newRow("movie") << MediaKind::movie << AppSection::movies;
        QTest::newRow("series") << MediaKind::series << AppSection::series;
    }
    void genreChipClosesThePageAndFilters()
    {
        QFETCH(MediaKind, kind);
        QFETCH(AppSection, section);
        ManualTimers timers;
        // ShellFixture's store runs on manually driven timers. The item is opened first so the
        // test can see the page close.
        auto store = makeStore(timers, {});
        MediaItem item = movie();
        item.kind = kind;
        store->open(item);
        QVERIFY(store->openedItem());
        TitleHeroModel model({}, store.get());
        model.setItem(item);
        QCOMPARE(model.genreToolTip(QStringLiteral("Drama")), QStringLiteral("Ver más de Drama"));
        // Browsing a genre closes the opened title, moves to the section for its kind and sets the
        // genre filter text.
        model.browseGenre(QStringLiteral("Drama"));
        QVERIFY(!store->openedItem());
        QCOMPARE(store->section(), section);
        QCOMPARE(store->genreFilterText(), QStringLiteral("Drama"));
    }
};

QTEST_MAIN(TitleHeroModelTest)
#include "tst_titleheromodel.moc"
