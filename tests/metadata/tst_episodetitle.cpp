/*
 * Tests for EpisodeTitle. It turns a catalogue episode, meaning its title and number, and an
 * optional TMDB episode into the text to show. It also decides whether that text is a real name,
 * fills a missing plot and length from TMDB, and formats a length in seconds as hours and minutes.
 * The data-driven slots build episodes with the two local helpers and compare each result with a
 * literal string. Every slot starts with Spanish as the current language, so generic labels read
 * "Episodio N" unless a test switches language itself.
 */
#include "foundation/Localized.h"
#include "metadata/EpisodeTitle.h"

#include <QTest>

#include <limits>

namespace {

// Builds a catalogue episode with only a title and a number; the number defaults to 2 and is what
// the generic label shows when the title is cleaned away.
Episode episode(const QString &title, qint64 number = 2)
{
    Episode e;
    e.title = title;
    e.episodeNumber = number;
    return e;
}

// Builds a TMDB episode numbered 3 whose name may be absent.
TMDBEpisode tmdbNamed(const std::optional<QString> &name)
{
    TMDBEpisode e;
    e.number = 3;
    e.name = name;
    return e;
}

} // namespace

class EpisodeTitleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Setting Spanish both before and after each slot keeps a language switch, such as the one in
    // genericLabelFollowsTheLanguage, from leaking into later slots.
    void init() { Localized::setCurrent(AppLanguage::spanish); }
    void cleanup() { Localized::setCurrent(AppLanguage::spanish); }

    void display_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("expected");

        // The series name with its year, the S01E02 mark and the dash are all cut, which leaves
        // only the episode's own words.
        QTest::newRow("series prefix, marks and separator") << "Los Lagos (2008)" << "Los Lagos S01E02 - El regreso" << qint64(2) << "El regreso";
        // A title that is only a generic label, in Spanish without the accent or in English and in
        // any case, is replaced by the localized label with the episode's number.
        QTest::newRow("generic label with accent-less capitulo") << "Serie" << "Capitulo 7" << qint64(7) << "Episodio 7";
        QTest::newRow("generic label in English, lower case") << "Serie" << "episode 7" << qint64(7) << "Episodio 7";
        QTest::newRow("year in parentheses") << "Serie" << "Pilot (2008)" << qint64(1) << "Pilot";
        // The series prefix is compared without regard to case or accents, and a mark split into
        // s1 e3 is also recognised and cut.
        QTest::newRow("accented series, plain title") << "Canción Triste" << "CANCION TRISTE s1 e3: La fuga" << qint64(3) << "La fuga";
        QTest::newRow("plain series, accented title keeps the accents after the cut")
            << "Cancion" << "Canción – Él vuelve" << qint64(1) << "Él vuelve";
        // Here the accent in the title is a combining mark after the letter, yet it still matches
        // the precomposed accent in the series name.
        QTest::newRow("decomposed accents in the title") << "Canción" << QString::fromUtf8("Cancio\xcc\x81n | Fin") << qint64(1) << "Fin";
        // A series name that appears later in the title, not at its start, is left in place.
        QTest::newRow("prefix only at the start") << "Lagos" << "Los Lagos" << qint64(4) << "Los Lagos";
        // Surrounding spaces are ignored; once the series name is cut nothing remains, so the
        // label shows number 9.
        QTest::newRow("series name is the whole title") << "Los Lagos" << "  Los Lagos  " << qint64(9) << "Episodio 9";
        QTest::newRow("empty title") << "Serie" << "" << qint64(5) << "Episodio 5";
        QTest::newRow("separators inside stay") << "X" << "A - B: C" << qint64(1) << "A - B: C";
        // The S in Mess01E02 has no word boundary before it, so this is not taken as a mark and
        // the title stays whole.
        QTest::newRow("mark needs word boundaries") << "X" << "Mess01E02" << qint64(1) << "Mess01E02";
        // A title made only of separators counts as empty and falls back to the label.
        QTest::newRow("only separators") << "X" << " -·|._, " << qint64(6) << "Episodio 6";
        // An empty series name removes no prefix, but the mark is still cut.
        QTest::newRow("empty series name") << "" << "S02E10 El final" << qint64(10) << "El final";
    }
    void display()
    {
        QFETCH(QString, series);
        QFETCH(QString, title);
        QFETCH(qint64, number);
        QFETCH(QString, expected);
        QCOMPARE(EpisodeTitle::display(episode(title, number), series), expected);
    }

    void genericLabelFollowsTheLanguage()
    {
        Localized::setCurrent(AppLanguage::english);
        // With English current, even a Spanish label in the title becomes the English Episode 4.
        QCOMPARE(EpisodeTitle::display(episode(QStringLiteral("Capítulo 4"), 4), QStringLiteral("S")), QStringLiteral("Episode 4"));
    }

    void displayWithTMDB_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QVariant>("tmdbName"); // invalid: no TMDB episode; null string: no name
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("real");

        QTest::newRow("own title wins") << "El regreso" << QVariant(QStringLiteral("Pilot")) << "El regreso" << true;
        // An episode's own real title wins over TMDB, but a generic own title gives way to a real
        // TMDB name.
        QTest::newRow("generic gives way to the TMDB name") << "Episodio 3" << QVariant(QStringLiteral("Pilot")) << "Pilot" << true;
        // This TMDB name matches the generic label with its exact capitals, so the own label stays
        // and realName is absent; the lower-case version in the next row is taken as a real name.
        QTest::newRow("TMDB generic name stays generic") << "Episodio 3" << QVariant(QStringLiteral("Episode 3")) << "Episodio 3" << false;
        QTest::newRow("lower-case TMDB label is a name") << "Episodio 3" << QVariant(QStringLiteral("episode 3")) << "episode 3" << true;
        QTest::newRow("empty TMDB name") << "Episodio 3" << QVariant(QString()) << "Episodio 3" << false;
        QTest::newRow("no TMDB episode") << "Episodio 3" << QVariant() << "Episodio 3" << false;
    }
    void displayWithTMDB()
    {
        QFETCH(QString, title);
        QFETCH(QVariant, tmdbName);
        QFETCH(QString, expected);
        QFETCH(bool, real);
        std::optional<TMDBEpisode> tmdb;
        // An invalid variant leaves tmdb empty; a valid one becomes a TMDB episode, and its null
        // string becomes an absent name rather than an empty one.
        if (tmdbName.isValid())
            tmdb = tmdbNamed(tmdbName.toString().isNull() ? std::nullopt : std::optional(tmdbName.toString()));
        const Episode e = episode(title, 3);
        QCOMPARE(EpisodeTitle::display(e, QStringLiteral("Serie"), tmdb), expected);
        // realName must equal the displayed text in rows marked real and be absent otherwise, so a
        // generic label never counts as a name.
        QCOMPARE(EpisodeTitle::realName(e, QStringLiteral("Serie"), tmdb), real ? std::optional(expected) : std::nullopt);
    }

    void enriched_data()
    {
        QTest::addColumn<QVariant>("plot");
        QTest::addColumn<QVariant>("seconds");
        QTest::addColumn<bool>("withTMDB");
        QTest::addColumn<QVariant>("overview");
        QTest::addColumn<QVariant>("runtime");
        QTest::addColumn<QVariant>("expectedPlot");
        QTest::addColumn<QVariant>("expectedSeconds");

        // A plot of only spaces counts as missing and takes the overview; a runtime of 42 minutes
        // becomes 42 × 60 = 2520 seconds.
        QTest::newRow("spaces take the overview, runtime fills the length")
            << QVariant(QStringLiteral("   ")) << QVariant() << true << QVariant(QStringLiteral("Todo cambia.")) << QVariant(qint64(42))
            << QVariant(QStringLiteral("Todo cambia.")) << QVariant(2520.0);
        QTest::newRow("present values stay") << QVariant(QStringLiteral("Propia")) << QVariant(1800.0) << true
                                             << QVariant(QStringLiteral("Otra")) << QVariant(qint64(42)) << QVariant(QStringLiteral("Propia"))
                                             << QVariant(1800.0);
        // A runtime of zero leaves the length absent instead of setting it to 0 seconds.
        QTest::newRow("runtime 0 sets nothing") << QVariant() << QVariant() << true << QVariant() << QVariant(qint64(0)) << QVariant()
                                                << QVariant();
        // Without a TMDB episode the blank plot comes back untouched, spaces included.
        QTest::newRow("no TMDB episode: unchanged") << QVariant(QStringLiteral(" ")) << QVariant() << false << QVariant() << QVariant()
                                                    << QVariant(QStringLiteral(" ")) << QVariant();
    }
    void enriched()
    {
        QFETCH(QVariant, plot);
        QFETCH(QVariant, seconds);
        QFETCH(bool, withTMDB);
        QFETCH(QVariant, overview);
        QFETCH(QVariant, runtime);
        QFETCH(QVariant, expectedPlot);
        QFETCH(QVariant, expectedSeconds);
        Episode e = episode(QStringLiteral("t"));
        if (plot.isValid())
            e.plot = plot.toString();
        if (seconds.isValid())
            e.durationSeconds = seconds.toDouble();
        std::optional<TMDBEpisode> tmdb;
        if (withTMDB) {
            tmdb = TMDBEpisode {};
            if (overview.isValid())
                tmdb->overview = overview.toString();
            if (runtime.isValid())
                tmdb->runtime = runtime.toLongLong();
        }
        const Episode out = EpisodeTitle::enriched(e, tmdb);
        QCOMPARE(out.plot, expectedPlot.isValid() ? std::optional(expectedPlot.toString()) : std::nullopt);
        QCOMPARE(out.durationSeconds, expectedSeconds.isValid() ? std::optional(expectedSeconds.toDouble()) : std::nullopt);
        // Enrichment must never change the title.
        QCOMPARE(out.title, e.title);
    }

    void duration_data()
    {
        QTest::addColumn<QVariant>("seconds");
        QTest::addColumn<QString>("expected"); // empty: none

        QTest::newRow("missing") << QVariant() << "";
        // A length of one minute or less gives no text; 61 s is about 1.02 min, which rounds to 1
        // min.
        QTest::newRow("60 s") << QVariant(60.0) << "";
        QTest::newRow("61 s") << QVariant(61.0) << "1 min";
        QTest::newRow("89 s") << QVariant(89.0) << "1 min";
        // 90 s is 1.5 min, which rounds half up to 2.
        QTest::newRow("90 s rounds half up") << QVariant(90.0) << "2 min";
        // 3570 s is 59.5 min, which rounds to 60 and shows as whole hours with no minutes part;
        // 5400 s is 90 min, which shows as 1 h 30 min.
        QTest::newRow("3570 s") << QVariant(3570.0) << "1 h";
        QTest::newRow("3600 s") << QVariant(3600.0) << "1 h";
        QTest::newRow("5400 s") << QVariant(5400.0) << "1 h 30 min";
        // Infinity, NaN, values whose minute count overflows a 64-bit integer, and negative values
        // all give no text.
        QTest::newRow("infinite") << QVariant(std::numeric_limits<double>::infinity()) << "";
        QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << "";
        QTest::newRow("too many minutes for 64 bits") << QVariant(1e300) << "";
        QTest::newRow("negative") << QVariant(-500.0) << "";
    }
    void duration()
    {
        QFETCH(QVariant, seconds);
        QFETCH(QString, expected);
        // An invalid variant becomes an empty optional, which is the missing-length case.
        const std::optional<double> value = seconds.isValid() ? std::optional(seconds.toDouble()) : std::nullopt;
        QCOMPARE(EpisodeTitle::duration(value), expected.isEmpty() ? std::nullopt : std::optional(expected));
    }
};

QTEST_GUILESS_MAIN(EpisodeTitleTest)
#include "tst_episodetitle.moc"
