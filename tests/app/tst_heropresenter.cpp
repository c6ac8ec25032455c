// The home banner's derived values and its metadata task.
#include "home/HeroPresenter.h"

#include "foundation/Localized.h"

#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Builds a movie whose stream id is the id's second hyphen-separated field: "movie-1" gives "1",
// and "live-9" gives "9".
MediaItem movie(const QString &id = QStringLiteral("movie-1"), const QString &name = QStringLiteral("El Laberinto"))
{
    MediaItem item;
    item.id = id;
    item.streamID = id.section(QLatin1Char('-'), 1);
    item.name = name;
    item.kind = MediaKind::movie;
    return item;
}

// Uses the same item for both item fields of the feature, with an optional recent entry and a
// fixed label.
HomeFeature featureOf(const MediaItem &ficha, std::optional<RecentEntry> entrada = std::nullopt)
{
    return HomeFeature { ficha, ficha, std::move(entrada), QStringLiteral("Recién añadido") };
}

// A recent entry for "movie-1" in seconds. For example, 600 of 3000 leaves 2400 s, which the texts
// below show as 40 min.
RecentEntry entry(double position, double duration, std::optional<qint64> season = std::nullopt, std::optional<qint64> episode = std::nullopt)
{
    RecentEntry entry;
    entry.itemID = QStringLiteral("movie-1");
    entry.position = position;
    entry.duration = duration;
    entry.seasonNumber = season;
    entry.episodeNumber = episode;
    return entry;
}

// A minimal TMDB title with the given id and a fixed name, for tests that set only the fields they
// check.
TMDBTitle title(qint64 id = 7)
{
    TMDBTitle found;
    found.id = id;
    found.title = QStringLiteral("Found");
    return found;
}

QUrl address(const QString &text)
{
    return QUrl(text);
}

} // namespace

class HeroPresenterTest : public QObject
{
    Q_OBJECT

    void setLanguage(const QString &language)
    {
        Localized::setCurrent(language == QLatin1String("english") ? AppLanguage::english : AppLanguage::spanish);
    }

private Q_SLOTS:
    // Restores Spanish after each test, since some tests switch to English.
    void cleanup() { Localized::setCurrent(AppLanguage::spanish); }

    // Each row appears once per language, tagged with it. A series without an entry asks to watch
    // now. Movies and channels play. A resumed entry continues and shows time left, (3000 − 600) s
    // = 40 min, with "T2 · E5" added for season 2, episode 5.
    void textoBoton_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<HomeFeature>("feature");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("beside");

