import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nabrio

// One playlist of the manager: kind, address, date and format, the name field with its buttons,
// the first load warning and the panel account. Every text and verb comes from PlaylistCardsModel.
Rectangle {
    id: card

    required property int index
    required property string playlistID
    required property string name
    required property string kindSymbol
    required property string caption
    required property string detail
    required property string added
    required property string badge
    required property bool active
    required property bool loading
    required property string refreshTitle
    required property string warning
    required property bool hasAccount
    required property string accountStatus
    required property string accountExpires
    required property string accountConnections

    property PlaylistManagerModel manager
    property bool editingName: false

    signal editRequested(string playlistID)
    signal deleteRequested(string playlistID)

    function saveName() {
        card.manager.rename(card.playlistID, nameField.text)
        card.editingName = false
    }

    objectName: "playlistCard_" + index
    implicitHeight: column.implicitHeight + 30
    radius: 16
    color: Colors.card
    border.width: active ? 1.6 : 1
    border.color: active ? Qt.alpha(Colors.accent, 0.7) : Colors.border

    Component.onCompleted: {
        nameField.text = card.name
        card.editingName = false
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 15
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 38
                implicitHeight: 38
                radius: 9
                color: Qt.alpha(Colors.accent, 0.16)

                SymbolIcon {
                    anchors.centerIn: parent
                    name: card.kindSymbol
                    size: 15
                    color: Colors.accent
                }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 3

                Text {
                    text: card.caption
                    font.pixelSize: 9
                    font.bold: true
                    font.letterSpacing: 0.7
                    color: Colors.tertiary
                }
                TextEdit {
                    objectName: "cardDetail"
                    Layout.fillWidth: true
                    text: detailMetrics.elidedText
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    font.pixelSize: 12
                    color: Colors.primary

                    TextMetrics {
                        id: detailMetrics
                        text: card.detail
                        font.pixelSize: 12
                        elide: Text.ElideMiddle
                        elideWidth: Math.max(40, column.width - 260)
                    }
                }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.leftMargin: 8
                spacing: 3

                Text {
                    Layout.alignment: Qt.AlignRight
                    objectName: "cardAdded"
                    text: card.added
                    font.pixelSize: 10
                    color: Colors.tertiary
                }
                Rectangle {
                    Layout.alignment: Qt.AlignRight
                    objectName: "cardBadge"
                    visible: card.badge.length > 0
                    implicitWidth: badgeText.implicitWidth + 12
                    implicitHeight: badgeText.implicitHeight + 4
                    radius: height / 2
                    color: Colors.field

                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: card.badge
                        font.pixelSize: 9
                        font.weight: Font.DemiBold
                        color: Colors.primary
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 9

            TextField {
                id: nameField
                objectName: "cardName"
                Layout.fillWidth: true
                placeholderText: qsTr("Nombre")
                font.pixelSize: 13
                font.weight: Font.Medium
                leftPadding: 11
                rightPadding: 11
                topPadding: 8
                bottomPadding: 8
                color: Colors.primary
                background: Rectangle {
                    radius: 8
                    color: Colors.field
                }
                onTextEdited: card.editingName = true
                onAccepted: card.saveName()
            }
            CardButton {
                objectName: "cardSave"
                visible: card.editingName
                title: qsTr("Guardar")
                symbol: "checkmark"
                help: qsTr("Guardar el nombre nuevo")
                onClicked: card.saveName()
            }
            CardButton {
                objectName: "cardUse"
                title: card.active ? "Activa" : "Usar"
                symbol: card.active ? "checkmark.circle.fill" : "play.circle"
                help: card.active ? qsTr("Esta es la lista activa") : qsTr("Usar esta lista")
                onClicked: card.manager.use(card.playlistID)
            }
            CardButton {
                objectName: "cardEdit"
                title: qsTr("Editar")
                symbol: "pencil"
                help: qsTr("Editar los datos de la lista")
                onClicked: card.editRequested(card.playlistID)
            }
            CardButton {
                objectName: "cardRefresh"
                title: card.refreshTitle
                symbol: "arrow.clockwise"
                help: qsTr("Volver a descargar el catálogo")
                enabled: !card.loading
                onClicked: card.manager.refresh(card.playlistID)
            }
            CardButton {
                objectName: "cardDelete"
                symbol: "trash"
                help: qsTr("Eliminar esta lista")
                destructive: true
                onClicked: card.deleteRequested(card.playlistID)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            visible: card.warning.length > 0
            spacing: 7

            SymbolIcon {
                Layout.alignment: Qt.AlignTop
                name: "info.circle"
                size: 10
                color: "orange"
            }
            Text {
                objectName: "cardWarning"
                Layout.fillWidth: true
                text: card.warning
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 10
                color: Colors.secondary
            }
        }

        Row {
            visible: card.hasAccount
            spacing: 14

            Repeater {
                model: [
                    { symbol: "checkmark.seal", text: card.accountStatus },
                    { symbol: "calendar", text: card.accountExpires },
                    { symbol: "antenna.radiowaves.left.and.right", text: card.accountConnections }
                ]
                delegate: Row {
                    required property var modelData
                    spacing: 4

                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: parent.modelData.symbol
                        size: 10
                        color: Colors.secondary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: parent.modelData.text
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        color: Colors.secondary
                    }
                }
            }
        }
    }
}
