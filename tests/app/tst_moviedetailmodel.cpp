// The movie page: how it opens (overview or player, the play-at-once flag), the back token, the
// record its header shows, the side panel, and the request it keeps while the movie plays.
#include "ShellFixture.h"
#include "TestEnvironment.h"

#include "app/detail/MovieDetailModel.h"
#include "foundation/Localized.h"

#include <QTest>

using namespace ShellFixture;

// Lets AppSection be used as a QTest data column in opening_data.
Q_DECLARE_METATYPE(AppSection)

namespace {

// The one movie with its own address; the "own address" row and the request tests use it.
MediaItem directMovie()
{
    MediaItem movie = item(MediaKind::movie, QStringLiteral("40"), QStringLiteral("Película directa"), QStringLiteral("m1"));
    movie.directURL = AddressText::of(QUrl(QStringLiteral("http://127.0.0.1:9/movie/40.mp4")));
    return movie;
}

// The counts are rebuilt after the append so that they include the added movie.
PlaylistContent catalogueWithDirectMovie()
{
    PlaylistContent content = catalogueWith(false);
    content.itemsByKind[QStringLiteral("movie")].append(directMovie());
    content.rebuildCounts();
    return content;
}

AddressText address(const char *text)
{
    return AddressText::of(QUrl(QString::fromLatin1(text)));
}

// The identity function given to the model, so the tests see each request exactly as the model
// built it.
PlaybackRequest unchanged(const PlaybackRequest &request)
{
    return request;
}

} // namespace

class MovieDetailModelTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Replaced by each store() call; each test builds one store, which owns timers that live until
    // the next test.
    std::unique_ptr<ManualTimers> m_timers;

    // Each call gives a fresh store over the catalogue with the direct movie and fresh manual
    // timers.
    std::unique_ptr<AppStore> store()
    {
        m_timers = std::make_unique<ManualTimers>();
        Setup setup;
        setup.content = catalogueWithDirectMovie();
        return makeStore(*m_timers, setup);
    }

