import QtQuick
import QtQuick.Window
import Nabrio

// The mini player's floating panel: the engine's own surface, moved here from the stage, with the
// controls over it. A tool window without a frame that stays on top and never takes the focus;
// the program moves and sizes it.
Window {
    id: window

    property MiniPlayerPanelModel panel
    // The engine's video surface and the panel's own container around it.
    property var surface
    property var container

    objectName: "miniPlayerPanel"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.WindowDoesNotAcceptFocus
    color: "transparent"
    minimumWidth: 240
    minimumHeight: 135

    Rectangle {
        objectName: "miniPlayerBody"
        anchors.fill: parent
        radius: 10
        color: "black"
        clip: true

        VLCSurface {
            objectName: "miniPlayerSurface"
            anchors.fill: parent
            surface: window.surface
            container: window.container
        }

        MiniPlayerControls {
            objectName: "miniPlayerControls"
            anchors.fill: parent
            panel: window.panel
            onSystemMoveRequested: window.startSystemMove()
        }

        // The panel has no frame: its corner hands a resize to the window system, and the height then
        // follows the width at the video's ratio.
        MouseArea {
            objectName: "miniPlayerResizeGrip"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: 16
            height: 16
            cursorShape: Qt.SizeFDiagCursor
            onPressed: window.startSystemResize(Qt.RightEdge | Qt.BottomEdge)
        }
    }
}
