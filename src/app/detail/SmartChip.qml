import QtQuick
import QtQuick.Controls
import Nabrio

// The smart-downloads chip beside the season heading; a click opens the downloads section.
AbstractButton {
    id: chip
    objectName: "smartChip"

    readonly property SmartChipModel model: chipModel

    SmartChipModel { id: chipModel }

    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    implicitWidth: label.implicitWidth + 24
    implicitHeight: 32
    Accessible.name: chipModel.text

    ToolTip.visible: hovered
    ToolTip.delay: ToolTips.delay
    ToolTip.text: chipModel.toolTip

    onClicked: chipModel.open()

    background: Rectangle {
        radius: 9
        color: Qt.rgba(Colors.primary.r, Colors.primary.g, Colors.primary.b, 0.06)
        border.width: 1
        border.color: Colors.border
    }

    contentItem: Item {
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 7
            SymbolIcon {
                objectName: "smartChipBolt"
                anchors.verticalCenter: parent.verticalCenter
                name: "bolt.fill"
                size: 11
                color: chipModel.smartEnabled ? Colors.accent : Colors.secondary
            }
            Text {
                objectName: "smartChipText"
                anchors.verticalCenter: parent.verticalCenter
                text: chipModel.text
                textFormat: Text.PlainText
                color: Colors.primary
                font.pixelSize: 13
                font.weight: Font.Medium
            }
        }
    }
}
