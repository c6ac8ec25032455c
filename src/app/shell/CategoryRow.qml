import QtQuick
import QtQuick.Controls
import Nabrio

// One row of the category sidebar: symbol (for "Todo"), name, and the count when above zero.
Item {
    id: row

    property string title
    property string symbol
    // The count as shown; empty for none.
    property string countText
    property bool isSelected: false

    signal activated()

    readonly property color tint: isSelected ? "white" : Colors.primary

    implicitHeight: content.implicitHeight + 12
    implicitWidth: content.implicitWidth + 18

    Accessible.role: Accessible.Button
    Accessible.name: title

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: row.isSelected ? Colors.accent
             : hover.hovered ? Qt.rgba(Colors.primary.r, Colors.primary.g, Colors.primary.b, 0.07)
             : "transparent"
    }

    Row {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 9
        anchors.rightMargin: 9
        anchors.verticalCenter: parent.verticalCenter
        spacing: 7

        Item {
            visible: row.symbol.length > 0
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 14
            implicitHeight: 10
            SymbolIcon {
                anchors.centerIn: parent
                name: row.symbol
                size: 10
                color: row.tint
            }
        }
        Text {
            id: titleText
            objectName: "categoryTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - (row.symbol.length > 0 ? 21 : 0) - (count.visible ? count.implicitWidth + 12 : 0)
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            font.weight: row.isSelected ? Font.Medium : Font.Normal
            color: row.tint
        }
        Text {
            id: count
            anchors.verticalCenter: parent.verticalCenter
            visible: row.countText.length > 0
            text: row.countText
            font.pixelSize: 9
            color: row.isSelected ? "white" : Colors.secondary
            opacity: 0.8
        }
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: row.activated()
    }

    ToolTip.visible: hover.hovered
    ToolTip.delay: ToolTips.delay
    ToolTip.text: title
}
