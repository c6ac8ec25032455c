// Parental control as the user meets it: the "Control parental" group in a window of its own and
// the main window's PIN prompt, over a real store on a temporary data folder. Creating the PIN,
// locking, unlocking through the prompt (wrong PINs and the wait included), switching off, and
// blocking categories, with pictures of each state in Spanish and English.
#include "ShellFixture.h"
#include "TestEnvironment.h"

#include "app/Application.h"
#include "app/Screenshots.h"
#include "app/shell/PinPromptModel.h"
#include "foundation/Localized.h"
#include "maintenance/ParentalPin.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace ShellFixture;
using namespace std::chrono_literals;

// Drives parental control through the real QML screens, finding items by objectName. load builds a
// store over a catalogue with one extra live category, hands it to the app, loads the main window
// and opens a second window holding only the settings section. Helpers search each window from its
// top item, click item centres, type key by key and read state from properties of the prompt and
// the sheets. The prompt's timers and the attempt guard's clock are installed once per case, so a
// wait after wrong PINs ends only when the test moves m_now and fires a timer. The metatype
// declaration lets AppLanguage be a QTest data column, and the single test runs once per language,
// with each picture name given a "-es" or "-en" suffix.
Q_DECLARE_METATYPE(AppLanguage)

namespace {

// Write, read and remove all report failure, so saving a PIN through it fails: the setup sheet
// must show its error and the store still has no PIN.
class RefusingKeychain final : public KeychainBackend
{
public:
    bool write(const QString &, const QByteArray &) override { return false; }
    std::optional<QByteArray> read(const QString &) override { return std::nullopt; }
    bool remove(const QString &) override { return false; }
};

// Depth-first search that checks a parent before its children and returns the first visible item
// with the name. A hidden item is skipped, but its children are still searched. Returns null when
// nothing matches.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name && root->isVisible())
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

class ParentalEndToEndTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Recreated by each load before the store that is built on it.
    std::unique_ptr<ManualTimers> m_timers;
    // Lives for the whole case because its factory is installed in initTestCase. made keeps the
    // timers the prompt has created, and the test fires the newest one by hand.
    ManualTimers m_promptTimers;
    // The time the attempt guard reads. Only the test moves it forward.
    std::chrono::milliseconds m_now { 0 };
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Not owned here: it belongs to the engine, so cleanup clears it when the engine goes.
    QQuickWindow *m_window = nullptr;
    std::unique_ptr<QQuickWindow> m_settings;
    QString m_suffix;

    // The visible item called `name` in `window`, popups included.
    static QQuickItem *item(QQuickWindow *window, const QString &name)
    {
        // Climbs to the topmost item so that items outside the content item, such as popups, are
        // searched too.
        QQuickItem *root = window->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        return findItem(root, name);
    }
    QObject *prompt() const { return m_window->property("contentView").value<QObject *>()->property("pinPrompt").value<QObject *>(); }
    bool promptOpen() const { return prompt()->property("opened").toBool(); }
    QObject *section() const { return m_settings->property("section").value<QObject *>(); }
    // sheet names a property of the section, for example "setupSheet".
    bool sheetOpen(const char *sheet) const { return section()->property(sheet).value<QObject *>()->property("opened").toBool(); }

