import QtQuick
import QtQuick.Controls
import Nabrio

// The settings section of the user's TMDB key: what it brings, a masked field for a new key with
// "Probar y guardar", "Quitar la clave" once connected, the way to TMDB's key page with its hint,
// and the outcome of the last attempt. A stored key is never shown again.
Column {
    id: section

    readonly property alias keyModel: helper

    spacing: 10

    TMDBKeySectionModel {
        id: helper
        languageRevision: AppStore.languageRevision
    }

    Text {
        objectName: "tmdbTitle"
        width: parent.width
        text: qsTr("Fichas completas (TMDB)")
        textFormat: Text.PlainText
        color: Colors.primary
        font.pixelSize: 15
        font.weight: Font.DemiBold
    }
    Text {
        width: parent.width
        text: qsTr("Las fichas traen imagen panorámica, reparto con foto, géneros e imagen de cada episodio.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Colors.secondary
        font.pixelSize: 12
    }

    Rectangle {
        width: parent.width
        height: rows.implicitHeight + 24
        radius: 10
        color: Colors.card
        border.width: 1
        border.color: Colors.border

        Column {
            id: rows
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 10

            Row {
                width: parent.width
                spacing: 10

                Text {
                    id: keyLabel
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Clave de TMDB")
                    textFormat: Text.PlainText
                    color: Colors.primary
                    font.pixelSize: 13
                }
                TextField {
                    id: keyField
                    objectName: "tmdbKeyField"
                    width: parent.width - keyLabel.width - saveButton.width - 20
                    anchors.verticalCenter: parent.verticalCenter
                    echoMode: TextInput.Password
                    placeholderText: qsTr("Pega aquí la clave")
                    text: helper.keyText
                    enabled: !helper.busy
                    onTextEdited: helper.keyText = text
                    onAccepted: helper.save()
                }
                Button {
                    id: saveButton
                    objectName: "tmdbSave"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Probar y guardar")
                    enabled: helper.canSave
                    onClicked: helper.save()
                }
            }

            Row {
                width: parent.width
                spacing: 10
                visible: helper.connected || helper.busy

                BusyIndicator {
                    objectName: "tmdbBusy"
                    visible: helper.busy
                    running: helper.busy
                    width: 20
                    height: 20
                    anchors.verticalCenter: parent.verticalCenter
                }
                SymbolIcon {
                    visible: helper.connected && !helper.busy
                    anchors.verticalCenter: parent.verticalCenter
                    name: "checkmark.circle.fill"
                    color: "#34c759"
                    size: 14
                }
                Text {
                    objectName: "tmdbConnected"
                    visible: helper.connected && !helper.busy
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Conectado a TMDB")
                    textFormat: Text.PlainText
                    color: Colors.primary
                    font.pixelSize: 13
                }
                Button {
                    objectName: "tmdbRemove"
                    visible: helper.canRemove
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Quitar la clave")
                    onClicked: helper.remove()
                }
            }

            Text {
                objectName: "tmdbOutcome"
                width: parent.width
                visible: helper.outcome.length > 0
                text: helper.outcome
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: helper.outcomeIsSuccess ? Colors.secondary : Colors.red
                font.pixelSize: 12
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Colors.separator
            }

            Row {
                width: parent.width
                spacing: 10
                Button {
                    id: getKey
                    objectName: "tmdbGetKey"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Conseguir una clave")
                    onClicked: helper.openKeyPage()
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - getKey.width - 10
                    text: qsTr("Consigue una clave gratis en themoviedb.org, en Ajustes → API de tu cuenta.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Colors.secondary
                    font.pixelSize: 12
                }
            }
        }
    }
}
