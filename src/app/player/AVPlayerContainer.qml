import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtMultimedia
import Nabrio

// The platform player's picture with, on request, its own control strip: play and pause, the
// position of an on-demand title and the volume.
Rectangle {
    id: root

    // Either engine's controller; QML reads only what both publish.
    property var controller
    property bool showControls: false
    readonly property alias host: host

    color: "black"

    VideoOutput {
        id: output
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit
    }

    VideoHost {
        id: host
        anchors.fill: parent
        controller: root.controller
        videoSink: output.videoSink
    }

    // The strip: play and pause, the position of an on-demand title and the volume; always shown.
    Rectangle {
        id: strip
        objectName: "platformStrip"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 56
        visible: root.showControls
        color: "#cc1c1c1e"

        Row {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 14
            spacing: 14

            Rectangle {
                objectName: "platformStripPlayPause"
                width: 32
                height: 32
                radius: 16
                color: "#33ffffff"

                SymbolIcon {
                    anchors.centerIn: parent
                    name: root.controller && root.controller.isPlaying ? "pause.fill" : "play.fill"
                    color: "white"
                    size: 14
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: host.togglePlayback()
                }
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.controller !== undefined && root.controller !== null && root.controller.duration > 0
                text: root.controller ? StageChromeRules.clockText(root.controller.position, root.controller.duration) : ""
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 12
                font.family: "monospace"
            }
        }

        Slider {
            objectName: "platformStripVolume"
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: 14
            width: Math.min(140, strip.width / 3)
            from: 0
            to: 1
            value: root.controller ? (root.controller.muted ? 0 : root.controller.volume) : 1
            onMoved: if (root.controller) root.controller.volume = value
        }
    }
}
