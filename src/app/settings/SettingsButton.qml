import QtQuick
import QtQuick.Controls
import Nabrio

// A button placed in a settings row. Pressed, its fill lightens; disabled, the whole button fades
// and takes no clicks; a destructive one has red text and a red outline. No hover effect.
AbstractButton {
    id: button

    property bool destructive: false
    readonly property alias fillOpacity: fill.opacity

    hoverEnabled: false
    focusPolicy: Qt.TabFocus
    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: SettingsLook.opacity(enabled)
    Accessible.name: text

    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        font.pixelSize: 13
        font.weight: Font.Medium
        color: button.destructive ? Colors.red : Colors.primary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Item {
        SettingsPill {
            id: fill
            anchors.fill: parent
            border.width: 0
            opacity: SettingsLook.fillOpacity(button.pressed)
        }
        Rectangle {
            objectName: "settingsButtonStroke"
            anchors.fill: parent
            radius: 8
            color: "transparent"
            border.width: 1
            border.color: button.destructive
                ? Qt.rgba(Colors.red.r, Colors.red.g, Colors.red.b, SettingsLook.destructiveStrokeOpacity())
                : Colors.border
        }
    }
}
