import QtQuick
import QtQuick.Controls
import Nabrio

// The live statistics of what a stage plays: signal, video, audio and connection, the switch of
// the statistics overlay and, in the full panel with a stream address, the server speed test.
// A new sample replaces `stats`; the speed row stays in place and keeps its measurement.
ScrollView {
    id: inspector

    property var stats // a StreamStats from the engine
    property bool isLive: false
    property string engineLabel
    property bool compact: false
    property url probeURL
    property string probeUserAgent
    property real requiredMbps: 0
    property real durationSeconds: 0
    readonly property alias inspectorModel: facts
    readonly property alias speedRow: speedRow

    contentWidth: availableWidth
    clip: true
    ScrollBar.vertical.policy: ScrollBar.AsNeeded

    StreamInspectorModel {
        id: facts
        sample: inspector.stats
        isLive: inspector.isLive
        engineLabel: inspector.engineLabel
        compact: inspector.compact
        theater: AppStore.theater
        fullScreen: AppStore.isFullScreen
        hasProbe: inspector.probeURL != ""
        languageRevision: AppStore.languageRevision
    }

    Column {
        id: content
        x: facts.padding
        y: facts.padding
        width: inspector.availableWidth - 2 * facts.padding
        spacing: facts.blockSpacing
        bottomPadding: facts.padding

        Item {
            objectName: "topSpacer"
            visible: facts.showsTopSpacer
            width: 1
            height: 34
        }

        Item {
            width: content.width
            implicitHeight: overlaySwitch.implicitHeight
            height: implicitHeight
            Switch {
                id: overlaySwitch
                objectName: "overlaySwitch"
                anchors.left: parent.left
                padding: 0
                checked: AppStore.nerdStats
                text: qsTr("Estadísticas sobre el vídeo")
                font.pixelSize: 11
                scale: 0.8
                transformOrigin: Item.Left
                onToggled: AppStore.nerdStats = checked
                ToolTip.visible: hovered
                ToolTip.delay: ToolTips.delay
                ToolTip.text: qsTr("Muestra las cifras en una caja encima de la imagen")
            }
        }

        Rectangle {
            width: content.width
            height: 1
            color: Colors.separator
        }

        InspectorSection {
            objectName: "signalSection"
            width: content.width
            title: facts.signalTitle

            Row {
                spacing: 10
                SignalMeter {
                    objectName: "inspectorMeter"
                    anchors.verticalCenter: parent.verticalCenter
                    quality: facts.quality
                }
                Text {
                    objectName: "qualityWord"
                    anchors.verticalCenter: parent.verticalCenter
                    text: facts.qualityTitle
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: PanelTones.color(facts.qualityTone, Colors.isDark)
                }
            }
            Repeater {
                model: facts.signalRows
                MetricRow {
                    required property var modelData
                    label: modelData.label
                    value: modelData.value
                    tone: modelData.tone
                }
            }
        }

        InspectorSection {
            objectName: "videoSection"
            visible: facts.showsVideo
            width: content.width
            title: facts.videoTitle
            Repeater {
                model: facts.videoRows
                MetricRow {
                    required property var modelData
                    label: modelData.label
                    value: modelData.value
                    tone: modelData.tone
                }
            }
        }

        InspectorSection {
            objectName: "audioSection"
            width: content.width
            title: facts.audioTitle
            Repeater {
                model: facts.audioRows
                MetricRow {
                    required property var modelData
                    label: modelData.label
                    value: modelData.value
                    tone: modelData.tone
                }
            }
        }

        InspectorSection {
            objectName: "connectionSection"
            width: content.width
            title: facts.connectionTitle

            ServerSpeedRow {
                id: speedRow
                objectName: "serverSpeedRow"
                visible: facts.showsSpeedRow
                width: content.width
                url: facts.showsSpeedRow ? inspector.probeURL : ""
                userAgent: inspector.probeUserAgent
                requiredMbps: inspector.requiredMbps
                durationSeconds: inspector.durationSeconds
            }
            Repeater {
                model: facts.connectionRows
                MetricRow {
                    required property var modelData
                    label: modelData.label
                    value: modelData.value
                    tone: modelData.tone
                }
            }
        }
    }
}
