import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nabrio

// The parental PIN prompt for the store's request: its title and message, a masked field,
// "Cancelar" and "Aceptar". The main window's model checks the PIN and keeps the request's action.
Popup {
    id: prompt
    objectName: "pinPrompt"

    required property MainWindowModel model
    property bool wrong: false

    width: 360
    modal: true
    focus: true
    padding: 22
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay

    function accept() {
        prompt.wrong = !prompt.model.confirmPIN(field.text)
        if (!prompt.wrong)
            prompt.close()
        else
            field.selectAll()
    }

    onAboutToShow: {
        field.text = ""
        prompt.wrong = false
        field.forceActiveFocus()
    }

    background: Rectangle {
        radius: 14
        color: Colors.backgroundTop
        border.color: Colors.border
    }

    contentItem: ColumnLayout {
        spacing: 12

        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "lock.fill"
            size: 26
            color: Colors.accent
        }
        Text {
            objectName: "pinTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: prompt.model.pinTitle
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: 16
            font.weight: Font.Bold
            color: Colors.primary
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: prompt.model.pinMessage
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: 12
            color: Colors.secondary
        }
        TextField {
            id: field
            objectName: "pinField"
            Layout.fillWidth: true
            echoMode: TextInput.Password
            inputMethodHints: Qt.ImhDigitsOnly
            horizontalAlignment: TextInput.AlignHCenter
            placeholderText: "PIN"
            focus: true
            onAccepted: prompt.accept()
            onTextEdited: prompt.wrong = false
        }
        Text {
            objectName: "pinWrong"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            visible: prompt.wrong
            text: qsTr("PIN incorrecto.")
            font.pixelSize: 11
            color: Colors.red
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Button {
                objectName: "pinCancel"
                Layout.fillWidth: true
                text: qsTr("Cancelar")
                onClicked: prompt.close()
            }
            Button {
                objectName: "pinAccept"
                Layout.fillWidth: true
                text: qsTr("Aceptar")
                highlighted: true
                onClicked: prompt.accept()
            }
        }
    }
}
