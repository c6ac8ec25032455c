import QtQuick
import QtTest
import Nabrio
import NabrioTest

// The player panels as the stages show them: the stream inspector, its speed row, the failure
// view, the VLC installation panel and the signal meter.
Item {
    id: root
    width: 900
    height: 900

    Component {
        id: inspectorComponent
        Rectangle {
            property alias inspector: inspector
            width: 300
            height: 880
            color: Colors.sidebar
            StreamInspector {
                id: inspector
                anchors.fill: parent
                engineLabel: "GStreamer"
            }
        }
    }

    Component {
        id: failureComponent
        Rectangle {
            property alias view: view
            width: 560
            height: 720
            color: Colors.backgroundBottom
            FailureView {
                id: view
                anchors.fill: parent
            }
        }
    }

    Component {
        id: installComponent
        Rectangle {
            property alias view: view
            width: 560
            height: 620
            color: Colors.backgroundBottom
            InstallVLCView {
                id: view
                anchors.fill: parent
                url: "http://panel.example/movie/u/p/1.MKV"
            }
        }
    }

    Component {
        id: meterComponent
        Rectangle {
            width: 40
            height: 28
            color: Colors.card
            property alias meter: meter
            SignalMeter {
                id: meter
                anchors.centerIn: parent
            }
        }
    }

    TestCase {
        name: "PlayerPanels"
        when: windowShown

        function cleanup() {
            TestHooks.setLanguage("system")
            AppStore.nerdStats = false
            AppStore.theater = false
        }

        function shoot(item, name) {
            const path = Screenshots.fileFor(name)
            if (path === "")
                return
            waitForRendering(item)
            grabImage(item).save(path)
        }

        function rowValue(item, label) {
            const found = findRow(item, label)
            return found ? found.value : undefined
        }
        function findRow(item, label) {
            if (item.label !== undefined && item.value !== undefined && item.tone !== undefined && item.label === label && item.visible)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const hit = findRow(item.children[i], label)
                if (hit)
                    return hit
            }
            if (item.contentItem && item.contentItem !== item) {
                const hit = findRow(item.contentItem, label)
                if (hit)
                    return hit
            }
            return null
        }

        function playingSample() {
            return PanelSamples.stats({
                observedBitrate: 5200000, indicatedBitrate: 6000000, bufferedSeconds: 12.4, startupSeconds: 0.82,
                transferredBytes: 48000000, width: 1280, height: 720, frameRate: 25, videoCodec: "H.264",
                audioCodec: "AAC", audioChannels: 2, sampleRate: 48000, serverAddress: "127.0.0.1", quality: 4,
                playbackRate: 1.0, droppedFrames: 3
            })
        }

        function test_zeroSampleShowsMeasuring() {
            TestHooks.setLanguage("spanish")
            const backdrop = createTemporaryObject(inspectorComponent, root)
            const inspector = backdrop.inspector
            inspector.stats = PanelSamples.stats({})
            compare(findChild(inspector, "qualityWord").text, "Midiendo")
            compare(rowValue(inspector, "Fluidez"), "midiendo…")
            compare(rowValue(inspector, "Búfer"), "0.0 s")
            compare(rowValue(inspector, "Caudal declarado"), undefined)
            compare(rowValue(inspector, "Resolución"), "—")
            inspector.stats = PanelSamples.stats({ bufferUnknown: true })
            compare(rowValue(inspector, "Búfer"), "—")
        }

        function test_switchWritesTheStore() {
            const backdrop = createTemporaryObject(inspectorComponent, root)
            const toggle = findChild(backdrop.inspector, "overlaySwitch")
            verify(!toggle.checked)
            mouseClick(toggle, 10, toggle.height / 2)
            verify(AppStore.nerdStats)
            AppStore.nerdStats = false
            verify(!toggle.checked)
        }

        function test_spacerAndSpeedRowBySize_data() {
            return [
                { tag: "full", compact: false, theater: false, spacer: false, speedRow: true },
                { tag: "full in theatre", compact: false, theater: true, spacer: true, speedRow: true },
                { tag: "compact in theatre", compact: true, theater: true, spacer: false, speedRow: false }
            ]
        }
        function test_spacerAndSpeedRowBySize(data) {
            AppStore.theater = data.theater
            const backdrop = createTemporaryObject(inspectorComponent, root)
            const inspector = backdrop.inspector
            inspector.compact = data.compact
            inspector.probeURL = "http://127.0.0.1:9/none.mp4"
            compare(findChild(inspector, "topSpacer").visible, data.spacer)
            compare(findChild(inspector, "serverSpeedRow").visible, data.speedRow)
        }

        function test_audioOnlyHasNoVideoSection() {
            TestHooks.setLanguage("spanish")
            const backdrop = createTemporaryObject(inspectorComponent, root)
            backdrop.inspector.stats = PanelSamples.stats({ isAudioOnly: true })
            verify(!findChild(backdrop.inspector, "videoSection").visible)
            compare(findChild(findChild(backdrop.inspector, "audioSection"), "sectionTitle").text, "AUDIO (RADIO)")
        }

        function test_newSampleKeepsAMeasurement() {
            TestHooks.setLanguage("english")
            const backdrop = createTemporaryObject(inspectorComponent, root)
            const inspector = backdrop.inspector
            inspector.probeURL = PanelSamples.slowStreamUrl()
            const row = inspector.speedRow.row
            const button = findChild(inspector, "measureButton")
            compare(button.text, "Measure the server")
            mouseClick(button, 5, button.height / 2)
            verify(row.measuring)
            compare(button.text, "Midiendo…")
            verify(!button.enabled)
            inspector.stats = playingSample()
            inspector.stats = PanelSamples.stats({ observedBitrate: 1000 })
            verify(row.measuring)
            compare(inspector.speedRow.row, row)
            tryVerify(function() { return row.hasResult }, 15000)
            verify(findChild(inspector, "verdictText").visible)
            verify(!findChild(inspector, "pauseHint").visible)
        }

        function test_longValueStaysOnOneLine() {
            TestHooks.setLanguage("spanish")
            const backdrop = createTemporaryObject(inspectorComponent, root)
            backdrop.inspector.stats = PanelSamples.stats({ serverAddress: "a".repeat(2000) })
            const row = findRow(backdrop.inspector, "Servidor")
            verify(row !== null)
            const value = findChild(row, "metricValue")
            verify(value.width <= row.width)
            verify(value.height < 30)
        }

        function test_failureMarkupIsText() {
            const backdrop = createTemporaryObject(failureComponent, root)
            backdrop.view.failure = PanelSamples.failure({
                headline: "<b>negrita</b>", summary: "<img src=\"http://x/y.png\">",
                technical: { "1. Servidor": "<i>x</i>" }
            })
            const headline = findChild(backdrop.view, "failureHeadline")
            compare(headline.text, "<b>negrita</b>")
            compare(headline.textFormat, Text.PlainText)
            compare(findChild(backdrop.view, "failureSummary").textFormat, Text.PlainText)
        }

        function test_failureButtons_data() {
            return [
                { tag: "full, can switch, action", compact: false, canSwitch: true, action: true, format: true, details: true },
                { tag: "full, can switch, no action", compact: false, canSwitch: true, action: false, format: false, details: true },
                { tag: "compact, cannot switch", compact: true, canSwitch: false, action: true, format: false, details: false },
                { tag: "compact, can switch, action", compact: true, canSwitch: true, action: true, format: true, details: false }
            ]
        }
        function test_failureButtons(data) {
            const backdrop = createTemporaryObject(failureComponent, root)
            const view = backdrop.view
            view.compact = data.compact
            view.canOfferSwitchFormat = data.action
            view.failure = PanelSamples.failure({ headline: "H", summary: "S", suggestions: ["Uno"], canSwitchFormat: data.canSwitch })
            verify(findChild(view, "retryButton").visible)
            compare(findChild(view, "switchFormatButton").visible, data.format)
            compare(findChild(view, "detailsButton").visible, data.details)
            compare(findChild(view, "suggestionsBox").visible, !data.compact)
        }

        function test_failureDetailsAndCopy() {
            TestHooks.setLanguage("spanish")
            const backdrop = createTemporaryObject(failureComponent, root)
            const view = backdrop.view
            const retry = signalSpy.createObject(view, { target: view, signalName: "retryRequested" })
            view.failure = PanelSamples.failure({ headline: "H", summary: "S", technical: { "10. Error del motor": "fallo" } })
            const details = findChild(view, "detailsButton")
            compare(details.text, "Detalles técnicos")
            verify(!findChild(view, "technicalSection").visible)
            mouseClick(details, 5, details.height / 2)
            compare(details.text, "Ocultar detalles")
            verify(findChild(view, "technicalSection").visible)
            PanelSamples.setClipboardText("antes")
            const copy = findChild(view, "copyReportButton")
            mouseClick(copy, 5, copy.height / 2)
            mouseClick(copy, 5, copy.height / 2)
            compare(PanelSamples.clipboardText(), "Nabrio IPTV Player — informe de error\nH\nS\n\nError del motor: fallo")
            const retryButton = findChild(view, "retryButton")
            mouseClick(retryButton, 5, retryButton.height / 2)
            compare(retry.count, 1)
        }

        function test_installCompactHasNoSteps() {
            const backdrop = createTemporaryObject(installComponent, root)
            verify(findChild(backdrop.view, "installSteps").visible)
            backdrop.view.compact = true
            verify(!findChild(backdrop.view, "installSteps").visible)
        }

        function test_installCopyButton() {
            const backdrop = createTemporaryObject(installComponent, root)
            const copy = findChild(backdrop.view, "copyCommandButton")
            PanelSamples.setClipboardText("antes")
            mouseClick(copy, 5, copy.height / 2)
            mouseClick(copy, 5, copy.height / 2)
            compare(PanelSamples.clipboardText(), "sudo apt-get install libvlc5 libvlc-bin vlc-plugin-base")
        }

        function test_meterLightsBars() {
            const backdrop = createTemporaryObject(meterComponent, root)
            backdrop.meter.quality = 2
            verify(findChild(backdrop.meter, "signalBar2").lit)
            verify(!findChild(backdrop.meter, "signalBar3").lit)
        }

        function test_screenshots_data() {
            return [{ tag: "es", language: "spanish" }, { tag: "en", language: "english" }]
        }
        function test_screenshots(data) {
            TestHooks.setLanguage(data.language)
            const inspectorShot = createTemporaryObject(inspectorComponent, root)
            inspectorShot.inspector.stats = PanelSamples.stats({})
            inspectorShot.inspector.probeURL = "http://127.0.0.1:9/movie.mp4"
            shoot(inspectorShot, "inspector-full-zero-" + data.tag)
            inspectorShot.inspector.stats = playingSample()
            shoot(inspectorShot, "inspector-full-playing-" + data.tag)
            inspectorShot.inspector.compact = true
            shoot(inspectorShot, "inspector-compact-playing-" + data.tag)
            inspectorShot.inspector.stats = PanelSamples.stats({})
            shoot(inspectorShot, "inspector-compact-zero-" + data.tag)

            const failureShot = createTemporaryObject(failureComponent, root)
            failureShot.view.canOfferSwitchFormat = true
            failureShot.view.failure = PanelSamples.failure({
                headline: "El canal no respondió", summary: "El servidor tardó demasiado en enviar la emisión.",
                suggestions: ["Prueba a cambiar de formato.", "Revisa tu conexión."], canSwitchFormat: true,
                technical: { "1. Dirección": "http://panel.example/live/***/***/1001.m3u8", "2. Estado HTTP": "404 Not Found", "10. Error del motor": "GStreamer: Not Found" }
            })
            failureShot.view.viewModel.showTechnical = true
            wait(300) // the section fades in
            shoot(failureShot, "failure-view-details-" + data.tag)

            const installShot = createTemporaryObject(installComponent, root)
            shoot(installShot, "install-vlc-full-" + data.tag)
            installShot.view.compact = true
            installShot.height = 260
            shoot(installShot, "install-vlc-compact-" + data.tag)

            for (let quality = 0; quality <= 4; ++quality) {
                const meterShot = createTemporaryObject(meterComponent, root)
                meterShot.meter.quality = quality
                shoot(meterShot, "signal-meter-" + quality + "-" + data.tag)
            }
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
