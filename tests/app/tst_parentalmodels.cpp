// The parental PIN prompt, the PIN setup, the parental section and the blocked-categories sheet,
// over a real store on a temporary data folder with an in-memory keyring.
#include "ShellFixture.h"
#include "TestEnvironment.h"

#include "app/settings/BlockedCategoriesModel.h"
#include "app/settings/ParentalSectionModel.h"
#include "app/settings/PinSetupModel.h"
#include "app/settings/SettingsLook.h"
#include "app/shell/PinPromptModel.h"
#include "foundation/Localized.h"
#include "foundation/Platform.h"
#include "maintenance/ParentalPin.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace ShellFixture;

// Registering AppSection as a metatype lets the data table of lockNowLeavesTheSystemSections hold
// it in QTest::addColumn and read it back with QFETCH.
Q_DECLARE_METATYPE(AppSection)
using namespace std::chrono_literals;

namespace {

// A keyring backend that fails every write, read and removal.
// refusingKeyringKeepsEverythingAsItWas installs it to check that a failed save leaves the store
// without a PIN.
class RefusingKeychain final : public KeychainBackend
{
public:
    // Each call fails without touching anything, so nothing stored earlier can be read back
    // through this backend.
    bool write(const QString &, const QByteArray &) override { return false; }
    std::optional<QByteArray> read(const QString &) override { return std::nullopt; }
    bool remove(const QString &) override { return false; }
};

// A desktop with a biometric sensor whose checks the test answers.
class BiometricPlatform final : public PlatformServices
{
public:
    // No file dialog is ever shown, so every choice comes back empty.
    std::optional<QString> chooseFile(const QString &, const QStringList &) override { return std::nullopt; }
    // Returns the test-set name. A non-empty name is what makes the prompt offer biometry, and the
    // test changes it to check the symbol that goes with each name.
    std::optional<QString> biometryName() override { return name; }
    // Never answers on its own. It records the reason and keeps the callback until the test calls
    // answer(), so a test can replace the PIN request in between.
    void authenticate(const QString &reason, std::function<void(bool)> done) override
    {
        reasons.append(reason);
        pending = std::move(done);
    }
    void answer(bool ok)
    {
        // The callback is taken out and pending is cleared before it runs, so a callback that
        // starts another check keeps the new pending one. answer() must only follow
        // authenticate(), or the empty function is called.
        auto done = std::move(pending);
        pending = {};
        done(ok);
    }

    // Each reason passed to authenticate is appended in order, so the tests can count the checks
    // and compare the text they were given.
    QString name = QStringLiteral("Touch ID");
    QStringList reasons;
    std::function<void(bool)> pending;
};

// The keyring account that holds the parental PIN, converted from the Latin-1 constant. The tests
// read and write the PIN directly through it.
QString pinAccount()
{
    return QString::fromLatin1(Keychain::parentalPinAccount);
}

// Live categories with accents, an adult one, and an identifier ("c1") that movies share.
PlaylistContent parentalCatalogue()
{
    // Live items 1 to 3 and movies 4 and 5. Live "1" and movie "4" share category "c1", which
    // oneIdentifierBlocksEveryKind relies on to reach both kinds with one toggle.
    QList<MediaItem> items {
        StoreTest::item(MediaKind::live, QStringLiteral("1"), QStringLiteral("Cine uno"), QStringLiteral("c1")),
        StoreTest::item(MediaKind::live, QStringLiteral("2"), QStringLiteral("Noticias 24"), QStringLiteral("c2")),
        StoreTest::item(MediaKind::live, QStringLiteral("3"), QStringLiteral("Noche XXX"), QStringLiteral("c3")),
        StoreTest::item(MediaKind::movie, QStringLiteral("4"), QStringLiteral("Misión"), QStringLiteral("c1")),
        StoreTest::item(MediaKind::movie, QStringLiteral("5"), QStringLiteral("Casa"), QStringLiteral("m2")),
    };
    // The catalogue is built from the items first, then its category lists are replaced for each
    // kind.
    PlaylistContent content = StoreTest::catalogue(items);
    // The order here sets the model rows on the first tab: row 0 is c1, row 1 is c2 and row 2 is
    // the adult one. toggle(1) and index(2) in the tests depend on this order.
    content.categoriesByKind[QStringLiteral("live")] = {
        { QStringLiteral("c1"), QStringLiteral("PELÍCULAS"), MediaKind::live },
        { QStringLiteral("c2"), QStringLiteral("Noticias"), MediaKind::live },
        { QStringLiteral("c3"), QStringLiteral("XXX Adultos"), MediaKind::live },
    };
    // The movie tab lists "c1" again, so a block set from the live tab also shows on this row.
    content.categoriesByKind[QStringLiteral("movie")] = {
        { QStringLiteral("c1"), QStringLiteral("Estrenos"), MediaKind::movie },
        { QStringLiteral("m2"), QStringLiteral("Comedia"), MediaKind::movie },
    };
    // Called after the category lists are edited, so whatever it derives sees the final lists.
    content.rebuildCounts();
    return content;
}

// Reads NameRole row by row, so comparisons check both which categories the filter kept and their
// order.
QStringList names(const BlockedCategoriesModel &model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list.append(model.data(model.index(row), BlockedCategoriesModel::NameRole).toString());
    return list;
}

} // namespace

