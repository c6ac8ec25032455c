import QtQuick
import Nabrio

// A system symbol by name, tinted with one colour, in a square of `size` pixels.
Item {
    id: icon

    property string name
    property color color: Colors.primary
    property real size: 16

    implicitWidth: size
    implicitHeight: size

    Image {
        anchors.fill: parent
        visible: icon.name.length > 0
        source: icon.name.length > 0
            ? "image://symbol/" + encodeURIComponent(icon.name) + "?color=" + encodeURIComponent(icon.color.toString())
            : ""
        sourceSize: Qt.size(Math.max(1, Math.ceil(icon.width)), Math.max(1, Math.ceil(icon.height)))
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}
