/*
 * Checks the static helpers that turn raw cast text and ratings into display data: splitting a
 * cast string into names, initials and a tint taken from a name, and rating text and stars on
 * five- or ten-point scales, including the localized help line. Every call is static. The only
 * shared state is the current language, which ayuda switches per row and sets back to Spanish.
 */
#include "foundation/Localized.h"
#include "metadata/CastParser.h"
#include "metadata/RatingView.h"

#include <QTest>

class CastParserTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void names_data()
    {
        QTest::addColumn<QVariant>("text"); // invalid: missing
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("separators, repeats in other case, line feed")
            << QVariant(QStringLiteral("Ana, ana; Bo|X\nCarl")) << QStringList { "Ana", "Bo", "Carl" };
        QTest::newRow("missing") << QVariant() << QStringList {};
        QTest::newRow("only spaces") << QVariant(QStringLiteral(" \n\t ")) << QStringList {};
        QTest::newRow("markup stays text") << QVariant(QStringLiteral("<b>x</b><img src=a>")) << QStringList { "<b>x</b><img src=a>" };
        // Pieces are trimmed and empty ones dropped: ",,;| Lía ," yields only "Lía".
        QTest::newRow("empty pieces") << QVariant(QStringLiteral(",,;| Lía ,")) << QStringList { "Lía" };
        QStringList twenty;
        for (int i = 1; i <= 20; ++i)
            twenty.append(QStringLiteral("Persona %1").arg(i));
        // At most fifteen names are kept, in input order.
        QTest::newRow("first fifteen of twenty") << QVariant(twenty.join(u',')) << twenty.mid(0, 15);
        QStringList repeated;
        for (int i = 1; i <= 15; ++i)
            repeated << QStringLiteral("N%1").arg(i) << QStringLiteral("n%1").arg(i);
        // The 30 pieces alternate N1, n1, N2, n2…; each lowercase piece repeats the one before it
        // ignoring case and is dropped without using a slot, so all fifteen "N" names remain. The
        // filter keeps the entries starting with "N".
        QTest::newRow("repeats do not count towards fifteen") << QVariant(repeated.join(u';'))
                                                              << QStringList(repeated.begin(), repeated.end()).filter(QRegularExpression("^N"));
    }
    void names()
    {
        QFETCH(QVariant, text);
        QFETCH(QStringList, expected);
        // An invalid QVariant stands for no text at all and becomes nullopt; "only spaces" covers
        // present but blank text.
        const std::optional<QString> input = text.isValid() ? std::optional(text.toString()) : std::nullopt;
        QCOMPARE(CastParser::names(input), expected);
    }

    // Takes the uppercased first letter of at most the first two words that start with a letter;
    // words starting with a digit or punctuation are skipped, and "·" is returned when none is
    // left.
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two words") << "maría josé" << "MJ";
        QTest::newRow("digits skipped") << "7 Mares" << "M";
        QTest::newRow("empty") << "" << "·";
        QTest::newRow("only digits") << "24 7" << "·";
        QTest::newRow("three words") << "Ana Belén Torres" << "AB";
        QTest::newRow("accented capital") << "élodie" << "É";
        QTest::newRow("extra spaces") << "  ángel   ruiz " << "ÁR";
        QTest::newRow("punctuation first") << "(Tú) Yo" << "Y";
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(CastParser::initials(name), expected);
    }

    void tint_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        // The index is a 32-bit hash (start 5381, each code point added after multiplying by 33)
        // taken mod 6. For "A": 5381·33 + 65 = 177638, and 177638 mod 6 = 2; for "" the hash stays
        // 5381, which mod 6 = 5.
        QTest::newRow("empty") << "" << 5;
        QTest::newRow("A") << "A" << 2;
        QTest::newRow("Ana") << "Ana" << 1;
        QTest::newRow("Sol") << "Sol" << 3;
        QTest::newRow("Luis") << "Luis" << 0;
        // A scalar beyond the basic plane counts once, not as two halves: 5381*33 + 0x1F600 = 305069.
        QTest::newRow("emoji") << QString::fromUcs4(U"\U0001F600") << int((5381u * 33u + 0x1F600u) % 6u);
        // Long names wrap around on 32 bits.
        QString longName(40, u'z');
        // Recomputes the hash with quint32 so the multiplication wraps exactly as a 32-bit
        // unsigned value does.
        quint32 h = 5381;
        for (int i = 0; i < 40; ++i)
            h = h * 33u + 'z';
        QTest::newRow("wraps on 32 bits") << longName << int(h % 6u);
    }
    void tint()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QCOMPARE(CastParser::tintIndex(name), index);
    }

    void tintColours()
    {
        // The empty name uses tint index 5 and "Luis" index 0; the colours must be fully opaque.
        QCOMPARE(CastParser::tint(QString()), QColor::fromRgbF(0.24f, 0.23f, 0.37f));
        QCOMPARE(CastParser::tint(QStringLiteral("Luis")), QColor::fromRgbF(0.17f, 0.31f, 0.43f));
        QCOMPARE(CastParser::tint(QStringLiteral("Luis")).alphaF(), 1.0f);
    }

    // On the five scale the rating is halved and rounded to one decimal, halves away from zero:
    // 6.5 → 3.25 → 3.3. In these rows a fraction of .3 or .5 gives a half star while .2 gives an
    // empty one (4.3 vs 4.2).
    void ratings_data()
    {
        QTest::addColumn<double>("rating");
        QTest::addColumn<bool>("five");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<QStringList>("stars");

        const QString full = QStringLiteral("star.fill");
        const QString half = QStringLiteral("star.leadinghalf.filled");
        const QString none = QStringLiteral("star");
        QTest::newRow("7.0 on five") << 7.0 << true << "3.5/5" << QStringList { full, full, full, half, none };
        QTest::newRow("8.6 on five") << 8.6 << true << "4.3/5" << QStringList { full, full, full, full, half };
        QTest::newRow("8.4 on five") << 8.4 << true << "4.2/5" << QStringList { full, full, full, full, none };
        // On the ten scale the text has no scale mark and no stars are checked.
        QTest::newRow("7.3 on ten") << 7.3 << false << "7.3" << QStringList {};
        QTest::newRow("0 on five") << 0.0 << true << "0.0/5" << QStringList { none, none, none, none, none };
        QTest::newRow("10 on ten") << 10.0 << false << "10.0" << QStringList {};
        QTest::newRow("halves away from zero on five") << 6.5 << true << "3.3/5" << QStringList { full, full, full, half, none };
    }
    void ratings()
    {
        QFETCH(double, rating);
        QFETCH(bool, five);
        QFETCH(QString, shortText);
        QFETCH(QStringList, stars);
        const RatingScale scale = five ? RatingScale::five : RatingScale::ten;
        QCOMPARE(RatingView::shortText(rating, scale), shortText);
        if (five)
            QCOMPARE(RatingView::stars(RatingView::fiveValue(rating)), stars);
        QCOMPARE(RatingView::scaleMark(scale), five ? QStringLiteral("/5") : QStringLiteral("/10"));
    }

    // The help line joins "rating / scale", the source and the localized vote count with " · "; a
    // count of 0 and absent values add nothing.
    void ayuda_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QVariant>("source");
        QTest::addColumn<QVariant>("votes");
        QTest::addColumn<QString>("expected");

        QTest::newRow("source and votes, Spanish") << "spanish" << QVariant(QStringLiteral("TMDB")) << QVariant(qint64(1234))
                                                   << "7.3 / 10 · TMDB · 1234 votos";
        QTest::newRow("source and votes, English") << "english" << QVariant(QStringLiteral("TMDB")) << QVariant(qint64(1234))
                                                   << "7.3 / 10 · TMDB · 1234 votes";
        QTest::newRow("0 votes add nothing") << "spanish" << QVariant(QStringLiteral("TMDB")) << QVariant(qint64(0)) << "7.3 / 10 · TMDB";
        QTest::newRow("no source, no votes") << "spanish" << QVariant() << QVariant() << "7.3 / 10";
    }
    void ayuda()
    {
        QFETCH(QString, language);
        QFETCH(QVariant, source);
        QFETCH(QVariant, votes);
        QFETCH(QString, expected);
        // The raw language name is dereferenced unchecked, so rows may only use names it knows.
        // Spanish is set back before QCOMPARE, because a failing QCOMPARE returns at once and
        // would leave English current for later tests.
        Localized::setCurrent(*appLanguageFromRaw(language));
        const QString text = RatingView::ayuda(7.3, RatingScale::ten, source.isValid() ? std::optional(source.toString()) : std::nullopt,
            votes.isValid() ? std::optional(votes.toLongLong()) : std::nullopt);
        Localized::setCurrent(AppLanguage::spanish);
        QCOMPARE(text, expected);
        // The five scale shows the halved rating: 7.0 becomes "3.5 / 5".
        QCOMPARE(RatingView::ayuda(7.0, RatingScale::five, std::nullopt, std::nullopt), QStringLiteral("3.5 / 5"));
    }
};

QTEST_GUILESS_MAIN(CastParserTest)
#include "tst_castparser.moc"
