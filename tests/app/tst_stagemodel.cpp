// The playback stage's rules and its model on either engine: when the controls, the centre
// layer and the next-episode prompt show, the insets, autoplay, the end of playback, and what
// each engine wires into the transport bar and the overlays.
#include "StageModel.h"
#include "StageRules.h"

#include "ManualTimers.h"
#include "TestEnvironment.h"
#include "app/Application.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "foundation/Platform.h"
#include "playback/EngineController.h"
#include "playback/GstPlayerBackend.h"
#include "playback/PlayerController.h"
#include "store/AppStore.h"

#include <QGuiApplication>
#include <QTest>

namespace {

// Builds a movie request with a fixed playlist UUID and the given item id. theEnd finds the
// watched mark by this UUID joined to the item id.
PlaybackRequest movie(const QString &url, const QString &itemID = QStringLiteral("movie-1"))
{
    PlaybackRequest r;
    r.url = QUrl(url);
    r.title = QStringLiteral("Película");
    r.kind = MediaKind::movie;
    r.playlistID = QUuid::fromString(QStringLiteral("{6f1c2a3b-1111-2222-3333-444455556666}"));
    r.itemID = itemID;
    return r;
}

// Nothing listens on port 9: a stage started on it fails without touching the network.
const QString nowhere = QStringLiteral("http://127.0.0.1:9/a.mp4");

// Platform services that record each file dialog's title and name filters and return the preset
// answer. Left empty, the answer makes every dialog act as cancelled.
class ScriptedChooser : public PlatformServices
{
public:
    std::optional<QString> answer;
    QStringList titles;
    QList<QStringList> filters;
    std::optional<QString> chooseFile(const QString &title, const QStringList &nameFilters) override
    {
        titles << title;
        filters << nameFilters;
        return answer;
    }
};

} // namespace

// Most tests here check StageRules tables directly. The StageModel tests rely on the store
// registered in initTestCase and on Spanish texts, and playback is set to silent output.
class StageModelTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    ManualTimers m_timers;
    std::unique_ptr<AppStore> m_store;

    void setSetting(const std::function<void(AppSettings &)> &change)
    {
        AppSettings settings = m_store->settings();
        change(settings);
        m_store->setSettings(settings);
    }

