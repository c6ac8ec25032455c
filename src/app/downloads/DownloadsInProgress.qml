import QtQuick
import QtQuick.Controls
import Nabrio

// The downloads in progress: a header with the total speed, then one row per download with its
// thumbnail, name, state text, progress bar and the pause or resume and cancel buttons.
Column {
    id: section

    required property DownloadsScreenModel screen
    required property InProgressDownloadsModel model

    spacing: 10

    Row {
        spacing: 10

        Text {
            id: heading
            text: qsTr("En curso")
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.weight: Font.Bold
            color: Colors.primary
        }
        Row {
            objectName: "inProgressSpeed"
            anchors.baseline: heading.baseline
            baselineOffset: speedLabel.y + speedLabel.baselineOffset
            visible: section.model.showsSpeed
            spacing: 4
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "speedometer"
                size: 12
                color: Colors.secondary
            }
            Text {
                id: speedLabel
                anchors.verticalCenter: parent.verticalCenter
                text: section.model.speedText
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Colors.secondary
            }
        }
    }

    Rectangle {
        width: section.width
        height: rows.implicitHeight
        radius: 14
        color: Colors.card

        Column {
            id: rows
            width: parent.width

            Repeater {
                model: section.model
                delegate: Item {
                    id: row
                    objectName: "inProgressRow"

                    required property string recordId
                    required property string name
                    required property string stateText
                    required property bool showsBar
                    required property real fraction
                    required property string stateSymbol
                    required property string stateHelp
                    required property bool isLast

                    width: rows.width
                    height: content.height + 24 + (divider.visible ? 1 : 0)

                    Row {
                        id: content
                        x: 12
                        y: 12
                        width: parent.width - 24
                        height: Math.max(54, texts.implicitHeight)
                        spacing: 14

                        DownloadThumbnail {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 96
                            height: 54
                            radius: 7
                            recordId: row.recordId
                            screen: section.screen
                        }
                        Column {
                            id: texts
                            anchors.verticalCenter: parent.verticalCenter
                            width: content.width - 96 - 32 - 32 - 8 - 14 * 4
                            spacing: 6

                            Text {
                                width: parent.width
                                text: row.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                                color: Colors.primary
                            }
                            Text {
                                objectName: "inProgressState"
                                width: parent.width
                                text: row.stateText
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                elide: Text.ElideRight
                                maximumLineCount: 2
                                font.pixelSize: 11
                                color: Colors.secondary
                            }
                            ProgressBar {
                                objectName: "inProgressBar"
                                width: parent.width
                                visible: row.showsBar
                                from: 0
                                to: 1
                                value: row.fraction
                                Behavior on value {
                                    NumberAnimation { duration: 250 }
                                }
                                background: Rectangle {
                                    implicitHeight: 6
                                    radius: 3
                                    color: Qt.alpha(Colors.secondary, 0.18)
                                }
                                contentItem: Item {
                                    implicitHeight: 6
                                    Rectangle {
                                        width: parent.width * Math.max(0, Math.min(1, row.fraction))
                                        height: parent.height
                                        radius: 3
                                        color: Colors.accent
                                    }
                                }
                            }
                        }
                        Item {
                            width: 8
                            height: 1
                        }
                        DownloadRoundButton {
                            objectName: "inProgressToggle"
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: row.stateSymbol
                            help: row.stateHelp
                            onClicked: section.model.toggle(row.recordId)
                        }
                        DownloadRoundButton {
                            objectName: "inProgressCancel"
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: "xmark"
                            help: qsTr("Cancelar descarga")
                            onClicked: section.model.cancel(row.recordId)
                        }
                    }
                    Rectangle {
                        id: divider
                        x: 12
                        anchors.bottom: parent.bottom
                        width: parent.width - 12
                        height: 1
                        visible: !row.isLast
                        color: Colors.separator
                    }
                }
            }
        }
    }
}
