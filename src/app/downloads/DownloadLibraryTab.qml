import QtQuick
import QtQuick.Controls
import Nabrio

// The library tab: the failure notice, the storage and smart-download cards, the downloads in
// progress and the offline library grouped by title and series (or its empty state).
Column {
    id: tab

    required property DownloadsScreenModel screen

    readonly property InProgressDownloadsModel inProgress: inProgressModel
    readonly property DownloadLibraryModel library: libraryModel
    readonly property StorageCardModel storage: storageModel
    readonly property SmartCardModel smart: smartModel

    spacing: 26

    InProgressDownloadsModel {
        id: inProgressModel
        engine: tab.screen.engine
        languageRevision: tab.screen.languageRevision
    }
    DownloadLibraryModel {
        id: libraryModel
        engine: tab.screen.engine
        store: AppStore
        languageRevision: tab.screen.languageRevision
    }
    StorageCardModel {
        id: storageModel
        engine: tab.screen.engine
        languageRevision: tab.screen.languageRevision
    }
    SmartCardModel {
        id: smartModel
        engine: tab.screen.engine
    }

    AbstractButton {
        id: notice
        objectName: "failureNotice"
        width: tab.width
        height: noticeRow.implicitHeight + 28
        visible: tab.screen.failedCount > 0
        onClicked: tab.screen.tab = "failed"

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
                    text: tab.screen.noticeText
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

    Flow {
        id: cards
        width: tab.width
        spacing: 16

        readonly property real cellWidth: libraryModel.cellWidth(width, 330, 16)

        DownloadStorageCard {
            objectName: "storageCard"
            width: cards.cellWidth
            model: storageModel
        }
        DownloadSmartCard {
            objectName: "smartCard"
            width: cards.cellWidth
            model: smartModel
        }
    }

    DownloadsInProgress {
        objectName: "inProgressSection"
        width: tab.width
        visible: inProgressModel.count > 0
        screen: tab.screen
        model: inProgressModel
    }

    Column {
        objectName: "offlineLibrary"
        width: tab.width
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(libraryHeading.implicitHeight, deleteAll.visible ? deleteAll.height : 0)

            Row {
                spacing: 10
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    id: libraryHeading
                    text: qsTr("Listas para ver sin conexión")
                    textFormat: Text.PlainText
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    color: Colors.primary
                }
                Text {
                    objectName: "librarySummary"
                    anchors.baseline: libraryHeading.baseline
                    visible: text.length > 0
                    text: libraryModel.summary
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: Colors.secondary
                }
            }
            AbstractButton {
                id: deleteAll
                objectName: "deleteAllButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: libraryModel.showsDeleteAll
                implicitWidth: deleteAllRow.implicitWidth + 24
                implicitHeight: deleteAllRow.implicitHeight + 12
                hoverEnabled: true
                Accessible.name: libraryModel.deleteAllText
                ToolTip.visible: hovered
                ToolTip.delay: ToolTips.delay
                ToolTip.text: qsTr("Borrar todas las descargas terminadas de este aparato")
                onClicked: tab.screen.askDeleteAll()
                background: Rectangle {
                    radius: height / 2
                    color: Qt.alpha(Colors.red, 0.14)
                }
                contentItem: Item {
                    Row {
                        id: deleteAllRow
                        anchors.centerIn: parent
                        spacing: 6
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "trash"
                            size: 12
                            color: Colors.red
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: libraryModel.deleteAllText
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: Colors.red
                        }
                    }
                }
            }
        }

        DownloadEmptyPanel {
            objectName: "libraryEmptyState"
            width: parent.width
            visible: libraryModel.isEmpty
            symbol: "arrow.down.circle"
            heading: qsTr("Aún no has descargado nada")
            explanation: qsTr("Pulsa el botón de descarga en una película o en un episodio y aparecerá aquí, lista para ver sin conexión.")
        }

        Flow {
            id: groups
            width: parent.width
            spacing: 16
            visible: !libraryModel.isEmpty

            readonly property real cellWidth: libraryModel.cellWidth(width, 300, 16)

            Repeater {
                model: libraryModel
                delegate: DownloadGroupCard {
                    objectName: "groupCard"
                    width: groups.cellWidth
                    screen: tab.screen
                    library: libraryModel
                }
            }
        }
    }
}
