import QtQuick
import QtQuick.Window
import Nabrio

// The settings window (Ctrl+,).
Window {
    id: settingsWindow
    objectName: "settingsWindow"
    title: qsTr("Ajustes")
    width: 720
    height: 520
    color: Colors.backgroundTop

    SettingsView {
        anchors.fill: parent
    }
}
