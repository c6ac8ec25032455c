import QtQuick
import QtQuick.Controls
import Nabrio

// A stepper row of the downloads cards: its label, the current value in the secondary colour and
// a minus and a plus button. Each button reports one step through `stepped`; an end of the range
// greys its button out and the owner ignores a step past it.
Item {
    id: stepper

    property string label
    property string value
    property bool canLower: true
    property bool canRaise: true

    signal stepped(int direction)

    implicitHeight: Math.max(labelText.implicitHeight, 22)
    opacity: enabled ? 1 : 0.45

    Text {
        id: labelText
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, stepper.width - valueText.width - buttons.width - 24)
        text: stepper.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 13
        color: Colors.primary
    }
    Text {
        id: valueText
        objectName: "stepperValue"
        anchors.right: buttons.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: stepper.value
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: Colors.secondary
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter

        Repeater {
            model: [-1, 1]
            delegate: AbstractButton {
                id: arrow
                required property int modelData
                objectName: modelData > 0 ? "stepperUp" : "stepperDown"
                implicitWidth: 26
                implicitHeight: 22
                enabled: modelData > 0 ? stepper.canRaise : stepper.canLower
                focusPolicy: Qt.TabFocus
                Accessible.name: modelData > 0 ? "+" : "-"
                onClicked: stepper.stepped(modelData)
                contentItem: Item {
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: arrow.modelData > 0 ? "plus" : "minus"
                        size: 10
                        color: arrow.enabled ? Colors.primary : Colors.tertiary
                    }
                }
                background: SettingsPill {
                    opacity: SettingsLook.fillOpacity(arrow.pressed)
                }
            }
        }
    }
}
