import QtQuick
import Nabrio

// The thin progress bar of the programme on air: a dark track with `valor` of it filled. Along
// the bottom of a rounded frame it follows the frame's corners (`cornerRadius`, `frameHeight`).
Item {
    id: bar

    property real valor: 0
    property real cornerRadius: 0
    property real frameHeight: 3
    property color trackColor: Qt.rgba(0, 0, 0, 0.5)

    implicitHeight: 3
    height: 3
    clip: true

    // The bottom strip of a rounded rectangle as tall as the frame.
    Rectangle {
        y: bar.height - bar.frameHeight
        width: bar.width
        height: Math.max(bar.frameHeight, bar.height)
        radius: bar.cornerRadius
        color: bar.trackColor
    }

    Item {
        objectName: "fill"
        width: bar.width * bar.valor
        height: bar.height
        clip: true

        Rectangle {
            y: bar.height - bar.frameHeight
            width: bar.width
            height: Math.max(bar.frameHeight, bar.height)
            radius: bar.cornerRadius
            color: Colors.accent
        }
    }
}
