import QtQuick
import QtQuick.Controls
import Nabrio

// "EN VIVO" on the live badge's red capsule; `compact` for cards and small bars.
Rectangle {
    id: badge

    property bool compact: false

    implicitWidth: row.implicitWidth + (compact ? 10 : 14)
    implicitHeight: row.implicitHeight + (compact ? 4 : 6)
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: Colors.liveBadge

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: badge.compact ? 4 : 5
            height: width
            radius: width / 2
            color: "white"
        }
        Text {
            // A fixed text, the same in every language.
            text: "EN VIVO"
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: badge.compact ? 8 : 9
            font.bold: true
            font.letterSpacing: 0.5
        }
    }

    HoverHandler {
        id: hover
    }
    ToolTip.visible: hover.hovered
    ToolTip.delay: ToolTips.delay
    ToolTip.text: qsTr("Emisión en directo")
}
