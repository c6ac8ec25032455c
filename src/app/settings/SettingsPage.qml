import QtQuick
import Nabrio

// The settings section of the main window; the settings themselves come later.
Item {
    objectName: "settingsPage"

    Text {
        x: 24
        text: qsTr("Ajustes")
        font.pixelSize: 22
        font.weight: Font.Bold
        color: Colors.primary
    }
}
