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

            DownloadLibraryTab {
                objectName: "libraryBody"
                width: column.width
                visible: !screenModel.showsFailed
                screen: screenModel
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
