import QtQuick
import Nabrio

// The thin progress bar of the programme on air: a dark track with `valor` of it filled.
Rectangle {
    id: bar

    property real valor: 0

    implicitHeight: 3
    height: 3
    color: Qt.rgba(0, 0, 0, 0.5)

    Rectangle {
        objectName: "fill"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: bar.width * bar.valor
        color: Colors.accent
    }
}
