/*
 * Tests TitleKey, which cleans catalogue names into a title and an optional year and builds the
 * query used for TMDB searches. clean is checked on its own against literal title and year pairs.
 * query is checked through MediaItem entries built by the helper, comparing the key, the cleaned
 * title and the series flag, or checking that no query is made.
 */
#include "metadata/TitleKey.h"

#include <QTest>

namespace {

// Builds a catalogue entry; the year is written into the item's details through edit(), and an
// absent year leaves that field empty.
MediaItem entry(const QString &id, const QString &name, MediaKind kind, std::optional<QString> year = std::nullopt)
{
    MediaItem item;
    item.id = id;
    item.name = name;
    item.kind = kind;
    item.details.edit().year = std::move(year);
    return item;
}

} // namespace

class TitleKeyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleansCatalogueNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("year"); // empty: none

        QTest::newRow("year in parentheses, tag in brackets") << "El faro (1999) [4K]" << "El faro" << "1999";
        QTest::newRow("country code prefix, trailing year") << "ES | La casa de cartón 2017" << "La casa de cartón" << "2017";
        QTest::newRow("quality prefix and words") << "4K - Duna 2021 Dual Audio 1080p" << "Duna" << "2021";
        QTest::newRow("country in parentheses") << "La oficina (US)" << "La oficina" << "";
        // A four-digit number at the end that falls within the accepted range is read as a year,
        // even when it belongs to the title.
        QTest::newRow("number in the title taken as year") << "Corredor 2049" << "Corredor" << "2049";
        // A year in parentheses takes precedence, and the bare number before it then stays part of
        // the title.
        QTest::newRow("parenthesised year wins") << "Luz 2018 (2017)" << "Luz 2018" << "2017";
        // As the rows below show, a country code prefix is cut only when it is in upper case and
        // has a space after the bar.
        QTest::newRow("lower-case code stays") << "es | Amanecer" << "es | Amanecer" << "";
        QTest::newRow("en dash separator") << "FHD – Río abajo" << "Río abajo" << "";
        QTest::newRow("code needs a space after the bar") << "ES|Lejos" << "ES|Lejos" << "";
        QTest::newRow("quality words any case") << "Marea VOSE HDCAM castellano" << "Marea" << "";
        // Quality words are cut only as whole words, so longer words that contain them stay.
        QTest::newRow("word boundary keeps longer words") << "Hdrama 720pixels" << "Hdrama 720pixels" << "";
        QTest::newRow("separators trimmed") << "  -- Niebla: __ " << "Niebla" << "";
        // 2101 is outside the accepted year range, so it stays in the title.
        QTest::newRow("year outside range stays") << "Odisea 2101" << "Odisea 2101" << "";
        QTest::newRow("only a year") << "(2001)" << "" << "2001";
        QTest::newRow("non-breaking spaces collapse") << QStringLiteral("Sol\u00A0\u00A0naciente") << "Sol naciente" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void cleansCatalogueNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, year);
        const TitleKey::CleanTitle cleaned = TitleKey::clean(name);
        QCOMPARE(cleaned.title, title);
        QCOMPARE(cleaned.year, year.isEmpty() ? std::nullopt : std::optional<QString>(year));
    }

    void buildsQueries_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("yearField"); // "-": none
        QTest::addColumn<QString>("key");       // empty: no query
        QTest::addColumn<QString>("title");

        const int movie = int(MediaKind::movie);
        const int series = int(MediaKind::series);
        // A key has the form kind|lowered title|year, starting with movie or tv and ending with an
        // empty field when no year is known; a one-letter title gives no query at all.
        QTest::newRow("short movie") << "movie-1" << "Up" << movie << "-" << "movie|up|" << "Up";
        QTest::newRow("one letter") << "movie-2" << "X" << movie << "-" << "" << "";
        // The year found in the name beats the year field in the details: 1999 is used, not 2003.
        QTest::newRow("year from the name") << "movie-3" << "El faro (1999) [4K]" << movie << "2003" << "movie|el faro|1999" << "El faro";
        // The year field is read from its first four characters when they are digits; a shorter or
        // non-numeric field gives an empty year.
        QTest::newRow("year field date") << "series-1" << "Oscuro" << series << "2019-05-01" << "tv|oscuro|2019" << "Oscuro";
        QTest::newRow("year field too short") << "series-2" << "Oscuro" << series << "19" << "tv|oscuro|" << "Oscuro";
        QTest::newRow("year field not numeric") << "series-3" << "Oscuro" << series << "n/a" << "tv|oscuro|" << "Oscuro";
        // Digits from other scripts count as digits and are kept as written in the key.
        QTest::newRow("year field other digits") << "series-4" << QStringLiteral("Oscuro") << series << QStringLiteral("٢٠١٩") << QStringLiteral("tv|oscuro|٢٠١٩") << "Oscuro";
        QTest::newRow("case kept in title, lowered in key") << "movie-4" << "ÉLITE Total" << movie << "-" << "movie|élite total|" << "ÉLITE Total";
        // Live channels, radio, and this episode entry even though its kind is series, all get no
        // query.
        QTest::newRow("live") << "live-7" << "Noticias 24" << int(MediaKind::live) << "-" << "" << "";
        QTest::newRow("radio") << "radio-7" << "Radio Sol" << int(MediaKind::radio) << "-" << "" << "";
        QTest::newRow("episode") << "episode-9" << "Capítulo uno" << series << "-" << "" << "";
    }
    void buildsQueries()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(QString, yearField);
        QFETCH(QString, key);
        QFETCH(QString, title);
        const std::optional<TitleKey::Query> query
            = TitleKey::query(entry(id, name, MediaKind(kind), yearField == QLatin1String("-") ? std::nullopt : std::optional(yearField)));
        if (key.isEmpty()) {
            QVERIFY(!query);
            return;
        }
        QVERIFY(query);
        QCOMPARE(query->key, key);
        QCOMPARE(query->title, title);
        // isSeries follows the kind alone.
        QCOMPARE(query->isSeries, MediaKind(kind) == MediaKind::series);
    }
};

QTEST_GUILESS_MAIN(TitleKeyTest)
#include "tst_titlekey.moc"
