// The global search results: when the store is asked, what the blocks, notes, suggestions and
// rows show, driven by a manual timer over a real store on a temporary data folder.
#include "ShellFixture.h"
#include "TestEnvironment.h"

#include "app/home/GlobalSearchModel.h"
#include "app/home/HomeSearchBarModel.h"
#include "foundation/Localized.h"
#include "foundation/Notifications.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace ShellFixture;

Q_DECLARE_METATYPE(AppSection)

class GlobalSearchModelTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Timers handed to the store, kept apart from m_timers so that wait() fires only the search
    // model's timers. It is declared before m_store, so members are destroyed in reverse order and
    // the store goes first while its timers still exist.
    std::unique_ptr<ManualTimers> m_storeTimers;
    std::unique_ptr<AppStore> m_store;
    // Timers made by the search model. Each one records its last delay, and firing it by hand
    // stands in for the quiet period running out.
    ManualTimers m_timers;
    // Every query that reached the store through the default search callback, in the order asked.
    // init() clears it before each test.
    QStringList m_asked;
    // Rating that the memory callback returns for any item. It is empty unless a test sets it, and
    // init() resets it.
    std::optional<double> m_remembered;

    // Builds a fresh store over catalogueWith(false) with the extra items appended to the list for
    // their kind. Each call replaces both the store's timers and the store.
    void start(const QList<MediaItem> &extra = {})
    {
        m_storeTimers = std::make_unique<ManualTimers>();
        PlaylistContent content = catalogueWith(false);
        for (const MediaItem &entry : extra)
            content.itemsByKind[mediaKindRaw(entry.kind)].append(entry);
        // The item lists were changed by hand above, so the counts are rebuilt to match them
        // before the store sees the content.
        content.rebuildCounts();
        Setup setup;
        setup.content = content;
        m_store = makeStore(*m_storeTimers, setup);
    }
    // Makes a search model on the current store. Without a given callback it queries the real
    // store and records each query in m_asked. The rating callback ignores the item and returns
    // m_remembered.
    std::unique_ptr<GlobalSearchModel> model(GlobalSearchModel::Search search = {})
    {
        // Forgets timers from earlier models, so the timer count checked after setQuery and the
        // timers that wait() fires belong only to this model.
        m_timers.made.clear();
        if (!search) {
            search = [this](const QString &query, int limit) {
                m_asked.append(query);
                return m_store->globalSearch(query, limit);
            };
        }
        return std::make_unique<GlobalSearchModel>(m_store.get(), m_timers.factory(), search,
            [this](const MediaItem &) { return m_remembered; });
    }
    // The 180 ms of quiet run out.
    void wait()
    {
        // Fires every timer the model has made so far, including any it restarted, so a pending
        // query runs at once.
        for (ManualTimer *timer : m_timers.made)
            timer->fire();
    }
    // Builds count items of one kind with ids from 500 upwards and names stem plus a 1-based
    // number. For example, ("Amor", 3) gives ids 500, 501, 502 named "Amor 1", "Amor 2", "Amor 3".
    static QList<MediaItem> titles(MediaKind kind, const QString &stem, int count)
    {
        QList<MediaItem> list;
        for (int i = 0; i < count; ++i)
            list.append(item(kind, QString::number(500 + i), stem + QStringLiteral(" %1").arg(i + 1)));
        return list;
    }
    // Builds a hit whose item has the number as id and "Título <number>" as name, paired with the
    // given score.
    static GlobalSearchHit hit(MediaKind kind, int number, int score)
    {
        return { item(kind, QString::number(number), QStringLiteral("Título %1").arg(number)), score };
    }

