import QtQuick
import QtQuick.Layouts
import Nabrio

// A titled card of settings: the symbol and title above, the rows inside a rounded card.
// Rows are stacked without spacing; give them `Layout.fillWidth: true` (the kit's rows do).
Column {
    id: group

    property string title
    property string symbol
    default property alias content: rows.data

    spacing: 0

    Row {
        spacing: 7
        bottomPadding: 9

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: group.symbol.length > 0
            name: group.symbol
            size: 11
            color: Colors.secondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: group.title
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: Colors.secondary
        }
    }

    Rectangle {
        objectName: "settingsGroupCard"
        width: group.width
        height: rows.implicitHeight + 28
        radius: 16
        color: Colors.card
        border.color: Colors.border
        border.width: 1

        ColumnLayout {
            id: rows
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 0
        }
    }
}
