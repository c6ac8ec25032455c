import QtQuick
import QtQuick.Controls
import Nabrio

// A round arrow of the home carousel: the circle takes the click.
AbstractButton {
    id: arrow

    property string symbol

    width: 38
    height: 38
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    padding: 0
    ToolTip.visible: hovered
    ToolTip.delay: ToolTips.delay

    background: Rectangle {
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.45)
    }
    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            name: arrow.symbol
            color: "white"
            size: 16
        }
    }
}
