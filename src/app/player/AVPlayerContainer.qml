import QtQuick
import QtQuick.Window
import QtMultimedia
import Nabrio

// The platform player's picture with, on request, its own floating controls: play and pause,
// and the full-screen button.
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

    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: root.showControls
        acceptedButtons: Qt.NoButton
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        spacing: 8
        visible: root.showControls && hover.containsMouse

        Repeater {
            model: [
                { symbol: root.controller && root.controller.isPlaying ? "\u275A\u275A" : "\u25B6", action: "playback" },
                { symbol: "\u26F6", action: "fullScreen" }
            ]

            Rectangle {
                required property var modelData
                width: 32
                height: 32
                radius: 16
                color: "#99000000"

                Text {
                    anchors.centerIn: parent
                    text: modelData.symbol
                    color: "white"
                    font.pixelSize: 14
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        if (modelData.action === "playback") {
                            host.togglePlayback()
                        } else if (root.Window.window) {
                            const w = root.Window.window
                            w.visibility = w.visibility === Window.FullScreen ? Window.Windowed : Window.FullScreen
                        }
                    }
                }
            }
        }
    }
}
