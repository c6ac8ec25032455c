import QtQuick
import QtQuick.Controls
import Nabrio

// The loading screen of a stage: spinner, loading step, the buffer or the phases, the seconds
// spent, and after 15 s on a live channel the offer of the other live format.
Rectangle {
    id: overlay

    property string message
    property bool isLive: false
    property bool compact: false
    property real buffered: 0
    property real target: 0
    property bool showsBuffer: false
    // -1 without a phase.
    property int phase: -1
    property string phaseLabel
    property string bitrateText
    // A function, or null when there is no other format to offer.
    property var onSwitchFormat: null
    readonly property alias clock: clock

    readonly property string block: OverlayRules.loadingBlock(showsBuffer, phase, phaseLabel)

    color: Qt.rgba(0, 0, 0, 0.9)

    LoadingClock {
        id: clock
        running: overlay.visible
    }

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 10

        StageSpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            width: overlay.compact ? 24 : 40
            height: width
            running: overlay.visible
        }
        Text {
            objectName: "loadingMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width - 24)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: overlay.message
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.85)
            font.pixelSize: overlay.compact ? 11 : 12
        }
        Column {
            objectName: "bufferBlock"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: overlay.block === "buffer"
            spacing: 4
            topPadding: 2
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: OverlayRules.bufferTrackWidth()
                height: 3
                radius: 1.5
                color: Qt.rgba(1, 1, 1, 0.18)
                Rectangle {
                    objectName: "bufferFill"
                    width: OverlayRules.bufferFillWidth(overlay.buffered, overlay.target)
                    height: parent.height
                    radius: 1.5
                    color: Qt.rgba(1, 1, 1, 0.85)
                }
            }
            Text {
                objectName: "bufferText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: AppStore.languageRevision >= 0 ? OverlayRules.loadingBufferText(overlay.buffered) : ""
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.45)
                font.pixelSize: 9
                font.family: "monospace"
            }
        }
        Column {
            objectName: "phaseBlock"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: overlay.block === "phase"
            spacing: 4
            topPadding: 2
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 3
                Repeater {
                    model: 3
                    Rectangle {
                        required property int index
                        objectName: "phase" + index
                        readonly property bool lit: OverlayRules.phaseLit(index, overlay.phase)
                        width: 48
                        height: 3
                        radius: 1.5
                        color: Qt.rgba(1, 1, 1, lit ? 0.85 : 0.18)
                    }
                }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: overlay.phaseLabel
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.45)
                font.pixelSize: 9
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Text {
                objectName: "elapsedText"
                visible: text.length > 0
                text: OverlayRules.elapsedText(clock.elapsed)
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.5)
                font.pixelSize: 10
                font.family: "monospace"
            }
            Text {
                objectName: "loadingBitrate"
                visible: OverlayRules.showsBitrate(overlay.bitrateText, overlay.buffered)
                text: overlay.bitrateText
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.5)
                font.pixelSize: 10
                font.family: "monospace"
            }
        }
        Column {
            objectName: "slowHint"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 24
            visible: OverlayRules.showsSlowHint(clock.elapsed, overlay.isLive, typeof overlay.onSwitchFormat === "function")
            spacing: 7
            topPadding: 4
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("El proveedor está tardando en abrir el canal.")
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: overlay.compact ? 10 : 11
            }
            Button {
                objectName: "switchFormatButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Probar el otro formato")
                font.pixelSize: 11
                onClicked: overlay.onSwitchFormat()
            }
        }
    }
}
