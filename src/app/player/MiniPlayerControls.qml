import QtQuick
import Nabrio

// The mini player's controls, shown while the pointer is over the panel: close at the top left,
// back into the window at the top right, and in the centre skip back, play/pause and skip forward
// (the skips only for an on-demand title of known duration). Dragging anywhere moves the panel.
Item {
    id: controls

    property MiniPlayerPanelModel panel
    // The pointer is over the panel.
    property bool visibles: hover.hovered

    signal systemMoveRequested()

    HoverHandler {
        id: hover
    }

    Rectangle {
        id: backdrop
        objectName: "miniPlayerBackdrop"
        anchors.fill: parent
        color: "black"
        opacity: controls.visibles ? 0.28 : 0
        Behavior on opacity { NumberAnimation { duration: 180; easing: QuickFade.easing } }
    }

    // The drag: positions come from the cursor on the screen, not from the gesture.
    MouseArea {
        id: dragArea
        objectName: "miniPlayerDragArea"
        anchors.fill: parent
        property bool dragging: false
        property point pressedAt
        onPressed: mouse => {
            if (controls.panel && controls.panel.systemMove) {
                controls.systemMoveRequested()
                return
            }
            dragging = false
            pressedAt = Qt.point(mouse.x, mouse.y)
        }
        onPositionChanged: mouse => {
            if (!pressed || !controls.panel || controls.panel.systemMove)
                return
            if (!dragging && Math.abs(mouse.x - pressedAt.x) < 1 && Math.abs(mouse.y - pressedAt.y) < 1)
                return
            dragging = true
            controls.panel.drag()
        }
        onReleased: {
            if (dragging && controls.panel)
                controls.panel.dragEnd()
            dragging = false
        }
    }

    Item {
        anchors.fill: parent
        visible: opacity > 0
        opacity: controls.visibles ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 180; easing: QuickFade.easing } }

        MiniPlayerButton {
            objectName: "miniPlayerClose"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.margins: 10
            symbol: "xmark"
            symbolSize: 12
            side: 28
            onClicked: if (controls.panel) controls.panel.close()
        }

        MiniPlayerButton {
            objectName: "miniPlayerReturn"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 10
            symbol: "pip.exit"
            symbolSize: 12
            side: 28
            toolTipText: qsTr("Volver a meter el vídeo en Nabrio")
            onClicked: if (controls.panel) controls.panel.giveBack()
        }

        Row {
            anchors.centerIn: parent
            spacing: 26

            MiniPlayerButton {
                objectName: "miniPlayerBack"
                anchors.verticalCenter: parent.verticalCenter
                visible: controls.panel ? controls.panel.canSkip : false
                symbol: "gobackward.10"
                symbolSize: 16
                side: 38
                onClicked: if (controls.panel) controls.panel.skip(-10)
            }
            MiniPlayerButton {
                objectName: "miniPlayerPlayPause"
                anchors.verticalCenter: parent.verticalCenter
                symbol: controls.panel && controls.panel.isPlaying ? "pause.fill" : "play.fill"
                symbolSize: 22
                side: 52
                onClicked: if (controls.panel) controls.panel.playPause()
            }
            MiniPlayerButton {
                objectName: "miniPlayerForward"
                anchors.verticalCenter: parent.verticalCenter
                visible: controls.panel ? controls.panel.canSkip : false
                symbol: "goforward.10"
                symbolSize: 16
                side: 38
                onClicked: if (controls.panel) controls.panel.skip(10)
            }
        }
    }
}
