import QtQuick
import Nabrio

// The look of one top-bar tab: symbol, title (only the selected item shows it in the compact
// row), badge and, for a menu, a chevron, on a rounded highlight.
Item {
    id: label

    property string title
    property string symbol
    property bool selected: false
    property bool compact: false
    // The badge's text; empty shows no badge.
    property string badge
    property bool chevron: false
    property bool hovering: false

    readonly property color tint: selected ? Colors.primary : Colors.secondary
    readonly property bool showsTitle: !compact || selected

    implicitWidth: row.implicitWidth + 2 * (compact ? 11 : 13)
    implicitHeight: 36

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: label.selected ? Qt.rgba(Colors.primary.r, Colors.primary.g, Colors.primary.b, 0.12)
             : label.hovering ? Qt.rgba(Colors.primary.r, Colors.primary.g, Colors.primary.b, 0.06)
             : "transparent"
        Behavior on color { ColorAnimation { duration: 200 } }
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 7
        clip: true

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: label.symbol
            size: 14
            color: label.tint
        }
        Text {
            objectName: "navTabTitle"
            anchors.verticalCenter: parent.verticalCenter
            visible: label.showsTitle
            text: label.title
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: label.selected ? Font.DemiBold : Font.Medium
            color: label.tint
            opacity: label.showsTitle ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
        }
        Rectangle {
            objectName: "navTabBadge"
            anchors.verticalCenter: parent.verticalCenter
            visible: label.badge.length > 0
            implicitWidth: Math.max(17, badgeText.implicitWidth + 10)
            implicitHeight: 17
            radius: height / 2
            color: Colors.accent

            Text {
                id: badgeText
                anchors.centerIn: parent
                text: label.badge
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.bold: true
                color: "white"
            }
        }
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: label.chevron
            name: "chevron.down"
            size: 8.5
            color: label.tint
            opacity: 0.7
        }
    }
}
