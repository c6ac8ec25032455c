import QtQuick
import QtQuick.Controls
import Nabrio

// The large row of one episode on the series overview: number, thumbnail with the watched badge
// and progress bar, title with the "CONTINUAR" pill and the meta line, plot and download control.
// A click anywhere plays the episode.
Rectangle {
    id: row

    property int number: 0
    property string title
    property url art
    property bool isWatched: false
    property bool isPending: false
    property bool showsProgressBar: false
    property real progressFill: 0
    property string meta
    property string plot
    property bool showsPlot: false
    property var request
    property bool encima: false

    signal play()

    implicitHeight: Math.max(thumbnail.height, texts.implicitHeight) + 24
    radius: 12
    color: isPending ? Qt.rgba(Colors.primary.r, Colors.primary.g, Colors.primary.b, 0.07)
                     : encima ? Qt.rgba(Colors.primary.r, Colors.primary.g, Colors.primary.b, 0.04) : "transparent"
    Behavior on color { ColorAnimation { duration: 150 } }

    ToolTip.visible: hover.hovered && row.title.length > 0
    ToolTip.delay: ToolTips.delay
    ToolTip.text: row.title

    HoverHandler {
        id: hover
        onHoveredChanged: row.encima = hovered
    }

    MouseArea {
        objectName: "episodeOverviewRowArea"
        anchors.fill: parent
        onClicked: row.play()
    }

    Text {
        id: numberText
        x: 16
        width: 36
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        text: row.number
        textFormat: Text.PlainText
        color: Colors.secondary
        font.pixelSize: 22
        font.weight: Font.Bold
    }

    Item {
        id: thumbnail
        x: numberText.x + numberText.width + 22
        anchors.verticalCenter: parent.verticalCenter
        width: 210
        height: 118

        Rectangle {
            id: clipShape
            anchors.fill: parent
            radius: 9
            color: Colors.card
            clip: true

            RemoteImage {
                anchors.fill: parent
                url: row.art
                fill: true
                radius: 9
                fallbackSymbol: "play.rectangle"
            }

            Rectangle {
                anchors.centerIn: parent
                width: 40
                height: 40
                radius: 20
                color: Qt.rgba(1, 1, 1, 0.92)
                opacity: row.encima ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 150 } }
                SymbolIcon {
                    anchors.centerIn: parent
                    name: "play.fill"
                    color: "black"
                    size: 16
                }
            }

            Rectangle {
                objectName: "episodeWatchedBadge"
                visible: row.isWatched
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 7
                width: badgeRow.implicitWidth + 12
                height: badgeRow.implicitHeight + 6
                radius: height / 2
                color: Qt.rgba(0, 0, 0, 0.7)
                Row {
                    id: badgeRow
                    anchors.centerIn: parent
                    spacing: 3
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "checkmark"
                        color: "white"
                        size: 9
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Visto")
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                    }
                }
            }

            Item {
                objectName: "episodeProgressBar"
                visible: row.showsProgressBar
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 4
                clip: true
                Rectangle {
                    anchors.fill: parent
                    color: Qt.rgba(1, 1, 1, 0.22)
                }
                Rectangle {
                    objectName: "episodeProgressFill"
                    width: row.progressFill
                    height: parent.height
                    color: Colors.accent
                }
            }
        }
    }

    Column {
        id: texts
        anchors.left: thumbnail.right
        anchors.leftMargin: 22
        anchors.right: download.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Row {
            width: parent.width
            spacing: 10

            Text {
                id: titleText
                objectName: "episodeOverviewTitle"
                width: Math.min(implicitWidth, parent.width - (pill.visible ? pill.width + 10 : 0) - (metaText.visible ? metaText.implicitWidth + 10 : 0))
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Colors.primary
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
            Rectangle {
                id: pill
                objectName: "episodeOverviewPill"
                visible: row.isPending
                anchors.verticalCenter: titleText.verticalCenter
                width: pillText.implicitWidth + 12
                height: pillText.implicitHeight + 4
                radius: height / 2
                color: Colors.accent
                Text {
                    id: pillText
                    anchors.centerIn: parent
                    text: qsTr("CONTINUAR")
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 10
                    font.weight: Font.Bold
                    font.letterSpacing: 0.5
                }
            }
            Text {
                id: metaText
                objectName: "episodeOverviewMeta"
                visible: row.meta.length > 0
                anchors.baseline: titleText.baseline
                text: row.meta
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Colors.secondary
                font.pixelSize: 13
            }
        }

        Text {
            objectName: "episodeOverviewPlot"
            visible: row.showsPlot
            width: parent.width
            text: row.plot
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            lineHeight: 1.15
            color: Colors.secondary
            font.pixelSize: 14
        }
    }

    DownloadButton {
        id: download
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        request: row.request
        style: "pill"
        diameter: 28
    }
}
