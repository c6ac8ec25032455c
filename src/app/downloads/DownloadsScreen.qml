import QtQuick
import Nabrio

// The downloads section; the list of downloads comes later.
Item {
    objectName: "downloadsScreen"

    Text {
        x: 24
        text: qsTr("Descargas")
        font.pixelSize: 22
        font.weight: Font.Bold
        color: Colors.primary
    }
}
