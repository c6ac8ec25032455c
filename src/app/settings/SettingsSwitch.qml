import QtQuick
import QtQuick.Controls
import Nabrio

// The switch of the settings, without a label, in the accent colour when on.
Switch {
    id: control

    padding: 0
    implicitWidth: indicator.implicitWidth
    implicitHeight: indicator.implicitHeight
    focusPolicy: Qt.TabFocus
    opacity: SettingsLook.opacity(enabled)
    Accessible.name: ""

    indicator: Rectangle {
        implicitWidth: 32
        implicitHeight: 18
        radius: 9
        color: control.checked ? Colors.accent : Colors.field
        border.color: control.checked ? Colors.accent : Colors.border
        border.width: 1

        Rectangle {
            x: control.checked ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            radius: 7
            color: "white"
            border.color: Qt.rgba(0, 0, 0, 0.15)
        }
    }
    contentItem: Item { }
}
