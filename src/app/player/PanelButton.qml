import QtQuick
import QtQuick.Controls
import Nabrio

// The buttons of the player panels: bordered, or filled with the accent colour (`prominent`), in
// a small or a large size; `link` draws only the text in the accent colour.
AbstractButton {
    id: button

    property string symbol
    property bool prominent: false
    property bool link: false
    property bool large: false
    property bool busy: false

    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    leftPadding: link ? 0 : (large ? 14 : 9)
    rightPadding: leftPadding
    topPadding: link ? 0 : (large ? 7 : 4)
    bottomPadding: topPadding
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: enabled ? 1 : 0.5
    Accessible.name: text

    readonly property color foreground: link ? Colors.accent : (prominent ? "white" : Colors.primary)

    contentItem: Row {
        spacing: 5
        BusyIndicator {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.busy
            running: button.busy
            width: 12
            height: 12
            padding: 0
        }
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: !button.busy && button.symbol.length > 0
            name: button.symbol
            color: button.foreground
            size: button.large ? 13 : 10
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            font.pixelSize: button.large ? 13 : 11
            color: button.foreground
        }
    }

    background: Rectangle {
        visible: !button.link
        radius: button.large ? 7 : 5
        color: button.prominent ? (button.pressed ? Qt.darker(Colors.accent, 1.2) : Colors.accent)
                                : (button.pressed ? Colors.cardHover : Colors.card)
        border.width: button.prominent ? 0 : 1
        border.color: Colors.border
    }
}
