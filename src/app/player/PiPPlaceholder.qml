import QtQuick
import Nabrio

// What fills a stage while its picture plays in the floating window.
Rectangle {
    color: "black"

    Column {
        anchors.centerIn: parent
        spacing: 14
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "pip"
            color: Colors.dark.secondary
            size: 54
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Reproduciendo en la ventana flotante")
            textFormat: Text.PlainText
            color: Colors.dark.secondary
            font.pixelSize: 15
            font.weight: Font.Medium
        }
    }
}
