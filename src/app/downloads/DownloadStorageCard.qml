import QtQuick
import QtQuick.Controls
import Nabrio

// The storage card: free and total disk space, the bar of what downloads and other apps take,
// and the downloads' size limit.
Rectangle {
    id: card

    required property StorageCardModel model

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
            id: headerRow
            // The figures sit beside the heading when they fit, else under it.
            readonly property bool figuresBeside: heading.implicitWidth + 8 + figures.implicitWidth <= width
            width: parent.width
            height: figures.visible && !figuresBeside ? heading.implicitHeight + 2 + figures.implicitHeight : heading.implicitHeight

            Text {
                id: heading
                text: qsTr("Espacio en el disco")
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Colors.primary
            }
            Text {
                id: figures
                objectName: "diskFigures"
                x: headerRow.figuresBeside ? headerRow.width - width : 0
                y: headerRow.figuresBeside ? heading.baselineOffset - baselineOffset : heading.implicitHeight + 2
                width: Math.min(implicitWidth, headerRow.width)
                visible: text.length > 0
                text: card.model.diskText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 11
                color: Colors.secondary
            }
        }

        Rectangle {
            id: bar
            objectName: "usageBar"
            visible: card.model.showsBar
            width: parent.width
            height: 10
            radius: 5
            clip: true
            color: Qt.alpha(Colors.secondary, 0.18)
            Accessible.role: Accessible.ProgressBar
            Accessible.name: card.model.barLabel

            Row {
                height: parent.height
                Rectangle {
                    objectName: "downloadsSegment"
                    height: parent.height
                    width: card.model.downloadsShare >= 0 ? card.model.downloadsWidth(bar.width) : 0
                    color: Colors.accent
                }
                Rectangle {
                    objectName: "othersSegment"
                    height: parent.height
                    width: card.model.otherShare >= 0 ? card.model.otherWidth(bar.width) : 0
                    color: Qt.alpha(Colors.secondary, 0.55)
                }
            }
        }

        Row {
            visible: card.model.showsBar
            spacing: 16

            Repeater {
                model: [
                    { "colour": Colors.accent, "label": card.model.usedLegend },
                    { "colour": Qt.alpha(Colors.secondary, 0.55), "label": qsTr("Otras apps") },
                    { "colour": Qt.alpha(Colors.secondary, 0.18), "label": qsTr("Libre") }
                ]
                delegate: Row {
                    required property var modelData
                    spacing: 6
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 10
                        height: 10
                        radius: 3
                        color: parent.modelData.colour
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: parent.modelData.label
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: Colors.secondary
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Colors.separator
        }

        DownloadCardStepper {
            objectName: "limitStepper"
            width: parent.width
            label: qsTr("Límite para Nabrio")
            value: card.model.limitText
            canLower: card.model.canLowerLimit
            canRaise: card.model.canRaiseLimit
            onStepped: direction => card.model.stepLimit(direction)
        }
    }
}
