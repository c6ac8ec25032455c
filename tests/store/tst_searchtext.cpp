/*
 * Checks search folding: text is lower-cased, accents are dropped (both precomposed and
 * combining), sharp s is expanded, and symbols, digits and emoji are left alone. The typed variant
 * also trims surrounding whitespace first. The store's folded index is checked to keep one folded
 * name per item, in item order, under each kind that has items.
 */
#include "store/AppStore.h"
#include "foundation/SearchText.h"

#include <QTest>

class SearchTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void foldsCaseAndDiacritics_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("accented and upper case") << QStringLiteral("PELÍCULA") << QStringLiteral("pelicula");
        QTest::newRow("eñe") << QStringLiteral("Ñandú") << QStringLiteral("nandu");
        QTest::newRow("cedilla and diaeresis") << QStringLiteral("Façade Über") << QStringLiteral("facade uber");
        QTest::newRow("combining accent") << QStringLiteral("Cancio\u0301n") << QStringLiteral("cancion");
        // Folding can lengthen text: six characters in, seven out, so callers must not assume
        // folded text matches the original's positions.
        QTest::newRow("sharp s expands") << QStringLiteral("Straße") << QStringLiteral("strasse");
        QTest::newRow("greek") << QStringLiteral("ΚΑΛΗΜΈΡΑ") << QStringLiteral("καλημερα");
        QTest::newRow("symbols and emoji stay") << QStringLiteral("Cine ★ 🎬 4K") << QStringLiteral("cine ★ 🎬 4k");
        QTest::newRow("already folded") << QStringLiteral("noticias 24h") << QStringLiteral("noticias 24h");
        QTest::newRow("empty") << QString() << QString();
    }

    void foldsCaseAndDiacritics()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(SearchText::fold(text), folded);
    }

    void typedTextIsTrimmedBeforeFolding()
    {
        QCOMPARE(SearchText::foldTyped(QStringLiteral(" \t Canción\n")), QStringLiteral("cancion"));
        // Whitespace-only input folds to empty text.
        QCOMPARE(SearchText::foldTyped(QStringLiteral("  \n")), QString());
    }

    void searchIndexFollowsTheItemsOfEachKind()
    {
        PlaylistContent content;
        MediaItem first;
        first.name = QStringLiteral("Película");
        first.kind = MediaKind::movie;
        MediaItem second = first;
        second.name = QStringLiteral("PELICULA");
        MediaItem channel = first;
        channel.kind = MediaKind::live;
        channel.name = QStringLiteral("Canal Ñ");
        // Folding maps both movie names to the same text, and the index keeps one entry per item,
        // duplicates included. The empty "radio" list gets no key, so the index has two keys.
        content.itemsByKind
            = { { QStringLiteral("movie"), { first, second } }, { QStringLiteral("live"), { channel } }, { QStringLiteral("radio"), {} } };
        const FoldedIndex index = AppStore::makeFolded(content);
        QCOMPARE(index.keys().size(), 2);
        QCOMPARE(index.value(QStringLiteral("movie")), (QStringList { QStringLiteral("pelicula"), QStringLiteral("pelicula") }));
        QCOMPARE(index.value(QStringLiteral("live")), QStringList { QStringLiteral("canal n") });
        QVERIFY(!index.contains(QStringLiteral("radio")));
        QVERIFY(!index.contains(QStringLiteral("series")));
    }
};

QTEST_GUILESS_MAIN(SearchTextTest)
#include "tst_searchtext.moc"
