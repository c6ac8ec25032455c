import QtQuick
import QtQuick.Controls
import Nabrio

// "Buscar actualizaciones" with the outcome of the last check under it, both on the trailing edge.
Column {
    id: root

    readonly property alias viewModel: facts

    spacing: facts.spacing

    BuscarActualizacionModel {
        id: facts
        languageRevision: AppStore.languageRevision
    }

    SettingsButton {
        id: button
        objectName: "checkUpdatesButton"
        anchors.right: parent.right
        enabled: facts.enabled
        text: facts.buttonText
        onClicked: facts.buscar()

        contentItem: Item {
            implicitWidth: label.implicitWidth
            implicitHeight: label.implicitHeight

            Text {
                id: label
                anchors.centerIn: parent
                visible: !facts.buscando
                text: facts.buttonText
                textFormat: Text.PlainText
                maximumLineCount: 1
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Colors.primary
            }
            BusyIndicator {
                objectName: "checkUpdatesSpinner"
                anchors.centerIn: parent
                width: label.implicitHeight + 6
                height: width
                padding: 0
                visible: facts.buscando
                running: facts.buscando
            }
        }
    }

    Text {
        objectName: "checkUpdatesMessage"
        anchors.right: parent.right
        width: Math.min(implicitWidth, facts.messageWidth)
        visible: facts.hasMensaje
        text: facts.mensaje
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignRight
        font.pixelSize: facts.messageSize
        color: Colors.secondary
    }
}
