// The cast block's and the rating badge's view models.
#include "detail/CastSectionModel.h"
#include "detail/RatingViewModel.h"
#include "foundation/Localized.h"

#include <QTest>

namespace {

// Persons get ids 101 to 100 + count with matching names and roles, and only even-numbered ones
// get a photo; in people(2), 101 has none and 102 has one.
QList<TMDBPerson> people(int count)
{
    QList<TMDBPerson> list;
    for (int i = 1; i <= count; ++i) {
        TMDBPerson person;
        person.id = 100 + i;
        person.name = QStringLiteral("Persona %1").arg(i);
        person.character = QStringLiteral("Papel %1").arg(i);
        if (i % 2 == 0)
            person.photo = QUrl(QStringLiteral("https://image.tmdb.org/t/p/w185/%1.jpg").arg(i));
        list.append(person);
    }
    return list;
}

} // namespace

class CastSectionModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The language is set before and after every test because some tests switch to English, and a
    // later test must not inherit that.
    void init() { Localized::setCurrent(AppLanguage::spanish); }
    void cleanup() { Localized::setCurrent(AppLanguage::spanish); }

    // Twenty people are given alongside a cast text; the people take precedence, and only the
    // first 15 are kept.
    void peopleComeFirstAtMostFifteen()
    {
        CastSectionModel model;
        model.setCast(QStringLiteral("Nadie, Ninguno"));
        model.setPeople(people(20));
        const QList<CastSectionModel::Entry> entries = model.entries();
        QCOMPARE(entries.size(), 15);
        // Entry ids built from people carry a "p" prefix, so person 101 becomes "p101".
        QCOMPARE(entries.first().id, QStringLiteral("p101"));
        QCOMPARE(entries.first().character, QStringLiteral("Papel 1"));
        // The second entry is person 102, the first one with a photo.
        QCOMPARE(entries.at(1).photo, QUrl(QStringLiteral("https://image.tmdb.org/t/p/w185/2.jpg")));
        QCOMPARE(entries.last().name, QStringLiteral("Persona 15"));
        QVERIFY(model.fromPeople());
        QVERIFY(model.showsCharacters());
        // The tooltip joins the name and the role with an em dash.
        QCOMPARE(CastSectionModel::toolTip(entries.first()), QStringLiteral("Persona 1 — Papel 1"));
        QCOMPARE(model.entryValues().first().toMap().value(QStringLiteral("toolTip")).toString(), QStringLiteral("Persona 1 — Papel 1"));
        QVERIFY(model.accessibleLabel().startsWith(QLatin1String("Reparto: Persona 1, Persona 2, ")));
    }

    void peopleFromQml()
    {
        CastSectionModel model;
        // Empty role and photo strings from QML become nullopt, and id 7 becomes "p7", so the
        // tooltip is the bare name.
        model.setPeopleValue({ QVariantMap { { "id", 7 }, { "name", "Ana" }, { "character", "" }, { "photo", "" } } });
        QCOMPARE(model.entries(), (QList<CastSectionModel::Entry> { { "p7", "Ana", std::nullopt, std::nullopt } }));
        QCOMPARE(CastSectionModel::toolTip(model.entries().first()), QStringLiteral("Ana"));
    }

    void whatShows_data()
    {
        QTest::addColumn<QString>("cast");
        QTest::addColumn<QString>("director");
        QTest::addColumn<bool>("isSeries");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("direccion");
        QTest::addColumn<bool>("shows");

        // Commas and semicolons both split the cast text, so "Ana, Bo; Carl" gives three entries.
        QTest::newRow("names from the cast text") << "Ana, Bo; Carl" << "" << false << 3 << "" << true;
        // The director is trimmed of spaces and the newline before it is given the Spanish prefix.
        QTest::newRow("director only, movie") << "" << "  Ana Díaz \n" << false << 0 << "Dirección: Ana Díaz" << true;
        // For a series the director field is shown as the creator, and this row expects no entries
        // from the text "x".
        QTest::newRow("creator only, series") << "x" << "Bo" << true << 0 << "Creada por Bo" << true;
        // Text made only of separators and blanks yields no entries and no direction line, so the
        // section hides.
        QTest::newRow("nothing at all") << " , ;" << "   " << false << 0 << "" << false;
    }
    void whatShows()
    {
        QFETCH(QString, cast);
        QFETCH(QString, director);
        QFETCH(bool, isSeries);
        QFETCH(int, entries);
        QFETCH(QString, direccion);
        QFETCH(bool, shows);
        CastSectionModel model;
        model.setCast(cast);
        model.setDirector(director);
        model.setIsSeries(isSeries);
        QCOMPARE(model.entries().size(), entries);
        QCOMPARE(model.direccion(), direccion);
        QCOMPARE(model.shows(), shows);
        // No people are set in any row, so the entries always come from the text.
        QVERIFY(!model.fromPeople());
    }

    void namesFromTextHaveNoRolesAndUseTheNameAsId()
    {
        CastSectionModel model;
        // Markup is kept verbatim as the name, and an entry from text uses that name as its id and
        // has no role or photo.
        model.setCast(QStringLiteral("<b>x</b><img src=http://127.0.0.1:1/x.png>"));
        const CastSectionModel::Entry entry = model.entries().constFirst();
        QCOMPARE(entry.id, entry.name);
        QCOMPARE(entry.name, QStringLiteral("<b>x</b><img src=http://127.0.0.1:1/x.png>"));
        QVERIFY(!entry.character);
        QVERIFY(!entry.photo);
    }

    void sizes_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("withPeople");
        QTest::addColumn<int>("avatar");
        QTest::addColumn<int>("textWidth");
        QTest::addColumn<int>("nameSize");
        QTest::addColumn<int>("columnSpacing");
        QTest::addColumn<int>("chipSpacing");
        QTest::addColumn<bool>("characters");

        // Compact sizes do not depend on whether people are given, and compact mode hides roles.
        QTest::newRow("compact, people") << true << true << 42 << 62 << 10 << 8 << 10 << false;
        QTest::newRow("compact, names") << true << false << 42 << 62 << 10 << 8 << 10 << false;
        // In normal mode, people get larger avatars and text than names from text: 72 and 92
        // against 54 and 76.
        QTest::newRow("normal, people") << false << true << 72 << 92 << 12 << 12 << 16 << true;
        QTest::newRow("normal, names") << false << false << 54 << 76 << 12 << 12 << 16 << true;
    }
    void sizes()
    {
        QFETCH(bool, compact);
        QFETCH(bool, withPeople);
        QFETCH(int, avatar);
        QFETCH(int, textWidth);
        QFETCH(int, nameSize);
        QFETCH(int, columnSpacing);
        QFETCH(int, chipSpacing);
        QFETCH(bool, characters);
        CastSectionModel model;
        model.setCompact(compact);
        model.setCast(QStringLiteral("Ana, Bo"));
        if (withPeople)
            model.setPeople(people(2));
        QCOMPARE(model.avatarSize(), avatar);
        QCOMPARE(model.textWidth(), textWidth);
        QCOMPARE(model.nameSize(), nameSize);
        QCOMPARE(model.columnSpacing(), columnSpacing);
        QCOMPARE(model.chipSpacing(), chipSpacing);
        QCOMPARE(model.showsCharacters(), characters);
        // The heading and direction font sizes depend only on compact mode.
        QCOMPARE(model.headingSize(), compact ? 9.5 : 11.0);
        QCOMPARE(model.direccionSize(), compact ? 10.5 : 12.0);
    }

    void headingInBothLanguages()
    {
        CastSectionModel model;
        model.setDirector(QStringLiteral("Ana"));
        QCOMPARE(model.heading(), QStringLiteral("REPARTO"));
        // The heading and direction are read in the current language when asked, so switching
        // languages needs no new setter call.
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(model.heading(), QStringLiteral("CAST"));
        QCOMPARE(model.direccion(), QStringLiteral("Director: Ana"));
    }

    void ratingModel_data()
    {
        QTest::addColumn<double>("rating");
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("votes");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<int>("stars");
        QTest::addColumn<QString>("ayuda");

        // On the ten scale the score keeps one decimal and no stars are made; the help text adds
        // source and votes in the current language.
        QTest::newRow("ten with source and votes") << 7.3 << "ten" << "TMDB" << 1234 << "spanish" << "7.3" << "/10" << 0
                                                   << "7.3 / 10 · TMDB · 1234 votos";
        QTest::newRow("ten, English") << 7.3 << "ten" << "TMDB" << 1234 << "english" << "7.3" << "/10" << 0
                                      << "7.3 / 10 · TMDB · 1234 votes";
        // On the five scale the rating is halved, 7.0 becoming 3.5, and five star entries are
        // made; zero votes and an empty source are left out of the help text.
        QTest::newRow("five, no votes") << 7.0 << "five" << "" << 0 << "spanish" << "3.5" << "/5" << 5 << "3.5 / 5";
        // An unrecognised scale reads as ten, and -1 votes are left out like zero.
        QTest::newRow("unknown scale reads as ten") << 8.0 << "??" << "" << -1 << "spanish" << "8.0" << "/10" << 0 << "8.0 / 10";
    }
    void ratingModel()
    {
        QFETCH(double, rating);
        QFETCH(QString, scale);
        QFETCH(QString, source);
        QFETCH(int, votes);
        QFETCH(QString, language);
        QFETCH(QString, score);
        QFETCH(QString, mark);
        QFETCH(int, stars);
        QFETCH(QString, ayuda);
        // Dereferences the parsed language, so every row must name a language that
        // appLanguageFromRaw accepts.
        Localized::setCurrent(*appLanguageFromRaw(language));
        RatingViewModel model;
        model.setRating(rating);
        model.setScale(scale);
        model.setSource(source);
        model.setVotes(votes);
        QCOMPARE(model.scoreText(), score);
        QCOMPARE(model.scaleMark(), mark);
        QCOMPARE(model.stars().size(), stars);
        QCOMPARE(model.hasSource(), !source.isEmpty());
        QCOMPARE(model.ayuda(), ayuda);
    }
};

QTEST_MAIN(CastSectionModelTest)
#include "tst_castsectionmodel.moc"
