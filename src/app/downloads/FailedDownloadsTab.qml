import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nabrio

// The failed tab: a header with the two bulk actions, the explanation, and one error card per
// failed download with its fold-out log, or the empty state.
Column {
    id: tab

    required property DownloadsScreenModel screen
    required property FailedDownloadsModel failures

    spacing: 14

    RowLayout {
        width: tab.width
        spacing: 10

        Text {
            text: qsTr("Con error")
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.weight: Font.Bold
            color: Colors.primary
        }
        Text {
            Layout.alignment: Qt.AlignBaseline
            visible: text.length > 0
            text: tab.screen.failedHeaderCount
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Colors.secondary
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
        Button {
            objectName: "retryAllButton"
            visible: tab.failures.count > 0
            text: qsTr("Reintentar todas")
            icon.source: "image://symbol/arrow.clockwise?color=" + encodeURIComponent(Colors.primary.toString())
            icon.width: 12
            icon.height: 12
            font.pixelSize: 12
            onClicked: tab.failures.retryAll()
        }
        Button {
            objectName: "removeAllButton"
            visible: tab.failures.count > 0
            text: qsTr("Quitar todas")
            icon.source: "image://symbol/xmark?color=" + encodeURIComponent(Colors.red.toString())
            icon.width: 12
            icon.height: 12
            font.pixelSize: 12
            palette.buttonText: Colors.red
            onClicked: tab.failures.removeAll()
        }
    }

    Text {
        width: tab.width
        text: qsTr("Estas descargas no se cuentan como descargadas. Abre el registro de cada una para ver qué respondió el servidor.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: Colors.secondary
    }

    DownloadEmptyPanel {
        objectName: "failedEmptyState"
        width: tab.width
        visible: tab.failures.count === 0
        symbol: "checkmark.circle"
        heading: qsTr("No hay descargas con error")
        explanation: qsTr("Si una descarga falla, aparecerá aquí con el motivo y su registro.")
    }

    Column {
        width: tab.width
        spacing: 12
        visible: tab.failures.count > 0

        Repeater {
            model: tab.failures

            delegate: Rectangle {
                id: card

                required property string recordId
                required property string name
                required property string errorTitle
                required property string errorText
                required property string logToggle

                readonly property bool open: tab.screen.openRevision >= 0 && tab.screen.isOpen(recordId)

                objectName: "errorCard"
                width: tab.width
                height: cardColumn.implicitHeight + 24
                radius: 14
                color: Colors.card

                Column {
                    id: cardColumn
                    x: 12
                    y: 12
                    width: card.width - 24
                    spacing: 10

                    RowLayout {
                        width: parent.width
                        spacing: 14

                        DownloadThumbnail {
                            Layout.alignment: Qt.AlignTop
                            Layout.preferredWidth: 96
                            Layout.preferredHeight: 54
                            recordId: card.recordId
                            screen: tab.screen
                        }
                        Column {
                            Layout.alignment: Qt.AlignTop
                            Layout.fillWidth: true
                            spacing: 5

                            Text {
                                width: parent.width
                                text: card.name
                                textFormat: Text.PlainText
                                maximumLineCount: 2
                                wrapMode: Text.Wrap
                                elide: Text.ElideRight
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                                color: Colors.primary
                            }
                            Row {
                                spacing: 4
                                SymbolIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "exclamationmark.triangle.fill"
                                    size: 11
                                    color: "orange"
                                }
                                Text {
                                    text: card.errorTitle
                                    textFormat: Text.PlainText
                                    font.pixelSize: 11
                                    font.weight: Font.DemiBold
                                    color: "orange"
                                }
                            }
                            Text {
                                width: parent.width
                                visible: card.errorText.length > 0
                                text: card.errorText
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 11
                                color: Colors.secondary
                            }
                        }
                        DownloadRoundButton {
                            Layout.alignment: Qt.AlignTop
                            objectName: "retryButton"
                            symbol: "arrow.clockwise"
                            help: qsTr("Reintentar")
                            onClicked: tab.failures.retry(card.recordId)
                        }
                        DownloadRoundButton {
                            Layout.alignment: Qt.AlignTop
                            objectName: "removeButton"
                            symbol: "xmark"
                            help: qsTr("Quitar")
                            onClicked: tab.failures.remove(card.recordId)
                        }
                    }

                    Column {
                        width: parent.width

                        AbstractButton {
                            objectName: "logToggle"
                            width: parent.width
                            height: toggleRow.implicitHeight + 12
                            onClicked: tab.screen.toggleLog(card.recordId)

                            Row {
                                id: toggleRow
                                y: 6
                                spacing: 8
                                SymbolIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "chevron.right"
                                    size: 12
                                    color: Colors.primary
                                    rotation: card.open ? 90 : 0
                                    Behavior on rotation {
                                        NumberAnimation {
                                            duration: 180
                                        }
                                    }
                                }
                                Text {
                                    text: card.logToggle
                                    textFormat: Text.PlainText
                                    font.pixelSize: 14
                                    font.weight: Font.DemiBold
                                    color: Colors.primary
                                }
                            }
                        }

                        Column {
                            objectName: "logView"
                            width: parent.width
                            visible: card.open
                            topPadding: 6
                            spacing: 8

                            Rectangle {
                                width: parent.width
                                height: logText.implicitHeight + 20
                                radius: 8
                                color: Qt.rgba(0, 0, 0, 0.25)

                                TextEdit {
                                    id: logText
                                    x: 10
                                    y: 10
                                    width: parent.width - 20
                                    readOnly: true
                                    selectByMouse: true
                                    textFormat: TextEdit.PlainText
                                    wrapMode: TextEdit.Wrap
                                    text: card.open && card.logToggle.length > 0 ? tab.failures.logText(card.recordId) : ""
                                    font.family: "monospace"
                                    font.pixelSize: 13
                                    color: Colors.secondary
                                }
                            }
                            Button {
                                objectName: "copyLogButton"
                                text: qsTr("Copiar registro")
                                icon.source: "image://symbol/doc.on.doc?color=" + encodeURIComponent(Colors.primary.toString())
                                icon.width: 13
                                icon.height: 13
                                onClicked: tab.failures.copyLog(card.recordId)
                            }
                        }
                    }
                }
            }
        }
    }
}
