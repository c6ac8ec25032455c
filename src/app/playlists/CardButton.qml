import QtQuick
import QtQuick.Controls
import Nabrio

// The small button of the playlist cards: a symbol and an optional title on a rounded field,
// red when destructive; its tooltip is `help`, or the title.
AbstractButton {
    id: button

    property string title
    property string symbol
    property string help
    property bool destructive: false

    readonly property color tone: destructive ? Colors.red : Colors.primary

    leftPadding: title.length > 0 ? 11 : 9
    rightPadding: leftPadding
    topPadding: 8
    bottomPadding: 8
    hoverEnabled: true
    opacity: enabled ? 1 : 0.5
    focusPolicy: Qt.NoFocus

    Accessible.name: help.length > 0 ? help : title
    ToolTip.visible: hovered && (help.length > 0 || title.length > 0)
    ToolTip.delay: ToolTips.delay
    ToolTip.text: help.length > 0 ? help : title

    background: Rectangle {
        radius: 8
        color: button.hovered ? Colors.cardHover : Colors.field
    }

    contentItem: Row {
        spacing: 5

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: button.symbol
            size: 11
            color: button.tone
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.title.length > 0
            text: button.title
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Medium
            color: button.tone
        }
    }
}
