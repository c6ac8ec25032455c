import QtQuick
import QtQuick.Controls
import Nabrio

// One icon button of the transport bar: a symbol framed (size + 12) × (size + 8), its help as the
// tooltip. Takes no keyboard focus, so the player's keys stay with the bar.
AbstractButton {
    id: button

    // Kind -> { symbol, help, size } as the bar's model gives it; undefined hides the button.
    property var spec
    property color tint: Colors.isDark ? "white" : Colors.primary

    readonly property real symbolSize: spec ? spec.size : 12

    visible: spec !== undefined
    focusPolicy: Qt.NoFocus
    implicitWidth: symbolSize + 12
    implicitHeight: symbolSize + 8
    hoverEnabled: true

    ToolTip.visible: hovered && spec !== undefined && spec.help.length > 0
    ToolTip.delay: ToolTips.delay
    ToolTip.text: spec ? spec.help : ""

    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            name: button.spec ? button.spec.symbol : ""
            size: button.symbolSize
            color: button.tint
            opacity: button.pressed ? 0.6 : 1
        }
    }
    background: Item { }
}
