import QtQuick
import QtTest
import Nabrio
import NabrioTest

// The stage's chrome, centre buttons, overlays and audio-only stage as views over their inputs.
Item {
    id: root
    width: 900
    height: 600

    property stageConfig config

    Component {
        id: chromeComponent
        StageChrome {
            width: 800
            title: "Canal 1"
        }
    }
    Component {
        id: centerComponent
        CenterControls {}
    }
    Component {
        id: revealComponent
        ChromeReveal {
            width: 200
            height: 40
            edge: "bottom"
            Rectangle { objectName: "revealed"; width: 200; height: 40; color: "red" }
        }
    }
    Component {
        id: loadingComponent
        LoadingOverlay {
            width: 640
            height: 360
            message: "Conectando…"
        }
    }
    Component {
        id: badgeComponent
        BufferingBadge {}
    }
    Component {
        id: statsComponent
        NerdStatsBox {}
    }
    Component {
        id: promptComponent
        NextEpisodePrompt { title: "Episodio siguiente"; window: 20 }
    }
    Component {
        id: radioComponent
        RadioStage { width: 600; height: 500; title: "Radio Uno" }
    }
    Component {
        id: trackingComponent
        StageMouseTracking { width: 300; height: 200 }
    }

    TestCase {
        name: "StagePieces"
        when: windowShown

        function cleanup() {
            TestHooks.setLanguage("system")
            AppStore.theater = false
            AppStore.revealChrome()
        }

        function visibleChild(item, name) {
            const child = findChild(item, name)
            return child !== null && child.visible
        }

        function test_chromeItems_data() {
            return [
                { tag: "regular, on demand", compact: false, live: false, meter: true, playing: true, close: true,
                  subtitle: true, notice: true, group: true, clock: true, closeShown: true },
                { tag: "compact", compact: true, live: false, meter: true, playing: true, close: false,
                  subtitle: false, notice: false, group: true, clock: false, closeShown: false },
                { tag: "live, not playing", compact: false, live: true, meter: true, playing: false, close: false,
                  subtitle: true, notice: true, group: false, clock: false, closeShown: false },
                { tag: "meter off", compact: false, live: false, meter: false, playing: true, close: false,
                  subtitle: true, notice: true, group: false, clock: true, closeShown: false }
            ]
        }
        function test_chromeItems(data) {
            let closed = 0
            const chrome = createTemporaryObject(chromeComponent, root, {
                compact: data.compact, isLive: data.live, showMeter: data.meter, isPlayingState: data.playing,
                subtitle: "T1 · E2", notice: "Reintentando", position: 65, duration: 5400, engineLabel: "GStreamer",
                onClose: data.close ? function() { ++closed } : null
            })
            compare(visibleChild(chrome, "chromeSubtitle"), data.subtitle)
            compare(visibleChild(chrome, "chromeNotice"), data.notice)
            compare(visibleChild(chrome, "chromeMeterGroup"), data.group)
            compare(visibleChild(chrome, "chromeClock"), data.clock)
            compare(visibleChild(chrome, "chromeLiveBadge"), data.live)
            compare(visibleChild(chrome, "chromeClose"), data.closeShown)
            if (data.clock)
                compare(findChild(chrome, "chromeClock").text, "01:05 / 1:30:00")
            if (data.closeShown) {
                const button = findChild(chrome, "chromeClose")
                mouseClick(button)
                compare(closed, 1)
            }
        }

        function test_markupInTitleIsText() {
            const chrome = createTemporaryObject(chromeComponent, root, { title: "<b>Canal</b>", notice: "<i>x</i>" })
            const title = findChild(chrome, "chromeTitle")
            compare(title.textFormat, Text.PlainText)
            compare(title.text, "<b>Canal</b>")
            compare(findChild(chrome, "chromeNotice").textFormat, Text.PlainText)
            verify(title.contentWidth > 50) // the tags are drawn
        }

        function test_centerButtons() {
            let played = 0
            let skips = []
            const controls = createTemporaryObject(centerComponent, root, { isPlaying: true, canSkip: true })
            controls.playPause.connect(function() { ++played })
            controls.skip.connect(function(s) { skips.push(s) })
            waitForRendering(controls)
            mouseClick(findChild(controls, "center_back"))
            mouseClick(findChild(controls, "center_playPause"))
            mouseClick(findChild(controls, "center_forward"))
            compare(played, 1)
            compare(skips, [-10, 10])
            compare(findChild(controls, "center_playPause").symbol, "pause.fill")
            controls.canSkip = false
            controls.isPlaying = false
            compare(findChild(controls, "center_back"), null)
            compare(findChild(controls, "center_playPause").symbol, "play.fill")
        }

        function test_revealHidesAndBlocksClicks() {
            const reveal = createTemporaryObject(revealComponent, root)
            verify(reveal.enabled)
            reveal.revealed = false
            verify(!reveal.enabled)
            tryCompare(reveal, "opacity", 0)
            reveal.revealed = true
            tryCompare(reveal, "opacity", 1)
        }

        function test_loadingOverlay() {
            TestHooks.setLanguage("spanish")
            let switched = 0
            const overlay = createTemporaryObject(loadingComponent, root, {
                isLive: true, showsBuffer: true, buffered: 0, target: 10, bitrateText: "2.0 Mb/s",
                onSwitchFormat: function() { ++switched }
            })
            verify(!visibleChild(overlay, "elapsedText"))
            compare(findChild(overlay, "bufferText").text, "esperando datos…")
            compare(findChild(overlay, "bufferFill").width, 2)
            verify(!visibleChild(overlay, "loadingBitrate"))
            overlay.buffered = 20
            compare(findChild(overlay, "bufferFill").width, 150)
            compare(findChild(overlay, "bufferFill").parent.width, 150)
            verify(visibleChild(overlay, "loadingBitrate"))
            overlay.clock.since = Date.now() - 2500
            compare(findChild(overlay, "elapsedText").text, "2 s")
            verify(!visibleChild(overlay, "slowHint"))
            overlay.clock.since = Date.now() - 15200
            verify(visibleChild(overlay, "slowHint"))
            mouseClick(findChild(overlay, "switchFormatButton"))
            compare(switched, 1)
            overlay.isLive = false
            verify(!visibleChild(overlay, "slowHint"))
        }

        function test_loadingPhases() {
            const overlay = createTemporaryObject(loadingComponent, root, { phase: 0, phaseLabel: "Conectando" })
            verify(visibleChild(overlay, "phaseBlock"))
            verify(!visibleChild(overlay, "bufferBlock"))
            compare([0, 1, 2].map(i => findChild(overlay, "phase" + i).lit), [true, false, false])
            overlay.phase = 2
            compare([0, 1, 2].map(i => findChild(overlay, "phase" + i).lit), [true, true, true])
            overlay.phase = -1
            verify(!visibleChild(overlay, "phaseBlock"))
        }

        function test_badge() {
            TestHooks.setLanguage("spanish")
            const badge = createTemporaryObject(badgeComponent, root, { showsBuffer: true, buffered: 0.1 })
            compare(findChild(badge, "badgeBuffer").text, "esperando datos…")
            badge.buffered = 0.15
            compare(findChild(badge, "badgeBuffer").text, "búfer 0.1 s")
            verify(!badge.enabled)
        }

        function test_statsBox() {
            let closed = 0
            const box = createTemporaryObject(statsComponent, root)
            box.closeRequested.connect(function() { ++closed })
            const header = findChild(box, "statsHeader")
            verify(box.height < header.height + 30)
            box.lines = [{ key: "Motor", value: "GStreamer" }, { key: "Servidor", value: "a".repeat(300) + "z" }]
            tryVerify(function() { return box.height > header.height + 30 }, 1000, "height " + box.height + " header " + header.height)
            mouseClick(findChild(box, "statsClose"))
            compare(closed, 1)
        }

        function test_prompt_data() {
            return [
                { tag: "full window", left: 20, countdown: "20", fill: 0 },
                { tag: "0.4 s", left: 0.4, countdown: "1", fill: 0.98 },
                { tag: "over", left: -2, countdown: "0", fill: 1 }
            ]
        }
        function test_prompt(data) {
            const prompt = createTemporaryObject(promptComponent, root, { secondsLeft: data.left })
            compare(findChild(prompt, "promptCountdown").text, data.countdown)
            const fill = findChild(prompt, "promptFill")
            fuzzyCompare(fill.width, fill.parent.width * data.fill, 0.01)
        }

        function test_radioStage() {
            TestHooks.setLanguage("spanish")
            const stage = createTemporaryObject(radioComponent, root, {
                stats: PanelSamples.stats({ audioCodec: "AAC", sampleRate: 44100, audioChannels: 2 })
            })
            compare(findChild(stage, "radioFacts").text, "AAC · 44.1 kHz · Estéreo")
            const bars = findChild(stage, "equalizer")
            compare(bars.children.length - 1, 13) // the repeater is a child too
            for (let i = 0; i < 13; ++i)
                compare(bars.children[i].height, 6)
            verify(!stage.equalizerClock.ticking)
            stage.compact = true
            compare(bars.children.length - 1, 9)
            stage.isPlaying = true
            verify(stage.equalizerClock.ticking)
            stage.isPlaying = false
            verify(!stage.equalizerClock.ticking)
            compare(findChild(stage, "radioLogo").fallbackSymbol, "dot.radiowaves.left.and.right")
        }

        function test_stageConfig() {
            verify(root.config.onClose === null)
            verify(root.config.onActivate === null)
            verify(root.config.onSwitchFormat === null)
            root.config.compact = true
            verify(root.config.compact)
        }

        function test_trackingFeedsTheWindowChrome() {
            AppStore.theater = true
            const tracking = createTemporaryObject(trackingComponent, root)
            mouseMove(tracking, 50, 50)
            mouseMove(tracking, 60, 60)
            verify(AppStore.chromeVisible)
            TestHooks.fireStoreTimers()
            verify(!AppStore.chromeVisible)
            mouseMove(tracking, 70, 70)
            verify(AppStore.chromeVisible)
            TestHooks.fireStoreTimers()
            verify(!AppStore.chromeVisible)
            tracking.destroy()
            tryVerify(function() { return AppStore.chromeVisible })
        }
    }
}
