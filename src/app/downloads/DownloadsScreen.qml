import QtQuick
import QtQuick.Controls
import Nabrio

// The downloads section: header, the tab selector bound to the engine's tab, the selected tab's
// body, and the two delete confirmations.
Item {
    id: root

    objectName: "downloadsScreen"

    // The screen's rules, over the shared engine.
    readonly property DownloadsScreenModel screen: screenModel
    readonly property FailedDownloadsModel failures: screenModel.failures

    DownloadsScreenModel {
        id: screenModel
        engine: DownloadManager
        languageRevision: AppStore.languageRevision
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth

        Column {
            id: column
            x: 28
            y: 28
            width: Math.min(1240, scroller.availableWidth - 56)
            spacing: 26
            bottomPadding: 56

            Column {
                width: parent.width
                spacing: 4

                Text {
                    text: qsTr("Descargas")
                    textFormat: Text.PlainText
                    font.pixelSize: 30
                    font.weight: Font.Bold
                    color: Colors.primary
                }
                Text {
                    width: parent.width
                    text: qsTr("Para ver sin conexión en este aparato. No caducan: se quedan hasta que las borres tú o la descarga inteligente.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: Colors.secondary
                }
            }

            TabBar {
                id: selector
                objectName: "downloadsTabs"
                width: Math.min(380, column.width)
                currentIndex: screenModel.showsFailed ? 1 : 0

                TabButton {
                    objectName: "libraryTab"
                    text: screenModel.libraryTabLabel
                    onClicked: screenModel.tab = "library"
                }
                TabButton {
                    objectName: "failedTab"
                    text: screenModel.failedTabLabel
                    onClicked: screenModel.tab = "failed"
                }
            }

            Column {
                objectName: "libraryBody"
                width: column.width
                spacing: 26
                visible: !screenModel.showsFailed

                AbstractButton {
                    id: notice
                    objectName: "failureNotice"
                    width: parent.width
                    height: noticeRow.implicitHeight + 28
                    visible: screenModel.failedCount > 0
                    onClicked: screenModel.tab = "failed"

                    background: Rectangle {
                        radius: 14
                        color: Qt.rgba(1, 0.58, 0, 0.14)
                    }
                    contentItem: Item {
                        Row {
                            id: noticeRow
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 28
                            spacing: 10

                            SymbolIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "exclamationmark.triangle.fill"
                                size: 16
                                color: "orange"
                            }
                            Text {
                                id: noticeText
                                anchors.verticalCenter: parent.verticalCenter
                                text: screenModel.noticeText
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                                color: Colors.primary
                            }
                            Item {
                                width: Math.max(8, noticeRow.width - noticeText.width - seeMore.width - 16 - 12 - 40)
                                height: 1
                            }
                            Text {
                                id: seeMore
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("Ver detalles")
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                                color: Colors.secondary
                            }
                            SymbolIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "chevron.right"
                                size: 12
                                color: Colors.secondary
                            }
                        }
                    }
                }

                DownloadEmptyPanel {
                    objectName: "libraryEmptyState"
                    width: parent.width
                    symbol: "arrow.down.circle"
                    heading: qsTr("Aún no has descargado nada")
                    explanation: qsTr("Pulsa el botón de descarga en una película o en un episodio y aparecerá aquí, lista para ver sin conexión.")
                }
            }

            FailedDownloadsTab {
                objectName: "failedBody"
                width: column.width
                visible: screenModel.showsFailed
                screen: screenModel
                failures: screenModel.failures
            }
        }
    }

    Dialog {
        id: confirmation
        objectName: "deleteConfirmation"
        anchors.centerIn: parent
        width: Math.min(420, root.width - 40)
        modal: true
        visible: screenModel.pendingDeletion.length > 0
        title: screenModel.confirmTitle
        closePolicy: Popup.CloseOnEscape

        onClosed: screenModel.dismiss()

        contentItem: Text {
            text: screenModel.confirmMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: Colors.primary
        }
        footer: DialogButtonBox {
            Button {
                objectName: "confirmDeleteButton"
                text: screenModel.confirmButton
                palette.buttonText: Colors.red
                onClicked: screenModel.confirm()
            }
            Button {
                objectName: "cancelDeleteButton"
                text: qsTr("Cancelar")
                onClicked: screenModel.dismiss()
            }
        }
    }
}