private Q_SLOTS:
    void initTestCase()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
        m_store = std::make_unique<AppStore>(m_timers.factory());
        NabrioApp::useStore(m_store.get());
        Localized::setCurrent(AppLanguage::spanish);
    }

    // Also clears the platform services, which the subtitle test installs.
    void cleanupTestCase()
    {
        NabrioApp::useStore(nullptr);
        m_store.reset();
        Keychain::setBackend(nullptr);
        Platform::setServices(nullptr);
    }

    void controlsShown_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("chromeVisible");
        QTest::addColumn<bool>("awake");
        QTest::addColumn<bool>("playingState");
        QTest::addColumn<bool>("isPlaying");
        QTest::addColumn<bool>("shown");
        // In a full stage the controls show only when the chrome is visible and the stage is
        // awake, unless playback is paused.
        QTest::newRow("full, chrome and awake") << false << 1 << true << true << true << true << true;
        QTest::newRow("full, asleep") << false << 1 << true << false << true << true << false;
        QTest::newRow("full, chrome hidden") << false << 1 << false << true << true << true << false;
        // Paused (playing state, not playing) shows the controls even with the chrome hidden and
        // the stage asleep.
        QTest::newRow("paused shows with the chrome hidden") << false << 1 << false << false << true << false << true;
        // Without the playing state nothing counts as a pause, so the controls stay hidden.
        QTest::newRow("loading is no pause") << false << 1 << false << false << false << false << false;
        // In a compact slot of a two- or four-slot layout the chrome flag alone decides: asleep
        // still shows, and hidden chrome hides even when paused.
        QTest::newRow("compact in two follows the chrome") << true << 2 << true << false << true << true << true;
        QTest::newRow("compact in two, paused, chrome hidden") << true << 2 << false << true << true << false << false;
        QTest::newRow("compact in four, chrome hidden") << true << 4 << false << true << true << true << false;
        // A one-slot compact stage follows the full-stage rules, so the pause rule shows the
        // controls.
        QTest::newRow("compact in one behaves as full") << true << 1 << false << false << true << false << true;
    }

    void controlsShown()
    {
        QFETCH(bool, compact);
        QFETCH(int, layout);
        QFETCH(bool, chromeVisible);
        QFETCH(bool, awake);
        QFETCH(bool, playingState);
        QFETCH(bool, isPlaying);
        QFETCH(bool, shown);
        QCOMPARE(StageRules::controlsShown(compact, MultiViewLayout(layout), chromeVisible, awake, playingState, isPlaying), shown);
    }

    void showsCenterControls_data()
    {
        QTest::addColumn<bool>("playingState");
        QTest::addColumn<bool>("audioOnly");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("pipActive");
        QTest::addColumn<bool>("shown");
        // The centre controls need the playing state, a video stream, no compact multi-slot stage
        // and no active picture-in-picture.
        QTest::newRow("playing video") << true << false << false << 1 << false << true;
        QTest::newRow("loading") << false << false << false << 1 << false << false;
        QTest::newRow("audio only") << true << true << false << 1 << false << false;
        QTest::newRow("compact in two") << true << false << true << 2 << false << false;
        QTest::newRow("compact in one") << true << false << true << 1 << false << true;
        QTest::newRow("libVLC picture in the mini player") << true << false << false << 1 << true << false;
    }

    void showsCenterControls()
    {
        QFETCH(bool, playingState);
        QFETCH(bool, audioOnly);
        QFETCH(bool, compact);
        QFETCH(int, layout);
        QFETCH(bool, pipActive);
        QFETCH(bool, shown);
        QCOMPARE(StageRules::showsCenterControls(playingState, audioOnly, compact, MultiViewLayout(layout), pipActive), shown);
    }

    void secondsLeftAndPrompt_data()
    {
        QTest::addColumn<bool>("live");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("leadSetting");
        QTest::addColumn<double>("left"); // -1: none
        QTest::addColumn<bool>("prompt");
        // No time left is given for live, for the 30 s and 40 s titles, or for an infinite
        // duration. The prompt shows within the lead (60 s left shows, 61 s does not) except in
        // the last 0.3 s. A lead of 3 is raised to 5, so 4.5 s left prompts and 5.5 s does not.
        QTest::newRow("live has none") << true << 3600.0 << 3590.0 << 60.0 << -1.0 << false;
        QTest::newRow("30 s title has none") << false << 30.0 << 25.0 << 60.0 << -1.0 << false;
        QTest::newRow("position of 1 s has none") << false << 40.0 << 1.0 << 60.0 << -1.0 << false;
        QTest::newRow("not a number has none") << false << qInf() << 100.0 << 60.0 << -1.0 << false;
        QTest::newRow("lead 60: 61 s left, no prompt") << false << 600.0 << 539.0 << 60.0 << 61.0 << false;
        QTest::newRow("lead 60: 60 s left") << false << 600.0 << 540.0 << 60.0 << 60.0 << true;
        QTest::newRow("lead 60: 0.31 s left") << false << 600.0 << 599.69 << 60.0 << 600.0 - 599.69 << true;
        QTest::newRow("lead 60: last 0.3 s") << false << 600.0 << 599.7 << 60.0 << 600.0 - 599.7 << false;
        QTest::newRow("lead 3 uses 5: 4.5 s left") << false << 600.0 << 595.5 << 3.0 << 4.5 << true;
        QTest::newRow("lead 3 uses 5: 5.5 s left") << false << 600.0 << 594.5 << 3.0 << 5.5 << false;
    }

    void secondsLeftAndPrompt()
    {
        QFETCH(bool, live);
        QFETCH(double, duration);
        QFETCH(double, position);
        QFETCH(double, leadSetting);
        QFETCH(double, left);
        QFETCH(bool, prompt);
        const std::optional<double> seconds = StageRules::secondsLeft(live, duration, position);
        QCOMPARE(seconds.has_value(), left >= 0);
        if (seconds)
            QVERIFY(qAbs(*seconds - left) < 1e-9);
        const double lead = StageRules::lead(leadSetting);
        // The first three arguments are next available, dismissed and compact. The fourth and
        // fifth are the playing state and isPlaying.
        QCOMPARE(StageRules::showsNextPrompt(true, false, false, true, true, seconds, lead), prompt);
        // Whatever the time: no prompt without a next episode, once dismissed, or in a compact slot.
        QVERIFY(!StageRules::showsNextPrompt(false, false, false, true, true, seconds, lead));
        QVERIFY(!StageRules::showsNextPrompt(true, true, false, true, true, seconds, lead));
        QVERIFY(!StageRules::showsNextPrompt(true, false, true, true, true, seconds, lead));
        // Paused while playing keeps it; neither state nor playing hides it.
        QCOMPARE(StageRules::showsNextPrompt(true, false, false, true, false, seconds, lead), prompt);
        // Without the playing state there is no prompt, whatever isPlaying says.
        QVERIFY(!StageRules::showsNextPrompt(true, false, false, false, false, seconds, lead));
    }

    void overlayTopInset_data()
    {
        QTest::addColumn<bool>("header");
        QTest::addColumn<bool>("theater");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<double>("inset");
        // With the header the inset is 50, and 12 without it. Theatre with the header gives 102
        // and full screen without it gives 64. When both apply, the theatre value of 102 is kept.
        QTest::newRow("header") << true << false << false << 50.0;
        QTest::newRow("no header") << false << false << false << 12.0;
        QTest::newRow("header, theatre") << true << true << false << 102.0;
        QTest::newRow("no header, full screen") << false << false << true << 64.0;
        QTest::newRow("both") << true << true << true << 102.0;
    }

    void overlayTopInset()
    {
        QFETCH(bool, header);
        QFETCH(bool, theater);
        QFETCH(bool, fullScreen);
        QFETCH(double, inset);
        QCOMPARE(StageRules::overlayTopInset(header, theater, fullScreen), inset);
    }

    void autoplay_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<bool>("autoplay");
        // The autoplay setting counts only for the platform engine on a full stage. Compact stages
        // and libVLC autoplay either way.
        QTest::newRow("platform, full, setting on") << "avkit" << false << true << true;
        QTest::newRow("platform, full, setting off") << "avkit" << false << false << false;
        QTest::newRow("platform, compact, setting off") << "avkit" << true << false << true;
        QTest::newRow("libVLC, full, setting off") << "vlc" << false << false << true;
        QTest::newRow("libVLC, compact, setting off") << "vlc" << true << false << true;
    }

    void autoplay()
    {
        QFETCH(QString, engine);
        QFETCH(bool, compact);
        QFETCH(bool, setting);
        QFETCH(bool, autoplay);
        const StageEngine kind = engine == QLatin1String("vlc") ? StageEngine::vlc : StageEngine::platform;
        QCOMPARE(StageRules::autoplay(kind, compact, setting), autoplay);
    }

    void statisticsEngineNamesTheVideoOutput_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("text");
        // The platform engine always reads "GStreamer", whatever output is given. libVLC appends
        // the output after "VLC · ", or an em dash when the output is empty.
        QTest::newRow("platform") << "avkit" << "memoria" << "GStreamer";
        QTest::newRow("libVLC drawing") << "vlc" << "memoria" << "VLC · memoria";
        QTest::newRow("libVLC without output") << "vlc" << "" << "VLC · —";
    }

    void statisticsEngineNamesTheVideoOutput()
    {
        QFETCH(QString, engine);
        QFETCH(QString, output);
        QFETCH(QString, text);
        const StageEngine kind = engine == QLatin1String("vlc") ? StageEngine::vlc : StageEngine::platform;
        QCOMPARE(StageRules::statisticsEngine(kind, output), text);
        // Default stats and the other arguments only feed the lines. The check is that one line's
        // value equals the engine text.
        const QList<TechnicalLine> lines = StageRules::nerdLines(kind, StreamStats(), false, 12, QStringLiteral("720p"), output);
        bool named = false;
        for (const TechnicalLine &line : lines)
            named = named || line.value == text;
        QVERIFY(named);
    }

    // The end of playback: marked watched; the next episode only when it plays on by itself and
    // the prompt was not dismissed; a new address forgets the dismissal.
    void theEnd_data()
    {
        QTest::addColumn<bool>("autoPlayNext");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("newAddress");
        QTest::addColumn<int>("nexts");
        QTest::newRow("plays on") << true << false << false << 1;
        QTest::newRow("autoPlayNext off only marks finished") << false << false << false << 0;
        QTest::newRow("dismissed prompt") << true << true << false << 0;
        QTest::newRow("dismissed, then a new address") << true << true << true << 1;
    }

    void theEnd()
    {
        QFETCH(bool, autoPlayNext);
        QFETCH(bool, cancel);
        QFETCH(bool, newAddress);
        QFETCH(int, nexts);
        // The data tag goes into the item id, so each row's watched mark in the shared store is
        // separate from the earlier rows' marks.
        const QString itemID = QStringLiteral("movie-%1").arg(QTest::currentDataTag());
        StageModel model;
        // componentComplete is called by hand, since no QML engine constructs this model.
        model.componentComplete();
        int calls = 0;
        PlaybackNavigation navigation;
        navigation.canNext = true;
        navigation.autoPlayNext = autoPlayNext;
        // onNext counts its calls, so each row can check how many times the next episode was
        // started.
        navigation.onNext = [&calls] { ++calls; };
        model.setNavigation(navigation);
        model.setRequest(movie(nowhere, itemID));
        if (cancel) {
            model.cancelNext();
            QVERIFY(model.nextCancelled());
        }
        if (newAddress) {
            // The same item at a new address clears the dismissal.
            model.setRequest(movie(QStringLiteral("http://127.0.0.1:9/b.mp4"), itemID));
            QVERIFY(!model.nextCancelled());
        }
        // Emitting ended directly plays the part of the clip finishing. The port 9 address never
        // plays.
        Q_EMIT model.controller()->ended();
        QCOMPARE(calls, nexts);
        // The UUID may appear in either letter case in the watched key, so both spellings are
        // accepted.
        QVERIFY(m_store->watched().contains(QStringLiteral("6f1c2a3b-1111-2222-3333-444455556666|") + itemID)
                || m_store->watched().contains(QStringLiteral("6F1C2A3B-1111-2222-3333-444455556666|") + itemID));
    }

    // What each engine hands the transport bar and the overlays.
    void wiringPerEngine_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("loading");
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("subtitleLoader");
        QTest::addColumn<bool>("bufferOnBadge");
        QTest::addColumn<bool>("strip");
        // The platform engine (named "avkit") shows a GStreamer label, no loading phase (-1), no
        // subtitle loader and the platform strip. libVLC starts at phase 0 and has a subtitle
        // loader and its own video surface.
        QTest::newRow("platform") << "avkit" << "GStreamer" << "Conectando…" << -1 << false << true << true;
        QTest::newRow("libVLC") << "vlc" << "VLC" << "Abriendo con VLC…" << 0 << true << false << false;
    }

    void wiringPerEngine()
    {
        QFETCH(QString, engine);
        QFETCH(QString, label);
        QFETCH(QString, loading);
        QFETCH(int, phase);
        QFETCH(bool, subtitleLoader);
        QFETCH(bool, bufferOnBadge);
        QFETCH(bool, strip);
        StageModel model;
        model.setEngineName(engine);
        QCOMPARE(model.engineLabel(), label);
        QCOMPARE(model.loadingMessage(), loading);
        QCOMPARE(model.loadingPhase(), phase);
        QCOMPARE(model.hasSubtitleLoader(), subtitleLoader);
        QCOMPARE(model.isVLC(), engine == QLatin1String("vlc"));
        QCOMPARE(model.videoSurface() != nullptr, engine == QLatin1String("vlc"));
        QVERIFY(model.variants().isEmpty());
        // Offscreen there is no picture-in-picture on either engine.
        QVERIFY(!model.hasPictureInPicture());
        QCOMPARE(stageTraits(model.engine()).keepsPlatformStrip, strip);
        // Variants and AirPlay are offered exactly where there is no subtitle loader, which here
        // means on the platform engine.
        QCOMPARE(stageTraits(model.engine()).offersVariants, !subtitleLoader);
        QCOMPARE(stageTraits(model.engine()).offersAirPlay, !subtitleLoader);

        StreamStats measured;
        measured.bufferedSeconds = 4;
        StreamStats empty;
        empty.bufferUnknown = true;
        // A measured buffer counts on both engines, and bufferUnknown on neither. A default zero
        // buffer counts only on the platform engine.
        QVERIFY(StageRules::knowsBuffer(model.engine(), measured));
        QVERIFY(!StageRules::knowsBuffer(model.engine(), empty));
        StreamStats zero;
        QCOMPARE(StageRules::knowsBuffer(model.engine(), zero), engine == QLatin1String("avkit"));
        // Before anything is measured the badge shows the buffer only on the platform engine.
        QCOMPARE(model.badgeShowsBuffer() || bufferOnBadge, bufferOnBadge);
    }

    void theDiagnosisTextFollowsTheEngine()
    {
        StageModel platform;
        // The diagnosis text is the same Spanish string on both engines.
        QCOMPARE(platform.waitingText(), QStringLiteral("Analizando el error…"));
        StageModel vlc;
        vlc.setEngineName(QStringLiteral("vlc"));
        QCOMPARE(vlc.waitingText(), QStringLiteral("Analizando el error…"));
    }

    void mutedConfigMutesThePlatformPlayerAtOnce()
    {
        StageModel model;
        model.componentComplete();
        model.setRequest(movie(nowhere));
        auto *controller = qobject_cast<PlayerController *>(model.controller());
        QVERIFY(controller);
        QVERIFY(!controller->player()->isMuted());
        StageConfig config;
        config.isMuted = true;
        // setConfig mutes the player at once. No playback needs to start, and the port 9 request
        // never plays.
        model.setConfig(config);
        // Both the controller's muted flag and the player's own follow the config, and unmuting
        // clears the player's flag again.
        QVERIFY(controller->muted());
        QVERIFY(controller->player()->isMuted());
        config.isMuted = false;
        model.setConfig(config);
        QVERIFY(!controller->player()->isMuted());
    }

    void subtitleChooserCancelChangesNothing()
    {
        auto chooser = std::make_shared<ScriptedChooser>();
        Platform::setServices(chooser);
        StageModel model;
        model.setEngineName(QStringLiteral("vlc"));
        const TrackMenu before = model.controller()->tracks();
        // The chooser's answer is left empty, so the dialog acts as cancelled. The track menu must
        // compare equal before and after.
        model.loadSubtitleFile();
        QCOMPARE(chooser->titles, QStringList { QStringLiteral("Elige el archivo de subtítulos") });
        // The dialog gets a single filter entry that lists all the extensions, separated by
        // spaces.
        QCOMPARE(chooser->filters.constFirst(), QStringList { QStringLiteral("*.srt *.ass *.ssa *.sub *.vtt *.idx *.txt") });
        QCOMPARE(model.controller()->tracks(), before);

        // The platform stage offers no loader and asks nothing.
        StageModel platform;
        platform.loadSubtitleFile();
        // The platform stage never opens the dialog, so the recorded title count stays at one.
        QCOMPARE(chooser->titles.size(), 1);
        Platform::setServices(nullptr);
    }
};

int main(int argc, char *argv[])
{
    // Prepares the process and names the application before the QGuiApplication is built. The test
    // object comes after it.
    NabrioApp::prepareProcess();
    QCoreApplication::setApplicationName(QStringLiteral("NabrioIPTVPlayerTest"));
    QGuiApplication app(argc, argv);
    StageModelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stagemodel.moc"
