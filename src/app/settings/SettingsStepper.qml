import QtQuick
import QtQuick.Controls
import Nabrio

// A stepper of the settings: its label beside a pair of arrows, sized to its content. Each arrow
// reports one step through `stepped` (1 up, -1 down); the owner keeps the value within its range.
Row {
    id: stepper

    property string label

    signal stepped(int direction)

    spacing: 8

    Text {
        objectName: "settingsStepperLabel"
        anchors.verticalCenter: parent.verticalCenter
        text: stepper.label
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: Font.Medium
        color: Colors.primary
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        Repeater {
            model: [-1, 1]
            delegate: AbstractButton {
                id: arrow
                required property int modelData
                objectName: modelData > 0 ? "settingsStepperUp" : "settingsStepperDown"
                implicitWidth: 26
                implicitHeight: 22
                hoverEnabled: false
                focusPolicy: Qt.TabFocus
                Accessible.name: modelData > 0 ? "+" : "-"
                onClicked: stepper.stepped(modelData)
                contentItem: Item {
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: arrow.modelData > 0 ? "plus" : "minus"
                        size: 10
                        color: Colors.primary
                    }
                }
                background: SettingsPill {
                    opacity: SettingsLook.fillOpacity(arrow.pressed)
                }
            }
        }
    }
}