// Each test builds a fresh store through start(). init and cleanup swap the keyring backend, the
// language and the shared attempt guard, because all three live for the whole process.
class ParentalModelsTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Recreated in every start() before the store that is built on it. It stays alive after
    // cleanup destroys the store.
    std::unique_ptr<ManualTimers> m_timers;
    std::unique_ptr<AppStore> m_store;
    // Kept here as well as installed with Keychain::setBackend, so each test gets a new, empty
    // in-memory keyring.
    std::shared_ptr<MemoryKeychain> m_keychain;
    // The time the shared attempt guard reads. Tests move it forward by hand to pass a wait
    // without sleeping.
    std::chrono::milliseconds m_now { 0 };
    // Installed once as the prompt's timer factory. Its list of made timers grows across the whole
    // run, so promptTick reads the newest one.
    ManualTimers m_promptTimers;

    // With Catalogue::none the setup content stays default, which gives
    // withoutACatalogueTheListIsEmpty a store with no categories.
    void start(Catalogue catalogue = Catalogue::withoutRadio)
    {
        m_timers = std::make_unique<ManualTimers>();
        Setup setup;
        setup.catalogue = catalogue;
        if (catalogue != Catalogue::none)
            setup.content = parentalCatalogue();
        m_store = makeStore(*m_timers, setup);
    }
    // Puts the PIN in the keyring and flags the store. A failing QVERIFY here returns only from
    // this helper, so the calling test goes on and fails at a later check.
    void withPIN(const QString &pin = QStringLiteral("1234"))
    {
        QVERIFY(Keychain::set(pin, pinAccount()));
        m_store->setHasParentalPIN(true);
    }
    // Enabled goes through a copy of the settings, then the unlock flag is set. rebuildBlocked
    // runs last so the blocked set reflects both changes.
    void setParental(bool enabled, bool unlocked)
    {
        AppSettings settings = m_store->settings();
        settings.parental.enabled = enabled;
        m_store->setSettings(settings);
        m_store->setParentalUnlocked(unlocked);
        m_store->rebuildBlocked();
    }
    // onSuccess adds one to the counter that ran points to. The counter must outlive any pending
    // action the store keeps, which holds because every test ends with cleanup destroying the
    // store.
    AppStore::PINRequest request(int *ran)
    {
        AppStore::PINRequest request;
        request.title = QStringLiteral("Desbloquear");
        request.message = QStringLiteral("Se mostrará todo el contenido hasta que cierres la app.");
        request.onSuccess = [ran] { ++*ran; };
        return request;
    }
    // What the main window does once the prompt has gone.
    void runPending()
    {
        const std::function<void()> action = m_store->pendingPINAction();
        m_store->setPendingPINAction({});
        if (action)
            action();
    }
    // Only valid once a prompt has made a timer, because back() on an empty list is undefined.
    ManualTimer *promptTick() const { return m_promptTimers.made.back(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Installed once for the whole run. The guard clock reads m_now, which init sets back to
        // zero before each test.
        PinPromptModel::timers() = m_promptTimers.factory();
        PinAttemptGuard::shared().setClock([this] { return m_now; });
    }
    void init()
    {
        // A new in-memory keyring for each test, so a PIN saved by one test is never found by the
        // next.
        m_keychain = std::make_shared<MemoryKeychain>();
        Keychain::setBackend(m_keychain);
        // The expected texts are in Spanish. Tests that switch to English rely on this reset
        // before the next test.
        Localized::setCurrent(AppLanguage::spanish);
        // The guard is process-wide, so failures and waits from a previous test would otherwise
        // carry over.
        PinAttemptGuard::shared().reset();
        m_now = 0ms;
    }
    void cleanup()
    {
        // Services go first, then the store. The global thread pool is drained before the keyring
        // backend is removed, so no queued task runs without a backend.
        Platform::setServices(nullptr);
        m_store.reset();
        QThreadPool::globalInstance()->waitForDone();
        Keychain::setBackend(nullptr);
    }

    // --- Prompt ----------------------------------------------------------------------------------

    void promptKeepsOnlyDigits_data()
    {
        // typed is what goes into edit(), pin is the field after cleaning and canConfirm is
        // whether the entry may be checked.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("canConfirm");
        // Only digits survive: "1a 2-3+4" becomes "1234". Twelve digits are cut to the first
        // eight, and three digits are too few to confirm.
        QTest::newRow("letters, spaces and signs") << "1a 2-3+4" << "1234" << true;
        QTest::newRow("twelve digits pasted") << "123456789012" << "12345678" << true;
        QTest::newRow("three digits") << "123" << "123" << false;
        QTest::newRow("letters only") << "abcd" << "" << false;
    }
    void promptKeepsOnlyDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pin);
        QFETCH(bool, canConfirm);
        start();
        withPIN();
        PinPromptModel prompt(*m_store);
        prompt.edit(typed);
        QCOMPARE(prompt.pin(), pin);
        QCOMPARE(prompt.canConfirm(), canConfirm);
    }

    // The stored PIN is "123", but three digits cannot be confirmed. Nothing is checked, no
    // attempt is counted and the guard records no failure.
    void threeDigitsCheckNothing()
    {
        start();
        withPIN(QStringLiteral("123"));
        int ran = 0;
        m_store->setPinRequest(request(&ran));
        PinPromptModel prompt(*m_store);
        prompt.edit(QStringLiteral("123"));
        prompt.confirm();
        QVERIFY(m_store->hasPINRequest());
        QVERIFY(!prompt.wrong());
        QCOMPARE(prompt.attempts(), 0);
        QCOMPARE(PinAttemptGuard::shared().failures(), 0);
    }

    // Four wrong tries: the first two give the short message, the third and fourth add the keyring
    // hint. The field is emptied after each one, and the request stays open.
    void wrongPINsShowTheMessageUntilTheUserEdits()
    {
        start();
        withPIN();
        int ran = 0;
        m_store->setPinRequest(request(&ran));
        PinPromptModel prompt(*m_store);
        const QStringList expected { QStringLiteral("PIN incorrecto."), QStringLiteral("PIN incorrecto."),
            QStringLiteral("PIN incorrecto. Si no lo recuerdas, borra «parental-pin» de NabrioIPTVPlayer en el llavero del sistema y vuelve a abrir la app."),
            QStringLiteral("PIN incorrecto. Si no lo recuerdas, borra «parental-pin» de NabrioIPTVPlayer en el llavero del sistema y vuelve a abrir la app.") };
        for (int i = 0; i < expected.size(); ++i) {
            prompt.edit(QStringLiteral("9999"));
            QVERIFY(!prompt.wrong());
            prompt.confirm();
            QVERIFY(prompt.wrong());
            QCOMPARE(prompt.attempts(), i + 1);
            QCOMPARE(prompt.failureText(), expected.at(i));
            // The field is emptied and the message stays.
            QCOMPARE(prompt.pin(), QString());
            QVERIFY(m_store->hasPINRequest());
        }
        // Any edit clears the wrong flag, and the success action has still not run.
        prompt.edit(QStringLiteral("1"));
        QVERIFY(!prompt.wrong());
        QCOMPARE(ran, 0);

        Localized::setCurrent(AppLanguage::english);
        // The static form takes the attempt count: 3 gives the long hint and 1 gives the short
        // message. Here they are read in English after the language change.
        QCOMPARE(PinPromptModel::failureText(3),
            QStringLiteral("Wrong PIN. If you don't remember it, delete “parental-pin” of NabrioIPTVPlayer from the system keyring and open the app again."));
        QCOMPARE(PinPromptModel::failureText(1), QStringLiteral("Wrong PIN."));
    }

    // reset() zeroes the count, so the next failure is attempt 1 with the short message again.
    // Replacing the request also resets the prompt, even with "12" typed in the field.
    void reopeningStartsTheCountAgain()
    {
        start();
        withPIN();
        int ran = 0;
        m_store->setPinRequest(request(&ran));
        PinPromptModel prompt(*m_store);
        for (int i = 0; i < 3; ++i) {
            prompt.edit(QStringLiteral("9999"));
            prompt.confirm();
        }
        QCOMPARE(prompt.attempts(), 3);
        prompt.reset();
        QCOMPARE(prompt.attempts(), 0);
        QVERIFY(!prompt.wrong());
        prompt.edit(QStringLiteral("9999"));
        prompt.confirm();
        QCOMPARE(prompt.failureText(), QStringLiteral("PIN incorrecto."));

        // A request that replaces the pending one is a new prompt.
        prompt.edit(QStringLiteral("12"));
        // The prompt follows the store: a new request empties the field and clears the count and
        // the flag without any call on the prompt.
        m_store->setPinRequest(request(&ran));
        QCOMPARE(prompt.attempts(), 0);
        QVERIFY(!prompt.wrong());
        QCOMPARE(prompt.pin(), QString());
    }

    // The right PIN closes the request but does not run onSuccess. The action waits in
    // pendingPINAction until runPending, and it runs exactly once.
    void rightPINLeavesTheActionForAfterTheSheet()
    {
        start();
        withPIN();
        int ran = 0;
        m_store->setPinRequest(request(&ran));
        PinPromptModel prompt(*m_store);
        prompt.edit(QStringLiteral("1234"));
        prompt.confirm();
        QVERIFY(!m_store->hasPINRequest());
        QCOMPARE(ran, 0);
        runPending();
        QCOMPARE(ran, 1);
        runPending();
        QCOMPARE(ran, 1);
    }

    void withoutStoredPINEveryEntryFails_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("four") << "1234";
        QTest::newRow("eight") << "00000000";
    }
    // With no PIN in the keyring, both a four-digit and an eight-digit entry are marked wrong, and
    // the request stays open.
    void withoutStoredPINEveryEntryFails()
    {
        QFETCH(QString, typed);
        start();
        int ran = 0;
        m_store->setPinRequest(request(&ran));
        PinPromptModel prompt(*m_store);
        prompt.edit(typed);
        prompt.confirm();
        QVERIFY(prompt.wrong());
        QVERIFY(m_store->hasPINRequest());
    }

    // Four failures cost nothing. The fifth starts a 30 second wait shown as "0:30", and the sixth
    // doubles it to 60, shown as "1:00". Seconds come from the guard clock, so one tick after
    // m_now moves 1 s shows 29.
    void repeatedFailuresWaitOnADrivenClock()
    {
        start();
        withPIN();
        int ran = 0;
        m_store->setPinRequest(request(&ran));
        PinPromptModel prompt(*m_store);
        for (int i = 0; i < 4; ++i) {
            prompt.edit(QStringLiteral("9999"));
            prompt.confirm();
            QCOMPARE(prompt.waitSeconds(), 0);
        }
        prompt.edit(QStringLiteral("9999"));
        prompt.confirm();
        QCOMPARE(prompt.waitSeconds(), 30);
        QCOMPARE(prompt.waitText(), QStringLiteral("Demasiados intentos. Vuelve a probar dentro de 0:30."));
        ManualTimer *tick = promptTick();
        QVERIFY(tick->isActive());

        // Even the right PIN is not checked while the wait runs.
        prompt.edit(QStringLiteral("1234"));
        // During a wait canConfirm is false even for the right PIN, and confirm() leaves the
        // request open.
        QVERIFY(!prompt.canConfirm());
        prompt.confirm();
        QVERIFY(m_store->hasPINRequest());

        m_now += 1s;
        tick->fire();
        QCOMPARE(prompt.waitSeconds(), 29);
        QCOMPARE(prompt.waitText(), QStringLiteral("Demasiados intentos. Vuelve a probar dentro de 0:29."));

        // The count belongs to the run, not to the prompt: another prompt waits as well.
        PinPromptModel another(*m_store);
        // A second prompt reads the same process-wide guard after reset(), so it shows the same 29
        // seconds.
        another.reset();
        QCOMPARE(another.waitSeconds(), 29);

        m_now += 29s;
        tick->fire();
        // After 29 more seconds the wait reaches 0, the tick timer stops and confirming is allowed
        // again.
        QCOMPARE(prompt.waitSeconds(), 0);
        QVERIFY(prompt.canConfirm());
        QVERIFY(!tick->isActive());

        // The sixth wrong PIN doubles the wait.
        prompt.edit(QStringLiteral("9999"));
        prompt.confirm();
        QCOMPARE(prompt.waitSeconds(), 60);
        QCOMPARE(prompt.waitText(), QStringLiteral("Demasiados intentos. Vuelve a probar dentro de 1:00."));
        Localized::setCurrent(AppLanguage::english);
        // The wait text is built when read, so a language change alone switches it without another
        // tick.
        QCOMPARE(prompt.waitText(), QStringLiteral("Too many attempts. Try again in 1:00."));

        m_now += 60s;
        tick->fire();
        prompt.edit(QStringLiteral("1234"));
        prompt.confirm();
        // After the last wait the right PIN succeeds and the failure count goes back to 0.
        QVERIFY(!m_store->hasPINRequest());
        QCOMPARE(PinAttemptGuard::shared().failures(), 0);
    }

    // cleanup leaves no platform services, so no biometry is offered. Both tries do nothing and
    // the request stays open.
    void noBiometryOnThisDesktop()
    {
        start();
        withPIN();
        int ran = 0;
        m_store->setPinRequest(request(&ran));
        PinPromptModel prompt(*m_store);
        QVERIFY(!prompt.offersBiometry());
        QCOMPARE(prompt.biometryLabel(), QString());
        prompt.tryBiometryOnShow();
        prompt.tryBiometry();
        QVERIFY(m_store->hasPINRequest());
    }

    // Label and symbol follow the sensor name. The check on show runs once per prompt, using the
    // request message as its reason.
    void biometricCheck()
    {
        start();
        withPIN();
        auto platform = std::make_shared<BiometricPlatform>();
        Platform::setServices(platform);
        int ran = 0;
        m_store->setPinRequest(request(&ran));
        PinPromptModel prompt(*m_store);
        QSignalSpy focus(&prompt, &PinPromptModel::focusRequested);
        QVERIFY(prompt.offersBiometry());
        QCOMPARE(prompt.biometryLabel(), QStringLiteral("Usar Touch ID"));
        QCOMPARE(prompt.biometrySymbol(), QStringLiteral("touchid"));

        // Shown: one automatic check, with the request's message as its reason.
        prompt.tryBiometryOnShow();
        QCOMPARE(platform->reasons, QStringList { m_store->pinRequest()->message });
        prompt.tryBiometryOnShow();
        QCOMPARE(platform->reasons.size(), 1);
        // Cancelled: the PIN field takes the focus; nothing else changes.
        platform->answer(false);
        QCOMPARE(focus.count(), 1);
        QVERIFY(!prompt.wrong());
        QCOMPARE(prompt.attempts(), 0);
        QVERIFY(m_store->hasPINRequest());

        // The button tries again, and a success answers like the right PIN.
        prompt.tryBiometry();
        QCOMPARE(platform->reasons.size(), 2);
        platform->answer(true);
        QVERIFY(!m_store->hasPINRequest());
        runPending();
        QCOMPARE(ran, 1);
    }

    // The check starts for one request, which is then cleared and replaced. The late success is
    // ignored: the new request stays and no action is queued.
    void biometricAnswerForAGoneRequestIsDropped()
    {
        start();
        withPIN();
        auto platform = std::make_shared<BiometricPlatform>();
        platform->name = QStringLiteral("Face ID");
        Platform::setServices(platform);
        int ran = 0;
        m_store->setPinRequest(request(&ran));
        PinPromptModel prompt(*m_store);
        QCOMPARE(prompt.biometrySymbol(), QStringLiteral("faceid"));
        prompt.tryBiometry();
        m_store->setPinRequest(std::nullopt);
        int other = 0;
        m_store->setPinRequest(request(&other));
        platform->answer(true);
        QVERIFY(m_store->hasPINRequest());
        QVERIFY(!m_store->pendingPINAction());
    }

    // --- Setup -----------------------------------------------------------------------------------

    void setupIsValidOnlyWithTwoEqualEntries_data()
    {
        // pin and repeated go into the two fields. valid is both the expected valid() and what
        // save() returns, and error is the message after save.
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("error");
        QTest::newRow("equal four") << "1234" << "1234" << true << "";
        // "1234-5678-9" cleans to nine digits and is cut to "12345678", which equals the second
        // entry.
        QTest::newRow("equal eight after cleaning") << "1234-5678-9" << "12345678" << true << "";
        QTest::newRow("three") << "123" << "123" << false << "El PIN necesita al menos 4 cifras.";
        QTest::newRow("different") << "1234" << "1235" << false << "Los dos PIN no coinciden.";
        QTest::newRow("second empty") << "1234" << "" << false << "Los dos PIN no coinciden.";
    }
    // save() succeeds only when valid. It then emits saved once and flags the store, and the error
    // text is read right after save.
    void setupIsValidOnlyWithTwoEqualEntries()
    {
        QFETCH(QString, pin);
        QFETCH(QString, repeated);
        QFETCH(bool, valid);
        QFETCH(QString, error);
        start();
        PinSetupModel setup(*m_store);
        QSignalSpy saved(&setup, &PinSetupModel::saved);
        setup.setPin(pin);
        setup.setRepeated(repeated);
        QCOMPARE(setup.valid(), valid);
        QCOMPARE(setup.save(), valid);
        QCOMPARE(setup.error(), error);
        QCOMPARE(saved.count(), valid ? 1 : 0);
        QCOMPARE(m_store->hasParentalPIN(), valid);
        // Editing drops the message.
        setup.setRepeated(repeated + QLatin1Char('0'));
        QCOMPARE(setup.error(), QString());
    }

    // A second save overwrites the keyring value under the same account.
    void newPINReplacesTheOld()
    {
        start();
        withPIN();
        PinSetupModel setup(*m_store);
        setup.setPin(QStringLiteral("5678"));
        setup.setRepeated(QStringLiteral("5678"));
        QVERIFY(setup.save());
        QCOMPARE(Keychain::get(pinAccount()).value_or(QString()), QStringLiteral("5678"));
    }

    // With the refusing backend, save fails with the keyring message. It emits nothing and sets no
    // PIN flag, and a second save after the language change gives the English text.
    void refusingKeyringKeepsEverythingAsItWas()
    {
        start();
        Keychain::setBackend(std::make_shared<RefusingKeychain>());
        PinSetupModel setup(*m_store);
        QSignalSpy saved(&setup, &PinSetupModel::saved);
        setup.setPin(QStringLiteral("1234"));
        setup.setRepeated(QStringLiteral("1234"));
        QVERIFY(!setup.save());
        QCOMPARE(setup.error(), QStringLiteral("No se pudo guardar el PIN en el llavero del sistema."));
        QVERIFY(!m_store->hasParentalPIN());
        QCOMPARE(saved.count(), 0);
        Localized::setCurrent(AppLanguage::english);
        QVERIFY(!setup.save());
        QCOMPARE(setup.error(), QStringLiteral("The PIN couldn't be saved in the system keyring."));
    }

    // --- Section ---------------------------------------------------------------------------------

    void sectionStates_data()
    {
        // State and action are the strings the section exposes. editable is whether its rows take
        // changes.
        QTest::addColumn<bool>("pin");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("unlocked");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("editable");
        // Without a PIN the section is noPin whatever the switch says. With the switch off it is
        // off whether or not it is unlocked, and only locked rows are read-only.
        QTest::newRow("no PIN") << false << true << false << "noPin" << "" << true;
        QTest::newRow("locked") << true << true << false << "locked" << "unlock" << false;
        QTest::newRow("unlocked") << true << true << true << "unlocked" << "lock" << true;
        QTest::newRow("off") << true << false << false << "off" << "" << true;
        QTest::newRow("off, unlocked") << true << false << true << "off" << "" << true;
    }
    void sectionStates()
    {
        QFETCH(bool, pin);
        QFETCH(bool, enabled);
        QFETCH(bool, unlocked);
        QFETCH(QString, state);
        QFETCH(QString, action);
        QFETCH(bool, editable);
        start();
        if (pin)
            withPIN();
        setParental(enabled, unlocked);
        ParentalSectionModel section(*m_store);
        QCOMPARE(section.state(), state);
        QCOMPARE(section.stateAction(), action);
        QCOMPARE(section.rowsEditable(), editable);
        // The PIN detail depends only on whether a PIN exists.
        QCOMPARE(section.pinDetail(), pin ? QStringLiteral("Con el PIN puesto, el contenido bloqueado no aparece ni en el catálogo ni en las búsquedas.")
                                          : QStringLiteral("Crea un PIN para esconder categorías y proteger los ajustes."));
        if (state == QLatin1String("unlocked"))
            QCOMPARE(section.stateDetail(), QStringLiteral("Desbloqueado para esta sesión. Al cerrar la app se vuelve a bloquear."));
        if (state == QLatin1String("off"))
            QCOMPARE(section.stateDetail(), QStringLiteral("El control parental está apagado."));
    }

    // Turning the switch on asks for no PIN and locks at once, even though the store was unlocked
    // before.
    void switchingOnLocksAtOnceWithTheCount()
    {
        start();
        withPIN();
        AppSettings settings = m_store->settings();
        settings.parental.blockedCategoryIDs = { QStringLiteral("c2") };
        m_store->setSettings(settings);
        setParental(false, true);
        ParentalSectionModel section(*m_store);
        section.setEnabled(true);
        QVERIFY(!m_store->hasPINRequest());
        QCOMPARE(section.state(), QStringLiteral("locked"));
        // "Noticias 24" sits in the blocked category, "Noche XXX" has an adult name.
        QCOMPARE(m_store->blockedItemIDs().size(), 2);
        QCOMPARE(section.stateDetail(), QStringLiteral("Bloqueado. Hay 2 título(s) escondidos del catálogo."));
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(section.stateDetail(), QStringLiteral("Locked. There are 2 title(s) hidden from the catalog."));
    }

    // Turning off raises a request with the disable purpose, and the switch stays on meanwhile. A
    // cancelled prompt leaves nothing pending, so it stays on.
    void switchingOffWaitsForThePIN()
    {
        start();
        withPIN();
        setParental(true, true);
        ParentalSectionModel section(*m_store);
        QSignalSpy changed(&section, &ParentalSectionModel::changed);
        section.setEnabled(false);
        QVERIFY(m_store->hasPINRequest());
        QCOMPARE(m_store->pinRequest()->purpose, AppStore::PINRequest::Purpose::disable);
        QCOMPARE(m_store->pinRequest()->title, QStringLiteral("Apagar el control parental"));
        QCOMPARE(m_store->pinRequest()->message, QStringLiteral("Teclea el PIN para dejar de esconder contenido."));
        // The switch still shows on; a cancelled prompt leaves it so.
        QVERIFY(section.enabled());
        QVERIFY(changed.count() >= 1);
        m_store->setPinRequest(std::nullopt);
        runPending();
        QVERIFY(section.enabled());

        // With the right PIN: off, and open.
        setParental(true, false);
        section.setEnabled(false);
        PinPromptModel prompt(*m_store);
        prompt.edit(QStringLiteral("1234"));
        prompt.confirm();
        runPending();
        QCOMPARE(section.state(), QStringLiteral("off"));
        QVERIFY(m_store->parentalUnlocked());
    }

    void requestsOfTheButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("purpose");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // Remove uses the same disable purpose as turning the switch off, with its own title and
        // message.
        QTest::newRow("unlock") << "unlock" << int(AppStore::PINRequest::Purpose::unlock) << "Desbloquear"
                                << "Se mostrará todo el contenido hasta que cierres la app.";
        QTest::newRow("change") << "change" << int(AppStore::PINRequest::Purpose::change) << "Cambiar el PIN"
                                << "Teclea el PIN actual para poder elegir uno nuevo.";
        QTest::newRow("remove") << "remove" << int(AppStore::PINRequest::Purpose::disable) << "Quitar el PIN"
                                << "Se borrará del llavero del sistema y el control parental quedará apagado.";
    }
    // Nothing changes until the PIN is confirmed and the action has run. The change button emits
    // setupRequested only from its pending action.
    void requestsOfTheButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, purpose);
        QFETCH(QString, title);
        QFETCH(QString, message);
        start();
        withPIN();
        setParental(true, false);
        ParentalSectionModel section(*m_store);
        QSignalSpy setup(&section, &ParentalSectionModel::setupRequested);
        if (button == QLatin1String("unlock"))
            section.askUnlock();
        else if (button == QLatin1String("change"))
            section.askChange();
        else
            section.askRemove();
        QVERIFY(m_store->hasPINRequest());
        QCOMPARE(int(m_store->pinRequest()->purpose), purpose);
        QCOMPARE(m_store->pinRequest()->title, title);
        QCOMPARE(m_store->pinRequest()->message, message);
        runPending();
        QCOMPARE(section.state(), QStringLiteral("locked"));
        PinPromptModel prompt(*m_store);
        prompt.edit(QStringLiteral("1234"));
        prompt.confirm();
        QCOMPARE(setup.count(), 0);
        runPending();
        if (button == QLatin1String("unlock")) {
            QCOMPARE(section.state(), QStringLiteral("unlocked"));
        } else if (button == QLatin1String("change")) {
            QCOMPARE(setup.count(), 1);
            QCOMPARE(section.state(), QStringLiteral("locked"));
        } else {
            // Removing the PIN clears the keyring entry, turns the control off and leaves the
            // store locked.
            QCOMPARE(section.state(), QStringLiteral("noPin"));
            QVERIFY(!m_store->settings().parental.enabled);
            QVERIFY(!m_store->parentalUnlocked());
            QVERIFY(!Keychain::get(pinAccount()));
        }
    }

    // Wired to pinSaved, a first saved PIN leaves the section unlocked, with lock as its action.
    void savedPINOpensTheControl()
    {
        start();
        ParentalSectionModel section(*m_store);
        QCOMPARE(section.state(), QStringLiteral("noPin"));
        PinSetupModel setup(*m_store);
        connect(&setup, &PinSetupModel::saved, &section, &ParentalSectionModel::pinSaved);
        setup.setPin(QStringLiteral("1234"));
        setup.setRepeated(QStringLiteral("1234"));
        QVERIFY(setup.save());
        QCOMPARE(section.state(), QStringLiteral("unlocked"));
        QCOMPARE(section.stateAction(), QStringLiteral("lock"));
    }

    void lockNowLeavesTheSystemSections_data()
    {
        QTest::addColumn<AppSection>("from");
        QTest::addColumn<AppSection>("to");
        QTest::newRow("playlists") << AppSection::playlists << AppSection::home;
        QTest::newRow("settings") << AppSection::settings << AppSection::home;
        // Locking from playlists or settings sends the store home, while movies keeps its section.
        QTest::newRow("movies") << AppSection::movies << AppSection::movies;
    }
    void lockNowLeavesTheSystemSections()
    {
        QFETCH(AppSection, from);
        QFETCH(AppSection, to);
        start();
        withPIN();
        setParental(true, true);
        m_store->setSection(from);
        ParentalSectionModel section(*m_store);
        section.lockNow();
        QCOMPARE(section.state(), QStringLiteral("locked"));
        QCOMPARE(m_store->section(), to);
    }

    // While locked, the hide-adult and lock-system setters leave the parental settings equal to
    // before. Once the store is unlocked, the same model applies both changes.
    void lockedRowsTakeNoChanges()
    {
        start();
        withPIN();
        setParental(true, false);
        ParentalSectionModel section(*m_store);
        const ParentalSettings before = m_store->settings().parental;
        section.setHideAdult(!before.hideAdult);
        section.setLockSystem(!before.lockSystem);
        QCOMPARE(m_store->settings().parental, before);

        m_store->setParentalUnlocked(true);
        section.setHideAdult(!before.hideAdult);
        section.setLockSystem(!before.lockSystem);
        QCOMPARE(m_store->settings().parental.hideAdult, !before.hideAdult);
        QCOMPARE(m_store->settings().parental.lockSystem, !before.lockSystem);
    }

    void blockedDetail()
    {
        start();
        withPIN();
        ParentalSectionModel section(*m_store);
        QCOMPARE(section.blockedDetail(), QStringLiteral("Ninguna por ahora. Puedes vetar categorías concretas además del filtro automático."));
        AppSettings settings = m_store->settings();
        // The detail counts the IDs stored in the settings, so "gone", which is in no catalogue,
        // still counts: 3.
        settings.parental.blockedCategoryIDs = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("gone") };
        m_store->setSettings(settings);
        QCOMPARE(section.blockedDetail(), QStringLiteral("3 categoría(s) vetada(s) a mano."));
    }

    // --- Categories ------------------------------------------------------------------------------

    void categoryFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        // Matching ignores case and accents and trims the filter. Whitespace alone shows every
        // category in order, and " ICIA " matches inside a word.
        QTest::newRow("no accents, lower case") << "peliculas" << QStringList { QStringLiteral("PELÍCULAS") };
        QTest::newRow("spaces") << "   " << QStringList { QStringLiteral("PELÍCULAS"), QStringLiteral("Noticias"), QStringLiteral("XXX Adultos") };
        QTest::newRow("inside a word") << " ICIA " << QStringList { QStringLiteral("Noticias") };
        QTest::newRow("nothing") << "deportes" << QStringList {};
    }
    void categoryFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        start();
        BlockedCategoriesModel model(*m_store);
        // The tester checks the model's invariants while setFilter resets rows.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setFilter(filter);
        QCOMPARE(names(model), shown);
    }

    void changingTheKindKeepsTheFilter()
    {
        start();
        BlockedCategoriesModel model(*m_store);
        model.setFilter(QStringLiteral("e"));
        // Index 1 is the second label, "Películas". The filter "e" is kept and matches both movie
        // categories, and reset() goes back to the first kind with no filter.
        model.setKindIndex(1);
        QCOMPARE(model.filter(), QStringLiteral("e"));
        QCOMPARE(names(model), (QStringList { QStringLiteral("Estrenos"), QStringLiteral("Comedia") }));
        model.setFilter(QStringLiteral("come"));
        QCOMPARE(names(model), QStringList { QStringLiteral("Comedia") });
        model.reset();
        QCOMPARE(model.kindIndex(), 0);
        QCOMPARE(model.filter(), QString());
        QCOMPARE(model.kindLabels(), (QStringList { QStringLiteral("TV en vivo"), QStringLiteral("Películas"), QStringLiteral("Series"), QStringLiteral("Radio") }));
    }

    void adultTagWhateverTheSwitch_data()
    {
        QTest::addColumn<bool>("hideAdult");
        QTest::newRow("hiding adult content") << true;
        QTest::newRow("showing adult content") << false;
    }
    // AdultRole depends only on the category name: row 2 ("XXX Adultos") is tagged and row 1 is
    // not, with hide-adult on or off.
    void adultTagWhateverTheSwitch()
    {
        QFETCH(bool, hideAdult);
        start();
        AppSettings settings = m_store->settings();
        settings.parental.hideAdult = hideAdult;
        m_store->setSettings(settings);
        BlockedCategoriesModel model(*m_store);
        QVERIFY(model.data(model.index(2), BlockedCategoriesModel::AdultRole).toBool());
        QVERIFY(!model.data(model.index(1), BlockedCategoriesModel::AdultRole).toBool());
    }

    void oneIdentifierBlocksEveryKind()
    {
        start();
        withPIN();
        setParental(true, true);
        BlockedCategoriesModel model(*m_store);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // With nothing blocked, unblocking all is not offered.
        QVERIFY(!model.canUnblockAll());
        // Row 0 on the live tab is "c1", so one toggle blocks live-1 and, on the movie tab, the
        // "c1" row and movie-4 as well.
        model.toggle(0);
        QCOMPARE(m_store->settings().parental.blockedCategoryIDs, QSet<QString> { QStringLiteral("c1") });
        QVERIFY(model.data(model.index(0), BlockedCategoriesModel::BlockedRole).toBool());
        QVERIFY(changed.count() >= 1);
        model.setKindIndex(1);
        QVERIFY(model.data(model.index(0), BlockedCategoriesModel::BlockedRole).toBool());
        // The live channel and the movie both sit in "c1"; the adult channel is hidden too.
        QVERIFY(m_store->blockedItemIDs().contains(QStringLiteral("live-1")));
        QVERIFY(m_store->blockedItemIDs().contains(QStringLiteral("movie-4")));
        // The footer counts blocked IDs, not rows: "c1" shown on two tabs counts once.
        QCOMPARE(model.footer(), QStringLiteral("1 bloqueada(s) en total"));
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(model.footer(), QStringLiteral("1 blocked in total"));
        QVERIFY(model.canUnblockAll());
        model.toggle(0);
        QVERIFY(m_store->settings().parental.blockedCategoryIDs.isEmpty());
        // Row 1 on the movie tab is "m2". unblockAll clears it, and the button is disabled again.
        model.toggle(1);
        model.unblockAll();
        QVERIFY(m_store->settings().parental.blockedCategoryIDs.isEmpty());
        QVERIFY(!model.canUnblockAll());
    }

    // While locked, toggle only adds: a second toggle on "c2" keeps it, and unblockAll is neither
    // offered nor effective.
    void lockedControlOnlyBlocksMore()
    {
        start();
        withPIN();
        setParental(true, false);
        BlockedCategoriesModel model(*m_store);
        model.toggle(1);
        QCOMPARE(m_store->settings().parental.blockedCategoryIDs, QSet<QString> { QStringLiteral("c2") });
        model.toggle(1);
        QCOMPARE(m_store->settings().parental.blockedCategoryIDs, QSet<QString> { QStringLiteral("c2") });
        QVERIFY(!model.canUnblockAll());
        model.unblockAll();
        QCOMPARE(m_store->settings().parental.blockedCategoryIDs.size(), 1);
    }

    // With no catalogue there are no rows and the empty text shows, but the footer still counts
    // the two stored IDs.
    void withoutACatalogueTheListIsEmpty()
    {
        start(Catalogue::none);
        AppSettings settings = m_store->settings();
        settings.parental.blockedCategoryIDs = { QStringLiteral("x"), QStringLiteral("y") };
        m_store->setSettings(settings);
        BlockedCategoriesModel model(*m_store);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.emptyText(), QStringLiteral("No hay categorías que mostrar aquí."));
        QCOMPARE(model.footer(), QStringLiteral("2 bloqueada(s) en total"));
    }

    // --- Kit -------------------------------------------------------------------------------------

    void pickerMarksOnlyAnOptionItHolds_data()
    {
        // A selection found among the options gives its index. A value outside them, or an empty
        // QVariant, gives -1.
        QTest::addColumn<QVariant>("selection");
        QTest::addColumn<int>("chosen");
        QTest::newRow("second") << QVariant(QStringLiteral("b")) << 1;
        QTest::newRow("outside the options") << QVariant(QStringLiteral("z")) << -1;
        QTest::newRow("nothing") << QVariant() << -1;
    }
    void pickerMarksOnlyAnOptionItHolds()
    {
        QFETCH(QVariant, selection);
        QFETCH(int, chosen);
        const QVariantList options { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
        QCOMPARE(SettingsLook::chosenIndex(options, selection), chosen);
    }
};

// Builds main() to run every private slot. The .moc include is needed because the Q_OBJECT class
// is declared in this file.
QTEST_MAIN(ParentalModelsTest)
#include "tst_parentalmodels.moc"
