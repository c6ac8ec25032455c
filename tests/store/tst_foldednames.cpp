/*
 * Checks FoldedNames, which packs many names into one buffer and searches them with a prepared
 * Needle. Every answer from positionsContaining, contains and startsWith is compared with what
 * QString::contains and QString::startsWith give for each name. Awkward characters are covered,
 * and so are matches that would only exist by running across two neighbouring names. The last test
 * shows that prepared folded names, whole or covering only the first items, change nothing in the
 * results of GlobalSearch::searchKind and applyVisibleFilter.
 */
#include "foundation/SearchText.h"
#include "store/FoldedNames.h"
#include "store/GlobalSearch.h"
#include "store/VisibleFilter.h"

#include <QTest>

namespace {

// Names that stress the byte buffer: several bytes per character, pairs of surrogates, a lone
// surrogate (kept outside the buffer), NULs, empty names, and texts that a match across two
// neighbouring names would find.
QStringList awkwardNames()
{
    // The order matters. "ab" and "cd" sit next to each other, so the needle "bc" could only match
    // by running from one into the other.
    return {
        QStringLiteral("la casa de papel"),
        QString(),
        QStringLiteral("casa"),
        QStringLiteral("ab"),
        QStringLiteral("cd"),
        QStringLiteral("cancion del mar \u00f1"),
        QStringLiteral("\u4e2d\u6587 \u7535\u5f71"),
        QStringLiteral("cine \U0001F3AC estrenos"),
        QStringLiteral("roto ") + QChar(0xD83C) + QStringLiteral(" casa"),
        QStringLiteral("con") + QChar(0) + QStringLiteral("nul"),
        QStringLiteral("abcd"),
        QStringLiteral("fin de la casa"),
        QString(QChar(0xDC00)),
    };
}

// The reference answer: positions of the names that QString::contains finds the needle in, in
// ascending order.
std::vector<qsizetype> expectedPositions(const QStringList &names, const QString &needle)
{
    std::vector<qsizetype> positions;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).contains(needle))
            positions.push_back(i);
    }
    return positions;
}

// The category cycles by number % 3 and the genre alternates by parity, so filters see varied
// data. For example, 4 gives category "1" and genre "Acción".
MediaItem movie(int number, const QString &name)
{
    MediaItem item;
    item.id = QStringLiteral("movie-%1").arg(number);
    item.streamID = QString::number(number);
    item.name = name;
    item.kind = MediaKind::movie;
    item.group.set(&MediaGroup::categoryID, QString::number(number % 3));
    item.details.edit().genre = number % 2 ? QStringLiteral("Drama") : QStringLiteral("Acción");
    return item;
}

} // namespace

class FoldedNamesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void givesBackEachName()
    {
        const QStringList names = awkwardNames();
        const FoldedNames folded(names);
        QCOMPARE(folded.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i)
            QCOMPARE(folded.at(i), names.at(i));
        QCOMPARE(folded.toList(), names);
        // Equality holds against a plain QStringList and against another FoldedNames. Dropping the
        // first name breaks both.
        QVERIFY(folded == names);
        QVERIFY(!(folded == names.mid(1)));
        QCOMPARE(folded, FoldedNames(names));
        QVERIFY(!(folded == FoldedNames(names.mid(1))));
    }

    void findsWhatTheTextsHold_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::newRow("word in several names") << QStringLiteral("casa");
        QTest::newRow("start of a name") << QStringLiteral("la casa");
        QTest::newRow("two letters") << QStringLiteral("de");
        QTest::newRow("one letter") << QStringLiteral("a");
        QTest::newRow("not across two names") << QStringLiteral("bc");
        QTest::newRow("not across the last and first") << QStringLiteral("dab");
        QTest::newRow("eñe") << QStringLiteral("\u00f1");
        QTest::newRow("chinese") << QStringLiteral("\u6587 \u7535");
        QTest::newRow("surrogate pair") << QStringLiteral("\U0001F3AC e");
        QTest::newRow("lone surrogate") << QString(QChar(0xD83C));
        QTest::newRow("lone low surrogate") << QString(QChar(0xDC00));
        QTest::newRow("nul") << (QStringLiteral("n") + QChar(0) + QStringLiteral("n"));
        QTest::newRow("nowhere") << QStringLiteral("zzz");
        QTest::newRow("longer than every name") << QStringLiteral("la casa de papel y mucho mas todavia");
        QTest::newRow("empty") << QString();
    }

    void findsWhatTheTextsHold()
    {
        QFETCH(QString, needle);
        const QStringList names = awkwardNames();
        const FoldedNames folded(names);
        // The needle is prepared once and reused for every query on this list.
        const FoldedNames::Needle prepared(needle);
        // positionsContaining returns ascending indices, compared element by element with the
        // reference.
        QCOMPARE(folded.positionsContaining(prepared), expectedPositions(names, needle));
        for (qsizetype i = 0; i < names.size(); ++i) {
            // Each position is checked on its own too, for both contains and startsWith.
            QCOMPARE(folded.contains(i, prepared), names.at(i).contains(needle));
            QCOMPARE(folded.startsWith(i, prepared), names.at(i).startsWith(needle));
        }
    }

    void findsEveryMatchInALongList()
    {
        // Long enough for the sixteen-at-a-time walk, with matches at every offset of a block.
        QStringList names;
        // Name i is i % 37 x's, then "ba" when i % 5 == 0 and "ab" otherwise, then i % 11 y's. For
        // example, i = 5 gives "xxxxx" + "ba" + "yyyyy". The changing prefix length moves the
        // match through every offset.
        for (int i = 0; i < 3000; ++i)
            names.append(QString(i % 37, QLatin1Char('x')) + (i % 5 ? QStringLiteral("ab") : QStringLiteral("ba"))
                + QString(i % 11, QLatin1Char('y')));
        const FoldedNames folded(names);
        // Inside one name a y never comes before an x, and "ba" is followed only by y's or the
        // end. So "yx" and "bax" could match only across two names and must find nothing. The last
        // needle needs at least twenty x's in front of "ab".
        for (const QString &needle : { QStringLiteral("ab"), QStringLiteral("xab"), QStringLiteral("aby"), QStringLiteral("bax"),
                 QStringLiteral("yx"), QStringLiteral("xxxxxxxxxxxxxxxxxxxxab") }) {
            const FoldedNames::Needle prepared(needle);
            QCOMPARE(folded.positionsContaining(prepared), expectedPositions(names, needle));
            for (qsizetype i = 0; i < names.size(); ++i) {
                QCOMPARE(folded.contains(i, prepared), names.at(i).contains(needle));
                QCOMPARE(folded.startsWith(i, prepared), names.at(i).startsWith(needle));
            }
        }
    }

    void preparedSearchGivesWhatFoldingOnTheSpotGives()
    {
        // Names cycle through the six texts, and items 6 to 11 get a " 2" suffix, so "casa 2"
        // matches only the second half.
        QList<MediaItem> items;
        const QStringList names = { QStringLiteral("La Casa de Papel"), QStringLiteral("Casa Blanca"), QStringLiteral("Mi casa"),
            QStringLiteral("CASA"), QStringLiteral("Canción de la casa"), QStringLiteral("Otra cosa") };
        for (int i = 0; i < 12; ++i)
            items.append(movie(i, names.at(i % names.size()) + (i >= 6 ? QStringLiteral(" 2") : QString())));
        // A duplicate of item 1 is added, giving 13 items, so repeated names are covered.
        items.append(items.at(1));

        // The folded names follow the items one for one, in the same order.
        FoldedNames folded;
        for (const MediaItem &item : std::as_const(items))
            folded.append(SearchText::fold(item.name));
        // Only the first five items are prepared here, so the searches must still handle the items
        // beyond the end of the prepared names.
        FoldedNames partly;
        for (qsizetype i = 0; i < 5; ++i)
            partly.append(SearchText::fold(items.at(i).name));

        for (const QString &query :
            { QStringLiteral("casa"), QStringLiteral("de casa"), QStringLiteral("casa 2"), QStringLiteral("la"), QStringLiteral("nada") }) {
            int onTheSpotTotal = 0;
            // With no prepared names, the search folds the names as it goes; this result is the
            // reference.
            const QList<GlobalSearchHit> onTheSpot = GlobalSearch::searchKind({ items, {}, false, {} }, query, 4, nullptr, &onTheSpotTotal);
            for (const FoldedNames &prepared : { folded, partly }) {
                int total = 0;
                // Both prepared lists must give the same hits and the same total as folding on the
                // spot.
                QCOMPARE(GlobalSearch::searchKind({ items, prepared, false, {} }, query, 4, nullptr, &total), onTheSpot);
                QCOMPARE(total, onTheSpotTotal);
            }

            VisibleFilter filter;
            filter.search = query;
            // The filter has only its search text set, so it is the search part of
            // applyVisibleFilter that is compared.
            const VisibleResult expected = applyVisibleFilter({ items, {}, {}, false }, filter);
            QCOMPARE(applyVisibleFilter({ items, folded, {}, false }, filter), expected);
            QCOMPARE(applyVisibleFilter({ items, partly, {}, false }, filter), expected);
        }
    }
};

QTEST_GUILESS_MAIN(FoldedNamesTest)
#include "tst_foldednames.moc"
