import QtQuick
import QtQuick.Controls
import Nabrio

// A capsule for one genre over a title's artwork; a click runs its action.
AbstractButton {
    id: chip

    property string title
    property string toolTipText
    readonly property bool encima: hovered

    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    implicitHeight: 28
    implicitWidth: label.implicitWidth + 24
    Accessible.name: chip.title

    ToolTip.visible: hovered
    ToolTip.delay: ToolTips.delay
    ToolTip.text: chip.toolTipText

    contentItem: Item { }

    background: Rectangle {
        objectName: "genreChipFill"
        radius: height / 2
        color: Qt.rgba(1, 1, 1, chip.encima ? 0.24 : 0.12)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.22)

        Text {
            id: label
            anchors.centerIn: parent
            text: chip.title
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: "white"
        }
    }
}
