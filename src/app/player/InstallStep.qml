import QtQuick
import Nabrio

// One numbered step of the VLC installation panel.
Row {
    id: step

    property int number
    property string text

    spacing: 9

    Rectangle {
        width: 16
        height: 16
        radius: 8
        color: Qt.rgba(Colors.accent.r, Colors.accent.g, Colors.accent.b, 0.2)
        Text {
            anchors.centerIn: parent
            text: step.number
            textFormat: Text.PlainText
            font.pixelSize: 10
            font.bold: true
            color: Colors.primary
        }
    }
    Text {
        width: step.width - 25
        text: step.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Colors.primary
    }
}
