import QtQuick
import QtQuick.Controls
import QtTest
import Nabrio
import NabrioTest

// The transport bar as a stage shows it: elements, scrub clicks and drags, keys, the guide
// popover, the settings menu and the AirPlay advice; screenshots of its forms in both languages.
Item {
    id: root
    width: 900
    height: 460

    Component {
        id: barComponent
        Item {
            id: box
            property alias bar: bar
            property alias search: search
            property var calls: []
            width: 860
            height: 120

            function note(text) {
                const list = box.calls.slice()
                list.push(text)
                box.calls = list
            }

            TextField {
                id: search
                objectName: "searchField"
                width: 200
            }

            TransportBar {
                id: bar
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                airPlayDelay: 0
                onPlayPause: box.note("playPause")
                onSeek: time => box.note("seek " + time.toFixed(2))
                onSkip: seconds => box.note("skip " + seconds)
                onToggleMute: box.note("mute")
                onGoLive: box.note("goLive")
                onPrevious: box.note("previous")
                onNext: box.note("next")
                onReload: box.note("reload")
                onInteracting: active => box.note("interacting " + active)
                onVariantChosen: id => box.note("variant " + id)
                onFitChosen: fit => box.note("fit " + fit)
            }
        }
    }

    TestCase {
        name: "TransportBar"
        when: windowShown

        function init() {
            TestHooks.setLanguage("spanish")
        }
        function cleanup() {
            TestHooks.setLanguage("system")
            AppStore.showInspector = false
        }

        function shoot(item, name) {
            const path = Screenshots.fileFor(name)
            if (path === "")
                return
            waitForRendering(item)
            grabImage(item).save(path)
        }

        function make(values) {
            const box = createTemporaryObject(barComponent, root, {})
            for (const key in values)
                box.bar[key] = values[key]
            box.forceActiveFocus()
            waitForRendering(box)
            return box
        }

        function child(box, name) {
            return findChild(box.bar, name)
        }

        function test_onDemandWithoutDurationShowsLiveRow() {
            const box = make({ duration: 0 })
            compare(box.bar.model.kinds.indexOf("skipBack"), -1)
            compare(box.bar.model.kinds.indexOf("skipForward"), -1)
            verify(!child(box, "onDemandTimeline").visible)
            verify(child(box, "liveRow").visible)
            compare(child(box, "liveRowText").text, "En directo")
            verify(!child(box, "skipBack").visible)
        }

        function test_clickSeeksOnceAtRelease() {
            const box = make({ duration: 5, position: 1 })
            const scrub = child(box, "scrubBar")
            verify(scrub.visible)
            mousePress(scrub, scrub.width / 2, 8)
            compare(box.calls, ["interacting true"])
            mouseMove(scrub, scrub.width * 0.8, 8)
            compare(child(box, "positionClock").text, "00:04")
            compare(box.calls, ["interacting true"])
            mouseRelease(scrub, scrub.width * 0.8, 8)
            compare(box.calls, ["interacting true", "interacting false", "seek 4.00"])
            compare(child(box, "positionClock").text, "00:01")

            box.calls = []
            mouseClick(scrub, scrub.width / 2, 8)
            compare(box.calls, ["interacting true", "interacting false", "seek 2.50"])
        }

        function test_dragPastTheEndClamps() {
            const box = make({ isLive: true, hasLiveWindow: true, windowLower: 100, windowUpper: 140, position: 137 })
            compare(child(box, "delayLabel").text, "directo")
            const scrub = child(box, "liveScrubBar")
            mousePress(scrub, 10, 8)
            mouseMove(scrub, -200, 8)
            compare(child(box, "delayLabel").text, "\u221200:40")
            mouseRelease(scrub, -200, 8)
            compare(box.calls[box.calls.length - 1], "seek 100.00")
        }

        function test_livePill() {
            const box = make({ isLive: true, hasLiveWindow: true, windowLower: 0, windowUpper: 40, position: 20 })
            const pill = child(box, "livePill")
            verify(pill.enabled)
            mouseClick(pill)
            compare(box.calls, ["goLive"])
            box.bar.atLiveEdge = true
            verify(!pill.enabled)
        }

        function test_keys_data() {
            return [
                { tag: "right, live with window", values: { isLive: true, hasLiveWindow: true, windowUpper: 60 }, key: Qt.Key_Right, modifiers: Qt.NoModifier, calls: ["goLive"] },
                { tag: "right, on demand", values: { duration: 60 }, key: Qt.Key_Right, modifiers: Qt.NoModifier, calls: ["skip 10"] },
                { tag: "left, on demand", values: { duration: 60 }, key: Qt.Key_Left, modifiers: Qt.NoModifier, calls: ["skip -10"] },
                { tag: "right, live without window", values: { isLive: true }, key: Qt.Key_Right, modifiers: Qt.NoModifier, calls: [] },
                { tag: "space", values: { isLive: true }, key: Qt.Key_Space, modifiers: Qt.NoModifier, calls: ["playPause"] },
                { tag: "m", values: { isLive: true }, key: Qt.Key_M, modifiers: Qt.NoModifier, calls: ["mute"] },
                { tag: "ctrl left without episodes", values: { duration: 60 }, key: Qt.Key_Left, modifiers: Qt.ControlModifier, calls: [] },
                { tag: "ctrl left", values: { duration: 60, canPrevious: true }, key: Qt.Key_Left, modifiers: Qt.ControlModifier, calls: ["previous"] },
                { tag: "ctrl right", values: { duration: 60, canNext: true }, key: Qt.Key_Right, modifiers: Qt.ControlModifier, calls: ["next"] },
                { tag: "keys off", values: { duration: 60, keysEnabled: false }, key: Qt.Key_Space, modifiers: Qt.NoModifier, calls: [] },
            ]
        }
        function test_keys(data) {
            const box = make(data.values)
            keyClick(data.key, data.modifiers)
            compare(box.calls, data.calls)
        }

        function test_noKeysWhileSearchHasFocus() {
            const box = make({ duration: 60 })
            box.search.forceActiveFocus()
            verify(box.search.activeFocus)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_M)
            keyClick(Qt.Key_Right)
            compare(box.calls, [])
            compare(box.search.text, " m")
        }

        function test_controlsTakeNoFocus() {
            const box = make({ duration: 60 })
            mouseClick(child(box, "mute"))
            compare(box.calls, ["mute"])
            keyClick(Qt.Key_Space)
            compare(box.calls, ["mute", "playPause"])
        }

        function test_muteIcon() {
            const box = make({ duration: 60, muted: true, volume: 0.6 })
            compare(child(box, "mute").spec.help, "Activar el sonido")
            compare(child(box, "volumeSlider").value, 0)
            box.bar.muted = false
            compare(child(box, "volumeSlider").value, 0.6)
            box.bar.volume = 0
            compare(child(box, "mute").spec.symbol, "speaker.slash.fill")
            compare(child(box, "mute").spec.help, "Silenciar")
        }

        function test_guidePopover() {
            const box = make({ isLive: true, guia: TestGuide.key("tb1"), nombreCanal: "La 1 HD" })
            const button = child(box, "guide")
            verify(button.visible)
            mouseClick(button)
            tryVerify(() => box.bar.guidePopup.opened)
            mouseClick(root, 880, 20)
            tryVerify(() => !box.bar.guidePopup.visible)
            TestGuide.answer("tb1", [])
        }

        function test_gearMenuQuality() {
            const box = make({ isLive: true, hasLiveWindow: true, windowUpper: 60,
                               variants: [{ id: "a", height: 480, width: 854, peakBitRate: 1200000 },
                                          { id: "b", height: 720, width: 1280, peakBitRate: 2500000 },
                                          { id: "c", height: 1080, width: 1920, peakBitRate: 5200000 }],
                               chosenVariantID: "c" })
            compare(child(box, "gearBadge").text, "1080p")
            mouseClick(box.bar.gearButton)
            const menu = box.bar.gearButton.menu
            tryVerify(() => menu.opened)
            const quality = menu.menuAt(0)
            compare(quality.title, "Calidad · 1080p")
            compare(quality.itemAt(0).text, "Automática")
            verify(!quality.itemAt(0).checked)
            verify(quality.itemAt(4).checked)
            quality.itemAt(0).triggered()
            compare(box.calls, ["variant "])
            menu.close()
        }

        function test_gearMenuInspectorAndAirPlay() {
            const box = make({ duration: 60, hasFitChoice: true, fit: "fill" })
            mouseClick(box.bar.gearButton)
            const menu = box.bar.gearButton.menu
            tryVerify(() => menu.opened)
            const fit = menu.menuAt(0)
            compare(fit.title, "Encaje de la imagen")
            verify(fit.itemAt(1).checked)
            fit.itemAt(2).triggered()
            compare(box.calls, ["fit stretch"])
            const inspector = menu.itemAt(2)
            compare(inspector.text, "Ver la salud de la señal")
            inspector.triggered()
            verify(AppStore.showInspector)
            menu.close()
            const airPlay = menu.itemAt(3)
            compare(airPlay.text, "AirPlay…")
            airPlay.triggered()
            tryVerify(() => box.bar.airPlayControl.advice.opened)
            box.bar.airPlayControl.advice.close()
            tryVerify(() => !box.bar.airPlayControl.advice.visible)
            mouseClick(box.bar.airPlayControl)
            tryVerify(() => box.bar.airPlayControl.advice.opened)
            verify(box.bar.airPlayControl.advice.contentItem.text.startsWith("Este formato no se puede enviar por AirPlay."))
            box.bar.airPlayControl.advice.close()
        }

        function test_trackNamesAsText() {
            const box = make({ duration: 60, audioTracks: [{ id: 0, name: "<b>Uno</b>" }, { id: 1, name: "Dos" }], currentAudio: 0 })
            mouseClick(box.bar.gearButton)
            const menu = box.bar.gearButton.menu
            tryVerify(() => menu.opened)
            const audio = menu.menuAt(0)
            compare(audio.title, "Audio")
            compare(audio.itemAt(0).text, "<b>Uno</b>")
            compare(audio.itemAt(0).contentItem.textFormat, Text.PlainText)
            menu.close()
        }

        function test_screenshots_data() {
            return [
                { tag: "spanish", language: "spanish" },
                { tag: "english", language: "english" },
            ]
        }
        function test_screenshots(data) {
            TestHooks.setLanguage(data.language)
            const forms = [
                { name: "ondemand", values: { duration: 754, position: 312, bufferedAhead: 60, knowsBuffer: true, isPlaying: true, stageButtons: true, hasPictureInPicture: true, canNext: true } },
                { name: "livewindow", values: { isLive: true, hasLiveWindow: true, windowLower: 0, windowUpper: 1800, position: 1620, guia: TestGuide.key("shot1"), hasReload: true, isPlaying: true, stageButtons: true, currentQuality: "720p" } },
                { name: "livenowindow", values: { isLive: true, guia: TestGuide.key("shot2"), hasReload: true, isPlaying: true, stageButtons: true } },
            ]
            TestGuide.answer("shot2", [{ id: "p1", title: "Telediario", details: "", from: -20, to: 25 },
                                       { id: "p2", title: "El tiempo", details: "", from: 25, to: 40 }])
            for (const form of forms) {
                for (const compact of [false, true]) {
                    const values = Object.assign({ compact: compact }, form.values)
                    const box = make(values)
                    box.search.visible = false
                    if (form.name === "livenowindow")
                        TestGuide.answer("shot2", [{ id: "p1", title: "Telediario", details: "", from: -20, to: 25 },
                                                   { id: "p2", title: "El tiempo", details: "", from: 25, to: 40 }])
                    shoot(box.bar, "transportbar-" + form.name + (compact ? "-compact" : "") + "-" + data.tag)
                    box.destroy()
                }
            }
            const box = make({ isLive: true, hasLiveWindow: true, windowUpper: 60, hasFitChoice: true, hasSubtitleLoader: true,
                               variants: [{ id: "a", height: 480, width: 854, peakBitRate: 1200000 },
                                          { id: "c", height: 1080, width: 1920, peakBitRate: 5200000 }],
                               chosenVariantID: "c" })
            box.height = 440
            box.search.visible = false
            box.bar.anchors.bottom = undefined
            box.bar.y = 0
            mouseClick(box.bar.gearButton)
            tryVerify(() => box.bar.gearButton.menu.opened)
            shoot(root, "transportbar-gearmenu-" + data.tag)
            box.bar.gearButton.menu.close()
        }
    }
}
