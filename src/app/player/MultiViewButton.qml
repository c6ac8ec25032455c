import QtQuick
import QtQuick.Controls
import Nabrio

// One toggle of the multi-view toolbar: a symbol in a small rounded box, accent when on.
AbstractButton {
    id: button

    property string symbol
    property string help
    property bool on: false

    width: 24
    height: 22
    hoverEnabled: true
    ToolTip.visible: hovered && help.length > 0
    ToolTip.delay: ToolTips.delay
    ToolTip.text: help

    background: Rectangle {
        radius: 6
        color: button.on ? Colors.accent : Colors.field
    }
    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            name: button.symbol
            color: button.on ? "white" : Colors.primary
            size: 10
        }
    }
}
