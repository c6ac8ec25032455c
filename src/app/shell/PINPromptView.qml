import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nabrio

// The parental PIN prompt for the store's request: its title and message, a masked field that
// keeps up to 8 digits, the failure message, the wait after too many wrong PINs, the biometric
// button where the system has a sensor, "Cancelar" and "Aceptar". A right PIN clears the request,
// which closes the prompt; the main window then runs the request's action.
Popup {
    id: prompt
    objectName: "pinPrompt"

    readonly property PinPromptModel model: PinPromptModel {
        onPinChanged: {
            if (field.text !== prompt.model.pin)
                field.text = prompt.model.pin
        }
        onFocusRequested: field.forceActiveFocus()
    }

    width: 330
    modal: true
    focus: true
    padding: 24
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay

    onAboutToShow: {
        prompt.model.reset()
        field.text = ""
    }
    onOpened: {
        field.forceActiveFocus()
        prompt.model.tryBiometryOnShow()
    }

    background: Rectangle {
        radius: 14
        border.color: Colors.border
        gradient: Gradient {
            GradientStop { position: 0; color: Colors.backgroundTop }
            GradientStop { position: 1; color: Colors.backgroundBottom }
        }
    }

    contentItem: ColumnLayout {
        spacing: 16

        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 4
            name: "lock.fill"
            size: 26
            color: Colors.accent
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 5

            Text {
                objectName: "pinTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: prompt.model.title
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Colors.primary
            }
            Text {
                objectName: "pinMessage"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: prompt.model.message
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: 12
                color: Colors.secondary
            }
        }
        TextField {
            id: field
            objectName: "pinField"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 150
            Layout.maximumWidth: 150
            echoMode: TextInput.Password
            inputMethodHints: Qt.ImhDigitsOnly
            horizontalAlignment: TextInput.AlignHCenter
            placeholderText: "PIN"
            font.pixelSize: 18
            focus: true
            onAccepted: prompt.model.confirm()
            onTextEdited: {
                prompt.model.edit(field.text)
                if (field.text !== prompt.model.pin)
                    field.text = prompt.model.pin
            }
        }
        Text {
            objectName: "pinWrong"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            visible: prompt.model.wrong
            text: prompt.model.failureText
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            color: Colors.red
        }
        Text {
            objectName: "pinWait"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            visible: prompt.model.waitSeconds > 0
            text: prompt.model.waitText
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            color: Colors.secondary
        }
        AbstractButton {
            id: biometry
            objectName: "pinBiometry"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 2
            visible: prompt.model.offersBiometry
            text: prompt.model.biometryLabel
            onClicked: prompt.model.tryBiometry()
            contentItem: Row {
                spacing: 6
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: prompt.model.biometrySymbol
                    size: 14
                    color: Colors.accent
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: biometry.text
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: Colors.accent
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 2
            spacing: 10

            SettingsButton {
                objectName: "pinCancel"
                Layout.fillWidth: true
                text: qsTr("Cancelar")
                onClicked: prompt.close()
            }
            SettingsButton {
                objectName: "pinAccept"
                Layout.fillWidth: true
                text: qsTr("Aceptar")
                enabled: prompt.model.canConfirm
                onClicked: prompt.model.confirm()
            }
        }
    }
}
