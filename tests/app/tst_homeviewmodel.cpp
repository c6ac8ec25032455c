// The home screen's view model: the body, the slides and the featured title, the rows and their
// texts, the premieres block and what the cards and links do; on fixture inputs and on a real
// store over a temporary data folder.
#include "ShellFixture.h"
#include "TestEnvironment.h"

#include "app/home/HomeDownloads.h"
#include "app/home/HomeViewModel.h"
#include "foundation/Localized.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace ShellFixture;
using namespace Qt::StringLiterals;

namespace {

MediaItem titled(MediaKind kind, int number, bool logo = true, double addedAt = 0)
{
    MediaItem made = item(kind, QString::number(number), mediaKindRaw(kind) + QString::number(number));
    if (logo)
        made.logo = AddressText::of(QUrl(QStringLiteral("http://img.test/%1.jpg").arg(made.id)));
    if (addedAt > 0)
        made.addedAt = addedAt;
    return made;
}

// Numbers run from `from`, so titles(MediaKind::live, 3, false, 100) gives live-100 to live-102.
QList<MediaItem> titles(MediaKind kind, int count, bool logo = true, int from = 1)
{
    QList<MediaItem> list;
    for (int i = 0; i < count; ++i)
        list.append(titled(kind, from + i, logo));
    return list;
}

// The base inputs: playlists and content present, which is the case where the body shows content.
// The playlist ID must be set because entryFor dereferences it.
HomeInputs loaded()
{
    HomeInputs in;
    in.hasPlaylists = true;
    in.hasContent = true;
    in.playlistID = QUuid::createUuid();
    return in;
}

QStringList ids(const QList<HomeFeature> &slides)
{
    QStringList made;
    for (const HomeFeature &slide : slides)
        made.append(slide.abrir.id);
    return made;
}

QStringList keys(const QList<HomeCard> &cards)
{
    QStringList made;
    for (const HomeCard &card : cards)
        made.append(card.key);
    return made;
}

// Entries are stamped with the current UTC time unless a test overrides watchedAt.
RecentEntry entryFor(const HomeInputs &in, const QString &itemID, double position, double duration)
{
    RecentEntry entry;
    entry.playlistID = *in.playlistID;
    entry.itemID = itemID;
    entry.position = position;
    entry.duration = duration;
    entry.watchedAt = QDateTime::currentDateTimeUtc();
    return entry;
}

// A HomeDownloads fed by the test. ready and usedBytes return the fields as they are. A record's
// posterFile is mapped under /downloads/, and a record without one has no poster. completeArtwork
// only records the ids it is given, so the test can check what the view model forwarded.
class FedDownloads final : public HomeDownloads
{
public:
    QList<DownloadRecord> records;
    qint64 used = 0;
    QStringList completed;

    QList<DownloadRecord> ready() const override { return records; }
    qint64 usedBytes() const override { return used; }
    std::optional<QUrl> posterURL(const DownloadRecord &record) const override
    {
        if (record.posterFile)
            return QUrl::fromLocalFile(QStringLiteral("/downloads/") + *record.posterFile);
        return std::nullopt;
    }
    MediaItem mediaItem(const DownloadRecord &record) const override
    {
        MediaItem made;
        made.id = record.itemID;
        made.name = record.title;
        made.kind = record.kind;
        return made;
    }
    void completeArtwork(const QString &id) override { completed.append(id); }
};

} // namespace

// Needed so HomeContent::Body can be a QTest data column.
Q_DECLARE_METATYPE(HomeContent::Body)

class HomeViewModelTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Fresh timers are made on each start and handed to makeStore, so no store shares timers with
    // an earlier one.
    std::unique_ptr<ManualTimers> m_storeTimers;
    std::unique_ptr<AppStore> m_store;
    FedDownloads m_downloads;

    // Builds the store over the chosen fixture catalogue, optionally with replaced playlist
    // content.
    void start(Catalogue which, const std::optional<PlaylistContent> &content = std::nullopt)
    {
        m_storeTimers = std::make_unique<ManualTimers>();
        Setup setup;
        setup.catalogue = which;
        setup.content = content;
        m_store = makeStore(*m_storeTimers, setup);
    }

