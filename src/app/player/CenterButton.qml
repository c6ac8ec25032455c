import QtQuick
import QtQuick.Controls
import Nabrio

// One round centre button: a white symbol on a dark translucent circle that grows under the
// pointer and shrinks while pressed.
AbstractButton {
    id: button

    property string symbol
    property int symbolSize: 22
    property int diameter: 56
    property string toolTipText

    implicitWidth: diameter
    implicitHeight: diameter
    scale: CenterButtonStyle.scale(pressed, hovered)
    Behavior on scale { NumberAnimation { duration: button.pressed ? CenterButtonStyle.pressDuration() : CenterButtonStyle.hoverDuration(); easing: QuickFade.easing } }

    background: Item {
        Rectangle {
            // The shadow, drawn as a soft ring below the circle.
            anchors.centerIn: parent
            anchors.verticalCenterOffset: 2
            width: button.diameter + 8
            height: width
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.12)
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.4)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.14)
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "white"
            opacity: CenterButtonStyle.brightness(button.hovered)
            Behavior on opacity { NumberAnimation { duration: CenterButtonStyle.hoverDuration(); easing: QuickFade.easing } }
        }
    }
    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            name: button.symbol
            color: "white"
            size: button.symbolSize
        }
    }

    ToolTip.visible: hovered
    ToolTip.delay: ToolTips.delay
    ToolTip.text: button.toolTipText
}