private Q_SLOTS:
    void initTestCase()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        // Spanish is set because the tests compare Spanish button texts and tool tips.
        Localized::setCurrent(AppLanguage::spanish);
    }
    void cleanupTestCase() { Keychain::setBackend(nullptr); }

    void opening_data()
    {
        QTest::addColumn<bool>("direct");
        QTest::addColumn<bool>("autoplay");
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<bool>("player");
        QTest::addColumn<bool>("overview");
        QTest::addColumn<bool>("hasOverview");

        // Only the plain catalogue opening shows the overview; autoplay, coming from recents or a
        // movie with its own address each go straight to the player, and the last of these also
        // has no overview to return to.
        QTest::newRow("catalogue") << false << false << AppSection::movies << false << true << true;
        QTest::newRow("autoplay") << false << true << AppSection::movies << true << false << true;
        QTest::newRow("recents") << false << false << AppSection::recents << true << false << true;
        QTest::newRow("own address") << true << false << AppSection::movies << true << false << false;
    }
    void opening()
    {
        QFETCH(AppSection, section);
        QFETCH(bool, direct);
        QFETCH(bool, autoplay);
        QFETCH(bool, player);
        QFETCH(bool, overview);
        QFETCH(bool, hasOverview);
        auto app = store();
        app->setSection(section);
        const MediaItem movie = direct ? directMovie() : item(MediaKind::movie, QStringLiteral("4"), QStringLiteral("Misión imposible"), QStringLiteral("m1"));
        app->open(movie);
        // The flag is set after open and before the model exists, so appear() is what reads it.
        app->setAutoplayNextOpen(autoplay);
        MovieDetailModel model(app.get(), unchanged);
        model.setItemID(movie.id);
        QVERIFY(model.hasItem());
        // Which layout is shown is decided here, not at setItemID.
        model.appear();
        QCOMPARE(model.showsPlayer(), player);
        QCOMPARE(app->detailOverview(), overview);
        QCOMPARE(app->detailHasOverview(), hasOverview);
        // The flag is consumed whatever happens.
        QVERIFY(!app->autoplayNextOpen());
    }

    // Raising the back token is what turns the player back into the overview.
    void backTokenReturnsToTheOverview()
    {
        auto app = store();
        const MediaItem movie = item(MediaKind::movie, QStringLiteral("4"), QStringLiteral("Misión imposible"), QStringLiteral("m1"));
        app->open(movie);
        MovieDetailModel model(app.get(), unchanged);
        model.setItemID(movie.id);
        model.appear();
        model.play();
        QVERIFY(model.showsPlayer());
        QVERIFY(!app->detailOverview());
        app->setDetailBackToken(app->detailBackToken() + 1);
        QVERIFY(!model.showsPlayer());
        QVERIFY(app->detailOverview());
    }

    void ficha_data()
    {
        QTest::addColumn<bool>("withDetails");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("plot");
        QTest::addColumn<QString>("director");
        QTest::addColumn<double>("duration");

        // The entry: year 1999, plot "Del catálogo", director "Catálogo", 5400 s.
        QTest::newRow("no details") << false << QStringLiteral("Entrada") << QStringLiteral("1999") << QStringLiteral("Del catálogo")
                                    << QStringLiteral("Catálogo") << 5400.0;
        // The details: a blank name, no year, an empty plot, no director, no duration.
        QTest::newRow("details") << true << QStringLiteral("Entrada") << QStringLiteral("1999") << QString() << QString() << -1.0;
    }
    // The entry carries every fact and a logo; in the "details" row the details have a blank name
    // and an empty plot, and the expected values show the name and year falling back to the entry
    // while the plot, director and duration come from the details even when they are empty.
    void ficha()
    {
        QFETCH(bool, withDetails);
        QFETCH(QString, name);
        QFETCH(QString, year);
        QFETCH(QString, plot);
        QFETCH(QString, director);
        QFETCH(double, duration);
        MediaItem entry = item(MediaKind::movie, QStringLiteral("4"), QStringLiteral("Entrada"));
        entry.details.edit().year = QStringLiteral("1999");
        entry.details.edit().plot = QStringLiteral("Del catálogo");
        entry.details.edit().director = QStringLiteral("Catálogo");
        entry.details.edit().durationSeconds = 5400;
        entry.logo = address("https://img.test/logo.jpg");
        std::optional<MediaItem> details;
        if (withDetails) {
            details = item(MediaKind::movie, QStringLiteral("4"), QStringLiteral("  "));
            details->details.edit().plot = QString();
        }
        const MediaItem ficha = MovieDetailModel::ficha(details, entry);
        QCOMPARE(ficha.name, name);
        QCOMPARE(ficha.details->year.value_or(QString()), year);
        QCOMPARE(ficha.details->plot.value_or(QString()), plot);
        QCOMPARE(ficha.details->director.value_or(QString()), director);
        // An absent duration reads as -1, which compares equal to the row's -1.0.
        QCOMPARE(ficha.details->durationSeconds.value_or(-1), duration);
        QCOMPARE(ficha.logo, entry.logo);
    }

    // The facts come from the record passed in alone: the details give a rating and a duration,
    // and the entry gives a year first and a genre last.
    void sidePanelReadsTheDetails()
    {
        MediaItem entry = item(MediaKind::movie, QStringLiteral("4"), QStringLiteral("Entrada"));
        entry.details.edit().year = QStringLiteral("1999");
        entry.details.edit().genre = QStringLiteral("Drama");
        entry.logo = address("https://img.test/logo.jpg");
        MediaItem details = item(MediaKind::movie, QStringLiteral("4"), QStringLiteral("Entrada"));
        details.rating = 7.3;
        details.details.edit().durationSeconds = 5400;
        // Only the details' facts, not the entry's.
        const QList<MovieDetailModel::Fact> facts = MovieDetailModel::factsOf(details);
        QCOMPARE(facts.size(), 2);
        QCOMPARE(facts.at(0), (MovieDetailModel::Fact { QStringLiteral("7.3"), QStringLiteral("star.fill") }));
        QCOMPARE(facts.at(1).symbol, QStringLiteral("clock"));
        QCOMPARE(MovieDetailModel::factsOf(entry).constFirst(), (MovieDetailModel::Fact { QStringLiteral("1999"), QStringLiteral("calendar") }));
        QCOMPARE(MovieDetailModel::factsOf(entry).constLast(), (MovieDetailModel::Fact { QStringLiteral("Drama"), QStringLiteral("tag") }));
        // The artwork alone falls back on the entry.
        QCOMPARE(MovieDetailModel::panelArtworkOf(details, entry), QUrl(QStringLiteral("https://img.test/logo.jpg")));
        details.logo = address("https://img.test/details.jpg");
        QCOMPARE(MovieDetailModel::panelArtworkOf(details, entry), QUrl(QStringLiteral("https://img.test/details.jpg")));
    }

    // Worked numbers: 50 of 100 gives 0.5; 0.5 s of a 1 s clip gives 0, not 0.5; 150 of 100 is
    // clamped to 1.
    void progress_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("progress");
        QTest::newRow("half") << 50.0 << 100.0 << 0.5;
        QTest::newRow("one second") << 0.5 << 1.0 << 0.0;
        QTest::newRow("past the end") << 150.0 << 100.0 << 1.0;
    }
    void progress()
    {
        QFETCH(double, position);
        QFETCH(double, duration);
        QFETCH(double, progress);
        RecentEntry entry;
        entry.position = position;
        entry.duration = duration;
        QCOMPARE(MovieDetailModel::progressOf(entry), progress);
        // With no recent entry, progress is 0.
        QCOMPARE(MovieDetailModel::progressOf(std::nullopt), 0.0);
    }

    // The history moves on while the movie plays; the request stays until the play button.
    void theRequestStaysFrozen()
    {
        auto app = store();
        const MediaItem movie = directMovie();
        app->open(movie);
        MovieDetailModel model(app.get(), unchanged);
        model.setItemID(movie.id);
        model.appear();
        QVERIFY(model.hasRequest());
        QCOMPARE(model.request()->resumeAt, std::nullopt);
        QCOMPARE(model.playText(), QStringLiteral("Reproducir"));
        QCOMPARE(model.playToolTip(), QStringLiteral("Reproducir desde el principio"));

        // Recording 400 s of 1000 changes the text, the tool tip and the progress, but not the
        // request the model already holds.
        app->recordProgress(*model.request(), 400, 1000);
        QVERIFY(app->recentEntry(*app->selectedPlaylistID(), movie.id));
        QCOMPARE(model.request()->resumeAt, std::nullopt);
        QCOMPARE(model.playText(), QStringLiteral("Continuar"));
        QCOMPARE(model.playToolTip(), QStringLiteral("Seguir viendo donde lo dejaste"));
        QCOMPARE(model.progress(), 0.4);

        // Play takes up the history, so the request now resumes at 400.
        model.play();
        QCOMPARE(model.request()->resumeAt, std::optional(400.0));
    }

    void withoutRequestThePlayerLayoutHasNoPlayer()
    {
        auto app = store();
        const MediaItem movie = directMovie();
        app->open(movie);
        MovieDetailModel model(app.get(), unchanged);
        model.setItemID(movie.id);
        // No playlist is selected any more: no address can be made.
        app->setSelectedPlaylistText(QString());
        model.appear();
        QVERIFY(model.hasItem());
        QVERIFY(!model.hasRequest());
        QVERIFY(model.showsPlayer());
        // The value handed to QML is null when there is no request.
        QVERIFY(model.requestValue().isNull());
    }

    void fullScreenHidesTheSidePanel()
    {
        auto app = store();
        MovieDetailModel model(app.get(), unchanged);
        // The side panel is shown by default; full screen hides it, and so does turning the
        // setting off.
        QVERIFY(model.showsSidePanel());
        app->setIsFullScreen(true);
        QVERIFY(!model.showsSidePanel());
        app->setIsFullScreen(false);
        app->setShowSidePanel(false);
        QVERIFY(!model.showsSidePanel());
    }

    void buttonsFollowTheLibrary()
    {
        auto app = store();
        const MediaItem movie = directMovie();
        app->open(movie);
        MovieDetailModel model(app.get(), unchanged);
        model.setItemID(movie.id);
        // Each toggle updates the symbol, tint and tool tip at once, because the model reads them
        // from the library.
        QCOMPARE(model.favoriteSymbol(), QStringLiteral("plus"));
        QCOMPARE(model.favoriteToolTip(), QStringLiteral("Añadir a favoritos"));
        model.toggleFavorite();
        QCOMPARE(model.favoriteSymbol(), QStringLiteral("heart.fill"));
        QCOMPARE(model.favoriteTint(), MovieDetailModel::pink());
        QCOMPARE(model.watchLaterSymbol(), QStringLiteral("bookmark"));
        model.toggleWatchLater();
        QCOMPARE(model.watchLaterSymbol(), QStringLiteral("bookmark.fill"));
        QCOMPARE(model.watchLaterToolTip(), QStringLiteral("Quitar de Ver más tarde"));
    }
};

QTEST_MAIN(MovieDetailModelTest)
#include "tst_moviedetailmodel.moc"
