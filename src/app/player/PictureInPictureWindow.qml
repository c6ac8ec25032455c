import QtQuick
import QtQuick.Window
import QtMultimedia
import Nabrio

// The floating picture-in-picture window: the same frames as the player's stage, on top of
// every other window, moved by dragging and closed with its own button.
Window {
    id: window

    property QtObject controller

    flags: Qt.Window | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: "black"
    width: 480
    height: 270
    minimumWidth: 240
    minimumHeight: 135

    VideoOutput {
        id: output
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit
    }

    VideoHost {
        anchors.fill: parent
        controller: window.controller
        videoSink: output.videoSink
    }

    MouseArea {
        id: dragArea
        anchors.fill: parent
        hoverEnabled: true
        onPressed: window.startSystemMove()
    }

    Rectangle {
        id: closeButton
        objectName: "closeButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        width: 28
        height: 28
        radius: 14
        color: closeArea.containsMouse ? "#cc000000" : "#80000000"
        visible: dragArea.containsMouse || closeArea.containsMouse

        Text {
            anchors.centerIn: parent
            text: "\u2715"
            color: "white"
            font.pixelSize: 14
        }

        MouseArea {
            id: closeArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: window.close()
        }
    }
}