    void click(QQuickWindow *window, const QString &name)
    {
        QQuickItem *target = nullptr;
        // Waits until the item is visible, enabled and laid out with a width. The name is the
        // failure message.
        QTRY_VERIFY2((target = item(window, name)) && target->isEnabled() && target->width() > 0, qPrintable(name));
        QTest::qWait(20);
        // Looked up again after the short pause, so the click goes to the item as it is at that
        // moment.
        target = item(window, name);
        // Clicks the item's centre, mapped into window scene coordinates.
        QTest::mouseClick(window, Qt::LeftButton, {}, target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    void type(QQuickWindow *window, const QString &text)
    {
        // Each character is sent as its Latin-1 key, which is enough for the digits and letters
        // typed here.
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }
    void shoot(QQuickWindow *window, const QString &name)
    {
        // Gives the scene 60 ms to settle before the window is grabbed.
        QTest::qWait(60);
        Screenshots::saveWindow(window, name + m_suffix);
    }
    QString detail(const QString &row) const
    {
        // Returns an empty string when the row or its detail text is missing, so a comparison
        // fails instead of dereferencing null.
        QQuickItem *found = item(m_settings.get(), row);
        if (!found)
            return QString();
        QQuickItem *text = findItem(found, QStringLiteral("settingsRowDetail"));
        return text ? text->property("text").toString() : QString();
    }
    static void activate(QQuickWindow *window)
    {
        // There are two windows, and key clicks go to the active one, so the test switches focus
        // explicitly before typing.
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    void answerPrompt(const QString &pin)
    {
        // Typing only starts once the prompt is open, the main window is active and pinField has
        // focus. Otherwise keys could reach the settings window.
        QTRY_VERIFY(promptOpen());
        activate(m_window);
        QTRY_VERIFY(item(m_window, QStringLiteral("pinField"))->hasActiveFocus());
        type(m_window, pin);
        QTest::keyClick(m_window, Qt::Key_Return);
    }

    // A failed QVERIFY here returns only from load, so the test checks currentTestFailed
    // afterwards.
    void load()
    {
        m_timers = std::make_unique<ManualTimers>();
        Setup setup;
        PlaylistContent content = catalogueWith(false);
        content.categoriesByKind[QStringLiteral("live")].append({ QStringLiteral("l9"), QStringLiteral("XXX Adultos +18"), MediaKind::live });
        setup.content = content;
        m_store = makeStore(*m_timers, setup);
        // The store must be in place before the main window loads.
        NabrioApp::useStore(m_store.get());
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = NabrioApp::loadMainWindow(*m_engine);
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));

        QQmlComponent component(m_engine.get());
        // Inline QML: a 640×700 window with the section at 24,24 and a width of 592. The alias is
        // what section() reads.
        component.setData(R"(
            import QtQuick
            import Nabrio
            Window {
                width: 640
                height: 700
                color: Colors.windowBackground
                property alias section: section
                ParentalSettingsSection { id: section; x: 24; y: 24; width: 592 }
            })",
            QUrl(QStringLiteral("qrc:/ParentalSectionTest.qml")));
        // create gives a QObject. The cast is null if the QML failed, and the component's error
        // string is then reported.
        m_settings.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(m_settings, qPrintable(component.errorString()));
        m_settings->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_settings.get()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Every prompt timer made during the case comes from m_promptTimers.
        PinPromptModel::timers() = m_promptTimers.factory();
        // The guard asks this lambda for the time, so waits follow m_now instead of the wall
        // clock.
        PinAttemptGuard::shared().setClock([this] { return m_now; });
    }
    void init()
    {
        // Each run starts with an empty in-memory keychain and a fresh count of wrong attempts.
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        PinAttemptGuard::shared().reset();
    }
    void cleanup()
    {
        // Teardown order: the settings window before the engine that created it, and the store
        // unhooked from the app before it is destroyed. Pooled work is drained before the keychain
        // is removed, and the language goes back to Spanish.
        m_settings.reset();
        m_engine.reset();
        m_window = nullptr;
        NabrioApp::useStore(nullptr);
        m_store.reset();
        QThreadPool::globalInstance()->waitForDone();
        Keychain::setBackend(nullptr);
        Localized::setCurrent(AppLanguage::spanish);
    }

