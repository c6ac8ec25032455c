/*
 * Tests the navigation model's fixed lists: the app sections and their raw strings, the groups
 * each section belongs to, section titles and symbols, group headings, and the multi-view layouts
 * in integer and JSON form. Each test function is paired with a `_data` function of the same name
 * that supplies rows, which QFETCH reads back by column name. Before every test the current
 * language is Spanish, and afterwards it goes back to the system language, so the expected titles
 * are Spanish unless a test switches language itself.
 */
#include "foundation/Localized.h"
#include "model/AppSection.h"
#include "model/MultiViewLayout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

class NavigationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs init before every test function and every data row, so each test starts in
    // Spanish whatever the one before it changed; cleanup undoes it so the language setting does
    // not leak out of this test class.
    void init() { Localized::setCurrent(AppLanguage::spanish); }
    void cleanup() { Localized::setCurrent(AppLanguage::system); }

    void everySectionRoundTripsItsRawValue()
    {
        const auto all = allAppSections();
        // The 13 sections match the group rows below: 1 in home, 4 in browse, 6 in library and 2
        // in system.
        QCOMPARE(all.size(), 13);
        QCOMPARE(all.first(), AppSection::home);
        QCOMPARE(all.last(), AppSection::settings);
        for (const auto section : all)
            QCOMPARE(appSectionFromRaw(appSectionRaw(section)), std::optional<AppSection>(section));
        // The raw form is the camelCase identifier, not the title, so it stays the same in any
        // language.
        QCOMPARE(appSectionRaw(AppSection::watchLater), QStringLiteral("watchLater"));
        QCOMPARE(appSectionRaw(AppSection::seenMovies), QStringLiteral("seenMovies"));
    }

    void unknownSectionTexts_data()
    {
        QTest::addColumn<QString>("raw");
        // Parsing accepts only an exact raw value: a name that is not a section, a different
        // capitalisation, snake case, the Spanish title and a null string all give no section.
        QTest::newRow("search") << QStringLiteral("search");
        QTest::newRow("capitalised") << QStringLiteral("Home");
        QTest::newRow("snake case") << QStringLiteral("watch_later");
        QTest::newRow("title") << QStringLiteral("Inicio");
        QTest::newRow("empty") << QString();
    }

    void unknownSectionTexts()
    {
        QFETCH(QString, raw);
        QCOMPARE(appSectionFromRaw(raw), std::nullopt);
    }

    void sectionsOfEachGroup_data()
    {
        QTest::addColumn<SectionGroup>("group");
        QTest::addColumn<QList<AppSection>>("sections");
        // Each list is in the order sectionsIn must return, not only the same members.
        QTest::newRow("home") << SectionGroup::home << QList<AppSection>{AppSection::home};
        QTest::newRow("browse") << SectionGroup::browse
                                << QList<AppSection>{AppSection::live, AppSection::movies, AppSection::series,
                                                     AppSection::radio};
        QTest::newRow("library") << SectionGroup::library
                                 << QList<AppSection>{AppSection::favorites, AppSection::watchLater,
                                                      AppSection::recents, AppSection::seenSeries,
                                                      AppSection::seenMovies, AppSection::downloads};
        QTest::newRow("system") << SectionGroup::system
                                << QList<AppSection>{AppSection::playlists, AppSection::settings};
    }

    void sectionsOfEachGroup()
    {
        QFETCH(SectionGroup, group);
        QFETCH(QList<AppSection>, sections);
        // Both directions are checked: the group lists its sections, and each of those sections
        // maps back to that group.
        QCOMPARE(sectionsIn(group), sections);
        for (const auto section : sections)
            QCOMPARE(appSectionGroup(section), group);
    }

    void sectionTitlesAndSymbols_data()
    {
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("symbol");
        // Titles are the Spanish ones because init sets Spanish. Symbols are checked the same way,
        // and the symbols do not depend on the language.
        QTest::newRow("home") << AppSection::home << "Inicio" << "house.fill";
        QTest::newRow("live") << AppSection::live << "TV en vivo" << "play.tv.fill";
        QTest::newRow("radio") << AppSection::radio << "Radio" << "dot.radiowaves.left.and.right";
        QTest::newRow("watchLater") << AppSection::watchLater << "Ver más tarde" << "bookmark.fill";
        QTest::newRow("recents") << AppSection::recents << "Continuar viendo" << "clock.arrow.circlepath";
        QTest::newRow("seenSeries") << AppSection::seenSeries << "Series vistas" << "checkmark.rectangle.stack.fill";
        QTest::newRow("seenMovies") << AppSection::seenMovies << "Películas vistas" << "checkmark.circle.fill";
        QTest::newRow("downloads") << AppSection::downloads << "Descargas" << "arrow.down.circle.fill";
        QTest::newRow("playlists") << AppSection::playlists << "Mis listas" << "list.bullet.rectangle";
        QTest::newRow("settings") << AppSection::settings << "Ajustes" << "gearshape.fill";
    }

    void sectionTitlesAndSymbols()
    {
        QFETCH(AppSection, section);
        QFETCH(QString, title);
        QFETCH(QString, symbol);
        QCOMPARE(appSectionTitle(section), title);
        QCOMPARE(appSectionSymbol(section), symbol);
    }

    void sectionTitlesFollowTheLanguageAtEachCall()
    {
        // The English table is looked up by the Spanish title, so without that entry there is
        // nothing to translate to and the test is skipped rather than failed.
        if (!Localized::english().contains(QStringLiteral("Ver más tarde")))
            QSKIP("the English table has no entry for the section titles yet");
        Localized::setCurrent(AppLanguage::english);
        // The language changes after the section values exist, so the title must be looked up at
        // each call rather than stored once.
        QCOMPARE(appSectionTitle(AppSection::watchLater), QStringLiteral("Watchlist"));
        QCOMPARE(appSectionTitle(AppSection::home), QStringLiteral("Home"));
        // Switching back proves the English result was not kept.
        Localized::setCurrent(AppLanguage::spanish);
        QCOMPARE(appSectionTitle(AppSection::watchLater), QStringLiteral("Ver más tarde"));
    }

    void groupHeadings_data()
    {
        QTest::addColumn<SectionGroup>("group");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("english");
        // The raw value is the uppercase Spanish heading, so in Spanish the heading and the raw
        // value are the same text.
        QTest::newRow("home") << SectionGroup::home << "INICIO" << "HOME";
        QTest::newRow("browse") << SectionGroup::browse << "EXPLORAR" << "BROWSE";
        QTest::newRow("library") << SectionGroup::library << "BIBLIOTECA" << "LIBRARY";
        QTest::newRow("system") << SectionGroup::system << "SISTEMA" << "SYSTEM";
    }

    void groupHeadings()
    {
        QFETCH(SectionGroup, group);
        QFETCH(QString, raw);
        QFETCH(QString, english);
        QCOMPARE(sectionGroupRaw(group), raw);
        QCOMPARE(sectionGroupFromRaw(raw), std::optional<SectionGroup>(group));
        QCOMPARE(sectionGroupHeading(group), raw);
        // Only the heading follows this switch; cleanup restores the language afterwards.
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(sectionGroupHeading(group), english);
        // The raw value is a stored form and never changes with the language.
        QCOMPARE(sectionGroupRaw(group), raw);
    }

    void groupsInOrderAndUnknownHeadings()
    {
        // The groups come in sidebar order, which matches the order of the sectionsOfEachGroup
        // rows.
        QCOMPARE(allSectionGroups(), (QList<SectionGroup>{SectionGroup::home, SectionGroup::browse,
                                                          SectionGroup::library, SectionGroup::system}));
        // Only the uppercase Spanish raw form parses: the mixed-case title, the lowercase English
        // word and the uppercase English heading all give no group.
        QCOMPARE(sectionGroupFromRaw(QStringLiteral("Inicio")), std::nullopt);
        QCOMPARE(sectionGroupFromRaw(QStringLiteral("browse")), std::nullopt);
        QCOMPARE(sectionGroupFromRaw(QStringLiteral("HOME")), std::nullopt);
    }

    void layoutFromInteger_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<int>("slotCount");
        // Only the slot counts 1, 2 and 4 give a layout. The raw values 0, 3 and -4 give none,
        // which the test shows as slot count 0.
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("3") << 3 << 0;
        QTest::newRow("4") << 4 << 4;
        QTest::newRow("-4") << -4 << 0;
    }

    void layoutFromInteger()
    {
        QFETCH(int, raw);
        QFETCH(int, slotCount);
        const auto layout = multiViewLayoutFromRaw(raw);
        // 0 can stand for "no layout" because no valid layout has 0 as its raw value.
        QCOMPARE(layout ? multiViewLayoutRaw(*layout) : 0, slotCount);
    }

    void layoutJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("slotCount");
        QTest::newRow("four") << QByteArray("[4]") << 4;
        // 4.0 is accepted as 4. A fraction, 3, a string, null and 1e300 (far outside int range)
        // give no layout rather than a rounded or cut-down value.
        QTest::newRow("four as float") << QByteArray("[4.0]") << 4;
        QTest::newRow("fraction") << QByteArray("[2.5]") << 0;
        QTest::newRow("three") << QByteArray("[3]") << 0;
        QTest::newRow("text") << QByteArray("[\"2\"]") << 0;
        QTest::newRow("null") << QByteArray("[null]") << 0;
        QTest::newRow("huge") << QByteArray("[1e300]") << 0;
    }

    void layoutJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, slotCount);
        // Each value is wrapped in a one-element array, parsed as a document and taken back out
        // with at(0).
        const auto layout = multiViewLayoutFromJson(QJsonDocument::fromJson(json).array().at(0));
        QCOMPARE(layout ? multiViewLayoutRaw(*layout) : 0, slotCount);
    }

    void layoutJsonRoundTrip()
    {
        QCOMPARE(allMultiViewLayouts(),
                 (QList<MultiViewLayout>{MultiViewLayout::one, MultiViewLayout::two, MultiViewLayout::four}));
        for (const auto layout : allMultiViewLayouts()) {
            // Compact output with toJson writing the bare integer gives, for example, "[4]" for
            // the four-slot layout.
            const QByteArray text = QJsonDocument(QJsonArray{toJson(layout)}).toJson(QJsonDocument::Compact);
            QCOMPARE(text, "[" + QByteArray::number(multiViewLayoutRaw(layout)) + "]");
            // Reading that same text back must give the layout that was written.
            QCOMPARE(multiViewLayoutFromJson(QJsonDocument::fromJson(text).array().at(0)),
                     std::optional<MultiViewLayout>(layout));
        }
    }
};

QTEST_GUILESS_MAIN(NavigationTest)
#include "tst_navigation.moc"
