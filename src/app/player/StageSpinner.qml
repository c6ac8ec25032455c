import QtQuick

// A white spinning ring of dots for the stage's dark overlays.
Item {
    id: spinner

    property bool running: visible

    implicitWidth: 32
    implicitHeight: 32

    Item {
        id: ring
        anchors.fill: parent
        Repeater {
            model: 8
            Rectangle {
                required property int index
                readonly property real angle: index * Math.PI / 4
                width: spinner.width * 0.16
                height: width
                radius: width / 2
                color: "white"
                opacity: 0.25 + 0.75 * index / 7
                x: spinner.width / 2 + Math.cos(angle) * (spinner.width / 2 - width / 2) - width / 2
                y: spinner.height / 2 + Math.sin(angle) * (spinner.height / 2 - width / 2) - height / 2
            }
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: spinner.running
        }
    }
}