        MediaItem series = movie(QStringLiteral("series-4"), QStringLiteral("La Casa"));
        series.kind = MediaKind::series;
        MediaItem channel = movie(QStringLiteral("live-9"), QStringLiteral("Canal 9"));
        channel.kind = MediaKind::live;
        const RecentEntry episode = entry(600, 3000, 2, 5);
        const RecentEntry resumed = entry(600, 3000);
        for (const QString &language : { QStringLiteral("spanish"), QStringLiteral("english") }) {
            const bool es = language == QLatin1String("spanish");
            const QByteArray tag = language.toLatin1() + ' ';
            QTest::newRow(tag + "series without entry") << language << featureOf(series) << (es ? "Ver ahora" : "Watch now") << "";
            QTest::newRow(tag + "movie") << language << featureOf(movie()) << (es ? "Reproducir" : "Play") << "";
            QTest::newRow(tag + "channel") << language << featureOf(channel) << (es ? "Reproducir" : "Play") << "";
            QTest::newRow(tag + "resumed movie") << language << featureOf(movie(), resumed) << (es ? "Continuar" : "Continue")
                                                 << (es ? "quedan 40 min" : "40 min left");
            QTest::newRow(tag + "resumed episode") << language << featureOf(series, episode)
                                                   << (es ? "Continuar T2 · E5" : "Continue T2 · E5")
                                                   << (es ? "T2 · E5 — quedan 40 min" : "T2 · E5 — 40 min left");
        }
    }
    // Both tooltips are built from the item's name: the play tooltip repeats the button text, and
    // the info tooltip uses the localized "open the card" text.
    void textoBoton()
    {
        QFETCH(QString, language);
        QFETCH(HomeFeature, feature);
        QFETCH(QString, button);
        QFETCH(QString, beside);
        setLanguage(language);
        const HeroPresenter::Facts facts = HeroPresenter::facts(feature, std::nullopt);
        QCOMPARE(facts.textoBoton, button);
        QCOMPARE(facts.progressText, beside);
        QCOMPARE(facts.playToolTip, button + QLatin1Char(' ') + feature.ficha.name);
        QCOMPARE(facts.infoToolTip, L("Abrir la ficha de") + QLatin1Char(' ') + feature.ficha.name);
    }

    // The expected fill is the watched fraction times 220: 1500/3000 gives 110, 15/3000 gives 1.1,
    // and 4000/3000 stops at 220. The bar shows only past 1 %, so exactly 30/3000 stays hidden. A
    // one-second or zero duration shows nothing and fills 0.
    void progress_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<double>("fill");
        QTest::newRow("half a percent") << 15.0 << 3000.0 << false << 1.1;
        QTest::newRow("exactly one percent") << 30.0 << 3000.0 << false << 2.2;
        QTest::newRow("half way") << 1500.0 << 3000.0 << true << 110.0;
        QTest::newRow("past the end") << 4000.0 << 3000.0 << true << 220.0;
        QTest::newRow("nothing watched") << 0.0 << 3000.0 << false << 0.0;
        QTest::newRow("duration of one second") << 1.0 << 1.0 << false << 0.0;
        QTest::newRow("no duration") << 100.0 << 0.0 << false << 0.0;
    }
    // Also checks that a feature with no recent entry never shows progress.
    void progress()
    {
        QFETCH(double, position);
        QFETCH(double, duration);
        QFETCH(bool, shown);
        QFETCH(double, fill);
        const HeroPresenter::Facts facts = HeroPresenter::facts(featureOf(movie(), entry(position, duration)), std::nullopt);
        QCOMPARE(facts.showsProgress, shown);
        QCOMPARE(facts.progressFill, fill);
        QVERIFY(!HeroPresenter::facts(featureOf(movie()), std::nullopt).showsProgress);
    }

    // A year is cut to four digits only when the text starts with them, and other texts stay as
    // given. A zero item rating yields to TMDB's. Ratings keep one decimal (7.84 → 7.8, 8 → 8.0),
    // parts join with "  ·  ", and empty parts drop out. Expectations match in both languages.
    void meta_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<std::optional<QString>>("year");
        QTest::addColumn<std::optional<QString>>("genre");
        QTest::addColumn<std::optional<double>>("rating");
        QTest::addColumn<std::optional<double>>("tmdbRating");
        QTest::addColumn<std::optional<QString>>("expected");
        using Text = std::optional<QString>;
        using Number = std::optional<double>;
        for (const QString &language : { QStringLiteral("spanish"), QStringLiteral("english") }) {
            const QByteArray tag = language.toLatin1() + ' ';
            QTest::newRow(tag + "full date") << language << Text(QStringLiteral("2019-03-01")) << Text() << Number() << Number()
                                             << Text(QStringLiteral("2019"));
            QTest::newRow(tag + "two digits") << language << Text(QStringLiteral("19")) << Text() << Number() << Number()
                                              << Text(QStringLiteral("19"));
            QTest::newRow(tag + "words first") << language << Text(QStringLiteral("Año 2019")) << Text() << Number() << Number()
                                               << Text(QStringLiteral("Año 2019"));
            QTest::newRow(tag + "tmdb rating when the item has 0")
                << language << Text() << Text() << Number(0) << Number(7.84) << Text(QStringLiteral("★ 7.8"));
            QTest::newRow(tag + "item rating first") << language << Text() << Text() << Number(6.34) << Number(7.84)
                                                     << Text(QStringLiteral("★ 6.3"));
            QTest::newRow(tag + "all three") << language << Text(QStringLiteral("2021")) << Text(QStringLiteral("Drama, Crimen"))
                                             << Number(8) << Number() << Text(QStringLiteral("2021  ·  Drama, Crimen  ·  ★ 8.0"));
            QTest::newRow(tag + "empty year and genre") << language << Text(QString()) << Text(QString()) << Number() << Number()
                                                        << Text();
            QTest::newRow(tag + "nothing") << language << Text() << Text() << Number() << Number() << Text();
        }
    }
    // A TMDB title is passed only when the row gives a TMDB rating, so the other rows test the
    // item's own fields alone.
    void meta()
    {
        QFETCH(QString, language);
        QFETCH(std::optional<QString>, year);
        QFETCH(std::optional<QString>, genre);
        QFETCH(std::optional<double>, rating);
        QFETCH(std::optional<double>, tmdbRating);
        QFETCH(std::optional<QString>, expected);
        setLanguage(language);
        MediaItem item = movie();
        item.details.edit().year = year;
        item.details.edit().genre = genre;
        item.rating = rating;
        std::optional<TMDBTitle> info;
        if (tmdbRating) {
            info = title();
            info->rating = tmdbRating;
        }
        QCOMPARE(HeroPresenter::facts(featureOf(item), info).meta, expected);
    }

    // The item's own plot is trimmed and wins. A blank or missing plot yields to the TMDB
    // overview, and with neither there is no plot.
    void plot_data()
    {
        QTest::addColumn<std::optional<QString>>("own");
        QTest::addColumn<std::optional<QString>>("overview");
        QTest::addColumn<std::optional<QString>>("expected");
        using Text = std::optional<QString>;
        QTest::newRow("own plot trimmed") << Text(QStringLiteral("  Una historia.\n")) << Text(QStringLiteral("Overview"))
                                          << Text(QStringLiteral("Una historia."));
        QTest::newRow("blank gives way") << Text(QStringLiteral(" \n\t ")) << Text(QStringLiteral("Overview"))
                                         << Text(QStringLiteral("Overview"));
        QTest::newRow("missing gives way") << Text() << Text(QStringLiteral("Overview")) << Text(QStringLiteral("Overview"));
        QTest::newRow("neither") << Text(QStringLiteral(" ")) << Text() << Text();
    }
    void plot()
    {
        QFETCH(std::optional<QString>, own);
        QFETCH(std::optional<QString>, overview);
        QFETCH(std::optional<QString>, expected);
        MediaItem item = movie();
        item.details.edit().plot = own;
        TMDBTitle info = title();
        info.overview = overview;
        QCOMPARE(HeroPresenter::facts(featureOf(item), info).plot, expected);
    }

    // The picture comes from the TMDB backdrop first, then the item's backdrop, then its logo.
    // Only the two backdrops are drawn sharp.
    void backdrop_data()
    {
        QTest::addColumn<std::optional<QString>>("tmdbBackdrop");
        QTest::addColumn<std::optional<QString>>("itemBackdrop");
        QTest::addColumn<std::optional<QString>>("logo");
        QTest::addColumn<std::optional<QString>>("drawn");
        QTest::addColumn<bool>("sharp");
        using Text = std::optional<QString>;
        const Text tmdb(QStringLiteral("https://image.example/backdrop.jpg"));
        const Text own(QStringLiteral("http://panel.example/backdrop.jpg"));
        const Text logo(QStringLiteral("http://panel.example/poster.jpg"));
        QTest::newRow("tmdb first") << tmdb << own << logo << tmdb << true;
        QTest::newRow("item backdrop") << Text() << own << logo << own << true;
        QTest::newRow("logo drawn soft") << Text() << Text() << logo << logo << false;
        QTest::newRow("nothing") << Text() << Text() << Text() << Text() << false;
    }
    // Item fields are set only when the row gives them. A TMDB title is always passed, with a
    // backdrop only in the first row.
    void backdrop()
    {
        QFETCH(std::optional<QString>, tmdbBackdrop);
        QFETCH(std::optional<QString>, itemBackdrop);
        QFETCH(std::optional<QString>, logo);
        QFETCH(std::optional<QString>, drawn);
        QFETCH(bool, sharp);
        MediaItem item = movie();
        if (itemBackdrop)
            item.details.edit().backdrop = AddressText::of(address(*itemBackdrop));
        if (logo)
            item.logo = AddressText::of(address(*logo));
        TMDBTitle info = title();
        if (tmdbBackdrop)
            info.backdrop = address(*tmdbBackdrop);
        const HeroPresenter::Facts facts = HeroPresenter::facts(featureOf(item), info);
        QCOMPARE(facts.pictureAddress, drawn ? std::optional(address(*drawn)) : std::nullopt);
        QCOMPARE(facts.sharp, sharp);
    }

    // The lookup reports whether a key exists, returns a cached title for "movie-1" only, and
    // starts a fetch whose promise is kept by item id so the test can answer it later and out of
    // order.
    void cachedTitleShowsAtOnceAndLateAnswersAreDropped()
    {
        QHash<QString, std::shared_ptr<QPromise<std::optional<TMDBTitle>>>> pending;
        bool hasKey = true;
        TMDBTitle known = title(1);
        known.overview = QStringLiteral("Known at once.");
        HeroPresenter::Lookup lookup {
            [&] { return hasKey; },
            [&](const MediaItem &item) { return item.id == QLatin1String("movie-1") ? std::optional(known) : std::nullopt; },
            [&](const MediaItem &item) {
                auto promise = std::make_shared<QPromise<std::optional<TMDBTitle>>>();
                promise->start();
                pending.insert(item.id, promise);
                return promise->future();
            },
        };
        HeroPresenter presenter(lookup);
        QSignalSpy changed(&presenter, &HeroPresenter::changed);
        // The cached plot shows as soon as the item is set, while a fetch for the same item is
        // started.
        presenter.setDestacado(featureOf(movie()));
        QCOMPARE(presenter.plot(), QStringLiteral("Known at once."));
        QVERIFY(pending.contains(QStringLiteral("movie-1")));

        // The banner moves to another slide before the first answer comes.
        presenter.setDestacado(featureOf(movie(QStringLiteral("movie-2"), QStringLiteral("Otra"))));
        QCOMPARE(presenter.info(), std::nullopt);
        TMDBTitle late = title(1);
        late.overview = QStringLiteral("Late answer.");
        auto first = pending.take(QStringLiteral("movie-1"));
        first->addResult(std::optional(late));
        first->finish();
        QTest::qWait(20);
        QCOMPARE(presenter.info(), std::nullopt);
        QCOMPARE(presenter.plot(), QString());

        // The answer for the current slide is applied, giving its overview and a meta of "★ 7.8"
        // from the 7.84 rating.
        TMDBTitle second = title(2);
        second.overview = QStringLiteral("Second slide.");
        second.rating = 7.84;
        auto answer = pending.take(QStringLiteral("movie-2"));
        answer->addResult(std::optional(second));
        answer->finish();
        QTRY_COMPARE(presenter.plot(), QStringLiteral("Second slide."));
        QCOMPARE(presenter.meta(), QStringLiteral("★ 7.8"));

        // An empty answer keeps what the memory gave.
        presenter.setDestacado(featureOf(movie()));
        QCOMPARE(presenter.plot(), QStringLiteral("Known at once."));
        answer = pending.take(QStringLiteral("movie-1"));
        answer->addResult(std::optional<TMDBTitle>());
        answer->finish();
        QTest::qWait(20);
        QCOMPARE(presenter.plot(), QStringLiteral("Known at once."));

        // The key's arrival starts the task again; the same title and key do not.
        const qsizetype before = pending.size();
        presenter.restartIfIdentityChanged();
        QCOMPARE(pending.size(), before);
        hasKey = false;
        presenter.restartIfIdentityChanged();
        QCOMPARE(pending.size(), before + 1);
    }
};

// Runs the tests under a core application without a GUI.
QTEST_GUILESS_MAIN(HeroPresenterTest)
#include "tst_heropresenter.moc"
