// The stage's auto-hide, driven event by event on a scheduler that only moves when told, and the
// chrome, overlay and audio-only rules the stage's views bind to.
#include "OverlayRules.h"
#include "RadioStageRules.h"
#include "StageChromeRules.h"
#include "StageMouseTracker.h"
#include "StageClocks.h"
#include "StageOverlayState.h"

#include "ManualTimers.h"
#include "foundation/Localized.h"
#include "foundation/Notifications.h"
#include "store/AppStore.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// A scheduler on a pretend clock: `advance` runs the actions that fall due, in order.
class DrivenScheduler
{
public:
    // Hands out a scheduling function that captures this object by pointer, so the DrivenScheduler
    // must outlive every state given it. Each call only queues the action at the pretend time plus
    // the delay; nothing runs until advance is called.
    StageScheduler scheduler()
    {
        return [this](std::chrono::milliseconds delay, std::function<void()> action) {
            m_pending.push_back({ m_now + delay.count(), std::move(action) });
        };
    }
    // Runs every queued action whose due time is at or before now plus ms, earliest first.
    // Example: a hide queued at 2500 with now at 0 does not run on advance(2499) but does run on a
    // following advance(1), because its due time equals the end of the window.
    void advance(qint64 ms)
    {
        const qint64 until = m_now + ms;
        for (;;) {
            // The queue is unsorted, so each round searches for the earliest entry. min_element
            // returns the first of equal entries, so actions due at the same time run in the order
            // they were queued.
            auto next = std::min_element(m_pending.begin(), m_pending.end(), [](const auto &a, const auto &b) { return a.due < b.due; });
            // Entries that an action queues inside the window are picked up by later rounds of
            // this same loop, so chains of scheduling settle within one advance.
            if (next == m_pending.end() || next->due > until)
                break;
            // The clock is set to the entry's due time before the action runs, so any delay the
            // action schedules counts from that moment, not from the start or end of the window.
            m_now = next->due;
            // The action is moved out and its entry erased before it is called, because the action
            // may push onto m_pending and invalidate the iterator.
            auto action = std::move(next->action);
            m_pending.erase(next);
            action();
        }
        // The clock always ends at the window's end, even when nothing fell due, so successive
        // waits add up exactly.
        m_now = until;
    }
    // Counts queued entries, including those whose owner no longer exists.
    qsizetype pending() const { return m_pending.size(); }

private:
    // One queued action with the pretend millisecond at which it falls due.
    struct Entry
    {
        qint64 due;
        std::function<void()> action;
    };
    // Kept in insertion order, not by due time; advance does the ordering.
    std::vector<Entry> m_pending;
    // Pretend milliseconds since the scheduler was made; moved only by advance.
    qint64 m_now = 0;
};

