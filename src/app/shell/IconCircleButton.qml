import QtQuick
import QtQuick.Controls
import Nabrio

// A round symbol button of the top bar. `locked` adds a small padlock; the button still runs its
// action then (whoever it calls asks for the PIN).
Item {
    id: button

    property string symbol
    property string help
    property bool prominent: false
    property bool selected: false
    property bool locked: false

    signal activated()

    readonly property bool filled: prominent || selected

    implicitWidth: 36
    implicitHeight: 36
    opacity: enabled ? 1 : 0.45

    // Only the circle takes the pointer, not the corners of its square.
    containmentMask: QtObject {
        function contains(point: point): bool {
            const dx = point.x - button.width / 2
            const dy = point.y - button.height / 2
            return dx * dx + dy * dy <= button.width * button.width / 4
        }
    }

    Accessible.role: Accessible.Button
    Accessible.name: help

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: button.filled ? Colors.accent : hover.hovered ? Colors.cardHover : Colors.field
    }
    SymbolIcon {
        anchors.centerIn: parent
        name: button.symbol
        size: 14
        color: button.filled ? "white" : Colors.primary
    }
    SymbolIcon {
        objectName: "lockBadge"
        visible: button.locked
        x: parent.width - width + 1
        y: parent.height - height + 1
        name: "lock.fill"
        size: 7
        color: Colors.secondary
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: button.activated()
    }

    ToolTip.visible: hover.hovered && help.length > 0
    ToolTip.delay: ToolTips.delay
    ToolTip.text: help
}
