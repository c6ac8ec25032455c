import QtQuick
import QtQuick.Controls
import Nabrio

// A round 44 × 44 icon button over a title's artwork.
AbstractButton {
    id: button

    property string symbol
    property string help
    property color tint: "white"
    readonly property bool encima: hovered

    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    implicitWidth: 44
    implicitHeight: 44
    Accessible.name: button.help

    ToolTip.visible: hovered
    ToolTip.delay: ToolTips.delay
    ToolTip.text: button.help

    contentItem: Item { }

    background: Rectangle {
        objectName: "circleBorder"
        radius: width / 2
        color: "transparent"
        border.width: 1.5
        border.color: Qt.rgba(1, 1, 1, button.encima ? 0.8 : 0.45)

        SymbolIcon {
            anchors.centerIn: parent
            name: button.symbol
            color: button.tint
            size: 17
        }
    }
}