// One step of an event sequence: an event, or "wait N" in milliseconds, or a check.
void run(StageOverlayState &state, DrivenScheduler &clock, const QStringList &steps, int &pointerHides)
{
    // Steps run in order against one state and one clock. A failed check records the failure and
    // returns from run, so the steps after it are skipped.
    for (const QString &step : steps) {
        // A step is a verb, optionally followed by one argument after a single space. For example,
        // "wait 2500" splits into "wait" and "2500".
        const QStringList words = step.split(QLatin1Char(' '));
        // An empty step splits into one empty word, so first() is still valid, and that word falls
        // through to the unknown-step failure.
        const QString &verb = words.first();
        // The menu verbs go through the Notifications singleton rather than the state, so they
        // also test that the state is connected to those signals. "hidden" and "visible" require
        // exactly one and zero calls of hidePointer.
        if (verb == QLatin1String("move"))
            state.pointerMoved();
        else if (verb == QLatin1String("leave"))
            state.pointerLeft();
        else if (verb == QLatin1String("click"))
            state.clicked();
        else if (verb == QLatin1String("play"))
            state.playingChanged(true);
        else if (verb == QLatin1String("pause"))
            state.playingChanged(false);
        else if (verb == QLatin1String("hold"))
            state.interacting(true);
        else if (verb == QLatin1String("release"))
            state.interacting(false);
        else if (verb == QLatin1String("menuOpen"))
            Q_EMIT Notifications::instance().menuOpened();
        else if (verb == QLatin1String("menuClose"))
            Q_EMIT Notifications::instance().menuClosed();
        else if (verb == QLatin1String("wait"))
            clock.advance(words.at(1).toLongLong());
        else if (verb == QLatin1String("awake"))
            QVERIFY2(state.awake(), qPrintable(step));
        else if (verb == QLatin1String("asleep"))
            QVERIFY2(!state.awake(), qPrintable(step));
        else if (verb == QLatin1String("hidden"))
            QVERIFY2(pointerHides == 1, qPrintable(QStringLiteral("pointer hides: %1").arg(pointerHides)));
        else if (verb == QLatin1String("visible"))
            QVERIFY2(pointerHides == 0, qPrintable(QStringLiteral("pointer hides: %1").arg(pointerHides)));
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

// Builds StreamStats with only the four audio fields set; every other field keeps its default.
StreamStats audio(std::optional<QString> codec, double rate, int channels, double bitrate)
{
    StreamStats stats;
    stats.audioCodec = codec;
    stats.sampleRate = rate;
    stats.audioChannels = channels;
    stats.observedBitrate = bitrate;
    return stats;
}

// Used to check that the rules treat non-finite positions, durations and buffer levels as unknown.
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinite = std::numeric_limits<double>::infinity();

} // namespace

// Each slot is a separate test; Qt calls init before each one, so a language switch in one test
// does not leak into the next.
class StageOverlayStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A store made by a test follows the system language; every test starts in Spanish.
    void init() { Localized::setCurrent(AppLanguage::spanish); }

    // Each row is a script for run. The numbers trace the state's delays: 2500 ms after movement
    // while playing, 350 ms after the pointer leaves, and 600 ms after a menu closes with the
    // pointer away.
    void eventSequences_data()
    {
        QTest::addColumn<QStringList>("steps");
        // Without playback, no amount of waiting puts the stage to sleep, and the pointer is never
        // hidden.
        QTest::newRow("just shown stays awake until it plays")
            << QStringList { "awake", "wait 10000", "awake", "move", "wait 10000", "awake", "visible" };
        // The hide falls exactly 2500 ms after the movement: at 2499 it is still awake, and at
        // 2500 it is asleep with one pointer hide.
        QTest::newRow("playing, still pointer: asleep after 2.5 s, pointer hidden")
            << QStringList { "move", "play", "wait 2499", "awake", "wait 1", "asleep", "hidden" };
        // With no movement, the pointer was never over the stage, so falling asleep does not hide
        // it.
        QTest::newRow("playing without the pointer over it: asleep, pointer left alone")
            << QStringList { "play", "wait 2500", "asleep", "visible" };
        QTest::newRow("a pause wakes it and it stays awake")
            << QStringList { "move", "play", "wait 3000", "asleep", "pause", "awake", "wait 60000", "awake" };
        // Each movement restarts the 2500 ms. The last one is at 4000, so the stage is awake at
        // 6000 and asleep at 6500.
        QTest::newRow("a movement every second keeps it awake")
            << QStringList { "play", "move", "wait 1000", "move", "wait 1000", "move", "wait 1000", "move", "wait 1000",
                             "move", "wait 2000", "awake", "wait 500", "asleep" };
        // A movement after sleep brings the stage back and queues a fresh 2500 ms.
        QTest::newRow("a movement wakes a sleeping stage")
            << QStringList { "play", "wait 2500", "asleep", "move", "awake", "wait 2500", "asleep" };
        // The pointer leaves at 1000, so sleep comes at 1350 instead of the 3500 that the earlier
        // movement had queued, and the pointer is not hidden.
        QTest::newRow("leaving: asleep after 0.35 s, pointer visible")
            << QStringList { "play", "move", "wait 1000", "leave", "wait 349", "awake", "wait 1", "asleep", "visible" };
        // While a menu is open the stage stays awake indefinitely. On close, the pointer still
        // counts as over the stage, so the full 2500 ms applies and the pointer is hidden.
        QTest::newRow("an open menu keeps it awake; closing over the stage gives 2.5 s")
            << QStringList { "play", "move", "menuOpen", "wait 60000", "awake", "menuClose", "wait 2499", "awake", "wait 1",
                             "asleep", "hidden" };
        QTest::newRow("a menu opening wakes a sleeping stage")
            << QStringList { "play", "wait 2500", "asleep", "menuOpen", "awake", "wait 60000", "awake" };
        // The pointer left before the menu opened, so closing the menu gives the shorter 600 ms
        // and leaves the pointer visible.
        QTest::newRow("closing a menu with the pointer elsewhere gives 0.6 s")
            << QStringList { "play", "move", "leave", "menuOpen", "wait 5000", "awake", "menuClose", "wait 599", "awake",
                             "wait 1", "asleep", "visible" };
        // A hold keeps the stage awake however long it lasts; releasing it starts the normal 2500
        // ms.
        QTest::newRow("a long hold keeps it awake; releasing gives 2.5 s")
            << QStringList { "play", "move", "hold", "wait 10000", "awake", "release", "wait 2499", "awake", "wait 1", "asleep" };
        // The movement at 0 queued a hide for 2500, which falls during the hold that began at
        // 1000. That hide is discarded rather than deferred, so the stage is still awake a minute
        // later.
        QTest::newRow("a hide that falls while held is dropped")
            << QStringList { "play", "move", "wait 1000", "hold", "wait 5000", "awake", "wait 60000", "awake" };
        // A click wakes a sleeping stage and queues the same 2500 ms as a movement.
        QTest::newRow("a click schedules like a movement")
            << QStringList { "play", "wait 2500", "asleep", "click", "awake", "wait 2500", "asleep" };
        // Pausing as the first playback value queues nothing, so the stage stays awake. Switching
        // to playing then queues the 2500 ms hide.
        QTest::newRow("playback starting schedules, the first value aside")
            << QStringList { "pause", "wait 5000", "awake", "play", "wait 2500", "asleep" };
    }

    // Each row gets a fresh clock and state, and hidePointer only counts its calls so the script
    // can check them.
    void eventSequences()
    {
        QFETCH(QStringList, steps);
        DrivenScheduler clock;
        StageOverlayState state(clock.scheduler());
        int pointerHides = 0;
        state.hidePointer = [&] { ++pointerHides; };
        run(state, clock, steps, pointerHides);
    }

    // The state is destroyed while its hides are still queued. When they later run, they must
    // neither call hidePointer nor touch the freed state.
    void aDestroyedStatesPendingHideDoesNothing()
    {
        DrivenScheduler clock;
        int pointerHides = 0;
        {
            StageOverlayState state(clock.scheduler());
            state.hidePointer = [&] { ++pointerHides; };
            state.pointerMoved();
            state.playingChanged(true);
        }
        // One entry was queued by the movement and one by playback starting; both outlive the
        // state.
        QCOMPARE(clock.pending(), 2);
        // Runs both orphaned actions; the test passes only if they do nothing.
        clock.advance(5000);
        QCOMPARE(pointerHides, 0);
        // Nor does a menu reach it.
        Q_EMIT Notifications::instance().menuOpened();
        Q_EMIT Notifications::instance().menuClosed();
    }

    // Over 10000 one-millisecond steps, every movement's 2500 ms hide falls due while later
    // movements keep coming. A single awakeChanged proves that those stale hides neither put the
    // stage to sleep nor emit again.
    void manyMovementsChangeAwakeAtMostOnce()
    {
        DrivenScheduler clock;
        StageOverlayState state(clock.scheduler());
        state.hidePointer = [] {};
        state.playingChanged(true);
        clock.advance(2500);
        QVERIFY(!state.awake());
        QSignalSpy changes(&state, &StageOverlayState::awakeChanged);
        for (int i = 0; i < 10000; ++i) {
            state.pointerMoved();
            clock.advance(1);
        }
        QCOMPARE(changes.count(), 1);
        QVERIFY(state.awake());
    }

    // pointerAt wakes the stage only when the position differs from the last one. Repeated hover
    // events at the same point are not treated as activity.
    void repeatedHoverAtTheSamePointIsNoMovement()
    {
        DrivenScheduler clock;
        StageOverlayState state(clock.scheduler());
        state.hidePointer = [] {};
        state.playingChanged(true);
        state.pointerAt(QPointF(10, 10));
        clock.advance(2500);
        QVERIFY(!state.awake());
        state.pointerAt(QPointF(10, 10));
        QVERIFY(!state.awake());
        state.pointerAt(QPointF(11, 10));
        QVERIFY(state.awake());
        // After leaving, coming back to the same point is a movement again.
        state.pointerLeft();
        state.pointerAt(QPointF(11, 10));
        clock.advance(2499);
        QVERIFY(state.awake());
    }

    // The window chrome and the stage's controls together.
    void chromeAndControlsWithTheStore_data()
    {
        // The rows pair a window mode with whether the window chrome hides together with the
        // stage's controls.
        QTest::addColumn<bool>("theater");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("hidesTogether");
        QTest::newRow("regular window") << false << false << false;
        QTest::newRow("theatre") << true << false << true;
        QTest::newRow("full screen") << false << true << true;
    }

    // The store's chrome follows StageMouseTracker on the store's ManualTimers, while the stage
    // follows its own DrivenScheduler. Both get the same movements, and the two clocks are moved
    // separately.
    void chromeAndControlsWithTheStore()
    {
        QFETCH(bool, theater);
        QFETCH(bool, fullScreen);
        QFETCH(bool, hidesTogether);
        ManualTimers timers;
        AppStore store(timers.factory());
        store.setTheater(theater);
        DrivenScheduler clock;
        StageOverlayState state(clock.scheduler());
        state.hidePointer = [] {};
        // Held in a unique_ptr so the theatre branch can destroy it mid-test and check that the
        // chrome comes back.
        auto tracker = std::make_unique<StageMouseTracker>(&store);
        if (fullScreen)
            Q_EMIT Notifications::instance().windowEnteredFullScreen();
        QCOMPARE(store.isFullScreen(), fullScreen);
        // With the multi-view flag off and both playing flags on, showsControls depends only on
        // the chrome and on whether the stage is awake.
        auto shown = [&] { return StageChromeRules::showsControls(false, store.chromeVisible(), state.awake(), true, true); };

        state.playingChanged(true);
        tracker->pointerMoved();
        state.pointerMoved();
        QVERIFY(shown());
        clock.advance(2500);
        // ManualTimers never fire on their own, so every timer made so far is fired by hand to
        // play out the chrome's hide.
        for (ManualTimer *timer : timers.made)
            timer->fire();
        // In a regular window the chrome stays visible even though the stage is asleep, so the
        // controls still hide.
        QCOMPARE(store.chromeVisible(), !hidesTogether);
        QVERIFY(!state.awake());
        QVERIFY(!shown());

        // A move brings both back.
        tracker->pointerMoved();
        state.pointerMoved();
        QVERIFY(store.chromeVisible());
        QVERIFY(shown());

        // Leaving hides the window chrome at once only in those modes.
        tracker->pointerLeft();
        QCOMPARE(store.chromeVisible(), !hidesTogether);

        // Leaving full screen shows the chrome again, and in theatre, destroying the tracker does
        // the same, so neither mode leaves the chrome stuck hidden.
        if (fullScreen) {
            Q_EMIT Notifications::instance().windowExitedFullScreen();
            QVERIFY(!store.isFullScreen());
            QVERIFY(store.chromeVisible());
        } else if (theater) {
            tracker.reset();
            QVERIFY(store.chromeVisible());
        }
    }

    // A truth table for showsControls. The first flag marks a compact slot in multi-view, and the
    // last two give the playing state and whether it is playing.
    void controlsRule_data()
    {
        QTest::addColumn<bool>("compactInMultiView");
        QTest::addColumn<bool>("chromeVisible");
        QTest::addColumn<bool>("awake");
        QTest::addColumn<bool>("playingState");
        QTest::addColumn<bool>("isPlaying");
        QTest::addColumn<bool>("shown");
        // When paused, the controls show even with the chrome hidden and the stage asleep.
        QTest::newRow("paused shows even with the chrome hidden") << false << false << false << true << false << true;
        QTest::newRow("playing, chrome and stage awake") << false << true << true << true << true << true;
        QTest::newRow("playing, stage asleep") << false << true << false << true << true << false;
        QTest::newRow("playing, chrome hidden") << false << false << true << true << true << false;
        // In a multi-view slot, the result follows the chrome alone: shown while the stage is
        // asleep, and hidden while paused if the chrome is hidden.
        QTest::newRow("multi-view slot follows the chrome") << true << true << false << true << true << true;
        QTest::newRow("multi-view slot, chrome hidden, paused") << true << false << true << true << false << false;
    }

    void controlsRule()
    {
        QFETCH(bool, compactInMultiView);
        QFETCH(bool, chromeVisible);
        QFETCH(bool, awake);
        QFETCH(bool, playingState);
        QFETCH(bool, isPlaying);
        QFETCH(bool, shown);
        QCOMPARE(StageChromeRules::showsControls(compactInMultiView, chromeVisible, awake, playingState, isPlaying), shown);
    }

    // A subtitle or notice shows only when the first flag is false and the text is not empty. The
    // meter group needs both flags. The clock needs both flags false and a usable duration: 90
    // passes, while 0 and NaN do not.
    void chromeItems()
    {
        QVERIFY(StageChromeRules::showsSubtitle(false, QStringLiteral("T1 E2")));
        QVERIFY(!StageChromeRules::showsSubtitle(true, QStringLiteral("T1 E2")));
        QVERIFY(!StageChromeRules::showsSubtitle(false, QString()));
        QVERIFY(StageChromeRules::showsNotice(false, QStringLiteral("aviso")));
        QVERIFY(!StageChromeRules::showsNotice(true, QStringLiteral("aviso")));
        QVERIFY(StageChromeRules::showsMeterGroup(true, true));
        QVERIFY(!StageChromeRules::showsMeterGroup(true, false));
        QVERIFY(!StageChromeRules::showsMeterGroup(false, true));
        QVERIFY(StageChromeRules::showsClock(false, false, 90));
        QVERIFY(!StageChromeRules::showsClock(true, false, 90));
        QVERIFY(!StageChromeRules::showsClock(false, true, 90));
        QVERIFY(!StageChromeRules::showsClock(false, false, 0));
        QVERIFY(!StageChromeRules::showsClock(false, false, notANumber));
        QVERIFY(StageChromeRules::showsClose(true));
        QVERIFY(!StageChromeRules::showsClose(false));
    }

    // Positions and durations are in seconds. An hour or more switches to the h:mm:ss form, so
    // 5400 gives 1:30:00 while 65.4 gives 01:05. Each non-finite side becomes --:-- on its own.
    void clockText_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<QString>("text");
        QTest::newRow("movie") << 65.4 << 5400.0 << "01:05 / 1:30:00";
        QTest::newRow("position not finite") << notANumber << 90.0 << "--:-- / 01:30";
        QTest::newRow("duration infinite") << 12.0 << infinite << "00:12 / --:--";
    }

    void clockText()
    {
        QFETCH(double, position);
        QFETCH(double, duration);
        QFETCH(QString, text);
        QCOMPARE(StageChromeRules::clockText(position, duration), text);
    }

    // With skips, there are three buttons in the order back, play/pause, forward. Compact
    // diameters are 42 and 56 instead of 56 and 78. Without skips, play/pause stands alone.
    // Tooltips are in Spanish because init sets the language.
    void centerButtons_data()
    {
        QTest::addColumn<bool>("isPlaying");
        QTest::addColumn<bool>("canSkip");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QStringList>("symbols");
        QTest::addColumn<QList<int>>("diameters");
        QTest::addColumn<QString>("playToolTip");
        QTest::newRow("playing, skips, regular") << true << true << false
                                                << QStringList { "gobackward.10", "pause.fill", "goforward.10" }
                                                << QList<int> { 56, 78, 56 } << "Pausa";
        QTest::newRow("paused, compact") << false << true << true << QStringList { "gobackward.10", "play.fill", "goforward.10" }
                                         << QList<int> { 42, 56, 42 } << "Reproducir";
        QTest::newRow("no skips: play alone") << false << false << false << QStringList { "play.fill" } << QList<int> { 78 }
                                              << "Reproducir";
    }

    void centerButtons()
    {
        QFETCH(bool, isPlaying);
        QFETCH(bool, canSkip);
        QFETCH(bool, compact);
        QFETCH(QStringList, symbols);
        QFETCH(QList<int>, diameters);
        QFETCH(QString, playToolTip);
        // Each button is a map. The loop reads symbol and diameter in order and checks the play
        // tooltip and the back button's step of minus 10 seconds.
        const QVariantList buttons = StageChromeRules::centerButtons(isPlaying, canSkip, compact);
        QStringList gotSymbols;
        QList<int> gotDiameters;
        for (const QVariant &button : buttons) {
            const QVariantMap map = button.toMap();
            gotSymbols << map.value("symbol").toString();
            gotDiameters << map.value("diameter").toInt();
            if (map.value("id") == QLatin1String("playPause"))
                QCOMPARE(map.value("toolTip").toString(), playToolTip);
            if (map.value("id") == QLatin1String("back"))
                QCOMPARE(map.value("step").toDouble(), -10.0);
        }
        QCOMPARE(gotSymbols, symbols);
        QCOMPARE(gotDiameters, diameters);
    }

    // A shown bar sits at offset 0. A hidden top bar moves up by 70, and a hidden bottom bar moves
    // down by 80.
    void reveal()
    {
        QCOMPARE(StageChromeRules::revealOffset(true, QStringLiteral("top")), 0.0);
        QCOMPARE(StageChromeRules::revealOffset(false, QStringLiteral("top")), -70.0);
        QCOMPARE(StageChromeRules::revealOffset(false, QStringLiteral("bottom")), 80.0);
    }

    // The elapsed text stays empty below 2 s. The slow hint needs 15 s or more, a live stream and
    // a possible switch, so 14 s live or a movie at 60 s give none.
    void loadingOverlay_data()
    {
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<bool>("isLive");
        QTest::addColumn<bool>("canSwitch");
        QTest::addColumn<QString>("elapsedText");
        QTest::addColumn<bool>("hint");
        QTest::newRow("0 s") << 0 << true << true << "" << false;
        QTest::newRow("1 s") << 1 << true << true << "" << false;
        QTest::newRow("2 s") << 2 << true << true << "2 s" << false;
        QTest::newRow("14 s") << 14 << true << true << "14 s" << false;
        QTest::newRow("15 s live with a switch") << 15 << true << true << "15 s" << true;
        QTest::newRow("15 s, no switch") << 15 << true << false << "15 s" << false;
        QTest::newRow("60 s, a movie") << 60 << false << true << "60 s" << false;
    }

    void loadingOverlay()
    {
        QFETCH(int, elapsed);
        QFETCH(bool, isLive);
        QFETCH(bool, canSwitch);
        QFETCH(QString, elapsedText);
        QFETCH(bool, hint);
        QCOMPARE(OverlayRules::elapsedText(elapsed), elapsedText);
        QCOMPARE(OverlayRules::showsSlowHint(elapsed, isLive, canSwitch), hint);
    }

    // The rows fit a bar 150 wide with a floor of 2: half the target gives 75, three times the
    // target stops at 150, and a zero target, an empty buffer or NaN give the floor.
    void bufferBar_data()
    {
        QTest::addColumn<double>("buffered");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("width");
        QTest::newRow("target 0") << 5.0 << 0.0 << 2.0;
        QTest::newRow("nothing yet") << 0.0 << 10.0 << 2.0;
        QTest::newRow("half") << 5.0 << 10.0 << 75.0;
        QTest::newRow("over the target") << 30.0 << 10.0 << 150.0;
        QTest::newRow("not finite") << notANumber << 10.0 << 2.0;
    }

    void bufferBar()
    {
        QFETCH(double, buffered);
        QFETCH(double, target);
        QFETCH(double, width);
        QCOMPARE(OverlayRules::bufferFillWidth(buffered, target), width);
    }

    // At exactly 0 both texts wait for data. At 0.1 s, the loading text already shows the buffer
    // while the badge still waits, and the badge switches at 0.2 s. The bit rate shows once
    // anything is buffered.
    void bufferTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("buffered");
        QTest::addColumn<QString>("loading");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("bitrate");
        QTest::newRow("exactly 0") << "spanish" << 0.0 << "esperando datos…" << "esperando datos…" << false;
        QTest::newRow("0.1 s") << "spanish" << 0.1 << "búfer 0.1 s" << "esperando datos…" << true;
        QTest::newRow("0.2 s") << "spanish" << 0.2 << "búfer 0.2 s" << "búfer 0.2 s" << true;
        QTest::newRow("english") << "english" << 3.24 << "buffer 3.2 s" << "buffer 3.2 s" << true;
    }

    void bufferTexts()
    {
        QFETCH(QString, language);
        QFETCH(double, buffered);
        QFETCH(QString, loading);
        QFETCH(QString, badge);
        QFETCH(bool, bitrate);
        // The language is switched only around the two calls and restored before any check can
        // return early.
        Localized::setCurrent(language == QLatin1String("english") ? AppLanguage::english : AppLanguage::spanish);
        const QString loadingText = OverlayRules::loadingBufferText(buffered);
        const QString badgeText = OverlayRules::badgeText(buffered);
        Localized::setCurrent(AppLanguage::spanish);
        // For English, only two things are checked: the placeholder was filled, and 3.24 rounded
        // to one decimal appears. The exact wording comes from the translation table.
        if (language == QLatin1String("english")) {
            // The English format is whatever the table says; it is filled, not shown raw.
            QVERIFY2(!loadingText.contains(QLatin1Char('%')) && loadingText.contains(QStringLiteral("3.2")), qPrintable(loadingText));
            QCOMPARE(badgeText, loadingText);
        } else {
            QCOMPARE(loadingText, loading);
            QCOMPARE(badgeText, badge);
        }
        QCOMPARE(OverlayRules::showsBitrate(QStringLiteral("2.1 Mb/s"), buffered), bitrate);
        // An empty bit rate text is never shown, whatever the buffer level.
        QVERIFY(!OverlayRules::showsBitrate(QString(), buffered));
    }

    // A format whose placeholders are not the expected one is returned unchanged, not filled. A
    // matching %.1f rounds 1.26 to 1.3.
    void formatWithWrongPlaceholdersIsNotTrusted()
    {
        QCOMPARE(OverlayRules::filled(QStringLiteral("%s %d"), 2), QStringLiteral("%s %d"));
        QCOMPARE(OverlayRules::filled(QStringLiteral("búfer %.1f s"), 1.26), QStringLiteral("búfer 1.3 s"));
    }

    // The buffer block wins whenever the first flag is set. Otherwise, the phase block needs both
    // a non-negative phase and a non-empty label, and anything less gives an empty string.
    void loadingBlocksAndPhases()
    {
        QCOMPARE(OverlayRules::loadingBlock(true, 1, QStringLiteral("Recibiendo")), QStringLiteral("buffer"));
        QCOMPARE(OverlayRules::loadingBlock(false, 1, QStringLiteral("Recibiendo")), QStringLiteral("phase"));
        QCOMPARE(OverlayRules::loadingBlock(false, -1, QStringLiteral("Recibiendo")), QString());
        QCOMPARE(OverlayRules::loadingBlock(false, 1, QString()), QString());
        // A phase is lit when its index is at or below the current phase: current 0 lights only
        // the first, and current 2 lights all three.
        QCOMPARE(QList<bool>({ OverlayRules::phaseLit(0, 0), OverlayRules::phaseLit(1, 0), OverlayRules::phaseLit(2, 0) }),
                 QList<bool>({ true, false, false }));
        QCOMPARE(QList<bool>({ OverlayRules::phaseLit(0, 2), OverlayRules::phaseLit(1, 2), OverlayRules::phaseLit(2, 2) }),
                 QList<bool>({ true, true, true }));
    }

    // The countdown rounds up whole seconds (0.4 left gives 1) and floors at 0 for past-end or
    // NaN. The fraction is 1 minus left over window (10 of 20 gives 0.5, 0.4 of 20 gives 0.98),
    // clamped to 1, and is 0 with no window or NaN.
    void nextEpisode_data()
    {
        QTest::addColumn<double>("secondsLeft");
        QTest::addColumn<double>("window");
        QTest::addColumn<int>("countdown");
        QTest::addColumn<double>("fraction");
        QTest::newRow("full window") << 20.0 << 20.0 << 20 << 0.0;
        QTest::newRow("half") << 10.0 << 20.0 << 10 << 0.5;
        QTest::newRow("0.4 s left") << 0.4 << 20.0 << 1 << 0.98;
        QTest::newRow("0 left") << 0.0 << 20.0 << 0 << 1.0;
        QTest::newRow("past the end") << -3.0 << 20.0 << 0 << 1.0;
        QTest::newRow("no window") << 5.0 << 0.0 << 5 << 0.0;
        QTest::newRow("not finite") << notANumber << 20.0 << 0 << 0.0;
    }

    void nextEpisode()
    {
        QFETCH(double, secondsLeft);
        QFETCH(double, window);
        QFETCH(int, countdown);
        QFETCH(double, fraction);
        QCOMPARE(OverlayRules::countdown(secondsLeft), countdown);
        QCOMPARE(OverlayRules::promptFraction(secondsLeft, window), fraction);
    }

    // Known parts are joined with " · " and unknown ones are left out. Rates show in kHz with one
    // decimal, so 44100 gives 44.1 and 48000 gives 48.0. With nothing known, an analysing message
    // stands in.
    void radioFacts_data()
    {
        QTest::addColumn<StreamStats>("stats");
        QTest::addColumn<QString>("line");
        QTest::newRow("codec, rate, stereo, no bit rate") << audio(QStringLiteral("AAC"), 44100, 2, 0) << "AAC · 44.1 kHz · Estéreo";
        QTest::newRow("six channels") << audio(std::nullopt, 48000, 6, 0) << "48.0 kHz · 6 canales";
        QTest::newRow("mono is not translated") << audio(QStringLiteral("MP3"), 0, 1, 0) << "MP3 · Mono";
        QTest::newRow("nothing known") << audio(std::nullopt, 0, 0, 0) << "Analizando la emisión…";
        // The expected bit-rate part comes from StreamStats itself, so these rows test the
        // joining, not the bit-rate format.
        QTest::newRow("only a bit rate") << audio(std::nullopt, 0, 0, 128000)
                                         << audio(std::nullopt, 0, 0, 128000).bitrateText();
        QTest::newRow("everything") << audio(QStringLiteral("AAC"), 44100, 2, 128000)
                                    << "AAC · 44.1 kHz · Estéreo · " + audio(std::nullopt, 0, 0, 128000).bitrateText();
    }

    void radioFacts()
    {
        QFETCH(StreamStats, stats);
        QFETCH(QString, line);
        QCOMPARE(RadioStageRules::codecLine(stats), line);
    }

    // Regular stages get 13 bars and the compact form gets 9. When the third flag is off, every
    // bar sits flat at 6 for any time.
    void equalizer()
    {
        QCOMPARE(RadioStageRules::barCount(false), 13);
        QCOMPARE(RadioStageRules::barCount(true), 9);
        for (int i = 0; i < 13; ++i)
            QCOMPARE(RadioStageRules::barHeight(i, 123456.7, false, false), 6.0);
        // t = 0, bar 0: sin 0 + sin 0 = 0 → the base.
        QCOMPARE(RadioStageRules::barHeight(0, 0, true, false), 8.0);
        // With the fourth flag set, the resting base is 5 instead of 8.
        QCOMPARE(RadioStageRules::barHeight(0, 0, true, true), 5.0);
        // Bar 1 at t = 0: e = 0.7; |(sin 0.7 + sin 1.33) / 2| × 42 + 8.
        QVERIFY(qFuzzyCompare(RadioStageRules::barHeight(1, 0, true, false), 8 + std::abs((std::sin(0.7) + std::sin(1.33)) / 2) * 42));
        // Sweeps bar 4 over 20 s in 0.08 s steps, matching the equalizer clock's 80 ms tick. Every
        // height must stay between the base of 8 and 8 plus 42, and the swing must exceed 20.
        double low = 1e9, high = 0;
        for (double t = 0; t < 20; t += 0.08) {
            const double h = RadioStageRules::barHeight(4, t, true, false);
            low = std::min(low, h);
            high = std::max(high, h);
        }
        QVERIFY(low >= 8 && high <= 50 && high - low > 20);
    }

    // StageClockSource's time and timer factory are replaceable globals. The clock lives in an
    // inner scope so that it is destroyed before the real sources are restored.
    void loadingClockCountsWholeSecondsFromEachShowing()
    {
        ManualTimers timers;
        QDateTime now(QDate(2026, 3, 1), QTime(20, 0), QTimeZone::utc());
        StageClockSource::now() = [&] { return now; };
        StageClockSource::timers() = timers.factory();
        {
            LoadingClock clock;
            // The clock makes its one timer on construction, and setRunning starts it at a
            // one-second interval.
            QCOMPARE(timers.made.size(), size_t(1));
            clock.setRunning(true);
            QCOMPARE(clock.elapsed(), 0);
            QCOMPARE(timers.made[0]->lastDelay, std::chrono::milliseconds(1000));
            // Elapsed counts whole seconds since the clock was shown: 1999 ms gives 1, which is
            // still below the 2 s the text needs, and 2000 ms gives "2 s".
            now = now.addMSecs(1999);
            timers.made[0]->fire();
            QCOMPARE(clock.elapsed(), 1);
            QCOMPARE(OverlayRules::elapsedText(clock.elapsed()), QString());
            now = now.addMSecs(1);
            timers.made[0]->fire();
            QCOMPARE(OverlayRules::elapsedText(clock.elapsed()), QStringLiteral("2 s"));
            // Hidden and shown again: from zero.
            clock.setRunning(false);
            QVERIFY(!timers.made[0]->isActive());
            now = now.addSecs(30);
            clock.setRunning(true);
            QCOMPARE(clock.elapsed(), 0);
        }
        // Restores the real sources so that later tests use the wall clock and real timers.
        StageClockSource::now() = [] { return QDateTime::currentDateTimeUtc(); };
        StageClockSource::timers() = systemTimers();
    }

    // EqualizerClock reads its time from StageClockSource: the starting time gives t = 10.0, and
    // it ticks every 80 ms only while playing.
    void equalizerClockRunsOnlyWhilePlaying()
    {
        ManualTimers timers;
        QDateTime now(QDate(2001, 1, 1), QTime(0, 0, 10), QTimeZone::utc());
        StageClockSource::now() = [&] { return now; };
        StageClockSource::timers() = timers.factory();
        {
            EqualizerClock clock;
            QCOMPARE(clock.t(), 10.0);
            QVERIFY(!clock.ticking());
            clock.setPlaying(true);
            QVERIFY(clock.ticking());
            // After one 80 ms tick, t moves to 10.08.
            QCOMPARE(timers.made[0]->lastDelay, std::chrono::milliseconds(80));
            now = now.addMSecs(80);
            timers.made[0]->fire();
            QCOMPARE(clock.t(), 10.08);
            QVERIFY(clock.ticking());
            clock.setPlaying(false);
            QVERIFY(!clock.ticking());
            now = now.addSecs(5);
            // A tick that arrives after playback stopped leaves t unchanged, even though 5 s
            // passed on the clock.
            timers.made[0]->fire(); // stopped: nothing happens
            QCOMPARE(clock.t(), 10.08);
        }
        StageClockSource::now() = [] { return QDateTime::currentDateTimeUtc(); };
        StageClockSource::timers() = systemTimers();
    }

    // The rows built for the view must match StreamStats' own lines in count and order. The first
    // row's value is the backend name passed in.
    void nerdRowsKeepTheirOrder()
    {
        StreamStats stats;
        stats.resolution = QSizeF(1280, 720);
        const QVariantList rows = RadioStageRules::nerdRows(QVariant::fromValue(stats), QStringLiteral("GStreamer"), false, 12, QString());
        const QList<TechnicalLine> lines = stats.nerdLines(QStringLiteral("GStreamer"), false, 12, QString());
        QCOMPARE(rows.size(), lines.size());
        QCOMPARE(rows.first().toMap().value("key").toString(), lines.first().key);
        QCOMPARE(rows.first().toMap().value("value").toString(), QStringLiteral("GStreamer"));
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this file.
QTEST_MAIN(StageOverlayStateTest)

#include "tst_stageoverlaystate.moc"