    void parentalControlFromStartToEnd_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::newRow("es") << AppLanguage::spanish;
        QTest::newRow("en") << AppLanguage::english;
    }
    void parentalControlFromStartToEnd()
    {
        QFETCH(AppLanguage, language);
        m_suffix = QLatin1Char('-') + QString::fromLatin1(QTest::currentDataTag());
        load();
        if (QTest::currentTestFailed())
            return;
        // The language is switched through the store's settings, as the app does.
        AppSettings settings = m_store->settings();
        settings.language = language;
        m_store->setSettings(settings);
        const bool spanish = language == AppLanguage::spanish;

        // No PIN: only the first row, with "Configurar…".
        QVERIFY(item(m_settings.get(), QStringLiteral("parentalSetUp")));
        QVERIFY(!item(m_settings.get(), QStringLiteral("parentalStateRow")));
        shoot(m_settings.get(), QStringLiteral("parental-section-nopin"));

        // A keyring that refuses the PIN: the message, and nothing changes.
        Keychain::setBackend(std::make_shared<RefusingKeychain>());
        click(m_settings.get(), QStringLiteral("parentalSetUp"));
        QTRY_VERIFY(sheetOpen("setupSheet"));
        activate(m_settings.get());
        QVERIFY(!item(m_settings.get(), QStringLiteral("setupSave"))->isEnabled());
        QTRY_VERIFY(item(m_settings.get(), QStringLiteral("setupPin"))->hasActiveFocus());
        // "12a34" is typed, but the field keeps only the digits, leaving "1234".
        type(m_settings.get(), QStringLiteral("12a34"));
        QCOMPARE(item(m_settings.get(), QStringLiteral("setupPin"))->property("text").toString(), QStringLiteral("1234"));
        // Tab moves to the confirmation field.
        QTest::keyClick(m_settings.get(), Qt::Key_Tab);
        type(m_settings.get(), QStringLiteral("1234"));
        click(m_settings.get(), QStringLiteral("setupSave"));
        QTRY_VERIFY(item(m_settings.get(), QStringLiteral("setupError")));
        QVERIFY(sheetOpen("setupSheet"));
        QVERIFY(!m_store->hasParentalPIN());
        shoot(m_settings.get(), QStringLiteral("parental-setup-error"));

        // The keyring takes it: unlocked for this run.
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        // The same entry is saved again, now with a keychain that accepts it.
        click(m_settings.get(), QStringLiteral("setupSave"));
        QTRY_VERIFY(!sheetOpen("setupSheet"));
        QVERIFY(m_store->hasParentalPIN());
        QTRY_VERIFY(item(m_settings.get(), QStringLiteral("parentalLockNow")));
        // The Spanish run checks the literal text. The English run checks what L gives for that
        // same Spanish string.
        QCOMPARE(detail(QStringLiteral("parentalStateRow")),
            spanish ? QStringLiteral("Desbloqueado para esta sesión. Al cerrar la app se vuelve a bloquear.")
                    : L("Desbloqueado para esta sesión. Al cerrar la app se vuelve a bloquear."));
        shoot(m_settings.get(), QStringLiteral("parental-section-unlocked"));

        // "Bloquear ahora": locked, the loosening rows off, "Desbloquear…" offered.
        click(m_settings.get(), QStringLiteral("parentalLockNow"));
        QTRY_VERIFY(item(m_settings.get(), QStringLiteral("parentalUnlock")));
        QVERIFY(!item(m_settings.get(), QStringLiteral("parentalHideAdult"))->isEnabled());
        QVERIFY(!item(m_settings.get(), QStringLiteral("parentalBlockedRow"))->isEnabled());
        QVERIFY(!item(m_settings.get(), QStringLiteral("parentalLockSystem"))->isEnabled());
        shoot(m_settings.get(), QStringLiteral("parental-section-locked"));

        // "Desbloquear…" asks through the main window's prompt.
        click(m_settings.get(), QStringLiteral("parentalUnlock"));
        QTRY_VERIFY(promptOpen());
        QVERIFY(!item(m_window, QStringLiteral("pinAccept"))->isEnabled());
        QVERIFY(!item(m_window, QStringLiteral("pinBiometry")));
        shoot(m_window, QStringLiteral("parental-prompt"));
        // A wrong PIN shows pinWrong and empties the field for the next try.
        answerPrompt(QStringLiteral("9999"));
        QTRY_VERIFY(item(m_window, QStringLiteral("pinWrong")));
        QCOMPARE(item(m_window, QStringLiteral("pinField"))->property("text").toString(), QString());
        shoot(m_window, QStringLiteral("parental-prompt-wrong"));
        answerPrompt(QStringLiteral("9998"));
        answerPrompt(QStringLiteral("9997"));
        // After the third wrong PIN the message adds the hint about clearing the PIN.
        QTRY_COMPARE(item(m_window, QStringLiteral("pinWrong"))->property("text").toString(),
            L("PIN incorrecto. Si no lo recuerdas, puedes borrarlo desde Ajustes con la contraseña de tu Mac."));
        shoot(m_window, QStringLiteral("parental-prompt-third"));
        answerPrompt(QStringLiteral("9996"));
        answerPrompt(QStringLiteral("9995"));
        // The fifth wrong PIN brings up the wait.
        QTRY_VERIFY(item(m_window, QStringLiteral("pinWait")));
        activate(m_window);
        // During the wait a typed PIN leaves Accept disabled and Return does nothing, so the
        // prompt stays open.
        type(m_window, QStringLiteral("1234"));
        QVERIFY(!item(m_window, QStringLiteral("pinAccept"))->isEnabled());
        QTest::keyClick(m_window, Qt::Key_Return);
        QVERIFY(promptOpen());
        shoot(m_window, QStringLiteral("parental-prompt-waiting"));

        // The wait runs out; the right PIN then opens the control.
        m_now += 30s;
        m_promptTimers.made.back()->fire();
        QTRY_VERIFY(!item(m_window, QStringLiteral("pinWait")));
        QTRY_VERIFY(item(m_window, QStringLiteral("pinAccept"))->isEnabled());
        // Return submits the 1234 typed during the wait.
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(!promptOpen());
        QTRY_VERIFY(item(m_settings.get(), QStringLiteral("parentalLockNow")));
        QVERIFY(m_store->parentalUnlocked());

        // Switching off asks first; cancelled, the switch stays on.
        click(m_settings.get(), QStringLiteral("parentalEnabled"));
        QTRY_VERIFY(promptOpen());
        QCOMPARE(item(m_window, QStringLiteral("pinTitle"))->property("text").toString(), L("Apagar el control parental"));
        click(m_window, QStringLiteral("pinCancel"));
        QTRY_VERIFY(!promptOpen());
        QVERIFY(item(m_settings.get(), QStringLiteral("parentalEnabled"))->property("checked").toBool());
        QVERIFY(m_store->settings().parental.enabled);

        click(m_settings.get(), QStringLiteral("parentalEnabled"));
        // The right PIN completes the switch-off.
        answerPrompt(QStringLiteral("1234"));
        QTRY_VERIFY(!promptOpen());
        QTRY_VERIFY(!item(m_settings.get(), QStringLiteral("parentalEnabled"))->property("checked").toBool());
        QCOMPARE(detail(QStringLiteral("parentalStateRow")), L("El control parental está apagado."));
        shoot(m_settings.get(), QStringLiteral("parental-section-off"));

        // Blocking categories.
        click(m_settings.get(), QStringLiteral("parentalChooseCategories"));
        QTRY_VERIFY(sheetOpen("categoriesSheet"));
        QVERIFY(!item(m_settings.get(), QStringLiteral("categoriesUnblockAll"))->isEnabled());
        // Ticking the first row blocks one category and enables "unblock all".
        click(m_settings.get(), QStringLiteral("categoryRow_0"));
        QTRY_VERIFY(item(m_settings.get(), QStringLiteral("categoriesUnblockAll"))->isEnabled());
        QCOMPARE(m_store->settings().parental.blockedCategoryIDs.size(), 1);
        // Switches to the second kind, whose first row becomes categoryRow_1.
        click(m_settings.get(), QStringLiteral("categoriesKind_1"));
        QTRY_VERIFY(item(m_settings.get(), QStringLiteral("categoryRow_1")));
        click(m_settings.get(), QStringLiteral("categoryRow_1"));
        QTRY_COMPARE(m_store->settings().parental.blockedCategoryIDs.size(), 2);
        shoot(m_settings.get(), QStringLiteral("parental-categories"));
        activate(m_settings.get());
        // A filter that matches no category shows the empty message.
        click(m_settings.get(), QStringLiteral("categoriesFilter"));
        type(m_settings.get(), QStringLiteral("zzz"));
        QTRY_VERIFY(item(m_settings.get(), QStringLiteral("categoriesEmpty")));
        click(m_settings.get(), QStringLiteral("categoriesDone"));
        QTRY_VERIFY(!sheetOpen("categoriesSheet"));
        // The blocked row reports the count, here 2, in front of the localized phrase.
        QCOMPARE(detail(QStringLiteral("parentalBlockedRow")), QStringLiteral("2 ") + L("categoría(s) vetada(s) a mano."));
    }
};

// Creates the application object and runs the slots: initTestCase once, then init and cleanup
// around each data row.
QTEST_MAIN(ParentalEndToEndTest)
#include "tst_parentalendtoend.moc"
