import QtQuick
import Nabrio

// The content of the settings window; the settings themselves come later.
Item {
    objectName: "settingsView"

    Text {
        id: heading
        x: 24
        y: 24
        text: qsTr("Ajustes")
        font.pixelSize: 22
        font.weight: Font.Bold
        color: Colors.primary
    }

    TMDBKeySection {
        objectName: "tmdbKeySection"
        x: 24
        y: heading.y + heading.height + 20
        width: Math.min(parent.width - 48, 620)
    }
}