private Q_SLOTS:
    // Each test starts with an in-memory keychain and Spanish texts, since every expected label
    // below is Spanish.
    void init()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        Localized::setCurrent(AppLanguage::spanish);
        m_asked.clear();
        m_remembered.reset();
    }
    // The store is dropped first, then any work still queued on the global thread pool is awaited,
    // and only then is the keychain backend removed.
    void cleanup()
    {
        m_store.reset();
        QThreadPool::globalInstance()->waitForDone();
        Keychain::setBackend(nullptr);
    }

    // "  a  " trims to a single letter. Even after the timers fire the store is never asked, the
    // phase is the hint, and nothing counts as searched.
    void oneLetterAsksNothing()
    {
        start();
        auto search = model();
        search->setQuery(QStringLiteral("  a  "));
        wait();
        QVERIFY(m_asked.isEmpty());
        QCOMPARE(search->phase(), QStringLiteral("hint"));
        QVERIFY(!search->searched());
    }

    // Two letters show the spinner at once and start exactly one 180 ms timer. Typing "cas" before
    // it fires means only the settled "cas" reaches the store.
    void onlyTheSettledQueryIsAsked()
    {
        start();
        auto search = model();
        search->setQuery(QStringLiteral("ca"));
        QCOMPARE(search->phase(), QStringLiteral("progress"));
        QCOMPARE(m_timers.made.size(), std::size_t(1));
        QCOMPARE(m_timers.made.front()->lastDelay, std::chrono::milliseconds(180));
        search->setQuery(QStringLiteral("cas"));
        wait();
        QCOMPARE(m_asked, QStringList { QStringLiteral("cas") });
        QCOMPARE(search->searched(), std::optional(QStringLiteral("cas")));
        QCOMPARE(search->phase(), QStringLiteral("blocks"));
    }

    // The store receives " zq " with its spaces, while the no-results title quotes the trimmed
    // "zq". The phase is "none" because nothing matches.
    void theQueryGoesUntrimmedAndTheTitleTrimmed()
    {
        start();
        auto search = model();
        search->setQuery(QStringLiteral(" zq "));
        wait();
        QCOMPARE(m_asked, QStringList { QStringLiteral(" zq ") });
        QCOMPARE(search->phase(), QStringLiteral("none"));
        QCOMPARE(search->noResultsTitle(), QStringLiteral("Sin resultados para \u201Czq\u201D"));
    }

    // Blocks are capped at 30 rows. With 45 matches the note counts the remaining 45 − 30 = 15. At
    // exactly 30 or fewer there is no note and every match is a row.
    void blocksAreCutAtThirtyWithANote_data()
    {
        QTest::addColumn<int>("matches");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("note");
        QTest::newRow("45 matches") << 45 << 30 << QStringLiteral("15 más. Escribe más letras para afinar la búsqueda.");
        QTest::newRow("exactly 30") << 30 << 30 << QString();
        QTest::newRow("a few") << 3 << 3 << QString();
    }
    // Only extra movies named "Amor …" are added, so the movie block comes first with its total,
    // capped rows and note, and no second block is expected.
    void blocksAreCutAtThirtyWithANote()
    {
        QFETCH(int, matches);
        QFETCH(int, rows);
        QFETCH(QString, note);
        start(titles(MediaKind::movie, QStringLiteral("Amor"), matches));
        auto search = model();
        // The tester watches the first block's row list from before the query, so every insertion
        // or reset done when the answer arrives is checked against the model rules.
        QAbstractItemModelTester tester(search->first()->rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        search->setQuery(QStringLiteral("amor"));
        wait();
        QCOMPARE(search->first()->title(), QStringLiteral("Películas"));
        QCOMPARE(search->first()->total(), matches);
        QCOMPARE(search->first()->rows()->count(), rows);
        QCOMPARE(search->first()->note(), note);
        QVERIFY(!search->second()->shown());
    }

    // The first movie hit gets movieScore and the second gets 2. The single series hit gets
    // seriesScore, and −1 leaves that kind out. The rows expect the lower score to lead: series at
    // 0 beat movies at 1, movies at 0 beat series at 2, and a tie keeps movies first.
    void blockOrder_data()
    {
        QTest::addColumn<int>("movieScore");
        QTest::addColumn<int>("seriesScore");
        QTest::addColumn<QStringList>("blocks");
        QTest::newRow("series begin with it") << 1 << 0 << QStringList { QStringLiteral("Series"), QStringLiteral("Películas") };
        QTest::newRow("equal scores") << 1 << 1 << QStringList { QStringLiteral("Películas"), QStringLiteral("Series") };
        QTest::newRow("movies better") << 0 << 2 << QStringList { QStringLiteral("Películas"), QStringLiteral("Series") };
        QTest::newRow("only series") << -1 << 2 << QStringList { QStringLiteral("Series") };
        QTest::newRow("only movies") << 2 << -1 << QStringList { QStringLiteral("Películas") };
    }
    // A canned answer replaces the store, so only the scores decide the order. The titles of the
    // visible blocks are collected in first-then-second order.
    void blockOrder()
    {
        QFETCH(int, movieScore);
        QFETCH(int, seriesScore);
        QFETCH(QStringList, blocks);
        start();
        GlobalSearchResult answer;
        if (movieScore >= 0) {
            answer.movies = { hit(MediaKind::movie, 1, movieScore), hit(MediaKind::movie, 2, 2) };
            answer.totalMovies = 2;
        }
        if (seriesScore >= 0) {
            answer.series = { hit(MediaKind::series, 3, seriesScore) };
            answer.totalSeries = 1;
        }
        // The callback captures the local answer by reference and returns it for any query and
        // limit.
        auto search = model([&](const QString &, int) { return answer; });
        search->setQuery(QStringLiteral("tí"));
        wait();
        QStringList shown;
        for (SearchBlock *block : { search->first(), search->second() }) {
            if (block->shown())
                shown.append(block->title());
        }
        QCOMPARE(shown, blocks);
    }

    // From 5 movies and 1 series only the first three movies are taken, then the single series,
    // giving 3 + 1 = 4 in that order. Two empty lists give none.
    void suggestionsTakeThreeOfEachKind()
    {
        const QList<MediaItem> movies = titles(MediaKind::movie, QStringLiteral("Peli"), 5);
        const QList<MediaItem> series = titles(MediaKind::series, QStringLiteral("Serie"), 1);
        const QList<MediaItem> picked = GlobalSearchModel::suggestions(movies, series);
        QCOMPARE(picked.size(), 4);
        QCOMPARE(picked.mid(0, 3), movies.mid(0, 3));
        QCOMPARE(picked.at(3), series.at(0));
        QVERIFY(GlobalSearchModel::suggestions({}, {}).isEmpty());
    }

    // Only a text that starts with four digits yields a year: "2019-05-01" gives "2019". Two
    // digits, non-digits, a missing value and a leading space all yield none.
    void year_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("year");
        QTest::newRow("a date") << QStringLiteral("2019-05-01") << QStringLiteral("2019");
        QTest::newRow("a year") << QStringLiteral("1999") << QStringLiteral("1999");
        QTest::newRow("two digits") << QStringLiteral("99") << QString();
        QTest::newRow("not known") << QStringLiteral("n/d") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("a leading space") << QStringLiteral(" 2019") << QString();
    }
    void year()
    {
        QFETCH(QString, text);
        QFETCH(QString, year);
        MediaItem entry = item(MediaKind::movie, QStringLiteral("1"), QStringLiteral("Uno"));
        // A null text leaves the year unset, so the "empty" row tests a missing year rather than
        // an empty one.
        if (!text.isNull())
            entry.details.edit().year = text;
        QCOMPARE(GlobalSearchModel::year(entry).value_or(QString()), year);
    }

    // The item's own rating is shown unless it is zero or missing, in which case the remembered
    // rating is used. On the five scale the value is halved: 8.2 → "4.1/5" and 7.4 → "3.7/5". A
    // remembered zero shows nothing.
    void ratingFallsBackToTheRememberedTitle_data()
    {
        QTest::addColumn<std::optional<double>>("own");
        QTest::addColumn<std::optional<double>>("remembered");
        QTest::addColumn<QString>("ten");
        QTest::addColumn<QString>("five");
        QTest::newRow("own rating") << std::optional(8.2) << std::optional(5.0) << QStringLiteral("8.2") << QStringLiteral("4.1/5");
        QTest::newRow("zero falls back") << std::optional(0.0) << std::optional(7.4) << QStringLiteral("7.4") << QStringLiteral("3.7/5");
        QTest::newRow("none falls back") << std::optional<double>() << std::optional(7.4) << QStringLiteral("7.4") << QStringLiteral("3.7/5");
        QTest::newRow("remembered zero") << std::optional(0.0) << std::optional(0.0) << QString() << QString();
        QTest::newRow("nothing") << std::optional<double>() << std::optional<double>() << QString() << QString();
    }
    // After the first check the rating scale is switched in the store's settings with no new
    // query, so the same row must redraw its rating text on its own.
    void ratingFallsBackToTheRememberedTitle()
    {
        QFETCH(std::optional<double>, own);
        QFETCH(std::optional<double>, remembered);
        QFETCH(QString, ten);
        QFETCH(QString, five);
        start();
        MediaItem entry = item(MediaKind::movie, QStringLiteral("9"), QStringLiteral("Nueve"));
        entry.rating = own;
        m_remembered = remembered;
        GlobalSearchResult answer;
        answer.movies = { { entry, 0 } };
        answer.totalMovies = 1;
        auto search = model([&](const QString &, int) { return answer; });
        search->setQuery(QStringLiteral("nu"));
        wait();
        // Reads the rating text of the first row of the first block at each call, so the second
        // call sees the row after the settings change.
        const auto shownRating = [&] { return search->first()->rows()->rows().constFirst().rating; };
        QCOMPARE(shownRating(), ten);
        AppSettings settings = m_store->settings();
        settings.ratingScale = RatingScale::five;
        m_store->setSettings(settings);
        QCOMPARE(shownRating(), five);
    }

    // Uses the stock catalogue. With "casa" the movie block leads, and the series row exposes its
    // kind label, series flag, accessible "name, kind" text, initials of its words ("La casa" →
    // "LC") and fallback symbol.
    void rowsShowKindAndName()
    {
        start();
        auto search = model();
        search->setQuery(QStringLiteral("casa"));
        wait();
        // "Casa de campo" begins with the query, "La casa" only has a word that does.
        QCOMPARE(search->first()->title(), QStringLiteral("Películas"));
        const SearchHitList *movies = search->first()->rows();
        const SearchHitList *series = search->second()->rows();
        QCOMPARE(movies->data(movies->index(0), SearchHitList::KindLabelRole).toString(), QStringLiteral("Película"));
        QCOMPARE(series->data(series->index(0), SearchHitList::KindLabelRole).toString(), QStringLiteral("Serie"));
        QCOMPARE(series->data(series->index(0), SearchHitList::IsSeriesRole).toBool(), true);
        QCOMPARE(series->data(series->index(0), SearchHitList::AccessibleNameRole).toString(), QStringLiteral("La casa, Serie"));
        QCOMPARE(series->data(series->index(0), SearchHitList::InitialsRole).toString(), QStringLiteral("LC"));
        QCOMPARE(series->data(series->index(0), SearchHitList::FallbackSymbolRole).toString(), QStringLiteral("rectangle.stack.fill"));
    }

    // While "casa d" waits for its timer, the previous answer, the "blocks" phase and the searched
    // "casa" stay in place. After the timer fires the new answer has 1 movie and no series.
    void theLastAnswerStaysUntilTheNext()
    {
        start();
        auto search = model();
        search->setQuery(QStringLiteral("casa"));
        wait();
        const GlobalSearchResult first = search->result();
        QVERIFY(!first.movies.isEmpty());
        search->setQuery(QStringLiteral("casa d"));
        QCOMPARE(search->phase(), QStringLiteral("blocks"));
        QCOMPARE(search->result(), first);
        QCOMPARE(search->searched(), std::optional(QStringLiteral("casa")));
        wait();
        QCOMPARE(search->searched(), std::optional(QStringLiteral("casa d")));
        QCOMPARE(search->result().totalMovies, 1);
        QCOMPARE(search->result().totalSeries, 0);

        // Too short again: the spinner comes back before the next answer.
        search->setQuery(QStringLiteral("c"));
        search->setQuery(QStringLiteral("ca"));
        QCOMPARE(search->phase(), QStringLiteral("progress"));
    }

    // Each column needs at least 380 and a 12 gap sits between columns. 772 = 2 × 380 + 12 fits
    // two, 771 fits one, and 300 still gets a single column.
    void rowsAreLaidOutInColumnsOfAtLeast380_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("narrow") << 300.0 << 1;
        QTest::newRow("two fit") << 772.0 << 2;
        QTest::newRow("one short of two") << 771.0 << 1;
    }
    // Row width is the width left after the gaps, split evenly. For example, 772 gives (772 − 12)
    // / 2 = 380, and 300 gives 300.
    void rowsAreLaidOutInColumnsOfAtLeast380()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(GlobalSearchModel::columns(width), columns);
        QCOMPARE(GlobalSearchModel::rowWidth(width), (width - 12 * (columns - 1)) / columns);
    }

    // --- The home search bar -------------------------------------------------------------------

    void clearButtonFollowsTheText()
    {
        // The bar reads the store's search text. Any text, even blanks, shows the clear button,
        // but only non-blank text shows results. clear() empties the store's text.
        start();
        HomeSearchBarModel bar(m_store.get());
        QVERIFY(!bar.showsClear());
        m_store->setSearchText(QStringLiteral("a"));
        QVERIFY(bar.showsClear());
        QVERIFY(bar.showsResults());
        m_store->setSearchText(QStringLiteral("   "));
        QVERIFY(bar.showsClear());
        QVERIFY(!bar.showsResults());
        bar.clear();
        QVERIFY(!bar.showsClear());
        QCOMPARE(m_store->searchText(), QString());
    }

    void focusRequestReachesTheBarInHomeOnly_data()
    {
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<int>("requests");
        QTest::newRow("home") << AppSection::home << 1;
        QTest::newRow("movies") << AppSection::movies << 0;
        QTest::newRow("live") << AppSection::live << 0;
    }
    // The section is set before the bar exists. Posting the focus notification by name then
    // reaches focusRequested once in home and never in the other sections.
    void focusRequestReachesTheBarInHomeOnly()
    {
        QFETCH(AppSection, section);
        QFETCH(int, requests);
        start();
        m_store->setSection(section);
        HomeSearchBarModel bar(m_store.get());
        QSignalSpy focus(&bar, &HomeSearchBarModel::focusRequested);
        Notifications::instance().post(QString::fromLatin1(Notifications::focusSearchRequestedName));
        QCOMPARE(focus.size(), requests);
    }

    void borderBrightensWithTheFocus()
    {
        QCOMPARE(HomeSearchBarModel::borderOpacity(true), 0.45);
        QCOMPARE(HomeSearchBarModel::borderOpacity(false), 0.18);
    }
};

// QTEST_MAIN supplies main, creates the application object and runs each private slot as a test
// with init and cleanup around it.
QTEST_MAIN(GlobalSearchModelTest)
#include "tst_globalsearchmodel.moc"
