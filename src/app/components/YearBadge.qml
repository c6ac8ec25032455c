import QtQuick
import Nabrio

// A title's year on a dark rounded badge; nothing when there is no year.
Rectangle {
    id: badge

    property string year

    visible: year.length > 0
    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 6
    width: implicitWidth
    height: implicitHeight
    radius: 4
    color: Qt.rgba(0, 0, 0, 0.72)
    Accessible.name: qsTr("Año") + " " + year

    Text {
        id: label
        anchors.centerIn: parent
        text: badge.year
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 11
        font.bold: true
    }
}
