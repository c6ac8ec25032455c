import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nabrio

// The sheet that chooses a new parental PIN: two masked fields of 4 to 8 digits, the message of a
// failed save, the warning that a forgotten PIN cannot be recovered, "Cancelar" and "Guardar".
// `saved` fires once the keyring holds the new PIN, and the sheet closes.
Popup {
    id: sheet
    objectName: "pinSetup"

    readonly property PinSetupModel model: PinSetupModel {
        onEntriesChanged: {
            if (first.text !== sheet.model.pin)
                first.text = sheet.model.pin
            if (second.text !== sheet.model.repeated)
                second.text = sheet.model.repeated
        }
    }

    signal saved()

    width: 330
    modal: true
    focus: true
    padding: 24
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay

    function save() {
        if (sheet.model.save()) {
            sheet.saved()
            sheet.close()
        }
    }

    onAboutToShow: {
        sheet.model.reset()
        first.text = ""
        second.text = ""
    }
    onOpened: first.forceActiveFocus()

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
            name: "lock.badge.clock"
            size: 26
            color: Colors.accent
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 5

            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Elige un PIN")
                wrapMode: Text.WordWrap
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Colors.primary
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Entre 4 y 8 cifras. Hará falta para ver el contenido bloqueado y para entrar en Sistema.")
                wrapMode: Text.WordWrap
                font.pixelSize: 12
                color: Colors.secondary
            }
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 170
            Layout.maximumWidth: 170
            spacing: 8

            TextField {
                id: first
                objectName: "setupPin"
                Layout.fillWidth: true
                echoMode: TextInput.Password
                inputMethodHints: Qt.ImhDigitsOnly
                horizontalAlignment: TextInput.AlignHCenter
                placeholderText: "PIN"
                font.pixelSize: 16
                focus: true
                onTextEdited: sheet.model.pin = first.text
                onAccepted: second.forceActiveFocus()
            }
            TextField {
                id: second
                objectName: "setupRepeated"
                Layout.fillWidth: true
                echoMode: TextInput.Password
                inputMethodHints: Qt.ImhDigitsOnly
                horizontalAlignment: TextInput.AlignHCenter
                placeholderText: qsTr("Repítelo")
                font.pixelSize: 16
                onTextEdited: sheet.model.repeated = second.text
                onAccepted: {
                    if (sheet.model.valid)
                        sheet.save()
                }
            }
        }
        Text {
            objectName: "setupError"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            visible: sheet.model.error.length > 0
            text: sheet.model.error
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            color: Colors.red
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Si lo olvidas no hay forma de recuperarlo: habría que quitar el control parental y volver a configurarlo.")
            wrapMode: Text.WordWrap
            font.pixelSize: 10
            color: Colors.secondary
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 2
            spacing: 10

            SettingsButton {
                objectName: "setupCancel"
                Layout.fillWidth: true
                text: qsTr("Cancelar")
                onClicked: sheet.close()
            }
            SettingsButton {
                objectName: "setupSave"
                Layout.fillWidth: true
                text: qsTr("Guardar")
                enabled: sheet.model.valid
                onClicked: sheet.save()
            }
        }
    }
}
