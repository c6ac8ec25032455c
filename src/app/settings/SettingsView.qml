import QtQuick
import Nabrio

// The content of the settings window; the settings themselves come later.
Item {
    objectName: "settingsView"

    Text {
        x: 24
        y: 24
        text: qsTr("Ajustes")
        font.pixelSize: 22
        font.weight: Font.Bold
        color: Colors.primary
    }
}
