import QtQuick
import QtQuick.Controls
import Nabrio

// The smart-downloads card: the switch, what it does, the episodes kept ready, the delete switch
// and the downloads at a time.
Rectangle {
    id: card

    required property SmartCardModel model

    implicitHeight: content.implicitHeight + 36
    radius: 14
    color: Colors.card

    Column {
        id: content
        x: 18
        y: 18
        width: card.width - 36
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(title.implicitHeight, smartSwitch.implicitHeight)

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "bolt.fill"
                    size: 14
                    color: Colors.primary
                }
                Text {
                    id: title
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Descargas inteligentes")
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Colors.primary
                }
            }
            SettingsSwitch {
                id: smartSwitch
                objectName: "smartSwitch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                checked: card.model.smartEnabled
                onToggled: {
                    card.model.smartEnabled = checked
                    checked = Qt.binding(() => card.model.smartEnabled)
                }
            }
        }

        Text {
            width: parent.width
            text: qsTr("Cuando terminas un episodio descargado, Nabrio lo borra y baja el siguiente. Así siempre tienes los próximos listos sin llenar el disco.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: Colors.secondary
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Colors.separator
        }

        DownloadCardStepper {
            objectName: "episodesStepper"
            width: parent.width
            enabled: card.model.smartControlsEnabled
            label: qsTr("Episodios listos por delante")
            value: String(card.model.episodesAhead)
            canLower: card.model.canLowerEpisodes
            canRaise: card.model.canRaiseEpisodes
            onStepped: direction => card.model.stepEpisodes(direction)
        }

        Item {
            width: parent.width
            height: Math.max(deleteLabel.implicitHeight, deleteSwitch.implicitHeight)
            opacity: card.model.smartControlsEnabled ? 1 : 0.45

            Text {
                id: deleteLabel
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Borrar el episodio al terminarlo")
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Colors.primary
            }
            SettingsSwitch {
                id: deleteSwitch
                objectName: "deleteWatchedSwitch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                enabled: card.model.smartControlsEnabled
                checked: card.model.deleteWatched
                onToggled: {
                    card.model.deleteWatched = checked
                    checked = Qt.binding(() => card.model.deleteWatched)
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Colors.separator
        }

        Column {
            width: parent.width
            spacing: 2

            DownloadCardStepper {
                objectName: "simultaneousStepper"
                width: parent.width
                label: qsTr("Descargas a la vez")
                value: String(card.model.simultaneous)
                canLower: card.model.canLowerSimultaneous
                canRaise: card.model.canRaiseSimultaneous
                onStepped: direction => card.model.stepSimultaneous(direction)
            }
            Text {
                width: parent.width
                text: qsTr("Cada una ocupa una conexión de tu cuenta mientras dura.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: Colors.secondary
            }
        }
    }
}
