import QtQuick
import QtQuick.Controls
import Nabrio

// The compact row of one episode beside the player: number (a speaker while it plays), title,
// "CONTINUAR" pill, length, resume bar and watched mark. Every fact comes from the episode list.
Rectangle {
    id: row

    property int number: 0
    property string title
    property bool isPlaying: false
    property bool showsPill: false
    property bool isWatched: false
    property bool titleSecondary: false
    property string clock
    property bool showsResumeBar: false
    property real resume: 0
    property bool hovering: false

    readonly property color ink: isPlaying ? "white" : Colors.primary

    implicitHeight: Math.max(numberBox.height, texts.implicitHeight) + 12
    radius: 7
    color: isPlaying ? Colors.accent : hovering ? Qt.rgba(Colors.primary.r, Colors.primary.g, Colors.primary.b, 0.06) : "transparent"

    Row {
        id: line
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Rectangle {
            id: numberBox
            width: 26
            height: 22
            radius: 5
            anchors.verticalCenter: parent.verticalCenter
            color: row.isPlaying ? Qt.rgba(1, 1, 1, 0.22) : Colors.field

            SymbolIcon {
                anchors.centerIn: parent
                visible: row.isPlaying
                name: "speaker.wave.2.fill"
                color: "white"
                size: 9
            }
            Text {
                anchors.centerIn: parent
                visible: !row.isPlaying
                text: row.number
                textFormat: Text.PlainText
                color: row.isWatched ? Colors.secondary : Colors.primary
                font.pixelSize: 10
                font.weight: Font.Medium
            }
        }

        Column {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            width: line.width - numberBox.width - mark.width - (hoverPlay.visible ? hoverPlay.width + line.spacing : 0) - 2 * line.spacing
            spacing: 2

            Row {
                spacing: 6
                width: parent.width

                Text {
                    objectName: "episodeRowTitle"
                    width: Math.min(implicitWidth, parent.width - (pill.visible ? pill.width + 6 : 0))
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: row.titleSecondary ? Colors.secondary : row.ink
                    font.pixelSize: 12
                    font.weight: Font.Medium
                }
                Rectangle {
                    id: pill
                    objectName: "episodeRowPill"
                    visible: row.showsPill
                    anchors.verticalCenter: parent.verticalCenter
                    width: pillText.implicitWidth + 10
                    height: pillText.implicitHeight + 3
                    radius: height / 2
                    color: Qt.rgba(Colors.accent.r, Colors.accent.g, Colors.accent.b, 0.2)
                    Text {
                        id: pillText
                        anchors.centerIn: parent
                        text: qsTr("CONTINUAR")
                        textFormat: Text.PlainText
                        color: Colors.accent
                        font.pixelSize: 8
                        font.weight: Font.Bold
                    }
                }
            }

            Row {
                spacing: 7
                visible: row.clock.length > 0 || row.showsResumeBar

                Text {
                    visible: row.clock.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.clock
                    textFormat: Text.PlainText
                    color: row.isPlaying ? Qt.rgba(1, 1, 1, 0.75) : Colors.secondary
                    font.pixelSize: 9
                }
                Rectangle {
                    objectName: "episodeRowResume"
                    visible: row.showsResumeBar
                    anchors.verticalCenter: parent.verticalCenter
                    width: 62
                    height: 4
                    radius: 2
                    color: row.isPlaying ? Qt.rgba(1, 1, 1, 0.3) : Colors.field
                    Rectangle {
                        width: parent.width * Math.max(0, Math.min(1, row.resume))
                        height: parent.height
                        radius: 2
                        color: row.isPlaying ? "white" : Colors.accent
                    }
                }
            }
        }

        SymbolIcon {
            id: hoverPlay
            anchors.verticalCenter: parent.verticalCenter
            visible: row.hovering && !row.isPlaying
            name: "play.fill"
            color: Colors.secondary
            size: 10
        }

        Item {
            id: mark
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter

            SymbolIcon {
                objectName: "episodeRowWatched"
                anchors.centerIn: parent
                name: "checkmark.circle.fill"
                color: row.isPlaying ? "white" : Colors.accent
                size: 13
                opacity: row.isWatched ? 1 : 0
            }
            HoverHandler { id: markHover }
            ToolTip.visible: markHover.hovered && row.isWatched
            ToolTip.delay: ToolTips.delay
            ToolTip.text: qsTr("Ya lo viste")
        }
    }

    HoverHandler {
        onHoveredChanged: row.hovering = hovered
    }
}
