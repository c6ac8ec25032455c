// The transport bar's decisions: elements, timeline, scrub arithmetic, keys and the settings menu.
#include "GearMenuBuilder.h"
#include "ScrubBarMath.h"
#include "ScrubBarModel.h"
#include "TransportBarModel.h"
#include "TransportBarRules.h"

#include "foundation/Localized.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace TransportBarRules;
using Entry = GearMenuBuilder::Entry;

// Lets these types serve as QTest data columns, which store their values in QVariant.
Q_DECLARE_METATYPE(TransportBarRules::Inputs)
Q_DECLARE_METATYPE(TrackMenu)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// NaN and infinity feed the rows that expect durations, windows and volumes that are not finite to
// be treated as unusable.
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

// Builds on-demand inputs with a default duration of 120 s, leaving every other field at its
// default.
Inputs onDemand(double duration = 120)
{
    Inputs in;
    in.duration = duration;
    return in;
}

// Builds live inputs. With no window given, the live window stays empty.
Inputs live(std::optional<std::pair<double, double>> window = std::nullopt)
{
    Inputs in;
    in.isLive = true;
    in.liveWindow = window;
    return in;
}

QStringList kindsOf(const Inputs &in)
{
    QStringList names;
    for (const Element &element : elements(in))
        names.append(element.kind);
    return names;
}

// Returns a default Element when the kind is not shown, so the kind check in helpTexts() catches a
// missing element.
Element elementOf(const Inputs &in, const QString &kind)
{
    for (const Element &element : elements(in)) {
        if (element.kind == kind)
            return element;
    }
    return {};
}

// Dividers are listed as "—", so the expected lists show where each separator falls.
QStringList titles(const QList<Entry> &entries)
{
    QStringList names;
    for (const Entry &entry : entries)
        names.append(entry.divider ? QStringLiteral("—") : entry.title);
    return names;
}

// Returns a pointer into the given list, which stays valid only while that list is alive. Dividers
// are skipped, and the first title starting with the prefix wins.
const Entry *entryTitled(const QList<Entry> &entries, const QString &prefix)
{
    for (const Entry &entry : entries) {
        if (!entry.divider && entry.title.startsWith(prefix))
            return &entry;
    }
    return nullptr;
}

// The width is derived with 16:9 integer arithmetic: 720 gives 1280, 1080 gives 1920, and 480
// gives 853 because 7680 / 9 is truncated.
StreamVariant variant(const QString &id, int height, double bitRate)
{
    StreamVariant v;
    v.id = id;
    v.height = height;
    v.width = height * 16 / 9;
    v.peakBitRate = bitRate;
    return v;
}

} // namespace

class TransportBarModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every expected text in this class is Spanish unless a test switches the language for itself.
    void initTestCase() { Localized::setCurrent(AppLanguage::spanish); }

    void elements_data()
    {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("timeline");

        // These five elements follow playPause in every row that has no skip buttons, live pill or
        // extra options.
        const QString base = QStringLiteral("timeline,mute,volume,settings,airPlay");
        QTest::newRow("on demand") << onDemand()
                                   << QStringLiteral("skipBack,playPause,skipForward,timeline,mute,volume,settings,airPlay").split(',')
                                   << "onDemand";
        // A duration of 0 or 1, a negative one, or one that is not finite counts as unknown. Such
        // inputs lose both skip buttons and fall back to the windowless timeline, as a live stream
        // without a window does.
        QTest::newRow("on demand, duration 0") << onDemand(0) << ("playPause," + base).split(',') << "liveNoWindow";
        QTest::newRow("on demand, duration 1") << onDemand(1) << ("playPause," + base).split(',') << "liveNoWindow";
        QTest::newRow("on demand, negative") << onDemand(-5) << ("playPause," + base).split(',') << "liveNoWindow";
        QTest::newRow("on demand, not a number") << onDemand(notANumber) << ("playPause," + base).split(',') << "liveNoWindow";
        QTest::newRow("on demand, infinite") << onDemand(infinity) << ("playPause," + base).split(',') << "liveNoWindow";
        // A live window adds skipBack and the go-live pill but never skipForward, since there is
        // nothing ahead of the edge.
        QTest::newRow("live with window") << live(std::make_pair(100.0, 140.0))
                                          << ("skipBack,playPause,goLive," + base).split(',') << "liveWindow";
        // A window with a bound that is not a number is treated as no window at all.
        QTest::newRow("live, window not a number") << live(std::make_pair(notANumber, 140.0)) << ("playPause," + base).split(',') << "liveNoWindow";
        QTest::newRow("live without window") << live() << ("playPause," + base).split(',') << "liveNoWindow";
        Inputs full = live();
        full.hasGuide = true;
        full.hasReload = true;
        full.hasPictureInPicture = true;
        full.stageButtons = true;
        full.canPrevious = true;
        full.canNext = true;
        // Shows the full order: previous and next sit on either side of playPause, guide and
        // reload come after volume, and picture-in-picture, theater and fullScreen come last.
        QTest::newRow("live, every option")
            << full
            << QStringLiteral("previous,playPause,next,timeline,mute,volume,guide,reload,settings,airPlay,pictureInPicture,theater,fullScreen")
                   .split(',')
            << "liveNoWindow";
        Inputs vodOptions = onDemand();
        vodOptions.hasGuide = true;
        vodOptions.hasReload = true;
        // Guide and reload are offered only for live streams, so they are ignored on demand.
        QTest::newRow("guide and reload only live")
            << vodOptions << QStringLiteral("skipBack,playPause,skipForward,timeline,mute,volume,settings,airPlay").split(',') << "onDemand";
    }
    void elements()
    {
        QFETCH(Inputs, inputs);
        QFETCH(QStringList, kinds);
        QFETCH(QString, timeline);
        QCOMPARE(kindsOf(inputs), kinds);

        // The model computes its timeline name from the same values set as properties, so both
        // paths must agree with the rules.
        TransportBarModel model;
        model.setProperty("isLive", inputs.isLive);
        model.setProperty("duration", inputs.duration);
        // The window's bounds are set only when the inputs have a window, matching hasLiveWindow.
        model.setProperty("hasLiveWindow", inputs.liveWindow.has_value());
        if (inputs.liveWindow) {
            model.setProperty("windowLower", inputs.liveWindow->first);
            model.setProperty("windowUpper", inputs.liveWindow->second);
        }
        QCOMPARE(model.timelineName(), timeline);
    }

    void helpTexts_data()
    {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("help");

        Inputs nav = onDemand();
        nav.canPrevious = true;
        nav.canNext = true;
        QTest::newRow("previous without title") << nav << "previous" << "backward.end.fill" << "Episodio anterior";
        QTest::newRow("next without title") << nav << "next" << "forward.end.fill" << "Episodio siguiente";
        Inputs titled = nav;
        // A title containing markup is used as the help text exactly as given.
        titled.previousTitle = QStringLiteral("T1 · E3 <b>Piloto</b>");
        titled.nextTitle = QStringLiteral("T1 · E5 El regreso");
        QTest::newRow("previous with title") << titled << "previous" << "backward.end.fill" << "T1 · E3 <b>Piloto</b>";
        QTest::newRow("next with title") << titled << "next" << "forward.end.fill" << "T1 · E5 El regreso";

        Inputs muted = onDemand();
        muted.muted = true;
        // Muted with a volume of 0.7 still shows the slashed speaker and offers to turn the sound
        // on.
        muted.volume = 0.7;
        QTest::newRow("muted") << muted << "mute" << "speaker.slash.fill" << "Activar el sonido";
        Inputs silent = onDemand();
        // A volume of 0 while unmuted shows the slashed speaker, but the help still reads
        // "Silenciar": the symbol follows audibility, while the help follows the mute flag.
        silent.volume = 0;
        QTest::newRow("volume 0, unmuted") << silent << "mute" << "speaker.slash.fill" << "Silenciar";
        QTest::newRow("sound on") << onDemand() << "mute" << "speaker.wave.2.fill" << "Silenciar";

        Inputs playing = onDemand();
        playing.isPlaying = true;
        QTest::newRow("playing") << playing << "playPause" << "pause.fill" << "Pausa";
        QTest::newRow("paused") << onDemand() << "playPause" << "play.fill" << "Reproducir";

        Inputs pip = onDemand();
        pip.hasPictureInPicture = true;
        QTest::newRow("pip") << pip << "pictureInPicture" << "pip.enter" << "Ventana flotante (imagen en imagen)";
        pip.pictureInPictureActive = true;
        QTest::newRow("pip active") << pip << "pictureInPicture" << "pip.exit" << "Volver a meter el vídeo en Nabrio";

        Inputs stage = onDemand();
        stage.stageButtons = true;
        QTest::newRow("theatre") << stage << "theater" << "rectangle.inset.filled" << "Modo teatro (Ctrl+Shift+T)";
        QTest::newRow("full screen") << stage << "fullScreen" << "arrow.up.left.and.arrow.down.right" << "Pantalla completa (F11)";
        // In theater mode only the help text changes. In full screen only the symbol changes.
        stage.theater = true;
        stage.fullScreen = true;
        QTest::newRow("in theatre") << stage << "theater" << "rectangle.inset.filled" << "Salir del modo teatro";
        QTest::newRow("in full screen") << stage << "fullScreen" << "arrow.down.right.and.arrow.up.left" << "Pantalla completa (F11)";

        QTest::newRow("go live") << live(std::make_pair(0.0, 60.0)) << "goLive" << "forward.end.alt.fill" << "Ir al momento en directo";
    }
    void helpTexts()
    {
        QFETCH(Inputs, inputs);
        QFETCH(QString, kind);
        QFETCH(QString, symbol);
        QFETCH(QString, help);
        const Element element = elementOf(inputs, kind);
        // The kind is compared first, so an element that is not shown fails here instead of
        // comparing empty symbols.
        QCOMPARE(element.kind, kind);
        QCOMPARE(element.symbol, symbol);
        QCOMPARE(element.help, help);
    }

    void sizesFollowCompact()
    {
        Inputs in = onDemand();
        QCOMPARE(elementOf(in, "playPause").size, 15);
        QCOMPARE(elementOf(in, "mute").size, 12);
        in.compact = true;
        // Compact mode shrinks playPause from 15 to 13 and mute from 12 to 11.
        QCOMPARE(elementOf(in, "playPause").size, 13);
        QCOMPARE(elementOf(in, "mute").size, 11);
    }

    void englishHelp()
    {
        Localized::setCurrent(AppLanguage::english);
        Inputs in = onDemand();
        in.muted = true;
        QCOMPARE(elementOf(in, "mute").help, QStringLiteral("Unmute"));
        in.muted = false;
        QCOMPARE(elementOf(in, "mute").help, QStringLiteral("Mute"));
        // Being 1 s behind an edge at 40 is within the live margin, so it reads "live" in English.
        QCOMPARE(delayText(40, 39), QStringLiteral("live"));
        // Restored by hand, because this class has no cleanup() to reset the language.
        Localized::setCurrent(AppLanguage::spanish);
    }

    void sliderShowsZeroWhileMuted()
    {
        Inputs in = onDemand();
        in.volume = 0.6;
        QCOMPARE(sliderValue(in), 0.6);
        in.muted = true;
        // While muted the slider shows 0 whatever the stored volume. A volume that is not a number
        // also shows 0.
        QCOMPARE(sliderValue(in), 0.0);
        in.muted = false;
        in.volume = notANumber;
        QCOMPARE(sliderValue(in), 0.0);
    }

    void delay_data()
    {
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("3 s behind") << 40.0 << 37.0 << "directo";
        // Anything under 5 s behind the edge reads "directo". For example, 40 − 35.01 = 4.99 s
        // stays live, while exactly 5 s shows "−00:05" with the U+2212 minus sign.
        QTest::newRow("just under 5 s") << 40.0 << 35.01 << "directo";
        QTest::newRow("5 s behind") << 40.0 << 35.0 << QString(QChar(0x2212)) + "00:05";
        QTest::newRow("6 s behind") << 40.0 << 34.0 << QString(QChar(0x2212)) + "00:06";
        // A position past the edge is treated as live rather than as a negative delay.
        QTest::newRow("ahead of the edge") << 40.0 << 45.0 << "directo";
        // 4000 − 400 = 3600 s behind shows hours unpadded and minutes and seconds padded to two
        // digits.
        QTest::newRow("an hour behind") << 4000.0 << 400.0 << QString(QChar(0x2212)) + "1:00:00";
    }
    void delay()
    {
        QFETCH(double, upper);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(delayText(upper, value), text);
    }

    void scrubRanges_data()
    {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        // On demand the range runs from 0 to the duration.
        QTest::newRow("on demand") << onDemand(300) << 0.0 << 300.0;
        QTest::newRow("40 s window") << live(std::make_pair(10.0, 50.0)) << 10.0 << 50.0;
        QTest::newRow("window of 1 s") << live(std::make_pair(10.0, 11.0)) << 10.0 << 11.0;
        // A window is widened to at least 1 s from its lower bound. A 0.2 s window and a window
        // whose upper bound lies below its lower bound both become 10 to 11.
        QTest::newRow("window of 0.2 s") << live(std::make_pair(10.0, 10.2)) << 10.0 << 11.0;
        QTest::newRow("upside-down window") << live(std::make_pair(10.0, 4.0)) << 10.0 << 11.0;
    }
    void scrubRanges()
    {
        QFETCH(Inputs, inputs);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QCOMPARE(scrubRange(inputs), std::make_pair(lower, upper));
    }

    // The time is lower + clamp(x / width, 0, 1) × span. For example, 100 / 200 × 5 = 2.5, and 100
    // + 50 / 200 × 40 = 110. Positions beyond either end clamp to the bounds.
    void scrubMath_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("time");
        QTest::newRow("middle") << 100.0 << 200.0 << 0.0 << 5.0 << 2.5;
        QTest::newRow("window") << 50.0 << 200.0 << 100.0 << 140.0 << 110.0;
        QTest::newRow("left of the track") << -30.0 << 200.0 << 100.0 << 140.0 << 100.0;
        QTest::newRow("right of the track") << 260.0 << 200.0 << 100.0 << 140.0 << 140.0;
        // When the bounds are equal the span is floored at 0.001, so the right edge gives 7 + 1 ×
        // 0.001 = 7.001.
        QTest::newRow("span floor") << 200.0 << 200.0 << 7.0 << 7.0 << 7.001;
        // A track of no width returns the lower bound instead of dividing by zero.
        QTest::newRow("no width") << 10.0 << 0.0 << 3.0 << 9.0 << 3.0;
    }
    void scrubMath()
    {
        QFETCH(double, x);
        QFETCH(double, width);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, time);
        QVERIFY(qAbs(ScrubBarMath::timeAt(x, width, lower, upper) - time) < 1e-9);
    }

    void fractions_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("buffered");
        QTest::addColumn<bool>("knowsBuffer");
        QTest::addColumn<double>("played");
        QTest::addColumn<double>("bufferedFraction");
        // The range is 0 to 100, so the played fraction is position / 100, and the buffered
        // fraction is (position + buffered ahead) / 100: 25 + 25 = 50 gives 0.5.
        QTest::newRow("quarter with buffer") << 25.0 << 25.0 << true << 0.25 << 0.5;
        QTest::newRow("buffer unknown") << 25.0 << 25.0 << false << 0.25 << 0.0;
        // When nothing is buffered ahead, the buffered fraction is 0 rather than the played
        // fraction.
        QTest::newRow("buffer 0") << 25.0 << 0.0 << true << 0.25 << 0.0;
        // 90 + 50 = 140 is clamped to the end, which gives 1.0.
        QTest::newRow("buffer past the end") << 90.0 << 50.0 << true << 0.9 << 1.0;
        QTest::newRow("position before the start") << -10.0 << 0.0 << true << 0.0 << 0.0;
        // A position before the start or one that is not a number yields 0 for both fractions.
        QTest::newRow("position not a number") << notANumber << 5.0 << true << 0.0 << 0.0;
    }
    void fractions()
    {
        QFETCH(double, position);
        QFETCH(double, buffered);
        QFETCH(bool, knowsBuffer);
        QFETCH(double, played);
        QFETCH(double, bufferedFraction);
        ScrubBarModel bar;
        bar.setProperty("lower", 0.0);
        bar.setProperty("upper", 100.0);
        bar.setProperty("position", position);
        bar.setProperty("bufferedAhead", buffered);
        bar.setProperty("knowsBuffer", knowsBuffer);
        QCOMPARE(bar.playedFraction(), played);
        QCOMPARE(bar.bufferedFraction(), bufferedFraction);
    }

    void clickSeeksOnceAtRelease()
    {
        ScrubBarModel bar;
        bar.setProperty("lower", 0.0);
        bar.setProperty("upper", 5.0);
        QSignalSpy scrubbing(&bar, &ScrubBarModel::scrubbingChanged);
        QSignalSpy seeks(&bar, &ScrubBarModel::seekRequested);
        // x = 100 on a 200 px track over 0 to 5 gives 2.5, so the fraction is 0.5. Moving only
        // previews and emits no seek.
        bar.move(100, 200);
        QVERIFY(bar.dragging());
        QCOMPARE(bar.playedFraction(), 0.5); // follows the pointer, not the position
        QCOMPARE(seeks.count(), 0);
        bar.move(300, 200); // dragged past the end: clamps
        QCOMPARE(bar.dragValue(), 5.0);
        QCOMPARE(seeks.count(), 0);
        // Release emits the single seek at the clamped value of 5.0, after scrubbing has gone true
        // and then false. The fraction returns to the position, which was never set here and reads
        // 0.
        bar.release(300, 200);
        QCOMPARE(scrubbing.count(), 2);
        QCOMPARE(scrubbing.at(0).at(0).toBool(), true);
        QCOMPARE(scrubbing.at(1).at(0).toBool(), false);
        QCOMPARE(seeks.count(), 1);
        QCOMPARE(seeks.at(0).at(0).toDouble(), 5.0);
        QCOMPARE(bar.playedFraction(), 0.0);
    }

    void scrubWiringFollowsThePointer()
    {
        TransportBarModel model;
        model.setProperty("isLive", true);
        model.setProperty("hasLiveWindow", true);
        model.setProperty("windowLower", 0.0);
        model.setProperty("windowUpper", 40.0);
        // The window runs from 0 to 40, so 38 is 2 s behind the edge and reads as live.
        model.setProperty("position", 38.0);
        QCOMPARE(model.delayText(), QStringLiteral("directo"));
        QSignalSpy interacting(&model, &TransportBarModel::interacting);
        model.setScrubbing(true);
        // While scrubbing, the delay follows the preview: 40 − 10 = 30 s gives "−00:30". Ending
        // the scrub returns to the real position, and interacting fires once at the start and once
        // at the end.
        model.preview(10);
        QCOMPARE(model.delayText(), QString(QChar(0x2212)) + "00:30");
        model.setScrubbing(false);
        QCOMPARE(model.delayText(), QStringLiteral("directo"));
        QCOMPARE(interacting.count(), 2);
    }

    void keys_data()
    {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("kind");
        // Right goes live when there is a window, skips forward on demand, and does nothing on a
        // live stream without a window.
        QTest::newRow("right, live with window") << live(std::make_pair(0.0, 40.0)) << "right" << "goLive";
        QTest::newRow("right, on demand") << onDemand() << "right" << "skipForward";
        QTest::newRow("right, live without window") << live() << "right" << "";
        QTest::newRow("left, on demand") << onDemand() << "left" << "skipBack";
        // With a duration of 0 there is no skipBack element, so left maps to nothing.
        QTest::newRow("left, duration 0") << onDemand(0) << "left" << "";
        QTest::newRow("space") << live() << "space" << "playPause";
        QTest::newRow("m") << live() << "m" << "mute";
        // Ctrl with an arrow key maps only when the matching episode navigation is available.
        QTest::newRow("ctrl left without episodes") << onDemand() << "ctrlLeft" << "";
        Inputs episodes = onDemand();
        episodes.canPrevious = true;
        episodes.canNext = true;
        QTest::newRow("ctrl left") << episodes << "ctrlLeft" << "previous";
        QTest::newRow("ctrl right") << episodes << "ctrlRight" << "next";
    }
    void keys()
    {
        QFETCH(Inputs, inputs);
        QFETCH(QString, key);
        QFETCH(QString, kind);
        const auto element = elementForKey(inputs, key);
        // An empty kind stands for a key that maps to no shown element.
        QCOMPARE(element ? element->kind : QString(), kind);
    }

    void keysAnnounceActions()
    {
        TransportBarModel model;
        // A 60 s on-demand duration makes the skip elements available, and they request ±10 s.
        model.setProperty("duration", 60.0);
        QSignalSpy skips(&model, &TransportBarModel::skipRequested);
        QSignalSpy goLive(&model, &TransportBarModel::goLiveRequested);
        QVERIFY(model.activateKey("right"));
        QVERIFY(model.activateKey("left"));
        QCOMPARE(skips.count(), 2);
        QCOMPARE(skips.at(0).at(0).toDouble(), 10.0);
        QCOMPARE(skips.at(1).at(0).toDouble(), -10.0);
        model.setProperty("isLive", true);
        // A live stream without a window has no element for right, so activateKey returns false.
        QVERIFY(!model.activateKey("right"));
        // Reload is not shown in these inputs, so activating it emits nothing, and the skip count
        // stays at 2.
        model.activate(QStringLiteral("reload")); // not shown: nothing
        model.setProperty("hasLiveWindow", true);
        model.setProperty("windowUpper", 60.0);
        // With a window, right now asks to go live and leaves the skip count untouched.
        QVERIFY(model.activateKey("right"));
        QCOMPARE(goLive.count(), 1);
        QCOMPARE(skips.count(), 2);
    }

    void qualityMenu()
    {
        GearMenuBuilder::Inputs in;
        in.variants = { variant("a", 480, 1'200'000), variant("b", 720, 2'500'000), variant("c", 1080, 5'200'000) };
        in.chosenVariant = in.variants.at(2);
        in.currentQuality = QStringLiteral("720p");
        // The badge follows the chosen variant, 1080p, rather than the current quality of 720p.
        QCOMPARE(GearMenuBuilder::badge(in), QStringLiteral("1080p"));
        const QList<Entry> menu = GearMenuBuilder::build(in);
        QCOMPARE(menu.first().title, QStringLiteral("Calidad · 1080p"));
        QCOMPARE(menu.first().symbol, QStringLiteral("slider.horizontal.3"));
        const QList<Entry> &items = menu.first().entries;
        // After Automatic and a divider, the variants are listed by height with the peak bit rate
        // in Mb/s to one decimal, so 1 200 000 becomes "1.2 Mb/s".
        QCOMPARE(titles(items), QStringList({ "Automática", "—", "480p · 1.2 Mb/s", "720p · 2.5 Mb/s", "1080p · 5.2 Mb/s" }));
        QVERIFY(!items.at(0).checked);
        QVERIFY(items.at(4).checked);
        QVERIFY(!items.at(3).checked);
        // Automatic's action carries an empty id, so activating it emits variantChosen with an
        // empty string.
        QCOMPARE(items.at(0).action, QStringLiteral("variant:"));

        TransportBarModel model;
        model.setVariants(in.variants, in.chosenVariant);
        QCOMPARE(model.gearBadge(), QStringLiteral("1080p"));
        QSignalSpy chosen(&model, &TransportBarModel::variantChosen);
        model.activateGear(items.at(0).action);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), QString()); // automatic
        model.activateGear(items.at(3).action);
        QCOMPARE(chosen.at(1).at(0).toString(), QStringLiteral("b"));
    }

    void automaticIsMarkedWithoutChoice()
    {
        GearMenuBuilder::Inputs in;
        in.variants = { variant("a", 480, 0), variant("b", 0, 0) };
        in.currentQuality = QStringLiteral("480p");
        const QList<Entry> menu = GearMenuBuilder::build(in);
        QCOMPARE(GearMenuBuilder::badge(in), QStringLiteral("480p"));
        QCOMPARE(menu.first().title, QStringLiteral("Calidad · 480p"));
        // With no chosen variant, Automatic is checked and the badge falls back to the current
        // quality.
        QVERIFY(menu.first().entries.at(0).checked);
        // A variant of height 0 is named by its id, since it has no resolution to show.
        QCOMPARE(menu.first().entries.at(3).title, QStringLiteral("Calidad b"));
        // A chosen variant without a height cannot give a badge, so the current quality is kept.
        in.chosenVariant = in.variants.at(1); // chosen without a height: the current quality stays
        QCOMPARE(GearMenuBuilder::badge(in), QStringLiteral("480p"));
    }

    void singleQuality_data()
    {
        QTest::addColumn<std::optional<QString>>("quality");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("known") << std::optional<QString>(QStringLiteral("720p"))
                               << QStringList { "Calidad única: 720p", "—", "Esta emisión trae una sola resolución, así que no hay otra que elegir." };
        // With no variants and no known quality there is no quality submenu, and the badge is
        // empty.
        QTest::newRow("absent") << std::optional<QString>() << QStringList();
    }
    void singleQuality()
    {
        QFETCH(std::optional<QString>, quality);
        QFETCH(QStringList, texts);
        GearMenuBuilder::Inputs in;
        in.currentQuality = quality;
        const QList<Entry> menu = GearMenuBuilder::build(in);
        const Entry *submenu = entryTitled(menu, QStringLiteral("Calidad"));
        if (texts.isEmpty()) {
            QVERIFY(!submenu);
            QCOMPARE(GearMenuBuilder::badge(in), QString());
            return;
        }
        QVERIFY(submenu);
        QCOMPARE(submenu->title, QStringLiteral("Calidad · 720p"));
        QCOMPARE(titles(submenu->entries), texts);
        // The single-quality entries only inform: none of them carries an action.
        for (const Entry &entry : submenu->entries)
            QVERIFY(entry.action.isEmpty());
    }

    void tracks_data()
    {
        QTest::addColumn<TrackMenu>("tracks");
        QTest::addColumn<bool>("loader");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<QString>("subtitleSymbol");

        TrackMenu one;
        one.audio = { { 0, QStringLiteral("Español") } };
        one.subtitles = { MediaTrack::subtitlesOff() };
        // One audio track and only the "off" subtitle give no track submenus, so the menu starts
        // with the divider.
        QTest::newRow("one of each, no loader") << one << false << QStringList { "—", "Ver la salud de la señal", "AirPlay…" } << "";
        // With a subtitle loader the Subtítulos submenu appears even with no real subtitle track,
        // using the unfilled symbol because no subtitle is selected.
        QTest::newRow("one of each, loader") << one << true
                                             << QStringList { "Subtítulos", "—", "Ver la salud de la señal", "AirPlay…" }
                                             << "captions.bubble";
        TrackMenu two;
        two.audio = { { 0, QStringLiteral("Español") }, { 1, QStringLiteral("English <i>5.1</i>") } };
        two.currentAudio = 1;
        two.subtitles = { MediaTrack::subtitlesOff(), { 3, QStringLiteral("Español") } };
        two.currentSubtitle = 3;
        // Two audio tracks add the Audio submenu. A selected subtitle track (id 3) switches to the
        // filled symbol.
        QTest::newRow("two of each") << two << false
                                     << QStringList { "Audio", "Subtítulos", "—", "Ver la salud de la señal", "AirPlay…" }
                                     << "captions.bubble.fill";
    }
    void tracks()
    {
        QFETCH(TrackMenu, tracks);
        QFETCH(bool, loader);
        QFETCH(QStringList, menu);
        QFETCH(QString, subtitleSymbol);
        GearMenuBuilder::Inputs in;
        in.tracks = tracks;
        in.hasSubtitleLoader = loader;
        const QList<Entry> entries = GearMenuBuilder::build(in);
        QCOMPARE(titles(entries), menu);
        if (const Entry *subtitles = entryTitled(entries, QStringLiteral("Subtítulos")))
            QCOMPARE(subtitles->symbol, subtitleSymbol);
        // Only the two-track row has an Audio submenu. Its current track is checked, and its
        // action is "audio:" followed by the track id.
        if (const Entry *audio = entryTitled(entries, QStringLiteral("Audio"))) {
            QCOMPARE(titles(audio->entries), QStringList({ "Español", "English <i>5.1</i>" }));
            QVERIFY(audio->entries.at(1).checked);
            QCOMPARE(audio->entries.at(1).action, QStringLiteral("audio:1"));
        }
    }

    void subtitleLoaderEntry()
    {
        GearMenuBuilder::Inputs in;
        in.tracks.subtitles = { MediaTrack::subtitlesOff(), { 2, QStringLiteral("Français") } };
        // A current subtitle of −1 means none is selected, so the "off" entry at index 0 is
        // checked.
        in.tracks.currentSubtitle = -1;
        in.hasSubtitleLoader = true;
        const QList<Entry> menu = GearMenuBuilder::build(in);
        const Entry *subtitles = entryTitled(menu, QStringLiteral("Subtítulos"));
        QVERIFY(subtitles);
        QCOMPARE(subtitles->symbol, QStringLiteral("captions.bubble"));
        QCOMPARE(titles(subtitles->entries).last(), QStringLiteral("Cargar archivo de subtítulos…"));
        QCOMPARE(titles(subtitles->entries).at(2), QStringLiteral("—"));
        QVERIFY(subtitles->entries.at(0).checked);

        TransportBarModel model;
        QSignalSpy loads(&model, &TransportBarModel::subtitleFileRequested);
        QSignalSpy chosen(&model, &TransportBarModel::subtitleChosen);
        // The last entry asks for a subtitle file. The entry at index 1 chooses the track by its
        // id, 2.
        model.activateGear(subtitles->entries.last().action);
        model.activateGear(subtitles->entries.at(1).action);
        QCOMPARE(loads.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 2);
    }

    void fitEntries()
    {
        GearMenuBuilder::Inputs in;
        // The fit submenu is left out unless the inputs say a fit choice exists.
        QVERIFY(!entryTitled(GearMenuBuilder::build(in), QStringLiteral("Encaje")));
        in.hasFitChoice = true;
        in.fit = VideoFit::fill;
        const QList<Entry> menu = GearMenuBuilder::build(in);
        const Entry *fit = entryTitled(menu, QStringLiteral("Encaje de la imagen"));
        QVERIFY(fit);
        QCOMPARE(titles(fit->entries), QStringList({ "Ajustar a la pantalla", "Llenar la pantalla", "Estirar" }));
        QCOMPARE(fit->entries.at(0).checked, false);
        // Only the current fit is checked, and each action is "fit:" followed by the fit's name.
        QCOMPARE(fit->entries.at(1).checked, true);
        QCOMPARE(fit->entries.at(2).action, QStringLiteral("fit:stretch"));
    }

    void inspectorAndAirPlayEntries()
    {
        GearMenuBuilder::Inputs in;
        // With default inputs the menu begins with a divider, so index 1 is the signal-health
        // entry. Its title switches to "Ocultar" once the inspector is shown.
        QCOMPARE(GearMenuBuilder::build(in).at(1).title, QStringLiteral("Ver la salud de la señal"));
        in.showInspector = true;
        const QList<Entry> menu = GearMenuBuilder::build(in);
        QCOMPARE(menu.at(1).title, QStringLiteral("Ocultar la salud de la señal"));
        QCOMPARE(menu.at(1).symbol, QStringLiteral("waveform.path.ecg"));
        QCOMPARE(menu.at(2).symbol, QStringLiteral("airplayvideo"));

        TransportBarModel model;
        QSignalSpy inspector(&model, &TransportBarModel::inspectorToggleRequested);
        QSignalSpy airPlay(&model, &TransportBarModel::airPlayMenuRequested);
        model.activateGear(menu.at(1).action);
        model.activateGear(menu.at(2).action);
        // The inspector toggle is emitted at once. The request for the entry at index 2 is held
        // back by 150 ms, so it is missing right after activation and arrives within a second.
        QCOMPARE(inspector.count(), 1);
        QCOMPARE(model.airPlayDelay(), 150); // the menu closes first
        QCOMPARE(airPlay.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(airPlay.count(), 1, 1000);
    }
};

// Expands to a main() that runs every private slot above as a test.
QTEST_MAIN(TransportBarModelTest)

#include "tst_transportbarmodel.moc"
