import QtQuick
import QtQuick.Controls
import Nabrio

// One group of the offline library: a header with the first download's picture, the group's name,
// its size and (for two or more) a trash button; then one row per download with its watch state
// and the play and delete buttons.
Rectangle {
    id: card

    required property DownloadsScreenModel screen
    required property DownloadLibraryModel library
    required property string groupKey
    required property string name
    required property string sizeText
    required property bool showsTrash
    required property string trashHelp
    required property string firstRecordId
    required property var rowsModel

    implicitHeight: header.height + list.implicitHeight + 8
    radius: 14
    color: Colors.card
    clip: true

    Item {
        id: header
        width: parent.width
        height: 120

        DownloadThumbnail {
            anchors.fill: parent
            radius: 0
            recordId: card.firstRecordId
            screen: card.screen
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.75) }
            }
        }
        Text {
            objectName: "groupName"
            x: 12
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            width: parent.width - 24
            text: card.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 20
            font.weight: Font.Bold
            color: "white"
        }
        Row {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 10
            spacing: 6

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: badge.implicitWidth + 16
                height: badge.implicitHeight + 8
                radius: height / 2
                color: Qt.rgba(0, 0, 0, 0.7)
                Text {
                    id: badge
                    anchors.centerIn: parent
                    text: card.sizeText
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: "white"
                }
            }
            AbstractButton {
                objectName: "groupTrash"
                anchors.verticalCenter: parent.verticalCenter
                visible: card.showsTrash
                implicitWidth: 26
                implicitHeight: 26
                hoverEnabled: true
                Accessible.name: card.trashHelp
                ToolTip.visible: hovered
                ToolTip.delay: ToolTips.delay
                ToolTip.text: card.trashHelp
                onClicked: card.screen.askDeleteGroup(card.groupKey, card.name)
                background: Rectangle {
                    radius: width / 2
                    color: Qt.rgba(0, 0, 0, 0.7)
                }
                contentItem: Item {
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "trash"
                        size: 11
                        color: "white"
                    }
                }
            }
        }
    }

    Column {
        id: list
        x: 12
        y: header.height + 4
        width: parent.width - 24

        Repeater {
            model: card.rowsModel
            delegate: Item {
                id: row
                objectName: "libraryRow"

                required property string recordId
                required property string label
                required property string detail
                required property string playLabel
                required property bool isLast

                width: list.width
                height: 48 + (divider.visible ? 1 : 0)

                Component.onCompleted: card.library.rowShown(recordId)
                onRecordIdChanged: card.library.rowShown(recordId)

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 2 * 32 - 3 * 10
                    spacing: 2
                    Text {
                        objectName: "rowLabel"
                        width: parent.width
                        text: row.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: Colors.primary
                    }
                    Text {
                        objectName: "rowDetail"
                        width: parent.width
                        text: row.detail
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 11
                        color: Colors.secondary
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10

                    AbstractButton {
                        objectName: "playDownload"
                        implicitWidth: 32
                        implicitHeight: 32
                        hoverEnabled: true
                        Accessible.name: row.playLabel
                        ToolTip.visible: hovered
                        ToolTip.delay: ToolTips.delay
                        ToolTip.text: qsTr("Ver sin conexión")
                        onClicked: card.library.play(row.recordId)
                        background: Rectangle {
                            radius: width / 2
                            color: "white"
                        }
                        contentItem: Item {
                            SymbolIcon {
                                anchors.centerIn: parent
                                name: "play.fill"
                                size: 12
                                color: "black"
                            }
                        }
                    }
                    DownloadRoundButton {
                        objectName: "deleteDownload"
                        symbol: "trash"
                        help: qsTr("Borrar esta descarga")
                        onClicked: card.screen.askDelete(row.recordId)
                    }
                }
                Rectangle {
                    id: divider
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    visible: !row.isLast
                    color: Colors.separator
                }
            }
        }
    }
}
