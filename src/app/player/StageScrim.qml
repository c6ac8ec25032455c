import QtQuick

// Two dark gradients that keep the top bar and the transport bar legible over any picture.
Item {
    id: scrim
    enabled: false // clicks pass through

    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 110
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.5) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 150
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.6) }
        }
    }
}
