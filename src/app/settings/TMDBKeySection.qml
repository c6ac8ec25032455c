import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nabrio

// The settings group of the user's TMDB key: what it brings, a masked field for a new key with
// "Probar y guardar", "Quitar la clave" once connected, the way to TMDB's key page with its hint,
// and the outcome of the last attempt. A stored key is never shown again.
SettingsGroup {
    id: section

    readonly property alias keyModel: helper

    title: qsTr("Fichas completas (TMDB)")
    symbol: "key.horizontal.fill"

    TMDBKeySectionModel {
        id: helper
        languageRevision: AppStore.languageRevision
    }

    SettingsRow {
        objectName: "tmdbKeyRow"
        title: qsTr("Clave de TMDB")
        detail: qsTr("Las fichas traen imagen panorámica, reparto con foto, géneros e imagen de cada episodio.")

        BusyIndicator {
            objectName: "tmdbBusy"
            anchors.verticalCenter: parent.verticalCenter
            visible: helper.busy
            running: helper.busy
            width: 20
            height: 20
            padding: 0
        }
        TextField {
            id: keyField
            objectName: "tmdbKeyField"
            anchors.verticalCenter: parent.verticalCenter
            width: 180
            leftPadding: 8
            rightPadding: 8
            topPadding: 5
            bottomPadding: 5
            font.pixelSize: 13
            color: Colors.primary
            placeholderTextColor: Colors.tertiary
            echoMode: TextInput.Password
            placeholderText: qsTr("Pega aquí la clave")
            text: helper.keyText
            enabled: !helper.busy
            onTextEdited: helper.keyText = text
            onAccepted: helper.save()
            background: SettingsPill { }
        }
        SettingsButton {
            objectName: "tmdbSave"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Probar y guardar")
            enabled: helper.canSave
            onClicked: helper.save()
        }
    }

    Text {
        objectName: "tmdbOutcome"
        Layout.fillWidth: true
        Layout.bottomMargin: 8
        visible: helper.outcome.length > 0
        text: helper.outcome
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: helper.outcomeIsSuccess ? Colors.secondary : Colors.red
        font.pixelSize: 11
    }

    SettingsDivider {
        visible: connectedRow.visible
    }

    SettingsRow {
        id: connectedRow
        objectName: "tmdbConnected"
        visible: helper.connected && !helper.busy
        title: qsTr("Conectado a TMDB")

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "checkmark.circle.fill"
            color: "#34c759"
            size: 14
        }
        SettingsButton {
            objectName: "tmdbRemove"
            anchors.verticalCenter: parent.verticalCenter
            visible: helper.canRemove
            destructive: true
            text: qsTr("Quitar la clave")
            onClicked: helper.remove()
        }
    }

    SettingsDivider { }

    SettingsRow {
        objectName: "tmdbGetKeyRow"
        title: qsTr("Consigue una clave gratis en themoviedb.org, en Ajustes → API de tu cuenta.")

        SettingsButton {
            objectName: "tmdbGetKey"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Conseguir una clave")
            onClicked: helper.openKeyPage()
        }
    }
}
