import QtQuick
import Nabrio

// The empty-state panel of the downloads views: a symbol, a heading and an explanation, centred
// on a card as wide as the column.
Rectangle {
    id: panel

    property string symbol
    property string heading
    property string explanation

    implicitHeight: content.implicitHeight + 80
    radius: 14
    color: Colors.card

    Column {
        id: content
        y: 40
        width: parent.width
        spacing: 10

        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: panel.symbol
            size: 38
            color: Colors.secondary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: panel.heading
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: Colors.primary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(420, panel.width - 40)
            text: panel.explanation
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 13
            color: Colors.secondary
        }
    }
}
