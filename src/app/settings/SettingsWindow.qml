import QtQuick
import QtQuick.Window
import Nabrio

// The settings window (Ctrl+,): the settings page at a fixed 560 × 480. It closes when the
// system lock engages.
Window {
    id: settingsWindow
    objectName: "settingsWindow"
    title: qsTr("Ajustes")
    width: rules.width
    height: rules.height
    minimumWidth: rules.width
    maximumWidth: rules.width
    minimumHeight: rules.height
    maximumHeight: rules.height
    color: Colors.backgroundTop

    readonly property alias view: view

    SettingsWindowModel {
        id: rules
        onCloseRequested: settingsWindow.close()
    }

    SettingsView {
        id: view
        anchors.fill: parent
        shown: settingsWindow.visible
    }
}
