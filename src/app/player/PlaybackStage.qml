import QtQuick
import Nabrio

// One playback stage on either engine ("avkit" or "vlc"): the picture, the audio-only stage, the
// centre controls, the loading and failure overlays, the chrome, the transport bar, the buffering
// badge, the next-episode prompt, the statistics box and the inspectors. Every value comes from
// the stage model, which owns the engine.
Rectangle {
    id: stage

    property alias engine: model.engine
    property alias config: model.config
    property alias request: model.request
    property alias navigation: model.navigation
    readonly property alias model: model
    readonly property alias pictureArea: picture
    readonly property alias transportBar: bar

    signal needsOtherEngine()

    color: "black"

    StageModel {
        id: model
        onNeedsOtherEngine: stage.needsOtherEngine()
    }

    Row {
        anchors.fill: parent

        Item {
            id: picture
            objectName: "stagePicture"
            width: parent.width - (sideInspector.visible ? sideInspector.width + 1 : 0)
            height: parent.height
            clip: true

            HoverHandler {
                onPointChanged: if (hovered) model.pointerAt(point.scenePosition)
                onHoveredChanged: if (!hovered) model.pointerLeft()
            }

            Rectangle {
                anchors.fill: parent
                color: "black"
            }

            // The platform engine's picture.
            Loader {
                anchors.fill: parent
                active: !model.isVLC && !model.showsRadio
                sourceComponent: AVLayerContainer {
                    objectName: "stageLayer"
                    controller: model.controller
                    fit: AppStore.videoFit
                }
            }

            // libVLC's picture, also under an audio-only stream.
            Loader {
                anchors.fill: parent
                active: model.isVLC
                sourceComponent: VLCSurface {
                    objectName: "stageSurface"
                    surface: model.videoSurface
                    container: model.videoContainer
                }
            }

            PiPPlaceholder {
                anchors.fill: parent
                visible: model.pipActive
            }

            Rectangle {
                anchors.fill: parent
                color: "black"
                visible: model.showsRadio

                RadioStage {
                    objectName: "stageRadio"
                    anchors.fill: parent
                    anchors.bottomMargin: model.showsPlatformStrip ? 56 + (model.controlsShown && model.showsTransportBar ? bar.height : 0) : 0
                    title: model.title
                    logo: model.logo
                    stats: model.stats
                    isPlaying: model.isPlaying
                    compact: stage.config.compact
                }

                // Pinned to the bottom; lifted above the transport bar while that shows, so that
                // neither covers the other.
                Loader {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: model.controlsShown && model.showsTransportBar ? bar.height : 0
                    height: 56
                    active: model.showsPlatformStrip
                    sourceComponent: AVPlayerContainer {
                        objectName: "stageStrip"
                        controller: model.controller
                        showControls: true
                    }
                }
            }

            // The centre layer.
            Item {
                id: centerLayer
                objectName: "stageCenter"
                anchors.fill: parent
                visible: model.showsCenterControls

                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton
                    onClicked: model.pictureClicked()
                    onDoubleClicked: model.pictureDoubleClicked()
                }

                StageScrim {
                    anchors.fill: parent
                    opacity: model.controlsShown ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: ChromeFade.duration; easing: ChromeFade.easing } }
                }

                CenterControls {
                    anchors.centerIn: parent
                    isPlaying: model.isPlaying
                    canSkip: model.canSkip
                    compact: stage.config.compact
                    opacity: model.controlsShown && !model.isBuffering ? 1 : 0
                    scale: model.controlsShown ? 1 : 0.94
                    enabled: model.controlsShown && !model.isBuffering
                    Behavior on opacity { NumberAnimation { duration: ChromeFade.duration; easing: ChromeFade.easing } }
                    Behavior on scale { NumberAnimation { duration: ChromeFade.duration; easing: ChromeFade.easing } }
                    onPlayPause: model.centerPlayPause()
                    onSkip: seconds => model.centerSkip(seconds)
                }
            }

            LoadingOverlay {
                objectName: "stageLoading"
                anchors.fill: parent
                visible: model.loading
                message: model.loadingMessage
                isLive: model.isLive
                compact: stage.config.compact
                buffered: model.loadingBuffered
                target: model.loadingTarget
                showsBuffer: model.loadingShowsBuffer
                phase: model.loadingPhase
                phaseLabel: model.loadingPhaseLabel
                bitrateText: model.loadingBitrateText
                onSwitchFormat: model.hasSwitchFormat ? function() { model.switchFormat() } : null
            }

            Item {
                objectName: "stageFailure"
                anchors.fill: parent
                visible: model.failed

                // The regular material: the window's own background, nearly opaque.
                Rectangle {
                    anchors.fill: parent
                    color: Colors.windowBackground
                    opacity: 0.94
                }

                FailureView {
                    objectName: "stageFailureView"
                    anchors.fill: parent
                    visible: model.failure !== undefined
                    failure: model.failure
                    compact: stage.config.compact
                    canOfferSwitchFormat: model.hasSwitchFormat
                    onRetryRequested: model.retry()
                    onSwitchFormatRequested: model.switchFormat()
                }

                Column {
                    objectName: "stageDiagnosing"
                    anchors.centerIn: parent
                    spacing: 10
                    visible: model.failure === undefined

                    StageSpinner {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 20
                        height: 20
                    }

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: model.waitingText
                        textFormat: Text.PlainText
                        color: Colors.secondary
                        font.pixelSize: 11
                    }
                }
            }

            ChromeReveal {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: chrome.implicitHeight
                visible: stage.config.showsHeader
                revealed: model.controlsShown
                edge: "top"

                StageChrome {
                    id: chrome
                    objectName: "stageChrome"
                    width: parent.width
                    title: model.chromeTitle
                    subtitle: model.chromeSubtitle
                    isLive: model.isLive
                    compact: stage.config.compact
                    showMeter: model.showMeter
                    quality: model.quality
                    bitrateText: model.bitrateText
                    qualityLabel: model.qualityLabel
                    isPlayingState: model.playingState
                    position: model.position
                    duration: model.duration
                    notice: model.notice
                    engineLabel: model.engineLabel
                    isMuted: stage.config.isMuted
                    onClose: model.hasClose ? function() { model.closeStage() } : null
                }
            }

            ChromeReveal {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: bar.implicitHeight
                visible: model.showsTransportBar
                revealed: model.controlsShown
                edge: "bottom"

                TransportBar {
                    id: bar
                    objectName: "stageTransportBar"
                    width: parent.width
                    isLive: model.isLive
                    guia: model.guia
                    nombreCanal: model.title
                    isPlaying: model.isPlaying
                    position: model.position
                    duration: model.duration
                    volume: model.volume
                    muted: model.muted
                    canPrevious: model.canPrevious
                    canNext: model.canNext
                    previousTitle: model.previousTitle
                    nextTitle: model.nextBarTitle
                    hasLiveWindow: model.hasLiveWindow
                    windowLower: model.windowLower
                    windowUpper: model.windowUpper
                    atLiveEdge: model.atLiveEdge
                    compact: stage.config.compact
                    stageButtons: stage.config.stageButtons
                    hasReload: true
                    hasPictureInPicture: model.hasPictureInPicture
                    pictureInPictureActive: model.pictureInPictureActive
                    bufferedAhead: model.bufferedAhead
                    knowsBuffer: model.knowsBuffer
                    variants: model.variants
                    chosenVariantID: model.chosenVariantID
                    currentQuality: model.qualityLabel
                    audioTracks: model.audioTracks
                    subtitleTracks: model.subtitleTracks
                    currentAudio: model.currentAudio
                    currentSubtitle: model.currentSubtitle
                    hasSubtitleLoader: model.hasSubtitleLoader
                    hasFitChoice: true
                    fit: model.fit
                    onPlayPause: model.togglePlayback()
                    onSeek: time => model.seekTo(time)
                    onSkip: seconds => model.skip(seconds)
                    onToggleMute: model.toggleMute()
                    onVolumeRequested: value => model.changeVolume(value)
                    onGoLive: model.goLive()
                    onPrevious: model.previous()
                    onNext: model.next()
                    onReload: model.reload()
                    onPictureInPicture: model.togglePictureInPicture()
                    onInteracting: active => model.interacting(active)
                    onVariantChosen: id => model.selectVariant(id)
                    onAudioChosen: id => model.selectAudio(id)
                    onSubtitleChosen: id => model.selectSubtitle(id)
                    onSubtitleFileRequested: model.loadSubtitleFile()
                    onFitChosen: fit => model.selectFit(fit)
                }
            }

            BufferingBadge {
                anchors.centerIn: parent
                visible: opacity > 0
                opacity: model.showsBufferingBadge ? 1 : 0
                buffered: model.badgeBuffered
                showsBuffer: model.badgeShowsBuffer
                Behavior on opacity { NumberAnimation { duration: 200; easing: QuickFade.easing } }
            }

            NextEpisodePrompt {
                objectName: "stageNextPrompt"
                visible: model.buildsNextPrompt
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.rightMargin: 18
                anchors.bottomMargin: 74 - (model.showsNextPrompt ? 0 : 34)
                opacity: model.showsNextPrompt ? 1 : 0
                enabled: model.showsNextPrompt
                title: model.nextTitle
                secondsLeft: model.promptSeconds
                window: model.lead
                onPlayNow: model.playNextNow()
                onCancel: model.cancelNext()
                Behavior on opacity { NumberAnimation { duration: 300; easing: QuickFade.easing } }
                Behavior on anchors.bottomMargin { NumberAnimation { duration: 300; easing: QuickFade.easing } }
            }

            NerdStatsBox {
                objectName: "stageStatistics"
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.leftMargin: 14
                anchors.topMargin: model.overlayTopInset
                visible: opacity > 0
                opacity: model.showsStatistics ? 1 : 0
                lines: model.nerdRows
                onCloseRequested: model.closeStatistics()
                Behavior on opacity { NumberAnimation { duration: QuickFade.duration; easing: QuickFade.easing } }
            }

            Item {
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.topMargin: model.overlayTopInset
                anchors.bottomMargin: 44
                width: 240
                visible: model.showsCompactInspector

                Rectangle {
                    anchors.fill: parent
                    color: Colors.windowBackground
                    opacity: 0.94
                }

                StreamInspector {
                    anchors.fill: parent
                    stats: model.stats
                    isLive: model.isLive
                    engineLabel: model.engineLabel
                    compact: true
                    probeUserAgent: ""
                    requiredMbps: 0
                    durationSeconds: 0
                }
            }
        }

        Rectangle {
            width: 1
            height: parent.height
            visible: sideInspector.visible
            color: Colors.separator
        }

        Rectangle {
            id: sideInspector
            width: 290
            height: parent.height
            visible: model.showsSideInspector
            color: Colors.sidebar

            StreamInspector {
                anchors.fill: parent
                stats: model.stats
                isLive: model.isLive
                engineLabel: model.engineLabel
                compact: false
                probeURL: model.url
                probeUserAgent: model.userAgent
                requiredMbps: model.requiredMbps
                durationSeconds: model.duration
            }
        }
    }
}
