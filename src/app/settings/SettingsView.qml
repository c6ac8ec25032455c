import QtQuick
import Nabrio

// The content of the settings window: the settings page over the background gradient.
Rectangle {
    id: view
    objectName: "settingsView"

    readonly property alias page: page
    property bool shown: true

    gradient: Gradient {
        GradientStop { position: 0; color: Colors.backgroundTop }
        GradientStop { position: 1; color: Colors.backgroundBottom }
    }

    SettingsPage {
        id: page
        anchors.fill: parent
        shown: view.shown
    }
}