private Q_SLOTS:
    // Each test starts with an in-memory keychain, Spanish texts and an empty download fake, so no
    // state leaks between tests.
    void init()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        Localized::setCurrent(AppLanguage::spanish);
        m_downloads.records.clear();
        m_downloads.completed.clear();
    }
    void cleanup()
    {
        m_store.reset();
        Localized::setCurrent(AppLanguage::spanish);
    }

    // The expected rules: without playlists the body is empty whatever else holds. Without content
    // in memory it is loading. Search text that is only whitespace keeps the rows, while "  foo "
    // shows results.
    void body_data()
    {
        QTest::addColumn<bool>("playlists");
        QTest::addColumn<bool>("content");
        QTest::addColumn<QString>("search");
        QTest::addColumn<HomeContent::Body>("body");
        QTest::addColumn<bool>("results");
        QTest::newRow("no playlists, whatever else") << false << true << u"foo"_s << HomeContent::Body::empty << false;
        QTest::newRow("no catalogue in memory") << true << false << u"foo"_s << HomeContent::Body::loading << false;
        QTest::newRow("rows") << true << true << QString() << HomeContent::Body::content << false;
        QTest::newRow("spaces keep the rows") << true << true << u"   \n"_s << HomeContent::Body::content << false;
        QTest::newRow("a word shows results") << true << true << u"  foo "_s << HomeContent::Body::content << true;
    }
    void body()
    {
        QFETCH(bool, playlists);
        QFETCH(bool, content);
        QFETCH(QString, search);
        HomeInputs in = loaded();
        in.hasPlaylists = playlists;
        in.hasContent = content;
        in.searchText = search;
        in.latestSeries = titles(MediaKind::series, 2);
        const HomeContent made = HomeContent::make(in, MediaKind::movie);
        QTEST(made.body, "body");
        QTEST(made.showsResults, "results");
        // When the body is not content, no slides or rows are built, even though two latest series
        // were supplied.
        if (made.body != HomeContent::Body::content)
            QVERIFY(made.slides.isEmpty() && made.latestSeries.isEmpty());
    }

    void bodyOnStore_data()
    {
        QTest::addColumn<int>("catalogue");
        QTest::addColumn<QString>("body");
        QTest::newRow("none") << int(Catalogue::none) << u"empty"_s;
        QTest::newRow("not loaded") << int(Catalogue::notLoaded) << u"loading"_s;
        QTest::newRow("loaded") << int(Catalogue::withoutRadio) << u"content"_s;
    }
    void bodyOnStore()
    {
        QFETCH(int, catalogue);
        start(Catalogue(catalogue));
        HomeViewModel model(m_store.get(), &m_downloads);
        QTEST(model.bodyName(), "body");
    }

    // Slides alternate series and movies, starting with a series, until one list runs out; the
    // rest follow, capped at 6. For 4 series and 1 movie that gives s1, m1, s2, s3, s4. Items
    // without logos give no slides at all.
    void slides_data()
    {
        QTest::addColumn<int>("series");
        QTest::addColumn<int>("movies");
        QTest::addColumn<bool>("logos");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("4 series, 1 movie") << 4 << 1 << true
                                           << QStringList { u"series-1"_s, u"movie-1"_s, u"series-2"_s, u"series-3"_s, u"series-4"_s };
        QTest::newRow("capped at 6") << 7 << 7 << true
                                     << QStringList { u"series-1"_s, u"movie-1"_s, u"series-2"_s, u"movie-2"_s, u"series-3"_s, u"movie-3"_s };
        QTest::newRow("one") << 0 << 1 << true << QStringList { u"movie-1"_s };
        QTest::newRow("no logos") << 3 << 3 << false << QStringList {};
    }
    void slides()
    {
        QFETCH(int, series);
        QFETCH(int, movies);
        QFETCH(bool, logos);
        HomeInputs in = loaded();
        in.latestSeries = titles(MediaKind::series, series, logos);
        in.latestMovies = titles(MediaKind::movie, movies, logos);
        // A logo-less suggested series, so that the featured title has something to fall back on
        // when no slide is made.
        in.suggestedSeries = { titled(MediaKind::series, 40, false) };
        const HomeContent made = HomeContent::make(in, MediaKind::movie);
        QTEST(ids(made.slides), "expected");
        // Slides and the featured title are expected to exclude each other.
        if (made.slides.isEmpty()) {
            QVERIFY(made.destacado.has_value());
            QCOMPARE(made.destacado->kicker, u"Serie recomendada"_s);
        } else {
            QVERIFY(!made.destacado.has_value());
        }
    }

    // A kicker without a date has only the kind. With a date it adds the localized "added on" day
    // and short month.
    void slideKicker_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("addedAt");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("movie");
        // 2026-03-03 12:00 UTC.
        const double march = 1772539200;
        QTest::newRow("no date") << u"spanish"_s << 0.0 << u"Nuevo en Series"_s << u"Nuevo en Películas"_s;
        QTest::newRow("spanish") << u"spanish"_s << march << u"Nuevo en Series · Añadida el 3 mar"_s
                                 << u"Nuevo en Películas · Añadida el 3 mar"_s;
        QTest::newRow("english") << u"english"_s << march << u"New in Series · Added on Mar 3"_s << u"New in Movies · Added on Mar 3"_s;
    }
    void slideKicker()
    {
        QFETCH(QString, language);
        QFETCH(double, addedAt);
        Localized::setCurrent(language == u"english"_s ? AppLanguage::english : AppLanguage::spanish);
        HomeInputs in = loaded();
        in.latestSeries = { titled(MediaKind::series, 1, true, addedAt) };
        in.latestMovies = { titled(MediaKind::movie, 1, true, addedAt) };
        const HomeContent made = HomeContent::make(in, MediaKind::movie);
        QCOMPARE(made.slides.size(), 2);
        // Dots are stripped before comparing, so a short month written with or without a trailing
        // dot ("mar." or "mar") matches the same expected text.
        QTEST(QString(made.slides.at(0).kicker).remove(u'.'), "series");
        QTEST(QString(made.slides.at(1).kicker).remove(u'.'), "movie");
    }

    // Expected order of preference: an entry in progress, then a suggested series, then the first
    // highlighted series. An episode entry adds the "Serie · " prefix to the kicker.
    void featured_data()
    {
        QTest::addColumn<QString>("recent");
        QTest::addColumn<bool>("suggested");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("kicker");
        QTest::newRow("episode in progress") << u"episode"_s << true << u"series-1"_s << u"Serie · Continúa donde lo dejaste"_s;
        QTest::newRow("movie in progress") << u"movie"_s << true << u"movie-1"_s << u"Continúa donde lo dejaste"_s;
        QTest::newRow("suggested series") << QString() << true << u"series-2"_s << u"Serie recomendada"_s;
        QTest::newRow("first series") << QString() << false << u"series-1"_s << u"Serie recomendada"_s;
    }
    void featured()
    {
        QFETCH(QString, recent);
        QFETCH(bool, suggested);
        HomeInputs in = loaded();
        const QList<MediaItem> series = titles(MediaKind::series, 3, false);
        const QList<MediaItem> movies = titles(MediaKind::movie, 3, false);
        in.catalogueSeries = &series;
        in.catalogueMovies = &movies;
        // The highlights hand back the first `limit` titles of the asked kind.
        in.highlights = [&](MediaKind kind, int limit) { return (kind == MediaKind::series ? series : movies).mid(0, limit); };
        if (suggested)
            in.suggestedSeries = { series.at(1) };
        QList<RecentEntry> entries;
        if (recent == u"episode"_s) {
            MediaItem episode;
            episode.id = u"episode-77"_s;
            episode.name = u"Serie 1 · T1E2"_s;
            episode.kind = MediaKind::series;
            RecentEntry entry = entryFor(in, episode.id, 100, 1000);
            entry.seriesItemID = series.at(0).id;
            entries.append(entry);
            // An episode is resumed through its own entry, presented as its series.
            episode.kind = MediaKind::movie;
            in.recentList = { episode };
        } else if (recent == u"movie"_s) {
            in.recentList = { movies.at(0) };
            entries.append(entryFor(in, movies.at(0).id, 100, 1000));
        }
        // The lookup searches a captured copy of the entries by itemID and finds nothing for any
        // other id.
        in.recentEntry = [entries](const QString &id) -> std::optional<RecentEntry> {
            for (const RecentEntry &entry : entries) {
                if (entry.itemID == id)
                    return entry;
            }
            return std::nullopt;
        };
        const HomeContent made = HomeContent::make(in, MediaKind::movie);
        QVERIFY(made.destacado.has_value());
        QTEST(made.destacado->ficha.id, "ficha");
        QTEST(made.destacado->kicker, "kicker");
        // The featured title carries an entry only when something was in progress.
        QCOMPARE(made.destacado->entrada.has_value(), !recent.isEmpty());
    }

    // With no suggestions, the movie highlights give movie-1 and "Película recomendada". A
    // suggested movie then wins over the highlights (movie-2). With neither left, there is no
    // featured title.
    void featuredFallsToMoviesThenNone()
    {
        HomeInputs in = loaded();
        const QList<MediaItem> movies = titles(MediaKind::movie, 2, false);
        in.highlights = [&](MediaKind kind, int limit) { return kind == MediaKind::movie ? movies.mid(0, limit) : QList<MediaItem>(); };
        HomeContent made = HomeContent::make(in, MediaKind::movie);
        QVERIFY(made.destacado.has_value());
        QCOMPARE(made.destacado->ficha.id, u"movie-1"_s);
        QCOMPARE(made.destacado->kicker, u"Película recomendada"_s);
        in.suggestedMovies = { movies.at(1) };
        QCOMPARE(HomeContent::make(in, MediaKind::movie).destacado->ficha.id, u"movie-2"_s);
        in.highlights = {};
        in.suggestedMovies.clear();
        QVERIFY(!HomeContent::make(in, MediaKind::movie).destacado.has_value());
    }

    // 17 recent titles make 16 cards, but the detail counts all 17. A single title uses the
    // singular form.
    void continueRowCount_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("cards");
        QTest::addColumn<QString>("detail");
        QTest::newRow("17") << 17 << 16 << u"17 títulos"_s;
        QTest::newRow("1") << 1 << 1 << u"1 título"_s;
    }
    void continueRowCount()
    {
        QFETCH(int, entries);
        HomeInputs in = loaded();
        in.recentList = titles(MediaKind::movie, entries, false);
        const HomeContent made = HomeContent::make(in, MediaKind::movie);
        QTEST(int(made.continuar.size()), "cards");
        QTEST(made.continuarDetail, "detail");
    }

    // The expected progress and badges: 1200 of 2400 shows 0.5 with a badge. Past the end it is
    // clamped to 1.0 without one. A one-second title shows 0 and no badge. No entry shows 0. A
    // series card is the one expected to autoplay.
    void continueCard_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("badge");
        QTest::addColumn<bool>("autoplay");
        QTest::newRow("movie without entry") << int(MediaKind::movie) << -1.0 << 0.0 << u"Película"_s << 0.0 << false << false;
        QTest::newRow("movie half way") << int(MediaKind::movie) << 1200.0 << 2400.0 << u"Película"_s << 0.5 << true << false;
        QTest::newRow("past the end") << int(MediaKind::movie) << 5000.0 << 4000.0 << u"Película"_s << 1.0 << false << false;
        QTest::newRow("one second long") << int(MediaKind::movie) << 1.0 << 1.0 << u"Película"_s << 0.0 << false << false;
        QTest::newRow("series") << int(MediaKind::series) << -1.0 << 0.0 << u"Película"_s << 0.0 << false << true;
    }
    void continueCard()
    {
        QFETCH(int, kind);
        QFETCH(double, position);
        QFETCH(double, duration);
        HomeInputs in = loaded();
        const MediaItem shown = titled(MediaKind(kind), 5, true);
        in.recentList = { shown };
        // A negative position in the table stands for "no entry", so the lookup returns nothing.
        const std::optional<RecentEntry> entry = position >= 0 ? std::optional(entryFor(in, shown.id, position, duration)) : std::nullopt;
        in.recentEntry = [entry](const QString &) { return entry; };
        const HomeCard card = HomeContent::make(in, MediaKind::movie).continuar.value(0);
        QCOMPARE(card.key, shown.id);
        QCOMPARE(card.title, shown.name);
        QCOMPARE(card.art, shown.logo->url());
        QTEST(card.subtitle, "subtitle");
        QTEST(card.progress, "progress");
        QTEST(!card.badge.isEmpty(), "badge");
        QTEST(card.autoplay, "autoplay");
    }

    // The expected episode card: the title drops the " · T2E3" suffix from the item name, and the
    // subtitle comes from the entry's season and episode numbers. Once the entry points at a
    // catalogue series, that series' name is the title.
    void continueEpisodeCard()
    {
        HomeInputs in = loaded();
        MediaItem episode;
        episode.id = u"episode-9"_s;
        episode.name = u"Los Serrano · T2E3"_s;
        episode.kind = MediaKind::movie;
        in.recentList = { episode };
        RecentEntry entry = entryFor(in, episode.id, 10, 100);
        entry.seasonNumber = 2;
        entry.episodeNumber = 3;
        in.recentEntry = [entry](const QString &) { return entry; };
        HomeCard card = HomeContent::make(in, MediaKind::movie).continuar.value(0);
        QCOMPARE(card.subtitle, u"T2 · E3"_s);
        QCOMPARE(card.title, u"Los Serrano"_s);
        // The catalogue's series gives its name.
        const QList<MediaItem> series { titled(MediaKind::series, 4, false) };
        in.catalogueSeries = &series;
        entry.seriesItemID = series.at(0).id;
        in.recentEntry = [entry](const QString &) { return entry; };
        card = HomeContent::make(in, MediaKind::movie).continuar.value(0);
        QCOMPARE(card.title, series.at(0).name);
    }

    // Only entries of the current playlist count. otherList is the newest, but its playlist
    // differs, so it is ignored. Between the two left, the later watchedAt (2000 over 1000) gives
    // episode 2, so the subtitle reads "T1 · E2".
    void seriesEntryByLatestEpisode()
    {
        HomeInputs in = loaded();
        const MediaItem series = titled(MediaKind::series, 8, false);
        in.recentList = { series };
        RecentEntry older = entryFor(in, u"episode-1"_s, 10, 100);
        older.seriesItemID = series.id;
        older.seasonNumber = 1;
        older.episodeNumber = 1;
        older.watchedAt = QDateTime::fromSecsSinceEpoch(1000);
        RecentEntry newer = older;
        newer.itemID = u"episode-2"_s;
        newer.episodeNumber = 2;
        newer.watchedAt = QDateTime::fromSecsSinceEpoch(2000);
        RecentEntry otherList = newer;
        otherList.playlistID = QUuid::createUuid();
        otherList.episodeNumber = 9;
        otherList.watchedAt = QDateTime::fromSecsSinceEpoch(3000);
        in.recents = { older, otherList, newer };
        QCOMPARE(HomeContent::make(in, MediaKind::movie).continuar.value(0).subtitle, u"T1 · E2"_s);
    }

    // The title comes from the series name when there is one. The subtitle ends with the episode
    // name when present, otherwise with the size. Sizes use 1000-based units: 1,500,000,000 bytes
    // shows as "1,5 GB", and the 2,400,000 used bytes as "2,4 MB", with the comma of Spanish.
    void downloadCards_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("episode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("episode with its name") << u"Dark"_s << u"Secretos"_s << u"Dark"_s << u"T1 · E2 · Secretos"_s;
        QTest::newRow("episode without name") << u"Dark"_s << QString() << u"Dark"_s << u"T1 · E2 · 1,5 GB"_s;
        QTest::newRow("movie") << QString() << QString() << u"Matrix"_s << u"Película · 1,5 GB"_s;
    }
    void downloadCards()
    {
        QFETCH(QString, series);
        QFETCH(QString, episode);
        DownloadRecord record;
        record.id = u"P|movie-1"_s;
        record.title = series.isEmpty() ? u"Matrix"_s : u"Dark · T1E2"_s;
        if (!series.isEmpty()) {
            record.seriesName = series;
            record.seasonNumber = 1;
            record.episodeNumber = 2;
        }
        if (!episode.isEmpty())
            record.episodeName = episode;
        record.totalBytes = 1'500'000'000;
        record.logo = QUrl(u"http://img.test/logo.jpg"_s);
        HomeInputs in = loaded();
        in.ready = { record };
        in.usedBytes = 2'400'000;
        const HomeContent made = HomeContent::make(in, MediaKind::movie);
        QCOMPARE(made.descargas.size(), 1);
        QTEST(made.descargas.at(0).title, "title");
        QTEST(made.descargas.at(0).subtitle, "subtitle");
        QCOMPARE(made.descargas.at(0).art, record.logo.value());
        QCOMPARE(made.descargas.at(0).badge, u"Sin conexión"_s);
        QCOMPARE(made.descargasDetail, u"2,4 MB"_s);
    }

    // The row rebuilds when the downloads source emits changed. After the switch to English the
    // same size reads "1.5 GB". Activating the card opens the item built by mediaItem, movie-4,
    // and clearing the records empties the row on the next change.
    void downloadRowFollowsLanguageAndEngine()
    {
        start(Catalogue::withoutRadio);
        DownloadRecord record;
        record.id = u"P|movie-4"_s;
        record.itemID = u"movie-4"_s;
        record.title = u"Matrix"_s;
        record.posterFile = u"m.poster"_s;
        record.totalBytes = 1'500'000'000;
        m_downloads.records = { record };
        m_downloads.used = 1'500'000'000;
        HomeViewModel model(m_store.get(), &m_downloads);
        QCOMPARE(model.descargas()->count(), 1);
        QCOMPARE(model.descargas()->cards().at(0).art, QUrl::fromLocalFile(u"/downloads/m.poster"_s));
        Localized::setCurrent(AppLanguage::english);
        Q_EMIT m_downloads.changed();
        QTRY_COMPARE(model.descargas()->cards().at(0).subtitle, u"Movie · 1.5 GB"_s);
        QCOMPARE(model.descargas()->detail(), u"1.5 GB"_s);
        model.completeArtwork(record.id);
        QCOMPARE(m_downloads.completed, QStringList { record.id });
        model.descargas()->activate(0);
        QCOMPARE(m_store->openedItem().value_or(MediaItem()).id, u"movie-4"_s);
        m_downloads.records.clear();
        Q_EMIT m_downloads.changed();
        QTRY_COMPARE(model.descargas()->count(), 0);
    }

    // The chosen kind is shown unless it has no premieres, in which case the other kind is shown.
    // Each kind's button is enabled only when it has titles. Every card carries the ESTRENO badge.
    // With both lists empty the block is empty.
    void premieres_data()
    {
        QTest::addColumn<int>("movies");
        QTest::addColumn<int>("series");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("movies") << 2 << 1 << u"movie"_s << u"movie"_s << u"Ver todas las películas de estreno"_s;
        QTest::newRow("no movies shows series") << 0 << 1 << u"movie"_s << u"series"_s << u"Ver todas las series de estreno"_s;
        QTest::newRow("no series shows movies") << 2 << 0 << u"series"_s << u"movie"_s << u"Ver todas las películas de estreno"_s;
        QTest::newRow("series chosen") << 2 << 1 << u"series"_s << u"series"_s << u"Ver todas las series de estreno"_s;
    }
    void premieres()
    {
        QFETCH(int, movies);
        QFETCH(int, series);
        QFETCH(QString, chosen);
        HomeInputs in = loaded();
        in.premiereMovies = titles(MediaKind::movie, movies, false);
        in.premiereSeries = titles(MediaKind::series, series, false);
        const HomeContent made = HomeContent::make(in, *mediaKindFromRaw(chosen));
        QTEST(mediaKindRaw(made.tipoEstrenosVisible), "shown");
        QTEST(made.estrenosToolTip, "toolTip");
        QCOMPARE(made.premiereMoviesEnabled, movies > 0);
        QCOMPARE(made.premiereSeriesEnabled, series > 0);
        QCOMPARE(made.estrenos.size(), made.tipoEstrenosVisible == MediaKind::movie ? movies : series);
        QCOMPARE(made.estrenos.value(0).badge, u"ESTRENO"_s);
        in.premiereMovies.clear();
        in.premiereSeries.clear();
        QVERIFY(HomeContent::make(in, MediaKind::movie).estrenos.isEmpty());
    }

    void premieresSeeAll_data()
    {
        QTest::addColumn<bool>("category");
        QTest::newRow("with its category") << true;
        QTest::newRow("all categories") << false;
    }
    // follow() is expected to switch the section and the category. A "Estrenos <year>" category
    // leads to the movies section with category m9, selected after the section change. Without it
    // the block shows series and links to the series section with all categories.
    void premieresSeeAll()
    {
        QFETCH(bool, category);
        PlaylistContent content = catalogueWith(false);
        if (category) {
            // The category name is built from the current year so it matches whatever year the
            // test runs in.
            const QString year = QString::number(QDate::currentDate().year());
            content.categoriesByKind[u"movie"_s].append({ u"m9"_s, u"Estrenos "_s + year, MediaKind::movie });
            MediaItem premiere = item(MediaKind::movie, u"90"_s, u"Estreno"_s, u"m9"_s);
            content.itemsByKind[u"movie"_s].append(premiere);
            content.rebuildCounts();
        }
        start(Catalogue::withoutRadio, content);
        // Another category is selected beforehand, so the change made by follow() can be seen.
        m_store->setSelectedCategoryID(u"m1"_s);
        HomeViewModel model(m_store.get(), &m_downloads);
        // Without premiere movies the block shows (and links to) the series.
        const AppSection expected = category ? AppSection::movies : AppSection::series;
        QCOMPARE(model.tipoEstrenosVisibleName(), category ? u"movie"_s : u"series"_s);
        QStringList order;
        connect(m_store.get(), &AppStore::sectionUpdated, this, [&] { order.append(u"section "_s + m_store->sectionName()); });
        connect(m_store.get(), &AppStore::selectedCategoryIDChanged, this,
            [&] { order.append(u"category "_s + m_store->selectedCategoryID()); });
        model.estrenos()->follow();
        QCOMPARE(m_store->section(), expected);
        QCOMPARE(m_store->selectedCategoryID(), category ? u"m9"_s : PlaylistContent::allCategoriesID);
        QVERIFY(order.indexOf(u"section "_s + appSectionRaw(expected)) >= 0);
        if (category)
            QCOMPARE(order.constLast(), u"category m9"_s);
    }

    // Twenty favourite channels are cut to 14 cards, starting with live-1, under the favourites
    // detail. When the favourites hold no live items, the row falls back to the live highlights,
    // asked with a limit of 14, and has no detail.
    void liveRow_data()
    {
        QTest::addColumn<int>("favourites");
        QTest::addColumn<int>("cards");
        QTest::addColumn<QString>("detail");
        QTest::newRow("20 favourite channels") << 20 << 14 << u"Tus canales favoritos"_s;
        QTest::newRow("favourite movies only") << 0 << 3 << QString();
    }
    void liveRow()
    {
        QFETCH(int, favourites);
        HomeInputs in = loaded();
        in.favoriteList = titles(MediaKind::movie, 2, false) + titles(MediaKind::live, favourites, false);
        const QList<MediaItem> live = titles(MediaKind::live, 3, false, 100);
        QList<int> asked;
        in.highlights = [&](MediaKind kind, int limit) {
            asked.append(limit);
            return kind == MediaKind::live ? live.mid(0, limit) : QList<MediaItem>();
        };
        const HomeContent made = HomeContent::make(in, MediaKind::movie);
        QTEST(int(made.canales.size()), "cards");
        QTEST(made.canalesDetail, "detail");
        if (favourites > 0)
            QCOMPARE(made.canales.constFirst().key, u"live-1"_s);
        else
            QVERIFY(asked.contains(14));
    }

    // Latest rows carry the NUEVO badge, and suggested rows carry none. The historial flag
    // switches the suggestion details from "top rated" texts to texts based on what was watched.
    void rowsAndTexts()
    {
        HomeInputs in = loaded();
        in.latestSeries = titles(MediaKind::series, 2, false);
        in.suggestedMovies = titles(MediaKind::movie, 1, false);
        HomeContent made = HomeContent::make(in, MediaKind::movie);
        QCOMPARE(keys(made.latestSeries), (QStringList { u"series-1"_s, u"series-2"_s }));
        QCOMPARE(made.latestSeries.at(0).badge, u"NUEVO"_s);
        QVERIFY(made.suggestedMovies.at(0).badge.isEmpty());
        QCOMPARE(made.suggestedSeriesDetail, u"Lo mejor valorado de tu catálogo"_s);
        in.historial = true;
        made = HomeContent::make(in, MediaKind::movie);
        QCOMPARE(made.suggestedSeriesDetail, u"Parecidas a las que has visto"_s);
        QCOMPARE(made.suggestedMoviesDetail, u"Por el género de lo que ya viste"_s);
    }

    // Activating a channel is expected to change the section to live before the slots change. The
    // slotsChanged handler adds "open" only once in a row, so repeated signals do not hide the
    // order.
    void channelCardChangesSectionFirst()
    {
        start(Catalogue::withoutRadio);
        HomeViewModel model(m_store.get(), &m_downloads);
        QVERIFY(model.canales()->count() > 0);
        QStringList order;
        connect(m_store.get(), &AppStore::sectionUpdated, this, [&] { order.append(u"section "_s + m_store->sectionName()); });
        connect(m_store.get(), &AppStore::slotsChanged, this, [&] {
            if (order.isEmpty() || order.constLast() != u"open"_s)
                order.append(u"open"_s);
        });
        model.canales()->activate(0);
        QCOMPARE(m_store->section(), AppSection::live);
        QVERIFY(order.size() >= 2);
        QCOMPARE(order.at(0), u"section live"_s);
        QCOMPARE(order.at(1), u"open"_s);
    }

    // info opens the item without autoplay, and play sets autoplay for the next open.
    void bannerActions()
    {
        start(Catalogue::withoutRadio);
        HomeViewModel model(m_store.get(), &m_downloads);
        const MediaItem movie = item(MediaKind::movie, u"4"_s, u"Misión imposible"_s, u"m1"_s);
        const QVariant feature = HomeFeature { movie, movie, std::nullopt, u"k"_s }.toVariant();
        model.info(feature);
        QVERIFY(!m_store->autoplayNextOpen());
        QCOMPARE(m_store->openedItem().value_or(MediaItem()).id, movie.id);
        model.play(feature);
        QVERIFY(m_store->autoplayNextOpen());
    }

    // Recording 600 of 6000 seconds puts the movie in the continue row. remove(0) is expected to
    // delete the store's recent entry as well, not just the card.
    void removeFromContinueWatching()
    {
        start(Catalogue::withoutRadio);
        const MediaItem movie = m_store->catalogItem(*m_store->selectedPlaylistID(), u"movie-4"_s).value();
        const std::optional<PlaybackRequest> request = m_store->streamRequest(movie);
        QVERIFY(request);
        m_store->recordProgress(*request, 600, 6000);
        HomeViewModel model(m_store.get(), &m_downloads);
        QTRY_COMPARE(model.continuar()->count(), 1);
        model.continuar()->remove(0);
        QTRY_COMPARE(model.continuar()->count(), 0);
        QVERIFY(!m_store->recentEntry(*m_store->selectedPlaylistID(), movie.id));
    }

    // Moving the first movie from 600 to 3000 of 6000 must give progress 0.5 through dataChanged
    // on the continue row only. Exactly one changed signal is expected, and no reset or insert.
    // The short wait lets any extra rebuild show up before the counts are checked.
    void progressReportChangesOneRowWithoutReset()
    {
        start(Catalogue::withoutRadio);
        const QUuid playlist = *m_store->selectedPlaylistID();
        const MediaItem first = m_store->catalogItem(playlist, u"movie-4"_s).value();
        const MediaItem second = m_store->catalogItem(playlist, u"movie-5"_s).value();
        m_store->recordProgress(*m_store->streamRequest(first), 600, 6000);
        m_store->recordProgress(*m_store->streamRequest(second), 600, 6000);
        HomeViewModel model(m_store.get(), &m_downloads);
        QTRY_COMPARE(model.continuar()->count(), 2);
        QAbstractItemModelTester tester(model.continuar(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(model.continuar(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(model.continuar(), &QAbstractItemModel::rowsInserted);
        QSignalSpy changes(model.continuar(), &QAbstractItemModel::dataChanged);
        QList<QSignalSpy *> others;
        for (HomeRowModel *row : { model.latestSeries(), model.latestMovies(), model.suggestedSeries(), model.suggestedMovies(), model.canales() })
            others.append(new QSignalSpy(row, &QAbstractItemModel::dataChanged));
        QSignalSpy rebuilt(&model, &HomeViewModel::changed);
        m_store->recordProgress(*m_store->streamRequest(first), 3000, 6000);
        QTRY_VERIFY(rebuilt.count() > 0);
        QTest::qWait(10);
        QCOMPARE(rebuilt.count(), 1);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(inserts.count(), 0);
        QVERIFY(changes.count() > 0);
        QCOMPARE(model.continuar()->cards().at(0).key, first.id);
        QCOMPARE(model.continuar()->cards().at(0).progress, 0.5);
        for (QSignalSpy *spy : others)
            QCOMPARE(spy->count(), 0);
        qDeleteAll(others);
    }

    // The row keeps its cards by key. Going from a, b, c, d to c, a, e, d must move rows once
    // rather than reset. Emptying it must also avoid a reset, while QAbstractItemModelTester
    // checks every signal.
    void keyedRowKeepsCards()
    {
        HomeRowModel row;
        QAbstractItemModelTester tester(&row, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto cards = [](const QStringList &keys) {
            QList<HomeCard> made;
            for (const QString &key : keys)
                made.append(HomeCard { key, key });
            return made;
        };
        row.setCards(cards({ u"a"_s, u"b"_s, u"c"_s, u"d"_s }));
        QSignalSpy resets(&row, &QAbstractItemModel::modelReset);
        QSignalSpy moves(&row, &QAbstractItemModel::rowsMoved);
        row.setCards(cards({ u"c"_s, u"a"_s, u"e"_s, u"d"_s }));
        QCOMPARE(keys(row.cards()), (QStringList { u"c"_s, u"a"_s, u"e"_s, u"d"_s }));
        QCOMPARE(moves.count(), 1);
        row.setCards({});
        QCOMPARE(row.count(), 0);
        QCOMPARE(resets.count(), 0);
    }
};

QTEST_MAIN(HomeViewModelTest)
#include "tst_homeviewmodel.moc"
