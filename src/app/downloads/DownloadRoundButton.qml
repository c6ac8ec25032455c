import QtQuick
import QtQuick.Controls
import Nabrio

// A round icon button of the downloads views: a bold symbol on a faint circle, its help text
// both tooltip and accessible name.
AbstractButton {
    id: button

    property string symbol
    property string help

    implicitWidth: 32
    implicitHeight: 32
    hoverEnabled: true
    Accessible.name: button.help
    ToolTip.visible: hovered && help.length > 0
    ToolTip.delay: ToolTips.delay
    ToolTip.text: help

    background: Rectangle {
        radius: width / 2
        color: Qt.alpha(Colors.primary, button.pressed ? 0.18 : 0.09)
    }
    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            name: button.symbol
            size: 12
            color: Colors.primary
        }
    }
}
