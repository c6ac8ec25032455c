import QtQuick
import QtQuick.Controls
import Nabrio

// A round button of the mini player: a white semibold symbol centred in a dark translucent circle;
// the whole circle takes clicks.
AbstractButton {
    id: button

    property string symbol
    property int symbolSize: 16
    property int side: 38
    property string toolTipText

    implicitWidth: side
    implicitHeight: side

    background: Rectangle {
        radius: width / 2
        color: Qt.rgba(0.12, 0.12, 0.12, button.hovered ? 0.72 : 0.55)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }
    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            name: button.symbol
            color: "white"
            size: button.symbolSize
        }
    }

    ToolTip.visible: hovered && button.toolTipText.length > 0
    ToolTip.delay: ToolTips.delay
    ToolTip.text: button.toolTipText
}
