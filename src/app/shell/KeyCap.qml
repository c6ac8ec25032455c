import QtQuick
import Nabrio

// One key of a shortcut, drawn as a small key cap; never narrower than 22 px.
Rectangle {
    id: cap

    property string label

    implicitWidth: Math.max(22, labelText.implicitWidth + 12)
    implicitHeight: labelText.implicitHeight + 6
    baselineOffset: labelText.y + labelText.baselineOffset
    radius: 5
    color: Colors.field
    border.width: 1
    border.color: Colors.border

    Text {
        id: labelText
        anchors.centerIn: parent
        text: cap.label
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.Medium
        color: Colors.primary
    }
}
