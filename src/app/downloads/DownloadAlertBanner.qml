import QtQuick
import QtQuick.Controls
import Nabrio

// The banner of a failed download over the main window. Only the card takes clicks; beside it,
// and whenever no alert is shown, clicks reach the window underneath.
Item {
    id: banner

    objectName: "downloadAlertBanner"

    property real margenSuperior: 60
    readonly property DownloadAlertController controller: alerts

    DownloadAlertController {
        id: alerts
        engine: DownloadManager
    }

    implicitWidth: card.width + 32
    implicitHeight: alerts.shown ? margenSuperior + card.height : 0

    Rectangle {
        id: card
        objectName: "alertCard"

        x: 16
        y: alerts.shown ? banner.margenSuperior : -height
        width: 540
        height: cardRow.implicitHeight + 28
        visible: opacity > 0
        opacity: alerts.shown ? 1 : 0
        radius: 14
        color: Colors.card
        border.color: Qt.rgba(1, 0.58, 0, 0.55)
        border.width: 1

        Behavior on y {
            NumberAnimation {
                duration: 300
            }
        }
        Behavior on opacity {
            NumberAnimation {
                duration: 300
            }
        }

        // The card keeps the clicks that fall on it.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }

        Row {
            id: cardRow
            x: 14
            y: 14
            width: card.width - 28
            spacing: 12

            SymbolIcon {
                name: "exclamationmark.triangle.fill"
                size: 18
                color: "orange"
            }
            Column {
                // What the symbol, the spacer, the actions and the row's three gaps leave.
                width: cardRow.width - 18 - 8 - actions.width - 3 * cardRow.spacing
                spacing: 3

                Text {
                    text: qsTr("No se pudo descargar")
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    color: Colors.primary
                }
                Text {
                    width: parent.width
                    objectName: "alertName"
                    text: alerts.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: Colors.primary
                }
                Text {
                    width: parent.width
                    objectName: "alertDetail"
                    text: alerts.detail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: Colors.secondary
                }
            }
            Item {
                width: 8
                height: 1
            }
            Column {
                id: actions
                spacing: 8

                Button {
                    objectName: "alertDetailsButton"
                    text: qsTr("Ver detalles")
                    highlighted: true
                    font.pixelSize: 12
                    onClicked: alerts.mostrar()
                }
                AbstractButton {
                    objectName: "alertCloseButton"
                    anchors.right: parent.right
                    width: 20
                    height: 20
                    Accessible.name: qsTr("Cerrar aviso")
                    onClicked: alerts.close()
                    contentItem: Item {
                        SymbolIcon {
                            anchors.centerIn: parent
                            name: "xmark"
                            size: 11
                            color: Colors.secondary
                        }
                    }
                }
            }
        }
    }
}
