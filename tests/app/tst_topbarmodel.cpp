/*
 * Checks the top bar's model and its width layout against stores built by ShellFixture, covering
 * tabs, PIN-guarded navigation, the library menu and badge, the action buttons, the playlist menu,
 * the search popover and the narrowing rules. Each test calls store(), which replaces m_timers
 * before building the store, and then builds a TopBarModel from m_timers->factory(), so the model
 * and the store share one set of manual timers that the test fires by hand. init gives every test
 * a fresh in-memory keychain and Spanish text, which is why most expected strings are Spanish. The
 * static helpers (tabs, actions, badgeText, searchHelp, TopBarLayout::choose) are checked
 * directly, without a model.
 */
#include "ShellFixture.h"
#include "TestEnvironment.h"

#include "app/shell/Navigation.h"
#include "app/shell/TopBarModel.h"
#include "foundation/Localized.h"
#include "foundation/Notifications.h"

#include <QSignalSpy>
#include <QTest>

using namespace ShellFixture;
using Catalogue = ShellFixture::Catalogue;
using Widths = TopBarLayout::Widths;

Q_DECLARE_METATYPE(ShellFixture::Catalogue)
Q_DECLARE_METATYPE(AppSection)

namespace {

// Turns sections into their raw names, keeping their order, so that whole tab lists compare as
// string lists.
QStringList tabNames(const QList<AppSection> &sections)
{
    QStringList names;
    for (AppSection section : sections)
        names.append(appSectionRaw(section));
    return names;
}

QStringList kindsOf(const QList<TopBarModel::Action> &actions)
{
    QStringList kinds;
    for (const TopBarModel::Action &action : actions)
        kinds.append(action.kind);
    return kinds;
}

// Returns the first action of the given kind, or nullptr. The pointer points into actions and is
// valid only while that list is alive.
const TopBarModel::Action *actionOf(const QList<TopBarModel::Action> &actions, const QString &kind)
{
    for (const TopBarModel::Action &action : actions) {
        if (action.kind == kind)
            return &action;
    }
    return nullptr;
}

} // namespace

class TopBarModelTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    std::unique_ptr<ManualTimers> m_timers;

    // Replaces m_timers before building the store, so every model must be made after this call and
    // with the new m_timers->factory(); a model made from an earlier factory would use timers the
    // test no longer holds.
    std::unique_ptr<AppStore> store(const Setup &setup = {}, QList<Playlist> *made = nullptr)
    {
        m_timers = std::make_unique<ManualTimers>();
        return makeStore(*m_timers, setup, made);
    }

