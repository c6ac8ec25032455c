/*
 * Drives the PictureInPicture registry with a fake platform. init installs a support predicate and
 * a factory that makes a FakeWindow for each registered host and player. Each FakeWindow reports
 * start and stop back to the registry at once, which is what moves activePlayer. Tests register
 * and unregister hosts, toggle players, and read activePlayer, hasController and the count of
 * destroyed windows.
 */
#include "playback/PictureInPicture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A floating window that opens and closes at once and reports like a real one.
class FakeWindow : public PictureInPicture::Controller
{
public:
    // The window keeps a pointer to the test's m_possible flag, so a test can change it after the
    // window exists.
    FakeWindow(PictureInPicture &registry, QObject *host, QObject *player, bool *possible)
        : m_registry(registry)
        , m_host(host)
        , m_player(player)
        , m_possible(possible)
    { }
    ~FakeWindow() override { ++destroyed; }

    QObject *host() const override { return m_host; }
    QObject *player() const override { return m_player; }
    bool isActive() const override { return m_active; }
    bool isPossible() const override { return *m_possible; }
    // Starting and stopping call the registry back synchronously, so activePlayer is already
    // updated when toggle returns.
    void start() override
    {
        m_active = true;
        m_registry.didStart(this);
    }
    void stop() override
    {
        m_active = false;
        m_registry.didStop(this);
    }

    // Counts destroyed windows across all instances; init resets it so each test sees only its
    // own.
    static inline int destroyed = 0;

private:
    PictureInPicture &m_registry;
    QObject *m_host;
    QObject *m_player;
    bool *m_possible;
    bool m_active = false;
};

} // namespace

class PictureInPictureTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<PictureInPicture> m_registry;
    bool m_supported = true;
    bool m_possible = true;
    QObject m_player;
    QObject m_otherPlayer;
    QObject m_host;
    QObject m_secondHost;

private Q_SLOTS:
    void init()
    {
        m_supported = true;
        m_possible = true;
        m_registry = std::make_unique<PictureInPicture>();
        FakeWindow::destroyed = 0;
        // The factory captures this and dereferences m_registry when called, so each window
        // reports to the registry of the running test.
        m_registry->setPlatform({ [this] { return m_supported; },
            [this](QObject *host, QObject *player) -> std::unique_ptr<PictureInPicture::Controller> {
                return std::make_unique<FakeWindow>(*m_registry, host, player, &m_possible);
            } });
    }

    void togglesTheFloatingWindowOfARegisteredPlayer()
    {
        QSignalSpy changes(m_registry.get(), &PictureInPicture::activePlayerChanged);
        m_registry->registerHost(&m_host, &m_player);
        m_registry->toggle(&m_player);
        QCOMPARE(m_registry->activePlayer(), &m_player);
        m_registry->toggle(&m_player);
        QCOMPARE(m_registry->activePlayer(), nullptr);
        // Two signals: one for the start and one for the stop.
        QCOMPARE(changes.count(), 2);
        // A player without a host has nothing to toggle.
        m_registry->toggle(&m_otherPlayer);
        QCOMPARE(m_registry->activePlayer(), nullptr);
    }

    void unsupportedPlatformRegistersNothing()
    {
        m_supported = false;
        QVERIFY(!m_registry->isSupported());
        m_registry->registerHost(&m_host, &m_player);
        QVERIFY(!m_registry->hasController(&m_player));
        m_registry->toggle(&m_player);
        QCOMPARE(m_registry->activePlayer(), nullptr);

        // A registry without setPlatform reports no support.
        PictureInPicture bare;
        QVERIFY(!bare.isSupported());
    }

    void startsOnlyWhenPossible()
    {
        m_registry->registerHost(&m_host, &m_player);
        // With isPossible false the first toggle leaves no active player; once it is true, the
        // next toggle starts the window.
        m_possible = false;
        m_registry->toggle(&m_player);
        QCOMPARE(m_registry->activePlayer(), nullptr);
        m_possible = true;
        m_registry->toggle(&m_player);
        QCOMPARE(m_registry->activePlayer(), &m_player);
    }

    void lastRegistrationWins()
    {
        m_registry->registerHost(&m_host, &m_player);
        m_registry->registerHost(&m_secondHost, &m_player);
        // Registering the same player under a second host destroys the first host's window.
        QCOMPARE(FakeWindow::destroyed, 1);
        // The earlier host leaves: the newer host's controller stays.
        m_registry->unregisterHost(&m_host);
        QVERIFY(m_registry->hasController(&m_player));
        m_registry->toggle(&m_player);
        QCOMPARE(m_registry->activePlayer(), &m_player);
        m_registry->unregisterHost(&m_secondHost);
        QVERIFY(!m_registry->hasController(&m_player));
    }

    void unregisteringTheOwnerStopsPictureInPicture()
    {
        m_registry->registerHost(&m_host, &m_player);
        m_registry->toggle(&m_player);
        QCOMPARE(m_registry->activePlayer(), &m_player);
        m_registry->unregisterHost(&m_host);
        QCOMPARE(m_registry->activePlayer(), nullptr);
        QVERIFY(!m_registry->hasController(&m_player));
        // The owner's window is destroyed and the active player cleared in the same step.
        QCOMPARE(FakeWindow::destroyed, 1);
        // Unregistering again, or a host never seen, changes nothing.
        m_registry->unregisterHost(&m_host);
        m_registry->unregisterHost(&m_secondHost);
    }

    void aHostMovedToAnotherPlayerRegistersAgain()
    {
        m_registry->registerHost(&m_host, &m_player);
        // Moving m_host to m_otherPlayer gives that player a controller, yet m_player is still
        // toggled below and becomes active.
        m_registry->registerHost(&m_host, &m_otherPlayer);
        QVERIFY(m_registry->hasController(&m_otherPlayer));
        m_registry->toggle(&m_otherPlayer);
        QCOMPARE(m_registry->activePlayer(), &m_otherPlayer);
        // Every stop report clears the active player, whichever window reports.
        m_registry->toggle(&m_player);
        QCOMPARE(m_registry->activePlayer(), &m_player);
        m_registry->toggle(&m_player);
        QCOMPARE(m_registry->activePlayer(), nullptr);
    }
};

QTEST_GUILESS_MAIN(PictureInPictureTest)
#include "tst_pictureinpicture.moc"
