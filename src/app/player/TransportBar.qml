import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nabrio

// The strip of controls at the bottom of a video stage. The stage hands it plain values and
// listens to its signals; the model decides what shows. Its keys (Space, ←, →, Ctrl+←, Ctrl+→, M)
// exist only while their button is in the bar and never act while a text field has the focus.
Rectangle {
    id: bar

    // What the stage hands in.
    property bool isLive: false
    property var guia
    property string nombreCanal
    property bool isPlaying: false
    property real position: 0
    property real duration: 0
    property real volume: 1
    property bool muted: false
    property bool canPrevious: false
    property bool canNext: false
    property string previousTitle
    property string nextTitle
    property bool hasLiveWindow: false
    property real windowLower: 0
    property real windowUpper: 0
    property bool atLiveEdge: false
    property bool compact: false
    property bool stageButtons: false
    property bool hasReload: false
    property bool hasPictureInPicture: false
    property bool pictureInPictureActive: false
    property real bufferedAhead: 0
    property bool knowsBuffer: false
    property var variants: []
    property string chosenVariantID
    property string currentQuality
    property var audioTracks: []
    property var subtitleTracks: []
    property int currentAudio: -1
    property int currentSubtitle: -1
    property bool hasSubtitleLoader: false
    property bool hasFitChoice: false
    property string fit: "fit"
    // Off for every bar but the active one (multi-view) so that one bar owns the keys.
    property bool keysEnabled: true
    // The wait between the menu's "AirPlay…" and the popover, so that the menu has closed.
    property int airPlayDelay: 150

    readonly property TransportBarModel model: model
    readonly property bool scrubbing: model.scrubbing
    readonly property bool textHasFocus: model.isTextEntry(bar.Window.activeFocusItem)
    readonly property alias guidePopup: guidePopup
    readonly property alias gearButton: gearButton
    readonly property alias airPlayControl: airPlay

    signal playPause()
    signal seek(real time)
    signal skip(real seconds)
    signal toggleMute()
    signal volumeRequested(real value)
    signal goLive()
    signal previous()
    signal next()
    signal reload()
    signal pictureInPicture()
    signal interacting(bool active)
    signal variantChosen(string id)
    signal audioChosen(int id)
    signal subtitleChosen(int id)
    signal subtitleFileRequested()
    signal fitChosen(string fit)

    implicitHeight: row.implicitHeight + 2 * (compact ? 7 : 9)
    color: Colors.isDark ? Qt.rgba(0.12, 0.12, 0.13, 0.82) : Qt.rgba(0.97, 0.97, 0.97, 0.86)

    TransportBarModel {
        id: model
        isLive: bar.isLive
        hasGuide: bar.guia !== undefined && bar.guia !== null
        isPlaying: bar.isPlaying
        position: bar.position
        duration: bar.duration
        volume: bar.volume
        muted: bar.muted
        canPrevious: bar.canPrevious
        canNext: bar.canNext
        previousTitle: bar.previousTitle
        nextTitle: bar.nextTitle
        hasLiveWindow: bar.hasLiveWindow
        windowLower: bar.windowLower
        windowUpper: bar.windowUpper
        atLiveEdge: bar.atLiveEdge
        compact: bar.compact
        stageButtons: bar.stageButtons
        hasReload: bar.hasReload
        hasPictureInPicture: bar.hasPictureInPicture
        pictureInPictureActive: bar.pictureInPictureActive
        bufferedAhead: bar.bufferedAhead
        knowsBuffer: bar.knowsBuffer
        variants: bar.variants
        chosenVariantID: bar.chosenVariantID
        currentQuality: bar.currentQuality
        audioTracks: bar.audioTracks
        subtitleTracks: bar.subtitleTracks
        currentAudio: bar.currentAudio
        currentSubtitle: bar.currentSubtitle
        hasSubtitleLoader: bar.hasSubtitleLoader
        hasFitChoice: bar.hasFitChoice
        fit: bar.fit
        theater: AppStore.theater
        fullScreen: AppStore.isFullScreen
        showInspector: AppStore.showInspector
        languageRevision: AppStore.languageRevision

        onPlayPauseRequested: bar.playPause()
        onSkipRequested: seconds => bar.skip(seconds)
        onGoLiveRequested: bar.goLive()
        onPreviousRequested: bar.previous()
        onNextRequested: bar.next()
        onMuteToggleRequested: bar.toggleMute()
        onGuideToggleRequested: guidePopup.visible ? guidePopup.close() : guidePopup.open()
        onReloadRequested: bar.reload()
        onAirPlayRequested: airPlay.request()
        onPictureInPictureRequested: bar.pictureInPicture()
        onTheaterToggleRequested: AppStore.toggleTheater()
        onFullScreenToggleRequested: model.toggleFullScreen()
        onInteracting: active => bar.interacting(active)
        onVariantChosen: id => bar.variantChosen(id)
        onAudioChosen: id => bar.audioChosen(id)
        onSubtitleChosen: id => bar.subtitleChosen(id)
        onSubtitleFileRequested: bar.subtitleFileRequested()
        onFitChosen: fit => bar.fitChosen(fit)
        onInspectorToggleRequested: AppStore.showInspector = !AppStore.showInspector
        airPlayDelay: bar.airPlayDelay
        onAirPlayMenuRequested: airPlay.request()
    }

    // The keys, each bound to its button through the model.
    Shortcut {
        sequence: "Space"
        enabled: bar.keysEnabled && !bar.textHasFocus && model.keyMap["space"] === true
        onActivated: model.activateKey("space")
    }
    Shortcut {
        sequence: "Left"
        enabled: bar.keysEnabled && !bar.textHasFocus && model.keyMap["left"] === true
        onActivated: model.activateKey("left")
    }
    Shortcut {
        sequence: "Right"
        enabled: bar.keysEnabled && !bar.textHasFocus && model.keyMap["right"] === true
        onActivated: model.activateKey("right")
    }
    Shortcut {
        sequence: "Ctrl+Left"
        enabled: bar.keysEnabled && !bar.textHasFocus && model.keyMap["ctrlLeft"] === true
        onActivated: model.activateKey("ctrlLeft")
    }
    Shortcut {
        sequence: "Ctrl+Right"
        enabled: bar.keysEnabled && !bar.textHasFocus && model.keyMap["ctrlRight"] === true
        onActivated: model.activateKey("ctrlRight")
    }
    Shortcut {
        sequence: "M"
        enabled: bar.keysEnabled && !bar.textHasFocus && model.keyMap["m"] === true
        onActivated: model.activateKey("m")
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: bar.compact ? 10 : 14
        anchors.rightMargin: bar.compact ? 10 : 14
        anchors.topMargin: bar.compact ? 7 : 9
        anchors.bottomMargin: bar.compact ? 7 : 9
        spacing: bar.compact ? 8 : 12

        TransportBarButton { objectName: "previous"; spec: model.element["previous"]; onClicked: model.activate("previous") }
        TransportBarButton { objectName: "skipBack"; spec: model.element["skipBack"]; onClicked: model.activate("skipBack") }
        TransportBarButton { objectName: "playPause"; spec: model.element["playPause"]; onClicked: model.activate("playPause") }
        TransportBarButton { objectName: "goLive"; spec: model.element["goLive"]; onClicked: model.activate("goLive") }
        TransportBarButton { objectName: "skipForward"; spec: model.element["skipForward"]; onClicked: model.activate("skipForward") }
        TransportBarButton { objectName: "next"; spec: model.element["next"]; onClicked: model.activate("next") }

        // The timeline: on demand.
        RowLayout {
            objectName: "onDemandTimeline"
            visible: model.timeline === "onDemand"
            Layout.fillWidth: true
            spacing: bar.compact ? 8 : 12

            Text {
                objectName: "positionClock"
                Layout.preferredWidth: 48
                horizontalAlignment: Text.AlignRight
                text: model.positionClock
                textFormat: Text.PlainText
                font.pixelSize: 10
                color: Colors.secondary
            }
            ScrubBar {
                objectName: "scrubBar"
                Layout.fillWidth: true
                position: bar.position
                lower: model.scrubLower
                upper: model.scrubUpper
                bufferedAhead: bar.bufferedAhead
                knowsBuffer: bar.knowsBuffer
                onSeekRequested: time => bar.seek(time)
                onScrubbingToggled: dragging => model.setScrubbing(dragging)
                onPreviewed: time => model.preview(time)
            }
            Text {
                objectName: "durationClock"
                Layout.preferredWidth: 48
                horizontalAlignment: Text.AlignLeft
                text: model.durationClock
                textFormat: Text.PlainText
                font.pixelSize: 10
                color: Colors.secondary
            }
        }

        // The timeline: a live stream with a window.
        RowLayout {
            objectName: "liveTimeline"
            visible: model.timeline === "liveWindow"
            Layout.fillWidth: true
            spacing: bar.compact ? 8 : 12

            Text {
                objectName: "delayLabel"
                Layout.preferredWidth: 52
                horizontalAlignment: Text.AlignRight
                text: model.delayText
                textFormat: Text.PlainText
                font.pixelSize: 10
                color: Colors.secondary
            }
            ScrubBar {
                objectName: "liveScrubBar"
                Layout.fillWidth: true
                position: bar.position
                lower: model.scrubLower
                upper: model.scrubUpper
                bufferedAhead: bar.bufferedAhead
                knowsBuffer: bar.knowsBuffer
                onSeekRequested: time => bar.seek(time)
                onScrubbingToggled: dragging => model.setScrubbing(dragging)
                onPreviewed: time => model.preview(time)
            }
            TransportBarLivePill {
                objectName: "livePill"
                atLiveEdge: bar.atLiveEdge
                help: model.livePillHelp
                onClicked: bar.goLive()
            }
        }

        // The timeline: live without a window, or no duration known.
        RowLayout {
            objectName: "liveRow"
            visible: model.timeline === "liveNoWindow"
            Layout.fillWidth: true
            spacing: 5

            Rectangle {
                width: 5
                height: 5
                radius: 2.5
                color: Colors.red
            }
            Text {
                objectName: "liveRowText"
                text: qsTr("En directo")
                textFormat: Text.PlainText
                font.pixelSize: 10
                color: Colors.secondary
            }
            AhoraEnCanal {
                Layout.leftMargin: 6
                Layout.fillWidth: true
                clip: true
                clave: bar.guia
                compacta: bar.compact
                font.pixelSize: 10
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
        }

        TransportBarButton { objectName: "mute"; spec: model.element["mute"]; onClicked: model.activate("mute") }
        Slider {
            objectName: "volumeSlider"
            Layout.preferredWidth: bar.compact ? 54 : 70
            focusPolicy: Qt.NoFocus
            from: 0
            to: 1
            value: model.sliderValue
            onMoved: bar.volumeRequested(value)
        }
        TransportBarButton {
            id: guideButton
            objectName: "guide"
            spec: model.element["guide"]
            onClicked: model.activate("guide")

            Popup {
                id: guidePopup
                objectName: "guidePopup"
                y: guideButton.height + 4
                x: Math.round((guideButton.width - width) / 2)
                padding: 0
                closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
                background: Rectangle {
                    radius: 8
                    color: Colors.card
                    border.color: Colors.border
                }
                contentItem: GuiaCanalView {
                    clave: bar.guia
                    nombre: bar.nombreCanal
                }
            }
        }
        TransportBarButton { objectName: "reload"; spec: model.element["reload"]; onClicked: model.activate("reload") }
        GearMenuButton { id: gearButton; objectName: "gear"; model: model }
        AirPlayControl { id: airPlay; objectName: "airPlay"; spec: model.element["airPlay"] }
        TransportBarButton { objectName: "pictureInPicture"; spec: model.element["pictureInPicture"]; onClicked: model.activate("pictureInPicture") }
        TransportBarButton {
            objectName: "theater"
            spec: model.element["theater"]
            tint: AppStore.theater ? Colors.accent : (Colors.isDark ? "white" : Colors.primary)
            onClicked: model.activate("theater")
        }
        TransportBarButton { objectName: "fullScreen"; spec: model.element["fullScreen"]; onClicked: model.activate("fullScreen") }
    }
}