private Q_SLOTS:
    void init()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        Localized::setCurrent(AppLanguage::spanish);
    }
    void cleanup() { Keychain::setBackend(nullptr); }

    // --- Tabs ----------------------------------------------------------------------------------

    void tabsShowRadioOnlyWithRadioStations_data()
    {
        QTest::addColumn<Catalogue>("catalogue");
        QTest::addColumn<QStringList>("expected");
        const QStringList four { "home", "live", "movies", "series" };
        QTest::newRow("no playlist") << Catalogue::none << four;
        QTest::newRow("catalogue not loaded") << Catalogue::notLoaded << four;
        QTest::newRow("no radio") << Catalogue::withoutRadio << four;
        QTest::newRow("radio present") << Catalogue::withRadio << (four + QStringList { "radio" });
    }
    void tabsShowRadioOnlyWithRadioStations()
    {
        QFETCH(Catalogue, catalogue);
        QFETCH(QStringList, expected);
        auto s = store({ catalogue });
        QCOMPARE(tabNames(TopBarModel::tabs(*s)), expected);
        TopBarModel model(s.get(), m_timers->factory());
        QCOMPARE(model.tabsForView().size(), expected.size());
        // The view's tab entries are localized, so with Spanish current the first title is
        // "Inicio".
        QCOMPARE(model.tabsForView().constFirst().toMap().value("title").toString(), QStringLiteral("Inicio"));
    }

    // The store accepts the radio section even when no radio tab exists, and then no tab entry
    // matches currentSection; moving to movies selects exactly that tab again.
    void radioSectionWithoutItsTabSelectsNoTab()
    {
        auto s = store({ Catalogue::withoutRadio });
        TopBarModel model(s.get(), m_timers->factory());
        QSignalSpy tabsChanged(&model, &TopBarModel::tabsChanged);
        const auto selectedTabs = [&] {
            QStringList selected;
            for (const QVariant &tab : model.tabsForView()) {
                if (tab.toMap().value("section").toString() == model.currentSection())
                    selected.append(model.currentSection());
            }
            return selected;
        };
        s->setSection(AppSection::radio);
        QCOMPARE(s->section(), AppSection::radio);
        QCOMPARE(tabsChanged.count(), 1);
        QCOMPARE(selectedTabs(), QStringList());
        s->setSection(AppSection::movies);
        QCOMPARE(selectedTabs(), QStringList { "movies" });
    }

    // The section change emits tabsChanged once, and typing adds none. The two search signals come
    // from the section change and from the typed text together, while actions and playlists stay
    // silent.
    void announcesOnlyWhatChanged()
    {
        auto s = store({ Catalogue::withoutRadio });
        TopBarModel model(s.get(), m_timers->factory());
        QSignalSpy tabs(&model, &TopBarModel::tabsChanged);
        QSignalSpy actions(&model, &TopBarModel::actionsChanged);
        QSignalSpy playlists(&model, &TopBarModel::playlistsChanged);
        QSignalSpy search(&model, &TopBarModel::searchChanged);
        s->setSection(AppSection::live);
        s->setSearchText(QStringLiteral("canal"));
        QCOMPARE(search.count(), 2);
        // Neither the tabs' section list nor the buttons moved while typing.
        QCOMPARE(tabs.count(), 1);
        QCOMPARE(actions.count(), 0);
        QCOMPARE(playlists.count(), 0);
        QCOMPARE(model.searchHelp(), QStringLiteral("Buscando: canal"));
    }

    // --- Navigation ----------------------------------------------------------------------------

    void goAsksThePINOnlyForLockedSystemSections_data()
    {
        QTest::addColumn<bool>("parental");
        QTest::addColumn<bool>("lockSystem");
        QTest::addColumn<AppSection>("target");
        QTest::addColumn<bool>("asks");
        for (AppSection target : { AppSection::playlists, AppSection::settings, AppSection::live, AppSection::downloads }) {
            for (bool parental : { false, true }) {
                for (bool lock : { false, true }) {
                    const bool asks = parental && lock && (target == AppSection::playlists || target == AppSection::settings);
                    QTest::addRow("%s parental %d lock %d", qPrintable(appSectionRaw(target)), parental, lock)
                        << parental << lock << target << asks;
                }
            }
        }
    }
    void goAsksThePINOnlyForLockedSystemSections()
    {
        QFETCH(bool, parental);
        QFETCH(bool, lockSystem);
        QFETCH(AppSection, target);
        QFETCH(bool, asks);
        auto s = store();
        if (parental)
            lockParental(*s, lockSystem);
        // systemLocked is true only when parental control is on and the system lock is set,
        // whatever the target.
        QCOMPARE(Navigation::systemLocked(*s), parental && lockSystem);
        TopBarModel model(s.get(), m_timers->factory());
        model.go(appSectionRaw(target));
        if (!asks) {
            QCOMPARE(s->section(), target);
            QVERIFY(!s->pinRequest());
            return;
        }
        // When a PIN is asked, the section stays at home until it is entered, and the request
        // carries the unlock purpose and the Spanish title and message.
        QCOMPARE(s->section(), AppSection::home);
        QVERIFY(s->pinRequest());
        QCOMPARE(s->pinRequest()->purpose, AppStore::PINRequest::Purpose::unlock);
        QCOMPARE(s->pinRequest()->title, QStringLiteral("Sistema está protegido"));
        QCOMPARE(s->pinRequest()->message, QStringLiteral("Teclea el PIN para abrir tus listas y los ajustes."));
    }

    void rightPINUnlocksRecomputesThenChangesTheSection()
    {
        auto s = store();
        lockParental(*s, true);
        s->setSection(AppSection::live);
        TopBarModel model(s.get(), m_timers->factory());
        model.runAction(QStringLiteral("settings"));
        QVERIFY(s->pinRequest());
        QStringList events;
        connect(s.get(), &AppStore::parentalUnlockedChanged, this, [&] { events << "unlocked"; });
        connect(s.get(), &AppStore::visibleRecomputed, this, [&] { events << "recomputed"; });
        connect(s.get(), &AppStore::sectionUpdated, this, [&] { events << "section"; });
        // onSuccess is copied before the request is cleared, because clearing the request drops
        // the stored callback; calling the copy afterwards stands for entering the right PIN.
        const std::function<void()> success = s->pinRequest()->onSuccess;
        s->setPinRequest(std::nullopt);
        success();
        QCOMPARE(s->section(), AppSection::settings);
        QVERIFY(s->parentalUnlocked());
        QCOMPARE(events.constFirst(), QStringLiteral("unlocked"));
        const qsizetype section = events.indexOf(QStringLiteral("section"));
        // The unlock comes first and the recompute comes right before the section change, so the
        // new section opens with the unlocked list already computed; an index above 1 means at
        // least two events came before the section change.
        QVERIFY(section > 1);
        QCOMPARE(events.at(section - 1), QStringLiteral("recomputed"));
        // Unlocked for the run: the system sections open straight away now.
        QVERIFY(!model.systemLocked());
        model.go(QStringLiteral("playlists"));
        QCOMPARE(s->section(), AppSection::playlists);
    }

    void cancelledPINChangesNothing()
    {
        auto s = store();
        lockParental(*s, true);
        TopBarModel model(s.get(), m_timers->factory());
        QSignalSpy recomputed(s.get(), &AppStore::visibleRecomputed);
        model.go(QStringLiteral("playlists"));
        // Clearing the request without calling onSuccess counts as a cancel: no section change, no
        // unlock and no recompute.
        s->setPinRequest(std::nullopt);
        QCOMPARE(s->section(), AppSection::home);
        QVERIFY(!s->parentalUnlocked());
        QVERIFY(model.systemLocked());
        QCOMPARE(recomputed.count(), 0);
    }

    // --- Library menu and badge ----------------------------------------------------------------

    void badgeText_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("1") << 1 << QStringLiteral("1");
        QTest::newRow("99") << 99 << QStringLiteral("99");
        // Counts above 99 show as "99+", and zero shows an empty string rather than "0".
        QTest::newRow("100") << 100 << QStringLiteral("99+");
    }
    void badgeText()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(TopBarModel::badgeText(count), text);
    }

    void libraryEntriesCarryTheirCounts()
    {
        auto s = store();
        TopBarModel model(s.get(), m_timers->factory());
        QCOMPARE(TopBarModel::menuTitle(*s, AppSection::favorites), QStringLiteral("Favoritos"));
        QSignalSpy changed(&model, &TopBarModel::libraryChanged);
        QSet<QString> favorites;
        // Twelve favourites keyed to the selected playlist and one keyed to a new random UUID;
        // only the twelve may be counted.
        for (int i = 0; i < 12; ++i)
            favorites.insert(LibraryKey::make(*s->selectedPlaylistID(), QStringLiteral("movie-%1").arg(i)));
        // Another playlist's favourite does not count.
        favorites.insert(LibraryKey::make(QUuid::createUuid(), QStringLiteral("movie-1")));
        AppStoreTestAccess::setFavorites(*s, favorites);
        // The set is written through the test access, so the signal is emitted by hand to make the
        // model rebuild its library entries.
        Q_EMIT s->favoritesChanged();
        QVERIFY(changed.count() > 0);
        // The count is added after two spaces. Sections with nothing counted, and sections outside
        // the library, keep their plain titles.
        QCOMPARE(TopBarModel::menuTitle(*s, AppSection::favorites), QStringLiteral("Favoritos  (12)"));
        QCOMPARE(model.libraryEntriesForView().constFirst().toMap().value("title").toString(), QStringLiteral("Favoritos  (12)"));
        QCOMPARE(TopBarModel::menuTitle(*s, AppSection::watchLater), QStringLiteral("Ver más tarde"));
        QCOMPARE(TopBarModel::menuTitle(*s, AppSection::live), QStringLiteral("TV en vivo"));
    }

    void libraryLabelFollowsTheSection_data()
    {
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("selected");
        QTest::newRow("favorites") << AppSection::favorites << QStringLiteral("Favoritos") << true;
        QTest::newRow("seen movies") << AppSection::seenMovies << QStringLiteral("Películas vistas") << true;
        QTest::newRow("live") << AppSection::live << QStringLiteral("Mi lista") << false;
        // Outside library sections the menu shows the generic "Mi lista" and is not selected;
        // downloads has its own selected flag instead.
        QTest::newRow("downloads") << AppSection::downloads << QStringLiteral("Mi lista") << false;
    }
    void libraryLabelFollowsTheSection()
    {
        QFETCH(AppSection, section);
        QFETCH(QString, label);
        QFETCH(bool, selected);
        auto s = store();
        TopBarModel model(s.get(), m_timers->factory());
        s->setSection(section);
        QCOMPARE(model.libraryTitle(), label);
        QCOMPARE(model.librarySelected(), selected);
        QCOMPARE(model.downloadsSelected(), section == AppSection::downloads);
    }

    // --- Action buttons ------------------------------------------------------------------------

    void actionButtons_data()
    {
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<int>("playlists");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QStringList>("kinds");
        // The shortcuts, playlists and settings buttons are always last. The playlists section
        // shows refreshAll and add before them; elsewhere, one playlist adds refresh, two or more
        // add playlistMenu before refresh, and none adds nothing.
        const QStringList fixed { "shortcuts", "playlists", "settings" };
        QTest::newRow("playlists section") << AppSection::playlists << 3 << false << false
                                           << (QStringList { "refreshAll", "add" } + fixed);
        QTest::newRow("no playlist") << AppSection::home << 0 << false << false << fixed;
        QTest::newRow("one playlist") << AppSection::live << 1 << false << false << (QStringList { "refresh" } + fixed);
        QTest::newRow("two playlists") << AppSection::live << 2 << false << false
                                       << (QStringList { "playlistMenu", "refresh" } + fixed);
        QTest::newRow("busy") << AppSection::home << 2 << true << false << (QStringList { "playlistMenu", "refresh" } + fixed);
        QTest::newRow("locked") << AppSection::home << 1 << false << true << (QStringList { "refresh" } + fixed);
        QTest::newRow("busy in playlists") << AppSection::playlists << 1 << true << false
                                           << (QStringList { "refreshAll", "add" } + fixed);
    }
    void actionButtons()
    {
        QFETCH(AppSection, section);
        QFETCH(int, playlists);
        QFETCH(bool, busy);
        QFETCH(bool, locked);
        QFETCH(QStringList, kinds);
        const QList<TopBarModel::Action> row = TopBarModel::actions(section, playlists, busy, locked);
        QCOMPARE(kindsOf(row), kinds);
        // Invariants checked for every row: only playlists and settings can be locked, only
        // refresh is disabled while busy, only add is prominent, and a system button is selected
        // when its kind matches the current section.
        for (const TopBarModel::Action &action : row) {
            const bool system = action.kind == QLatin1String("playlists") || action.kind == QLatin1String("settings");
            QCOMPARE(action.locked, system && locked);
            QCOMPARE(action.enabled, !(action.kind == QLatin1String("refresh") && busy));
            QCOMPARE(action.prominent, action.kind == QLatin1String("add"));
            QCOMPARE(action.selected, system && appSectionRaw(section) == action.kind);
        }
        if (const TopBarModel::Action *add = actionOf(row, QStringLiteral("add")))
            QCOMPARE(add->help, QStringLiteral("Agregar una lista nueva (Ctrl+N)"));
        if (const TopBarModel::Action *refresh = actionOf(row, QStringLiteral("refresh")))
            QCOMPARE(refresh->help, QStringLiteral("Volver a descargar el catálogo (Ctrl+R)"));
    }

    void playlistEntriesShowNamesAndKinds()
    {
        QList<Playlist> made;
        // The fixture makes two playlists; the first is selected and labelled "Lista 1", and the
        // two entries' symbols follow their kinds.
        auto s = store({ Catalogue::withoutRadio, 2 }, &made);
        TopBarModel model(s.get(), m_timers->factory());
        QCOMPARE(model.playlistLabel(), QStringLiteral("Lista 1"));
        const QVariantList entries = model.playlistEntriesForView();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).toMap().value("symbol").toString(), QStringLiteral("key.horizontal.fill"));
        QCOMPARE(entries.at(1).toMap().value("symbol").toString(), QStringLiteral("link"));
        QCOMPARE(TopBarModel::playlistSymbol(PlaylistKind::localFile), QStringLiteral("doc.text.fill"));
        // With no playlist selected, the label falls back to "Lista".
        s->setSelectedPlaylistID(std::nullopt);
        QCOMPARE(model.playlistLabel(), QStringLiteral("Lista"));
        QCOMPARE(model.brandHelp(), QStringLiteral("Nabrio"));
    }

    void rechoosingTheCurrentPlaylistRunsItsHandlerAgain()
    {
        QList<Playlist> made;
        auto s = store({ Catalogue::withoutRadio, 2 }, &made);
        TopBarModel model(s.get(), m_timers->factory());
        s->setSection(AppSection::live);
        s->setSelectedCategoryID(QStringLiteral("l1"));
        PlaybackRequest request;
        request.url = QUrl(QStringLiteral("http://127.0.0.1:9/live/1.m3u8"));
        request.isLive = true;
        s->assign(request, 0);
        QCOMPARE(s->filledSlots(), 1);
        QSignalSpy selected(s.get(), &AppStore::selectedPlaylistIDChanged);
        // Choosing the playlist that is already selected emits no selection change, but its
        // handler still runs: the filled playback slot is emptied and the category goes back to
        // all categories.
        model.choosePlaylist(0);
        QCOMPARE(selected.count(), 0);
        QCOMPARE(s->selectedPlaylistID(), std::optional<QUuid>(made.at(0).id));
        QCOMPARE(s->filledSlots(), 0);
        QCOMPARE(s->selectedCategoryID(), PlaylistContent::allCategoriesID);
        // Index 5 is past the two playlists, and the selection stays unchanged.
        model.choosePlaylist(5);
        QCOMPARE(s->selectedPlaylistID(), std::optional<QUuid>(made.at(0).id));
    }

    // --- Search --------------------------------------------------------------------------------

    void searchButtonHelp_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("english");
        QTest::newRow("empty") << QString() << QStringLiteral("Buscar (Ctrl+F)") << QStringLiteral("Search (Ctrl+F)");
        // Typed text is inserted as it is, "<b>" included, with no escaping.
        QTest::newRow("typed") << QStringLiteral("casa <b>") << QStringLiteral("Buscando: casa <b>") << QStringLiteral("Searching: casa <b>");
    }
    void searchButtonHelp()
    {
        QFETCH(QString, text);
        QFETCH(QString, help);
        QFETCH(QString, english);
        QCOMPARE(TopBarModel::searchHelp(text), help);
        // The English check changes the current language; init sets Spanish again before the next
        // test.
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(TopBarModel::searchHelp(text), english);
    }

    void focusSearchOpensThePopoverOnlyWhereSearchable_data()
    {
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<bool>("answers");
        QTest::newRow("home") << AppSection::home << false;
        QTest::newRow("live") << AppSection::live << true;
        QTest::newRow("seen movies") << AppSection::seenMovies << true;
        QTest::newRow("downloads") << AppSection::downloads << false;
        QTest::newRow("settings") << AppSection::settings << false;
    }
    void focusSearchOpensThePopoverOnlyWhereSearchable()
    {
        QFETCH(AppSection, section);
        QFETCH(bool, answers);
        auto s = store();
        s->setSection(section);
        TopBarModel model(s.get(), m_timers->factory());
        QSignalSpy focus(&model, &TopBarModel::focusSearchField);
        // The request arrives as a posted notification and reaches the model through the
        // Notifications singleton. Only the searchable sections (live and seen movies here) open
        // the popover and ask for field focus.
        Notifications::instance().post(QString::fromLatin1(Notifications::focusSearchRequestedName));
        QCOMPARE(model.searchPopover(), answers);
        QCOMPARE(focus.count(), answers ? 1 : 0);
        QCOMPARE(model.searchable(), answers);
    }

    void popoverFocusesItsFieldAfterADelayAndClosesOnSectionChange()
    {
        auto s = store();
        s->setSection(AppSection::movies);
        TopBarModel model(s.get(), m_timers->factory());
        QSignalSpy focus(&model, &TopBarModel::focusSearchField);
        model.toggleSearchPopover();
        QVERIFY(model.searchPopover());
        // Showing the popover starts the newest manual timer with popoverFocusDelay; focus is
        // requested only when that timer fires.
        model.popoverShown();
        ManualTimer *timer = m_timers->made.back();
        QCOMPARE(timer->lastDelay, TopBarModel::popoverFocusDelay);
        QCOMPARE(focus.count(), 0);
        timer->fire();
        QCOMPARE(focus.count(), 1);

        s->setSearchText(QStringLiteral("casa"));
        // Submitting closes the popover, keeps the typed text, and leaves the model in searching
        // mode.
        model.submitPopover();
        QVERIFY(!model.searchPopover());
        QCOMPARE(s->searchText(), QStringLiteral("casa"));
        QVERIFY(model.searching());

        model.toggleSearchPopover();
        // A section change closes an open popover and clears the search text.
        s->setSection(AppSection::series);
        QVERIFY(!model.searchPopover());
        QVERIFY(s->searchText().isEmpty());
        // A popover closed before its delay ran out focuses nothing.
        model.toggleSearchPopover();
        model.popoverShown();
        model.toggleSearchPopover();
        // Firing the timer after the popover has been closed leaves the focus count at one.
        timer->fire();
        QCOMPARE(focus.count(), 1);
    }

    // --- Widths --------------------------------------------------------------------------------

    void narrowingDropsTheClockThenTheField_data()
    {
        QTest::addColumn<double>("bar");
        QTest::addColumn<bool>("searchable");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("area");
        // Fixed: 96 + 24 + 88 + 8 + brand 120 + trailing 200 = 536; regular tabs 600, compact 300;
        // clock 150, field 250: clock and field need 422, the field 250, the button 36.
        QTest::newRow("wide, searchable") << 1600.0 << true << false << 0;
        QTest::newRow("clock goes first") << 1400.0 << true << false << 1;
        QTest::newRow("field gives way to the button") << 1180.0 << true << false << 2;
        QTest::newRow("compact tabs") << 1100.0 << true << true << 1;
        QTest::newRow("compact, button") << 1000.0 << true << true << 2;
        QTest::newRow("home, wide") << 1400.0 << false << false << 0;
        QTest::newRow("home, clock does not fit") << 1180.0 << false << false << 2;
        QTest::newRow("home, regular tabs still fit") << 1136.0 << false << false << 2;
        QTest::newRow("home, compact") << 1135.0 << false << true << 0;
    }
    void narrowingDropsTheClockThenTheField()
    {
        QFETCH(double, bar);
        QFETCH(bool, searchable);
        QFETCH(bool, compact);
        QFETCH(int, area);
        // Fields in order: bar width, brand 120, regular tabs 600, compact tabs 300, clock 150,
        // field 250, trailing 200, and whether the section is searchable.
        const Widths widths { bar, 120, 600, 300, 150, 250, 200, searchable };
        const TopBarLayout::Choice choice = TopBarLayout::choose(widths);
        QCOMPARE(choice.compactTabs, compact);
        QCOMPARE(int(choice.area), area);
    }
};

QTEST_MAIN(TopBarModelTest)
#include "tst_topbarmodel.moc"
