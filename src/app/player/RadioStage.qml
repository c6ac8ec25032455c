import QtQuick
import Nabrio

// The audio-only stage: the station's logo on a disc, its title, the audio facts and an
// equaliser that moves only while playing.
Item {
    id: stage

    property string title
    property url logo
    property var stats
    property bool isPlaying: false
    property bool compact: false
    readonly property alias equalizerClock: eqClock

    EqualizerClock {
        id: eqClock
        playing: stage.isPlaying
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 2 * (stage.compact ? 16 : 36)
        spacing: stage.compact ? 12 : 24

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: stage.compact ? 96 : 170
            height: width
            radius: width / 2
            color: Qt.rgba(1, 1, 1, 0.08)
            RemoteImage {
                objectName: "radioLogo"
                anchors.centerIn: parent
                width: stage.compact ? 64 : 118
                height: width
                url: stage.logo
                fallbackSymbol: "dot.radiowaves.left.and.right"
                symbolColor: Colors.dark.secondary
                symbolSize: stage.compact ? 34 : 60
            }
        }
        Column {
            width: parent.width
            spacing: 5
            Text {
                objectName: "radioTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: stage.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: "white"
                font.pixelSize: stage.compact ? 13 : 18
                font.weight: Font.DemiBold
            }
            Text {
                objectName: "radioFacts"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: AppStore.languageRevision >= 0 ? RadioStageRules.codecLineOf(stage.stats) : ""
                textFormat: Text.PlainText
                color: Colors.dark.secondary
                font.pixelSize: stage.compact ? 10 : 12
            }
        }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: bars.implicitWidth
            height: RadioStageRules.rowHeight(stage.compact)
            Row {
                id: bars
                objectName: "equalizer"
                anchors.bottom: parent.bottom
                spacing: RadioStageRules.barSpacing(stage.compact)
                Repeater {
                    model: RadioStageRules.bars(stage.compact)
                    Rectangle {
                        required property int index
                        anchors.bottom: parent.bottom
                        width: RadioStageRules.barWidth(stage.compact)
                        height: RadioStageRules.barHeight(index, eqClock.t, stage.isPlaying, stage.compact)
                        radius: width / 2
                        color: Colors.accent
                        opacity: 0.8
                    }
                }
            }
        }
    }
}
